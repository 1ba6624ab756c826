#pragma once

// The Properties dialog: the start-up settings in five groups (initial settings, initial palettes, initial I/O,
// hardware ids, paths). The main window fills it from its three settings records; "Set" packs the fields back into
// three records and sends them, in the order display, palettes, input/output, through signalSet. The dialog
// touches neither the settings store nor the main window.
//
// A field the operator did not change sends back the value its record brought, also where the field cannot show
// it: an object type or a user palette when the lists are empty, a position beyond its list, the wavelength's
// fraction, a magnitude limit finer than a thousandth or beyond the field's range.

#include "mainwindow/model/settingsrecords.h"
#include "results/resulttypes.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class FloatSpinBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

class ResultDisplaySettings : public QDialog
{
    Q_OBJECT

public:
    explicit ResultDisplaySettings(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                   Qt::WindowFlags fl = {});
    ~ResultDisplaySettings() override;

    // Each fills its groups from one record (read from its start); a record cut short changes nothing.
    virtual void setInitialPalettes(const QByteArray &record);
    virtual void setInitialSettings(const QByteArray &record);
    virtual void setInitialIO(const QByteArray &record);

    // The lists the main window gives the dialog when it opens it, replacing the form's items: the glass-type
    // names in file order and the user palette names. Item 0 becomes current.
    void setObjectTypes(const QStringList &names);
    void setUserPalettes(const QStringList &names);
    // The wavelength shown in whole nanometres.
    void setIllumination(int nm);

public slots:
    virtual void pdfReaderBrowseButton_clicked();
    virtual void logFileBrowseButton_clicked();

signals:
    void signalSet(int type, QByteArray record);

protected slots:
    virtual void languageChange();

private slots:
    virtual void slotCancel();
    virtual void slotSet();

private:
    void init();
    void buildInitialValues(QVBoxLayout *rows);
    void buildInitialPalettes(QVBoxLayout *rows);
    void buildInitialIO(QVBoxLayout *rows);
    void buildHardwareIds(QVBoxLayout *rows);
    void buildPaths(QVBoxLayout *rows);
    // The records as the fields show them.
    InitialSettingsRecord shownSettings() const;
    InitialPalettesRecord shownPalettes() const;
    InitialIORecord shownIO() const;

    QGroupBox *_initial_values;
    QLabel *textLabel1_3;
    QComboBox *_display_mode_init;
    QLabel *textLabel1_3_2;
    QComboBox *_reference_mode_init;
    QLabel *textLabel1_4_2_2;
    QComboBox *_object_type_init;
    QLabel *textLabel1;
    QSpinBox *_intensity_cutoff_init;
    QLabel *textLabel1_6;
    QSpinBox *_magnitude_cutoff_init;
    QLabel *textLabel1_5;
    FloatSpinBox *thickness_spinbox;
    QLabel *textLabel1_4;
    FloatSpinBox *magnitudeLimitFloatSpinBox;
    QComboBox *_magnitude_limit_unit;
    QLabel *textLabel3;
    QComboBox *unitCombobox;
    QLabel *textLabel1_9;
    QCheckBox *_keep_roi_measurement;
    QLabel *textLabel11_9;
    QCheckBox *_keep_roi_new_measurement;

    QGroupBox *_initial_values_2;
    QLabel *textLabel1_2;
    QComboBox *_direction_palette_init;
    QLabel *textLabel1_2_2;
    QComboBox *_magnitude_palette_init;
    QLabel *textLabel1_2_3;
    QComboBox *_intensity_palette_init;
    QLabel *textLabel1_2_4;
    QComboBox *_user_palette_init;

    QGroupBox *groupBox3;
    QLabel *textLabel2_3;
    QCheckBox *_keep_roi_init;

    QGroupBox *groupBox4;
    QLabel *textLabel1_7;
    QSpinBox *analizatorIdSpinbox;
    QLabel *textLabel2;
    QSpinBox *polarizatorIdSpinbox;
    QLabel *textLabel1_5_2;
    QSpinBox *_illumination;

    QGroupBox *groupBox5;
    QLabel *textLabel1_8;
    QLineEdit *pdfReaderPathEdit;
    QPushButton *pdfReaderBrowseButton;
    QLabel *textLabel2_2;
    QLineEdit *logFilePathEdit;
    QPushButton *logFileBrowseButton;

    QPushButton *_cancel;
    QPushButton *_set;

    // Each record as it arrived and as the fields showed it then: "Set" sends the arrived value of every field
    // that still shows what it showed.
    InitialSettingsRecord arrivedSettings;
    InitialSettingsRecord filledSettings;
    InitialPalettesRecord arrivedPalettes;
    InitialPalettesRecord filledPalettes;
    InitialIORecord arrivedIO;
    InitialIORecord filledIO;
};
