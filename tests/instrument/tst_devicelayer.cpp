/*
 * Runs the rotator and camera classes against a simulated instrument and checks both their return
 * values and the calls that reach the driver. A fresh bench is installed before each test and each
 * data row, so its call log and planned failures start empty. A test plans failures with FailAt,
 * works through Izator or Grabimage, then reads the log with CallLines or Count. One test removes
 * the bench to check the answers of the program's own drivers.
 */
#include "instrument/devicedriver.h"
#include "instrument/grabimage.h"
#include "instrument/izator.h"
#include "simulatedinstrument.h"
#include "tests/support/settingsfolder.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class DeviceLayerTest : public QObject
{
    Q_OBJECT

private:
    // Holds the redirected settings for the whole run and deletes its folder when the test object
    // goes, so it has to be a member and not a local of initTestCase.
    QTemporaryDir m_config;
    std::unique_ptr<SimulatedInstrument> m_bench;

private slots:
    // Runs once, before the first init, so the redirection is in place before a bench or device
    // object exists.
    void initTestCase() { fixtures::SettingsFolder::redirect(m_config.path()); }

    void init()
    {
        m_bench = std::make_unique<SimulatedInstrument>();
        m_bench->Install();
    }
    // Destroys the bench before the next init builds one, so two never overlap. A test may already
    // have reset it, which does no harm.
    void cleanup() { m_bench.reset(); }

    void rotationCarriesTheStepFraction()
    {
        Izator rotator('1');
        // Half a degree is 0.5 * 1000 / 360 = 1.389 steps. The first call steps 1 and keeps 0.389,
        // the second reaches 1.778 and steps 1, the third reaches 2.167, steps 2 and keeps 1/6.
        rotator.RotateDeg(0.5);
        rotator.RotateDeg(0.5);
        rotator.RotateDeg(0.5);
        QCOMPARE(m_bench->CallLines(QStringLiteral("Step")),
                 QStringList({"1:Step(1)=0", "1:Step(1)=0", "1:Step(2)=0"}));
        QVERIFY(std::fabs(rotator.stepRemainder - 1.0 / 6.0) < 1e-9);

        // The remainder belongs to the object, so this one starts at 0 on the same controller.
        // -1.389 is cut towards zero to -1 and leaves -0.389; rounding down would step -2.
        Izator backwards('1');
        backwards.RotateDeg(-0.5);
        QCOMPARE(m_bench->CallLines(QStringLiteral("Step")).last(), QStringLiteral("1:Step(-1)=0"));
        QVERIFY(std::fabs(backwards.stepRemainder - (-0.5 * 1000.0 / 360.0 + 1.0)) < 1e-9);
    }

    void rotationByNoNumberIsRefusedWithoutMoving()
    {
        Izator rotator('1');
        rotator.RotateDeg(0.5);
        // -1e12 degrees is a finite number but comes to about -2.8e12 steps, far outside a 32-bit
        // int, so it has to be refused before the conversion.
        for (double degrees : {qQNaN(), qInf(), -1e12})
            QCOMPARE(rotator.RotateDeg(degrees), 1);
        rotator.RotateDeg(0.5);
        // the refused moves neither stepped nor spoilt the carried fraction
        QCOMPARE(m_bench->CallLines(QStringLiteral("Step")), QStringList({"1:Step(1)=0", "1:Step(1)=0"}));
    }

    void rotationInRadiansUsesTheAcquisitionPi()
    {
        Izator rotator('0');
        // This is 3.14159265 / 4, which with the same shortened pi is 45 degrees and 125 steps.
        // With the full pi it would fall just below 125 and be cut to 124.
        rotator.RotateRad(0.7853981625);
        QCOMPARE(m_bench->CallLines(QStringLiteral("Step")), QStringList({"0:Step(125)=0"}));
    }

    void controllerCheck_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("firstStep");
        QTest::addColumn<int>("secondStep");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("result");
        // The check steps forward and back. A closed port allows no step, a failed first step
        // prevents the second, and the result of the second step is passed on, warning 2 included.
        QTest::newRow("port closed") << false << 0 << 0 << 0 << 1;
        QTest::newRow("forward fails") << true << 1 << 0 << 1 << 1;
        QTest::newRow("back warns") << true << 0 << 2 << 2 << 2;
        QTest::newRow("both fine") << true << 0 << 0 << 2 << 0;
        QTest::newRow("back fails") << true << 0 << 1 << 2 << 1;
    }
    void controllerCheck()
    {
        QFETCH(bool, open);
        QFETCH(int, firstStep);
        QFETCH(int, secondStep);
        QFETCH(int, steps);
        QFETCH(int, result);
        if (!open)
            m_bench->closedIds.insert('0');
        // The second argument is the index of the call, counted from 0, and the third its result.
        // A planned 0 is an ordinary success, so the rows need no special case.
        m_bench->FailAt(QStringLiteral("Step"), 0, firstStep);
        m_bench->FailAt(QStringLiteral("Step"), 1, secondStep);
        Izator rotator('0');
        QCOMPARE(rotator.Check(), result);
        QCOMPARE(m_bench->Count(QStringLiteral("Step")), steps);
    }

    void lightCheck_data()
    {
        QTest::addColumn<int>("on");
        QTest::addColumn<int>("off");
        QTest::addColumn<int>("offCalls");
        QTest::addColumn<int>("result");
        // Switching off is tried only after switching on returned 0; a warning already ends the
        // check. The offCalls column catches this, since the result alone would not.
        QTest::newRow("on warns: light stays on") << 2 << 0 << 0 << 2;
        QTest::newRow("on fails") << 1 << 0 << 0 << 1;
        QTest::newRow("off fails") << 0 << 1 << 1 << 1;
        QTest::newRow("both fine") << 0 << 0 << 1 << 0;
    }
    void lightCheck()
    {
        QFETCH(int, on);
        QFETCH(int, off);
        QFETCH(int, offCalls);
        QFETCH(int, result);
        m_bench->FailAt(QStringLiteral("LaserOn"), 0, on);
        m_bench->FailAt(QStringLiteral("LaserOff"), 0, off);
        Izator polariser('0');
        QCOMPARE(polariser.LaserCheck(), result);
        QCOMPARE(m_bench->Count(QStringLiteral("LaserOff")), offCalls);
    }

    void simulatedLightFollowsThePolarisersController()
    {
        Izator polariser('0');
        Izator analyser('1');
        QCOMPARE(polariser.LaserOn(), 0);
        QVERIFY(m_bench->LightOn());
        // The analyser's controller '1' must not affect the light, which hangs on controller '0'
        // alone.
        analyser.LaserOff();
        QVERIFY(m_bench->LightOn());
        polariser.LaserOff();
        QVERIFY(!m_bench->LightOn());
    }

    void placeholderDevicesAnswerTheFixedResults()
    {
        m_bench.reset(); // back to the program's own drivers
        Izator rotator('0');
        QVERIFY(!rotator.connected);
        QVERIFY(rotator.foundIds.isEmpty());
        QVERIFY(Izator::PortName('0').isNull());
        QCOMPARE(rotator.Step(5), 1);
        QCOMPARE(rotator.RotateDeg(30.0), 1);
        QCOMPARE(rotator.LaserOn(), 1);
        QCOMPARE(rotator.LaserOff(), 1);
        QCOMPARE(rotator.Check(), 1);
        QCOMPARE(rotator.LaserCheck(), 1);

        Grabimage camera;
        QCOMPARE(camera.Width(), 960);
        QVERIFY(!camera.Open());
        QCOMPARE(camera.Init(), 1);
        QCOMPARE(camera.Grab(), 1);
        QCOMPARE(camera.SetShutter(2.0), 1);
        QCOMPARE(camera.AutoShutter(), 1);
        // Closing reports 0 even without a camera, unlike the calls above that return 1.
        QCOMPARE(camera.Close(), 0);
        QVERIFY(camera.GetImage().isNull());
        QVERIFY(camera.GetImage(880).isNull());
        QVERIFY(camera.GetImageScaled(50.0).isNull());
    }

    void cameraDeliversIndexedFramesAtItsWidth()
    {
        Izator polariser('0');
        polariser.LaserOn();
        Grabimage camera;
        QVERIFY(camera.Open());
        QCOMPARE(camera.Init(), 0);
        // The width has to be set before the grab, since the frame is taken at that size: 600 wide
        // gives 480 rows, a ratio of 5 to 4.
        camera.SetWidth(600);
        QCOMPARE(camera.Grab(), 0);
        const QImage frame = camera.GetImage();
        QCOMPARE(frame.size(), QSize(600, 480));
        QCOMPARE(frame.format(), QImage::Format_Indexed8);
        const QImage preview = camera.GetImage(280);
        QCOMPARE(preview.size(), QSize(280, 224));
        // One byte per pixel is what makes reading a grey value straight from the scan line below
        // valid.
        QCOMPARE(preview.format(), QImage::Format_Indexed8);
        // circular light, no object: half the source everywhere
        QCOMPARE(int(preview.constScanLine(100)[100]), 100);
        // A single grab is logged although a frame and a preview were fetched, so GetImage works
        // from the stored frame.
        QCOMPARE(m_bench->CallLines(QStringLiteral("Grab")), QStringList({"C:Grab(600)=0"}));
        // 50 percent of 600 x 480 is 300 x 240. At 0.1 percent the height would be 0.48 rows,
        // which leaves no image.
        QCOMPARE(camera.GetImageScaled(50.0).size(), QSize(300, 240));
        // percentages that leave no row or are no number give no image
        for (double percent : {0.1, -50.0, qQNaN(), qInf()})
            QVERIFY2(camera.GetImageScaled(percent).isNull(), qPrintable(QString::number(percent)));
    }

    void failedGrabKeepsThePreviousFrame()
    {
        Izator polariser('0');
        polariser.LaserOn();
        Grabimage camera;
        camera.Grab();
        const QImage first = camera.GetImage();
        // Index 1 is the second grab since the bench was made; the one above was index 0, although
        // the failure is planned only now.
        m_bench->FailAt(QStringLiteral("Grab"), 1, 1);
        QCOMPARE(camera.Grab(), 1);
        QCOMPARE(camera.GetImage(), first);
    }

    void removeSpikes_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("uniform") << QByteArray(12, char(200)) << 4 << 3 << QByteArray(12, char(200));
        // With two columns each pixel lies on an edge and lacks a neighbour on one side, so the
        // frame comes back unchanged.
        QTest::newRow("two by two") << QByteArray("\x01\x09\x05\x07", 4) << 2 << 2 << QByteArray("\x01\x09\x05\x07", 4);
        QByteArray dark(9, char(100));
        // Index 4 is row 1, column 1, the only pixel of the 3 x 3 frame with neighbours on all
        // sides.
        dark[4] = char(10);
        QTest::newRow("dark pixel in row 1") << dark << 3 << 3 << QByteArray(9, char(100));
        // bright values compare and average as unsigned bytes
        QByteArray bright(3, char(200));
        // Read as signed bytes, 200 would be -56 and the 100 in the middle would look like a peak
        // instead of a dip.
        bright[1] = char(100);
        QByteArray brightOut(3, char(200));
        QTest::newRow("dip between bright neighbours") << bright << 3 << 1 << brightOut;
        // The middle value becomes the mean of its neighbours, (200 + 100) / 2 = 150. With signed
        // bytes it would be (-56 + 100) / 2 = 22.
        QByteArray mixed(3, 0);
        mixed[0] = char(200);
        mixed[1] = char(250);
        mixed[2] = char(100);
        QTest::newRow("bright spike between 200 and 100 becomes 150")
            << mixed << 3 << 1 << QByteArray("\xc8\x96\x64", 3);
    }
    void removeSpikes()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QByteArray, expected);
        QCOMPARE(Grabimage::RemoveSpikes(frame, width, height), expected);
    }
};

QTEST_GUILESS_MAIN(DeviceLayerTest)
#include "tst_devicelayer.moc"
