#pragma once

// The per-pixel computation of a measurement, free of devices and windows: the reference intensity of the
// base images, and direction, magnitude, their errors and the intensity from the six measurement images.
// Rows are independent; the parallel form splits them over a thread pool and gives the same bytes as the
// serial one.

#include "results/resultcodes.h"

#include <QImage>

#include <array>

class Sinusfit;

// Largest value stored as a result pixel: larger values (badly fitted pixels, magnitudes with a large
// calibration factor) are clamped so they never read as one of the result pixel codes.
constexpr int largestResultValue = 252;

// Columns [xs, xe) and rows [ys, ye) of an image.
struct PixelRange {
    int xs = 0;
    int ys = 0;
    int xe = 0;
    int ye = 0;
    bool operator==(const PixelRange &o) const { return xs == o.xs && ys == o.ys && xe == o.xe && ye == o.ye; }
};

// Maps a region of interest in display coordinates (corners inclusive; (0, 0, -1, -1) is the empty region)
// onto an image of w x h pixels with s pixels per display unit. An empty, inverted or degenerate region
// gives the whole image.
PixelRange mapRegion(int x0, int y0, int x1, int y1, int w, int h, double s);

// An 8-bit indexed image with a grey colour table, filled with 0.
QImage newGreyImage(int w, int h);

using SixImages = std::array<QImage, 6>;

// Per pixel: the mean of the six base values truncated, or 255 where any of them is above 220. Requires six
// 8-bit indexed images of one size.
QImage referenceIntensity(const SixImages &base, bool parallel = true);

// The instruction sets the pixel passes of the standard analyser steps are built for: the plain one of the
// target, and on x86-64 also AVX2 and AVX-512 (F, BW, DQ and VL). Every path gives the same bytes; the
// computation takes the widest one the processor runs.
enum class PixelPath { Plain, Avx2, Avx512 };

struct BirefringenceImages {
    QImage direction;
    QImage directionError;
    QImage magnitude;
    QImage magnitudeError;
    QImage intensity;
    // The path the pixels were computed on: the plain one for any other angle set than the standard steps.
    PixelPath path = PixelPath::Plain;
};

// Whether this processor runs the path.
bool pixelPathRuns(PixelPath path);

// The widest path this processor runs.
PixelPath widestPixelPath();

// Fits every pixel of the range twice: the raw values (intensity) and the values over the reference
// intensity (direction, magnitude and their errors). Pixels outside the range are 0. Requires six
// measurement images and the reference intensity, 8-bit indexed and of one size; fit holds the six angles.
// A path the processor does not run gives way to the plain one; the result names the path that ran.
BirefringenceImages computeBirefringence(const SixImages &measurement, const QImage &reference, const PixelRange &range,
                                         double cal1, const Sinusfit &fit, bool parallel = true,
                                         PixelPath path = widestPixelPath());

// Whether six images and an optional seventh are all non-null, 8-bit indexed and of one size.
bool sameSizeIndexed(const SixImages &images, const QImage *other = nullptr);
