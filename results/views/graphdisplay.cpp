#include "results/views/graphdisplay.h"

#include "app/trace.h"
#include "results/numberformat.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace
{

const QChar superscriptTwo(0x00B2);
const QChar plusMinusSign(0x00B1);

QString Tr(const char *text)
{
    return QCoreApplication::translate("GraphDisplay", text);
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

// The font in which every label fits `width` pixels on `device`: `font` itself, or a smaller one, at least
// smallestLabelPoints; the second value tells whether they fit.
std::pair<QFont, bool> FittingFont(QFont font, const QStringList &labels, int width, const QPaintDevice *device)
{
    auto widest = [&labels, device](const QFont &f) {
        const QFontMetrics metrics(f, device);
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

// The least room between two texts side by side.
constexpr int textGap = 6;

QSize TextSize(const QFontMetrics &metrics, const QString &text)
{
    return metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text).size();
}

// A text with the font it fits its box in.
struct Fitted {
    QString text;
    QFont font;
    bool fits = false;
};

// The first of `candidates`, each tried from `font` down to smallestLabelPoints, that fits `box` on `device`; the
// last one at the smallest size when none does.
Fitted Fit(const QStringList &candidates, QFont font, QSize box, const QPaintDevice *device)
{
    Fitted fitted;
    for (const QString &text : candidates) {
        QFont f = font;
        for (;;) {
            const QSize size = TextSize(QFontMetrics(f, device), text);
            fitted = {text, f, size.width() <= box.width() && size.height() <= box.height()};
            if (fitted.fits || f.pointSizeF() <= smallestLabelPoints)
                break;
            // In proportion to a width overshoot, and at least a quarter point.
            const double ratio = double(box.width()) / std::max(1, size.width());
            f.setPointSizeF(std::max(smallestLabelPoints, std::min(f.pointSizeF() * ratio, f.pointSizeF() - 0.25)));
        }
        if (fitted.fits)
            break;
    }
    return fitted;
}

GraphDisplay::Text Place(const Fitted &fitted, const QRect &box, int flags, const QPaintDevice *device)
{
    return {fitted.text, QFontMetrics(fitted.font, device).boundingRect(box, flags, fitted.text), fitted.font, flags};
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

bool GraphDisplay::SetGraphData(const QByteArray &record)
{
    const bool shown = model.SetGraphData(record);
    model.ApplyTickRule(width(), height());
    update();
    return shown;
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

void GraphDisplay::SetInch(bool inch)
{
    model.SetInch(inch);
    model.ApplyTickRule(width(), height());
    update();
}

void GraphDisplay::Clear()
{
    model.Clear();
    model.ApplyTickRule(width(), height());
    update();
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
    PaintBackground(event);
    PaintValues();
    PaintAxes();
    PaintTicks();
    PaintPointer();
    PaintTexts();
}

void GraphDisplay::PaintBackground(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(event->rect(), Qt::white);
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
    const int plotW = PlotWidth();
    const int bottom = height() - margin;
    if (model.Kind() == GraphLineScan) {
        // A sample without a value leaves a gap: the line joins only neighbours that both have one, and a sample
        // with a value between two gaps is a dot.
        for (int i = 0; i < n; ++i) {
            if (!model.HasValue(i))
                continue;
            const int x = SaturatingTrunc(double(i) * plotW / n);
            const int y = bottom - ValueHeight(values[i], i > 0);
            if (i + 1 < n && model.HasValue(i + 1)) {
                const int nextX = SaturatingTrunc(double(i + 1) * plotW / n);
                painter.drawLine(margin + x, y, margin + nextX, bottom - ValueHeight(values[i + 1], true));
            } else if (i == 0 || !model.HasValue(i - 1)) {
                painter.drawPoint(margin + x, y);
            }
        }
        return;
    }
    QColor fill = Qt::green;
    const bool limitShown = model.Type() == ImageMagnitude;
    const int limitColumn = SaturatingTrunc(plotW / 10000.0 * model.LimitPointerX());
    for (int i = 0; i < n; ++i) {
        const int fromX = SaturatingTrunc(double(i) * plotW / n);
        const int toX = i + 1 < n ? SaturatingTrunc(double(i + 1) * plotW / n) : plotW;
        // Once the limit is passed every further bar is over it too.
        if (limitShown && limitColumn < toX)
            fill = Qt::red;
        const int barHeight = ValueHeight(values[i], true);
        if (barHeight != 0)
            painter.fillRect(margin + fromX, bottom - barHeight, toX - fromX, barHeight, fill);
    }
}

void GraphDisplay::PaintAxes()
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 3));
    const int baseLine = BaseLine();
    painter.drawLine(margin, baseLine, width() - margin, baseLine);
    painter.drawLine(margin, margin, margin, height() - margin);
}

QVector<QPair<int, QString>> GraphDisplay::XTicks() const
{
    QVector<QPair<int, QString>> ticks;
    const int plotW = PlotWidth();
    if (model.Kind() == GraphLineScan) {
        const int count = model.XTickCount();
        for (int i = 0; i <= count; ++i)
            ticks.append(
                {SaturatingTrunc(double(i) * plotW / count), numberformat::fixed(model.LineScanXLabel(i), 2)});
        return ticks;
    }
    const int n = model.Values().size();
    for (int i = 0; i < n; i += model.HistogramXTickStep())
        ticks.append({SaturatingTrunc(double(i) * plotW / n + 0.5 * plotW / n),
                      numberformat::fixed(model.ValueClass(i), model.XDecimals())});
    return ticks;
}

int GraphDisplay::YTickRow(int j) const
{
    return height() - margin - SaturatingTrunc(double(j) * PlotHeight() / model.YTickCount());
}

void GraphDisplay::PaintTicks()
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    const int baseLine = BaseLine();
    for (const auto &tick : XTicks())
        painter.drawLine(margin + tick.first, baseLine, margin + tick.first, baseLine + 5);
    for (int j = 0; j <= model.YTickCount(); ++j)
        painter.drawLine(margin, YTickRow(j), margin - 5, YTickRow(j));
}

int GraphDisplay::PointerIndex() const
{
    const int n = model.Values().size();
    return std::clamp(SaturatingTrunc(n / 10000.0 * model.PointerX()), 0, std::max(0, n - 1));
}

int GraphDisplay::PointerColumn() const
{
    const int n = model.Values().size();
    const int k = SaturatingTrunc(n / 10000.0 * model.PointerX());
    // The column is computed only for a pointer on the plot: far beyond it the saturated column plus the margin
    // would overflow.
    if (k < 0)
        return margin;
    if (k >= n)
        return margin + PlotWidth();
    return margin + SaturatingTrunc(PlotWidth() / 10000.0 * model.PointerX());
}

void GraphDisplay::PaintPointer()
{
    const QVector<double> &values = model.Values();
    const int k = PointerIndex();
    // A sample without a value has no marker.
    if (values.isEmpty() || !model.HasValue(k))
        return;
    QPainter painter(this);
    const double lo = model.PlotYMin();
    // A value outside the range puts the marker off the plot; however far off, it is drawn no further away than
    // one widget height, so the row arithmetic cannot overflow.
    const int h =
        std::clamp(SaturatingTrunc(PlotHeight() / (model.PlotYMax() - lo) * model.AreaPerPixel() * (values[k] - lo)),
                   -height(), 2 * height());
    const int px = PointerColumn();
    const int py = height() - margin - h;
    painter.setPen(QPen(Qt::blue, 1));
    painter.drawLine(px, py, px, py - 10);
    painter.drawLine(px - 1, py - 1, px - 1, py - 10);
    painter.drawLine(px + 1, py - 1, px + 1, py - 10);
}

QString GraphDisplay::LengthUnit() const
{
    if (!model.Inch())
        return QStringLiteral("mm");
    return model.Kind() == GraphLineScan ? QStringLiteral("0.1 inch") : QStringLiteral("(0.1 inch)");
}

QString GraphDisplay::PointerText(int detail) const
{
    const int k = PointerIndex();
    if (model.Kind() == GraphLineScan) {
        const double position =
            model.ShownLength(double(PointerColumn() - margin) / qMax(1, PlotWidth()) * model.XMax());
        const QString at = numberformat::fixed(position, 2);
        if (!model.HasValue(k)) {
            if (detail == 2)
                return Tr("no value at %1 %2").arg(at, LengthUnit());
            return detail == 1 ? Tr("no value at %1").arg(at) : Tr("no value");
        }
        const QString value = numberformat::fixed(model.AreaPerPixel() * model.Values()[k], model.YDecimals()) +
                              QLatin1Char(' ') + model.YUnitText();
        if (detail == 2)
            return QStringLiteral("%1 at %2 %3").arg(value, at, LengthUnit());
        return detail == 1 ? QStringLiteral("%1 at %2").arg(value, at) : value;
    }
    const QString area = numberformat::fixed(model.ShownArea(model.BinArea(k)), 2);
    const QString valueClass = numberformat::fixed(model.ValueClass(k), model.XDecimals());
    if (detail == 2)
        return QStringLiteral("%1 %5%4 of %3 %2")
            .arg(area, model.ValueUnitText(), valueClass, QString(superscriptTwo), LengthUnit());
    return detail == 1 ? QStringLiteral("%1 of %3 %2").arg(area, model.ValueUnitText(), valueClass)
                       : QStringLiteral("%1 of %2").arg(area, valueClass);
}

QString GraphDisplay::StatisticsText(int detail) const
{
    if (model.HistogramPixels() == 0)
        return detail == 2 ? Tr("Av: none (no pixel with a value)") : Tr("Av: none");
    const int xDecimals = model.XDecimals();
    const QString &unitText = model.ValueUnitText();
    const QString mean = numberformat::fixed(model.HistogramMean(), xDecimals);
    const QString deviation = numberformat::fixed(model.HistogramDeviation(), xDecimals + 1);
    if (detail == 2)
        return Tr("Av: %1 %2 %4 %3 %6, max at %5 %7")
            .arg(mean, unitText, deviation, QString(plusMinusSign),
                 numberformat::fixed(model.ValueClass(model.MaxIndex()), xDecimals), unitText, unitText);
    if (detail == 1)
        return Tr("Av: %1 %2 %4 %3 %5").arg(mean, unitText, deviation, QString(plusMinusSign), unitText);
    return Tr("Av: %1 %2").arg(mean, unitText);
}

QVector<GraphDisplay::Text> GraphDisplay::TextLayout() const
{
    QVector<Text> texts;
    LayOutTopRow(texts);
    LayOutYLabels(texts);
    const int captionRow = LayOutXLabels(texts);
    LayOutBottomRow(texts, captionRow);
    if (model.Kind() == GraphHistogram && !model.Values().isEmpty())
        LayOutHistogramAreas(texts, height() - margin + 2);
    return texts;
}

void GraphDisplay::LayOutTopRow(QVector<Text> &texts) const
{
    // Title on the left, the read-out on the right, both above the plot; the read-out with its number comes
    // first, the title takes what is left.
    const QRect row(2, 2, width() - 5, margin - 5);
    int titleRight = row.right();
    if (!model.Values().isEmpty()) {
        const Fitted readout = Fit({PointerText(2), PointerText(1), PointerText(0)}, SizedFont(8), row.size(), this);
        texts.append(Place(readout, row, Qt::AlignRight | Qt::AlignBottom, this));
        titleRight = texts.last().rect.left() - textGap;
    }
    const QString &title = model.Title();
    QStringList titles{title};
    // Without the unit in brackets, the graph is still named.
    const int bracket = title.indexOf(QStringLiteral(" ("));
    if (bracket > 0)
        titles << title.left(bracket);
    const QRect titleBox(row.left(), row.top(), titleRight - row.left() + 1, row.height());
    const Fitted fitted = Fit(titles, SizedFont(10), titleBox.size(), this);
    if (fitted.fits && !title.isEmpty())
        texts.append(Place(fitted, titleBox, Qt::AlignLeft | Qt::AlignBottom, this));
}

void GraphDisplay::LayOutYLabels(QVector<Text> &texts) const
{
    // A y label is never cut at its box: a sign lost there turns -35.76 into 35.76. Labels too wide for the box
    // are all drawn smaller, and those too wide even then start at the box's left edge and run on to the right.
    QStringList labels;
    for (int j = 0; j <= model.YTickCount(); ++j)
        labels << numberformat::fixed(model.YLabel(j), model.YDecimals());
    const int labelRight = margin - (model.Kind() == GraphLineScan ? 4 : 3);
    const auto [font, fits] = FittingFont(SizedFont(8), labels, labelRight - 2 + 1, this);
    const int flags = fits ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    const QFontMetrics metrics(font, this);
    QRect previous;
    for (int j = 0; j <= model.YTickCount(); ++j) {
        const int r = YTickRow(j);
        const QRect rect = metrics.boundingRect(Corners(2, r, labelRight, r + 15), flags, labels[j]);
        // Ticks closer than a label's height keep every other label.
        if (previous.isValid() && rect.intersects(previous))
            continue;
        texts.append({labels[j], rect, font, flags});
        previous = rect;
    }
}

int GraphDisplay::LayOutXLabels(QVector<Text> &texts) const
{
    const QVector<QPair<int, QString>> ticks = XTicks();
    const bool lineScan = model.Kind() == GraphLineScan;
    // A line scan's length labels are in the widget's own font, under its zero line.
    const QFont font = lineScan ? this->font() : SizedFont(8);
    const int top = (lineScan ? BaseLine() : height() - margin) + 3;
    const QFontMetrics metrics(font, this);
    const int left = margin;
    const int right = width() - 3;
    int bottom = top;
    // Every step-th label, with the smallest step at which they all lie apart inside the widget, each centred on
    // its tick as far as the widget's edge lets it.
    for (int step = 1; step <= std::max(1, int(ticks.size())); ++step) {
        QVector<Text> row;
        int lastRight = INT_MIN / 2;
        bool apart = true;
        for (int i = 0; i < ticks.size() && apart; i += step) {
            const QSize size = TextSize(metrics, ticks[i].second);
            const int x = std::max(left, std::min(margin + ticks[i].first - size.width() / 2, right - size.width()));
            apart = x >= lastRight + textGap;
            lastRight = x + size.width();
            row.append(
                {ticks[i].second,
                 metrics.boundingRect(QRect(QPoint(x, top), size), Qt::AlignLeft | Qt::AlignTop, ticks[i].second), font,
                 Qt::AlignLeft | Qt::AlignTop});
        }
        if (apart) {
            for (const Text &label : row)
                bottom = std::max(bottom, label.rect.bottom());
            texts += row;
            break;
        }
    }
    return std::max(height() - margin + 3, bottom + 1);
}

void GraphDisplay::LayOutBottomRow(QVector<Text> &texts, int top) const
{
    // The x caption at the right, a histogram's statistics centred in what is left of the row.
    const QRect row(margin, top, width() - 3 - margin + 1, std::max(1, height() - 1 - top));
    const Fitted caption = Fit({model.XCaption()}, SizedFont(8), row.size(), this);
    texts.append(Place(caption, row, Qt::AlignRight | Qt::AlignTop, this));
    if (model.Kind() != GraphHistogram || model.Values().isEmpty())
        return;
    const QRect left(row.left(), row.top(), texts.last().rect.left() - textGap - row.left(), row.height());
    const Fitted statistics =
        Fit({StatisticsText(2), StatisticsText(1), StatisticsText(0)}, SizedFont(8), left.size(), this);
    texts.append(Place(statistics, left, Qt::AlignHCenter | Qt::AlignTop, this));
}

void GraphDisplay::LayOutHistogramAreas(QVector<Text> &texts, int bottom) const
{
    // The rectangle's area and the area over the magnitude limit, stacked at the plot's top right; as two lines
    // each, or one line each where two do not fit.
    const QString lengthUnit = LengthUnit();
    const QString area =
        Tr("Area\n%1 %3%2")
            .arg(numberformat::fixed(model.ShownArea(model.Total()), 2), QString(superscriptTwo), lengthUnit);
    QString over;
    if (model.Type() == ImageMagnitude)
        over = Tr("Over %1 %2\n%3 %5%4")
                   .arg(numberformat::fixed(model.LimitValue(), model.XDecimals()), model.ValueUnitText(),
                        numberformat::fixed(model.ShownArea(model.AreaOverLimit()), 2), QString(superscriptTwo),
                        lengthUnit);
    const QRect region = Corners(width() - margin - 70, margin, width() - 3, bottom);
    const int flags = Qt::AlignRight | Qt::AlignTop;
    for (int oneLine = 0; oneLine < 2; ++oneLine) {
        const QString a = oneLine ? QString(area).replace(QLatin1Char('\n'), QLatin1Char(' ')) : area;
        const QString o = oneLine ? QString(over).replace(QLatin1Char('\n'), QLatin1Char(' ')) : over;
        for (QFont font = SizedFont(8);; font.setPointSizeF(font.pointSizeF() - 0.5)) {
            const QFontMetrics metrics(font, this);
            const QSize areaSize = TextSize(metrics, a);
            const QSize overSize = o.isEmpty() ? QSize() : TextSize(metrics, o);
            const bool fits = std::max(areaSize.width(), overSize.width()) <= region.width() &&
                              areaSize.height() + overSize.height() + 1 <= region.height();
            const bool last = oneLine && font.pointSizeF() <= smallestLabelPoints;
            if (fits || last) {
                texts.append({a, metrics.boundingRect(region, flags, a), font, flags});
                if (!o.isEmpty()) {
                    const QRect below(region.left(), texts.last().rect.bottom() + 2, region.width(), overSize.height());
                    texts.append({o, metrics.boundingRect(below, flags, o), font, flags, true});
                }
                return;
            }
            if (font.pointSizeF() <= smallestLabelPoints)
                break;
        }
    }
}

void GraphDisplay::PaintTexts()
{
    QPainter painter(this);
    for (const Text &text : TextLayout()) {
        QFont font = text.font;
        if (text.overLimit) {
            // Source OR inverted destination: red on the white background, readable over the bars.
            painter.setPen(QPen(Qt::red, 1));
            painter.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
            font.setStyleStrategy(QFont::NoAntialias);
        } else {
            painter.setPen(Qt::black);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        painter.setFont(font);
        painter.drawText(text.rect, text.flags | Qt::TextDontClip, text.text);
    }
}
