#pragma once

// The new-glass-type dialog: asks for the name, the extinction and the Brewster constant of a glass type and
// offers them to the main window, which adds the type to its list and to "glasstypes.dat". Both constants are
// entered in hundredths from 0 to 10.
//
// OK is refused, with a message and the dialog left open, for a name the glass-type file cannot hold (empty, or
// with a tab or a line break) and for a constant of 0, which the unit conversions divide by.

#include "palettes_ui/newglasstype.h"

class GlassTypeDlg : public NewGlassType
{
    Q_OBJECT

public:
    explicit GlassTypeDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false);
    ~GlassTypeDlg() override;

    QString getName();
    double getExtinction();
    double getBrewsterConstant();
    // An empty name and both constants at 0.01.
    void resetValues();

public slots:
    void accept() override;
    void reject() override;

signals:
    void signalAccept();
    void signalReject();

private:
    // Why OK cannot take the values as they stand, one line per reason; empty when they can be taken.
    QString Refusal() const;
};
