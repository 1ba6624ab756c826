#pragma once

// PNG files laid out byte by byte for the picture reader's tests and the fuzz seeds: any bit depth, colour type and
// interlacing with chunks of one's choosing, and pixel data that goes on far beyond the rows its header declares,
// in few bytes.

#include "tests/support/bigendian.h"
#include "tests/support/filefixtures.h"

#include <QByteArray>
#include <QList>

#include <zlib.h>

namespace fixtures
{

// A picture's layout: its header's fields, one code a pixel (row by row), and the chunks around its data.
struct PngLayout {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colourType = 0;
    bool interlaced = false;
    QList<quint8> codes;
    QList<QByteArray> before; // whole chunks between the header and the data
    QList<QByteArray> after;  // whole chunks between the data and the end
    int dataChunks = 1;       // the compressed data split into this many chunks
};

// The filtered rows (filter 0) of one pass or of the whole picture, each code packed into bitDepth bits.
inline QByteArray packedRows(const PngLayout &l, int x0, int dx, int y0, int dy)
{
    QByteArray rows;
    for (int y = y0; y < l.height; y += dy) {
        if (x0 >= l.width)
            break;
        rows.append('\0');
        int bits = 0;
        int byte = 0;
        for (int x = x0; x < l.width; x += dx) {
            byte = (byte << l.bitDepth) | (l.codes[y * l.width + x] & ((1 << l.bitDepth) - 1));
            bits += l.bitDepth;
            if (bits == 8) {
                rows.append(char(byte));
                bits = byte = 0;
            }
        }
        if (bits > 0)
            rows.append(char(byte << (8 - bits)));
    }
    return rows;
}

inline QByteArray pngHeaderChunk(quint32 width, quint32 height, int bitDepth, int colourType, bool interlaced)
{
    BigEndian fields;
    fields.u32(width).u32(height);
    fields.bytes.append(char(bitDepth)).append(char(colourType)).append('\0').append('\0').append(char(interlaced));
    return chunk("IHDR", fields.bytes);
}

// A PNG file around the given zlib stream of its rows.
inline QByteArray pngAround(const PngLayout &l, const QByteArray &data)
{
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) +
                     pngHeaderChunk(quint32(l.width), quint32(l.height), l.bitDepth, l.colourType, l.interlaced);
    for (const QByteArray &c : l.before)
        png += c;
    const qsizetype piece = (data.size() + l.dataChunks - 1) / l.dataChunks;
    for (qsizetype at = 0; at < data.size(); at += piece)
        png += chunk("IDAT", data.mid(at, piece));
    for (const QByteArray &c : l.after)
        png += c;
    return png + chunk("IEND", QByteArray());
}

inline QByteArray encodedPng(const PngLayout &l)
{
    QByteArray rows;
    if (!l.interlaced) {
        rows = packedRows(l, 0, 1, 0, 1);
    } else {
        // Adam7: the first column, column step, first row and row step of each pass.
        static const int passes[7][4] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                                         {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};
        for (const auto &p : passes)
            rows += packedRows(l, p[0], p[1], p[2], p[3]);
    }
    return pngAround(l, zlibCompress(rows));
}

// The zlib stream of `rowBytes` zero bytes, the rows of a picture of zeros, followed by about `beyond` zero bytes
// more, in a few bytes per megabyte: each further megabyte is deflated on its own (a full flush), so its bytes are
// those of the one before. With `ended` false the stream stops after the last megabyte without its end.
inline QByteArray zerosBeyondTheRows(qint64 rowBytes, qint64 beyond, bool ended = true)
{
    constexpr qint64 megabyte = 1 << 20;
    const QByteArray zeros(megabyte, '\0');
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const auto deflated = [&](qint64 size, int flush) {
        QByteArray out(int(deflateBound(&z, uLong(size)) + 64), '\0');
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        z.avail_in = uInt(size);
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        out.resize(out.size() - qsizetype(z.avail_out));
        return out;
    };
    QByteArray stream;
    for (qint64 left = rowBytes; left > 0; left -= megabyte)
        stream += deflated(qMin(left, megabyte), Z_FULL_FLUSH);
    const QByteArray again = deflated(megabyte, Z_FULL_FLUSH);
    qint64 total = rowBytes;
    for (; total < rowBytes + beyond; total += megabyte)
        stream += again;
    if (ended) {
        stream += deflated(0, Z_FINISH);
        // The checksum of what the stream holds: Adler-32 of n zeros is n (mod 65521) above 1.
        qToBigEndian(quint32((total % 65521) << 16 | 1), stream.data() + stream.size() - 4);
    }
    deflateEnd(&z);
    return stream;
}

} // namespace fixtures
