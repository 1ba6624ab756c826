// The derived images of a result: the display images with their cutoff codes, and the user class image.
// Both run on every display refresh over every pixel, so each pass builds its lookup tables once and then walks
// scanlines; a pixel costs a few table reads.

#include "results/result.h"

#include "results/magnitudeunits.h"

#include <QtCore/qalgorithms.h>

#include <algorithm>
#include <array>
#include <vector>

namespace
{

// One row of an 8-bit image and the number of its pixels that exist: the images of one measurement may come
// from a file at different sizes, and a pixel missing in one of them counts as undetermined.
struct RowSpan {
    const uchar *data = nullptr;
    int width = 0;
};

RowSpan RowOf(const QImage &image, int y, int width)
{
    if (image.isNull() || y >= image.height())
        return {};
    return {image.constScanLine(y), std::min(width, image.width())};
}

// A set of user-palette classes, bit k standing for palette row k.
struct ClassMask {
    quint64 word[4] = {0, 0, 0, 0};

    void Set(int k) { word[k >> 6] |= quint64(1) << (k & 63); }
};

// The first row whose three ranges all hold the pixel, 255 when none does.
inline uchar FirstClass(const ClassMask &direction, const ClassMask &magnitude, const ClassMask &intensity)
{
    quint64 common[4];
    for (int w = 0; w < 4; ++w)
        common[w] = direction.word[w] & magnitude.word[w] & intensity.word[w];
    if (!(common[0] | common[1] | common[2] | common[3]))
        return PixelOverexposed;
    int w = 0;
    while (!common[w])
        ++w;
    return uchar(w * 64 + qCountTrailingZeroBits(common[w]));
}

inline bool Meet(const ClassMask &a, const ClassMask &b)
{
    return (a.word[0] & b.word[0]) | (a.word[1] & b.word[1]) | (a.word[2] & b.word[2]) | (a.word[3] & b.word[3]);
}

// Which rows' magnitude ranges hold a value: the range ends, sorted, split the number line into points and
// open stretches, each of which lies wholly inside or outside every range.
class MagnitudeLookup
{
public:
    explicit MagnitudeLookup(const UserPaletteFile::Ranges &ranges)
    {
        using namespace UserPaletteFile;
        for (const RangeRow &row : ranges) {
            m_ends.push_back(row[MagStart]);
            m_ends.push_back(row[MagEnd]);
        }
        std::sort(m_ends.begin(), m_ends.end());
        m_ends.erase(std::unique(m_ends.begin(), m_ends.end()), m_ends.end());
        const int count = int(m_ends.size());
        m_points.resize(count);
        m_between.resize(count);
        for (int k = 0; k < RowCount; ++k) {
            const double start = ranges[k][MagStart];
            const double end = ranges[k][MagEnd];
            const int first = int(std::lower_bound(m_ends.begin(), m_ends.end(), start) - m_ends.begin());
            for (int i = first; i < count && m_ends[i] <= end; ++i) {
                m_points[i].Set(k);
                if (i + 1 < count && m_ends[i + 1] <= end)
                    m_between[i].Set(k);
            }
        }
    }

    const ClassMask &Of(double value) const
    {
        // A binary search without branches on the data: the last end at or below the value (or the first end).
        const double *base = m_ends.data();
        size_t length = m_ends.size();
        while (length > 1) {
            const size_t half = length / 2;
            base = base[half] <= value ? base + half : base;
            length -= half;
        }
        const size_t i = size_t(base - m_ends.data());
        if (*base == value)
            return m_points[i];
        if (*base > value || i + 1 == m_ends.size())
            return m_none;
        return m_between[i];
    }

private:
    std::vector<double> m_ends;
    std::vector<ClassMask> m_points;  // the rows holding m_ends[i]
    std::vector<ClassMask> m_between; // the rows holding the stretch between m_ends[i] and m_ends[i + 1]
    ClassMask m_none;
};

} // namespace

void Result::ApplyCutoffs()
{
    // Per pixel value, a pair (keep, set): the shown pixel is (pixel & keep) | set. An intensity at or below the
    // cutoff sets 254, an intensity of 255 sets 255 (overexposure wins over darkness); a magnitude at or below
    // its cutoff sets 253 in the direction image, and the intensity codes replace it.
    std::array<uchar, 256> keepByIntensity{};
    std::array<uchar, 256> setByIntensity{};
    std::array<uchar, 256> keepByMagnitude{};
    std::array<uchar, 256> setByMagnitude{};
    for (int i = 0; i < 256; ++i) {
        setByIntensity[i] = i == 255 ? PixelOverexposed : i <= intensityCutoff ? PixelTooDark : 0;
        keepByIntensity[i] = setByIntensity[i] ? 0 : 0xff;
        setByMagnitude[i] = i <= magnitudeCutoff ? PixelUndetermined : 0;
        keepByMagnitude[i] = setByMagnitude[i] ? 0 : 0xff;
    }

    QImage magnitude = magnitudeImage.copy();
    for (int y = 0; y < magnitude.height(); ++y) {
        uchar *out = magnitude.scanLine(y);
        const RowSpan intensity = RowOf(intensityImage, y, magnitude.width());
        for (int x = 0; x < intensity.width; ++x) {
            const uchar level = intensity.data[x];
            out[x] = (out[x] & keepByIntensity[level]) | setByIntensity[level];
        }
        std::fill(out + intensity.width, out + magnitude.width(), uchar(PixelUndetermined));
    }
    magnitudeDisplayImage = magnitude;

    QImage direction = directionImage.copy();
    for (int y = 0; y < direction.height(); ++y) {
        uchar *out = direction.scanLine(y);
        const RowSpan mag = RowOf(magnitudeImage, y, direction.width());
        const RowSpan intensity = RowOf(intensityImage, y, direction.width());
        const int both = std::min(mag.width, intensity.width);
        for (int x = 0; x < both; ++x) {
            const uchar n = mag.data[x];
            const uchar level = intensity.data[x];
            const uchar shown = (out[x] & keepByMagnitude[n]) | setByMagnitude[n];
            out[x] = (shown & keepByIntensity[level]) | setByIntensity[level];
        }
        // Where the magnitude or the intensity image lacks the pixel the direction is undetermined, unless the
        // intensity that is there marks the pixel dark or overexposed.
        for (int x = both; x < direction.width(); ++x) {
            const uchar forced = x < intensity.width ? setByIntensity[intensity.data[x]] : 0;
            out[x] = forced ? forced : uchar(PixelUndetermined);
        }
    }
    directionDisplayImage = direction;
}

void Result::ApplyUserPalette(const QString &name)
{
    userPaletteUnit = UnitStressMPa;
    for (UserPaletteFile::RangeRow &row : userTable)
        row.fill(0.0);
    if (!name.isEmpty())
        UserPaletteFile::ReadRanges(UserPaletteFile::PathOfName(name), &userTable, &userPaletteUnit);
    ClassifyPixels();
}

void Result::ClassifyPixels()
{
    using namespace UserPaletteFile;
    QImage classes = directionImage.copy();

    // Direction classes per measured direction code, by the direction as read out: a row holds a whole degree d
    // when its range holds d or d - 180, and the value of a code above 180 when its range holds that value.
    auto holding = [this](double d, double turned) {
        ClassMask rows;
        for (int k = 0; k < RowCount; ++k) {
            const double start = userTable[k][DirStart];
            const double end = userTable[k][DirEnd];
            if ((start <= d && d <= end) || (start <= turned && turned <= end))
                rows.Set(k);
        }
        return rows;
    };
    std::array<ClassMask, PixelMaxValue + 1> byDegrees{};
    for (int d = 0; d <= PixelMaxValue; ++d)
        byDegrees[d] = holding(d, d - 180);
    const ClassMask undetermined = holding(ValueUndetermined, ValueUndetermined);
    const ClassMask tooDark = holding(ValueTooDark, ValueTooDark);
    const ClassMask overexposed = holding(ValueOverexposed, ValueOverexposed);
    std::array<ClassMask, 256> byDirection{};
    std::array<ClassMask, 256> byIntensity{};
    for (int i = 0; i < 256; ++i) {
        const double r = ConvertDirection(i);
        if (!IsSpecialValue(r))
            byDirection[i] = byDegrees[WholeDegrees(r)];
        else
            byDirection[i] = r == ValueTooDark ? tooDark : r == ValueOverexposed ? overexposed : undetermined;
        for (int k = 0; k < RowCount; ++k) {
            if (userTable[k][IntStart] <= i && i <= userTable[k][IntEnd])
                byIntensity[i].Set(k);
        }
    }

    // Magnitude classes per magnitude index, or per pixel where each pixel has its own thickness.
    const MagnitudeLookup byValue(userTable);
    const bool perPixel = UsesPixelThickness(0, 0);
    std::array<ClassMask, 256> byIndex{};
    std::vector<double> thicknessOf; // by intensity * 256 + reference intensity
    if (perPixel) {
        thicknessOf.resize(256 * 256);
        for (int i = 0; i < 256; ++i)
            for (int i0 = 0; i0 < 256; ++i0)
                thicknessOf[i * 256 + i0] = ThicknessAt(i, i0, 1);
    }
    // A magnitude range holds a value by its number, however large (thin glass); a special value that stands in for
    // a pixel without one is no number of any range, as the read-out says "no value" there: it has no magnitude
    // class, and so no class.
    const ClassMask noClass{};
    const auto magnitudeClasses = [&](const Reading &value) -> const ClassMask & {
        return value.measured ? byValue.Of(value.value) : noClass;
    };
    // With a thickness per pixel the table serves the palette units that do not depend on the thickness: any
    // thickness of 0.1 mm or more gives the same value.
    const double indexThickness = perPixel ? 1.0 : thickness;
    for (int n = 0; n < 256; ++n)
        byIndex[n] = magnitudeClasses(MagnitudeWithThickness(n, userPaletteUnit, indexThickness, false));

    // The magnitude classes of a pixel with its own thickness (table index t of thicknessOf, or 65536 where the
    // reference image lacks the pixel). Only a palette in MPa, natural units or PSI needs the pixel's value;
    // for the other units the thickness matters only when it is below 0.1 mm, and a pixel without a thickness
    // keeps its value there. Neighbouring pixels mostly repeat index and thickness, so the last search is kept.
    const bool valueNeedsThickness = IsThicknessUnit(userPaletteUnit);
    int lastKey = -1;
    const ClassMask *lastFound = &noClass;
    auto pixelMagnitudeClasses = [&](int n, int t) -> const ClassMask & {
        const double d = t < 65536 ? thicknessOf[t] : double(ValueUndetermined);
        // Below 0.1 mm every unit reads the special value of a thickness too small.
        if (!valueNeedsThickness)
            return d < 0.1 ? noClass : byIndex[n];
        const int key = n * 65537 + t;
        if (key != lastKey) {
            lastKey = key;
            lastFound = &magnitudeClasses(MagnitudeWithThickness(n, userPaletteUnit, d, true));
        }
        return *lastFound;
    };

    // A dark pixel has no class (255) and a pixel at or below the magnitude cutoff none either (254); darkness
    // decides first. Dark levels get an empty intensity mask, so the first-row search itself gives 255.
    std::array<bool, 256> dark{};
    std::array<bool, 256> belowCutoff{};
    for (int i = 0; i < 256; ++i) {
        dark[i] = i <= intensityCutoff;
        belowCutoff[i] = i <= magnitudeCutoff;
        if (dark[i])
            byIntensity[i] = ClassMask{};
    }
    // The class of a pixel that may be missing from the magnitude, intensity or reference image.
    auto classOf = [&](int x, uchar direction, const RowSpan &magnitude, const RowSpan &intensity,
                       const RowSpan &reference) -> uchar {
        if (x >= intensity.width || dark[intensity.data[x]])
            return PixelOverexposed;
        const int level = intensity.data[x];
        const int n = x < magnitude.width ? magnitude.data[x] : int(PixelUndetermined);
        if (belowCutoff[n])
            return PixelTooDark;
        if (!perPixel)
            return FirstClass(byDirection[direction], byIndex[n], byIntensity[level]);
        // No row holds direction and intensity: the magnitude need not be worked out.
        if (!Meet(byDirection[direction], byIntensity[level]))
            return PixelOverexposed;
        const int t = x < reference.width ? level * 256 + reference.data[x] : 65536;
        return FirstClass(byDirection[direction], pixelMagnitudeClasses(n, t), byIntensity[level]);
    };

    const int width = classes.width();
    for (int y = 0; y < classes.height(); ++y) {
        uchar *out = classes.scanLine(y);
        const RowSpan magnitude = RowOf(magnitudeImage, y, width);
        const RowSpan intensity = RowOf(intensityImage, y, width);
        const RowSpan reference = RowOf(referenceIntensityImage, y, width);
        int x = 0;
        if (!perPixel) {
            // Where every image has the pixel: no branch on the pixel values.
            for (const int both = std::min(magnitude.width, intensity.width); x < both; ++x) {
                const int level = intensity.data[x];
                const int n = magnitude.data[x];
                const uchar found = FirstClass(byDirection[out[x]], byIndex[n], byIntensity[level]);
                out[x] = belowCutoff[n] && !dark[level] ? uchar(PixelTooDark) : found;
            }
        }
        for (; x < width; ++x)
            out[x] = classOf(x, out[x], magnitude, intensity, reference);
    }
    userClassImage = classes;
}
