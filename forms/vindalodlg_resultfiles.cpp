// The portrait Result page's left column and magnified view: the Save, Load, Export and Zoom tool groups, the
// "Magnified View" box, date and time, three of the palette choices, status, the measured-data list and the
// parameters.

#include "forms/vindalodlg.h"

#include "forms/formhelpers.h"
#include "forms/mainformsections.h"
#include "results/views/floatspinbox.h"
#include "results/views/resultdisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace forms;
using Sections = MainFormSections<VindaloDlg>;

namespace
{

// The tool groups' buttons carry only the pictures a derived window puts on them. Blank, a push button takes the
// width of "XXXX", and five of them run past their 180-pixel box: they are held at the 27 pixels of an icon
// button, which is what they take with a 16-pixel picture on them.
QPushButton *makeSlimButton(QWidget *box, const char *name)
{
    return makeIconButton(box, name, QSize(0, 0));
}

QPushButton *makeFixedSlimButton(QWidget *box, const char *name)
{
    QPushButton *button = makeSlimButton(box, name);
    setSizeTypes(button, QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QPushButton *makeFileButton(QWidget *box, const char *name)
{
    QPushButton *button = makeFixedSlimButton(box, name);
    setPointSize(button, 10);
    return button;
}

QPushButton *makePlainButton(QWidget *box, const char *name)
{
    return makeWidget<QPushButton>(box, name);
}

} // namespace

void VindaloDlg::buildResultFiles()
{
    Sections::buildSaveBox(*this, QRect(10, 70, 180, 57), 11, makeFileButton);
    Sections::buildLoadBox(*this, QRect(10, 10, 180, 57), 11, makeFileButton);
    groupBox16->setAlignment(Qt::AlignTop);

    groupBox14 = makeGroupBox(_tab_result, "groupBox14", QRect(769, 10, 478, 645));
    groupBox14Layout = setupGroupBox<QGridLayout>(groupBox14, 11, 6, 11);
    result_magnified = new ResultDisplay(groupBox14, "result_magnified");
    setSizeTypes(result_magnified, QSizePolicy::Fixed, QSizePolicy::Fixed);
    result_magnified->setMinimumSize(456, 610);
    result_magnified->setMaximumSize(456, 610);
    keepOwnFont(result_magnified);
    groupBox14Layout->addWidget(result_magnified, 0, 0);

    Sections::buildExportBox(*this, QRect(10, 130, 180, 82), 11, makeFileButton);
    // The graph-data button alone keeps the box's font.
    pushButton35->setFont(QFont());
    Sections::buildZoomBox(*this, QRect(10, 220, 180, 57), 11, makeFixedSlimButton, makeSlimButton);

    groupBox19_2 = makeGroupBox(_tab_result, "groupBox19_2", QRect(10, 330, 180, 47));
    groupBox19_2->setAlignment(Qt::AlignVCenter);
    groupBox19_2Layout = setupGroupBox<QGridLayout>(groupBox19_2, 11, 6, 11);
    _measure_datetime_label = makeWidget<QLabel>(groupBox19_2, "_measure_datetime_label");
    setPointSize(_measure_datetime_label, 10);
    _measure_datetime_label->setAlignment(Qt::AlignCenter);
    groupBox19_2Layout->addWidget(_measure_datetime_label, 0, 0);

    // Created before the Status and List boxes, which lie over them.
    _result1 = makePaletteCombo(_tab_result, "_result1", 680);
    _result2 = makePaletteCombo(_tab_result, "_result2", 710);
    _result4 = makePaletteCombo(_tab_result, "_result4", 740);

    groupBox18_2 = makeGroupBox(_tab_result, "groupBox18_2", QRect(10, 630, 180, 57));
    groupBox18_2->setAlignment(Qt::AlignVCenter);
    groupBox18_2Layout = setupGroupBox<QGridLayout>(groupBox18_2, 11, 6, 11);
    layout191 = makeRow("layout191", 6);
    statusIconLabel = makeWidget<QLabel>(groupBox18_2, "statusIconLabel");
    statusIconLabel->setMinimumSize(20, 20);
    statusIconLabel->setMaximumSize(20, 20);
    layout191->addWidget(statusIconLabel);
    statusLabel = makeWidget<QLabel>(groupBox18_2, "statusLabel");
    statusLabel->setMinimumSize(0, 20);
    statusLabel->setMaximumSize(QWIDGETSIZE_MAX, 20);
    statusLabel->setAlignment(Qt::AlignCenter);
    layout191->addWidget(statusLabel);
    groupBox18_2Layout->addLayout(layout191, 0, 0);

    Sections::buildListBox(*this, QRect(10, 690, 180, 97), 11, QSize(0, 0));

    logoLabel = makeWidget<QLabel>(_tab_result, "logoLabel");
    logoLabel->setGeometry(20, 790, 166, 140);
    setSizeTypes(logoLabel, QSizePolicy::Expanding, QSizePolicy::Preferred);
    logoLabel->setScaledContents(true);
}

void VindaloDlg::buildResultParams()
{
    groupBox20_2 = makeGroupBox(_tab_result, "groupBox20_2", QRect(10, 380, 180, 243));
    setSizeTypes(groupBox20_2, QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    groupBox20_2Layout = setupGroupBox<QGridLayout>(groupBox20_2, 11, 6, 11);
    // Eight rows where Qt 3 had seven (the glass-type buttons have a row of their own): they stand closer together.
    layout56_2 = makeColumn("layout56_2", 2);

    layout64 = makeRow("layout64", 0);
    textLabel1_4_3_3_2 =
        makeParameterLabel(groupBox20_2, "textLabel1_4_3_3_2", QSizePolicy::Fixed, QSizePolicy::Preferred, 68, 71);
    layout64->addWidget(textLabel1_4_3_3_2);
    layout64Spacer = addSpacer(layout64, 0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _intensity_cutoff = makeCutoffSpinBox(groupBox20_2, "_intensity_cutoff", QSizePolicy::Minimum, 38, 255);
    layout64->addWidget(_intensity_cutoff);
    layout56_2->addLayout(layout64);

    layout65 = makeRow("layout65", 0);
    textLabel1_4_3_3_2_3 =
        makeParameterLabel(groupBox20_2, "textLabel1_4_3_3_2_3", QSizePolicy::Fixed, QSizePolicy::Preferred, 81, 81);
    layout65->addWidget(textLabel1_4_3_3_2_3);
    layout65Spacer = addSpacer(layout65, 0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _magnitude_cutoff = makeCutoffSpinBox(groupBox20_2, "_magnitude_cutoff", QSizePolicy::Minimum, 38, 180);
    layout65->addWidget(_magnitude_cutoff);
    layout56_2->addLayout(layout65);

    layout41 = makeRow("layout41", 0);
    textLabel1_4_3_3_2_2 =
        makeParameterLabel(groupBox20_2, "textLabel1_4_3_3_2_2", QSizePolicy::Minimum, QSizePolicy::Fixed, 0, 23222);
    layout41->addWidget(textLabel1_4_3_3_2_2);
    layout41Spacer = addSpacer(layout41, 0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Range, value and connection are left to a derived window; the spin box keeps its own defaults here.
    thickness_spinbox = new FloatSpinBox(groupBox20_2, "thickness_spinbox");
    setSizeTypes(thickness_spinbox, QSizePolicy::Minimum, QSizePolicy::Preferred);
    thickness_spinbox->setMinimumSize(38, 0);
    thickness_spinbox->setMaximumSize(70, QWIDGETSIZE_MAX);
    setPointSize(thickness_spinbox, 10);
    layout41->addWidget(thickness_spinbox);
    layout56_2->addLayout(layout41);

    Sections::addGlassTypeRows(*this, layout56_2, layout57_2, "layout57_2", makePlainButton);

    layout56_3 = makeRow("layout56_3", 0);
    textLabel1_4_3_3_2_2_2 = makeWidget<QLabel>(groupBox20_2, "textLabel1_4_3_3_2_2_2");
    setSizeTypes(textLabel1_4_3_3_2_2_2, QSizePolicy::Expanding, QSizePolicy::Fixed);
    textLabel1_4_3_3_2_2_2->setMinimumSize(0, 20);
    textLabel1_4_3_3_2_2_2->setMaximumSize(108, 20);
    setPointSize(textLabel1_4_3_3_2_2_2, 10);
    textLabel1_4_3_3_2_2_2->setAlignment(Qt::AlignVCenter);
    layout56_3->addWidget(textLabel1_4_3_3_2_2_2);
    layout56_3Spacer = addSpacer(layout56_3, 0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Disabled for good: nothing in the form enables it, so it emits no clicked().
    _tickness_from_image = makeWidget<QCheckBox>(groupBox20_2, "_tickness_from_image");
    _tickness_from_image->setEnabled(false);
    _tickness_from_image->setMinimumSize(0, 20);
    setPointSize(_tickness_from_image, 10);
    layout56_3->addWidget(_tickness_from_image);
    layout56_2->addLayout(layout56_3);

    layout49_2 = makeRow("layout49_2", 6);
    textLabel2 = makeWidget<QLabel>(groupBox20_2, "textLabel2");
    setSizeTypes(textLabel2, QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout49_2->addWidget(textLabel2);
    lineAvgSpinner = makeLineAvgSpinner(groupBox20_2, 38);
    layout49_2->addWidget(lineAvgSpinner);
    layout56_2->addLayout(layout49_2);

    layout55_2 = makeRow("layout55_2", 6);
    textLabel1_3 = makeWidget<QLabel>(groupBox20_2, "textLabel1_3");
    setSizeTypes(textLabel1_3, QSizePolicy::Expanding, QSizePolicy::Preferred);
    textLabel1_3->setMinimumSize(0, 20);
    layout55_2->addWidget(textLabel1_3);
    // Like the thickness, a value of one decimal from 0.0 to 9.9 by the spin box's own defaults.
    zoomSpinBox = new FloatSpinBox(groupBox20_2, "zoomSpinBox");
    setSizeTypes(zoomSpinBox, QSizePolicy::Minimum, QSizePolicy::Preferred);
    zoomSpinBox->setMinimumSize(38, 0);
    setPointSize(zoomSpinBox, 10);
    layout55_2->addWidget(zoomSpinBox);
    layout56_2->addLayout(layout55_2);
    groupBox20_2Layout->addLayout(layout56_2, 0, 0);
}

void VindaloDlg::retranslateResultFiles()
{
    groupBox17->setTitle(tr("Save"));
    setIconButtonTexts(_save_all, tr("Save All (Ctrl+Shift+S)"), QKeySequence(tr("Ctrl+Shift+S")));
    setIconButtonTexts(_save_data, tr("Save Images"));
    setIconButtonTexts(_save_roi, tr("Save ROI"));
    groupBox16->setTitle(tr("Load"));
    setIconButtonTexts(_load_all, tr("Load"));
    setIconButtonTexts(_load_data, tr("Load Images"));
    setIconButtonTexts(_load_roi, tr("Load ROI"));
    groupBox14->setTitle(tr("Magnified View"));
    groupBox18->setTitle(tr("Export"));
    _keep_roi->setText(tr("Keep ROI (as &jpg)"));
    _keep_roi->setShortcut(QKeySequence(tr("Alt+J")));
    setIconButtonTexts(_export_all, tr("Export All"));
    setIconButtonTexts(pushButton35, tr("Export Graphs"));
    setIconButtonTexts(_export_graphs, tr("Export Graph Images"));
    setIconButtonTexts(_export_data, tr("Export Images"));
    setIconButtonTexts(_export_screenshot, tr("Export Screen"));
    groupBox16_2->setTitle(tr("Zoom"));
    setIconButtonTexts(button_zoom_original, tr("Zoom Original"));
    setIconButtonTexts(button_zoom_in, tr("Zoom In"));
    setIconButtonTexts(button_zoom_out, tr("Zoom Out"));
    setIconButtonTexts(button_grid, tr("Toggle Grid"));
    setIconButtonTexts(panButton, tr("Pan Image"));
    // The doubled ampersand shows as one and gives the box no shortcut.
    groupBox19_2->setTitle(tr("Date && time"));
    _measure_datetime_label->setText(QString());
    Sections::fillDirectionPalettes(*this);
    Sections::fillMagnitudePalettes(*this);
    Sections::fillUserPalettes(*this);
    groupBox18_2->setTitle(tr("Status"));
    statusIconLabel->setText(QString());
    statusLabel->setText(tr("Status"));
    statusLabel->setToolTip(tr("Status"));
    groupBox28_2->setTitle(tr("List"));
    listFilename->setText(QString());
    setIconButtonTexts(pushButton39, tr("Browse"));
    textLabel1_2->setText(tr("Note"));
    logoLabel->setText(QString());
    logoLabel->setToolTip(tr("Vindalo"));
    groupBox20_2->setTitle(tr("Parameters"));
    textLabel1_4_3_3_2->setText(tr("Int. cutoff"));
    textLabel1_4_3_3_2_3->setText(tr("Mag. cutoff"));
    textLabel1_4_3_3_2_2->setText(tr("Thickness"));
    Sections::fillObjectTypes(*this);
    _object_type->setToolTip(tr("Measured object type"));
    setIconButtonTexts(pushButton41_2, tr("Add Glass Type"));
    setIconButtonTexts(pushButton44, tr("Delete Glass Type"));
    textLabel1_4_3_3_2_2_2->setText(tr("From image"));
    _tickness_from_image->setText(QString());
    textLabel2->setText(tr("Line avg"));
    textLabel1_3->setText(tr("Zoom"));

    // With the texts in place, each box makes room for its content inside the style's frame and title; the date
    // box for the one line the window writes into it.
    for (QGroupBox *box :
         {groupBox17, groupBox16, groupBox14, groupBox18, groupBox16_2, groupBox18_2, groupBox28_2, groupBox20_2})
        fitMarginsToBox(box);
    fitMarginsToBox(groupBox19_2, 11, _measure_datetime_label->fontMetrics().size(0, QStringLiteral("0")));
}
