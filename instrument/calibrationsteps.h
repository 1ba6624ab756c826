#pragma once

// The arithmetic of the calibration, without devices and without widgets: how bright a camera frame is, what a
// phase scan of six samples says about a filter, the spread of an analyser scan, the fast check's verdict and the
// angles of the vertical-analyser step. The calibration panel drives the devices and decides with these.

#include <QImage>

#include <initializer_list>

namespace calibration
{

// A frame with any pixel above this grey value is overexposed.
constexpr int overexposureLimit = 220;
// The pre-scan of the analyser calibration samples 20 degrees off the maximum and wants headroom: cos 20 degrees
// x 0.85 x 220 = 175.72, truncated.
constexpr int preScanLimit = 175;
// A normalised amplitude up to this value means the polariser gives circular light: no calibration needed.
constexpr double fastCheckThreshold = 0.13;
// From this ratio of the diagonal to the orthogonal intensities on, the arc cosine is too flat to read an angle:
// the vertical-analyser step turns the analyser by 60 degrees and looks again.
constexpr double lookAgainRatio = 0.87;
// A parallel polariser and analyser at or below this mean intensity are in fact crossed.
constexpr double darkIntensity = 10.0;
// The normalised amplitude that stands for a phase scan whose curve would overexpose.
constexpr double overexposedAmplitude = 2.0;

struct FrameIntensity {
    double mean = -1.0; // -1 when there is no frame
    bool overexposed = false;
};
// The mean grey value of an 8-bit frame, and whether any pixel is brighter than the limit.
FrameIntensity frameIntensity(const QImage &frame, int limit);

struct ScanAmplitude {
    int result;       // 0, 1 (no usable scan) or 2 (the curve would overexpose)
    double amplitude; // the normalised amplitude; overexposedAmplitude for result 2, meaningless for result 1
};
// The depth of the modulation relative to its mean level. A curve that reaches past the overexposure limit with
// its fit error added gives 2.0 and a warning; a dark scan (no mean level) or a non-finite amplitude is no scan at
// all and fails.
ScanAmplitude normalisedAmplitude(double fittedAmplitude, double offset, double errorPercent);

struct PhaseScan {
    int result;       // as ScanAmplitude
    double phase;     // radians, 0 <= phase < pi: where the fitted curve has its maximum, from the first sample
    double amplitude; // normalised, as ScanAmplitude
    double fitError;  // percent of the fitted amplitude
};
// The phase finding of six mean intensities taken 30 degrees apart.
PhaseScan phaseOfSamples(const double values[6]);

// The exposure factor after the analyser calibration: 1 / (2 - amplitude), from 0.5 for a flat scan to 1.0 for a
// full modulation. An amplitude beyond a full modulation (the overexposed 2.0 among them) or no number keeps the
// exposure, so the camera is never given an infinite or negative factor.
double shutterForAmplitude(double amplitude);

// The population standard deviation of count values; 0 for none.
double spread(const double *values, int count);
// The index of the first smallest of count values; 0 for none.
int firstMinimum(const double *values, int count);
// The next, halved range of the polariser search: 250 gives 125, then 63, 32, 16, 8, 4, 2 and 1.
int nextSearchRange(int range);

// Whether a fast check's normalised amplitude shows the polariser in place (no number does not).
bool fastCheckPassed(double amplitude);
// The fast check's result from its device and step results and its outcome (10 passed, 11 calibration needed): an
// error first, then the need for calibration, then a warning, else the outcome.
int fastCheckResult(std::initializer_list<int> results, int outcome);

struct VerticalAngle {
    bool valid;     // false when the orthogonal intensities are dark or no number comes out
    double ratio;   // (I2 - I3) / (I0 + I1)
    double degrees; // the analyser's angle from the polariser's axis, 0 to 90
    bool lookAgain; // the ratio is too near 1 for the arc cosine
};
// The analyser's angle from the intensities at the polariser positions p0, p0 - 90, p0 - 45 and p0 + 45. A ratio a
// little beyond +-1 is measurement noise and reads as 0 or 90 degrees.
VerticalAngle verticalAngle(double i0, double i1, double i2, double i3);

struct Turns {
    double polariser;
    double analyser;
};
// The final move of the vertical-analyser step from the darkest of its four crossed samples: the analyser keeps that
// sample's angle and the polariser goes to 90 degrees from that sample's polariser position.
Turns finalMove(int darkest, double degrees);

} // namespace calibration
