#include "results/graphmodel.h"

#include "app/logarchiver.h"
#include "results/magnitudeunits.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace
{

const QChar degreeSign(0x00B0);
const QChar superscriptTwo(0x00B2);
constexpr double centimetresPerInch = 2.54;
constexpr double squareCentimetresPerSquareInch = 6.4516;
// The most decimals a histogram's area labels take.
constexpr int maxAreaDecimals = 9;

// The texts keep the translation context of the widget that shows them.
const char *const translationContext = "GraphDisplay";

QString Tr(const char *text)
{
    return QCoreApplication::translate(translationContext, text);
}

double Sum(const QVector<double> &values, int from = 0)
{
    double sum = 0;
    for (int i = from; i < values.size(); ++i)
        sum += values[i];
    return sum;
}

// The mean and spread of directions taken as axes: besides the plain mean, the one with the directions above 90
// folded to negative angles, keeping the narrower of the two; a mean below 0 gets a half turn, so it lies in
// 0 ... 180. Directions 5 and 175 have the mean 0, not 90. forEach(visit) calls visit(direction, weight) for every
// direction and its weight, the same ones each time it is called. The count adds whole weights in a double: a
// histogram's counts may lie beyond any integer type. Without a count there is no mean and no spread: both read -1.
struct AxialStatistics {
    double count = 0;
    double mean = -1;
    double deviation = -1;
};

template <typename ForEach> AxialStatistics AxialMean(ForEach forEach)
{
    AxialStatistics statistics;
    double plainSum = 0;
    double foldedSum = 0;
    forEach([&](double a, double weight) {
        const double b = a > 90 ? a - 180 : a;
        statistics.count += std::trunc(weight);
        plainSum += a * weight;
        foldedSum += b * weight;
    });
    if (statistics.count == 0)
        return statistics;
    const double plainMean = plainSum / statistics.count;
    const double foldedMean = foldedSum / statistics.count;
    double plainSquares = 0;
    double foldedSquares = 0;
    forEach([&](double a, double weight) {
        const double b = a > 90 ? a - 180 : a;
        plainSquares += (a - plainMean) * (a - plainMean) * weight;
        foldedSquares += (b - foldedMean) * (b - foldedMean) * weight;
    });
    const double plainDeviation = std::sqrt(plainSquares / statistics.count);
    const double foldedDeviation = std::sqrt(foldedSquares / statistics.count);
    if (plainDeviation <= foldedDeviation) {
        statistics.mean = plainMean;
        statistics.deviation = plainDeviation;
    } else {
        statistics.mean = foldedMean;
        statistics.deviation = foldedDeviation;
    }
    if (statistics.mean < 0)
        statistics.mean += 180;
    return statistics;
}

} // namespace

GraphModel::GraphModel() : xCaption(QStringLiteral("%1 - degree").arg(degreeSign)) {}

void GraphModel::SetType(int newKind, int newType)
{
    kind = newKind;
    type = newType;
    if (kind == GraphLineScan) {
        xMax = fieldOfViewWidth;
        xTickCount = 8;
        yUnitText = QString(degreeSign);
        valueUnitText = QStringLiteral(" ");
        ApplyLengthCaption();
        if (type == ImageMagnitude) {
            SetTitle(Tr("Magnitude linescan"));
            yMax = 90;
            yTickCount = 6;
        } else if (type == ImageDirection) {
            SetTitle(Tr("Direction linescan"));
            yMax = 180;
            yTickCount = 6;
        }
    } else if (kind == GraphHistogram) {
        yMax = 100;
        yTickCount = 5;
        xTickCount = 6;
        yUnitText = QStringLiteral(" ");
        valueUnitText = QString(degreeSign);
        xCaption = QStringLiteral("%1 - degree").arg(degreeSign);
        if (type == ImageMagnitude) {
            mmTitle = Tr("Magnitude histogram (mm%1)").arg(superscriptTwo);
            inchTitle = Tr("Magnitude histogram ((0.1 inch)%1)").arg(superscriptTwo);
            xMax = 90;
        } else if (type == ImageDirection) {
            mmTitle = Tr("Direction histogram (mm%1)").arg(superscriptTwo);
            inchTitle = Tr("Direction histogram ((0.1 inch)%1)").arg(superscriptTwo);
            xMax = 180;
        }
    }
    HoldXTicksToBins();
    ComputeAreaOverLimit();
    ++revision;
}

void GraphModel::SetTitle(const QString &text)
{
    mmTitle = text;
    inchTitle = text;
}

void GraphModel::ApplyLengthCaption()
{
    xCaption = inch ? QStringLiteral("0.1 inch") : QStringLiteral("mm");
}

void GraphModel::SetInch(bool value)
{
    inch = value;
    if (kind == GraphLineScan)
        ApplyLengthCaption();
    else if (kind == GraphHistogram && hasData)
        ApplyAreaDecimals();
    ++revision;
}

void GraphModel::Clear()
{
    GraphModel empty;
    empty.inch = inch;
    empty.SetFieldOfView(fieldOfViewWidth, fieldOfViewHeight);
    empty.SetPointer(pointerX, pointerY);
    empty.SetType(kind, type);
    empty.revision = revision + 1;
    *this = std::move(empty);
}

bool GraphModel::SetGraphData(const QByteArray &record)
{
    GraphData data;
    if (!GraphData::FromByteArray(record, data))
        return false;
    GraphModel shown = *this;
    shown.ApplyGraphData(data);
    if (!shown.AllFinite())
        return false;
    *this = std::move(shown);
    ++revision;
    return true;
}

void GraphModel::ApplyGraphData(const GraphData &data)
{
    unit = data.unit;
    xMin = data.xMin;
    xMax = data.xMax;
    yMin = data.yMin;
    yMax = data.yMax;
    xStep = data.xStep;
    areaPerPixel = data.areaPerPixel;
    total = data.total;
    undetermined = data.undetermined;
    limitIndex = data.limitIndex;
    limitValueGiven = false;
    values = data.values;
    if (!values.isEmpty()) {
        maxIndex = 0;
        minIndex = 0;
        if (kind == GraphLineScan)
            ApplyLineScanData(data.yMax);
        else if (kind == GraphHistogram)
            ApplyHistogramData();
    } else if (kind == GraphHistogram) {
        // A histogram without value classes (a unit in which no magnitude index has a value, such as a stress
        // at a thickness of 0): every pixel of the rectangle is without a value.
        hasData = true;
        maxIndex = 0;
        // No bin, no area to scale.
        yMin = 0;
        yMax = 0;
        histogramPixels = 0;
        histogramMean = -1;
        histogramDeviation = -1;
        // Still the histogram of that unit: its title and caption name it.
        if (type == ImageMagnitude)
            ApplyMagnitudeHistogramTexts();
    } else if (kind == GraphLineScan && type == ImageMagnitude) {
        // A line of no length has no samples, but its axis runs over the range of the record's unit, which the
        // title and the axis's unit name.
        ApplyMagnitudeLineScanTexts();
    }
    ComputeAreaOverLimit();
}

bool GraphModel::AllFinite() const
{
    const double fields[] = {yMin,         yMax,          PlotYMax() - PlotYMin(), xMax - xMin,
                             lineScanMean, histogramMean, histogramDeviation,      limitValue,
                             areaOverLimit};
    if (!std::all_of(std::begin(fields), std::end(fields), [](double v) { return std::isfinite(v); }))
        return false;
    const int n = values.size();
    if (n == 0)
        return true;
    // The value classes run linearly from the first bin to one past the last.
    if (!std::isfinite(ValueClass(0)) || !std::isfinite(ValueClass(n)))
        return false;
    // Every sample's value, and every area from a bin on (the area over any limit) and of each bin; the values
    // are summed once, so the check stays linear in the samples of a long line.
    const double all = Sum(values);
    if (!std::isfinite(all))
        return false;
    double fromBin = 0;
    for (int k = n - 1; k >= 0; --k) {
        fromBin += values[k];
        const double areas[] = {areaPerPixel * values[k], areaPerPixel * fromBin};
        if (!std::all_of(std::begin(areas), std::end(areas), [](double v) { return std::isfinite(v); }))
            return false;
    }
    return true;
}

QByteArray GraphModel::GetGraphData() const
{
    GraphData data;
    data.unit = unit;
    data.xMin = xMin;
    data.xMax = xMax;
    data.yMin = yMin;
    data.yMax = yMax;
    data.xStep = xStep;
    data.areaPerPixel = areaPerPixel;
    data.total = total;
    data.undetermined = undetermined;
    data.limitIndex = limitIndex;
    data.values = values;
    return data.ToByteArray();
}

void GraphModel::SetFieldOfView(int widthMm, int heightMm)
{
    fieldOfViewWidth = widthMm;
    fieldOfViewHeight = heightMm;
    ++revision;
}

void GraphModel::ApplyTickRule(int width, int height)
{
    const int xTicksBefore = xTickCount;
    const int yTicksBefore = yTickCount;
    xTickCount = std::max(1, width / 50);
    yTickCount = std::max(1, height / 50);
    if (kind == GraphLineScan) {
        // Labels with yDecimals decimals stay at least two steps of the last decimal apart.
        const double q = (PlotYMax() - PlotYMin()) / (2 * std::pow(10.0, -yDecimals));
        if (yTickCount > q)
            yTickCount = std::max(1, SaturatingTrunc(q));
    } else {
        // An area too small for its decimals: labels at least one step of the last decimal apart, so no two
        // read alike.
        const double q = ShownArea(PlotYMax()) / std::pow(10.0, -yDecimals);
        if (yTickCount > q)
            yTickCount = std::max(1, SaturatingTrunc(q));
    }
    HoldXTicksToBins();
    if (xTickCount != xTicksBefore || yTickCount != yTicksBefore)
        ++revision;
}

void GraphModel::HoldXTicksToBins()
{
    const int n = values.size();
    if (kind != GraphLineScan && n > 0 && n < xTickCount)
        xTickCount = n;
}

int GraphModel::IndexAt(int x) const
{
    const int n = values.size();
    return std::clamp(SaturatingTrunc(n / 10000.0 * x), 0, std::max(0, n - 1));
}

void GraphModel::SetPointer(int x, int y)
{
    pointerX = x;
    pointerY = y;
}

void GraphModel::SetLimitPointer(int x, int y)
{
    limitPointerX = x;
    limitPointerY = y;
    limitValueGiven = false;
    const int n = values.size();
    const int index = SaturatingTrunc(std::floor(x / 10000.0 * n) + FirstIndex());
    if (index < 0) {
        // Below the scale: the marker snaps to just inside the bin of index 0.
        limitIndex = 0;
        if (n > 0)
            limitPointerX = MarkerInsideBin(0);
    } else {
        limitIndex = index;
    }
    ComputeAreaOverLimit();
}

void GraphModel::ApplyLineScanData(double receivedYMax)
{
    hasData = true;
    if (type == ImageMagnitude)
        ApplyMagnitudeLineScanTexts();
    // Samples without a value (cut off, or beyond the image) carry the special read-out values above the received
    // range; the ranges and the mean come from the samples that have one.
    receivedLimit = receivedYMax;
    double sum = 0;
    int validCount = 0;
    for (int i = 0; i < values.size(); ++i) {
        if (!(values[i] <= receivedYMax))
            continue;
        if (validCount == 0 || values[i] > values[maxIndex])
            maxIndex = i;
        if (validCount == 0 || values[i] < values[minIndex])
            minIndex = i;
        sum += values[i];
        ++validCount;
    }
    if (validCount > 0) {
        yMin = areaPerPixel * values[minIndex];
        yMax = areaPerPixel * values[maxIndex];
        lineScanMean = areaPerPixel * sum / validCount;
        // Directions are axes: a line's average direction follows the rule of the direction histogram, so that a
        // line and a rectangle over the same pixels have one average.
        if (type == ImageDirection) {
            const AxialStatistics axial = AxialMean([this, receivedYMax](auto visit) {
                for (const double v : std::as_const(values)) {
                    if (v <= receivedYMax)
                        visit(v, 1.0);
                }
            });
            lineScanMean = areaPerPixel * axial.mean;
        }
    } else {
        lineScanMean = 0;
    }
}

bool GraphModel::HasValue(int k) const
{
    if (k < 0 || k >= values.size())
        return false;
    return kind != GraphLineScan || values[k] <= receivedLimit;
}

void GraphModel::ApplyMagnitudeLineScanTexts()
{
    const magnitudeunits::Unit *entry = magnitudeunits::find(unit);
    if (!entry) {
        SetTitle(Tr("Magnitude linescan (unknown)"));
        return;
    }
    yUnitText = magnitudeunits::text(entry->lineScanUnit, translationContext, degreeSign);
    SetTitle(magnitudeunits::text(entry->lineScanTitle, translationContext, degreeSign));
    yDecimals = entry->graphDecimals;
}

void GraphModel::ApplyHistogramData()
{
    hasData = true;
    logArchiver().Log(DEBUG_3, QStringLiteral("GraphDisplay: sum area of undetermined points = %1")
                                   .arg(QString::number(undetermined * areaPerPixel, 'g', 6)));
    const int n = values.size();
    limitPointerX = MarkerInsideBin(limitIndex);
    for (int i = 1; i < n; ++i) {
        if (values[i] > values[maxIndex])
            maxIndex = i;
    }
    yMax = areaPerPixel * values[maxIndex];
    yMin = 0;
    ApplyAreaDecimals();
    if (type == ImageDirection) {
        ApplyDirectionStatistics();
    } else if (type == ImageMagnitude) {
        ApplyMagnitudeStatistics();
        ApplyMagnitudeHistogramTexts();
    }
}

void GraphModel::ApplyAreaDecimals()
{
    // In square tenths of an inch as well; an area under a hundredth gets the decimals that show its first digit.
    const double shownMax = ShownArea(yMax);
    yDecimals = shownMax < 1 ? 2 : (shownMax < 10 ? 1 : 0);
    if (shownMax > 0 && shownMax < 0.01)
        yDecimals = std::min(maxAreaDecimals, int(std::ceil(-std::log10(shownMax))));
}

void GraphModel::ApplyDirectionStatistics()
{
    // Bin i holds the pixels of direction xMin + i.
    const AxialStatistics statistics = AxialMean([this](auto visit) {
        for (int i = 0; i < values.size(); ++i)
            visit(xMin + i, std::as_const(values)[i]);
    });
    histogramPixels = statistics.count;
    histogramMean = statistics.mean;
    histogramDeviation = statistics.deviation;
}

void GraphModel::ApplyMagnitudeStatistics()
{
    // Taken over the bins, each pixel at its bin's value class; the sums are doubles, so that large counts over a
    // big rectangle cannot overflow. Pixels of one value class have no spread.
    double sum = 0;
    double count = 0;
    for (int i = 0; i < values.size(); ++i) {
        sum += i * values[i];
        count += std::trunc(values[i]);
    }
    histogramPixels = count;
    if (count == 0) {
        histogramMean = -1;
        histogramDeviation = -1;
        return;
    }
    const double meanBin = sum / count;
    double squares = 0;
    for (int i = 0; i < values.size(); ++i)
        squares += (i - meanBin) * (i - meanBin) * values[i];
    histogramDeviation = std::sqrt(squares / count) * std::fabs(xStep);
    histogramMean = meanBin * xStep + xMin;
}

void GraphModel::ApplyMagnitudeHistogramTexts()
{
    const magnitudeunits::Unit *entry = magnitudeunits::find(unit);
    if (!entry) {
        SetTitle(Tr("Magnitude histogram (unknown)"));
        return;
    }
    xCaption = magnitudeunits::text(entry->histogramCaption, translationContext, degreeSign);
    valueUnitText = magnitudeunits::text(entry->histogramValueUnit, translationContext, degreeSign);
    mmTitle = magnitudeunits::text(entry->histogramTitle, translationContext, superscriptTwo);
    inchTitle = magnitudeunits::text(entry->histogramTitleInch, translationContext, superscriptTwo);
    xDecimals = entry->graphDecimals;
}

void GraphModel::SetLimitValue(double value)
{
    // A limit that has no value in the graph's unit (a stress at a thickness of 0) leaves the limit class's value.
    if (!std::isfinite(value) || (limitValueGiven && value == limitValue))
        return;
    limitValue = value;
    limitValueGiven = true;
    // The area texts name the limit.
    ++revision;
}

void GraphModel::ComputeAreaOverLimit()
{
    areaOverLimit = 0;
    const int n = values.size();
    if (kind == GraphLineScan || type != ImageMagnitude || n == 0)
        return;
    // The bins of the limit index and above, wherever the limit lies beside the bins that have pixels.
    const double k = std::clamp(double(limitIndex) - FirstIndex(), 0.0, double(n));
    areaOverLimit = areaPerPixel * Sum(values, int(k));
    if (!limitValueGiven)
        limitValue = ValueClass(0) + (double(limitIndex) - FirstIndex()) * xStep;
}

double GraphModel::PlotYMin() const
{
    if (std::isfinite(yMin) && std::isfinite(yMax) && yMax > yMin)
        return yMin;
    if (!std::isfinite(yMin))
        return 0;
    // An empty range (all samples equal): open it by one step of the last decimal on each side.
    return kind == GraphLineScan ? yMin - std::pow(10.0, -yDecimals) : yMin;
}

double GraphModel::PlotYMax() const
{
    if (std::isfinite(yMin) && std::isfinite(yMax) && yMax > yMin)
        return yMax;
    if (!std::isfinite(yMin))
        return 1;
    return kind == GraphLineScan ? yMin + std::pow(10.0, -yDecimals) : yMin + 1;
}

double GraphModel::LineScanXLabel(int i) const
{
    return ShownLength((xMax - xMin) * (double(i) / xTickCount) + xMin);
}

double GraphModel::ShownLength(double mm) const
{
    return inch ? mm / centimetresPerInch : mm;
}

int GraphModel::HistogramXTickStep() const
{
    return std::max(1, int(values.size()) / xTickCount);
}

double GraphModel::YLabel(int j) const
{
    const double lo = PlotYMin();
    const double hi = PlotYMax();
    if (kind == GraphLineScan)
        return (hi - lo) * (double(j) / yTickCount) + lo;
    return ShownArea(hi * (double(j) / yTickCount));
}

double GraphModel::ShownArea(double squareMm) const
{
    return inch ? squareMm / squareCentimetresPerSquareInch : squareMm;
}

double GraphModel::BinArea(int k) const
{
    return areaPerPixel * values[k];
}

double GraphModel::FirstBinIndex() const
{
    const double index = xMin / xStep;
    return std::isfinite(index) ? index : 0;
}

double GraphModel::FirstIndex() const
{
    return std::round(FirstBinIndex());
}

int GraphModel::MarkerInsideBin(int index) const
{
    const int position = SaturatingTrunc((index - FirstIndex()) * 10000 / values.size());
    // One step right of the bin's left edge; a position already saturated at the top stays there.
    return position < INT_MAX ? position + 1 : position;
}
