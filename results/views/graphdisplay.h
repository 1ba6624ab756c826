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
#include <QWidget>

class QMouseEvent;
class QPainter;

class GraphDisplay : public QWidget
{
    Q_OBJECT

public:
    explicit GraphDisplay(QWidget *parent = nullptr, const char *name = nullptr);
    ~GraphDisplay() override;

    // Sets the graph kind (0 line scan, 10 histogram) and quantity (2 magnitude, 4 direction) with their
    // default texts and ranges. Data and statistics stay.
    void SetType(int kind, int type);
    // Shows a GraphData record; a null or malformed record leaves everything as it was.
    void SetGraphData(const QByteArray &record);
    // The record of what the graph shows now (with the data's range and the dragged limit).
    QByteArray GetGraphData();
    void SetPointer(int x, int y);
    // Moves the magnitude-limit marker, updates the limit index and emits signalMagnitudeLimitChanged.
    void SetLimitPointer(int x, int y);
    void SetSpareValue(int value) { spareValue = value; }
    // The field of view in mm, which scales the length axis of a line scan.
    void SetFieldOfView(int widthMm, int heightMm);

    // What the graph shows, in numbers.
    const GraphModel &Model() const { return model; }
    bool LimitDragging() const { return limitDragging; }

    // Draws a frame along the left and bottom edges.
    void DrawFrame(QPainter &painter);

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
    int PlotWidth() const;
    int PlotHeight() const;
    QPoint NormalisedPosition(const QPoint &widgetPosition) const;

    void PaintBackgroundAndTitle(QPaintEvent *event);
    void PaintValues();
    void PaintAxes();
    void PaintTicksAndLabels();
    void PaintPointerAndStatistics();
    void PaintLineScanPointerText(QPainter &painter, int k, int px, const QString &lengthUnit);
    void PaintHistogramTexts(QPainter &painter, int k, const QString &lengthUnit);
    int BaseLine() const;
    // The height of a bar or line point above the plot's bottom, within the plot.
    int ValueHeight(double v, bool raiseSmall) const;
    // A height clamped to the plot, so that subtracting it from a row cannot overflow.
    int HeightOnPlot(int h) const;

    GraphModel model;
    int margin = 35;
    int spareValue = 200;
    bool pointerDragging = false;
    bool limitDragging = false;
};
