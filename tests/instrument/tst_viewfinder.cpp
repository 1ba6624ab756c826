#include "instrument/measurement.h"
#include "instrument/workerevents.h"
#include "tests/support/benchinuse.h"
#include "tests/support/greyimage.h"
#include "tests/support/messagecapture.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace
{

// The analyser's controller id on the simulated bench, as the default settings give it.
constexpr char analizator = '1';
constexpr double degreesPerStep = SimulatedInstrument::degreesPerStep;

// The viewfinder's output as the main window receives it.
class ViewfinderLog : public QObject
{
public:
    struct Flag {
        char letter;
        bool nullPicture;
        double percent;
    };

    explicit ViewfinderLog(Measurement &engine)
    {
        connect(&engine, &Measurement::signalSetFlag, this, [this](char letter, const QPixmap &picture, double p) {
            flags.append({letter, picture.isNull(), p});
        });
        connect(&engine, &Measurement::signalImageReady, this, [this](int screen, const QImage &image) {
            if (screen == ScreenMeasure && image.width() == 280)
                ++frames;
            else
                ++otherImages;
        });
        connect(&engine, &Measurement::signalFinish, this, [this] { ++finishes; });
    }
    QList<Flag> flags;
    int frames = 0;
    int otherImages = 0;
    int finishes = 0;
};

// A camera frame at the viewfinder's size, of one value but for the pixels set.
QImage viewfinderFrame(const QList<QPair<QPoint, int>> &pixels, int fill = 0)
{
    QImage frame = fixtures::greyImage(280, 224, fill);
    for (const auto &[p, value] : pixels)
        frame.setPixel(p, uint(value));
    return frame;
}

} // namespace

class ViewfinderTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<fixtures::EngineBench> m_rig;

    // The analyser's turn from where it stood when the test began, in degrees.
    double analizatorDegrees() const { return m_rig->bench.Steps(analizator) * degreesPerStep; }

private slots:
    void init() { m_rig = std::make_unique<fixtures::EngineBench>(); }
    void cleanup() { m_rig.reset(); }

    void frameLevelsOfTheRegion_data()
    {
        QTest::addColumn<QImage>("frame");
        QTest::addColumn<QRect>("region");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("mean");

        const QRect whole(QPoint(0, 0), QPoint(-1, -1));
        // display units 100..107 map onto the frame's pixels 29 and 30
        const QRect fourPixels(QPoint(100, 100), QPoint(107, 107));
        QList<QPair<QPoint, int>> block;
        for (const QPoint p : {QPoint(29, 29), QPoint(30, 29), QPoint(29, 30), QPoint(30, 30)})
            block.append({p, 255});
        QTest::newRow("four bright pixels: the missing eleven count as 0")
            << viewfinderFrame(block) << fourPixels << 4 * 255 / 15.0 / 2.55 << 100.0;
        QTest::newRow("the region leaves the bright pixels out")
            << viewfinderFrame(block) << QRect(QPoint(110, 110), QPoint(130, 130)) << 0.0 << 0.0;
        QTest::newRow("uniform 255") << viewfinderFrame({}, 255) << whole << 100.0 << 100.0;
        QTest::newRow("uniform 0") << viewfinderFrame({}, 0) << whole << 0.0 << 0.0;
        QTest::newRow("no frame: no pixels, no 0/0") << QImage() << whole << 0.0 << 0.0;

        QList<QPair<QPoint, int>> ramp; // 1 to 30 along the first row: the brightest fifteen are 16 to 30
        for (int x = 0; x < 30; ++x)
            ramp.append({QPoint(x, 0), x + 1});
        QTest::newRow("fifteen brightest of a ramp")
            << viewfinderFrame(ramp) << whole << 345 / 15.0 / 2.55 << 465 / (280.0 * 224.0 * 2.55);
        QList<QPair<QPoint, int>> plateau{{QPoint(200, 100), 255}}; // one spike on twenty equal pixels
        for (int x = 0; x < 20; ++x)
            plateau.append({QPoint(x, 100), 200});
        QTest::newRow("equal values fill the fifteen")
            << viewfinderFrame(plateau) << whole << (255 + 14 * 200) / 15.0 / 2.55
            << (255 + 20 * 200) / (280.0 * 224.0 * 2.55);
    }
    void frameLevelsOfTheRegion()
    {
        QFETCH(QImage, frame);
        QFETCH(QRect, region);
        QFETCH(double, maximum);
        QFETCH(double, mean);
        Measurement engine;
        ViewfinderLog log(engine);
        engine.slotRect(region);
        const StressLevels levels = engine.StressViewfinder(frame);
        QCOMPARE(levels.maximum, maximum);
        QCOMPARE(levels.mean, mean);
        // both bars receive their level, with no picture
        QCoreApplication::processEvents();
        QCOMPARE(log.flags.size(), 2);
        QCOMPARE(log.flags[0].letter, char(CheckViewfinderMaximum));
        QCOMPARE(log.flags[0].percent, maximum);
        QCOMPARE(log.flags[1].letter, char(CheckViewfinderMean));
        QCOMPARE(log.flags[1].percent, mean);
        QVERIFY(log.flags[0].nullPicture && log.flags[1].nullPicture);
    }

    void lineSetsTheDirection_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<double>("offset");
        // the angle is turned into degrees by 180 / 3.14159265, hence the small excess over the round values
        QTest::newRow("up the screen") << QPoint(100, 300) << QPoint(100, 100) << 0.0;
        QTest::newRow("to the right") << QPoint(100, 100) << QPoint(300, 100) << 90.00000010283999;
        QTest::newRow("down to the right") << QPoint(100, 100) << QPoint(200, 200) << 135.00000015426;
        QTest::newRow("the same line reversed") << QPoint(200, 200) << QPoint(100, 100) << 134.99999994857998;
        QTest::newRow("switched off") << QPoint(0, 0) << QPoint(0, 0) << 0.0;
    }
    void lineSetsTheDirection()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QFETCH(double, offset);
        Measurement engine;
        engine.Initialization();
        // start from a direction of about 30 degrees, so every row turns the analyser
        engine.slotLine(QPoint(100, 100), QPoint(600, -766));
        const double before = engine.ViewfinderOffset();
        QVERIFY(std::abs(before - 30.0) < 0.01);
        const double analyserBefore = analizatorDegrees();
        QVERIFY(std::abs(analyserBefore - before) < degreesPerStep);

        engine.slotLine(a, b);
        QVERIFY2(std::abs(engine.ViewfinderOffset() - offset) < 1e-9,
                 qPrintable(QString::number(engine.ViewfinderOffset(), 'g', 17)));
        // the analyser turned by the change of direction, to within the step it carries over
        QVERIFY2(std::abs(analizatorDegrees() - analyserBefore - (offset - before)) < degreesPerStep,
                 qPrintable(QString::number(analizatorDegrees())));
    }

    void turnByNinetyDegrees()
    {
        Measurement engine;
        engine.Initialization();
        engine.slotLine(QPoint(100, 100), QPoint(600, -766)); // about 30 degrees
        const double start = engine.ViewfinderOffset();
        // 30 becomes 120 and 120 becomes 30 again, while the analyser turns back by a quarter turn each time
        // (it stood at the first direction, to within the step it carries over)
        engine.ShiftDirection90();
        QCOMPARE(engine.ViewfinderOffset(), start + 90.0);
        QVERIFY(std::abs(analizatorDegrees() - (start - 90.0)) < degreesPerStep);
        engine.ShiftDirection90();
        QCOMPARE(engine.ViewfinderOffset(), start);
        QVERIFY(std::abs(analizatorDegrees() - (start - 180.0)) < degreesPerStep);
        QCOMPARE(m_rig->bench.Count(QStringLiteral("Step")), 3);
    }

    void shutterReceivesTheSliderRatios()
    {
        Measurement engine;
        engine.Initialization();
        m_rig->bench.ClearLog();
        engine.slotShutterUserChanged(0); // counts as 1, from the initial 50
        QCOMPARE(engine.UserShutter(), 1.0);
        engine.slotShutterUserChanged(25);
        QCOMPARE(engine.UserShutter(), 25.0);
        engine.slotShutterUserChanged(-3);
        QCOMPARE(engine.UserShutter(), 1.0);
        QCOMPARE(m_rig->bench.CallLines(QStringLiteral("SetShutter")),
                 QStringList({"C:SetShutter(50)=0", "C:SetShutter(0.04)=0", "C:SetShutter(25)=0"}));
    }

    void controlsBeforeInitialisationTurnNothing()
    {
        Measurement engine;
        engine.slotLine(QPoint(100, 100), QPoint(300, 100));
        engine.ShiftDirection90();
        engine.slotShutterUserChanged(10);
        QVERIFY(m_rig->bench.Calls().isEmpty());
        QCOMPARE(engine.ViewfinderOffset(), 0.0);
        QCOMPARE(engine.UserShutter(), 10.0);
    }

    void resetClearsBothBars()
    {
        Measurement engine;
        ViewfinderLog log(engine);
        engine.slotResetViewFinder();
        QCOMPARE(log.flags.size(), 1);
        QCOMPARE(log.flags[0].letter, char(CheckViewfinderReset));
        QVERIFY(log.flags[0].nullPicture);
        QCOMPARE(log.flags[0].percent, 0.0);
    }

    void loopRunsFramesOnItsThreadAndStops()
    {
        Measurement engine;
        QCOMPARE(engine.Initialization(), 0);
        engine.slotLine(QPoint(100, 100), QPoint(300, 100)); // 90 degrees
        const double offset = engine.ViewfinderOffset();
        const double rest = analizatorDegrees();
        // the first frames have a known brightness: 51 is 20 percent of full scale
        m_rig->bench.ScriptMeans(QList<double>(40, 51.0));
        m_rig->bench.ClearLog();
        ViewfinderLog log(engine);

        engine.LiveImage(true);
        QTRY_VERIFY(log.frames >= 4);
        // while live the analyser stands 45 degrees past the stress direction, with the light on
        QVERIFY(std::abs(analizatorDegrees() - rest - (45.0 + offset)) < degreesPerStep);
        QVERIFY(m_rig->bench.LightOn());
        const QStringList start = m_rig->bench.CallLines().mid(0, 3);
        QCOMPARE(start, QStringList({"1:Step(375)=0", "0:LaserOn()=0", "C:Grab(280)=0"}));

        engine.LiveImage(false);
        QVERIFY(engine.wait(5000));
        QCOMPARE(m_rig->sleeper.waits(), QList<int>({3000, 3000}));
        // the loop pauses a quarter of a second after each frame
        QVERIFY(!m_rig->sleeper.pauses().isEmpty());
        QCOMPARE(m_rig->sleeper.pauses(), QList<int>(m_rig->sleeper.pauses().size(), 250));

        // light off and the analyser back at rest are the loop's last device calls; nothing follows them
        QStringList calls = m_rig->bench.CallLines();
        QVERIFY(calls.size() >= 2);
        QCOMPARE(calls[calls.size() - 2], QStringLiteral("0:LaserOff()=0"));
        QVERIFY2(QRegularExpression("^1:Step\\(-37[45]\\)=0$").match(calls.last()).hasMatch(),
                 qPrintable(calls.last()));
        QVERIFY(std::abs(analizatorDegrees() - rest) < degreesPerStep);
        QVERIFY(!m_rig->bench.LightOn());
        QTRY_COMPARE(log.finishes, 1);
        QCoreApplication::processEvents();
        QCOMPARE(m_rig->bench.CallLines().size(), calls.size());

        // every frame reached both bars with its levels
        const int frames = log.frames;
        QCOMPARE(m_rig->bench.Count(QStringLiteral("Grab")), frames);
        QCOMPARE(log.flags.size(), 2 * frames);
        QCOMPARE(log.otherImages, 0);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(log.flags[2 * i].letter, char(CheckViewfinderMaximum));
            QCOMPARE(log.flags[2 * i + 1].letter, char(CheckViewfinderMean));
            QCOMPARE(log.flags[2 * i].percent, 20.0);
            QCOMPARE(log.flags[2 * i + 1].percent, 20.0);
        }
    }

    void controlsWhileLiveLeaveTheAnalyserAtRest()
    {
        Measurement engine;
        QCOMPARE(engine.Initialization(), 0);
        const int rest = m_rig->bench.Steps(analizator);
        ViewfinderLog log(engine);
        engine.LiveImage(true);
        QTRY_VERIFY(log.frames >= 2);
        // the operator draws lines and rectangles, flips tensile/compressive and moves the shutter while the
        // loop grabs and evaluates
        for (int i = 0; i < 200; ++i) {
            engine.slotRect(QRect(QPoint(i, 2 * i), QPoint(400 + i, 300 + i)));
            if (i % 20 == 0)
                engine.slotLine(QPoint(100, 100), QPoint(100 + i, 300 - i));
            if (i % 30 == 0)
                engine.ShiftDirection90();
            engine.slotShutterUserChanged(1 + i % 7);
            QCoreApplication::processEvents();
        }
        engine.LiveImage(false);
        QVERIFY(engine.wait(5000));
        // every turn was undone but for whole half turns, which look the same through the analyser
        const int halfTurns = int(std::lround((m_rig->bench.Steps(analizator) - rest) / 500.0));
        QVERIFY2(std::abs(m_rig->bench.Steps(analizator) - rest - 500 * halfTurns) <= 1,
                 qPrintable(QString::number(m_rig->bench.Steps(analizator) - rest)));
        QCOMPARE(m_rig->bench.Count(QStringLiteral("SetShutter")), 200);
    }

    void stoppingTheEngineWhileLiveEndsTheLoopFirst_data()
    {
        QTest::addColumn<bool>("reinitialise");
        QTest::newRow("initialisation") << true;
        QTest::newRow("finish") << false;
    }
    void stoppingTheEngineWhileLiveEndsTheLoopFirst()
    {
        QFETCH(bool, reinitialise);
        Measurement engine;
        QCOMPARE(engine.Initialization(), 0);
        const int rest = m_rig->bench.Steps(analizator);
        ViewfinderLog log(engine);
        engine.LiveImage(true);
        QTRY_VERIFY(log.frames >= 2);
        m_rig->bench.ClearLog();

        if (reinitialise)
            QCOMPARE(engine.Initialization(), 0);
        else
            engine.Finish();
        QVERIFY(engine.isFinished());
        QVERIFY(!engine.IsLive());

        // the loop switched the light off and turned the analyser back before the devices were released; no
        // frame was grabbed after that
        const QStringList calls = m_rig->bench.CallLines();
        const int loopLightOff = calls.indexOf(QStringLiteral("0:LaserOff()=0"));
        QVERIFY2(loopLightOff >= 0 && calls.size() >= loopLightOff + 3, qPrintable(calls.join(' ')));
        QCOMPARE(calls.mid(loopLightOff).filter(QStringLiteral("Grab")), QStringList());
        QCOMPARE(calls[loopLightOff + 1], QStringLiteral("1:Step(-125)=0"));
        QCOMPARE(calls[loopLightOff + 2], QStringLiteral("0:LaserOff()=0")); // releasing the devices
        QCOMPARE(calls.filter(QStringLiteral("IsOpen")).isEmpty(), !reinitialise);
        QCOMPARE(m_rig->bench.Steps(analizator), rest);

        // no frame follows: the thread has ended, and what it posted is handled
        QCoreApplication::processEvents();
        QCOMPARE(m_rig->bench.CallLines().filter(QStringLiteral("Grab")).size(),
                 calls.filter(QStringLiteral("Grab")).size());
        QTRY_COMPARE(log.finishes, 1);
    }

    void finishWhileTheThreadIsStillStartingEndsIt()
    {
        Measurement engine;
        QCOMPARE(engine.Initialization(), 0);
        QSemaphore atRun;
        QSemaphore hold;
        std::atomic<bool> rescued{false};
        {
            // Holds the engine's thread at the entry trace of its run until released.
            const fixtures::MessageCapture holdAtRun([&](const QString &line) {
                if (QThread::currentThread() != QCoreApplication::instance()->thread() &&
                    line.endsWith(QLatin1String("FUNC run"))) {
                    atRun.release();
                    hold.acquire();
                }
            });
            engine.LiveImage(true);
            atRun.acquire();
            // The thread goes on while Finish waits for it. Should it loop on regardless, switching the
            // viewfinder off from here ends it, so that the test fails instead of hanging.
            std::thread releaser([&] {
                QThread::msleep(20);
                hold.release();
                if (!engine.wait(2000)) {
                    rescued = true;
                    engine.LiveImage(false);
                }
            });
            engine.Finish();
            releaser.join();
        }
        QVERIFY(!rescued);
        QVERIFY(engine.isFinished());
        QCOMPARE(m_rig->bench.CallLines().last(), QStringLiteral("0:LaserOff()=0"));
    }

    // Switched off and at once on again, the viewfinder meets its thread past the last pass (the light is off and
    // the analyser back) but not yet ended, as with slow rotators.
    void switchedOnAgainWhileTheLastPassEnds_data()
    {
        QTest::addColumn<bool>("endsInTime");
        QTest::newRow("the thread ends while the switch waits: a new viewfinder runs") << true;
        QTest::newRow("the thread does not end in time: the viewfinder is off and says so") << false;
    }
    void switchedOnAgainWhileTheLastPassEnds()
    {
        QFETCH(bool, endsInTime);
        const QThread *application = QCoreApplication::instance()->thread();
        QSemaphore pastTheLoop;
        QSemaphore hold;
        QSemaphore switchingOn;
        std::atomic<bool> holdAtTheEnd{false};
        std::atomic<bool> armed{false};
        // Once asked to, holds the viewfinder's thread at the exit trace of its run until released; then tells when
        // the application thread enters the switch. It outlives the engine, whose end waits for the thread.
        const fixtures::MessageCapture hook([&](const QString &line) {
            if (QThread::currentThread() != application) {
                if (line.endsWith(QLatin1String("FUNC run end")) && holdAtTheEnd.exchange(false)) {
                    pastTheLoop.release();
                    hold.acquire();
                }
            } else if (armed && line.endsWith(QLatin1String("FUNC LiveImage"))) {
                switchingOn.release();
            }
        });
        Measurement engine;
        QCOMPARE(engine.Initialization(), 0);
        ViewfinderLog log(engine);
        engine.LiveImage(true);
        QTRY_VERIFY(log.frames >= 2);

        holdAtTheEnd = true;
        engine.LiveImage(false);
        pastTheLoop.acquire();
        m_rig->bench.ClearLog();
        armed = true;
        // The thread goes on a moment after the switch has begun, or only once it has returned.
        std::thread releaser;
        if (endsInTime)
            releaser = std::thread([&] {
                switchingOn.acquire();
                QThread::msleep(100);
                hold.release();
            });
        engine.LiveImage(true);
        if (endsInTime)
            releaser.join();
        else
            hold.release();

        QCOMPARE(engine.IsLive(), endsInTime);
        if (!endsInTime) {
            QVERIFY(engine.wait(5000));
            QCoreApplication::processEvents();
            QCOMPARE(m_rig->bench.Count(QStringLiteral("Grab")), 0);
            // once the thread has ended, switching on starts the viewfinder
            engine.LiveImage(true);
            QVERIFY(engine.IsLive());
        }
        // the new viewfinder turns the analyser to its place, switches the light on and grabs
        QTRY_VERIFY(m_rig->bench.Count(QStringLiteral("Grab")) >= 2);
        QCOMPARE(m_rig->bench.CallLines().mid(0, 3), QStringList({"1:Step(125)=0", "0:LaserOn()=0", "C:Grab(280)=0"}));
        engine.LiveImage(false);
        QVERIFY(engine.wait(5000));
        // The end of the viewfinder before, arriving once the new one ran, is not told.
        QTRY_COMPARE(log.finishes, endsInTime ? 1 : 2);
        // The thread has ended: whatever it posted is handled now, and no further end is told.
        QCoreApplication::processEvents();
        QCOMPARE(log.finishes, endsInTime ? 1 : 2);
    }
};

// The engine's flag signal carries pixmaps, which need a QGuiApplication: this test links no QtWidgets, so
// QTEST_MAIN starts one.
QTEST_MAIN(ViewfinderTest)
#include "tst_viewfinder.moc"
