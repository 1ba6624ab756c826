/*
 * Turns camera frames and lists of mean intensities into the numbers and result codes that steer a
 * calibration. The functions keep no state between calls, so they can run in any order.
 * phaseOfSamples fits a curve through six samples and passes the fit to normalisedAmplitude, which
 * decides the result code. Unusable input comes back as an error code, an invalid flag or a
 * neutral number.
 */
#include "instrument/calibrationsteps.h"

#include "instrument/sinusfit.h"
#include "instrument/workerevents.h"

#include <algorithm>
#include <cmath>

namespace calibration
{

namespace
{
constexpr double pi = 3.14159265;
} // namespace

FrameIntensity frameIntensity(const QImage &frame, int limit)
{
    FrameIntensity intensity;
    if (frame.isNull())
        return intensity;
    // Camera frames are 8-bit and their pixel value is the intensity; anything else is read as grey.
    const QImage grey = frame.depth() == 8 ? frame : frame.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width();
    const int h = grey.height();
    quint64 sum = 0;
    int brightest = 0;
    for (int y = 0; y < h; ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            sum += line[x];
            brightest = std::max(brightest, int(line[x]));
        }
    }
    // A non-null image has at least one pixel, so the divisor is not 0; widening w first keeps the
    // product from overflowing int.
    intensity.mean = double(sum) / (double(w) * h);
    intensity.overexposed = brightest > limit;
    return intensity;
}

ScanAmplitude normalisedAmplitude(double fittedAmplitude, double offset, double errorPercent)
{
    // No light (a source switched off, a closed shutter) leaves no mean level to relate the modulation to.
    const double amplitude = fittedAmplitude / offset;
    // The negated comparison also catches an offset that is NaN.
    if (!(offset > 0.0) || !std::isfinite(offset) || !std::isfinite(amplitude))
        return {StepError, 0.0};
    // The error is a percentage of the amplitude: 100 on an offset of 119 with 2 percent peaks at
    // 221 and warns, with 1 percent at 220 and passes.
    if (fittedAmplitude + offset + fittedAmplitude * 0.01 * errorPercent > double(overexposureLimit))
        return {StepWarning, overexposedAmplitude};
    return {StepOk, amplitude};
}

PhaseScan phaseOfSamples(const double values[6])
{
    // values[i] must be the sample taken at angles[i].
    static const double angles[6] = {0.0, 30.0, 60.0, 90.0, 120.0, 150.0};
    const Sinusfit fit(angles, 6);
    double amplitude = 0.0, phase = 0.0, offset = 0.0, error = 0.0;
    fit.Fit(values, amplitude, phase, offset, error);
    const ScanAmplitude normalised = normalisedAmplitude(amplitude, offset, error);
    return {normalised.result, phase, normalised.amplitude, error};
}

double shutterForAmplitude(double amplitude)
{
    if (!std::isfinite(amplitude))
        return 1.0;
    // Without the clamp the overexposed 2.0 would divide by zero; 0.5 gives 1 / 1.5, about 0.67.
    return 1.0 / (2.0 - std::clamp(amplitude, 0.0, 1.0));
}

double spread(const double *values, int count)
{
    if (count <= 0)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += values[i];
    const double mean = sum / count;
    double squares = 0.0;
    for (int i = 0; i < count; ++i)
        squares += (values[i] - mean) * (values[i] - mean);
    return std::sqrt(squares / count);
}

int firstMinimum(const double *values, int count)
{
    int where = 0;
    // The strict comparison keeps the earlier index on a tie.
    for (int i = 1; i < count; ++i)
        if (values[i] < values[where])
            where = i;
    return where;
}

int nextSearchRange(int range)
{
    // Halves round up, so 125 gives 62.5 and then 63. A range of 1 stays 1, so a caller must end
    // the search itself.
    return int(range * 0.5 + 0.5);
}

bool fastCheckPassed(double amplitude)
{
    return amplitude <= fastCheckThreshold;
}

int fastCheckResult(std::initializer_list<int> results, int outcome)
{
    const int combined = combineResults(results);
    if (combined == StepError)
        return StepError;
    if (outcome == StepFastCheckFailed)
        return StepFastCheckFailed;
    if (combined == StepWarning)
        return StepWarning;
    return outcome;
}

VerticalAngle verticalAngle(double i0, double i1, double i2, double i3)
{
    VerticalAngle angle{false, 0.0, 0.0, false};
    const double orthogonal = i0 + i1;
    if (!(orthogonal > 0.0))
        return angle;
    angle.ratio = (i2 - i3) / orthogonal;
    if (!std::isfinite(angle.ratio))
        return angle;
    angle.valid = true;
    // The ratio is read as the cosine of twice the angle, hence the half: 0.5 gives 60 degrees and
    // so 30.
    angle.degrees = std::acos(std::clamp(angle.ratio, -1.0, 1.0)) * 0.5 / pi * 180.0;
    angle.lookAgain = angle.ratio >= lookAgainRatio;
    return angle;
}

Turns finalMove(int darkest, double degrees)
{
    // The analyser turns back by twice the angle, so 30 degrees gives -60. Sample 0, like an index
    // outside 1 to 3, moves nothing.
    switch (darkest) {
    case 1:
        return {0.0, -2.0 * degrees};
    case 2:
        return {90.0, -2.0 * degrees};
    case 3:
        return {90.0, 0.0};
    default:
        return {0.0, 0.0};
    }
}

} // namespace calibration
