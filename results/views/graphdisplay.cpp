#include "results/views/graphdisplay.h"

#include "app/logarchiver.h"
#include "app/settings.h"
#include "app/trace.h"
#include "results/graphdata.h"
#include "results/magnitudeunits.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{

const QChar degreeSign(0x00B0);
const QChar superscriptTwo(0x00B2);
const QChar plusMinusSign(0x00B1);
// A line-scan sample counts as out of range only clearly above the range, not by rounding noise.
constexpr double outOfRangeTolerance = 0.0000001;
constexpr double centimetresPerInch = 2.54;
constexpr double squareCentimetresPerSquareInch = 6.4516;
constexpr int magnitudeType = 2;
constexpr int directionType = 4;

const char *const translationContext = "GraphDisplay";

QString Tr(const char *text)
{
    return QCoreApplication::translate(translationContext, text);
}

QString Fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

QFont SizedFont(int points)
{
    QFont font;
    font.setPointSize(points);
    return font;
}

QRect Corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

double Sum(const QVector<double> &values, int from = 0)
{
    double sum = 0;
    for (int i = from; i < values.size(); ++i)
        sum += values[i];
    return sum;
}

} // namespace

GraphDisplay::GraphDisplay(QWidget *parent, const char *name) : QWidget(parent)
{
    TRACE_CONSTRUCTOR();
    if (name)
        setObjectName(QString::fromLatin1(name));
    xCaption = QStringLiteral("%1 - degree").arg(degreeSign);
    // The paint handler fills the background itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette whitePalette = palette();
    whitePalette.setColor(QPalette::Window, Qt::white);
    setPalette(whitePalette);
}

GraphDisplay::~GraphDisplay()
{
    TRACE_DESTRUCTOR();
}

void GraphDisplay::SetType(int newKind, int newType)
{
    TRACE_FUNC("SetType");
    kind = newKind;
    type = newType;
    const bool inch = settings().GetInch();
    if (kind == GraphLineScan) {
        xMax = fieldOfViewWidth;
        xTickCount = 8;
        yUnitText = QString(degreeSign);
        valueUnitText = QStringLiteral(" ");
        xCaption = inch ? QStringLiteral("0.1 inch") : QStringLiteral("mm");
        if (type == magnitudeType) {
            title = Tr("Magnitude linescan");
            yMax = 90;
            yTickCount = 6;
        } else if (type == directionType) {
            title = Tr("Direction linescan");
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
        if (type == magnitudeType) {
            title = (inch ? Tr("Magnitude histogram ((0.1 inch)%1)") : Tr("Magnitude histogram (mm%1)"))
                        .arg(superscriptTwo);
            xMax = 90;
        } else if (type == directionType) {
            title = (inch ? Tr("Direction histogram ((0.1 inch)%1)") : Tr("Direction histogram (mm%1)"))
                        .arg(superscriptTwo);
            xMax = 180;
        }
    }
    update();
}

void GraphDisplay::SetGraphData(const QByteArray &record)
{
    GraphData data;
    if (GraphData::FromByteArray(record, data)) {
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
        values = data.values;
        if (!values.isEmpty()) {
            maxIndex = 0;
            minIndex = 0;
            if (kind == GraphLineScan)
                ApplyLineScanData(data.yMax);
            else if (kind == GraphHistogram)
                ApplyHistogramData();
        }
    }
    ApplyTickRule();
    update();
}

QByteArray GraphDisplay::GetGraphData()
{
    TRACE_FUNC("GetGraphData");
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

void GraphDisplay::SetPointer(int x, int y)
{
    TRACE_FUNC("SetPointer");
    pointerX = x;
    pointerY = y;
    update();
}

void GraphDisplay::SetLimitPointer(int x, int y)
{
    TRACE_FUNC("SetLimitPointer");
    limitPointerX = x;
    limitPointerY = y;
    const int n = values.size();
    const int index = SaturatingTrunc(x / 10000.0 * n + FirstBinIndex());
    if (index < 0) {
        // Below the scale: the marker snaps to just inside the bin of index 0.
        limitIndex = 0;
        if (n > 0)
            limitPointerX = MarkerInsideBin(0);
    } else {
        limitIndex = index;
    }
    emit signalMagnitudeLimitChanged(limitIndex);
    update();
}

void GraphDisplay::DrawFrame(QPainter &painter)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(2, height() - 2, width() - 2, height() - 2);
    painter.drawLine(2, 2, 2, height() - 2);
}

void GraphDisplay::ApplyTickRule()
{
    xTickCount = qMax(1, width() / 50);
    yTickCount = qMax(1, height() / 50);
    if (kind == GraphLineScan) {
        // Labels with yDecimals decimals stay at least two steps of the last decimal apart.
        const double q = (PlotYMax() - PlotYMin()) / (2 * std::pow(10.0, -yDecimals));
        if (yTickCount > q)
            yTickCount = qMax(1, SaturatingTrunc(q));
    }
}

void GraphDisplay::ApplyLineScanData(double receivedYMax)
{
    hasData = true;
    if (type == magnitudeType)
        ApplyMagnitudeLineScanTexts();
    const int n = values.size();
    // Samples without a valid value carry the special read-out values above the received range.
    auto valid = [&](int i) { return values[i] <= receivedYMax; };
    double sum = 0;
    int validCount = 0;
    for (int i = 0; i < n; ++i) {
        if (valid(i)) {
            sum += values[i];
            ++validCount;
        }
        if ((values[i] > values[maxIndex] && valid(i)) || !valid(maxIndex))
            maxIndex = i;
        if (values[i] < values[minIndex])
            minIndex = i;
    }
    if (validCount > 0) {
        yMin = areaPerPixel * values[minIndex];
        yMax = areaPerPixel * values[maxIndex];
        lineScanMean = areaPerPixel * sum / validCount;
    } else {
        lineScanMean = 0;
    }
}

void GraphDisplay::ApplyMagnitudeLineScanTexts()
{
    const magnitudeunits::Unit *entry = magnitudeunits::find(unit);
    if (!entry) {
        title = Tr("Magnitude linescan (unknown)");
        return;
    }
    yUnitText = magnitudeunits::text(entry->lineScanUnit, translationContext, degreeSign);
    title = magnitudeunits::text(entry->lineScanTitle, translationContext, degreeSign);
    yDecimals = entry->graphDecimals;
}

void GraphDisplay::ApplyHistogramData()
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
    yDecimals = yMax < 1 ? 2 : (yMax < 10 ? 1 : 0);
    if (type == directionType) {
        ApplyDirectionStatistics();
    } else if (type == magnitudeType) {
        ApplyMagnitudeStatistics();
        ApplyMagnitudeHistogramTexts();
    }
}

void GraphDisplay::ApplyDirectionStatistics()
{
    // Directions are axial: besides the plain mean, try the one with the directions above 90 folded to
    // negative angles, and keep the narrower of the two. The pixel count adds whole pixels bin by bin in a
    // double: a record's counts may lie beyond any integer type.
    double count = 0;
    double plainSum = 0;
    double foldedSum = 0;
    for (int i = 0; i < values.size(); ++i) {
        const double a = xMin + i;
        const double b = a > 90 ? a - 180 : a;
        count += std::trunc(values[i]);
        plainSum += a * values[i];
        foldedSum += b * values[i];
    }
    if (count == 0) {
        histogramMean = -1;
        histogramDeviation = -1;
        return;
    }
    const double plainMean = plainSum / count;
    const double foldedMean = foldedSum / count;
    double plainSquares = 0;
    double foldedSquares = 0;
    for (int i = 0; i < values.size(); ++i) {
        const double a = xMin + i;
        const double b = a > 90 ? a - 180 : a;
        plainSquares += (a - plainMean) * (a - plainMean) * values[i];
        foldedSquares += (b - foldedMean) * (b - foldedMean) * values[i];
    }
    const double plainDeviation = std::sqrt(plainSquares / count);
    const double foldedDeviation = std::sqrt(foldedSquares / count);
    if (plainDeviation <= foldedDeviation) {
        histogramMean = plainMean;
        histogramDeviation = plainDeviation;
    } else {
        histogramMean = foldedMean;
        histogramDeviation = foldedDeviation;
    }
    if (histogramMean < 0)
        histogramMean += 180;
}

void GraphDisplay::ApplyMagnitudeStatistics()
{
    // The weighted sum is truncated bin by bin as the exported statistics always were; it is kept in a double
    // so that large PSI values over a big rectangle cannot overflow.
    double sum = 0;
    double count = 0;
    for (int i = 0; i < values.size(); ++i) {
        sum = std::trunc(sum + (i + xMin) * values[i]);
        count = std::trunc(count + values[i]);
    }
    if (count == 0) {
        histogramMean = -1;
        histogramDeviation = -1;
        return;
    }
    const double mean = sum / count;
    double squares = 0;
    for (int i = 0; i < values.size(); ++i)
        squares += ((i + xMin) - mean) * ((i + xMin) - mean) * values[i];
    histogramDeviation = std::sqrt(squares / count) * xStep;
    histogramMean = (mean - xMin) * xStep + xMin;
}

void GraphDisplay::ApplyMagnitudeHistogramTexts()
{
    const magnitudeunits::Unit *entry = magnitudeunits::find(unit);
    if (!entry) {
        title = Tr("Magnitude histogram (unknown)");
        return;
    }
    xCaption = magnitudeunits::text(entry->histogramCaption, translationContext, degreeSign);
    valueUnitText = magnitudeunits::text(entry->histogramValueUnit, translationContext, degreeSign);
    const bool inch = settings().GetInch();
    title = magnitudeunits::text(inch ? entry->histogramTitleInch : entry->histogramTitle, translationContext,
                                 superscriptTwo);
    xDecimals = entry->graphDecimals;
}

void GraphDisplay::ComputeAreaOverLimit()
{
    const int n = values.size();
    const int k = qMax(0, SaturatingTrunc(n / 10000.0 * limitPointerX));
    const double all = Sum(values);
    areaOverLimit = (k < n && all > 0) ? Sum(values, k) / all * total : 0;
    limitValue = k * xStep + xMin;
}

double GraphDisplay::PlotYMin() const
{
    if (std::isfinite(yMin) && std::isfinite(yMax) && yMax > yMin)
        return yMin;
    if (!std::isfinite(yMin))
        return 0;
    // An empty range (all samples equal): open it by one step of the last decimal on each side.
    return kind == GraphLineScan ? yMin - std::pow(10.0, -yDecimals) : yMin;
}

double GraphDisplay::PlotYMax() const
{
    if (std::isfinite(yMin) && std::isfinite(yMax) && yMax > yMin)
        return yMax;
    if (!std::isfinite(yMin))
        return 1;
    return kind == GraphLineScan ? yMin + std::pow(10.0, -yDecimals) : yMin + 1;
}

int GraphDisplay::PlotWidth() const
{
    return width() - 2 * margin;
}

int GraphDisplay::PlotHeight() const
{
    return height() - 2 * margin;
}

double GraphDisplay::FirstBinIndex() const
{
    const double index = xMin / xStep;
    return std::isfinite(index) ? index : 0;
}

int GraphDisplay::MarkerInsideBin(int index) const
{
    const int position = SaturatingTrunc((index - FirstBinIndex()) * 10000 / values.size());
    // One step right of the bin's left edge; a position already saturated at the top stays there.
    return position < INT_MAX ? position + 1 : position;
}

QPoint GraphDisplay::NormalisedPosition(const QPoint &widgetPosition) const
{
    const int plotW = qMax(1, PlotWidth());
    const int plotH = qMax(1, PlotHeight());
    return QPoint(SaturatingTrunc(10000.0 / plotW * (widgetPosition.x() - margin)),
                  SaturatingTrunc(10000.0 / plotH * (widgetPosition.y() - margin)));
}

void GraphDisplay::mousePressEvent(QMouseEvent *event)
{
    if (!hasData)
        return;
    const QPoint p = NormalisedPosition(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        SetLimitPointer(p.x(), p.y());
        limitDragging = true;
    } else if (event->button() == Qt::LeftButton) {
        pointerDragging = true;
    }
}

void GraphDisplay::mouseReleaseEvent(QMouseEvent *event)
{
    if (!hasData)
        return;
    const QPoint p = NormalisedPosition(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        limitDragging = false;
    } else if (event->button() == Qt::LeftButton) {
        pointerDragging = false;
        SetPointer(p.x(), p.y());
        emit signalPointer(p.x(), p.y());
        emit signalLeftButtonReleased(this, event);
    }
}

void GraphDisplay::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!hasData)
        return;
    emit signalDoubleClick(this, event);
}

void GraphDisplay::mouseMoveEvent(QMouseEvent *event)
{
    if (!hasData)
        return;
    const QPoint p = NormalisedPosition(event->position().toPoint());
    if (pointerDragging)
        SetPointer(p.x(), p.y());
    emit signalPointer(p.x(), p.y());
    if (limitDragging)
        SetLimitPointer(p.x(), p.y());
}

void GraphDisplay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ApplyTickRule();
    update();
}

void GraphDisplay::paintEvent(QPaintEvent *event)
{
    PaintBackgroundAndTitle(event);
    PaintValues();
    PaintAxes();
    PaintTicksAndLabels();
    PaintPointerAndStatistics();
}

void GraphDisplay::PaintBackgroundAndTitle(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(event->rect(), Qt::white);
    painter.setFont(SizedFont(10));
    painter.setPen(Qt::black);
    painter.drawText(2, margin - 7, title);
}

int GraphDisplay::ValueHeight(double v, bool raiseSmall) const
{
    const double lo = PlotYMin();
    const double exact = (v - lo) * areaPerPixel * PlotHeight() / (PlotYMax() - lo);
    int h = SaturatingTrunc(exact);
    // A bin with any pixels at all stays visible.
    if (raiseSmall && exact - h > 0 && h <= 2)
        h = 3;
    return HeightOnPlot(h);
}

int GraphDisplay::HeightOnPlot(int h) const
{
    return std::clamp(h, 0, std::max(0, PlotHeight()));
}

int GraphDisplay::BaseLine() const
{
    const double lo = PlotYMin();
    const double hi = PlotYMax();
    if (lo < 0 && 0 <= hi)
        return height() - margin - HeightOnPlot(SaturatingTrunc(PlotHeight() * areaPerPixel * (0 - lo) / (hi - lo)));
    if (lo >= 0)
        return height() - margin;
    return margin;
}

void GraphDisplay::PaintValues()
{
    const int n = values.size();
    if (n == 0)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::green, 1));
    QColor fill = Qt::green;
    const bool histogram = kind != GraphLineScan;
    const bool limitShown = kind == GraphHistogram && type == magnitudeType;
    const int plotW = PlotWidth();
    const int bottom = height() - margin;
    const int limitColumn = SaturatingTrunc(plotW / 10000.0 * limitPointerX);
    auto fillBar = [&](int fromX, int toX, int barHeight) {
        // Once the limit is passed every further bar is over it too.
        if (limitShown && limitColumn < toX)
            fill = Qt::red;
        if (barHeight != 0)
            painter.fillRect(margin + fromX, bottom - barHeight, toX - fromX, barHeight, fill);
    };
    int previousX = 0;
    int previousHeight = areaPerPixel * values[0] > yMax ? 0 : ValueHeight(values[0], histogram);
    for (int i = 1; i < n; ++i) {
        const int x = SaturatingTrunc(double(i) * plotW / n);
        if (areaPerPixel * values[i] > yMax + outOfRangeTolerance) {
            previousX = x;
            continue;
        }
        const int h = ValueHeight(values[i], true);
        if (histogram)
            fillBar(previousX, x, previousHeight);
        else
            painter.drawLine(margin + previousX, bottom - previousHeight, margin + x, bottom - h);
        previousX = x;
        previousHeight = h;
    }
    if (histogram)
        fillBar(previousX, plotW, previousHeight);
}

void GraphDisplay::PaintAxes()
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 3));
    painter.setFont(SizedFont(8));
    const int baseLine = BaseLine();
    painter.drawLine(margin, baseLine, width() - margin, baseLine);
    painter.drawLine(margin, margin, margin, height() - margin);
    painter.drawText(Corners(width() - 100, baseLine + 14, width() - 3, baseLine + 29), Qt::AlignRight | Qt::AlignTop,
                     xCaption);
}

void GraphDisplay::PaintTicksAndLabels()
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    const QFont labelFont = SizedFont(8);
    painter.setFont(labelFont);
    const int n = values.size();
    const int plotW = PlotWidth();
    const int plotH = PlotHeight();
    const int baseLine = BaseLine();
    const bool inch = settings().GetInch();
    if (kind != GraphLineScan && n > 0 && n < xTickCount)
        xTickCount = n;
    // The counts are public: never divide by one set to nothing.
    xTickCount = qMax(1, xTickCount);
    yTickCount = qMax(1, yTickCount);
    if (kind == GraphLineScan) {
        // The length labels are in the widget's own font.
        painter.setFont(font());
        for (int i = 0; i <= xTickCount; ++i) {
            const int c = SaturatingTrunc(double(i) * plotW / xTickCount);
            painter.drawLine(margin + c, baseLine, margin + c, baseLine + 5);
            double label = (xMax - xMin) * i / xTickCount + xMin;
            if (inch)
                label /= centimetresPerInch;
            painter.drawText(margin + c, baseLine + 15, Fixed(label, 2));
        }
        painter.setFont(labelFont);
    } else if (n > 0) {
        const int step = qMax(1, n / xTickCount);
        for (int i = 0; i < n; i += step) {
            const int c = SaturatingTrunc(double(i) * plotW / n + 0.5 * plotW / n);
            painter.drawLine(margin + c, baseLine, margin + c, baseLine + 5);
            painter.drawText(margin + c, height() - margin + 15, Fixed(i * xStep + xMin, xDecimals));
        }
    }
    const double lo = PlotYMin();
    const double hi = PlotYMax();
    for (int j = 0; j <= yTickCount; ++j) {
        const int r = height() - margin - SaturatingTrunc(double(j) * plotH / yTickCount);
        painter.drawLine(margin, r, margin - 5, r);
        if (kind == GraphLineScan) {
            painter.drawText(Corners(2, r, margin - 4, r + 15), Qt::AlignRight | Qt::AlignTop,
                             Fixed((hi - lo) * j / yTickCount + lo, yDecimals));
        } else {
            double label = j * hi / yTickCount;
            if (inch)
                label /= squareCentimetresPerSquareInch;
            painter.drawText(Corners(2, r, margin - 3, r + 15), Qt::AlignRight | Qt::AlignTop, Fixed(label, yDecimals));
        }
    }
}

void GraphDisplay::PaintPointerAndStatistics()
{
    areaOverLimit = 0;
    const int n = values.size();
    if (n == 0)
        return;
    QPainter painter(this);
    painter.setFont(SizedFont(8));
    const int plotW = PlotWidth();
    int k = SaturatingTrunc(n / 10000.0 * pointerX);
    int px = margin + plotW;
    // The column is computed only for a pointer on the plot: far beyond it the saturated column plus the margin
    // would overflow.
    if (k < 0) {
        k = 0;
        px = margin;
    } else if (k >= n) {
        k = n - 1;
    } else {
        px = margin + SaturatingTrunc(plotW / 10000.0 * pointerX);
    }
    const double lo = PlotYMin();
    // A value outside the range puts the marker off the widget (an invalid sample shows no marker); however far
    // off, it is drawn no further away than one widget height, so the row arithmetic cannot overflow.
    const int h = std::clamp(SaturatingTrunc(PlotHeight() / (PlotYMax() - lo) * areaPerPixel * (values[k] - lo)),
                             -height(), 2 * height());
    const int py = height() - margin - h;
    painter.setPen(QPen(Qt::blue, 1));
    painter.drawLine(px, py, px, py - 10);
    painter.drawLine(px - 1, py - 1, px - 1, py - 10);
    painter.drawLine(px + 1, py - 1, px + 1, py - 10);

    QString lengthUnit = QStringLiteral("mm");
    if (settings().GetInch())
        lengthUnit = kind == GraphLineScan ? QStringLiteral("0.1 inch") : QStringLiteral("(0.1 inch)");
    if (kind == GraphLineScan)
        PaintLineScanPointerText(painter, k, px, lengthUnit);
    else
        PaintHistogramTexts(painter, k, lengthUnit);
}

void GraphDisplay::PaintLineScanPointerText(QPainter &painter, int k, int px, const QString &lengthUnit)
{
    double position = double(px - margin) / qMax(1, PlotWidth()) * xMax;
    if (settings().GetInch())
        position /= centimetresPerInch;
    const double value = areaPerPixel * values[k];
    QString text;
    if (value > yMax + outOfRangeTolerance)
        text = Tr("nan at %1 %2").arg(Fixed(position, 2), lengthUnit);
    else
        text = QStringLiteral("%1 %2 at %3 %4").arg(Fixed(value, yDecimals), yUnitText, Fixed(position, 2), lengthUnit);
    painter.drawText(Corners(width() - 130, margin - 18, width() - 3, margin - 3), Qt::AlignRight | Qt::AlignTop, text);
}

void GraphDisplay::PaintHistogramTexts(QPainter &painter, int k, const QString &lengthUnit)
{
    const bool inch = settings().GetInch();
    const double areaScale = inch ? 1 / squareCentimetresPerSquareInch : 1;
    const double all = Sum(values);
    const double binArea = all > 0 ? values[k] / all * total : 0;
    const int w = width();
    const int h = height();
    painter.drawText(Corners(w - 140, margin - 18, w - 3, margin - 3), Qt::AlignRight,
                     QStringLiteral("%1 %5%4 of %3 %2")
                         .arg(Fixed(binArea * areaScale, 2), valueUnitText, Fixed(k * xStep + xMin, xDecimals),
                              QString(superscriptTwo), lengthUnit));
    painter.drawText(
        Corners(margin, h - margin + 15, margin + PlotWidth() - 1, h - margin + 30), Qt::AlignHCenter | Qt::AlignTop,
        Tr("Av: %1 %2 %4 %3 %6, max at %5 %7")
            .arg(Fixed(histogramMean, xDecimals), valueUnitText, Fixed(histogramDeviation, xDecimals + 1),
                 QString(plusMinusSign), Fixed(maxIndex * xStep + xMin, xDecimals), valueUnitText, valueUnitText));
    painter.drawText(Corners(w - margin - 70, margin, w - 3, margin + 31), Qt::AlignRight,
                     Tr("Area\n%1 %3%2").arg(Fixed(total * areaScale, 2), QString(superscriptTwo), lengthUnit));
    if (type != magnitudeType)
        return;
    ComputeAreaOverLimit();
    // Source OR inverted destination: red on the white background, readable over the bars.
    painter.setPen(QPen(Qt::red, 1));
    painter.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
    QFont overFont = painter.font();
    overFont.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(overFont);
    painter.drawText(Corners(w - margin - 70, margin + 30, w - 3, margin + 61), Qt::AlignRight,
                     Tr("Over %1 %2\n%3 %5%4")
                         .arg(Fixed(limitValue, xDecimals), valueUnitText, Fixed(areaOverLimit * areaScale, 2),
                              QString(superscriptTwo), lengthUnit));
}
