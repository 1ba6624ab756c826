/*
 * Plays faults of a simulated instrument to DevicesWdgt and compares what comes out: the four
 * status pictures, the status signals, the message box, the camera calls and the trace lines. The
 * bench from PanelBench supplies instrument and settings. A test prepares these, builds the panel
 * and calls Initialization, whose results are complete when it returns. m_events joins signals and
 * boxes in one list, so that their order is checked too. check_data pairs a fault with its
 * expected results and check plays the pair.
 */
#include "app/settings.h"
#include "instrument/panels/deviceswdgt.h"
#include "panelfixture.h"
#include "simulatedinstrument.h"
#include "tests/support/messagecapture.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace
{

const QString caption = QStringLiteral("Korvex Advenced Birefringence Measurement System");
// The box texts are compared in full, so they have to match the panel's wording letter by letter,
// line breaks included. This one stops at the colon: the rows append the ids found and the ids
// searched for.
const QString errorText = QStringLiteral(
    "An error occured during the verification of system devices!\nCheck the cable connections and press the \"Test "
    "again\" button.\nIf the problem persists try to reset the system and call service!\nThe deviceIds found are:");
const QString warningText = QStringLiteral(
    "A warning occured during the verification of system devices!\nCheck the cable connections and press the \"Test "
    "again\" button.\nIf the problem persists try to reset the system and call service!\n\nYou may use the system, "
    "but no garantee for the measured data!\n\nTo continue with calibration push the \"Recalibrate\" button!");

using Setup = std::function<void(SimulatedInstrument &)>;

} // namespace

// Lets a std::function travel through the QVariant cells of the test table, for addColumn and
// QFETCH. The macro specialises a Qt template and so stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)

class DevicesWdgtTest : public QObject, private fixtures::PanelBench
{
    Q_OBJECT

private:
    // Status signals, boxes and the finish signal of a panel in one list, in the order they came.
    void watch(DevicesWdgt &panel)
    {
        // Has to be connected before Initialization runs, or the first signals are missed. The
        // slots run while the signal is emitted, which keeps the true order; the box entries come
        // from the bench.
        connect(&panel, &DevicesWdgt::signalStatus, this,
                [this](int status) { m_events << QStringLiteral("status %1").arg(status); });
        connect(&panel, &DevicesWdgt::signalFinish, this, [this] { m_events << QStringLiteral("finish"); });
    }

    QStringList pictures(const DevicesWdgt &panel)
    {
        // The expected lists rely on this order of labels: polariser, analyser, laser, detector.
        QStringList names;
        for (const char *label : {"_polarizator_status", "_analizator_status", "_laser_status", "_detector_status"})
            names << fixtures::flagName(panel.findChild<QLabel *>(QString::fromLatin1(label)));
        return names;
    }

private slots:
    // Qt Test calls init and cleanup around each data row as well, so a fault set by one row of
    // check meets a bench started for that row.
    void init() { startBench(); }
    void cleanup() { stopBench(); }

    void panelAsBuilt()
    {
        DevicesWdgt panel;
        QCOMPARE(panel.objectName(), QStringLiteral("DevicesWdgt"));
        QCOMPARE(panel.windowTitle(), QStringLiteral("Form8"));
        QCOMPARE(panel.size(), QSize(250, 154));
        QCOMPARE(panel.status(), 0);
        auto *layout = panel.findChild<QWidget *>(QStringLiteral("layout45"));
        QVERIFY(layout);
        // A margin of 11 pixels on each side: 250 - 22 = 228 wide, 154 - 22 = 132 high.
        QCOMPARE(layout->geometry(), QRect(11, 11, 228, 132));
        QCOMPARE(pictures(panel), QStringList({"idle", "idle", "idle", "idle"}));
        QStringList captions;
        for (const char *label : {"textLabel1", "textLabel1_2", "textLabel1_3", "textLabel1_4"})
            captions << panel.findChild<QLabel *>(QString::fromLatin1(label))->text();
        QCOMPARE(captions, QStringList({"Polarizator", "Analizator", "Laser", "Detector"}));
        DevicesWdgt named(nullptr, "_devices");
        QCOMPARE(named.objectName(), QStringLiteral("_devices"));
    }

    void placeholderDevicesFailEveryCheck()
    {
        setDeviceDriverFactory(nullptr);
        DevicesWdgt panel;
        watch(panel);
        panel.Initialization();
        QCOMPARE(pictures(panel), QStringList({"error", "error", "error", "error"}));
        // status() and the signalled number differ: a result of 1 is announced as status 3 and, in
        // the table below, a result of 2 as status 4. Status 1 opens the check, and a result of 0
        // sends no second status.
        QCOMPARE(panel.status(), 1);
        QCOMPARE(m_events, QStringList({"status 1", "status 3", "box critical", "finish"}));
        // The ids found follow "are:" directly; then the analyser's and the polariser's id.
        QCOMPARE(m_presenter->texts, QStringList{errorText + QStringLiteral(", while searching for 1, 0")});
        QCOMPARE(m_presenter->captions, QStringList{caption});
        QCOMPARE(m_presenter->okTexts, QStringList{QStringLiteral("Ok")});
    }

    void check_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QStringList>("camera");
        QTest::addColumn<QStringList>("traces");

        const QString notFound = errorText + QStringLiteral(", while searching for 1, 0");
        const QStringList failed{"status 1", "status 3", "box critical", "finish"};
        const QStringList allCamera{"C:Open()=0", "C:Init()=0", "C:Grab(960)=0", "C:Close()=0"};
        // The three lists grow by one trace for each camera stage passed. check takes a length of
        // three as the sign that a frame was grabbed, so a further trace here needs a change
        // there.
        const QStringList opened{"detector open succed\n"};
        const QStringList initialised = opened + QStringList{"detector capture init succed\n"};
        const QStringList captured = initialised + QStringList{"detector capture succed\n"};

        QTest::newRow("all fine") << Setup([](SimulatedInstrument &) {}) << 0 << QStringList{"ok", "ok", "ok", "ok"}
                                  << QStringList{"status 1", "finish"} << QString() << allCamera << captured;
        // The light hangs on the polariser's controller and fails with it.
        QTest::newRow("polariser not connected")
            << Setup([](SimulatedInstrument &b) {
                   // foundIds feeds the list in the box, here "2, 3". The ids searched for stay 1
                   // and 0, also in the rows where just the camera fails.
                   b.disconnectedIds = {'0'};
                   b.foundIds = {'2', '3'};
               })
            << 1 << QStringList{"error", "ok", "error", "ok"} << failed
            << errorText + QStringLiteral("2, 3, while searching for 1, 0") << allCamera << captured;
        QTest::newRow("camera does not open") << Setup([](SimulatedInstrument &b) { b.cameraOpens = false; }) << 1
                                              << QStringList{"ok", "ok", "ok", "error"} << failed << notFound
                                              << QStringList{"C:Open()=1"} << QStringList{"detector open failed\n"};
        // An opened camera is closed also when its initialisation or its grab fails.
        QTest::newRow("camera initialisation fails")
            << Setup([](SimulatedInstrument &b) { b.FailAt(QStringLiteral("Init"), 0, 1); }) << 1
            << QStringList{"ok", "ok", "ok", "error"} << failed << notFound
            << QStringList{"C:Open()=0", "C:Init()=1", "C:Close()=0"} << opened;
        QTest::newRow("grab fails") << Setup([](SimulatedInstrument &b) { b.FailAt(QStringLiteral("Grab"), 0, 1); })
                                    << 1 << QStringList{"ok", "ok", "ok", "error"} << failed << notFound
                                    << QStringList{"C:Open()=0", "C:Init()=0", "C:Grab(960)=1", "C:Close()=0"}
                                    << initialised;
        // The polariser's controller test: its step forward warns.
        QTest::newRow("polariser warns") << Setup([](SimulatedInstrument &b) {
            // The last argument of FailAt is the answer given: 1 shows as error, 2 as warning with
            // the milder box.
            b.FailAt(QStringLiteral("Step"), 0, 2);
        }) << 2 << QStringList{"warning", "ok", "ok", "ok"}
                                         << QStringList{"status 1", "status 4", "box warning", "finish"} << warningText
                                         << allCamera << captured;
        // An answer the check does not know shows the idle picture and counts as passed.
        QTest::newRow("camera answers 7")
            << Setup([](SimulatedInstrument &b) { b.FailAt(QStringLiteral("Grab"), 0, 7); }) << 0
            << QStringList{"ok", "ok", "ok", "idle"} << QStringList{"status 1", "finish"} << QString()
            << QStringList{"C:Open()=0", "C:Init()=0", "C:Grab(960)=7", "C:Close()=0"} << captured;
    }
    void check()
    {
        QFETCH(Setup, setup);
        QFETCH(int, status);
        QFETCH(QStringList, pictures);
        QFETCH(QStringList, events);
        QFETCH(QString, boxText);
        QFETCH(QStringList, camera);
        QFETCH(QStringList, traces);
        setup(*m_bench);

        DevicesWdgt panel;
        watch(panel);
        QSignalSpy images(&panel, &DevicesWdgt::signalImageReady);
        // Has to exist before Initialization, since the traces and rotator messages examined below
        // are written during that call.
        const fixtures::MessageCapture capture;
        panel.Initialization();

        QCOMPARE(panel.status(), status);
        QCOMPARE(this->pictures(panel), pictures);
        QCOMPARE(m_events, events);
        QCOMPARE(m_presenter->texts, boxText.isEmpty() ? QStringList() : QStringList{boxText});
        // Camera lines start with C, controller lines with the id, as in 0:Step(1)=0.
        QCOMPARE(m_bench->CallLines().filter(QRegularExpression(QStringLiteral("^C:"))), camera);
        QCOMPARE(m_bench->OpenCameras(), 0);
        // The test frame goes to the live picture, 880 wide, when one was grabbed.
        const bool grabbed = traces.size() == 3;
        QCOMPARE(images.size(), grabbed ? 1 : 0);
        if (grabbed) {
            QCOMPARE(images[0][0].toInt(), 0);
            QCOMPARE(images[0][1].value<QImage>().width(), 880);
        }
        QStringList detector;
        // The expected texts end in a line break. With this option the dot takes it too, so it
        // stays in the captured text. The source line number is matched but not compared.
        const QRegularExpression traced(QStringLiteral("^deviceswdgt\\.cpp \\d+: (detector .*)$"),
                                        QRegularExpression::DotMatchesEverythingOption);
        for (const QString &line : capture.lines()) {
            const QRegularExpressionMatch match = traced.match(line);
            if (match.hasMatch())
                detector << match.captured(1);
        }
        QCOMPARE(detector, traces);
        // One rotator object per controller check, made and released by it.
        QCOMPARE(capture.count(QStringLiteral("CONSTRUCTOR Izator end")), 3);
        // The panel is still alive here, so three destructor messages mean that the checks let go
        // of their objects themselves: polariser, analyser and light.
        QCOMPARE(capture.count(QStringLiteral("DESTRUCTOR Izator end")), 3);
    }

    void controllerTestsMoveForwardAndBack()
    {
        DevicesWdgt panel;
        panel.Initialization();
        // Each controller goes one step out and one back, so the steps cancel out. The polariser,
        // id 0, comes first.
        QCOMPARE(m_bench->CallLines(QStringLiteral("Step")),
                 QStringList({"0:Step(1)=0", "0:Step(-1)=0", "1:Step(1)=0", "1:Step(-1)=0"}));
        // The light test switches the light on and off again through the polariser's controller.
        QCOMPARE(m_bench->CallLines().filter(QRegularExpression(QStringLiteral("Laser"))),
                 QStringList({"0:LaserOn()=0", "0:LaserOff()=0"}));
    }

    void equalIdsShowThePolariserOnTheAnalyserRow()
    {
        settings().SetAnalizatorId('0');
        settings().SetPolarizatorId('0');
        DevicesWdgt panel;
        panel.Initialization();
        // The analyser's id is looked at first, so the polariser row keeps its idle picture.
        QCOMPARE(pictures(panel), QStringList({"idle", "ok", "ok", "ok"}));
        QCOMPARE(panel.status(), 0);
    }

    void unknownLettersAndMessageTypesShowNothing()
    {
        DevicesWdgt panel;
        panel.SetFlag('x', statusPixmap(FlagError, FlagStyle::Panel));
        panel.SetFlag(CheckBaseImages, statusPixmap(FlagError, FlagStyle::Panel));
        QCOMPARE(pictures(panel), QStringList({"idle", "idle", "idle", "idle"}));
        for (int type : {0, 3, 10, 1000})
            panel.Message(type, QStringLiteral("text"));
        // watch was not called on this panel, so what the list would show here is a message box.
        QVERIFY(m_events.isEmpty());
        panel.Finish();
        QVERIFY(m_bench->CallLines().isEmpty());
    }

    void qtsOwnEventsStillReachThePanel()
    {
        // Queued calls and deferred deletion travel as Qt events of their own; the panel must pass them on.
        auto *panel = new DevicesWdgt;
        bool called = false;
        QMetaObject::invokeMethod(
            panel, [&] { called = true; }, Qt::QueuedConnection);
        // Turns null when the panel is destroyed, which is how the test sees the deletion. The
        // panel is on the heap because deleteLater deletes it.
        QPointer<DevicesWdgt> watch(panel);
        panel->deleteLater();
        // Nothing is delivered until here: QTRY_VERIFY runs the event loop while it waits.
        QTRY_VERIFY(called);
        QTRY_VERIFY(watch.isNull());
    }
};

QTEST_MAIN(DevicesWdgtTest)
#include "tst_deviceswdgt.moc"
