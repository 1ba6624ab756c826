#include "results/views/graphdisplay.h"

#include "app/settings.h"
#include "app/trace.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

const QChar superscriptTwo(0x00B2);
const QChar plusMinusSign(0x00B1);
// A line-scan sample counts as out of range only clearly above the range, not by rounding noise.
constexpr double outOfRangeTolerance = 0.0000001;
constexpr double centimetresPerInch = 2.54;
constexpr double squareCentimetresPerSquareInch = 6.4516;

QString Tr(const char *text)
{
    return QCoreApplication::translate("GraphDisplay", text);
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

// The y labels are drawn no smaller than this; below it a label would be a smudge.
constexpr double smallestLabelPoints = 5.0;

// The font in which every label fits `width` pixels: `font` itself, or a smaller one, at least
// smallestLabelPoints; the second value tells whether they fit.
std::pair<QFont, bool> FittingFont(QFont font, const QStringList &labels, int width)
{
    auto widest = [&labels](const QFont &f) {
        const QFontMetrics metrics(f);
        int w = 0;
        for (const QString &label : labels)
            w = std::max(w, metrics.horizontalAdvance(label));
        return w;
    };
    int w = widest(font);
    while (w > width && font.pointSizeF() > smallestLabelPoints) {
        // In proportion to the overshoot, and at least a quarter point, since hinted glyphs do not shrink evenly.
        const double points = std::min(font.pointSizeF() * width / w, font.pointSizeF() - 0.25);
        font.setPointSizeF(std::max(points, smallestLabelPoints));
        w = widest(font);
    }
    return {font, w <= width};
}

} // namespace

GraphDisplay::GraphDisplay(QWidget *parent, const char *name) : QWidget(parent)
{
    TRACE_CONSTRUCTOR();
    if (name)
        setObjectName(QString::fromLatin1(name));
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

void GraphDisplay::SetType(int kind, int type)
{
    TRACE_FUNC("SetType");
    model.SetType(kind, type);
    update();
}

void GraphDisplay::SetGraphData(const QByteArray &record)
{
    model.SetGraphData(record);
    model.ApplyTickRule(width(), height());
    update();
}

QByteArray GraphDisplay::GetGraphData()
{
    TRACE_FUNC("GetGraphData");
    return model.GetGraphData();
}

void GraphDisplay::SetPointer(int x, int y)
{
    TRACE_FUNC("SetPointer");
    model.SetPointer(x, y);
    update();
}

void GraphDisplay::SetLimitPointer(int x, int y)
{
    TRACE_FUNC("SetLimitPointer");
    model.SetLimitPointer(x, y);
    emit signalMagnitudeLimitChanged(model.LimitIndex());
    update();
}

void GraphDisplay::SetFieldOfView(int widthMm, int heightMm)
{
    model.SetFieldOfView(widthMm, heightMm);
    update();
}

void GraphDisplay::DrawFrame(QPainter &painter)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(2, height() - 2, width() - 2, height() - 2);
    painter.drawLine(2, 2, 2, height() - 2);
}

int GraphDisplay::PlotWidth() const
{
    return width() - 2 * margin;
}

int GraphDisplay::PlotHeight() const
{
    return height() - 2 * margin;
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
    if (!model.HasData())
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
    if (!model.HasData())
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
    if (!model.HasData())
        return;
    emit signalDoubleClick(this, event);
}

void GraphDisplay::mouseMoveEvent(QMouseEvent *event)
{
    if (!model.HasData())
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
    model.ApplyTickRule(width(), height());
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
    painter.drawText(2, margin - 7, model.Title());
}

int GraphDisplay::ValueHeight(double v, bool raiseSmall) const
{
    const double lo = model.PlotYMin();
    const double exact = (v - lo) * model.AreaPerPixel() * PlotHeight() / (model.PlotYMax() - lo);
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
    const double lo = model.PlotYMin();
    const double hi = model.PlotYMax();
    if (lo < 0 && 0 <= hi)
        return height() - margin -
               HeightOnPlot(SaturatingTrunc(PlotHeight() * model.AreaPerPixel() * (0 - lo) / (hi - lo)));
    if (lo >= 0)
        return height() - margin;
    return margin;
}

void GraphDisplay::PaintValues()
{
    const QVector<double> &values = model.Values();
    const int n = values.size();
    if (n == 0)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::green, 1));
    QColor fill = Qt::green;
    const bool histogram = model.Kind() != GraphLineScan;
    const bool limitShown = model.Kind() == GraphHistogram && model.Type() == ImageMagnitude;
    const int plotW = PlotWidth();
    const int bottom = height() - margin;
    const int limitColumn = SaturatingTrunc(plotW / 10000.0 * model.LimitPointerX());
    auto fillBar = [&](int fromX, int toX, int barHeight) {
        // Once the limit is passed every further bar is over it too.
        if (limitShown && limitColumn < toX)
            fill = Qt::red;
        if (barHeight != 0)
            painter.fillRect(margin + fromX, bottom - barHeight, toX - fromX, barHeight, fill);
    };
    const double areaPerPixel = model.AreaPerPixel();
    const double yMax = model.YMax();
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
                     model.XCaption());
}

void GraphDisplay::PaintTicksAndLabels()
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    const QFont labelFont = SizedFont(8);
    painter.setFont(labelFont);
    const int n = model.Values().size();
    const int plotW = PlotWidth();
    const int plotH = PlotHeight();
    const int baseLine = BaseLine();
    const bool lineScan = model.Kind() == GraphLineScan;
    const int xTickCount = model.XTickCount();
    const int yTickCount = model.YTickCount();
    if (lineScan) {
        // The length labels are in the widget's own font.
        painter.setFont(font());
        for (int i = 0; i <= xTickCount; ++i) {
            const int c = SaturatingTrunc(double(i) * plotW / xTickCount);
            painter.drawLine(margin + c, baseLine, margin + c, baseLine + 5);
            painter.drawText(margin + c, baseLine + 15, Fixed(model.LineScanXLabel(i), 2));
        }
        painter.setFont(labelFont);
    } else if (n > 0) {
        for (int i = 0; i < n; i += model.HistogramXTickStep()) {
            const int c = SaturatingTrunc(double(i) * plotW / n + 0.5 * plotW / n);
            painter.drawLine(margin + c, baseLine, margin + c, baseLine + 5);
            painter.drawText(margin + c, height() - margin + 15, Fixed(model.ValueClass(i), model.XDecimals()));
        }
    }
    // A y label is never cut at its box: a sign lost there turns -35.76 into 35.76. Labels too wide for the box
    // are all drawn smaller, and those too wide even then start at the box's left edge and run on to the right.
    QStringList yLabels;
    for (int j = 0; j <= yTickCount; ++j)
        yLabels << Fixed(model.YLabel(j), model.YDecimals());
    const int labelRight = margin - (lineScan ? 4 : 3);
    const auto [yLabelFont, fits] = FittingFont(labelFont, yLabels, labelRight - 2 + 1);
    painter.setFont(yLabelFont);
    const int yLabelFlags = fits ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    for (int j = 0; j <= yTickCount; ++j) {
        const int r = height() - margin - SaturatingTrunc(double(j) * plotH / yTickCount);
        painter.drawLine(margin, r, margin - 5, r);
        painter.drawText(Corners(2, r, labelRight, r + 15), yLabelFlags, yLabels[j]);
    }
}

void GraphDisplay::PaintPointerAndStatistics()
{
    const QVector<double> &values = model.Values();
    const int n = values.size();
    if (n == 0)
        return;
    QPainter painter(this);
    painter.setFont(SizedFont(8));
    const int plotW = PlotWidth();
    const int pointerX = model.PointerX();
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
    const double lo = model.PlotYMin();
    // A value outside the range puts the marker off the widget (an invalid sample shows no marker); however far
    // off, it is drawn no further away than one widget height, so the row arithmetic cannot overflow.
    const int h =
        std::clamp(SaturatingTrunc(PlotHeight() / (model.PlotYMax() - lo) * model.AreaPerPixel() * (values[k] - lo)),
                   -height(), 2 * height());
    const int py = height() - margin - h;
    painter.setPen(QPen(Qt::blue, 1));
    painter.drawLine(px, py, px, py - 10);
    painter.drawLine(px - 1, py - 1, px - 1, py - 10);
    painter.drawLine(px + 1, py - 1, px + 1, py - 10);

    const bool lineScan = model.Kind() == GraphLineScan;
    QString lengthUnit = QStringLiteral("mm");
    if (settings().GetInch())
        lengthUnit = lineScan ? QStringLiteral("0.1 inch") : QStringLiteral("(0.1 inch)");
    if (lineScan)
        PaintLineScanPointerText(painter, k, px, lengthUnit);
    else
        PaintHistogramTexts(painter, k, lengthUnit);
}

void GraphDisplay::PaintLineScanPointerText(QPainter &painter, int k, int px, const QString &lengthUnit)
{
    double position = double(px - margin) / qMax(1, PlotWidth()) * model.XMax();
    if (settings().GetInch())
        position /= centimetresPerInch;
    const double value = model.AreaPerPixel() * model.Values()[k];
    QString text;
    if (value > model.YMax() + outOfRangeTolerance)
        text = Tr("nan at %1 %2").arg(Fixed(position, 2), lengthUnit);
    else
        text = QStringLiteral("%1 %2 at %3 %4")
                   .arg(Fixed(value, model.YDecimals()), model.YUnitText(), Fixed(position, 2), lengthUnit);
    painter.drawText(Corners(width() - 130, margin - 18, width() - 3, margin - 3), Qt::AlignRight | Qt::AlignTop, text);
}

void GraphDisplay::PaintHistogramTexts(QPainter &painter, int k, const QString &lengthUnit)
{
    const bool inch = settings().GetInch();
    const double areaScale = inch ? 1 / squareCentimetresPerSquareInch : 1;
    const int xDecimals = model.XDecimals();
    const QString &valueUnitText = model.ValueUnitText();
    const int w = width();
    const int h = height();
    painter.drawText(Corners(w - 140, margin - 18, w - 3, margin - 3), Qt::AlignRight,
                     QStringLiteral("%1 %5%4 of %3 %2")
                         .arg(Fixed(model.BinArea(k) * areaScale, 2), valueUnitText,
                              Fixed(model.ValueClass(k), xDecimals), QString(superscriptTwo), lengthUnit));
    painter.drawText(Corners(margin, h - margin + 15, margin + PlotWidth() - 1, h - margin + 30),
                     Qt::AlignHCenter | Qt::AlignTop,
                     Tr("Av: %1 %2 %4 %3 %6, max at %5 %7")
                         .arg(Fixed(model.HistogramMean(), xDecimals), valueUnitText,
                              Fixed(model.HistogramDeviation(), xDecimals + 1), QString(plusMinusSign),
                              Fixed(model.ValueClass(model.MaxIndex()), xDecimals), valueUnitText, valueUnitText));
    painter.drawText(Corners(w - margin - 70, margin, w - 3, margin + 31), Qt::AlignRight,
                     Tr("Area\n%1 %3%2").arg(Fixed(model.Total() * areaScale, 2), QString(superscriptTwo), lengthUnit));
    if (model.Type() != ImageMagnitude)
        return;
    // Source OR inverted destination: red on the white background, readable over the bars.
    painter.setPen(QPen(Qt::red, 1));
    painter.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
    QFont overFont = painter.font();
    overFont.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(overFont);
    painter.drawText(Corners(w - margin - 70, margin + 30, w - 3, margin + 61), Qt::AlignRight,
                     Tr("Over %1 %2\n%3 %5%4")
                         .arg(Fixed(model.LimitValue(), xDecimals), valueUnitText,
                              Fixed(model.AreaOverLimit() * areaScale, 2), QString(superscriptTwo), lengthUnit));
}
