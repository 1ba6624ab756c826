#include "palettes_ui/showcombinedpalettes.h"

#include "app/trace.h"
#include "palettes_ui/legendview.h"
#include "results/paletteslegend.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>

ShowCombinedPalettes::ShowCombinedPalettes(QWidget *parent, const char *name, Qt::WindowFlags)
    : ShowCombinedPalettesWdgt(parent, name, Qt::Dialog), m_colours(paletteslegend::coloursOf(QImage()))
{
    TRACE_CLASS_CONSTRUCTOR("ShowCombinedPalettes");
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
}

ShowCombinedPalettes::~ShowCombinedPalettes()
{
    TRACE_CLASS_DESTRUCTOR("ShowCombinedPalettes");
}

void ShowCombinedPalettes::SetPalette(const QImage &palette)
{
    m_colours = paletteslegend::coloursOf(palette);
}

void ShowCombinedPalettes::SetPaletteData(const UserPaletteData &data)
{
    m_data = data;
    _palette_display_mode->setCurrentIndex(data.unit);
    _max_magnitude->setValue(paletteslegend::maxMagnitudeFor(data.ranges));
    Update();
}

void ShowCombinedPalettes::Update()
{
    m_picture = paletteslegend::combinedPicture(m_colours, m_data.ranges, _max_magnitude->value());
    showLegend();
}

void ShowCombinedPalettes::slotExportPalette()
{
    const QString filename = legendview::askExportName(this);
    if (!filename.isEmpty())
        slotExportPalette(filename);
}

void ShowCombinedPalettes::slotExportPalette(const QString &filename)
{
    legendview::exportLegend(this, m_legend, filename);
}

void ShowCombinedPalettes::resizeEvent(QResizeEvent *event)
{
    ShowCombinedPalettesWdgt::resizeEvent(event);
    if (!m_picture.isNull())
        showLegend();
}

void ShowCombinedPalettes::showLegend()
{
    m_legend = paletteslegend::diskLegend(m_picture, legendview::pictureArea(this, _palette));
    _palette->setPixmap(QPixmap::fromImage(m_legend));
}
