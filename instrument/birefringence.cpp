#include "instrument/birefringence.h"

#include "instrument/sinusfit.h"

#include <QVector>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

constexpr double pi = 3.14159265;
constexpr double quarterPi = 0.7853981625;
constexpr double degreesPerRadian = 180.0 / pi;
const double sqrt3 = std::sqrt(3.0);

const QVector<QRgb> &greyTable()
{
    static const QVector<QRgb> table = [] {
        QVector<QRgb> t(256);
        for (int i = 0; i < 256; ++i)
            t[i] = qRgb(i, i, i);
        return t;
    }();
    return table;
}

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

// Fast arc tangent and arc sine for the pixel loop. Their results only choose the whole degree a value
// truncates to; whenever a fast value lies closer to a whole degree than its error bound allows, the pixel is
// worked out with the library function instead, so the stored bytes are those of the exact formulas.
inline double fastAtan2(double y, double x) // error below 1.2e-5 rad
{
    const double ax = std::fabs(x), ay = std::fabs(y);
    const double hi = std::max(ax, ay), lo = std::min(ax, ay);
    if (hi == 0.0)
        return 0.0;
    const double t = lo / hi;
    const double t2 = t * t;
    double a = t * (0.9998660 + t2 * (-0.3302995 + t2 * (0.1801410 + t2 * (-0.0851330 + t2 * 0.0208351))));
    if (ay > ax)
        a = M_PI_2 - a;
    if (x < 0.0)
        a = M_PI - a;
    return y < 0.0 ? -a : a;
}

inline double fastAsin(double q) // 0 <= q <= 1, error below 2.2e-8 rad
{
    const double p = 1.5707963050 +
                     q * (-0.2145988016 +
                          q * (0.0889789874 +
                               q * (-0.0501743046 +
                                    q * (0.0308918810 + q * (-0.0170881256 + q * (0.0066700901 - q * 0.0012624911))))));
    return M_PI_2 - std::sqrt(1.0 - q) * p;
}

inline bool nearWholeNumber(double v, double margin)
{
    const double f = v - std::floor(v);
    return !(f > margin && f < 1.0 - margin);
}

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
inline void computeStandardPixel(const Scanlines &s, int x, double cal1)
{
    const int m0 = s.m[0][x], m1 = s.m[1][x], m2 = s.m[2][x], m3 = s.m[3][x], m4 = s.m[4][x], m5 = s.m[5][x];
    const int sum = m0 + m1 + m2 + m3 + m4 + m5;
    // The raw fit only contributes its offset, the mean of the six values.
    s.intensity[x] = static_cast<uchar>(sum / 6);
    const int r = s.reference[x];
    if (r == 0)
        return; // no reference light: the ratios are not finite, the pixel stays 0
    const int xi = 2 * (m0 - m3) + (m1 - m2) + (m5 - m4);
    const int dy = (m1 + m2) - (m4 + m5);
    const int p = xi * xi + 3 * dy * dy;
    const int squares = m0 * m0 + m1 * m1 + m2 * m2 + m3 * m3 + m4 * m4 + m5 * m5;
    const int t = 12 * squares - 2 * sum * sum - p;
    const double errorFraction = std::sqrt(double(t) / (12.0 * p)); // E / 100; not a number when flat

    const uchar errorPixel = valuePixel(errorFraction * 100.0);
    s.directionError[x] = errorPixel;
    s.magnitudeError[x] = errorPixel;

    double direction = directionDegrees(fastAtan2(sqrt3 * dy, double(xi)));
    if (nearWholeNumber(direction, 2e-3))
        direction = directionDegrees(std::atan2(sqrt3 * dy, double(xi)));
    s.direction[x] = valuePixel(direction);

    const double sumSquared = double(sum) * sum;
    if (p <= sumSquared) {
        if (sum == 0)
            return; // dark pixel: nothing to fit
        const double q = std::sqrt(double(p)) / sum;
        double magnitude = fastAsin(q) * degreesPerRadian * cal1;
        if (nearWholeNumber(magnitude, 1e-5 * degreesPerRadian * std::fabs(cal1)))
            magnitude = std::asin(q) * degreesPerRadian * cal1;
        s.magnitude[x] = valuePixel(magnitude);
        s.magnitudeError[x] =
            valuePixel(6.0 * r * std::sqrt(double(t) / (12.0 * p * (sumSquared - p))) * degreesPerRadian);
    } else if (sum * (errorFraction + 1.0) <= std::sqrt(double(p))) {
        s.magnitude[x] = PixelUndetermined;
        s.magnitudeError[x] = PixelOverexposed;
    }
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
    image.setColorTable(greyTable());
    image.fill(0);
    return image;
}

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
    QImage reference = newGreyImage(w, h);
    // Pointers taken before the rows are split: scanLine() of a non-const image is not for several threads.
    uchar *const bits = reference.bits();
    const qsizetype bpl = reference.bytesPerLine();
    forRows(0, h, parallel, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const uchar *b[6];
            for (int i = 0; i < 6; ++i)
                b[i] = base[i].constScanLine(y);
            uchar *out = bits + y * bpl;
            for (int x = 0; x < w; ++x) {
                const int v0 = b[0][x], v1 = b[1][x], v2 = b[2][x], v3 = b[3][x], v4 = b[4][x], v5 = b[5][x];
                const int highest = std::max({v0, v1, v2, v3, v4, v5});
                // The mean of six whole values, truncated, is exactly the integer quotient.
                out[x] = highest > 220 ? 255 : static_cast<uchar>((v0 + v1 + v2 + v3 + v4 + v5) / 6);
            }
        }
    });
    return reference;
}

BirefringenceImages computeBirefringence(const SixImages &measurement, const QImage &reference,
                                         const PixelRange &range, double cal1, const Sinusfit &fit, bool parallel)
{
    BirefringenceImages out;
    if (!sameSizeIndexed(measurement, &reference) || fit.Count() != 6)
        return out;
    const int w = measurement[0].width();
    const int h = measurement[0].height();
    out.direction = newGreyImage(w, h);
    out.directionError = newGreyImage(w, h);
    out.magnitude = newGreyImage(w, h);
    out.magnitudeError = newGreyImage(w, h);
    out.intensity = newGreyImage(w, h);
    const int xs = std::clamp(range.xs, 0, w), xe = std::clamp(range.xe, xs, w);
    const int ys = std::clamp(range.ys, 0, h), ye = std::clamp(range.ye, ys, h);
    // Pointers taken before the rows are split: scanLine() of a non-const image is not for several threads.
    // The five result images were made alike, so they share one row length.
    uchar *const bits[5] = {out.direction.bits(), out.directionError.bits(), out.magnitude.bits(),
                            out.magnitudeError.bits(), out.intensity.bits()};
    const qsizetype bpl = out.direction.bytesPerLine();
    forRows(ys, ye, parallel, [&](int first, int last) {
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
            if (fit.IsStandard())
                for (int x = xs; x < xe; ++x)
                    computeStandardPixel(s, x, cal1);
            else
                for (int x = xs; x < xe; ++x)
                    computeGeneralPixel(s, x, cal1, fit);
        }
    });
    return out;
}
