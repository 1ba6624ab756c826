#pragma once

// The magnitude palette viewer: a colour bar of the magnitude palette in use with a value scale in the unit shown
// in `_display_mode`, in a modal window that is deleted when it is closed. The scale is computed from the
// wavelength, the thickness and the Brewster constant the main window gives. The picture follows the window's
// size and can be exported as a JPEG picture.

#include "palettes_ui/legendview.h"
#include "palettes_ui/showmagpaletteswdgt.h"

#include <QImage>
#include <QList>
#include <QRgb>

class ShowMagPalettes : public LegendViewer<ShowMagPalettesWdgt>
{
    Q_OBJECT

public:
    // The window is always a modal dialog deleted on closing, whatever flags are given.
    explicit ShowMagPalettes(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags = {});
    ~ShowMagPalettes() override;

    // Takes the 256 colours of a result view's palette and draws the bar with its scale; a unit without a scale
    // leaves the picture as it was.
    void SetPalette(const QImage &palette);

    // What the scale is computed from; a scale already drawn is drawn again with it, as it is for another unit in
    // `_display_mode`, so the marks never stand next to a unit or thickness they were not computed for.
    void SetWavelength(double nm);
    void SetThickness(double mm);
    void SetBrewsterConstant(double k);
    double wavelength() const { return m_wavelength; }
    double thickness() const { return m_thickness; }
    double brewsterConstant() const { return m_brewsterConstant; }

    using LegendViewer::slotExportPalette;

public slots:
    // Writes the picture as shown as a JPEG file; a failure is told to the operator.
    void slotExportPalette(const QString &filename) { exportLegend(filename); }

private:
    QImage drawLegend(QSize area) const override;
    // Draws the scale again once there is a palette to draw.
    void redraw();

    QList<QRgb> m_colours;
    double m_wavelength = 0.0;
    double m_thickness = 0.0;
    double m_brewsterConstant = 0.0;
};
