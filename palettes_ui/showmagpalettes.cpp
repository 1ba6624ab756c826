/*
 * Reduces a palette image to its list of colours and draws the legend from that list. The setters
 * for the scale store their value and call redraw(), which does nothing while there are no
 * colours, so they may be called before or after SetPalette(). drawLegend() collects the unit and
 * the stored values anew for each picture.
 */
#include "palettes_ui/showmagpalettes.h"

#include "app/trace.h"
#include "results/paletteslegend.h"

#include <QComboBox>

ShowMagPalettes::ShowMagPalettes(QWidget *parent, const char *name, Qt::WindowFlags) : LegendViewer(parent, name)
{
    TRACE_CLASS_CONSTRUCTOR("ShowMagPalettes");
    // The marks are in the unit shown.
    connect(_display_mode, &QComboBox::currentIndexChanged, this, &ShowMagPalettes::redraw);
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

void ShowMagPalettes::SetWavelength(double nm)
{
    m_wavelength = nm;
    redraw();
}

void ShowMagPalettes::SetThickness(double mm)
{
    m_thickness = mm;
    redraw();
}

void ShowMagPalettes::SetBrewsterConstant(double k)
{
    m_brewsterConstant = k;
    redraw();
}

void ShowMagPalettes::redraw()
{
    if (!m_colours.isEmpty())
        showLegend();
}

QImage ShowMagPalettes::drawLegend(QSize area) const
{
    paletteslegend::MagnitudeScale scale;
    // The row number in the box serves as the unit, so the order of its entries must match the
    // unit numbers the legend code uses.
    scale.unit = _display_mode->currentIndex();
    scale.wavelength = m_wavelength;
    scale.thickness = m_thickness;
    scale.brewsterConstant = m_brewsterConstant;
    return paletteslegend::magnitudeLegend(m_colours, scale, area);
}
