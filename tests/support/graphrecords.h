#pragma once

// Graph records as the result model sends them: a line scan and an area histogram, for the tests of the graph
// model and of the graph widget.

#include "results/graphdata.h"

#include <QByteArray>
#include <QVector>

namespace fixtures
{

// A line scan 35 mm long whose samples are valid up to yMax.
inline QByteArray lineScanRecord(const QVector<double> &samples, double yMin = 0, double yMax = 180, int unit = 0,
                                 double areaPerPixel = 1)
{
    GraphData data;
    data.unit = unit;
    data.areaPerPixel = areaPerPixel;
    data.xMax = 35;
    data.yMin = yMin;
    data.yMax = yMax;
    data.total = samples.size();
    data.values = samples;
    return data.ToByteArray();
}

// A histogram of a rectangle of 50 mm² whose first bin stands for xMin and each further one for xStep more.
inline QByteArray histogramRecord(const QVector<double> &counts, double xMin = 0, double xStep = 1,
                                  double areaPerPixel = 1, int limitIndex = 255, int unit = 0)
{
    GraphData data;
    data.unit = unit;
    data.xMin = xMin;
    data.xMax = xMin + xStep * (counts.size() - 1);
    data.yMax = 100;
    data.xStep = xStep;
    data.areaPerPixel = areaPerPixel;
    data.total = 50;
    data.limitIndex = limitIndex;
    data.values = counts;
    return data.ToByteArray();
}

} // namespace fixtures
