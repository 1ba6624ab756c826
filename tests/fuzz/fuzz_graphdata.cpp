// Graph records as a graph widget receives them: read, then shown and painted as each kind of graph, with the
// statistics, the pointer texts and the limit marker. A record the reader accepts holds only finite numbers:
// they become bar heights, means and axis labels.

#include "fuzzapplication.h"
#include "fuzzsupport.h"

#include "results/graphdata.h"
#include "results/views/graphdisplay.h"

#include <QImage>

#include <cmath>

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

void show(const QByteArray &record, int kind, int type)
{
    GraphDisplay graph;
    graph.resize(300, 200);
    graph.SetType(kind, type);
    graph.SetGraphData(record);
    graph.SetPointer(5000, 5000);
    graph.SetLimitPointer(5000, 0);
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
