#pragma once

// Measurement-file streams (the uncompressed content of a ".kvx", ".pdt" or ".roi") laid out byte by byte,
// independently of the program's reader and writer: the header, the six picture fields, the region block and the
// tail (date, field of view, objective zoom), in the order a file holds them. The polariser direction and the
// wavelength that may follow are plain doubles (f64). Wrap a stream with qCompressLayout to get a file's bytes.
//
//     MeasurementStream().pictures(pngs).region().tail().f64(0.5).f64(632.8).bytes   // a ".kvx"
//     MeasurementStream().region().tail().f64(0.5).bytes                              // a ".roi"

#include "tests/support/bigendian.h"
#include "tests/support/filefixtures.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace fixtures
{

// Pointer x, y, line start x, y, end x, y and the rectangle's left, top, right, bottom.
using Coordinates = QList<int>;

// The fields of the region block in stream order, with the values of an ordinary file.
struct RegionFields {
    Coordinates coordinates{10, 20, 1, 2, 3, 4, 5, 6, 7, 8};
    qint32 displayMode = 1;
    qint32 referenceMode = 2;
    qint32 intensityCutoff = 10;
    qint32 magnitudeCutoff = 12;
    qint32 thicknessWhole = 3; // 3.5 mm
    qint32 thicknessTenths = 5;
    qint32 thicknessFromImage = 0;
    qint32 limitIndex = 20;
    qint32 objectType = 1;
    qint32 directionPalette = 5;
    qint32 magnitudePalette = 0;
    qint32 intensityPalette = 1;
    QString userPalette = QStringLiteral("black");
    qint32 displayWidth = 214;
    qint32 panX = 12;
    qint32 panY = 3;
};

// The fields after the region: the measurement's date and time, its field of view and objective zoom.
struct TailFields {
    quint32 julianDay = 2454905; // 2009-03-14
    quint32 msecs = 43200005;    // 12:00:00.005
    qint32 fieldOfViewWidth = 35;
    qint32 fieldOfViewHeight = 28;
    qint32 objectiveZoom = 10;
};

// Six pictures of one size as the program writes them: palette PNGs at the even places, grey ones at the odd,
// place i holding the pixel codes codes(i). The places in `missing` stay empty (the null marker).
inline QList<QByteArray> alternatingPictures(int width, int height, const std::function<QList<quint8>(int)> &codes,
                                             const QList<int> &missing = {})
{
    QList<QByteArray> pngs;
    for (int i = 0; i < 6; ++i)
        pngs.append(missing.contains(i) ? QByteArray() : png(width, height, codes(i), i % 2 == 0));
    return pngs;
}

// A stream under construction; it starts with the magic and the version 1.5.13.
class MeasurementStream : public BigEndian
{
public:
    MeasurementStream() { magic().i32(1).i32(5).i32(13); }

    // One field per PNG file: the marker 1 and the file, or the marker 0 for an empty one.
    MeasurementStream &pictures(const QList<QByteArray> &pngs)
    {
        for (const QByteArray &p : pngs) {
            if (p.isEmpty())
                i32(0);
            else
                i32(1).raw(p);
        }
        return *this;
    }

    MeasurementStream &region(const RegionFields &r = {})
    {
        for (int c : r.coordinates)
            i32(c);
        i32(r.displayMode).i32(r.referenceMode).i32(r.intensityCutoff).i32(r.magnitudeCutoff);
        i32(r.thicknessWhole).i32(r.thicknessTenths).i32(r.thicknessFromImage);
        i32(r.limitIndex).i32(r.objectType);
        i32(r.directionPalette).i32(r.magnitudePalette).i32(r.intensityPalette).str(r.userPalette);
        i32(r.displayWidth).i32(r.panX).i32(r.panY);
        return *this;
    }

    MeasurementStream &tail(const TailFields &t = {})
    {
        u32(t.julianDay).u32(t.msecs);
        i32(t.fieldOfViewWidth).i32(t.fieldOfViewHeight).i32(t.objectiveZoom);
        return *this;
    }
};

} // namespace fixtures
