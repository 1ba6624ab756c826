// Line scans and area histograms of the result model, and the ".ldt"/".hdt" text written from them.

#include "results/graphdata.h"
#include "results/graphmodel.h"
#include "results/magnitudeunits.h"
#include "results/numberformat.h"
#include "results/result.h"
#include "results/viewgeometry.h"
#include "tests/support/greyimage.h"
#include "tests/support/messagecapture.h"
#include "tests/support/settingsfolder.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>

#define FETCHED(Type, name) (*static_cast<Type *>(QTest::qData(#name, ::qMetaTypeId<Type>())))

using fixtures::greyImage;

namespace
{

// With the default wavelength of 625 nm, thickness 2 mm and Brewster constant 2.8.
constexpr double nmPerIndex = 625.0 / 360;
constexpr double mpaPerIndex = 625.0 / (360 * 2 * 2.8);

void Set(QImage &image, int x, int y, int code)
{
    image.scanLine(y)[x] = uchar(code);
}

GraphData Read(const QByteArray &record)
{
    GraphData data;
    const bool ok = GraphData::FromByteArray(record, data);
    Q_ASSERT(ok);
    return data;
}

struct Records {
    GraphData direction;
    GraphData magnitude;
};

Records LineScan(Result &result, int x1, int y1, int x2, int y2, int width)
{
    QByteArray direction, magnitude;
    result.ComputeLineScan(x1, y1, x2, y2, direction, magnitude, width);
    return {Read(direction), Read(magnitude)};
}

Records Histogram(Result &result, int x1, int y1, int x2, int y2)
{
    QByteArray direction, magnitude;
    result.ComputeHistogram(x1, y1, x2, y2, direction, magnitude);
    return {Read(direction), Read(magnitude)};
}

QStringList Lines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(file.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestLineScan : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The small scene of the export tests: 3 x 2 pixels, the line along the top row.
    static void ExportScene(Result &result)
    {
        QImage direction = greyImage(3, 2, 0), magnitude = greyImage(3, 2, 0), directionError = greyImage(3, 2, 0),
               magnitudeError = greyImage(3, 2, 0), intensity = greyImage(3, 2, 100), reference = greyImage(3, 2, 200);
        const int top[3][5] = {{30, 90, 5, 2, 100}, {90, 0, 12, 0, 0}, {255, 254, 254, 3, 255}};
        for (int x = 0; x < 3; ++x) {
            Set(direction, x, 0, top[x][0]);
            Set(magnitude, x, 0, top[x][1]);
            Set(directionError, x, 0, top[x][2]);
            Set(magnitudeError, x, 0, top[x][3]);
            Set(intensity, x, 0, top[x][4]);
        }
        const int bottom[3][2] = {{30, 10}, {254, 10}, {0, 5}};
        for (int x = 0; x < 3; ++x) {
            Set(direction, x, 1, bottom[x][0]);
            Set(magnitude, x, 1, bottom[x][1]);
        }
        result.SetImage(direction, ImageDirection);
        result.SetImage(magnitude, ImageMagnitude);
        result.SetImage(directionError, ImageDirectionError);
        result.SetImage(magnitudeError, ImageMagnitudeError);
        result.SetImage(intensity, ImageIntensity);
        result.SetImage(reference, ImageReferenceIntensity);
    }

    static void UniformScene(Result &result, int w, int h, int direction, int magnitude)
    {
        result.SetImage(greyImage(w, h, direction), ImageDirection);
        result.SetImage(greyImage(w, h, magnitude), ImageMagnitude);
    }

    QString Path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        fixtures::SettingsFolder::redirect(m_dir.path());
    }

    void lineScanSampling_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QLine>("line");
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("lengthMm");
        QTest::newRow("full width") << QSize(600, 480) << QLine(0, 0, 960, 0) << 600 << 35.0;
        QTest::newRow("coincident ends") << QSize(600, 480) << QLine(100, 100, 100, 100) << 0 << 0.0;
        QTest::newRow("clamped to the image") << QSize(600, 480) << QLine(-50, 0, 2000, 0) << 600 << 35.0;
        QTest::newRow("diagonal") << QSize(600, 480) << QLine(0, 0, 960, 960) << 768 << 44.8;
    }

    void lineScanSampling()
    {
        QFETCH(QSize, image);
        QFETCH(QLine, line);
        Result result;
        UniformScene(result, image.width(), image.height(), 30, 10);
        const Records records = LineScan(result, line.x1(), line.y1(), line.x2(), line.y2(), 3);
        QFETCH(int, samples);
        QCOMPARE(records.direction.values.size(), samples);
        QCOMPARE(records.magnitude.values.size(), samples);
        QCOMPARE(records.direction.total, double(samples));
        QCOMPARE(records.direction.xMax, FETCHED(double, lengthMm));
        QCOMPARE(records.magnitude.xMax, FETCHED(double, lengthMm));
        QCOMPARE(records.direction.yMin, 0.0);
        QCOMPARE(records.direction.yMax, 180.0);
        QCOMPARE(records.magnitude.yMin, -180 * mpaPerIndex);
        QCOMPARE(records.magnitude.yMax, 180 * mpaPerIndex);
        QCOMPARE(records.magnitude.limitIndex, 255);
        for (double v : records.direction.values)
            QCOMPARE(v, 30.0);
        for (double v : records.magnitude.values)
            QCOMPARE(v, 10 * mpaPerIndex);
    }

    void lineScanWindowMean_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("sample");
        QTest::addColumn<int>("meanIndex");
        QTest::newRow("width 1: one pixel") << 1 << 4 << 32;
        QTest::newRow("width 0: one pixel") << 0 << 4 << 32;
        QTest::newRow("width 3: 3 x 3, truncated mean") << 3 << 4 << 33;
        QTest::newRow("clipped at the left edge") << 3 << 0 << 1;
        QTest::newRow("width 5 clipped at the right") << 5 << 8 << 99;
        QTest::newRow("negative width: one pixel") << -4 << 4 << 32;
    }

    void lineScanWindowMean()
    {
        // Magnitude 2 x column^2 on a 9 x 9 image; the line runs along row 4.
        Result result;
        result.SetUnit(UnitNanometre);
        result.SetReferenceMode(RefVertical);
        QImage magnitude = greyImage(9, 9, 0);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                Set(magnitude, x, y, 2 * x * x);
        result.SetImage(greyImage(9, 9, 0), ImageDirection);
        result.SetImage(magnitude, ImageMagnitude);
        const Records records = LineScan(result, 0, 427, 960, 427, FETCHED(int, width));
        QCOMPARE(records.magnitude.values.size(), 9);
        QCOMPARE(records.magnitude.values[FETCHED(int, sample)], FETCHED(int, meanIndex) * nmPerIndex);
    }

    void lineScanDirectionMean_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("expected");
        QTest::newRow("10 and 170 are axes 20 apart") << 10 << 170 << 2 << 0.0 << 3 << 0.0;
        QTest::newRow("0 reads 0 in mode 0, as the title") << 0 << 50 << 0 << 0.0 << 1 << 0.0;
        QTest::newRow("horizontal reference") << 30 << 50 << 1 << 0.0 << 1 << 60.0;
        QTest::newRow("polariser offset") << 30 << 50 << 2 << M_PI / 2 << 1 << 120.0;
        QTest::newRow("offset above a half turn") << 30 << 50 << 2 << 3.5 << 1 << 9.0;
    }

    void lineScanDirectionMean()
    {
        Result result;
        result.SetReferenceMode(FETCHED(int, mode));
        result.SetPolDirOffset(FETCHED(double, offset));
        QImage direction = greyImage(2, 1, 0);
        Set(direction, 0, 0, FETCHED(int, first));
        Set(direction, 1, 0, FETCHED(int, second));
        result.SetImage(direction, ImageDirection);
        result.SetImage(greyImage(2, 1, 10), ImageMagnitude);
        const Records records = LineScan(result, 0, 0, 960, 0, FETCHED(int, width));
        QCOMPARE(records.direction.values.size(), 2);
        QCOMPARE(records.direction.values[0], FETCHED(double, expected));
    }

    // A direction is an axis: a window of directions on both sides of 0/180 averages to a direction next to them, and
    // its magnitude keeps the sign every pixel of the window reads. Columns (or rows) alternate 5 and 175 degrees on
    // an 8 x 8 image of magnitude 10; the sample is read where the line runs along the left edge (or along row 4 or
    // row 5).
    void lineScanAveragesAxes_data()
    {
        QTest::addColumn<bool>("alternatingRows");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("direction");
        QTest::addColumn<double>("magnitude");
        const int vertical = RefVerticalPlusHorizontalMinus;
        const int horizontal = RefVerticalMinusHorizontalPlus;
        const double positive = 10 * nmPerIndex;
        QTest::newRow("columns, left edge, avg 1") << false << vertical << -1 << 1 << 5.0 << positive;
        QTest::newRow("columns, left edge, avg 3: 5 and 175 meet at 0")
            << false << vertical << -1 << 3 << 0.0 << positive;
        QTest::newRow("columns, left edge, avg 5") << false << vertical << -1 << 5 << 2.0 << positive;
        QTest::newRow("columns, horizontal reference, avg 3") << false << horizontal << -1 << 3 << 90.0 << -positive;
        QTest::newRow("rows, row 4 of 5, avg 3") << true << vertical << 4 << 3 << 178.0 << positive;
        QTest::newRow("rows, row 5 of 175, avg 3") << true << vertical << 5 << 3 << 2.0 << positive;
        QTest::newRow("rows, row 4 of 5, avg 5") << true << vertical << 4 << 5 << 1.0 << positive;
        QTest::newRow("rows, horizontal reference, avg 5") << true << horizontal << 4 << 5 << 89.0 << -positive;
    }

    void lineScanAveragesAxes()
    {
        QFETCH(bool, alternatingRows);
        QFETCH(int, row);
        Result result;
        result.SetUnit(UnitNanometre);
        result.SetReferenceMode(FETCHED(int, mode));
        QImage direction = greyImage(8, 8, 5);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                Set(direction, x, y, (alternatingRows ? y : x) % 2 ? 175 : 5);
        result.SetImage(direction, ImageDirection);
        result.SetImage(greyImage(8, 8, 10), ImageMagnitude);
        // Along the left edge, or along the row.
        const Records records = row < 0 ? LineScan(result, 0, 0, 0, 959, FETCHED(int, width))
                                        : LineScan(result, 0, row * 120, 959, row * 120, FETCHED(int, width));
        QCOMPARE(records.direction.values.size(), 7);
        for (int t = 1; t < 7; ++t) {
            QCOMPARE(records.direction.values[t], FETCHED(double, direction));
            QCOMPARE(records.magnitude.values[t], FETCHED(double, magnitude));
        }
    }

    // Where the window's pixels read different signs, the sign is that of their mean axis: 10 and 120 degrees average
    // to the axis 155, which reads positive in the vertical-plus mode (their plain mean, 65, would read negative).
    void lineScanSignFollowsTheMeanAxis_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("direction");
        QTest::addColumn<double>("magnitude");
        QTest::newRow("vertical plus") << int(RefVerticalPlusHorizontalMinus) << 155.0 << 10 * nmPerIndex;
        QTest::newRow("horizontal plus") << int(RefVerticalMinusHorizontalPlus) << 115.0 << -10 * nmPerIndex;
        QTest::newRow("unsigned") << int(RefVertical) << 155.0 << 10 * nmPerIndex;
    }

    void lineScanSignFollowsTheMeanAxis()
    {
        Result result;
        result.SetUnit(UnitNanometre);
        result.SetReferenceMode(FETCHED(int, mode));
        QImage direction = greyImage(2, 1, 10);
        Set(direction, 1, 0, 120);
        result.SetImage(direction, ImageDirection);
        result.SetImage(greyImage(2, 1, 10), ImageMagnitude);
        const Records records = LineScan(result, 0, 0, 960, 0, 3);
        QCOMPARE(records.direction.values.size(), 2);
        QCOMPARE(records.direction.values[0], FETCHED(double, direction));
        QCOMPARE(records.magnitude.values[0], FETCHED(double, magnitude));
    }

    void lineScanMagnitudeSign_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("expected");
        QTest::newRow("mode 0 across") << 0 << 90 << -10 * nmPerIndex;
        QTest::newRow("mode 0 along") << 0 << 20 << 10 * nmPerIndex;
        QTest::newRow("mode 1 across") << 1 << 90 << 10 * nmPerIndex;
        QTest::newRow("mode 2 unsigned") << 2 << 90 << 10 * nmPerIndex;
    }

    void lineScanMagnitudeSign()
    {
        Result result;
        result.SetUnit(UnitNanometre);
        result.SetReferenceMode(FETCHED(int, mode));
        UniformScene(result, 4, 4, FETCHED(int, direction), 10);
        const Records records = LineScan(result, 0, 0, 960, 0, 1);
        QCOMPARE(records.magnitude.values.size(), 4);
        QCOMPARE(records.magnitude.values[1], FETCHED(double, expected));
    }

    // A one-pixel window signs its magnitude as the read-out signs that pixel, at every direction and at polariser
    // directions a twentieth of a degree apart, so also right beside the boundaries of the signs.
    void lineScanSignsAsThePixelReadsOut_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("vertical plus") << int(RefVerticalPlusHorizontalMinus);
        QTest::newRow("horizontal plus") << int(RefVerticalMinusHorizontalPlus);
    }

    void lineScanSignsAsThePixelReadsOut()
    {
        Result result;
        result.SetUnit(UnitNanometre);
        result.SetReferenceMode(FETCHED(int, mode));
        QImage direction = greyImage(181, 1, 0);
        for (int code = 0; code <= 180; ++code)
            Set(direction, code, 0, code);
        result.SetImage(direction, ImageDirection);
        result.SetImage(greyImage(181, 1, 10), ImageMagnitude);
        for (int twentieths = 0; twentieths < 3600; ++twentieths) {
            result.SetPolDirOffset(twentieths / 20.0 * Result::Pi / 180);
            const Records records = LineScan(result, 0, 0, 959, 0, 1);
            QCOMPARE(records.magnitude.values.size(), 180);
            for (int t = 0; t < 180; ++t) {
                const double title =
                    result.GetValue(ImageMagnitude, t, 0, UnitNanometre, result.GetReferenceMode(), 0, false).value;
                if (records.magnitude.values[t] != title)
                    QFAIL(qPrintable(QStringLiteral("polariser %1 degrees, code %2: line scan %3, title %4")
                                         .arg(twentieths / 20.0)
                                         .arg(t)
                                         .arg(records.magnitude.values[t])
                                         .arg(title)));
            }
        }
    }

    void lineScanAlongTheFarEdgeHasNoWindow()
    {
        Result result;
        UniformScene(result, 600, 480, 30, 10);
        Records records = LineScan(result, 960, 0, 960, 767, 1);
        QCOMPARE(records.direction.values.size(), 479);
        for (int t = 0; t < 479; ++t) {
            QCOMPARE(records.direction.values[t], 100000.0);
            QCOMPARE(records.magnitude.values[t], 100000.0);
        }
        // A wider window reaches back into the image.
        records = LineScan(result, 960, 0, 960, 767, 3);
        QCOMPARE(records.direction.values[0], 30.0);
        QCOMPARE(records.magnitude.values[0], 10 * mpaPerIndex);
    }

    // Pixels the cutoffs removed (too dark 254, overexposed 255, below the magnitude cutoff 253) are no data: they
    // take no part in a window's means, and a window of nothing but them has no sample, not an angle made of codes.
    void lineScanLeavesCutOffPixelsOut_data()
    {
        QTest::addColumn<int>("cutCode");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("wholeWindowCut");
        QTest::addColumn<double>("direction");
        QTest::addColumn<double>("magnitude");
        const double none = ValueUndetermined;
        QTest::newRow("too dark, all cut") << 254 << int(RefVertical) << true << none << none;
        QTest::newRow("overexposed, all cut") << 255 << int(RefVertical) << true << none << none;
        QTest::newRow("below magnitude cutoff, all cut") << 253 << int(RefVertical) << true << none << none;
        QTest::newRow("signed mode, all cut") << 254 << int(RefVerticalPlusHorizontalMinus) << true << none << none;
        QTest::newRow("too dark, half cut") << 254 << int(RefVertical) << false << 30.0 << 10 * nmPerIndex;
        QTest::newRow("signed mode, half cut")
            << 254 << int(RefVerticalPlusHorizontalMinus) << false << 30.0 << 10 * nmPerIndex;
    }

    void lineScanLeavesCutOffPixelsOut()
    {
        QFETCH(int, cutCode);
        QFETCH(bool, wholeWindowCut);
        Result result;
        result.SetUnit(UnitNanometre);
        result.SetReferenceMode(FETCHED(int, mode));
        // 4 x 3 pixels: the line runs along row 1; rows 0 and 1 are cut off, row 2 holds direction 30, magnitude 10
        // unless the whole window is cut.
        QImage direction = greyImage(4, 3, cutCode), magnitude = greyImage(4, 3, cutCode);
        for (int x = 0; x < 4 && !wholeWindowCut; ++x) {
            Set(direction, x, 2, 30);
            Set(magnitude, x, 2, 10);
        }
        result.SetImage(direction, ImageDirection);
        result.SetImage(magnitude, ImageMagnitude);
        const Records records = LineScan(result, 0, 240, 960, 240, 3);
        QCOMPARE(records.direction.values.size(), 4);
        for (int t = 0; t < 4; ++t) {
            QCOMPARE(records.direction.values[t], FETCHED(double, direction));
            QCOMPARE(records.magnitude.values[t], FETCHED(double, magnitude));
        }
    }

    // The magnitude cutoff hides directions and nothing else: a magnitude at or below it keeps its value and takes
    // its sign from the measured direction, and a magnitude of 0 needs no sign. The read-out, the line scan (one
    // pixel and a window of equal pixels) and the histogram read one pixel alike.
    void magnitudeReadsAlikeWhateverTheCutoff_data()
    {
        QTest::addColumn<int>("magnitude");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("cutoff");
        QTest::addColumn<int>("signedIndex");
        QTest::newRow("3 under cutoff 5 across, mode 0") << 3 << 60 << 0 << 5 << -3;
        QTest::newRow("3 under cutoff 5 across, mode 1") << 3 << 60 << 1 << 5 << 3;
        QTest::newRow("3 under cutoff 5 along, mode 0") << 3 << 20 << 0 << 5 << 3;
        QTest::newRow("3 under cutoff 5, unsigned mode 3") << 3 << 60 << 3 << 5 << 3;
        QTest::newRow("40 over cutoff 30 across, mode 0") << 40 << 90 << 0 << 30 << -40;
        QTest::newRow("0 at cutoff 0 across, mode 0") << 0 << 90 << 0 << 0 << 0;
        QTest::newRow("0 under cutoff 30 along, mode 1") << 0 << 10 << 1 << 30 << 0;
    }

    void magnitudeReadsAlikeWhateverTheCutoff()
    {
        QFETCH(int, mode);
        QFETCH(int, signedIndex);
        Result result;
        result.SetUnit(UnitNanometre);
        result.SetReferenceMode(mode);
        UniformScene(result, 4, 4, FETCHED(int, direction), FETCHED(int, magnitude));
        result.SetImage(greyImage(4, 4, 100), ImageIntensity);
        result.SetMagnitudeCutoff(FETCHED(int, cutoff));
        result.ApplyCutoffs();
        const double expected = signedIndex * nmPerIndex;
        QCOMPARE(result.GetShownValue(ImageMagnitude, 240, 240), expected);
        for (int width : {1, 3}) {
            const Records line = LineScan(result, 0, 240, 960, 240, width);
            QCOMPARE(line.magnitude.values.size(), 4);
            QCOMPARE(line.magnitude.values[1], expected);
        }
        const Records histogram = Histogram(result, 0, 0, 960, 960);
        QCOMPARE(histogram.magnitude.undetermined, 0);
        QCOMPARE(histogram.magnitude.values, QVector<double>{16});
        QCOMPARE(histogram.magnitude.xMin, expected);
    }

    void histogramOfTheWholeView()
    {
        Result result;
        QImage direction = greyImage(600, 480, 30);
        // The view's corners cover the last column and row too.
        for (int y = 0; y < 480; ++y)
            Set(direction, 599, y, 254);
        for (int x = 0; x < 600; ++x)
            Set(direction, x, 479, 254);
        result.SetImage(direction, ImageDirection);
        result.SetImage(greyImage(600, 480, 10), ImageMagnitude);
        const Records records = Histogram(result, 0, 0, 959, 767);
        QCOMPARE(records.direction.areaPerPixel, 0.0034027777777777776);
        QVERIFY(std::abs(records.direction.total - 600 * 480 * 0.0034027777777777776) < 1e-9);
        QVERIFY(std::abs(result.GetArea() - 600 * 480 * 0.0034027777777777776) < 1e-9);
        QCOMPARE(records.direction.undetermined, 600 + 479);
        QCOMPARE(records.direction.xMin, 30.0);
        QCOMPARE(records.direction.xMax, 30.0);
        QCOMPARE(records.direction.values, QVector<double>{599.0 * 479});
        QCOMPARE(records.direction.yMax, 100.0);
        QCOMPARE(records.magnitude.values, QVector<double>{600.0 * 480});
        QCOMPARE(records.magnitude.xMin, 10 * mpaPerIndex);
        // A single bin is one magnitude index wide.
        QCOMPARE(records.magnitude.xStep, mpaPerIndex);
    }

    void histogramBins_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("magnitude");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("directionBin");
        QTest::addColumn<int>("directionCount");
        QTest::addColumn<int>("directionUndetermined");
        QTest::addColumn<double>("magnitudeFrom");
        QTest::addColumn<double>("magnitudeTo");
        QTest::addColumn<int>("magnitudeCount");
        QTest::addColumn<int>("magnitudeUndetermined");
        const double m10 = 10 * mpaPerIndex;
        const double m180 = 180 * mpaPerIndex;
        QTest::newRow("mode 0 across: negative") << 90 << 10 << 0 << 0.0 << 90 << 1 << 0 << -m10 << -m10 << 1 << 0;
        QTest::newRow("mode 0 along") << 20 << 10 << 0 << 0.0 << 20 << 1 << 0 << m10 << m10 << 1 << 0;
        QTest::newRow("mode 1 across") << 90 << 10 << 1 << 0.0 << 0 << 1 << 0 << m10 << m10 << 1 << 0;
        QTest::newRow("mode 2") << 90 << 10 << 2 << 0.0 << 90 << 1 << 0 << m10 << m10 << 1 << 0;
        QTest::newRow("mode 3") << 30 << 10 << 3 << 0.0 << 60 << 1 << 0 << m10 << m10 << 1 << 0;
        // 0 less 200.5 degrees reads 159.5: bin 159, not the bin of a truncated angle.
        QTest::newRow("offset above a half turn") << 0 << 10 << 0 << 3.5 << 159 << 1 << 0 << m10 << m10 << 1 << 0;
        QTest::newRow("offset of a quarter turn") << 30 << 10 << 2 << M_PI / 2 << 120 << 1 << 0 << m10 << m10 << 1 << 0;
        QTest::newRow("no direction") << 254 << 10 << 2 << 0.0 << 0 << 181 << 16 << m10 << m10 << 1 << 0;
        QTest::newRow("no magnitude, signed") << 30 << 254 << 0 << 0.0 << 30 << 1 << 0 << -m180 << m180 << 361 << 16;
        QTest::newRow("no magnitude, unsigned") << 30 << 255 << 2 << 0.0 << 30 << 1 << 0 << 0.0 << m180 << 181 << 16;
    }

    void histogramBins()
    {
        Result result;
        result.SetReferenceMode(FETCHED(int, mode));
        result.SetPolDirOffset(FETCHED(double, offset));
        UniformScene(result, 4, 4, FETCHED(int, direction), FETCHED(int, magnitude));
        const Records records = Histogram(result, 0, 0, 960, 960);
        QFETCH(int, directionCount);
        QCOMPARE(records.direction.values.size(), directionCount);
        QCOMPARE(records.direction.undetermined, FETCHED(int, directionUndetermined));
        if (directionCount == 1) {
            QCOMPARE(records.direction.xMin, double(FETCHED(int, directionBin)));
            QCOMPARE(records.direction.values[0], 16.0);
        } else {
            QCOMPARE(records.direction.xMax, 180.0);
            QCOMPARE(records.direction.values, QVector<double>(181, 0));
        }
        QCOMPARE(records.magnitude.values.size(), FETCHED(int, magnitudeCount));
        QCOMPARE(records.magnitude.undetermined, FETCHED(int, magnitudeUndetermined));
        QCOMPARE(records.magnitude.xMin, FETCHED(double, magnitudeFrom));
        QCOMPARE(records.magnitude.xMax, FETCHED(double, magnitudeTo));
        QVERIFY(std::isfinite(records.magnitude.xStep));
    }

    // Without a measurement a line or a rectangle has nothing to draw: neither gives a record, whatever the arrays
    // held, and the graphs show none. With the pictures of a measurement both give their records again.
    void noRecordWithoutAMeasurement()
    {
        Result result;
        QByteArray direction("stale"), magnitude("stale");
        result.ComputeLineScan(0, 0, 960, 0, direction, magnitude, 3);
        QVERIFY(direction.isEmpty() && magnitude.isEmpty());
        direction = magnitude = "stale";
        result.ComputeHistogram(0, 0, 959, 767, direction, magnitude);
        QVERIFY(direction.isEmpty() && magnitude.isEmpty());

        UniformScene(result, 600, 480, 30, 10);
        QCOMPARE(LineScan(result, 0, 0, 960, 0, 3).magnitude.values.size(), 600);
        QCOMPARE(Histogram(result, 0, 0, 959, 767).direction.values, QVector<double>{600 * 480});
    }

    void histogramOfAReversedRectangleIsEmpty()
    {
        Result result;
        UniformScene(result, 600, 480, 30, 10);
        const Records records = Histogram(result, 959, 767, 0, 0);
        QCOMPARE(records.direction.values, QVector<double>(181, 0));
        QCOMPARE(records.direction.undetermined, 0);
        QCOMPARE(records.magnitude.values, QVector<double>(361, 0));
        QCOMPARE(result.GetArea(), 0.0);
    }

    void reversedRectangleFarBeyondTheImageCoversNothing()
    {
        // Corners at the far end of the int range.
        Result result;
        UniformScene(result, 960, 768, 30, 10);
        const Records records = Histogram(result, 10, 0, INT_MIN, 20);
        QCOMPARE(records.direction.values, QVector<double>(181, 0));
        QCOMPARE(records.direction.undetermined, 0);
        QCOMPARE(result.GetArea(), 0.0);
    }

    // A rectangle counts every pixel it covers, from the pixel under its first corner to the pixel under its
    // second, both included; its area is that of its pixels, each of the one pixel size the field of view and the
    // image width give.
    void rectangleCountsEveryPixelItCovers_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRect>("corners");
        QTest::addColumn<int>("pixels");
        QTest::newRow("one pixel under the pointer")
            << QSize(960, 768) << QRect(QPoint(480, 384), QPoint(480, 384)) << 1;
        QTest::newRow("whole 2 x 2 image") << QSize(2, 2) << QRect(QPoint(0, 0), QPoint(959, 959)) << 4;
        QTest::newRow("whole 1 x 1 image") << QSize(1, 1) << QRect(QPoint(0, 0), QPoint(959, 959)) << 1;
        QTest::newRow("whole one-row image") << QSize(960, 1) << QRect(QPoint(0, 0), QPoint(959, 0)) << 960;
        QTest::newRow("whole one-column image") << QSize(1, 100) << QRect(QPoint(0, 0), QPoint(959, 95999)) << 100;
        QTest::newRow("whole 181 x 100 image") << QSize(181, 100) << QRect(QPoint(0, 0), QPoint(959, 959)) << 18100;
        QTest::newRow("two by three view pixels") << QSize(960, 768) << QRect(QPoint(10, 20), QPoint(11, 22)) << 6;
        QTest::newRow("no rectangle") << QSize(960, 768) << QRect() << 0;
        QTest::newRow("inverted") << QSize(960, 768) << QRect(QPoint(959, 767), QPoint(0, 0)) << 0;
    }

    void rectangleCountsEveryPixelItCovers()
    {
        QFETCH(QSize, image);
        QFETCH(QRect, corners);
        QFETCH(int, pixels);
        Result result;
        UniformScene(result, image.width(), image.height(), 30, 10);
        const Records records = Histogram(result, corners.left(), corners.top(), corners.right(), corners.bottom());
        double counted = records.direction.undetermined;
        for (double count : records.direction.values)
            counted += count;
        QCOMPARE(counted, double(pixels));
        QCOMPARE(records.magnitude.undetermined, 0);
        const double pixelMm = 35.0 / image.width();
        QCOMPARE(records.magnitude.areaPerPixel, pixelMm * pixelMm);
        QVERIFY(std::abs(result.GetArea() - pixels * pixelMm * pixelMm) < 1e-9);
        QCOMPARE(records.magnitude.total, result.GetArea());
        if (pixels == 1) {
            QCOMPARE(records.magnitude.values, QVector<double>{1});
            QCOMPARE(records.magnitude.xMin, 10 * mpaPerIndex);
        }
    }

    // A one-unit rectangle and the start of a line take the pixel the pointer reads at that unit, at every unit of
    // the view: also where the unit starts a pixel of a picture whose width gives no whole pixels per unit.
    void graphsTakeThePixelThePointerReads_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {704, 672, 352, 2448, 961, 640})
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }

    void graphsTakeThePixelThePointerReads()
    {
        QFETCH(int, width);
        // Each column's magnitude code names the column.
        const auto code = [](int column) { return column % 170 + 5; };
        QImage magnitude = greyImage(width, 2, 0);
        for (int x = 0; x < width; ++x) {
            Set(magnitude, x, 0, code(x));
            Set(magnitude, x, 1, code(x));
        }
        Result result;
        result.SetImage(greyImage(width, 2, 30), ImageDirection);
        result.SetImage(magnitude, ImageMagnitude);
        for (int unit = 0; unit < 960; ++unit) {
            const int column = resultview::imagePixel(unit, width);
            const double expected = code(column) * mpaPerIndex;
            const Records one = Histogram(result, unit, 0, unit, 0);
            QVERIFY2(qFuzzyCompare(std::abs(one.magnitude.xMin), expected),
                     qPrintable(QStringLiteral("rectangle at unit %1 of pixel %2").arg(unit).arg(column)));
            // A line needs a second pixel to have a sample.
            if (column == resultview::imagePixel(959, width))
                continue;
            const Records line = LineScan(result, unit, 0, 959, 0, 1);
            QVERIFY2(qFuzzyCompare(std::abs(line.magnitude.values.first()), expected),
                     qPrintable(QStringLiteral("line from unit %1 of pixel %2").arg(unit).arg(column)));
        }
    }

    // The pointer put on a pixel of the last column or row (at the unit its span gives, the unit after it where the
    // pixel is narrower than a unit) reads that pixel, as a one-unit rectangle there counts it and a line scan
    // along it reads it: the view shows it, so it is never "no value" for a point beyond the picture.
    void pointerOnTheLastColumnAndRowReadsThem_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("961 x 3, last column narrower than a unit") << QSize(961, 3);
        QTest::newRow("1920 x 4, last column and row narrower than a unit") << QSize(1920, 4);
    }

    void pointerOnTheLastColumnAndRowReadsThem()
    {
        QFETCH(QSize, size);
        // Each pixel's magnitude code names its column and row.
        const auto code = [](int x, int y) { return (x + 7 * y) % 170 + 5; };
        QImage magnitude = greyImage(size.width(), size.height(), 0);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                Set(magnitude, x, y, code(x, y));
        }
        Result result;
        result.SetImage(greyImage(size.width(), size.height(), 30), ImageDirection);
        result.SetImage(magnitude, ImageMagnitude);
        const int lastX = size.width() - 1;
        const int lastY = size.height() - 1;
        const auto unitOf = [&size](int pixel) { return resultview::logicalSpanOfPixel(pixel, size.width()).first; };
        for (const QPoint &pixel : {QPoint(lastX, 0), QPoint(0, lastY), QPoint(lastX, lastY)}) {
            const QPoint at(unitOf(pixel.x()), unitOf(pixel.y()));
            const QString where =
                QStringLiteral("pixel %1,%2 at %3,%4").arg(pixel.x()).arg(pixel.y()).arg(at.x()).arg(at.y());
            const double expected = code(pixel.x(), pixel.y()) * mpaPerIndex;
            QVERIFY2(
                qFuzzyCompare(std::abs(Histogram(result, at.x(), at.y(), at.x(), at.y()).magnitude.xMin), expected),
                qPrintable(where));
            const Reading read = result.GetShownValue(ImageMagnitude, at.x(), at.y(), UnitStressMPa, true);
            QVERIFY2(read.measured && qFuzzyCompare(std::abs(read.value), expected),
                     qPrintable(where + QStringLiteral(" reads %1").arg(read.value)));
        }
    }

    // The ".hdt" writes areas in mm² wherever its header says mm², each bin's area from the pixel size of the
    // rectangle's area, and the rectangle's width and height from it too: on a measurement that is not 5:4 the
    // areas of a uniform image add up to the area in the header.
    void histogramExportAreasOfOnePixelSize_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("height");
        QTest::newRow("181 x 100") << QSize(181, 100) << "676.80"
                                   << "19.34";
        QTest::newRow("960 x 768") << QSize(960, 768) << "980.00"
                                   << "28.00";
        QTest::newRow("2 x 2") << QSize(2, 2) << "1225.00"
                               << "35.00";
    }

    void histogramExportAreasOfOnePixelSize()
    {
        QFETCH(QSize, image);
        QFETCH(QString, area);
        Result result;
        UniformScene(result, image.width(), image.height(), 30, 10);
        result.SetReferenceMode(RefVertical);
        Histogram(result, 0, 0, 959, 959);
        QVERIFY(result.WriteExportFile(10, Path("areas.hdt")));
        const QStringList lines = Lines(Path("areas.hdt"));
        QCOMPARE(lines[5], QStringLiteral("Area (mm2):\t%1\tWidth (mm):\t35.00\tHeight (mm):\t%2\t"
                                          "Left top coordinate (mm):\t0.00 ; 0.00")
                               .arg(area, FETCHED(QString, height)));
        const QStringList directionRow = lines[8 + 30].split(QLatin1Char('\t'));
        const QStringList magnitudeRow = lines[8 + 10].split(QLatin1Char('\t'));
        QCOMPARE(directionRow.mid(0, 2), (QStringList{area, "30"}));
        QCOMPARE(magnitudeRow[2], area);
        QCOMPARE(lines[8].section(QLatin1Char('\t'), 0, 0), QStringLiteral("0.00"));
        QCOMPARE(lines.last(), QStringLiteral("0.00\tundetermined\t0.00\tundetermined"));
    }

    // Graphs tell a pixel without a value from a measured one by what the pixel is, never by its size: a line
    // scan's samples without a value lie above the record's yMax, measured ones at or below it, and a histogram
    // counts a pixel only where its magnitude has a value in the unit shown.
    void specialValuesAreNeverMeasurements_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<int>("magnitude");
        QTest::addColumn<bool>("measured");
        QTest::newRow("MPa at thickness 0") << int(UnitStressMPa) << 0.0 << 120 << false;
        QTest::newRow("nm at thickness 0.05") << int(UnitNanometre) << 0.05 << 120 << false;
        QTest::newRow("PSI above 100000 at 0.1 mm") << int(UnitStressPSI) << 0.1 << 120 << true;
        QTest::newRow("MPa at 2 mm") << int(UnitStressMPa) << 2.0 << 120 << true;
    }

    void specialValuesAreNeverMeasurements()
    {
        QFETCH(int, unit);
        QFETCH(bool, measured);
        Result result;
        result.SetUnit(unit);
        result.SetThickness(FETCHED(double, thickness));
        result.SetReferenceMode(RefVertical);
        QImage magnitude = greyImage(8, 8, FETCHED(int, magnitude));
        // The middle column was cut off.
        for (int y = 0; y < 8; ++y)
            Set(magnitude, 4, y, PixelTooDark);
        result.SetImage(greyImage(8, 8, 30), ImageDirection);
        result.SetImage(magnitude, ImageMagnitude);
        const Records scan = LineScan(result, 0, 0, 960, 0, 1);
        QCOMPARE(scan.magnitude.values.size(), 8);
        // Without a measured range the graph has none to draw.
        if (!measured)
            QVERIFY(scan.magnitude.yMin == 0 && scan.magnitude.yMax == 0);
        for (int t = 0; t < 8; ++t) {
            const bool hasValue = scan.magnitude.values[t] <= scan.magnitude.yMax;
            QVERIFY2(hasValue == (measured && t != 4), qPrintable(QStringLiteral("sample %1: %2 against yMax %3")
                                                                      .arg(t)
                                                                      .arg(scan.magnitude.values[t])
                                                                      .arg(scan.magnitude.yMax)));
            if (hasValue)
                QCOMPARE(scan.magnitude.values[t], result.GetValue(ImageMagnitude, t * 120, 0));
        }
        const Records histogram = Histogram(result, 0, 0, 959, 959);
        if (measured) {
            QCOMPARE(histogram.magnitude.values.first(), 56.0);
            QCOMPARE(histogram.magnitude.xMin, result.ConvertMagnitude(120, unit, -1, -1).value);
            QCOMPARE(histogram.magnitude.undetermined, 8);
        } else {
            QVERIFY(histogram.magnitude.values.isEmpty());
            QCOMPARE(histogram.magnitude.undetermined, 64);
        }
    }

    // With a thickness per pixel, a pixel thinner than the thickness in use (3 mm) reads a stress beyond the range of
    // that thickness: the line scan's range widens to hold it, so that the graph shows the value the title reads.
    void lineScanRangeHoldsAThinnerPixel()
    {
        Result result;
        result.SetWavelength(625);
        result.SetReferenceMode(RefVertical);
        UniformScene(result, 4, 1, 30, 120);
        result.SetImage(greyImage(4, 1, 100), ImageIntensity);
        // 13.9 mm, and 1.9 mm at column 2.
        QImage reference = greyImage(4, 1, 200);
        Set(reference, 2, 0, 110);
        result.SetImage(reference, ImageReferenceIntensity);
        result.SetThicknessFromImage(true);
        const Records scan = LineScan(result, 0, 0, 960, 0, 1);
        QCOMPARE(scan.magnitude.values.size(), 4);
        const double thin = result.GetValue(ImageMagnitude, 2 * 240, 0);
        QVERIFY(thin > result.ConvertMagnitude(180, UnitStressMPa, -1, -1).value);
        QCOMPARE(scan.magnitude.values[2], thin);
        QCOMPARE(scan.magnitude.yMax, thin);
    }

    // The histogram counts such a pixel too, as the title and the line scan read it: its value lies beyond the scale
    // of the thickness in use, in the last class, which holds every value from its own up (on the negative side in
    // the signed modes where the pixel's direction makes it negative). The graph, its statistics and the ".hdt" count
    // it there. A pixel without a thickness of its own, or thinner than 0.1 mm, has no value there either.
    void histogramCountsAThinnerPixelInTheLastClass_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("direction");
        // The reference intensity of the pixel, whose intensity is 100.
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("row"); // of the ".hdt" table; -1 for a pixel without a value
        QTest::newRow("1.9 mm, unsigned") << int(RefVertical) << 30 << 110 << 180;
        QTest::newRow("1.9 mm, signed, positive") << int(RefVerticalPlusHorizontalMinus) << 30 << 110 << 360;
        QTest::newRow("1.9 mm, signed, negative") << int(RefVerticalPlusHorizontalMinus) << 90 << 110 << 0;
        QTest::newRow("0 mm") << int(RefVertical) << 30 << 100 << -1;
        QTest::newRow("overexposed reference") << int(RefVertical) << 30 << 255 << -1;
        QTest::newRow("no reference light") << int(RefVerticalPlusHorizontalMinus) << 90 << 0 << -1;
    }

    void histogramCountsAThinnerPixelInTheLastClass()
    {
        QFETCH(int, mode);
        QFETCH(int, row);
        Result result;
        result.SetWavelength(625);
        result.SetReferenceMode(mode);
        UniformScene(result, 4, 1, FETCHED(int, direction), 120);
        result.SetImage(greyImage(4, 1, 100), ImageIntensity);
        // 13.9 mm, and at 1.9 mm at column 2 index 120 is index 188 at the 3 mm in use.
        QImage reference = greyImage(4, 1, 200);
        Set(reference, 2, 0, FETCHED(int, reference));
        result.SetImage(reference, ImageReferenceIntensity);
        result.SetThicknessFromImage(true);
        const Reading thin = result.GetValue(ImageMagnitude, 2 * 240, 0, UnitStressMPa, mode, 1, true);
        QCOMPARE(thin.measured, row >= 0);
        const Records scan = LineScan(result, 0, 0, 960, 0, 1);
        QCOMPARE(scan.magnitude.values[2] <= scan.magnitude.yMax, thin.measured);

        QByteArray directionRecord, magnitudeRecord;
        result.ComputeHistogram(0, 0, 959, 959, directionRecord, magnitudeRecord);
        GraphModel histogram;
        histogram.SetType(GraphHistogram, ImageMagnitude);
        QVERIFY(histogram.SetGraphData(magnitudeRecord));
        QCOMPARE(histogram.Undetermined(), thin.measured ? 0 : 1);
        QCOMPARE(histogram.HistogramPixels(), thin.measured ? 4.0 : 3.0);
        QVERIFY(result.WriteExportFile(GraphHistogram, Path("thin.hdt")));
        const QStringList lines = Lines(Path("thin.hdt"));
        // A pixel is 35 / 4 mm wide.
        QCOMPARE(lines.last(),
                 QStringLiteral("0.00\tundetermined\t%1\tundetermined").arg(thin.measured ? "0.00" : "76.56"));
        if (!thin.measured)
            return;
        const double lastClass = std::copysign(result.ConvertMagnitude(180, UnitStressMPa, -1, -1).value, thin.value);
        QVERIFY(std::fabs(thin.value) > std::fabs(lastClass));
        QCOMPARE(scan.magnitude.values[2], thin.value);
        // The class of the thin pixel, at one end of the bins, and the other three pixels' at the other.
        const int k = thin.value < 0 ? 0 : int(histogram.Values().size()) - 1;
        QCOMPARE(histogram.Values()[k], 1.0);
        QCOMPARE(histogram.ValueClass(k), lastClass);
        QCOMPARE(histogram.Values()[int(histogram.Values().size()) - 1 - k], 3.0);
        const QStringList cells = lines[8 + row].split(QLatin1Char('\t'));
        QCOMPARE(cells[2], QStringLiteral("76.56"));
        QCOMPARE(cells[3], numberformat::fixed(lastClass, 1));
    }

    // Every pixel of a noisy measurement, each with a thickness of its own (the reference image a little smaller than
    // the others), counts where the read-out of that pixel says: a pixel without a value as undetermined, every other
    // in the class of its magnitude index at the thickness in use, the last class for any index beyond it.
    void histogramCountsEachPixelAsItReadsWithAThicknessPerPixel()
    {
        std::mt19937 random(5);
        auto level = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        QImage magnitude = greyImage(40, 30), intensity = greyImage(40, 30), reference = greyImage(36, 28);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                Set(magnitude, x, y, level(0, 19) == 0 ? level(253, 255) : level(0, 180));
                Set(intensity, x, y, level(0, 19) == 0 ? 255 : level(1, 254));
                if (x < 36 && y < 28)
                    Set(reference, x, y, level(150, 255));
            }
        }
        Result result;
        result.SetReferenceMode(RefVertical);
        result.SetImage(greyImage(40, 30, 30), ImageDirection);
        result.SetImage(magnitude, ImageMagnitude);
        result.SetImage(intensity, ImageIntensity);
        result.SetImage(reference, ImageReferenceIntensity);
        result.SetThicknessFromImage(true);
        QVector<double> bins(181, 0);
        int undetermined = 0;
        int beyond = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (!result.GetValue(ImageMagnitude, x, y, UnitStressMPa, RefVertical, 1, false).measured) {
                    ++undetermined;
                    continue;
                }
                const int index = result.CorrectedMagnitudeIndex(magnitude.constScanLine(y)[x], x, y);
                beyond += index > 180 ? 1 : 0;
                bins[std::min(index, 180)] += 1;
            }
        }
        QVERIFY(beyond > 0 && undetermined > 0);
        const Records histogram = Histogram(result, 0, 0, 959, 959);
        QCOMPARE(histogram.magnitude.undetermined, undetermined);
        const int first = int(std::find_if(bins.begin(), bins.end(), [](double v) { return v > 0; }) - bins.begin());
        QCOMPARE(histogram.magnitude.values, bins.mid(first));
    }

    // A magnitude limit is a value the operator asks about, however large: at 0.1 mm every pixel of index 170 reads
    // 152,880 PSI, beyond the special values' numbers, and a limit below that counts the whole area over it.
    void limitBeyondTheSpecialValuesNumbersIsAValue_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("wholeAreaOver");
        QTest::newRow("90,000 PSI") << 90000.0 << true;
        QTest::newRow("120,000 PSI") << 120000.0 << true;
        QTest::newRow("152,000 PSI") << 152000.0 << true;
        QTest::newRow("153,000 PSI") << 153000.0 << false;
        QTest::newRow("200,000 PSI") << 200000.0 << false;
    }

    void limitBeyondTheSpecialValuesNumbersIsAValue()
    {
        Result result;
        result.SetWavelength(625);
        result.SetUnit(UnitStressPSI);
        result.SetThickness(0.1);
        UniformScene(result, 8, 8, 30, 170);
        result.SetMagnitudeLimit(FETCHED(double, limit), 7);
        QVERIFY2(std::fabs(result.GetValue(ImageMagnitude, 0, 0) - 152880) < 1,
                 qPrintable(QString::number(result.GetValue(ImageMagnitude, 0, 0))));
        QByteArray direction, magnitude;
        result.ComputeHistogram(0, 0, 959, 959, direction, magnitude);
        GraphModel histogram;
        histogram.SetType(GraphHistogram, ImageMagnitude);
        QVERIFY(histogram.SetGraphData(magnitude));
        QCOMPARE(histogram.HistogramPixels(), 64.0);
        QCOMPARE(histogram.AreaOverLimit(), FETCHED(bool, wholeAreaOver) ? result.GetArea() : 0.0);
    }

    // An ".ldt" row writes each pixel as the views and the read-out show it: a value the cutoffs removed as the
    // special value that stands in for it, every number rounded and signed as the screen writes it.
    void lineScanExportWritesWhatTheScreenShows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("magnitude");
        QTest::addColumn<int>("intensity");
        QTest::addColumn<QString>("directionCell");
        QTest::addColumn<QString>("stressCell");
        QTest::addColumn<QString>("nmCell");
        QTest::newRow("too dark") << 0 << 2.0 << 30 << 20 << 20 << "100002"
                                  << "100002.0"
                                  << "100002";
        QTest::newRow("no defined direction") << 0 << 2.0 << 30 << 3 << 100 << "100000"
                                              << "0.9"
                                              << "5";
        QTest::newRow("62.5 nm reads 63") << 2 << 2.0 << 30 << 36 << 100 << "30"
                                          << "11.2"
                                          << "63";
        QTest::newRow("small negative reads 0.0") << 0 << 100.0 << 90 << 6 << 100 << "90"
                                                  << "0.0"
                                                  << "-10";
    }

    void lineScanExportWritesWhatTheScreenShows()
    {
        Result result;
        result.SetReferenceMode(FETCHED(int, mode));
        result.SetThickness(FETCHED(double, thickness));
        result.SetWavelength(625);
        result.SetImage(greyImage(4, 4, FETCHED(int, direction)), ImageDirection);
        result.SetImage(greyImage(4, 4, FETCHED(int, magnitude)), ImageMagnitude);
        result.SetImage(greyImage(4, 4, 0), ImageDirectionError);
        result.SetImage(greyImage(4, 4, 0), ImageMagnitudeError);
        result.SetImage(greyImage(4, 4, FETCHED(int, intensity)), ImageIntensity);
        result.SetImage(greyImage(4, 4, 200), ImageReferenceIntensity);
        result.SetIntensityCutoff(30);
        result.SetMagnitudeCutoff(5);
        result.ApplyCutoffs();
        LineScan(result, 0, 0, 960, 0, 1);
        QVERIFY(result.WriteExportFile(0, Path("shown.ldt")));
        const QStringList cells = Lines(Path("shown.ldt"))[8].split(QLatin1Char('\t'));
        QCOMPARE(cells[1], FETCHED(QString, directionCell));
        QCOMPARE(cells[3], FETCHED(QString, stressCell));
        QCOMPARE(cells[7], FETCHED(QString, nmCell));
        // The screen writes the same.
        QCOMPARE(cells[1], numberformat::fixed(result.GetShownValue(ImageDirection, 0, 0), 0));
        QCOMPARE(cells[7],
                 numberformat::fixed(result.GetShownValue(ImageMagnitude, 0, 0, UnitNanometre, true).value, 0));
    }

    // Each ".ldt" row writes what the line scans show at its sample, the means of its Line avg window, in every unit:
    // directions on both sides of 0/180, magnitudes that change from column to column and a cut-off column whose
    // window has no value at Line avg 1 and one at Line avg 3.
    void lineScanExportWritesTheGraphsSamples_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("avg 1, vertical plus") << int(RefVerticalPlusHorizontalMinus) << 1 << 5 << 175;
        QTest::newRow("avg 3, vertical plus") << int(RefVerticalPlusHorizontalMinus) << 3 << 5 << 175;
        QTest::newRow("avg 5, vertical plus") << int(RefVerticalPlusHorizontalMinus) << 5 << 5 << 175;
        QTest::newRow("avg 5, horizontal plus") << int(RefVerticalMinusHorizontalPlus) << 5 << 85 << 95;
        QTest::newRow("avg 3, unsigned vertical") << int(RefVertical) << 3 << 40 << 50;
        QTest::newRow("avg 7, unsigned horizontal") << int(RefHorizontal) << 7 << 85 << 95;
    }

    void lineScanExportWritesTheGraphsSamples()
    {
        QFETCH(int, width);
        Result result;
        result.SetReferenceMode(FETCHED(int, mode));
        result.SetWavelength(625);
        QImage direction = greyImage(12, 6, 0), magnitude = greyImage(12, 6, 0);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 12; ++x) {
                Set(direction, x, y, x == 6 ? PixelTooDark : x % 2 ? FETCHED(int, high) : FETCHED(int, low));
                Set(magnitude, x, y, x == 6 ? PixelTooDark : 10 + 7 * x + y);
            }
        }
        result.SetImage(direction, ImageDirection);
        result.SetImage(magnitude, ImageMagnitude);
        for (int image : {int(ImageDirectionError), int(ImageMagnitudeError)})
            result.SetImage(greyImage(12, 6, 0), image);
        result.SetImage(greyImage(12, 6, 100), ImageIntensity);
        result.SetImage(greyImage(12, 6, 200), ImageReferenceIntensity);
        // The columns of the units in the file's order, after the length and the direction and its error.
        const MagnitudeUnit units[] = {UnitStressMPa,       UnitStressPSI,    UnitNanometre,    UnitWavelengths,
                                       UnitRotationDegrees, UnitPhaseDegrees, UnitPhaseRadians, UnitNatural};
        for (int u = 0; u < 8; ++u) {
            result.SetUnit(units[u]);
            const Records scan = LineScan(result, 0, 160, 959, 160, width);
            QVERIFY(result.WriteExportFile(0, Path("windows.ldt")));
            const QStringList rows = Lines(Path("windows.ldt")).mid(8);
            QCOMPARE(rows.size(), 11);
            const int decimals = magnitudeunits::units[units[u]].exportDecimals;
            for (int t = 0; t < rows.size(); ++t) {
                const QStringList cells = rows[t].split(QLatin1Char('\t'));
                const QString where = QStringLiteral("unit %1, sample %2: ").arg(units[u]).arg(t);
                const double d = scan.direction.values[t];
                const double m = scan.magnitude.values[t];
                if (d <= scan.direction.yMax)
                    QCOMPARE(where + cells[1], where + numberformat::fixed(d, 0));
                else
                    QVERIFY2(cells[1].toDouble() >= ValueUndetermined, qPrintable(where + cells[1]));
                if (m <= scan.magnitude.yMax)
                    QCOMPARE(where + cells[3 + 2 * u], where + numberformat::fixed(m, decimals));
                else
                    QVERIFY2(cells[3 + 2 * u].toDouble() >= ValueUndetermined, qPrintable(where + cells[3 + 2 * u]));
            }
        }
    }

    void repeatedHistogramsCountAlike()
    {
        Result result;
        UniformScene(result, 8, 8, 253, 255);
        const Records first = Histogram(result, 0, 0, 960, 960);
        const Records second = Histogram(result, 0, 0, 960, 960);
        QCOMPARE(first.direction.undetermined, 64);
        QCOMPARE(second.direction.undetermined, 64);
        QCOMPARE(second.magnitude.undetermined, 64);
    }

    void perPixelThicknessNotesOncePerHistogram()
    {
        Result result;
        UniformScene(result, 6, 6, 30, 10);
        result.SetImage(greyImage(6, 6, 100), ImageIntensity);
        result.SetImage(greyImage(6, 6, 200), ImageReferenceIntensity);
        result.SetThicknessFromImage(true);
        QStringList traced;
        {
            const fixtures::MessageCapture capture;
            Histogram(result, 0, 0, 960, 960);
            Histogram(result, 0, 0, 960, 960);
            traced = capture.lines();
        }
        QCOMPARE(traced.filter(QStringLiteral("TORMAG ROSSZ")).size(), 2);
        QVERIFY(traced.contains(QStringLiteral("IMGSIZE: 35, 28")));
        QVERIFY(traced.contains(QStringLiteral("IMGSIZE: 6, 6")));
        QVERIFY(traced.contains(QStringLiteral("RECTSIZE: 961, 961")));
    }

    void exportHeader_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("signedLine");
        QTest::newRow("mode 0") << 0 << "VERTICAL" << true;
        QTest::newRow("mode 1") << 1 << "HORIZONTAL" << true;
        QTest::newRow("mode 2") << 2 << "VERTICAL" << false;
        QTest::newRow("mode 3") << 3 << "HORIZONTAL" << false;
        QTest::newRow("unknown mode") << 7 << "not known" << false;
    }

    void exportHeader()
    {
        QFETCH(int, mode);
        Result result;
        ExportScene(result);
        result.SetReferenceMode(mode);
        result.SetIntensityCutoff(12);
        const QString signLine =
            FETCHED(bool, signedLine)
                ? QStringLiteral("Birefringent magnitude is positive, where the direction is paralell to the "
                                 "reference; and negative, where the direction is perpendicular to the reference")
                : QStringLiteral("Birefringent magnitude is always positive");
        const QStringList expected = {
            QStringLiteral("Vindalo version:\t1.5.13\tdirection reference code:\t%1").arg(mode),
            QStringLiteral("Direction reference is ") + FETCHED(QString, reference),
            signLine,
            QStringLiteral("Intensity cutoff is 12 (below the birefringent parameters are not calculated)"),
            QStringLiteral("Magnitude cutoff is 5 (below the birefringent is indefinit)"),
        };
        for (int kind : {0, 10}) {
            const QString file = Path(kind == 0 ? "header.ldt" : "header.hdt");
            QVERIFY(result.WriteExportFile(kind, file));
            QCOMPARE(Lines(file).mid(0, 5), expected);
        }
    }

    void lineScanExportText()
    {
        Result result;
        ExportScene(result);
        LineScan(result, 0, 0, 960, 0, 1);
        QVERIFY(result.WriteExportFile(0, Path("scene.ldt")));
        QFile file(Path("scene.ldt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray expected =
            "Vindalo version:\t1.5.13\tdirection reference code:\t0\n"
            "Direction reference is VERTICAL\n"
            "Birefringent magnitude is positive, where the direction is paralell to the reference; and negative, "
            "where the direction is perpendicular to the reference\n"
            "Intensity cutoff is 5 (below the birefringent parameters are not calculated)\n"
            "Magnitude cutoff is 5 (below the birefringent is indefinit)\n"
            "Lenght:\t35.00\tStart coordinate (mm):\t0.00 ; 0.00\tEnd coordinate (mm):\t35.00 ; 0.00\n"
            "lenght\tDirection\terror\tStress\terror\tBirefringent\terror\tBirefringent\terror\tOptical phase "
            "shift\terror\tOptical phase shift\terror\tBirefringent\terror\tIntensity\n"
            "mm\tdegree\tdegree\tMPa\tMPa\tPSI\tPSI\tnm\tnm\twavelenght\twavelenght\trotation\trotation\tdegree\t"
            "degree\tradian\tradian\tnatural unit\tnatural unit\tarbitrary 1 byte\n"
            "0.00\t30\t0.5\t27.9\t0.62\t4047\t90\t156\t3.5\t0.279\t0.0062\t50\t1.1\t100\t2.2\t1.75\t0.039\t78.1\t"
            "1.74\t100\n"
            "11.67\t90\t1.2\t0.0\t0.00\t0\t0\t0\t0.0\t0.000\t0.0000\t0\t0.0\t0\t0.0\t0.00\t0.000\t0.0\t0.00\t0\n"
            "23.33\t100001\t100002.0\t100002.0\t0.93\t100002\t135\t100002\t5.2\t100002.000\t0.0093\t100002\t1.7\t"
            "100002\t3.3\t100002.00\t0.058\t100002.0\t2.60\t100001\n";
        const QByteArray written = file.readAll();
        QCOMPARE(written.split('\n'), expected.split('\n'));
        QCOMPARE(written, expected);
    }

    void longLineScanExport()
    {
        Result result;
        UniformScene(result, 600, 480, 30, 10);
        LineScan(result, 0, 0, 960, 0, 1);
        QVERIFY(result.WriteExportFile(0, Path("long.ldt")));
        const QStringList lines = Lines(Path("long.ldt"));
        QCOMPARE(lines.size(), 8 + 600);
        QVERIFY(lines[5].startsWith(QStringLiteral("Lenght:\t35.00\t")));
        QVERIFY(lines[8].startsWith(QStringLiteral("0.00\t")));
        QVERIFY(lines[9].startsWith(QStringLiteral("0.06\t")));
        QVERIFY(lines.last().startsWith(QStringLiteral("34.94\t")));
        for (int i = 8; i < lines.size(); ++i)
            QCOMPARE(lines[i].count(QLatin1Char('\t')), 19);
    }

    // Each sample's length is t x L / lineLength with L = lineLength x fieldOfViewWidth / W, in that order: on an
    // image 24 pixels wide a line of 7 pixels puts sample 3 at exactly 4.375 mm, a tie that rounds to even.
    void lineScanExportLengthsRoundExactTies()
    {
        Result result;
        UniformScene(result, 24, 2, 30, 10);
        LineScan(result, 0, 0, 280, 0, 1);
        QVERIFY(result.WriteExportFile(0, Path("ties.ldt")));
        QStringList lengths;
        for (const QString &row : Lines(Path("ties.ldt")).mid(8))
            lengths << row.section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(lengths, (QStringList{"0.00", "1.46", "2.92", "4.38", "5.83", "7.29", "8.75"}));
    }

    void histogramExportText_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("someRows");
        QTest::newRow("mode 0: signed bins")
            << 0 << 361
            << QStringList{
                   "136.11\t0\t0.00\t-55.8\t-8094\t-313\t-0.558\t-100\t-201\t-3.51\t-156.3",
                   "272.22\t30\t0.00\t-46.5\t-6745\t-260\t-0.465\t-84\t-167\t-2.92\t-130.2",
                   "136.11\t90\t0.00\t-27.9\t-4047\t-156\t-0.279\t-50\t-100\t-1.75\t-78.1",
                   "0.00\t180\t136.11\t0.0\t0\t0\t0.000\t0\t0\t0.00\t0.0",
                   "\t\t272.22\t3.1\t450\t17\t0.031\t6\t11\t0.19\t8.7",
                   "\t\t136.11\t27.9\t4047\t156\t0.279\t50\t100\t1.75\t78.1",
                   "\t\t0.00\t55.8\t8094\t313\t0.558\t100\t201\t3.51\t156.3",
               };
        QTest::newRow("mode 2: unsigned bins") << 2 << 181
                                               << QStringList{
                                                      "136.11\t0\t136.11\t0.0\t0\t0\t0.000\t0\t0\t0.00\t0.0",
                                                      "272.22\t30\t0.00\t9.3\t1349\t52\t0.093\t17\t33\t0.58\t26.0",
                                                      "0.00\t180\t0.00\t55.8\t8094\t313\t0.558\t100\t201\t3.51\t156.3",
                                                  };
    }

    void histogramExportText()
    {
        QFETCH(int, mode);
        Result result;
        ExportScene(result);
        result.SetReferenceMode(mode);
        Histogram(result, 0, 0, 959, 767);
        QVERIFY(result.WriteExportFile(10, Path("scene.hdt")));
        const QStringList lines = Lines(Path("scene.hdt"));
        QFETCH(int, rows);
        QCOMPARE(lines.size(), 8 + rows + 1);
        QCOMPARE(lines[5], QStringLiteral("Area (mm2):\t816.67\tWidth (mm):\t35.00\tHeight (mm):\t23.33\t"
                                          "Left top coordinate (mm):\t0.00 ; 0.00"));
        QCOMPARE(lines[6], QStringLiteral("Area direction\tDirection\tArea magnitude\tStress\tBirefringent\t"
                                          "Birefringent\tOptical phase shift\tOptical phase shift\tBirefringent"));
        QCOMPARE(lines[7], QStringLiteral("mm2\tdegree\tmm2\tMPa\tPSI\tnm\twavelenght\tdegree\tradian\tnatural unit"));
        const QStringList table = lines.mid(8, rows);
        for (const QString &row : FETCHED(QStringList, someRows))
            QVERIFY2(table.contains(row), qPrintable(row));
        for (int i = 0; i < rows; ++i) {
            QCOMPARE(table[i].count(QLatin1Char('\t')), 10);
            QCOMPARE(table[i].startsWith(QStringLiteral("\t\t")), i > 180);
        }
        QCOMPARE(lines.last(), QStringLiteral("272.22\tundetermined\t136.11\tundetermined"));
    }

    void exportOfAnotherKindIsEmpty()
    {
        Result result;
        QVERIFY(result.WriteExportFile(5, Path("kind5.txt")));
        QVERIFY(QFile::exists(Path("kind5.txt")));
        QCOMPARE(QFile(Path("kind5.txt")).size(), 0);
    }

    void exportFailureIsReported()
    {
        Result result;
        UniformScene(result, 6, 6, 30, 10);
        LineScan(result, 0, 0, 960, 0, 1);
        QVERIFY(!result.WriteExportFile(0, Path("missing/folder/scan.ldt")));
        QVERIFY(!result.WriteExportFile(10, m_dir.path()));
    }
};

QTEST_GUILESS_MAIN(TestLineScan)
#include "tst_linescan.moc"
