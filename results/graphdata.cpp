/*
 * Writes a graph as a byte record and reads it back. Both directions pass through the fields in
 * the same order and with the same stream version, so a change to one needs the same change in the
 * other. Reading fills a local GraphData and moves it to the caller only after the last check.
 */
#include "results/graphdata.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{

// Four int32 and seven doubles: 4 x 4 + 7 x 8 = 72.
constexpr int fixedPartSize = 72;

} // namespace

QByteArray GraphData::ToByteArray() const
{
    QByteArray record;
    record.reserve(fixedPartSize + 8 * values.size());
    QDataStream stream(&record, QIODevice::WriteOnly);
    // A fixed version keeps the record's format independent of the Qt release in use.
    stream.setVersion(QDataStream::Qt_3_3);
    stream << qint32(unit) << xMin << xMax << yMin << yMax << xStep << areaPerPixel << total << qint32(undetermined)
           << qint32(limitIndex) << qint32(values.size());
    for (double v : values)
        stream << v;
    return record;
}

bool GraphData::FromByteArray(const QByteArray &record, GraphData &out)
{
    if (record.isNull() || record.size() < fixedPartSize)
        return false;
    QDataStream stream(record);
    stream.setVersion(QDataStream::Qt_3_3);
    GraphData data;
    qint32 readUnit = 0, readUndetermined = 0, readLimit = 0, count = 0;
    stream >> readUnit >> data.xMin >> data.xMax >> data.yMin >> data.yMax >> data.xStep >> data.areaPerPixel >>
        data.total >> readUndetermined >> readLimit >> count;
    // The count is trusted only as far as the bytes that follow can hold it.
    if (stream.status() != QDataStream::Ok || count < 0 || count > (record.size() - fixedPartSize) / 8)
        return false;
    data.unit = readUnit;
    data.undetermined = readUndetermined;
    data.limitIndex = readLimit;
    // Every number places something on a scale; one that is not finite has no place there.
    const auto finite = [](double v) { return std::isfinite(v); };
    const double fields[] = {data.xMin, data.xMax, data.yMin, data.yMax, data.xStep, data.areaPerPixel, data.total};
    if (!std::all_of(std::begin(fields), std::end(fields), finite))
        return false;
    // The count was checked before this allocation: 100 bytes hold at most (100 - 72) / 8 = 3
    // values, so a count of 4 has been refused. Surplus bytes are ignored.
    data.values.resize(count);
    for (double &v : data.values)
        stream >> v;
    if (!std::all_of(data.values.cbegin(), data.values.cend(), finite))
        return false;
    out = std::move(data);
    return true;
}
