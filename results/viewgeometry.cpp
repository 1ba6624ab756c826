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
