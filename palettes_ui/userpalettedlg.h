#pragma once

// The form of the user-palette editor: a table of the 256 classes of a palette (direction, magnitude and
// intensity ranges, the colour components and a swatch column) over a row with Cancel, the palette's name, its
// magnitude unit, Load and Save. It builds and labels the widgets and routes the buttons and the unit box to its
// virtual slots; the editor derived from it fills the table and reads and writes the palette files.

#include <QDialog>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QTableWidget;
class QVBoxLayout;

class UserPaletteDlg : public QDialog
{
    Q_OBJECT

public:
    explicit UserPaletteDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                            Qt::WindowFlags fl = {});
    ~UserPaletteDlg() override;

    QTableWidget *_table;
    QPushButton *_cancel;
    QLabel *_name;
    QComboBox *_magnitude_unit;
    QPushButton *_load;
    QPushButton *_save;

protected:
    QHBoxLayout *UserPaletteDlgLayout;
    QVBoxLayout *layout21;
    QHBoxLayout *layout20;
    QSpacerItem *spacerBeforeName;
    QSpacerItem *spacerAfterName;

protected slots:
    virtual void languageChange();

private slots:
    virtual void slotLoad();
    virtual void slotSave();
    virtual void slotMagnitudeUnitChanged(int);
};
