// The display side of the application window: the refresh hub, the magnified view, zoom and pan propagation,
// the pointer read-out, line scan and histogram, the object and optics parameters, and the palette choice.

#include "mainwindow/vindalo.h"

#include "app/trace.h"
#include "forms/readoutgroupbox.h"
#include "mainwindow/model/readout.h"
#include "results/result.h"
#include "results/userpalettefile.h"
#include "results/views/floatspinbox.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace
{

// v × num / den in integers, truncated toward zero; a view without width scales nothing.
int scaled(int v, int num, int den)
{
    return den ? int(qint64(v) * num / den) : v;
}

int wholeDegrees(double radians)
{
    return int(std::trunc(radians * 180.0 / M_PI));
}

constexpr double zoomInFactor = 1.0 / 0.95;
constexpr double zoomOutFactor = 0.95;

} // namespace

// ---- Refresh hub and magnified view

void vindalo::slotDisplayResultImage(int)
{
    if (deferring()) {
        deferred.refresh = true;
        return;
    }
    refreshDisplay();
}

void vindalo::finishDeferred(const Deferred &done)
{
    // A line or rectangle that is not set is left to the refresh otherwise; one given explicitly still shows.
    if (done.lineScan && !lineSet())
        computeLineScan();
    if (done.histogram && !rectSet())
        computeHistogram();
    refreshDisplay();
}

bool vindalo::lineSet() const
{
    return lineStart.x() >= 0 && lineStart.y() >= 0 && lineEnd.x() >= 0 && lineEnd.y() >= 0;
}

bool vindalo::rectSet() const
{
    return histogramRect.left() <= histogramRect.right() && histogramRect.top() <= histogramRect.bottom();
}

void vindalo::refreshDisplay()
{
    TRACE_SLOT("slotDisplayResultImage");
    resultWorker->ApplyCutoffs();
    _result_direction->SetImage(resultWorker->GetImage(ImageDirection));
    _result_magnitude->SetImage(resultWorker->GetImage(ImageMagnitude));
    _result_intensity->SetImage(resultWorker->GetImage(ImageIntensity));
    applyUserClassification();
    _result_user->SetImage(resultWorker->GetImage(ImageUserClass));
    magnifyResult(magnifiedType);
    if (lineSet())
        slotLineScan(lineStart, lineEnd);
    if (rectSet())
        slotHistogram(histogramRect);
    slotSetPointer(pointerX, pointerY);
}

void vindalo::applyUserClassification()
{
    // Classification only matters for what is shown; while values are being applied the refresh does it once.
    if (deferring()) {
        deferred.refresh = true;
        return;
    }
    resultWorker->ApplyUserPalette(_result4->currentText(), wholeDegrees(_result_user->PolDirAngle()));
}

void vindalo::UpdateResults()
{
    TRACE_FUNC("UpdateResults");
    slotResult1Changed(_result1->currentIndex());
    slotResult2Changed(_result2->currentIndex());
    slotResult3Changed(_result3->currentIndex());
    slotResult4Changed(_result4->currentText());
    if (lineSet())
        slotLineScan(lineStart, lineEnd);
    if (rectSet())
        slotHistogram(histogramRect);
    slotSetPointer(pointerX, pointerY);
}

namespace
{

// The view a magnified result type mirrors.
ResultDisplay *viewOfType(int type, const QList<ResultDisplay *> &views)
{
    switch (type) {
    case ImageDirection:
        return views[0];
    case ImageMagnitude:
        return views[1];
    case ImageIntensity:
        return views[2];
    default:
        return views[3];
    }
}

} // namespace

void vindalo::magnifyResult(int type)
{
    TRACE_FUNC("magnifyResult");
    ResultDisplay *m = result_magnified;
    const double panX = m->PanX();
    const double panY = m->PanY();
    const int width = m->DisplayWidth();
    ResultDisplay *source = viewOfType(type, resultViews());
    if (type == ImageUserClass)
        m->LoadUserPalette(_result_user->UserPaletteName());
    else
        m->SetPalette(source->PaletteId());
    m->SetDisplayWidth(m->width());
    m->SetImage(source->SourceImage());
    setMagnifiedOverlays();
    m->SetDisplayWidth(width);
    m->SetPanX(panX);
    m->SetPanY(panY);
    m->show();
    Grid(gridOn);
}

void vindalo::setMagnifiedOverlays()
{
    result_magnified->SetPointer(pointerX, pointerY);
    result_magnified->SetRect(histogramRect.left(), histogramRect.top(), histogramRect.right(), histogramRect.bottom());
    result_magnified->SetLine(lineStart.x(), lineStart.y(), lineEnd.x(), lineEnd.y(), lineAvgSpinner->value());
}

void vindalo::slotResultWindow(ResultDisplay *display, QMouseEvent *)
{
    TRACE_SLOT("slotResultWindow");
    ResultDisplay *m = result_magnified;
    const double panX = m->PanX();
    const double panY = m->PanY();
    const int width = m->DisplayWidth();
    if (!display->UserPaletteName().isNull())
        m->LoadUserPalette(display->UserPaletteName());
    else
        m->SetPalette(display->PaletteId());
    const QList<ResultDisplay *> views = resultViews();
    static const int types[] = {ImageDirection, ImageMagnitude, ImageIntensity, ImageUserClass};
    if (views.contains(display))
        magnifiedType = types[views.indexOf(display)];
    m->SetPaletteMode(magnifiedType == ImageDirection ? 1 : 0);
    m->SetDisplayWidth(m->width());
    m->SetImage(display->SourceImage());
    setMagnifiedOverlays();
    if (magnifiedType == ImageUserClass)
        m->SetImage(resultWorker->GetImage(ImageUserClass));
    Grid(gridOn);
    m->SetDisplayWidth(width);
    m->SetPanX(panX);
    m->SetPanY(panY);
    m->show();
}

void vindalo::slotResultDisplayResize(int displaywidth, double zoom, int x, int y)
{
    TRACE_SLOT("slotResultDisplayResize");
    const int wd = _result_direction->width();
    const int wm = result_magnified->width();
    for (ResultDisplay *view : resultViews()) {
        view->SetDisplayWidth(displaywidth);
        view->Rescale(zoom, x, y);
    }
    result_magnified->SetDisplayWidth(scaled(displaywidth, wm, wd));
    result_magnified->Rescale(zoom, scaled(x, wm, wd), scaled(y, wm, wd));
    result_magnified->update();
}

void vindalo::slotMagnifiedResultDisplayResize(int displaywidth, double zoom, int x, int y)
{
    TRACE_SLOT("slotMagnifiedResultDisplayResize");
    const int wd = _result_direction->width();
    const int wm = result_magnified->width();
    for (ResultDisplay *view : resultViews()) {
        view->SetDisplayWidth(scaled(displaywidth, wd, wm));
        view->Rescale(zoom, scaled(x, wd, wm), scaled(y, wd, wm));
    }
    result_magnified->SetDisplayWidth(displaywidth);
    result_magnified->Rescale(zoom, x, y);
    result_magnified->update();
}

// ---- Pointer read-out

void vindalo::slotSetPointer(int x, int y)
{
    TRACE_SLOT(QStringLiteral("slotSetPointer %1, %2").arg(x).arg(y));
    pointerX = x;
    pointerY = y;
    for (ResultDisplay *view : allResultViews())
        view->SetPointer(x, y);
    const readout::Unit unit = readout::unitOfDisplayMode(_display_mode->currentIndex());
    const double d = resultWorker->GetValue(ImageDirection, x, y);
    const double e = resultWorker->GetValue(ImageDirectionError, x, y);
    const double m = resultWorker->GetValue(ImageMagnitude, x, y);
    const double me = resultWorker->GetValue(ImageMagnitudeError, x, y);
    const double v = resultWorker->GetValue(ImageIntensity, x, y);
    directionBox->SetReadout(readout::title(tr("Direction"), readout::directionReading(d, e)));
    magnitudeBox->SetReadout(readout::title(tr("Magnitude"), readout::magnitudeReading(m, me, unit)));
    intensityBox->SetReadout(readout::title(tr("Intensity"), readout::intensityReading(v, unit)));
}

void vindalo::slotSetGraphPointer(int x, int y)
{
    TRACE_SLOT("slotSetGraphPointer");
    _linescan_direction->SetPointer(x, y);
    _linescan_magnitude->SetPointer(x, y);
}

void vindalo::slotSetPointerFromGraph(int x, int)
{
    TRACE_SLOT("slotSetPointerFromGraph");
    const QPoint p = readout::pointOnLine(x, lineStart, lineEnd);
    slotSetPointer(p.x(), p.y());
}

// ---- Line scan, histogram and graph windows

void vindalo::slotLineScan(QPoint start, QPoint end)
{
    TRACE_SLOT("slotLineScan");
    lineStart = start;
    lineEnd = end;
    if (deferring())
        deferred.lineScan = true;
    else
        computeLineScan();
    for (ResultDisplay *view : allResultViews())
        view->SetLine(start.x(), start.y(), end.x(), end.y(), lineAvgSpinner->value());
}

void vindalo::computeLineScan()
{
    QByteArray direction;
    QByteArray magnitude;
    resultWorker->ComputeLineScan(lineStart.x(), lineStart.y(), lineEnd.x(), lineEnd.y(), direction, magnitude,
                                  lineAvgSpinner->value());
    _linescan_direction->SetGraphData(direction);
    _linescan_magnitude->SetGraphData(magnitude);
}

void vindalo::slotHistogram(QRect rect)
{
    TRACE_SLOT("slotHistogram");
    histogramRect = rect;
    if (deferring())
        deferred.histogram = true;
    else
        computeHistogram();
    for (ResultDisplay *view : allResultViews())
        view->SetRect(rect.left(), rect.top(), rect.right(), rect.bottom());
}

void vindalo::computeHistogram()
{
    QByteArray direction;
    QByteArray magnitude;
    const QRect &r = histogramRect;
    resultWorker->ComputeHistogram(r.left(), r.top(), r.right(), r.bottom(), direction, magnitude);
    _histogram_direction->SetGraphData(direction);
    _histogram_magnitude->SetGraphData(magnitude);
}

void vindalo::slotLineWidth(int)
{
    TRACE_SLOT("slotLineWidth");
    const int width = lineAvgSpinner->value();
    computeLineScan();
    for (ResultDisplay *view : allResultViews())
        view->SetLineWidth(width);
}

void vindalo::slotGraphWindow(GraphDisplay *graph, QMouseEvent *)
{
    TRACE_SLOT("slotGraphWindow");
    // An enlarged snapshot of the graph; it goes away when closed and closes with the main window.
    auto *window = new GraphDisplay(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(512, 256);
    const GraphModel &shown = graph->Model();
    window->SetType(shown.Kind(), shown.Type());
    window->SetGraphData(shown.GetGraphData());
    window->show();
    graphWindows.removeAll(nullptr);
    graphWindows.append(window);
}

// ---- Object and optics parameters

void vindalo::slotThicknessChanged(int)
{
    TRACE_SLOT("slotThicknessChanged");
    resultWorker->SetThickness(thickness_spinbox->value() * 0.1);
}

void vindalo::slotTickness(int)
{
    TRACE_SLOT("slotTickness");
    if (thickness_spinbox->value() == 0)
        thickness_spinbox->setValue(1);
    resultWorker->SetThickness(thickness_spinbox->value() * 0.1);
}

void vindalo::slotObjectType(int)
{
    TRACE_SLOT("slotObjectType");
    resultWorker->SelectGlassType(_object_type->currentText(), glassTypes);
}

void vindalo::slotDisplayMode(int displaymode)
{
    TRACE_SLOT("slotDisplayMode");
    resultWorker->SetUnit(displaymode);
}

void vindalo::slotReferenceMode(int referencemode)
{
    TRACE_SLOT("slotReferenceMode");
    resultWorker->SetReferenceMode(referencemode);
}

void vindalo::slotIntensityCutoff(int cutoff)
{
    TRACE_SLOT("slotIntensityCutoff");
    resultWorker->SetIntensityCutoff(cutoff);
}

void vindalo::slotMagnitudeCutoff(int cutoff)
{
    TRACE_SLOT("slotMagnitudeCutoff");
    resultWorker->SetMagnitudeCutoff(cutoff);
}

void vindalo::slotObjectiveZoomChanged(int zoom)
{
    TRACE_SLOT("slotObjectiveZoomChanged");
    const QSize field = readout::fieldOfView(zoom);
    resultWorker->SetFieldOfView(field.width(), field.height());
    for (ResultDisplay *view : allResultViews())
        view->SetFieldOfView(field.width(), field.height());
    for (GraphDisplay *graph : {_histogram_direction, _histogram_magnitude, _linescan_direction, _linescan_magnitude})
        graph->SetFieldOfView(field.width(), field.height());
    slotHistogram(histogramRect);
    slotLineScan(lineStart, lineEnd);
}

void vindalo::slotPolDirChanged(double angle)
{
    TRACE_SLOT("slotPolDirChanged");
    for (ResultDisplay *view : resultViews())
        view->SetPolDirAngle(angle);
    applyUserClassification();
    _result_user->SetImage(resultWorker->GetImage(ImageUserClass));
    result_magnified->SetPolDirAngle(angle);
    if (magnifiedType == ImageUserClass)
        result_magnified->SetImage(resultWorker->GetImage(ImageUserClass));
    resultWorker->SetPolDirOffset(angle);
    slotHistogram(histogramRect);
    slotLineScan(lineStart, lineEnd);
    slotSetPointer(pointerX, pointerY);
}

// ---- Palette selection

namespace
{

struct BuiltInPalettes {
    QList<int> ids; // palette id of each menu id
    int imageType;
};

const BuiltInPalettes &builtInPalettes(int which)
{
    static const BuiltInPalettes table[] = {
        {{5, 6, 3, 4, 2, 0, 1, 10, 11}, ImageDirection},
        {{100, 101, 102, 103}, ImageMagnitude},
        {{200, 201, 202, 203}, ImageIntensity},
    };
    return table[which];
}

} // namespace

void vindalo::setBuiltInPalette(int nb, int which)
{
    const QList<ResultDisplay *> views = resultViews();
    ResultDisplay *view = views[which];
    QComboBox *combo = QList<QComboBox *>{_result1, _result2, _result3}[which];
    QPushButton *button = QList<QPushButton *>{palette1Button, palette2Button, palette3Button}[which];
    QMenu *menu = QList<QMenu *>{directionPaletteMenu, magnitudePaletteMenu, intensityPaletteMenu}[which];
    const BuiltInPalettes &palettes = builtInPalettes(which);
    const bool known = nb >= 0 && nb < palettes.ids.size();
    if (known) {
        combo->setCurrentIndex(nb);
        view->SetPalette(palettes.ids[nb]);
    }
    const QImage image = resultWorker->GetImage(palettes.imageType);
    view->SetImage(image);
    if (magnifiedType == palettes.imageType) {
        result_magnified->SetPalette(view->PaletteId());
        result_magnified->SetImage(image);
    }
    button->setToolTip(tr("Palette: ") + menuItemText(menu, nb));
}

void vindalo::slotResult1Changed(int nb)
{
    TRACE_SLOT("slotResult1Changed");
    setBuiltInPalette(nb, 0);
}

void vindalo::slotResult2Changed(int nb)
{
    TRACE_SLOT("slotResult2Changed");
    setBuiltInPalette(nb, 1);
}

void vindalo::slotResult3Changed(int nb)
{
    TRACE_SLOT("slotResult3Changed");
    setBuiltInPalette(nb, 2);
}

void vindalo::slotResult4Changed(const QString &filename)
{
    TRACE_SLOT("slotResult4Changed");
    const QString name = UserPaletteFile::NameOrFallback(filename);
    const int index = _result4->findText(name);
    if (index >= 0)
        _result4->setCurrentIndex(index);
    else if (_result4->currentIndex() >= 0)
        _result4->setItemText(_result4->currentIndex(), name);
    else {
        _result4->addItem(name);
        _result4->setCurrentIndex(0);
    }
    applyUserClassification();
    _result_user->LoadUserPalette(name);
    _result_user->SetImage(resultWorker->GetImage(ImageUserClass));
    if (magnifiedType == ImageUserClass) {
        result_magnified->LoadUserPalette(name);
        result_magnified->SetImage(resultWorker->GetImage(ImageUserClass));
    }
    palette4Button->setToolTip(tr("Palette: ") + name);
}

void vindalo::slotResult4ChangedId(int id)
{
    TRACE_SLOT("slotResult4ChangedId");
    slotResult4Changed(menuItemText(userPaletteMenu, id));
}

void vindalo::palette1Button_clicked()
{
    directionPaletteMenu->popup(palette1Button->mapToGlobal(QPoint(0, 0)));
}

void vindalo::palette2Button_clicked()
{
    magnitudePaletteMenu->popup(palette2Button->mapToGlobal(QPoint(0, 0)));
}

void vindalo::palette3Button_clicked()
{
    intensityPaletteMenu->popup(palette3Button->mapToGlobal(QPoint(0, 0)));
}

void vindalo::palette4Button_clicked()
{
    userPaletteMenu->popup(palette4Button->mapToGlobal(QPoint(0, 0)));
}

// ---- Zoom, grid, pan and keys

void vindalo::Zoom(double factor)
{
    TRACE_FUNC("Zoom");
    for (ResultDisplay *view : resultViews())
        view->Zoom(factor, -1, -1);
}

void vindalo::buttonZoomIn()
{
    Zoom(zoomInFactor);
}

void vindalo::buttonZoomOut()
{
    Zoom(zoomOutFactor);
}

void vindalo::buttonZoomOriginal()
{
    Zoom(-1);
}

void vindalo::button_zoom_original_clicked()
{
    buttonZoomOriginal();
}

void vindalo::button_zoom_in_clicked()
{
    buttonZoomIn();
}

void vindalo::button_zoom_out_clicked()
{
    buttonZoomOut();
}

void vindalo::Grid()
{
    button_grid->setChecked(!button_grid->isChecked());
    gridOn = !gridOn;
    GridBase();
}

void vindalo::Grid(bool on)
{
    gridOn = on;
    GridBase();
}

void vindalo::GridBase()
{
    for (ResultDisplay *view : allResultViews())
        view->SetGridVisible(gridOn);
    if (_image_measure)
        _image_measure->SetGridVisible(gridOn);
}

void vindalo::buttonGrid()
{
    Grid(button_grid->isChecked());
}

void vindalo::button_grid_clicked()
{
    buttonGrid();
}

void vindalo::slotPanToggled(bool on)
{
    TRACE_SLOT("slotPanToggled");
    for (ResultDisplay *view :
         {_result_direction, _result_intensity, _result_magnitude, _result_user, result_magnified})
        view->SetPanMode(on);
}

void vindalo::copyPanFrom(ResultDisplay *source, const QList<ResultDisplay *> &others)
{
    const int ws = source->width();
    const int wm = result_magnified->width();
    const double ratio = ws ? double(wm) / ws : 1.0;
    result_magnified->SetPanX(source->PanX() * ratio);
    result_magnified->SetPanY(source->PanY() * ratio);
    for (ResultDisplay *view : others) {
        view->SetPanX(source->PanX());
        view->SetPanY(source->PanY());
    }
}

void vindalo::slotDirectionPanned(double, double)
{
    copyPanFrom(_result_direction, {_result_intensity, _result_magnitude, _result_user});
}

void vindalo::slotMagnitudePanned(double, double)
{
    copyPanFrom(_result_magnitude, {_result_intensity, _result_direction, _result_user});
}

void vindalo::slotIntensityPanned(double, double)
{
    copyPanFrom(_result_intensity, {_result_magnitude, _result_direction, _result_user});
}

void vindalo::slotUserPanned(double, double)
{
    copyPanFrom(_result_user, {_result_intensity, _result_magnitude, _result_direction});
}

void vindalo::slotMagnifiedPanned(double, double)
{
    const int wm = result_magnified->width();
    for (ResultDisplay *view : {_result_user, _result_intensity, _result_magnitude, _result_direction}) {
        const double ratio = wm ? double(view->width()) / wm : 1.0;
        view->SetPanX(result_magnified->PanX() * ratio);
        view->SetPanY(result_magnified->PanY() * ratio);
    }
}

void vindalo::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
        Zoom(zoomInFactor);
        break;
    case Qt::Key_Minus:
        Zoom(zoomOutFactor);
        break;
    case Qt::Key_G:
        Grid();
        break;
    case Qt::Key_O:
        Zoom(-1);
        break;
    case Qt::Key_S:
        slotExportScreen();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        break;
    }
}

void vindalo::wheelEvent(QWheelEvent *) {}

// ---- Worker feedback for the Result page

void vindalo::slotSetResultImage(QImage image, int type)
{
    TRACE_SLOT("slotSetResultImage");
    resultWorker->SetImage(image, type);
}

void vindalo::slotSetMeasureDateTime(QDateTime dt)
{
    TRACE_SLOT("slotSetMeasureDateTime");
    if (dt.date().isValid() && dt.time().isValid()) {
        measureDateTime = dt;
        _measure_datetime_label->setText(dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    } else {
        measureDateTime = QDateTime();
        _measure_datetime_label->setText(QStringLiteral("0000-00-00 00:00:00"));
    }
}
