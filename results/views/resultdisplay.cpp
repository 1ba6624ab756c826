#include "results/views/resultdisplay.h"

#include "app/logarchiver.h"
#include "app/settings.h"
#include "app/trace.h"
#include "results/greytable.h"
#include "results/resultpalettes.h"
#include "results/userpalettefile.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------------------------------------------
// Arithmetic of the view

namespace resultview
{

namespace
{

// Source index per shown column (or row); -1 where the shown pixel lies outside the zoomed image.
std::vector<int> axisTable(int sourceLength, int zoomedLength, int offset, int shownLength)
{
    std::vector<int> table(size_t(qMax(0, shownLength)), -1);
    for (int i = 0; i < shownLength; ++i)
        table[size_t(i)] = shownSourceIndex(qint64(offset) + i, sourceLength, zoomedLength);
    return table;
}

template <typename Pixel>
void copyRows(const QImage &source, QImage &target, const std::vector<int> &columns, const std::vector<int> &rows)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        auto *out = reinterpret_cast<Pixel *>(target.scanLine(int(r)));
        if (rows[r] < 0) {
            std::memset(out, 0, columns.size() * sizeof(Pixel));
            continue;
        }
        const auto *in = reinterpret_cast<const Pixel *>(source.constScanLine(rows[r]));
        for (size_t c = 0; c < columns.size(); ++c)
            out[c] = columns[c] < 0 ? Pixel(0) : in[columns[c]];
    }
}

} // namespace

QImage renderVisible(const QImage &source, QSize zoomed, QPoint offset, QSize shown)
{
    if (source.isNull() || shown.isEmpty())
        return QImage();
    const bool indexed = source.depth() == 8;
    const QImage &input = (indexed || source.depth() == 32) ? source : source.convertToFormat(QImage::Format_ARGB32);
    QImage target(shown, input.format());
    if (indexed)
        target.setColorTable(input.colorTable());
    const std::vector<int> columns = axisTable(input.width(), zoomed.width(), offset.x(), shown.width());
    const std::vector<int> rows = axisTable(input.height(), zoomed.height(), offset.y(), shown.height());
    if (indexed)
        copyRows<uchar>(input, target, columns, rows);
    else
        copyRows<quint32>(input, target, columns, rows);
    return target;
}

namespace
{

// What a view without a picture shows: a neutral grey of its own, whatever the window around it.
const QColor emptyViewColour(0x60, 0x60, 0x60);

// The whole coordinate toward zero, held within the coordinate limit.
int saturated(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, -double(coordinateLimit), double(coordinateLimit)));
}

double toLogical(double pos, double pan, int displayWidth)
{
    return displayWidth > 0 ? (pos + pan) * logicalWidth / displayWidth : 0.0;
}

} // namespace

int logicalToWidget(int logical, int displayWidth, double pan)
{
    return saturated(double(logical) * displayWidth / logicalWidth - pan);
}

int widgetToLogicalRounded(double pos, double pan, int displayWidth)
{
    const double v = toLogical(pos, pan, displayWidth);
    return saturated(v > 0 ? v + 0.5 : v - 0.5);
}

int widgetToLogicalTruncated(double pos, double pan, int displayWidth)
{
    return saturated(toLogical(pos, pan, displayWidth));
}

double polDirAngleOfDrag(QPoint start, QPoint end)
{
    if (start == end)
        return 0.0;
    double angle = std::atan2(double(end.y() - start.y()), double(end.x() - start.x())) + M_PI / 2.0;
    while (angle > M_PI)
        angle -= M_PI;
    while (angle < 0.0)
        angle += M_PI;
    return angle;
}

Corner cornerAt(const QRect &selection, QPoint p)
{
    const qint64 x1 = selection.left(), y1 = selection.top(), x2 = selection.right(), y2 = selection.bottom();
    const auto inSquare = [p](qint64 left, qint64 top) {
        return p.x() >= left && p.x() <= left + 29 && p.y() >= top && p.y() <= top + 29;
    };
    if (inSquare(x2, y2))
        return BottomRight;
    if (inSquare(x1 - 30, y1 - 30))
        return TopLeft;
    if (inSquare(x1 - 30, y2))
        return BottomLeft;
    if (inSquare(x2, y1 - 30))
        return TopRight;
    return NoCorner;
}

} // namespace resultview

using namespace resultview;

// ---------------------------------------------------------------------------------------------------------------
// Construction, palettes

ResultDisplay::ResultDisplay(QWidget *parent, const char *name) : QWidget(parent)
{
    TRACE_CLASS_CONSTRUCTOR("ResultDisplay");
    setObjectName(QString::fromLatin1(name));
    // The shown image covers the whole widget: no background erase before a repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    paletteImage = QImage(10, 10, QImage::Format_Indexed8);
    paletteImage.setColorTable(greyColorTable());
    paletteImage.fill(0);
    displayWidth = width();
    SetPaletteMode(0);
}

ResultDisplay::~ResultDisplay()
{
    TRACE_CLASS_DESTRUCTOR("ResultDisplay");
}

void ResultDisplay::SetPalette(int id)
{
    paletteId = id;
    const auto palette = resultpalettes::builtInPalette(id);
    if (!palette)
        return;
    for (int i = 0; i < 256; ++i)
        paletteImage.setColor(i, palette->colors[i]);
    outlineColor = QColor::fromRgb(palette->outlineColor);
    markColor = QColor::fromRgb(palette->markColor);
}

void ResultDisplay::LoadUserPalette(const QString &name)
{
    outlineColor = Qt::white;
    markColor = Qt::white;
    userPaletteName = name;
    const QList<QRgb> colours = UserPaletteFile::ReadColours(UserPaletteFile::PathOfName(name));
    for (int i = 0; i < 256 && i < colours.size(); ++i)
        paletteImage.setColor(i, colours[i]);
}

void ResultDisplay::SetPaletteMode(int mode)
{
    paletteMode = mode;
    update();
}

void ResultDisplay::ApplyPalette()
{
    if (paletteMode == 2)
        LoadUserPalette(userPaletteName);
    if (sourceImage.isNull() || sourceImage.format() != QImage::Format_Indexed8)
        return;
    sourceImage.setColorCount(256);
    for (int i = 0; i < 256; ++i) {
        const int from =
            (paletteMode == 1 && i <= 180) ? resultpalettes::directionEntry(i, referenceMode, polDirAngle) : i;
        sourceImage.setColor(i, paletteImage.color(from));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Image, overlays, zoom and pan

bool ResultDisplay::SetImage(const QImage &image)
{
    logArchiver().Log(DEBUG_3, QStringLiteral("imagedispaly"));
    if (image.isNull()) {
        // No result of this kind: the earlier picture must not stay on screen as if it were this one.
        sourceImage = QImage();
        shownImage = QImage();
        update();
        return false;
    }
    sourceImage = image;
    ApplyPalette();
    // Only the size of the shown part matters here: Rescale renders it right away.
    shownImage = QImage(shownSize(sourceImage.size(), width()), sourceImage.format());
    Rescale(1.0, 0, 0);
    update();
    return true;
}

void ResultDisplay::ClearImage()
{
    if (!sourceImage.isNull())
        sourceImage.fill(0);
    if (!shownImage.isNull())
        shownImage.fill(0);
}

void ResultDisplay::SetPointer(int x, int y)
{
    pointerX = x;
    pointerY = y;
    // Only the old and the new cross: the picture under them comes from the backdrop.
    update(paintedPointer);
    update(pointerOnWidget());
}

void ResultDisplay::SetLine(int x1, int y1, int x2, int y2, int width)
{
    lineX1 = x1;
    lineY1 = y1;
    lineX2 = x2;
    lineY2 = y2;
    lineWidth = width;
    updateMarks();
}

void ResultDisplay::SetLineWidth(int width)
{
    lineWidth = width;
    updateMarks();
}

void ResultDisplay::SetRect(int x1, int y1, int x2, int y2)
{
    selection = QRect(QPoint(x1, y1), QPoint(x2, y2));
    updateMarks();
}

void ResultDisplay::updateMarks()
{
    update(movedMarksRegion(backdropBuiltMarks, backdropMarks()));
}

void ResultDisplay::SetDisplayWidth(int width)
{
    displayWidth = width;
}

int ResultDisplay::zoomedHeight() const
{
    return scaledHeight(sourceImage.size(), displayWidth);
}

void ResultDisplay::Rescale(double zoom, int x, int y)
{
    if (shownImage.isNull() || sourceImage.isNull())
        return;
    setFixedSize(shownImage.width(), viewHeight(sourceImage.size(), shownImage.width()));
    const QSize zoomed(displayWidth, zoomedHeight());
    panX = clampPan(panAfterZoom(panX, x, zoom), shownImage.width(), zoomed.width());
    panY = clampPan(panAfterZoom(panY, y, zoom), shownImage.height(), zoomed.height());
    shownImage = renderVisible(sourceImage, zoomed, QPoint(int(panX), int(panY)), shownImage.size());
    renderedWidth = displayWidth;
    renderedPanX = panX;
    renderedPanY = panY;
    update();
}

void ResultDisplay::Zoom(double factor, int x, int y)
{
    const ZoomStep step = zoomStep(displayWidth, width(), factor);
    displayWidth = step.displayWidth;
    // Without a point the zoom keeps the middle of the shown part in place: that point in zoomed-image pixels
    // lies the pan beyond the middle of the widget (to the nearest pixel, so no step leans one way).
    if (x < 0)
        x = saturated(panX + shownImage.width() * 0.5 + 0.5);
    if (y < 0)
        y = saturated(panY + shownImage.height() * 0.5 + 0.5);
    emit signalResize(displayWidth, step.factor, x, y);
}

void ResultDisplay::Pan(double dx, double dy)
{
    panX -= dx;
    panY -= dy;
    Rescale(1.0, 0, 0);
}

void ResultDisplay::SetPanX(double x)
{
    panX = x;
    Rescale(1.0, 0, 0);
}

void ResultDisplay::SetPanY(double y)
{
    panY = y;
    Rescale(1.0, 0, 0);
}

void ResultDisplay::SetView(int width, double x, double y)
{
    if (width == renderedWidth && x == renderedPanX && y == renderedPanY && width == displayWidth && x == panX &&
        y == panY)
        return;
    displayWidth = width;
    panX = x;
    panY = y;
    Rescale(1.0, 0, 0);
}

void ResultDisplay::SetFieldOfView(int widthMm, int heightMm)
{
    fieldOfViewWidth = widthMm;
    fieldOfViewHeight = heightMm;
    update();
}

void ResultDisplay::SetMeasurementView(bool on)
{
    measurementView = on;
    update();
}

void ResultDisplay::SetShowMeasuringLine(bool on)
{
    showMeasuringLine = on;
    update();
}

void ResultDisplay::SetGridVisible(bool visible)
{
    gridVisible = visible;
    update();
}

void ResultDisplay::SetPanMode(bool on)
{
    panMode = on;
}

void ResultDisplay::SetPolDirAngle(double radians)
{
    polDirAngle = radians;
    ApplyPalette();
    Rescale(1.0, 0, 0);
}

void ResultDisplay::SetReferenceMode(int mode)
{
    if (mode == referenceMode)
        return;
    referenceMode = mode;
    ApplyPalette();
    Rescale(1.0, 0, 0);
}

void ResultDisplay::slotResize(int displaywidth, double zoom, int x, int y)
{
    Q_UNUSED(displaywidth)
    Rescale(zoom, x, y);
}

void ResultDisplay::ClearSelection()
{
    SetRect(0, 0, -1, -1);
    emit signalRightButtonReleased(selection);
    lineStart = QPoint(0, 0);
    lineEnd = QPoint(0, 0);
    SetLine(0, 0, 0, 0, lineWidth);
    emit signalMidButtonReleased(lineStart, lineEnd);
}

// ---------------------------------------------------------------------------------------------------------------
// Mouse, wheel and keys

QPoint ResultDisplay::logicalRounded(const QPointF &pos) const
{
    return {widgetToLogicalRounded(pos.x(), panX, displayWidth), widgetToLogicalRounded(pos.y(), panY, displayWidth)};
}

QPoint ResultDisplay::logicalTruncated(const QPointF &pos) const
{
    return {widgetToLogicalTruncated(pos.x(), panX, displayWidth),
            widgetToLogicalTruncated(pos.y(), panY, displayWidth)};
}

QPoint ResultDisplay::pointerAt(const QPointF &pos) const
{
    const QPoint near = logicalTruncated(pos);
    const QSize source = sourceImage.size();
    if (source.isEmpty() || shownImage.isNull() || renderedWidth <= 0)
        return near;
    // The zoomed-picture pixel drawn under the pointer: the shown image starts at the whole pans it was rendered
    // with.
    const auto zoomedAt = [](double p, double pan) { return qint64(std::floor(p)) + qint64(pan); };
    const int column = shownSourceIndex(zoomedAt(pos.x(), renderedPanX), source.width(), renderedWidth);
    const int row =
        shownSourceIndex(zoomedAt(pos.y(), renderedPanY), source.height(), scaledHeight(source, renderedWidth));
    // Logical units run at the width's scale down the picture too.
    return {column < 0 ? near.x() : logicalSpanOfPixel(column, source.width()).nearest(near.x()),
            row < 0 ? near.y() : logicalSpanOfPixel(row, source.width()).nearest(near.y())};
}

void ResultDisplay::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = logicalRounded(event->position());
    switch (event->button()) {
    case Qt::LeftButton:
        pressLeft(event, p);
        break;
    case Qt::RightButton:
        rectDrag = true;
        rectStart = p;
        break;
    case Qt::MiddleButton:
        if (midButtonLineEnabled) {
            lineDrag = true;
            lineStart = p;
        }
        break;
    default:
        break;
    }
}

void ResultDisplay::pressLeft(QMouseEvent *event, QPoint p)
{
    if (event->modifiers() & Qt::ControlModifier) {
        polDirDrag = true;
        polDirStart = p;
        polDirEnd = p;
    } else if (panMode) {
        // Pan mode first: zoomed in, the rectangle may cover the whole view with its edges out of sight, and a
        // drag meant to pan would move it, changing the histograms with nothing on screen to show why.
        panDrag = true;
        panPress = event->position().toPoint();
        panLast = panPress;
    } else if (selection.contains(p)) {
        rectMove = true;
        rectMoveLast = p;
    } else if (const Corner corner = cornerAt(selection, p); corner != NoCorner) {
        resizeCorner = corner;
    } else {
        pointerDrag = true;
        const QPoint at = pointerAt(event->position());
        emit signalPointer(at.x(), at.y());
    }
}

void ResultDisplay::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = logicalRounded(event->position());
    switch (event->button()) {
    case Qt::RightButton:
        if (rectDrag) {
            rectDrag = false;
            rectEnd = p;
            if (rectEnd == rectStart)
                SetRect(0, 0, -1, -1);
            else
                SetRect(qMin(rectStart.x(), p.x()), qMin(rectStart.y(), p.y()), qMax(rectStart.x(), p.x()),
                        qMax(rectStart.y(), p.y()));
            emit signalRightButtonReleased(selection);
        }
        break;
    case Qt::LeftButton:
        releaseLeft(event, p);
        break;
    case Qt::MiddleButton:
        if (midButtonLineEnabled && lineDrag) {
            lineDrag = false;
            lineEnd = p;
            if (lineEnd == lineStart)
                lineStart = lineEnd = QPoint(0, 0);
            SetLine(lineStart.x(), lineStart.y(), lineEnd.x(), lineEnd.y(), lineWidth);
            emit signalMidButtonReleased(lineStart, lineEnd);
        }
        break;
    default:
        break;
    }
}

void ResultDisplay::releaseLeft(QMouseEvent *event, QPoint p)
{
    if (panDrag) {
        panDrag = false;
        panRelease = panLast;
        emit signalPanned(double(panRelease.x() - panPress.x()), double(panRelease.y() - panPress.y()));
    }
    if (rectMove) {
        SetRect(selection.left(), selection.top(), selection.right(), selection.bottom());
        emit signalRightButtonReleased(selection);
    }
    if (resizeCorner == NoCorner) {
        emit signalLeftButtonReleased(this, event);
    } else {
        SetRect(selection.left(), selection.top(), selection.right(), selection.bottom());
        emit signalRightButtonReleased(selection);
    }
    rectMove = false;
    pointerDrag = false;
    resizeCorner = NoCorner;
    if (polDirDrag) {
        polDirDrag = false;
        polDirEnd = p;
        polDirAngle = polDirAngleOfDrag(polDirStart, polDirEnd);
        emit signalPolDirChanged(polDirAngle);
        update();
    }
}

void ResultDisplay::mouseDoubleClickEvent(QMouseEvent *event)
{
    // In pan mode a press only pans: the double click still opens the enlarged view, but leaves the pointer and
    // its read-out where they were.
    if (!panMode) {
        const QPoint p = pointerAt(event->position());
        emit signalPointer(p.x(), p.y());
    }
    emit signalDoubleClick(this, event);
}

void ResultDisplay::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = logicalTruncated(event->position());
    if (!moveDrag(event, p))
        updateCursor(p);
}

// Moves whichever drag is under way, in the order line, rectangle, pointer, rectangle move, corner resize, pan,
// polariser direction; false when none is.
bool ResultDisplay::moveDrag(QMouseEvent *event, QPoint p)
{
    if (lineDrag) {
        SetLine(lineStart.x(), lineStart.y(), p.x(), p.y(), lineWidth);
    } else if (rectDrag) {
        SetRect(qMin(rectStart.x(), p.x()), qMin(rectStart.y(), p.y()), qMax(rectStart.x(), p.x()),
                qMax(rectStart.y(), p.y()));
    } else if (pointerDrag) {
        const QPoint at = pointerAt(event->position());
        SetPointer(at.x(), at.y());
        emit signalPointer(at.x(), at.y());
    } else if (rectMove) {
        const QRect moved = selection.translated(p - rectMoveLast);
        rectMoveLast = p;
        SetRect(moved.left(), moved.top(), moved.right(), moved.bottom());
    } else if (resizeCorner != NoCorner) {
        const int x1 = selection.left(), y1 = selection.top(), x2 = selection.right(), y2 = selection.bottom();
        QPoint kept;
        switch (resizeCorner) {
        case BottomLeft:
            kept = QPoint(x2, y1);
            break;
        case TopLeft:
            kept = QPoint(x2, y2);
            break;
        case BottomRight:
            kept = QPoint(x1, y1);
            break;
        default:
            kept = QPoint(x1, y2);
            break;
        }
        SetRect(qMin(kept.x(), p.x()), qMin(kept.y(), p.y()), qMax(kept.x(), p.x()), qMax(kept.y(), p.y()));
    } else if (panDrag) {
        const QPoint pos = event->position().toPoint();
        const QPoint delta = pos - panLast;
        panLast = pos;
        Pan(delta.x(), delta.y());
    } else if (polDirDrag) {
        polDirEnd = p;
        update();
    } else {
        return false;
    }
    return true;
}

void ResultDisplay::updateCursor(QPoint p)
{
    if (panMode) {
        setCursor(Qt::SizeAllCursor); // a left press anywhere pans
        return;
    }
    if (selection.contains(p)) {
        setCursor(Qt::PointingHandCursor);
        return;
    }
    switch (cornerAt(selection, p)) {
    case BottomRight:
    case TopLeft:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case BottomLeft:
    case TopRight:
        setCursor(Qt::SizeBDiagCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void ResultDisplay::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (measurementView || delta == 0) {
        event->ignore();
        return;
    }
    const double factor = delta < 0 ? 0.95 : 1.0 / 0.95;
    const QPointF pos = event->position();
    Zoom(factor, saturated(pos.x() + panX), saturated(pos.y() + panY));
}

void ResultDisplay::keyPressEvent(QKeyEvent *event)
{
    // The pointer in zoomed-image pixels.
    const int x = logicalToWidget(pointerX, displayWidth, 0.0);
    const int y = logicalToWidget(pointerY, displayWidth, 0.0);
    switch (event->key()) {
    case Qt::Key_Plus:
        Zoom(1.0 / 0.95, x, y);
        break;
    case Qt::Key_Minus:
        Zoom(0.95, x, y);
        break;
    case Qt::Key_O:
        Zoom(-1, -1, -1);
        break;
    case Qt::Key_Escape:
        // Only the enlarged copy, a window of its own, closes; a view embedded in the main form would be gone
        // for the rest of the session.
        if (isWindow())
            close();
        break;
    default:
        break;
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------------------------------
// Painting

bool ResultDisplay::BackdropView::operator==(const BackdropView &o) const
{
    return picture == o.picture && size == o.size && pixelRatio == o.pixelRatio && displayWidth == o.displayWidth &&
           panX == o.panX && panY == o.panY && grid == o.grid && fieldOfViewWidth == o.fieldOfViewWidth &&
           fieldOfViewHeight == o.fieldOfViewHeight && inch == o.inch && outline == o.outline && mark == o.mark &&
           caption == o.caption && measurementView == o.measurementView;
}

bool ResultDisplay::BackdropMarks::operator==(const BackdropMarks &o) const
{
    return line == o.line && lineWidth == o.lineWidth && selection == o.selection;
}

ResultDisplay::BackdropView ResultDisplay::backdropView() const
{
    BackdropView v;
    // The cache key changes with every change of the pixels or the colour table, pan and zoom included.
    v.picture = shownImage.cacheKey();
    v.size = size();
    v.pixelRatio = devicePixelRatioF();
    v.displayWidth = displayWidth;
    v.panX = panX;
    v.panY = panY;
    v.grid = gridVisible;
    v.fieldOfViewWidth = fieldOfViewWidth;
    v.fieldOfViewHeight = fieldOfViewHeight;
    v.inch = settings().GetInch();
    v.outline = outlineColor.rgba();
    v.mark = markColor.rgba();
    v.caption = caption;
    v.measurementView = measurementView;
    return v;
}

ResultDisplay::BackdropMarks ResultDisplay::backdropMarks() const
{
    return {measuringLineOnWidget(), lineWidth, selectionOnWidget()};
}

namespace
{

// The pixels a measuring line may touch, square caps included.
QRect lineArea(const QLine &l, int width)
{
    const int reach = qAbs(width) / 2 + 2;
    return QRect(QPoint(qMin(l.x1(), l.x2()), qMin(l.y1(), l.y2())), QPoint(qMax(l.x1(), l.x2()), qMax(l.y1(), l.y2())))
        .adjusted(-reach, -reach, reach, reach);
}

// The pixels the outline of a rectangle drawn with a pen of 3 may touch; its inside stays.
QRegion outlineArea(const QRect &r)
{
    if (r.isEmpty())
        return {};
    const QRect outer = QRect(r.topLeft(), r.bottomRight() + QPoint(1, 1)).adjusted(-3, -3, 3, 3);
    const QRect inner = r.adjusted(3, 3, -3, -3);
    return inner.isEmpty() ? QRegion(outer) : QRegion(outer).subtracted(inner);
}

} // namespace

// Where the marks drawn as `before` and as `after` differ: the old and new places of whichever moved.
QRegion ResultDisplay::movedMarksRegion(const BackdropMarks &before, const BackdropMarks &after)
{
    QRegion region;
    if (before.line != after.line || before.lineWidth != after.lineWidth)
        region = QRegion(lineArea(before.line, before.lineWidth)).united(lineArea(after.line, after.lineWidth));
    if (before.selection != after.selection)
        region += outlineArea(before.selection).united(outlineArea(after.selection));
    return region;
}

// What has to be repainted so the widget shows the present state: the whole of it after a change of the picture
// or the view, else the places of moved marks, a moved cross and a moved direction line.
QRegion ResultDisplay::staleRegion(const BackdropView &view, const BackdropMarks &marks) const
{
    if (backdrop.isNull() || !(view == backdropBuiltView) || polDirLineOnWidget() != paintedPolDir)
        return QRegion(rect());
    QRegion stale = movedMarksRegion(backdropBuiltMarks, marks);
    const QRect pointer = pointerOnWidget();
    if (pointer != paintedPointer)
        stale += QRegion(paintedPointer).united(pointer);
    return stale;
}

void ResultDisplay::renderBackdrop(const BackdropView &view, const BackdropMarks &marks)
{
    backdropBuiltView = view;
    backdropBuiltMarks = marks;
    if (shownImage.isNull()) {
        // Nothing to show yet: a plain surface of the view's own, and no marks that would point into nothing.
        backdrop = QImage(size() * view.pixelRatio, QImage::Format_RGB32);
        backdrop.setDevicePixelRatio(view.pixelRatio);
        backdrop.fill(emptyViewColour);
        QPainter painter(&backdrop);
        painter.setPen(palette().color(foregroundRole()));
        painter.setFont(font());
        paintCaption(painter);
        return;
    }
    if (shownImage.size() == size() && view.pixelRatio == 1.0) {
        // The usual case: one conversion of the whole picture. Opaque colours need no blending at the blit.
        const bool opaque = !shownImage.hasAlphaChannel() && outlineColor.alpha() == 255 && markColor.alpha() == 255;
        backdrop = shownImage.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    } else {
        backdrop = QImage(size() * view.pixelRatio, QImage::Format_ARGB32_Premultiplied);
        backdrop.setDevicePixelRatio(view.pixelRatio);
        backdrop.fill(Qt::transparent);
    }
    QPainter painter(&backdrop);
    // The state a painter on the widget starts with.
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    if (shownImage.size() != size() || view.pixelRatio != 1.0) {
        const QRect inImage = rect().intersected(shownImage.rect());
        if (!inImage.isEmpty())
            painter.drawImage(inImage.topLeft(), shownImage, inImage);
        // Before the first image the widget may be larger than the shown picture, and a picture wider than the
        // view's shape leaves the view plain below it.
        for (const QRect &rest : QRegion(rect()).subtracted(QRegion(inImage)))
            painter.fillRect(rest, emptyViewColour);
    }
    paintCaption(painter);
    if (gridVisible)
        paintGrid(painter);
    paintMeasuringLine(painter);
    paintSelection(painter);
}

void ResultDisplay::paintEvent(QPaintEvent *event)
{
    const BackdropView view = backdropView();
    const BackdropMarks marks = backdropMarks();
    // State changed without a repaint (a palette set while the picture stays) is caught here.
    const QRegion missing = staleRegion(view, marks).subtracted(event->region());
    if (!missing.isEmpty())
        update(missing);
    if (backdrop.isNull() || !(view == backdropBuiltView) || !(marks == backdropBuiltMarks))
        renderBackdrop(view, marks);

    QPainter painter(this);
    const qreal ratio = backdrop.devicePixelRatio();
    for (const QRect &r : event->region())
        painter.drawImage(QRectF(r), backdrop, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    painter.setClipRegion(event->region());
    paintedPointer = pointerOnWidget();
    paintedPolDir = polDirLineOnWidget();
    if (shownImage.isNull())
        return;
    paintPointer(painter);
    if (!measurementView)
        paintPolDirLine(painter);
}

QLine ResultDisplay::measuringLineOnWidget() const
{
    const bool singlePoint = lineX1 == lineX2 && lineY1 == lineY2;
    if (measurementView && !(showMeasuringLine && !singlePoint))
        return {displayWidth / 2, 0, displayWidth / 2, height()};
    return {logicalToWidget(lineX1, displayWidth, panX), logicalToWidget(lineY1, displayWidth, panY),
            logicalToWidget(lineX2, displayWidth, panX), logicalToWidget(lineY2, displayWidth, panY)};
}

// The drawn rectangle; empty when it has no width or height on the screen.
QRect ResultDisplay::selectionOnWidget() const
{
    const double scale = double(displayWidth) / logicalWidth;
    const int left = logicalToWidget(selection.left(), displayWidth, panX);
    const int top = logicalToWidget(selection.top(), displayWidth, panY);
    // Corners may lie at opposite ends of the int range.
    const int w = saturated((double(selection.right()) - selection.left() + 1) * scale);
    const int h = saturated((double(selection.bottom()) - selection.top() + 1) * scale);
    if (w == 0 || h == 0)
        return {};
    return QRect(left, top, w, h).normalized();
}

// The cross's square, 10 pixels each way from its centre, and one more for the pen.
QRect ResultDisplay::pointerOnWidget() const
{
    const QPoint centre(logicalToWidget(pointerX, displayWidth, panX), logicalToWidget(pointerY, displayWidth, panY));
    return {centre - QPoint(11, 11), QSize(23, 23)};
}

QLine ResultDisplay::polDirLineOnWidget() const
{
    if (measurementView)
        return {};
    if (polDirDrag)
        return {logicalToWidget(polDirStart.x(), displayWidth, panX),
                logicalToWidget(polDirStart.y(), displayWidth, panY),
                logicalToWidget(polDirEnd.x(), displayWidth, panX), logicalToWidget(polDirEnd.y(), displayWidth, panY)};
    const double w = width(), h = height();
    const double s = std::sin(polDirAngle), c = std::cos(polDirAngle);
    return {saturated((0.5 + s) * w), saturated(h / 2 - c * w), saturated((0.5 - s) * w), saturated(h / 2 + c * w)};
}

void ResultDisplay::paintCaption(QPainter &painter) const
{
    if (caption.isEmpty())
        return;
    const int w = width(), h = height();
    QRect box = painter.boundingRect(QRect(QPoint(10, h - 10), QPoint(w - 1, h - 1)), 0, caption);
    box.translate(0, -int(0.9 * box.height()));
    painter.fillRect(box, Qt::cyan);
    painter.drawText(10, h - 10, caption);
}

void ResultDisplay::paintGrid(QPainter &painter) const
{
    if (fieldOfViewWidth <= 0)
        return;
    double step = double(displayWidth) / fieldOfViewWidth;
    if (settings().GetInch())
        step *= 2.54;
    if (step <= 0.0)
        return;
    painter.setPen(QPen(outlineColor, 1));
    const int w = shownImage.width(), h = shownImage.height();
    for (int k = 0; k * step <= w; ++k)
        painter.drawLine(int(k * step), 0, int(k * step), h);
    for (int k = 0; k * step <= h; ++k)
        painter.drawLine(0, int(k * step), w, int(k * step));
}

void ResultDisplay::paintMeasuringLine(QPainter &painter) const
{
    painter.setPen(QPen(markColor, lineWidth));
    painter.drawLine(measuringLineOnWidget());
}

void ResultDisplay::paintSelection(QPainter &painter) const
{
    const QRect shown = selectionOnWidget();
    if (shown.isEmpty())
        return;
    painter.setPen(QPen(markColor, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(shown);
}

void ResultDisplay::paintPointer(QPainter &painter) const
{
    const int px = logicalToWidget(pointerX, displayWidth, panX);
    const int py = logicalToWidget(pointerY, displayWidth, panY);
    painter.setPen(QPen(outlineColor, 1));
    for (int d : {-1, 1}) {
        painter.drawLine(px - 10, py + d, px + 10, py + d);
        painter.drawLine(px + d, py - 10, px + d, py + 10);
    }
    painter.setPen(QPen(markColor, 1));
    painter.drawLine(px - 10, py, px + 10, py);
    painter.drawLine(px, py - 10, px, py + 10);
}

void ResultDisplay::paintPolDirLine(QPainter &painter) const
{
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.drawLine(polDirLineOnWidget());
}
