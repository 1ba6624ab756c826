#pragma once

#include "forms/mainformslots.h"

#include <QMainWindow>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QEvent;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpacerItem;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;

class CalibrationWdgt;
class DevicesWdgt;
class FloatSpinBox;
class GraphDisplay;
class ReadoutGroupBox;
class ResultDisplay;
class SmartFinder;

namespace forms
{
template <class Form> class MainFormSections;
}

// The portrait form of the application window, for cameras whose images are taller than wide: the same three
// pages, widgets, texts and connections as the landscape form, laid out around upright live, thumbnail, current
// and result images, with a magnified view in a box of its own and a zoom field among the parameters. It is a
// fixed 1280 x 1024 window. Its slots and virtual functions are the landscape form's, with the same defaults; a
// class derived from it would give them their behaviour.
class VindaloDlg : public QMainWindow
{
    Q_OBJECT

public:
    explicit VindaloDlg(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    ~VindaloDlg() override;

    QTabWidget *_tab = nullptr;

    // Init page: live image, calibration and device check.
    QWidget *_tab_init = nullptr;
    QGroupBox *groupBox13 = nullptr;
    QLabel *_image_live = nullptr;
    QGroupBox *groupBox4 = nullptr;
    CalibrationWdgt *_calibration = nullptr;
    QPushButton *_calibration_button = nullptr;
    QGroupBox *groupBox3 = nullptr;
    DevicesWdgt *_devices = nullptr;
    QPushButton *_Test_button = nullptr;
    QLabel *textLabel1_7 = nullptr;

    // Measure page: result thumbnails, current image, settings, measurement, viewfinder and stress viewfinder.
    QWidget *_tab_measure = nullptr;
    QGroupBox *groupBox25 = nullptr;
    QLabel *_image_magnitude = nullptr;
    QGroupBox *groupBox24 = nullptr;
    QLabel *_image_direction = nullptr;
    QGroupBox *groupBox26 = nullptr;
    QLabel *_image_directionerror = nullptr;
    QGroupBox *groupBox27 = nullptr;
    QLabel *_image_magnitudeerror = nullptr;
    QGroupBox *groupBox28 = nullptr;
    ResultDisplay *_image_measure = nullptr;
    QGroupBox *groupBox5 = nullptr;
    QCheckBox *_measure_roi = nullptr;
    QFrame *line4_2 = nullptr;
    QCheckBox *_set_alfabase = nullptr;
    QRadioButton *_pulling = nullptr;
    QRadioButton *_pressing = nullptr;
    QGroupBox *groupBox4_2 = nullptr;
    QPushButton *_rebase_images = nullptr;
    QLabel *_newbaseimages_status = nullptr;
    QLabel *_gettingimages_2 = nullptr;
    QLabel *_gettingimages_status = nullptr;
    QLabel *_gettingimages = nullptr;
    QLabel *_calculation_status = nullptr;
    QLabel *_calculation = nullptr;
    QLabel *_display_status = nullptr;
    QLabel *_display = nullptr;
    QPushButton *_start_measure_HQ = nullptr;
    QPushButton *_start_measure_fast = nullptr;
    QPushButton *_start_measure = nullptr;
    QGroupBox *groupBox26_2 = nullptr;
    QPushButton *_button_live = nullptr;
    QLabel *textLabel1_5 = nullptr;
    QSlider *_shutter = nullptr;
    QGroupBox *groupBox4_3 = nullptr;
    QLabel *textLabel1_4 = nullptr;
    QLabel *_max_percent = nullptr;
    QFrame *frame3 = nullptr;
    SmartFinder *_max_progress = nullptr;
    QLabel *textLabel1_4_2 = nullptr;
    QLabel *_av_percent = nullptr;
    QFrame *frame4 = nullptr;
    SmartFinder *_av_progress = nullptr;
    QPushButton *_reset_viewfinder = nullptr;
    QLabel *textLabel1 = nullptr;

    // Result page, left column: file tool groups, magnified view, date, palette choices, status, list and
    // parameters.
    QWidget *_tab_result = nullptr;
    QGroupBox *groupBox17 = nullptr;
    QPushButton *_save_all = nullptr;
    QPushButton *_save_data = nullptr;
    QPushButton *_save_roi = nullptr;
    QGroupBox *groupBox16 = nullptr;
    QPushButton *_load_all = nullptr;
    QPushButton *_load_data = nullptr;
    QPushButton *_load_roi = nullptr;
    QGroupBox *groupBox14 = nullptr;
    ResultDisplay *result_magnified = nullptr;
    QGroupBox *groupBox18 = nullptr;
    QCheckBox *_keep_roi = nullptr;
    QPushButton *_export_all = nullptr;
    QPushButton *pushButton35 = nullptr;
    QPushButton *_export_graphs = nullptr;
    QPushButton *_export_data = nullptr;
    QPushButton *_export_screenshot = nullptr;
    QGroupBox *groupBox16_2 = nullptr;
    QPushButton *button_zoom_original = nullptr;
    QPushButton *button_zoom_in = nullptr;
    QPushButton *button_zoom_out = nullptr;
    QPushButton *button_grid = nullptr;
    QPushButton *panButton = nullptr;
    QGroupBox *groupBox19_2 = nullptr;
    QLabel *_measure_datetime_label = nullptr;
    QComboBox *_result1 = nullptr;
    QComboBox *_result2 = nullptr;
    QComboBox *_result4 = nullptr;
    QGroupBox *groupBox18_2 = nullptr;
    QLabel *statusIconLabel = nullptr;
    QLabel *statusLabel = nullptr;
    QGroupBox *groupBox28_2 = nullptr;
    QLineEdit *listFilename = nullptr;
    QPushButton *pushButton39 = nullptr;
    QLabel *textLabel1_2 = nullptr;
    QLineEdit *noteEditor = nullptr;
    QLabel *logoLabel = nullptr;
    QGroupBox *groupBox20_2 = nullptr;
    QLabel *textLabel1_4_3_3_2 = nullptr;
    QSpinBox *_intensity_cutoff = nullptr;
    QLabel *textLabel1_4_3_3_2_3 = nullptr;
    QSpinBox *_magnitude_cutoff = nullptr;
    QLabel *textLabel1_4_3_3_2_2 = nullptr;
    FloatSpinBox *thickness_spinbox = nullptr;
    QComboBox *_object_type = nullptr;
    QPushButton *pushButton41_2 = nullptr;
    QPushButton *pushButton44 = nullptr;
    QLabel *textLabel1_4_3_3_2_2_2 = nullptr;
    QCheckBox *_tickness_from_image = nullptr;
    QLabel *textLabel2 = nullptr;
    QSpinBox *lineAvgSpinner = nullptr;
    QLabel *textLabel1_3 = nullptr;
    FloatSpinBox *zoomSpinBox = nullptr;

    // Result page: name, the four result views with their buttons, the graphs and the intensity palette choice.
    QGroupBox *groupBox17_2 = nullptr;
    QLabel *_name = nullptr;
    ReadoutGroupBox *directionBox = nullptr;
    QComboBox *_reference_mode = nullptr;
    ResultDisplay *_result_direction = nullptr;
    QPushButton *palette1Button = nullptr;
    QPushButton *_export_dir = nullptr;
    QPushButton *pushButton46 = nullptr;
    QPushButton *pushButton43 = nullptr;
    QLabel *_dir_palette = nullptr;
    QGroupBox *groupBox13_2 = nullptr;
    ResultDisplay *_result_user = nullptr;
    QPushButton *palette4Button = nullptr;
    QPushButton *_export_CPI = nullptr;
    QPushButton *pushButton41 = nullptr;
    QPushButton *pushButton44_2 = nullptr;
    QLabel *_combined_palette = nullptr;
    ReadoutGroupBox *magnitudeBox = nullptr;
    QComboBox *_display_mode = nullptr;
    ResultDisplay *_result_magnitude = nullptr;
    QPushButton *palette2Button = nullptr;
    QPushButton *_export_mag = nullptr;
    QPushButton *pushButton48 = nullptr;
    QPushButton *pushButton45 = nullptr;
    QGroupBox *groupBox15 = nullptr;
    GraphDisplay *_linescan_magnitude = nullptr;
    QPushButton *export_linescan_magnitude = nullptr;
    QPushButton *pushButton47 = nullptr;
    GraphDisplay *_histogram_magnitude = nullptr;
    QPushButton *export_histogram_magnitude = nullptr;
    QPushButton *pushButton49 = nullptr;
    GraphDisplay *_linescan_direction = nullptr;
    QPushButton *export_linescan_direction = nullptr;
    QPushButton *pushButton48_2 = nullptr;
    GraphDisplay *_histogram_direction = nullptr;
    QPushButton *export_histogram_direction = nullptr;
    QPushButton *pushButton50 = nullptr;
    ReadoutGroupBox *intensityBox = nullptr;
    ResultDisplay *_result_intensity = nullptr;
    QPushButton *palette3Button = nullptr;
    QPushButton *_export_int = nullptr;
    QPushButton *pushButton46_2 = nullptr;
    QComboBox *_result3 = nullptr;

    VINDALO_MAIN_FORM_INTERFACE

protected:
    // Init page.
    QGridLayout *groupBox13Layout = nullptr;
    QVBoxLayout *groupBox4Layout = nullptr;
    QVBoxLayout *layout50 = nullptr;
    QSpacerItem *layout50Spacer = nullptr;
    QVBoxLayout *groupBox3Layout = nullptr;
    QVBoxLayout *layout49 = nullptr;
    QSpacerItem *layout49Spacer = nullptr;

    // Measure page, thumbnails and current image.
    QGridLayout *groupBox25Layout = nullptr;
    QGridLayout *groupBox24Layout = nullptr;
    QGridLayout *groupBox26Layout = nullptr;
    QGridLayout *groupBox27Layout = nullptr;
    QGridLayout *groupBox28Layout = nullptr;

    // Measure page, settings, measurement and viewfinder groups.
    QHBoxLayout *groupBox5Layout = nullptr;
    QVBoxLayout *layout60 = nullptr;
    QHBoxLayout *layout54 = nullptr;
    QSpacerItem *layout54Spacer = nullptr;
    QGridLayout *groupBox4_2Layout = nullptr;
    QVBoxLayout *layout42 = nullptr;
    QHBoxLayout *layout39_2 = nullptr;
    QSpacerItem *layout42Spacer = nullptr;
    QHBoxLayout *layout39 = nullptr;
    QHBoxLayout *layout37 = nullptr;
    QHBoxLayout *layout38 = nullptr;
    QGridLayout *groupBox26_2Layout = nullptr;
    QVBoxLayout *layout44 = nullptr;
    QSpacerItem *layout44Spacer = nullptr;
    QHBoxLayout *layout67 = nullptr;

    // Measure page, stress viewfinder.
    QGridLayout *groupBox4_3Layout = nullptr;
    QHBoxLayout *layout85 = nullptr;
    QSpacerItem *layout85Spacer1 = nullptr;
    QSpacerItem *layout85Spacer2 = nullptr;
    QVBoxLayout *layout57 = nullptr;
    QHBoxLayout *layout56 = nullptr;
    QVBoxLayout *layout54_2 = nullptr;
    QVBoxLayout *frame3Layout = nullptr;
    QVBoxLayout *layout55 = nullptr;
    QVBoxLayout *frame4Layout = nullptr;

    // Result page, file tool groups and magnified view.
    QGridLayout *groupBox17Layout = nullptr;
    QHBoxLayout *layout52 = nullptr;
    QSpacerItem *layout52Spacer1 = nullptr;
    QSpacerItem *layout52Spacer2 = nullptr;
    QGridLayout *groupBox16Layout = nullptr;
    QHBoxLayout *layout51 = nullptr;
    QSpacerItem *layout51Spacer1 = nullptr;
    QSpacerItem *layout51Spacer2 = nullptr;
    QGridLayout *groupBox14Layout = nullptr;
    QGridLayout *groupBox18Layout = nullptr;
    QVBoxLayout *layout47 = nullptr;
    QSpacerItem *layout47Spacer = nullptr;
    QHBoxLayout *layout46 = nullptr;
    QSpacerItem *layout46Spacer1 = nullptr;
    QSpacerItem *layout46Spacer2 = nullptr;
    QSpacerItem *layout46Spacer3 = nullptr;
    QSpacerItem *layout46Spacer4 = nullptr;
    QGridLayout *groupBox16_2Layout = nullptr;
    QHBoxLayout *layout58 = nullptr;
    QSpacerItem *layout58Spacer1 = nullptr;
    QSpacerItem *layout58Spacer2 = nullptr;
    QSpacerItem *layout58Spacer3 = nullptr;
    QSpacerItem *layout58Spacer4 = nullptr;

    // Result page, date, status and list.
    QGridLayout *groupBox19_2Layout = nullptr;
    QGridLayout *groupBox18_2Layout = nullptr;
    QHBoxLayout *layout191 = nullptr;
    QGridLayout *groupBox28_2Layout = nullptr;
    QVBoxLayout *layout48 = nullptr;
    QHBoxLayout *layout46_2 = nullptr;
    QHBoxLayout *layout47_2 = nullptr;

    // Result page, parameters.
    QGridLayout *groupBox20_2Layout = nullptr;
    QVBoxLayout *layout56_2 = nullptr;
    QHBoxLayout *layout64 = nullptr;
    QSpacerItem *layout64Spacer = nullptr;
    QHBoxLayout *layout65 = nullptr;
    QSpacerItem *layout65Spacer = nullptr;
    QHBoxLayout *layout41 = nullptr;
    QSpacerItem *layout41Spacer = nullptr;
    QHBoxLayout *layout57_2 = nullptr;
    QHBoxLayout *layout56_3 = nullptr;
    QSpacerItem *layout56_3Spacer = nullptr;
    QHBoxLayout *layout49_2 = nullptr;
    QHBoxLayout *layout55_2 = nullptr;

    // Result page, name and direction box.
    QGridLayout *groupBox17_2Layout = nullptr;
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
    QGridLayout *magnitudeBoxLayout = nullptr;
    QVBoxLayout *layout61 = nullptr;
    QSpacerItem *layout61Spacer = nullptr;
    QHBoxLayout *layout60_2 = nullptr;
    QSpacerItem *layout60_2Spacer = nullptr;
    QVBoxLayout *layout59_2 = nullptr;
    QSpacerItem *layout59_2Spacer = nullptr;

    // Result page, graphs and intensity box.
    QGridLayout *groupBox15Layout = nullptr;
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
    QGridLayout *intensityBoxLayout = nullptr;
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
