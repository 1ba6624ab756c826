#pragma once

// The zoom and pan arithmetic of a result view, free of widgets: how wide a zoomed picture is shown, which part of
// it a view of a given widget width shows, and where the pan may lie. The result views paint by it, and the
// Result page keeps the views of its different widths in step by it.

#include "results/resulttypes.h"

#include <QSize>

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
// factor > 0 multiplies the display width while it stays below ten widget widths (else width kept, factor 1);
// factor <= 0 fits the widget width. The display width never falls below the widget width.
ZoomStep zoomStep(int displayWidth, int widgetWidth, double factor);

} // namespace resultview
