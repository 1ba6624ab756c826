#pragma once

// The sections that the landscape and the portrait main form build alike. Both forms name their widgets, and the
// layouts of these sections, the same, so one builder serves either form; what differs between the two layouts
// (geometry, image sizes, fonts, the kind of icon button) comes in as arguments.

#include <QRect>
#include <QSize>
#include <QSizePolicy>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMainWindow;
class QPushButton;
class QSpacerItem;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;

class GraphDisplay;
class ResultDisplay;

namespace forms
{

// The window's orange palette, its 16 pt font and wheel focus.
void setMainWindowLook(QMainWindow *window);

// The window's central widget: a frameless scroll area around the widget the form's pages are placed on. Where the
// window is smaller than the form, the form scrolls; where it fits, it shows as placed and no scroll bar shows.
// Returns the widget the pages go on.
QWidget *makeScrolledCentral(QMainWindow *window);
// Once the pages are built: the form takes the width of the tab widget and the height down to the lowest widget on
// any page (the tab's frame below that holds nothing to reach), at most the tab's.
void fitScrolledCentral(QTabWidget *tab);

// The tab widget of the three pages, on the central widget, in bold at the given size.
QTabWidget *makeMainTab(QWidget *central, const QRect &geometry, int pointSize);

// A group box at a fixed place on its page.
QGroupBox *makeGroupBox(QWidget *page, const char *name, const QRect &geometry);

// One of the palette choices that lie on the Result page at x 10, 190 x 24 pixels, at 10 pt.
QComboBox *makePaletteCombo(QWidget *page, const char *name, int y);

// A result image box of the Measure page and the thumbnail it holds; the main window puts the picture on it.
QGroupBox *makeImageBox(QWidget *page, const char *name, const QRect &geometry, int pointSize, QGridLayout *&layout);
QLabel *makeThumbnail(QGroupBox *box, QGridLayout *layout, const char *name, const QSize &minimum);

// Rows of the "Parameters" box: a caption at most 20 pixels high, at 10 pt, and a cutoff spin box from 0 to
// `maximum` starting at 10.
QLabel *makeParameterLabel(QWidget *box, const char *name, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical,
                           int minWidth, int maxWidth);
QSpinBox *makeCutoffSpinBox(QWidget *box, const char *name, QSizePolicy::Policy horizontal, int minWidth, int maximum);
// The line-scan width: odd widths only by the arrows, 1, 3 or 5 pixels averaged across the line.
QSpinBox *makeLineAvgSpinner(QWidget *box, int minWidth);

// A result view of the Result page at 10 pt, and the unit or reference choice above it.
ResultDisplay *makeResultView(QWidget *box, const char *name, const QSize &minimum);
QComboBox *makeModeCombo(QWidget *box, const char *name, int minWidth);
// The 73 x 73 palette legend of a result box.
QLabel *makeLegendLabel(QWidget *box, const char *name, QSizePolicy::Policy policy);

// One graph of the "Graphs" box with its column of export above copy, pushed up by a spacer.
struct GraphMembers {
    GraphDisplay *&graph;
    QPushButton *&exportButton;
    QPushButton *&copyButton;
    QVBoxLayout *&buttons;
    QSpacerItem *&spacer;
};
struct GraphNames {
    const char *graph;
    const char *exportButton;
    const char *copyButton;
    const char *buttons;
};
void addGraph(QWidget *box, QBoxLayout *row, const GraphMembers &members, const GraphNames &names,
              const QSize &exportMinimum, const QSize &copyMinimum, int spacerHeight);

template <class Form> class MainFormSections
{
public:
    // Makes a push button of a tool group: each form has its own kind of icon button.
    using ButtonMaker = QPushButton *(*)(QWidget *parent, const char *name);

    // Init page: the live image, and the device-check and calibration panels with the buttons that run them again.
    static void buildLiveImageBox(Form &form, const QRect &geometry, const QSize &image);
    static void buildDevicesBox(Form &form, const QRect &geometry);
    static void buildCalibrationBox(Form &form, const QRect &geometry);

    // Measure page: the current image, the stress viewfinder's two level bars (the column of the maximum is named
    // differently in the two forms), the measurement steps and the viewfinder button with the shutter.
    static void buildCurrentImageBox(Form &form, const QRect &geometry, int boxPointSize, const QSize &view);
    static void buildViewfinderBox(Form &form, const QRect &geometry, QVBoxLayout *&maxColumn,
                                   const char *maxColumnName, int percentMinWidth);
    static void buildMeasurementBox(Form &form, const QRect &geometry);
    static void buildLiveViewBox(Form &form, const QRect &geometry);

    // Result page: the Load, Save, Export and Zoom tool groups and the measured-data list.
    static void buildLoadBox(Form &form, const QRect &geometry, int pointSize, ButtonMaker button);
    static void buildSaveBox(Form &form, const QRect &geometry, int pointSize, ButtonMaker button);
    static void buildExportBox(Form &form, const QRect &geometry, int pointSize, ButtonMaker button);
    static void buildZoomBox(Form &form, const QRect &geometry, int pointSize, ButtonMaker fixedButton,
                             ButtonMaker button);
    static void buildListBox(Form &form, const QRect &geometry, int pointSize, const QSize &browseMinimum);
    // Beside its two buttons the glass-type combo box would cut its names ("Lead free glass"): it takes the whole
    // width of the "Parameters" box, and the buttons that add and delete a glass type stand right-aligned in a
    // row of their own below it.
    static void addGlassTypeRows(Form &form, QBoxLayout *column, QHBoxLayout *&comboRow, const char *comboRowName,
                                 ButtonMaker button);

    // The lists of languageChange(), in the form's own translation context; each refill leaves item 0 current.
    static void fillDirectionPalettes(Form &form);
    static void fillMagnitudePalettes(Form &form);
    static void fillIntensityPalettes(Form &form);
    static void fillUserPalettes(Form &form);
    static void fillObjectTypes(Form &form);
    // Item index = magnitude unit code.
    static void fillDisplayModes(Form &form);
    // Item index = reference mode code.
    static void fillReferenceModes(Form &form);

    // The connections both forms make, each widget signal to the form's own slot, which the main window
    // overrides.
    static void connectWidgets(Form &form);
    // Keyboard order from the tab bar through the workflow buttons, the palette choices and the file buttons.
    static void setFocusChain(Form &form);
};

} // namespace forms
