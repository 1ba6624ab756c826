#include "instrument/panels/calibrationwdgt.h"
#include "panelfixture.h"
#include "tests/support/messagecapture.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace
{

const QString caption = QStringLiteral("Korvex Advenced Birefringence Measurement System");
const QString errorText = QStringLiteral("An error occured during the calibration of the system!\nWait 30 seconds and "
                                         "restart the system.\nIf the problem persists call service!");
const QString warningText = QStringLiteral(
    "A warning occured during the calibration of the system!\nClean the surface of the oil tank!\nWait 30 seconds "
    "and restart the system!\nYou may use the system, but no garantee for the measured data!");
const QString notNeededText =
    QStringLiteral("The system is calibrated and ready for use.\nNo need for Analizator and Polarizator calibration.");
const QString calibratedText = QStringLiteral("The system is calibrated and ready for use.");

// The rows in the order they are shown, by the letters of their steps: '5', '6', '7', '8'.
const char *const rowLabels[] = {"_polarizatorcalib_status", "_analizatorcalib_status", "_fastcheck_status",
                                 "_baseimages_status"};

// The real calibration, noting what its steps answered.
class RecordingCalibration : public CalibrationWdgt
{
public:
    QStringList results;

    int FastCheck() override { return note(QStringLiteral("FastCheck"), CalibrationWdgt::FastCheck()); }
    int AnalizatorCalib() override
    {
        return note(QStringLiteral("AnalizatorCalib"), CalibrationWdgt::AnalizatorCalib());
    }
    int PolarizatorCalib() override
    {
        return note(QStringLiteral("PolarizatorCalib"), CalibrationWdgt::PolarizatorCalib());
    }
    int BaseImages() override { return note(QStringLiteral("BaseImages"), CalibrationWdgt::BaseImages()); }

private:
    int note(const QString &step, int result)
    {
        results << QStringLiteral("%1 %2").arg(step).arg(result);
        return result;
    }
};

// A calibration whose steps answer as a test tells them and report that they ran.
class ScriptedCalibration : public CalibrationWdgt
{
public:
    QList<int> fastChecks;
    int analizatorCalib = 0;
    int polarizatorCalib = 0;
    int baseImages = 0;
    QStringList steps;

    using CalibrationWdgt::SetFastCheckDone;

    int FastCheck() override
    {
        steps << QStringLiteral("FastCheck");
        SetFastCheckDone(true);
        return fastChecks.takeFirst();
    }
    int AnalizatorCalib() override
    {
        steps << QStringLiteral("AnalizatorCalib");
        return analizatorCalib;
    }
    int PolarizatorCalib() override
    {
        steps << QStringLiteral("PolarizatorCalib");
        return polarizatorCalib;
    }
    int BaseImages() override
    {
        steps << QStringLiteral("BaseImages");
        return baseImages;
    }
};

} // namespace

class CalibrationWdgtTest : public QObject, private fixtures::PanelBench
{
    Q_OBJECT

private:
    // Status signals and boxes of a panel in one list, in the order the operator sees them; a box is named by its
    // message type.
    void watch(CalibrationWdgt &panel)
    {
        connect(&panel, &CalibrationWdgt::signalStatus, this,
                [this](int status) { m_events << QStringLiteral("status %1").arg(status); });
    }
    QStringList events() const
    {
        QStringList named;
        int box = 0;
        for (const QString &event : m_events) {
            if (!event.startsWith(QStringLiteral("box "))) {
                named << event;
                continue;
            }
            const QString &text = m_presenter->texts[box++];
            named << (text == errorText        ? QStringLiteral("box 1")
                      : text == warningText    ? QStringLiteral("box 2")
                      : text == notNeededText  ? QStringLiteral("box 10")
                      : text == calibratedText ? QStringLiteral("box 12")
                                               : QStringLiteral("box: ") + text);
        }
        return named;
    }

    static QStringList rows(const CalibrationWdgt &panel)
    {
        QStringList names;
        for (const char *label : rowLabels)
            names << fixtures::flagName(panel.findChild<QLabel *>(QString::fromLatin1(label)));
        return names;
    }

    // The angle of a rotator from its position at the start, folded into [0, period).
    double folded(char id, double zero, double period) const
    {
        const double angle = std::fmod(m_bench->AngleDeg(id, zero), period);
        return angle < 0.0 ? angle + period : angle;
    }

    static double mean(const QImage &image)
    {
        double sum = 0.0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += image.constScanLine(y)[x];
        return sum / (double(image.width()) * image.height());
    }
    static bool uniform(const QImage &image)
    {
        const uchar first = image.constScanLine(0)[0];
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.constScanLine(y)[x] != first)
                    return false;
        return true;
    }

private slots:
    void init() { startBench(); }
    void cleanup() { stopBench(); }

    void panelAsBuilt()
    {
        CalibrationWdgt panel;
        QCOMPARE(panel.objectName(), QStringLiteral("CalibrationWdgt"));
        QCOMPARE(panel.windowTitle(), QStringLiteral("Form"));
        QCOMPARE(panel.size(), QSize(250, 154));
        QVERIFY(panel.isRunning());
        QVERIFY(!panel.fastCheckDone());
        QCOMPARE(panel.status(), 0);
        auto *layout = panel.findChild<QWidget *>(QStringLiteral("layout45"));
        QVERIFY(layout);
        QCOMPARE(layout->geometry(), QRect(11, 11, 228, 132));
        QCOMPARE(rows(panel), QStringList({"idle", "idle", "idle", "idle"}));
        // The status label beside each caption, row by row; the first two names are crossed against their captions.
        auto *grid = qobject_cast<QGridLayout *>(layout->layout());
        QVERIFY(grid);
        QStringList table;
        for (int row = 0; row < 4; ++row)
            table << grid->itemAtPosition(row, 0)->widget()->objectName() + QStringLiteral(" ") +
                         qobject_cast<QLabel *>(grid->itemAtPosition(row, 1)->widget())->text();
        QCOMPARE(table, QStringList({"_polarizatorcalib_status Analizator", "_analizatorcalib_status Polarizator",
                                     "_fastcheck_status Fast check", "_baseimages_status Base images"}));
    }

    void flagsLandOnTheirRows_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("analyser calibration") << '5' << QStringList{"error", "idle", "idle", "idle"};
        QTest::newRow("polariser calibration") << '6' << QStringList{"idle", "error", "idle", "idle"};
        QTest::newRow("fast check") << '7' << QStringList{"idle", "idle", "error", "idle"};
        QTest::newRow("base images") << '8' << QStringList{"idle", "idle", "idle", "error"};
        QTest::newRow("unknown letter") << '9' << QStringList{"idle", "idle", "idle", "idle"};
    }
    void flagsLandOnTheirRows()
    {
        QFETCH(char, letter);
        QFETCH(QStringList, rows);
        CalibrationWdgt panel;
        // Through the panel's own event, as the steps post it.
        FlagEvent flag(letter, FlagError);
        QVERIFY(panel.event(&flag));
        QCOMPARE(this->rows(panel), rows);
    }

    void messageBoxes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("error") << 1 << "box critical" << errorText;
        QTest::newRow("warning") << 2 << "box warning" << warningText;
        QTest::newRow("no calibration needed") << 10 << "box information" << notNeededText;
        QTest::newRow("calibrated") << 12 << "box information" << calibratedText;
        QTest::newRow("own text") << 1000 << "box information"
                                  << "given text";
        QTest::newRow("information") << 0 << QString() << QString();
        QTest::newRow("calibration needed") << 11 << QString() << QString();
    }
    void messageBoxes()
    {
        QFETCH(int, type);
        QFETCH(QString, box);
        QFETCH(QString, text);
        CalibrationWdgt panel;
        MessageEvent message(type, QStringLiteral("given text"));
        QVERIFY(panel.event(&message));
        QCOMPARE(m_events, box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(m_presenter->texts, text.isEmpty() ? QStringList() : QStringList{text});
        if (!box.isEmpty()) {
            QCOMPARE(m_presenter->captions, QStringList{caption});
            QCOMPARE(m_presenter->okTexts, QStringList{QStringLiteral("Ok")});
        }
    }

    void finishReleasesTheDevicesOnce()
    {
        struct Devices : CalibrationWdgt {
            using CalibrationWdgt::CreateDevices;
        } panel;
        panel.CreateDevices();
        const fixtures::MessageCapture capture;
        panel.Finish();
        QCOMPARE(m_bench->CallLines(), QStringList{"0:LaserOff()=0"});
        QCOMPARE(capture.count(QStringLiteral("DESTRUCTOR Izator end")), 2);
        panel.Finish();
        QCOMPARE(m_bench->CallLines(), QStringList{"0:LaserOff()=0"});
        QCOMPARE(m_bench->LightOn(), false);
    }

    void qtsOwnEventsStillReachThePanel()
    {
        auto *panel = new CalibrationWdgt;
        bool called = false;
        QMetaObject::invokeMethod(
            panel, [&] { called = true; }, Qt::QueuedConnection);
        QPointer<CalibrationWdgt> watch(panel);
        panel->deleteLater();
        QTRY_VERIFY(called);
        QTRY_VERIFY(watch.isNull());
    }

    void sequence_data()
    {
        QTest::addColumn<QList<int>>("fastChecks");
        QTest::addColumn<bool>("fastCheckDone");
        QTest::addColumn<int>("analizatorCalib");
        QTest::addColumn<int>("polarizatorCalib");
        QTest::addColumn<int>("baseImages");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("status");

        const QStringList shortBranch{"FastCheck", "BaseImages"};
        const QStringList calibration{"FastCheck", "AnalizatorCalib", "PolarizatorCalib", "FastCheck", "BaseImages"};
        // The scripted steps post no pictures of their own: rows '7' and '8' keep their idle pictures.
        const QStringList untouched{"idle", "idle", "idle", "idle"};
        const QStringList calibrated{"ok", "ok", "idle", "idle"};

        QTest::newRow("in place") << QList<int>{10} << false << 0 << 0 << 0 << shortBranch
                                  << QStringList{"box 10", "status 2"} << untouched << 0;
        QTest::newRow("in place with a warning") << QList<int>{2} << false << 0 << 0 << 0 << shortBranch
                                                 << QStringList{"box 10", "status 4", "box 2"} << untouched << 2;
        QTest::newRow("in place, base images fail") << QList<int>{10} << false << 0 << 0 << 1 << shortBranch
                                                    << QStringList{"status 3", "box 1"} << untouched << 1;
        QTest::newRow("fast check fails") << QList<int>{1} << false << 0 << 0 << 0 << QStringList{"FastCheck"}
                                          << QStringList{"status 3", "box 1"} << untouched << 1;
        QTest::newRow("calibrated") << QList<int>{11, 10} << false << 0 << 0 << 0 << calibration
                                    << QStringList{"box 12", "status 2"} << calibrated << 0;
        QTest::newRow("analyser calibration fails")
            << QList<int>{11} << false << 1 << 0 << 0 << QStringList{"FastCheck", "AnalizatorCalib"}
            << QStringList{"status 3", "box 1"} << QStringList{"error", "idle", "idle", "idle"} << 1;
        QTest::newRow("polariser calibration fails")
            << QList<int>{11} << false << 0 << 1 << 0 << QStringList{"FastCheck", "AnalizatorCalib", "PolarizatorCalib"}
            << QStringList{"status 3", "box 1"} << QStringList{"ok", "error", "idle", "idle"} << 1;
        QTest::newRow("polariser calibration warns")
            << QList<int>{11, 10} << false << 0 << 2 << 0 << calibration << QStringList{"box 12", "status 4", "box 2"}
            << QStringList{"ok", "warning", "idle", "idle"} << 2;
        // Still out of position after the calibration: usable, with a warning.
        QTest::newRow("second fast check still asks") << QList<int>{11, 11} << false << 0 << 0 << 0 << calibration
                                                      << QStringList{"box 12", "status 4", "box 2"} << calibrated << 2;
        QTest::newRow("second fast check fails")
            << QList<int>{11, 1} << false << 0 << 0 << 0
            << QStringList{"FastCheck", "AnalizatorCalib", "PolarizatorCalib", "FastCheck"}
            << QStringList{"status 3", "box 1"} << calibrated << 1;
        QTest::newRow("calibrated, base images fail") << QList<int>{11, 10} << false << 0 << 0 << 1 << calibration
                                                      << QStringList{"status 3", "box 1"} << calibrated << 1;
        // From the calibration button: the opening fast check is left out and the calibration runs.
        QTest::newRow("fast check done") << QList<int>{10} << true << 0 << 0 << 0
                                         << QStringList{"AnalizatorCalib", "PolarizatorCalib", "FastCheck",
                                                        "BaseImages"}
                                         << QStringList{"box 12", "status 2"} << calibrated << 0;
    }
    void sequence()
    {
        QFETCH(QList<int>, fastChecks);
        QFETCH(bool, fastCheckDone);
        QFETCH(int, analizatorCalib);
        QFETCH(int, polarizatorCalib);
        QFETCH(int, baseImages);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, events);
        QFETCH(QStringList, rows);
        QFETCH(int, status);

        ScriptedCalibration panel;
        panel.fastChecks = fastChecks;
        panel.analizatorCalib = analizatorCalib;
        panel.polarizatorCalib = polarizatorCalib;
        panel.baseImages = baseImages;
        panel.SetFastCheckDone(fastCheckDone);
        watch(panel);
        panel.Initialization();

        QCOMPARE(panel.steps, steps);
        QCOMPARE(this->events(), events);
        QCOMPARE(this->rows(panel), rows);
        QCOMPARE(panel.status(), status);
        QVERIFY(!panel.isRunning());
        // The devices are made in the order analyser, polariser, camera, and the steps here use none of them.
        QCOMPARE(m_bench->CallLines(), QStringList());
        panel.Finish();
        QCOMPARE(m_bench->CallLines(), QStringList{"0:LaserOff()=0"});
    }

    void closingDuringTheSequenceStopsItBeforeTheDevicesGo()
    {
        // The operator closes the window while the opening fast check samples: the main window calls Finish
        // from an event handled inside the sequence, and may try to start another one.
        m_bench->autoShutterTarget = 50.0;
        CalibrationWdgt panel;
        watch(panel);
        int liveImages = 0;
        int callsAtClose = -1;
        const fixtures::MessageCapture capture;
        connect(&panel, &CalibrationWdgt::signalImageReady, this, [&] {
            if (++liveImages != 3)
                return;
            callsAtClose = m_bench->Calls().size();
            panel.Finish();
            panel.Initialization();
        });
        panel.clearFastCheck();
        panel.Initialization();

        QVERIFY(callsAtClose > 0);
        const QStringList calls = m_bench->CallLines();
        const QStringList afterClose = calls.mid(callsAtClose);
        // The sampling under way finished without moving anything, on devices still held ...
        QVERIFY(afterClose.filter(QRegularExpression(QStringLiteral("Grab"))).size() > 0);
        QCOMPARE(afterClose.filter(QRegularExpression(QStringLiteral("Step\\((?!0\\))"))), QStringList());
        // ... the camera was closed by the fast check and the light went off once the sequence was over.
        QCOMPARE(calls.last(), QStringLiteral("0:LaserOff()=0"));
        QCOMPARE(m_bench->OpenCameras(), 0);
        QVERIFY(!m_bench->LightOn());
        // No further step ran, no second sequence started, and nothing was announced.
        QCOMPARE(afterClose.filter(QRegularExpression(QStringLiteral("IsOpen|Open\\(|Init|SetShutter"))),
                 QStringList());
        QCOMPARE(capture.count(QStringLiteral("CONSTRUCTOR Izator end")), 2);
        QCOMPARE(m_events, QStringList());
        QVERIFY(!panel.isRunning());
        panel.Finish();
        QCOMPARE(m_bench->CallLines(), calls);
    }

    void polariserTwentyDegreesOffIsCalibrated()
    {
        // AutoShutter aims at a fifth of the range: the fast check doubles that exposure, and the linear light of
        // the vertical-analyser step is twice as bright again at its brightest.
        m_bench->autoShutterTarget = 50.0;
        m_bench->polarizatorZero = 65.0;
        RecordingCalibration panel;
        watch(panel);
        QSignalSpy baseImages(&panel, &CalibrationWdgt::signalSetMeasurementBaseImages);
        panel.clearFastCheck();
        panel.Initialization();

        // Fast check 11, both calibrations, the second fast check 10 with the vertical analyser, base images.
        QCOMPARE(panel.results, QStringList({"FastCheck 11", "AnalizatorCalib 0", "PolarizatorCalib 0", "FastCheck 10",
                                             "BaseImages 0"}));
        QCOMPARE(events(), QStringList({"box 12", "status 2"}));
        QCOMPARE(rows(panel), QStringList({"ok", "ok", "ok", "ok"}));
        QCOMPARE(panel.status(), 0);
        QVERIFY(panel.fastCheckDone());

        // The polariser ends within one step of circular light, the analyser vertical or horizontal.
        const double polariser = folded('0', m_bench->polarizatorZero, 90.0);
        QVERIFY2(std::fabs(polariser - 45.0) <= 0.36, qPrintable(QString::number(polariser)));
        QVERIFY(m_bench->Handedness() != 0);
        const double analyser = folded('1', m_bench->analizatorZero, 90.0);
        QVERIFY2(std::min(analyser, 90.0 - analyser) <= 1.0, qPrintable(QString::number(analyser)));

        // The controllers were tested by the opening fast check only; the polariser search scanned the analyser
        // over half a turn at each of its 8 x 3 + 5 positions.
        QCOMPARE(m_bench->Count(QStringLiteral("IsOpen")), 2);
        QCOMPARE(m_bench->CallLines(QStringLiteral("Step")).filter(QStringLiteral("1:Step(50)=0")).size(), 290);
        // Opened by the opening fast check, the analyser calibration and the base images; closed by both fast
        // checks and the base images. At the end the light is off and no camera is open.
        QCOMPARE(m_bench->Count(QStringLiteral("Open")), 3);
        QCOMPARE(m_bench->Count(QStringLiteral("Close")), 3);
        QCOMPARE(m_bench->OpenCameras(), 0);
        QCOMPARE(m_bench->CallLines().last(), QStringLiteral("0:LaserOff()=0"));
        QVERIFY(!m_bench->LightOn());

        // Six base images in order, at the camera's width; with circular light they are all alike.
        QCOMPARE(baseImages.size(), 6);
        const double first = mean(baseImages[0][0].value<QImage>());
        QVERIFY(first > 10.0);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(baseImages[i][1].toInt(), i);
            const QImage image = baseImages[i][0].value<QImage>();
            QCOMPARE(image.size(), QSize(960, 768));
            QVERIFY(uniform(image));
            QVERIFY(std::fabs(mean(image) - first) <= 1.0);
        }
    }

    void polariserAlreadyCircularTakesTheShortBranch()
    {
        m_bench->autoShutterTarget = 50.0;
        RecordingCalibration panel;
        watch(panel);
        QSignalSpy baseImages(&panel, &CalibrationWdgt::signalSetMeasurementBaseImages);
        panel.clearFastCheck();
        panel.Initialization();

        QCOMPARE(panel.results, QStringList({"FastCheck 10", "BaseImages 0"}));
        QCOMPARE(events(), QStringList({"box 10", "status 2"}));
        QCOMPARE(rows(panel), QStringList({"idle", "idle", "ok", "ok"}));
        QCOMPARE(panel.status(), 0);
        // No calibration: no polariser search, no pre-scan; the polariser is back where it was.
        QCOMPARE(m_bench->CallLines(QStringLiteral("Step")).filter(QStringLiteral("Step(50)")), QStringList());
        QCOMPARE(m_bench->Count(QStringLiteral("Open")), 2);
        QCOMPARE(m_bench->Count(QStringLiteral("Close")), 2);
        QCOMPARE(m_bench->OpenCameras(), 0);
        QCOMPARE(folded('0', m_bench->polarizatorZero, 90.0), 45.0);
        const double analyser = folded('1', m_bench->analizatorZero, 90.0);
        QVERIFY2(std::min(analyser, 90.0 - analyser) <= 1.0, qPrintable(QString::number(analyser)));
        QCOMPARE(baseImages.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(baseImages[i][1].toInt(), i);
            QVERIFY(uniform(baseImages[i][0].value<QImage>()));
        }
    }
};

QTEST_MAIN(CalibrationWdgtTest)
#include "tst_calibrationwdgt.moc"
