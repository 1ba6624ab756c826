// Line scans and area histograms of the result model, and the ".ldt"/".hdt" text written from them.

#include "results/graphdata.h"
#include "results/result.h"
#include "tests/support/greyimage.h"
#include "tests/support/messagecapture.h"
#include "tests/support/settingsfolder.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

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
        QTest::newRow("no image") << QSize(0, 0) << QLine(0, 0, 960, 0) << 0 << 0.0;
    }

    void lineScanSampling()
    {
        QFETCH(QSize, image);
        QFETCH(QLine, line);
        Result result;
        if (!image.isEmpty())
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
        QTest::newRow("10 and 170 as plain angles") << 10 << 170 << 2 << 0.0 << 3 << 90.0;
        QTest::newRow("0 reads 180 in mode 0") << 0 << 50 << 0 << 0.0 << 1 << 180.0;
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
        // The last column and row lie outside the rectangle the view's corners give.
        for (int y = 0; y < 480; ++y)
            Set(direction, 599, y, 254);
        for (int x = 0; x < 600; ++x)
            Set(direction, x, 479, 254);
        result.SetImage(direction, ImageDirection);
        result.SetImage(greyImage(600, 480, 10), ImageMagnitude);
        const Records records = Histogram(result, 0, 0, 959, 767);
        QCOMPARE(records.direction.areaPerPixel, 0.0034027777777777776);
        QVERIFY(std::abs(records.direction.total - 976.3284027777779) < 1e-9);
        QVERIFY(std::abs(result.GetArea() - 976.3284027777779) < 1e-9);
        QCOMPARE(records.direction.undetermined, 0);
        QCOMPARE(records.direction.xMin, 30.0);
        QCOMPARE(records.direction.xMax, 30.0);
        QCOMPARE(records.direction.values, QVector<double>{599.0 * 479});
        QCOMPARE(records.direction.yMax, 100.0);
        QCOMPARE(records.magnitude.values, QVector<double>{599.0 * 479});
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
        QTest::newRow("offset above a half turn") << 0 << 10 << 0 << 3.5 << 160 << 1 << 0 << m10 << m10 << 1 << 0;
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

    void histogramOfAReversedRectangleIsEmpty()
    {
        Result result;
        UniformScene(result, 600, 480, 30, 10);
        const Records records = Histogram(result, 959, 767, 0, 0);
        QCOMPARE(records.direction.values, QVector<double>(181, 0));
        QCOMPARE(records.direction.undetermined, 0);
        QCOMPARE(records.magnitude.values, QVector<double>(361, 0));
        QVERIFY(std::abs(result.GetArea() - 976.3284027777779) < 1e-9);
    }

    void reversedRectangleFarBeyondTheImageHasItsSignedArea()
    {
        // Corners at the far end of the int range: the signed differences do not fit an int.
        Result result;
        UniformScene(result, 960, 768, 30, 10);
        const Records records = Histogram(result, 10, 0, INT_MIN, 20);
        QCOMPARE(records.direction.values, QVector<double>(181, 0));
        const double pixelMm = 35.0 / 960;
        QCOMPARE(result.GetArea(), (double(INT_MIN) - 10) * 20 * pixelMm * pixelMm);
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
        QTest::newRow("mode 0: signed bins") << 0 << 361
                                             << QStringList{
                                                    "0\t0\t0.00\t-55.8\t-8094\t-312\t-0.558\t-100\t-201\t-3.51\t-156.2",
                                                    "2\t30\t0.00\t-46.5\t-6745\t-260\t-0.465\t-84\t-167\t-2.92\t-130.2",
                                                    "1\t90\t0.00\t-27.9\t-4047\t-156\t-0.279\t-50\t-100\t-1.75\t-78.1",
                                                    "0\t180\t163.33\t0.0\t0\t0\t0.000\t0\t0\t0.00\t0.0",
                                                    "\t\t326.67\t3.1\t450\t17\t0.031\t6\t11\t0.19\t8.7",
                                                    "\t\t163.33\t27.9\t4047\t156\t0.279\t50\t100\t1.75\t78.1",
                                                    "\t\t0.00\t55.8\t8094\t312\t0.558\t100\t201\t3.51\t156.2",
                                                };
        QTest::newRow("mode 2: unsigned bins") << 2 << 181
                                               << QStringList{
                                                      "0\t0\t163.33\t0.0\t0\t0\t0.000\t0\t0\t0.00\t0.0",
                                                      "2\t30\t0.00\t9.3\t1349\t52\t0.093\t17\t33\t0.58\t26.0",
                                                      "0\t180\t0.00\t55.8\t8094\t312\t0.558\t100\t201\t3.51\t156.2",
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
        QCOMPARE(lines[5], QStringLiteral("Area (mm2):\t544.44\tWidth (mm):\t35.00\tHeight (mm):\t35.00\t"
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
        QCOMPARE(lines.last(), QStringLiteral("1\tundetermined\t0\tundetermined"));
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
