/*
 * Drives the measurement engine against a simulated bench of light, polariser, analyser and
 * camera, and checks both the results and the order of the device calls. A test usually
 * initialises the engine, records base images without an object, changes the scene, connects a
 * signal log and starts a run. The order matters: the base images must come from the empty scene,
 * and the log hears nothing sent before it is connected. Measurements run on the application
 * thread and the viewfinder on a thread of its own, so the tests that mix the two use semaphores
 * and trace messages to fix the timing.
 */
#include "instrument/measurement.h"
#include "instrument/workerevents.h"
#include "tests/support/benchinuse.h"
#include "tests/support/messagecapture.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace
{

// Must equal the engine's text character for character, line break included, because the checks
// compare whole message lists.
const QString errorText =
    QStringLiteral("An error was occured during the measurement!\nRecalibrate the system and restart the measurement!");

// Reads the stored byte and not a colour, so it fits only images with one byte per pixel, such as
// indexed or grey ones. Coordinates are not checked: x and y must lie inside the image, and a
// missing result, which is a null image, must not be passed in.
int pixel(const QImage &image, int x, int y)
{
    return image.constScanLine(y)[x];
}

// Everything the engine tells the main window, in order, as short lines.
class EngineLog : public QObject
{
public:
    explicit EngineLog(Measurement &engine)
    {
        // The log is the context object of each connection. The connections end with the log, and
        // a signal sent from the viewfinder's thread is queued to the log's own thread, so the
        // lists need no lock but fill only when events are processed.
        connect(&engine, &Measurement::signalSetResultImage, this, [this](const QImage &image, int type) {
            lines << QStringLiteral("result %1").arg(type);
            results[type] = image;
        });
        connect(&engine, &Measurement::signalImageReady, this, [this](int screen, const QImage &image) {
            lines << QStringLiteral("image %1 w%2").arg(screen).arg(image.width());
        });
        // The signal carries a picture and no state, so the state is found by comparing pixels
        // with the known status pictures. The comparison goes through QImage because QPixmap has
        // no equality of its own. A picture that matches none of the four is logged as a warning.
        connect(&engine, &Measurement::signalSetFlag, this, [this](char letter, const QPixmap &picture, double) {
            flags << QStringLiteral("%1%2")
                         .arg(QChar(letter))
                         .arg(picture.toImage() == statusPixmap(FlagIdle, FlagStyle::Measurement).toImage()
                                  ? QStringLiteral(" idle")
                              : picture.toImage() == statusPixmap(FlagBusy, FlagStyle::Measurement).toImage()
                                  ? QStringLiteral(" busy")
                              : picture.toImage() == statusPixmap(FlagOk, FlagStyle::Measurement).toImage()
                                  ? QStringLiteral(" ok")
                              : picture.toImage() == statusPixmap(FlagError, FlagStyle::Measurement).toImage()
                                  ? QStringLiteral(" error")
                                  : QStringLiteral(" warning"));
        });
        connect(&engine, &Measurement::signalMessage, this, [this](int type, const QString &text) {
            lines << QStringLiteral("message %1").arg(type);
            messages << text;
        });
        connect(&engine, &Measurement::signalSetMeasureDateTime, this, [this] { lines << QStringLiteral("datetime"); });
        connect(&engine, &Measurement::signalDisplayResultImage, this,
                [this](int n) { lines << QStringLiteral("display %1").arg(n); });
        connect(&engine, &Measurement::signalFinish, this, [this] { lines << QStringLiteral("finish"); });
    }
    // Forgets what was logged but keeps the connections, so one log can serve several runs in a
    // test. Without it, images and lines of the earlier run would satisfy checks meant for the
    // next one.
    void clear()
    {
        lines.clear();
        flags.clear();
        messages.clear();
        results.clear();
    }
    QStringList lines;
    // Letter and state, such as "a busy". Kept apart from the other lines, so their order relative
    // to those lines is not recorded.
    QStringList flags;
    QStringList messages;
    // The latest image of each type. A type that was not sent yields a null image of width 0,
    // which some checks rely on.
    QHash<int, QImage> results;
};

} // namespace

class MeasurementTest : public QObject
{
    Q_OBJECT

private:
    // Must outlive the engines that use its devices. Engines are locals of the test functions, so
    // they are gone before cleanup() drops the rig.
    std::unique_ptr<fixtures::EngineBench> m_rig;

    // The engine set up as after a calibration: initialised, with base images recorded without an object.
    void prepare(Measurement &engine)
    {
        // A failing QCOMPARE leaves this helper only, not the calling test. The test then goes on
        // with an engine that has no base images, so look at the first reported failure.
        QCOMPARE(engine.Initialization(), 0);
        engine.NewBaseImages();
        // Handles what the set-up queued, so that it does not run in the middle of the test's own
        // steps.
        QCoreApplication::processEvents();
    }

    void finishRun()
    {
        // Signals that were queued reach the log only here, so checks on the log come after this
        // call. The second round picks up what handling the first one may have left.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // A measurement at `width` run to its end; the reference intensity that went out with its results.
    QImage measuredReference(Measurement &engine, const EngineLog &log, int width)
    {
        // The image is read back from the log, so the log must be connected to this same engine.
        // If the run fails and the log was not cleared, the reference of an earlier run comes
        // back.
        engine.StartMeasurement(width);
        finishRun();
        return log.results.value(ImageReferenceIntensity);
    }

    // Expected direction index of an object axis, for the analyser starting at 0 degrees.
    int expectedDirection(double axis)
    {
        // With the other handedness the index is turned by 90 degrees and wraps at 180. An axis of
        // 60 gives 60 or 150; an axis of 170 gives 170 or, from 620 modulo 180, 80.
        const double shift = m_rig->bench.Handedness() > 0 ? 0.0 : 90.0;
        return int(std::fmod(axis + shift + 360.0, 180.0));
    }

private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, so call
    // logs, planned failures and motor positions do not carry over.
    void init() { m_rig = std::make_unique<fixtures::EngineBench>(); }
    void cleanup() { m_rig.reset(); }

    void initialisationSwitchesTheLightAroundTheCameraSetUp()
    {
        Measurement engine;
        QCOMPARE(engine.Initialization(), 0);
        QVERIFY(engine.IsInitialised());
        QStringList order;
        // IsOpen queries are left out, because how often the engine asks is not part of the order
        // being checked.
        for (const SimulatedCall &c : m_rig->bench.Calls())
            if (c.operation != QLatin1String("IsOpen"))
                order << c.operation;
        QCOMPARE(order, QStringList({"LaserOn", "Open", "Init", "LaserOff"}));
    }

    void initialisationWithoutAnalyserMakesNoCamera()
    {
        // Device '1' is the analyser. Initialisation then returns 1 but still counts as done, so
        // the return value and IsInitialised() answer different questions.
        m_rig->bench.disconnectedIds.insert('1');
        Measurement engine;
        QCOMPARE(engine.Initialization(), 1);
        QVERIFY(engine.IsInitialised());
        QCOMPARE(m_rig->bench.Count(QStringLiteral("Open")), 0);
        // a measurement then fails no harder than an error result
        EngineLog log(engine);
        engine.StartMeasurement(600);
        finishRun();
        QCOMPARE(log.lines.filter(QStringLiteral("message")), QStringList({"message 1"}));
        QCOMPARE(log.lines.last(), QStringLiteral("finish"));
    }

    void uniformObjectIsMeasured()
    {
        Measurement engine;
        prepare(engine);
        // Set after prepare(), so the base images show the empty scene and the run shows the
        // object. SceneChanged() follows each change of the object made while an engine is set up.
        m_rig->bench.object = [](int, int) { return Retarder{30.0, 60.0}; };
        m_rig->bench.SceneChanged();
        EngineLog log(engine);
        engine.StartMeasurement(600);
        finishRun();
        QCOMPARE(log.messages, QStringList({"measurement finished"}));
        const QImage direction = log.results.value(ImageDirection);
        const QImage magnitude = log.results.value(ImageMagnitude);
        QCOMPARE(direction.size(), QSize(600, 480));
        // Both extreme corners and the centre, so a result that is shifted or cut at the edge is
        // noticed. The expected magnitude is the retardance times 1.38, truncated: 30 * 1.38 =
        // 41.4 gives 41. One step either way is allowed for rounding.
        for (const QPoint p : {QPoint(0, 0), QPoint(300, 240), QPoint(599, 479)}) {
            QVERIFY2(std::abs(pixel(direction, p.x(), p.y()) - expectedDirection(60.0)) <= 1,
                     qPrintable(QString::number(pixel(direction, p.x(), p.y()))));
            QVERIFY(std::abs(pixel(magnitude, p.x(), p.y()) - 41) <= 1);
            QVERIFY(std::abs(pixel(log.results.value(ImageIntensity), p.x(), p.y()) - 100) <= 1);
        }
        QCOMPARE(pixel(log.results.value(ImageReferenceIntensity), 10, 10), 100);
        // the analyser is back where it started, the light is off
        QCOMPARE(m_rig->bench.Steps('1'), 0);
        QVERIFY(!m_rig->bench.LightOn());
    }

    void quadrantsKeepTheirPlaces()
    {
        Measurement engine;
        prepare(engine);
        const Retarder quadrants[4] = {{30.0, 60.0}, {20.0, 10.0}, {45.0, 120.0}, {10.0, 170.0}};
        // Right half adds 1 and lower half adds 2 to the index, so the point (720, 192) gets entry
        // 1 and (240, 576) entry 2. Four different objects show up a result that is mirrored or
        // has its rows and columns swapped, which a uniform object cannot. The lambda refers to
        // the local array, so the object must not be used after this test.
        m_rig->bench.object = [&](int x, int y) { return quadrants[(y >= 384 ? 2 : 0) + (x >= 480 ? 1 : 0)]; };
        m_rig->bench.SceneChanged();
        EngineLog log(engine);
        engine.StartMeasurement(960);
        finishRun();
        const QImage direction = log.results.value(ImageDirection);
        const QImage magnitude = log.results.value(ImageMagnitude);
        QCOMPARE(direction.size(), QSize(960, 768));
        const QPoint centres[4] = {{240, 192}, {720, 192}, {240, 576}, {720, 576}};
        for (int q = 0; q < 4; ++q) {
            const QPoint c = centres[q];
            QVERIFY2(std::abs(pixel(direction, c.x(), c.y()) - expectedDirection(quadrants[q].axis)) <= 1,
                     qPrintable(QStringLiteral("quadrant %1: %2").arg(q).arg(pixel(direction, c.x(), c.y()))));
            // Truncated, not rounded: the retardances 30, 20, 45 and 10 give 41, 27, 62 and 13.
            const int expectedMagnitude = int(quadrants[q].retardance * 1.38);
            QVERIFY2(std::abs(pixel(magnitude, c.x(), c.y()) - expectedMagnitude) <= 1,
                     qPrintable(QStringLiteral("quadrant %1: %2").arg(q).arg(pixel(magnitude, c.x(), c.y()))));
        }
    }

    void darkAndBrightPatches()
    {
        m_rig->bench.autoShutterTarget = 0.0; // keep the exposure, so the bright patch saturates the base images
        // Three vertical bands, dark below x = 200 and bright from x = 760. They are set before
        // prepare() because the base images have to contain them.
        m_rig->bench.source = [](int x, int) { return x < 200 ? 0.0 : x >= 760 ? 480.0 : 200.0; };
        Measurement engine;
        prepare(engine);
        m_rig->bench.object = [](int, int) { return Retarder{30.0, 60.0}; };
        m_rig->bench.SceneChanged();
        EngineLog log(engine);
        const QImage reference = measuredReference(engine, log, 960);
        QCOMPARE(pixel(reference, 50, 300), 0);
        QCOMPARE(pixel(reference, 480, 300), 100);
        QCOMPARE(pixel(reference, 900, 300), 255);
        // Where the reference is 0 there is no light to calculate from, so these results must be 0
        // there and not some arbitrary value. The middle band shows that the rest of the image is
        // still calculated normally.
        for (int type : {ImageDirection, ImageDirectionError, ImageMagnitude, ImageMagnitudeError})
            QCOMPARE(pixel(log.results.value(type), 50, 300), 0);
        QCOMPARE(pixel(log.results.value(ImageIntensity), 50, 300), 0);
        QVERIFY(std::abs(pixel(log.results.value(ImageMagnitude), 480, 300) - 41) <= 1);
    }

    void regionLimitsTheCalculation()
    {
        Measurement engine;
        prepare(engine);
        m_rig->bench.object = [](int, int) { return Retarder{30.0, 60.0}; };
        m_rig->bench.SceneChanged();
        // The rectangle is in coordinates of the full 960 pixel width, while the result is 600
        // wide, a factor of 0.625. 100 becomes 62.5, so 62 is the first column and row calculated.
        // 479 becomes 299 and 383 becomes 239, and these limits are themselves outside. The checks
        // sit on both sides of the borders.
        engine.slotRect(QRect(QPoint(100, 100), QPoint(479, 383)));
        EngineLog log(engine);
        engine.StartMeasurement(600);
        finishRun();
        const QImage magnitude = log.results.value(ImageMagnitude);
        QCOMPARE(pixel(magnitude, 61, 100), 0);
        QVERIFY(pixel(magnitude, 62, 62) > 0);
        QVERIFY(pixel(magnitude, 298, 238) > 0);
        QCOMPARE(pixel(magnitude, 299, 100), 0);
        QCOMPARE(pixel(magnitude, 100, 239), 0);
    }

    void measurementReportsInOrder()
    {
        Measurement engine;
        prepare(engine);
        EngineLog log(engine);
        engine.StartMeasurement(600);
        finishRun();
        // One preview for each of the six images comes first. The reference intensity leads the
        // results, and the small 240 wide pictures follow in the same order as the results they
        // belong to: 4, 5, 2, 3, 6. "finish" has to be last.
        QStringList expected;
        for (int i = 0; i < 6; ++i)
            expected << "image 1 w280";
        expected << "result 8"
                 << "datetime"
                 << "result 4"
                 << "result 5"
                 << "result 2"
                 << "result 3"
                 << "result 6"
                 << "image 4 w240"
                 << "image 5 w240"
                 << "image 2 w240"
                 << "image 3 w240"
                 << "image 6 w240"
                 << "display -1"
                 << "message 0"
                 << "finish";
        QCOMPARE(log.lines, expected);
        // The three stages are first set to idle together, then each goes busy and ok before the
        // next begins.
        QCOMPARE(log.flags,
                 QStringList({"a idle", "b idle", "c idle", "a busy", "a ok", "b busy", "b ok", "c busy", "c ok"}));
        QCOMPARE(log.results.value(ImageReferenceIntensity).width(), 600);

        // the same width again: the same reference intensity goes out with the results
        const QImage reference = log.results.value(ImageReferenceIntensity);
        // Cleared so that the reference found below must have been sent again by the second run
        // and is not left over from the first.
        log.clear();
        engine.StartMeasurement(600);
        finishRun();
        QCOMPARE(log.results.value(ImageReferenceIntensity), reference);
        QVERIFY(log.lines.contains("result 4"));

        // another width: rescaled
        log.clear();
        engine.StartMeasurement(288);
        finishRun();
        QCOMPARE(log.lines.filter(QStringLiteral("result")).first(), QStringLiteral("result 8"));
        QCOMPARE(log.results.value(ImageDirection).width(), 288);
        QCOMPARE(log.results.value(ImageDirection).size(), log.results.value(ImageReferenceIntensity).size());
    }

    // A measurement that fails after its base images were rescaled sends no reference intensity: the results shown
    // keep theirs. The next measurement that succeeds sends it with its results.
    void failedMeasurementSendsNoReferenceIntensity()
    {
        Measurement engine;
        prepare(engine);
        EngineLog log(engine);
        engine.StartMeasurement(600);
        finishRun();
        QCOMPARE(log.results.value(ImageReferenceIntensity).width(), 600);
        log.clear();
        // The index counts from 0, so Count() + 5 is the sixth grab from now. A run grabs two
        // frames that it throws away and then two per image, so the second grab of the second
        // image fails, after the change from 600 to 960 wide.
        m_rig->bench.FailAt(QStringLiteral("Grab"), m_rig->bench.Count(QStringLiteral("Grab")) + 5, 1);
        engine.StartMeasurement(960);
        finishRun();
        QCOMPARE(log.messages, QStringList{errorText});
        QVERIFY(!log.lines.contains(QStringLiteral("result 8")));
        log.clear();
        engine.StartMeasurement(960);
        finishRun();
        QCOMPARE(log.messages, QStringList({"measurement finished"}));
        // The width is still 960, as in the failed run. The reference must go out all the same,
        // since the failed run did not send it.
        QCOMPARE(log.lines.filter(QStringLiteral("result")).first(), QStringLiteral("result 8"));
        QCOMPARE(log.results.value(ImageReferenceIntensity).size(), log.results.value(ImageDirection).size());
    }

    void newBaseImagesFromTheCalibrationAreUsedAtTheSameWidth()
    {
        Measurement engine;
        prepare(engine);
        EngineLog log(engine);
        engine.StartMeasurement(600);
        finishRun();
        // a recalibration hands over six frames at the camera's full width
        QImage brighter(960, 768, QImage::Format_Indexed8);
        // An indexed image needs a colour table for its indices to mean anything; the table of a
        // real reference image is taken over. fill() then sets the index 150 in each pixel.
        brighter.setColorTable(log.results.value(ImageReferenceIntensity).colorTable());
        brighter.fill(150);
        for (int i = 0; i < 6; ++i)
            engine.SetMeasurementBaseImage(brighter, i);
        log.clear();
        // The same width as before, on purpose: base images rescaled earlier for 600 must not be
        // used again. A uniform 150 stays 150 when scaled down, so the value tells the new set
        // from the old one.
        engine.StartMeasurement(600);
        finishRun();
        QCOMPARE(log.lines.filter(QStringLiteral("result")).first(), QStringLiteral("result 8"));
        QCOMPARE(pixel(log.results.value(ImageReferenceIntensity), 5, 5), 150);
    }

    // A run started while the viewfinder, switched off, is still on a slow last pass: the run does its work once
    // that pass has ended, or fails when it does not end in time; it never reports work it did not do, and the
    // viewfinder's end, arriving after the run began, is not told as the run's.
    void runAfterASlowLastViewfinderPass_data()
    {
        QTest::addColumn<bool>("measure");
        QTest::addColumn<bool>("endsInTime");
        QTest::newRow("new base images") << false << true;
        QTest::newRow("standard measure") << true << true;
        QTest::newRow("new base images, the pass does not end in time") << false << false;
        QTest::newRow("standard measure, the pass does not end in time") << true << false;
    }
    void runAfterASlowLastViewfinderPass()
    {
        QFETCH(bool, measure);
        QFETCH(bool, endsInTime);
        const QThread *application = QCoreApplication::instance()->thread();
        QSemaphore inThePass;
        QSemaphore hold;
        QSemaphore runBegun;
        // Set here and taken back on the viewfinder's thread, hence atomic.
        std::atomic<bool> holdInThePass{false};
        // Read and written on the application thread only: the hook looks at it after it has ruled
        // out other threads. While it is null, trace lines of the set-up are ignored.
        Measurement *running = nullptr;
        // Holds the viewfinder's thread in a pass once asked to; tells when the run begins on the application
        // thread; and, at the run's first step, lets the pass end before the step goes on (when it ends in time).
        const fixtures::MessageCapture hook([&](const QString &line) {
            if (QThread::currentThread() != application) {
                // exchange() makes the hold happen once, even if the viewfinder goes through
                // further passes. The release comes first, so the test knows that the thread is
                // inside the pass before it switches the viewfinder off.
                if (line.endsWith(QLatin1String("FUNC StressViewfinder end")) && holdInThePass.exchange(false)) {
                    inThePass.release();
                    hold.acquire();
                }
            } else if (!running) {
                return;
            } else if (line.endsWith(QLatin1String(": FUNC run"))) {
                runBegun.release();
            } else if (endsInTime && (line.endsWith(QLatin1String("Baseimages started.")) ||
                                      line.endsWith(QLatin1String("measurement started")))) {
                // Waiting for the thread here puts the viewfinder's end inside the run, after it
                // has begun and before its first step goes on. That is the moment when its end
                // could be mistaken for the run's own.
                QVERIFY(running->wait(5000));
            }
        });
        // Declared after the hook and the semaphores, so it is destroyed before them and its
        // thread cannot touch something already gone.
        Measurement engine;
        // Declared after the engine, so it runs before the engine is destroyed. A check that fails
        // early would otherwise leave the viewfinder's thread waiting on the semaphore for good.
        const auto released = qScopeGuard([&] {
            hold.release();
            engine.Finish();
        });
        prepare(engine);
        engine.LiveImage(true);
        QTRY_VERIFY(m_rig->bench.Count(QStringLiteral("Grab")) >= 2);
        holdInThePass = true;
        QVERIFY(inThePass.tryAcquire(1, 5000));
        engine.LiveImage(false);
        // The pass is held at this point, so the log from here on begins with the calls that end
        // the viewfinder.
        m_rig->bench.ClearLog();
        EngineLog log(engine);
        running = &engine;
        // The pass goes on a while after the run has begun.
        std::thread slowPass([&] {
            // A separate thread is needed because the application thread is busy inside the run
            // and cannot release the pass itself.
            runBegun.acquire();
            if (endsInTime) {
                QThread::msleep(100);
                hold.release();
            }
        });
        bool recorded = false;
        if (measure)
            engine.StartMeasurement(600);
        else
            recorded = engine.NewBaseImages();
        slowPass.join();
        running = nullptr;
        // When the pass was not to end in time, this is what finally lets it go; in the other case
        // the extra permit is not taken by anyone.
        hold.release();
        QVERIFY(engine.wait(5000));
        finishRun();

        // The pass ends by putting the light off and the analyser back; the run drives the devices only after it.
        const QStringList lastPass = {"0:LaserOff()=0", "1:Step(-125)=0"};
        // In time, the two closing calls come before anything the run does. Not in time, they are
        // the whole log: the run has failed without touching a device.
        if (endsInTime)
            QCOMPARE(m_rig->bench.CallLines().mid(0, 2), lastPass);
        else
            QCOMPARE(m_rig->bench.CallLines(), lastPass);
        if (measure) {
            QCOMPARE(log.messages, QStringList{endsInTime ? QStringLiteral("measurement finished") : errorText});
            // 14 grabs are two frames thrown away plus two for each of the six images.
            QCOMPARE(m_rig->bench.Count(QStringLiteral("Grab")), endsInTime ? 14 : 0);
            QCOMPARE(log.results.value(ImageDirection).width(), endsInTime ? 600 : 0);
        } else {
            QCOMPARE(recorded, endsInTime);
            QCOMPARE(m_rig->bench.Count(QStringLiteral("AutoShutter")), endsInTime ? 1 : 0);
            QCOMPARE(log.flags.last(), endsInTime ? QStringLiteral("d ok") : QStringLiteral("d error"));
        }
        // Two threads of work ended, but one "finish" may be told.
        QCOMPARE(log.lines.filter(QStringLiteral("finish")), QStringList{QStringLiteral("finish")});
    }

    void recordingBaseImagesMovesThePolariserForTheExposure()
    {
        Measurement engine;
        QCOMPARE(engine.Initialization(), 0);
        m_rig->bench.ClearLog();
        EngineLog log(engine);
        engine.NewBaseImages();
        finishRun();
        QStringList moves = m_rig->bench.CallLines();
        moves = moves.filter(QRegularExpression("Step|AutoShutter|Laser"));
        // The exposure is set between the two polariser moves, and the second undoes the first
        // exactly, -125 and then +125 steps. The light is on before and goes off last.
        QCOMPARE(moves.mid(0, 4),
                 QStringList({"0:LaserOn()=0", "0:Step(-125)=0", "C:AutoShutter()=0", "0:Step(125)=0"}));
        QCOMPARE(moves.last(), QStringLiteral("0:LaserOff()=0"));
        QCOMPARE(m_rig->bench.Count(QStringLiteral("Grab")), 12);
        QCOMPARE(log.flags, QStringList({"d busy", "d ok"}));
        QCOMPARE(log.lines.filter("image 1 w280").size(), 6);
        QCOMPARE(log.lines.last(), QStringLiteral("finish"));
        QCOMPARE(engine.RecordBaseImages(), 0);
    }

    void failedRecordingKeepsThePreviousBaseImages()
    {
        Measurement engine;
        prepare(engine);
        EngineLog log(engine);
        // Taken before the failure, as the picture of the set that has to survive it.
        const QImage reference = measuredReference(engine, log, 600);
        // third base image: its second grab fails
        m_rig->bench.FailAt(QStringLiteral("Grab"), m_rig->bench.Count(QStringLiteral("Grab")) + 5, 1);
        log.clear();
        engine.NewBaseImages();
        finishRun();
        QCOMPARE(log.flags.last(), QStringLiteral("d error"));
        log.clear();
        engine.StartMeasurement(600);
        finishRun();
        QCOMPARE(log.results.value(ImageReferenceIntensity), reference);
        QCOMPARE(log.messages, QStringList({"measurement finished"}));
    }

    // The polariser turned for the exposure and not back would leave linear light for the images.
    void polariserNotTurningBackFailsTheRecording()
    {
        Measurement engine;
        prepare(engine);
        EngineLog log(engine);
        const QImage reference = measuredReference(engine, log, 600);
        // the second polariser move of the recording: back by +45 degrees
        const QStringList steps = m_rig->bench.CallLines(QStringLiteral("Step"));
        // The index counts from 0 and the list holds the steps so far, so size() would be the turn
        // away and size() + 1 is the turn back.
        m_rig->bench.FailAt(QStringLiteral("Step"), steps.size() + 1, 1);
        log.clear();
        QVERIFY(!engine.NewBaseImages());
        finishRun();
        QCOMPARE(log.flags.last(), QStringLiteral("d error"));
        QVERIFY(!m_rig->bench.LightOn());
        // the base images in use are still the earlier ones
        log.clear();
        // Going to 960 and back to 600 makes the engine rescale from the stored base images.
        // Measuring at 600 straight away could pass on the set already scaled for that width.
        engine.StartMeasurement(960);
        finishRun();
        engine.StartMeasurement(600);
        finishRun();
        QCOMPARE(log.results.value(ImageReferenceIntensity), reference);
    }

    // New base images recorded after a run that left the camera at a width of its own (a fast measurement, the
    // viewfinder) serve a measurement at every width.
    void baseImagesRecordedAfterAnyRunServeEveryWidth_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("width");
        QTest::newRow("fast, then standard") << 288 << 600;
        QTest::newRow("fast, then high quality") << 288 << 960;
        QTest::newRow("fast, then fast") << 288 << 288;
        QTest::newRow("standard, then high quality") << 600 << 960;
        QTest::newRow("viewfinder, then high quality") << 0 << 960;
    }
    void baseImagesRecordedAfterAnyRunServeEveryWidth()
    {
        QFETCH(int, before);
        QFETCH(int, width);
        Measurement engine;
        prepare(engine);
        // A width of 0 in the data stands for the viewfinder in place of a measurement.
        if (before > 0) {
            engine.StartMeasurement(before);
        } else {
            engine.LiveImage(true);
            // prepare() has already made 12 grabs, so 14 means that the viewfinder has taken two
            // frames of its own.
            QTRY_VERIFY(m_rig->bench.Count(QStringLiteral("Grab")) >= 14);
            engine.LiveImage(false);
            QVERIFY(engine.wait(5000));
        }
        finishRun();
        EngineLog log(engine);
        m_rig->bench.ClearLog();
        // The point of the test: whatever width the last run left behind, the 12 grabs checked
        // next are made at the full 960.
        QVERIFY(engine.NewBaseImages());
        // Taken as the camera delivers them, like the calibration's.
        QCOMPARE(m_rig->bench.CallLines(QStringLiteral("Grab")).filter(QStringLiteral("(960)")).size(), 12);
        finishRun();
        m_rig->bench.object = [](int, int) { return Retarder{30.0, 60.0}; };
        m_rig->bench.SceneChanged();
        log.clear();
        engine.StartMeasurement(width);
        finishRun();
        QCOMPARE(log.messages, QStringList({"measurement finished"}));
        const QImage magnitude = log.results.value(ImageMagnitude);
        QCOMPARE(magnitude.width(), width);
        QVERIFY(std::abs(pixel(magnitude, width / 2, magnitude.height() / 2) - 41) <= 2);
    }

    void measurementBeforeInitialisationFails()
    {
        Measurement engine;
        EngineLog log(engine);
        engine.StartMeasurement(600);
        finishRun();
        // The flags are reset to idle before the refusal, so none is left showing the state of an
        // earlier run.
        QCOMPARE(log.flags, QStringList({"a idle", "b idle", "c idle"}));
        QCOMPARE(log.lines, QStringList({"message 1", "finish"}));
        QCOMPARE(log.messages, QStringList({errorText}));
        QVERIFY(m_rig->bench.Calls().isEmpty());
    }

    void afterFinishAMeasurementIsRefusedWithoutADeviceCall()
    {
        Measurement engine;
        prepare(engine);
        engine.Finish();
        QVERIFY(!engine.IsInitialised());
        m_rig->bench.ClearLog();
        EngineLog log(engine);
        engine.StartMeasurement(600);
        finishRun();
        QCOMPARE(log.lines, QStringList({"message 1", "finish"}));
        QCOMPARE(log.messages, QStringList({errorText}));
        // Finish() gave the devices back, so even switching the light off would be a call to
        // something no longer held.
        QCOMPARE(m_rig->bench.CallLines(), QStringList());
        // a new set-up measures again with the base images kept
        QCOMPARE(engine.Initialization(), 0);
        log.clear();
        engine.StartMeasurement(600);
        finishRun();
        QCOMPARE(log.messages, QStringList({"measurement finished"}));
    }

    void newBaseImagesTellWhetherASetWasRecorded_data()
    {
        QTest::addColumn<bool>("initialised");
        QTest::addColumn<int>("failingGrab");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("recorded") << true << -1 << true;
        // Grab 5, counted from 0, is the second grab of the third image, so part of the set has
        // been taken when the failure comes. -1 in this column means no failure.
        QTest::newRow("a grab fails") << true << 5 << false;
        QTest::newRow("not initialised") << false << -1 << false;
    }
    void newBaseImagesTellWhetherASetWasRecorded()
    {
        QFETCH(bool, initialised);
        QFETCH(int, failingGrab);
        Measurement engine;
        if (initialised)
            QCOMPARE(engine.Initialization(), 0);
        if (failingGrab >= 0)
            m_rig->bench.FailAt(QStringLiteral("Grab"), failingGrab, 1);
        EngineLog log(engine);
        // QTEST compares with the "recorded" column of the current row. The "finish" check after
        // it applies to failures too, because a listener waits for that signal whatever the
        // outcome.
        QTEST(engine.NewBaseImages(), "recorded");
        finishRun();
        QCOMPARE(log.lines.last(), QStringLiteral("finish"));
    }

    void measurementWithoutBaseImagesIsRefused()
    {
        Measurement engine;
        QCOMPARE(engine.Initialization(), 0);
        m_rig->bench.ClearLog();
        EngineLog log(engine);
        engine.StartMeasurement(600);
        finishRun();
        QCOMPARE(log.lines, QStringList({"message 1", "finish"}));
        // Initialised but without base images: the refusal comes before the first frame is taken.
        QCOMPARE(m_rig->bench.Count(QStringLiteral("Grab")), 0);
    }

    void firstGrabFailing()
    {
        Measurement engine;
        prepare(engine);
        EngineLog log(engine);
        engine.StartMeasurement(600);
        finishRun();
        // Empties the call log, but the index for a planned failure keeps counting from the start
        // of the test. 12 grabs for the base images, 14 for the first run and 2 thrown away make
        // index 28, the third grab of the second run.
        m_rig->bench.ClearLog();
        // the two frames thrown away before the images, then the first grab of the images fails
        m_rig->bench.FailAt(QStringLiteral("Grab"), 12 + 14 + 2, 1);
        log.clear();
        engine.StartMeasurement(600);
        finishRun();
        // Grabbing stops at the failure, yet the analyser still makes its six turns and the
        // previews still go out, so the turn back at the end is the same as in a good run.
        QCOMPARE(m_rig->bench.Count(QStringLiteral("Grab")), 3);
        QCOMPARE(log.lines.filter("image 1 w280").size(), 6); // previews of the previous images
        QStringList analyser = m_rig->bench.CallLines(QStringLiteral("Step")).filter(QRegularExpression("^1:"));
        QCOMPARE(analyser.size(), 7);
        // six turns of 30 degrees and one of -180 degrees; the carried step fraction may move one step
        QVERIFY2(QRegularExpression("^1:Step\\(-(499|500)\\)=0$").match(analyser.last()).hasMatch(),
                 qPrintable(analyser.last()));
        // 180 degrees are 500 steps, so a turn of 30 degrees is 83.33 and the fraction is carried
        // from turn to turn. That is why the end position may be off by one step.
        QVERIFY(std::abs(m_rig->bench.Steps('1')) <= 1);
        QCOMPARE(m_rig->bench.CallLines().last(), QStringLiteral("0:LaserOff()=0"));
        QVERIFY(log.flags.contains("a error"));
        QVERIFY(!log.flags.contains("b busy"));
        QVERIFY(!log.lines.contains("result 4"));
        QCOMPARE(log.messages, QStringList({errorText}));
        QCOMPARE(log.lines.last(), QStringLiteral("finish"));
    }

    void closingInTheMiddleOfAMeasurementStopsIt()
    {
        Measurement engine;
        prepare(engine);
        EngineLog log(engine);
        // the window closes while the first preview is being shown
        bool closed = false;
        // Finish() is called from inside a signal of the running measurement. The signal can come
        // again for later previews, so the flag keeps the closing to one time.
        connect(&engine, &Measurement::signalImageReady, &engine, [&] {
            if (!closed) {
                closed = true;
                engine.Finish();
            }
        });
        engine.StartMeasurement(600);
        finishRun();
        QVERIFY(closed);
        // Closing counts as a failed run: the error is told, no results follow, and "finish" still
        // arrives.
        QCOMPARE(log.messages, QStringList({errorText}));
        QVERIFY(!log.lines.contains("result 4"));
        QCOMPARE(log.lines.last(), QStringLiteral("finish"));
        // the devices were released once, with the light switched off
        const QStringList calls = m_rig->bench.CallLines();
        QCOMPARE(calls.last(), QStringLiteral("0:LaserOff()=0"));
    }

    void getImagesWithoutDevicesFailsQuietly()
    {
        Measurement engine;
        QCOMPARE(engine.GetImages(), 1);
        QCOMPARE(engine.RecordBaseImages(), 1);
        QVERIFY(m_rig->bench.Calls().isEmpty());
    }

    void finishReleasesTheDevicesOnce()
    {
        {
            // Never initialised, so neither Finish() nor the destructor has a device to switch
            // off.
            Measurement idle;
            idle.Finish();
        }
        QVERIFY(m_rig->bench.Calls().isEmpty());
        {
            Measurement engine;
            engine.Initialization();
            m_rig->bench.ClearLog();
            engine.Finish();
            QCOMPARE(m_rig->bench.CallLines(), QStringList({"0:LaserOff()=0"}));
        }
        // Repeated after the block has ended: the destructor has run by now and must not switch
        // the light off a second time.
        QCOMPARE(m_rig->bench.CallLines(), QStringList({"0:LaserOff()=0"}));
    }

    void reinitialisationReleasesTheEarlierDevices()
    {
        Measurement engine;
        engine.Initialization();
        m_rig->bench.ClearLog();
        engine.Initialization();
        // The earlier light is switched off before the new set-up makes its first call, so the old
        // and the new set of devices are not in use together.
        QCOMPARE(m_rig->bench.CallLines().first(), QStringLiteral("0:LaserOff()=0"));
    }

    void viewfinderStopsNothingButKeepsTheWidth()
    {
        Measurement engine;
        prepare(engine);
        EngineLog log(engine);
        engine.LiveImage(true);
        // Switching the viewfinder on waits 3000 once and switching it off waits 3000 again. The
        // rig's sleeper records these waits.
        QCOMPARE(m_rig->sleeper.waits(), QList<int>({3000}));
        m_rig->bench.ClearLog();
        // While the viewfinder is live this only stores the width: no run starts, and neither
        // success nor error is told. The request for new base images is turned down in the same
        // quiet way by returning false.
        engine.StartMeasurement(960);
        QVERIFY(!engine.NewBaseImages());
        QVERIFY(!log.lines.contains("message 1") && !log.lines.contains("message 0"));
        // only the viewfinder's frames were grabbed, and the polariser stayed where it was
        QCOMPARE(m_rig->bench.CallLines(QStringLiteral("Grab")).filter(QStringLiteral("(960)")), QStringList());
        QCOMPARE(m_rig->bench.Count(QStringLiteral("AutoShutter")), 0);
        engine.LiveImage(false);
        QCOMPARE(m_rig->sleeper.waits(), QList<int>({3000, 3000}));
        QVERIFY(engine.wait(5000));
        // The viewfinder's "finish" comes from its own thread and needs the event loop, so the
        // check is retried and not made once.
        QTRY_VERIFY(log.lines.contains("finish"));
        // the width stored while live is measured with base images of that width
        log.clear();
        engine.StartMeasurement(960);
        finishRun();
        QCOMPARE(log.messages, QStringList({"measurement finished"}));
        QCOMPARE(log.results.value(ImageDirection).width(), 960);
    }

    void viewfinderOffBeforeItsThreadGetsGoingMeasuresNothing()
    {
        Measurement engine;
        prepare(engine);
        EngineLog log(engine);
        // Removes the grabs of the base images, so a count of 0 at the end speaks for the
        // viewfinder alone.
        m_rig->bench.ClearLog();
        QSemaphore hold;
        bool ended = false;
        {
            // Holds a thread other than the application's at the entry trace of a run until released.
            const fixtures::MessageCapture holdAtRun([&hold](const QString &line) {
                // The thread check keeps the application thread from blocking on the semaphore,
                // which it has to release itself.
                if (QThread::currentThread() != QCoreApplication::instance()->thread() &&
                    line.endsWith(QLatin1String("FUNC run")))
                    hold.acquire();
            });
            engine.LiveImage(true); // the thread waits at the start of its run
            engine.LiveImage(false);
            // Must come before the wait, or the thread would still be held and the wait would time
            // out. The wait stays inside the block so that the hook is in place until the thread
            // has ended.
            hold.release();
            ended = engine.wait(5000);
        }
        QVERIFY(ended);
        QTRY_VERIFY(log.lines.contains("finish"));
        QCOMPARE(m_rig->bench.Count(QStringLiteral("Grab")), 0);
        QVERIFY(log.messages.isEmpty());
    }
};

// The engine's flag signal carries status pictures, and Qt makes pixmaps only under a QGuiApplication: this
// test links no QtWidgets, so QTEST_MAIN starts one (and no QApplication).
QTEST_MAIN(MeasurementTest)
#include "tst_measurement.moc"
