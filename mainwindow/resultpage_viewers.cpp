// The palette viewers: the legends of the direction, magnitude and user views exported without showing a viewer,
// and the viewer windows of the "&Settings" menu.
//
// A viewer draws its legend from what it is handed: the page's widget colours, the combo items that name the
// palette and its unit, and the 256 colours of the view's palette holder. A legend export and a window are handed
// nearly the same; the magnitude legend is always drawn in phase degrees, the window in the page's unit.

#include "mainwindow/resultpage.h"

#include "mainwindow/dialogs.h"
#include "mainwindow/model/exportnames.h"
#include "palettes_ui/showcombinedpalettes.h"
#include "palettes_ui/showdirpalettes.h"
#include "palettes_ui/showmagpalettes.h"
#include "results/imagefile.h"
#include "results/result.h"
#include "results/userpalettefile.h"
#include "results/views/resultdisplay.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace
{

// The picture on a viewer's export button.
QIcon exportIcon()
{
    return dialogs::buttonPicture(QStringLiteral("images/bullet_go.png"));
}

// Sets a viewer's combo box to an item of the page's; an item the viewer does not list leaves its own.
void takeItem(QComboBox *viewerCombo, int index)
{
    if (index >= 0 && index < viewerCombo->count())
        viewerCombo->setCurrentIndex(index);
}

// The unit and reference mode a magnitude legend file is drawn in, whatever the page shows.
constexpr int LegendUnit = UnitPhaseDegrees;
constexpr int LegendReferenceMode = 0;

} // namespace

std::unique_ptr<ShowDirPalettes> ResultPage::directionViewer(QWidget *parent) const
{
    auto viewer = std::make_unique<ShowDirPalettes>(parent);
    viewer->setPalette(window()->palette());
    takeItem(viewer->_reference_mode, w.referenceMode->currentIndex());
    takeItem(viewer->_result1, w.directionPalettes->currentIndex());
    // The palette as chosen, without the turn by the polariser direction that the view gives its own image.
    viewer->SetPalette(w.direction->PaletteImage());
    return viewer;
}

std::unique_ptr<ShowMagPalettes> ResultPage::magnitudeViewer(QWidget *parent, bool legendFile) const
{
    auto viewer = std::make_unique<ShowMagPalettes>(parent);
    // The scale is computed from these and the unit, so they are in place before the palette draws it.
    viewer->SetWavelength(result->GetWavelength());
    viewer->SetThickness(result->GetThickness());
    viewer->SetBrewsterConstant(result->GetBrewsterConstant());
    viewer->setPalette(window()->palette());
    takeItem(viewer->_reference_mode, legendFile ? LegendReferenceMode : w.referenceMode->currentIndex());
    takeItem(viewer->_display_mode, legendFile ? LegendUnit : w.displayMode->currentIndex());
    takeItem(viewer->_result2, w.magnitudePalettes->currentIndex());
    viewer->SetPalette(w.magnitude->PaletteImage());
    return viewer;
}

std::unique_ptr<ShowCombinedPalettes> ResultPage::combinedViewer(QWidget *parent) const
{
    auto viewer = std::make_unique<ShowCombinedPalettes>(parent);
    viewer->setPalette(window()->palette());
    // The unit the window shows; the palette's own, which its maximum is in, comes with its data.
    takeItem(viewer->_display_mode, w.displayMode->currentIndex());
    viewer->_palette_name->setText(w.userPalettes->currentText());
    viewer->SetPalette(w.user->PaletteImage());
    UserPaletteData data;
    UserPaletteData::FromByteArray(result->GetUserPaletteData(), &data);
    viewer->SetPaletteData(data);
    return viewer;
}

QImage ResultPage::LegendImage(int type) const
{
    switch (type) {
    case ExportDirection:
        return directionViewer(nullptr)->LegendImage();
    case ExportMagnitude:
        return magnitudeViewer(nullptr, true)->LegendImage();
    case ExportCombined:
        return combinedViewer(nullptr)->LegendImage();
    default:
        return QImage();
    }
}

void ResultPage::ExportPaletteLegend(int type)
{
    // The viewer is never shown: it asks for the name with its own dialog, writes and goes.
    const QIcon icon(dialogs::windowLogo());
    switch (type) {
    case ExportDirection: {
        const auto viewer = directionViewer(nullptr);
        viewer->setWindowIcon(icon);
        viewer->slotExportPalette();
        break;
    }
    case ExportMagnitude: {
        const auto viewer = magnitudeViewer(nullptr, true);
        viewer->setWindowIcon(icon);
        viewer->slotExportPalette();
        break;
    }
    case ExportCombined: {
        const auto viewer = combinedViewer(nullptr);
        viewer->setWindowIcon(icon);
        viewer->slotExportPalette();
        break;
    }
    default:
        break;
    }
}

bool ResultPage::WriteLegend(int type, const QString &file, QString *error) const
{
    const QImage legend = LegendImage(type);
    if (legend.isNull()) {
        if (error)
            *error = tr("There is no legend of this view.");
        return false;
    }
    return imagefile::writeImage(legend, file, file.endsWith(QLatin1String(".png")) ? "png" : "jpeg", error);
}

void ResultPage::ShowPaletteViewer(int type)
{
    // Each viewer is modal over the whole program and deletes itself when it is closed; the page keeps none.
    QWidget *viewer = nullptr;
    switch (type) {
    case ExportDirection: {
        auto dir = directionViewer(window());
        dir->pushButton39->setIcon(exportIcon());
        viewer = dir.release();
        break;
    }
    case ExportMagnitude: {
        auto mag = magnitudeViewer(window(), false);
        mag->pushButton47->setIcon(exportIcon());
        viewer = mag.release();
        break;
    }
    case ExportCombined: {
        auto combined = combinedViewer(window());
        combined->export_palette->setIcon(exportIcon());
        viewer = combined.release();
        break;
    }
    case ExportIntensity: {
        // The intensity view has no viewer of its own: a bare direction viewer of the page's items, without
        // colours and without a parent. Nothing offers it.
        auto *bare = new ShowDirPalettes(nullptr);
        takeItem(bare->_reference_mode, w.referenceMode->currentIndex());
        takeItem(bare->_result1, w.directionPalettes->currentIndex());
        viewer = bare;
        break;
    }
    default:
        return;
    }
    viewer->show();
}
