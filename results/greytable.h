#pragma once

// The colour table of 8-bit result images as they are stored: pixel code i is grey level i. Header-only, so
// the measurement engine that writes such images shares it without linking the result model.

#include <QList>
#include <QRgb>

inline const QList<QRgb> &greyColorTable()
{
    static const QList<QRgb> table = [] {
        QList<QRgb> t(256);
        for (int i = 0; i < 256; ++i)
            t[i] = qRgb(i, i, i);
        return t;
    }();
    return table;
}
