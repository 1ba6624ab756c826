/*
 * Checks the arithmetic of the calibration steps on made-up numbers and images, with no device
 * involved. Tables of inputs and expected results come from the functions ending in _data; Qt Test
 * runs each of these before its namesake, then calls the namesake once per row. The tests share no
 * state, so their order does not matter. In the scan results checked here, 0 stands for a usable
 * value, 1 for no value and 2 for a curve that goes past the exposure limit, which comes with the
 * amplitude 2.0.
 */
#include "instrument/calibrationsteps.h"
#include "tests/support/greyimage.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

using namespace calibration;

namespace
{
// Used as an input, never as an expected value. Ordered comparisons with it are false, so it shows
// which branch a function falls into when a check does not hold.
constexpr double noNumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinite = std::numeric_limits<double>::infinity();
} // namespace

// The test functions must stay private slots, because Qt Test finds them through the meta-object,
// and a _data function is matched to its test by name alone.
class CalibrationStepsTest : public QObject
{
    Q_OBJECT

private slots:
    void frameIntensity_data()
    {
        // QFETCH looks columns up by this string and type, and the row values are streamed in
        // column order, so a renamed, retyped or moved column must be changed in the rows and in
        // the test together.
        QTest::addColumn<QImage>("frame");
        QTest::addColumn<int>("limit");
        QTest::addColumn<double>("mean");
        QTest::addColumn<bool>("overexposed");

        // A null image has no pixels to divide by; the mean of -1.0 marks that case, since a real
        // grey mean cannot be negative.
        QTest::newRow("no frame") << QImage() << 220 << -1.0 << false;
        // The limit itself is still allowed: 220 against 220 is not overexposed, only 221 is.
        QTest::newRow("at the limit") << fixtures::greyImage(880, 704, 220) << 220 << 220.0 << false;
        QImage onePixelOver = fixtures::greyImage(880, 704, 220);
        // The last pixel of the last row, so a loop that ends one row or column early misses it.
        // One extra grey level in 880 * 704 = 619520 pixels lifts the mean by about 0.0000016,
        // which QCOMPARE still tells apart from 220.
        onePixelOver.setPixel(879, 703, 221);
        QTest::newRow("one pixel over") << onePixelOver << 220 << 220.0 + 1.0 / (880.0 * 704.0) << true;
        QTest::newRow("pre-scan limit") << fixtures::greyImage(4, 4, 176) << 175 << 176.0 << true;
        // The whole-frame sum of a full white frame is exact.
        QTest::newRow("white") << fixtures::greyImage(880, 704, 255) << 255 << 255.0 << false;
        // The left two columns stay at 10 and the right two become 20, so the mean is (4 * 10 + 4
        // * 20) / 8 = 15.
        QImage halves = fixtures::greyImage(4, 2, 10);
        for (int x = 2; x < 4; ++x)
            for (int y = 0; y < 2; ++y)
                halves.setPixel(x, y, 20);
        QTest::newRow("halves") << halves << 220 << 15.0 << false;
    }
    void frameIntensity()
    {
        QFETCH(QImage, frame);
        QFETCH(int, limit);
        QFETCH(double, mean);
        QFETCH(bool, overexposed);
        // The qualifier is needed: inside the class the plain name finds the test function itself
        // and hides the one from the namespace. The same holds for the other tests named after
        // what they call.
        const FrameIntensity intensity = calibration::frameIntensity(frame, limit);
        QCOMPARE(intensity.mean, mean);
        QCOMPARE(intensity.overexposed, overexposed);
    }

    void normalisedAmplitude_data()
    {
        QTest::addColumn<double>("fitted");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("error");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("amplitude");

        // This row and the next share the curve, 20 on an offset of 195, and differ only in the
        // fit error. With 25 the result is the plain ratio 20 / 195; with 30 the scan counts as
        // overexposed and the ratio is replaced by 2.0.
        QTest::newRow("curve and error reach the limit") << 20.0 << 195.0 << 25.0 << 0 << 20.0 / 195.0;
        QTest::newRow("curve and error pass the limit") << 20.0 << 195.0 << 30.0 << 2 << 2.0;
        QTest::newRow("half modulation") << 55.0 << 110.0 << 0.0 << 0 << 0.5;
        // A flat curve has no fit error to speak of; its amplitude is 0.
        QTest::newRow("flat") << 0.0 << 110.0 << noNumber << 0 << 0.0;
        // No light: no mean level, no amplitude; the scan fails instead of handing on a non-finite value.
        QTest::newRow("dark") << 0.0 << 0.0 << noNumber << 1 << 0.0;
        QTest::newRow("no number") << noNumber << 110.0 << 0.0 << 1 << 0.0;
        // 1.0 / infinity is 0, a perfectly finite number, so checking the quotient alone would let
        // this row through. The offset has to be looked at as well, and result 1 comes before the
        // overexposed result 2.
        QTest::newRow("infinite offset") << 1.0 << infinite << 0.0 << 1 << 0.0;
    }
    void normalisedAmplitude()
    {
        QFETCH(double, fitted);
        QFETCH(double, offset);
        QFETCH(double, error);
        QFETCH(int, result);
        QFETCH(double, amplitude);
        const ScanAmplitude scan = calibration::normalisedAmplitude(fitted, offset, error);
        QCOMPARE(scan.result, result);
        // With result 1 the amplitude has no meaning, so the 0.0 in those rows is only there to
        // fill the column.
        if (result != 1)
            QCOMPARE(scan.amplitude, amplitude);
    }

    void phaseOfSamples_data()
    {
        // The six samples cover one period of the curve in steps of 60 degrees, for example 110 +
        // 55 * cos(60) = 137.5. The phase is half the angle on the curve, so a maximum one sample
        // later gives 30 degrees, not 60.
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("phase");
        QTest::addColumn<double>("amplitude");

        // Offset 110, amplitude 55, the maximum at the first sample.
        QTest::newRow("maximum at the first sample")
            << std::vector<double>{165, 137.5, 82.5, 55, 82.5, 137.5} << 0 << 0.0 << 0.5;
        // The same curve shifted by one sample: the maximum 30 degrees on.
        QTest::newRow("maximum at the second sample")
            << std::vector<double>{137.5, 165, 137.5, 82.5, 55, 82.5} << 0 << 3.14159265 / 6.0 << 0.5;
        QTest::newRow("flat") << std::vector<double>{100, 100, 100, 100, 100, 100} << 0 << 0.0 << 0.0;
        QTest::newRow("dark") << std::vector<double>{0, 0, 0, 0, 0, 0} << 1 << 0.0 << 0.0;
        // Offset 195 and amplitude 30, with the peak at 225. The phase is expected to be 0 here
        // and the amplitude 2.0 instead of 30 / 195.
        QTest::newRow("would overexpose") << std::vector<double>{225, 210, 180, 165, 180, 210} << 2 << 0.0 << 2.0;
    }
    void phaseOfSamples()
    {
        QFETCH(std::vector<double>, values);
        QFETCH(int, result);
        QFETCH(double, phase);
        QFETCH(double, amplitude);
        // Only a pointer is passed, without a count, so each row has to supply all six samples.
        const PhaseScan scan = calibration::phaseOfSamples(values.data());
        QCOMPARE(scan.result, result);
        // An absolute tolerance, because QCOMPARE on doubles is relative and leaves no slack
        // around an expected 0. The phase is checked for the failed results too, which must
        // deliver 0.
        QVERIFY2(std::fabs(scan.phase - phase) < 1e-8, qPrintable(QString::number(scan.phase)));
        if (result != 1)
            QVERIFY2(std::fabs(scan.amplitude - amplitude) < 1e-9, qPrintable(QString::number(scan.amplitude)));
    }

    void shutterForAmplitude_data()
    {
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<double>("shutter");
        // The first three rows lie on 1 / (2 - amplitude): 1 / 2, 1 / 1.5 and 1 / 1. Followed
        // further, that curve would give 2 at 1.5 and divide by zero at 2.0, hence the fixed 1.0
        // beyond full modulation.
        QTest::newRow("flat") << 0.0 << 0.5;
        QTest::newRow("half") << 0.5 << 2.0 / 3.0;
        QTest::newRow("full") << 1.0 << 1.0;
        // Beyond a full modulation, the overexposed scan's 2.0 among them, the exposure stays as it is.
        QTest::newRow("beyond full") << 1.5 << 1.0;
        QTest::newRow("overexposed") << 2.0 << 1.0;
        QTest::newRow("no number") << noNumber << 1.0;
    }
    void shutterForAmplitude()
    {
        QFETCH(double, amplitude);
        QFETCH(double, shutter);
        QCOMPARE(calibration::shutterForAmplitude(amplitude), shutter);
    }

    void spreadAndMinimum()
    {
        // The mean is 2 and both values lie 1 away from it, so the spread is 1. Dividing by n - 1
        // instead of n would give 1.414.
        const double two[] = {1.0, 3.0};
        QCOMPARE(spread(two, 2), 1.0);
        const std::vector<double> equal(10, 42.5);
        QCOMPARE(spread(equal.data(), 10), 0.0);
        // A count of 0 must give 0 and not the result of 0 / 0.
        QCOMPARE(spread(two, 0), 0.0);

        // Strictly smaller: the first of equal minima wins.
        const double values[] = {4.0, 2.0, 2.0, 7.0};
        QCOMPARE(firstMinimum(values, 4), 1);
        const double falling[] = {5.0, 3.0, 3.0};
        QCOMPARE(firstMinimum(falling, 3), 1);
        // The minimum sits at index 0, so the search has to start with the first value as its
        // candidate.
        const double first[] = {3.0, 5.0, 5.0};
        QCOMPARE(firstMinimum(first, 3), 0);
    }

    void searchRangesHalveFrom125To1()
    {
        QList<int> ranges;
        int r = 250;
        do {
            // Odd ranges are halved upwards: 125 gives 63 and 63 gives 32. The start value 250 is
            // not part of the list, as the loop halves before it records.
            r = nextSearchRange(r);
            ranges << r;
        } while (r > 1);
        QCOMPARE(ranges, (QList<int>{125, 63, 32, 16, 8, 4, 2, 1}));
    }

    void fastCheckThreshold_data()
    {
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<bool>("passed");
        QTest::newRow("0") << 0.0 << true;
        // The threshold is inclusive. Since no number must fail as well, the check has to ask
        // whether the amplitude is at most 0.13; asking whether it is not above 0.13 would pass
        // it.
        QTest::newRow("0.13") << 0.13 << true;
        QTest::newRow("0.1301") << 0.1301 << false;
        QTest::newRow("overexposed") << 2.0 << false;
        QTest::newRow("no number") << noNumber << false;
    }
    void fastCheckThreshold()
    {
        QFETCH(double, amplitude);
        QFETCH(bool, passed);
        QCOMPARE(fastCheckPassed(amplitude), passed);
    }

    void fastCheckResultPrecedence_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("result");
        // The rows fix an order: a failure 1 beats the outcome 11, which beats a warning 2, which
        // beats the outcome 10. A state of 3 changes nothing.
        QTest::newRow("passed") << 0 << 0 << 10 << 10;
        QTest::newRow("failed phase finding") << 1 << 0 << 11 << 1;
        QTest::newRow("calibration needed before a warning") << 0 << 2 << 11 << 11;
        QTest::newRow("passed with a warning") << 0 << 2 << 10 << 2;
        QTest::newRow("device error") << 0 << 1 << 10 << 1;
        QTest::newRow("undefined counts as fine") << 3 << 0 << 10 << 10;
    }
    void fastCheckResultPrecedence()
    {
        QFETCH(int, phase);
        QFETCH(int, device);
        QFETCH(int, outcome);
        QFETCH(int, result);
        // Only the second and fourth entries vary; the others stay 0, so these rows say nothing
        // about their influence.
        QCOMPARE(fastCheckResult({0, device, 0, phase, 0}, outcome), result);
    }

    void verticalAngle_data()
    {
        QTest::addColumn<std::vector<double>>("intensities");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<bool>("lookAgain");

        QTest::newRow("diagonals equal") << std::vector<double>{100, 100, 100, 100} << true << 0.0 << 45.0 << false;
        // The ratio is the difference of the last two intensities over the sum of the first two,
        // 174 / 200 = 0.87, and the angle is half its arc cosine, about 14.8 degrees. The next row
        // gives 0.865 and about 15.1 degrees, which no longer asks for another look.
        QTest::newRow("near the flat end of the arc cosine") << std::vector<double>{100, 100, 174, 0} << true << 0.87
                                                             << std::acos(0.87) * 0.5 / 3.14159265 * 180.0 << true;
        QTest::newRow("just below") << std::vector<double>{100, 100, 173, 0} << true << 0.865
                                    << std::acos(0.865) * 0.5 / 3.14159265 * 180.0 << false;
        QTest::newRow("crossed the other way") << std::vector<double>{100, 100, 0, 200} << true << -1.0
                                               << 3.14159265358979 * 0.5 / 3.14159265 * 180.0 << false;
        // Noise beyond +-1 reads as the end of the range, never as no number.
        QTest::newRow("noise beyond 1") << std::vector<double>{100, 100, 204, 0} << true << 1.02 << 0.0 << true;
        // The ratio is reported as it is, (0 - 204) / 200 = -1.02; only the value given to the arc
        // cosine is held at -1, which yields 90 degrees. This end of the range does not ask for
        // another look.
        QTest::newRow("noise beyond -1") << std::vector<double>{100, 100, 0, 204} << true << -1.02
                                         << 3.14159265358979 * 0.5 / 3.14159265 * 180.0 << false;
        // Dark orthogonal samples give no angle.
        QTest::newRow("dark") << std::vector<double>{0, 0, 0, 0} << false << 0.0 << 0.0 << false;
        // The divisor is 0 although the third sample has light, so light in the diagonal samples
        // alone does not make the angle valid.
        QTest::newRow("dark orthogonal") << std::vector<double>{0, 0, 50, 0} << false << 0.0 << 0.0 << false;
    }
    void verticalAngle()
    {
        QFETCH(std::vector<double>, intensities);
        QFETCH(bool, valid);
        QFETCH(double, ratio);
        QFETCH(double, degrees);
        QFETCH(bool, lookAgain);
        const VerticalAngle angle =
            calibration::verticalAngle(intensities[0], intensities[1], intensities[2], intensities[3]);
        QCOMPARE(angle.valid, valid);
        if (!valid)
            return;
        QVERIFY(std::fabs(angle.ratio - ratio) < 1e-12);
        QVERIFY2(std::fabs(angle.degrees - degrees) < 1e-6, qPrintable(QString::number(angle.degrees)));
        QCOMPARE(angle.lookAgain, lookAgain);
    }

    void finalMoveKeepsTheDarkestAnalyserAngle_data()
    {
        QTest::addColumn<int>("darkest");
        QTest::addColumn<double>("polariser");
        QTest::addColumn<double>("analyser");
        // The rows use an angle of 20. Positions 1 and 2 turn the analyser back by twice that,
        // -40, and positions 2 and 3 turn the polariser by 90, so each position has its own pair
        // of turns.
        QTest::newRow("J0") << 0 << 0.0 << 0.0;
        QTest::newRow("J1") << 1 << 0.0 << -40.0;
        QTest::newRow("J2") << 2 << 90.0 << -40.0;
        QTest::newRow("J3") << 3 << 90.0 << 0.0;
    }
    void finalMoveKeepsTheDarkestAnalyserAngle()
    {
        QFETCH(int, darkest);
        QFETCH(double, polariser);
        QFETCH(double, analyser);
        const Turns turns = finalMove(darkest, 20.0);
        QCOMPARE(turns.polariser, polariser);
        QCOMPARE(turns.analyser, analyser);
    }
};

// QImage needs no GUI application, so the test runs without a display. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(CalibrationStepsTest)
#include "tst_calibrationsteps.moc"
