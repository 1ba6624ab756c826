#pragma once

// The zoom and pan arithmetic of a result view, free of widgets: how wide a zoomed picture is shown, which part of
// it a view of a given widget width shows, and where the pan may lie. The result views paint by it, and the
// Result page keeps the views of its different widths in step by it.

#include "results/resulttypes.h"

#include <QSize>
#include <QtGlobal>

#include <climits>

namespace resultview
{

// Width of the logical coordinate system across the whole zoomed image.
constexpr int logicalWidth = LogicalWidth;
// The view never zooms to ten times its widget width or beyond.
constexpr int maxZoomTimesWidget = 10;

// A view is never taller than this many widget widths. Camera frames, upright ones included, are shown whole when
// fitted to the width; a picture of a taller shape (a strip one pixel wide, say) is shown from its top and the
// rest is reached by panning, as in a zoomed view. So a view holds at most two widths squared of pixels,
// whatever the shape of the picture.
constexpr int maxShownHeightPerWidth = 2;

// Height of an image of the given size scaled to `width` with its aspect kept (at most the int range).
int scaledHeight(QSize source, int width);
// The part of a picture of size `source` fitted to `widgetWidth` that a view shows, and so the view's size: the
// fitted picture, cut at maxShownHeightPerWidth widget widths.
QSize shownSize(QSize source, int widgetWidth);

// The height of a view of the given widget width showing a picture of size `source`: the shown part's, but never
// lower than a 4:3 frame fitted to the width. A picture of a wider shape (a measurement of one row, say) is shown
// from the view's top, plain below, and the view and the form around it keep their place.
int viewHeight(QSize source, int widgetWidth);

// Pan after a zoom by `zoom` that keeps the zoomed-image point `point` in place (zoom <= 0: back to 0).
double panAfterZoom(double pan, int point, double zoom);
// Pan clamped so the shown part stays inside the zoomed image: the far edge first, then never negative. A pan
// that is no number starts at 0.
double clampPan(double pan, int shownLength, int zoomedLength);

// The outcome of one zoom request: the new display width and the factor that is passed on.
struct ZoomStep {
    int displayWidth;
    double factor;
};

// Image pixels and logical units. A picture `imageWidth` pixels wide spans logicalWidth units across and, at the
// same scale, down. The pixel (column or row) at logical coordinate l is l * imageWidth / logicalWidth, truncated
// toward zero without rounding the fraction first; -1 (no pixel) where that does not fit an int or the picture
// has no width.
// Inline: every pointer read-out and every pixel of a line scan's mapping goes through it.
inline int imagePixel(int logical, int imageWidth)
{
    if (imageWidth <= 0)
        return -1;
    // Exact in integers: a unit that starts a pixel must give that pixel, not the one before it.
    const qint64 pixel = qint64(logical) * imageWidth / logicalWidth;
    return pixel >= INT_MIN && pixel <= INT_MAX ? int(pixel) : -1;
}
// The logical units whose pixel is `pixel` (>= 0): first to last. Where a pixel is narrower than a unit (pictures
// wider than logicalWidth) no unit has it, and first is the unit after it (first > last).
struct LogicalSpan {
    int first;
    int last;
    // The unit of the span nearest to `unit` (first where the span is empty).
    int nearest(int unit) const { return unit < first ? first : unit > last ? qMax(first, last) : unit; }
};
LogicalSpan logicalSpanOfPixel(int pixel, int imageWidth);

// Whether `logical` is the unit a pointer put on the last pixel of an axis of `length` pixels lands on where that
// pixel is narrower than a unit (its span is empty, its first unit the one after it): that unit reads the last
// pixel, since no pixel follows it.
inline bool isUnitAfterNarrowLastPixel(int logical, int imageWidth, int length)
{
    if (imageWidth <= logicalWidth || length <= 0 || imagePixel(logical, imageWidth) != length)
        return false;
    const LogicalSpan span = logicalSpanOfPixel(length - 1, imageWidth);
    return span.first > span.last && span.first == logical;
}

// The source pixel a view shows at index `zoomed` of an axis of `sourceLength` pixels scaled to `zoomedLength`:
// the pixel the middle of the zoomed pixel lies in, (zoomed + 1/2) * sourceLength / zoomedLength truncated, in
// exact arithmetic, so that however far the view is zoomed each image pixel is shown where the logical units of the
// marks put it. -1 outside the zoomed axis.
int shownSourceIndex(qint64 zoomed, int sourceLength, int zoomedLength);

// factor > 0 multiplies the display width while it stays below ten widget widths (else width kept, factor 1);
// factor <= 0 fits the widget width. The display width never falls below the widget width.
ZoomStep zoomStep(int displayWidth, int widgetWidth, double factor);

} // namespace resultview
