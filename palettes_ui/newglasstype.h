#pragma once

// The form of the new-glass-type dialog: the name, the Brewster constant and the extinction of a glass type, with
// OK and Cancel. Its accept() and reject() do nothing: the dialog derived from it gives the fields their range,
// reads them and closes the dialog.

#include <QDialog>

class FloatSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

class NewGlassType : public QDialog
{
    Q_OBJECT

public:
    explicit NewGlassType(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                          Qt::WindowFlags fl = {});
    ~NewGlassType() override;

    FloatSpinBox *extinctionField;
    FloatSpinBox *brewsterConstantField;
    QLabel *textLabel3;
    QLabel *textLabel1;
    QLineEdit *nameField;
    QLabel *textLabel2;
    QPushButton *buttonOk;
    QPushButton *buttonCancel;

public slots:
    void accept() override;
    void reject() override;

protected:
    QGridLayout *NewGlassTypeLayout;
    QVBoxLayout *layout59;
    QGridLayout *layout58;
    QHBoxLayout *Layout1;
    QSpacerItem *buttonSpacer;

protected slots:
    virtual void languageChange();
};
