/*
 * Checks the fit of offset + amplitude * cos(2 * (angle - phase)) to samples taken at given
 * angles. The angles go in degrees to the constructor, and Fit then takes one value per angle and
 * returns amplitude, phase in radians, offset and residual error through its references. Most
 * tests build samples from known parameters and expect these back; the last one runs this same
 * program again as a child process, because the constructor ends the process there.
 */
#include "instrument/sinusfit.h"

#include <QProcess>
#include <QTest>

#include <cmath>

namespace
{
const double standardAngles[6] = {0.0, 30.0, 60.0, 90.0, 120.0, 150.0};
// Slightly below M_PI on purpose of comparison: the phase expected for -30 degrees is this value
// minus 0.5235988, which gives 2.6179939.
constexpr double pi = 3.14159265;

// The doubled angle makes the curve repeat after 180 degrees, so phases of 190 and 10 give the
// same samples. Amplitude 10, offset 100 and phase 0 give 110, 105, 95, 90, 95, 105. The caller
// provides room for six values.
void sampleCosine(double amplitude, double offset, double phaseDeg, double *values)
{
    for (int i = 0; i < 6; ++i)
        values[i] = offset + amplitude * std::cos(2.0 * (standardAngles[i] - phaseDeg) * M_PI / 180.0);
}
} // namespace

class SinusfitTest : public QObject
{
    Q_OBJECT

private slots:
    void exactCosineIsRecovered_data()
    {
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("phaseDeg");
        QTest::addColumn<double>("expectedPhase");
        QTest::newRow("maximum at 0") << 10.0 << 100.0 << 0.0 << 0.0;
        QTest::newRow("maximum at 40") << 0.5 << 1.0 << 40.0 << 40.0 * M_PI / 180.0;
        QTest::newRow("maximum at 100") << 55.0 << 110.0 << 100.0 << 100.0 * M_PI / 180.0;
        // atan2 gives a negative angle: moved up by 3.14159265
        QTest::newRow("maximum at -30") << 20.0 << 50.0 << -30.0 << 2.6179939;
        QTest::newRow("maximum at 190 folds to 10") << 3.0 << 7.0 << 190.0 << 10.0 * M_PI / 180.0;
    }
    void exactCosineIsRecovered()
    {
        QFETCH(double, amplitude);
        QFETCH(double, offset);
        QFETCH(double, phaseDeg);
        QFETCH(double, expectedPhase);
        Sinusfit fit(standardAngles, 6);
        double values[6];
        sampleCosine(amplitude, offset, phaseDeg, values);
        double a, phase, o, e;
        QVERIFY(fit.Fit(values, a, phase, o, e));
        QVERIFY(std::fabs(a - amplitude) < 1e-9 * amplitude);
        QVERIFY(std::fabs(o - offset) < 1e-9 * offset);
        // 0 and 3.14159265 are the same phase: compare on the half circle
        const double distance = std::fabs(phase - expectedPhase);
        // A maximum at 0 may come back just below 3.14159265; the distance is then nearly the
        // whole half circle, and its complement is the tiny true difference.
        QVERIFY2(std::min(distance, pi - distance) < 1e-7, qPrintable(QString::number(phase, 'g', 12)));
        QVERIFY(phase >= 0.0 && phase < pi);
        QVERIFY(e < 1e-6);
    }

    void equalSamplesGiveZeroAmplitudeAndNoError()
    {
        Sinusfit fit(standardAngles, 6);
        const double values[6] = {123.0, 123.0, 123.0, 123.0, 123.0, 123.0};
        // Starting from -1 shows that Fit really writes the zeros expected below.
        double a = -1, phase = -1, o = -1, e = -1;
        QVERIFY(fit.Fit(values, a, phase, o, e));
        QCOMPARE(a, 0.0);
        QCOMPARE(phase, 0.0);
        QCOMPARE(o, 123.0);
        // The error is relative to the amplitude, so no residual over no amplitude is 0/0; a check
        // such as e < 1e-6 would fail here.
        QVERIFY(std::isnan(e));
    }

    void phaseFindingSamples()
    {
        Sinusfit fit(standardAngles, 6);
        const double values[6] = {165.0, 137.5, 82.5, 55.0, 82.5, 137.5};
        double a, phase, o, e;
        fit.Fit(values, a, phase, o, e);
        QVERIFY(std::fabs(a - 55.0) < 1e-9);
        QVERIFY(std::fabs(o - 110.0) < 1e-9);
        QVERIFY(std::fabs(phase) < 1e-12);
        QVERIFY(e < 1e-6);
    }

    void otherAngleSetsUseTheirOwnAngles()
    {
        const double angles[4] = {0.0, 45.0, 90.0, 135.0};
        Sinusfit fit(angles, 4);
        // Fit is given no count: it goes by the four angles of the constructor, and the remaining
        // elements stay 0.
        double values[Sinusfit::capacity] = {};
        for (int i = 0; i < 4; ++i)
            values[i] = 5.0 + 2.0 * std::cos(2.0 * (angles[i] - 20.0) * M_PI / 180.0);
        double a, phase, o, e;
        fit.Fit(values, a, phase, o, e);
        QVERIFY(std::fabs(a - 2.0) < 1e-7);
        QVERIFY(std::fabs(o - 5.0) < 1e-9);
        QVERIFY(std::fabs(phase - 20.0 * M_PI / 180.0) < 1e-7);
    }

    void residualErrorIsRootOfSquaresOverCountInPercentOfAmplitude()
    {
        Sinusfit fit(standardAngles, 6);
        double values[6];
        sampleCosine(10.0, 100.0, 0.0, values);
        // A disturbance orthogonal to offset and cosine: +d, -d alternately changes neither fit term.
        const double d = 1.0;
        for (int i = 0; i < 6; ++i)
            values[i] += (i % 2 ? -d : d);
        double a, phase, o, e;
        fit.Fit(values, a, phase, o, e);
        QVERIFY(std::fabs(a - 10.0) < 1e-9);
        // The six residuals of 1 give sqrt(6) / 6 = 0.408, which is 4.08 percent of the amplitude
        // 10. A root mean square would give 10 percent instead.
        QVERIFY(std::fabs(e - std::sqrt(6.0) / 6.0 / 10.0 * 100.0) < 1e-9);
    }

    void tooFewAnglesEndTheProcessWithAFailure()
    {
        // Taken only in the child process, where the variable is set. Were the constructor to
        // return, the child would pass and exit with 0, which the parent's exit code check
        // rejects.
        if (qEnvironmentVariableIsSet("SINUSFIT_TWO_ANGLES")) {
            const double angles[2] = {0.0, 90.0};
            Sinusfit fit(angles, 2);
            return; // not reached
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SINUSFIT_TWO_ANGLES"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // Naming the test function keeps the child from running the other tests.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("tooFewAnglesEndTheProcessWithAFailure")});
        QVERIFY(child.waitForFinished(30000));
        // The child has to exit by itself; a crash would also give a failure but not a normal
        // exit.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY(child.exitCode() != 0);
        QVERIFY(child.readAllStandardError().contains("at least 3 angles is needed"));
    }
};

QTEST_GUILESS_MAIN(SinusfitTest)
#include "tst_sinusfit.moc"
