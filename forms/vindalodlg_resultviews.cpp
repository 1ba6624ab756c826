// The portrait Result page's name box, the four result boxes with their button columns, the graphs in two rows
// (magnitude above direction, each a line scan and a histogram) and the intensity palette choice.

#include "forms/vindalodlg.h"

#include "forms/formhelpers.h"
#include "forms/mainformsections.h"
#include "forms/readoutgroupbox.h"
#include "results/views/resultdisplay.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace forms;
using Sections = MainFormSections<VindaloDlg>;

namespace
{

// The upright result views.
const QSize resultView(200, 267);

// The buttons of a result box: at most 27 pixels wide, at least as large as `minimum`.
QPushButton *makeBoxButton(QWidget *box, const char *name, const QSize &minimum = QSize(0, 0))
{
    return makeIconButton(box, name, minimum);
}

// A 10-point variant of makeBoxButton() for the export buttons of the four result boxes. It passes
// no minimum, so the size is left to makeIconButton() and the layout.
QPushButton *makeExportImageButton(QWidget *box, const char *name)
{
    QPushButton *button = makeBoxButton(box, name);
    setPointSize(button, 10);
    return button;
}

// Copying to the clipboard: the buttons at the foot of each column are at least an icon button high.
QPushButton *makeCopyButton(QWidget *box, const char *name)
{
    // Only the height gets a lower limit. The width stays at a minimum of 0, so the upper limit of
    // 27 pixels across still decides it.
    return makeBoxButton(box, name, QSize(0, 27));
}

} // namespace

// Runs as the last of the three Result page builders, with _tab_result already made. Sibling
// widgets stack in the order they are created, so moving a call or a widget here can change what
// covers what. The page becomes a tab only after this returns, and its texts come later still,
// from retranslateResultViews().
void VindaloDlg::buildResultViews()
{
    // Qt 6 draws the title above the frame: below it, the box holds the name label's 22 pixels only when 2 pixels
    // higher than designed, which the gap above the date box leaves room for.
    groupBox17_2 = makeGroupBox(_tab_result, "groupBox17_2", QRect(10, 280, 180, 49));
    groupBox17_2->setAlignment(Qt::AlignVCenter);
    groupBox17_2Layout = setupGroupBox<QGridLayout>(groupBox17_2, 11, 6, 11);
    _name = makeWidget<QLabel>(groupBox17_2, "_name");
    // The label asks for at least 22 pixels of height, which is what the box height of 49 is
    // measured for. The box covers y 280 to 329, between the Zoom box, which ends at 277, and the
    // date box at 330, so there is 1 pixel left to grow into.
    _name->setMinimumSize(120, 22);
    setPointSize(_name, 10);
    _name->setMouseTracking(false);
    _name->setScaledContents(true);
    _name->setAlignment(Qt::AlignCenter);
    // A long name breaks into lines, but the box has a set height and does not grow with them.
    _name->setWordWrap(true);
    groupBox17_2Layout->addWidget(_name, 0, 0);

    // Each builder creates its own box on _tab_result and fills it, and uses nothing the others
    // make. All five have to run before languageChange(), because retranslateResultViews() sets
    // texts on widgets from every one of them.
    buildDirectionBox();
    buildCombinedBox();
    buildMagnitudeBox();
    buildGraphs();
    buildIntensityBox();

    // Created last, so it lies over the Status box.
    _result3 = makePaletteCombo(_tab_result, "_result3", 650);
    _result3->setEnabled(true);
}

// Direction: reference choice above the view; beside the view one column of four buttons over the legend.
void VindaloDlg::buildDirectionBox()
{
    // A ReadoutGroupBox, so that a changing title repaints only the strip above the contents and
    // not the view and buttons inside. The Magnitude and Intensity boxes are of the same type;
    // Combined and Graphs come from makeGroupBox().
    directionBox = makeWidget<ReadoutGroupBox>(_tab_result, "directionBox");
    // Covers x 200 to 501 and y 10 to 341; Magnitude starts at x 510 and Combined at y 350. It is
    // 331 high where Combined, with the same view size, has 305: the 26 extra pixels make room for
    // the choice above the view.
    directionBox->setGeometry(200, 10, 301, 331);
    directionBoxLayout = setupGroupBox<QGridLayout>(directionBox, 11, 6, 11);
    // The nesting, from the outside in: layout59 stacks the choice over the row layout58_2; that
    // row holds the view and the column layout57_3; that column holds the button row layout56_4
    // over the legend. Each inner layout is filled first and then added to the one around it.
    layout59 = makeColumn("layout59", 0);
    _reference_mode = makeModeCombo(directionBox, "_reference_mode", 200);
    layout59->addWidget(_reference_mode);
    // Takes the spare height between the choice and the view, so the view stays at the bottom of
    // the box.
    layout59Spacer = addSpacer(layout59, 20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout58_2 = makeRow("layout58_2", 0);
    _result_direction = makeResultView(directionBox, "_result_direction", resultView);
    // Comes after makeResultView() so that it has the last word on the size policy. The Combined,
    // Magnitude and Intensity views keep what the helper gives them.
    setSizeTypes(_result_direction, QSizePolicy::Fixed, QSizePolicy::Preferred);
    _result_direction->setCursor(Qt::ArrowCursor);
    layout58_2->addWidget(_result_direction);
    layout57_3 = makeColumn("layout57_3", 6);
    layout56_4 = makeRow("layout56_4", 0);
    // Stands before the buttons in their row and takes the spare width, which pushes the button
    // column to the right edge, away from the view.
    layout56_4Spacer = addSpacer(layout56_4, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout55_3 = makeColumn("layout55_3", 6);
    palette1Button = makeBoxButton(directionBox, "palette1Button");
    layout55_3->addWidget(palette1Button);
    _export_dir = makeExportImageButton(directionBox, "_export_dir");
    layout55_3->addWidget(_export_dir);
    pushButton46 = makeBoxButton(directionBox, "pushButton46");
    layout55_3->addWidget(pushButton46);
    pushButton43 = makeCopyButton(directionBox, "pushButton43");
    layout55_3->addWidget(pushButton43);
    // Comes after the last button and takes the spare height, so the buttons stay together at the
    // top and the legend is pushed down.
    layout55_3Spacer = addSpacer(layout55_3, 20, 84, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout56_4->addLayout(layout55_3);
    layout57_3->addLayout(layout56_4);
    _dir_palette = makeLegendLabel(directionBox, "_dir_palette", QSizePolicy::Minimum);
    layout57_3->addWidget(_dir_palette);
    layout58_2->addLayout(layout57_3);
    layout59->addLayout(layout58_2);
    directionBoxLayout->addLayout(layout59, 0, 0);
}

// Combined: the user-palette view with the same column of four buttons over its legend.
void VindaloDlg::buildCombinedBox()
{
    groupBox13_2 = makeGroupBox(_tab_result, "groupBox13_2", QRect(200, 350, 301, 305));
    // The 12 comes back in retranslateResultViews(), where fitMarginsToBox() gets it for this box
    // and for intensityBox. Change both places together, or the margins set here are replaced by
    // ones worked out from another number.
    groupBox13_2Layout = setupGroupBox<QGridLayout>(groupBox13_2, 12, 6, 11);
    // With no choice above the view, the row itself is the outermost layout here; from there
    // inwards the nesting is that of the direction box.
    layout58_3 = makeRow("layout58_3", 0);
    _result_user = makeResultView(groupBox13_2, "_result_user", resultView);
    layout58_3->addWidget(_result_user);
    layout57_4 = makeColumn("layout57_4", 6);
    layout56_5 = makeRow("layout56_5", 0);
    layout56_5Spacer = addSpacer(layout56_5, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout55_4 = makeColumn("layout55_4", 6);
    palette4Button = makeBoxButton(groupBox13_2, "palette4Button");
    // The first three buttons of this column get the Minimum width policy, which lets the layout
    // widen them, though not past the limit of 27 pixels from makeIconButton(). The height stays
    // fixed.
    setSizeTypes(palette4Button, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout55_4->addWidget(palette4Button);
    _export_CPI = makeExportImageButton(groupBox13_2, "_export_CPI");
    setSizeTypes(_export_CPI, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout55_4->addWidget(_export_CPI);
    pushButton41 = makeBoxButton(groupBox13_2, "pushButton41");
    setSizeTypes(pushButton41, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout55_4->addWidget(pushButton41);
    pushButton44_2 = makeCopyButton(groupBox13_2, "pushButton44_2");
    layout55_4->addWidget(pushButton44_2);
    layout55_4Spacer = addSpacer(layout55_4, 20, 84, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout56_5->addLayout(layout55_4);
    layout57_4->addLayout(layout56_5);
    _combined_palette = makeLegendLabel(groupBox13_2, "_combined_palette", QSizePolicy::Expanding);
    layout57_4->addWidget(_combined_palette);
    layout58_3->addLayout(layout57_4);
    groupBox13_2Layout->addLayout(layout58_3, 0, 0);
}

// Magnitude: unit choice above the view, one column of buttons to its right.
void VindaloDlg::buildMagnitudeBox()
{
    magnitudeBox = makeWidget<ReadoutGroupBox>(_tab_result, "magnitudeBox");
    // Covers x 510 to 766, just short of the magnified view's box at 769. It is 45 pixels narrower
    // than the direction box because no legend stands beside its view.
    magnitudeBox->setGeometry(510, 10, 256, 331);
    setSizeTypes(magnitudeBox, QSizePolicy::Fixed, QSizePolicy::Preferred);
    magnitudeBoxLayout = setupGroupBox<QGridLayout>(magnitudeBox, 11, 6, 11);
    layout61 = makeColumn("layout61", 0);
    _display_mode = makeModeCombo(magnitudeBox, "_display_mode", 198);
    layout61->addWidget(_display_mode);
    layout61Spacer = addSpacer(layout61, 20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout60_2 = makeRow("layout60_2", 0);
    _result_magnitude = makeResultView(magnitudeBox, "_result_magnitude", resultView);
    layout60_2->addWidget(_result_magnitude);
    // Without a legend under the buttons, no extra row is needed around them: the spacer stands
    // directly between the view and the button column.
    layout60_2Spacer = addSpacer(layout60_2, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout59_2 = makeColumn("layout59_2", 6);
    palette2Button = makeBoxButton(magnitudeBox, "palette2Button");
    setSizeTypes(palette2Button, QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout59_2->addWidget(palette2Button);
    _export_mag = makeExportImageButton(magnitudeBox, "_export_mag");
    layout59_2->addWidget(_export_mag);
    pushButton48 = makeBoxButton(magnitudeBox, "pushButton48");
    layout59_2->addWidget(pushButton48);
    pushButton45 = makeCopyButton(magnitudeBox, "pushButton45");
    layout59_2->addWidget(pushButton45);
    // Asks for 167 pixels of height where the direction and combined columns ask for 84, since no
    // legend takes up the lower part of this column.
    layout59_2Spacer = addSpacer(layout59_2, 20, 167, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout60_2->addLayout(layout59_2);
    layout61->addLayout(layout60_2);
    magnitudeBoxLayout->addLayout(layout61, 0, 0);
}

// Graphs: magnitude above direction, each row a line scan and a histogram with their export and copy buttons.
void VindaloDlg::buildGraphs()
{
    // Spans the width under the four result boxes, x 200 to 1250. They end at y 655 at the lowest,
    // and this box starts at 660.
    groupBox15 = makeGroupBox(_tab_result, "groupBox15", QRect(200, 660, 1050, 270));
    groupBox15Layout = setupGroupBox<QGridLayout>(groupBox15, 11, 6, 11);
    layout64_2 = makeColumn("layout64_2", 6);
    // Shared by all four graphs, so that their buttons line up: export buttons are at least 20
    // pixels wide, copy buttons at least 27 high.
    const QSize exportMinimum(20, 0);
    const QSize copyMinimum(0, 27);

    layout62 = makeRow("layout62", 0);
    // The first braces list the members that receive the new widgets, the second their object
    // names in the same order. The spacer comes last and has no name, hence five members against
    // four names. Two members swapped here would get each other's tooltips and connections, since
    // later code reaches the widgets through the members.
    addGraph(groupBox15, layout62,
             {_linescan_magnitude, export_linescan_magnitude, pushButton47, layout59_3, layout59_3Spacer},
             {"_linescan_magnitude", "export_linescan_magnitude", "pushButton47", "layout59_3"}, exportMinimum,
             copyMinimum, 77);
    // Added between the two addGraph() calls because the row fills from left to right: line scan,
    // gap, histogram. The width policy is Fixed, so the gap stays at 16 pixels and spare width
    // goes to the graphs.
    layout62Spacer = addSpacer(layout62, 16, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    addGraph(groupBox15, layout62,
             {_histogram_magnitude, export_histogram_magnitude, pushButton49, layout57_5, layout57_5Spacer},
             {"_histogram_magnitude", "export_histogram_magnitude", "pushButton49", "layout57_5"}, exportMinimum,
             copyMinimum, 77);
    layout64_2->addLayout(layout62);

    layout63 = makeRow("layout63", 0);
    addGraph(groupBox15, layout63,
             {_linescan_direction, export_linescan_direction, pushButton48_2, layout60_3, layout60_3Spacer},
             {"_linescan_direction", "export_linescan_direction", "pushButton48_2", "layout60_3"}, exportMinimum,
             copyMinimum, 76);
    layout63Spacer = addSpacer(layout63, 16, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    addGraph(groupBox15, layout63,
             {_histogram_direction, export_histogram_direction, pushButton50, layout58_4, layout58_4Spacer},
             {"_histogram_direction", "export_histogram_direction", "pushButton50", "layout58_4"}, exportMinimum,
             copyMinimum, 76);
    // Added after the magnitude row, which puts direction below it. The 6 pixels given to
    // layout64_2 separate the two rows.
    layout64_2->addLayout(layout63);
    groupBox15Layout->addLayout(layout64_2, 0, 0);
}

// Intensity: the view with one column of three buttons.
void VindaloDlg::buildIntensityBox()
{
    intensityBox = makeWidget<ReadoutGroupBox>(_tab_result, "intensityBox");
    // Lines up with its neighbours: the same x and width as the Magnitude box above, the same y
    // and height as the Combined box on the left.
    intensityBox->setGeometry(510, 350, 256, 305);
    intensityBoxLayout = setupGroupBox<QGridLayout>(intensityBox, 12, 6, 11);
    layout56_6 = makeRow("layout56_6", 0);
    _result_intensity = makeResultView(intensityBox, "_result_intensity", resultView);
    // Neither the Tab key nor a click moves the keyboard focus to this view.
    _result_intensity->setFocusPolicy(Qt::NoFocus);
    layout56_6->addWidget(_result_intensity);
    layout56_6Spacer = addSpacer(layout56_6, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout55_5 = makeColumn("layout55_5", 6);
    palette3Button = makeBoxButton(intensityBox, "palette3Button");
    layout55_5->addWidget(palette3Button);
    _export_int = makeExportImageButton(intensityBox, "_export_int");
    layout55_5->addWidget(_export_int);
    pushButton46_2 = makeCopyButton(intensityBox, "pushButton46_2");
    layout55_5->addWidget(pushButton46_2);
    // This column has one button fewer than the others and no legend, so its spacer asks for the
    // most height, 200 pixels.
    layout55_5Spacer = addSpacer(layout55_5, 20, 200, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout56_6->addLayout(layout55_5);
    intensityBoxLayout->addLayout(layout56_6, 0, 0);
}

// Called by languageChange(), from the constructor and again for a new language, so it must hold
// only what may be set repeatedly. Texts come first and the margins last, because the room a box
// needs depends on its title and content.
void VindaloDlg::retranslateResultViews()
{
    groupBox17_2->setTitle(tr("Name"));
    // Each run puts this text back, so a name written into the label earlier has to be written
    // again afterwards.
    _name->setText(tr("unnamed"));
    // Sets the box's own caption, not its read-out. While a read-out is set, ShownTitle() keeps
    // returning that, and the caption appears once SetReadout() gets an empty text.
    directionBox->setTitle(tr("Direction"));
    Sections::fillReferenceModes(*this);
    _reference_mode->setToolTip(tr("Reference mode"));
    setIconButtonTexts(palette1Button, tr("Palette"));
    setIconButtonTexts(_export_dir, tr("Export Image"));
    setIconButtonTexts(pushButton46, tr("Export Palette"));
    setIconButtonTexts(pushButton43, tr("Copy To Clipboard"));
    _dir_palette->setText(QString());
    _dir_palette->setToolTip(tr("Direction Palette"));
    groupBox13_2->setTitle(tr("Combined"));
    setIconButtonTexts(palette4Button, tr("Palette"));
    setIconButtonTexts(_export_CPI, tr("Export Image"));
    setIconButtonTexts(pushButton41, tr("Export Palette"));
    setIconButtonTexts(pushButton44_2, tr("Copy To Clipboard"));
    _combined_palette->setText(QString());
    _combined_palette->setToolTip(tr("Combined Palette"));
    magnitudeBox->setTitle(tr("Magnitude"));
    Sections::fillDisplayModes(*this);
    _display_mode->setToolTip(tr("Magnitude display mode"));
    setIconButtonTexts(palette2Button, tr("Palette"));
    setIconButtonTexts(_export_mag, tr("Export Image"));
    setIconButtonTexts(pushButton48, tr("Export Palette"));
    setIconButtonTexts(pushButton45, tr("Copy To Clipboard"));
    groupBox15->setTitle(tr("Graphs"));
    setIconButtonTexts(export_linescan_magnitude, tr("Export"));
    setIconButtonTexts(pushButton47, tr("Copy To Clipboard"));
    setIconButtonTexts(export_histogram_magnitude, tr("Export"));
    setIconButtonTexts(pushButton49, tr("Copy To Clipboard"));
    setIconButtonTexts(export_linescan_direction, tr("Export"));
    setIconButtonTexts(pushButton48_2, tr("Copy To Clipboard"));
    setIconButtonTexts(export_histogram_direction, tr("Export"));
    export_histogram_direction->setWhatsThis(QString());
    setIconButtonTexts(pushButton50, tr("Copy To Clipboard"));
    intensityBox->setTitle(tr("Intensity"));
    setIconButtonTexts(palette3Button, tr("Palette"));
    setIconButtonTexts(_export_int, tr("Export Image"));
    setIconButtonTexts(pushButton46_2, tr("Copy To Clipboard"));
    // Belongs to _result3, the palette choice created in buildResultViews(). The direction,
    // magnitude and user palettes are filled in retranslateResultFiles().
    Sections::fillIntensityPalettes(*this);

    // With the texts in place, each box makes room for its content inside the style's frame and title.
    fitMarginsToBox(groupBox17_2);
    fitMarginsToBox(directionBox);
    // The same 12 that setupGroupBox() got for this box; the boxes set up with 11 leave the
    // argument out.
    fitMarginsToBox(groupBox13_2, 12);
    fitMarginsToBox(magnitudeBox);
    fitMarginsToBox(groupBox15);
    fitMarginsToBox(intensityBox, 12);
}
