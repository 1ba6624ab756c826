#pragma once

// The result view: one 8-bit result image (direction, magnitude, intensity, user-palette classes, or the live
// and measurement picture) shown through its palette, zoomed and panned, with the millimetre grid, the pointer
// cross, the measuring line of the line scan, the histogram rectangle and the polariser-direction line.
//
// Pointer, line and rectangle are kept in logical units: the whole zoomed image is 960 units wide whatever its
// pixel width, with the same scale vertically. Views shown side by side are kept in step from outside: a view
// reports a zoom (signalResize) and the end of a pan drag (signalPanned), and is then given the zoom and pan
// to show (SetView). A view without a picture shows a neutral grey and none of the marks.

#include "results/resulttypes.h"
#include "results/viewgeometry.h"

#include <QColor>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>

class QMouseEvent;

// The view's arithmetic, free of widgets: besides the zoom and pan of viewgeometry.h, the coordinate mapping and
// the nearest-neighbour render.
namespace resultview
{

// The part of `source` scaled to `zoomed` that starts at `offset` and has size `shown`, nearest neighbour: each
// zoomed pixel shows the source pixel of shownSourceIndex on each axis (Qt's fast scaling steps in 1/4096 of a
// pixel and drifts by whole pixels at a high zoom), and only the shown pixels are computed.
// Pixels outside the zoomed image are index 0 (transparent for 32-bit images). Indexed images keep their colour
// table; pictures of other formats are sampled with the same mapping.
QImage renderVisible(const QImage &source, QSize zoomed, QPoint offset, QSize shown);

// The coordinates a view computes, logical and widget, are held within +-coordinateLimit (a value that is no number
// reads as 0). The limit lies beyond every point of any picture a view shows (the foot of a one-pixel strip of
// 8192 rows, ten widths of a 6000-pixel view down, is about 4.9e8), and so far inside the int range that a
// rectangle, a line end or the cross around such a point still fits an int.
constexpr int coordinateLimit = 1 << 29;

// Logical unit to widget pixel: trunc(l * displayWidth / 960 - pan).
int logicalToWidget(int logical, int displayWidth, double pan);
// Widget pixel to logical unit, (pos + pan) * 960 / displayWidth, to the nearest unit with halves away from zero
// (the presses and releases that draw the line and the rectangle) ...
int widgetToLogicalRounded(double pos, double pan, int displayWidth);
// ... or truncated (the moves of those drags). The pointer is set within the pixel shown under the mouse instead.
int widgetToLogicalTruncated(double pos, double pan, int displayWidth);

// Polariser direction of a drag from start to end (y grows downward) in 0..pi: 0 for a vertical drag or a click,
// pi/2 for a horizontal drag.
double polDirAngleOfDrag(QPoint start, QPoint end);

// Corners of the histogram rectangle, numbered as the resize drag keeps them.
enum Corner { NoCorner = 0, BottomLeft = 1, TopLeft = 2, BottomRight = 3, TopRight = 4 };
// The corner whose 30 x 30 square just outside the rectangle (x1, y1, x2, y2) holds p, tested bottom-right,
// top-left, bottom-left, top-right. Squares reaching past the int range count as they lie.
Corner cornerAt(const QRect &selection, QPoint p);

} // namespace resultview

class ResultDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit ResultDisplay(QWidget *parent = nullptr, const char *name = nullptr);
    ~ResultDisplay() override;

    // Image. A null image clears the view (false); any other is shown fitted to the widget's width (true).
    bool SetImage(const QImage &image);
    void ClearImage();
    void SetPointer(int x, int y);
    void SetLine(int x1, int y1, int x2, int y2, int width);
    void SetLineWidth(int width);
    void SetRect(int x1, int y1, int x2, int y2);

    // Zoom and pan
    void SetDisplayWidth(int width);
    void Rescale(double zoom, int x, int y);
    // Zooms about the zoomed-image point (x, y); a negative coordinate stands for the middle of the shown part.
    void Zoom(double factor, int x, int y);
    void Pan(double dx, double dy);
    double PanX() const { return panX; }
    double PanY() const { return panY; }
    void SetPanX(double x);
    void SetPanY(double y);

    // Display settings
    void SetGridVisible(bool visible);
    // In pan mode a left drag pans wherever it starts, on the rectangle and its corners too, and a double click
    // leaves the pointer: only Ctrl (the polariser direction) and the right and middle buttons (the rectangle and
    // the line, drawn where the operator sees them) keep their meaning.
    void SetPanMode(bool on);
    void SetPolDirAngle(double radians);
    double PolDirAngle() const { return polDirAngle; }
    // The reference mode the direction colours are read out in (palette mode 1).
    void SetReferenceMode(int mode);
    int ReferenceMode() const { return referenceMode; }
    void ClearSelection();

    // Palettes
    void SetPalette(int id);
    void LoadUserPalette(const QString &name);
    void SetPaletteMode(int mode);
    void ApplyPalette();

    // The picture shown with the view's colours, the 256 colours of the current palette (built-in or user), the id
    // of the last built-in palette chosen and the name of the last user palette loaded.
    const QImage &SourceImage() const { return sourceImage; }
    const QImage &PaletteImage() const { return paletteImage; }
    int PaletteId() const { return paletteId; }
    const QString &UserPaletteName() const { return userPaletteName; }
    int DisplayWidth() const { return displayWidth; }
    // Shows the zoomed image at that display width from those pan offsets (clamped as every pan is); nothing is
    // rendered again when the view already shows exactly that.
    void SetView(int width, double x, double y);
    // Pointer, measuring line and histogram rectangle in logical units.
    int PointerX() const { return pointerX; }
    int PointerY() const { return pointerY; }
    QLine Line() const { return QLine(lineX1, lineY1, lineX2, lineY2); }
    QRect Selection() const { return selection; }
    // The imaged field in mm, which spaces the grid.
    void SetFieldOfView(int widthMm, int heightMm);
    int FieldOfViewWidth() const { return fieldOfViewWidth; }
    int FieldOfViewHeight() const { return fieldOfViewHeight; }
    // The middle button draws the measuring line of the line scan.
    void SetMidButtonLineEnabled(bool on) { midButtonLineEnabled = on; }
    bool MidButtonLineEnabled() const { return midButtonLineEnabled; }
    // The viewfinder's view: no wheel zoom, no polariser line, and the measuring line drawn down the middle unless
    // it is shown (showMeasuringLine) and is more than a point.
    void SetMeasurementView(bool on);
    bool MeasurementView() const { return measurementView; }
    void SetShowMeasuringLine(bool on);
    bool ShowMeasuringLine() const { return showMeasuringLine; }

    // Read-only state for the palette viewers, exports and checks.
    int PaletteMode() const { return paletteMode; }
    QColor OutlineColor() const { return outlineColor; }
    QColor MarkColor() const { return markColor; }
    int LineWidth() const { return lineWidth; }
    bool GridVisible() const { return gridVisible; }
    bool PanMode() const { return panMode; }
    // The crop of the zoomed source that fills the widget.
    const QImage &ShownImage() const { return shownImage; }

public slots:
    void slotResize(int displaywidth, double zoom, int x = 0, int y = 0);

signals:
    void signalSizeChanged();
    void signalLeftButtonReleased(ResultDisplay *view, QMouseEvent *event);
    void signalMidButtonReleased(QPoint start, QPoint end);
    void signalRightButtonReleased(QRect rect);
    void signalDoubleClick(ResultDisplay *view, QMouseEvent *event);
    void signalPointer(int x, int y);
    void signalResize(int displaywidth, double zoom, int x, int y);
    void signalPanned(double dx, double dy);
    void signalPolDirChanged(double angle);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint logicalRounded(const QPointF &pos) const;
    QPoint logicalTruncated(const QPointF &pos) const;
    // The pointer a press, a drag or a double click at `pos` sets: a logical point within the image pixel shown
    // under it, nearest to where the pointer lies.
    QPoint pointerAt(const QPointF &pos) const;
    int zoomedHeight() const;
    void pressLeft(QMouseEvent *event, QPoint p);
    void releaseLeft(QMouseEvent *event, QPoint p);
    bool moveDrag(QMouseEvent *event, QPoint p);
    void updateCursor(QPoint p);
    // What the backdrop is drawn from. A change of the view part repaints the whole widget; a change of the marks
    // only the places the old and the new marks cover.
    struct BackdropView {
        qint64 picture = 0;
        QSize size;
        qreal pixelRatio = 0;
        int displayWidth = 0;
        double panX = 0.0;
        double panY = 0.0;
        bool grid = false;
        int fieldOfViewWidth = 0;
        int fieldOfViewHeight = 0;
        bool inch = false;
        QRgb outline = 0;
        QRgb mark = 0;
        QString caption;
        bool measurementView = false;
        bool operator==(const BackdropView &other) const;
    };
    struct BackdropMarks {
        QLine line;
        int lineWidth = 0;
        QRect selection;
        bool operator==(const BackdropMarks &other) const;
    };
    BackdropView backdropView() const;
    BackdropMarks backdropMarks() const;
    static QRegion movedMarksRegion(const BackdropMarks &before, const BackdropMarks &after);
    void updateMarks();
    QRegion staleRegion(const BackdropView &view, const BackdropMarks &marks) const;
    void renderBackdrop(const BackdropView &view, const BackdropMarks &marks);
    QLine measuringLineOnWidget() const;
    QRect selectionOnWidget() const;
    QRect pointerOnWidget() const;
    QLine polDirLineOnWidget() const;

    void paintGrid(QPainter &painter) const;
    void paintMeasuringLine(QPainter &painter) const;
    void paintSelection(QPainter &painter) const;
    void paintPointer(QPainter &painter) const;
    void paintPolDirLine(QPainter &painter) const;
    void paintCaption(QPainter &painter) const;

    QImage sourceImage;
    QImage paletteImage;
    int paletteId = -1;
    QString userPaletteName;
    int displayWidth;
    double panX = 0.0;
    double panY = 0.0;
    int pointerX = 0;
    int pointerY = 0;
    int lineX1 = 0;
    int lineY1 = 0;
    int lineX2 = 0;
    int lineY2 = 0;
    QRect selection{QPoint(0, 0), QPoint(-1, -1)};
    int fieldOfViewWidth = 35;
    int fieldOfViewHeight = 28;
    bool midButtonLineEnabled = false;
    bool measurementView = false;
    bool showMeasuringLine = false;
    QImage shownImage;
    // The display width and pans shownImage was rendered with. A zoom step takes its display width before the
    // shared zoom comes back through SetView, so the width held is not always the width shown.
    int renderedWidth = -1;
    double renderedPanX = 0.0;
    double renderedPanY = 0.0;
    // The shown image in the painting format with the overlays that lie under the pointer cross (caption, grid,
    // measuring line, rectangle), the size of the widget: a pointer move only blits the two places of the cross
    // from it instead of converting and drawing the whole picture again. Wide slanted lines drawn under a small
    // clip differ from the same lines drawn whole, so the marks are always drawn whole into it.
    QImage backdrop;
    BackdropView backdropBuiltView;
    BackdropMarks backdropBuiltMarks;
    // Where the cross and the polariser-direction line were drawn last.
    QRect paintedPointer;
    QLine paintedPolDir;
    QString caption;
    int lineWidth = 1;
    double polDirAngle = 0.0;
    int referenceMode = 0;
    bool gridVisible = false;
    bool panMode = false;
    int paletteMode = 0;
    QColor outlineColor = Qt::white;
    QColor markColor = Qt::white;

    // Drag state, idle between a release and the next press.
    bool lineDrag = false;
    QPoint lineStart;
    QPoint lineEnd;
    bool rectDrag = false;
    QPoint rectStart;
    QPoint rectEnd;
    bool rectMove = false;
    QPoint rectMoveLast;
    resultview::Corner resizeCorner = resultview::NoCorner;
    bool pointerDrag = false;
    bool panDrag = false;
    QPoint panPress;
    QPoint panLast;
    QPoint panRelease;
    bool polDirDrag = false;
    QPoint polDirStart;
    QPoint polDirEnd;
};
