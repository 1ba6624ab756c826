#pragma once

// An 8-bit indexed image with the grey colour table, filled with one value: the form of a camera frame and of
// every result image.

#include <QImage>
#include <QList>

namespace fixtures
{

inline QImage greyImage(int w, int h, int fill = 0)
{
    QImage image(w, h, QImage::Format_Indexed8);
    QList<QRgb> grey(256);
    for (int i = 0; i < 256; ++i)
        grey[i] = qRgb(i, i, i);
    image.setColorTable(grey);
    image.fill(uint(fill));
    return image;
}

} // namespace fixtures
