#pragma once

// Measurement-file fixtures built byte by byte, independently of the program's reader and writer:
// hand-assembled PNG files and the zlib block in the qCompress layout.

#include "tests/support/bigendian.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <zlib.h>

namespace fixtures
{

inline QByteArray chunk(const char *type, const QByteArray &data)
{
    BigEndian out;
    out.u32(quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.raw(typed);
    out.u32(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
    return out.bytes;
}

inline QByteArray zlibCompress(const QByteArray &raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(raw.constData()),
              uLong(raw.size()), Z_DEFAULT_COMPRESSION);
    out.resize(int(size));
    return out;
}

// The qCompress layout: big-endian uncompressed length, then the zlib stream.
inline QByteArray qCompressLayout(const QByteArray &raw)
{
    BigEndian out;
    out.u32(quint32(raw.size()));
    out.raw(zlibCompress(raw));
    return out.bytes;
}

// An 8-bit PNG: colour type 3 (palette, with a 256-entry table that is not the grey ramp) or 0 (grey).
inline QByteArray png(int width, int height, const QList<quint8> &pixels, bool palette)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    BigEndian header;
    header.u32(quint32(width)).u32(quint32(height));
    header.bytes.append(char(8)).append(char(palette ? 3 : 0)).append('\0').append('\0').append('\0');
    png += chunk("IHDR", header.bytes);
    if (palette) {
        QByteArray table;
        for (int i = 0; i < 256; ++i)
            table.append(char(i)).append(char(255 - i)).append(char((i * 7) & 0xFF));
        png += chunk("PLTE", table);
    }
    QByteArray rows;
    for (int y = 0; y < height; ++y) {
        rows.append('\0');
        for (int x = 0; x < width; ++x)
            rows.append(char(pixels[y * width + x]));
    }
    png += chunk("IDAT", zlibCompress(rows));
    png += chunk("IEND", QByteArray());
    return png;
}

} // namespace fixtures
