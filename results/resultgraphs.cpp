// Line scans and area histograms of the result images, and the graph-data text files written from them.

#include "results/result.h"

#include "app/savefile.h"
#include "app/settings.h"
#include "app/trace.h"
#include "results/graphdata.h"
#include "results/magnitudeunits.h"
#include "results/numberformat.h"
#include "results/viewgeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

constexpr double displayWidth = 960.0;
constexpr int directionBinCount = 181;
constexpr int magnitudeBinCount = 361;
// In the signed reference modes magnitude bin 180 stands for index 0.
constexpr int signedBinOffset = 180;
// The magnitude columns of both exports, in the order the files have them.
constexpr MagnitudeUnit exportUnits[] = {UnitStressMPa,       UnitStressPSI,    UnitNanometre,    UnitWavelengths,
                                         UnitRotationDegrees, UnitPhaseDegrees, UnitPhaseRadians, UnitNatural};

// What a pixel adds to the sums of a line-scan window, looked up without a branch on the data. Entry counted + code
// holds what a code adds: cos and sin of twice its direction (a direction is an axis: 5 and 175 degrees lie 10
// apart, and doubling the angle makes them neighbours on the circle), the magnitude index, and 1 for a value; a
// code above 180 adds zeros. The entries below `counted` add zeros whatever the code: there a measured direction is
// looked up that takes no part in the sign, its pixel having no magnitude.
struct CodeTables {
    static constexpr int counted = 256;
    std::array<double, 2 * counted> cosines{};
    std::array<double, 2 * counted> sines{};
    std::array<int, 2 * counted> index{};
    std::array<int, 2 * counted> hasValue{};
    CodeTables()
    {
        for (int code = 0; code <= PixelMaxValue; ++code) {
            cosines[counted + code] = std::cos(2 * code * Result::Pi / 180);
            sines[counted + code] = std::sin(2 * code * Result::Pi / 180);
            index[counted + code] = code;
            hasValue[counted + code] = 1;
        }
    }
};

const CodeTables &Codes()
{
    static const CodeTables tables;
    return tables;
}

// The mean axis, in degrees (0 to 180), of the directions whose doubled angles' cosines and sines were summed: half
// the angle of the summed vector. Directions 5 and 175 have the mean 0 (or 180, the same axis), never 90. A window of
// one pixel gives back its code exactly, 0 as 0 and 180 as 180, so that the line scan reads that pixel as the title
// does.
double MeanAxis(double sines, double cosines)
{
    double mean = std::atan2(sines, cosines) * 90 / Result::Pi;
    // -90 < mean <= 90; a hair below 0 comes back as 180 itself, which is the code 180 of a single pixel.
    if (mean < 0)
        mean += 180;
    const double whole = int(mean + 0.5);
    return std::fabs(mean - whole) < 1e-9 ? whole : mean;
}

// The sign of a window's mean magnitude, told from the summed cosines and sines of the doubled angles of its measured
// directions without working out their mean axis: the axes whose magnitudes are negative fill a quarter turn (modulo
// a half turn) from `start`, which is a half turn of the doubled angles, on one side of a line through the origin.
// Within a hair of that line the mean axis itself decides (Undecided).
class SignHalf
{
public:
    static constexpr int Undecided = -1;
    explicit SignHalf(double startDegrees)
        : c(std::cos(startDegrees * Result::Pi / 90)), s(std::sin(startDegrees * Result::Pi / 90))
    {
    }
    // 1 negative, 0 positive, or Undecided.
    int Negative(double sines, double cosines) const
    {
        // |v| sin(2a - 2 start): positive where the mean axis a lies less than a quarter turn on from the start.
        const double across = sines * c - cosines * s;
        const double margin = 1e-9 * (std::fabs(sines) + std::fabs(cosines));
        return across > margin ? 1 : across < -margin ? 0 : Undecided;
    }

private:
    double c;
    double s;
};

// What one averaging window of the line scan holds. A pixel the cutoffs removed from an image (or that has no value
// there for another reason) is no data of that image: it takes no part in its means, so each image counts its own
// pixels with a value. The magnitude cutoff removes directions only; the sign of the mean magnitude comes from the
// mean axis of the measured directions of the pixels with a magnitude.
struct WindowSums {
    double cosines = 0;
    double sines = 0;
    int directionCount = 0;
    qint64 magnitudeSum = 0;
    int magnitudeCount = 0;
    double signCosines = 0;
    double signSines = 0;
    int signCount = 0;
};

// The scan lines of an 8-bit image, taken once for a whole line scan.
struct Rows {
    explicit Rows(const QImage &image)
        : bits(image.constBits()), stride(image.bytesPerLine()), width(image.width()), height(image.height())
    {
    }
    const uchar *Row(int y) const { return bits + y * stride; }
    const uchar *bits;
    qsizetype stride;
    int width;
    int height;
};

// Sums the window of columns px - half ... px + half and rows py - half ... py + half, clipped to the direction
// images (the shown one and the measured one have one size). A pixel beyond the magnitude image has no magnitude.
WindowSums SumWindow(const Rows &shownDirections, const Rows &measuredDirections, const Rows &magnitudes, int px,
                     int py, int half)
{
    WindowSums sums;
    const int left = std::max(0, px - half);
    const int right = std::min(shownDirections.width - 1, px + half);
    const int top = std::max(0, py - half);
    const int bottom = std::min(shownDirections.height - 1, py + half);
    const int magnitudeEnd = std::max(left, std::min(right + 1, magnitudes.width));
    const CodeTables &codes = Codes();
    constexpr int counted = CodeTables::counted;
    for (int y = top; y <= bottom; ++y) {
        const uchar *shownRow = shownDirections.Row(y);
        const uchar *measuredRow = measuredDirections.Row(y);
        int x = left;
        if (y < magnitudes.height) {
            const uchar *magnitudeRow = magnitudes.Row(y);
            for (; x < magnitudeEnd; ++x) {
                const int d = counted + shownRow[x];
                const int m = counted + magnitudeRow[x];
                const int r = counted * codes.hasValue[m] + measuredRow[x];
                sums.cosines += codes.cosines[d];
                sums.sines += codes.sines[d];
                sums.directionCount += codes.hasValue[d];
                sums.magnitudeSum += codes.index[m];
                sums.magnitudeCount += codes.hasValue[m];
                sums.signCosines += codes.cosines[r];
                sums.signSines += codes.sines[r];
                sums.signCount += codes.hasValue[r];
            }
        }
        for (; x <= right; ++x) {
            const int d = counted + shownRow[x];
            sums.cosines += codes.cosines[d];
            sums.sines += codes.sines[d];
            sums.directionCount += codes.hasValue[d];
        }
    }
    return sums;
}

// A line scan's record tells a sample without a value by its lying above the record's yMax. The range is made to
// hold every measured sample, whose own thickness may take it beyond the range of the thickness in use, and a
// special sample that would then lie within it (stresses in PSI at thin glass reach the special values' numbers)
// is written just above it.
void PlaceSpecialSamplesAbove(GraphData &record, const std::vector<bool> &measured)
{
    double top = record.yMax;
    for (int t = 0; t < record.values.size(); ++t) {
        if (measured[t])
            top = std::max(top, record.values[t]);
    }
    record.yMax = top;
    const double above = std::nextafter(top, std::numeric_limits<double>::infinity());
    for (int t = 0; t < record.values.size(); ++t) {
        if (!measured[t] && !(record.values[t] > top))
            record.values[t] = above;
    }
}

// The first and last non-empty bins; when every bin is empty, the bins 0 ... usedBins - 1 that values can fill.
template <std::size_t N> void NonEmptyStretch(const std::array<int, N> &bins, int usedBins, int &first, int &last)
{
    first = 0;
    last = int(N) - 1;
    while (first < int(N) && bins[first] == 0)
        ++first;
    if (first == int(N)) {
        first = 0;
        last = usedBins - 1;
        return;
    }
    while (bins[last] == 0)
        --last;
}

template <std::size_t N> QVector<double> Stretch(const std::array<int, N> &bins, int first, int last)
{
    QVector<double> values;
    values.reserve(last - first + 1);
    for (int i = first; i <= last; ++i)
        values.append(bins[i]);
    return values;
}

// The image pixel sample t of a line scan reads: t pixels from the line's start along its angle, truncated.
QPoint SamplePixel(QPoint start, double cosine, double sine, int t)
{
    return {SaturatingTrunc(start.x() + t * cosine), SaturatingTrunc(start.y() + t * sine)};
}

} // namespace

QPoint Result::LineScanPixel(int sample) const
{
    return SamplePixel(line.p1(), std::cos(lineAngle), std::sin(lineAngle),
                       std::clamp(sample, 0, std::max(0, lineLength - 1)));
}

std::vector<Result::LineSample> Result::LineSamples() const
{
    std::vector<LineSample> samples;
    samples.reserve(size_t(std::max(0, lineLength)));
    const double cosine = std::cos(lineAngle);
    const double sine = std::sin(lineAngle);
    const Rows shownDirections(directionDisplayImage);
    const Rows measuredDirections(directionImage);
    const Rows magnitudes(magnitudeDisplayImage);
    // The measured directions that read out negative, from the vertical: the read-out's whole degrees
    // first ... first + 89 are the read-outs from first - 0.5 up to first + 89.5, which a horizontal mode counts
    // the other way round.
    const double offsetDegrees = polDirOffset * (180 / Pi);
    const int first = FirstNegativeDegree(referenceMode);
    const bool signedMode = IsSignedReference(referenceMode);
    const SignHalf negativeHalf(IsHorizontalReference(referenceMode) ? 90 - offsetDegrees - (first + 89.5)
                                                                     : offsetDegrees + first - 0.5);
    // Pixels whose measured direction is a code rather than an angle are signed as that code is.
    const bool negativeWithoutDirection = SignedMagnitude(1.0, PixelUndetermined) < 0;
    for (int t = 0; t < lineLength; ++t) {
        LineSample sample;
        sample.pixel = SamplePixel(line.p1(), cosine, sine, t);
        const WindowSums sums =
            SumWindow(shownDirections, measuredDirections, magnitudes, sample.pixel.x(), sample.pixel.y(), lineHalf);
        // A window without a pixel that has a value (beyond the image's far edge, or cut off) has no sample.
        if (sums.directionCount > 0)
            sample.direction = DirectionReadOut(MeanAxis(sums.sines, sums.cosines), referenceMode, polDirOffset);
        if (sums.magnitudeCount > 0) {
            sample.magnitudeIndex = int(sums.magnitudeSum / sums.magnitudeCount);
            if (!signedMode || sample.magnitudeIndex == 0) {
                sample.negative = false;
            } else if (sums.signCount == 0) {
                sample.negative = negativeWithoutDirection;
            } else {
                const int negative = negativeHalf.Negative(sums.signSines, sums.signCosines);
                sample.negative = negative != SignHalf::Undecided
                                      ? negative == 1
                                      : SignedMagnitude(1.0, MeanAxis(sums.signSines, sums.signCosines)) < 0;
            }
        }
        samples.push_back(sample);
    }
    return samples;
}

Reading Result::LineSampleMagnitude(const LineSample &sample, int toUnit) const
{
    const Reading value = ConvertMagnitude(sample.magnitudeIndex, toUnit, sample.pixel.x(), sample.pixel.y());
    return value.measured && sample.negative ? Reading{-value.value, true} : value;
}

void Result::ComputeLineScan(int x1, int y1, int x2, int y2, QByteArray &direction, QByteArray &magnitude, int width)
{
    const int w = directionDisplayImage.width();
    const int h = directionDisplayImage.height();
    // v * w first: exact, so that a unit that starts a pixel gives that pixel, as the pointer reads it.
    auto toPixel = [w](int v, int limit) {
        return std::clamp(SaturatingTrunc(double(v) * w / displayWidth), 0, limit);
    };
    line.setLine(toPixel(x1, w), toPixel(y1, h), toPixel(x2, w), toPixel(y2, h));
    const double dx = line.dx();
    const double dy = line.dy();
    lineLength = SaturatingTrunc(std::sqrt(dx * dx + dy * dy));
    lineAngle = std::atan2(dy, dx);
    const double lengthMm = w > 0 ? double(lineLength) * fieldOfViewWidth / w : 0;
    lineHalf = std::clamp(width / 2, 0, std::max(w, h));

    GraphData directionRecord;
    directionRecord.unit = unit;
    directionRecord.xMax = lengthMm;
    directionRecord.yMax = 180;
    directionRecord.total = lineLength;
    directionRecord.limitIndex = GetLimitIndex();
    GraphData magnitudeRecord = directionRecord;
    // At a thickness below 0.1 mm a stress has no range at all.
    const Reading range = ConvertMagnitude(180, unit, -1, -1);
    magnitudeRecord.yMax = range.measured ? range.value : 0;
    magnitudeRecord.yMin = range.measured ? ConvertMagnitude(-180, unit, -1, -1).value : 0;
    directionRecord.values.reserve(lineLength);
    magnitudeRecord.values.reserve(lineLength);
    // Which magnitude samples are measured values; the others hold the special value that stands in for one.
    std::vector<bool> measured(lineLength, false);

    const std::vector<LineSample> samples = LineSamples();
    for (int t = 0; t < lineLength; ++t) {
        const LineSample &sample = samples[size_t(t)];
        // The mean direction reads out as a pixel's does, in the whole degrees the title shows.
        directionRecord.values.append(IsSpecialValue(sample.direction) ? sample.direction
                                                                       : WholeDegrees(sample.direction));
        if (sample.magnitudeIndex >= 0) {
            const Reading value = LineSampleMagnitude(sample, unit);
            magnitudeRecord.values.append(value.value);
            measured[t] = value.measured;
        } else {
            magnitudeRecord.values.append(ValueUndetermined);
        }
    }
    // Without a measurement the line crosses no picture: it is remembered, but there is nothing to draw.
    direction.clear();
    magnitude.clear();
    if (directionDisplayImage.isNull())
        return;
    direction = directionRecord.ToByteArray();
    PlaceSpecialSamplesAbove(magnitudeRecord, measured);
    magnitude = magnitudeRecord.ToByteArray();
}

void Result::ComputeHistogram(int x1, int y1, int x2, int y2, QByteArray &direction, QByteArray &magnitude)
{
    const int w = directionDisplayImage.width();
    const int h = directionDisplayImage.height();
    trace::plain(QStringLiteral("IMGSIZE: %1, %2").arg(fieldOfViewWidth).arg(fieldOfViewHeight));
    trace::plain(QStringLiteral("IMGSIZE: %1, %2").arg(w).arg(h));
    trace::plain(QStringLiteral("RECTSIZE: %1, %2").arg(qint64(x2) - x1 + 1).arg(qint64(y2) - y1 + 1));

    // The rectangle holds every pixel it covers: from the pixel under its top-left corner to the pixel under its
    // bottom-right corner, both included, within the image. Pixels are square, of the width the field of view
    // and the image width give, whatever the image's height.
    const auto pixelUnder = [w](int v) { return SaturatingTrunc(std::floor(double(v) * w / displayWidth)); };
    // The pixels counted run from left up to right and from top up to bottom, these two not included.
    // A corner on the unit after a last column or row that has no unit of its own starts at that column or row, as
    // the pointer there reads it.
    const int left = resultview::isUnitAfterNarrowLastPixel(x1, w, w) ? w - 1 : std::max(0, pixelUnder(x1));
    const int top = resultview::isUnitAfterNarrowLastPixel(y1, w, h) ? h - 1 : std::max(0, pixelUnder(y1));
    const int right = std::min(w - 1, pixelUnder(x2)) + 1;
    const int bottom = std::min(h - 1, pixelUnder(y2)) + 1;
    rect.setCoords(left, top, right - 1, bottom - 1);
    const double pixelMm = w > 0 ? double(fieldOfViewWidth) / w : 0;
    areaPerPixel = pixelMm * pixelMm;
    // An inverted rectangle covers no pixel.
    area = std::max(0.0, double(right) - left) * std::max(0.0, double(bottom) - top) * areaPerPixel;

    // The pixels are counted by their codes first: by shown direction code, and by magnitude code with the sign
    // of its measured direction (0 positive, 256 negative) in front. The codes then go to their bins: a direction
    // to the whole degree it reads out (the slot after the last bin collecting those without a value), a magnitude
    // to its index, on the side of its sign in the signed modes.
    const bool signedBins = IsSignedReference(referenceMode);
    std::array<int, 256> directionSlot{};
    std::array<int, 256> signOffset{};        // per measured direction code: 256 where magnitudes there are negative
    std::array<int, 2 * 256> magnitudeSlot{}; // per (sign, magnitude code)
    for (int code = 0; code < 256; ++code) {
        const double r = ConvertDirection(code);
        directionSlot[code] = IsSpecialValue(r) ? directionBinCount : WholeDegrees(r);
        signOffset[code] = SignedMagnitude(1.0, code) < 0 ? 256 : 0;
        const bool valid = code <= PixelMaxValue;
        magnitudeSlot[code] = !valid ? magnitudeBinCount : signedBins ? code + signedBinOffset : code;
        magnitudeSlot[256 + code] = !valid ? magnitudeBinCount : signedBins ? signedBinOffset - code : code;
    }
    const bool perPixelThickness = thicknessMode == 1 && IsThicknessUnit(unit);

    std::array<int, 256> directionCodeCounts{};
    std::array<int, 2 * 256> magnitudeCodeCounts{};
    BeginMagnitudeCorrectionPass();
    const QImage &magnitudes = magnitudeDisplayImage;
    for (int y = top; y < bottom; ++y) {
        const uchar *shownRow = directionDisplayImage.constScanLine(y);
        const uchar *measuredRow = directionImage.constScanLine(y);
        const uchar *magnitudeRow = y < magnitudes.height() ? magnitudes.constScanLine(y) : nullptr;
        // Beyond the magnitude image a pixel has no magnitude.
        const int magnitudeEnd = std::clamp(magnitudeRow ? magnitudes.width() : 0, left, std::max(left, right));
        int x = left;
        if (perPixelThickness) {
            if (x < magnitudeEnd)
                NoteMagnitudeCorrection();
            // Each pixel's own thickness, from its intensity and reference; none where either image lacks it.
            const bool levels = y < intensityImage.height() && y < referenceIntensityImage.height();
            const uchar *intensityRow = levels ? intensityImage.constScanLine(y) : nullptr;
            const uchar *referenceRow = levels ? referenceIntensityImage.constScanLine(y) : nullptr;
            const int levelsEnd = levels ? std::min(intensityImage.width(), referenceIntensityImage.width()) : 0;
            // A pixel thinner than the thickness in use has a value beyond the scale of that thickness, which the
            // title and the line scan read: it is counted, in the last class, which holds every value from its own
            // up. A special value has no class.
            for (; x < magnitudeEnd; ++x) {
                ++directionCodeCounts[shownRow[x]];
                const double d =
                    x < levelsEnd ? ThicknessAt(intensityRow[x], referenceRow[x], 1) : double(ValueUndetermined);
                const Reading index = CorrectedMagnitude(magnitudeRow[x], d, true);
                const int n = index.measured && index.value >= 0 ? int(std::min(index.value, double(PixelMaxValue)))
                                                                 : int(PixelUndetermined);
                ++magnitudeCodeCounts[signOffset[measuredRow[x]] + n];
            }
        } else {
            for (; x < magnitudeEnd; ++x) {
                ++directionCodeCounts[shownRow[x]];
                ++magnitudeCodeCounts[signOffset[measuredRow[x]] + magnitudeRow[x]];
            }
        }
        for (; x < right; ++x) {
            ++directionCodeCounts[shownRow[x]];
            ++magnitudeCodeCounts[PixelUndetermined];
        }
    }
    std::array<int, directionBinCount + 1> directionCounts{};
    std::array<int, magnitudeBinCount + 1> magnitudeCounts{};
    for (int code = 0; code < 256; ++code)
        directionCounts[directionSlot[code]] += directionCodeCounts[code];
    for (int slot = 0; slot < 2 * 256; ++slot)
        magnitudeCounts[magnitudeSlot[slot]] += magnitudeCodeCounts[slot];
    std::copy_n(directionCounts.begin(), directionBinCount, directionHistogram.begin());
    std::copy_n(magnitudeCounts.begin(), magnitudeBinCount, magnitudeHistogram.begin());
    directionUndetermined = directionCounts[directionBinCount];
    magnitudeUndetermined = magnitudeCounts[magnitudeBinCount];
    // A magnitude index without a value in the unit shown (a stress at a thickness below 0.1 mm, constants that
    // make it infinite) is no measurement there: its pixels have no value. Every unit is a multiple of the index,
    // so where the ends of the scale and the indexes next to 0 have values, all have.
    const int indexOffset = signedBins ? signedBinOffset : 0;
    std::array<bool, magnitudeBinCount> binMeasured{};
    bool everyBinMeasured = true;
    for (int n : {-int(PixelMaxValue), -1, 0, 1, int(PixelMaxValue)})
        everyBinMeasured = everyBinMeasured && ConvertMagnitude(n, unit, -1, -1).measured;
    for (int i = 0; i < magnitudeBinCount; ++i) {
        binMeasured[i] = everyBinMeasured || ConvertMagnitude(i - indexOffset, unit, -1, -1).measured;
        if (!binMeasured[i]) {
            magnitudeUndetermined += magnitudeHistogram[i];
            magnitudeHistogram[i] = 0;
        }
    }

    int first = 0;
    int last = 0;
    NonEmptyStretch(directionHistogram, directionBinCount, first, last);
    GraphData directionRecord;
    directionRecord.unit = unit;
    directionRecord.xMin = first;
    directionRecord.xMax = last;
    directionRecord.yMax = 100;
    directionRecord.areaPerPixel = areaPerPixel;
    directionRecord.total = area;
    directionRecord.undetermined = directionUndetermined;
    directionRecord.limitIndex = GetLimitIndex();
    directionRecord.values = Stretch(directionHistogram, first, last);

    // Unsigned magnitudes fill only the bins of the indexes 0 ... 180.
    NonEmptyStretch(magnitudeHistogram, signedBins ? magnitudeBinCount : PixelMaxValue + 1, first, last);
    GraphData magnitudeRecord = directionRecord;
    magnitudeRecord.undetermined = magnitudeUndetermined;
    // Bins whose value classes have no value in the unit shown have no place on its scale: then the record has
    // no bins.
    if (binMeasured[first] && binMeasured[last] && binMeasured[indexOffset] && binMeasured[indexOffset + 1]) {
        magnitudeRecord.xMin = ConvertMagnitude(first - indexOffset, unit, -1, -1).value;
        magnitudeRecord.xMax = ConvertMagnitude(last - indexOffset, unit, -1, -1).value;
        // A single bin has no span to divide: its width is that of one magnitude index.
        magnitudeRecord.xStep = last > first
                                    ? (magnitudeRecord.xMax - magnitudeRecord.xMin) / (last - first)
                                    : ConvertMagnitude(1, unit, -1, -1).value - ConvertMagnitude(0, unit, -1, -1).value;
        magnitudeRecord.values = Stretch(magnitudeHistogram, first, last);
    } else {
        magnitudeRecord.xMin = 0;
        magnitudeRecord.xMax = 0;
        magnitudeRecord.xStep = 1;
        magnitudeRecord.values.clear();
    }
    // Without a measurement the rectangle covers no picture: it is remembered, but there is nothing to count.
    direction.clear();
    magnitude.clear();
    if (directionDisplayImage.isNull())
        return;
    direction = directionRecord.ToByteArray();
    magnitude = magnitudeRecord.ToByteArray();
}

bool Result::WriteExportFile(int kind, const QString &fileName, QString *error) const
{
    QString text;
    if (kind == GraphLineScan)
        text = ExportHeader() + LineScanExportText();
    else if (kind == GraphHistogram)
        text = ExportHeader() + HistogramExportText();
    // Written whole or not at all: a failed export leaves any earlier file as it was.
    return savefile::write(fileName, text.toLatin1(), error);
}

QString Result::ExportHeader() const
{
    QString text = QStringLiteral("Vindalo version:\t%1.%2.%3\tdirection reference code:\t%4\n")
                       .arg(Settings::GetVersionMajor())
                       .arg(Settings::GetVersionMinor())
                       .arg(Settings::GetVersionBuild())
                       .arg(referenceMode);
    if (referenceMode == RefVerticalPlusHorizontalMinus || referenceMode == RefVertical)
        text += QStringLiteral("Direction reference is VERTICAL\n");
    else if (IsHorizontalReference(referenceMode))
        text += QStringLiteral("Direction reference is HORIZONTAL\n");
    else
        text += QStringLiteral("Direction reference is not known\n");
    if (IsSignedReference(referenceMode))
        text += QStringLiteral("Birefringent magnitude is positive, where the direction is paralell to the reference; "
                               "and negative, where the direction is perpendicular to the reference\n");
    else
        text += QStringLiteral("Birefringent magnitude is always positive\n");
    text += QStringLiteral("Intensity cutoff is %1 (below the birefringent parameters are not calculated)\n")
                .arg(intensityCutoff);
    text += QStringLiteral("Magnitude cutoff is %1 (below the birefringent is indefinit)\n").arg(magnitudeCutoff);
    return text;
}

QString Result::LineScanExportText() const
{
    const int w = directionDisplayImage.width();
    const double pixelMm = w > 0 ? double(fieldOfViewWidth) / w : 0;
    QString text = QStringLiteral("Lenght:\t%1\tStart coordinate (mm):\t%2 ; %3\tEnd coordinate (mm):\t%4 ; %5\n")
                       .arg(numberformat::fixed(lineLength * pixelMm, 2), numberformat::fixed(line.x1() * pixelMm, 2),
                            numberformat::fixed(line.y1() * pixelMm, 2), numberformat::fixed(line.x2() * pixelMm, 2),
                            numberformat::fixed(line.y2() * pixelMm, 2));
    text += QStringLiteral("lenght\tDirection\terror\tStress\terror\tBirefringent\terror\tBirefringent\terror\t"
                           "Optical phase shift\terror\tOptical phase shift\terror\tBirefringent\terror\tIntensity\n");
    text += QStringLiteral("mm\tdegree\tdegree\tMPa\tMPa\tPSI\tPSI\tnm\tnm\twavelenght\twavelenght\trotation\t"
                           "rotation\tdegree\tdegree\tradian\tradian\tnatural unit\tnatural unit\tarbitrary 1 byte\n");
    // The read-out columns after the length: image type, unit and decimals.
    struct Column {
        int type;
        int unit;
        int decimals;
    };
    QVector<Column> columns = {{ImageDirection, unit, 0}, {ImageDirectionError, unit, 1}};
    for (MagnitudeUnit magnitudeUnit : exportUnits) {
        const magnitudeunits::Unit &entry = magnitudeunits::units[magnitudeUnit];
        columns.append({ImageMagnitude, magnitudeUnit, entry.exportDecimals});
        columns.append({ImageMagnitudeError, magnitudeUnit, entry.exportErrorDecimals});
    }
    columns.append({ImageIntensity, unit, 0});
    // The line's length in mm is worked out as lineLength x fieldOfViewWidth / W, in that order, before each
    // sample takes its share of it: through the length of one pixel the last digit moves on exact ties.
    const double lengthMm = w > 0 ? double(lineLength) * fieldOfViewWidth / w : 0;
    // Each row as the line scans show that sample, the mean of its window; a window without a value as the special
    // value that stands in for it, that of the pixel itself where the cutoffs removed it. The errors and the
    // intensity are the pixel's.
    const std::vector<LineSample> samples = LineSamples();
    for (int t = 0; t < lineLength; ++t) {
        const LineSample &sample = samples[size_t(t)];
        const int x = sample.pixel.x();
        const int y = sample.pixel.y();
        text += numberformat::fixed(t * lengthMm / lineLength, 2);
        for (const Column &column : columns) {
            double value = ValueUndetermined;
            if (column.type == ImageDirection && !IsSpecialValue(sample.direction)) {
                value = sample.direction;
            } else if (column.type == ImageMagnitude && sample.magnitudeIndex >= 0) {
                value = LineSampleMagnitude(sample, column.unit).value;
            } else {
                const Reading pixel = GetShownValue(column.type, x, y, column.unit, false);
                value = pixel.value;
                // A window without a value whose pixel has one (beyond a smaller image's edge) has none either.
                if (pixel.measured && (column.type == ImageDirection || column.type == ImageMagnitude))
                    value = ValueUndetermined;
            }
            text += QLatin1Char('\t');
            text += numberformat::fixed(value, column.decimals);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString Result::HistogramExportText() const
{
    const int w = directionDisplayImage.width();
    const double pixelMm = w > 0 ? double(fieldOfViewWidth) / w : 0;
    QString text =
        QStringLiteral("Area (mm2):\t%1\tWidth (mm):\t%2\tHeight (mm):\t%3\tLeft top coordinate (mm):\t%4 ; %5\n")
            .arg(numberformat::fixed(area, 2), numberformat::fixed(std::max(0, rect.width()) * pixelMm, 2),
                 numberformat::fixed(std::max(0, rect.height()) * pixelMm, 2),
                 numberformat::fixed(rect.left() * pixelMm, 2), numberformat::fixed(rect.top() * pixelMm, 2));
    text += QStringLiteral("Area direction\tDirection\tArea magnitude\tStress\tBirefringent\tBirefringent\t"
                           "Optical phase shift\tOptical phase shift\tBirefringent\n");
    text += QStringLiteral("mm2\tdegree\tmm2\tMPa\tPSI\tnm\twavelenght\tdegree\tradian\tnatural unit\n");
    const bool signedBins = IsSignedReference(referenceMode);
    const int lastBin = signedBins ? magnitudeBinCount - 1 : directionBinCount - 1;
    const int indexOffset = signedBins ? signedBinOffset : 0;
    // Every area in mm², the direction's and the undetermined ones too, each from the pixel area of the rectangle.
    const auto areaOf = [this](int pixels) { return numberformat::fixed(pixels * areaPerPixel, 2); };
    for (int i = 0; i <= lastBin; ++i) {
        if (i < directionBinCount)
            text += areaOf(directionHistogram[i]) + QStringLiteral("\t%1\t").arg(i);
        else
            text += QStringLiteral("\t\t");
        text += areaOf(magnitudeHistogram[i]);
        // The class bounds in every unit.
        for (MagnitudeUnit magnitudeUnit : exportUnits) {
            text += QLatin1Char('\t');
            text += numberformat::fixed(ConvertMagnitude(i - indexOffset, magnitudeUnit, -1, -1).value,
                                        magnitudeunits::units[magnitudeUnit].exportDecimals);
        }
        text += QLatin1Char('\n');
    }
    text += QStringLiteral("%1\tundetermined\t%2\tundetermined\n")
                .arg(areaOf(directionUndetermined), areaOf(magnitudeUndetermined));
    return text;
}
