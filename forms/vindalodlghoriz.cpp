#include "forms/vindalodlghoriz.h"

#include "forms/formhelpers.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>

#include <iterator>

using namespace forms;

namespace
{

constexpr QRgb black = 0xff000000;
constexpr QRgb white = 0xffffffff;
constexpr QRgb grey128 = 0xff808080;
constexpr QRgb orange = 0xfff58410; // rgb(245,132,16), the window background

// The window's colours in the classic 16 roles (Foreground and Background are WindowText and Window now).
const PaletteRow windowPalette[16] = {
    {QPalette::WindowText, black, black, grey128},
    {QPalette::Button, white, white, white},
    {QPalette::Light, white, white, white},
    {QPalette::Midlight, white, white, white},
    {QPalette::Dark, 0xff7f7f7f, 0xff7f7f7f, 0xff7f7f7f},
    {QPalette::Mid, 0xffaaaaaa, 0xffaaaaaa, 0xffaaaaaa},
    {QPalette::Text, black, black, grey128},
    {QPalette::BrightText, white, white, white},
    {QPalette::ButtonText, black, black, grey128},
    {QPalette::Base, white, white, white},
    {QPalette::Window, orange, orange, orange},
    {QPalette::Shadow, black, black, black},
    {QPalette::Highlight, 0xff000080, 0xff000080, 0xff000080},
    {QPalette::HighlightedText, white, white, white},
    {QPalette::Link, black, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, black, 0xffff00ff, 0xffff00ff},
};

} // namespace

VindaloDlgHoriz::VindaloDlgHoriz(QWidget *parent, const char *name, Qt::WindowFlags fl) : QMainWindow(parent, fl)
{
    statusBar();
    setObjectName(QString::fromLatin1(name ? name : "VindaloDlgHoriz"));
    setWindowProperties();
    buildFrame();
    buildInitPage();
    buildMeasurePage();

    _tab_result = makeWidget<QWidget>(_tab, "_tab_result");
    buildResultFiles();
    buildResultGraphs();
    buildResultParams();
    buildResultImages();
    _tab->addTab(_tab_result, QString());

    languageChange();
    resize(QSize(1280, 992).expandedTo(minimumSizeHint()));

    connectInitPage();
    connectMeasurePage();
    connectResultPage();
    setFocusChain();
}

// Widgets, layouts and spacers all belong to the window's widget tree.
VindaloDlgHoriz::~VindaloDlgHoriz() = default;

void VindaloDlgHoriz::setWindowProperties()
{
    setMinimumSize(21, 32);
    setMaximumSize(1280, 1024);
    setBaseSize(1280, 1000);
    QPalette background(palette());
    background.setColor(QPalette::Window, QColor::fromRgb(orange));
    setPalette(background);
    setPalette(paletteFromTable(windowPalette));
    setPointSize(this, 16);
    setFocusPolicy(Qt::WheelFocus);
}

void VindaloDlgHoriz::buildFrame()
{
    auto *central = makeWidget<QWidget>(this, "qt_central_widget");
    setCentralWidget(central);

    _tab = makeWidget<QTabWidget>(central, "_tab");
    _tab->setGeometry(10, 0, 1260, 970);
    setSizeTypes(_tab, QSizePolicy::Fixed, QSizePolicy::Fixed);
    _tab->setMinimumSize(0, 0);
    _tab->setMaximumSize(1280, QWIDGETSIZE_MAX);
    setPointSize(_tab, 12, true);
    _tab->setTabPosition(QTabWidget::North);
    _tab->setTabShape(QTabWidget::Rounded);
}

void VindaloDlgHoriz::languageChange()
{
    setWindowTitle(tr("Vindalo"));
    _tab->setToolTip(QString());
    retranslateInitPage();
    _tab->setTabText(_tab->indexOf(_tab_init), tr("&Init"));
    retranslateMeasurePage();
    _tab->setTabText(_tab->indexOf(_tab_measure), tr("&Measure"));
    retranslateResultFiles();
    retranslateResultGraphs();
    retranslateResultParams();
    retranslateResultImages();
    _tab->setTabText(_tab->indexOf(_tab_result), tr("&Result"));
}

void VindaloDlgHoriz::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QMainWindow::changeEvent(event);
}

// Keyboard order from the tab bar through the workflow buttons, the palette choices and the file buttons.
void VindaloDlgHoriz::setFocusChain()
{
    QWidget *const chain[] = {
        _tab,           _Test_button,      _calibration_button,
        _start_measure, _start_measure_HQ, _start_measure_fast,
        _result1,       _result2,          _result3,
        _result4,       _save_all,         _save_data,
        _save_roi,      _load_all,         _load_data,
        _load_roi,      _export_all,       _export_data,
        _export_graphs, _export_int,       _export_dir,
        _export_mag,    _export_CPI,       _export_screenshot,
    };
    for (size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void VindaloDlgHoriz::Save(int) {}
void VindaloDlgHoriz::Load(int) {}
void VindaloDlgHoriz::ExportData(int) {}
void VindaloDlgHoriz::ExportGraphs(int) {}
void VindaloDlgHoriz::PullingPressingSelect(int) {}

// The two radio buttons stay exclusive: switching one on switches the other off, whose toggled(false) returns at
// once, so every choice reports exactly once.
void VindaloDlgHoriz::slotPulling(bool on)
{
    if (!on)
        return;
    _pulling->setChecked(true);
    _pressing->setChecked(false);
    PullingPressingSelect(0);
}

void VindaloDlgHoriz::slotPressing(bool on)
{
    if (!on)
        return;
    _pulling->setChecked(false);
    _pressing->setChecked(true);
    PullingPressingSelect(1);
}

void VindaloDlgHoriz::slotSaveAll()
{
    Save(1);
}

void VindaloDlgHoriz::slotLoadAll()
{
    Load(1);
}

void VindaloDlgHoriz::slotSaveData()
{
    Save(2);
}

void VindaloDlgHoriz::slotSaveRoi()
{
    Save(3);
}

void VindaloDlgHoriz::slotLoadData()
{
    Load(2);
}

void VindaloDlgHoriz::slotLoadRoi()
{
    Load(3);
}

void VindaloDlgHoriz::slotExportGraphs()
{
    ExportGraphs(1);
}

void VindaloDlgHoriz::slotExportInt()
{
    ExportData(7);
}

void VindaloDlgHoriz::slotExportDir()
{
    ExportData(4);
}

void VindaloDlgHoriz::slotExportMag()
{
    ExportData(5);
}

void VindaloDlgHoriz::slotExportCPI()
{
    ExportData(6);
}

// The behaviour of the remaining slots belongs to the main window.
void VindaloDlgHoriz::slotStart() {}
void VindaloDlgHoriz::slotStartCalibration() {}
void VindaloDlgHoriz::slotStartMeasurement() {}
void VindaloDlgHoriz::slotResult1Changed(int) {}
void VindaloDlgHoriz::slotResult2Changed(int) {}
void VindaloDlgHoriz::slotResult3Changed(int) {}
void VindaloDlgHoriz::slotResult4Changed(const QString &) {}
void VindaloDlgHoriz::slotStartMeasurementHQ() {}
void VindaloDlgHoriz::slotStartMeasurementFast() {}
void VindaloDlgHoriz::slotExportAll() {}
void VindaloDlgHoriz::slotExportData() {}
void VindaloDlgHoriz::slotExportScreen() {}
void VindaloDlgHoriz::slotDisplayMode(int) {}
void VindaloDlgHoriz::slotReferenceMode(int) {}
void VindaloDlgHoriz::slotIntensityCutoff(int) {}
void VindaloDlgHoriz::slotMagnitudeCutoff(int) {}
void VindaloDlgHoriz::slotTickness(int) {}
void VindaloDlgHoriz::slotTicknessFromImage() {}
void VindaloDlgHoriz::slotObjectType(int) {}
void VindaloDlgHoriz::slotLiveImage() {}
void VindaloDlgHoriz::slotNewBaseImages() {}
void VindaloDlgHoriz::button_zoom_original_clicked() {}
void VindaloDlgHoriz::button_zoom_in_clicked() {}
void VindaloDlgHoriz::button_zoom_out_clicked() {}
void VindaloDlgHoriz::button_grid_clicked() {}
void VindaloDlgHoriz::palette1Button_clicked() {}
void VindaloDlgHoriz::palette2Button_clicked() {}
void VindaloDlgHoriz::palette4Button_clicked() {}
void VindaloDlgHoriz::pushButton31palette3Button_clicked() {}
void VindaloDlgHoriz::palette3Button_clicked() {}
void VindaloDlgHoriz::slotExportLinescanMagnitude() {}
void VindaloDlgHoriz::export_histogram_magnitude_clicked() {}
void VindaloDlgHoriz::slotExportHistogramMagnitude() {}
void VindaloDlgHoriz::slotExportLinescanDirection() {}
void VindaloDlgHoriz::slotExportHistogramDirection() {}
void VindaloDlgHoriz::slotExportGraphImages() {}
void VindaloDlgHoriz::slotExportCombinedPalette() {}
void VindaloDlgHoriz::slotExportDirPalette() {}
void VindaloDlgHoriz::slotExportMagPalette() {}
void VindaloDlgHoriz::slotBrowseList() {}
void VindaloDlgHoriz::slotLineWidth(int) {}
void VindaloDlgHoriz::slotPanToggled(bool) {}
void VindaloDlgHoriz::slotNewGlassType() {}
void VindaloDlgHoriz::slotDeleteGlassType() {}
void VindaloDlgHoriz::signalObjectiveZoomChanged() {}
void VindaloDlgHoriz::slotClipboardDirPaletteClicked() {}
void VindaloDlgHoriz::slotClipboardDir() {}
void VindaloDlgHoriz::slotClipboardCPI() {}
void VindaloDlgHoriz::slotClipboardMag() {}
void VindaloDlgHoriz::slotClipboardInt() {}
void VindaloDlgHoriz::slotClipboardLinescanMagnitude() {}
void VindaloDlgHoriz::slotClipboardLinescanDirection() {}
void VindaloDlgHoriz::slotClipboardHistogramMagnitude() {}
void VindaloDlgHoriz::slotClipboardHistogramDirection() {}
