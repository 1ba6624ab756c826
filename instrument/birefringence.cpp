#include "instrument/birefringence.h"

#include "instrument/sinusfit.h"
#include "results/greytable.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

namespace
{

constexpr double pi = 3.14159265;
constexpr double quarterPi = 0.7853981625;
constexpr double degreesPerRadian = 180.0 / pi;
const double sqrt3 = std::sqrt(3.0);

// A result value as a pixel: truncated toward zero and clamped to the value range, so that it never lands on
// a pixel code. A value that is not a number (a flat or dark pixel) is stored as 0.
inline uchar valuePixel(double v)
{
    if (!std::isfinite(v) || v <= 0.0)
        return 0;
    if (v >= largestResultValue)
        return largestResultValue;
    return static_cast<uchar>(v);
}

// Runs rows(first, last) over [ys, ye), split into bands over the global thread pool when parallel.
template <typename Rows> void forRows(int ys, int ye, bool parallel, Rows rows)
{
    constexpr int band = 16;
    if (!parallel || ye - ys <= band) {
        rows(ys, ye);
        return;
    }
    std::vector<int> starts;
    for (int y = ys; y < ye; y += band)
        starts.push_back(y);
    QtConcurrent::blockingMap(starts, [&](int y) { rows(y, std::min(y + band, ye)); });
}

struct Scanlines {
    const uchar *m[6];
    const uchar *reference;
    uchar *direction, *directionError, *magnitude, *magnitudeError, *intensity;
};

// Direction in degrees, 0 to 180, from the angle 2 phase of the fitted curve.
inline double directionDegrees(double twoPhase)
{
    double phase = 0.5 * twoPhase;
    if (phase < 0.0)
        phase += pi;
    double d = phase - quarterPi;
    if (d < 0.0)
        d += pi;
    return d / pi * 180.0;
}

// The fit of one pixel for the six standard analyser steps, worked out on the whole measurement values.
// The ratio fit divides every value by the same reference intensity R, so its phase, its amplitude over its
// offset and its error in percent are those of the raw values; only the magnitude error scales with R. With
// whole values the sums, the squared amplitude and the squared residual sum are exact integers:
//   X = xi / 2, Y = sqrt(3) / 2 * dy, S = sum of values, amplitude = sqrt(p) / 6 with p = xi^2 + 3 dy^2,
//   residual sum of squares = t / 12 with t = 12 sum(v^2) - 2 S^2 - p,
// so flat pixels cancel exactly and a truncated value never falls to the integer below by rounding.
// The functions below give the stored bytes; the row passes further down reach them faster and come back here
// wherever they cannot be sure.
struct WholeSums {
    int sum, xi, dy, p, t;
};

inline WholeSums wholeSums(const Scanlines &s, int x)
{
    const int m0 = s.m[0][x], m1 = s.m[1][x], m2 = s.m[2][x], m3 = s.m[3][x], m4 = s.m[4][x], m5 = s.m[5][x];
    WholeSums w;
    w.sum = m0 + m1 + m2 + m3 + m4 + m5;
    w.xi = 2 * (m0 - m3) + (m1 - m2) + (m5 - m4);
    w.dy = (m1 + m2) - (m4 + m5);
    w.p = w.xi * w.xi + 3 * w.dy * w.dy;
    const int squares = m0 * m0 + m1 * m1 + m2 * m2 + m3 * m3 + m4 * m4 + m5 * m5;
    w.t = 12 * squares - 2 * w.sum * w.sum - w.p;
    return w;
}

// E / 100; not a number when flat.
inline double errorFraction(const WholeSums &w)
{
    return std::sqrt(double(w.t) / (12.0 * w.p));
}

inline uchar exactDirection(int xi, int dy)
{
    return valuePixel(directionDegrees(std::atan2(sqrt3 * dy, double(xi))));
}

// For 0 < p <= S^2.
inline uchar exactMagnitude(const WholeSums &w, double cal1)
{
    return valuePixel(std::asin(std::sqrt(double(w.p)) / w.sum) * degreesPerRadian * cal1);
}

// For 0 < p <= S^2.
inline uchar exactMagnitudeError(const WholeSums &w, int r)
{
    const double sumSquared = double(w.sum) * w.sum;
    return valuePixel(6.0 * r * std::sqrt(double(w.t) / (12.0 * w.p * (sumSquared - w.p))) * degreesPerRadian);
}

void computeStandardPixel(const Scanlines &s, int x, double cal1)
{
    const WholeSums w = wholeSums(s, x);
    // The raw fit only contributes its offset, the mean of the six values.
    s.intensity[x] = static_cast<uchar>(w.sum / 6);
    // Results that stay undetermined below keep 0.
    s.direction[x] = s.directionError[x] = s.magnitude[x] = s.magnitudeError[x] = 0;
    const int r = s.reference[x];
    if (r == 0)
        return; // no reference light: the ratios are not finite, the pixel stays 0
    const double fraction = errorFraction(w);
    const uchar errorPixel = valuePixel(fraction * 100.0);
    s.directionError[x] = errorPixel;
    s.magnitudeError[x] = errorPixel;
    s.direction[x] = exactDirection(w.xi, w.dy);
    if (w.p <= double(w.sum) * w.sum) {
        if (w.sum == 0)
            return; // dark pixel: nothing to fit
        s.magnitude[x] = exactMagnitude(w, cal1);
        s.magnitudeError[x] = exactMagnitudeError(w, r);
    } else if (w.sum * (fraction + 1.0) <= std::sqrt(double(w.p))) {
        s.magnitude[x] = PixelUndetermined;
        s.magnitudeError[x] = PixelOverexposed;
    }
}

// The angle 2 phase is a multiple of 30 degrees, and the direction a whole number of degrees, exactly on the
// lines dy = 0, xi = 0, xi = +-dy and xi = +-3 dy: there only the exact computation can tell the byte, and
// whole values meet these lines often. Their bytes are worked out once.
class WholeDegreeLines
{
public:
    WholeDegreeLines()
    {
        for (int xi = -1020; xi <= 1020; ++xi)
            m_lines[0][xi + 1020] = exactDirection(xi, 0);
        const int slopes[] = {0, 1, -1, 3, -3};
        for (int line = 1; line < lineCount; ++line)
            for (int dy = -510; dy <= 510; ++dy)
                m_lines[line][dy + 510] = exactDirection(slopes[line - 1] * dy, dy);
    }

    // For |xi| <= 1020 and |dy| <= 510, as the six whole values give them. Worked out without branching on the
    // line, which follows no pattern from pixel to pixel.
    uchar Direction(int xi, int dy) const
    {
        // At most one of these holds for dy != 0.
        const int slope = (xi == 0) * 1 + (xi == dy) * 2 + (xi == -dy) * 3 + (xi == 3 * dy) * 4 + (xi == -3 * dy) * 5;
        const int line = dy == 0 ? 0 : slope;
        if (line == 0 && dy != 0)
            return exactDirection(xi, dy);
        return m_lines[line][dy == 0 ? xi + 1020 : dy + 510];
    }

private:
    static constexpr int lineCount = 6; // dy = 0, then xi = 0, dy, -dy, 3 dy, -3 dy
    uchar m_lines[lineCount][2041] = {};
};

const WholeDegreeLines &wholeDegreeLines()
{
    static const WholeDegreeLines lines;
    return lines;
}

// The standard pixels of a row, in passes over short stretches that the compiler turns into vector code:
// the whole-value sums, every result in single precision, their bytes, and at last the exact computation
// above for the few values where single precision cannot tell the byte. Each single-precision result lies
// well within the margin of the exact one: a few units in the last place of single precision for the values up
// to 252 that matter, plus 3e-7 rad of the arc tangent times the degree factor; measured over tens of millions
// of pixels (and every direction whole values can give) it stays below a fifth of the margin. So wherever it
// lies more than the margin from every whole number from 0 to 252, both truncate and clamp to the same byte.
// Flat and dark pixels, perfect fits and an amplitude equal to the offset are settled exactly, without any
// rounding. Results of whole degrees are common with whole values (the direction on a few lines, see above);
// they always take the exact computation.

constexpr int stretch = 256;         // pixels per pass: the working storage stays in the first-level cache
constexpr float valueMargin = 5e-4f; // in result units; the magnitude's margin grows with cal1

// Which results of a pixel take the exact computation.
enum Unsure : int { UnsureDirection = 1, UnsureError = 2, UnsureMagnitude = 4, UnsureMagnitudeError = 8 };

constexpr float halfPiF = 1.5707963f;

// atan z for -1 <= z <= 1, within 3e-7 rad plus the rounding of single precision; the polynomial is summed
// in pairs, so that fewer steps wait on each other.
inline float atanUnit(float z)
{
    const float z2 = z * z, z4 = z2 * z2;
    const float a = 0.99999613f - 0.33317369f * z2, b = 0.19807817f - 0.13233343f * z2;
    const float c = 0.07962362f - 0.03360415f * z2;
    return z * ((a + z4 * b) + (z4 * z4) * (c + z4 * 0.00681176f));
}

struct FastConstants {
    float magnitudeScale = 0.0f;  // degrees per radian times cal1
    float magnitudeMargin = 0.0f; // the value margin times cal1, at least the value margin
    uchar flatDirection = 0;      // the direction of six equal values
    uchar fullMagnitude = 0;      // the magnitude of an amplitude equal to the offset
    bool usable = false;          // cal1 leaves single precision its accuracy
};

FastConstants fastConstants(double cal1)
{
    FastConstants k;
    k.usable = std::isfinite(cal1) && std::fabs(cal1) < 1e6;
    if (k.usable) {
        k.magnitudeScale = float(degreesPerRadian * cal1);
        k.magnitudeMargin = valueMargin * float(std::max(1.0, std::fabs(cal1)));
    }
    k.flatDirection = exactDirection(0, 0);
    k.fullMagnitude = valuePixel(std::asin(1.0) * degreesPerRadian * cal1); // sqrt(S^2) / S is exactly 1
    return k;
}

// Working storage of one stretch: the whole-value sums, the reference, the arguments and values of the four
// results and which of them are unsure.
struct Stretch {
    alignas(64) float sum[stretch], xi[stretch], dy[stretch], p[stretch], t[stretch], r[stretch];
    alignas(64) float direction[stretch], error[stretch], magnitude[stretch], magnitudeError[stretch];
    alignas(64) int unsure[stretch];
    int list[stretch]; // the unsure pixels
};

// The reference intensity of a row: the mean of the six base values truncated, or 255 where any of them is
// above 220. In bytes and 16-bit sums (six bytes sum below 65536), so that the loop becomes vector code.
void referenceRow(const uchar *const *m, int n, uchar *out)
{
    const uchar *m0 = m[0], *m1 = m[1], *m2 = m[2], *m3 = m[3], *m4 = m[4], *m5 = m[5];
    for (int i = 0; i < n; ++i) {
        const uchar v0 = m0[i], v1 = m1[i], v2 = m2[i], v3 = m3[i], v4 = m4[i], v5 = m5[i];
        const uchar highest = std::max(std::max(std::max(v0, v1), std::max(v2, v3)), std::max(v4, v5));
        // The mean of six whole values, truncated, is exactly the integer quotient.
        const quint16 sum = quint16(v0 + v1 + v2 + v3 + v4 + v5);
        out[i] = highest > 220 ? uchar(255) : static_cast<uchar>(sum / 6);
    }
}

// The raw intensity, the mean of the six values truncated. Six bytes sum below 65536.
void intensityRow(const uchar *const *m, int n, uchar *out)
{
    const uchar *m0 = m[0], *m1 = m[1], *m2 = m[2], *m3 = m[3], *m4 = m[4], *m5 = m[5];
    for (int i = 0; i < n; ++i) {
        const quint16 sum = quint16(m0[i] + m1[i] + m2[i] + m3[i] + m4[i] + m5[i]);
        out[i] = static_cast<uchar>(sum / 6);
    }
}

// The whole-value sums as single-precision numbers: every one stays below 2^24, so all of them are exact.
void wholeValueSums(const uchar *const *m, const uchar *reference, int n, Stretch &b)
{
    const uchar *m0 = m[0], *m1 = m[1], *m2 = m[2], *m3 = m[3], *m4 = m[4], *m5 = m[5];
    float *sum = b.sum, *xi = b.xi, *dy = b.dy, *p = b.p, *t = b.t, *r = b.r;
    for (int i = 0; i < n; ++i) {
        const float v0 = m0[i], v1 = m1[i], v2 = m2[i], v3 = m3[i], v4 = m4[i], v5 = m5[i];
        const float s = ((v0 + v1) + (v2 + v3)) + (v4 + v5);
        const float x = 2.0f * (v0 - v3) + (v1 - v2) + (v5 - v4);
        const float y = (v1 + v2) - (v4 + v5);
        const float amplitude2 = x * x + 3.0f * (y * y);
        const float squares = ((v0 * v0 + v1 * v1) + (v2 * v2 + v3 * v3)) + (v4 * v4 + v5 * v5);
        sum[i] = s;
        xi[i] = x;
        dy[i] = y;
        p[i] = amplitude2;
        t[i] = 12.0f * squares - 2.0f * (s * s) - amplitude2;
        r[i] = reference[i];
    }
}

// The four results in single precision, by the formulas of the exact computation, through half angles, which
// need no reduction to an octant. With r = sqrt(p) = sqrt(xi^2 + 3 dy^2) the length of (X, Y) = (xi, sqrt(3) dy):
// - half the angle 2 phase is atan(Y / (r + |X|)) for X >= 0 and +-90 degrees minus that for X < 0; the
//   direction is that phase * 180 / pi - 45 degrees, brought into [0, 180), as in the exact steps;
// - the magnitude asin(r / S) is the angle of the point (sqrt(S^2 - p), r), twice atan(r / (S + sqrt(S^2 - p)));
// - its error 6 R sqrt(E^2 / (S^2 - p)) in degrees is 6 R E / sqrt(S^2 - p).
// First the arguments of the arc tangents and the two errors: the four quotients share one division, each
// divisor's reciprocal being the product of the other three over the product of all four. The quotients of
// flat pixels and of an amplitude at or above the offset come out meaningless; the passes after this one set
// them aside. Then the bytes, in short passes rather than one long one: the processor overlaps more of their
// pixels.
void resultArguments(Stretch &b, int n)
{
    constexpr float errorScale = float(6.0 * degreesPerRadian);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const float *sum = b.sum, *xi = b.xi, *dy = b.dy, *pp = b.p, *tt = b.t, *rr = b.r;
    float *direction = b.direction, *error = b.error, *magnitude = b.magnitude, *magnitudeError = b.magnitudeError;
    for (int i = 0; i < n; ++i) {
        const float p = pp[i], s = sum[i];
        const float cosine2 = s * s - p;
        const float length = std::sqrt(p), cosine = std::sqrt(cosine2 > 0.0f ? cosine2 : 1.0f);
        const float d1 = 12.0f * p, d2 = length + std::fabs(xi[i]), d3 = s + cosine, d4 = cosine;
        const float d12 = d1 * d2, d34 = d3 * d4;
        const float all = 1.0f / (d12 * d34);
        const float fraction = std::sqrt(tt[i] * (d2 * d34 * all)); // E
        direction[i] = 1.7320508f * dy[i] * (d1 * d34 * all);
        magnitude[i] = length * (d4 * d12 * all);
        // Whole numbers below 2^23 and their products, far from overflow: a product is 0 exactly where one of
        // its factors is. Errors are 0 without reference light, for six equal values and for a perfect fit
        // (t = 0); the magnitude error also for an amplitude equal to the offset.
        const float open = rr[i] * p * tt[i];
        error[i] = open == 0.0f ? nan : fraction * 100.0f;
        magnitudeError[i] = open * cosine2 == 0.0f ? nan : errorScale * rr[i] * fraction * (d3 * d12 * all);
    }
}

// Bounds read at run time: held in registers, they let the compiler clamp with its minimum and maximum
// instructions, where constants make it select bit by bit.
struct ByteBounds {
    float low, high;
};

ByteBounds byteBounds()
{
    static const volatile float lowest = -0.5f, highest = 252.5f;
    return {lowest, highest};
}

// The byte of a single-precision value: not a number and everything below 0 give 0, everything from 252 up
// gives 252, the rest is truncated. flag where the value lies within margin of a byte boundary, else 0.
inline int valueByte(float value, const ByteBounds &bounds, float margin, int flag, int &unsure)
{
    float c = value > bounds.low ? value : bounds.low; // not a number gives low
    c = c < bounds.high ? c : bounds.high;
    const int k = static_cast<int>(c);
    const float f = c - static_cast<float>(k); // exact, in (-1, 1)
    unsure |= ((std::fabs(f) < margin) | (f > 1.0f - margin)) ? flag : 0;
    return k;
}

// The bytes of single-precision values, as above, for a whole stretch.
void valueBytes(const float *value, int n, float margin, int flag, uchar *out, int *unsure)
{
    const ByteBounds bounds = byteBounds();
    for (int i = 0; i < n; ++i) {
        int u = unsure[i];
        out[i] = uchar(valueByte(value[i], bounds, margin, flag, u));
        unsure[i] = u;
    }
}

// Values that the exact computation settles without rounding are replaced by values of their byte that lie
// halfway between two whole numbers (or below 0), which the bytes take without doubt: here the flat direction for
// six equal values and 0 without reference light.
void directionBytes(Stretch &b, int n, const FastConstants &k, uchar *out)
{
    constexpr float degreesF = float(180.0 / pi);
    const float *xi = b.xi, *dy = b.dy, *pp = b.p, *rr = b.r, *argument = b.direction;
    int *unsure = b.unsure;
    const ByteBounds bounds = byteBounds();
    const float flatDirection = k.flatDirection + 0.5f;
    for (int i = 0; i < n; ++i) {
        const float half = atanUnit(argument[i]);
        const float quarter = dy[i] < 0.0f ? -halfPiF : halfPiF;
        const float phase = xi[i] < 0.0f ? quarter - half : half;
        const float d = phase * degreesF - 45.0f;
        float dir = d < 0.0f ? d + 180.0f : d;
        dir = pp[i] == 0.0f ? flatDirection : dir;
        dir = rr[i] == 0.0f ? -1.0f : dir;
        int u = 0;
        out[i] = uchar(valueByte(dir, bounds, valueMargin, UnsureDirection, u));
        unsure[i] = u;
    }
}

// As above: the full magnitude for an amplitude equal to the offset, 0 without reference light and for six
// equal values. An amplitude above the offset gives a magnitude of 0, a whole number, which sends the pixel to
// the exact computation.
void magnitudeBytes(Stretch &b, int n, const FastConstants &k, uchar *magnitude)
{
    const float *sum = b.sum, *pp = b.p, *rr = b.r, *argument = b.magnitude;
    int *unsure = b.unsure;
    const ByteBounds bounds = byteBounds();
    const float magnitudeScale = 2.0f * k.magnitudeScale, fullMagnitude = k.fullMagnitude + 0.5f,
                magnitudeMargin = k.magnitudeMargin;
    for (int i = 0; i < n; ++i) {
        const float p = pp[i];
        const float cosine2 = sum[i] * sum[i] - p;
        float mag = atanUnit(argument[i]) * magnitudeScale;
        mag = cosine2 == 0.0f ? fullMagnitude : mag;
        mag = cosine2 < 0.0f ? 0.0f : mag;
        mag = rr[i] * p == 0.0f ? -1.0f : mag;
        int u = unsure[i];
        magnitude[i] = uchar(valueByte(mag, bounds, magnitudeMargin, UnsureMagnitude, u));
        unsure[i] = u;
    }
}

void computeExactValues(const Scanlines &s, int x, int unsure, double cal1, const WholeDegreeLines &lines)
{
    const WholeSums w = wholeSums(s, x);
    if (w.p > double(w.sum) * w.sum) {
        // amplitude above the offset
        computeStandardPixel(s, x, cal1);
        return;
    }
    if (unsure & UnsureDirection)
        s.direction[x] = lines.Direction(w.xi, w.dy);
    if (unsure & UnsureError)
        s.directionError[x] = valuePixel(errorFraction(w) * 100.0);
    if (unsure & UnsureMagnitude)
        s.magnitude[x] = exactMagnitude(w, cal1);
    if (unsure & UnsureMagnitudeError)
        s.magnitudeError[x] = exactMagnitudeError(w, s.reference[x]);
}

void computeStandardRow(const Scanlines &s, int xs, int xe, double cal1, const FastConstants &k, Stretch &b)
{
    const WholeDegreeLines &lines = wholeDegreeLines();
    for (int x0 = xs; x0 < xe; x0 += stretch) {
        const int n = std::min(stretch, xe - x0);
        const uchar *m[6];
        for (int i = 0; i < 6; ++i)
            m[i] = s.m[i] + x0;
        intensityRow(m, n, s.intensity + x0);
        if (!k.usable) {
            for (int x = x0; x < x0 + n; ++x)
                computeStandardPixel(s, x, cal1);
            continue;
        }
        wholeValueSums(m, s.reference + x0, n, b);
        resultArguments(b, n);
        directionBytes(b, n, k, s.direction + x0);
        magnitudeBytes(b, n, k, s.magnitude + x0);
        valueBytes(b.error, n, valueMargin, UnsureError, s.directionError + x0, b.unsure);
        valueBytes(b.magnitudeError, n, valueMargin, UnsureMagnitudeError, s.magnitudeError + x0, b.unsure);
        // The unsure pixels listed first without branching: they follow no pattern.
        int count = 0;
        for (int i = 0; i < n; ++i) {
            b.list[count] = i;
            count += b.unsure[i] != 0;
        }
        for (int j = 0; j < count; ++j) {
            const int i = b.list[j];
            const int unsure = b.unsure[i];
            if (unsure == UnsureDirection) // mostly on a whole-degree line; the sums are exact whole numbers
                s.direction[x0 + i] = lines.Direction(int(b.xi[i]), int(b.dy[i]));
            else
                computeExactValues(s, x0 + i, unsure, cal1, lines);
        }
    }
}

using StandardRow = void (*)(const Scanlines &, int, int, double, const FastConstants &, Stretch &);

#if defined(__x86_64__) && defined(__GNUC__)
#define VINDALO_WIDE_PIXEL_PATHS 1

// The same row built for wider vector units: flatten inlines the passes and everything they call, so the compiler
// vectorises them for that instruction set. Contraction into multiply-adds is off for this file, so each path
// rounds every step as the plain one does and gives its bytes.
__attribute__((target("avx2"), flatten)) void computeStandardRowAvx2(const Scanlines &s, int xs, int xe, double cal1,
                                                                     const FastConstants &k, Stretch &b)
{
    computeStandardRow(s, xs, xe, cal1, k, b);
}

__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"), flatten)) void
computeStandardRowAvx512(const Scanlines &s, int xs, int xe, double cal1, const FastConstants &k, Stretch &b)
{
    computeStandardRow(s, xs, xe, cal1, k, b);
}
#endif

// The row built for `path` where the processor runs it, else the plain one; `taken` names the one returned.
StandardRow standardRow(PixelPath path, PixelPath &taken)
{
#ifdef VINDALO_WIDE_PIXEL_PATHS
    if (path != PixelPath::Plain && pixelPathRuns(path)) {
        taken = path;
        return path == PixelPath::Avx512 ? computeStandardRowAvx512 : computeStandardRowAvx2;
    }
#endif
    taken = PixelPath::Plain;
    return computeStandardRow;
}

// Any other angle set: the ratios go through the fit as they stand.
inline void computeGeneralPixel(const Scanlines &s, int x, double cal1, const Sinusfit &fit)
{
    const int m0 = s.m[0][x], m1 = s.m[1][x], m2 = s.m[2][x], m3 = s.m[3][x], m4 = s.m[4][x], m5 = s.m[5][x];
    s.intensity[x] = static_cast<uchar>((m0 + m1 + m2 + m3 + m4 + m5) / 6);
    const int r = s.reference[x];
    if (r == 0)
        return;
    const double rr = r;
    const double ratio[6] = {m0 / rr, m1 / rr, m2 / rr, m3 / rr, m4 / rr, m5 / rr};
    double a, phase, o, e;
    fit.Fit(ratio, a, phase, o, e);

    const uchar errorPixel = valuePixel(e);
    s.directionError[x] = errorPixel;
    s.magnitudeError[x] = errorPixel;

    double d = phase - quarterPi;
    if (d < 0.0)
        d += pi;
    s.direction[x] = valuePixel(d / pi * 180.0);

    if (std::fabs(a) <= std::fabs(o)) {
        const double q = a / o;
        s.magnitude[x] = valuePixel(std::asin(q) * degreesPerRadian * cal1);
        s.magnitudeError[x] = valuePixel((1.0 / std::sqrt(1.0 - q * q)) * (e / 100.0 / o) * degreesPerRadian);
    } else if (std::fabs(o * (e / 100.0 + 1.0)) <= std::fabs(a)) {
        s.magnitude[x] = PixelUndetermined;
        s.magnitudeError[x] = PixelOverexposed;
    }
}

} // namespace

bool pixelPathRuns(PixelPath path)
{
#ifdef VINDALO_WIDE_PIXEL_PATHS
    __builtin_cpu_init(); // may be called before the run-time library's own constructors
    if (path == PixelPath::Avx512)
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    if (path == PixelPath::Avx2)
        return __builtin_cpu_supports("avx2");
#endif
    return path == PixelPath::Plain;
}

PixelPath widestPixelPath()
{
    static const PixelPath widest = pixelPathRuns(PixelPath::Avx512) ? PixelPath::Avx512
                                    : pixelPathRuns(PixelPath::Avx2) ? PixelPath::Avx2
                                                                     : PixelPath::Plain;
    return widest;
}

PixelRange mapRegion(int x0, int y0, int x1, int y1, int w, int h, double s)
{
    const PixelRange whole{0, 0, w, h};
    if ((x1 == x0 - 1 && y1 == y0 - 1) || x0 > x1 || y0 > y1)
        return whole;
    PixelRange r;
    r.xs = std::max(0, int(x0 * s));
    r.ys = int(y0 * s);
    r.xe = int(x1 * s);
    r.ye = int(y1 * s);
    r.xs = std::min(r.xs, w);
    r.xe = std::max(std::clamp(r.xe, 0, w), r.xs);
    r.ys = std::clamp(r.ys, 0, h);
    r.ye = std::max(std::clamp(r.ye, 0, h), r.ys);
    if (r.ys == r.ye || r.xs == r.xe)
        return whole;
    return r;
}

QImage newGreyImage(int w, int h)
{
    QImage image(w, h, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    image.setColorTable(greyColorTable());
    image.fill(0);
    return image;
}

namespace
{

// A new image for results of the pixels inside a range: 0 only outside it (and in the padding at the row ends),
// since every pixel inside is written anyway.
QImage greyImageToWrite(int w, int h, const PixelRange &inside)
{
    QImage image(w, h, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    image.setColorTable(greyColorTable());
    uchar *const bits = image.bits();
    const qsizetype bpl = image.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        uchar *line = bits + y * bpl;
        if (y < inside.ys || y >= inside.ye) {
            std::fill(line, line + bpl, uchar(0));
        } else {
            std::fill(line, line + inside.xs, uchar(0));
            std::fill(line + inside.xe, line + bpl, uchar(0));
        }
    }
    return image;
}

} // namespace

bool sameSizeIndexed(const SixImages &images, const QImage *other)
{
    const QSize size = images[0].size();
    auto fits = [&](const QImage &image) {
        return !image.isNull() && image.size() == size && image.format() == QImage::Format_Indexed8;
    };
    if (!std::all_of(images.begin(), images.end(), fits))
        return false;
    return !other || fits(*other);
}

QImage referenceIntensity(const SixImages &base, bool parallel)
{
    if (!sameSizeIndexed(base))
        return QImage();
    const int w = base[0].width();
    const int h = base[0].height();
    QImage reference = greyImageToWrite(w, h, PixelRange{0, 0, w, h});
    if (reference.isNull())
        return reference;
    // Pointers taken before the rows are split: scanLine() of a non-const image is not for several threads.
    uchar *const bits = reference.bits();
    const qsizetype bpl = reference.bytesPerLine();
    forRows(0, h, parallel, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const uchar *b[6];
            for (int i = 0; i < 6; ++i)
                b[i] = base[i].constScanLine(y);
            referenceRow(b, w, bits + y * bpl);
        }
    });
    return reference;
}

BirefringenceImages computeBirefringence(const SixImages &measurement, const QImage &reference, const PixelRange &range,
                                         double cal1, const Sinusfit &fit, bool parallel, PixelPath path)
{
    BirefringenceImages out;
    if (!sameSizeIndexed(measurement, &reference) || fit.Count() != 6)
        return out;
    const int w = measurement[0].width();
    const int h = measurement[0].height();
    const int xs = std::clamp(range.xs, 0, w), xe = std::clamp(range.xe, xs, w);
    const int ys = std::clamp(range.ys, 0, h), ye = std::clamp(range.ye, ys, h);
    const PixelRange inside{xs, ys, xe, ye};
    for (QImage *image : {&out.direction, &out.directionError, &out.magnitude, &out.magnitudeError, &out.intensity}) {
        *image = greyImageToWrite(w, h, inside);
        if (image->isNull())
            return BirefringenceImages();
    }
    // Pointers taken before the rows are split: scanLine() of a non-const image is not for several threads.
    // The five result images were made alike, so they share one row length.
    uchar *const bits[5] = {out.direction.bits(), out.directionError.bits(), out.magnitude.bits(),
                            out.magnitudeError.bits(), out.intensity.bits()};
    const qsizetype bpl = out.direction.bytesPerLine();
    const bool standard = fit.IsStandard();
    const FastConstants fast = fastConstants(cal1);
    PixelPath taken = PixelPath::Plain;
    const StandardRow computeRow = standardRow(path, taken);
    if (standard)
        out.path = taken;
    forRows(ys, ye, parallel, [&](int first, int last) {
        std::unique_ptr<Stretch> buffers(standard ? new Stretch : nullptr);
        for (int y = first; y < last; ++y) {
            Scanlines s;
            for (int i = 0; i < 6; ++i)
                s.m[i] = measurement[i].constScanLine(y);
            s.reference = reference.constScanLine(y);
            const qsizetype row = y * bpl;
            s.direction = bits[0] + row;
            s.directionError = bits[1] + row;
            s.magnitude = bits[2] + row;
            s.magnitudeError = bits[3] + row;
            s.intensity = bits[4] + row;
            if (standard) {
                computeRow(s, xs, xe, cal1, fast, *buffers);
            } else {
                // the general fit leaves 0 where a result stays undetermined
                for (uchar *line : {s.direction, s.directionError, s.magnitude, s.magnitudeError})
                    std::fill(line + xs, line + xe, uchar(0));
                for (int x = xs; x < xe; ++x)
                    computeGeneralPixel(s, x, cal1, fit);
            }
        }
    });
    return out;
}
