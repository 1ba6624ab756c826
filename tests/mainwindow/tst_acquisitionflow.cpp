// The acquisition workflow driven through the main window against the simulated instrument: device check,
// calibration and the set-up of the engine, the viewfinder, measurements and base images, and what the workers
// send back. The Init and Measure tabs are enabled by the tests (the program leaves them disabled).

#include "app/settings.h"
#include "forms/readoutgroupbox.h"
#include "instrument/measurement.h"
#include "instrument/panels/calibrationwdgt.h"
#include "instrument/panels/deviceswdgt.h"
#include "instrument/panels/smartfinder.h"
#include "instrument/workerevents.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/model/measurementfile.h"
#include "mainwindow/model/resultpagestate.h"
#include "mainwindow/resultpage.h"
#include "mainwindow/vindalo.h"
#include "results/result.h"
#include "results/views/resultdisplay.h"
#include "tests/support/benchinuse.h"
#include "tests/support/greyimage.h"
#include "tests/support/messagecapture.h"
#include "tests/support/modaldriver.h"
#include "tests/support/settingsfolder.h"
#include "tests/support/windowworkspace.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

using fixtures::writeFile;

namespace
{

// The engine's viewfinder direction is the degrees given, to the precision of its pi.
bool directionIs(Measurement *engine, double degrees)
{
    return std::fabs(engine->ViewfinderOffset() - degrees) < 1e-5;
}

const QString systemCaption = QStringLiteral("Korvex Advenced Birefringence Measurement System");
const QString errorText =
    QStringLiteral("An error was occured during the measurement!\nRecalibrate the system and restart the measurement!");

QByteArray paletteFile()
{
    QByteArray text =
        "vindalo\t1\t5\t13\t0\t\ndirstart\tdirend\tmagstart\tmagend\tintstart\tintend\tred\tgreen\tblue\t\n";
    for (int i = 0; i < 256; ++i)
        text += "0\t0\t0\t0\t0\t0\t0\t0\t0\t\n";
    return text;
}

int pixel(const QImage &image, int x, int y)
{
    return image.constScanLine(y)[x];
}

bool samePicture(const QPixmap &shown, const QPixmap &expected)
{
    return !shown.isNull() && shown.toImage() == expected.toImage();
}

// The same pixel codes, whatever colours the views give them.
bool sameCodes(const QImage &a, const QImage &b)
{
    if (a.isNull() || a.size() != b.size() || a.depth() != 8 || b.depth() != 8)
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width())) != 0)
            return false;
    return true;
}

// The number in a read-out title ("Direction - 60 °", "Magnitude - 71 nm"), or NaN.
double readNumber(const QString &title)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(" - (-?[0-9.]+)")).match(title);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

// Four quadrants of the sensor with their own retardance and axis (degrees).
const Retarder quadrants[4] = {{30.0, 60.0}, {20.0, 10.0}, {45.0, 120.0}, {25.0, 170.0}};
const QPoint quadrantCentres[4] = {{240, 192}, {720, 192}, {240, 576}, {720, 576}};

} // namespace

class AcquisitionFlowTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir work;
    vindalo *window = nullptr;
    std::unique_ptr<fixtures::BenchInUse> rig;

    void makeWindow()
    {
        delete window;
        window = fixtures::openWindow();
        window->_tab->setTabEnabled(0, true);
        window->_tab->setTabEnabled(1, true);
        window->_tab->setCurrentWidget(window->_tab_measure);
    }

    QList<QPushButton *> workflowButtons() const
    {
        return {window->_calibration_button, window->_Test_button,        window->_button_live,  window->_rebase_images,
                window->_start_measure_HQ,   window->_start_measure_fast, window->_start_measure};
    }

    // "1" for each enabled workflow button in their order, then the same for tensile, compressive and the
    // measuring-line box.
    QString enabledMap() const
    {
        QString map;
        for (QPushButton *button : workflowButtons())
            map += button->isEnabled() ? '1' : '0';
        map += ' ';
        for (QAbstractButton *control :
             std::initializer_list<QAbstractButton *>{window->_pulling, window->_pressing, window->_set_alfabase})
            map += control->isEnabled() ? '1' : '0';
        return map;
    }

    // The whole road from the device check: a clean check leads to the calibration (only the base images with the
    // bench as built) and to the set-up of the engine.
    void calibrate()
    {
        window->_devices->Initialization();
        QCOMPARE(window->_devices->status(), 0);
        QVERIFY(window->MeasurementWorker()->IsInitialised());
        QCoreApplication::processEvents();
    }

    // Answers the measurement's box and waits until the run has ended.
    void measure(QPushButton *start, ModalDriver &driver)
    {
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(driver.done());
        QTRY_VERIFY(start->isEnabled());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        QDir::setCurrent(work.path());
        QDir().mkdir("palettes");
        for (const char *name : {"palettes/black.pal", "palettes/step4_7_10.pal"})
            QVERIFY(writeFile(name, paletteFile()));
        vindalo::SetCrashLogPath(work.filePath("lastcrash.log"));
    }

    // Every case: a settings store of defaults, the bench as built (circular light, so the calibration needs only
    // the base images), waits that return at once and a window of its own.
    void init()
    {
        fixtures::SettingsFolder::redirect(work.filePath("config"));
        QFile::remove(settings().FileName());
        settings() = Settings();
        rig = std::make_unique<fixtures::BenchInUse>();
        rig->bench.autoShutterTarget = 50.0;
        makeWindow();
    }

    void cleanup()
    {
        delete window;
        window = nullptr;
        rig.reset();
    }

    void wholeRoadFromTheDeviceCheckToTheResults()
    {
        // Read-outs in nanometres, directions as measured from the vertical.
        settings().SetDisplayMode(1);
        settings().SetReferenceMode(2);
        makeWindow();
        QSignalSpy baseImages(window->_calibration, &CalibrationWdgt::signalSetMeasurementBaseImages);
        QCOMPARE(enabledMap(), QStringLiteral("1100000 000")); // as the form makes them
        calibrate();
        QCOMPARE(baseImages.size(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(baseImages[i][1].toInt(), i);
        QCOMPARE(window->_image_live->pixmap().width(), 880);
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));

        rig->bench.object = [](int x, int y) { return quadrants[(y >= 384 ? 2 : 0) + (x >= 480 ? 1 : 0)]; };
        rig->bench.SceneChanged();
        ModalDriver driver;
        driver.answer("Ok");
        measure(window->_start_measure, driver);

        QCOMPARE(driver.seen, QStringList({"box:" + systemCaption + "|measurement finished"}));
        QCOMPARE(driver.icons, QList<QMessageBox::Icon>({QMessageBox::Information}));
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));
        // The five results in the model, and the views showing them.
        for (int type : {ImageMagnitude, ImageMagnitudeError, ImageDirection, ImageDirectionError, ImageIntensity})
            QCOMPARE(window->ResultWorker()->GetImage(type).size(), QSize(600, 480));
        QVERIFY(sameCodes(window->_result_direction->SourceImage(), window->ResultWorker()->GetImage(ImageDirection)));
        QVERIFY(sameCodes(window->_result_magnitude->SourceImage(), window->ResultWorker()->GetImage(ImageMagnitude)));
        QVERIFY(sameCodes(window->_result_intensity->SourceImage(), window->ResultWorker()->GetImage(ImageIntensity)));
        QVERIFY(!window->_result_direction->ShownImage().isNull());
        // Thumbnails and the intensity on the measurement view, 240 wide.
        for (QLabel *thumbnail : {window->_image_direction, window->_image_magnitude, window->_image_directionerror,
                                  window->_image_magnitudeerror})
            QCOMPARE(thumbnail->pixmap().width(), 240);
        QCOMPARE(window->_image_measure->SourceImage().width(), 240);
        // The date of the measurement.
        QVERIFY(window->Page().MeasureDateTime().isValid());
        QVERIFY(std::abs(window->Page().MeasureDateTime().secsTo(QDateTime::currentDateTime())) < 60);
        QCOMPARE(window->_measure_datetime_label->text(),
                 window->Page().MeasureDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));

        // The object's known direction and magnitude at the quadrants' centres. With circular light of this
        // handedness the direction reads as the axis, turned by where the calibration left the analyser.
        const double analyser = rig->bench.AngleDeg('1', rig->bench.analizatorZero);
        const double shift = rig->bench.Handedness() > 0 ? 0.0 : 90.0;
        for (int q = 0; q < 4; ++q) {
            window->slotSetPointer(quadrantCentres[q].x(), quadrantCentres[q].y());
            const double expectedDirection = std::fmod(quadrants[q].axis + shift - analyser + 720.0, 180.0);
            const double direction = readNumber(window->directionBox->ShownTitle());
            const double turn = std::fabs(direction - expectedDirection);
            QVERIFY2(std::min(turn, 180.0 - turn) <= 1.5,
                     qPrintable(QStringLiteral("quadrant %1: %2").arg(q).arg(window->directionBox->ShownTitle())));
            // One magnitude index is 1/360 of the light's 625 nm; the bench's retardance gives 1.38 indexes a
            // degree. The calibration exposes for a quarter of the camera's range, where the grey steps of the
            // frames make a few indexes.
            const double expectedNm = int(quadrants[q].retardance * 1.38) * 625.0 / 360.0;
            const double nm = readNumber(window->magnitudeBox->ShownTitle());
            QVERIFY2(std::fabs(nm - expectedNm) <= 3 * 625.0 / 360.0 + 0.5,
                     qPrintable(QStringLiteral("quadrant %1: %2").arg(q).arg(window->magnitudeBox->ShownTitle())));
        }
    }

    void startButtonsMeasureAtTheirWidths_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("width");
        QTest::newRow("standard") << "_start_measure" << 600;
        QTest::newRow("high quality") << "_start_measure_HQ" << 960;
        QTest::newRow("fast") << "_start_measure_fast" << 288;
    }
    void startButtonsMeasureAtTheirWidths()
    {
        QFETCH(QString, button);
        QFETCH(int, width);
        calibrate();
        window->_name->setText(QStringLiteral("disc.kvx"));
        rig->sleeper.clear();
        // The selection of the result views is kept (the stored choice): the end of the run clears nothing.
        QSignalSpy selectionCleared(window->_result_direction, &ResultDisplay::signalRightButtonReleased);
        // What the operator could reach while the engine works.
        QStringList duringRun;
        connect(window->MeasurementWorker(), &Measurement::signalSetResultImage, this,
                [&] { duringRun << enabledMap(); });
        ModalDriver driver;
        driver.answer("Ok");
        measure(window->findChild<QPushButton *>(button), driver);

        QCOMPARE(window->ResultWorker()->GetImage(ImageDirection).width(), width);
        QVERIFY(!duringRun.isEmpty());
        QCOMPARE(duringRun.filter(QStringLiteral("1")), QStringList());
        // The viewfinder was stopped (and waited for) although it was not running.
        QCOMPARE(rig->sleeper.waits(), QList<int>({3000}));
        QCOMPARE(window->_name->text(), QStringLiteral("unnamed"));
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));
        QCOMPARE(window->_button_live->text(), QStringLiteral("START &Viewfinder"));
        QCOMPARE(selectionCleared.size(), 0);
    }

    void viewfinderSwitchesOnAndOff()
    {
        settings().SetKeepROINewMeasurement(false);
        window->slotInitMeasurement();
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));
        // Each end of a run clears the direction view's selection once.
        QSignalSpy endsOfRuns(window->_result_direction, &ResultDisplay::signalRightButtonReleased);

        QTest::mouseClick(window->_button_live, Qt::LeftButton);
        QCOMPARE(window->_button_live->text(), QStringLiteral("STOP Viewfinder"));
        QCOMPARE(window->_button_live->palette().color(QPalette::Button), QColor(0xEE, 0, 0));
        QCOMPARE(enabledMap(), QStringLiteral("0010000 111"));
        QVERIFY(window->_image_measure->MidButtonLineEnabled());
        QCOMPARE(rig->sleeper.waits(), QList<int>({3000}));
        // Frames on the measurement view and both level bars moving, with their percentages.
        QTRY_VERIFY(window->_max_progress->Level() > 10.0 && window->_av_progress->Level() > 10.0);
        QCOMPARE(window->_image_measure->SourceImage().width(), 280);
        QCOMPARE(window->_max_percent->text(), QStringLiteral("%1%").arg(int(window->_max_progress->Level())));
        QCOMPARE(window->_av_percent->text(), QStringLiteral("%1%").arg(int(window->_av_progress->Level())));
        // A horizontal measuring line drawn with the middle button turns the viewfinder direction to 90 degrees.
        QTest::mousePress(window->_image_measure, Qt::MiddleButton, {}, QPoint(100, 100));
        QTest::mouseRelease(window->_image_measure, Qt::MiddleButton, {}, QPoint(300, 100));
        QVERIFY(directionIs(window->MeasurementWorker(), 90.0));

        QTest::mouseClick(window->_button_live, Qt::LeftButton);
        QCOMPARE(window->_button_live->text(), QStringLiteral("START &Viewfinder"));
        QCOMPARE(window->_button_live->palette().color(QPalette::Button), QColor(0, 0x8B, 0));
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));
        QVERIFY(!window->_image_measure->MidButtonLineEnabled());
        QCOMPARE(rig->sleeper.waits(), QList<int>({3000, 3000}));
        QVERIFY(window->MeasurementWorker()->wait(5000));
        QTRY_COMPARE(endsOfRuns.size(), 1);
        const int grabs = rig->bench.Count(QStringLiteral("Grab"));
        // With the viewfinder off a middle-button drag draws nothing and turns nothing.
        QTest::mousePress(window->_image_measure, Qt::MiddleButton, {}, QPoint(100, 100));
        QTest::mouseRelease(window->_image_measure, Qt::MiddleButton, {}, QPoint(100, 300));
        QVERIFY(directionIs(window->MeasurementWorker(), 90.0));
        QVERIFY(!window->MeasurementWorker()->isRunning());
        QCoreApplication::processEvents();
        QCOMPARE(endsOfRuns.size(), 1);
        QCOMPARE(rig->bench.Count(QStringLiteral("Grab")), grabs);
    }

    // Switched on again while the viewfinder before it is past its last pass but, with slow rotators, not yet ended.
    // When it ends while the switch waits, the new viewfinder runs, and the old one's end arriving afterwards leaves
    // the buttons as the running viewfinder has them. When it has not ended by the time the switch has waited, no
    // viewfinder runs, and the window says so rather than show it running.
    void viewfinderSwitchedOnAgainWhileTheLastPassEnds_data()
    {
        QTest::addColumn<bool>("endsInTime");
        QTest::newRow("ends while the switch waits") << true;
        QTest::newRow("has not ended when the switch has waited") << false;
    }
    void viewfinderSwitchedOnAgainWhileTheLastPassEnds()
    {
        QFETCH(bool, endsInTime);
        window->slotInitMeasurement();
        Measurement *engine = window->MeasurementWorker();
        const QThread *application = QCoreApplication::instance()->thread();
        QSemaphore pastTheLoop;
        QSemaphore hold;
        std::atomic<bool> holdAtTheEnd{false};
        // Once asked to, holds the viewfinder's thread at the exit trace of its run until released.
        const fixtures::MessageCapture hook([&](const QString &line) {
            if (QThread::currentThread() != application && line.endsWith(QLatin1String("FUNC run end")) &&
                holdAtTheEnd.exchange(false)) {
                pastTheLoop.release();
                hold.acquire();
            }
        });
        // However the case ends, the thread has ended before the hook goes.
        const auto stopped = qScopeGuard([&] {
            hold.release();
            engine->Finish();
        });
        QTest::mouseClick(window->_button_live, Qt::LeftButton);
        QTRY_VERIFY(rig->bench.Count(QStringLiteral("Grab")) >= 2);
        holdAtTheEnd = true;
        QTest::mouseClick(window->_button_live, Qt::LeftButton);
        pastTheLoop.acquire();
        rig->bench.ClearLog();

        // Straight from the slot, so that nothing delivers the old viewfinder's end before the switch.
        std::thread slowEnd;
        if (endsInTime)
            slowEnd = std::thread([&] {
                QThread::msleep(100);
                hold.release();
            });
        window->slotLiveImage();
        if (endsInTime)
            slowEnd.join();
        else
            hold.release();
        if (endsInTime) {
            QVERIFY(engine->IsLive());
            QTRY_VERIFY(rig->bench.Count(QStringLiteral("Grab")) >= 2);
            // The old viewfinder's thread had ended before the new one started: its end is posted, and told now.
            QCoreApplication::processEvents();
            QCOMPARE(window->_button_live->text(), QStringLiteral("STOP Viewfinder"));
            QCOMPARE(enabledMap(), QStringLiteral("0010000 111"));
            QTest::mouseClick(window->_button_live, Qt::LeftButton);
            QVERIFY(engine->wait(5000));
            return;
        }
        QVERIFY(engine->wait(5000));
        QVERIFY(!engine->IsLive());
        QCOMPARE(window->_button_live->text(), QStringLiteral("START &Viewfinder"));
        QCOMPARE(window->_button_live->palette().color(QPalette::Button), QColor(0, 0x8B, 0));
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));
        QVERIFY(!window->_image_measure->MidButtonLineEnabled());
        QCOMPARE(rig->bench.Count(QStringLiteral("Grab")), 0);

        // The next click starts the viewfinder.
        QTest::mouseClick(window->_button_live, Qt::LeftButton);
        QCOMPARE(window->_button_live->text(), QStringLiteral("STOP Viewfinder"));
        QTRY_VERIFY(rig->bench.Count(QStringLiteral("Grab")) >= 2);
        QTest::mouseClick(window->_button_live, Qt::LeftButton);
        QVERIFY(engine->wait(5000));
    }

    // Stopping the viewfinder for a measurement leaves the end of its loop to arrive in the middle of the
    // measurement: it must not give the operator the buttons back while the engine still works.
    void measurementStartedWhileTheViewfinderRuns()
    {
        settings().SetKeepROINewMeasurement(false);
        calibrate();
        QSignalSpy endsOfRuns(window->_result_direction, &ResultDisplay::signalRightButtonReleased);
        QSignalSpy finishes(window->MeasurementWorker(), &Measurement::signalFinish);
        QTest::mouseClick(window->_button_live, Qt::LeftButton);
        QTRY_VERIFY(window->_max_progress->Level() > 0.0);

        QStringList duringRun;
        int finishesBeforeResults = -1;
        connect(window->MeasurementWorker(), &Measurement::signalSetResultImage, this, [&] {
            duringRun << enabledMap();
            if (finishesBeforeResults < 0)
                finishesBeforeResults = int(finishes.size());
        });
        ModalDriver driver;
        driver.answer("Ok");
        // From the slot: the start buttons are disabled while the viewfinder runs.
        window->slotStartMeasurement();
        QVERIFY(driver.done());
        QTRY_VERIFY(window->_start_measure->isEnabled());

        QCOMPARE(finishesBeforeResults, 0); // the viewfinder's end, arriving while the measurement ran, is not told
        QVERIFY(!duringRun.isEmpty());
        QCOMPARE(duringRun.filter(QStringLiteral("1")), QStringList());
        QCOMPARE(driver.seen, QStringList({"box:" + systemCaption + "|measurement finished"}));
        QCOMPARE(window->ResultWorker()->GetImage(ImageDirection).width(), 600);
        QCOMPARE(finishes.size(), 1);
        QCOMPARE(endsOfRuns.size(), 1);
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));
        QCOMPARE(window->_button_live->text(), QStringLiteral("START &Viewfinder"));
    }

    void failedDeviceCheckOffersTestAgain_data()
    {
        QTest::addColumn<bool>("polariserMissing");
        QTest::addColumn<int>("status");
        QTest::newRow("error: the polariser does not answer") << true << 1;
        QTest::newRow("warning: the camera's grab warns") << false << 2;
    }
    void failedDeviceCheckOffersTestAgain()
    {
        QFETCH(bool, polariserMissing);
        if (polariserMissing)
            rig->bench.disconnectedIds.insert('0');
        else
            rig->bench.FailAt(QStringLiteral("Grab"), 0, 2);
        window->SetAllEnabled(false);
        window->_devices->Initialization();
        QTEST(window->_devices->status(), "status");
        QCOMPARE(enabledMap(), QStringLiteral("0100000 000"));
        QVERIFY(!window->_calibration->fastCheckDone());
        QVERIFY(!window->MeasurementWorker()->IsInitialised());

        // The operator mends the cable and tests again: the check passes and the calibration follows.
        rig->bench.disconnectedIds.clear();
        window->_Test_button->click();
        QCOMPARE(window->_devices->status(), 0);
        QVERIFY(window->_calibration->fastCheckDone());
        QVERIFY(window->MeasurementWorker()->IsInitialised());
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));
    }

    // "Test again" after a calibration gives up the engine's devices first: when the check then fails, the engine
    // has nothing to show, record or measure with, and only the check is offered again.
    void failedCheckAfterACalibrationOffersOnlyTestAgain_data()
    {
        QTest::addColumn<bool>("polariserMissing");
        QTest::newRow("the polariser does not answer") << true;
        QTest::newRow("the camera's grab warns") << false;
    }
    void failedCheckAfterACalibrationOffersOnlyTestAgain()
    {
        QFETCH(bool, polariserMissing);
        calibrate();
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));
        if (polariserMissing)
            rig->bench.disconnectedIds.insert('0');
        else
            rig->bench.FailAt(QStringLiteral("Grab"), rig->bench.Count(QStringLiteral("Grab")), 2);
        window->_Test_button->click();
        QVERIFY(window->_devices->status() != 0);
        QVERIFY(!window->MeasurementWorker()->IsInitialised());
        QCOMPARE(enabledMap(), QStringLiteral("0100000 000"));
    }

    void initialisationOfTheEngine_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("ok") << "" << QStringList() << "1111111 000";
        QTest::newRow("camera warns") << "Init" << QStringList() << "1111111 000";
        QTest::newRow("analyser missing")
            << "analyser" << QStringList({"box:" + systemCaption + "|Cannot initialize measurement!"}) << "1100000 000";
    }
    void initialisationOfTheEngine()
    {
        QFETCH(QString, failure);
        if (failure == QLatin1String("analyser"))
            rig->bench.disconnectedIds.insert('1');
        else if (!failure.isEmpty())
            rig->bench.FailAt(failure, 0, 2);
        ModalDriver driver;
        driver.answer("Ok");
        window->slotInitMeasurement();
        QTEST(driver.seen, "boxes");
        if (!driver.icons.isEmpty())
            QCOMPARE(driver.icons, QList<QMessageBox::Icon>({QMessageBox::Critical}));
        QTEST(enabledMap(), "enabled");
    }

    void recalibration_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel") << "Cancel";
        QTest::newRow("ok") << "Ok";
    }
    void recalibration()
    {
        QFETCH(QString, answer);
        calibrate();
        QSignalSpy baseImages(window->_calibration, &CalibrationWdgt::signalSetMeasurementBaseImages);
        QStringList steps;
        {
            // The rotators made and released, and the calibration panel's own steps, in order.
            const fixtures::MessageCapture capture([&steps](const QString &line) {
                if (line.endsWith(QLatin1String("CONSTRUCTOR Izator")))
                    steps << QStringLiteral("make rotator");
                else if (line.endsWith(QLatin1String("DESTRUCTOR Izator")))
                    steps << QStringLiteral("release rotator");
                else if (line.contains(QLatin1String("calibrationwdgt.cpp")) &&
                         QRegularExpression(QStringLiteral("FUNC (clearFastCheck|Initialization|Finish)$"))
                             .match(line)
                             .hasMatch())
                    steps << line.section(QStringLiteral("FUNC "), 1);
            });
            ModalDriver driver;
            driver.answer(answer);
            window->_calibration_button->click();
            QCOMPARE(driver.seen,
                     QStringList({"box:" + systemCaption + "|Make sure, that object is not in the measurement path!"}));
            QCOMPARE(driver.icons, QList<QMessageBox::Icon>({QMessageBox::Information}));
        }
        QVERIFY(window->MeasurementWorker()->IsInitialised());
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));
        if (answer == QLatin1String("Cancel")) {
            QCOMPARE(steps, QStringList());
            QCOMPARE(baseImages.size(), 0);
            return;
        }
        // The engine gives up its two rotators before the panel makes its own, and makes new ones after the
        // panel has released them; the fast check of the first calibration is not repeated.
        QCOMPARE(steps.mid(0, 3), QStringList({"release rotator", "release rotator", "Initialization"}));
        QCOMPARE(steps.mid(steps.size() - 3), QStringList({"Finish", "make rotator", "make rotator"}));
        QVERIFY(!steps.contains(QStringLiteral("clearFastCheck")));
        QCOMPARE(baseImages.size(), 6);
    }

    // Escape stops the workers: a viewfinder so ended shows as off, and its switch starts it again.
    void escapeWhileTheViewfinderRuns()
    {
        calibrate();
        QTest::mouseClick(window->_button_live, Qt::LeftButton);
        QTRY_VERIFY(window->_max_progress->Level() > 0.0);
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->MeasurementWorker()->IsLive());
        QTRY_COMPARE(window->_button_live->text(), QStringLiteral("START &Viewfinder"));
        QCOMPARE(window->_button_live->palette().color(QPalette::Button), QColor(0, 0x8B, 0));
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));
        QVERIFY(!window->_image_measure->MidButtonLineEnabled());

        window->slotInitMeasurement();
        QTest::mouseClick(window->_button_live, Qt::LeftButton);
        QCOMPARE(window->_button_live->text(), QStringLiteral("STOP Viewfinder"));
        QVERIFY(window->MeasurementWorker()->IsLive());
        QTest::mouseClick(window->_button_live, Qt::LeftButton);
        QVERIFY(window->MeasurementWorker()->wait(5000));
    }

    // A file loaded from the Result tab while a measurement runs: the results that then arrive are the measurement's,
    // and no file's name is shown with them.
    void fileLoadedWhileAMeasurementRuns()
    {
        calibrate();
        const QString file = work.filePath(QStringLiteral("disc.kvx"));
        QVERIFY(measurementfile::save(file, fixtures::discRecord(96, 72), ResultFileAll, nullptr));
        bool loaded = false;
        connect(window->MeasurementWorker(), &Measurement::signalSetFlag, this, [&](char letter) {
            if (letter == CheckGettingImages && !loaded) {
                loaded = true;
                window->Load(file, ResultFileAll);
                QCOMPARE(window->_name->text(), QStringLiteral("disc"));
            }
        });
        ModalDriver driver;
        driver.answer("Ok");
        measure(window->_start_measure, driver);
        QVERIFY(loaded);
        QCOMPARE(window->ResultWorker()->GetImage(ImageDirection).width(), 600);
        QCOMPARE(window->_name->text(), QStringLiteral("unnamed"));
    }

    // A measurement after a file of another objective zoom is shown in the instrument's field of view: its lengths
    // and areas, on screen and in the file it is saved to, are not those of the file's optics.
    void measurementAfterAFileOfAnotherObjectiveZoom()
    {
        calibrate();
        MeasurementRecord record = fixtures::discRecord(96, 72);
        record.objectiveZoom = 20;
        const QString file = work.filePath(QStringLiteral("zoomed.kvx"));
        QVERIFY(measurementfile::save(file, record, ResultFileAll, nullptr));
        window->Load(file, ResultFileAll);
        QCOMPARE(window->Page().State().ObjectiveZoom(), 20);
        ModalDriver driver;
        driver.answer("Ok");
        measure(window->_start_measure, driver);
        QCOMPARE(window->Page().State().ObjectiveZoom(), 10);
        QCOMPARE(window->Page().State().FieldOfView(), QSize(35, 28));
    }

    // A file opened between two measurements at one width: the second measurement's intensity is read against the
    // reference of its own base images, not against what the file brought. Base images that were too bright in one
    // corner make the intensity there unreadable, also when the object dims that corner for the measurement.
    void measurementAfterAFileWasOpenedUsesItsOwnReference()
    {
        rig->bench.source = [](int x, int y) { return x < 240 && y < 192 ? 5000.0 : 200.0; };
        calibrate();
        rig->bench.source = [](int, int) { return 200.0; };
        rig->bench.SceneChanged();
        ModalDriver driver;
        driver.answer("Ok");
        measure(window->_start_measure, driver);
        const auto readings = [this] {
            QStringList shown;
            for (const QPoint p : {QPoint(100, 100), QPoint(700, 500)}) {
                window->slotSetPointer(p.x(), p.y());
                shown << window->intensityBox->ShownTitle();
            }
            return shown;
        };
        const QStringList measured = readings();
        QVERIFY2(measured[0] != measured[1], qPrintable(measured.join(" | ")));

        const QString file = work.filePath(QStringLiteral("disc.kvx"));
        QVERIFY(measurementfile::save(file, fixtures::discRecord(600, 480), ResultFileAll, nullptr));
        window->Load(file, ResultFileAll);
        ModalDriver again;
        again.answer("Ok");
        measure(window->_start_measure, again);
        QCOMPARE(readings(), measured);
    }

    // Escape during the device check: the check ends, and no calibration follows it.
    void escapeInTheMiddleOfTheDeviceCheck()
    {
        calibrate();
        window->_Test_button->show();
        const int stepsBefore = rig->bench.Count(QStringLiteral("Step"));
        const int exposuresBefore = rig->bench.Count(QStringLiteral("AutoShutter"));
        bool pressed = false;
        QTimer escape;
        connect(&escape, &QTimer::timeout, this, [&] {
            if (!pressed && rig->bench.Count(QStringLiteral("Step")) > stepsBefore) {
                pressed = true;
                QTest::keyClick(window, Qt::Key_Escape);
            }
        });
        escape.start(0);
        QTest::mouseClick(window->_Test_button, Qt::LeftButton);
        escape.stop();
        QVERIFY(pressed);
        QCOMPARE(rig->bench.Count(QStringLiteral("AutoShutter")), exposuresBefore);
        QVERIFY(!window->MeasurementWorker()->IsInitialised());
        QCOMPARE(enabledMap(), QStringLiteral("0100000 000"));

        // The next check leads on to the calibration again.
        window->_Test_button->click();
        QVERIFY(window->MeasurementWorker()->IsInitialised());
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));
    }

    // Escape in the middle of a calibration stops it with the filters anywhere: the engine is not set up on them, only
    // a new calibration or check is offered, and a measurement says it cannot measure.
    void escapeInTheMiddleOfACalibration_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("recalibration") << "_calibration_button" << QStringList({"Ok"});
        QTest::newRow("calibration after the device check") << "_Test_button" << QStringList();
    }
    void escapeInTheMiddleOfACalibration()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, answers);
        calibrate();
        QPushButton *start = window->findChild<QPushButton *>(button);
        start->show();
        const int grabsBefore = rig->bench.Count(QStringLiteral("Grab"));
        bool pressed = false;
        QTimer escape;
        connect(&escape, &QTimer::timeout, this, [&] {
            if (!pressed && rig->bench.Count(QStringLiteral("Grab")) > grabsBefore + 10) {
                pressed = true;
                QTest::keyClick(window, Qt::Key_Escape);
            }
        });
        escape.start(0);
        {
            ModalDriver driver;
            for (const QString &answer : answers)
                driver.answer(answer);
            QTest::mouseClick(start, Qt::LeftButton);
            QVERIFY(driver.done());
        }
        escape.stop();
        QVERIFY(pressed);
        QVERIFY(window->_calibration->wasStopped());
        QVERIFY(!window->MeasurementWorker()->IsInitialised());
        QCOMPARE(enabledMap(), QStringLiteral("1100000 000"));

        ModalDriver driver;
        driver.answer("Ok");
        window->slotStartMeasurement();
        QCOMPARE(driver.seen, QStringList({"box:" + systemCaption + "|" + errorText}));
    }

    void escapeStopsTheWorkersAndALaterMeasurementSaysSo()
    {
        calibrate();
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(window->isVisible());
        QVERIFY(!window->MeasurementWorker()->IsInitialised());
        rig->bench.ClearLog();

        ModalDriver driver;
        driver.answer("Ok");
        measure(window->_start_measure, driver);
        QCOMPARE(driver.seen, QStringList({"box:" + systemCaption + "|" + errorText}));
        QCOMPARE(driver.icons, QList<QMessageBox::Icon>({QMessageBox::Critical}));
        // Refused before any step: no device was called, and the gathering of images never began.
        QCOMPARE(rig->bench.CallLines(), QStringList());
        QVERIFY(samePicture(window->_gettingimages_status->pixmap(), statusPixmap(FlagIdle, FlagStyle::Measurement)));
        QCOMPARE(enabledMap(), QStringLiteral("1111111 000"));
    }

    void placeholderDevicesEndInTheErrorBox()
    {
        setDeviceDriverFactory(nullptr); // the program's own device layer
        const QImage earlier = fixtures::greyImage(96, 72, 77);
        for (ResultDisplay *view :
             {window->_result_direction, window->_result_magnitude, window->_result_intensity, window->_result_user})
            view->SetImage(earlier);
        window->ResultWorker()->SetImage(earlier, ImageDirection);
        ModalDriver driver;
        driver.answer("Ok");
        window->slotStartMeasurement();
        QCOMPARE(driver.seen, QStringList({"box:" + systemCaption + "|" + errorText}));
        QCOMPARE(driver.icons, QList<QMessageBox::Icon>({QMessageBox::Critical}));
        QTRY_COMPARE(enabledMap(), QStringLiteral("1111111 000"));
        for (ResultDisplay *view :
             {window->_result_direction, window->_result_magnitude, window->_result_intensity, window->_result_user})
            QVERIFY(sameCodes(view->SourceImage(), fixtures::greyImage(96, 72, 0)));
        for (QLabel *thumbnail : {window->_image_direction, window->_image_magnitude, window->_image_directionerror,
                                  window->_image_magnitudeerror})
            QVERIFY(samePicture(thumbnail->pixmap(), dialogs::windowLogo()));
        // The result model keeps what it held.
        QCOMPARE(window->ResultWorker()->GetImage(ImageDirection), earlier);
    }

    void newBaseImages_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("enabledAfter");
        const QString first = "box:Vindalo|Please make sure that no object is in the measurement path except for the "
                              "immersion.";
        const QString second = QStringLiteral("box:Vindalo|Base images have been recorded.");
        QTest::newRow("recorded") << "initialised" << QStringList({first, second}) << "ok"
                                  << "1111111 000";
        QTest::newRow("engine not set up") << "" << QStringList({first}) << "error"
                                           << "1111111 000";
        QTest::newRow("viewfinder runs") << "live" << QStringList({first}) << ""
                                         << "0010000 111";
    }
    void newBaseImages()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, boxes);
        QFETCH(QString, flag);
        const bool live = state == QLatin1String("live");
        if (!state.isEmpty())
            window->slotInitMeasurement();
        if (live)
            window->slotLiveImage();
        QStringList duringRecording;
        connect(window->MeasurementWorker(), &Measurement::signalSetFlag, this, [&](char letter) {
            if (letter == CheckNewBaseImages)
                duringRecording << enabledMap();
        });
        ModalDriver driver;
        for (int i = 0; i < boxes.size(); ++i)
            driver.answer("Ok");
        // From the slot: while the viewfinder runs the button is disabled.
        window->slotNewBaseImages();
        QCOMPARE(driver.seen, boxes);
        QFETCH(QString, enabledAfter);
        QTRY_COMPARE(enabledMap(), enabledAfter);
        if (flag.isEmpty()) {
            QCOMPARE(duringRecording, QStringList());
        } else {
            // Busy and the outcome, both while the buttons were held back.
            QCOMPARE(duringRecording, QStringList({"0000000 000", "0000000 000"}));
            const StatusFlag shown = flag == QLatin1String("ok") ? FlagOk : FlagError;
            QVERIFY(samePicture(window->_newbaseimages_status->pixmap(), statusPixmap(shown, FlagStyle::Measurement)));
        }
        if (live)
            window->slotLiveImage();
    }

    void measuringLineSetsTheViewfinderDirection()
    {
        window->slotInitMeasurement();
        window->_set_alfabase->setChecked(false);
        QVERIFY(directionIs(window->MeasurementWorker(), 0.0));
        QVERIFY(!window->_image_measure->ShowMeasuringLine());

        // Drawn while "Respect to line" is off, the line is only remembered.
        window->slotMeasureLine(QPoint(100, 100), QPoint(200, 200));
        QVERIFY(directionIs(window->MeasurementWorker(), 0.0));
        window->_set_alfabase->setChecked(true);
        QVERIFY(directionIs(window->MeasurementWorker(), 135.0));
        QVERIFY(window->_image_measure->ShowMeasuringLine());
        // While it is on, each new line is sent.
        window->slotMeasureLine(QPoint(100, 200), QPoint(100, 100));
        QVERIFY(directionIs(window->MeasurementWorker(), 0.0));
        window->slotMeasureLine(QPoint(100, 100), QPoint(300, 100));
        QVERIFY(directionIs(window->MeasurementWorker(), 90.0));
        // Off: the direction goes back to 0 and the view to its centre line.
        window->_set_alfabase->setChecked(false);
        QVERIFY(directionIs(window->MeasurementWorker(), 0.0));
        QVERIFY(!window->_image_measure->ShowMeasuringLine());
        QCOMPARE(rig->bench.Steps('1') % 500, 0); // the analyser back at rest, modulo half a turn
    }

    void measuringRectangleLimitsTheMeasurement_data()
    {
        QTest::addColumn<bool>("roiWhenDrawn");
        QTest::addColumn<bool>("roiWhenMeasured");
        QTest::newRow("drawn and measured with the region on") << true << true;
        QTest::newRow("drawn with the region off, then on") << false << true;
        QTest::newRow("region switched off after drawing") << true << false;
        QTest::newRow("region off throughout") << false << false;
    }
    void measuringRectangleLimitsTheMeasurement()
    {
        QFETCH(bool, roiWhenDrawn);
        QFETCH(bool, roiWhenMeasured);
        calibrate();
        rig->bench.object = [](int, int) { return Retarder{30.0, 60.0}; };
        rig->bench.SceneChanged();
        window->_measure_roi->setChecked(roiWhenDrawn);
        // Dragged from bottom right to top left.
        window->slotMeasureRect(QRect(QPoint(500, 400), QPoint(100, 50)));
        window->_measure_roi->setChecked(roiWhenMeasured);
        ModalDriver driver;
        driver.answer("Ok");
        measure(window->_start_measure_HQ, driver);

        const QImage magnitude = window->ResultWorker()->GetImage(ImageMagnitude);
        QCOMPARE(magnitude.width(), 960);
        QVERIFY(std::abs(pixel(magnitude, 300, 200) - 41) <= 1);
        // Outside the region nothing was measured: no light there, which the model codes as too dark.
        for (const QPoint p : {QPoint(50, 20), QPoint(600, 200), QPoint(300, 500)}) {
            const int v = pixel(magnitude, p.x(), p.y());
            QVERIFY2(roiWhenMeasured ? v == 254 : std::abs(v - 41) <= 1,
                     qPrintable(QStringLiteral("%1,%2: %3").arg(p.x()).arg(p.y()).arg(v)));
        }
    }

    void tensileAndCompressiveTurnTheAnalyser_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("turns");
        QTest::newRow("to compressive and back") << QStringList({"_pressing", "_pulling"}) << 2;
        QTest::newRow("tensile already on") << QStringList({"_pulling"}) << 0;
        QTest::newRow("compressive twice") << QStringList({"_pressing", "_pressing"}) << 1;
    }
    void tensileAndCompressiveTurnTheAnalyser()
    {
        QFETCH(QStringList, clicks);
        window->slotInitMeasurement();
        window->_pulling->setEnabled(true);
        window->_pressing->setEnabled(true);
        rig->bench.ClearLog();
        for (const QString &name : clicks)
            QTest::mouseClick(window->findChild<QRadioButton *>(name), Qt::LeftButton);
        QTEST(int(rig->bench.CallLines(QStringLiteral("Step")).filter(QStringLiteral("1:Step(-250)")).size()), "turns");
    }

    void workerPicturesReachTheirViews_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("target");
        QTest::newRow("camera") << 0 << "_image_live";
        QTest::newRow("viewfinder") << 1 << "_image_measure";
        QTest::newRow("magnitude") << 2 << "_image_magnitude";
        QTest::newRow("magnitude error") << 3 << "_image_magnitudeerror";
        QTest::newRow("direction") << 4 << "_image_direction";
        QTest::newRow("direction error") << 5 << "_image_directionerror";
        QTest::newRow("intensity") << 6 << "_image_measure";
        QTest::newRow("beyond the screens") << 7 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void workerPicturesReachTheirViews()
    {
        QFETCH(int, screen);
        QFETCH(QString, target);
        const QList<ResultDisplay *> views{window->_result_direction, window->_result_magnitude,
                                           window->_result_intensity, window->_result_user,
                                           window->result_magnified,  window->_image_measure};
        window->Grid(true);
        for (ResultDisplay *view : views)
            view->SetGridVisible(false);
        const QImage image = fixtures::greyImage(240, 180, 99);
        window->slotImageReady(screen, image);

        QStringList shown;
        for (QLabel *label : window->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^_image_"))))
            if (!label->pixmap().isNull() && label->pixmap().size() == image.size())
                shown << label->objectName();
        if (sameCodes(window->_image_measure->SourceImage(), image))
            shown << window->_image_measure->objectName();
        QCOMPARE(shown, target.isEmpty() ? QStringList() : QStringList({target}));
        // Whatever the screen, every view has the grid again.
        for (ResultDisplay *view : views)
            QVERIFY2(view->GridVisible(), qPrintable(view->objectName()));
    }

    void flagsAndLevelBars_data()
    {
        QTest::addColumn<int>("devicecheck");
        QTest::addColumn<double>("percent");
        QTest::addColumn<bool>("twoArguments");
        QTest::addColumn<QString>("after");
        QTest::newRow("gathering images") << int('a') << 0.0 << false << "ok - - - | 20 20 20% | 30 30 30%";
        QTest::newRow("calculating") << int('b') << 0.0 << false << "- ok - - | 20 20 20% | 30 30 30%";
        QTest::newRow("updating results") << int('c') << 0.0 << false << "- - ok - | 20 20 20% | 30 30 30%";
        QTest::newRow("base images") << int('d') << 0.0 << true << "- - - ok | 20 20 20% | 30 30 30%";
        QTest::newRow("maximum") << 0 << 57.9 << false << "- - - - | 57.9 57.9 57% | 30 30 30%";
        QTest::newRow("maximum falls") << 0 << 5.5 << false << "- - - - | 5.5 20 5% | 30 30 30%";
        QTest::newRow("mean") << 1 << 33.3 << false << "- - - - | 20 20 20% | 33.3 33.3 33%";
        QTest::newRow("mean without a level") << 1 << 99.0 << true << "- - - - | 20 20 20% | 0 30 0%";
        QTest::newRow("reset") << 3 << 80.0 << false << "- - - - | 0 0 20% | 0 0 30%";
        QTest::newRow("upper-case letter") << int('A') << 80.0 << false << "- - - - | 20 20 20% | 30 30 30%";
        QTest::newRow("the digit 0") << int('0') << 80.0 << false << "- - - - | 20 20 20% | 30 30 30%";
    }
    void flagsAndLevelBars()
    {
        QFETCH(int, devicecheck);
        QFETCH(double, percent);
        QFETCH(bool, twoArguments);
        window->slotSetFlag(char(CheckViewfinderMaximum), QPixmap(), 20.0);
        window->slotSetFlag(char(CheckViewfinderMean), QPixmap(), 30.0);
        const QPixmap ok = statusPixmap(FlagOk, FlagStyle::Measurement);
        if (twoArguments)
            window->slotSetFlag(char(devicecheck), ok);
        else
            window->slotSetFlag(char(devicecheck), ok, percent);

        QStringList flags;
        for (QLabel *label : {window->_gettingimages_status, window->_calculation_status, window->_display_status,
                              window->_newbaseimages_status})
            flags << (samePicture(label->pixmap(), ok) ? QStringLiteral("ok") : QStringLiteral("-"));
        const auto bar = [](SmartFinder *bar, QLabel *label) {
            return QStringLiteral("%1 %2 %3").arg(bar->Level()).arg(bar->Peak()).arg(label->text());
        };
        QTEST(flags.join(' ') + " | " + bar(window->_max_progress, window->_max_percent) + " | " +
                  bar(window->_av_progress, window->_av_percent),
              "after");
    }

    void messagesShowTheirSymbol_data()
    {
        QTest::addColumn<int>("messagetype");
        QTest::addColumn<int>("icon");
        QTest::newRow("information") << 0 << int(QMessageBox::Information);
        QTest::newRow("error") << 1 << int(QMessageBox::Critical);
        QTest::newRow("warning") << 2 << int(QMessageBox::Warning);
        QTest::newRow("any other") << 10 << int(QMessageBox::Information);
    }
    void messagesShowTheirSymbol()
    {
        QFETCH(int, messagetype);
        ModalDriver driver;
        driver.answer("Ok");
        window->slotMessage(messagetype, QStringLiteral("a text\nas it arrives"));
        QCOMPARE(driver.seen, QStringList({"box:" + systemCaption + "|a text\nas it arrives"}));
        QTEST(int(driver.icons.value(0)), "icon");
    }

    void initialisationStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flag");
        QTest::newRow("uninitialized") << 0 << "Uninitialized" << int(FlagIdle);
        QTest::newRow("initializing") << 1 << "Initializing ..." << int(FlagBusy);
        QTest::newRow("initialized") << 2 << "Initialized" << int(FlagOk);
        QTest::newRow("error") << 3 << "Initialization Error" << int(FlagError);
        QTest::newRow("warning") << 4 << "Initialization Warning" << int(FlagWarning);
        QTest::newRow("unknown") << 7 << "Unknown Status" << int(FlagIdle);
        QTest::newRow("negative") << -1 << "Unknown Status" << int(FlagIdle);
    }
    void initialisationStatus()
    {
        QFETCH(int, status);
        QFETCH(int, flag);
        window->slotStatus(status);
        QTEST(window->statusLabel->text(), "text");
        QVERIFY(samePicture(window->statusIconLabel->pixmap(), statusPixmap(StatusFlag(flag), FlagStyle::Measurement)));
    }

    // The window's close box answered with "Yes" while a run goes on inside a click, as in the program's event loop:
    // the workers stop, and the window goes only once the run has returned into it.
    void closingTheWindowInTheMiddleOfARun_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("measurement") << "_start_measure" << QStringList({"Yes", "Ok"});
        QTest::newRow("device check and calibration") << "_Test_button" << QStringList({"Yes"});
        QTest::newRow("recalibration") << "_calibration_button" << QStringList({"Ok", "Yes"});
        QTest::newRow("new base images") << "_rebase_images" << QStringList({"Ok", "Yes"});
    }
    void closingTheWindowInTheMiddleOfARun()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, answers);
        calibrate();
        QPushButton *start = window->findChild<QPushButton *>(button);
        start->show();
        QVERIFY(start->isEnabled());
        const QPointer<vindalo> alive(window);
        const int grabsBefore = rig->bench.Count(QStringLiteral("Grab"));
        bool closed = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (!closed && alive && rig->bench.Count(QStringLiteral("Grab")) > grabsBefore) {
                closed = true;
                alive->QWidget::close();
            }
        });
        closer.start(0);
        ModalDriver driver;
        for (const QString &answer : answers)
            driver.answer(answer);
        QEventLoop loop;
        connect(alive, &QObject::destroyed, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        QTimer::singleShot(0, this, [&] { QTest::mouseClick(start, Qt::LeftButton); });
        loop.exec();
        window = alive.data();
        QVERIFY(closed);
        QVERIFY(alive.isNull());
        QVERIFY(!rig->bench.LightOn());
    }

    void closingFinishesEngineAndPanels()
    {
        calibrate();
        QStringList finished;
        {
            const fixtures::MessageCapture capture([&finished](const QString &line) {
                if (line.endsWith(QLatin1String("FUNC Finish")))
                    finished << line.section(QLatin1Char(' '), 0, 0);
            });
            window->close();
        }
        QCOMPARE(finished, QStringList({"calibrationwdgt.cpp", "deviceswdgt.cpp"}));
        QVERIFY(!window->MeasurementWorker()->IsInitialised());
        QVERIFY(!rig->bench.LightOn());
    }
};

QTEST_MAIN(AcquisitionFlowTest)
#include "tst_acquisitionflow.moc"
