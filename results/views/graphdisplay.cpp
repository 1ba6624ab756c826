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

// Every graph's title is set in one size, so the graphs of a page read as one set; the other texts are smaller.
// At 9 points the longest histogram title, "Optical phase shift histogram ((0.1 inch)²)", keeps its area unit
// beside the read-out in the landscape form's graphs.
constexpr double titlePoints = 9;
constexpr double textPoints = 8;
// No text is set smaller than this; below it a label would be a smudge.
constexpr double smallestLabelPoints = 5.0;
// A text that does not fit is set smaller by half a point at a time: hinted glyphs do not shrink evenly, so a step
// in proportion to the overshoot can miss.
constexpr double pointStep = 0.5;

// The least room between two texts side by side.
constexpr int textGap = 6;

QSize TextSize(const QFontMetrics &metrics, const QString &text)
{
    return metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text).size();
}

// One choice tried in one font: whether it fits, and where it lies then (for a text, its size).
template <typename Placement> struct Attempt {
    bool fits = false;
    Placement placement{};
};

// Which of the choices was taken, in which font, whether it fits at all, and where it lies.
template <typename Placement> struct Fitted {
    int choice = 0;
    QFont font;
    bool fits = false;
    Placement placement{};
};

// The first of `choices` that fits as `place(choice, metrics)` lays it out, at the largest size from `font`'s down to
// smallestLabelPoints: at each size every choice is tried before the font shrinks, so a text gives up its least
// important part before it is set smaller. Where none fits, the last choice at the smallest size.
template <typename Place>
auto Shrink(QFont font, int choices, const QPaintDevice *device, const Place &place)
    -> Fitted<decltype(place(0, std::declval<const QFontMetrics &>()).placement)>
{
    for (;;) {
        const QFontMetrics metrics(font, device);
        const bool smallest = font.pointSizeF() <= smallestLabelPoints;
        for (int i = 0; i < choices; ++i) {
            auto attempt = place(i, metrics);
            if (attempt.fits || (smallest && i == choices - 1))
                return {i, font, attempt.fits, std::move(attempt.placement)};
        }
        font.setPointSizeF(std::max(smallestLabelPoints, font.pointSizeF() - pointStep));
    }
}

// The first of `candidates`, from the fullest to the shortest, that fits `box`, with its size.
Fitted<QSize> FitText(const QStringList &candidates, const QFont &font, QSize box, const QPaintDevice *device)
{
    return Shrink(font, candidates.size(), device, [&](int i, const QFontMetrics &metrics) {
        const QSize size = TextSize(metrics, candidates[i]);
        return Attempt<QSize>{size.width() <= box.width() && size.height() <= box.height(), size};
    });
}

// Where a text of `size` lies in `box` when aligned there as `flags` say; it may reach beyond the box. Each text is
// measured once, as it is fitted, and placed from that.
QRect Aligned(const QRect &box, QSize size, int flags)
{
    int x = box.left();
    if (flags & Qt::AlignRight)
        x = box.right() + 1 - size.width();
    else if (flags & Qt::AlignHCenter)
        x = box.left() + (box.width() - size.width()) / 2;
    const int y = (flags & Qt::AlignBottom) ? box.bottom() + 1 - size.height() : box.top();
    return QRect(QPoint(x, y), size);
}

GraphDisplay::Text Place(const QStringList &candidates, const Fitted<QSize> &fitted, const QRect &box, int flags)
{
    return {candidates[fitted.choice], Aligned(box, fitted.placement, flags), fitted.font, flags};
}

// A number followed by its unit, or the number alone for a unit without a text (radians and natural units, which
// the title names), so that no blank stands in for the unit.
QString WithUnit(const QString &number, const QString &unit)
{
    const QString name = unit.trimmed();
    return name.isEmpty() ? number : number + QLatin1Char(' ') + name;
}

// The value of line-scan sample k with its unit, or of histogram bin k's area.
QString SampleValue(const GraphModel &model, int k)
{
    if (model.Kind() == GraphLineScan)
        return WithUnit(numberformat::fixed(model.AreaPerPixel() * model.Values()[k], model.YDecimals()),
                        model.YUnitText());
    return numberformat::fixed(model.ShownArea(model.BinArea(k)), 2);
}

// Where line-scan sample k lies along the line, or histogram bin k's value class.
QString SamplePlace(const GraphModel &model, double position, int k)
{
    if (model.Kind() == GraphLineScan)
        return numberformat::fixed(model.ShownLength(position), 2);
    return numberformat::fixed(model.ValueClass(k), model.XDecimals());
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

void GraphDisplay::SetLimitValue(double value)
{
    model.SetLimitValue(value);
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
}

void GraphDisplay::paintEvent(QPaintEvent *event)
{
    // Laid out first, so that the ticks are drawn for the size the texts are laid out at.
    const Layout &laid = LaidOut();
    PaintBackground(event);
    PaintAxes();
    PaintTicks();
    // The values over the axes: a curve at zero runs along the x axis.
    PaintValues();
    PaintPointer();
    PaintTexts(laid);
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

int GraphDisplay::BinEdge(int i) const
{
    const int n = model.Values().size();
    return i < n ? SaturatingTrunc(double(i) * PlotWidth() / n) : PlotWidth();
}

void GraphDisplay::PaintCurve(QPainter &painter) const
{
    // A sample without a value leaves a gap: the line joins only neighbours that both have one, and a sample with a
    // value between two gaps is a dot.
    // A long line has several samples to a column of the plot, and the strokes that join them run up and down that
    // column over one another: together they cover what one stroke from the highest of them to the lowest covers, a
    // rectangle a pen wide, which a fill paints at a fraction of the pen's cost. So the samples of a column are drawn
    // as that one rectangle, and each join to the next column as it is: the same pixels, each painted about once
    // rather than once per stroke over it. On a scaled screen the pen is wider than a pixel and squares a stroke of no
    // length (two samples at one place) off wider than the rectangle: such strokes are drawn there as well.
    const QTransform device = painter.deviceTransform();
    const bool devicePixels = device.type() <= QTransform::TxTranslate && device.dx() == std::trunc(device.dx()) &&
                              device.dy() == std::trunc(device.dy());
    const QVector<double> &values = model.Values();
    const int n = values.size();
    const int plotW = PlotWidth();
    const int bottom = height() - margin;
    const auto column = [&](int i) { return margin + SaturatingTrunc(double(i) * plotW / n); };
    const auto row = [&](int i) { return bottom - ValueHeight(values[i], i > 0); };
    QVector<QLine> strokes;
    QVector<QRectF> columns;
    QVector<QPoint> dots;
    strokes.reserve(n);
    for (int i = 0; i < n;) {
        if (!model.HasValue(i)) {
            ++i;
            continue;
        }
        // The samples i ... end - 1 have a value.
        int end = i + 1;
        while (end < n && model.HasValue(end))
            ++end;
        if (end - i == 1)
            dots.append(QPoint(column(i), row(i)));
        int x = column(i);
        int y = row(i);
        while (i < end) {
            // The samples of column x from i on: the highest and lowest rows they reach, and the row of the last.
            int top = y;
            int low = y;
            int k = i + 1;
            int nextX = x;
            int nextY = y;
            for (; k < end; ++k) {
                nextX = column(k);
                nextY = row(k);
                if (nextX != x)
                    break;
                if (nextY == y && !devicePixels)
                    strokes.append(QLine(x, y, x, y));
                top = std::min(top, nextY);
                low = std::max(low, nextY);
                y = nextY;
            }
            // On the screen's own pixels a stroke of no length is the one pixel of its rectangle.
            if (devicePixels ? k - i > 1 : top < low)
                columns.append(QRectF(x - 0.5, top - 0.5, 1, low - top + 1));
            if (k < end)
                strokes.append(QLine(x, y, nextX, nextY));
            x = nextX;
            y = nextY;
            i = k;
        }
    }
    painter.drawLines(strokes);
    painter.drawPoints(dots);
    const QColor colour = painter.pen().color();
    for (const QRectF &rectangle : std::as_const(columns))
        painter.fillRect(rectangle, colour);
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
        PaintCurve(painter);
        return;
    }
    QColor fill = Qt::green;
    const bool limitShown = model.Type() == ImageMagnitude;
    const int limitColumn = SaturatingTrunc(plotW / 10000.0 * model.LimitPointerX());
    for (int i = 0; i < n; ++i) {
        const int fromX = BinEdge(i);
        const int toX = BinEdge(i + 1);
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

QVector<QPair<int, QString>> GraphDisplay::XTicks(bool labelled) const
{
    QVector<QPair<int, QString>> ticks;
    const int plotW = PlotWidth();
    if (model.Kind() == GraphLineScan) {
        const int count = model.XTickCount();
        for (int i = 0; i <= count; ++i)
            ticks.append({SaturatingTrunc(double(i) * plotW / count),
                          labelled ? numberformat::fixed(model.LineScanXLabel(i), 2) : QString()});
        return ticks;
    }
    const int n = model.Values().size();
    for (int i = 0; i < n; i += model.HistogramXTickStep())
        ticks.append({SaturatingTrunc(double(i) * plotW / n + 0.5 * plotW / n),
                      labelled ? numberformat::fixed(model.ValueClass(i), model.XDecimals()) : QString()});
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
    // All in one call: the texts are laid out elsewhere, and each call of the painter has its cost.
    QVector<QLine> ticks;
    for (const auto &tick : XTicks(false))
        ticks.append(QLine(margin + tick.first, baseLine, margin + tick.first, baseLine + 5));
    for (int j = 0; j <= model.YTickCount(); ++j)
        ticks.append(QLine(margin, YTickRow(j), margin - 5, YTickRow(j)));
    painter.drawLines(ticks);
}

int GraphDisplay::PointerIndex() const
{
    return model.IndexAt(model.PointerX());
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
    // The marker stands on the value inside the plot: over the highest values it reaches down into them rather
    // than up into the texts above the plot.
    const int py = std::min(std::max(height() - margin - h, margin + 10), height() - margin);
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

QString GraphDisplay::ReadoutText(const QString &value, const QString &at, Readout detail) const
{
    if (model.Kind() == GraphLineScan) {
        if (value.isEmpty()) {
            if (detail == Readout::WithLengthUnit)
                return Tr("no value at %1 %2").arg(at, LengthUnit());
            return detail == Readout::WithoutLengthUnit ? Tr("no value at %1").arg(at) : Tr("no value");
        }
        if (detail == Readout::WithLengthUnit)
            return QStringLiteral("%1 at %2 %3").arg(value, at, LengthUnit());
        return detail == Readout::WithoutLengthUnit ? QStringLiteral("%1 at %2").arg(value, at) : value;
    }
    // A histogram's value is the bin's area, and it is at the bin's value class.
    if (detail == Readout::WithLengthUnit)
        return QStringLiteral("%1 %3%2 of %4")
            .arg(value, QString(superscriptTwo), LengthUnit(), WithUnit(at, model.ValueUnitText()));
    return QStringLiteral("%1 of %2")
        .arg(value, detail == Readout::WithoutLengthUnit ? WithUnit(at, model.ValueUnitText()) : at);
}

QString GraphDisplay::PointerText(Readout detail) const
{
    const int k = PointerIndex();
    const double position = double(PointerColumn() - margin) / qMax(1, PlotWidth()) * model.XMax();
    const bool hasValue = model.Kind() != GraphLineScan || model.HasValue(k);
    return ReadoutText(hasValue ? SampleValue(model, k) : QString(), SamplePlace(model, position, k), detail);
}

int GraphDisplay::WidestReadout(Readout detail, const QFontMetrics &metrics) const
{
    // Digits are about as wide as each other: the read-outs of the extreme values at the line's end, and of a
    // sample without a value, or of the fullest bin at either end of the value range, are the widest there are.
    const int last = model.Values().size() - 1;
    QStringList values, places;
    if (model.Kind() == GraphLineScan) {
        for (int k : {model.MinIndex(), model.MaxIndex()})
            if (k >= 0 && k <= last && model.HasValue(k))
                values << SampleValue(model, k);
        values << QString();
        places << SamplePlace(model, model.XMax(), last);
    } else {
        values << SampleValue(model, std::clamp(model.MaxIndex(), 0, last));
        places << SamplePlace(model, 0, 0) << SamplePlace(model, 0, last);
    }
    int widest = 0;
    for (const QString &value : std::as_const(values))
        for (const QString &place : std::as_const(places))
            widest = std::max(widest, TextSize(metrics, ReadoutText(value, place, detail)).width());
    return widest;
}

QString GraphDisplay::StatisticsText(Statistics detail) const
{
    if (model.HistogramPixels() == 0)
        return detail == Statistics::WithMaximum ? Tr("Av: none (no pixel with a value)") : Tr("Av: none");
    const int xDecimals = model.XDecimals();
    const QString &unitText = model.ValueUnitText();
    const QString mean = WithUnit(numberformat::fixed(model.HistogramMean(), xDecimals), unitText);
    const QString deviation = WithUnit(numberformat::fixed(model.HistogramDeviation(), xDecimals + 1), unitText);
    if (detail == Statistics::WithMaximum)
        return Tr("Av: %1 %2 %3, max at %4")
            .arg(mean, QString(plusMinusSign), deviation,
                 WithUnit(numberformat::fixed(model.ValueClass(model.MaxIndex()), xDecimals), unitText));
    if (detail == Statistics::WithoutMaximum)
        return Tr("Av: %1 %2 %3").arg(mean, QString(plusMinusSign), deviation);
    return Tr("Av: %1").arg(mean);
}

const GraphDisplay::Layout &GraphDisplay::LaidOut() const
{
    auto glyphed = [](const QVector<Text> &texts) {
        QVector<LaidText> laid;
        laid.reserve(texts.size());
        for (const Text &text : texts) {
            QStaticText glyphs(text.text);
            glyphs.setTextFormat(Qt::PlainText);
            glyphs.prepare(QTransform(), text.font);
            // Aligned within the text's box as drawText aligns it, to the fraction of a pixel, so that labels aligned
            // alike draw their digits alike.
            const double room = text.rect.width() - glyphs.size().width();
            const double shift = (text.flags & Qt::AlignRight) ? room : (text.flags & Qt::AlignHCenter) ? room / 2 : 0;
            laid.append({text, glyphs, QPointF(text.rect.left() + shift, text.rect.top())});
        }
        return laid;
    };
    // The ticks first: they change the model's revision when the size changes their counts. The length unit and
    // the magnitude unit are the model's, and count in its revision too.
    model.ApplyTickRule(width(), height());
    const LayoutInputs steady{model.Revision(), size(), font()};
    if (layout.steady.from != steady) {
        QVector<Text> texts;
        layout.readoutBox = LayOutTitle(texts);
        const QRect corner = LayOutYLabels(texts);
        LayOutBottomRow(texts, LayOutXLabels(texts, corner));
        layout.steady = {glyphed(texts), steady};
    }
    LayoutInputs readout = steady;
    readout.marker = model.PointerX();
    if (layout.readout.from != readout) {
        QVector<Text> texts;
        LayOutReadout(texts, layout.readoutBox);
        layout.readout = {glyphed(texts), readout};
    }
    LayoutInputs areas = steady;
    areas.marker = model.LimitPointerX();
    if (layout.areas.from != areas) {
        QVector<Text> texts;
        LayOutHistogramAreas(texts);
        layout.areas = {glyphed(texts), areas};
    }
    return layout;
}

QVector<GraphDisplay::Text> GraphDisplay::TextLayout() const
{
    const Layout &laid = LaidOut();
    QVector<Text> texts;
    for (const LaidGroup *group : {&laid.steady, &laid.readout, &laid.areas})
        for (const LaidText &text : group->texts)
            texts.append(text.text);
    return texts;
}

QRect GraphDisplay::LayOutTitle(QVector<Text> &texts) const
{
    // Title on the left, the read-out on the right, both above the plot. The title names the graph's unit in
    // brackets (a histogram's area unit, a magnitude line scan's value unit, which in radians and natural units
    // nothing else names), so the read-out gives up detail before the title its unit: the read-out keeps room for
    // its widest text at the most detail beside which the title fits in the title size, and a title that does not
    // fit beside the shortest is set smaller. So the title does not change as the pointer moves, and a graph is
    // titled alike on the page, enlarged and in its exported picture. Only a title too long even in the smallest
    // size drops its unit, so that the graph is still named.
    const QRect row(2, 2, width() - 5, margin - 5);
    const QString &title = model.Title();
    const QFont titleFont = SizedFont(titlePoints);
    // Measured once: a title is the longest text of the graph to lay out.
    const QSize titleSize = TextSize(QFontMetrics(titleFont, this), title);
    int readoutRoom = 0;
    if (!model.Values().isEmpty()) {
        const QFontMetrics readoutMetrics(SizedFont(textPoints), this);
        for (Readout detail : {Readout::WithLengthUnit, Readout::WithoutLengthUnit, Readout::ValueAlone}) {
            readoutRoom = WidestReadout(detail, readoutMetrics) + textGap;
            if (titleSize.width() <= row.width() - readoutRoom)
                break;
        }
    }
    const QRect titleBox(row.left(), row.top(), std::max(0, row.width() - readoutRoom), row.height());
    QStringList titles{title};
    Fitted<QSize> fitted{0, titleFont, titleSize.width() <= titleBox.width() && titleSize.height() <= titleBox.height(),
                         titleSize};
    if (!fitted.fits)
        fitted = FitText(titles, titleFont, titleBox.size(), this);
    const int bracket = title.indexOf(QStringLiteral(" ("));
    if (!fitted.fits && bracket > 0) {
        titles = QStringList{title.left(bracket)};
        fitted = FitText(titles, titleFont, titleBox.size(), this);
    }
    QRect readoutBox = row;
    if (fitted.fits && !title.isEmpty()) {
        texts.append(Place(titles, fitted, titleBox, Qt::AlignLeft | Qt::AlignBottom));
        readoutBox.setLeft(texts.last().rect.right() + 1 + textGap);
    }
    return readoutBox;
}

void GraphDisplay::LayOutReadout(QVector<Text> &texts, const QRect &box) const
{
    if (model.Values().isEmpty())
        return;
    const QStringList readouts{PointerText(Readout::WithLengthUnit), PointerText(Readout::WithoutLengthUnit),
                               PointerText(Readout::ValueAlone)};
    const Fitted<QSize> fitted = FitText(readouts, SizedFont(textPoints), box.size(), this);
    texts.append(Place(readouts, fitted, box, Qt::AlignRight | Qt::AlignBottom));
}

QRect GraphDisplay::LayOutYLabels(QVector<Text> &texts) const
{
    // A y label is never cut at its box: a sign lost there turns -35.76 into 35.76. Labels too wide for the box
    // are all drawn smaller, and those too wide even then start at the box's left edge and run on to the right.
    QStringList labels;
    for (int j = 0; j <= model.YTickCount(); ++j)
        labels << numberformat::fixed(model.YLabel(j), model.YDecimals());
    const int labelRight = margin - (model.Kind() == GraphLineScan ? 4 : 3);
    // A size at which one label is too wide is given up without measuring the others.
    auto fitted = Shrink(SizedFont(textPoints), 1, this, [&](int, const QFontMetrics &metrics) {
        Attempt<QVector<QSize>> attempt{true, QVector<QSize>(labels.size())};
        for (int j = 0; j < labels.size() && attempt.fits; ++j) {
            attempt.placement[j] = TextSize(metrics, labels[j]);
            attempt.fits = attempt.placement[j].width() <= labelRight - 2 + 1;
        }
        return attempt;
    });
    QVector<QSize> &sizes = fitted.placement;
    if (!fitted.fits) {
        const QFontMetrics metrics(fitted.font, this);
        for (int j = 0; j < labels.size(); ++j)
            sizes[j] = TextSize(metrics, labels[j]);
    }
    const int flags = fitted.fits ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    QRect previous;
    QRect lowest;
    for (int j = 0; j <= model.YTickCount(); ++j) {
        const int r = YTickRow(j);
        const QRect rect = Aligned(Corners(2, r, labelRight, r + 15), sizes[j], flags);
        // Ticks closer than a label's height keep every other label.
        if (previous.isValid() && rect.intersects(previous))
            continue;
        texts.append({labels[j], rect, fitted.font, flags});
        previous = rect;
        if (!lowest.isValid())
            lowest = rect;
    }
    return lowest;
}

int GraphDisplay::LayOutXLabels(QVector<Text> &texts, const QRect &corner) const
{
    const QVector<QPair<int, QString>> ticks = XTicks();
    // A line scan's length labels are in the widget's own font. The labels lie below the plot wherever its zero
    // line runs, so no value runs through them.
    const QFont font = model.Kind() == GraphLineScan ? this->font() : SizedFont(textPoints);
    const int top = height() - margin + 3;
    const QFontMetrics metrics(font, this);
    int left = margin;
    // Beside the lowest y label an x label keeps two digits' room, so that the two never read as one number.
    if (corner.isValid() && corner.bottom() >= top)
        left = std::max(left, corner.right() + 1 + metrics.horizontalAdvance(QStringLiteral("00")));
    const int right = width() - 3;
    // A label stands centred under the tick it names, or not at all: one moved aside to clear the lowest y label or
    // the widget's edge would name the place where it stands instead. The ticks whose labels have that room:
    QVector<Text> labels;
    for (const auto &tick : ticks) {
        const QSize size = TextSize(metrics, tick.second);
        const int x = margin + tick.first - size.width() / 2;
        if (x >= left && x + size.width() <= right)
            labels.append({tick.second, QRect(QPoint(x, top), size), font, Qt::AlignLeft | Qt::AlignTop});
    }
    // Of those, every step-th from the first, with the smallest step at which they all lie apart.
    int bottom = top;
    for (int step = 1; step <= std::max(1, int(labels.size())); ++step) {
        QVector<Text> row;
        int lastRight = INT_MIN / 2;
        bool apart = true;
        for (int i = 0; i < labels.size() && apart; i += step) {
            apart = labels[i].rect.left() >= lastRight + textGap;
            lastRight = labels[i].rect.left() + labels[i].rect.width();
            row.append(labels[i]);
        }
        if (apart) {
            for (const Text &label : std::as_const(row))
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
    const QStringList caption{model.XCaption()};
    texts.append(
        Place(caption, FitText(caption, SizedFont(textPoints), row.size(), this), row, Qt::AlignRight | Qt::AlignTop));
    // A histogram whose rectangle has no pixel with a value still says so.
    if (model.Kind() != GraphHistogram || !model.HasData())
        return;
    const QRect left(row.left(), row.top(), texts.last().rect.left() - textGap - row.left(), row.height());
    const QStringList statistics{StatisticsText(Statistics::WithMaximum), StatisticsText(Statistics::WithoutMaximum),
                                 StatisticsText(Statistics::MeanAlone)};
    const Fitted<QSize> fitted = FitText(statistics, SizedFont(textPoints), left.size(), this);
    texts.append(Place(statistics, fitted, left, Qt::AlignHCenter | Qt::AlignTop));
}

QVector<int> GraphDisplay::BarTops() const
{
    const int bottom = height() - margin;
    // Where there is no bar, the x axis is the highest thing drawn.
    QVector<int> tops(std::max(0, width()), bottom - 1);
    const QVector<double> &values = model.Values();
    for (int i = 0; i < values.size(); ++i) {
        const int barHeight = ValueHeight(values[i], true);
        if (barHeight == 0)
            continue;
        for (int x = std::max(0, margin + BinEdge(i)); x < std::min(int(tops.size()), margin + BinEdge(i + 1)); ++x)
            tops[x] = std::min(tops[x], bottom - barHeight);
    }
    return tops;
}

void GraphDisplay::LayOutHistogramAreas(QVector<Text> &texts) const
{
    if (model.Kind() != GraphHistogram || !model.HasData())
        return;
    // The rectangle's area and the area over the magnitude limit, stacked at the top of the plot and right-aligned
    // where the bars leave them room: at the plot's right end, or else as far right as there is room; as two lines
    // each, or one line each where two do not fit.
    const QString lengthUnit = LengthUnit();
    const QString area =
        Tr("Area\n%1 %3%2")
            .arg(numberformat::fixed(model.ShownArea(model.Total()), 2), QString(superscriptTwo), lengthUnit);
    QString over;
    // Without a value class there is no limit class to count from.
    if (model.Type() == ImageMagnitude && !model.Values().isEmpty())
        over = Tr("Over %1\n%2 %4%3")
                   .arg(WithUnit(numberformat::fixed(model.LimitValue(), model.XDecimals()), model.ValueUnitText()),
                        numberformat::fixed(model.ShownArea(model.AreaOverLimit()), 2), QString(superscriptTwo),
                        lengthUnit);
    struct Line {
        QString text;
        bool overLimit;
        // The area over the limit keeps two pixels from the area above it.
        int gapAbove;
        QSize size;
    };
    const auto lines = [](const QString &text, bool oneLine) {
        return oneLine ? QStringList{QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))}
                       : text.split(QLatin1Char('\n'));
    };
    QVector<Line> forms[2];
    for (int oneLine = 0; oneLine < 2; ++oneLine) {
        for (const QString &line : lines(area, oneLine))
            forms[oneLine].append({line, false, 0, {}});
        if (!over.isEmpty()) {
            for (const QString &line : lines(over, oneLine))
                forms[oneLine].append({line, true, forms[oneLine].last().overLimit ? 0 : 2, {}});
        }
    }
    const QVector<int> barTops = BarTops();
    const int top = margin + 1;
    const int leftmost = margin + 3;
    const int right = width() - 3;
    // A form's lines measured in a font, and where their block goes.
    struct Block {
        QVector<Line> lines;
        int left = 0;
        int width = 0;
    };
    // The form's block of lines in `metrics` at the rightmost place where it keeps a pixel clear of every bar below
    // it and two beside it; whether there is one.
    auto clearSpot = [&](const QVector<Line> &form, const QFontMetrics &metrics, const QVector<int> &tops) {
        Attempt<Block> attempt{false, {form}};
        Block &block = attempt.placement;
        int blockHeight = 0;
        for (Line &line : block.lines) {
            line.size = TextSize(metrics, line.text);
            block.width = std::max(block.width, line.size.width());
            blockHeight += line.gapAbove + line.size.height();
        }
        for (block.left = right + 1 - block.width; block.left >= leftmost; --block.left) {
            // The columns beside the block as well, so that no bar touches a text.
            const auto from = tops.cbegin() + std::max(0, block.left - 2);
            const auto to = tops.cbegin() + std::min(int(tops.size()), block.left + block.width + 2);
            if (top + blockHeight < *std::min_element(from, to)) {
                attempt.fits = true;
                return attempt;
            }
        }
        block.left = right + 1 - block.width;
        return attempt;
    };
    const QVector<int> *tops = &barTops;
    auto fit = [&] {
        return Shrink(SizedFont(textPoints), 2, this,
                      [&](int i, const QFontMetrics &metrics) { return clearSpot(forms[i], metrics, *tops); });
    };
    auto fitted = fit();
    // Where the bars fill the plot's top everywhere, the texts go over them as large as the plot lets them, and are
    // painted on a white ground.
    const QVector<int> noBars(barTops.size(), height() - margin - 1);
    if (!fitted.fits) {
        tops = &noBars;
        fitted = fit();
    }
    const Block &block = fitted.placement;
    int y = top;
    for (const Line &line : block.lines) {
        const int flags = Qt::AlignRight | Qt::AlignTop;
        const QRect rect =
            Aligned(QRect(block.left, y + line.gapAbove, block.width, line.size.height()), line.size, flags);
        texts.append({line.text, rect, fitted.font, flags, line.overLimit});
        y = rect.bottom() + 1;
    }
}

void GraphDisplay::PaintTexts(const Layout &laid)
{
    QPainter painter(this);
    // Where the bars leave the area texts no room they are drawn over them, on a white ground to stay readable.
    for (const LaidText &text : laid.areas.texts)
        painter.fillRect(text.text.rect, Qt::white);
    // Most texts share their font and colour with the text before: the painter takes each only when it changes.
    const QFont *font = nullptr;
    std::optional<bool> red;
    for (const LaidGroup *group : {&laid.steady, &laid.readout, &laid.areas}) {
        for (const LaidText &text : group->texts) {
            if (red != text.text.overLimit) {
                red = text.text.overLimit;
                painter.setPen(*red ? Qt::red : Qt::black);
            }
            if (!font || *font != text.text.font) {
                font = &text.text.font;
                painter.setFont(*font);
            }
            painter.drawStaticText(text.origin, text.glyphs);
        }
    }
}
