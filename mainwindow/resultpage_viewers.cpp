// The palette viewers: the legends of the direction, magnitude and user views exported without showing a viewer,
// and the viewer windows of the "&Settings" menu.

#include "mainwindow/resultpage.h"

void ResultPage::ExportPaletteLegend(int) {}

bool ResultPage::WriteLegend(int, const QString &, QString *) const
{
    return false;
}

void ResultPage::ShowPaletteViewer(int) {}
