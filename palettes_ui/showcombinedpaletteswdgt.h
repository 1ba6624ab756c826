#pragma once

// The form of the combined palette viewer: a heading with the export button, the legend picture of a user
// palette (angle for direction, radius for magnitude), the unit of the magnitudes drawn, the largest magnitude
// drawn with a button that redraws, and the palette's name and the unit it was defined in.
// The viewer derived from the form draws and exports the picture.

#include <QWidget>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QSpinBox;
class QVBoxLayout;

class ShowCombinedPalettesWdgt : public QWidget
{
    Q_OBJECT

public:
    explicit ShowCombinedPalettesWdgt(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    ~ShowCombinedPalettesWdgt() override;

    QLabel *textLabel1;
    QPushButton *export_palette;
    QLabel *_palette;
    QLabel *textLabel1_2;
    QComboBox *_display_mode;
    QLabel *textLabel2;
    QSpinBox *_max_magnitude;
    QPushButton *_update;
    QLabel *textLabel2_2;
    QComboBox *_palette_display_mode;
    QLabel *textLabel2_2_2;
    QLabel *_palette_name;

public slots:
    virtual void slotExportPalette();

protected:
    QGridLayout *ShowCombinedPalettesWdgtLayout;
    QVBoxLayout *layout54;
    QHBoxLayout *layout27;
    QSpacerItem *headingSpacer;
    QHBoxLayout *layout53;
    QHBoxLayout *layout25;
    QSpacerItem *unitSpacer;
    QHBoxLayout *layout28;
    QSpacerItem *maximumSpacer;
    QHBoxLayout *layout15;
    QGridLayout *layout14;
    QSpacerItem *paletteSpacer;

protected slots:
    virtual void languageChange();

private slots:
    virtual void Update();
};
