#pragma once

#include "forms/mainformslots.h"
#include "forms/mainformwidgets.h"

#include <QMainWindow>

class QCheckBox;
class QEvent;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

class FloatSpinBox;

// The portrait form of the application window, for cameras whose images are taller than wide: the same three
// pages, widgets, texts and connections as the landscape form, laid out around upright live, thumbnail, current
// and result images, with a magnified view in a box of its own and a zoom field among the parameters. It is a
// fixed 1280 x 1024 window. Its slots and virtual functions are the landscape form's, with the same defaults; a
// class derived from it would give them their behaviour.
class VindaloDlg : public QMainWindow, public forms::MainFormWidgets, protected forms::MainFormLayouts
{
    Q_OBJECT

public:
    explicit VindaloDlg(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    ~VindaloDlg() override;

    // Result page: the magnified view's box, the logo and the parameters' thickness-from-image check and zoom
    // field, which the landscape form has not.
    QGroupBox *groupBox14 = nullptr;
    QLabel *logoLabel = nullptr;
    QLabel *textLabel1_4_3_3_2_2_2 = nullptr;
    QCheckBox *_tickness_from_image = nullptr;
    QLabel *textLabel1_3 = nullptr;
    FloatSpinBox *zoomSpinBox = nullptr;

    VINDALO_MAIN_FORM_INTERFACE

protected:
    // Measure page, settings, measurement and viewfinder groups.
    QHBoxLayout *groupBox5Layout = nullptr;
    QVBoxLayout *layout60 = nullptr;
    QHBoxLayout *layout54 = nullptr;
    QSpacerItem *layout54Spacer = nullptr;

    // Measure page, stress viewfinder.
    QVBoxLayout *layout54_2 = nullptr;

    // Result page, file tool groups and magnified view.
    QGridLayout *groupBox14Layout = nullptr;

    // Result page, parameters.
    QHBoxLayout *layout57_2 = nullptr;
    QHBoxLayout *layout56_3 = nullptr;
    QSpacerItem *layout56_3Spacer = nullptr;
    QHBoxLayout *layout55_2 = nullptr;

    // Result page, name and direction box.
    QGridLayout *directionBoxLayout = nullptr;
    QVBoxLayout *layout59 = nullptr;
    QSpacerItem *layout59Spacer = nullptr;
    QHBoxLayout *layout58_2 = nullptr;
    QVBoxLayout *layout57_3 = nullptr;
    QHBoxLayout *layout56_4 = nullptr;
    QSpacerItem *layout56_4Spacer = nullptr;
    QVBoxLayout *layout55_3 = nullptr;
    QSpacerItem *layout55_3Spacer = nullptr;

    // Result page, combined and magnitude boxes.
    QGridLayout *groupBox13_2Layout = nullptr;
    QHBoxLayout *layout58_3 = nullptr;
    QVBoxLayout *layout57_4 = nullptr;
    QHBoxLayout *layout56_5 = nullptr;
    QSpacerItem *layout56_5Spacer = nullptr;
    QVBoxLayout *layout55_4 = nullptr;
    QSpacerItem *layout55_4Spacer = nullptr;
    QVBoxLayout *layout61 = nullptr;
    QSpacerItem *layout61Spacer = nullptr;
    QHBoxLayout *layout60_2 = nullptr;
    QSpacerItem *layout60_2Spacer = nullptr;
    QVBoxLayout *layout59_2 = nullptr;
    QSpacerItem *layout59_2Spacer = nullptr;

    // Result page, graphs and intensity box.
    QVBoxLayout *layout64_2 = nullptr;
    QHBoxLayout *layout62 = nullptr;
    QVBoxLayout *layout59_3 = nullptr;
    QSpacerItem *layout59_3Spacer = nullptr;
    QSpacerItem *layout62Spacer = nullptr;
    QVBoxLayout *layout57_5 = nullptr;
    QSpacerItem *layout57_5Spacer = nullptr;
    QHBoxLayout *layout63 = nullptr;
    QVBoxLayout *layout60_3 = nullptr;
    QSpacerItem *layout60_3Spacer = nullptr;
    QSpacerItem *layout63Spacer = nullptr;
    QVBoxLayout *layout58_4 = nullptr;
    QSpacerItem *layout58_4Spacer = nullptr;
    QHBoxLayout *layout56_6 = nullptr;
    QSpacerItem *layout56_6Spacer = nullptr;
    QVBoxLayout *layout55_5 = nullptr;
    QSpacerItem *layout55_5Spacer = nullptr;

private:
    friend class forms::MainFormSections<VindaloDlg>;

    void buildInitPage();
    void buildMeasurePage();
    void buildSettingsBox();
    void buildResultFiles();
    void buildResultParams();
    void buildResultViews();
    void buildDirectionBox();
    void buildCombinedBox();
    void buildMagnitudeBox();
    void buildGraphs();
    void buildIntensityBox();
    void retranslateInitPage();
    void retranslateMeasurePage();
    void retranslateResultFiles();
    void retranslateResultViews();
};
