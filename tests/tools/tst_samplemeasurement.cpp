// The committed sample measurement (data/samples/stressed-disc.kvx, made by tools/makesample) opened as a new user
// opens it: "Load All" on the Result page, then the pointer read-outs at points where the stressed disc's answer is
// known (see tools/makesample/makesample.cpp).

#include "forms/readoutgroupbox.h"
#include "mainwindow/vindalo.h"
#include "results/graphmodel.h"
#include "results/views/floatspinbox.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"
#include "tests/support/modaldriver.h"
#include "tests/support/operate.h"
#include "tests/support/windowworkspace.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <memory>

namespace
{

// The number in a read-out title ("Magnitude - 71.18 nm"), or NaN.
double readNumber(const QString &title)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(" - (-?[0-9.]+)")).match(title);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

// One magnitude index in nanometres at the program's 625 nm light.
constexpr double nmPerIndex = 625.0 / 360.0;

} // namespace

class SampleMeasurementTest : public QObject
{
    Q_OBJECT

private:
    fixtures::WindowWorkspace work;
    std::unique_ptr<vindalo> window;

    // The point of the result views at logical units (x, y), in the direction view's widget pixels.
    QPoint widgetPoint(int x, int y) const
    {
        const double scale = window->_result_direction->DisplayWidth() / double(LogicalWidth);
        return QPoint(int(std::lround(x * scale)), int(std::lround(y * scale)));
    }

private slots:
    void initTestCase() { QVERIFY(work.isValid()); }

    void init()
    {
        work.reset();
        window.reset(fixtures::openWindow());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        ModalDriver driver;
        driver.choose(QStringLiteral(VINDALO_SAMPLE));
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("_load_all")), Qt::LeftButton);
        QVERIFY(driver.done());
    }

    void cleanup() { window.reset(); }

    void opensWithItsSettingsAndDate()
    {
        QCOMPARE(window->_name->text(), QFileInfo(QStringLiteral(VINDALO_SAMPLE)).completeBaseName());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(window->_measure_datetime_label->text())
                    .hasMatch());
        QCOMPARE(window->_display_mode->currentIndex(), int(UnitNanometre));
        QCOMPARE(window->thickness_spinbox->value(), 60);
        QCOMPARE(window->_result4->currentText(), QStringLiteral("step4_7_10"));
        for (ResultDisplay *view : {window->_result_direction, window->_result_magnitude, window->_result_intensity})
            QCOMPARE(view->SourceImage().size(), QSize(960, 768));
        // The line across the horizontal diameter, the rectangle around the centre.
        QCOMPARE(window->_result_magnitude->Line(), QLine(160, 384, 800, 384));
        QCOMPARE(window->_result_magnitude->Selection(), QRect(QPoint(330, 234), QPoint(630, 534)));
    }

    void readsTheDiscsKnownStress_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("index");       // the magnitude index of the disc's answer
        QTest::addColumn<bool>("horizontal"); // the stress lies horizontally there: its magnitude reads negative
        QTest::newRow("centre (the file's pointer)") << QPoint(-1, -1) << 41 << true;
        QTest::newRow("half the radius left on the horizontal diameter") << QPoint(320, 384) << 19 << true;
        QTest::newRow("half the radius up on the vertical diameter") << QPoint(480, 224) << 55 << true;
        QTest::newRow("near the isotropic point at the right end") << QPoint(795, 384) << 0 << false;
        QTest::newRow("outside the disc") << QPoint(60, 60) << 0 << false;
    }
    void readsTheDiscsKnownStress()
    {
        QFETCH(QPoint, point);
        QFETCH(int, index);
        QFETCH(bool, horizontal);
        if (point.x() >= 0)
            QTest::mouseClick(window->_result_magnitude, Qt::LeftButton, {}, widgetPoint(point.x(), point.y()));
        const QString title = window->magnitudeBox->ShownTitle();
        QVERIFY2(title.endsWith(QStringLiteral(" nm")), qPrintable(title));
        // A click lands within a logical unit or two of the point; the disc's stress changes little over that. The
        // file's reference mode counts directions from the vertical and gives horizontal stresses the minus sign.
        const double expected = (horizontal ? -index : index) * nmPerIndex;
        QVERIFY2(std::fabs(readNumber(title) - expected) <= 1.5 * nmPerIndex, qPrintable(title));
        if (horizontal) {
            const QString direction = window->directionBox->ShownTitle();
            QVERIFY2(std::fabs(readNumber(direction) - 90.0) <= 1.0, qPrintable(direction));
        }
    }

    // The magnitude cutoff hides directions and nothing else: the magnitude line scan and histogram stay as loaded,
    // every sample of the line has a value (0 at its end, near the isotropic point), the rectangle holds only
    // negative magnitudes, and the group title reads the line scan's signed value at the pointer.
    void magnitudeCutoffChangesNoMagnitude_data()
    {
        QTest::addColumn<int>("cutoff");
        QTest::newRow("as loaded, 0") << 0;
        QTest::newRow("30") << 30;
    }
    void magnitudeCutoffChangesNoMagnitude()
    {
        QFETCH(int, cutoff);
        const GraphModel &line = window->_linescan_magnitude->Model();
        const GraphModel &histogram = window->_histogram_magnitude->Model();
        const QVector<double> loadedLine = line.Values();
        const QVector<double> loadedHistogram = histogram.Values();
        fixtures::operate(window->_magnitude_cutoff, QString::number(cutoff));
        QCOMPARE(window->_magnitude_cutoff->value(), cutoff);
        QCOMPARE(line.Values(), loadedLine);
        QCOMPARE(histogram.Values(), loadedHistogram);
        QCOMPARE(histogram.Undetermined(), 0);
        QVERIFY2(histogram.XMax() < 0, qPrintable(QString::number(histogram.XMax())));
        for (double v : line.Values())
            QVERIFY2(v < ValueUndetermined, qPrintable(QString::number(v)));
        QCOMPARE(line.Values().last(), 0.0);

        // 1.92 mm along the line, where the disc's magnitude lies under a cutoff of 30.
        emit window->_linescan_magnitude->signalPointer(823, 5000);
        const QPoint p(window->_result_magnitude->PointerX(), window->_result_magnitude->PointerY());
        QCOMPARE(p, QPoint(212, 384));
        const double atPointer = line.Values()[p.x() - 160];
        QVERIFY2(atPointer < 0 && atPointer > -30 * nmPerIndex, qPrintable(QString::number(atPointer)));
        const QString title = window->magnitudeBox->ShownTitle();
        QVERIFY2(std::fabs(readNumber(title) - atPointer) <= 0.5, qPrintable(title));
    }

    // Where the views and line scans show no value, the group titles say so; the intensity title keeps the intensity.
    // The pointer is 1.92 mm along the line, inside the disc, where its magnitude lies under a cutoff of 30.
    void titlesSayNoValueWhereTheViewsShowNone_data()
    {
        QTest::addColumn<QString>("cutoff");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("magnitude"); // null: the line scan's value
        QTest::newRow("Int. cutoff 99: the disc is cut off")
            << "_intensity_cutoff" << 99 << "Direction - Undetermined: too dark"
            << "Magnitude - Undetermined: too dark";
        QTest::newRow("Mag. cutoff 30: the direction is cut off")
            << "_magnitude_cutoff" << 30 << "Direction - no value" << QString();
    }
    void titlesSayNoValueWhereTheViewsShowNone()
    {
        QFETCH(QString, cutoff);
        QFETCH(int, level);
        QFETCH(QString, direction);
        QFETCH(QString, magnitude);
        fixtures::operate(window->findChild<QSpinBox *>(cutoff), QString::number(level));
        emit window->_linescan_magnitude->signalPointer(823, 5000);
        const int t = window->_result_magnitude->PointerX() - 160;
        QCOMPARE(window->_linescan_direction->Model().Values().value(t), double(ValueUndetermined));
        QCOMPARE(window->directionBox->ShownTitle(), direction);
        const double magnitudeAt = window->_linescan_magnitude->Model().Values().value(t);
        const QString magnitudeTitle = window->magnitudeBox->ShownTitle();
        if (magnitude.isNull()) {
            QVERIFY2(std::fabs(readNumber(magnitudeTitle) - magnitudeAt) <= 0.5, qPrintable(magnitudeTitle));
        } else {
            QCOMPARE(magnitudeAt, double(ValueUndetermined));
            QCOMPARE(magnitudeTitle, magnitude);
        }
        const QString intensity = window->intensityBox->ShownTitle();
        QVERIFY2(readNumber(intensity) > 0, qPrintable(intensity));
    }
};

QTEST_MAIN(SampleMeasurementTest)
#include "tst_samplemeasurement.moc"
