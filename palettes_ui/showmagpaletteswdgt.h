#pragma once

// The form of the magnitude palette viewer: a heading with the export button, the reference mode, the magnitude
// unit, the legend picture and the palette type. The three choices are shown read-only; the main window selects
// them, and the viewer derived from the form marks its scale in the unit shown.

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

class ShowMagPalettesWdgt : public QWidget
{
    Q_OBJECT

public:
    explicit ShowMagPalettesWdgt(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    ~ShowMagPalettesWdgt() override;

    QLabel *textLabel1;
    QPushButton *pushButton47;
    QLabel *textLabel1_4_3_3;
    QComboBox *_reference_mode;
    QLabel *textLabel1_4_3_2_3;
    QComboBox *_display_mode;
    QLabel *_palette;
    QLabel *textLabel1_4_3_3_2;
    QComboBox *_result2;

public slots:
    virtual void slotExportPalette();

protected:
    QVBoxLayout *ShowMagPalettesWdgtLayout;
    QHBoxLayout *layout12;
    QSpacerItem *headingSpacer;
    QHBoxLayout *layout66;
    QHBoxLayout *layout171;
    QHBoxLayout *layout71;
    QHBoxLayout *layout175;

protected slots:
    virtual void languageChange();
};
