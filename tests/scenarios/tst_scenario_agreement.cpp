// Every number on the Result page agrees with every other, in every state an operator can put the page in: each
// unit, reference mode, magnitude and intensity cutoff and length unit, with the pointer inside the disc, outside it
// and on a magnitude of zero. At the pointer the group titles, the line scans' read-outs, the histograms of the
// pixel and the result's own value are one number with one sign, or no value together; every graph, enlarged ones
// included, names the length unit the settings name, and lays its texts out whole, apart and off the plot. Each row
// opens one measurement in a fresh window and one unit and reference mode; the other states are walked inside it,
// a polariser direction among them, and the exported line scan and histogram are read against the screen. A file
// saved in such a state opens again reading the same, and gives back what the cutoffs hid once they are lowered;
// a magnitude without a value is never a number, and a measurement of any size counts every pixel of a rectangle.
// Directions averaged over a line scan's window, a rectangle or a line are averaged as axes, on both sides of where
// a read-out passes from 180 to 0, and the lists and exports say what the graphs say. The glass the page names is
// the glass in use, before and after a save; a region file laid over a measurement leaves it its own date, field of
// view, polariser direction and wavelength.

#include "forms/readoutgroupbox.h"
#include "mainwindow/vindalo.h"
#include "results/graphmodel.h"
#include "results/magnitudeunits.h"
#include "results/result.h"
#include "results/views/floatspinbox.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"
#include "tests/support/graphtexts.h"
#include "tests/support/listfile.h"
#include "tests/support/modaldriver.h"
#include "tests/support/operate.h"
#include "tests/support/properties.h"
#include "tests/support/windowworkspace.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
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

// Two shown values are one when `distance` puts them no further apart than their rounding (and `slack`); a shown
// "no value" is one only with another.
template <class Distance> bool within(const Shown &a, const Shown &b, double slack, Distance distance)
{
    if (a.hasValue != b.hasValue)
        return false;
    if (!a.hasValue)
        return true;
    const double rounding = 0.5 * std::pow(10.0, -a.decimals) + 0.5 * std::pow(10.0, -b.decimals);
    return distance(a.value, b.value) <= rounding + slack + 1e-9;
}

// Two shown numbers are one when they differ by no more than their rounding (and `slack`), and one sign when both
// are off zero.
bool agree(const Shown &a, const Shown &b, double slack = 0)
{
    return within(a, b, slack, [](double x, double y) {
        const bool oneSign = x == 0 || y == 0 || (x < 0) == (y < 0);
        return oneSign ? std::fabs(x - y) : std::numeric_limits<double>::infinity();
    });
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

// A polariser direction drawn at a fractional angle, in degrees.
constexpr double polariserDegrees = 30.7;

// A number in an exported file: a special value stands for no value.
Shown exportedNumber(const QString &cell)
{
    const Shown shown = numberIn(cell, QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?)$"));
    return shown.hasValue && IsSpecialValue(shown.value) ? Shown{} : shown;
}

// The columns of both exports after their first ones: each magnitude unit in the files' own order.
constexpr MagnitudeUnit exportedUnits[] = {UnitStressMPa,       UnitStressPSI,    UnitNanometre,    UnitWavelengths,
                                           UnitRotationDegrees, UnitPhaseDegrees, UnitPhaseRadians, UnitNatural};
int exportedUnitPosition(int unit)
{
    return int(std::find(std::begin(exportedUnits), std::end(exportedUnits), unit) - std::begin(exportedUnits));
}

// The rows of an exported file below its header lines, split at the tabs.
QVector<QStringList> exportedRows(const QString &path, int headerLines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QVector<QStringList> rows;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = headerLines; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            rows.append(QString::fromLatin1(lines[i]).split(QLatin1Char('\t')));
    }
    return rows;
}

// The measurement of axes: four stripes down the picture, each of alternate columns of two measured directions on
// either side of a direction where a read-out passes from 180 to 0 (or a sign changes), with one magnitude and
// light enough. 5 and 175 lie either side of the vertical, which the vertical modes read as 0 and 180 and the
// horizontal modes as 90; 85 and 95 the other way round; 26 and 35 lie either side of the polariser direction
// 30.7, where the vertical read-out passes 180, and 55 and 64 either side of 59.3, where the horizontal one does.
// The two directions of a stripe give their magnitude one sign in every mode, with and without the polariser
// direction, so that every window of a stripe holds pixels that all read one signed magnitude.
constexpr int AxesWidth = 96;
constexpr int AxesHeight = 72;
constexpr int StripeHeight = AxesHeight / 4;
struct Stripe {
    const char *name;
    int directions[2]; // in the even columns, in the odd ones
    int magnitude;
};
constexpr Stripe stripes[] = {
    {"5/175", {5, 175}, 40}, {"85/95", {85, 95}, 50}, {"26/35", {26, 35}, 60}, {"55/64", {55, 64}, 70}};

MeasurementRecord axesRecord()
{
    MeasurementRecord record = fixtures::discRecord(AxesWidth, AxesHeight);
    for (QImage &image : record.images)
        image.fill(0);
    record.images[4].fill(150);
    record.images[5].fill(200);
    for (int y = 0; y < AxesHeight; ++y) {
        const Stripe &stripe = stripes[y / StripeHeight];
        for (int x = 0; x < AxesWidth; ++x) {
            record.images[0].setPixel(x, y, uint(stripe.directions[x % 2]));
            record.images[2].setPixel(x, y, uint(stripe.magnitude));
        }
    }
    return record;
}

// How far apart two directions lie as axes, in degrees: 179 and 1 lie 2 apart, as 0 and 180 lie 0 apart.
double axialDistance(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 180.0);
    return std::min(d, 180 - d);
}

// The axis halfway between two directions, the short way round: 5 and 175 give 180, which is 0.
double axisBetween(int a, int b)
{
    const double middle = (a + b) / 2.0;
    return axialDistance(a, b) == std::abs(a - b) ? middle : middle + 90;
}

// Two shown directions are one axis when they lie no further apart than their rounding (and `slack`).
bool agreeAxially(const Shown &a, const Shown &b, double slack = 0)
{
    return within(a, b, slack, [](double x, double y) { return axialDistance(x, y); });
}

// The number a histogram's statistics text shows as its mean ("Av: 3.25 MPa ± ..."), or no value.
Shown histogramAverage(const GraphDisplay *histogram)
{
    for (const GraphDisplay::Text &t : histogram->TextLayout()) {
        if (t.text.startsWith(QStringLiteral("Av: ")))
            return numberIn(t.text, QStringLiteral("^Av: (-?[0-9]+(\\.[0-9]+)?) "));
    }
    return {};
}

// The cells of the last row of a measured-data list.
QStringList lastListRow(const QString &path)
{
    return fixtures::listLines(path).last().split(QLatin1Char('\t'));
}

// The cells of the measured-data lists read here, by their place in a row.
enum AreaCell { AreaOfInterest = 7, AreaMagnitudeAverage = 8, AreaDirectionAverage = 12 };
enum LinearCell {
    LinescanLength = 7,
    LinearMagnitudeMin = 8,
    LinearMagnitudeMax = 9,
    LinearMagnitudeAverage = 10,
    LinearDirectionAverage = 13
};
constexpr int ObjectTypeCell = 3;
constexpr int MeasuredDateCell = 1;

} // namespace

class ScenarioAgreement : public QObject
{
    Q_OBJECT

    fixtures::WindowWorkspace work;
    std::unique_ptr<vindalo> window;
    // The state walked now, for failure messages.
    QString state;

    struct Pointer {
        const char *name;
        int x;
    };
    // On the sample's line at y 384: 1.92 mm into the disc, where its magnitude lies under a cutoff of 30; its right
    // end, where the magnitude is 0; and beyond its left edge.
    const QVector<Pointer> samplePointers = {{"inside the disc", 212}, {"on a zero", 799}, {"outside the disc", 60}};

    QString samplePath() const
    {
        return qEnvironmentVariable("VINDALO_SOURCE_DIR") + QStringLiteral("/data/samples/stressed-disc.kvx");
    }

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

    void setCutoffs(int magnitudeCutoff, int intensityCutoff)
    {
        fixtures::operate(window->_magnitude_cutoff, QString::number(magnitudeCutoff));
        fixtures::operate(window->_intensity_cutoff, QString::number(intensityCutoff));
        QCOMPARE(window->ResultWorker()->GetMagnitudeCutoff(), magnitudeCutoff);
        QCOMPARE(window->ResultWorker()->GetIntensityCutoff(), intensityCutoff);
    }

    // Puts the pointer where the magnitude line scan is clicked at display column x of a line from 20 to 940.
    void pointAt(int x)
    {
        emit window->_linescan_magnitude->signalPointer(int(std::lround((x - 20) / 920.0 * 10000)), 5000);
    }

    QPoint pointer() const
    {
        return QPoint(window->_result_magnitude->PointerX(), window->_result_magnitude->PointerY());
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

    // Every graph and enlarged graph names the length unit the settings name and the unit of its values, and lays
    // its texts out whole, apart and off the plot.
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
            const QString unitFault = fixtures::unitFault(*graph);
            QVERIFY2(unitFault.isEmpty(), qPrintable(which + unitFault));
        }
    }

    // The exported line scan's row at the pointer (the row of the length the magnitude line scan reads out, in mm)
    // holds the direction and magnitude the titles show there.
    void checkLineScanRow(const QVector<QStringList> &rows, int unit)
    {
        const QString line = readout(window->_linescan_magnitude);
        const QRegularExpressionMatch at = QRegularExpression(QStringLiteral(" at ([0-9.]+)( mm)?$")).match(line);
        QVERIFY2(at.hasMatch(), qPrintable(state + QStringLiteral(": line scan \"%1\"").arg(line)));
        // The read-out names the pointer's place on the line to two decimals; the row nearest it is the sample read.
        const double length = at.captured(1).toDouble();
        const auto row =
            std::min_element(rows.begin(), rows.end(), [length](const QStringList &a, const QStringList &b) {
                return std::fabs(a.value(0).toDouble() - length) < std::fabs(b.value(0).toDouble() - length);
            });
        QVERIFY2(row != rows.end(), qPrintable(state + QStringLiteral(": no exported row")));
        const struct {
            QString title;
            QString cell;
        } columns[] = {{window->directionBox->ShownTitle(), row->value(1)},
                       {window->magnitudeBox->ShownTitle(), row->value(3 + 2 * exportedUnitPosition(unit))}};
        for (const auto &column : columns)
            QVERIFY2(agree(titleNumber(column.title), exportedNumber(column.cell)),
                     qPrintable(state + QStringLiteral(": title \"%1\", exported row at %2 mm \"%3\"")
                                            .arg(column.title, at.captured(1), column.cell)));
    }

    // The exported histogram names the rectangle's area, and each bin of both histograms has the area there that the
    // graph gives it.
    void checkHistogramRows(const QString &path)
    {
        QVERIFY(window->ResultWorker()->WriteExportFile(GraphHistogram, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        const QStringList header = QString::fromLatin1(text.left(text.indexOf('\n', text.indexOf("Area (mm2)"))))
                                       .section(QStringLiteral("Area (mm2):\t"), 1)
                                       .split(QLatin1Char('\t'));
        const GraphModel &magnitudes = window->_histogram_magnitude->Model();
        const GraphModel &directions = window->_histogram_direction->Model();
        QVERIFY2(header.value(0) == QString::number(magnitudes.Total(), 'f', 2),
                 qPrintable(state + QStringLiteral(": exported area %1, graph %2")
                                        .arg(header.value(0))
                                        .arg(magnitudes.Total(), 0, 'f', 2)));
        QVector<QStringList> rows = exportedRows(path, 8);
        // The last row counts the pixels without a value.
        QVERIFY2(!rows.isEmpty() && rows.last().value(1) == QStringLiteral("undetermined"), qPrintable(state));
        rows.removeLast();
        // Row i is the class of magnitude index i, less 180 in the signed reference modes.
        const int firstIndex = int(std::lround(magnitudes.XMin() / magnitudes.XStep())) +
                               (IsSignedReference(window->ResultWorker()->GetReferenceMode()) ? 180 : 0);
        for (int k = 0; k < magnitudes.Values().size(); ++k) {
            const QStringList row = rows.value(firstIndex + k);
            QVERIFY2(std::fabs(row.value(2).toDouble() - magnitudes.BinArea(k)) <= 0.005 + 1e-9,
                     qPrintable(state + QStringLiteral(": magnitude bin %1 (%2): graph %3 mm², exported row \"%4\"")
                                            .arg(k)
                                            .arg(magnitudes.ValueClass(k))
                                            .arg(magnitudes.BinArea(k))
                                            .arg(row.join(QLatin1Char(' ')))));
        }
        for (int k = 0; k < directions.Values().size(); ++k) {
            const int degree = int(std::lround(directions.ValueClass(k)));
            const QStringList row = rows.value(degree);
            QVERIFY2(row.value(1) == QString::number(degree) &&
                         std::fabs(row.value(0).toDouble() - directions.BinArea(k)) <= 0.005 + 1e-9,
                     qPrintable(state + QStringLiteral(": direction bin %1: graph %2 mm², exported row \"%3\"")
                                            .arg(degree)
                                            .arg(directions.BinArea(k))
                                            .arg(row.join(QLatin1Char(' ')))));
        }
    }

    // What the page reads at each pointer: the titles, the line scans' read-outs and every histogram text.
    QStringList readings(const QVector<Pointer> &pointers)
    {
        QStringList texts;
        for (const Pointer &p : pointers) {
            pointAt(p.x);
            const QString where = QStringLiteral("%1: ").arg(p.name);
            texts << where + window->directionBox->ShownTitle() << where + window->magnitudeBox->ShownTitle()
                  << where + window->intensityBox->ShownTitle() << where + readout(window->_linescan_direction)
                  << where + readout(window->_linescan_magnitude);
        }
        for (const GraphDisplay *histogram : {window->_histogram_direction, window->_histogram_magnitude}) {
            for (const GraphDisplay::Text &t : histogram->TextLayout())
                texts << histogram->Model().Title() + QStringLiteral(": ") + t.text;
        }
        return texts;
    }

    void compareReadings(const QStringList &seen, const QStringList &expected, const QString &what)
    {
        QVERIFY2(seen.size() == expected.size(), qPrintable(QStringLiteral("%1, %2: %3 texts, expected %4")
                                                                .arg(state, what)
                                                                .arg(seen.size())
                                                                .arg(expected.size())));
        for (qsizetype i = 0; i < seen.size(); ++i)
            QVERIFY2(
                seen[i] == expected[i],
                qPrintable(QStringLiteral("%1, %2: \"%3\", expected \"%4\"").arg(state, what, seen[i], expected[i])));
    }

    // A file of this row of the table, apart from those of earlier rows, which the folder keeps.
    QString rowFile(const char *name) const
    {
        return work.filePath(QStringLiteral("%1 %2").arg(QLatin1String(QTest::currentDataTag()), QLatin1String(name)));
    }

    // Saves through Save All as the operator does, and returns the last rows of both measured-data lists.
    QVector<QStringList> saveAll(const QString &path)
    {
        ModalDriver driver;
        driver.choose(path);
        QTest::mouseClick(window->_save_all, Qt::LeftButton);
        if (!driver.done() || driver.seen.size() != 1)
            return {};
        return {lastListRow(work.filePath(QStringLiteral("korvexdataarea.mdt"))),
                lastListRow(work.filePath(QStringLiteral("korvexdatalinear.mdt")))};
    }

    // A fresh window, showing the file opened through Load All.
    void openAfresh(const QString &path)
    {
        window.reset(fixtures::openWindow());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        open(path);
    }

    // What is wrong with the glass type the object-type box names, or an empty text: it names an entry of the list
    // whose constants are those in use, or the glass type not in the list by the Brewster constant in use.
    QString glassNamingFault() const
    {
        const QComboBox *box = window->_object_type;
        const QList<GlassType> &types = window->Page().GlassTypes();
        const Result *result = window->ResultWorker();
        const int chosen = box->currentIndex();
        const QString inUse = QStringLiteral("in use: K %1, extinction %2")
                                  .arg(result->GetBrewsterConstant())
                                  .arg(result->GetExtinction());
        if (chosen >= 0 && chosen < types.size()) {
            const GlassType &type = types[chosen];
            if (box->currentText() != type.name || type.brewsterConstant != result->GetBrewsterConstant() ||
                type.extinction != result->GetExtinction())
                return QStringLiteral("\"%1\", entry %2 of K %3, extinction %4; ")
                           .arg(box->currentText())
                           .arg(chosen)
                           .arg(type.brewsterConstant)
                           .arg(type.extinction) +
                       inUse;
            return QString();
        }
        const QString unlisted =
            QStringLiteral("Not in list: K %1").arg(QString::number(result->GetBrewsterConstant(), 'g', 6));
        return box->currentText() == unlisted ? QString() : QStringLiteral("\"%1\"; ").arg(box->currentText()) + inUse;
    }

    // Every text the page shows of the measurement: its date, the read-outs at the pointer and the graphs' texts
    // (lengths, areas and statistics), but the line scans' read-outs, which follow where the graph was pointed at.
    QStringList pageTexts() const
    {
        QStringList texts{window->_measure_datetime_label->text(), window->directionBox->ShownTitle(),
                          window->magnitudeBox->ShownTitle(), window->intensityBox->ShownTitle()};
        for (const GraphDisplay *graph : graphs()) {
            const QString lineScanReadout = graph->Model().Kind() == GraphLineScan ? readout(graph) : QString();
            for (const GraphDisplay::Text &t : graph->TextLayout()) {
                if (lineScanReadout.isEmpty() || t.text != lineScanReadout)
                    texts << graph->Model().Title() + QStringLiteral(": ") + t.text;
            }
        }
        return texts;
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
        QVector<Pointer> pointers;
        int lineY = 0;
        if (sample) {
            open(samplePath());
            lineY = 384;
            pointers = samplePointers;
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
        // The rectangle whose exported histogram is read against the graphs: a band around the line.
        const QRect band(QPoint(20, lineY - 5 * perPixel), QPoint(940, lineY + 5 * perPixel));
        const QString lineScanPath = work.filePath(QStringLiteral("pointer.ldt"));
        const QString histogramPath = work.filePath(QStringLiteral("band.hdt"));

        for (bool inch : {false, true}) {
            if (inch)
                QVERIFY(fixtures::inProperties(window.get(), [](ResultDisplaySettings *dialog) {
                    fixtures::operate(dialog->findChild<QWidget *>(QStringLiteral("unitCombobox")), "1");
                    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("_set")), Qt::LeftButton);
                }));
            // The polariser direction turns every direction read-out and the sign that follows it; lengths do not
            // depend on it, so the inch walk keeps none. The exports have their lengths in mm: they are read in mm.
            for (double polariser : inch ? QVector<double>{0} : QVector<double>{0, polariserDegrees}) {
                window->slotPolDirChanged(polariser * Result::Pi / 180);
                // The magnitude title of each pointer with no cutoff: a magnitude cutoff leaves it as it is.
                QMap<int, QString> uncut;
                for (int magnitudeCutoff : {0, 30}) {
                    for (int intensityCutoff : {0, 99}) {
                        setCutoffs(magnitudeCutoff, intensityCutoff);
                        state = QStringLiteral("%1, mode %2, polariser %3, Mag. cutoff %4, Int. cutoff %5, %6")
                                    .arg(magnitudeunits::names[unit])
                                    .arg(mode)
                                    .arg(polariser)
                                    .arg(magnitudeCutoff)
                                    .arg(intensityCutoff)
                                    .arg(inch ? "inch" : "mm");
                        QVector<QStringList> lineScanRows;
                        if (!inch) {
                            window->slotHistogram(band);
                            checkHistogramRows(histogramPath);
                            QVERIFY(result->WriteExportFile(GraphLineScan, lineScanPath));
                            lineScanRows = exportedRows(lineScanPath, 8);
                        }
                        const QString stateOfCutoffs = state;
                        for (const Pointer &p : pointers) {
                            pointAt(p.x);
                            const QPoint at = pointer();
                            state = stateOfCutoffs +
                                    QStringLiteral(", pointer %1 at %2,%3").arg(p.name).arg(at.x()).arg(at.y());
                            QVERIFY2(std::abs(at.x() - p.x) <= 1 && at.y() == lineY, qPrintable(state));
                            if (!inch)
                                checkLineScanRow(lineScanRows, unit);
                            // The histograms of the pixel under the pointer alone.
                            const QPoint pixel(at.x() / perPixel, at.y() / perPixel);
                            window->slotHistogram(QRect(pixel * perPixel, (pixel + QPoint(1, 1)) * perPixel));

                            struct Quantity {
                                QString title;
                                GraphDisplay *lineScan;
                                GraphDisplay *histogram;
                                int image;
                            };
                            const Quantity quantities[] = {
                                {window->directionBox->ShownTitle(), window->_linescan_direction,
                                 window->_histogram_direction, ImageDirection},
                                {window->magnitudeBox->ShownTitle(), window->_linescan_magnitude,
                                 window->_histogram_magnitude, ImageMagnitude}};
                            for (const Quantity &q : quantities) {
                                const Shown title = titleNumber(q.title);
                                const QString line = readout(q.lineScan);
                                const Shown lineValue = numberIn(line, QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?) "));
                                const GraphModel &histogram = q.histogram->Model();
                                const Shown model = modelValue(result->GetShownValue(q.image, at.x(), at.y()));
                                const QString seen = QStringLiteral("%1: title \"%2\", line scan \"%3\", histogram %4, "
                                                                    "result %5")
                                                         .arg(state, q.title, line,
                                                              described(histogramValue(histogram)), described(model));
                                QVERIFY2(agree(title, model), qPrintable(seen));
                                QVERIFY2(agree(title, lineValue), qPrintable(seen));
                                // A histogram's value is its bin's value class: a bin wide.
                                QVERIFY2(agree(title, histogramValue(histogram), histogram.XStep()), qPrintable(seen));
                                // The place, in the length unit set where the read-out names one: beside a long
                                // title it leaves that to the x caption.
                                QVERIFY2(
                                    line.contains(QRegularExpression(inch ? QStringLiteral(" at [0-9.]+( 0\\.1 inch)?$")
                                                                          : QStringLiteral(" at [0-9.]+( mm)?$"))),
                                    qPrintable(seen));
                            }
                            const QString magnitudeTitle = window->magnitudeBox->ShownTitle();
                            if (intensityCutoff == 0 && magnitudeCutoff == 0)
                                uncut[p.x] = magnitudeTitle;
                            else if (intensityCutoff == 0)
                                QVERIFY2(magnitudeTitle == uncut[p.x],
                                         qPrintable(state + QStringLiteral(": \"%1\", without the cutoff \"%2\"")
                                                                .arg(magnitudeTitle, uncut[p.x])));
                            const Shown intensity = titleNumber(window->intensityBox->ShownTitle());
                            QVERIFY2(agree(intensity, modelValue(result->GetValue(ImageIntensity, at.x(), at.y()))),
                                     qPrintable(state + QStringLiteral(": ") + window->intensityBox->ShownTitle()));

                            if (&p == &pointers.front()) {
                                std::unique_ptr<GraphDisplay> line(enlarge(window->_linescan_magnitude));
                                std::unique_ptr<GraphDisplay> histogram(enlarge(window->_histogram_magnitude));
                                QVERIFY2(line && histogram, qPrintable(state));
                                checkGraphs(graphs() + QList<GraphDisplay *>{line.get(), histogram.get()}, inch, unit);
                            } else {
                                checkGraphs(graphs(), inch, unit);
                            }
                            // The graph and export checks fail inside their own functions.
                            if (QTest::currentTestFailed())
                                return;
                        }
                    }
                }
            }
        }
    }

    // Directions are axes wherever they are averaged: a line scan's window at any Line avg, a histogram's rectangle
    // and the measured-data lists read the same pixels as one direction, 5 and 175 averaging to 0 (which is 180),
    // and as one signed magnitude, a window of pixels that all read +x reading +x. Each stripe of the measurement of
    // axes is scanned along its middle row, in each reference mode, with and without a polariser direction that
    // moves where a read-out passes 180; at two pixels of the line, one of each direction, the histograms take the
    // Line avg window around the pixel, and the exports and Save All's lists are read against the graphs.
    void axesAgreeAcrossTheReadOutBoundary_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode = 0; mode < ReferenceModeCount; ++mode)
            QTest::addRow("reference mode %d", mode) << mode;
    }

    void axesAgreeAcrossTheReadOutBoundary()
    {
        QFETCH(int, mode);
        const QString path = work.filePath(QStringLiteral("axes.kvx"));
        QVERIFY(measurementfile::save(path, axesRecord(), ResultFileAll, nullptr));
        open(path);
        fixtures::operate(window->_reference_mode, QString::number(mode));
        const Result *result = window->ResultWorker();
        QCOMPARE(result->GetReferenceMode(), mode);
        QCOMPARE(result->GetUnit(), int(UnitStressMPa));
        const int perPixel = 960 / AxesWidth;
        const QString lineScanPath = work.filePath(QStringLiteral("axes.ldt"));
        const QString histogramPath = work.filePath(QStringLiteral("window.hdt"));
        const QString areaList = work.filePath(QStringLiteral("korvexdataarea.mdt"));
        const QString linearList = work.filePath(QStringLiteral("korvexdatalinear.mdt"));
        QSpinBox *lineAvg = window->findChild<QSpinBox *>(QStringLiteral("lineAvgSpinner"));
        QVERIFY(lineAvg);

        for (double polariser : {0.0, polariserDegrees}) {
            window->slotPolDirChanged(polariser * Result::Pi / 180);
            for (int width : {1, 3, 5}) {
                fixtures::operate(lineAvg, QString::number(width));
                QCOMPARE(lineAvg->value(), width);
                const int half = width / 2;
                for (const Stripe &stripe : stripes) {
                    const int row = int(&stripe - stripes) * StripeHeight + StripeHeight / 2;
                    const int lineY = row * perPixel + perPixel / 2;
                    window->slotLineScan(QPoint(20, lineY), QPoint(940, lineY));
                    QVERIFY(result->WriteExportFile(GraphLineScan, lineScanPath));
                    const QVector<QStringList> lineScanRows = exportedRows(lineScanPath, 8);
                    // The stripe's axis: the mean of its two directions as axes, as the mode reads it out.
                    const double axis = Result::DirectionReadOut(
                        axisBetween(stripe.directions[0], stripe.directions[1]), mode, polariser * Result::Pi / 180);
                    const double halfSpread = axialDistance(stripe.directions[0], stripe.directions[1]) / 2;
                    const QString stateOfLine = QStringLiteral("mode %1, polariser %2, Line avg %3, stripe %4")
                                                    .arg(mode)
                                                    .arg(polariser)
                                                    .arg(width)
                                                    .arg(QLatin1String(stripe.name));
                    for (int column : {AxesWidth / 2 - 1, AxesWidth / 2}) {
                        // A graph position names a sample: the one nearest the pixel aimed at may lie beside it.
                        const int x = column * perPixel + perPixel / 2;
                        for (int dx : {0, 1, -1, 2, -2, 3, -3}) {
                            pointAt(x + dx);
                            if (pointer().x() / perPixel == column)
                                break;
                        }
                        state = stateOfLine + QStringLiteral(", pixel %1,%2 (direction %3)")
                                                  .arg(column)
                                                  .arg(row)
                                                  .arg(stripe.directions[column % 2]);
                        QVERIFY2(
                            pointer().x() / perPixel == column && pointer().y() / perPixel == row,
                            qPrintable(state +
                                       QStringLiteral(": pointer at %1,%2").arg(pointer().x()).arg(pointer().y())));
                        // The histograms of the pixels the line scan averages there.
                        window->slotHistogram(
                            QRect(QPoint((column - half) * perPixel, (row - half) * perPixel),
                                  QPoint((column + half + 1) * perPixel - 1, (row + half + 1) * perPixel - 1)));
                        checkHistogramRows(histogramPath);
                        if (QTest::currentTestFailed())
                            return;

                        const QString directionTitle = window->directionBox->ShownTitle();
                        const QString magnitudeTitle = window->magnitudeBox->ShownTitle();
                        const QString directionLine = readout(window->_linescan_direction);
                        const QString magnitudeLine = readout(window->_linescan_magnitude);
                        const Shown pixelDirection = titleNumber(directionTitle);
                        const Shown pixelMagnitude = titleNumber(magnitudeTitle);
                        const Shown lineDirection = numberIn(directionLine, QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?) "));
                        const Shown lineMagnitude = numberIn(magnitudeLine, QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?) "));
                        const Shown directionAverage = histogramAverage(window->_histogram_direction);
                        const Shown magnitudeAverage = histogramAverage(window->_histogram_magnitude);
                        const QString seen =
                            state + QStringLiteral(": titles \"%1\", \"%2\"; line scans \"%3\", \"%4\"; histograms "
                                                   "%5, %6; the stripe's axis reads %7")
                                        .arg(directionTitle, magnitudeTitle, directionLine, magnitudeLine,
                                             described(directionAverage), described(magnitudeAverage))
                                        .arg(axis, 0, 'f', 1);
                        QVERIFY2(pixelDirection.hasValue && pixelMagnitude.hasValue, qPrintable(seen));
                        // Every pixel of the stripe reads this magnitude with this sign: so do the window and its
                        // histogram.
                        QVERIFY2(agree(lineMagnitude, pixelMagnitude), qPrintable(seen));
                        QVERIFY2(agree(magnitudeAverage, pixelMagnitude), qPrintable(seen));
                        // The window's direction is the stripe's axis, as near as its mix of the two directions
                        // lets it be, and its histogram reads it too.
                        QVERIFY2(agreeAxially(lineDirection, Shown{true, axis, 9}, halfSpread), qPrintable(seen));
                        QVERIFY2(agreeAxially(directionAverage, lineDirection), qPrintable(seen));
                        if (width == 1)
                            QVERIFY2(agreeAxially(lineDirection, pixelDirection), qPrintable(seen));

                        // The exported line scan's row of the sample says what its graphs say.
                        const QRegularExpressionMatch at =
                            QRegularExpression(QStringLiteral(" at ([0-9.]+) mm$")).match(magnitudeLine);
                        QVERIFY2(at.hasMatch(), qPrintable(seen));
                        const double length = at.captured(1).toDouble();
                        const auto exported = std::min_element(lineScanRows.begin(), lineScanRows.end(),
                                                               [length](const QStringList &a, const QStringList &b) {
                                                                   return std::fabs(a.value(0).toDouble() - length) <
                                                                          std::fabs(b.value(0).toDouble() - length);
                                                               });
                        QVERIFY2(exported != lineScanRows.end(), qPrintable(seen));
                        const QString exportedRow = exported->join(QLatin1Char(' '));
                        QVERIFY2(agreeAxially(exportedNumber(exported->value(1)), lineDirection) &&
                                     agree(exportedNumber(exported->value(3 + 2 * exportedUnitPosition(UnitStressMPa))),
                                           lineMagnitude),
                                 qPrintable(seen + QStringLiteral("; exported row \"%1\"").arg(exportedRow)));

                        // Save All lists the rectangle's averages as its histograms show them, and the line's as
                        // every sample reads: the one magnitude and, near enough, the stripe's axis.
                        QFile::remove(areaList);
                        QFile::remove(linearList);
                        QVERIFY(window->SaveFile(work.filePath(QStringLiteral("axes-saved")), ResultFileAll));
                        const QStringList area = lastListRow(areaList);
                        const QStringList linear = lastListRow(linearList);
                        const QString listed =
                            seen + QStringLiteral("; area list \"%1\"; linear list \"%2\"")
                                       .arg(area.join(QLatin1Char('|')), linear.join(QLatin1Char('|')));
                        QVERIFY2(agree(exportedNumber(area.value(AreaMagnitudeAverage)), magnitudeAverage) &&
                                     agreeAxially(exportedNumber(area.value(AreaDirectionAverage)), directionAverage),
                                 qPrintable(listed));
                        for (int cell : {LinearMagnitudeMin, LinearMagnitudeMax, LinearMagnitudeAverage})
                            QVERIFY2(agree(exportedNumber(linear.value(cell)), pixelMagnitude), qPrintable(listed));
                        QVERIFY2(
                            agreeAxially(exportedNumber(linear.value(LinearDirectionAverage)), Shown{true, axis, 9}, 1),
                            qPrintable(listed));
                    }
                }
            }
        }
    }

    // A file saved with cutoffs and a polariser direction opens again reading what the page read when it was saved,
    // and lowering the cutoffs brings back what they hid, as on the measurement it was saved from.
    void savedFileReadsAsItWasShown_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("polariser");
        for (int mode = 0; mode < ReferenceModeCount; ++mode)
            for (double polariser : {0.0, polariserDegrees})
                QTest::addRow("reference mode %d, polariser %g", mode, polariser) << mode << polariser;
    }

    void savedFileReadsAsItWasShown()
    {
        QFETCH(int, mode);
        QFETCH(double, polariser);
        open(samplePath());
        window->slotLineScan(QPoint(20, 384), QPoint(940, 384));
        window->slotHistogram(QRect(QPoint(200, 250), QPoint(760, 520)));
        fixtures::operate(window->_display_mode, QString::number(UnitNanometre));
        fixtures::operate(window->_reference_mode, QString::number(mode));
        window->slotPolDirChanged(polariser * Result::Pi / 180);
        state = QStringLiteral("mode %1, polariser %2").arg(mode).arg(polariser);
        setCutoffs(0, 0);
        const QStringList measured = readings(samplePointers);
        setCutoffs(30, 84);
        const QStringList shown = readings(samplePointers);

        const QString path = work.filePath(QStringLiteral("saved-%1-%2").arg(mode).arg(polariser));
        {
            ModalDriver driver;
            driver.choose(path);
            QTest::mouseClick(window->_save_all, Qt::LeftButton);
            QVERIFY(driver.done());
            QVERIFY2(driver.seen.size() == 1, qPrintable(driver.seen.join(QLatin1Char('\n'))));
        }
        window.reset(fixtures::openWindow());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        open(path + QStringLiteral(".kvx"));
        const Result *result = window->ResultWorker();
        QCOMPARE(result->GetReferenceMode(), mode);
        QCOMPARE(result->GetMagnitudeCutoff(), 30);
        QCOMPARE(result->GetIntensityCutoff(), 84);
        QVERIFY2(std::fabs(result->GetPolDirOffset() * 180 / Result::Pi - polariser) < 1e-6,
                 qPrintable(QString::number(result->GetPolDirOffset())));
        compareReadings(readings(samplePointers), shown, QStringLiteral("opened again"));
        if (QTest::currentTestFailed())
            return;
        setCutoffs(0, 0);
        compareReadings(readings(samplePointers), measured, QStringLiteral("opened again, cutoffs lowered"));
    }

    // The glass the object-type box names is the glass whose constants are in use, and a save keeps it: a file's
    // glass type beyond the list, and the second of two entries of one name chosen, read the same stresses in the
    // titles, graphs and lists after a save and opening again, and the file holds the file's own glass-type index.
    void glassInUseIsNamedAndKept_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("fileIndex");
        QTest::addColumn<int>("chosen"); // the entry the operator chooses once the file is open, or -1
        QTest::addColumn<int>("savedIndex");
        QTest::newRow("glass index beyond the list")
            << QByteArray("Lead_free_glass\t0.05\t2.4\nSoda-lime_glass\t0.05\t2.9\n") << 5 << -1 << 5;
        QTest::newRow("second of two of one name") << QByteArray("Dup\t0.05\t2.0\nDup\t0.05\t4.0\n") << 0 << 1 << 1;
    }

    void glassInUseIsNamedAndKept()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, fileIndex);
        QFETCH(int, chosen);
        QFETCH(int, savedIndex);
        fixtures::WindowWorkspace::write(QStringLiteral("glasstypes.dat"), list);
        MeasurementRecord record = bandsRecord();
        record.region.objectType = fileIndex;
        record.region.lineStart = QPoint(20, 365);
        record.region.lineEnd = QPoint(940, 365);
        record.region.histogramRect = QRect(QPoint(20, 300), QPoint(940, 430));
        const QString measured = work.filePath(QStringLiteral("glass.kvx"));
        QVERIFY(measurementfile::save(measured, record, ResultFileAll, nullptr));
        // Pointers on a stress of each sign.
        const QVector<Pointer> pointers = {{"positive", 355}, {"negative", 595}};

        openAfresh(measured);
        if (chosen >= 0)
            fixtures::operate(window->_object_type, QString::number(chosen));
        state = QStringLiteral("opened");
        QVERIFY2(glassNamingFault().isEmpty(), qPrintable(state + QStringLiteral(": ") + glassNamingFault()));
        const QString named = window->_object_type->currentText();
        const double brewster = window->ResultWorker()->GetBrewsterConstant();
        const QStringList shown = readings(pointers);
        const QString saved = rowFile("glass-saved");
        const QVector<QStringList> listed = saveAll(saved);
        QVERIFY(listed.size() == 2);
        MeasurementRecord savedRecord;
        QVERIFY(measurementfile::load(saved + QStringLiteral(".kvx"), &savedRecord, nullptr));
        QCOMPARE(savedRecord.region.objectType, savedIndex);

        openAfresh(saved + QStringLiteral(".kvx"));
        state = QStringLiteral("opened again");
        QVERIFY2(glassNamingFault().isEmpty(), qPrintable(state + QStringLiteral(": ") + glassNamingFault()));
        QCOMPARE(window->_object_type->currentText(), named);
        compareReadings(readings(pointers), shown, QStringLiteral("opened again"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(window->ResultWorker()->GetBrewsterConstant(), brewster);
        // Saved again, the lists name the same glass and list the same numbers: all but the file's name and the
        // time of the analysis.
        const QVector<QStringList> listedAgain = saveAll(rowFile("glass-saved-again"));
        QVERIFY(listedAgain.size() == 2);
        for (int list = 0; list < 2; ++list) {
            QVERIFY2(listed[list].value(ObjectTypeCell) == named,
                     qPrintable(QStringLiteral("list %1 names \"%2\", the box \"%3\"")
                                    .arg(list)
                                    .arg(listed[list].value(ObjectTypeCell), named)));
            QVERIFY2(
                listed[list].mid(3) == listedAgain[list].mid(3),
                qPrintable(QStringLiteral("saved \"%1\", opened again and saved \"%2\"")
                               .arg(listed[list].join(QLatin1Char('|')), listedAgain[list].join(QLatin1Char('|')))));
        }
    }

    // A region file laid over another measurement moves the pointer, the line and the rectangle, and nothing of the
    // measurement: its date, objective zoom (which gives the field of view), polariser direction and wavelength
    // stay, so that the page reads what that line and rectangle drawn on the measurement read, lengths and areas
    // on its own field of view; a save writes the measurement's own, and the file opens again reading the same.
    void regionFileKeepsTheMeasurementsOwn_data()
    {
        QTest::addColumn<int>("measuredZoom");
        QTest::addColumn<int>("regionZoom");
        QTest::newRow("zoom 20, region of zoom 40") << 20 << 40;
        QTest::newRow("zoom 60, region of zoom 10") << 60 << 10;
    }

    void regionFileKeepsTheMeasurementsOwn()
    {
        QFETCH(int, measuredZoom);
        QFETCH(int, regionZoom);
        // Read out in wavelengths, which the wavelength gives, at polariser directions that turn the directions.
        MeasurementRecord measurement = bandsRecord();
        measurement.region.displayMode = UnitWavelengths;
        measurement.region.lineStart = QPoint(20, 365);
        measurement.region.lineEnd = QPoint(940, 365);
        measurement.region.histogramRect = QRect(QPoint(20, 300), QPoint(940, 430));
        measurement.dateTime = QDateTime(QDate(2021, 6, 1), QTime(8, 9, 10));
        measurement.objectiveZoom = measuredZoom;
        measurement.polariserAngle = 0.3;
        measurement.wavelength = 546.1;
        MeasurementRecord other = measurement;
        other.region.pointerX = 610;
        other.region.pointerY = 250;
        other.region.lineStart = QPoint(100, 120);
        other.region.lineEnd = QPoint(800, 600);
        other.region.histogramRect = QRect(QPoint(300, 150), QPoint(700, 500));
        other.dateTime = QDateTime(QDate(2019, 2, 3), QTime(4, 5, 6));
        other.objectiveZoom = regionZoom;
        other.polariserAngle = 1.1;
        other.wavelength = 632.8;
        const QString measuredPath = work.filePath(QStringLiteral("measured.kvx"));
        const QString otherPath = work.filePath(QStringLiteral("other.kvx"));
        QVERIFY(measurementfile::save(measuredPath, measurement, ResultFileAll, nullptr));
        QVERIFY(measurementfile::save(otherPath, other, ResultFileAll, nullptr));
        // The region file, saved by Save ROI from the other measurement.
        open(otherPath);
        const QString regionPath = rowFile("template");
        {
            ModalDriver driver;
            driver.choose(regionPath);
            QTest::mouseClick(window->_save_roi, Qt::LeftButton);
            QVERIFY(driver.done());
        }

        // What the other's pointer, line and rectangle read drawn on the measurement.
        openAfresh(measuredPath);
        const Result *result = window->ResultWorker();
        const int fieldOfView = result->GetFieldOfViewWidth();
        window->slotSetPointer(other.region.pointerX, other.region.pointerY);
        window->slotLineScan(other.region.lineStart, other.region.lineEnd);
        window->slotHistogram(other.region.histogramRect);
        const QStringList drawn = pageTexts();
        const double length = window->_linescan_magnitude->Model().XMax();
        const double area = window->_histogram_magnitude->Model().Total();

        openAfresh(measuredPath);
        {
            ModalDriver driver;
            driver.choose(regionPath + QStringLiteral(".roi"));
            QTest::mouseClick(window->_load_roi, Qt::LeftButton);
            QVERIFY(driver.done());
        }
        result = window->ResultWorker();
        state = QStringLiteral("Load ROI");
        QCOMPARE(pointer(), QPoint(other.region.pointerX, other.region.pointerY));
        compareReadings(pageTexts(), drawn, QStringLiteral("the region drawn on the measurement"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(result->GetFieldOfViewWidth(), fieldOfView);
        QCOMPARE(result->GetPolDirOffset(), measurement.polariserAngle);
        QCOMPARE(result->GetWavelength(), measurement.wavelength);

        const QString saved = rowFile("measured-roi");
        const QVector<QStringList> listed = saveAll(saved);
        QVERIFY(listed.size() == 2);
        MeasurementRecord savedRecord;
        QVERIFY(measurementfile::load(saved + QStringLiteral(".kvx"), &savedRecord, nullptr));
        QCOMPARE(savedRecord.dateTime, measurement.dateTime);
        QCOMPARE(savedRecord.objectiveZoom, measuredZoom);
        QCOMPARE(savedRecord.polariserAngle, measurement.polariserAngle);
        QCOMPARE(savedRecord.wavelength, measurement.wavelength);
        QCOMPARE(savedRecord.region.lineStart, other.region.lineStart);
        QCOMPARE(savedRecord.region.histogramRect, other.region.histogramRect);
        const QString seen = QStringLiteral("area list \"%1\", linear list \"%2\"")
                                 .arg(listed[0].join(QLatin1Char('|')), listed[1].join(QLatin1Char('|')));
        for (const QStringList &row : listed)
            QVERIFY2(row.value(MeasuredDateCell) == QStringLiteral("2021.06.01"), qPrintable(seen));
        QVERIFY2(listed[0].value(AreaOfInterest) == QString::number(area, 'f', 2) &&
                     listed[1].value(LinescanLength) == QString::number(length, 'f', 2),
                 qPrintable(seen + QStringLiteral("; drawn: line %1 mm, rectangle %2 mm²").arg(length).arg(area)));

        openAfresh(saved + QStringLiteral(".kvx"));
        state = QStringLiteral("saved after Load ROI");
        compareReadings(pageTexts(), drawn, QStringLiteral("opened again"));
    }

    // A pixel without a magnitude is never drawn, averaged or listed as a number, however thin the glass makes the
    // numbers; and a magnitude above the special values' range is a value like any other.
    void specialValuesAreNoNumbers_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<bool>("hasValues");
        QTest::newRow("MPa at thickness 0") << int(UnitStressMPa) << QStringLiteral("0.0") << false;
        QTest::newRow("PSI at thickness 0") << int(UnitStressPSI) << QStringLiteral("0.0") << false;
        QTest::newRow("PSI at 0.1 mm") << int(UnitStressPSI) << QStringLiteral("0.1") << true;
    }

    void specialValuesAreNoNumbers()
    {
        QFETCH(int, unit);
        QFETCH(QString, thickness);
        QFETCH(bool, hasValues);
        open(samplePath());
        // The line scan reads single pixels, as the title does, also on the peak of the magnitude.
        fixtures::operate(window->findChild<QSpinBox *>(QStringLiteral("lineAvgSpinner")), QStringLiteral("1"));
        window->slotLineScan(QPoint(20, 384), QPoint(940, 384));
        fixtures::operate(window->_display_mode, QString::number(unit));
        FloatSpinBox *box = window->thickness_spinbox;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, thickness);
        QTest::keyClick(box, Qt::Key_Enter);
        QCOMPARE(box->text(), thickness);
        setCutoffs(0, 0);
        const QRegularExpression special(QStringLiteral("10000[0-3]"));
        // The sample's pointers, and the largest magnitude of the picture, which thin glass makes a large number,
        // on a line of its own through it.
        const Result *result = window->ResultWorker();
        const QSize size = result->GetImage(ImageMagnitude).size();
        const int perPixel = 960 / size.width();
        QPoint largest;
        int largestIndex = -1;
        const QImage magnitudes = result->GetImage(ImageMagnitude);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const int index = magnitudes.pixelIndex(x, y);
                if (index <= PixelMaxValue && index > largestIndex) {
                    largestIndex = index;
                    largest = QPoint(x, y);
                }
            }
        }
        const int largestY = largest.y() * perPixel;
        for (int lineY : {384, largestY}) {
            window->slotLineScan(QPoint(20, lineY), QPoint(940, lineY));
            const QVector<Pointer> pointers =
                lineY == 384 ? samplePointers : QVector<Pointer>{{"on the largest magnitude", largest.x() * perPixel}};
            for (const Pointer &p : pointers) {
                // A graph position names a sample: the one nearest the pixel aimed at may lie beside it.
                for (int dx : {0, 1, -1, 2, -2}) {
                    pointAt(p.x + dx);
                    if (pointer().x() == p.x)
                        break;
                }
                const QPoint at = pointer();
                window->slotHistogram(QRect(at, at));
                state = QStringLiteral("%1, thickness %2, pointer %3 at %4,%5")
                            .arg(magnitudeunits::names[unit], thickness, p.name)
                            .arg(at.x())
                            .arg(at.y());
                const QString title = window->magnitudeBox->ShownTitle();
                const QString line = readout(window->_linescan_magnitude);
                const Shown titleValue = titleNumber(title);
                const GraphModel &histogram = window->_histogram_magnitude->Model();
                const QString seen = QStringLiteral("%1: title \"%2\", line scan \"%3\", histogram %4")
                                         .arg(state, title, line, described(histogramValue(histogram)));
                // Outside the disc the sample has magnitudes too; only the thickness decides whether there are
                // numbers.
                QVERIFY2(titleValue.hasValue == hasValues, qPrintable(seen));
                QVERIFY2(agree(titleValue, numberIn(line, QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?) "))),
                         qPrintable(seen));
                QVERIFY2(agree(titleValue, histogramValue(histogram), histogram.XStep()), qPrintable(seen));
            }
        }
        window->slotHistogram(QRect(QPoint(200, 250), QPoint(760, 520)));
        if (!hasValues) {
            QStringList histogramTexts;
            for (const GraphDisplay *graph : {window->_linescan_magnitude, window->_histogram_magnitude}) {
                for (const GraphDisplay::Text &t : graph->TextLayout()) {
                    QVERIFY2(!t.text.contains(special), qPrintable(state + QStringLiteral(": ") + t.text));
                    if (graph == window->_histogram_magnitude)
                        histogramTexts << t.text;
                }
            }
            // The histogram of the unit shown, saying that no pixel has a value.
            QVERIFY2(histogramTexts.contains(QStringLiteral("Av: none (no pixel with a value)")) &&
                         window->_histogram_magnitude->Model().Unit() == unit,
                     qPrintable(state + QStringLiteral(": ") + histogramTexts.join(QStringLiteral(" / "))));
            const QString path = work.filePath(QStringLiteral("thin-%1").arg(QLatin1String(QTest::currentDataTag())));
            ModalDriver driver;
            driver.choose(path);
            QTest::mouseClick(window->_save_all, Qt::LeftButton);
            QVERIFY(driver.done());
            for (const char *name : {"korvexdataarea.mdt", "korvexdatalinear.mdt"}) {
                for (const QString &row : fixtures::listLines(work.filePath(QLatin1String(name))))
                    QVERIFY2(!row.contains(special),
                             qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), row)));
            }
        }
    }

    // A measurement of any size is shown and counted whole: a rectangle round one pixel counts that pixel, with the
    // value its title reads and no spread; a rectangle over the whole picture counts every pixel, each of one area,
    // and the exported histogram names that area.
    void everySizeCountsItsPixels_data()
    {
        QTest::addColumn<QSize>("size");
        for (QSize size : {QSize(181, 100), QSize(2, 2), QSize(1, 1), QSize(960, 1), QSize(1, 96)})
            QTest::addRow("%d x %d", size.width(), size.height()) << size;
    }

    void everySizeCountsItsPixels()
    {
        QFETCH(QSize, size);
        const QString path = work.filePath(QStringLiteral("sized.kvx"));
        QVERIFY(measurementfile::save(path, fixtures::discRecord(size.width(), size.height()), ResultFileAll, nullptr));
        open(path);
        const Result *result = window->ResultWorker();
        QCOMPARE(result->GetImage(ImageMagnitude).size(), size);
        setCutoffs(0, 0);
        const double perPixel = 960.0 / size.width();
        const double pixelMm = double(result->GetFieldOfViewWidth()) / size.width();
        const GraphModel &magnitudes = window->_histogram_magnitude->Model();
        const GraphModel &directions = window->_histogram_direction->Model();
        const QPoint corners[] = {{0, 0}, {size.width() - 1, size.height() - 1}, {size.width() / 2, size.height() / 2}};
        for (const QPoint &pixel : corners) {
            const QPoint at(int((pixel.x() + 0.5) * perPixel), int((pixel.y() + 0.5) * perPixel));
            state = QStringLiteral("%1 x %2, pixel %3,%4 at %5,%6")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(pixel.x())
                        .arg(pixel.y())
                        .arg(at.x())
                        .arg(at.y());
            window->slotSetPointer(at.x(), at.y());
            window->slotHistogram(QRect(at, at));
            for (const GraphModel *m : {&magnitudes, &directions})
                QVERIFY2(m->HistogramPixels() + m->Undetermined() == 1,
                         qPrintable(state + QStringLiteral(": %1 pixels with a value, %2 without")
                                                .arg(m->HistogramPixels())
                                                .arg(m->Undetermined())));
            QVERIFY2(std::fabs(magnitudes.Total() - pixelMm * pixelMm) < 1e-9,
                     qPrintable(state + QStringLiteral(": area %1").arg(magnitudes.Total())));
            const Shown title = titleNumber(window->magnitudeBox->ShownTitle());
            QVERIFY2(agree(title, histogramValue(magnitudes), magnitudes.XStep()),
                     qPrintable(state +
                                QStringLiteral(": title \"%1\", histogram %2")
                                    .arg(window->magnitudeBox->ShownTitle(), described(histogramValue(magnitudes)))));
            if (magnitudes.HistogramPixels() > 0)
                QVERIFY2(magnitudes.HistogramDeviation() == 0,
                         qPrintable(state + QStringLiteral(": spread %1").arg(magnitudes.HistogramDeviation())));
        }
        const QPoint lastPixel(size.width() - 1, size.height() - 1);
        const QPoint end(int((lastPixel.x() + 0.5) * perPixel), int((lastPixel.y() + 0.5) * perPixel));
        window->slotHistogram(QRect(QPoint(0, 0), end));
        state = QStringLiteral("%1 x %2, the whole picture").arg(size.width()).arg(size.height());
        const double pixels = double(size.width()) * size.height();
        QVERIFY2(
            magnitudes.HistogramPixels() + magnitudes.Undetermined() == pixels,
            qPrintable(state +
                       QStringLiteral(": %1 pixels").arg(magnitudes.HistogramPixels() + magnitudes.Undetermined())));
        QVERIFY2(std::fabs(magnitudes.Total() - pixels * pixelMm * pixelMm) < 1e-9 * pixels,
                 qPrintable(state + QStringLiteral(": area %1").arg(magnitudes.Total())));
        checkHistogramRows(work.filePath(QStringLiteral("sized.hdt")));
    }
};

QTEST_MAIN(ScenarioAgreement)
#include "tst_scenario_agreement.moc"
