// The Result page's left column and graphs: palette choices, magnified view, the Load/Save/Export/Zoom tool groups,
// name, date, status and the four graphs.

#include "forms/vindalodlghoriz.h"

#include "forms/formhelpers.h"
#include "forms/mainformsections.h"
#include "results/views/resultdisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace forms;
using Sections = MainFormSections<VindaloDlgHoriz>;

namespace
{

// Factory handed to the Load, Save, Export and Zoom box builders. The fixed policy in both
// directions keeps a layout from stretching or shrinking the button away from its size hint.
QPushButton *makeFixedIconButton(QWidget *parent, const char *name)
{
    auto *button = makeIconButton(parent, name);
    setSizeTypes(button, QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// The graph, and beside it export above copy, pushed up by a spacer.
QHBoxLayout *makeGraphRow(QGroupBox *box, const GraphMembers &members, const GraphNames &names, const char *rowName,
                          int spacerHeight)
{
    // The row goes back to the caller, which must add it to a layout; until then nothing here
    // places it in the box, although the box is already passed to addGraph() for the graph and its
    // buttons.
    QHBoxLayout *row = makeRow(rowName, 6);
    addGraph(box, row, members, names, QSize(27, 27), QSize(27, 27), spacerHeight);
    return row;
}

} // namespace

// The page has no layout here: boxes and views are placed by absolute coordinates. The left column
// is 180 wide from x = 10, and its boxes must not run into each other: Load covers y 10 to 67,
// Save starts at 70, Export runs from 130 to 212 and Zoom starts at 220. Changing one height means
// moving the boxes below it.
void VindaloDlgHoriz::buildResultFiles()
{
    // Created before the group boxes that later cover them; the main window hides them and offers menus instead.
    _result3 = makePaletteCombo(_tab_result, "_result3", 650);
    _result3->setEnabled(true);
    _result1 = makePaletteCombo(_tab_result, "_result1", 680);
    _result2 = makePaletteCombo(_tab_result, "_result2", 710);
    _result4 = makePaletteCombo(_tab_result, "_result4", 740);

    _logoLabel = makeWidget<QLabel>(_tab_result, "_logoLabel");
    _logoLabel->setGeometry(40, 830, 116, 98);
    setSizeTypes(_logoLabel, QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A pixmap is stretched to the label's 116 by 98 area, without regard to its proportions.
    _logoLabel->setScaledContents(true);

    result_magnified = new ResultDisplay(_tab_result, "result_magnified");
    result_magnified->setGeometry(210, 440, 610, 456);
    setSizeTypes(result_magnified, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Equal minimum and maximum pin the view at 610 by 456, the size also given to the current
    // image on the Measure page. From x = 210 it ends at 820, which leaves 20 pixels before the
    // graphs box at 840.
    result_magnified->setMinimumSize(610, 456);
    result_magnified->setMaximumSize(610, 456);
    setPointSize(result_magnified, 11);

    Sections::buildLoadBox(*this, QRect(10, 10, 180, 57), 10, makeFixedIconButton);
    // The margins can be set only after the builder call, which provides groupBox16. The boxes 57
    // pixels high get narrow margins of 4 so that a row of buttons has room; the Export box, 82
    // high, keeps its own.
    setVerticalMargins(groupBox16, 4);
    Sections::buildSaveBox(*this, QRect(10, 70, 180, 57), 10, makeFixedIconButton);
    setVerticalMargins(groupBox17, 4);
    Sections::buildExportBox(*this, QRect(10, 130, 180, 82), 10, makeFixedIconButton);
    // Zoom takes two button factories: the first gives fixed-size buttons, the second leaves the
    // size policy as makeIconButton() sets it.
    Sections::buildZoomBox(*this, QRect(10, 220, 180, 57), 10, makeFixedIconButton,
                           [](QWidget *parent, const char *name) { return makeIconButton(parent, name); });
    setVerticalMargins(groupBox16_2, 4);
}

void VindaloDlgHoriz::buildResultGraphs()
{
    groupBox17_2 = makeGroupBox(_tab_result, "groupBox17_2", QRect(10, 280, 180, 80));
    setSizeTypes(groupBox17_2, QSizePolicy::Preferred, QSizePolicy::Expanding);
    groupBox17_2Layout = setupGroupBox<QGridLayout>(groupBox17_2);
    _name = makeWidget<QLabel>(groupBox17_2, "_name");
    setSizeTypes(_name, QSizePolicy::Preferred, QSizePolicy::Expanding);
    _name->setMinimumSize(120, 22);
    _name->setMouseTracking(false);
    _name->setScaledContents(true);
    _name->setAlignment(Qt::AlignCenter);
    // Long names wrap inside the box instead of asking for more width than the 180-pixel column
    // has.
    _name->setWordWrap(true);
    groupBox17_2Layout->addWidget(_name, 0, 0);

    groupBox19_2 = makeGroupBox(_tab_result, "groupBox19_2", QRect(10, 370, 180, 47));
    groupBox19_2Layout = setupGroupBox<QGridLayout>(groupBox19_2);
    setVerticalMargins(groupBox19_2, 3);
    _measure_datetime_label = makeWidget<QLabel>(groupBox19_2, "_measure_datetime_label");
    _measure_datetime_label->setAlignment(Qt::AlignCenter);
    groupBox19_2Layout->addWidget(_measure_datetime_label, 0, 0);

    groupBox18_2 = makeGroupBox(_tab_result, "groupBox18_2", QRect(10, 610, 180, 57));
    groupBox18_2Layout = setupGroupBox<QGridLayout>(groupBox18_2);
    layout191 = makeRow("layout191", 6);
    statusIconLabel = makeWidget<QLabel>(groupBox18_2, "statusIconLabel");
    statusIconLabel->setMinimumSize(20, 20);
    statusIconLabel->setMaximumSize(20, 20);
    layout191->addWidget(statusIconLabel);
    statusLabel = makeWidget<QLabel>(groupBox18_2, "statusLabel");
    statusLabel->setMinimumSize(0, 20);
    // Only the height is pinned, to match the 20-pixel icon. QWIDGETSIZE_MAX means no upper limit
    // on width, so the text takes what the icon leaves of the row.
    statusLabel->setMaximumSize(QWIDGETSIZE_MAX, 20);
    statusLabel->setAlignment(Qt::AlignCenter);
    layout191->addWidget(statusLabel);
    groupBox18_2Layout->addLayout(layout191, 0, 0);

    groupBox15 = makeGroupBox(_tab_result, "groupBox15", QRect(840, 10, 410, 810));
    groupBox15Layout = setupGroupBox<QGridLayout>(groupBox15);
    layout61 = makeColumn("layout61", 6);
    // Members and names are matched by position: graph, export button, copy button, button column.
    // The spacer comes fifth among the members and has no name, because a QSpacerItem is not a
    // QObject. The last number is the spacer height, alternating between 77 and 76 down the four
    // rows.
    layout72 = makeGraphRow(
        groupBox15, {_linescan_magnitude, export_linescan_magnitude, pushButton47, layout59, layout59Spacer},
        {"_linescan_magnitude", "export_linescan_magnitude", "pushButton47", "layout59"}, "layout72", 77);
    layout61->addLayout(layout72);
    layout74 = makeGraphRow(
        groupBox15, {_linescan_direction, export_linescan_direction, pushButton48_2, layout60, layout60Spacer},
        {"_linescan_direction", "export_linescan_direction", "pushButton48_2", "layout60"}, "layout74", 76);
    layout61->addLayout(layout74);
    layout73 = makeGraphRow(
        groupBox15, {_histogram_magnitude, export_histogram_magnitude, pushButton49, layout57_2, layout57_2Spacer},
        {"_histogram_magnitude", "export_histogram_magnitude", "pushButton49", "layout57_2"}, "layout73", 77);
    layout61->addLayout(layout73);
    layout75 = makeGraphRow(
        groupBox15, {_histogram_direction, export_histogram_direction, pushButton50, layout58_2, layout58_2Spacer},
        {"_histogram_direction", "export_histogram_direction", "pushButton50", "layout58_2"}, "layout75", 76);
    layout61->addLayout(layout75);
    groupBox15Layout->addLayout(layout61, 0, 0);
}

// Runs from languageChange(), after the build functions have created the widgets it touches. The
// palette combos are filled here rather than in buildResultFiles(), so their entries are set up
// again on each language change.
void VindaloDlgHoriz::retranslateResultFiles()
{
    Sections::fillIntensityPalettes(*this);
    Sections::fillDirectionPalettes(*this);
    Sections::fillMagnitudePalettes(*this);
    Sections::fillUserPalettes(*this);
    // QLabel::setText() drops whatever the label showed, a pixmap included, so a logo has to be
    // set after this call and again after each later languageChange().
    _logoLabel->setText(QString());
    _logoLabel->setToolTip(tr("Vindalo"));
    groupBox16->setTitle(tr("Load"));
    setIconButtonTexts(_load_all, tr("Load All"));
    setIconButtonTexts(_load_data, tr("Load Images"));
    setIconButtonTexts(_load_roi, tr("Load ROI"));
    groupBox17->setTitle(tr("Save"));
    // The optional third argument is the button's shortcut; this is the one icon button on the
    // page's left column that passes it.
    setIconButtonTexts(_save_all, tr("Save All"), QKeySequence(tr("Ctrl+Shift+S")));
    setIconButtonTexts(_save_data, tr("Save Images"));
    setIconButtonTexts(_save_roi, tr("Save ROI"));
    groupBox18->setTitle(tr("Export"));
    _keep_roi->setText(tr("Keep ROI (as &jpg)"));
    // Must follow setText(), which replaces the shortcut with the one marked by the ampersand.
    // Since the key is translated separately, it can differ from the letter marked in the label.
    _keep_roi->setShortcut(QKeySequence(tr("Alt+J")));
    setIconButtonTexts(_export_all, tr("Export All"));
    setIconButtonTexts(pushButton35, tr("Export Graph Data"));
    setIconButtonTexts(_export_graphs, tr("Export Graph Images"));
    setIconButtonTexts(_export_data, tr("Export Images"));
    setIconButtonTexts(_export_screenshot, tr("Export Screen"));
    groupBox16_2->setTitle(tr("Zoom"));
    setIconButtonTexts(button_zoom_original, tr("Zoom Original"));
    setIconButtonTexts(button_zoom_in, tr("Zoom In"));
    setIconButtonTexts(button_zoom_out, tr("Zoom Out"));
    setIconButtonTexts(button_grid, tr("Toggle Grid"));
    setIconButtonTexts(panButton, tr("Pan Image"));
}

// Besides titles, this resets labels that show the state of a measurement: the name returns to
// "unnamed", the date and time go blank and the status reads "Status". Code that calls
// languageChange() while a result is shown has to fill them in again.
void VindaloDlgHoriz::retranslateResultGraphs()
{
    groupBox17_2->setTitle(tr("Name"));
    _name->setText(tr("unnamed"));
    // The doubled ampersand shows as one and gives the box no shortcut.
    groupBox19_2->setTitle(tr("Date && time"));
    _measure_datetime_label->setText(QString());
    groupBox18_2->setTitle(tr("Status"));
    // As with the logo, setting a text removes a pixmap, so the status icon must be set again
    // afterwards.
    statusIconLabel->setText(QString());
    statusLabel->setText(tr("Status"));
    statusLabel->setToolTip(tr("Status"));
    groupBox15->setTitle(tr("Graphs"));
    setIconButtonTexts(export_linescan_magnitude, tr("Export"));
    setIconButtonTexts(pushButton47, tr("Copy To Clipboard"));
    setIconButtonTexts(export_linescan_direction, tr("Export"));
    setIconButtonTexts(pushButton48_2, tr("Copy To Clipboard"));
    setIconButtonTexts(export_histogram_magnitude, tr("Export"));
    setIconButtonTexts(pushButton49, tr("Copy To Clipboard"));
    setIconButtonTexts(export_histogram_direction, tr("Export"));
    export_histogram_direction->setWhatsThis(QString());
    setIconButtonTexts(pushButton50, tr("Copy To Clipboard"));
}
