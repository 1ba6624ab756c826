#include "palettes_ui/showdirpalettes.h"

#include "app/trace.h"
#include "palettes_ui/legendview.h"
#include "results/paletteslegend.h"

#include <QLabel>
#include <QPixmap>

ShowDirPalettes::ShowDirPalettes(QWidget *parent, const char *name, Qt::WindowFlags)
    : ShowDirPalettesWdgt(parent, name, Qt::Dialog)
{
    TRACE_CLASS_CONSTRUCTOR("ShowDirPalettes");
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
}

ShowDirPalettes::~ShowDirPalettes()
{
    TRACE_CLASS_DESTRUCTOR("ShowDirPalettes");
}

void ShowDirPalettes::SetPalette(const QImage &palette)
{
    m_colours = paletteslegend::coloursOf(palette);
    m_picture = paletteslegend::directionPicture(m_colours);
    showLegend();
}

void ShowDirPalettes::slotExportPalette()
{
    const QString filename = legendview::askExportName(this);
    if (!filename.isEmpty())
        slotExportPalette(filename);
}

void ShowDirPalettes::slotExportPalette(const QString &filename)
{
    legendview::exportLegend(this, m_legend, filename);
}

void ShowDirPalettes::resizeEvent(QResizeEvent *event)
{
    ShowDirPalettesWdgt::resizeEvent(event);
    if (!m_picture.isNull())
        showLegend();
}

void ShowDirPalettes::showLegend()
{
    m_legend = paletteslegend::diskLegend(m_picture, legendview::pictureArea(this, _palette));
    _palette->setPixmap(QPixmap::fromImage(m_legend));
}
