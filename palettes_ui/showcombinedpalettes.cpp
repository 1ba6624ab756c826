#include "palettes_ui/showcombinedpalettes.h"

#include "app/trace.h"
#include "results/paletteslegend.h"
#include "results/resulttypes.h"

#include <QComboBox>
#include <QSpinBox>

ShowCombinedPalettes::ShowCombinedPalettes(QWidget *parent, const char *name, Qt::WindowFlags)
    : LegendViewer(parent, name), m_colours(paletteslegend::coloursOf(QImage()))
{
    TRACE_CLASS_CONSTRUCTOR("ShowCombinedPalettes");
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
    // The maximum drawn is a magnitude of the palette's ranges, so it is in the palette's unit.
    _display_mode->setCurrentIndex(data.unit);
    _max_magnitude->setValue(paletteslegend::maxMagnitudeFor(data.ranges));
    Update();
}

void ShowCombinedPalettes::Update()
{
    m_picture = paletteslegend::combinedPicture(m_colours, m_data.ranges, _max_magnitude->value());
    showLegend();
}

QImage ShowCombinedPalettes::drawLegend(QSize area) const
{
    // The disk's directions are read-out angles themselves.
    return paletteslegend::diskLegend(m_picture, area, paletteslegend::diskMarks(RefVertical));
}
