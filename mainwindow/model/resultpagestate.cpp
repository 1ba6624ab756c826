/*
 * Keeps the values the result views share and works out the zoom and pan of both scales together.
 * A plain setter compares, stores and then emits, so a slot already reads the new value. The zoom
 * methods change a copy of both zooms with the const helpers and hand it to commit, the one place
 * that replaces the member. The pan limits come from each scale's geometry, so pans are not
 * limited until SetGeometry has given a widget width and a picture.
 */
#include "mainwindow/model/resultpagestate.h"

#include "mainwindow/model/readout.h"
#include "results/viewgeometry.h"

#include <algorithm>
#include <cmath>

namespace
{

// v × num / den in whole pixels, truncated toward zero; a scale without width scales nothing.
int scaled(int v, int num, int den)
{
    // The product is formed in 64 bits so that a large width times a widget width cannot overflow
    // before the division: 500 × 700 / 300 gives 1166.
    return den ? int(qint64(v) * num / den) : v;
}

ResultPageState::Frame otherFrame(ResultPageState::Frame frame)
{
    return frame == ResultPageState::ResultViews ? ResultPageState::Magnified : ResultPageState::ResultViews;
}

} // namespace

bool ResultPageState::Zoom::operator==(const Zoom &other) const
{
    // The pans are compared exactly, so even a fraction of a pixel counts as a change and is
    // announced.
    return displayWidth == other.displayWidth && panX == other.panX && panY == other.panY;
}

ResultPageState::ResultPageState(QObject *parent) : QObject(parent) {}

void ResultPageState::SetPointer(QPoint p)
{
    // This test also ends a loop: a slot that sets the same pointer back gets no second signal.
    if (p == pointer)
        return;
    pointer = p;
    emit signalPointerChanged(pointer);
}

bool ResultPageState::LineSet() const
{
    // One negative coordinate is enough to unset the line, which is how the initial ends of (-1,
    // -1) read as no line.
    return lineStart.x() >= 0 && lineStart.y() >= 0 && lineEnd.x() >= 0 && lineEnd.y() >= 0;
}

void ResultPageState::SetLine(QPoint start, QPoint end)
{
    if (start == lineStart && end == lineEnd)
        return;
    // Both ends are stored before the signal, so no slot sees a new start with an old end.
    lineStart = start;
    lineEnd = end;
    emit signalLineChanged(lineStart, lineEnd);
}

void ResultPageState::SetLineWidth(int width)
{
    if (width == lineWidth)
        return;
    lineWidth = width;
    emit signalLineWidthChanged(lineWidth);
}

bool ResultPageState::RectSet() const
{
    // The initial corners (0, 0) and (-1, -1) are inverted and so read as unset.
    return rect.left() <= rect.right() && rect.top() <= rect.bottom();
}

void ResultPageState::SetRect(const QRect &r)
{
    if (r == rect)
        return;
    rect = r;
    emit signalRectChanged(rect);
}

void ResultPageState::SetPolariserDirection(double radians)
{
    if (radians == polariserDirection)
        return;
    polariserDirection = radians;
    emit signalPolariserDirectionChanged(polariserDirection);
}

void ResultPageState::SetGridOn(bool on)
{
    if (on == gridOn)
        return;
    gridOn = on;
    emit signalGridChanged(gridOn);
}

void ResultPageState::SetPanMode(bool on)
{
    if (on == panMode)
        return;
    panMode = on;
    emit signalPanModeChanged(panMode);
}

void ResultPageState::SetMagnifiedType(int type)
{
    if (type == magnifiedType)
        return;
    magnifiedType = type;
    emit signalMagnifiedTypeChanged(magnifiedType);
}

QSize ResultPageState::FieldOfView() const
{
    // Derived on each call and never stored, so it cannot disagree with the objective zoom; a zoom
    // of 10 gives 35 x 28.
    return readout::fieldOfView(objectiveZoom);
}

void ResultPageState::SetObjectiveZoom(int zoom)
{
    if (zoom == objectiveZoom)
        return;
    objectiveZoom = zoom;
    emit signalObjectiveZoomChanged(objectiveZoom);
}

// ---- Zoom and pan

ResultPageState::Zoom ResultPageState::clamped(Frame frame, Zoom zoom) const
{
    const Geometry &g = geometry[frame];
    if (g.picture.isEmpty() || g.widgetWidth <= 0)
        return zoom;
    // Only the pans are limited here; the display width is returned as it came.
    const QSize shown = resultview::shownSize(g.picture, g.widgetWidth);
    zoom.panX = resultview::clampPan(zoom.panX, shown.width(), zoom.displayWidth);
    zoom.panY = resultview::clampPan(zoom.panY, shown.height(), resultview::scaledHeight(g.picture, zoom.displayWidth));
    return zoom;
}

ResultPageState::Zoom ResultPageState::rescaled(Frame frame, Zoom zoom, double factor, int x, int y) const
{
    // A view without a picture takes the new width and leaves its pans alone.
    const Geometry &g = geometry[frame];
    if (g.picture.isEmpty() || g.widgetWidth <= 0)
        return zoom;
    // The pans are moved first and limited last, since keeping the point in place can push them
    // outside the picture.
    zoom.panX = resultview::panAfterZoom(zoom.panX, x, factor);
    zoom.panY = resultview::panAfterZoom(zoom.panY, y, factor);
    return clamped(frame, zoom);
}

void ResultPageState::commit(const Zooms &next)
{
    // Both scales are replaced before the first signal, so a slot that reads the other scale finds
    // the matching new zoom. The old pair is kept to tell which scale changed.
    const Zooms before = zooms;
    zooms = next;
    for (Frame frame : {ResultViews, Magnified}) {
        if (zooms[frame] != before[frame])
            emit signalZoomChanged(frame);
    }
}

void ResultPageState::SetGeometry(Frame frame, int widgetWidth, QSize picture)
{
    // The geometry must be stored first, because clamped reads it.
    geometry[frame] = {widgetWidth, picture};
    Zooms next = zooms;
    next[frame] = clamped(frame, next[frame]);
    commit(next);
}

void ResultPageState::SetZoom(Frame frame, const Zoom &zoom)
{
    Zooms next = zooms;
    next[frame] = clamped(frame, zoom);
    commit(next);
}

ResultPageState::Zooms ResultPageState::zoomedFrom(Zooms start, Frame frame, int displayWidth, double factor, int x,
                                                   int y) const
{
    const Frame other = otherFrame(frame);
    const int from = geometry[frame].widgetWidth;
    const int to = geometry[other].widgetWidth;
    // The pans follow the width each frame really takes: widths are whole pixels, and pans scaled by the factor
    // asked for would move the point that stays by the rounding at every step.
    const auto takenFactor = [factor](int before, int after) {
        // With a width going from 700 to 1166 the factor is about 1.6657, not the 1.6667 asked
        // for. A factor of 0 or less is a request to fit and passes through unchanged.
        return factor > 0 && before > 0 ? double(after) / before : factor;
    };
    const int otherWidth = scaled(displayWidth, to, from);
    // Both factors must be taken before the display widths are overwritten below; afterwards old
    // and new width would be equal and the factor 1.
    const double frameFactor = takenFactor(start[frame].displayWidth, displayWidth);
    const double otherFactor = takenFactor(start[other].displayWidth, otherWidth);
    start[frame].displayWidth = displayWidth;
    start[frame] = rescaled(frame, start[frame], frameFactor, x, y);
    start[other].displayWidth = otherWidth;
    start[other] = rescaled(other, start[other], otherFactor, scaled(x, to, from), scaled(y, to, from));
    return start;
}

void ResultPageState::ZoomFrom(Frame frame, int displayWidth, double factor, int x, int y)
{
    commit(zoomedFrom(zooms, frame, displayWidth, factor, x, y));
}

void ResultPageState::PanFrom(Frame frame, double panX, double panY)
{
    const Frame other = otherFrame(frame);
    const int from = geometry[frame].widgetWidth;
    const double ratio = from ? double(geometry[other].widgetWidth) / from : 1.0;
    Zooms next = zooms;
    next[frame] = clamped(frame, {next[frame].displayWidth, panX, panY});
    // The other scale follows the offsets asked for, not the limited ones of the first scale, and
    // is then limited by its own picture.
    next[other] = clamped(other, {next[other].displayWidth, panX * ratio, panY * ratio});
    commit(next);
}

void ResultPageState::RestoreZoom(int displayWidth, int panX, int panY)
{
    // At least 1, so the bounds stay in order and the width positive even before any geometry is
    // set.
    const int widget = std::max(1, geometry[ResultViews].widgetWidth);
    const int width = std::clamp(displayWidth, widget, resultview::maxZoomTimesWidget * widget);
    // The pans go in as they are; the zoom by 1 brings them inside the picture at the new width.
    Zooms start = zooms;
    start[ResultViews].panX = std::clamp(panX, 0, width);
    start[ResultViews].panY = std::clamp(panY, 0, width);
    commit(zoomedFrom(start, ResultViews, width, 1.0, 0, 0));
}
