// The measured-data lists, the exports, the clipboard and the palette viewers: the Result page does them; the
// window's slots and functions hand their calls over.

#include "mainwindow/vindalo.h"

#include "app/trace.h"
#include "mainwindow/model/exportnames.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"

// ---- Measured-data lists

void vindalo::ExportMeasuredData(const QString &base)
{
    TRACE_FUNC("ExportMeasuredData");
    // SaveFile calls this after a successful write and cuts the last four characters from the
    // name, so "probe.kvx" arrives here as "probe".
    page->ExportMeasuredData(base);
}

void vindalo::slotBrowseList()
{
    TRACE_SLOT("slotBrowseList");
    page->BrowseList();
}

// ---- Result image exports

void vindalo::ExportData(int type)
{
    TRACE_FUNC("ExportData");
    // No file name is passed on this path. The overload below is for callers that already have
    // one, and it goes to a different function of the page.
    page->ExportView(type);
}

void vindalo::ExportData(int type, const QString &file)
{
    page->ExportData(type, file);
}

void vindalo::ExportJpegData(int type, const QString &file)
{
    page->ExportJpegData(type, file);
}

void vindalo::slotExportAll()
{
    TRACE_SLOT("slotExportAll");
    page->ExportAll();
}

void vindalo::slotExportData()
{
    TRACE_SLOT("slotExportData");
    page->ExportImages();
}

// ---- Graph exports

void vindalo::ExportGraphs(int)
{
    TRACE_FUNC("ExportGraphs");
    page->ExportGraphData();
}

void vindalo::ExportLinescanMagnitude(const QString &file)
{
    // The four functions that take a file share one page function and differ only in the graph
    // widget they pass.
    page->ExportGraphPicture(_linescan_magnitude, file);
}

void vindalo::ExportHistogramMagnitude(const QString &file)
{
    page->ExportGraphPicture(_histogram_magnitude, file);
}

void vindalo::ExportLinescanDirection(const QString &file)
{
    page->ExportGraphPicture(_linescan_direction, file);
}

void vindalo::ExportHistogramDirection(const QString &file)
{
    page->ExportGraphPicture(_histogram_direction, file);
}

void vindalo::slotExportLinescanMagnitude()
{
    TRACE_SLOT("slotExportLinescanMagnitude");
    // The widget and the kind word are separate arguments and must mean the same graph; mixing
    // them up would pair one graph's picture with another graph's word. A word is passed here in
    // place of the file name that ExportLinescanMagnitude receives.
    page->AskGraphPicture(_linescan_magnitude, exportnames::graphKindWord(exportnames::LineScanMagnitude));
}

void vindalo::slotExportHistogramMagnitude()
{
    TRACE_SLOT("slotExportHistogramMagnitude");
    page->AskGraphPicture(_histogram_magnitude, exportnames::graphKindWord(exportnames::HistogramMagnitude));
}

void vindalo::slotExportLinescanDirection()
{
    TRACE_SLOT("slotExportLinescanDirection");
    page->AskGraphPicture(_linescan_direction, exportnames::graphKindWord(exportnames::LineScanDirection));
}

void vindalo::slotExportHistogramDirection()
{
    TRACE_SLOT("slotExportHistogramDirection");
    page->AskGraphPicture(_histogram_direction, exportnames::graphKindWord(exportnames::HistogramDirection));
}

void vindalo::slotExportGraphImages()
{
    TRACE_SLOT("slotExportGraphImages");
    page->ExportGraphImages();
}

// ---- Screen export and clipboard

void vindalo::slotExportScreen()
{
    TRACE_SLOT("slotExportScreen");
    page->ExportScreen();
}

void vindalo::Screenshot()
{
    // Going through the slot gives the S key the same path and the same trace entry as the slot
    // itself.
    slotExportScreen();
}

void vindalo::slotClipboardDir()
{
    // The clipboard slots differ only in the widget they pass. The same call accepts the result
    // views and, further down, the graphs.
    page->CopyToClipboard(_result_direction);
}

void vindalo::slotClipboardMag()
{
    page->CopyToClipboard(_result_magnitude);
}

void vindalo::slotClipboardInt()
{
    page->CopyToClipboard(_result_intensity);
}

void vindalo::slotClipboardCPI()
{
    // The view copied here is the user view, the same widget that slotUserPanned reports to the
    // page.
    page->CopyToClipboard(_result_user);
}

void vindalo::slotClipboardLinescanMagnitude()
{
    page->CopyToClipboard(_linescan_magnitude);
}

void vindalo::slotClipboardLinescanDirection()
{
    page->CopyToClipboard(_linescan_direction);
}

void vindalo::slotClipboardHistogramMagnitude()
{
    page->CopyToClipboard(_histogram_magnitude);
}

void vindalo::slotClipboardHistogramDirection()
{
    page->CopyToClipboard(_histogram_direction);
}

// ---- Palette legends and viewers

void vindalo::slotExportDirPalette()
{
    TRACE_SLOT("slotExportDirPalette");
    // The Export constants select the legend here and the viewer in the slotShow functions below,
    // so a change to their meaning affects both groups.
    page->ExportPaletteLegend(ExportDirection);
}

void vindalo::slotExportMagPalette()
{
    TRACE_SLOT("slotExportMagPalette");
    page->ExportPaletteLegend(ExportMagnitude);
}

void vindalo::slotExportCombinedPalette()
{
    TRACE_SLOT("slotExportCombinedPalette");
    page->ExportPaletteLegend(ExportCombined);
}

void vindalo::slotShowDirPalettes()
{
    TRACE_SLOT("slotShowDirPalettes");
    page->ShowPaletteViewer(ExportDirection);
}

void vindalo::slotShowMagPalettes()
{
    TRACE_SLOT("slotShowMagPalettes");
    page->ShowPaletteViewer(ExportMagnitude);
}

void vindalo::slotShowCombinedPalettes()
{
    TRACE_SLOT("slotShowCombinedPalettes");
    page->ShowPaletteViewer(ExportCombined);
}

void vindalo::slotShowIntPalettes()
{
    TRACE_SLOT("slotShowIntPalettes");
    // The intensity view has no viewer of its own; this opens a bare direction viewer, and no menu item offers it.
    page->ShowPaletteViewer(ExportIntensity);
}

// Names in C++ are case-sensitive, so this is a different function from close(), which the Escape
// key calls. This one only leaves a trace entry: it stops no worker and emits no signal.
void vindalo::Close()
{
    TRACE_FUNC("Close");
}
