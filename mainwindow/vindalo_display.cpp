// The window's Result-page slots and functions: each hands its call to the Result page, which traces it under the
// slot's name.

#include "mainwindow/vindalo.h"

#include "app/settings.h"

#include "app/trace.h"
#include "results/result.h"
#include "results/views/resultdisplay.h"

#include <QKeyEvent>
#include <QPushButton>

namespace
{

// The two factors are reciprocals, so one step in and one step out cancel: 0.95 * (1 / 0.95) = 1.
// Changing one without the other would make repeated steps drift.
constexpr double zoomInFactor = 1.0 / 0.95;
constexpr double zoomOutFactor = 0.95;

} // namespace

// ---- Refresh hub and magnified view

void vindalo::slotDisplayResultImage(int)
{
    // The type is dropped, so a request for any one view results in the same refresh call.
    page->DisplayResultImage();
}

void vindalo::UpdateResults()
{
    page->UpdateResults();
}

void vindalo::magnifyResult(int type)
{
    page->MagnifyResult(type);
}

void vindalo::slotResultWindow(ResultDisplay *display, QMouseEvent *)
{
    page->ResultWindow(display);
}

void vindalo::slotResultDisplayResize(int displaywidth, double zoom, int x, int y)
{
    page->ResultDisplayResize(displaywidth, zoom, x, y);
}

void vindalo::slotMagnifiedResultDisplayResize(int displaywidth, double zoom, int x, int y)
{
    page->MagnifiedResultDisplayResize(displaywidth, zoom, x, y);
}

// ---- Pointer read-out

void vindalo::slotSetPointer(int x, int y)
{
    page->SetPointer(x, y);
}

void vindalo::slotSetGraphPointer(int x, int y)
{
    page->SetGraphPointer(x, y);
}

void vindalo::slotSetPointerFromGraph(int x, int)
{
    // Only the x position is passed on; y is dropped, unlike in slotSetGraphPointer, which hands
    // over both.
    page->SetPointerFromGraph(x);
}

// ---- Line scan, histogram and graph windows

void vindalo::slotLineScan(QPoint start, QPoint end)
{
    page->LineScan(start, end);
}

void vindalo::slotHistogram(QRect rect)
{
    page->Histogram(rect);
}

void vindalo::slotLineWidth(int)
{
    // The new width is not handed over; the call only tells the page that it changed. The
    // thickness and object-type slots below work the same way.
    page->LineWidthChanged();
}

void vindalo::slotGraphWindow(GraphDisplay *graph, QMouseEvent *)
{
    page->GraphWindow(graph);
}

// ---- Object and optics parameters

void vindalo::slotThicknessChanged(int)
{
    page->ThicknessChanged();
}

void vindalo::slotTickness(int)
{
    page->Tickness();
}

void vindalo::slotObjectType(int)
{
    page->ObjectType();
}

void vindalo::slotDisplayMode(int displaymode)
{
    page->DisplayMode(displaymode);
}

void vindalo::slotReferenceMode(int referencemode)
{
    page->ReferenceMode(referencemode);
}

void vindalo::slotIntensityCutoff(int cutoff)
{
    page->IntensityCutoff(cutoff);
}

void vindalo::slotMagnitudeCutoff(int cutoff)
{
    page->MagnitudeCutoff(cutoff);
}

void vindalo::slotObjectiveZoomChanged(int zoom)
{
    page->ObjectiveZoomChanged(zoom);
}

void vindalo::slotPolDirChanged(double angle)
{
    page->PolDirChanged(angle);
}

// ---- Glass-type list

void vindalo::slotNewGlassType()
{
    page->NewGlassType();
}

void vindalo::slotDeleteGlassType()
{
    page->DeleteGlassType();
}

void vindalo::slotGlassAccept()
{
    page->GlassAccept();
}

void vindalo::slotGlassReject()
{
    page->GlassReject();
}

// ---- Palette selection

void vindalo::slotResult1Changed(int nb)
{
    page->Result1Changed(nb);
}

void vindalo::slotResult2Changed(int nb)
{
    page->Result2Changed(nb);
}

void vindalo::slotResult3Changed(int nb)
{
    page->Result3Changed(nb);
}

void vindalo::slotResult4Changed(const QString &filename)
{
    page->Result4Changed(filename);
}

void vindalo::slotResult4ChangedId(int id)
{
    page->Result4ChangedId(id);
}

void vindalo::palette1Button_clicked()
{
    // The page counts the palette pop-ups from 0, while the buttons count from 1: button 1 asks
    // for 0 and button 4 for 3.
    page->PopUpPalettes(0);
}

void vindalo::palette2Button_clicked()
{
    page->PopUpPalettes(1);
}

void vindalo::palette3Button_clicked()
{
    page->PopUpPalettes(2);
}

void vindalo::palette4Button_clicked()
{
    page->PopUpPalettes(3);
}

// ---- Zoom, grid, pan and keys

void vindalo::Zoom(double factor)
{
    page->Zoom(factor);
}

void vindalo::buttonZoomIn()
{
    // The buttons and the plus and minus keys use the same constants, so a click and a key press
    // change the zoom by the same step.
    Zoom(zoomInFactor);
}

void vindalo::buttonZoomOut()
{
    Zoom(zoomOutFactor);
}

void vindalo::buttonZoomOriginal()
{
    // The value -1 is not a scale factor but the request for the original size. Real factors are
    // positive, so the two cannot be confused; the O key sends the same value.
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
    page->ToggleGrid();
}

void vindalo::Grid(bool on)
{
    // The page has to take the new state first: GridBase does not receive the argument but reads
    // the state back from the page, and in the reverse order it would apply the previous setting.
    page->Grid(on);
    GridBase();
}

void vindalo::GridBase()
{
    page->GridBase();
    // The measure image is a widget of the form that the window updates itself. Taking its grid
    // from the page's state keeps that state the single source for both.
    _image_measure->SetGridVisible(page->State().GridOn());
}

void vindalo::buttonGrid()
{
    // Qt switches a checkable button before it emits clicked(), so isChecked() already gives the
    // state the operator has just chosen.
    Grid(button_grid->isChecked());
}

void vindalo::button_grid_clicked()
{
    buttonGrid();
}

void vindalo::slotPanToggled(bool on)
{
    page->PanToggled(on);
}

// A pan drag that ends in one view is carried to the others; the offsets the signal reports are not needed.
void vindalo::slotDirectionPanned(double, double)
{
    page->Panned(_result_direction);
}

void vindalo::slotMagnitudePanned(double, double)
{
    page->Panned(_result_magnitude);
}

void vindalo::slotIntensityPanned(double, double)
{
    page->Panned(_result_intensity);
}

void vindalo::slotUserPanned(double, double)
{
    page->Panned(_result_user);
}

void vindalo::slotMagnifiedPanned(double, double)
{
    page->Panned(result_magnified);
}

// Only the key code is compared, not the modifiers, so Shift+G acts like G, and a plus sign that
// needs Shift on some keyboards still zooms in. Keys not listed are dropped here and are not
// handed to the base class.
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
        Screenshot();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        break;
    }
}

// The empty body replaces the default handler, which would ignore the event and let it travel on
// to a parent widget. A wheel turn that reaches the window therefore ends here without effect.
void vindalo::wheelEvent(QWheelEvent *) {}

// ---- Worker feedback for the Result page

void vindalo::slotSetResultImage(QImage image, int type)
{
    TRACE_SLOT("slotSetResultImage");
    // A new measurement was lit by the light source the settings name, whatever file was shown before it.
    if (resultWorker->GetWavelength() != settings().GetLambda())
        resultWorker->SetWavelength(settings().GetLambda());
    // The image goes in after the wavelength check, so the model already holds the wavelength of
    // the settings when it arrives. With a model at 589 and settings at 525, the model is first
    // set to 525; with equal values the setter is skipped.
    resultWorker->SetImage(image, type);
}

void vindalo::slotSetMeasureDateTime(QDateTime dt)
{
    page->ShowInstrumentMeasurement(dt);
}
