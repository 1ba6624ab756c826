#pragma once

// The combined palette viewer: a disk of the user palette in use, the angle giving the direction and the radius
// the magnitude up to the value of `_max_magnitude`, in a modal window that is deleted when it is closed. The
// picture is drawn again by the Update button, follows the window's size and can be exported as a JPEG picture.

#include "palettes_ui/legendview.h"
#include "palettes_ui/showcombinedpaletteswdgt.h"
#include "results/userpalettefile.h"

#include <QImage>
#include <QList>
#include <QRgb>

class ShowCombinedPalettes : public LegendViewer<ShowCombinedPalettesWdgt>
{
    Q_OBJECT

public:
    // The window is always a modal dialog deleted on closing, whatever flags are given.
    explicit ShowCombinedPalettes(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags = {});
    ~ShowCombinedPalettes() override;

    // Takes the 256 colours of the user-palette view; the next Update() draws with them.
    void SetPalette(const QImage &palette);
    // Takes the range table of the user palette, shows its unit (also after the largest magnitude drawn, which is
    // in that unit), sets that magnitude so that every band shows, and draws. The unit the window shows its
    // magnitudes in (`_display_mode`) is the window's to set.
    void SetPaletteData(const UserPaletteData &data);
    // The 200 x 200 disk without marks (null before the first Update()).
    QImage GetPaletteImage() const { return m_picture; }

    using LegendViewer::slotExportPalette;

public slots:
    // Writes the picture as shown as a JPEG file; a failure is told to the operator.
    void slotExportPalette(const QString &filename) { exportLegend(filename); }

private slots:
    void Update() override;

private:
    QImage drawLegend(QSize area) const override;

    QList<QRgb> m_colours;
    UserPaletteData m_data;
    QImage m_picture;
};
