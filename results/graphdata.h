#pragma once

// One graph (a line scan or an area histogram) as it travels from the result model to a graph widget, and
// from a graph widget to its enlarged copy. The stream form is a plain big-endian QDataStream record without
// header: int32 unit, seven doubles (xMin, xMax, yMin, yMax, xStep, areaPerPixel, total), int32 undetermined,
// int32 limitIndex, int32 count and count doubles: 72 + 8 x count bytes.

#include "results/resulttypes.h"

#include <QByteArray>
#include <QVector>

#include <algorithm>
#include <climits>
#include <cmath>

// The kinds of graph: the graph widgets' kind and the export files' kind use the same numbers.
enum GraphKind : int { GraphLineScan = 0, GraphHistogram = 10 };

// Truncation toward zero that stays defined for NaN (0) and for values beyond the int range (clamped): graph
// positions and sample positions are computed from arbitrary doubles.
inline int SaturatingTrunc(double v)
{
    return std::isnan(v) ? 0 : int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

struct GraphData {
    int unit = UnitStressMPa; // MagnitudeUnit of magnitude values (ignored for direction graphs)
    double xMin = 0;          // line scan: 0; histogram: value class of the first bin
    double xMax = 0;          // line scan: length in mm; histogram: value class of the last bin
    double yMin = 0;          // lower end of a line scan's value range; 0 in histograms
    double yMax = 0;          // a line-scan sample above it is not valid; 100 in histograms
    double xStep = 1;         // x units per value (bin width of a magnitude histogram)
    double areaPerPixel = 1;  // mm^2 per image pixel in histograms, 1 in line scans
    double total = 0;         // number of samples, or the rectangle's area in mm^2
    int undetermined = 0;     // histogram pixels without a valid value
    int limitIndex = 0;       // magnitude limit as a magnitude index
    QVector<double> values;   // samples along the line, or pixel counts per bin

    // The record in its stream form.
    QByteArray ToByteArray() const;
    // Reads a record. A null array, a truncated record, a count that does not fit the bytes present or a number
    // that is not finite gives false and leaves `out` untouched.
    static bool FromByteArray(const QByteArray &record, GraphData &out);
};
