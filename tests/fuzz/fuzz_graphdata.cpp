// Graph records as a graph widget receives them: read, then shown and painted as each kind of graph, with the
// statistics, the pointer texts and the limit marker. A record the reader accepts holds only finite numbers:
// they become bar heights, means and axis labels. Whatever the graph shows has finite ranges, ticks and
// statistics, and its own record reads back.

#include "fuzzapplication.h"
#include "fuzzsupport.h"

#include "results/graphdata.h"
#include "results/views/graphdisplay.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{

bool allFinite(const GraphData &data)
{
    bool finite = std::isfinite(data.xMin) && std::isfinite(data.xMax) && std::isfinite(data.yMin) &&
                  std::isfinite(data.yMax) && std::isfinite(data.xStep) && std::isfinite(data.areaPerPixel) &&
                  std::isfinite(data.total);
    for (double v : data.values)
        finite = finite && std::isfinite(v);
    return finite;
}

void checkRecord(const QByteArray &record)
{
    GraphData data;
    data.unit = -7;
    if (GraphData::FromByteArray(record, data)) {
        FUZZ_CHECK(record.size() >= 72 + 8 * data.values.size());
        FUZZ_CHECK(allFinite(data));
    } else {
        FUZZ_CHECK(data.unit == -7 && data.values.isEmpty());
    }
}

bool finite(std::initializer_list<double> numbers)
{
    return std::all_of(numbers.begin(), numbers.end(), [](double v) { return std::isfinite(v); });
}

void checkShown(const GraphModel &m)
{
    FUZZ_CHECK(finite({m.XMin(), m.XMax(), m.YMin(), m.YMax(), m.PlotYMin(), m.PlotYMax(), m.LineScanMean(),
                       m.HistogramMean(), m.HistogramDeviation(), m.LimitValue(), m.AreaOverLimit()}));
    for (int i = 0; i <= m.XTickCount(); ++i)
        FUZZ_CHECK(std::isfinite(m.LineScanXLabel(i)));
    for (int j = 0; j <= m.YTickCount(); ++j)
        FUZZ_CHECK(std::isfinite(m.YLabel(j)));
    for (int k = 0; k < m.Values().size(); ++k)
        FUZZ_CHECK(finite({m.ValueClass(k), m.BinArea(k), m.AreaPerPixel() * m.Values()[k]}));
    GraphData readBack;
    FUZZ_CHECK(GraphData::FromByteArray(m.GetGraphData(), readBack));
}

void show(const QByteArray &record, int kind, int type)
{
    GraphDisplay graph;
    graph.resize(300, 200);
    graph.SetType(kind, type);
    graph.SetGraphData(record);
    graph.SetPointer(5000, 5000);
    graph.SetLimitPointer(5000, 0);
    checkShown(graph.Model());
    QImage picture(graph.size(), QImage::Format_ARGB32_Premultiplied);
    graph.render(&picture);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QByteArray record = fuzz::bytes(data, size);
    checkRecord(record);
    for (int kind : {int(GraphLineScan), int(GraphHistogram)}) {
        for (int type : {2, 4})
            show(record, kind, type);
    }
    return 0;
}
