/*
 * Turns a palette into a direction disk and keeps that unmarked disk, so a new reference mode or
 * window size redraws only the legend around it.
 */
#include "palettes_ui/showdirpalettes.h"

#include "app/trace.h"
#include "results/paletteslegend.h"

#include <QComboBox>

ShowDirPalettes::ShowDirPalettes(QWidget *parent, const char *name, Qt::WindowFlags) : LegendViewer(parent, name)
{
    TRACE_CLASS_CONSTRUCTOR("ShowDirPalettes");
    // The marks name the directions in the reference mode shown.
    connect(_reference_mode, &QComboBox::currentIndexChanged, this, [this] {
        // Before the first palette there is no disk to mark, and showLegend() would already switch
        // on redrawing at each resize.
        if (!m_picture.isNull())
            showLegend();
    });
}

ShowDirPalettes::~ShowDirPalettes()
{
    TRACE_CLASS_DESTRUCTOR("ShowDirPalettes");
}

void ShowDirPalettes::SetPalette(const QImage &palette)
{
    m_picture = paletteslegend::directionPicture(paletteslegend::coloursOf(palette));
    showLegend();
}

QImage ShowDirPalettes::drawLegend(QSize area) const
{
    return paletteslegend::diskLegend(m_picture, area, paletteslegend::diskMarks(_reference_mode->currentIndex()));
}
