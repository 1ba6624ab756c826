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

// A PNG of zeros whose header declares any size, bit depth and colour type (a palette of 256 entries for type 3).
// The rows are deflated one at a time, so a picture of gigabytes once decoded costs its few compressed bytes here.
inline QByteArray zeroPng(quint32 width, quint32 height, int bitDepth, int colourType)
{
    static const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const qsizetype rowBytes = 1 + (qsizetype(width) * channels[colourType] * bitDepth + 7) / 8;
    const QByteArray row(rowBytes, '\0');
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    QByteArray idat;
    char out[65536];
    for (quint32 y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        z.avail_in = last ? 0 : uInt(rowBytes);
        do {
            z.next_out = reinterpret_cast<Bytef *>(out);
            z.avail_out = sizeof out;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(out, qsizetype(sizeof out - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    BigEndian header;
    header.u32(width).u32(height);
    header.bytes.append(char(bitDepth)).append(char(colourType)).append('\0').append('\0').append('\0');
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header.bytes);
    if (colourType == 3)
        png += chunk("PLTE", QByteArray(3 * 256, '\0'));
    return png + chunk("IDAT", idat) + chunk("IEND", QByteArray());
}

} // namespace fixtures
