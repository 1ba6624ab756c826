#pragma once

// A small big-endian writer for fixtures built byte by byte, independently of the program's readers and
// writers: int32, uint32, IEEE doubles and QDataStream strings as Qt 3 streams wrote them.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace fixtures
{

class BigEndian
{
public:
    QByteArray bytes;

    BigEndian &i32(qint32 v)
    {
        char b[4];
        qToBigEndian(v, b);
        bytes.append(b, 4);
        return *this;
    }
    BigEndian &u32(quint32 v) { return i32(qint32(v)); }
    BigEndian &f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToBigEndian(bits, b);
        bytes.append(b, 8);
        return *this;
    }
    // A null string is 0xFFFFFFFF; otherwise the byte count and UTF-16BE.
    BigEndian &str(const QString &s)
    {
        if (s.isNull())
            return u32(0xFFFFFFFFu);
        u32(quint32(s.size() * 2));
        for (QChar c : s) {
            bytes.append(char(c.unicode() >> 8));
            bytes.append(char(c.unicode() & 0xFF));
        }
        return *this;
    }
    BigEndian &magic()
    {
        bytes.append(QByteArray("\x00\x00\x00\x08vindalo\x00", 12));
        return *this;
    }
    BigEndian &raw(const QByteArray &b)
    {
        bytes.append(b);
        return *this;
    }
};

} // namespace fixtures
