#include "palettes_ui/showmagpalettes.h"

#include "app/trace.h"
#include "palettes_ui/legendview.h"
#include "results/paletteslegend.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>

ShowMagPalettes::ShowMagPalettes(QWidget *parent, const char *name, Qt::WindowFlags)
    : ShowMagPalettesWdgt(parent, name, Qt::Dialog)
{
    TRACE_CLASS_CONSTRUCTOR("ShowMagPalettes");
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
}

ShowMagPalettes::~ShowMagPalettes()
{
    TRACE_CLASS_DESTRUCTOR("ShowMagPalettes");
}

void ShowMagPalettes::SetPalette(const QImage &palette)
{
    m_colours = paletteslegend::coloursOf(palette);
    m_hasPalette = true;
    showLegend();
}

void ShowMagPalettes::slotExportPalette()
{
    const QString filename = legendview::askExportName(this);
    if (!filename.isEmpty())
        slotExportPalette(filename);
}

void ShowMagPalettes::slotExportPalette(const QString &filename)
{
    legendview::exportLegend(this, m_legend, filename);
}

void ShowMagPalettes::resizeEvent(QResizeEvent *event)
{
    ShowMagPalettesWdgt::resizeEvent(event);
    if (m_hasPalette)
        showLegend();
}

void ShowMagPalettes::showLegend()
{
    paletteslegend::MagnitudeScale scale;
    scale.unit = _display_mode->currentIndex();
    scale.wavelength = m_wavelength;
    scale.thickness = m_thickness;
    scale.brewsterConstant = m_brewsterConstant;
    const QImage legend = paletteslegend::magnitudeLegend(m_colours, scale, legendview::pictureArea(this, _palette));
    if (legend.isNull())
        return;
    m_legend = legend;
    _palette->setPixmap(QPixmap::fromImage(m_legend));
}
