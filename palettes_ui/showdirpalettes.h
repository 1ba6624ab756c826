#pragma once

// The direction palette viewer: a colour disk of the direction palette in use with its degree marks in the
// reference mode chosen in the form, in a modal window that is deleted when it is closed. The picture follows the
// window's size and can be exported as a JPEG picture.

#include "palettes_ui/legendview.h"
#include "palettes_ui/showdirpaletteswdgt.h"

#include <QImage>

class ShowDirPalettes : public LegendViewer<ShowDirPalettesWdgt>
{
    Q_OBJECT

public:
    // The window is always a modal dialog deleted on closing, whatever flags are given.
    explicit ShowDirPalettes(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags = {});
    ~ShowDirPalettes() override;

    // Takes the 256 colours of a result view's palette and draws the disk.
    void SetPalette(const QImage &palette);
    // The 200 x 200 disk without marks (null before the first palette).
    QImage GetPaletteImage() const { return m_picture; }

    using LegendViewer::slotExportPalette;

public slots:
    // Writes the picture as shown as a JPEG file; a failure is told to the operator.
    void slotExportPalette(const QString &filename) { exportLegend(filename); }

private:
    QImage drawLegend(QSize area) const override;

    QImage m_picture;
};
