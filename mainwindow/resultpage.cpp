// The views of the Result page: what they share, the refresh hub, the magnified view, the pointer read-out, line
// scan and histogram with their graph windows, and zoom, grid and pan.

#include "mainwindow/resultpage.h"

#include "app/settings.h"
#include "app/trace.h"
#include "forms/readoutgroupbox.h"
#include "mainwindow/model/readout.h"
#include "results/result.h"
#include "results/viewgeometry.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSpinBox>

#include <utility>

namespace
{

// The read-out titles keep the window's translation context.
QString windowText(const char *text)
{
    return QCoreApplication::translate("vindalo", text);
}

} // namespace

ResultPage::HubPause::HubPause(ResultPage *page) : m_page(page)
{
    ++m_page->hubPauseDepth;
}

ResultPage::HubPause::~HubPause()
{
    if (--m_page->hubPauseDepth == 0) {
        const Deferred deferred = std::exchange(m_page->deferred, Deferred());
        if (deferred.any())
            m_page->finishDeferred(deferred);
    }
}

ResultPage::ResultPage(const Widgets &widgets, Result *model, QObject *parent)
    : QObject(parent), w(widgets), result(model)
{
    w.direction->SetPalette(0);
    w.magnitude->SetPalette(100);
    w.intensity->SetPalette(200);
    w.user->LoadUserPalette(QStringLiteral("black"));
    // The direction colours turn with the polariser direction.
    w.direction->SetPaletteMode(1);
    w.lineScanDirection->SetType(GraphLineScan, ImageDirection);
    w.lineScanMagnitude->SetType(GraphLineScan, ImageMagnitude);
    w.histogramDirection->SetType(GraphHistogram, ImageDirection);
    w.histogramMagnitude->SetType(GraphHistogram, ImageMagnitude);
    showLengthUnit();
    for (ResultDisplay *view : allResultViews())
        view->SetMidButtonLineEnabled(true);

    // The result views start fitted to their widgets, the magnified view as it was made.
    noteGeometry();
    state.SetZoom(ResultPageState::ResultViews, {w.direction->width(), 0.0, 0.0});
    state.SetZoom(ResultPageState::Magnified, {w.magnified->DisplayWidth(), 0.0, 0.0});
    state.SetLineWidth(w.lineWidth->value());
    showState();
    followState();

    listedGlassToolTip = w.objectType->toolTip();
    connect(w.objectType, &QComboBox::currentIndexChanged, this, &ResultPage::showGlassTypeTip);
    showGlassTypeTip();
}

ResultPage::~ResultPage()
{
    for (const QPointer<GraphDisplay> &graph : std::as_const(graphWindows))
        delete graph.data();
}

QList<ResultDisplay *> ResultPage::resultViews() const
{
    return {w.direction, w.magnitude, w.intensity, w.user};
}

QList<ResultDisplay *> ResultPage::allResultViews() const
{
    return {w.direction, w.magnitude, w.intensity, w.user, w.magnified};
}

QList<GraphDisplay *> ResultPage::graphs() const
{
    return {w.histogramDirection, w.histogramMagnitude, w.lineScanDirection, w.lineScanMagnitude};
}

// ---- What the views share

void ResultPage::showState()
{
    const QPoint p = state.Pointer();
    const QSize field = state.FieldOfView();
    result->SetFieldOfView(field.width(), field.height());
    for (ResultDisplay *view : allResultViews()) {
        view->SetPointer(p.x(), p.y());
        view->SetLine(state.LineStart().x(), state.LineStart().y(), state.LineEnd().x(), state.LineEnd().y(),
                      state.LineWidth());
        view->SetRect(state.Rect().left(), state.Rect().top(), state.Rect().right(), state.Rect().bottom());
        view->SetPolDirAngle(state.PolariserDirection());
        view->SetReferenceMode(result->GetReferenceMode());
        view->SetGridVisible(state.GridOn());
        view->SetPanMode(state.PanMode());
        view->SetFieldOfView(field.width(), field.height());
    }
    for (GraphDisplay *graph : graphs())
        graph->SetFieldOfView(field.width(), field.height());
    w.gridButton->setChecked(state.GridOn());
    for (ResultPageState::Frame frame : {ResultPageState::ResultViews, ResultPageState::Magnified}) {
        const ResultPageState::Zoom &z = state.ZoomOf(frame);
        for (ResultDisplay *view : frame == ResultPageState::Magnified ? QList{w.magnified} : resultViews())
            view->SetView(z.displayWidth, z.panX, z.panY);
    }
}

void ResultPage::followState()
{
    connect(&state, &ResultPageState::signalPointerChanged, this, [this](QPoint p) {
        for (ResultDisplay *view : allResultViews())
            view->SetPointer(p.x(), p.y());
    });
    connect(&state, &ResultPageState::signalLineChanged, this, [this](QPoint start, QPoint end) {
        for (ResultDisplay *view : allResultViews())
            view->SetLine(start.x(), start.y(), end.x(), end.y(), state.LineWidth());
    });
    connect(&state, &ResultPageState::signalLineWidthChanged, this, [this](int width) {
        for (ResultDisplay *view : allResultViews())
            view->SetLineWidth(width);
    });
    connect(&state, &ResultPageState::signalRectChanged, this, [this](const QRect &r) {
        for (ResultDisplay *view : allResultViews())
            view->SetRect(r.left(), r.top(), r.right(), r.bottom());
    });
    connect(&state, &ResultPageState::signalPolariserDirectionChanged, this, [this](double angle) {
        for (ResultDisplay *view : allResultViews())
            view->SetPolDirAngle(angle);
    });
    connect(&state, &ResultPageState::signalGridChanged, this, [this](bool on) {
        w.gridButton->setChecked(on);
        for (ResultDisplay *view : allResultViews())
            view->SetGridVisible(on);
    });
    connect(&state, &ResultPageState::signalPanModeChanged, this, [this](bool on) {
        for (ResultDisplay *view : allResultViews())
            view->SetPanMode(on);
    });
    // The field of view scales the grid, the line-scan lengths and the histogram areas.
    connect(&state, &ResultPageState::signalObjectiveZoomChanged, this, [this] {
        const QSize field = state.FieldOfView();
        result->SetFieldOfView(field.width(), field.height());
        for (ResultDisplay *view : allResultViews())
            view->SetFieldOfView(field.width(), field.height());
        for (GraphDisplay *graph : graphs())
            graph->SetFieldOfView(field.width(), field.height());
    });
    connect(&state, &ResultPageState::signalZoomChanged, this, [this](ResultPageState::Frame frame) {
        const ResultPageState::Zoom &z = state.ZoomOf(frame);
        for (ResultDisplay *view : frame == ResultPageState::Magnified ? QList{w.magnified} : resultViews())
            view->SetView(z.displayWidth, z.panX, z.panY);
    });
}

void ResultPage::showImage(ResultDisplay *view, const QImage &image)
{
    view->SetImage(image);
    if (view == w.direction || view == w.magnified)
        noteGeometry();
}

// The result views share the direction view's width and picture size; the shared zoom keeps their pans where the
// views keep them.
void ResultPage::noteGeometry()
{
    state.SetGeometry(ResultPageState::ResultViews, w.direction->width(), w.direction->SourceImage().size());
    state.SetGeometry(ResultPageState::Magnified, w.magnified->width(), w.magnified->SourceImage().size());
}

// ---- Refresh hub and magnified view

void ResultPage::DisplayResultImage()
{
    if (deferring()) {
        deferred.refresh = true;
        return;
    }
    refreshDisplay();
}

void ResultPage::finishDeferred(const Deferred &done)
{
    // A line or rectangle that is not set is left to the refresh otherwise; one given explicitly still shows.
    if (done.lineScan && !state.LineSet())
        computeLineScan();
    if (done.histogram && !state.RectSet())
        computeHistogram();
    refreshDisplay();
    if (done.combinedLegend)
        showCombinedLegend();
}

void ResultPage::refreshDisplay()
{
    TRACE_SLOT("slotDisplayResultImage");
    result->ApplyCutoffs();
    // The direction colours stand for directions as read out in the reference mode.
    for (ResultDisplay *view : allResultViews())
        view->SetReferenceMode(result->GetReferenceMode());
    showImage(w.direction, result->GetImage(ImageDirection));
    showImage(w.magnitude, result->GetImage(ImageMagnitude));
    showImage(w.intensity, result->GetImage(ImageIntensity));
    applyUserClassification();
    showImage(w.user, result->GetImage(ImageUserClass));
    MagnifyResult(state.MagnifiedType());
    if (state.LineSet())
        LineScan(state.LineStart(), state.LineEnd());
    if (state.RectSet())
        Histogram(state.Rect());
    SetPointer(state.Pointer().x(), state.Pointer().y());
}

void ResultPage::applyUserClassification()
{
    // Classification only matters for what is shown; while values are being applied the refresh does it once.
    if (deferring()) {
        deferred.refresh = true;
        return;
    }
    result->ApplyUserPalette(w.userPalettes->currentText());
}

void ResultPage::UpdateResults()
{
    TRACE_FUNC("UpdateResults");
    Result1Changed(w.directionPalettes->currentIndex());
    Result2Changed(w.magnitudePalettes->currentIndex());
    Result3Changed(w.intensityPalettes->currentIndex());
    Result4Changed(w.userPalettes->currentText());
    if (state.LineSet())
        LineScan(state.LineStart(), state.LineEnd());
    if (state.RectSet())
        Histogram(state.Rect());
    SetPointer(state.Pointer().x(), state.Pointer().y());
}

void ResultPage::MagnifyResult(int type)
{
    TRACE_FUNC("magnifyResult");
    ResultDisplay *m = w.magnified;
    ResultDisplay *source = w.user;
    if (type == ImageDirection)
        source = w.direction;
    else if (type == ImageMagnitude)
        source = w.magnitude;
    else if (type == ImageIntensity)
        source = w.intensity;
    if (type == ImageUserClass)
        m->LoadUserPalette(w.user->UserPaletteName());
    else
        m->SetPalette(source->PaletteId());
    showImage(m, source->SourceImage());
    m->show();
}

void ResultPage::ResultWindow(ResultDisplay *view)
{
    TRACE_SLOT("slotResultWindow");
    ResultDisplay *m = w.magnified;
    if (!view->UserPaletteName().isNull())
        m->LoadUserPalette(view->UserPaletteName());
    else
        m->SetPalette(view->PaletteId());
    const QList<ResultDisplay *> views = resultViews();
    static const int types[] = {ImageDirection, ImageMagnitude, ImageIntensity, ImageUserClass};
    if (views.contains(view))
        state.SetMagnifiedType(types[views.indexOf(view)]);
    m->SetPaletteMode(state.MagnifiedType() == ImageDirection ? 1 : 0);
    showImage(m, view->SourceImage());
    if (state.MagnifiedType() == ImageUserClass)
        showImage(m, result->GetImage(ImageUserClass));
    m->show();
}

void ResultPage::ResultDisplayResize(int displayWidth, double zoom, int x, int y)
{
    TRACE_SLOT("slotResultDisplayResize");
    noteGeometry();
    state.ZoomFrom(ResultPageState::ResultViews, displayWidth, zoom, x, y);
}

void ResultPage::MagnifiedResultDisplayResize(int displayWidth, double zoom, int x, int y)
{
    TRACE_SLOT("slotMagnifiedResultDisplayResize");
    noteGeometry();
    state.ZoomFrom(ResultPageState::Magnified, displayWidth, zoom, x, y);
}

// ---- Pointer read-out

void ResultPage::SetPointer(int x, int y)
{
    TRACE_SLOT(QStringLiteral("slotSetPointer %1, %2").arg(x).arg(y));
    state.SetPointer(QPoint(x, y));
    showReadout();
}

void ResultPage::showReadout()
{
    const int x = state.Pointer().x();
    const int y = state.Pointer().y();
    const readout::Unit unit = readout::unitOfDisplayMode(w.displayMode->currentIndex());
    // Direction and magnitude as their views and graphs show them: where the cutoffs removed the pixel there is no
    // value to read. The intensity is never cut.
    const double d = result->GetShownValue(ImageDirection, x, y);
    const double e = result->GetValue(ImageDirectionError, x, y);
    const Reading m = result->GetShownValue(ImageMagnitude, x, y, result->GetUnit(), true);
    const double me = result->GetValue(ImageMagnitudeError, x, y);
    const double v = result->GetValue(ImageIntensity, x, y);
    w.directionBox->SetReadout(readout::title(windowText("Direction"), readout::directionReading(d, e)));
    w.magnitudeBox->SetReadout(readout::title(windowText("Magnitude"), readout::magnitudeReading(m, me, unit)));
    w.intensityBox->SetReadout(readout::title(windowText("Intensity"), readout::intensityReading(v, unit)));
}

void ResultPage::SetGraphPointer(int x, int y)
{
    TRACE_SLOT("slotSetGraphPointer");
    w.lineScanDirection->SetPointer(x, y);
    w.lineScanMagnitude->SetPointer(x, y);
}

void ResultPage::SetPointerFromGraph(int x)
{
    TRACE_SLOT("slotSetPointerFromGraph");
    // The image pixel of the sample the graph reads there, as the result scanned it: a line that runs beyond the
    // picture is scanned only up to its edge, and its samples do not lie where they would on the line as drawn.
    // Within that pixel, the point nearest to the graph position's place on the line as drawn.
    const QPoint pixel = result->LineScanPixel(w.lineScanMagnitude->Model().IndexAt(x));
    const QPoint along = readout::pointOnLine(x, state.LineStart(), state.LineEnd());
    const int imageWidth = result->GetImage(ImageDirection).width();
    SetPointer(resultview::logicalSpanOfPixel(pixel.x(), imageWidth).nearest(along.x()),
               resultview::logicalSpanOfPixel(pixel.y(), imageWidth).nearest(along.y()));
}

// ---- Line scan, histogram and graph windows

void ResultPage::LineScan(QPoint start, QPoint end)
{
    TRACE_SLOT("slotLineScan");
    state.SetLine(start, end);
    if (deferring())
        deferred.lineScan = true;
    else
        computeLineScan();
}

void ResultPage::computeLineScan()
{
    QByteArray direction;
    QByteArray magnitude;
    const QPoint start = state.LineStart();
    const QPoint end = state.LineEnd();
    result->ComputeLineScan(start.x(), start.y(), end.x(), end.y(), direction, magnitude, state.LineWidth());
    showGraphData(w.lineScanDirection, direction);
    showGraphData(w.lineScanMagnitude, magnitude);
}

void ResultPage::Histogram(const QRect &rect)
{
    TRACE_SLOT("slotHistogram");
    state.SetRect(rect);
    if (deferring())
        deferred.histogram = true;
    else
        computeHistogram();
}

void ResultPage::computeHistogram()
{
    QByteArray direction;
    QByteArray magnitude;
    const QRect r = state.Rect();
    result->ComputeHistogram(r.left(), r.top(), r.right(), r.bottom(), direction, magnitude);
    showGraphData(w.histogramDirection, direction);
    showGraphData(w.histogramMagnitude, magnitude);
    // The area over the limit is named by the limit as set, which the record carries as an index only.
    w.histogramMagnitude->SetLimitValue(result->GetLimitValue());
}

void ResultPage::showGraphData(GraphDisplay *graph, const QByteArray &record)
{
    // A record the graph cannot show must not leave the graph of the previous line or rectangle standing.
    if (!graph->SetGraphData(record))
        graph->Clear();
}

void ResultPage::showLengthUnit()
{
    for (GraphDisplay *graph : graphs())
        graph->SetInch(settings().GetInch());
}

void ResultPage::LineWidthChanged()
{
    TRACE_SLOT("slotLineWidth");
    // A line that was never drawn is computed too.
    state.SetLineWidth(w.lineWidth->value());
    computeLineScan();
}

void ResultPage::GraphWindow(GraphDisplay *graph)
{
    TRACE_SLOT("slotGraphWindow");
    // An enlarged snapshot of the graph; it goes away when closed and closes with the main window.
    auto *window = new GraphDisplay(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(512, 256);
    const GraphModel &shown = graph->Model();
    // Its length axis follows the objective of the result shown, as the graph's does; it keeps the graph's length
    // unit, whatever the page shows later.
    window->SetFieldOfView(shown.FieldOfViewWidth(), shown.FieldOfViewHeight());
    window->SetInch(shown.Inch());
    window->SetType(shown.Kind(), shown.Type());
    window->SetGraphData(shown.GetGraphData());
    if (shown.Kind() == GraphHistogram && shown.Type() == ImageMagnitude)
        window->SetLimitValue(shown.LimitValue());
    window->show();
    graphWindows.removeAll(nullptr);
    graphWindows.append(window);
}

void ResultPage::CloseGraphWindows()
{
    for (const QPointer<GraphDisplay> &graph : std::as_const(graphWindows)) {
        if (graph)
            graph->close();
    }
}

void ResultPage::ClearSelection()
{
    // The view announces the empty rectangle and line as if drawn; they come back here through the window.
    w.direction->ClearSelection();
}

// ---- Zoom, grid and pan

void ResultPage::Zoom(double factor)
{
    TRACE_FUNC("Zoom");
    // Each view's zoom comes back as a resize that every view follows, so the next one starts from it.
    for (ResultDisplay *view : resultViews())
        view->Zoom(factor, -1, -1);
}

void ResultPage::ToggleGrid()
{
    state.SetGridOn(!state.GridOn());
}

void ResultPage::Grid(bool on)
{
    state.SetGridOn(on);
}

void ResultPage::GridBase()
{
    for (ResultDisplay *view : allResultViews())
        view->SetGridVisible(state.GridOn());
}

void ResultPage::PanToggled(bool on)
{
    TRACE_SLOT("slotPanToggled");
    state.SetPanMode(on);
}

void ResultPage::Panned(ResultDisplay *view)
{
    noteGeometry();
    state.PanFrom(view == w.magnified ? ResultPageState::Magnified : ResultPageState::ResultViews, view->PanX(),
                  view->PanY());
}
