// The Result page's list and parameter boxes and the four result views with their buttons.

#include "forms/vindalodlghoriz.h"

#include "forms/formhelpers.h"
#include "forms/mainformsections.h"
#include "forms/readoutgroupbox.h"
#include "results/views/floatspinbox.h"
#include "results/views/resultdisplay.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace forms;
using Sections = MainFormSections<VindaloDlgHoriz>;

namespace
{

// The magnitude, intensity and direction boxes get their export button here. The combined box
// makes `_export_CPI` with the same two calls written out, because it sets a size policy between
// them, so a change here does not reach that fourth button.
QPushButton *makeExportImageButton(QWidget *box, const char *name)
{
    auto *button = makeIconButton(box, name);
    keepOwnFont(button);
    return button;
}

} // namespace

// Rows appear from top to bottom in the order in which they are added to `layout56_2`, so moving a
// block moves its row. No caption is set here: `retranslateResultParams()` supplies them and
// dereferences these members, so it must run after this method.
void VindaloDlgHoriz::buildResultParams()
{
    // The list box lies below the parameters but is created first.
    Sections::buildListBox(*this, QRect(10, 670, 180, 97), 10, QSize(27, 27));

    // This box is placed by absolute coordinates on the tab page. It ends at y = 420 + 189 = 609,
    // and the list box begins at y = 670, which leaves 61 pixels; a box more than 250 pixels high
    // would run into the list.
    groupBox20_2 = makeWidget<QGroupBox>(_tab_result, "groupBox20_2");
    groupBox20_2->setGeometry(10, 420, 180, 189);
    setSizeTypes(groupBox20_2, QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    groupBox20_2Layout = setupGroupBox<QGridLayout>(groupBox20_2);
    // Six rows where Qt 3 had five (the glass-type row below): they stand closer together.
    setVerticalMargins(groupBox20_2, 4);
    // The column is filled first and joined to the group box only by the last statement. Until
    // then the nested layouts hang on no widget, which works because each control is given
    // `groupBox20_2` as its parent when it is made.
    layout56_2 = makeColumn("layout56_2", 2);

    layout64 = makeRow("layout64", 0);
    textLabel1_4_3_3_2 =
        makeParameterLabel(groupBox20_2, "textLabel1_4_3_3_2", QSizePolicy::Fixed, QSizePolicy::Preferred, 68, 71);
    layout64->addWidget(textLabel1_4_3_3_2);
    // The expanding spacer takes the spare width between label and field, so the fields of these
    // rows line up at the right edge whatever the length of the translated label.
    layout64Spacer = addSpacer(layout64, 0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _intensity_cutoff = makeCutoffSpinBox(groupBox20_2, "_intensity_cutoff", QSizePolicy::Minimum, 60, 255);
    layout64->addWidget(_intensity_cutoff);
    // `addLayout()` makes the column the parent of the row, which is then deleted with it. A
    // layout can have only one parent, so a row must not be added a second time elsewhere.
    layout56_2->addLayout(layout64);

    layout65 = makeRow("layout65", 0);
    textLabel1_4_3_3_2_3 =
        makeParameterLabel(groupBox20_2, "textLabel1_4_3_3_2_3", QSizePolicy::Fixed, QSizePolicy::Preferred, 81, 81);
    layout65->addWidget(textLabel1_4_3_3_2_3);
    layout65Spacer = addSpacer(layout65, 0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _magnitude_cutoff = makeCutoffSpinBox(groupBox20_2, "_magnitude_cutoff", QSizePolicy::Fixed, 60, 180);
    layout65->addWidget(_magnitude_cutoff);
    layout56_2->addLayout(layout65);

    layout41 = makeRow("layout41", 0);
    textLabel1_4_3_3_2_2 =
        makeParameterLabel(groupBox20_2, "textLabel1_4_3_3_2_2", QSizePolicy::Minimum, QSizePolicy::Fixed, 0, 23222);
    layout41->addWidget(textLabel1_4_3_3_2_2);
    layout41Spacer = addSpacer(layout41, 0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Range and connection come from the main window; the spin box keeps its own defaults here.
    thickness_spinbox = new FloatSpinBox(groupBox20_2, "thickness_spinbox");
    setSizeTypes(thickness_spinbox, QSizePolicy::Minimum, QSizePolicy::Preferred);
    thickness_spinbox->setMinimumSize(60, 24);
    // Only the width is capped, between 60 and 70 pixels; `QWIDGETSIZE_MAX` is Qt's value for no
    // limit and leaves the height to the size policy.
    thickness_spinbox->setMaximumSize(70, QWIDGETSIZE_MAX);
    keepOwnFont(thickness_spinbox);
    layout41->addWidget(thickness_spinbox);
    layout56_2->addLayout(layout41);

    // The call stands between the thickness and line average rows because its rows join the same
    // column in call order. The lambda captures nothing: parent and name arrive as arguments, and
    // the buttons come from the same `makeIconButton()` as the others on this page.
    Sections::addGlassTypeRows(*this, layout56_2, layout57_3, "layout57_3",
                               [](QWidget *parent, const char *name) { return makeIconButton(parent, name); });

    layout49_2 = makeRow("layout49_2", 6);
    textLabel2 = makeWidget<QLabel>(groupBox20_2, "textLabel2");
    // This row has no spacer. The label itself expands and takes the spare width, which pushes the
    // spinner to the right; with a fixed label the two would share the row differently from those
    // above.
    setSizeTypes(textLabel2, QSizePolicy::Expanding, QSizePolicy::Preferred);
    keepOwnFont(textLabel2);
    layout49_2->addWidget(textLabel2);
    lineAvgSpinner = makeLineAvgSpinner(groupBox20_2, 60);
    layout49_2->addWidget(lineAvgSpinner);
    layout56_2->addLayout(layout49_2);
    // One grid cell holds the whole column. Only now do all the rows above become part of the
    // group box's layout.
    groupBox20_2Layout->addLayout(layout56_2, 0, 0);
}

// The four boxes form a grid of absolute positions: columns at x = 200 and 560, rows at y = 10 and
// 240. The left boxes end at 200 + 330 = 530, 30 pixels before the right ones, and the upper boxes
// end at 10 + 224 = 234, 6 pixels above the lower ones. Resizing one box moves none of the others.
void VindaloDlgHoriz::buildResultImages()
{
    // Magnitude: unit choice above the view, one column of buttons to its right.
    magnitudeBox = makeWidget<ReadoutGroupBox>(_tab_result, "magnitudeBox");
    // The boxes with a combo box above the view are 224 pixels high and the ones without are 198,
    // so the choice gets 26 extra pixels while the views keep the same size.
    magnitudeBox->setGeometry(560, 10, 270, 224);
    setSizeTypes(magnitudeBox, QSizePolicy::Fixed, QSizePolicy::Preferred);
    magnitudeBoxLayout = setupGroupBox<QGridLayout>(magnitudeBox, 11, 0);
    // The layouts nest as column, row, column: the combo box over a row that holds the view and,
    // at its right, the buttons. They are created from the outside in and attached from the inside
    // out.
    layout61_2 = makeColumn("layout61_2", 0);
    _display_mode = makeModeCombo(magnitudeBox, "_display_mode", 198);
    layout61_2->addWidget(_display_mode);
    layout61_2Spacer = addSpacer(layout61_2, 20, 2, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    layout60_2 = makeRow("layout60_2", 0);
    _result_magnitude = makeResultView(magnitudeBox, "_result_magnitude", QSize(214, 160));
    layout60_2->addWidget(_result_magnitude);
    layout60_2Spacer = addSpacer(layout60_2, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout59_2 = makeColumn("layout59_2", 6);
    palette2Button = makeIconButton(magnitudeBox, "palette2Button");
    setSizeTypes(palette2Button, QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout59_2->addWidget(palette2Button);
    _export_mag = makeExportImageButton(magnitudeBox, "_export_mag");
    layout59_2->addWidget(_export_mag);
    pushButton48 = makeIconButton(magnitudeBox, "pushButton48");
    layout59_2->addWidget(pushButton48);
    pushButton45 = makeIconButton(magnitudeBox, "pushButton45");
    layout59_2->addWidget(pushButton45);
    // The expanding spacer after the last button takes the spare height and keeps the buttons
    // together at the top. A further button has to be added before it.
    layout59_2Spacer = addSpacer(layout59_2, 20, 27, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout60_2->addLayout(layout59_2);
    layout61_2->addLayout(layout60_2);
    magnitudeBoxLayout->addLayout(layout61_2, 0, 0);

    // Intensity: the view with one column of buttons.
    intensityBox = makeWidget<ReadoutGroupBox>(_tab_result, "intensityBox");
    intensityBox->setGeometry(560, 240, 270, 198);
    intensityBoxLayout = setupGroupBox<QGridLayout>(intensityBox, 12, 6);
    layout56_3 = makeRow("layout56_3", 0);
    _result_intensity = makeResultView(intensityBox, "_result_intensity", QSize(214, 160));
    // Neither a click nor the Tab key gives this view the keyboard focus. The other three views
    // are not given this setting here.
    _result_intensity->setFocusPolicy(Qt::NoFocus);
    layout56_3->addWidget(_result_intensity);
    layout56_3Spacer = addSpacer(layout56_3, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout55_2 = makeColumn("layout55_2", 6);
    palette3Button = makeIconButton(intensityBox, "palette3Button");
    layout55_2->addWidget(palette3Button);
    _export_int = makeExportImageButton(intensityBox, "_export_int");
    layout55_2->addWidget(_export_int);
    pushButton46_2 = makeIconButton(intensityBox, "pushButton46_2");
    layout55_2->addWidget(pushButton46_2);
    // The hint of 200 pixels is more than the whole box is high (198). It still fits, because an
    // `Expanding` spacer may shrink below its hint; `Minimum` or `MinimumExpanding` would turn the
    // 200 into a lower limit.
    layout55_2Spacer = addSpacer(layout55_2, 20, 200, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout56_3->addLayout(layout55_2);
    intensityBoxLayout->addLayout(layout56_3, 0, 0);

    buildCombinedBox();
    buildDirectionBox();
}

// Combined: the user-palette view, two rows of two buttons at its top right and the legend below them.
void VindaloDlgHoriz::buildCombinedBox()
{
    // This is a plain `QGroupBox`, while the other three views sit in a `ReadoutGroupBox`, so code
    // that handles all four boxes alike can rely only on the `QGroupBox` interface.
    groupBox13_2 = makeWidget<QGroupBox>(_tab_result, "groupBox13_2");
    groupBox13_2->setGeometry(200, 240, 330, 198);
    groupBox13_2Layout = setupGroupBox<QHBoxLayout>(groupBox13_2, 11, 0);
    _result_user = makeResultView(groupBox13_2, "_result_user", QSize(214, 160));
    groupBox13_2Layout->addWidget(_result_user);
    layout60_3 = makeColumn("layout60_3", 0);
    layout69 = makeRow("layout69", 0);
    // Of the 330 pixels of the box the view takes 214, leaving 116 for margins, spacer and two
    // buttons side by side. The 95 is therefore only a preference: the spacer gives way to the
    // buttons and otherwise pushes them to the right.
    layout69Spacer = addSpacer(layout69, 95, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout68 = makeColumn("layout68", 6);
    layout66 = makeRow("layout66", 6);
    palette4Button = makeIconButton(groupBox13_2, "palette4Button");
    setSizeTypes(palette4Button, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout66->addWidget(palette4Button);
    _export_CPI = makeIconButton(groupBox13_2, "_export_CPI");
    setSizeTypes(_export_CPI, QSizePolicy::Minimum, QSizePolicy::Fixed);
    keepOwnFont(_export_CPI);
    layout66->addWidget(_export_CPI);
    layout68->addLayout(layout66);
    layout67_2 = makeRow("layout67_2", 6);
    pushButton41 = makeIconButton(groupBox13_2, "pushButton41");
    setSizeTypes(pushButton41, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout67_2->addWidget(pushButton41);
    pushButton44_2 = makeIconButton(groupBox13_2, "pushButton44_2");
    layout67_2->addWidget(pushButton44_2);
    layout68->addLayout(layout67_2);
    layout69->addLayout(layout68);
    layout60_3->addLayout(layout69);
    // This spacer separates the two parts of the right-hand column, with the buttons held at the
    // top and the legend at the bottom.
    layout60_3Spacer = addSpacer(layout60_3, 20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout63 = makeRow("layout63", 0);
    layout63Spacer = addSpacer(layout63, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _combined_palette = makeLegendLabel(groupBox13_2, "_combined_palette", QSizePolicy::Expanding);
    layout63->addWidget(_combined_palette);
    layout60_3->addLayout(layout63);
    groupBox13_2Layout->addLayout(layout60_3);
}

// Direction: reference choice above a view of fixed size, buttons and legend as in the combined box.
void VindaloDlgHoriz::buildDirectionBox()
{
    directionBox = makeWidget<ReadoutGroupBox>(_tab_result, "directionBox");
    directionBox->setGeometry(200, 10, 330, 224);
    directionBoxLayout = setupGroupBox<QVBoxLayout>(directionBox, 11, 0);
    _reference_mode = makeModeCombo(directionBox, "_reference_mode", 200);
    directionBoxLayout->addWidget(_reference_mode);
    directionBoxSpacer = addSpacer(directionBoxLayout, 20, 8, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    layout59_3 = makeRow("layout59_3", 0);
    _result_direction = makeResultView(directionBox, "_result_direction", QSize(214, 160));
    setSizeTypes(_result_direction, QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The maximum equals the size passed to `makeResultView()`, so the two must be changed
    // together. Spare width then goes to the button column instead of the view.
    _result_direction->setMaximumSize(214, 160);
    // A widget without a cursor of its own shows its parent's. Setting the arrow explicitly keeps
    // it over this view even when a parent has another cursor.
    _result_direction->setCursor(Qt::ArrowCursor);
    layout59_3->addWidget(_result_direction);
    // From here the nesting is column, row, column, then two rows of buttons. Each layout is
    // attached once its own content is complete, so the `addLayout()` calls further down run in
    // the reverse order of creation.
    layout58_3 = makeColumn("layout58_3", 0);
    layout60_4 = makeRow("layout60_4", 0);
    layout60_4Spacer = addSpacer(layout60_4, 42, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout59_4 = makeColumn("layout59_4", 6);
    layout57_4 = makeRow("layout57_4", 6);
    palette1Button = makeIconButton(directionBox, "palette1Button");
    layout57_4->addWidget(palette1Button);
    _export_dir = makeExportImageButton(directionBox, "_export_dir");
    layout57_4->addWidget(_export_dir);
    layout59_4->addLayout(layout57_4);
    layout58_4 = makeRow("layout58_4", 6);
    pushButton46 = makeIconButton(directionBox, "pushButton46");
    layout58_4->addWidget(pushButton46);
    pushButton43 = makeIconButton(directionBox, "pushButton43");
    layout58_4->addWidget(pushButton43);
    layout59_4->addLayout(layout58_4);
    layout60_4->addLayout(layout59_4);
    layout58_3->addLayout(layout60_4);
    layout58_3Spacer = addSpacer(layout58_3, 20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout57_5 = makeRow("layout57_5", 0);
    layout57_5Spacer = addSpacer(layout57_5, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _dir_palette = makeLegendLabel(directionBox, "_dir_palette", QSizePolicy::Minimum);
    layout57_5->addWidget(_dir_palette);
    layout58_3->addLayout(layout57_5);
    layout59_3->addLayout(layout58_3);
    directionBoxLayout->addLayout(layout59_3);
}

// This sets texts only and creates nothing, so it can run again after a change of language,
// provided the widgets exist. The strings given to `tr()` are also the lookup keys of the
// translations: rewording one here loses its translation until the catalogues follow.
void VindaloDlgHoriz::retranslateResultParams()
{
    groupBox28_2->setTitle(tr("List"));
    // This empties the field, so a file name to be shown must be set after this method has run.
    listFilename->setText(QString());
    setIconButtonTexts(pushButton39, tr("Browse"));
    textLabel1_2->setText(tr("Note"));
    groupBox20_2->setTitle(tr("Parameters"));
    textLabel1_4_3_3_2->setText(tr("Int. cutoff"));
    textLabel1_4_3_3_2_3->setText(tr("Mag. cutoff"));
    textLabel1_4_3_3_2_2->setText(tr("Thickness"));
    Sections::fillObjectTypes(*this);
    _object_type->setToolTip(tr("Glass Type"));
    // `pushButton41_2` and `pushButton44` belong to the glass types, whereas `pushButton41` and
    // `pushButton44_2` are buttons of the combined box. The numbers do not group the buttons by
    // box or by task.
    setIconButtonTexts(pushButton41_2, tr("Add Glass Type"));
    setIconButtonTexts(pushButton44, tr("Delete Glass Type"));
    textLabel2->setText(tr("Line avg"));
}

void VindaloDlgHoriz::retranslateResultImages()
{
    magnitudeBox->setTitle(tr("Magnitude"));
    // The mode entries are filled in together with the texts and not when the combo box is built,
    // so `buildResultImages()` alone does not complete it. The same holds for `_reference_mode`
    // below.
    Sections::fillDisplayModes(*this);
    _display_mode->setToolTip(tr("Magnitude display mode"));
    setIconButtonTexts(palette2Button, tr("Palette"));
    setIconButtonTexts(_export_mag, tr("Export Image"));
    setIconButtonTexts(pushButton48, tr("Export Palette"));
    setIconButtonTexts(pushButton45, tr("Copy To Clipboard"));
    intensityBox->setTitle(tr("Intensity"));
    setIconButtonTexts(palette3Button, tr("Palette"));
    setIconButtonTexts(_export_int, tr("Export Image"));
    // `pushButton46_2` copies the intensity image, while `pushButton46` in the direction box
    // exports a palette. The intensity box is the only one of the four without a palette export.
    setIconButtonTexts(pushButton46_2, tr("Copy To Clipboard"));
    groupBox13_2->setTitle(tr("Combined"));
    setIconButtonTexts(palette4Button, tr("Palette"));
    setIconButtonTexts(_export_CPI, tr("Export Image"));
    setIconButtonTexts(pushButton41, tr("Export Palette"));
    setIconButtonTexts(pushButton44_2, tr("Copy To Clipboard"));
    // The legend label carries no text, and its tooltip alone names it. The direction legend is
    // handled in the same way.
    _combined_palette->setText(QString());
    _combined_palette->setToolTip(tr("Combined Palette"));
    directionBox->setTitle(tr("Direction"));
    Sections::fillReferenceModes(*this);
    _reference_mode->setToolTip(tr("Reference mode"));
    setIconButtonTexts(palette1Button, tr("Palette"));
    setIconButtonTexts(_export_dir, tr("Export Image"));
    setIconButtonTexts(pushButton46, tr("Export Palette"));
    setIconButtonTexts(pushButton43, tr("Copy To Clipboard"));
    _dir_palette->setText(QString());
    _dir_palette->setToolTip(tr("Direction Palette"));
}
