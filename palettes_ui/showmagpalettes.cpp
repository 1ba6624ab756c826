#include "palettes_ui/showmagpalettes.h"

#include "app/trace.h"
#include "results/paletteslegend.h"

#include <QComboBox>

ShowMagPalettes::ShowMagPalettes(QWidget *parent, const char *name, Qt::WindowFlags) : LegendViewer(parent, name)
{
    TRACE_CLASS_CONSTRUCTOR("ShowMagPalettes");
}

ShowMagPalettes::~ShowMagPalettes()
{
    TRACE_CLASS_DESTRUCTOR("ShowMagPalettes");
}

void ShowMagPalettes::SetPalette(const QImage &palette)
{
    m_colours = paletteslegend::coloursOf(palette);
    showLegend();
}

QImage ShowMagPalettes::drawLegend(QSize area) const
{
    paletteslegend::MagnitudeScale scale;
    scale.unit = _display_mode->currentIndex();
    scale.wavelength = m_wavelength;
    scale.thickness = m_thickness;
    scale.brewsterConstant = m_brewsterConstant;
    return paletteslegend::magnitudeLegend(m_colours, scale, area);
}
