#include "results/viewgeometry.h"

#include <QtGlobal>

#include <climits>
#include <cmath>

namespace resultview
{

int scaledHeight(QSize source, int width)
{
    if (source.width() <= 0 || width <= 0)
        return 0;
    const double height = double(source.height()) * width / source.width();
    return height < INT_MAX ? qMax(1, qRound(height)) : INT_MAX;
}

QSize shownSize(QSize source, int widgetWidth)
{
    const int width = qMax(0, widgetWidth);
    return {width, int(qMin<qint64>(scaledHeight(source, width), qint64(maxShownHeightPerWidth) * width))};
}

int viewHeight(QSize source, int widgetWidth)
{
    return qMax(shownSize(source, widgetWidth).height(), qMax(0, widgetWidth) * 3 / 4);
}

double panAfterZoom(double pan, int point, double zoom)
{
    if (zoom <= 0.0)
        return 0.0;
    return pan + point * (zoom - 1.0);
}

double clampPan(double pan, int shownLength, int zoomedLength)
{
    if (std::isnan(pan))
        pan = 0.0;
    // Far edge first, then zero: a zoomed image narrower than the widget shows from its left edge.
    if (pan + shownLength > zoomedLength)
        pan = zoomedLength - shownLength;
    if (pan < 0.0)
        pan = 0.0;
    return pan;
}

LogicalSpan logicalSpanOfPixel(int pixel, int imageWidth)
{
    if (imageWidth <= 0 || pixel < 0)
        return {0, -1};
    // The first unit l with l * imageWidth >= pixel * logicalWidth, and the last one before the next pixel's first.
    const auto firstOf = [imageWidth](qint64 p) { return (p * logicalWidth + imageWidth - 1) / imageWidth; };
    const qint64 first = firstOf(pixel);
    const qint64 last = firstOf(qint64(pixel) + 1) - 1;
    return {int(qMin<qint64>(first, INT_MAX)), int(qMin<qint64>(last, INT_MAX))};
}

int shownSourceIndex(qint64 zoomed, int sourceLength, int zoomedLength)
{
    if (zoomed < 0 || zoomed >= zoomedLength || sourceLength <= 0)
        return -1;
    // Both lengths below 2^31: the numerator stays below 2^64.
    return int((2 * quint64(zoomed) + 1) * quint64(sourceLength) / (2 * quint64(zoomedLength)));
}

ZoomStep zoomStep(int displayWidth, int widgetWidth, double factor)
{
    if (factor > 0.0) {
        if (double(maxZoomTimesWidget) * widgetWidth > displayWidth * factor)
            displayWidth = int(displayWidth * factor);
        else
            factor = 1.0;
    } else {
        displayWidth = widgetWidth;
    }
    return {qMax(displayWidth, widgetWidth), factor};
}

} // namespace resultview
