#pragma once

class QCheckBox;
class QComboBox;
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
class QWidget;

class CalibrationWdgt;
class DevicesWdgt;
class FloatSpinBox;
class GraphDisplay;
class ReadoutGroupBox;
class ResultDisplay;
class SmartFinder;

namespace forms
{

// Builds the sections both forms have alike; each form lets it reach its members.
template <class Form> class MainFormSections;

// The widgets that the landscape and the portrait main form both have, under the same names and of the same kinds,
// declared once. Each form builds them; the window derived from a form reaches them as members of its own. What
// only one form has (the landscape form's frameless button group and logo, the portrait form's magnified box, logo,
// thickness-from-image check and zoom field) stays in that form.
struct MainFormWidgets {
    QTabWidget *_tab = nullptr;

    // Init page: live image, device check and calibration.
    QWidget *_tab_init = nullptr;
    QLabel *textLabel1_7 = nullptr;
    QGroupBox *groupBox13 = nullptr;
    QLabel *_image_live = nullptr;
    QGroupBox *groupBox3 = nullptr;
    DevicesWdgt *_devices = nullptr;
    QPushButton *_Test_button = nullptr;
    QGroupBox *groupBox4 = nullptr;
    CalibrationWdgt *_calibration = nullptr;
    QPushButton *_calibration_button = nullptr;

    // Measure page: result thumbnails, current image, stress viewfinder, measurement, settings and viewfinder.
    QWidget *_tab_measure = nullptr;
    QLabel *textLabel1 = nullptr;
    QGroupBox *groupBox24 = nullptr;
    QLabel *_image_direction = nullptr;
    QGroupBox *groupBox27 = nullptr;
    QLabel *_image_magnitudeerror = nullptr;
    QGroupBox *groupBox25 = nullptr;
    QLabel *_image_magnitude = nullptr;
    QGroupBox *groupBox26 = nullptr;
    QLabel *_image_directionerror = nullptr;
    QGroupBox *groupBox28 = nullptr;
    ResultDisplay *_image_measure = nullptr;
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
    QGroupBox *groupBox5 = nullptr;
    QCheckBox *_measure_roi = nullptr;
    QFrame *line4_2 = nullptr;
    QCheckBox *_set_alfabase = nullptr;
    QRadioButton *_pulling = nullptr;
    QRadioButton *_pressing = nullptr;
    QGroupBox *groupBox26_2 = nullptr;
    QPushButton *_button_live = nullptr;
    QLabel *textLabel1_5 = nullptr;
    QSlider *_shutter = nullptr;

    // Result page: palette choices, magnified view and the file tool groups.
    QWidget *_tab_result = nullptr;
    QComboBox *_result3 = nullptr;
    QComboBox *_result1 = nullptr;
    QComboBox *_result2 = nullptr;
    QComboBox *_result4 = nullptr;
    ResultDisplay *result_magnified = nullptr;
    QGroupBox *groupBox16 = nullptr;
    QPushButton *_load_all = nullptr;
    QPushButton *_load_data = nullptr;
    QPushButton *_load_roi = nullptr;
    QGroupBox *groupBox17 = nullptr;
    QPushButton *_save_all = nullptr;
    QPushButton *_save_data = nullptr;
    QPushButton *_save_roi = nullptr;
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

    // Result page: name, date, status and the four graphs.
    QGroupBox *groupBox17_2 = nullptr;
    QLabel *_name = nullptr;
    QGroupBox *groupBox19_2 = nullptr;
    QLabel *_measure_datetime_label = nullptr;
    QGroupBox *groupBox18_2 = nullptr;
    QLabel *statusIconLabel = nullptr;
    QLabel *statusLabel = nullptr;
    QGroupBox *groupBox15 = nullptr;
    GraphDisplay *_linescan_magnitude = nullptr;
    QPushButton *export_linescan_magnitude = nullptr;
    QPushButton *pushButton47 = nullptr;
    GraphDisplay *_linescan_direction = nullptr;
    QPushButton *export_linescan_direction = nullptr;
    QPushButton *pushButton48_2 = nullptr;
    GraphDisplay *_histogram_magnitude = nullptr;
    QPushButton *export_histogram_magnitude = nullptr;
    QPushButton *pushButton49 = nullptr;
    GraphDisplay *_histogram_direction = nullptr;
    QPushButton *export_histogram_direction = nullptr;
    QPushButton *pushButton50 = nullptr;

    // Result page: measured-data list and evaluation parameters.
    QGroupBox *groupBox28_2 = nullptr;
    QLineEdit *listFilename = nullptr;
    QPushButton *pushButton39 = nullptr;
    QLabel *textLabel1_2 = nullptr;
    QLineEdit *noteEditor = nullptr;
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
    QLabel *textLabel2 = nullptr;
    QSpinBox *lineAvgSpinner = nullptr;

    // Result page: the four result views with their buttons.
    ReadoutGroupBox *magnitudeBox = nullptr;
    QComboBox *_display_mode = nullptr;
    ResultDisplay *_result_magnitude = nullptr;
    QPushButton *palette2Button = nullptr;
    QPushButton *_export_mag = nullptr;
    QPushButton *pushButton48 = nullptr;
    QPushButton *pushButton45 = nullptr;
    ReadoutGroupBox *intensityBox = nullptr;
    ResultDisplay *_result_intensity = nullptr;
    QPushButton *palette3Button = nullptr;
    QPushButton *_export_int = nullptr;
    QPushButton *pushButton46_2 = nullptr;
    QGroupBox *groupBox13_2 = nullptr;
    ResultDisplay *_result_user = nullptr;
    QPushButton *palette4Button = nullptr;
    QPushButton *_export_CPI = nullptr;
    QPushButton *pushButton41 = nullptr;
    QPushButton *pushButton44_2 = nullptr;
    QLabel *_combined_palette = nullptr;
    ReadoutGroupBox *directionBox = nullptr;
    QComboBox *_reference_mode = nullptr;
    ResultDisplay *_result_direction = nullptr;
    QPushButton *palette1Button = nullptr;
    QPushButton *_export_dir = nullptr;
    QPushButton *pushButton46 = nullptr;
    QPushButton *pushButton43 = nullptr;
    QLabel *_dir_palette = nullptr;
};

// The layouts of the sections that both forms build alike (see MainFormSections) and of the boxes they lay out the
// same way. A form inherits them as protected members, like the layouts of its own.
struct MainFormLayouts {
    // Init page.
    QGridLayout *groupBox13Layout = nullptr;
    QVBoxLayout *groupBox3Layout = nullptr;
    QVBoxLayout *layout49 = nullptr;
    QSpacerItem *layout49Spacer = nullptr;
    QVBoxLayout *groupBox4Layout = nullptr;
    QVBoxLayout *layout50 = nullptr;
    QSpacerItem *layout50Spacer = nullptr;

    // Measure page, thumbnails and current image.
    QGridLayout *groupBox24Layout = nullptr;
    QGridLayout *groupBox27Layout = nullptr;
    QGridLayout *groupBox25Layout = nullptr;
    QGridLayout *groupBox26Layout = nullptr;
    QGridLayout *groupBox28Layout = nullptr;

    // Measure page, stress viewfinder.
    QGridLayout *groupBox4_3Layout = nullptr;
    QHBoxLayout *layout85 = nullptr;
    QSpacerItem *layout85Spacer1 = nullptr;
    QSpacerItem *layout85Spacer2 = nullptr;
    QVBoxLayout *layout57 = nullptr;
    QHBoxLayout *layout56 = nullptr;
    QVBoxLayout *frame3Layout = nullptr;
    QVBoxLayout *layout55 = nullptr;
    QVBoxLayout *frame4Layout = nullptr;

    // Measure page, measurement, settings and viewfinder groups.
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

    // Result page, file tool groups.
    QGridLayout *groupBox16Layout = nullptr;
    QHBoxLayout *layout51 = nullptr;
    QSpacerItem *layout51Spacer1 = nullptr;
    QSpacerItem *layout51Spacer2 = nullptr;
    QGridLayout *groupBox17Layout = nullptr;
    QHBoxLayout *layout52 = nullptr;
    QSpacerItem *layout52Spacer1 = nullptr;
    QSpacerItem *layout52Spacer2 = nullptr;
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

    // Result page, name, date, status and graphs.
    QGridLayout *groupBox17_2Layout = nullptr;
    QGridLayout *groupBox19_2Layout = nullptr;
    QGridLayout *groupBox18_2Layout = nullptr;
    QHBoxLayout *layout191 = nullptr;
    QGridLayout *groupBox15Layout = nullptr;

    // Result page, list and parameters.
    QGridLayout *groupBox28_2Layout = nullptr;
    QVBoxLayout *layout48 = nullptr;
    QHBoxLayout *layout46_2 = nullptr;
    QHBoxLayout *layout47_2 = nullptr;
    QGridLayout *groupBox20_2Layout = nullptr;
    QVBoxLayout *layout56_2 = nullptr;
    QHBoxLayout *layout64 = nullptr;
    QSpacerItem *layout64Spacer = nullptr;
    QHBoxLayout *layout65 = nullptr;
    QSpacerItem *layout65Spacer = nullptr;
    QHBoxLayout *layout41 = nullptr;
    QSpacerItem *layout41Spacer = nullptr;
    QHBoxLayout *layout49_2 = nullptr;

    // Result page, result views.
    QGridLayout *magnitudeBoxLayout = nullptr;
    QGridLayout *intensityBoxLayout = nullptr;
};

} // namespace forms
