#pragma once

#include "forms/mainformslots.h"
#include "forms/mainformwidgets.h"

#include <QMainWindow>

class QEvent;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

// The landscape form of the application window: it builds the three pages of the tab widget with every widget,
// sets their texts in languageChange() and connects the widgets to its own virtual slots. The window's behaviour
// lives in the class derived from it, which overrides the slots and the five virtual functions; the form's own
// slots are empty apart from forwarding save, load and export clicks and keeping the tensile/compressive choice
// exclusive.
class VindaloDlgHoriz : public QMainWindow, public forms::MainFormWidgets, protected forms::MainFormLayouts
{
    Q_OBJECT

public:
    explicit VindaloDlgHoriz(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    ~VindaloDlgHoriz() override;

    // The frameless group of the tensile/compressive pair on the Measure page and the Result page's logo, which the
    // portrait form has not.
    QGroupBox *buttonGroup1 = nullptr;
    QLabel *_logoLabel = nullptr;

    VINDALO_MAIN_FORM_INTERFACE

protected:
    // Measure page, stress viewfinder.
    QVBoxLayout *layout54 = nullptr;

    // Measure page, measurement, settings and viewfinder groups.
    QVBoxLayout *groupBox5Layout = nullptr;
    QHBoxLayout *buttonGroup1Layout = nullptr;
    QSpacerItem *buttonGroup1Spacer = nullptr;

    // Result page, name, date, status and graphs.
    QVBoxLayout *layout61 = nullptr;
    QHBoxLayout *layout72 = nullptr;
    QVBoxLayout *layout59 = nullptr;
    QSpacerItem *layout59Spacer = nullptr;
    QHBoxLayout *layout74 = nullptr;
    QVBoxLayout *layout60 = nullptr;
    QSpacerItem *layout60Spacer = nullptr;
    QHBoxLayout *layout73 = nullptr;
    QVBoxLayout *layout57_2 = nullptr;
    QSpacerItem *layout57_2Spacer = nullptr;
    QHBoxLayout *layout75 = nullptr;
    QVBoxLayout *layout58_2 = nullptr;
    QSpacerItem *layout58_2Spacer = nullptr;

    // Result page, list and parameters.
    QHBoxLayout *layout57_3 = nullptr;

    // Result page, result views.
    QVBoxLayout *layout61_2 = nullptr;
    QSpacerItem *layout61_2Spacer = nullptr;
    QHBoxLayout *layout60_2 = nullptr;
    QSpacerItem *layout60_2Spacer = nullptr;
    QVBoxLayout *layout59_2 = nullptr;
    QSpacerItem *layout59_2Spacer = nullptr;
    QHBoxLayout *layout56_3 = nullptr;
    QSpacerItem *layout56_3Spacer = nullptr;
    QVBoxLayout *layout55_2 = nullptr;
    QSpacerItem *layout55_2Spacer = nullptr;
    QHBoxLayout *groupBox13_2Layout = nullptr;
    QVBoxLayout *layout60_3 = nullptr;
    QSpacerItem *layout60_3Spacer = nullptr;
    QHBoxLayout *layout69 = nullptr;
    QSpacerItem *layout69Spacer = nullptr;
    QVBoxLayout *layout68 = nullptr;
    QHBoxLayout *layout66 = nullptr;
    QHBoxLayout *layout67_2 = nullptr;
    QHBoxLayout *layout63 = nullptr;
    QSpacerItem *layout63Spacer = nullptr;
    QVBoxLayout *directionBoxLayout = nullptr;
    QSpacerItem *directionBoxSpacer = nullptr;
    QHBoxLayout *layout59_3 = nullptr;
    QVBoxLayout *layout58_3 = nullptr;
    QSpacerItem *layout58_3Spacer = nullptr;
    QHBoxLayout *layout60_4 = nullptr;
    QSpacerItem *layout60_4Spacer = nullptr;
    QVBoxLayout *layout59_4 = nullptr;
    QHBoxLayout *layout57_4 = nullptr;
    QHBoxLayout *layout58_4 = nullptr;
    QHBoxLayout *layout57_5 = nullptr;
    QSpacerItem *layout57_5Spacer = nullptr;

private:
    friend class forms::MainFormSections<VindaloDlgHoriz>;

    void setWindowProperties();
    void buildInitPage();
    void buildMeasurePage();
    void buildMeasureImages();
    void buildMeasureControls();
    void buildResultFiles();
    void buildResultGraphs();
    void buildResultParams();
    void buildResultImages();
    void buildCombinedBox();
    void buildDirectionBox();
    void retranslateInitPage();
    void retranslateMeasurePage();
    void retranslateResultFiles();
    void retranslateResultGraphs();
    void retranslateResultParams();
    void retranslateResultImages();
};
