#include "palettes_ui/showdirpalettes.h"

#include "app/trace.h"
#include "results/paletteslegend.h"

ShowDirPalettes::ShowDirPalettes(QWidget *parent, const char *name, Qt::WindowFlags) : LegendViewer(parent, name)
{
    TRACE_CLASS_CONSTRUCTOR("ShowDirPalettes");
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
    return paletteslegend::diskLegend(m_picture, area);
}
