#pragma once

// What the views of the Result page share: the pointer, the line of the line scan and its averaging width, the
// histogram rectangle, the polariser direction, grid and pan mode, the result the magnified view shows, the
// objective zoom with its field of view, and the zoom and pan of the views. The four result views, the magnified
// view and the graphs follow it, and a measurement file saves it and gives it back. Widget-free: each setter emits
// its own signal when, and only when, its value changes.
//
// The views are shown at two scales. The four result views stand side by side with one widget width and share one
// zoom; the magnified view has its own width and zoom. A zoom or a pan made at either scale is carried to the
// other in proportion to the widget widths, in the views' own whole-pixel arithmetic, and every pan stays inside
// the zoomed picture as a view keeps it there.

#include "results/resultcodes.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

// The objective zoom the instrument measures at, where the field of view is 35 x 28 mm.
constexpr int instrumentObjectiveZoom = 10;

class ResultPageState : public QObject
{
    Q_OBJECT

public:
    // The two scales of the views.
    enum Frame { ResultViews = 0, Magnified = 1 };
    Q_ENUM(Frame)

    // The zoom of a scale: the width the whole picture is scaled to, and the pan offsets in pixels of that scaled
    // picture.
    struct Zoom {
        int displayWidth = 0;
        double panX = 0.0;
        double panY = 0.0;
        bool operator==(const Zoom &other) const;
        bool operator!=(const Zoom &other) const { return !(*this == other); }
    };

    explicit ResultPageState(QObject *parent = nullptr);

    // The pointer in logical units (0 to 959 across the picture).
    QPoint Pointer() const { return pointer; }
    void SetPointer(QPoint p);

    // The line of the line scan in logical units; it is set when no coordinate is negative.
    QPoint LineStart() const { return lineStart; }
    QPoint LineEnd() const { return lineEnd; }
    bool LineSet() const;
    void SetLine(QPoint start, QPoint end);
    // The averaging width of the line scan in picture pixels, which is also the width the line is drawn with.
    int LineWidth() const { return lineWidth; }
    void SetLineWidth(int width);

    // The histogram rectangle in logical units, corners inclusive; it is set when it is not inverted (a rectangle
    // of one point is set).
    QRect Rect() const { return rect; }
    bool RectSet() const;
    void SetRect(const QRect &r);

    // The polariser direction in radians (0 to π).
    double PolariserDirection() const { return polariserDirection; }
    void SetPolariserDirection(double radians);

    bool GridOn() const { return gridOn; }
    void SetGridOn(bool on);
    // A left-button drag moves the picture instead of the pointer.
    bool PanMode() const { return panMode; }
    void SetPanMode(bool on);

    // The ResultImageType the magnified view shows: 4, 2, 6 or 7.
    int MagnifiedType() const { return magnifiedType; }
    void SetMagnifiedType(int type);

    // The objective zoom of the result shown (10 unless a file brought another), and the field of view in whole mm
    // that it gives.
    int ObjectiveZoom() const { return objectiveZoom; }
    QSize FieldOfView() const;
    void SetObjectiveZoom(int zoom);

    // --- Zoom and pan of the two scales.
    const Zoom &ZoomOf(Frame frame) const { return zooms[frame]; }
    // The widget width of a scale's views and the size of the picture they show. Pans of a scale without a picture
    // stay as given, as a view without a picture keeps them; with one they are brought inside it at once.
    void SetGeometry(Frame frame, int widgetWidth, QSize picture);
    // Shows a scale at that zoom, its pans kept inside the zoomed picture; the other scale stays.
    void SetZoom(Frame frame, const Zoom &zoom);
    // A zoom asked for at one scale, as its view reports it: the new display width, the factor and the zoomed
    // picture point that stays in place (a factor of 0 or less fits the width and pans to the origin). The other
    // scale takes the width and the point in proportion to its widget width, whole pixels truncated.
    void ZoomFrom(Frame frame, int displayWidth, double factor, int x, int y);
    // A pan made at one scale ends at these offsets; the other scale takes them in proportion to its widget width.
    void PanFrom(Frame frame, double panX, double panY);
    // The zoom a measurement file keeps, in pixels of the result views: the width brought within one to ten widget
    // widths, the pans within 0 to that width, then shown at both scales as a zoom by 1 from there.
    void RestoreZoom(int displayWidth, int panX, int panY);

signals:
    void signalPointerChanged(QPoint pointer);
    void signalLineChanged(QPoint start, QPoint end);
    void signalLineWidthChanged(int width);
    void signalRectChanged(const QRect &rect);
    void signalPolariserDirectionChanged(double radians);
    void signalGridChanged(bool on);
    void signalPanModeChanged(bool on);
    void signalMagnifiedTypeChanged(int type);
    void signalObjectiveZoomChanged(int zoom);
    void signalZoomChanged(ResultPageState::Frame frame);

private:
    struct Geometry {
        int widgetWidth = 0;
        QSize picture;
    };
    using Zooms = std::array<Zoom, 2>;

    // The zoom with its pans inside the zoomed picture of the scale, when the scale shows one.
    Zoom clamped(Frame frame, Zoom zoom) const;
    // A zoom by `factor` about the zoomed-picture point (x, y) from `zoom`, its display width already the new one.
    Zoom rescaled(Frame frame, Zoom zoom, double factor, int x, int y) const;
    // The zooms of both scales after a zoom asked for at one scale, starting from `start`.
    Zooms zoomedFrom(Zooms start, Frame frame, int displayWidth, double factor, int x, int y) const;
    // Takes the zooms of both scales and announces those that changed, the result views first.
    void commit(const Zooms &next);

    QPoint pointer{0, 0};
    QPoint lineStart{-1, -1};
    QPoint lineEnd{-1, -1};
    int lineWidth = 1;
    QRect rect{QPoint(0, 0), QPoint(-1, -1)};
    double polariserDirection = 0.0;
    bool gridOn = false;
    bool panMode = false;
    int magnifiedType = ImageUserClass;
    int objectiveZoom = instrumentObjectiveZoom;
    Zooms zooms{};
    std::array<Geometry, 2> geometry{};
};
