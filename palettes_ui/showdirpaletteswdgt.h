#pragma once

// The form of the direction palette viewer: a heading with the export button, the reference mode, the legend
// picture and the palette type. The two choices are shown read-only; the main window selects them. The viewer
// derived from the form draws the picture and exports it.

#include <QWidget>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

class ShowDirPalettesWdgt : public QWidget
{
    Q_OBJECT

public:
    explicit ShowDirPalettesWdgt(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    ~ShowDirPalettesWdgt() override;

    QLabel *textLabel1;
    QPushButton *pushButton39;
    QLabel *textLabel1_4_3_3;
    QComboBox *_reference_mode;
    QLabel *_palette;
    QLabel *textLabel1_4_3_3_2;
    QComboBox *_result1;

public slots:
    virtual void slotExportPalette();

protected:
    QGridLayout *ShowDirPalettesWdgtLayout;
    QVBoxLayout *layout78;
    QHBoxLayout *layout69;
    QSpacerItem *headingSpacer;
    QHBoxLayout *layout66;
    QHBoxLayout *layout77;
    QHBoxLayout *layout65;

protected slots:
    virtual void languageChange();
};
