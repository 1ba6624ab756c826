#pragma once

// The widget that draws one graph of a result: a line scan (direction or magnitude sampled along a line) or an
// area histogram (how much area of a rectangle has each direction or magnitude). It receives a GraphData
// record, derives the ranges, axis ticks and statistics, keeps a pointer chosen with the mouse and, for the
// magnitude histogram, a draggable magnitude-limit marker.
//
// Pointer and limit marker positions are plot-normalised: 0 to 10000 across the plot area. The plot area is
// the widget less `margin` pixels on every side.

#include "results/resulttypes.h"

#include <QByteArray>
#include <QString>
#include <QVector>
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
    // Moves the magnitude-limit marker, updates limitIndex and emits signalMagnitudeLimitChanged.
    void SetLimitPointer(int x, int y);
    void SetSpareValue(int value) { spareValue = value; }

    // Draws a frame along the left and bottom edges.
    void DrawFrame(QPainter &painter);

    // State, read (and partly written) by the main window.
    int kind = 10;
    int type = 4;
    QString title;
    QString yUnitText = QStringLiteral(" ");
    QString valueUnitText = QStringLiteral(" ");
    QString xCaption;
    int unit = UnitPhaseDegrees;
    double xMin = 0;
    double xMax = 100;
    double yMin = 0;
    double yMax = 100;
    double xStep = 1;
    double areaPerPixel = 1;
    double total = 0;
    int undetermined = 0;
    int limitIndex = 0;
    QVector<double> values;
    bool hasData = false;
    double lineScanMean = 0;
    int maxIndex = 0;
    int minIndex = 0;
    double histogramMean = -1;
    double histogramDeviation = -1;
    double limitValue = -1;
    double areaOverLimit = 0;
    int yDecimals = 0;
    int xDecimals = 0;
    int xTickCount = 18;
    int yTickCount = 10;
    int margin = 35;
    int pointerX = 0;
    int pointerY = 0;
    int limitPointerX = 10000;
    int limitPointerY = 0;
    bool pointerDragging = false;
    bool limitDragging = false;
    int fieldOfViewWidth = 35;
    int fieldOfViewHeight = 28;
    int spareValue = 200;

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
    void ApplyTickRule();
    void ApplyLineScanData(double receivedYMax);
    void ApplyHistogramData();
    void ApplyDirectionStatistics();
    void ApplyMagnitudeStatistics();
    void ApplyMagnitudeLineScanTexts();
    void ApplyMagnitudeHistogramTexts();
    void ComputeAreaOverLimit();
    // The y range used for drawing: the data range, opened up when it is empty so nothing divides by zero.
    double PlotYMin() const;
    double PlotYMax() const;
    int PlotWidth() const;
    int PlotHeight() const;
    // xMin / xStep, the magnitude index of the first bin (0 when the step is not usable).
    double FirstBinIndex() const;
    // The plot-normalised position just inside the left edge of the bin of magnitude index `index`; needs values.
    int MarkerInsideBin(int index) const;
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
};
