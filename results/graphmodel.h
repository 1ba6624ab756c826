#pragma once

// The numbers and texts of one graph, without a widget: a line scan (direction or magnitude sampled along a
// line) or an area histogram (how much area of a rectangle has each direction or magnitude), read from a
// GraphData record. It derives the ranges, the tick counts and labels, the means and deviations, the pointer
// and the magnitude-limit marker and the area over the limit; the graph widget paints them, and the graph
// exports can take them from here.
//
// Pointer and limit marker positions are plot-normalised: 0 to 10000 across the plot area.

#include "results/graphdata.h"
#include "results/resulttypes.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class GraphModel
{
public:
    GraphModel();

    // Sets the graph kind (GraphLineScan, GraphHistogram) and quantity (ImageMagnitude, ImageDirection) with
    // their default texts and ranges. Data and statistics stay.
    void SetType(int kind, int type);
    // Reads a GraphData record and derives ranges, texts and statistics from it; false for a null or malformed
    // record, and for one whose ranges, areas or statistics would not be finite numbers (huge values times a huge
    // area per pixel), which leaves everything as it was.
    bool SetGraphData(const QByteArray &record);
    // The record of what the graph shows now (with the data's range and the dragged limit).
    QByteArray GetGraphData() const;
    // The field of view in mm: its width is a line scan's default length.
    void SetFieldOfView(int widthMm, int heightMm);
    // The length unit the graph shows its lengths and areas in: mm, or tenths of an inch. The texts and the
    // decimals that name or scale a length follow it; the data stays. A graph is in mm until told otherwise.
    void SetInch(bool inch);
    // Drops the data: the graph shows its kind's default texts and ranges and no values, in its length unit and
    // field of view.
    void Clear();
    // Tick counts for a graph of that size in pixels: one tick per 50 pixels, labels of a line scan at least two
    // steps of their last decimal apart, and a histogram no more ticks than bins.
    void ApplyTickRule(int width, int height);
    void SetPointer(int x, int y);
    // Moves the magnitude-limit marker and takes the magnitude index under it as the limit index, named by the
    // value class of its bin.
    void SetLimitPointer(int x, int y);
    // The magnitude limit as the operator set it, in the graph's unit: the area over the limit is that of the bins
    // of the limit index and above, the first index whose values reach the limit, and the texts name this value.
    // Holds until the next record or marker move; without it the limit reads as its index's value class.
    void SetLimitValue(double value);

    // Counts the changes of what the graph shows, bar the pointer and the limit marker, which a view follows on their
    // own: a view lays its texts out again when the revision differs from the one it laid them out for.
    quint64 Revision() const { return revision; }
    int Kind() const { return kind; }
    int Type() const { return type; }
    const QString &Title() const { return inch ? inchTitle : mmTitle; }
    const QString &YUnitText() const { return yUnitText; }
    const QString &ValueUnitText() const { return valueUnitText; }
    const QString &XCaption() const { return xCaption; }
    int Unit() const { return unit; }
    double XMin() const { return xMin; }
    double XMax() const { return xMax; }
    double YMin() const { return yMin; }
    double YMax() const { return yMax; }
    double XStep() const { return xStep; }
    double AreaPerPixel() const { return areaPerPixel; }
    double Total() const { return total; }
    int Undetermined() const { return undetermined; }
    int LimitIndex() const { return limitIndex; }
    const QVector<double> &Values() const { return values; }
    bool HasData() const { return hasData; }
    double LineScanMean() const { return lineScanMean; }
    int MaxIndex() const { return maxIndex; }
    int MinIndex() const { return minIndex; }
    // The sample (line scan) or bin (histogram) at plot position x, within the values (0 without any).
    int IndexAt(int x) const;
    // Whether sample k has a value: a line scan's samples that were cut off or lie beyond the image have none.
    bool HasValue(int k) const;
    // The pixels a histogram's statistics are taken over. Without any there is no mean and no deviation: both
    // read -1 then, as the measured-data lists have always written them, and the graph says there are none.
    double HistogramPixels() const { return histogramPixels; }
    double HistogramMean() const { return histogramMean; }
    double HistogramDeviation() const { return histogramDeviation; }
    double LimitValue() const { return limitValue; }
    double AreaOverLimit() const { return areaOverLimit; }
    int YDecimals() const { return yDecimals; }
    int XDecimals() const { return xDecimals; }
    int XTickCount() const { return xTickCount; }
    int YTickCount() const { return yTickCount; }
    int PointerX() const { return pointerX; }
    int PointerY() const { return pointerY; }
    int LimitPointerX() const { return limitPointerX; }
    int LimitPointerY() const { return limitPointerY; }
    int FieldOfViewWidth() const { return fieldOfViewWidth; }
    int FieldOfViewHeight() const { return fieldOfViewHeight; }
    bool Inch() const { return inch; }

    // A length in mm and an area in mm² as the graph shows them: in tenths of an inch and square tenths of an
    // inch in inch mode.
    double ShownLength(double mm) const;
    double ShownArea(double squareMm) const;
    // The y range the graph is drawn over: the data range, opened up when it is empty so nothing divides by zero.
    double PlotYMin() const;
    double PlotYMax() const;
    // The value of x tick i of a line scan (a length, in tenths of an inch in inch mode).
    double LineScanXLabel(int i) const;
    // Every how many bins a histogram's x axis has a tick.
    int HistogramXTickStep() const;
    // The value of y tick j (a histogram's area in square tenths of an inch in inch mode).
    double YLabel(int j) const;
    // The value class of bin k of a histogram: the direction or magnitude its left edge stands for.
    double ValueClass(int k) const { return k * xStep + xMin; }
    // The area of bin k of a histogram in mm²: its pixels' area, as its bar shows it.
    double BinArea(int k) const;

private:
    void ApplyGraphData(const GraphData &data);
    // Whether every range, label end, statistic and area the graph shows is a finite number.
    bool AllFinite() const;
    void ApplyLineScanData(double receivedYMax);
    void ApplyHistogramData();
    void ApplyDirectionStatistics();
    void ApplyMagnitudeStatistics();
    void ApplyMagnitudeLineScanTexts();
    void ApplyMagnitudeHistogramTexts();
    // A title that names no length unit.
    void SetTitle(const QString &text);
    // The line scan's x caption, the length unit.
    void ApplyLengthCaption();
    // A histogram's y decimals, which suit its largest area as the labels show it.
    void ApplyAreaDecimals();
    // A histogram has no more x ticks than bins.
    void HoldXTicksToBins();
    // The area of a magnitude histogram from the bin of the limit index on, and the limit's value; 0 for every
    // other graph.
    void ComputeAreaOverLimit();
    // xMin / xStep, the magnitude index of the first bin (0 when the step is not usable).
    double FirstBinIndex() const;
    // The same as the whole index it stands for.
    double FirstIndex() const;
    // The plot-normalised position just inside the left edge of the bin of magnitude index `index`; needs values.
    int MarkerInsideBin(int index) const;

    quint64 revision = 0;
    int kind = GraphHistogram;
    int type = ImageDirection;
    bool inch = false;
    // The title in each length unit; they differ where it names the unit.
    QString mmTitle;
    QString inchTitle;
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
    // A line-scan sample above the range the record arrived with has no value.
    double receivedLimit = 0;
    double histogramPixels = 0;
    double histogramMean = -1;
    double histogramDeviation = -1;
    double limitValue = -1;
    // Whether limitValue was set by SetLimitValue rather than taken from the limit index.
    bool limitValueGiven = false;
    double areaOverLimit = 0;
    int yDecimals = 0;
    int xDecimals = 0;
    int xTickCount = 18;
    int yTickCount = 10;
    int pointerX = 0;
    int pointerY = 0;
    int limitPointerX = 10000;
    int limitPointerY = 0;
    int fieldOfViewWidth = 35;
    int fieldOfViewHeight = 28;
};
