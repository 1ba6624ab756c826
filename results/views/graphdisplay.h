#pragma once

// The widget that draws one graph of a result: a line scan (direction or magnitude sampled along a line) or an
// area histogram (how much area of a rectangle has each direction or magnitude). Its GraphModel reads the
// GraphData record and derives the ranges, ticks and statistics; the widget paints them, keeps the pointer
// chosen with the mouse and, for the magnitude histogram, lets the magnitude-limit marker be dragged.
//
// Pointer and limit marker positions are plot-normalised: 0 to 10000 across the plot area. The plot area is
// the widget less `margin` pixels on every side.

#include "results/graphmodel.h"

#include <QByteArray>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QVector>
#include <QWidget>

#include <optional>

class QFontMetrics;
class QPainter;
class QMouseEvent;

class GraphDisplay : public QWidget
{
    Q_OBJECT

public:
    explicit GraphDisplay(QWidget *parent = nullptr, const char *name = nullptr);
    ~GraphDisplay() override;

    // Sets the graph kind (0 line scan, 10 histogram) and quantity (2 magnitude, 4 direction) with their
    // default texts and ranges. Data and statistics stay.
    void SetType(int kind, int type);
    // Shows a GraphData record; false for a record the model refuses (null, malformed, or with values that would
    // put a range or statistic beyond the finite numbers), which leaves everything as it was.
    bool SetGraphData(const QByteArray &record);
    // The record of what the graph shows now (with the data's range and the dragged limit).
    QByteArray GetGraphData();
    void SetPointer(int x, int y);
    // Moves the magnitude-limit marker, updates the limit index and emits signalMagnitudeLimitChanged.
    void SetLimitPointer(int x, int y);
    // The magnitude limit as the operator set it, in the graph's unit (see GraphModel::SetLimitValue).
    void SetLimitValue(double value);
    void SetSpareValue(int value) { spareValue = value; }
    // The field of view in mm, which scales the length axis of a line scan.
    void SetFieldOfView(int widthMm, int heightMm);
    // Lengths and areas in tenths of an inch, or in mm.
    void SetInch(bool inch);
    // Shows no data: the kind's default texts and no values.
    void Clear();

    // What the graph shows, in numbers.
    const GraphModel &Model() const { return model; }
    bool LimitDragging() const { return limitDragging; }

    // One text of the graph as it is painted: `rect` is where its glyphs lie (drawn with `flags` into it).
    struct Text {
        QString text;
        QRect rect;
        QFont font;
        int flags = 0;
        // The area over the magnitude limit is drawn in red over the bars.
        bool overLimit = false;
    };
    // Every text the graph paints at its present size and state, laid out so that each lies whole inside the
    // widget and none overlaps another: a text that does not fit drops its least important part (never a number or
    // its sign, and a title its unit only where no size holds it) or else is set smaller, and x labels are thinned
    // to what fits. Labels lie outside the plot, each x label centred under its tick, and the area texts of a
    // histogram clear of its bars.
    QVector<Text> TextLayout() const;

signals:
    void signalSizeChanged();
    void signalLeftButtonReleased(GraphDisplay *graph, QMouseEvent *event);
    void signalDoubleClick(GraphDisplay *graph, QMouseEvent *event);
    void signalPointer(int x, int y);
    void signalMagnitudeLimitChanged(double limitIndex);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // How much a pointer read-out tells, from most to least.
    enum class Readout { WithLengthUnit, WithoutLengthUnit, ValueAlone };
    // How much a histogram's statistics tell, from most to least.
    enum class Statistics { WithMaximum, WithoutMaximum, MeanAlone };

    // A text as painted, with its glyphs laid out once.
    struct LaidText {
        Text text;
        QStaticText glyphs;
        // Where the glyphs start.
        QPointF origin;
    };
    // What a group of texts was laid out from: the model as it stood (its revision), the widget's size and font.
    // The read-out also follows the pointer, the area texts the limit marker.
    struct LayoutInputs {
        quint64 revision = 0;
        QSize size;
        QFont font;
        // The pointer for the read-out, the limit marker for the area texts; 0 for the others.
        int marker = 0;
        bool operator==(const LayoutInputs &o) const
        {
            return revision == o.revision && size == o.size && marker == o.marker && font == o.font;
        }
        bool operator!=(const LayoutInputs &o) const { return !(*this == o); }
    };
    // A group of texts and what they were laid out from; none are laid out yet.
    struct LaidGroup {
        QVector<LaidText> texts;
        std::optional<LayoutInputs> from;
    };
    // The texts as last laid out; each group is laid out again when what it was laid out from changes, so a
    // pointer move lays out only the read-out, a limit move only the area texts.
    struct Layout {
        // Title, labels, caption and statistics.
        LaidGroup steady;
        LaidGroup readout;
        LaidGroup areas;
        // Where the read-out goes: the top row right of the title.
        QRect readoutBox;
    };

    int PlotWidth() const;
    int PlotHeight() const;
    QPoint NormalisedPosition(const QPoint &widgetPosition) const;

    void PaintBackground(QPaintEvent *event);
    void PaintValues();
    // A line scan's curve, in the painter's pen.
    void PaintCurve(QPainter &painter) const;
    void PaintAxes();
    void PaintTicks();
    void PaintPointer();
    void PaintTexts(const Layout &laid);
    // The texts, laid out again where what they follow has changed, over ticks for the present size.
    const Layout &LaidOut() const;
    // The title; returns the box left for the read-out.
    QRect LayOutTitle(QVector<Text> &texts) const;
    void LayOutReadout(QVector<Text> &texts, const QRect &box) const;
    // The y labels; returns where the lowest one lies.
    QRect LayOutYLabels(QVector<Text> &texts) const;
    // The x labels, each centred under its tick and clear of the lowest y label `corner`, or left out; returns the
    // row below them, where the x caption goes.
    int LayOutXLabels(QVector<Text> &texts, const QRect &corner) const;
    void LayOutBottomRow(QVector<Text> &texts, int top) const;
    void LayOutHistogramAreas(QVector<Text> &texts) const;
    // For each column of the widget, the highest row a histogram bar reaches there (the row above the x axis where
    // there is none).
    QVector<int> BarTops() const;
    // The sample or bin under the pointer, and the pointer's column.
    int PointerIndex() const;
    int PointerColumn() const;
    // The read-out of the sample or bin under the pointer.
    QString PointerText(Readout detail) const;
    // A read-out of a line scan from its value (empty for no value) and position, or of a histogram from its area
    // and value class.
    QString ReadoutText(const QString &value, const QString &at, Readout detail) const;
    // The width in `metrics` of the widest read-out the data can give, from its longest values and positions.
    int WidestReadout(Readout detail, const QFontMetrics &metrics) const;
    QString StatisticsText(Statistics detail) const;
    // The length unit the graph's lengths and areas are shown in; the only place the graph reads it.
    QString LengthUnit() const;
    // The x ticks: their columns on the plot and, if `labelled`, their labels.
    QVector<QPair<int, QString>> XTicks(bool labelled = true) const;
    // The row of y tick j.
    int YTickRow(int j) const;
    int BaseLine() const;
    // The height of a bar or line point above the plot's bottom, within the plot.
    int ValueHeight(double v, bool raiseSmall) const;
    // A height clamped to the plot, so that subtracting it from a row cannot overflow.
    int HeightOnPlot(int h) const;
    // The column, from the plot's left, where histogram bin i begins (the plot's width for i past the last bin).
    int BinEdge(int i) const;

    // Mutable for its tick counts alone, which follow the size the graph is laid out at: a widget resized while
    // hidden hears of it only when shown, and its texts may be asked for before.
    mutable GraphModel model;
    mutable Layout layout;
    int margin = 35;
    int spareValue = 200;
    bool pointerDragging = false;
    bool limitDragging = false;
};
