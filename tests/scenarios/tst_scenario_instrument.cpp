// The instrument side of the window as a new user meets it, against the simulated bench: the device check and
// the calibration on the "&Init" tab, the stress viewfinder and the measurements on the "&Measure" tab, and the
// result on the "&Result" tab, read out, looked at and saved. The object is the stressed disc of the sample
// measurement (tests/support/stresseddisc.h), whose answer is known.
//
// The program leaves the Init and Measure tabs disabled and hides their "Test again" and "Recalibrate" buttons;
// each scenario enables the tabs and shows the two buttons, and drives everything else through the window's
// buttons, tabs and boxes. The workers' messages are real message boxes, as in the program.

#include "forms/readoutgroupbox.h"
#include "instrument/messagepresenter.h"
#include "instrument/panels/deviceswdgt.h"
#include "instrument/panels/messageboxpresenter.h"
#include "instrument/panels/smartfinder.h"
#include "instrument/workerevents.h"
#include "mainwindow/model/measurementfile.h"
#include "mainwindow/vindalo.h"
#include "results/views/resultdisplay.h"
#include "stresseddisc.h"
#include "tests/support/benchinuse.h"
#include "tests/support/modaldriver.h"
#include "tests/support/windowworkspace.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <memory>

namespace
{

namespace disc = fixtures::stresseddisc;

const QString systemCaption = QStringLiteral("Korvex Advenced Birefringence Measurement System");
// The first calibration finds the filters in place and records the base images only.
const QString calibratedBox = "box:" + systemCaption +
                              "|The system is calibrated and ready for use.\nNo need for Analizator and Polarizator "
                              "calibration.";

// One magnitude index in nanometres at the program's 625 nm light.
constexpr double nmPerIndex = 625.0 / 360.0;

// The number in a read-out title ("Magnitude - -71 nm"), or NaN.
double readNumber(const QString &title)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(" - (-?[0-9.]+)")).match(title);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

bool showsPicture(const QLabel *label, const QPixmap &picture)
{
    return !label->pixmap().isNull() && label->pixmap().toImage() == picture.toImage();
}

} // namespace

class ScenarioInstrumentTest : public QObject
{
    Q_OBJECT

private:
    fixtures::WindowWorkspace work;
    std::unique_ptr<fixtures::BenchInUse> rig;
    MessageBoxPresenter boxes;
    std::unique_ptr<vindalo> window;

    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(QLatin1String(name)); }

    // Clicks the tab with this text.
    void openTab(const QString &text)
    {
        QTabBar *bar = window->_tab->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == text) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                QCOMPARE(bar->currentIndex(), i);
                return;
            }
        }
        QFAIL(qPrintable("no tab " + text));
    }

    // "&Test again": the device check, the calibration after it and its closing box.
    void checkAndCalibrate()
    {
        openTab(QStringLiteral("&Init"));
        ModalDriver driver;
        driver.answer("Ok");
        QTest::mouseClick(window->_Test_button, Qt::LeftButton);
        QVERIFY(driver.done());
        QCOMPARE(driver.seen, QStringList({calibratedBox}));
    }

    // Clicks a start button, answers the closing box and waits until the buttons are back.
    void measure(QPushButton *start)
    {
        ModalDriver driver;
        driver.answer("Ok");
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(driver.done());
        QCOMPARE(driver.seen, QStringList({"box:" + systemCaption + "|measurement finished"}));
        QTRY_VERIFY(start->isEnabled());
    }

    // Picks the item of a combo box with the keyboard, as the user would.
    static void chooseItem(QComboBox *combo, const QString &text)
    {
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), text);
    }

    // The point of a result view at logical units (x, y), in the view's widget pixels.
    static QPoint widgetPoint(const ResultDisplay *view, QPoint logical)
    {
        const double scale = view->DisplayWidth() / double(LogicalWidth);
        return QPoint(int(std::lround(logical.x() * scale)), int(std::lround(logical.y() * scale)));
    }

    // Whether the view shows at the logical point the colour its palette gives one of the codes around `code`.
    static bool showsCode(const ResultDisplay *view, QPoint logical, int code)
    {
        const QColor shown = view->ShownImage().pixelColor(widgetPoint(view, logical));
        for (int c = std::max(0, code - 1); c <= code + 1; ++c)
            if (shown == QColor(view->PaletteImage().color(c)))
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        setMessagePresenter(&boxes);
    }

    void cleanupTestCase() { setMessagePresenter(nullptr); }

    void init()
    {
        work.reset();
        rig = std::make_unique<fixtures::BenchInUse>();
        // The calibration doubles the exposure the camera's automatic shutter sets with circular light, and then
        // turns the polariser to linear light, which is twice as bright at its brightest: aimed at a quarter of the
        // range, its frames stay below saturation.
        rig->bench.autoShutterTarget = 50.0;
        window.reset(fixtures::openWindow());
        window->_tab->setTabEnabled(window->_tab->indexOf(window->_tab_init), true);
        window->_tab->setTabEnabled(window->_tab->indexOf(window->_tab_measure), true);
        window->_Test_button->show();
        window->_calibration_button->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        window.reset();
        rig.reset();
    }

    void deviceCheckAndCalibrationMakeTheInstrumentReady()
    {
        for (const char *start : {"_start_measure", "_start_measure_HQ", "_start_measure_fast", "_button_live"})
            QVERIFY(!button(start)->isEnabled());
        checkAndCalibrate();

        // Each of the four devices passed, and the camera's frame is on the live image.
        for (const char *row : {"_polarizator_status", "_analizator_status", "_laser_status", "_detector_status"})
            QVERIFY2(showsPicture(window->_devices->findChild<QLabel *>(QLatin1String(row)),
                                  statusPixmap(FlagOk, FlagStyle::Panel)),
                     row);
        QCOMPARE(window->_image_live->pixmap().width(), 880);
        for (const char *start : {"_start_measure", "_start_measure_HQ", "_start_measure_fast", "_button_live"})
            QVERIFY(button(start)->isEnabled());

        // "Recalibrate" asks first; the full calibration of analyser and polariser follows, with a box of its own.
        ModalDriver driver;
        driver.answer("Ok").answer("Ok");
        QTest::mouseClick(window->_calibration_button, Qt::LeftButton);
        QVERIFY(driver.done());
        QCOMPARE(driver.seen,
                 QStringList({"box:" + systemCaption + "|Make sure, that object is not in the measurement path!",
                              "box:" + systemCaption + "|The system is calibrated and ready for use."}));
        QVERIFY(button("_start_measure")->isEnabled());
    }

    void unpluggedControllerIsReportedAndTestAgainRecovers()
    {
        rig->bench.disconnectedIds.insert('0'); // the polariser's controller
        openTab(QStringLiteral("&Init"));
        ModalDriver driver;
        driver.answer("Ok");
        QTest::mouseClick(window->_Test_button, Qt::LeftButton);
        QVERIFY(driver.done());
        QVERIFY(driver.seen.value(0).startsWith("box:" + systemCaption +
                                                "|An error occured during the verification of system devices!\n"));
        QCOMPARE(driver.icons, QList<QMessageBox::Icon>({QMessageBox::Critical}));
        QVERIFY(showsPicture(window->_devices->findChild<QLabel *>(QStringLiteral("_polarizator_status")),
                             statusPixmap(FlagError, FlagStyle::Panel)));
        QVERIFY(window->_Test_button->isEnabled());
        QVERIFY(!button("_start_measure")->isEnabled());

        // The cable is mended: the check passes and the calibration follows.
        rig->bench.disconnectedIds.clear();
        checkAndCalibrate();
        QVERIFY(showsPicture(window->_devices->findChild<QLabel *>(QStringLiteral("_polarizator_status")),
                             statusPixmap(FlagOk, FlagStyle::Panel)));
        QVERIFY(button("_start_measure")->isEnabled());
    }

    void viewfinderShowsTheStressedDiscLive()
    {
        checkAndCalibrate();
        disc::place(rig->bench);
        openTab(QStringLiteral("&Measure"));
        QPushButton *live = button("_button_live");
        QCOMPARE(live->text(), QStringLiteral("START &Viewfinder"));

        QTest::mouseClick(live, Qt::LeftButton);
        QCOMPARE(live->text(), QStringLiteral("STOP Viewfinder"));
        QVERIFY(!button("_start_measure")->isEnabled());
        // Frames arrive on the measurement view and both level bars rise, each with its percentage.
        QTRY_VERIFY(window->_image_measure->SourceImage().width() == 280 && window->_max_progress->Level() > 0.0 &&
                    window->_av_progress->Level() > 0.0);
        QTRY_COMPARE(window->_max_percent->text(), QStringLiteral("%1%").arg(int(window->_max_progress->Level())));
        QTRY_COMPARE(window->_av_percent->text(), QStringLiteral("%1%").arg(int(window->_av_progress->Level())));
        QVERIFY(window->_max_progress->Level() > window->_av_progress->Level());
        // The frame shows the disc's stress: its centre darker than the unstressed glass at the end of the
        // horizontal diameter.
        const QImage frame = window->_image_measure->SourceImage();
        const auto framePixel = [&frame](int x, int y) {
            return frame.pixelIndex(int(x * frame.width() / double(LogicalWidth)),
                                    int(y * frame.width() / double(LogicalWidth)));
        };
        QVERIFY2(framePixel(480, 384) + 5 < framePixel(170, 384),
                 qPrintable(QStringLiteral("%1 %2").arg(framePixel(480, 384)).arg(framePixel(170, 384))));

        QTest::mouseClick(live, Qt::LeftButton);
        QCOMPARE(live->text(), QStringLiteral("START &Viewfinder"));
        for (const char *start : {"_start_measure", "_start_measure_HQ", "_start_measure_fast", "_button_live"})
            QTRY_VERIFY(button(start)->isEnabled());
    }

    void measurementShowsTheDiscOnTheResultTab_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("width");
        QTest::newRow("Standard Measure") << "_start_measure" << 600;
        QTest::newRow("High Quality Measure") << "_start_measure_HQ" << 960;
        QTest::newRow("Fast Measure") << "_start_measure_fast" << 288;
    }
    void measurementShowsTheDiscOnTheResultTab()
    {
        QFETCH(QString, start);
        QFETCH(int, width);
        checkAndCalibrate();
        disc::place(rig->bench);
        openTab(QStringLiteral("&Measure"));
        measure(button(qPrintable(start)));

        openTab(QStringLiteral("&Result"));
        for (ResultDisplay *view : {window->_result_direction, window->_result_magnitude, window->_result_intensity})
            QCOMPARE(view->SourceImage().width(), width);
        const QDateTime measured =
            QDateTime::fromString(window->_measure_datetime_label->text(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVERIFY2(measured.isValid(), qPrintable(window->_measure_datetime_label->text()));
        QVERIFY(std::abs(measured.secsTo(QDateTime::currentDateTime())) < 3600);

        // The disc's pattern in the magnitude view: its known index at the centre and at half the radius on both
        // diameters, nothing outside.
        const QPoint centre{int(disc::centreX), int(disc::centreY)};
        const struct {
            QPoint point;
            int code;
        } known[] = {{centre, 41}, {QPoint(320, 384), 19}, {QPoint(480, 224), 55}, {QPoint(60, 60), 0}};
        for (const auto &k : known)
            QVERIFY2(showsCode(window->_result_magnitude, k.point, k.code),
                     qPrintable(QStringLiteral("%1,%2").arg(k.point.x()).arg(k.point.y())));

        // The unit chosen as the user does, then the pointer clicked onto the centre of the disc.
        chooseItem(window->_display_mode, QStringLiteral("Birefringent in nm"));
        QTest::mouseClick(window->_result_magnitude, Qt::LeftButton, {},
                          widgetPoint(window->_result_magnitude, centre));
        // The stress at the centre lies horizontally: counted from the vertical, 90 degrees, and in the default
        // reference mode a horizontal stress reads negative.
        const QString magnitude = window->magnitudeBox->ShownTitle();
        QVERIFY2(magnitude.endsWith(QStringLiteral(" nm")), qPrintable(magnitude));
        QVERIFY2(std::fabs(readNumber(magnitude) + 41 * nmPerIndex) <= 1.5 * nmPerIndex, qPrintable(magnitude));
        const QString direction = window->directionBox->ShownTitle();
        QVERIFY2(std::fabs(readNumber(direction) - 90.0) <= 1.5, qPrintable(direction));

        // "Save All" under a name of its own: the file holds the measured disc.
        const QString name = QStringLiteral("disc%1").arg(width);
        ModalDriver driver;
        driver.choose(work.filePath(name));
        QTest::mouseClick(button("_save_all"), Qt::LeftButton);
        QVERIFY(driver.done());
        QCOMPARE(window->_name->text(), name);
        MeasurementRecord saved;
        QString error;
        QVERIFY2(measurementfile::load(work.filePath(name + ".kvx"), &saved, &error), qPrintable(error));
        const QImage savedMagnitude = saved.images[2];
        QCOMPARE(savedMagnitude.width(), width);
        const int scaled = int(disc::centreX * width / LogicalWidth);
        QVERIFY(std::abs(savedMagnitude.pixelIndex(scaled, savedMagnitude.height() / 2) - 41) <= 1);
    }
};

QTEST_MAIN(ScenarioInstrumentTest)
#include "tst_scenario_instrument.moc"
