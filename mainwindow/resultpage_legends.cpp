// The palette legends beside the result views: the direction disk of the direction view's palette and the combined
// disk of the user palette, each the bare legend picture made as high as its label's place.

#include "mainwindow/resultpage.h"

#include "results/paletteslegend.h"
#include "results/result.h"
#include "results/views/resultdisplay.h"

#include <QLabel>
#include <QPixmap>

namespace
{

// The height of a legend beside its view.
constexpr int LegendHeight = 73;

void showLegend(QLabel *label, const QImage &picture)
{
    label->setPixmap(QPixmap::fromImage(picture.scaledToHeight(LegendHeight)));
}

} // namespace

void ResultPage::showDirectionLegend()
{
    showLegend(w.directionLegend,
               paletteslegend::directionPicture(paletteslegend::coloursOf(w.direction->PaletteImage())));
}

void ResultPage::showCombinedLegend()
{
    // The range table the user palette was classified with last, drawn out to the magnitude that shows every band.
    const UserPaletteFile::Ranges &ranges = result->GetUserTable();
    showLegend(w.combinedLegend, paletteslegend::combinedPicture(paletteslegend::coloursOf(w.user->PaletteImage()),
                                                                 ranges, paletteslegend::maxMagnitudeFor(ranges)));
}
