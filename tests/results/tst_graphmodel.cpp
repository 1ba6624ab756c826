// The numbers and texts of a graph without a widget: the texts of every magnitude unit, the tick rule for a
// graph's size, the tick labels, the opened range of equal samples, bin areas and the area over the limit.

#include "app/settings.h"
#include "results/graphmodel.h"
#include "results/numberformat.h"
#include "tests/support/graphrecords.h"
#include "tests/support/settingsfolder.h"

#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#define FETCHED(Type, name) (*static_cast<Type *>(QTest::qData(#name, ::qMetaTypeId<Type>())))

using fixtures::histogramRecord;
using fixtures::lineScanRecord;

namespace
{

const QString degree = QString(QChar(0x00B0));
const QString squared = QString(QChar(0x00B2));

} // namespace

class GraphModelTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        fixtures::SettingsFolder::redirect(m_config.path());
        settings().SetInch(false);
    }

    void magnitudeTextsOfEveryUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("lineScanTitle");
        QTest::addColumn<QString>("yUnit");
        QTest::addColumn<QString>("histogramTitle");
        QTest::addColumn<QString>("xCaption");
        QTest::addColumn<QString>("valueUnit");
        QTest::addColumn<int>("decimals");
        QTest::newRow("MPa") << 0 << "Stress linescan (MPa)"
                             << "MPa"
                             << "Stress histogram (mm" + squared + ")"
                             << "MPa"
                             << "MPa" << 2;
        QTest::newRow("nm") << 1 << "Birefringence linescan (nm)"
                            << "nm"
                            << "Birefringence histogram (mm" + squared + ")"
                            << "nm"
                            << "nm" << 0;
        QTest::newRow("wavelengths") << 2 << "Birefringence linescan (wavelenghts)"
                                     << "l w"
                                     << "Birefringence histogram (mm" + squared + ")"
                                     << "wavelenght"
                                     << "wl" << 3;
        QTest::newRow("rotation") << 3 << "Rotation angle linescan (" + degree + " - degree)" << degree
                                  << "Rotation angle histogram (mm" + squared + ")"
                                  << "rotation" + degree + " - degree" << degree << 0;
        QTest::newRow("phase degrees") << 4 << "Optical phase shift linescan (" + degree + " - degree)" << degree
                                       << "Optical phase shift histogram (mm" + squared + ")" << degree + " - degree"
                                       << degree << 0;
        QTest::newRow("phase radians") << 5 << "Optical phase shift linescan (radian)" << QString()
                                       << "Optical phase shift histogram (mm" + squared + ")"
                                       << "radian"
                                       << " " << 2;
        QTest::newRow("natural") << 6 << "Birefringence linescan (natural units)" << QString()
                                 << "Birefringence histogram (mm" + squared + ")"
                                 << "natural unit"
                                 << " " << 1;
        QTest::newRow("PSI") << 7 << "Stress linescan (PSI)"
                             << "PSI"
                             << "Stress histogram (mm" + squared + ")"
                             << "PSI"
                             << "PSI" << 0;
    }

    void magnitudeTextsOfEveryUnit()
    {
        QFETCH(int, unit);
        QFETCH(int, decimals);
        // A line of no length (cleared by a click in place) has no samples, yet its axis runs in the unit of its
        // record, which the texts name, whatever unit the line before it had.
        for (const QVector<double> &samples : {QVector<double>{1, 2}, QVector<double>{}}) {
            GraphModel lineScan;
            lineScan.SetType(GraphLineScan, ImageMagnitude);
            QVERIFY(lineScan.SetGraphData(lineScanRecord({1}, -10, 10, (unit + 1) % 8)));
            QVERIFY(lineScan.SetGraphData(lineScanRecord(samples, -10, 10, unit)));
            QTEST(lineScan.Title(), "lineScanTitle");
            QTEST(lineScan.YUnitText(), "yUnit");
            QCOMPARE(lineScan.YDecimals(), decimals);
        }
        GraphModel histogram;
        histogram.SetType(GraphHistogram, ImageMagnitude);
        QVERIFY(histogram.SetGraphData(histogramRecord({1, 2}, 0, 1, 1, 255, unit)));
        QTEST(histogram.Title(), "histogramTitle");
        QTEST(histogram.XCaption(), "xCaption");
        QTEST(histogram.ValueUnitText(), "valueUnit");
        QCOMPARE(histogram.XDecimals(), decimals);
    }

    void histogramTitleInTenthsOfAnInch()
    {
        GraphModel histogram;
        histogram.SetInch(true);
        histogram.SetType(GraphHistogram, ImageMagnitude);
        histogram.SetGraphData(histogramRecord({1, 2}, 0, 1, 1, 255, 3));
        QCOMPARE(histogram.Title(), "Rotation angle histogram ((0.1 inch)" + squared + ")");
    }

    // The length unit is the graph's own: the settings' unit does not reach it, and a switch renews every text and
    // number that names or scales a length, while the data stays.
    void lengthUnitIsTheGraphsOwn()
    {
        settings().SetInch(true);
        GraphModel lineScan;
        lineScan.SetType(GraphLineScan, ImageMagnitude);
        QVERIFY(lineScan.SetGraphData(lineScanRecord({-2.5, 0, 7.5}, -180, 180, UnitNanometre)));
        GraphModel histogram;
        histogram.SetType(GraphHistogram, ImageMagnitude);
        QVERIFY(histogram.SetGraphData(histogramRecord({4, 12, 8}, 0, 1, 1, 255, UnitNanometre)));
        settings().SetInch(false);
        const QByteArray records[] = {lineScan.GetGraphData(), histogram.GetGraphData()};
        const QStringList mmTexts{lineScan.XCaption(), histogram.Title(), QString::number(lineScan.LineScanXLabel(8)),
                                  QString::number(histogram.YLabel(5))};
        QCOMPARE(mmTexts, (QStringList{"mm", "Birefringence histogram (mm" + squared + ")", "35", "12"}));
        QCOMPARE(histogram.YDecimals(), 0);

        lineScan.SetInch(true);
        histogram.SetInch(true);
        QCOMPARE(lineScan.XCaption(), QStringLiteral("0.1 inch"));
        QCOMPARE(lineScan.LineScanXLabel(8), 35 / 2.54);
        QCOMPARE(histogram.Title(), "Birefringence histogram ((0.1 inch)" + squared + ")");
        QCOMPARE(histogram.YLabel(5), 12 / 6.4516);
        // 12 mm² is under 2 square tenths of an inch: one decimal.
        QCOMPARE(histogram.YDecimals(), 1);
        QCOMPARE(lineScan.GetGraphData(), records[0]);
        QCOMPARE(histogram.GetGraphData(), records[1]);

        histogram.SetInch(false);
        QCOMPARE(histogram.Title(), "Birefringence histogram (mm" + squared + ")");
        QCOMPARE(histogram.YDecimals(), 0);
    }

    void tickRuleForTheGraphSize_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("xTicks");
        QTest::addColumn<int>("yTicks");
        QTest::addColumn<int>("xTickStep");
        QTest::newRow("line scan, 40 to 46 degrees")
            << 0 << lineScanRecord({40, 43, 46}) << QSize(420, 300) << 8 << 3 << 1;
        QTest::newRow("line scan, tiny graph") << 0 << lineScanRecord({0, 170}) << QSize(20, 20) << 1 << 1 << 2;
        QTest::newRow("histogram, fewer bins than ticks")
            << 10 << histogramRecord({1, 2, 3, 4}) << QSize(370, 235) << 4 << 4 << 1;
        QTest::newRow("histogram, every 25th of 181 bins")
            << 10 << histogramRecord(QVector<double>(181, 1)) << QSize(370, 235) << 7 << 4 << 25;
    }

    void tickRuleForTheGraphSize()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, record);
        QFETCH(QSize, size);
        GraphModel model;
        model.SetType(kind, ImageDirection);
        QVERIFY(model.SetGraphData(record));
        model.ApplyTickRule(size.width(), size.height());
        QTEST(model.XTickCount(), "xTicks");
        QTEST(model.YTickCount(), "yTicks");
        QTEST(model.HistogramXTickStep(), "xTickStep");
    }

    void tickLabels()
    {
        GraphModel lineScan;
        lineScan.SetType(GraphLineScan, ImageMagnitude);
        lineScan.SetGraphData(lineScanRecord({-2.5, 0, 7.5}, -180, 180, 0));
        lineScan.ApplyTickRule(420, 250);
        QCOMPARE(lineScan.XTickCount(), 8);
        QCOMPARE(lineScan.YTickCount(), 5);
        QCOMPARE(lineScan.LineScanXLabel(4), 17.5);
        QCOMPARE(lineScan.YLabel(0), -2.5);
        QCOMPARE(lineScan.YLabel(1), -0.5);
        QCOMPARE(lineScan.YLabel(5), 7.5);
        GraphModel histogram;
        histogram.SetType(GraphHistogram, ImageDirection);
        histogram.SetGraphData(histogramRecord({10, 20, 10, 20}));
        histogram.ApplyTickRule(370, 235);
        QCOMPARE(histogram.YLabel(2), 10.0);
        // In tenths of an inch: lengths divided by 2.54, areas by 6.4516.
        lineScan.SetInch(true);
        histogram.SetInch(true);
        QCOMPARE(lineScan.LineScanXLabel(8), 35 / 2.54);
        QCOMPARE(histogram.YLabel(2), 10 / 6.4516);
    }

    // The y labels of a histogram are areas in the length unit shown: decimals and ticks follow the area as
    // shown, so no two labels read alike (12 mm² is under 2 square tenths of an inch).
    void histogramYLabelsReadApart_data()
    {
        QTest::addColumn<bool>("inch");
        QTest::addColumn<double>("areaPerPixel");
        QTest::addColumn<int>("decimals");
        QTest::newRow("mm, 12 mm²") << false << 1.0 << 0;
        QTest::newRow("inch, 12 mm²") << true << 1.0 << 1;
        QTest::newRow("mm, 0.012 mm²") << false << 0.001 << 2;
        QTest::newRow("mm, 0.0012 mm²") << false << 0.0001 << 3;
        QTest::newRow("inch, 0.012 mm²") << true << 0.001 << 3;
    }

    void histogramYLabelsReadApart()
    {
        QFETCH(bool, inch);
        QFETCH(double, areaPerPixel);
        GraphModel histogram;
        histogram.SetInch(inch);
        histogram.SetType(GraphHistogram, ImageDirection);
        QVERIFY(histogram.SetGraphData(histogramRecord({4, 12, 8}, 0, 1, areaPerPixel)));
        histogram.ApplyTickRule(349, 186);
        QStringList labels;
        for (int j = 0; j <= histogram.YTickCount(); ++j)
            labels << numberformat::fixed(histogram.YLabel(j), histogram.YDecimals());
        QTEST(histogram.YDecimals(), "decimals");
        QVERIFY(histogram.YTickCount() >= 1);
        QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
    }

    // Equal samples keep their range in the statistics; the graph is drawn over one step of the last decimal on
    // either side (a histogram without pixels over 0 to 1).
    void equalSamplesAreDrawnOverAnOpenedRange()
    {
        GraphModel lineScan;
        lineScan.SetType(GraphLineScan, ImageMagnitude);
        lineScan.SetGraphData(lineScanRecord({42, 42}, -180, 180, 0));
        QCOMPARE(lineScan.YMin(), 42.0);
        QCOMPARE(lineScan.YMax(), 42.0);
        QCOMPARE(lineScan.PlotYMin(), 42 - 0.01);
        QCOMPARE(lineScan.PlotYMax(), 42 + 0.01);
        GraphModel histogram;
        histogram.SetType(GraphHistogram, ImageDirection);
        histogram.SetGraphData(histogramRecord({0, 0, 0}));
        QCOMPARE(histogram.PlotYMin(), 0.0);
        QCOMPARE(histogram.PlotYMax(), 1.0);
    }

    // A bin's area is its pixels' area, as its bar is drawn and the ".hdt" row writes it: the rectangle's pixels
    // without a value take no part in it (the record's total, 50 mm², holds them too).
    void binAreaIsItsPixelsArea_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<double>>("counts");
        QTest::addColumn<double>("areaPerPixel");
        QTest::newRow("direction") << int(ImageDirection) << QVector<double>{1, 3} << 0.25;
        QTest::newRow("magnitude, fullest bar") << int(ImageMagnitude) << QVector<double>{3558, 120, 7} << 0.00133;
        QTest::newRow("no pixel") << int(ImageMagnitude) << QVector<double>{0, 0} << 0.25;
    }

    void binAreaIsItsPixelsArea()
    {
        QFETCH(QVector<double>, counts);
        QFETCH(double, areaPerPixel);
        GraphModel model;
        model.SetType(GraphHistogram, FETCHED(int, type));
        QVERIFY(model.SetGraphData(histogramRecord(counts, 30, 1, areaPerPixel)));
        for (int k = 0; k < counts.size(); ++k)
            QCOMPARE(model.BinArea(k), counts[k] * areaPerPixel);
        // The read-out of the fullest bar is the top of the y axis.
        QCOMPARE(model.BinArea(model.MaxIndex()), model.YMax());
        QCOMPARE(model.ValueClass(1), 31.0);
    }

    // Worked out when the record or the marker changes, not when a widget paints.
    void areaOverTheLimitFollowsTheMarker()
    {
        GraphModel model;
        model.SetType(GraphHistogram, ImageMagnitude);
        model.SetGraphData(histogramRecord({1, 1, 2, 4}, 0.5, 0.5));
        QCOMPARE(model.AreaOverLimit(), 0.0); // limit index 255 lies beyond the last bin
        model.SetLimitPointer(5100, 0);
        QCOMPARE(model.LimitIndex(), 3);
        QCOMPARE(model.AreaOverLimit(), 6.0);
        QCOMPARE(model.LimitValue(), 1.5);
        model.SetGraphData(histogramRecord({1, 1, 2, 4}, 0.5, 0.5, 1, 2));
        QCOMPARE(model.LimitPointerX(), 2501);
        QCOMPARE(model.AreaOverLimit(), 7.0);
        model.SetType(GraphHistogram, ImageDirection);
        QCOMPARE(model.AreaOverLimit(), 0.0);
    }

    // The "Over" text names the limit the area counts from, wherever it lies beside the bins with pixels: the
    // bins of the limit index and above. The limit as set (a typed 50 nm, between two value classes) names it.
    void areaOverTheLimitCountsFromTheLimitIndex_data()
    {
        QTest::addColumn<QVector<double>>("counts");
        QTest::addColumn<int>("firstIndex");
        QTest::addColumn<int>("limitIndex");
        QTest::addColumn<double>("over");
        QTest::addColumn<double>("limitValue");
        const QVector<double> counts{1, 1, 2, 4};
        QTest::newRow("limit 0 below the first bin") << counts << 19 << 0 << 8.0 << 0.0;
        QTest::newRow("limit within the bins") << counts << 19 << 21 << 6.0 << 21.0;
        QTest::newRow("limit beyond the last bin") << counts << 19 << 40 << 0.0 << 40.0;
        QTest::newRow("signed bins, limit 0") << counts << -2 << 0 << 6.0 << 0.0;
    }

    void areaOverTheLimitCountsFromTheLimitIndex()
    {
        QFETCH(QVector<double>, counts);
        QFETCH(double, limitValue);
        const double step = 1.736;
        GraphModel model;
        model.SetType(GraphHistogram, ImageMagnitude);
        QVERIFY(model.SetGraphData(
            histogramRecord(counts, FETCHED(int, firstIndex) * step, step, 1, FETCHED(int, limitIndex), 2)));
        QCOMPARE(model.AreaOverLimit(), FETCHED(double, over));
        QVERIFY(std::abs(model.LimitValue() - limitValue * step) < 1e-9);
        // The limit as set names the same area.
        model.SetLimitValue(limitValue * step - 0.5);
        QCOMPARE(model.LimitValue(), limitValue * step - 0.5);
        QCOMPARE(model.AreaOverLimit(), FETCHED(double, over));
        // A marker moved takes the value class of its bin.
        model.SetLimitPointer(7600, 0);
        QCOMPARE(model.AreaOverLimit(), 4.0);
        QCOMPARE(model.LimitValue(), model.ValueClass(3));
    }

    // The statistics take each pixel at its bin's value class: one pixel, or pixels of one class, have no spread.
    void pixelsOfOneValueClassHaveNoSpread_data()
    {
        QTest::addColumn<QVector<double>>("counts");
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("deviation");
        const double step = 1.736;
        QTest::newRow("one pixel at -71.3") << QVector<double>{1} << -71.3 << -71.3 << 0.0;
        QTest::newRow("five pixels of one class") << QVector<double>{0, 5, 0} << 33.1 << 33.1 + step << 0.0;
        QTest::newRow("two classes alike") << QVector<double>{2, 2} << -0.6 << -0.6 + step / 2 << step / 2;
    }

    void pixelsOfOneValueClassHaveNoSpread()
    {
        GraphModel model;
        model.SetType(GraphHistogram, ImageMagnitude);
        QVERIFY(model.SetGraphData(histogramRecord(FETCHED(QVector<double>, counts), FETCHED(double, xMin), 1.736)));
        QVERIFY(std::abs(model.HistogramMean() - FETCHED(double, mean)) < 1e-9);
        QVERIFY(std::abs(model.HistogramDeviation() - FETCHED(double, deviation)) < 1e-9);
    }

    // A magnitude histogram whose unit has no value for any index (a stress at a thickness of 0) has no bins: no
    // statistics, no area over the limit, and nothing left from the graph before.
    void histogramWithoutValueClassesHasNoStatistics()
    {
        GraphModel model;
        model.SetType(GraphHistogram, ImageMagnitude);
        QVERIFY(model.SetGraphData(histogramRecord({3, 4}, 10, 1, 0.5, 0)));
        QCOMPARE(model.HistogramPixels(), 7.0);
        QVERIFY(model.SetGraphData(histogramRecord({}, 0, 1, 0.5, 0)));
        QVERIFY(model.HasData());
        QCOMPARE(model.HistogramPixels(), 0.0);
        QCOMPARE(model.HistogramMean(), -1.0);
        QCOMPARE(model.AreaOverLimit(), 0.0);
    }

    // A record whose numbers are finite but whose ranges or statistics would not be (a huge area per pixel times
    // large samples) is refused whole: the graph keeps what it showed, and its record still reads back.
    void recordWithRangesBeyondTheFiniteNumbersIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("line scan, area per pixel 1e300, samples 1e10")
            << int(GraphLineScan) << lineScanRecord({-1e10, 1e10}, -1e10, 1e10, 0, 1e300);
        QTest::newRow("line scan spanning -1e308 to 1e308")
            << int(GraphLineScan) << lineScanRecord({-1e308, 1e308}, -1e308, 1e308);
        QTest::newRow("histogram, area per pixel 1e300, counts 1e10")
            << int(GraphHistogram) << histogramRecord({1e10, 1}, 0, 1, 1e300);
        QTest::newRow("histogram, value classes beyond the numbers")
            << int(GraphHistogram) << histogramRecord({1, 1, 1}, 1e308, 1e308);
        QTest::newRow("histogram, counts adding up beyond the numbers")
            << int(GraphHistogram) << histogramRecord({1e308, 1e308, 1e-300});
    }

    void recordWithRangesBeyondTheFiniteNumbersIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, record);
        GraphModel model;
        model.SetType(kind, ImageMagnitude);
        const QByteArray shown = kind == GraphLineScan ? lineScanRecord({-3, 4}, -180, 180) : histogramRecord({1, 2});
        QVERIFY(model.SetGraphData(shown));
        const QByteArray before = model.GetGraphData();
        QVERIFY(!model.SetGraphData(record));
        QCOMPARE(model.GetGraphData(), before);
        GraphModel copy;
        copy.SetType(kind, ImageMagnitude);
        QVERIFY(copy.SetGraphData(model.GetGraphData()));
        QCOMPARE(copy.Values(), model.Values());
    }

    // Large but representable records keep every range, label and statistic finite, and read back.
    void largeFiniteRecordKeepsEverythingFinite()
    {
        GraphModel lineScan;
        lineScan.SetType(GraphLineScan, ImageMagnitude);
        QVERIFY(lineScan.SetGraphData(lineScanRecord({-1e10, 1e10}, -1e10, 1e10, 0, 1e290)));
        lineScan.ApplyTickRule(420, 250);
        QVERIFY(std::isfinite(lineScan.YMin()) && std::isfinite(lineScan.YMax()));
        QVERIFY(std::isfinite(lineScan.LineScanMean()));
        for (int j = 0; j <= lineScan.YTickCount(); ++j)
            QVERIFY(std::isfinite(lineScan.YLabel(j)));
        GraphModel copy;
        copy.SetType(GraphLineScan, ImageMagnitude);
        QVERIFY(copy.SetGraphData(lineScan.GetGraphData()));
        QCOMPARE(copy.YMin(), lineScan.YMin());
    }

    // A line scan's samples above the range it arrived with (cut off, or beyond the image) have no value: the
    // range and the mean come from the others.
    void lineScanRangeComesFromTheSamplesWithAValue()
    {
        GraphModel model;
        model.SetType(GraphLineScan, ImageDirection);
        QVERIFY(model.SetGraphData(lineScanRecord({100000, 40, 100002, 70, 100000}, 0, 180)));
        QCOMPARE(model.YMin(), 40.0);
        QCOMPARE(model.YMax(), 70.0);
        QCOMPARE(model.LineScanMean(), 55.0);
        const bool expected[] = {false, true, false, true, false};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(model.HasValue(k), expected[k]);
    }

    // A direction line's average is the average of axes, by the rule of the direction histogram: the histogram of the
    // same directions has the same average.
    void lineDirectionAverageIsTheHistogramsAverage_data()
    {
        QTest::addColumn<QVector<double>>("directions");
        QTest::addColumn<double>("average");
        QTest::newRow("5 and 175 alternate") << QVector<double>{5, 175, 5, 175, 5, 175} << 0.0;
        QTest::newRow("on both sides of 0/180") << QVector<double>{0, 179, 178, 1} << 179.5;
        QTest::newRow("all on one side") << QVector<double>{40, 50, 60} << 50.0;
        QTest::newRow("around 90 stays plain") << QVector<double>{80, 100, 95} << 275.0 / 3;
        QTest::newRow("samples without a value take no part") << QVector<double>{100000, 10, 100002, 170} << 0.0;
    }

    void lineDirectionAverageIsTheHistogramsAverage()
    {
        QFETCH(QVector<double>, directions);
        GraphModel line;
        line.SetType(GraphLineScan, ImageDirection);
        QVERIFY(line.SetGraphData(lineScanRecord(directions, 0, 180)));
        QCOMPARE(line.LineScanMean() + 1, FETCHED(double, average) + 1);
        QVector<double> bins(181, 0);
        for (double d : directions)
            if (d <= 180)
                ++bins[int(d)];
        GraphModel histogram;
        histogram.SetType(GraphHistogram, ImageDirection);
        QVERIFY(histogram.SetGraphData(histogramRecord(bins)));
        QCOMPARE(line.LineScanMean(), histogram.HistogramMean());
    }

    // A histogram of nothing but pixels without a value has no statistics to show.
    void histogramWithoutPixelsHasNoStatistics()
    {
        GraphModel model;
        model.SetType(GraphHistogram, ImageMagnitude);
        QVERIFY(model.SetGraphData(histogramRecord(QVector<double>(361, 0), -313)));
        QCOMPARE(model.HistogramPixels(), 0.0);
        QVERIFY(model.SetGraphData(histogramRecord({0, 2, 1}, -313)));
        QCOMPARE(model.HistogramPixels(), 3.0);
    }
};

QTEST_GUILESS_MAIN(GraphModelTest)
#include "tst_graphmodel.moc"
