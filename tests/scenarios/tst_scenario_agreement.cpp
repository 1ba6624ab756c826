// Every number on the Result page agrees with every other, in every state an operator can put the page in: each
// unit, reference mode, magnitude and intensity cutoff and length unit, with the pointer inside the disc, outside it
// and on a magnitude of zero. At the pointer the group titles, the line scans' read-outs, the histograms of the
// pixel and the result's own value are one number with one sign, or no value together; every graph, enlarged ones
// included, names the length unit the settings name, and lays its texts out whole, apart and off the plot. Each row
// opens one measurement in a fresh window and one unit and reference mode; the other states are walked inside it.

#include "forms/readoutgroupbox.h"
#include "mainwindow/vindalo.h"
#include "results/graphmodel.h"
#include "results/magnitudeunits.h"
#include "results/result.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"
#include "tests/support/graphtexts.h"
#include "tests/support/modaldriver.h"
#include "tests/support/operate.h"
#include "tests/support/properties.h"
#include "tests/support/windowworkspace.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <memory>

namespace
{

// The instrumented build runs this test some five times slower and looks for memory faults, which no magnitude unit
// brings on its own: there the sample is walked in the units of the stress and of the path difference only (the
// synthetic measurement still in all eight). The build says which it is (VINDALO_INSTRUMENTED_BUILD, set for the
// sanitizer and fuzz builds), whichever compiler made it.
#if defined(VINDALO_INSTRUMENTED_BUILD)
constexpr bool instrumented = true;
#else
constexpr bool instrumented = false;
#endif

// The synthetic measurement: 96 x 72 pixels in four bands across, each with one magnitude index and one measured
// direction. Under the reference mode that gives vertical stresses the plus sign: zero; positive and negative under
// a magnitude cutoff of 30; negative above it. The two right bands are darker than an intensity cutoff of 99.
constexpr int BandsWidth = 96;
constexpr int BandsHeight = 72;
struct Band {
    int magnitude;
    int direction;
    int intensity;
};
constexpr Band bands[] = {{0, 60, 150}, {20, 10, 150}, {20, 100, 80}, {60, 100, 80}};

MeasurementRecord bandsRecord()
{
    MeasurementRecord record = fixtures::discRecord(BandsWidth, BandsHeight);
    for (QImage &image : record.images)
        image.fill(0);
    record.images[5].fill(200);
    for (int x = 0; x < BandsWidth; ++x) {
        const Band &band = bands[x * 4 / BandsWidth];
        for (int y = 0; y < BandsHeight; ++y) {
            record.images[0].setPixel(x, y, uint(band.direction));
            record.images[2].setPixel(x, y, uint(band.magnitude));
            record.images[4].setPixel(x, y, uint(band.intensity));
        }
    }
    return record;
}

// A number as a read-out shows it ("Magnitude - -7.25 nm", "-7.25 at 1.92 mm"), and how many decimals it shows.
struct Shown {
    bool hasValue = false;
    double value = 0;
    int decimals = 0;
};

Shown numberIn(const QString &text, const QString &pattern)
{
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    if (!m.hasMatch())
        return {};
    const QString number = m.captured(1);
    const int point = number.indexOf(QLatin1Char('.'));
    return {true, number.toDouble(), point < 0 ? 0 : int(number.size() - point - 1)};
}

Shown titleNumber(const QString &title)
{
    return numberIn(title, QStringLiteral("^[A-Za-z]+ - (-?[0-9]+(\\.[0-9]+)?)( |$)"));
}

// Two shown numbers are one when they differ by no more than their rounding (and `slack`), and one sign when both
// are off zero.
bool agree(const Shown &a, const Shown &b, double slack = 0)
{
    if (a.hasValue != b.hasValue)
        return false;
    if (!a.hasValue)
        return true;
    const double rounding = 0.5 * std::pow(10.0, -a.decimals) + 0.5 * std::pow(10.0, -b.decimals);
    const bool oneSign = a.value == 0 || b.value == 0 || (a.value < 0) == (b.value < 0);
    return oneSign && std::fabs(a.value - b.value) <= rounding + slack + 1e-9;
}

QString described(const Shown &s)
{
    return s.hasValue ? QString::number(s.value, 'f', s.decimals) : QStringLiteral("no value");
}

// The result's value of a point, as a read-out with many decimals.
Shown modelValue(double v)
{
    return IsSpecialValue(v) ? Shown{} : Shown{true, v, 9};
}

} // namespace

class ScenarioAgreement : public QObject
{
    Q_OBJECT

    fixtures::WindowWorkspace work;
    std::unique_ptr<vindalo> window;
    // The state walked now, for failure messages.
    QString state;

    QList<GraphDisplay *> graphs() const
    {
        return {window->_linescan_direction, window->_linescan_magnitude, window->_histogram_direction,
                window->_histogram_magnitude};
    }

    void open(const QString &path)
    {
        ModalDriver driver;
        driver.choose(path);
        QTest::mouseClick(window->_load_all, Qt::LeftButton);
        QVERIFY(driver.done());
    }

    // The enlarged window of a graph, as a double click opens it.
    GraphDisplay *enlarge(GraphDisplay *graph)
    {
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        emit graph->signalDoubleClick(graph, nullptr);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *copy = qobject_cast<GraphDisplay *>(w); copy && !before.contains(w))
                return copy;
        }
        return nullptr;
    }

    // The read-out a line scan shows above its plot at the pointer.
    static QString readout(const GraphDisplay *graph)
    {
        for (const GraphDisplay::Text &t : graph->TextLayout()) {
            if (t.rect.bottom() < fixtures::graphMargin && t.rect.left() > 2)
                return t.text;
        }
        return QString();
    }

    // The one value a histogram of one pixel holds: its mean, or no value for a pixel without one.
    static Shown histogramValue(const GraphModel &histogram)
    {
        return histogram.HistogramPixels() > 0 ? Shown{true, histogram.HistogramMean(), 9} : Shown{};
    }

    // Every graph and enlarged graph names the length unit the settings name, and lays its texts out whole, apart
    // and off the plot.
    void checkGraphs(const QList<GraphDisplay *> &shown, bool inch, int unit)
    {
        const QString length = inch ? QStringLiteral("0.1 inch") : QStringLiteral("mm");
        const QString other = inch ? QStringLiteral("mm") : QStringLiteral("inch");
        const QString squared = inch ? QString::fromUtf8("((0.1 inch)²)") : QString::fromUtf8("(mm²)");
        for (GraphDisplay *graph : shown) {
            const GraphModel &m = graph->Model();
            const QString which = state + (graph->isWindow() ? QStringLiteral(", enlarged ") : QStringLiteral(", ")) +
                                  m.Title() + QStringLiteral(": ");
            if (m.Kind() == GraphLineScan)
                QVERIFY2(m.XCaption() == length, qPrintable(which + m.XCaption()));
            else
                QVERIFY2(m.Title().contains(squared), qPrintable(which + m.Title()));
            if (m.Type() == ImageMagnitude)
                QVERIFY2(m.Unit() == unit, qPrintable(which + QString::number(m.Unit())));
            for (const GraphDisplay::Text &t : graph->TextLayout())
                QVERIFY2(!t.text.contains(other) && !t.text.contains(fixtures::negativeZero),
                         qPrintable(which + fixtures::describedText(t)));
            const QString fault = fixtures::textLayoutFault(*graph);
            QVERIFY2(fault.isEmpty(), qPrintable(which + fault));
        }
    }

private slots:
    void initTestCase() { QVERIFY(work.isValid()); }

    void init()
    {
        work.reset();
        window.reset(fixtures::openWindow());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { window.reset(); }

    void everyReadOutAgrees_data()
    {
        QTest::addColumn<bool>("sample");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("mode");
        for (bool sample : {true, false})
            for (int unit = 0; unit < MagnitudeUnitCount; ++unit)
                for (int mode = 0; mode < ReferenceModeCount; ++mode)
                    QTest::addRow("%s, %s, reference mode %d", sample ? "sample" : "bands", magnitudeunits::names[unit],
                                  mode)
                        << sample << unit << mode;
    }

    void everyReadOutAgrees()
    {
        QFETCH(bool, sample);
        QFETCH(int, unit);
        QFETCH(int, mode);
        if (instrumented && sample && unit != UnitStressMPa && unit != UnitNanometre && unit != UnitStressPSI)
            QSKIP("The instrumented build walks the sample in MPa, nm and PSI only");
        const Result *result = window->ResultWorker();
        // The line runs across the picture, in and out of the disc; the pointers are points of it, in display
        // units along the picture's 960.
        struct Pointer {
            const char *name;
            int x;
        };
        QVector<Pointer> pointers;
        int lineY = 0;
        if (sample) {
            open(qEnvironmentVariable("VINDALO_SOURCE_DIR") + QStringLiteral("/data/samples/stressed-disc.kvx"));
            lineY = 384;
            // 1.92 mm into the disc, where its magnitude lies under a cutoff of 30; its right end, where the
            // magnitude is 0; and beyond its left edge.
            pointers = {{"inside the disc", 212}, {"on a zero", 799}, {"outside the disc", 60}};
        } else {
            const QString path = work.filePath(QStringLiteral("bands.kvx"));
            QVERIFY(measurementfile::save(path, bandsRecord(), ResultFileAll, nullptr));
            open(path);
            lineY = 365;
            // A pointer in each band: on the zero, on the positive and the negative magnitude under the cutoff, and on
            // the negative one above it, darker than the intensity cutoff.
            pointers = {{"on a zero", 115}, {"positive", 355}, {"negative", 595}, {"negative, dark", 835}};
        }
        QVERIFY(!window->_name->text().isEmpty());
        window->slotLineScan(QPoint(20, lineY), QPoint(940, lineY));
        fixtures::operate(window->_display_mode, QString::number(unit));
        fixtures::operate(window->_reference_mode, QString::number(mode));
        QCOMPARE(result->GetUnit(), unit);
        QCOMPARE(result->GetReferenceMode(), mode);
        const int perPixel = 960 / result->GetImage(ImageMagnitude).width();

        for (bool inch : {false, true}) {
            if (inch)
                QVERIFY(fixtures::inProperties(window.get(), [](ResultDisplaySettings *dialog) {
                    fixtures::operate(dialog->findChild<QWidget *>(QStringLiteral("unitCombobox")), "1");
                    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("_set")), Qt::LeftButton);
                }));
            // The magnitude title of each pointer with no cutoff: a magnitude cutoff leaves it as it is.
            QMap<int, QString> uncut;
            for (int magnitudeCutoff : {0, 30}) {
                for (int intensityCutoff : {0, 99}) {
                    fixtures::operate(window->_magnitude_cutoff, QString::number(magnitudeCutoff));
                    fixtures::operate(window->_intensity_cutoff, QString::number(intensityCutoff));
                    QCOMPARE(result->GetMagnitudeCutoff(), magnitudeCutoff);
                    QCOMPARE(result->GetIntensityCutoff(), intensityCutoff);
                    for (const Pointer &pointer : pointers) {
                        emit window->_linescan_magnitude->signalPointer(
                            int(std::lround((pointer.x - 20) / 920.0 * 10000)), 5000);
                        const QPoint at(window->_result_magnitude->PointerX(), window->_result_magnitude->PointerY());
                        state = QStringLiteral("%1, mode %2, Mag. cutoff %3, Int. cutoff %4, %5, pointer %6 at %7,%8")
                                    .arg(magnitudeunits::names[unit])
                                    .arg(mode)
                                    .arg(magnitudeCutoff)
                                    .arg(intensityCutoff)
                                    .arg(inch ? "inch" : "mm", pointer.name)
                                    .arg(at.x())
                                    .arg(at.y());
                        QVERIFY2(std::abs(at.x() - pointer.x) <= 1 && at.y() == lineY, qPrintable(state));
                        // The histograms of the pixel under the pointer alone.
                        const QPoint pixel(at.x() / perPixel, at.y() / perPixel);
                        window->slotHistogram(QRect(pixel * perPixel, (pixel + QPoint(1, 1)) * perPixel));

                        struct Quantity {
                            QString title;
                            GraphDisplay *lineScan;
                            GraphDisplay *histogram;
                            int image;
                        };
                        const Quantity quantities[] = {{window->directionBox->ShownTitle(), window->_linescan_direction,
                                                        window->_histogram_direction, ImageDirection},
                                                       {window->magnitudeBox->ShownTitle(), window->_linescan_magnitude,
                                                        window->_histogram_magnitude, ImageMagnitude}};
                        for (const Quantity &q : quantities) {
                            const Shown title = titleNumber(q.title);
                            const QString line = readout(q.lineScan);
                            const Shown lineValue = numberIn(line, QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?) "));
                            const GraphModel &histogram = q.histogram->Model();
                            const Shown model = modelValue(result->GetShownValue(q.image, at.x(), at.y()));
                            const QString seen =
                                QStringLiteral("%1: title \"%2\", line scan \"%3\", histogram %4, "
                                               "result %5")
                                    .arg(state, q.title, line, described(histogramValue(histogram)), described(model));
                            QVERIFY2(agree(title, model), qPrintable(seen));
                            QVERIFY2(agree(title, lineValue), qPrintable(seen));
                            // A histogram's value is its bin's value class: a bin wide.
                            QVERIFY2(agree(title, histogramValue(histogram), histogram.XStep()), qPrintable(seen));
                            QVERIFY2(line.endsWith(inch ? QStringLiteral(" 0.1 inch") : QStringLiteral(" mm")),
                                     qPrintable(seen));
                        }
                        const QString magnitudeTitle = window->magnitudeBox->ShownTitle();
                        if (intensityCutoff == 0 && magnitudeCutoff == 0)
                            uncut[pointer.x] = magnitudeTitle;
                        else if (intensityCutoff == 0)
                            QVERIFY2(magnitudeTitle == uncut[pointer.x],
                                     qPrintable(state + QStringLiteral(": \"%1\", without the cutoff \"%2\"")
                                                            .arg(magnitudeTitle, uncut[pointer.x])));
                        const Shown intensity = titleNumber(window->intensityBox->ShownTitle());
                        QVERIFY2(agree(intensity, modelValue(result->GetValue(ImageIntensity, at.x(), at.y()))),
                                 qPrintable(state + QStringLiteral(": ") + window->intensityBox->ShownTitle()));

                        if (&pointer == &pointers.front()) {
                            std::unique_ptr<GraphDisplay> line(enlarge(window->_linescan_magnitude));
                            std::unique_ptr<GraphDisplay> histogram(enlarge(window->_histogram_magnitude));
                            QVERIFY2(line && histogram, qPrintable(state));
                            checkGraphs(graphs() + QList<GraphDisplay *>{line.get(), histogram.get()}, inch, unit);
                        } else {
                            checkGraphs(graphs(), inch, unit);
                        }
                        // The graph checks fail inside their own function.
                        if (QTest::currentTestFailed())
                            return;
                    }
                }
            }
        }
    }
};

QTEST_MAIN(ScenarioAgreement)
#include "tst_scenario_agreement.moc"
