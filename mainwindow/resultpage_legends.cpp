// The palette legends beside the result views: the direction disk of the direction view's palette and the combined
// disk of the user palette, each the bare legend picture made as high as its label's place.

#include "mainwindow/resultpage.h"

#include "results/paletteslegend.h"
#include "results/result.h"
#include "results/views/resultdisplay.h"

#include <QLabel>
#include <QPixmap>

#include <utility>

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
    // The range table the user palette was classified with last, drawn out to the magnitude that shows every band;
    // drawn again only when the palette or the table changed, or when the label lost its picture.
    CombinedLegendSource source{paletteslegend::coloursOf(w.user->PaletteImage()), result->GetUserTable()};
    if (!w.combinedLegend->pixmap().isNull() && source.colours == combinedLegendShown.colours &&
        source.ranges == combinedLegendShown.ranges)
        return;
    showLegend(w.combinedLegend, paletteslegend::combinedPicture(source.colours, source.ranges,
                                                                 paletteslegend::maxMagnitudeFor(source.ranges)));
    combinedLegendShown = std::move(source);
}
