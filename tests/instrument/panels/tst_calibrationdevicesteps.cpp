#include "app/settings.h"
#include "instrument/panels/calibrationwdgt.h"
#include "panelfixture.h"
#include "simulatedinstrument.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace
{

using Setup = std::function<void(SimulatedInstrument &)>;
constexpr double noNumber = std::numeric_limits<double>::quiet_NaN();

// The calibration's steps on the simulated bench, one at a time; the steps a step calls can be replaced.
class StepPanel : public CalibrationWdgt
{
public:
    using CalibrationWdgt::CreateDevices;
    using CalibrationWdgt::SetFastCheckDone;
    using CalibrationWdgt::SetRunning;

    std::function<int(char, bool, double *, double *)> findPhase;
    std::function<int(int, int, int, int)> toInitPosition;
    std::function<int()> setVerticalAnalizator;

    int FindPhase(char id, bool preScan, double *phase, double *amplitude) override
    {
        return findPhase ? findPhase(id, preScan, phase, amplitude)
                         : CalibrationWdgt::FindPhase(id, preScan, phase, amplitude);
    }
    int ToInitPosition(int from, int to, int stepp, int stepa) override
    {
        return toInitPosition ? toInitPosition(from, to, stepp, stepa)
                              : CalibrationWdgt::ToInitPosition(from, to, stepp, stepa);
    }
    int SetVerticalAnalizator() override
    {
        return setVerticalAnalizator ? setVerticalAnalizator() : CalibrationWdgt::SetVerticalAnalizator();
    }
};

// Mean intensities for the samples of the calibration: each sample grabs twice and measures the second frame.
QList<double> samples(const QList<double> &means)
{
    QList<double> frames;
    for (double mean : means)
        frames << mean << mean;
    return frames;
}

QList<double> repeated(double value, int count)
{
    return QList<double>(count, value);
}

} // namespace

Q_DECLARE_METATYPE(Setup)

// A rotator's path against the expected one.
#define COMPARE_PATH(actual, expected)                                                                                 \
    QVERIFY2(samePath(actual, expected),                                                                               \
             qPrintable(QStringLiteral("%1 instead of %2").arg(text(actual), text(expected))))

class CalibrationDeviceStepsTest : public QObject, private fixtures::PanelBench
{
    Q_OBJECT

private:
    std::unique_ptr<StepPanel> m_panel;

    StepPanel &panel()
    {
        m_panel = std::make_unique<StepPanel>();
        m_panel->CreateDevices();
        return *m_panel;
    }

    // Where a rotator stood after each move that it made, in degrees from its start (moves of 0 steps left out).
    QList<double> path(char id) const
    {
        QList<double> positions;
        int steps = 0;
        const QRegularExpression move(QStringLiteral("^%1:Step\\((-?\\d+)\\)=(\\d+)$").arg(QChar::fromLatin1(id)));
        for (const QString &line : m_bench->CallLines(QStringLiteral("Step"))) {
            const QRegularExpressionMatch m = move.match(line);
            if (!m.hasMatch() || m.captured(1) == QStringLiteral("0") || m.captured(2) == QStringLiteral("1"))
                continue;
            steps += m.captured(1).toInt();
            positions << steps * SimulatedInstrument::degreesPerStep;
        }
        return positions;
    }
    // Compares a path with the expected positions. Each rotator object carries the fraction of a step from one
    // move to the next, so a position may lag by a step for a while; two objects on one rotator by two.
    static bool samePath(const QList<double> &actual, const QList<double> &expected)
    {
        if (actual.size() != expected.size())
            return false;
        for (int i = 0; i < actual.size(); ++i)
            if (std::fabs(actual[i] - expected[i]) > 2.0 * SimulatedInstrument::degreesPerStep + 1e-9)
                return false;
        return true;
    }
    static QString text(const QList<double> &values)
    {
        QStringList parts;
        for (double v : values)
            parts << QString::number(v);
        return parts.join(QStringLiteral(", "));
    }

    QStringList camera() const { return m_bench->CallLines().filter(QRegularExpression(QStringLiteral("^C:"))); }
    QString flag(const char *label) const
    {
        return fixtures::flagName(m_panel->findChild<QLabel *>(QString::fromLatin1(label)));
    }

private slots:
    void init() { startBench(); }
    void cleanup()
    {
        m_panel.reset();
        stopBench();
    }

    void sample_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("mean");

        const Setup none = [](SimulatedInstrument &) {};
        QTest::newRow("fine") << none << true
                              << QStringList{"0:LaserOn()=0", "0:Step(27)=0", "1:Step(55)=0", "C:Grab(960)=0",
                                             "C:Grab(960)=0"}
                              << 0 << 77.5;
        // The polariser moves only after the light came on; the analyser moves all the same.
        QTest::newRow("light fails") << Setup([](SimulatedInstrument &b) { b.FailAt(QStringLiteral("LaserOn"), 0, 1); })
                                     << true << QStringList{"0:LaserOn()=1", "1:Step(55)=0"} << 1 << -1.0;
        QTest::newRow("polariser warns") << Setup([](SimulatedInstrument &b) {
            b.FailAt(QStringLiteral("Step"), 0, 2);
        }) << true << QStringList{"0:LaserOn()=0", "0:Step(27)=2", "1:Step(55)=0", "C:Grab(960)=0", "C:Grab(960)=0"}
                                         << 2 << 77.5;
        QTest::newRow("analyser fails") << Setup([](SimulatedInstrument &b) { b.FailAt(QStringLiteral("Step"), 1, 1); })
                                        << true << QStringList{"0:LaserOn()=0", "0:Step(27)=0", "1:Step(55)=1"} << 1
                                        << -1.0;
        QTest::newRow("running clear") << none << false
                                       << QStringList{"0:LaserOn()=0", "C:Grab(960)=0", "C:Grab(960)=0"} << 0 << 77.5;
        QTest::newRow("second grab fails")
            << Setup([](SimulatedInstrument &b) { b.FailAt(QStringLiteral("Grab"), 1, 1); }) << true
            << QStringList{"0:LaserOn()=0", "0:Step(27)=0", "1:Step(55)=0", "C:Grab(960)=0", "C:Grab(960)=1"} << 1
            << -1.0;
        QTest::newRow("null frame") << Setup([](SimulatedInstrument &b) {
            b.NullFrameAt(1);
        }) << true << QStringList{"0:LaserOn()=0", "0:Step(27)=0", "1:Step(55)=0", "C:Grab(960)=0", "C:Grab(960)=0"}
                                    << 1 << -1.0;
    }
    void sample()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, running);
        QFETCH(QStringList, calls);
        QFETCH(int, result);
        QFETCH(double, mean);
        setup(*m_bench);
        m_bench->ScriptMeans({10.0, 77.5});
        StepPanel &p = panel();
        p.SetRunning(running);
        QSignalSpy live(&p, &CalibrationWdgt::signalImageReady);
        double measured = 0.0;
        bool overexposed = true;
        QCOMPARE(p.GrabImageIntensity(10.0, 20.0, 220, &measured, &overexposed), result);
        QCOMPARE(m_bench->CallLines(), calls);
        QCOMPARE(measured, mean);
        QVERIFY(!overexposed);
        // Each measured frame goes to the live picture, 880 wide.
        QCOMPARE(live.size(), mean < 0.0 ? 0 : 1);
        if (mean >= 0.0) {
            QCOMPARE(live[0][0].toInt(), 0);
            QCOMPARE(live[0][1].value<QImage>().width(), 880);
        }
    }

    void phaseScanMovesTheSelectedStages_data()
    {
        QTest::addColumn<char>("id");
        QTest::addColumn<bool>("equalIds");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QList<double>>("polariser");
        QTest::addColumn<QList<double>>("analyser");

        const QList<double> scan{30, 60, 90, 120, 150, 0};
        QTest::newRow("analyser") << '1' << false << true << QList<double>{} << scan;
        QTest::newRow("polariser") << '0' << false << true << scan << QList<double>{};
        QTest::newRow("neither") << '7' << false << true << QList<double>{} << QList<double>{};
        // With equal ids both "stages" are the one rotator, which turns twice per sample.
        QTest::newRow("equal ids") << '1' << true << true << QList<double>{}
                                   << QList<double>{30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 150, 0};
        QTest::newRow("running clear") << '1' << false << false << QList<double>{} << QList<double>{};
    }
    void phaseScanMovesTheSelectedStages()
    {
        QFETCH(char, id);
        QFETCH(bool, equalIds);
        QFETCH(bool, running);
        QFETCH(QList<double>, polariser);
        QFETCH(QList<double>, analyser);
        if (equalIds)
            settings().SetPolarizatorId('1');
        StepPanel &p = panel();
        p.SetRunning(running);
        double phase = 1.0, amplitude = 1.0;
        QCOMPARE(p.FindPhase(id, false, &phase, &amplitude), 0);
        COMPARE_PATH(path('0'), polariser);
        COMPARE_PATH(path('1'), analyser);
        // Six samples, each with the light switched on and two grabs.
        QCOMPARE(m_bench->Count(QStringLiteral("LaserOn")), 6);
        QCOMPARE(m_bench->Count(QStringLiteral("Grab")), 12);
    }

    void phaseOfScriptedMeans_data()
    {
        QTest::addColumn<QList<double>>("means");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("phase");
        QTest::addColumn<double>("amplitude");

        // Offset 110 and amplitude 55, the maximum at the first sample.
        QTest::newRow("half modulation") << QList<double>{165, 137.5, 82.5, 55, 82.5, 137.5} << 0 << 0.0 << 0.5;
        QTest::newRow("brightest at the limit")
            << QList<double>{100, 100, 220, 100, 100, 100} << 0 << 1.0472 << 40.0 / 120.0;
        // An overexposed sample warns, whatever the fit says.
        QTest::newRow("brightest over the limit")
            << QList<double>{100, 100, 221, 100, 100, 100} << 2 << 1.0472 << 121.0 / 3.0 / 120.1666667;
        // The fitted curve with its error would pass the limit: the amplitude that asks for calibration.
        QTest::newRow("curve over the limit") << QList<double>{218, 210, 180, 165, 180, 210} << 2 << 0.0 << 2.0;
        // No light at all: no amplitude comes out, the caller keeps its own, and the step fails.
        QTest::newRow("dark") << QList<double>{0, 0, 0, 0, 0, 0} << 1 << 0.0 << 0.77;
    }
    void phaseOfScriptedMeans()
    {
        QFETCH(QList<double>, means);
        QFETCH(int, result);
        QFETCH(double, phase);
        QFETCH(double, amplitude);
        m_bench->ScriptMeans(samples(means));
        StepPanel &p = panel();
        double foundPhase = -1.0, foundAmplitude = 0.77;
        QCOMPARE(p.FindPhase('1', false, &foundPhase, &foundAmplitude), result);
        QVERIFY2(std::fabs(foundPhase - phase) < 1e-4, qPrintable(QString::number(foundPhase)));
        QVERIFY2(std::fabs(foundAmplitude - amplitude) < 1e-4, qPrintable(QString::number(foundAmplitude)));
        // All six samples were taken: the analyser is back where it started.
        COMPARE_PATH(path('1'), (QList<double>{30, 60, 90, 120, 150, 0}));
    }

    void phaseScanStopsAtANullFrame()
    {
        m_bench->NullFrameAt(5); // the measured frame of the third sample
        StepPanel &p = panel();
        double phase = -1.0, amplitude = 0.77;
        QCOMPARE(p.FindPhase('1', false, &phase, &amplitude), 1);
        QCOMPARE(phase, 0.0);
        QCOMPARE(amplitude, 0.77);
        // Turned by two sample steps and not back.
        COMPARE_PATH(path('1'), (QList<double>{30, 60}));
        QCOMPARE(m_bench->Count(QStringLiteral("Grab")), 6);
    }

    void preScanLowersTheExposureInsteadOfWarning()
    {
        // Ten pre-scan samples at 175, the fourth one grey level brighter; then six flat samples.
        QList<double> preScan = repeated(175.0, 10);
        preScan[3] = 176.0;
        m_bench->ScriptMeans(samples(preScan + repeated(100.0, 6)));
        StepPanel &p = panel();
        double phase = -1.0, amplitude = -1.0;
        QCOMPARE(p.FindPhase('1', true, &phase, &amplitude), 0);
        QCOMPARE(amplitude, 0.0);
        // AutoShutter right after the fourth pre-scan sample's frames, and only there.
        const QStringList calls = camera();
        QCOMPARE(calls.filter(QStringLiteral("AutoShutter")).size(), 1);
        QCOMPARE(calls.indexOf(QStringLiteral("C:AutoShutter()=0")), 8);
        // The pre-scan turned the analyser by 200 degrees; the scan itself came back to there.
        QCOMPARE(path('1').size(), 16);
        QVERIFY(std::fabs(path('1').last() - 200.0) <= SimulatedInstrument::degreesPerStep);
    }

    void polariserScanEndsAtTheLeastSpread_data()
    {
        QTest::addColumn<QList<double>>("spreads");
        QTest::addColumn<QString>("finalStep");
        // The first of equal minima: one range back from the last position.
        QTest::newRow("middle") << QList<double>{5, 3, 3} << "0:Step(-10)=0";
        QTest::newRow("first") << QList<double>{3, 5, 5} << "0:Step(-20)=0";
        QTest::newRow("last") << QList<double>{5, 4, 3} << "0:Step(0)=0";
    }
    void polariserScanEndsAtTheLeastSpread()
    {
        QFETCH(QList<double>, spreads);
        QFETCH(QString, finalStep);
        // Ten analyser samples per polariser position, alternating above and below 100 by the spread.
        QList<double> means;
        for (double spread : spreads)
            for (int i = 0; i < 10; ++i)
                means << (i % 2 ? 100.0 - spread : 100.0 + spread);
        m_bench->ScriptMeans(samples(means));
        StepPanel &p = panel();
        QCOMPARE(p.ToInitPosition(-10, 10, 10, 50), 0);
        // To the start, a step after each position, back to the last one, then to the least spread.
        QCOMPARE(
            m_bench->CallLines(QStringLiteral("Step")).filter(QStringLiteral("0:")),
            QStringList({"0:Step(-10)=0", "0:Step(10)=0", "0:Step(10)=0", "0:Step(10)=0", "0:Step(-10)=0", finalStep}));
        // Half a turn of the analyser at each position, in ten steps of 50.
        QCOMPARE(m_bench->CallLines(QStringLiteral("Step")).filter(QStringLiteral("1:")),
                 QStringList(30, QStringLiteral("1:Step(50)=0")));
        QCOMPARE(m_bench->CallLines().first(), QStringLiteral("0:LaserOn()=0"));
    }

    void polariserScanWithoutLightMovesNothing()
    {
        m_bench->FailAt(QStringLiteral("LaserOn"), 0, 1);
        StepPanel &p = panel();
        QCOMPARE(p.ToInitPosition(-10, 10, 10, 50), 1);
        QCOMPARE(m_bench->CallLines(), QStringList{"0:LaserOn()=1"});
    }

    void polariserSearchHalvesItsRange_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("scans");
        QTest::addColumn<int>("result");
        QTest::newRow("all fine") << QList<int>(9, 0) << 9 << 0;
        QTest::newRow("third scan fails") << QList<int>{0, 0, 1} << 3 << 1;
        QTest::newRow("fine scan fails") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 1} << 9 << 1;
        QTest::newRow("fine scan warns") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 2} << 9 << 2;
        QTest::newRow("fine scan answers 7") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 7} << 9 << 3;
    }
    void polariserSearchHalvesItsRange()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, scans);
        QFETCH(int, result);
        StepPanel &p = panel();
        QStringList calls;
        p.toInitPosition = [&](int from, int to, int stepp, int stepa) {
            calls << QStringLiteral("%1 %2 %3 %4").arg(from).arg(to).arg(stepp).arg(stepa);
            return answers.takeFirst();
        };
        QCOMPARE(p.PolarizatorCalib(), result);
        const QStringList all{"-125 125 125 50", "-63 63 63 50", "-32 32 32 50", "-16 16 16 50", "-8 8 8 50",
                              "-4 4 4 50",       "-2 2 2 50",    "-1 1 1 50",    "-2 2 1 50"};
        QCOMPARE(calls, all.mid(0, scans));
    }

    void polariserSearchStopsAtANullFrame()
    {
        // The range-125 scan takes 3 x 10 samples of two grabs; the next scan's first measured frame is null.
        m_bench->NullFrameAt(61);
        StepPanel &p = panel();
        QCOMPARE(p.PolarizatorCalib(), 1);
        // The range-63 scan went to its first position, made its step forward and back, and stayed there: 63 steps
        // below its centre. Nothing moved the polariser afterwards.
        const QStringList polariser = m_bench->CallLines(QStringLiteral("Step")).filter(QStringLiteral("0:"));
        QCOMPARE(polariser.mid(polariser.size() - 3), QStringList({"0:Step(-63)=0", "0:Step(63)=0", "0:Step(-63)=0"}));
        QCOMPARE(m_bench->CallLines().last(), QStringLiteral("0:Step(-63)=0"));
        QCOMPARE(m_bench->Count(QStringLiteral("Grab")), 62);
    }

    void analyserCalibration_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("phaseResult");
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<QStringList>("camera");
        QTest::addColumn<QStringList>("analyser");
        QTest::addColumn<bool>("phaseFound");
        QTest::addColumn<int>("result");

        const QStringList prepared{"C:Open()=0", "C:Init()=0", "C:AutoShutter()=0", "C:Grab(960)=0", "C:Grab(960)=0"};
        const QStringList grabs{"C:Grab(960)=0", "C:Grab(960)=0"};
        // 45 degrees + 0.3 radians past the found maximum: 62.19 degrees, 172.7 motor steps.
        const QStringList turned{"1:Step(172)=0"};
        QTest::newRow("half modulation") << true << true << 0 << 0.5
                                         << prepared + QStringList{"C:AutoShutter()=0", "C:SetShutter(0.666667)=0"} +
                                                grabs
                                         << turned << true << 0;
        // The overexposed scan's amplitude 2.0 keeps the exposure AutoShutter chose.
        QTest::newRow("overexposed scan")
            << true << true << 2 << 2.0 << prepared + QStringList{"C:AutoShutter()=0", "C:SetShutter(1)=0"} + grabs
            << turned << true << 2;
        QTest::newRow("phase finding fails") << true << true << 1 << 0.5 << prepared << QStringList{} << true << 1;
        QTest::newRow("running clear") << false << true << 0 << 0.5 << grabs + QStringList{"C:SetShutter(1)=0"} + grabs
                                       << QStringList{} << false << 0;
        QTest::newRow("camera does not open")
            << true << false << 0 << 0.5 << QStringList{"C:Open()=1"} << QStringList{} << false << 1;
    }
    void analyserCalibration()
    {
        QFETCH(bool, running);
        QFETCH(bool, opens);
        QFETCH(int, phaseResult);
        QFETCH(double, amplitude);
        QFETCH(QStringList, camera);
        QFETCH(QStringList, analyser);
        QFETCH(bool, phaseFound);
        QFETCH(int, result);
        m_bench->cameraOpens = opens;
        StepPanel &p = panel();
        p.SetRunning(running);
        QString asked;
        p.findPhase = [&](char id, bool preScan, double *phase, double *found) {
            asked = QStringLiteral("%1 %2").arg(QChar::fromLatin1(id)).arg(preScan);
            *phase = 0.3;
            *found = amplitude;
            return phaseResult;
        };
        QCOMPARE(p.AnalizatorCalib(), result);
        QCOMPARE(this->camera(), camera);
        QCOMPARE(m_bench->CallLines(QStringLiteral("Step")), analyser);
        QCOMPARE(asked, phaseFound ? QStringLiteral("1 1") : QString());
        QCOMPARE(m_bench->CallLines().first(), QStringLiteral("0:LaserOn()=0"));
    }

    void baseImages_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<int>("grabs");
        QTest::addColumn<QList<double>>("analyser");
        QTest::addColumn<int>("result");

        const Setup none = [](SimulatedInstrument &) {};
        const QList<double> outAndBack{30, 60, 90, 120, 150, 180, 0};
        QTest::newRow("all fine") << none << true << true << 12 << outAndBack << 0;
        // A failed grab stops the grabbing, the analyser still turns out and back, and no image of the set is
        // handed over.
        QTest::newRow("second grab of image 2 fails")
            << Setup([](SimulatedInstrument &b) { b.FailAt(QStringLiteral("Grab"), 5, 1); }) << true << false << 6
            << outAndBack << 1;
        QTest::newRow("null frame") << Setup([](SimulatedInstrument &b) { b.NullFrameAt(3); }) << true << false << 12
                                    << outAndBack << 1;
        // Without the turns every image would be taken at the same angle.
        QTest::newRow("running clear") << none << false << false << 12 << QList<double>{} << 1;
        QTest::newRow("first turn fails")
            << Setup([](SimulatedInstrument &b) { b.FailAt(QStringLiteral("Step"), 0, 1); }) << true << false << 12
            << QList<double>{} << 1;
        QTest::newRow("third turn fails")
            << Setup([](SimulatedInstrument &b) { b.FailAt(QStringLiteral("Step"), 2, 1); }) << true << false << 12
            << QList<double>{30, 60} << 1;
        QTest::newRow("camera does not open")
            << Setup([](SimulatedInstrument &b) { b.cameraOpens = false; }) << true << false << 0 << outAndBack << 1;
    }
    void baseImages()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, running);
        QFETCH(bool, handedOver);
        QFETCH(int, grabs);
        QFETCH(QList<double>, analyser);
        QFETCH(int, result);
        setup(*m_bench);
        StepPanel &p = panel();
        p.SetRunning(running);
        QSignalSpy emitted(&p, &CalibrationWdgt::signalSetMeasurementBaseImages);
        QSignalSpy live(&p, &CalibrationWdgt::signalImageReady);
        QCOMPARE(p.BaseImages(), result);

        QCOMPARE(emitted.size(), handedOver ? 6 : 0);
        for (int i = 0; i < emitted.size(); ++i) {
            QCOMPARE(emitted[i][1].toInt(), i);
            QCOMPARE(emitted[i][0].value<QImage>().width(), 960);
        }
        // Six live pictures on screen 0 whatever happened.
        QCOMPARE(live.size(), 6);
        for (const auto &args : live)
            QCOMPARE(args[0].toInt(), 0);
        QCOMPARE(m_bench->Count(QStringLiteral("Grab")), grabs);
        COMPARE_PATH(path('1'), analyser);
        QCOMPARE(flag("_baseimages_status"), result == 0 ? QStringLiteral("ok") : QStringLiteral("error"));
        // The step ends with the light off, the camera closed and the devices released.
        QCOMPARE(m_bench->CallLines().mid(m_bench->CallLines().size() - 2),
                 QStringList({"C:Close()=0", "0:LaserOff()=0"}));
        QCOMPARE(m_bench->OpenCameras(), 0);
        QVERIFY(!m_bench->LightOn());
        const int calls = m_bench->Calls().size();
        p.Finish();
        QCOMPARE(m_bench->Calls().size(), calls);
    }

    void fastCheck_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("done");
        QTest::addColumn<int>("phaseResult");
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<QStringList>("camera");
        QTest::addColumn<bool>("phaseFound");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("flag");

        const Setup none = [](SimulatedInstrument &) {};
        const Setup shutterWarns = [](SimulatedInstrument &b) { b.FailAt(QStringLiteral("AutoShutter"), 0, 2); };
        const QStringList opened{"C:Open()=0", "C:Init()=0"};
        const QStringList checked{"C:AutoShutter()=0", "C:SetShutter(2)=0", "C:Grab(960)=0", "C:Grab(960)=0",
                                  "C:Close()=0"};
        const QStringList warned{"C:AutoShutter()=2", "C:SetShutter(2)=0", "C:Grab(960)=0", "C:Grab(960)=0",
                                 "C:Close()=0"};
        QTest::newRow("at the threshold")
            << none << false << 0 << 0.13 << opened + checked << true << true << 10 << "ok";
        QTest::newRow("just above") << none << false << 0 << 0.1301 << opened + checked << true << false << 11
                                    << "warning";
        QTest::newRow("no number") << none << false << 0 << noNumber << opened + checked << true << false << 11
                                   << "warning";
        QTest::newRow("phase finding fails")
            << none << false << 1 << 0.0 << opened + checked << true << false << 1 << "error";
        QTest::newRow("calibration needed before a warning")
            << shutterWarns << false << 0 << 0.5 << opened + warned << true << false << 11 << "warning";
        QTest::newRow("passed with a warning")
            << shutterWarns << false << 0 << 0.1 << opened + warned << true << true << 2 << "warning";
        // Without a controller nothing is measured, but the camera is closed all the same.
        QTest::newRow("analyser not connected")
            << Setup([](SimulatedInstrument &b) { b.disconnectedIds = {'1'}; }) << false << 0 << 0.0
            << QStringList{"C:Close()=0"} << false << false << 1 << "error";
        QTest::newRow("camera does not open")
            << Setup([](SimulatedInstrument &b) { b.cameraOpens = false; }) << false << 0 << 0.0
            << QStringList{"C:Open()=1", "C:Close()=0"} << false << false << 1 << "error";
        // The second check of a sequence finds the devices tested and the camera open.
        QTest::newRow("second check") << none << true << 0 << 0.1 << checked << true << true << 10 << "ok";
    }
    void fastCheck()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, done);
        QFETCH(int, phaseResult);
        QFETCH(double, amplitude);
        QFETCH(QStringList, camera);
        QFETCH(bool, phaseFound);
        QFETCH(bool, vertical);
        QFETCH(int, result);
        QFETCH(QString, flag);
        setup(*m_bench);
        StepPanel &p = panel();
        p.SetFastCheckDone(done);
        QString asked;
        p.findPhase = [&](char id, bool preScan, double *, double *found) {
            asked = QStringLiteral("%1 %2").arg(QChar::fromLatin1(id)).arg(preScan);
            *found = amplitude;
            return phaseResult;
        };
        bool verticalSet = false;
        p.setVerticalAnalizator = [&] {
            verticalSet = true;
            return 0;
        };
        QCOMPARE(p.FastCheck(), result);
        QCOMPARE(this->camera(), camera);
        QCOMPARE(asked, phaseFound ? QStringLiteral("1 0") : QString());
        QCOMPARE(verticalSet, vertical);
        QCOMPARE(this->flag("_fastcheck_status"), flag);
        QVERIFY(p.fastCheckDone());
        QCOMPARE(m_bench->Count(QStringLiteral("IsOpen")), done ? 0 : (m_bench->disconnectedIds.isEmpty() ? 2 : 1));
    }

    void verticalAnalyser_data()
    {
        QTest::addColumn<QList<double>>("means");
        QTest::addColumn<QList<double>>("polariser");
        QTest::addColumn<QList<double>>("analyser");
        QTest::addColumn<int>("result");

        // The polariser samples at p0, p0 - 90, p0 - 45, p0 + 45 and comes back; the crossed samples J0 to J3 at
        // p0 + 45, p0 + 45, p0 - 45, p0 - 45 with the analyser at a + phi, a - phi, a - phi, a + phi.
        const QList<double> orthogonal{-90, -45, 45, 0};
        const QList<double> crossed{45, -45};
        // Equal diagonals: phi is 45 degrees, no second look.
        const QList<double> i{100, 100, 100, 100};
        const QList<double> analyserJ{30, 75, -15, 75};
        // J1 darkest: the analyser goes back to a - phi, the polariser stays; a dark result turns it by 90.
        QTest::newRow("J1 darkest, still dark")
            << i + QList<double>{50, 20, 20, 80, 10.0} << orthogonal + crossed + QList<double>{45, 90}
            << analyserJ + QList<double>{-15} << 0;
        QTest::newRow("J1 darkest") << i + QList<double>{50, 20, 20, 80, 10.5}
                                    << orthogonal + crossed + QList<double>{0} << analyserJ + QList<double>{-15} << 0;
        QTest::newRow("J2 darkest") << i + QList<double>{50, 30, 20, 80, 10.5}
                                    << orthogonal + crossed + QList<double>{45, 90} << analyserJ + QList<double>{-15}
                                    << 0;
        QTest::newRow("J0 darkest") << i + QList<double>{10, 20, 30, 40, 10.5}
                                    << orthogonal + crossed + QList<double>{0} << analyserJ << 0;
        QTest::newRow("J3 darkest") << i + QList<double>{50, 30, 40, 20, 10.5}
                                    << orthogonal + crossed + QList<double>{45, 90} << analyserJ << 0;
        // (174 - 0) / 200 = 0.87: too near the end of the arc cosine; 60 degrees on and the four samples again.
        QTest::newRow("second look") << QList<double>{100, 100, 174, 0} + i + QList<double>{50, 20, 20, 80, 10.5}
                                     << orthogonal + orthogonal + crossed + QList<double>{0}
                                     << QList<double>{30, 90, 135, 45, 135, 45} << 0;
        QTest::newRow("overexposed sample warns")
            << QList<double>{230, 100, 100, 100, 50, 20, 20, 80, 10.5} << orthogonal + crossed + QList<double>{0}
            << analyserJ + QList<double>{-15} << 2;
        // Dark orthogonal samples give no angle: no crossed samples and no final move.
        QTest::newRow("dark") << QList<double>{0, 0, 0, 0} << orthogonal + QList<double>{45} << QList<double>{30} << 1;
    }
    void verticalAnalyser()
    {
        QFETCH(QList<double>, means);
        QFETCH(QList<double>, polariser);
        QFETCH(QList<double>, analyser);
        QFETCH(int, result);
        m_bench->ScriptMeans(samples(means));
        StepPanel &p = panel();
        QSignalSpy live(&p, &CalibrationWdgt::signalImageReady);
        QCOMPARE(p.SetVerticalAnalizator(), result);
        COMPARE_PATH(path('0'), polariser);
        COMPARE_PATH(path('1'), analyser);
        // After the samples: the exposure adapted, a picture of the final position on screen 0.
        const bool measured = result != 1;
        QCOMPARE(m_bench->Count(QStringLiteral("AutoShutter")), measured ? 1 : 0);
        QCOMPARE(m_bench->Count(QStringLiteral("Grab")), 2 * means.size() + (measured ? 2 : 0));
        QCOMPARE(live.size(), means.size() + 1);
        QCOMPARE(live.last()[0].toInt(), 0);
    }

    void swapIntensities_data()
    {
        QTest::addColumn<int>("overexposedSample");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("result");
        QTest::newRow("full turn") << -1 << 36 << 0;
        QTest::newRow("overexposed at the fifth turn") << 5 << 5 << 1;
    }
    void swapIntensities()
    {
        QFETCH(int, overexposedSample);
        QFETCH(int, moves);
        QFETCH(int, result);
        QList<double> means = repeated(100.0, 37);
        if (overexposedSample >= 0)
            means[overexposedSample] = 240.0;
        m_bench->ScriptMeans(samples(means));
        StepPanel &p = panel();
        QCOMPARE(p.SwapIntensities('1'), result);
        QCOMPARE(path('1').size(), moves);
        QVERIFY(std::fabs(path('1').last() - moves * 10.0) <= SimulatedInstrument::degreesPerStep);
        QCOMPARE(path('0'), QList<double>());
    }
};

QTEST_MAIN(CalibrationDeviceStepsTest)
#include "tst_calibrationdevicesteps.moc"
