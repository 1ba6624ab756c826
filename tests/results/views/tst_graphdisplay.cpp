// The graph widget: ranges, ticks and statistics derived from records, the limit marker, painting and the mouse.

#include "app/settings.h"
#include "results/magnitudeunits.h"
#include "results/result.h"
#include "results/views/graphdisplay.h"
#include "tests/support/graphrecords.h"
#include "tests/support/graphtexts.h"
#include "tests/support/greyimage.h"
#include "tests/support/settingsfolder.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <tuple>

// A data-table value used inside an expression.
#define FETCHED(Type, name) (*static_cast<Type *>(QTest::qData(#name, ::qMetaTypeId<Type>())))

using fixtures::greyImage;
using fixtures::histogramRecord;
using fixtures::lineScanRecord;

namespace
{

// The sizes the main forms give their graphs: the portrait form's and the landscape form's.
const QSize portraitGraph(476, 107);
const QSize landscapeGraph(349, 186);
// The size of an enlarged graph, and one too narrow for the longer titles beside their read-outs.
const QSize enlargedGraph(512, 256);
const QSize narrowGraph(290, 186);

// The line scan and histogram records of a result in `unit`: the left half of the view is stressed across the
// vertical reference (negative magnitudes), the right half along it, and the magnitude index rises from 0 to 179
// from left to right; the line runs across the middle, the rectangle is the whole view. The other scenes stress the
// whole view across the vertical reference, so that no magnitude lies above zero, or give every pixel (or those of
// the right eighth) an intensity below the cutoff.
struct Records {
    QByteArray lineScanDirection, lineScanMagnitude, histogramDirection, histogramMagnitude;
};

enum class Scene { BothSigns, NoneAboveZero, CutOff, PartlyCutOff };

Records SceneRecords(int unit, Scene scene = Scene::BothSigns)
{
    Result result;
    result.SetUnit(unit);
    result.SetReferenceMode(RefVerticalPlusHorizontalMinus);
    QImage direction = greyImage(240, 192, 20), magnitude = greyImage(240, 192, 0);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 240; ++x) {
            const bool across = x < 120 || scene == Scene::NoneAboveZero;
            const bool cutOff = scene == Scene::CutOff || (scene == Scene::PartlyCutOff && x >= 210);
            direction.scanLine(y)[x] = uchar(cutOff ? int(PixelTooDark) : across ? 90 : 20);
            magnitude.scanLine(y)[x] = uchar(cutOff ? int(PixelTooDark) : x * 180 / 240);
        }
    }
    result.SetImage(direction, ImageDirection);
    result.SetImage(magnitude, ImageMagnitude);
    Records records;
    result.ComputeLineScan(0, 384, 960, 384, records.lineScanDirection, records.lineScanMagnitude, 3);
    result.ComputeHistogram(0, 0, 959, 767, records.histogramDirection, records.histogramMagnitude);
    return records;
}

using fixtures::negativeZero;
constexpr int margin = fixtures::graphMargin;

QVector<double> Bins(int size, const QVector<QPair<int, double>> &filled)
{
    QVector<double> bins(size, 0);
    for (const auto &bin : filled)
        bins[bin.first] = bin.second;
    return bins;
}

bool IsGreen(QRgb c)
{
    return c == qRgb(0, 255, 0);
}

bool IsRed(QRgb c)
{
    return c == qRgb(255, 0, 0);
}

bool IsGraphColour(QRgb c)
{
    return IsGreen(c) || IsRed(c);
}

// The label drawn left of the y tick at `row`: 15 rows from the tick down, from the widget's edge to the axis.
QImage YLabelAt(const QImage &graph, int row)
{
    return graph.copy(0, row, margin - 3, 15);
}

bool IsInk(QRgb c)
{
    return qGray(c) < 200;
}

// The first stroke of a label from the left: the columns up to the first blank column after the first inked one,
// and the rows they ink.
struct Stroke {
    int left = -1;
    int width = 0;
    int rows = 0;
};

Stroke FirstStroke(const QImage &label)
{
    Stroke stroke;
    int top = label.height(), bottom = -1;
    for (int x = 0; x < label.width(); ++x) {
        bool inked = false;
        for (int y = 0; y < label.height(); ++y) {
            if (IsInk(label.pixel(x, y))) {
                inked = true;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (inked && stroke.left < 0)
            stroke.left = x;
        if (stroke.left >= 0 && !inked)
            break;
        if (inked)
            ++stroke.width;
    }
    stroke.rows = bottom - top + 1;
    return stroke;
}

// A line scan's curve as it has always been drawn: a stroke from each sample with a value to the next one that has
// one, and a dot for a sample with a value between two without, at the places the graph gives its samples. The
// graph's own curve is held to its pixels.
void PaintSegments(QPainter &painter, const GraphDisplay &graph)
{
    const GraphModel &model = graph.Model();
    const QVector<double> &values = model.Values();
    const int n = values.size();
    const int plotW = graph.width() - 2 * margin;
    const int plotH = graph.height() - 2 * margin;
    const int bottom = graph.height() - margin;
    const auto x = [&](int i) { return margin + SaturatingTrunc(double(i) * plotW / n); };
    // Every sample but the first is raised to 3 pixels when it lies a hair above the bottom.
    const auto y = [&](int i) {
        const double lo = model.PlotYMin();
        const double exact = (values[i] - lo) * model.AreaPerPixel() * plotH / (model.PlotYMax() - lo);
        int h = SaturatingTrunc(exact);
        if (i > 0 && exact - h > 0 && h <= 2)
            h = 3;
        return bottom - std::clamp(h, 0, std::max(0, plotH));
    };
    for (int i = 0; i < n; ++i) {
        if (!model.HasValue(i))
            continue;
        if (i + 1 < n && model.HasValue(i + 1))
            painter.drawLine(x(i), y(i), x(i + 1), y(i + 1));
        else if (i == 0 || !model.HasValue(i - 1))
            painter.drawPoint(x(i), y(i));
    }
}

// Samples that leap about their range, as the direction of a line across a noisy picture does; every `gapEvery`-th
// sample (if any) has no value.
QVector<double> LeapingSamples(int count, double low, double high, unsigned seed, int gapEvery = 0)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(low, high);
    QVector<double> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = gapEvery > 0 && random() % gapEvery == 0 ? 100000.0 : value(random);
    return samples;
}

// The line-scan records of the diagonal of a measurement of random values, as the benchmark of a line drag has them.
QPair<QByteArray, QByteArray> RandomDiagonal()
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> value(0, 189);
    QImage images[2] = {greyImage(960, 768), greyImage(960, 768)};
    for (QImage &image : images) {
        for (int y = 0; y < 768; ++y) {
            uchar *row = image.scanLine(y);
            for (int x = 0; x < 960; ++x) {
                const int v = value(random);
                row[x] = uchar(v <= 180 ? v : 253 + v % 3);
            }
        }
    }
    Result result;
    result.SetImage(images[0], ImageDirection);
    result.SetImage(images[1], ImageMagnitude);
    QByteArray direction, magnitude;
    result.ComputeLineScan(0, 0, 959, 767, direction, magnitude, 3);
    return {direction, magnitude};
}
} // namespace

class TestGraphDisplay : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

    // A widget whose plot area is plotW x plotH pixels.
    static void Size(GraphDisplay &graph, int plotW, int plotH)
    {
        graph.resize(plotW + 2 * margin, plotH + 2 * margin);
    }

    static QImage Paint(GraphDisplay &graph) { return graph.grab().toImage().convertToFormat(QImage::Format_RGB32); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        fixtures::SettingsFolder::redirect(m_config.path());
        qRegisterMetaType<QMouseEvent *>();
        settings().SetInch(false);
    }

    void lineScanRangeAndMean_data()
    {
        QTest::addColumn<QVector<double>>("samples");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("maxAt");
        QTest::addColumn<int>("minAt");
        QTest::newRow("invalid middle") << QVector<double>{10, 100000, 30} << 20.0 << 10.0 << 30.0 << 2 << 0;
        QTest::newRow("invalid first") << QVector<double>{100001, 50, 7, 50} << 35.667 << 7.0 << 50.0 << 1 << 2;
        QTest::newRow("none valid") << QVector<double>{100000, 100002} << 0.0 << 0.0 << 180.0 << 0 << 0;
        QTest::newRow("all equal") << QVector<double>{42, 42, 42} << 42.0 << 42.0 << 42.0 << 0 << 0;
    }

    void lineScanRangeAndMean()
    {
        QFETCH(QVector<double>, samples);
        GraphDisplay graph(nullptr, "_linescan_direction");
        graph.SetType(0, 4);
        graph.SetGraphData(lineScanRecord(samples));
        QVERIFY(graph.Model().HasData());
        QCOMPARE(std::round(graph.Model().LineScanMean() * 1000) / 1000, FETCHED(double, mean));
        QCOMPARE(graph.Model().YMin(), FETCHED(double, low));
        QCOMPARE(graph.Model().YMax(), FETCHED(double, high));
        QCOMPARE(graph.Model().MaxIndex(), FETCHED(int, maxAt));
        QCOMPARE(graph.Model().MinIndex(), FETCHED(int, minAt));
        QVERIFY(graph.Model().YTickCount() >= 1);
        QVERIFY(graph.Model().XTickCount() >= 1);
    }

    void magnitudeLineScanTextsFollowTheUnit()
    {
        GraphDisplay graph;
        graph.SetType(0, 2);
        QCOMPARE(graph.Model().Title(), QStringLiteral("Magnitude linescan"));
        graph.SetGraphData(lineScanRecord({1, 2}, -27.9, 27.9, 0));
        QCOMPARE(graph.Model().Title(), QStringLiteral("Stress linescan (MPa)"));
        QCOMPARE(graph.Model().YUnitText(), QStringLiteral("MPa"));
        QCOMPARE(graph.Model().YDecimals(), 2);
        graph.SetGraphData(lineScanRecord({1, 2}, -27.9, 27.9, 3));
        QCOMPARE(graph.Model().Title(), QStringLiteral("Rotation angle linescan (\u00b0 - degree)"));
        QCOMPARE(graph.Model().YDecimals(), 0);
        graph.SetGraphData(lineScanRecord({1, 2}, -27.9, 27.9, 9));
        QCOMPARE(graph.Model().Title(), QStringLiteral("Magnitude linescan (unknown)"));
        QCOMPARE(graph.Model().YUnitText(), QStringLiteral("\u00b0"));
        QCOMPARE(graph.Model().YDecimals(), 0);
    }

    void typeDefaultsKeepTheData()
    {
        GraphDisplay graph;
        graph.SetFieldOfView(52, 28);
        graph.SetType(0, 4);
        QCOMPARE(graph.Model().XMax(), 52.0);
        QCOMPARE(graph.Model().YMax(), 180.0);
        QCOMPARE(graph.Model().XCaption(), QStringLiteral("mm"));
        graph.SetGraphData(lineScanRecord({40, 46}));
        graph.SetType(10, 2);
        QCOMPARE(graph.Model().Title(), QStringLiteral("Magnitude histogram (mm\u00b2)"));
        QCOMPARE(graph.Model().XMax(), 90.0);
        QCOMPARE(graph.Model().YMax(), 100.0);
        QCOMPARE(graph.Model().Values(), QVector<double>({40, 46}));
        graph.SetInch(true);
        graph.SetType(10, 4);
        QCOMPARE(graph.Model().Title(), QStringLiteral("Direction histogram ((0.1 inch)\u00b2)"));
        graph.SetType(0, 2);
        QCOMPARE(graph.Model().XCaption(), QStringLiteral("0.1 inch"));
    }

    void tickRuleKeepsLabelsApart_data()
    {
        QTest::addColumn<QVector<double>>("samples");
        QTest::addColumn<int>("xTicks");
        QTest::addColumn<int>("yTicks");
        QTest::newRow("40 to 46 degrees") << QVector<double>{40, 43, 46} << 8 << 3;
        QTest::newRow("wide range") << QVector<double>{0, 170} << 8 << 6;
        QTest::newRow("all equal") << QVector<double>{45, 45} << 8 << 1;
        QTest::newRow("one degree apart") << QVector<double>{45, 46} << 8 << 1;
    }

    void tickRuleKeepsLabelsApart()
    {
        QFETCH(QVector<double>, samples);
        GraphDisplay graph;
        graph.resize(420, 300);
        graph.SetType(0, 4);
        graph.SetGraphData(lineScanRecord(samples));
        QCOMPARE(graph.Model().XTickCount(), FETCHED(int, xTicks));
        QCOMPARE(graph.Model().YTickCount(), FETCHED(int, yTicks));
        Paint(graph); // an empty range must draw as well
    }

    void directionHistogramStatistics_data()
    {
        QTest::addColumn<QVector<double>>("counts");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("deviation");
        QTest::newRow("around the vertical") << Bins(181, {{170, 5}, {10, 5}}) << 0.0 << 10.0;
        QTest::newRow("folded mean below zero") << Bins(181, {{175, 6}, {5, 4}}) << 179.0 << std::sqrt(24.0);
        QTest::newRow("one bin") << Bins(181, {{60, 9}}) << 60.0 << 0.0;
        QTest::newRow("no pixels") << Bins(181, {}) << -1.0 << -1.0;
        // Counts far beyond any integer type.
        QTest::newRow("one huge bin") << Bins(181, {{60, 1e300}}) << 60.0 << 0.0;
        QTest::newRow("huge bins around the vertical") << Bins(181, {{170, 1e300}, {10, 1e300}}) << 0.0 << 10.0;
        QTest::newRow("huge counts that cancel") << Bins(181, {{60, 1e300}, {120, -1e300}}) << -1.0 << -1.0;
    }

    void directionHistogramStatistics()
    {
        QFETCH(QVector<double>, counts);
        GraphDisplay graph;
        graph.SetType(10, 4);
        graph.SetGraphData(histogramRecord(counts));
        QCOMPARE(graph.Model().HistogramMean(), FETCHED(double, mean));
        QCOMPARE(graph.Model().HistogramDeviation(), FETCHED(double, deviation));
        Paint(graph);
    }

    void histogramYDecimals_data()
    {
        QTest::addColumn<double>("fullestArea");
        QTest::addColumn<int>("decimals");
        QTest::newRow("0.5 mm2") << 0.5 << 2;
        QTest::newRow("5 mm2") << 5.0 << 1;
        QTest::newRow("50 mm2") << 50.0 << 0;
    }

    void histogramYDecimals()
    {
        GraphDisplay graph;
        graph.SetType(10, 4);
        graph.SetGraphData(histogramRecord({1, 100, 3}, 0, 1, FETCHED(double, fullestArea) / 100));
        QCOMPARE(graph.Model().MaxIndex(), 1);
        QCOMPARE(graph.Model().YMin(), 0.0);
        QCOMPARE(graph.Model().YDecimals(), FETCHED(int, decimals));
    }

    void magnitudeHistogramStatisticsAndTexts()
    {
        GraphDisplay graph;
        graph.SetType(10, 2);
        // Bins of 0.5 MPa from -1.0: classes -1.0, -0.5, 0.0, 0.5.
        graph.SetGraphData(histogramRecord({0, 2, 0, 2}, -1.0, 0.5, 1, 255, 0));
        QCOMPARE(graph.Model().Title(), QStringLiteral("Stress histogram (mm\u00b2)"));
        QCOMPARE(graph.Model().XCaption(), QStringLiteral("MPa"));
        QCOMPARE(graph.Model().XDecimals(), 2);
        QCOMPARE(graph.Model().HistogramMean(), 0.0);
        QCOMPARE(graph.Model().HistogramDeviation(), 0.5);
        graph.SetGraphData(histogramRecord({3}, 5, 0.01, 1, 255, 2));
        QCOMPARE(graph.Model().ValueUnitText(), QStringLiteral("wl"));
        QCOMPARE(graph.Model().XCaption(), QStringLiteral("wavelenght"));
        QCOMPARE(graph.Model().HistogramDeviation(), 0.0);
    }

    void largePsiHistogramDoesNotOverflow()
    {
        GraphDisplay graph;
        graph.SetType(10, 2);
        // Index -180 and +180 at a high stress scale over a large rectangle.
        QVector<double> counts(361, 0);
        counts[0] = 300000;
        counts[360] = 300000;
        graph.SetGraphData(histogramRecord(counts, -8093, 8093.0 / 180, 1, 255, 7));
        QVERIFY(std::abs(graph.Model().HistogramMean()) < 1);
        QVERIFY(graph.Model().HistogramDeviation() > 8000);
        QVERIFY(std::isfinite(graph.Model().HistogramDeviation()));
    }

    void limitMarker_data()
    {
        QTest::addColumn<int>("bins");
        QTest::addColumn<double>("firstIndex");
        QTest::addColumn<int>("markerX");
        QTest::addColumn<int>("expectedIndex");
        QTest::addColumn<int>("expectedMarkerX");
        QTest::newRow("left edge") << 50 << 10.0 << 0 << 10 << 0;
        QTest::newRow("middle") << 50 << 10.0 << 5000 << 35 << 5000;
        QTest::newRow("below index 0 snaps") << 100 << -30.0 << 1000 << 0 << 3001;
        QTest::newRow("beyond the plot") << 50 << 10.0 << 12000 << 70 << 12000;
    }

    void limitMarker()
    {
        QFETCH(int, bins);
        QFETCH(double, firstIndex);
        GraphDisplay graph;
        graph.SetType(10, 2);
        graph.SetGraphData(histogramRecord(QVector<double>(bins, 1), firstIndex * 0.25, 0.25, 1, 20));
        if (firstIndex == 10.0)
            QCOMPARE(graph.Model().LimitPointerX(), 2001);
        QSignalSpy spy(&graph, &GraphDisplay::signalMagnitudeLimitChanged);
        graph.SetLimitPointer(FETCHED(int, markerX), 7);
        graph.SetLimitPointer(graph.Model().LimitPointerX(), 7);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(graph.Model().LimitIndex(), FETCHED(int, expectedIndex));
        QCOMPARE(spy.last().at(0).toDouble(), double(graph.Model().LimitIndex()));
        QCOMPARE(graph.Model().LimitPointerX(), FETCHED(int, expectedMarkerX));
        QCOMPARE(graph.Model().LimitPointerY(), 7);
    }

    void limitMarkerFarBeyondThePlotSaturates()
    {
        // A limit index far beyond the bins (a huge magnitude limit) puts the marker at the far end of the int
        // range, not past it.
        GraphDisplay graph;
        graph.SetType(10, 2);
        graph.SetGraphData(histogramRecord(QVector<double>(1, 1), 0, 1, 1, INT_MAX));
        QCOMPARE(graph.Model().LimitPointerX(), INT_MAX);
        QCOMPARE(graph.Model().LimitIndex(), INT_MAX);
    }

    void recordRoundTripReproducesTheGraph()
    {
        GraphDisplay source;
        source.SetType(10, 2);
        source.SetGraphData(histogramRecord({1, 4, 9, 4, 1}, -0.5, 0.25, 0.01, 30, 0));
        source.SetLimitPointer(6000, 0);
        GraphDisplay copy;
        copy.SetType(10, 2);
        copy.SetGraphData(source.GetGraphData());
        QCOMPARE(copy.Model().Title(), source.Model().Title());
        QCOMPARE(copy.Model().YMax(), source.Model().YMax());
        QCOMPARE(copy.Model().XMin(), source.Model().XMin());
        QCOMPARE(copy.Model().HistogramMean(), source.Model().HistogramMean());
        QCOMPARE(copy.Model().HistogramDeviation(), source.Model().HistogramDeviation());
        QCOMPARE(copy.Model().LimitIndex(), source.Model().LimitIndex());
        QCOMPARE(copy.GetGraphData(), source.GetGraphData());

        GraphDisplay lineSource;
        lineSource.SetType(0, 4);
        lineSource.SetGraphData(lineScanRecord({30, 100000, 60}));
        GraphDisplay lineCopy;
        lineCopy.SetType(0, 4);
        lineCopy.SetGraphData(lineSource.GetGraphData());
        QCOMPARE(lineCopy.Model().YMin(), 30.0);
        QCOMPARE(lineCopy.Model().YMax(), 60.0);
        QCOMPARE(lineCopy.Model().LineScanMean(), 45.0);
    }

    void malformedRecordLeavesTheGraph_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("null") << QByteArray();
        QTest::newRow("truncated") << lineScanRecord({1, 2, 3}).left(90);
        QTest::newRow("sample not a number") << lineScanRecord({10, std::nan("")});
        QTest::newRow("infinite sample") << lineScanRecord({HUGE_VAL, 20});
    }

    void malformedRecordLeavesTheGraph()
    {
        GraphDisplay graph;
        graph.SetType(0, 4);
        graph.SetGraphData(lineScanRecord({10, 20}));
        const QByteArray before = graph.GetGraphData();
        graph.SetGraphData(FETCHED(QByteArray, record));
        QCOMPARE(graph.GetGraphData(), before);
    }

    void emptyRecordKeepsHasData()
    {
        GraphDisplay graph;
        graph.SetType(0, 2);
        graph.SetGraphData(lineScanRecord({}));
        QVERIFY(!graph.Model().HasData());
        graph.SetGraphData(lineScanRecord({1}));
        graph.SetGraphData(lineScanRecord({}));
        QVERIFY(graph.Model().HasData());
        QVERIFY(graph.Model().Values().isEmpty());
        Paint(graph);
    }

    void histogramBarsShareThePlot()
    {
        GraphDisplay graph;
        graph.SetType(10, 4);
        Size(graph, 300, 165);
        graph.SetGraphData(histogramRecord({10, 20, 10, 20}));
        const QImage image = Paint(graph);
        QCOMPARE(graph.Model().XTickCount(), 4);
        const int bottom = image.height() - margin;
        // Bar heights 82 and 165: at 100 px up only the tall bars are filled.
        const int row = bottom - 100;
        QVERIFY(!IsGreen(image.pixel(margin + 74, row)));
        QVERIFY(IsGreen(image.pixel(margin + 75, row)));
        QVERIFY(IsGreen(image.pixel(margin + 149, row)));
        QVERIFY(!IsGreen(image.pixel(margin + 150, row)));
        QVERIFY(IsGreen(image.pixel(margin + 299, row)));
        QVERIFY(!IsGreen(image.pixel(margin + 300, row)));
        QVERIFY(IsGreen(image.pixel(margin + 10, bottom - 50)));
    }

    void barsTurnRedAtTheLimit()
    {
        GraphDisplay graph;
        graph.SetType(10, 2);
        Size(graph, 300, 165);
        graph.SetGraphData(histogramRecord({5, 5, 5, 5}));
        graph.SetLimitPointer(5100, 0);
        const QImage image = Paint(graph);
        const int row = image.height() - margin - 80;
        QVERIFY(IsGreen(image.pixel(margin + 37, row)));
        QVERIFY(IsGreen(image.pixel(margin + 112, row)));
        QVERIFY(IsRed(image.pixel(margin + 187, row)));
        QVERIFY(IsRed(image.pixel(margin + 262, row)));
    }

    void smallBarsStayVisible()
    {
        GraphDisplay graph;
        graph.SetType(10, 4);
        Size(graph, 300, 165);
        graph.SetGraphData(histogramRecord({1, 0, 400}));
        const QImage image = Paint(graph);
        const int bottom = image.height() - margin;
        // 165 / 400 of a pixel is raised to 3 pixels; an empty bin has no bar.
        QVERIFY(IsGreen(image.pixel(margin + 50, bottom - 3)));
        QVERIFY(!IsGreen(image.pixel(margin + 50, bottom - 4)));
        for (int y = margin; y < bottom - 1; ++y)
            QVERIFY(!IsGreen(image.pixel(margin + 150, y)));
    }

    // A sample without a value leaves a gap: no line runs to or from it, and a sample with a value between gaps is
    // a dot.
    void lineScanLeavesGapsAtSamplesWithoutAValue()
    {
        GraphDisplay graph;
        graph.SetType(0, 4);
        Size(graph, 300, 165);
        graph.SetGraphData(lineScanRecord({100000, 3, 100000, 1, 5}));
        const QImage image = Paint(graph);
        auto greenInColumn = [&](int x) {
            for (int y = 0; y < image.height(); ++y)
                if (IsGreen(image.pixel(x, y)))
                    return true;
            return false;
        };
        // Samples at columns 0, 60, 120, 180 and 240: a dot at 60, a line from 180 to 240, nothing else.
        QVERIFY(greenInColumn(margin + 60));
        for (int x = margin + 2; x < margin + 179; ++x)
            QVERIFY2(!greenInColumn(x) || x == margin + 60, qPrintable(QString::number(x - margin)));
        QVERIFY(greenInColumn(margin + 210));
    }

    // A long line has several samples to a column of the plot; however the curve is drawn, its pixels are those of a
    // stroke between each two neighbouring samples with a value and a dot for each lone one: on the screen's own
    // pixels and on scaled screens, with few samples and with many, with gaps, flat and leaping.
    void curveHasThePixelsOfItsStrokes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("ratio");
        const QPair<QByteArray, QByteArray> diagonal = RandomDiagonal();
        const struct {
            const char *name;
            int type;
            QByteArray record;
            QSize size;
        } cases[] = {
            {"direction along a diagonal of noise", ImageDirection, diagonal.first, QSize(420, 260)},
            {"magnitude along a diagonal of noise", ImageMagnitude, diagonal.second, QSize(420, 260)},
            {"five samples to a column", ImageDirection, lineScanRecord(LeapingSamples(1500, 0, 180, 2)),
             QSize(300 + 2 * margin, 165 + 2 * margin)},
            {"gaps and lone samples", ImageDirection, lineScanRecord(LeapingSamples(1200, 0, 180, 3, 3)),
             landscapeGraph},
            {"signed, on a wide graph", ImageMagnitude, lineScanRecord(LeapingSamples(3000, -40, 40, 4), -40, 40),
             QSize(1200, 700)},
            {"one sample to a column", ImageMagnitude, lineScanRecord(LeapingSamples(300, 0, 5, 5), 0, 5),
             QSize(300 + 2 * margin, 165 + 2 * margin)},
            {"fewer samples than columns", ImageDirection, lineScanRecord(LeapingSamples(90, 0, 180, 6, 7)),
             portraitGraph},
            {"flat", ImageMagnitude, lineScanRecord(QVector<double>(1000, 2.5), 0, 5), landscapeGraph},
            {"hair above the bottom", ImageMagnitude,
             lineScanRecord(LeapingSamples(900, 0, 0.01, 7) + QVector<double>{100}, 0, 100), landscapeGraph},
        };
        for (const auto &c : cases) {
            for (double ratio : {1.0, 1.25, 1.5, 2.0, 3.0})
                QTest::addRow("%s, %g device pixels a pixel", c.name, ratio) << c.type << c.record << c.size << ratio;
        }
    }

    void curveHasThePixelsOfItsStrokes()
    {
        QFETCH(double, ratio);
        GraphDisplay graph;
        graph.SetType(GraphLineScan, FETCHED(int, type));
        graph.resize(FETCHED(QSize, size));
        QVERIFY(graph.SetGraphData(FETCHED(QByteArray, record)));
        QImage drawn(QSizeF(graph.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::white);
        graph.render(&drawn);
        QImage strokes = drawn.copy();
        strokes.setDevicePixelRatio(ratio);
        {
            QPainter painter(&strokes);
            painter.setPen(QPen(Qt::red, 1));
            PaintSegments(painter, graph);
        }
        int curve = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                // The pointer's marker stands over the curve.
                if (drawn.pixel(x, y) == qRgb(0, 0, 255))
                    continue;
                const bool green = IsGreen(drawn.pixel(x, y));
                if (green != IsRed(strokes.pixel(x, y)))
                    QFAIL(qPrintable(QStringLiteral("device pixel %1, %2: %3 the curve")
                                         .arg(x)
                                         .arg(y)
                                         .arg(green ? "beyond" : "missing from")));
                curve += green ? 1 : 0;
            }
        }
        QVERIFY(curve > 0);
    }

    // A line scan from -v to v: the lowest label is -v, the highest v. Where a label does not fit its box the
    // labels are drawn smaller, and one too long even for that starts at the box's left edge: the first stroke of
    // the lowest label is always its minus sign, and its digits are those of the highest label.
    void negativeLabelsKeepTheirSign_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("sameDigits");
        QTest::newRow("35.76 MPa") << 35.76 << 0 << true;
        QTest::newRow("161900 PSI") << 161900.0 << 7 << true;
        QTest::newRow("3.125 wavelengths") << 3.125 << 2 << true;
        QTest::newRow("too long for any font") << 1e15 << 7 << false;
    }

    void negativeLabelsKeepTheirSign()
    {
        QFETCH(double, v);
        GraphDisplay graph;
        graph.SetType(0, 2);
        Size(graph, 300, 165);
        graph.SetGraphData(lineScanRecord({-v, v}, -1e300, 1e300, FETCHED(int, unit)));
        const QImage image = Paint(graph);
        const QImage lowest = YLabelAt(image, image.height() - margin);
        const QImage highest = YLabelAt(image, margin);
        const Stroke sign = FirstStroke(lowest);
        QVERIFY2(sign.left >= 0, "no label");
        QVERIFY2(
            sign.rows <= 2 && sign.width >= 2,
            qPrintable(
                QStringLiteral("first stroke %1 wide, %2 high at %3").arg(sign.width).arg(sign.rows).arg(sign.left)));
        if (FETCHED(bool, sameDigits)) {
            const int digits = FirstStroke(highest).left;
            QVERIFY(digits > sign.left + sign.width);
            QCOMPARE(lowest.copy(digits, 0, lowest.width() - digits, lowest.height()),
                     highest.copy(digits, 0, highest.width() - digits, highest.height()));
        }
    }

    // In every magnitude unit (and for directions), both length units and both kinds, at the sizes of the main
    // forms and of an enlarged graph, over values of both signs, over none above zero and over a line and rectangle
    // partly cut off: every text lies whole inside the widget and apart from every other; the read-out keeps its
    // number and sign, the graph its whole title with its unit, and the x axis at least two labels, each centred
    // under its tick. The labels lie outside the plot, and the lowest y label and the first x label keep two digits
    // apart. In a graph too narrow for its whole title, the title gives up its unit only where the read-out names it.
    void textsLieWholeAndApart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("inch");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("scene");
        const QVector<QPair<const char *, QSize>> sizes = {{"portrait", portraitGraph},
                                                           {"landscape", landscapeGraph},
                                                           {"enlarged", enlargedGraph},
                                                           {"narrow", narrowGraph}};
        for (const auto &[form, size] : sizes) {
            for (int unit = -1; unit < MagnitudeUnitCount; ++unit) {
                const int type = unit < 0 ? ImageDirection : ImageMagnitude;
                const QString unitName = unit < 0 ? QStringLiteral("direction") : magnitudeunits::names[unit];
                for (Scene scene : {Scene::BothSigns, Scene::NoneAboveZero, Scene::PartlyCutOff}) {
                    if (unit < 0 && scene != Scene::BothSigns)
                        continue;
                    for (bool inch : {false, true}) {
                        for (int kind : {int(GraphLineScan), int(GraphHistogram)}) {
                            QTest::addRow("%s, %s, %s, %s%s", form, qPrintable(unitName), inch ? "inch" : "mm",
                                          kind == GraphLineScan ? "line scan" : "histogram",
                                          scene == Scene::BothSigns       ? ""
                                          : scene == Scene::NoneAboveZero ? ", none above zero"
                                                                          : ", partly cut off")
                                << size << std::max(unit, 0) << type << inch << kind << int(scene);
                        }
                    }
                }
            }
        }
    }

    void textsLieWholeAndApart()
    {
        QFETCH(QSize, size);
        QFETCH(int, unit);
        QFETCH(int, type);
        QFETCH(bool, inch);
        QFETCH(int, kind);
        const Records records = SceneRecords(unit, Scene(FETCHED(int, scene)));
        GraphDisplay graph;
        graph.resize(size);
        graph.SetInch(inch);
        graph.SetType(kind, type);
        const bool magnitude = type == ImageMagnitude;
        const bool lineScan = kind == GraphLineScan;
        QVERIFY(graph.SetGraphData(lineScan ? (magnitude ? records.lineScanMagnitude : records.lineScanDirection)
                                            : (magnitude ? records.histogramMagnitude : records.histogramDirection)));
        // On the stressed-across half, where magnitudes are negative.
        graph.SetPointer(2000, 0);
        graph.SetLimitPointer(6000, 0);
        const QVector<GraphDisplay::Text> texts = graph.TextLayout();
        const QString fault = fixtures::textLayoutFault(graph);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        for (const GraphDisplay::Text &text : texts) {
            QVERIFY2(text.font.pointSizeF() >= 5, qPrintable(fixtures::describedText(text)));
            QVERIFY2(!text.text.contains(negativeZero), qPrintable(fixtures::describedText(text)));
        }
        auto any = [&texts](auto predicate) { return std::any_of(texts.cbegin(), texts.cend(), predicate); };
        // The read-out above the plot holds a number: on a magnitude graph a negative one, with its sign.
        const QRegularExpression number(magnitude && lineScan ? QStringLiteral("^-[0-9]") : QStringLiteral("[0-9]"));
        QVERIFY(any([&](const GraphDisplay::Text &t) { return t.rect.bottom() < margin && t.text.contains(number); }));
        // The title names the unit whole at every size the program gives a graph, so that a graph is titled alike on
        // the page, enlarged and in its exported picture; a narrower one names it in its read-out at least.
        const QString unitFault = fixtures::unitFault(graph);
        QVERIFY2(unitFault.isEmpty(), qPrintable(unitFault));
        const QString title = graph.Model().Title();
        QVERIFY2(size == narrowGraph ||
                     any([&](const GraphDisplay::Text &t) { return t.rect.left() == 2 && t.text == title; }),
                 qPrintable(title));
        const QRegularExpression label(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
        const auto xLabels = std::count_if(texts.cbegin(), texts.cend(), [&](const GraphDisplay::Text &t) {
            return t.text.contains(label) && t.rect.left() >= margin && t.rect.top() > margin;
        });
        QVERIFY2(xLabels >= 2, qPrintable(QString::number(xLabels)));
    }

    // The four graphs of a page, at the sizes the main forms give them, in every unit and both length units: their
    // titles are set in one size.
    void titlesShareOneSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("inch");
        const QVector<QPair<const char *, QSize>> sizes = {{"portrait", portraitGraph}, {"landscape", landscapeGraph}};
        for (const auto &[form, size] : sizes)
            for (int unit = 0; unit < MagnitudeUnitCount; ++unit)
                for (bool inch : {false, true})
                    QTest::addRow("%s, %s, %s", form, magnitudeunits::names[unit], inch ? "inch" : "mm")
                        << size << unit << inch;
    }

    void titlesShareOneSize()
    {
        QFETCH(bool, inch);
        const Records records = SceneRecords(FETCHED(int, unit));
        const QVector<std::tuple<int, int, QByteArray>> graphs = {
            {GraphLineScan, ImageDirection, records.lineScanDirection},
            {GraphLineScan, ImageMagnitude, records.lineScanMagnitude},
            {GraphHistogram, ImageDirection, records.histogramDirection},
            {GraphHistogram, ImageMagnitude, records.histogramMagnitude}};
        QStringList titles;
        QSet<double> sizes;
        for (const auto &[kind, type, record] : graphs) {
            GraphDisplay graph;
            graph.resize(FETCHED(QSize, size));
            graph.SetInch(inch);
            graph.SetType(kind, type);
            QVERIFY(graph.SetGraphData(record));
            graph.SetPointer(2000, 0);
            for (const GraphDisplay::Text &text : graph.TextLayout()) {
                if (text.rect.left() == 2 && text.rect.bottom() < margin) {
                    titles << QStringLiteral("%1 (%2 pt)").arg(text.text).arg(text.font.pointSizeF());
                    sizes.insert(text.font.pointSizeF());
                }
            }
        }
        QVERIFY2(titles.size() == 4 && sizes.size() == 1, qPrintable(titles.join(QStringLiteral(", "))));
    }

    // The texts are laid out again only when something they show changes: after each change the graph shows the
    // texts of a graph set up in the changed state from the start. A graph resized while hidden hears of its new
    // size only when shown, and shows the texts and ticks of that size before and after.
    void textsFollowEveryChange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        for (const char *change : {"pointer", "size", "size while hidden", "data", "length unit", "font"})
            QTest::addRow("line scan, %s", change) << int(GraphLineScan) << QString::fromLatin1(change);
        for (const char *change : {"pointer", "limit", "size", "size while hidden", "data", "length unit"})
            QTest::addRow("histogram, %s", change) << int(GraphHistogram) << QString::fromLatin1(change);
    }

    void textsFollowEveryChange()
    {
        QFETCH(int, kind);
        QFETCH(QString, change);
        const Records both = SceneRecords(UnitNanometre), negative = SceneRecords(UnitStressPSI, Scene::NoneAboveZero);
        const bool lineScan = kind == GraphLineScan;
        struct State {
            QSize size = landscapeGraph;
            int points = 9;
            QByteArray record;
            int pointer = 2000;
            int limit = 6000;
            bool inch = false;
        };
        State before;
        before.record = lineScan ? both.lineScanMagnitude : both.histogramMagnitude;
        State after = before;
        if (change == "pointer")
            after.pointer = 7500;
        else if (change == "limit")
            after.limit = 3000;
        else if (change.startsWith(QLatin1String("size")))
            after.size = portraitGraph;
        else if (change == "length unit")
            after.inch = true;
        else if (change == "data")
            after.record = lineScan ? negative.lineScanMagnitude : negative.histogramMagnitude;
        else
            after.points = 12;
        auto setFont = [](GraphDisplay &graph, int points) {
            QFont font = graph.font();
            font.setPointSize(points);
            graph.setFont(font);
        };
        auto set = [&](GraphDisplay &graph, const State &state) {
            graph.resize(state.size);
            setFont(graph, state.points);
            graph.SetType(kind, ImageMagnitude);
            graph.SetInch(state.inch);
            QVERIFY(graph.SetGraphData(state.record));
            graph.SetPointer(state.pointer, 0);
            graph.SetLimitPointer(state.limit, 0);
        };
        auto shown = [](const GraphDisplay &graph) {
            QStringList texts;
            for (const GraphDisplay::Text &text : graph.TextLayout())
                texts << fixtures::describedText(text) + QStringLiteral(" %1 pt").arg(text.font.pointSizeF());
            texts << QStringLiteral("ticks %1 x %2").arg(graph.Model().XTickCount()).arg(graph.Model().YTickCount());
            return texts;
        };
        // Shown, so that a resize reaches it at once.
        GraphDisplay changed;
        changed.show();
        set(changed, before);
        const QStringList beforeTexts = shown(changed);
        GraphDisplay fresh;
        set(fresh, after);
        // Only what changed is set again.
        if (change == "pointer")
            changed.SetPointer(after.pointer, 0);
        else if (change == "limit")
            changed.SetLimitPointer(after.limit, 0);
        else if (change == "size")
            changed.resize(after.size);
        else if (change == "size while hidden") {
            changed.hide();
            changed.resize(after.size);
            QCOMPARE(shown(changed), shown(fresh));
            changed.show();
        } else if (change == "length unit")
            changed.SetInch(after.inch);
        else if (change == "data") {
            // New data bring their own limit.
            QVERIFY(changed.SetGraphData(after.record));
            changed.SetLimitPointer(after.limit, 0);
        } else
            setFont(changed, after.points);
        QCOMPARE(shown(changed), shown(fresh));
        // And paints what that graph paints.
        QVERIFY(changed.grab().toImage() == fresh.grab().toImage());
        QVERIFY(shown(changed) != beforeTexts);
    }

    // Values that round to zero at the shown decimals read "0": a bin class a rounding step below zero in the
    // read-out, the statistics and the limit text.
    void valuesRoundingToZeroHaveNoSign()
    {
        GraphDisplay graph;
        graph.resize(portraitGraph);
        graph.SetType(GraphHistogram, ImageMagnitude);
        // nm (no decimals): bin 3 stands for -0.9 + 3 x 0.3, a hair below zero, and holds the most pixels.
        QVERIFY(graph.SetGraphData(histogramRecord({1, 1, 1, 9, 1, 1, 1}, -0.9, 0.3, 1, 255, UnitNanometre)));
        QVERIFY(graph.Model().ValueClass(3) < 0);
        graph.SetPointer(3 * 10000 / 7 + 100, 0);
        graph.SetLimitPointer(3 * 10000 / 7 + 100, 0);
        QStringList shown;
        for (const GraphDisplay::Text &text : graph.TextLayout())
            shown << text.text;
        const QString all = shown.join(QLatin1Char('|'));
        QVERIFY2(!all.contains(negativeZero), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("of 0 nm")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("Over 0 nm")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("max at 0 nm")), qPrintable(all));
    }

    // Every pixel cut off: the line scans show no line, no marker and a read-out in words; the histograms say
    // there are no statistics instead of printing made-up numbers.
    void cutOffPixelsAreNoData_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("readout");
        QTest::newRow("magnitude line scan") << int(GraphLineScan) << int(ImageMagnitude) << "no value at ";
        QTest::newRow("direction line scan") << int(GraphLineScan) << int(ImageDirection) << "no value at ";
        QTest::newRow("magnitude histogram") << int(GraphHistogram) << int(ImageMagnitude) << "Av: none";
        QTest::newRow("direction histogram") << int(GraphHistogram) << int(ImageDirection) << "Av: none";
    }

    void cutOffPixelsAreNoData()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        const Records records = SceneRecords(UnitNanometre, Scene::CutOff);
        GraphDisplay graph;
        graph.resize(portraitGraph);
        graph.SetType(kind, type);
        const bool magnitude = type == ImageMagnitude;
        QVERIFY(graph.SetGraphData(kind == GraphLineScan
                                       ? (magnitude ? records.lineScanMagnitude : records.lineScanDirection)
                                       : (magnitude ? records.histogramMagnitude : records.histogramDirection)));
        graph.SetPointer(2000, 0);
        QStringList shown;
        for (const GraphDisplay::Text &text : graph.TextLayout())
            shown << text.text;
        const QString all = shown.join(QLatin1Char('|'));
        QVERIFY2(all.contains(FETCHED(QString, readout)), qPrintable(all));
        for (const char *madeUp : {"nan", "-1 ", "-1.0", "74 \u00b0", "max at"})
            QVERIFY2(!all.contains(QString::fromUtf8(madeUp)), qPrintable(all));
        if (kind == GraphLineScan) {
            const QImage image = Paint(graph);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    QVERIFY2(!IsGreen(image.pixel(x, y)) && image.pixel(x, y) != qRgb(0, 0, 255),
                             qPrintable(QStringLiteral("line or marker at %1,%2").arg(x).arg(y)));
        }
    }

    // The marker stands on the value under the pointer, and inside the plot: on the highest value, and on the
    // fullest bin of a histogram, it reaches down into the value rather than up into the title.
    void pointerMarkerStaysOnThePlot_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("column");
        // The row of the marker's middle, counted up from the plot's bottom.
        QTest::addColumn<int>("markerAbovePlotBottom");
        const QByteArray lineScan = lineScanRecord({1, 2, 3});
        QTest::newRow("beyond the right end: last value") << 0 << lineScan << 20000 << 300 << 160;
        QTest::newRow("well left of the plot: first value") << 0 << lineScan << -5000 << 0 << 5;
        QTest::newRow("middle") << 0 << lineScan << 5000 << 150 << 87;
        QTest::newRow("fullest bin of a histogram") << 10 << histogramRecord({1, 2, 3}) << 9000 << 270 << 160;
    }

    void pointerMarkerStaysOnThePlot()
    {
        GraphDisplay graph;
        graph.SetType(FETCHED(int, kind), 4);
        Size(graph, 300, 165);
        graph.SetGraphData(FETCHED(QByteArray, record));
        graph.SetPointer(FETCHED(int, pointer), 0);
        const QImage image = Paint(graph);
        const int x = margin + FETCHED(int, column);
        const int y = image.height() - margin - FETCHED(int, markerAbovePlotBottom);
        QCOMPARE(image.pixel(x + 1, y), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(x - 1, y), qRgb(0, 0, 255));
        for (int row = 0; row < image.height(); ++row) {
            if (row < margin || row > image.height() - margin)
                QVERIFY2(image.pixel(x, row) != qRgb(0, 0, 255), qPrintable(QString::number(row)));
        }
    }

    // The values are painted over the axes: a line scan at zero runs along the x axis and shows there, all of it
    // when every sample is zero (unstressed glass).
    void curveAtZeroShowsOverTheAxis_data()
    {
        QTest::addColumn<QVector<double>>("samples");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("every sample zero") << QVector<double>(30, 0) << 0.0 << 0.0;
        QTest::newRow("zero between negative and positive")
            << QVector<double>{-5, -5, -5, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5} << -5.0 << 5.0;
    }

    void curveAtZeroShowsOverTheAxis()
    {
        GraphDisplay graph;
        graph.SetType(GraphLineScan, ImageMagnitude);
        Size(graph, 300, 165);
        QFETCH(QVector<double>, samples);
        QVERIFY(graph.SetGraphData(lineScanRecord(samples, FETCHED(double, low), FETCHED(double, high))));
        const QImage image = Paint(graph);
        // Each zero sample's column, from its start to the next sample's; the pointer's marker stands at the first.
        const int n = samples.size();
        for (int i = 1; i + 1 < n; ++i) {
            if (samples[i] != 0 || samples[i + 1] != 0)
                continue;
            const int x = margin + (i * 300 / n + (i + 1) * 300 / n) / 2;
            bool green = false;
            for (int y = margin; y <= image.height() - margin; ++y)
                green = green || IsGreen(image.pixel(x, y));
            QVERIFY2(green, qPrintable(QStringLiteral("no curve at column %1").arg(x - margin)));
        }
    }

    // Where the bars leave room at the plot's top, the area texts of a histogram keep clear of them, whichever end
    // of the range the bars are tall at: over a tiny rectangle in inch mode as well.
    void areaTextsClearTheBars_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("inch");
        QTest::addColumn<QVector<double>>("counts");
        QTest::addColumn<double>("areaPerPixel");
        QVector<double> rising(40), falling(40), middle(40);
        for (int i = 0; i < 40; ++i) {
            rising[i] = 1 + i;
            falling[i] = 40 - i;
            middle[i] = 1 + std::min(i, 39 - i);
        }
        QTest::newRow("tiny rectangle, inch, tall at the right") << portraitGraph << true << rising << 1e-4;
        QTest::newRow("tiny rectangle, inch, landscape") << landscapeGraph << true << rising << 1e-4;
        QTest::newRow("tall at the left") << portraitGraph << false << falling << 0.01;
        QTest::newRow("tall in the middle") << landscapeGraph << false << middle << 0.01;
    }

    void areaTextsClearTheBars()
    {
        GraphDisplay graph;
        graph.resize(FETCHED(QSize, size));
        graph.SetInch(FETCHED(bool, inch));
        graph.SetType(GraphHistogram, ImageMagnitude);
        QVERIFY(graph.SetGraphData(
            histogramRecord(FETCHED(QVector<double>, counts), -40, 1, FETCHED(double, areaPerPixel), 20)));
        graph.SetLimitPointer(6000, 0);
        const QVector<GraphDisplay::Text> texts = graph.TextLayout();
        const QImage image = Paint(graph);
        QStringList areaTexts;
        for (const GraphDisplay::Text &text : texts) {
            const QRect &r = text.rect;
            if (r.bottom() < margin || r.top() >= image.height() - margin || r.right() < margin)
                continue;
            areaTexts << text.text;
            // Bars rise from the x axis: in each column under the text and two beside it, the top of the bar colour
            // running up from the axis.
            for (int x = std::max(r.left() - 2, margin); x <= std::min(r.right() + 2, image.width() - margin - 1);
                 ++x) {
                int top = image.height() - margin - 2;
                while (top > 0 && IsGraphColour(image.pixel(x, top - 1)))
                    --top;
                QVERIFY2(r.bottom() < top - 1, qPrintable(fixtures::describedText(text) + " over a bar at column " +
                                                          QString::number(x) + " from row " + QString::number(top)));
            }
        }
        const QString all = areaTexts.join(QLatin1Char(' '));
        QVERIFY2(all.startsWith(QStringLiteral("Area ")) && all.contains(QStringLiteral(" Over ")), qPrintable(all));
    }

    void degenerateGraphsPaint_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QSize>("size");
        QTest::newRow("no data") << 0 << 4 << QByteArray() << QSize(400, 200);
        QTest::newRow("all undetermined") << 10 << 2 << histogramRecord(QVector<double>(361, 0)) << QSize(400, 200);
        QTest::newRow("single bin, no step") << 10 << 2 << histogramRecord({7}, 3, 0) << QSize(400, 200);
        QTest::newRow("tiny widget") << 0 << 2 << lineScanRecord({1, 2, 3}) << QSize(20, 20);
        QTest::newRow("tiny histogram") << 10 << 4 << histogramRecord({1, 2, 3}) << QSize(10, 60);
    }

    void degenerateGraphsPaint()
    {
        GraphDisplay graph;
        graph.SetType(FETCHED(int, kind), FETCHED(int, type));
        graph.resize(FETCHED(QSize, size));
        graph.SetGraphData(FETCHED(QByteArray, record));
        graph.SetPointer(20000, 0);
        graph.SetLimitPointer(-500, 0);
        const QImage image = Paint(graph);
        QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), qRgb(255, 255, 255));
        QVERIFY(graph.Model().XTickCount() >= 1 && graph.Model().YTickCount() >= 1);
        QVERIFY(graph.Model().AreaOverLimit() == graph.Model().AreaOverLimit());
    }

    void extremeValuesStayOnThePlot_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("record");
        // Whether the graph takes the record: one whose range or statistics would not be finite numbers is refused.
        QTest::addColumn<bool>("shown");
        QTest::newRow("huge negative count") << 10 << 4 << histogramRecord({-1e300, 1, 2}) << false;
        QTest::newRow("huge count beside small ones") << 10 << 2 << histogramRecord({1e300, 1, 0, 1}) << true;
        QTest::newRow("huge negative magnitude count") << 10 << 2 << histogramRecord({-1e300, 5, 1e300, 1}) << false;
        QTest::newRow("largest doubles along a line")
            << 0 << 2 << lineScanRecord({-DBL_MAX, DBL_MAX, 0}, -DBL_MAX, DBL_MAX) << false;
        QTest::newRow("huge area per pixel") << 0 << 4 << lineScanRecord({1, 2, 100000}, 0, 180, 0, 1e300) << true;
        QTest::newRow("tiny range around zero")
            << 0 << 2 << lineScanRecord({-1e-300, 1e300}, -1e-300, 1e300, 0, 1e300) << false;
    }

    void extremeValuesStayOnThePlot()
    {
        GraphDisplay graph;
        graph.SetType(FETCHED(int, kind), FETCHED(int, type));
        Size(graph, 300, 165);
        QCOMPARE(graph.SetGraphData(FETCHED(QByteArray, record)), FETCHED(bool, shown));
        QCOMPARE(graph.Model().HasData(), FETCHED(bool, shown));
        const int bottom = margin + 165;
        // The pointer on each value in turn; bars and lines never leave the plot.
        for (int pointer : {0, 3400, 6700, 9999}) {
            graph.SetPointer(pointer, 0);
            const QImage image = Paint(graph);
            for (int x = margin; x < margin + 300; ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    if (y < margin || y > bottom + 1)
                        QVERIFY2(!IsGraphColour(image.pixel(x, y)), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
                }
            }
        }
    }

    void areaOverTheLimit()
    {
        GraphDisplay graph;
        graph.SetType(10, 2);
        Size(graph, 300, 165);
        graph.SetGraphData(histogramRecord({1, 1, 2, 4}, 0.5, 0.5));
        graph.SetLimitPointer(5100, 0);
        Paint(graph);
        QCOMPARE(graph.Model().AreaOverLimit(), 6.0);
        QCOMPARE(graph.Model().LimitValue(), 1.5);
    }

    void mouseMovesPointerAndLimit()
    {
        GraphDisplay graph;
        graph.SetType(10, 2);
        Size(graph, 200, 100);
        graph.show();
        QSignalSpy pointer(&graph, &GraphDisplay::signalPointer);
        QSignalSpy limit(&graph, &GraphDisplay::signalMagnitudeLimitChanged);
        QSignalSpy released(&graph, &GraphDisplay::signalLeftButtonReleased);
        QSignalSpy doubleClick(&graph, &GraphDisplay::signalDoubleClick);
        // Without data the mouse does nothing.
        QTest::mouseClick(&graph, Qt::LeftButton, {}, QPoint(margin + 100, margin + 50));
        QTest::mouseClick(&graph, Qt::RightButton, {}, QPoint(margin + 100, margin + 50));
        QCOMPARE(pointer.count() + limit.count() + released.count(), 0);

        graph.SetGraphData(histogramRecord(QVector<double>(10, 1), 0, 1, 1, 0));
        QTest::mousePress(&graph, Qt::RightButton, {}, QPoint(margin + 100, margin + 50));
        QCOMPARE(limit.count(), 1);
        QCOMPARE(graph.Model().LimitIndex(), 5);
        QTest::mouseMove(&graph, QPoint(margin + 150, margin + 50));
        QCOMPARE(limit.count(), 2);
        QCOMPARE(graph.Model().LimitIndex(), 7);
        QCOMPARE(graph.Model().LimitPointerX(), 7500);
        QCOMPARE(pointer.count(), 1);
        QCOMPARE(graph.Model().PointerX(), 0);
        QTest::mouseRelease(&graph, Qt::RightButton, {}, QPoint(margin + 150, margin + 50));
        QVERIFY(!graph.LimitDragging());

        QTest::mousePress(&graph, Qt::LeftButton, {}, QPoint(margin + 20, margin + 10));
        QCOMPARE(graph.Model().PointerX(), 0);
        QTest::mouseMove(&graph, QPoint(margin + 40, margin + 10));
        QCOMPARE(graph.Model().PointerX(), 2000);
        QTest::mouseRelease(&graph, Qt::LeftButton, {}, QPoint(margin - 10, margin + 10));
        QCOMPARE(graph.Model().PointerX(), -500);
        QCOMPARE(pointer.last().at(0).toInt(), -500);
        QCOMPARE(pointer.last().at(1).toInt(), 1000);
        QCOMPARE(released.count(), 1);
        QCOMPARE(released.last().at(0).value<GraphDisplay *>(), &graph);
        QCOMPARE(limit.count(), 2);

        QTest::mouseDClick(&graph, Qt::LeftButton, {}, QPoint(margin + 20, margin + 10));
        QCOMPARE(doubleClick.count(), 1);
    }
};

QTEST_MAIN(TestGraphDisplay)
#include "tst_graphdisplay.moc"
