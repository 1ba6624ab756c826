#include "palettes_ui/showcombinedpalettes.h"

#include "app/trace.h"
#include "results/magnitudeunits.h"
#include "results/paletteslegend.h"
#include "results/resulttypes.h"

#include <QComboBox>
#include <QSpinBox>

namespace
{

// The unit after the maximum's number: the text the magnitude scale writes, or the read-out's word for the units
// whose marks are bare numbers.
QString maximumSuffix(int unit)
{
    QString text = paletteslegend::markUnit(unit);
    const magnitudeunits::Unit *entry = magnitudeunits::find(unit);
    if (text.isEmpty() && entry)
        text = magnitudeunits::text(entry->readout, "vindalo", QChar(0x00B0));
    return text.isEmpty() ? QString() : QLatin1Char(' ') + text;
}

} // namespace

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
    // The maximum drawn is a magnitude of the palette's ranges, so it is in the palette's unit, whatever unit the
    // window shows its magnitudes in (`_display_mode`, just above it): the spin box names its unit.
    _max_magnitude->setSuffix(maximumSuffix(data.unit));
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
