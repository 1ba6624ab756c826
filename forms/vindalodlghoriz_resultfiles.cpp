// The Result page's left column and graphs: palette choices, magnified view, the Load/Save/Export/Zoom tool groups,
// name, date, status and the four graphs.

#include "forms/vindalodlghoriz.h"

#include "forms/formhelpers.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace forms;

namespace
{

QComboBox *makePaletteCombo(QWidget *page, const char *name, int y)
{
    auto *combo = makeWidget<QComboBox>(page, name);
    combo->setGeometry(10, y, 190, 24);
    combo->setMinimumSize(0, 0);
    setPointSize(combo, 10);
    return combo;
}

QGroupBox *makeToolGroup(QWidget *page, const char *name, const QRect &geometry)
{
    auto *box = makeWidget<QGroupBox>(page, name);
    box->setGeometry(geometry);
    return box;
}

QPushButton *makeFixedIconButton(QWidget *parent, const char *name)
{
    auto *button = makeIconButton(parent, name);
    setSizeTypes(button, QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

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
    _logoLabel->setScaledContents(true);

    result_magnified = new ResultDisplay(_tab_result, "result_magnified");
    result_magnified->setGeometry(210, 440, 610, 456);
    setSizeTypes(result_magnified, QSizePolicy::Fixed, QSizePolicy::Fixed);
    result_magnified->setMinimumSize(610, 456);
    result_magnified->setMaximumSize(610, 456);
    setPointSize(result_magnified, 11);

    // Load
    groupBox16 = makeToolGroup(_tab_result, "groupBox16", QRect(10, 10, 180, 57));
    setSizeTypes(groupBox16, QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    groupBox16->setFlat(false);
    groupBox16Layout = setupGroupBox<QGridLayout>(groupBox16);
    setVerticalMargins(groupBox16, 4);
    layout51 = makeRow("layout51", 6);
    _load_all = makeFixedIconButton(groupBox16, "_load_all");
    layout51->addWidget(_load_all);
    layout51Spacer1 = addSpacer(layout51, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _load_data = makeFixedIconButton(groupBox16, "_load_data");
    layout51->addWidget(_load_data);
    layout51Spacer2 = addSpacer(layout51, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _load_roi = makeFixedIconButton(groupBox16, "_load_roi");
    layout51->addWidget(_load_roi);
    groupBox16Layout->addLayout(layout51, 0, 0);

    // Save
    groupBox17 = makeToolGroup(_tab_result, "groupBox17", QRect(10, 70, 180, 57));
    groupBox17Layout = setupGroupBox<QGridLayout>(groupBox17);
    setVerticalMargins(groupBox17, 4);
    layout52 = makeRow("layout52", 6);
    _save_all = makeFixedIconButton(groupBox17, "_save_all");
    _save_all->setFlat(false);
    layout52->addWidget(_save_all);
    layout52Spacer1 = addSpacer(layout52, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _save_data = makeFixedIconButton(groupBox17, "_save_data");
    layout52->addWidget(_save_data);
    layout52Spacer2 = addSpacer(layout52, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _save_roi = makeFixedIconButton(groupBox17, "_save_roi");
    layout52->addWidget(_save_roi);
    groupBox17Layout->addLayout(layout52, 0, 0);

    // Export
    groupBox18 = makeToolGroup(_tab_result, "groupBox18", QRect(10, 130, 180, 82));
    groupBox18Layout = setupGroupBox<QGridLayout>(groupBox18);
    layout47 = makeColumn("layout47", 0);
    _keep_roi = makeWidget<QCheckBox>(groupBox18, "_keep_roi");
    _keep_roi->setMinimumSize(120, 0);
    _keep_roi->setChecked(false);
    layout47->addWidget(_keep_roi);
    layout47Spacer = addSpacer(layout47, 20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout46 = makeRow("layout46", 0);
    _export_all = makeFixedIconButton(groupBox18, "_export_all");
    layout46->addWidget(_export_all);
    layout46Spacer1 = addSpacer(layout46, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    pushButton35 = makeFixedIconButton(groupBox18, "pushButton35");
    layout46->addWidget(pushButton35);
    layout46Spacer2 = addSpacer(layout46, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _export_graphs = makeFixedIconButton(groupBox18, "_export_graphs");
    layout46->addWidget(_export_graphs);
    layout46Spacer3 = addSpacer(layout46, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _export_data = makeFixedIconButton(groupBox18, "_export_data");
    layout46->addWidget(_export_data);
    layout46Spacer4 = addSpacer(layout46, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _export_screenshot = makeFixedIconButton(groupBox18, "_export_screenshot");
    layout46->addWidget(_export_screenshot);
    layout47->addLayout(layout46);
    groupBox18Layout->addLayout(layout47, 0, 0);

    // Zoom
    groupBox16_2 = makeToolGroup(_tab_result, "groupBox16_2", QRect(10, 220, 180, 57));
    setSizeTypes(groupBox16_2, QSizePolicy::Expanding, QSizePolicy::Preferred);
    groupBox16_2Layout = setupGroupBox<QGridLayout>(groupBox16_2);
    setVerticalMargins(groupBox16_2, 4);
    layout58 = makeRow("layout58", 0);
    button_zoom_original = makeFixedIconButton(groupBox16_2, "button_zoom_original");
    layout58->addWidget(button_zoom_original);
    layout58Spacer1 = addSpacer(layout58, 20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    button_zoom_in = makeIconButton(groupBox16_2, "button_zoom_in");
    layout58->addWidget(button_zoom_in);
    layout58Spacer2 = addSpacer(layout58, 20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    button_zoom_out = makeIconButton(groupBox16_2, "button_zoom_out");
    layout58->addWidget(button_zoom_out);
    layout58Spacer3 = addSpacer(layout58, 20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    button_grid = makeIconButton(groupBox16_2, "button_grid");
    button_grid->setCheckable(true);
    layout58->addWidget(button_grid);
    layout58Spacer4 = addSpacer(layout58, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    panButton = makeIconButton(groupBox16_2, "panButton");
    panButton->setCheckable(true);
    layout58->addWidget(panButton);
    groupBox16_2Layout->addLayout(layout58, 0, 0);
}

namespace
{

// The widgets and layouts of one graph row in the "Graphs" box.
struct GraphRow {
    GraphDisplay *&graph;
    QPushButton *&exportButton;
    QPushButton *&copyButton;
    QHBoxLayout *&row;
    QVBoxLayout *&buttons;
    QSpacerItem *&spacer;
};

// The graph, and beside it export above copy, pushed up by a spacer.
void buildGraphRow(QGroupBox *box, const GraphRow &r, const char *graphName, const char *exportName,
                   const char *copyName, const char *rowName, const char *columnName, int spacerHeight)
{
    r.row = makeRow(rowName, 6);
    r.graph = new GraphDisplay(box, graphName);
    setSizeTypes(r.graph, QSizePolicy::Preferred, QSizePolicy::Expanding);
    r.graph->setMinimumSize(100, 50);
    r.row->addWidget(r.graph);
    r.buttons = makeColumn(columnName, 6);
    r.exportButton = makeFixedIconButton(box, exportName);
    r.buttons->addWidget(r.exportButton);
    r.copyButton = makeIconButton(box, copyName);
    r.buttons->addWidget(r.copyButton);
    r.spacer = addSpacer(r.buttons, 20, spacerHeight, QSizePolicy::Minimum, QSizePolicy::Expanding);
    r.row->addLayout(r.buttons);
}

} // namespace

void VindaloDlgHoriz::buildResultGraphs()
{
    groupBox17_2 = makeToolGroup(_tab_result, "groupBox17_2", QRect(10, 280, 180, 80));
    setSizeTypes(groupBox17_2, QSizePolicy::Preferred, QSizePolicy::Expanding);
    groupBox17_2Layout = setupGroupBox<QGridLayout>(groupBox17_2);
    _name = makeWidget<QLabel>(groupBox17_2, "_name");
    setSizeTypes(_name, QSizePolicy::Preferred, QSizePolicy::Expanding);
    _name->setMinimumSize(120, 22);
    _name->setMouseTracking(false);
    _name->setScaledContents(true);
    _name->setAlignment(Qt::AlignCenter);
    _name->setWordWrap(true);
    groupBox17_2Layout->addWidget(_name, 0, 0);

    groupBox19_2 = makeToolGroup(_tab_result, "groupBox19_2", QRect(10, 370, 180, 47));
    groupBox19_2Layout = setupGroupBox<QGridLayout>(groupBox19_2);
    setVerticalMargins(groupBox19_2, 3);
    _measure_datetime_label = makeWidget<QLabel>(groupBox19_2, "_measure_datetime_label");
    _measure_datetime_label->setAlignment(Qt::AlignCenter);
    groupBox19_2Layout->addWidget(_measure_datetime_label, 0, 0);

    groupBox18_2 = makeToolGroup(_tab_result, "groupBox18_2", QRect(10, 610, 180, 57));
    groupBox18_2Layout = setupGroupBox<QGridLayout>(groupBox18_2);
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

    groupBox15 = makeToolGroup(_tab_result, "groupBox15", QRect(840, 10, 410, 810));
    groupBox15Layout = setupGroupBox<QGridLayout>(groupBox15);
    layout61 = makeColumn("layout61", 6);
    buildGraphRow(groupBox15,
                  {_linescan_magnitude, export_linescan_magnitude, pushButton47, layout72, layout59, layout59Spacer},
                  "_linescan_magnitude", "export_linescan_magnitude", "pushButton47", "layout72", "layout59", 77);
    layout61->addLayout(layout72);
    buildGraphRow(groupBox15,
                  {_linescan_direction, export_linescan_direction, pushButton48_2, layout74, layout60, layout60Spacer},
                  "_linescan_direction", "export_linescan_direction", "pushButton48_2", "layout74", "layout60", 76);
    layout61->addLayout(layout74);
    buildGraphRow(
        groupBox15,
        {_histogram_magnitude, export_histogram_magnitude, pushButton49, layout73, layout57_2, layout57_2Spacer},
        "_histogram_magnitude", "export_histogram_magnitude", "pushButton49", "layout73", "layout57_2", 77);
    layout61->addLayout(layout73);
    buildGraphRow(
        groupBox15,
        {_histogram_direction, export_histogram_direction, pushButton50, layout75, layout58_2, layout58_2Spacer},
        "_histogram_direction", "export_histogram_direction", "pushButton50", "layout75", "layout58_2", 76);
    layout61->addLayout(layout75);
    groupBox15Layout->addLayout(layout61, 0, 0);
}

void VindaloDlgHoriz::retranslateResultFiles()
{
    refill(_result3,
           {tr("intensity normal"), tr("intensity overexposure"), tr("intensity bright 1"), tr("intensity bright 2")});
    refill(_result1, {tr("dir green - red"), tr("dir red - green"), tr("dir vertical green - horizontal red"),
                      tr("dir horizontal green - vertical red"), tr("dir orange blue"), tr("dir normal"),
                      tr("dir overexposure"), tr("dir gray"), tr("dir gray overexposure")});
    refill(_result2,
           {tr("magnitude normal"), tr("magnitude overexposure"), tr("magnitude bright 1"), tr("magnitude bright 2")});
    refill(_result4, {tr("magnitude over 10"), tr("magnitude over 20")});
    _logoLabel->setText(QString());
    _logoLabel->setToolTip(tr("Vindalo"));
    groupBox16->setTitle(tr("Load"));
    setIconButtonTexts(_load_all, tr("Load All"));
    setIconButtonTexts(_load_data, tr("Load Images"));
    setIconButtonTexts(_load_roi, tr("Load ROI"));
    groupBox17->setTitle(tr("Save"));
    setIconButtonTexts(_save_all, tr("Save All"), QKeySequence(tr("Ctrl+Shift+S")));
    setIconButtonTexts(_save_data, tr("Save Images"));
    setIconButtonTexts(_save_roi, tr("Save ROI"));
    groupBox18->setTitle(tr("Export"));
    _keep_roi->setText(tr("Keep ROI (as &jpg)"));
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

void VindaloDlgHoriz::retranslateResultGraphs()
{
    groupBox17_2->setTitle(tr("Name"));
    _name->setText(tr("unnamed"));
    // The doubled ampersand shows as one and gives the box no shortcut.
    groupBox19_2->setTitle(tr("Date && time"));
    _measure_datetime_label->setText(QString());
    groupBox18_2->setTitle(tr("Status"));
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

// Connections of every Result page widget to the form's own slots, which the main window overrides.
void VindaloDlgHoriz::connectResultPage()
{
    using F = VindaloDlgHoriz;
    connect(_result4, &QComboBox::textActivated, this, &F::slotResult4Changed);
    connect(_result3, &QComboBox::activated, this, &F::slotResult3Changed);
    connect(_result2, &QComboBox::activated, this, &F::slotResult2Changed);
    connect(_result1, &QComboBox::activated, this, &F::slotResult1Changed);
    connect(_export_all, &QPushButton::clicked, this, &F::slotExportAll);
    connect(_export_data, &QPushButton::clicked, this, &F::slotExportData);
    connect(_export_screenshot, &QPushButton::clicked, this, &F::slotExportScreen);
    connect(_load_roi, &QPushButton::clicked, this, &F::slotLoadRoi);
    connect(_load_all, &QPushButton::clicked, this, &F::slotLoadAll);
    connect(_save_roi, &QPushButton::clicked, this, &F::slotSaveRoi);
    connect(_load_data, &QPushButton::clicked, this, &F::slotLoadData);
    connect(_save_all, &QPushButton::clicked, this, &F::slotSaveAll);
    connect(_save_data, &QPushButton::clicked, this, &F::slotSaveData);
    // The names cross over: "Export Graph Data" exports the graph data, "Export Graph Images" the pictures.
    connect(pushButton35, &QPushButton::clicked, this, &F::slotExportGraphs);
    connect(_export_graphs, &QPushButton::clicked, this, &F::slotExportGraphImages);
    connect(button_grid, &QPushButton::clicked, this, &F::button_grid_clicked);
    connect(button_zoom_out, &QPushButton::clicked, this, &F::button_zoom_out_clicked);
    connect(button_zoom_in, &QPushButton::clicked, this, &F::button_zoom_in_clicked);
    connect(button_zoom_original, &QPushButton::clicked, this, &F::button_zoom_original_clicked);
    connect(panButton, &QPushButton::toggled, this, &F::slotPanToggled);

    connect(export_linescan_magnitude, &QPushButton::clicked, this, &F::slotExportLinescanMagnitude);
    connect(export_histogram_magnitude, &QPushButton::clicked, this, &F::slotExportHistogramMagnitude);
    connect(export_linescan_direction, &QPushButton::clicked, this, &F::slotExportLinescanDirection);
    connect(export_histogram_direction, &QPushButton::clicked, this, &F::slotExportHistogramDirection);
    connect(pushButton47, &QPushButton::clicked, this, &F::slotClipboardLinescanMagnitude);
    connect(pushButton48_2, &QPushButton::clicked, this, &F::slotClipboardLinescanDirection);
    connect(pushButton49, &QPushButton::clicked, this, &F::slotClipboardHistogramMagnitude);
    connect(pushButton50, &QPushButton::clicked, this, &F::slotClipboardHistogramDirection);

    connect(_object_type, &QComboBox::activated, this, &F::slotObjectType);
    connect(_magnitude_cutoff, &QSpinBox::valueChanged, this, &F::slotMagnitudeCutoff);
    connect(_intensity_cutoff, &QSpinBox::valueChanged, this, &F::slotIntensityCutoff);
    connect(pushButton39, &QPushButton::clicked, this, &F::slotBrowseList);
    connect(lineAvgSpinner, &QSpinBox::valueChanged, this, &F::slotLineWidth);
    connect(pushButton41_2, &QPushButton::clicked, this, &F::slotNewGlassType);
    connect(pushButton44, &QPushButton::clicked, this, &F::slotDeleteGlassType);

    connect(_display_mode, &QComboBox::activated, this, &F::slotDisplayMode);
    connect(_reference_mode, &QComboBox::activated, this, &F::slotReferenceMode);
    connect(_export_dir, &QPushButton::clicked, this, &F::slotExportDir);
    connect(_export_int, &QPushButton::clicked, this, &F::slotExportInt);
    connect(_export_CPI, &QPushButton::clicked, this, &F::slotExportCPI);
    connect(_export_mag, &QPushButton::clicked, this, &F::slotExportMag);
    connect(palette1Button, &QPushButton::clicked, this, &F::palette1Button_clicked);
    connect(palette2Button, &QPushButton::clicked, this, &F::palette2Button_clicked);
    connect(palette4Button, &QPushButton::clicked, this, &F::palette4Button_clicked);
    connect(palette3Button, &QPushButton::clicked, this, &F::palette3Button_clicked);
    connect(pushButton41, &QPushButton::clicked, this, &F::slotExportCombinedPalette);
    connect(pushButton46, &QPushButton::clicked, this, &F::slotExportDirPalette);
    connect(pushButton48, &QPushButton::clicked, this, &F::slotExportMagPalette);
    connect(pushButton43, &QPushButton::clicked, this, &F::slotClipboardDir);
    connect(pushButton44_2, &QPushButton::clicked, this, &F::slotClipboardCPI);
    connect(pushButton45, &QPushButton::clicked, this, &F::slotClipboardMag);
    connect(pushButton46_2, &QPushButton::clicked, this, &F::slotClipboardInt);
}
