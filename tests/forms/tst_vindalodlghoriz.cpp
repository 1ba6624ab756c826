// The landscape main form, built headless at its design size: widget tree, texts, lists, connections and the
// forwarding of file and export clicks to the virtual functions the main window overrides, on all three pages.

#include "forms/readoutgroupbox.h"
#include "forms/vindalodlghoriz.h"

#include "instrument/panels/calibrationwdgt.h"
#include "instrument/panels/deviceswdgt.h"
#include "instrument/panels/smartfinder.h"
#include "results/views/floatspinbox.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// Records every call of the virtual functions and of the slots whose form bodies are empty, so a click shows
// where it arrives. The forwarding slots are not overridden: their calls show up as Save/Load/Export records.
class RecordingForm : public VindaloDlgHoriz
{
public:
    using VindaloDlgHoriz::languageChange;
    QStringList calls;

    void Save(int kind) override { calls << QStringLiteral("Save(%1)").arg(kind); }
    void Load(int kind) override { calls << QStringLiteral("Load(%1)").arg(kind); }
    void ExportData(int type) override { calls << QStringLiteral("ExportData(%1)").arg(type); }
    void ExportGraphs(int n) override { calls << QStringLiteral("ExportGraphs(%1)").arg(n); }
    void PullingPressingSelect(int type) override { calls << QStringLiteral("PullingPressingSelect(%1)").arg(type); }

#define RECORD0(slot)                                                                                                  \
    void slot() override                                                                                               \
    {                                                                                                                  \
        calls << QStringLiteral(#slot "()");                                                                           \
    }
#define RECORD1(slot, type)                                                                                            \
    void slot(type value) override                                                                                     \
    {                                                                                                                  \
        calls << QStringLiteral(#slot "(%1)").arg(value);                                                              \
    }

    RECORD0(slotStart)
    RECORD0(slotStartCalibration)
    RECORD0(slotStartMeasurement)
    RECORD0(slotStartMeasurementHQ)
    RECORD0(slotStartMeasurementFast)
    RECORD0(slotNewBaseImages)
    RECORD0(slotLiveImage)
    RECORD1(slotResult1Changed, int)
    RECORD1(slotResult2Changed, int)
    RECORD1(slotResult3Changed, int)
    RECORD1(slotResult4Changed, const QString &)
    RECORD0(slotExportAll)
    RECORD0(slotExportData)
    RECORD0(slotExportScreen)
    RECORD0(slotExportGraphImages)
    RECORD0(button_zoom_original_clicked)
    RECORD0(button_zoom_in_clicked)
    RECORD0(button_zoom_out_clicked)
    RECORD0(button_grid_clicked)
    void slotPanToggled(bool on) override
    {
        calls << (on ? "slotPanToggled(true)" : "slotPanToggled(false)");
    }
    RECORD0(slotExportLinescanMagnitude)
    RECORD0(slotExportHistogramMagnitude)
    RECORD0(slotExportLinescanDirection)
    RECORD0(slotExportHistogramDirection)
    RECORD0(slotClipboardLinescanMagnitude)
    RECORD0(slotClipboardLinescanDirection)
    RECORD0(slotClipboardHistogramMagnitude)
    RECORD0(slotClipboardHistogramDirection)
    RECORD1(slotObjectType, int)
    RECORD1(slotMagnitudeCutoff, int)
    RECORD1(slotIntensityCutoff, int)
    RECORD0(slotBrowseList)
    RECORD1(slotLineWidth, int)
    RECORD0(slotNewGlassType)
    RECORD0(slotDeleteGlassType)
    RECORD1(slotDisplayMode, int)
    RECORD1(slotReferenceMode, int)
    RECORD0(palette1Button_clicked)
    RECORD0(palette2Button_clicked)
    RECORD0(palette3Button_clicked)
    RECORD0(palette4Button_clicked)
    RECORD0(slotExportCombinedPalette)
    RECORD0(slotExportDirPalette)
    RECORD0(slotExportMagPalette)
    RECORD0(slotClipboardDir)
    RECORD0(slotClipboardCPI)
    RECORD0(slotClipboardMag)
    RECORD0(slotClipboardInt)
    // Connected to nothing: any record of these is a wrong connection.
    RECORD1(slotTickness, int)
    RECORD0(slotTicknessFromImage)
    RECORD0(pushButton31palette3Button_clicked)
    RECORD0(export_histogram_magnitude_clicked)
    RECORD0(signalObjectiveZoomChanged)
    RECORD0(slotClipboardDirPaletteClicked)
#undef RECORD0
#undef RECORD1
};

// The tab page a widget lies on.
QWidget *pageOf(const RecordingForm *form, QWidget *widget)
{
    for (QWidget *page : {form->_tab_init, form->_tab_measure, form->_tab_result}) {
        if (page == widget || page->isAncestorOf(widget))
            return page;
    }
    return nullptr;
}

// Shows a page for the length of a test and brings the Result page back, where the other tests expect it.
class ShownPage
{
public:
    ShownPage(QTabWidget *tab, QWidget *page) : m_tab(tab) { m_tab->setCurrentWidget(page); }
    ~ShownPage() { m_tab->setCurrentIndex(2); }
    ShownPage(const ShownPage &) = delete;
    ShownPage &operator=(const ShownPage &) = delete;

private:
    QTabWidget *m_tab;
};

// Enables a control the form starts disabled (the main window enables it when the instrument is ready) and puts
// its state back afterwards.
class Enabled
{
public:
    explicit Enabled(QWidget *widget) : m_widget(widget), m_was(widget->isEnabled()) { m_widget->setEnabled(true); }
    ~Enabled() { m_widget->setEnabled(m_was); }
    Enabled(const Enabled &) = delete;
    Enabled &operator=(const Enabled &) = delete;

private:
    QWidget *m_widget;
    bool m_was;
};

// The columns holding dark (text) pixels of a widget as drawn, in its parent's coordinates.
std::pair<int, int> inkColumns(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 80) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {widget->x() + first, widget->x() + last};
}

} // namespace

class TestVindaloDlgHoriz : public QObject
{
    Q_OBJECT

private:
    RecordingForm *form = nullptr;

    // The form's own widget of that name: the device-check and calibration panels give some of their inner labels
    // the same names as labels of the form.
    QWidget *widget(const QByteArray &name) const
    {
        QWidget *found = nullptr;
        for (QWidget *candidate : form->findChildren<QWidget *>(QString::fromLatin1(name))) {
            bool inPanel = false;
            for (QWidget *up = candidate->parentWidget(); up; up = up->parentWidget())
                inPanel = inPanel || qobject_cast<DevicesWdgt *>(up) || qobject_cast<CalibrationWdgt *>(up);
            if (inPanel)
                continue;
            if (found)
                return nullptr; // the form names each of its widgets once
            found = candidate;
        }
        return found;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void windowProperties();
    void frame();
    void screenshot_data();
    void screenshot();
    void initialStates_data();
    void initialStates();
    void pageWidgets_data();
    void pageWidgets();
    void laterBoxesCoverThePaletteCombos();
    void creationOrder_data();
    void creationOrder();
    void layoutSizes_data();
    void layoutSizes();
    void contentShowsWhole_data();
    void contentShowsWhole();
    void picturesShowWhole_data();
    void picturesShowWhole();
    void panelBoxesStayWithinTheColumn();
    void measurePageSettings();
    void iconButtonsStay27Wide();
    void everyTextAndButtonIsWhole();
    void texts_data();
    void texts();
    void comboItems_data();
    void comboItems();
    void languageChangeRefillsEveryList();
    void translatorChangeRerunsLanguageChange();
    void buttonClicks_data();
    void buttonClicks();
    void comboActivations_data();
    void comboActivations();
    void spinBoxChangesReachTheirSlots();
    void toggleButtons();
    void accelerators();
    void pageAccelerators_data();
    void pageAccelerators();
    void mnemonicsMatchAccelerators_data();
    void mnemonicsMatchAccelerators();
    void spinBoxSettings();
    void lineAvgStepsByTwo();
    void entryFields();
    void tensileCompressiveChoiceIsExclusive();
    void focusChain();
    void buttonPicturesShipped_data();
    void buttonPicturesShipped();
};

void TestVindaloDlgHoriz::initTestCase()
{
    form = new RecordingForm;
    form->_tab->setCurrentWidget(form->_tab_result);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestVindaloDlgHoriz::cleanupTestCase()
{
    delete form;
}

void TestVindaloDlgHoriz::init()
{
    form->calls.clear();
}

void TestVindaloDlgHoriz::windowProperties()
{
    VindaloDlgHoriz bare;
    QCOMPARE(bare.objectName(), QStringLiteral("VindaloDlgHoriz"));
    VindaloDlgHoriz named(nullptr, "Vindalo");
    QCOMPARE(named.objectName(), QStringLiteral("Vindalo"));

    QCOMPARE(bare.minimumSize(), QSize(21, 32));
    QCOMPARE(bare.maximumSize(), QSize(1280, 1024));
    QCOMPARE(bare.baseSize(), QSize(1280, 1000));
    QCOMPARE(bare.size(), QSize(1280, 992));
    QCOMPARE(bare.font().pointSize(), 16);
    QCOMPARE(bare.focusPolicy(), Qt::WheelFocus);
    QCOMPARE(bare.windowTitle(), QStringLiteral("Vindalo"));
    QVERIFY(bare.findChild<QStatusBar *>() != nullptr);

    const QPalette palette = bare.palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(palette.color(group, QPalette::Window), QColor(245, 132, 16));
        QCOMPARE(palette.color(group, QPalette::Highlight), QColor(0, 0, 128));
        QCOMPARE(palette.color(group, QPalette::Mid), QColor(170, 170, 170));
    }
    QCOMPARE(palette.color(QPalette::Active, QPalette::Link), QColor(Qt::black));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Link), QColor(0, 0, 255));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::LinkVisited), QColor(255, 0, 255));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(128, 128, 128));
    QCOMPARE(palette.color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
}

void TestVindaloDlgHoriz::frame()
{
    QTabWidget *tab = form->_tab;
    QCOMPARE(tab->objectName(), QStringLiteral("_tab"));
    QCOMPARE(tab->parentWidget()->objectName(), QStringLiteral("qt_central_widget"));
    QCOMPARE(tab->parentWidget(), form->centralWidget());
    QCOMPARE(tab->geometry(), QRect(10, 0, 1260, 970));
    QCOMPARE(tab->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(tab->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(tab->maximumSize(), QSize(1280, QWIDGETSIZE_MAX));
    QCOMPARE(tab->font().pointSize(), 12);
    QVERIFY(tab->font().bold());
    QCOMPARE(tab->tabPosition(), QTabWidget::North);
    QCOMPARE(tab->toolTip(), QString());

    QCOMPARE(tab->count(), 3);
    const QWidget *pages[] = {form->_tab_init, form->_tab_measure, form->_tab_result};
    const char *names[] = {"_tab_init", "_tab_measure", "_tab_result"};
    const char *labels[] = {"&Init", "&Measure", "&Result"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tab->widget(i), pages[i]);
        QCOMPARE(pages[i]->objectName(), QString::fromLatin1(names[i]));
        QCOMPARE(tab->tabText(i), QString::fromLatin1(labels[i]));
    }
}

void TestVindaloDlgHoriz::pageWidgets_data()
{
    QTest::addColumn<QWidget *>("member");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("parentName");
    // Null for the widgets that a group box's layout places.
    QTest::addColumn<QRect>("geometry");

#define ROW(member, cls, parent, rect)                                                                                 \
    QTest::newRow(#member) << static_cast<QWidget *>(form->member) << QByteArray(cls) << QByteArray(parent) << rect
    const QRect inLayout;
    ROW(textLabel1_7, "QLabel", "_tab_init", QRect(940, 730, 310, 195));
    ROW(groupBox13, "QGroupBox", "_tab_init", QRect(10, 10, 902, 694));
    ROW(_image_live, "QLabel", "groupBox13", inLayout);
    ROW(groupBox3, "QGroupBox", "_tab_init", QRect(940, 10, 304, 340));
    ROW(_devices, "DevicesWdgt", "groupBox3", inLayout);
    ROW(_Test_button, "QPushButton", "groupBox3", inLayout);
    ROW(groupBox4, "QGroupBox", "_tab_init", QRect(940, 360, 304, 344));
    ROW(_calibration, "CalibrationWdgt", "groupBox4", inLayout);
    ROW(_calibration_button, "QPushButton", "groupBox4", inLayout);

    ROW(textLabel1, "QLabel", "_tab_measure", QRect(1020, 20, 216, 182));
    ROW(groupBox24, "QGroupBox", "_tab_measure", QRect(10, 5, 262, 215));
    ROW(_image_direction, "QLabel", "groupBox24", inLayout);
    ROW(groupBox27, "QGroupBox", "_tab_measure", QRect(380, 225, 262, 215));
    ROW(_image_magnitudeerror, "QLabel", "groupBox27", inLayout);
    ROW(groupBox25, "QGroupBox", "_tab_measure", QRect(380, 5, 262, 215));
    ROW(_image_magnitude, "QLabel", "groupBox25", inLayout);
    ROW(groupBox26, "QGroupBox", "_tab_measure", QRect(10, 225, 262, 215));
    ROW(_image_directionerror, "QLabel", "groupBox26", inLayout);
    ROW(groupBox28, "QGroupBox", "_tab_measure", QRect(10, 440, 632, 491));
    ROW(_image_measure, "ResultDisplay", "groupBox28", inLayout);
    ROW(groupBox4_3, "QGroupBox", "_tab_measure", QRect(860, 10, 136, 920));
    ROW(textLabel1_4, "QLabel", "groupBox4_3", inLayout);
    ROW(_max_percent, "QLabel", "groupBox4_3", inLayout);
    ROW(frame3, "QFrame", "groupBox4_3", inLayout);
    ROW(_max_progress, "SmartFinder", "frame3", inLayout);
    ROW(textLabel1_4_2, "QLabel", "groupBox4_3", inLayout);
    ROW(_av_percent, "QLabel", "groupBox4_3", inLayout);
    ROW(frame4, "QFrame", "groupBox4_3", inLayout);
    ROW(_av_progress, "SmartFinder", "frame4", inLayout);
    ROW(_reset_viewfinder, "QPushButton", "groupBox4_3", inLayout);
    ROW(groupBox4_2, "QGroupBox", "_tab_measure", QRect(1010, 390, 240, 270));
    ROW(_rebase_images, "QPushButton", "groupBox4_2", inLayout);
    ROW(_newbaseimages_status, "QLabel", "groupBox4_2", inLayout);
    ROW(_gettingimages_2, "QLabel", "groupBox4_2", inLayout);
    ROW(_gettingimages_status, "QLabel", "groupBox4_2", inLayout);
    ROW(_gettingimages, "QLabel", "groupBox4_2", inLayout);
    ROW(_calculation_status, "QLabel", "groupBox4_2", inLayout);
    ROW(_calculation, "QLabel", "groupBox4_2", inLayout);
    ROW(_display_status, "QLabel", "groupBox4_2", inLayout);
    ROW(_display, "QLabel", "groupBox4_2", inLayout);
    ROW(_start_measure_HQ, "QPushButton", "groupBox4_2", inLayout);
    ROW(_start_measure_fast, "QPushButton", "groupBox4_2", inLayout);
    ROW(_start_measure, "QPushButton", "groupBox4_2", inLayout);
    ROW(groupBox5, "QGroupBox", "_tab_measure", QRect(1010, 660, 240, 130));
    ROW(_measure_roi, "QCheckBox", "groupBox5", inLayout);
    ROW(line4_2, "QFrame", "groupBox5", inLayout);
    ROW(_set_alfabase, "QCheckBox", "groupBox5", inLayout);
    ROW(buttonGroup1, "QGroupBox", "groupBox5", inLayout);
    ROW(_pulling, "QRadioButton", "buttonGroup1", inLayout);
    ROW(_pressing, "QRadioButton", "buttonGroup1", inLayout);
    ROW(groupBox26_2, "QGroupBox", "_tab_measure", QRect(1010, 790, 240, 140));
    ROW(_button_live, "QPushButton", "groupBox26_2", inLayout);
    ROW(textLabel1_5, "QLabel", "groupBox26_2", inLayout);
    ROW(_shutter, "QSlider", "groupBox26_2", inLayout);

    ROW(_result3, "QComboBox", "_tab_result", QRect(10, 650, 190, 24));
    ROW(_result1, "QComboBox", "_tab_result", QRect(10, 680, 190, 24));
    ROW(_result2, "QComboBox", "_tab_result", QRect(10, 710, 190, 24));
    ROW(_result4, "QComboBox", "_tab_result", QRect(10, 740, 190, 24));
    ROW(_logoLabel, "QLabel", "_tab_result", QRect(40, 830, 116, 98));
    ROW(result_magnified, "ResultDisplay", "_tab_result", QRect(210, 440, 610, 456));
    ROW(groupBox16, "QGroupBox", "_tab_result", QRect(10, 10, 180, 57));
    ROW(_load_all, "QPushButton", "groupBox16", inLayout);
    ROW(_load_data, "QPushButton", "groupBox16", inLayout);
    ROW(_load_roi, "QPushButton", "groupBox16", inLayout);
    ROW(groupBox17, "QGroupBox", "_tab_result", QRect(10, 70, 180, 57));
    ROW(_save_all, "QPushButton", "groupBox17", inLayout);
    ROW(_save_data, "QPushButton", "groupBox17", inLayout);
    ROW(_save_roi, "QPushButton", "groupBox17", inLayout);
    ROW(groupBox18, "QGroupBox", "_tab_result", QRect(10, 130, 180, 82));
    ROW(_keep_roi, "QCheckBox", "groupBox18", inLayout);
    ROW(_export_all, "QPushButton", "groupBox18", inLayout);
    ROW(pushButton35, "QPushButton", "groupBox18", inLayout);
    ROW(_export_graphs, "QPushButton", "groupBox18", inLayout);
    ROW(_export_data, "QPushButton", "groupBox18", inLayout);
    ROW(_export_screenshot, "QPushButton", "groupBox18", inLayout);
    ROW(groupBox16_2, "QGroupBox", "_tab_result", QRect(10, 220, 180, 57));
    ROW(button_zoom_original, "QPushButton", "groupBox16_2", inLayout);
    ROW(button_zoom_in, "QPushButton", "groupBox16_2", inLayout);
    ROW(button_zoom_out, "QPushButton", "groupBox16_2", inLayout);
    ROW(button_grid, "QPushButton", "groupBox16_2", inLayout);
    ROW(panButton, "QPushButton", "groupBox16_2", inLayout);

    ROW(groupBox17_2, "QGroupBox", "_tab_result", QRect(10, 280, 180, 80));
    ROW(_name, "QLabel", "groupBox17_2", inLayout);
    ROW(groupBox19_2, "QGroupBox", "_tab_result", QRect(10, 370, 180, 47));
    ROW(_measure_datetime_label, "QLabel", "groupBox19_2", inLayout);
    ROW(groupBox18_2, "QGroupBox", "_tab_result", QRect(10, 610, 180, 57));
    ROW(statusIconLabel, "QLabel", "groupBox18_2", inLayout);
    ROW(statusLabel, "QLabel", "groupBox18_2", inLayout);
    ROW(groupBox15, "QGroupBox", "_tab_result", QRect(840, 10, 410, 810));
    ROW(_linescan_magnitude, "GraphDisplay", "groupBox15", inLayout);
    ROW(export_linescan_magnitude, "QPushButton", "groupBox15", inLayout);
    ROW(pushButton47, "QPushButton", "groupBox15", inLayout);
    ROW(_linescan_direction, "GraphDisplay", "groupBox15", inLayout);
    ROW(export_linescan_direction, "QPushButton", "groupBox15", inLayout);
    ROW(pushButton48_2, "QPushButton", "groupBox15", inLayout);
    ROW(_histogram_magnitude, "GraphDisplay", "groupBox15", inLayout);
    ROW(export_histogram_magnitude, "QPushButton", "groupBox15", inLayout);
    ROW(pushButton49, "QPushButton", "groupBox15", inLayout);
    ROW(_histogram_direction, "GraphDisplay", "groupBox15", inLayout);
    ROW(export_histogram_direction, "QPushButton", "groupBox15", inLayout);
    ROW(pushButton50, "QPushButton", "groupBox15", inLayout);

    ROW(groupBox28_2, "QGroupBox", "_tab_result", QRect(10, 670, 180, 97));
    ROW(listFilename, "QLineEdit", "groupBox28_2", inLayout);
    ROW(pushButton39, "QPushButton", "groupBox28_2", inLayout);
    ROW(textLabel1_2, "QLabel", "groupBox28_2", inLayout);
    ROW(noteEditor, "QLineEdit", "groupBox28_2", inLayout);
    ROW(groupBox20_2, "QGroupBox", "_tab_result", QRect(10, 420, 180, 189));
    ROW(textLabel1_4_3_3_2, "QLabel", "groupBox20_2", inLayout);
    ROW(_intensity_cutoff, "QSpinBox", "groupBox20_2", inLayout);
    ROW(textLabel1_4_3_3_2_3, "QLabel", "groupBox20_2", inLayout);
    ROW(_magnitude_cutoff, "QSpinBox", "groupBox20_2", inLayout);
    ROW(textLabel1_4_3_3_2_2, "QLabel", "groupBox20_2", inLayout);
    ROW(thickness_spinbox, "FloatSpinBox", "groupBox20_2", inLayout);
    ROW(_object_type, "QComboBox", "groupBox20_2", inLayout);
    ROW(pushButton41_2, "QPushButton", "groupBox20_2", inLayout);
    ROW(pushButton44, "QPushButton", "groupBox20_2", inLayout);
    ROW(textLabel2, "QLabel", "groupBox20_2", inLayout);
    ROW(lineAvgSpinner, "QSpinBox", "groupBox20_2", inLayout);

    ROW(magnitudeBox, "ReadoutGroupBox", "_tab_result", QRect(560, 10, 270, 224));
    ROW(_display_mode, "QComboBox", "magnitudeBox", inLayout);
    ROW(_result_magnitude, "ResultDisplay", "magnitudeBox", inLayout);
    ROW(palette2Button, "QPushButton", "magnitudeBox", inLayout);
    ROW(_export_mag, "QPushButton", "magnitudeBox", inLayout);
    ROW(pushButton48, "QPushButton", "magnitudeBox", inLayout);
    ROW(pushButton45, "QPushButton", "magnitudeBox", inLayout);
    ROW(intensityBox, "ReadoutGroupBox", "_tab_result", QRect(560, 240, 270, 198));
    ROW(_result_intensity, "ResultDisplay", "intensityBox", inLayout);
    ROW(palette3Button, "QPushButton", "intensityBox", inLayout);
    ROW(_export_int, "QPushButton", "intensityBox", inLayout);
    ROW(pushButton46_2, "QPushButton", "intensityBox", inLayout);
    ROW(groupBox13_2, "QGroupBox", "_tab_result", QRect(200, 240, 330, 198));
    ROW(_result_user, "ResultDisplay", "groupBox13_2", inLayout);
    ROW(palette4Button, "QPushButton", "groupBox13_2", inLayout);
    ROW(_export_CPI, "QPushButton", "groupBox13_2", inLayout);
    ROW(pushButton41, "QPushButton", "groupBox13_2", inLayout);
    ROW(pushButton44_2, "QPushButton", "groupBox13_2", inLayout);
    ROW(_combined_palette, "QLabel", "groupBox13_2", inLayout);
    ROW(directionBox, "ReadoutGroupBox", "_tab_result", QRect(200, 10, 330, 224));
    ROW(_reference_mode, "QComboBox", "directionBox", inLayout);
    ROW(_result_direction, "ResultDisplay", "directionBox", inLayout);
    ROW(palette1Button, "QPushButton", "directionBox", inLayout);
    ROW(_export_dir, "QPushButton", "directionBox", inLayout);
    ROW(pushButton46, "QPushButton", "directionBox", inLayout);
    ROW(pushButton43, "QPushButton", "directionBox", inLayout);
    ROW(_dir_palette, "QLabel", "directionBox", inLayout);
#undef ROW
}

void TestVindaloDlgHoriz::pageWidgets()
{
    QFETCH(QWidget *, member);
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, parentName);
    QFETCH(QRect, geometry);

    QVERIFY(member != nullptr);
    QCOMPARE(member->objectName().toLatin1(), QByteArray(QTest::currentDataTag()));
    QCOMPARE(QByteArray(member->metaObject()->className()), className);
    QCOMPARE(member->parentWidget()->objectName().toLatin1(), parentName);
    QCOMPARE(widget(QTest::currentDataTag()), member);
    QWidget *page = pageOf(form, member);
    QVERIFY(member->isVisibleTo(page));
    if (page == form->_tab_result)
        QVERIFY(member->isEnabled());
    if (!geometry.isNull())
        QCOMPARE(member->geometry(), geometry);
    // The page's own font is the tab's 12 pt bold; inside the group boxes everything is 10 pt.
    if (!parentName.startsWith("_tab_"))
        QCOMPARE(member->font().pointSize(), 10);
}

// The palette combos lie under the Status and List boxes; creation order keeps the boxes on top.
void TestVindaloDlgHoriz::laterBoxesCoverThePaletteCombos()
{
    QStringList order;
    for (QObject *child : form->_tab_result->children()) {
        if (child->isWidgetType())
            order << child->objectName();
    }
    const QStringList expected = {
        "_result3",         "_result1",     "_result2",     "_result4",     "_logoLabel",
        "result_magnified", "groupBox16",   "groupBox17",   "groupBox18",   "groupBox16_2",
        "groupBox17_2",     "groupBox19_2", "groupBox18_2", "groupBox15",   "groupBox28_2",
        "groupBox20_2",     "magnitudeBox", "intensityBox", "groupBox13_2", "directionBox",
    };
    QCOMPARE(order, expected);
    const QPoint underList = form->_result1->geometry().center();
    QCOMPARE(form->_tab_result->childAt(underList)->objectName(), QStringLiteral("groupBox28_2"));
}

void TestVindaloDlgHoriz::creationOrder_data()
{
    QTest::addColumn<QWidget *>("page");
    QTest::addColumn<QStringList>("children");
    QTest::newRow("_tab_init") << form->_tab_init
                               << QStringList{"textLabel1_7", "groupBox13", "groupBox3", "groupBox4"};
    // The image boxes go top left, bottom right, top right, bottom left, then the current image.
    QTest::newRow("_tab_measure") << form->_tab_measure
                                  << QStringList{"textLabel1", "groupBox24",  "groupBox27",  "groupBox25",
                                                 "groupBox26", "groupBox28",  "groupBox4_3", "groupBox4_2",
                                                 "groupBox5",  "groupBox26_2"};
}

// The order in which a page's widgets are created is the order the keyboard focus takes through them, apart from
// the buttons the form puts into its own tab chain.
void TestVindaloDlgHoriz::creationOrder()
{
    QFETCH(QWidget *, page);
    QFETCH(QStringList, children);
    QStringList order;
    for (QObject *child : page->children()) {
        if (child->isWidgetType())
            order << child->objectName();
    }
    QCOMPARE(order, children);
}

void TestVindaloDlgHoriz::layoutSizes_data()
{
    QTest::addColumn<QWidget *>("member");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");

    const int any = QWIDGETSIZE_MAX;
#define ROW(member, minW, minH, maxW, maxH)                                                                            \
    QTest::newRow(#member) << static_cast<QWidget *>(form->member) << QSize(minW, minH) << QSize(maxW, maxH)
    ROW(_image_live, 880, 660, 880, 660);
    ROW(_devices, 0, 160, any, any);
    ROW(_calibration, 0, 160, any, any);
    ROW(_Test_button, 160, 0, any, any);
    ROW(_calibration_button, 200, 0, any, any);
    ROW(_image_direction, 240, 180, any, any);
    ROW(_image_magnitudeerror, 240, 180, any, any);
    ROW(_image_magnitude, 240, 180, any, any);
    ROW(_image_directionerror, 240, 180, any, any);
    ROW(_image_measure, 610, 456, any, any);
    ROW(_max_percent, 40, 0, 80, any);
    ROW(_av_percent, 40, 0, 80, any);
    // The level bars take the height of the viewfinder box.
    ROW(_max_progress, 0, 700, 80, any);
    ROW(_av_progress, 0, 700, 80, any);
    ROW(_newbaseimages_status, 20, 0, 20, 20);
    ROW(_gettingimages_status, 20, 0, 20, 20);
    ROW(_calculation_status, 20, 0, 20, 20);
    ROW(_display_status, 20, 0, 20, 20);
    ROW(_calculation, 20, 0, any, any);
    ROW(_rebase_images, 200, 0, any, any);
    ROW(_start_measure_HQ, 200, 0, any, any);
    ROW(_start_measure_fast, 200, 0, any, any);
    ROW(_start_measure, 200, 0, any, any);
    ROW(_button_live, 200, 50, any, any);
    ROW(result_magnified, 610, 456, 610, 456);
    ROW(_result_direction, 214, 160, 214, 160);
    ROW(_dir_palette, 73, 73, 73, 73);
    ROW(_combined_palette, 73, 73, 73, 73);
    ROW(statusIconLabel, 20, 20, 20, 20);
    ROW(statusLabel, 0, 20, any, 20);
    ROW(_linescan_magnitude, 100, 50, any, any);
    ROW(_linescan_direction, 100, 50, any, any);
    ROW(_histogram_magnitude, 100, 50, any, any);
    ROW(_histogram_direction, 100, 50, any, any);
    ROW(textLabel1_4_3_3_2, 68, 0, 71, 20);
    ROW(textLabel1_4_3_3_2_3, 81, 0, 81, 20);
    ROW(textLabel1_4_3_3_2_2, 0, 0, 23222, 20);
    ROW(pushButton39, 27, 27, any, any);
#undef ROW
}

void TestVindaloDlgHoriz::layoutSizes()
{
    QFETCH(QWidget *, member);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    const QSize size = member->size();
    QVERIFY2(size.width() >= minimum.width() && size.height() >= minimum.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QVERIFY2(size.width() <= maximum.width() && size.height() <= maximum.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
}

void TestVindaloDlgHoriz::contentShowsWhole_data()
{
    QTest::addColumn<QWidget *>("page");
    QTest::newRow("_tab_init") << form->_tab_init;
    QTest::newRow("_tab_measure") << form->_tab_measure;
}

// Under today's style and fonts every widget of the page gets at least the room its content asks for, inside its
// parent's frame: no text, button or picture is cut.
void TestVindaloDlgHoriz::contentShowsWhole()
{
    QFETCH(QWidget *, page);
    ShownPage shown(form->_tab, page);
    QCoreApplication::processEvents();
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(page))
            continue;
        const QByteArray name = w->objectName().toLatin1();
        QVERIFY2(w->parentWidget()->contentsRect().contains(w->geometry()), name);
        if (auto *box = qobject_cast<QGroupBox *>(w)) {
            // Its content is checked through its children; the style's own minimum adds padding around the title
            // that it does not draw.
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) < box->width(), name);
            continue;
        }
        const QSize need = w->minimumSizeHint();
        if (need.isValid())
            QVERIFY2(w->width() >= need.width() && w->height() >= need.height(), name);
    }
}

void TestVindaloDlgHoriz::picturesShowWhole_data()
{
    QTest::addColumn<QLabel *>("label");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("_image_live") << form->_image_live << QSize(880, 660);
    QTest::newRow("_image_direction") << form->_image_direction << QSize(240, 180);
    QTest::newRow("_image_magnitudeerror") << form->_image_magnitudeerror << QSize(240, 180);
    QTest::newRow("_image_magnitude") << form->_image_magnitude << QSize(240, 180);
    QTest::newRow("_image_directionerror") << form->_image_directionerror << QSize(240, 180);
    QTest::newRow("_newbaseimages_status") << form->_newbaseimages_status << QSize(20, 20);
    QTest::newRow("_gettingimages_status") << form->_gettingimages_status << QSize(20, 20);
    QTest::newRow("_calculation_status") << form->_calculation_status << QSize(20, 20);
    QTest::newRow("_display_status") << form->_display_status << QSize(20, 20);
}

// A picture of the size the main window puts on a label shows on the page to its outermost pixels: its magenta
// border is there on all four sides.
void TestVindaloDlgHoriz::picturesShowWhole()
{
    QFETCH(QLabel *, label);
    QFETCH(QSize, picture);
    QWidget *page = pageOf(form, label);
    ShownPage shown(form->_tab, page);
    QPixmap framed(picture);
    framed.fill(Qt::white);
    {
        QPainter painter(&framed);
        painter.setPen(QColor(255, 0, 255));
        painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    }
    // Every step flag at once, so the measurement box has to hold all four at full size.
    const bool flag = picture == QSize(20, 20);
    const QList<QLabel *> labels = flag ? QList<QLabel *>{form->_newbaseimages_status, form->_gettingimages_status,
                                                          form->_calculation_status, form->_display_status}
                                        : QList<QLabel *>{label};
    for (QLabel *l : labels)
        l->setPixmap(framed);
    QCoreApplication::processEvents();

    const QImage shot = page->grab().toImage();
    const QRect drawn(
        label->mapTo(page, QPoint((label->width() - picture.width()) / 2, (label->height() - picture.height()) / 2)),
        picture);
    const QRgb magenta = qRgb(255, 0, 255);
    for (const QPoint &p : {drawn.topLeft(), drawn.topRight(), drawn.bottomLeft(), drawn.bottomRight(),
                            QPoint(drawn.center().x(), drawn.top()), QPoint(drawn.center().x(), drawn.bottom()),
                            QPoint(drawn.left(), drawn.center().y()), QPoint(drawn.right(), drawn.center().y())})
        QVERIFY2(shot.pixel(p) == magenta, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    if (flag) {
        for (QPushButton *button :
             {form->_start_measure, form->_start_measure_HQ, form->_start_measure_fast, form->_rebase_images})
            QVERIFY(form->groupBox4_2->contentsRect().contains(button->geometry()));
    }
    for (QLabel *l : labels)
        l->clear();
}

void TestVindaloDlgHoriz::panelBoxesStayWithinTheColumn()
{
    for (QGroupBox *box : {form->groupBox3, form->groupBox4}) {
        const QRect designed = box->geometry();
        box->setGeometry(QRect(designed.topLeft(), QSize(500, 600)));
        QCOMPARE(box->size(), QSize(304, 409));
        box->setGeometry(designed);
    }
}

void TestVindaloDlgHoriz::measurePageSettings()
{
    ShownPage shown(form->_tab, form->_tab_measure);
    QCoreApplication::processEvents();

    // The percentages read "100%" in bold, centred over their bars, with a gap between the two.
    const auto [maxFirst, maxLast] = inkColumns(form->_max_percent);
    const auto [avFirst, avLast] = inkColumns(form->_av_percent);
    for (QLabel *percent : {form->_max_percent, form->_av_percent}) {
        QVERIFY(percent->font().bold());
        QCOMPARE(percent->font().pointSize(), 10);
    }
    QVERIFY(maxLast >= maxFirst && avLast >= avFirst);
    QVERIFY(qAbs((maxFirst + maxLast + 1) / 2 - form->_max_percent->geometry().center().x()) <= 2);
    QVERIFY(qAbs((avFirst + avLast + 1) / 2 - form->_av_percent->geometry().center().x()) <= 2);
    QVERIFY2(avFirst - maxLast > 2, qPrintable(QStringLiteral("%1 %2").arg(maxLast).arg(avFirst)));

    // A step flag stays within 20 x 20 whatever picture it shows; larger ones are not scaled down.
    QPixmap large(40, 40);
    large.fill(Qt::red);
    form->_calculation_status->setPixmap(large);
    QCoreApplication::processEvents();
    QVERIFY(form->_calculation_status->width() <= 20 && form->_calculation_status->height() <= 20);
    QVERIFY(!form->_calculation_status->hasScaledContents());
    form->_calculation_status->clear();

    QCOMPARE(form->_shutter->orientation(), Qt::Horizontal);
    QCOMPARE(form->_shutter->value(), 50);
    QCOMPARE(form->_shutter->minimum(), 0);
    QCOMPARE(form->_shutter->maximum(), 99);

    // The viewfinder button's green: only its active Midlight is brighter.
    const QPalette green = form->_button_live->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(green.color(group, QPalette::Button), QColor(0, 139, 0));
        QCOMPARE(green.color(group, QPalette::Window), QColor(238, 238, 238));
        QCOMPARE(green.color(group, QPalette::Mid), QColor(0, 113, 0));
    }
    QCOMPARE(green.color(QPalette::Active, QPalette::Midlight), QColor(0, 212, 0));
    QCOMPARE(green.color(QPalette::Inactive, QPalette::Midlight), QColor(0, 195, 0));
    QCOMPARE(green.color(QPalette::Disabled, QPalette::ButtonText), QColor(128, 128, 128));

    // The page's own labels keep the tab's 12 pt bold.
    for (QLabel *logo : {form->textLabel1_7, form->textLabel1}) {
        QCOMPARE(logo->font().pointSize(), 12);
        QVERIFY(logo->font().bold());
    }
    // Qt 3's frameless button group: no frame drawn and no room kept for one.
    QVERIFY(form->buttonGroup1->title().isNull());
    QCOMPARE(form->buttonGroup1->contentsRect(), form->buttonGroup1->rect());
    QCOMPARE(form->_pulling->x(), 0);
}

void TestVindaloDlgHoriz::iconButtonsStay27Wide()
{
    const auto buttons = form->_tab_result->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 42);
    for (const QPushButton *button : buttons) {
        QVERIFY2(button->text().isEmpty(), qPrintable(button->objectName()));
        QVERIFY2(button->icon().isNull(), qPrintable(button->objectName()));
        QVERIFY2(button->height() >= 27, qPrintable(button->objectName()));
        if (button != form->pushButton39)
            QVERIFY2(button->width() == 27, qPrintable(button->objectName()));
    }
}

// Under Qt 6's style and fonts every button lies inside its box, every text line is as high as its font, and every
// combo box is as wide as its longest item. The palette combo boxes are left out: the main window hides them.
void TestVindaloDlgHoriz::everyTextAndButtonIsWhole()
{
    const QList<QWidget *> hidden{form->_result1, form->_result2, form->_result3, form->_result4};
    int checked = 0;
    for (QWidget *w : form->_tab_result->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w) ||
                             qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                             (qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractSpinBox *>(w->parentWidget()));
        if (!control || hidden.contains(w))
            continue;
        const QString name = w->objectName();
        QVERIFY2(w->isVisible(), qPrintable(name));
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(name));
        if (qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w))
            QVERIFY2(w->height() >= w->fontMetrics().height(), qPrintable(name));
        if (auto *combo = qobject_cast<QComboBox *>(w))
            QVERIFY2(combo->width() >= combo->sizeHint().width(), qPrintable(name));
        ++checked;
    }
    QVERIFY(checked > 50);
}

void TestVindaloDlgHoriz::texts_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *object, const char *property, const char *expected) {
        QTest::addRow("%s.%s", object, property)
            << QByteArray(object) << QByteArray(property) << QString::fromLatin1(expected);
    };
    const auto iconButton = [&row](const char *object, const char *tip) {
        row(object, "toolTip", tip);
        row(object, "text", "");
        row(object, "shortcut", "");
    };
    const auto button = [&row](const char *object, const char *text, const char *tip, const char *accelerator) {
        row(object, "text", text);
        row(object, "toolTip", tip);
        row(object, "shortcut", accelerator);
    };
    row("textLabel1_7", "text", "");
    row("textLabel1_7", "toolTip", "Vindalo");
    row("groupBox13", "title", "Live Image");
    row("_image_live", "text", "");
    row("groupBox3", "title", "Devices");
    button("_Test_button", "&Test again ", "Press to test the system again", "Alt+T");
    row("groupBox4", "title", "Calibration");
    button("_calibration_button", "Reca&librate", "Press to calibrate the system again", "Alt+L");

    row("textLabel1", "text", "");
    row("textLabel1", "toolTip", "Vindalo");
    row("groupBox24", "title", "Direction");
    row("groupBox27", "title", "Magnitude Error");
    row("groupBox25", "title", "Magnitude");
    row("groupBox26", "title", "Direction Error");
    row("groupBox28", "title", "Current Image");
    row("_image_direction", "text", "");
    row("groupBox4_3", "title", "Stress viewfinder");
    row("textLabel1_4", "text", "Max");
    row("_max_percent", "text", "<p align=\"center\">100%</p>");
    row("textLabel1_4_2", "text", "Avg");
    row("_av_percent", "text", "<p align=\"center\">100%</p>");
    button("_reset_viewfinder", "Reset", "Reset maximum values", "");
    row("groupBox4_2", "title", "Measurement");
    button("_rebase_images", "Ne&w Base Images", "Measure new base images", "Alt+W");
    row("_gettingimages_2", "text", "Base Images");
    row("_gettingimages", "text", "Gathering Images");
    row("_calculation", "text", "Calculating");
    row("_display", "text", "Updating Results");
    row("_calculation_status", "text", "");
    button("_start_measure_HQ", "High &Quality Measure", "Perform high resolution measurement", "Alt+Q");
    button("_start_measure_fast", "Fast Measure", "Perform low resolution measurement", "");
    button("_start_measure", "Standard Measure", "Perform medium resolution measurement", "");
    row("groupBox5", "title", "Settings");
    button("_measure_roi", "Measure only &ROI", "Measure only in the selected rectangle", "Alt+R");
    button("_set_alfabase", "Respect to &line", "Set polarizator with respect to the selected line", "Alt+L");
    row("buttonGroup1", "title", "");
    button("_pulling", "&tensile", "Show tensile stress", "Alt+T");
    button("_pressing", "&compressive", "Show compressive stress", "Alt+C");
    row("groupBox26_2", "title", "Viewfinder");
    button("_button_live", "START &Viewfinder", "Turn viewfinder on and off", "Alt+V");
    row("textLabel1_5", "text", "Shutter:");
    row("_shutter", "toolTip", "Shutter speed");

    row("_logoLabel", "toolTip", "Vindalo");
    row("_logoLabel", "text", "");
    row("groupBox16", "title", "Load");
    iconButton("_load_all", "Load All");
    iconButton("_load_data", "Load Images");
    iconButton("_load_roi", "Load ROI");
    row("groupBox17", "title", "Save");
    row("_save_all", "toolTip", "Save All");
    row("_save_all", "shortcut", "Ctrl+Shift+S");
    iconButton("_save_data", "Save Images");
    iconButton("_save_roi", "Save ROI");
    row("groupBox18", "title", "Export");
    row("_keep_roi", "text", "Keep ROI (as &jpg)");
    row("_keep_roi", "shortcut", "Alt+J");
    iconButton("_export_all", "Export All");
    iconButton("pushButton35", "Export Graph Data");
    iconButton("_export_graphs", "Export Graph Images");
    iconButton("_export_data", "Export Images");
    iconButton("_export_screenshot", "Export Screen");
    row("groupBox16_2", "title", "Zoom");
    iconButton("button_zoom_original", "Zoom Original");
    iconButton("button_zoom_in", "Zoom In");
    iconButton("button_zoom_out", "Zoom Out");
    iconButton("button_grid", "Toggle Grid");
    iconButton("panButton", "Pan Image");

    row("groupBox17_2", "title", "Name");
    row("_name", "text", "unnamed");
    row("groupBox19_2", "title", "Date && time");
    row("_measure_datetime_label", "text", "");
    row("groupBox18_2", "title", "Status");
    row("statusLabel", "text", "Status");
    row("statusLabel", "toolTip", "Status");
    row("groupBox15", "title", "Graphs");
    iconButton("export_linescan_magnitude", "Export");
    iconButton("pushButton47", "Copy To Clipboard");
    iconButton("export_linescan_direction", "Export");
    iconButton("pushButton48_2", "Copy To Clipboard");
    iconButton("export_histogram_magnitude", "Export");
    iconButton("pushButton49", "Copy To Clipboard");
    iconButton("export_histogram_direction", "Export");
    iconButton("pushButton50", "Copy To Clipboard");

    row("groupBox28_2", "title", "List");
    iconButton("pushButton39", "Browse");
    row("textLabel1_2", "text", "Note");
    row("groupBox20_2", "title", "Parameters");
    row("textLabel1_4_3_3_2", "text", "Int. cutoff");
    row("textLabel1_4_3_3_2_3", "text", "Mag. cutoff");
    row("textLabel1_4_3_3_2_2", "text", "Thickness");
    row("_object_type", "toolTip", "Glass Type");
    iconButton("pushButton41_2", "Add Glass Type");
    iconButton("pushButton44", "Delete Glass Type");
    row("textLabel2", "text", "Line avg");

    row("magnitudeBox", "title", "Magnitude");
    row("_display_mode", "toolTip", "Magnitude display mode");
    iconButton("palette2Button", "Palette");
    iconButton("_export_mag", "Export Image");
    iconButton("pushButton48", "Export Palette");
    iconButton("pushButton45", "Copy To Clipboard");
    row("intensityBox", "title", "Intensity");
    iconButton("palette3Button", "Palette");
    iconButton("_export_int", "Export Image");
    iconButton("pushButton46_2", "Copy To Clipboard");
    row("groupBox13_2", "title", "Combined");
    iconButton("palette4Button", "Palette");
    iconButton("_export_CPI", "Export Image");
    iconButton("pushButton41", "Export Palette");
    iconButton("pushButton44_2", "Copy To Clipboard");
    row("_combined_palette", "toolTip", "Combined Palette");
    row("directionBox", "title", "Direction");
    row("_reference_mode", "toolTip", "Reference mode");
    iconButton("palette1Button", "Palette");
    iconButton("_export_dir", "Export Image");
    iconButton("pushButton46", "Export Palette");
    iconButton("pushButton43", "Copy To Clipboard");
    row("_dir_palette", "toolTip", "Direction Palette");
}

void TestVindaloDlgHoriz::texts()
{
    QFETCH(QByteArray, object);
    QFETCH(QByteArray, property);
    QFETCH(QString, expected);
    QWidget *w = widget(object);
    QVERIFY(w != nullptr);
    const QVariant value = w->property(property.constData());
    QVERIFY(value.isValid());
    if (property == "shortcut")
        QCOMPARE(value.value<QKeySequence>().toString(QKeySequence::PortableText), expected);
    else
        QCOMPARE(value.toString(), expected);
}

void TestVindaloDlgHoriz::comboItems_data()
{
    QTest::addColumn<QComboBox *>("combo");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("_result3") << form->_result3
                              << QStringList{"intensity normal", "intensity overexposure", "intensity bright 1",
                                             "intensity bright 2"};
    QTest::newRow("_result1") << form->_result1
                              << QStringList{"dir green - red",
                                             "dir red - green",
                                             "dir vertical green - horizontal red",
                                             "dir horizontal green - vertical red",
                                             "dir orange blue",
                                             "dir normal",
                                             "dir overexposure",
                                             "dir gray",
                                             "dir gray overexposure"};
    QTest::newRow("_result2") << form->_result2
                              << QStringList{"magnitude normal", "magnitude overexposure", "magnitude bright 1",
                                             "magnitude bright 2"};
    QTest::newRow("_result4") << form->_result4 << QStringList{"magnitude over 10", "magnitude over 20"};
    QTest::newRow("_object_type") << form->_object_type
                                  << QStringList{"Lead free glass", "Soda-lime glass", "Borosilicat"};
    QTest::newRow("_display_mode") << form->_display_mode << QStringList{"Stress (MPa)",
                                                                         "Birefringent in nm",
                                                                         "Biefringent as wavelenght",
                                                                         "Rotation angle in degrees",
                                                                         "Phase shift in degrees",
                                                                         "Phase shift in radians",
                                                                         "Birefringent in natural units",
                                                                         "Stress (PSI)"};
    QTest::newRow("_reference_mode") << form->_reference_mode
                                     << QStringList{"Vertical plus - horizontal minus",
                                                    "Vertical minus - horizontal plus", "Respect to vertical",
                                                    "Respect to horizontal"};
}

void TestVindaloDlgHoriz::comboItems()
{
    QFETCH(QComboBox *, combo);
    QFETCH(QStringList, items);
    QVERIFY(!combo->isEditable());
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, items);
    QCOMPARE(combo->currentIndex(), 0);
}

// Re-translation drops whatever the main window put into the lists and starts each at item 0, silently.
void TestVindaloDlgHoriz::languageChangeRefillsEveryList()
{
    const auto combos = form->_tab_result->findChildren<QComboBox *>();
    QCOMPARE(combos.size(), 7);
    QMap<QComboBox *, QStringList> before;
    QList<QSignalSpy *> spies;
    for (QComboBox *combo : combos) {
        for (int i = 0; i < combo->count(); ++i)
            before[combo] << combo->itemText(i);
        combo->addItems({"added 1", "added 2"});
        combo->setCurrentIndex(combo->count() - 1);
        spies << new QSignalSpy(combo, &QComboBox::activated);
    }
    form->_result4->clear();
    form->_result4->addItems({"black", "blue"});
    form->listFilename->setText("list.mdt");

    form->languageChange();

    for (QComboBox *combo : combos) {
        QStringList after;
        for (int i = 0; i < combo->count(); ++i)
            after << combo->itemText(i);
        QCOMPARE(after, before[combo]);
        QCOMPARE(combo->currentIndex(), 0);
    }
    for (QSignalSpy *spy : spies)
        QCOMPARE(spy->count(), 0);
    qDeleteAll(spies);
    QCOMPARE(form->listFilename->text(), QString());
    QVERIFY(form->calls.isEmpty());
}

void TestVindaloDlgHoriz::translatorChangeRerunsLanguageChange()
{
    form->_name->setText("sample 12");
    form->_display_mode->setCurrentIndex(5);
    form->_max_percent->setText("<p align=\"center\">57%</p>");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(form, &change);
    QCOMPARE(form->_name->text(), QStringLiteral("unnamed"));
    QCOMPARE(form->_max_percent->text(), QStringLiteral("<p align=\"center\">100%</p>"));
    QCOMPARE(form->_display_mode->currentIndex(), 0);
    QCOMPARE(form->windowTitle(), QStringLiteral("Vindalo"));
    QCOMPARE(form->_tab->tabText(2), QStringLiteral("&Result"));
}

void TestVindaloDlgHoriz::buttonClicks_data()
{
    QTest::addColumn<QAbstractButton *>("button");
    QTest::addColumn<QString>("call");

#define ROW(member, call) QTest::newRow(#member) << static_cast<QAbstractButton *>(form->member) << QStringLiteral(call)
    ROW(_Test_button, "slotStart()");
    ROW(_calibration_button, "slotStartCalibration()");
    ROW(_rebase_images, "slotNewBaseImages()");
    ROW(_start_measure_HQ, "slotStartMeasurementHQ()");
    ROW(_start_measure_fast, "slotStartMeasurementFast()");
    ROW(_start_measure, "slotStartMeasurement()");
    ROW(_button_live, "slotLiveImage()");
    // The main window connects these itself; the form leaves them unconnected.
    ROW(_reset_viewfinder, "");
    ROW(_measure_roi, "");
    ROW(_set_alfabase, "");
    ROW(_load_all, "Load(1)");
    ROW(_load_data, "Load(2)");
    ROW(_load_roi, "Load(3)");
    ROW(_save_all, "Save(1)");
    ROW(_save_data, "Save(2)");
    ROW(_save_roi, "Save(3)");
    ROW(_export_all, "slotExportAll()");
    // The two graph export buttons cross over by name: the data button exports through ExportGraphs.
    ROW(pushButton35, "ExportGraphs(1)");
    ROW(_export_graphs, "slotExportGraphImages()");
    ROW(_export_data, "slotExportData()");
    ROW(_export_screenshot, "slotExportScreen()");
    ROW(button_zoom_original, "button_zoom_original_clicked()");
    ROW(button_zoom_in, "button_zoom_in_clicked()");
    ROW(button_zoom_out, "button_zoom_out_clicked()");
    ROW(export_linescan_magnitude, "slotExportLinescanMagnitude()");
    ROW(pushButton47, "slotClipboardLinescanMagnitude()");
    ROW(export_linescan_direction, "slotExportLinescanDirection()");
    ROW(pushButton48_2, "slotClipboardLinescanDirection()");
    ROW(export_histogram_magnitude, "slotExportHistogramMagnitude()");
    ROW(pushButton49, "slotClipboardHistogramMagnitude()");
    ROW(export_histogram_direction, "slotExportHistogramDirection()");
    ROW(pushButton50, "slotClipboardHistogramDirection()");
    ROW(pushButton39, "slotBrowseList()");
    ROW(pushButton41_2, "slotNewGlassType()");
    ROW(pushButton44, "slotDeleteGlassType()");
    ROW(palette2Button, "palette2Button_clicked()");
    ROW(_export_mag, "ExportData(5)");
    ROW(pushButton48, "slotExportMagPalette()");
    ROW(pushButton45, "slotClipboardMag()");
    ROW(palette3Button, "palette3Button_clicked()");
    ROW(_export_int, "ExportData(7)");
    ROW(pushButton46_2, "slotClipboardInt()");
    ROW(palette4Button, "palette4Button_clicked()");
    ROW(_export_CPI, "ExportData(6)");
    ROW(pushButton41, "slotExportCombinedPalette()");
    ROW(pushButton44_2, "slotClipboardCPI()");
    ROW(palette1Button, "palette1Button_clicked()");
    ROW(_export_dir, "ExportData(4)");
    ROW(pushButton46, "slotExportDirPalette()");
    ROW(pushButton43, "slotClipboardDir()");
#undef ROW
}

void TestVindaloDlgHoriz::buttonClicks()
{
    QFETCH(QAbstractButton *, button);
    QFETCH(QString, call);
    ShownPage shown(form->_tab, pageOf(form, button));
    Enabled enabled(button);
    const bool checked = button->isChecked();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(form->calls, call.isEmpty() ? QStringList() : QStringList{call});
    button->setChecked(checked);
}

void TestVindaloDlgHoriz::comboActivations_data()
{
    QTest::addColumn<QComboBox *>("combo");
    QTest::addColumn<QString>("call");

    QTest::newRow("_result1") << form->_result1 << "slotResult1Changed(2)";
    QTest::newRow("_result2") << form->_result2 << "slotResult2Changed(2)";
    QTest::newRow("_result3") << form->_result3 << "slotResult3Changed(2)";
    QTest::newRow("_result4") << form->_result4 << "slotResult4Changed(blue)";
    QTest::newRow("_object_type") << form->_object_type << "slotObjectType(2)";
    QTest::newRow("_display_mode") << form->_display_mode << "slotDisplayMode(2)";
    QTest::newRow("_reference_mode") << form->_reference_mode << "slotReferenceMode(2)";
}

// An operator's choice of item 2 (the arrow key from item 1) reaches the slot once; the palette-file list
// passes the item's text, also after the main window has replaced the items.
void TestVindaloDlgHoriz::comboActivations()
{
    QFETCH(QComboBox *, combo);
    QFETCH(QString, call);
    if (combo == form->_result4) {
        combo->clear();
        combo->addItems({"black", "grey", "blue"});
    }
    combo->setCurrentIndex(1);
    QVERIFY(form->calls.isEmpty());
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(form->calls, QStringList{call});
    form->languageChange();
}

void TestVindaloDlgHoriz::spinBoxChangesReachTheirSlots()
{
    form->_intensity_cutoff->setValue(200);
    form->_magnitude_cutoff->setValue(90);
    form->lineAvgSpinner->setValue(5);
    form->thickness_spinbox->setValue(40); // the main window connects the thickness itself
    QCOMPARE(form->calls, (QStringList{"slotIntensityCutoff(200)", "slotMagnitudeCutoff(90)", "slotLineWidth(5)"}));
    form->_intensity_cutoff->setValue(10);
    form->_magnitude_cutoff->setValue(10);
    form->lineAvgSpinner->setValue(3);
    form->thickness_spinbox->setValue(0);
}

void TestVindaloDlgHoriz::toggleButtons()
{
    QVERIFY(form->button_grid->isCheckable());
    QVERIFY(!form->button_grid->isChecked());
    QTest::mouseClick(form->button_grid, Qt::LeftButton);
    QVERIFY(form->button_grid->isChecked());
    QTest::mouseClick(form->button_grid, Qt::LeftButton);
    QVERIFY(!form->button_grid->isChecked());
    QCOMPARE(form->calls, (QStringList{"button_grid_clicked()", "button_grid_clicked()"}));

    form->calls.clear();
    QVERIFY(!form->panButton->isChecked());
    QTest::mouseClick(form->panButton, Qt::LeftButton);
    QTest::mouseClick(form->panButton, Qt::LeftButton);
    QCOMPARE(form->calls, (QStringList{"slotPanToggled(true)", "slotPanToggled(false)"}));
}

void TestVindaloDlgHoriz::accelerators()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // A shortcut presses its button with a short visible delay, hence the polling.
    QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(form->calls, QStringList{"Save(1)"});

    QVERIFY(!form->_keep_roi->isChecked());
    QTest::keyClick(form, Qt::Key_J, Qt::AltModifier);
    QTRY_VERIFY(form->_keep_roi->isChecked());
    QTest::keyClick(form, Qt::Key_J, Qt::AltModifier);
    QTRY_VERIFY(!form->_keep_roi->isChecked());
    // "Date && time" is a literal ampersand, not a mnemonic.
    QVERIFY(QKeySequence::mnemonic(form->groupBox19_2->title()).isEmpty());
    // Alt+R is kept twice as designed: the Result tab's label and "Measure only &ROI" on the Measure page.
    QCOMPARE(QKeySequence::mnemonic(form->_tab->tabText(2)), QKeySequence(Qt::ALT | Qt::Key_R));
    QCOMPARE(form->_measure_roi->shortcut(), QKeySequence(Qt::ALT | Qt::Key_R));
}

void TestVindaloDlgHoriz::pageAccelerators_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("calls");
    // A check box or radio button that the key switches, or null.
    QTest::addColumn<QAbstractButton *>("switched");

    QAbstractButton *none = nullptr;
    QTest::newRow("Init Alt+T") << 0 << int(Qt::Key_T) << QStringList{"slotStart()"} << none;
    QTest::newRow("Init Alt+L") << 0 << int(Qt::Key_L) << QStringList{"slotStartCalibration()"} << none;
    QTest::newRow("Measure Alt+W") << 1 << int(Qt::Key_W) << QStringList{"slotNewBaseImages()"} << none;
    QTest::newRow("Measure Alt+Q") << 1 << int(Qt::Key_Q) << QStringList{"slotStartMeasurementHQ()"} << none;
    QTest::newRow("Measure Alt+V") << 1 << int(Qt::Key_V) << QStringList{"slotLiveImage()"} << none;
    // The Init page's Alt+T and Alt+L are hidden with their page: here the keys belong to this page's buttons.
    QTest::newRow("Measure Alt+C") << 1 << int(Qt::Key_C) << QStringList{"PullingPressingSelect(1)"}
                                   << static_cast<QAbstractButton *>(form->_pressing);
    QTest::newRow("Measure Alt+T") << 1 << int(Qt::Key_T) << QStringList{"PullingPressingSelect(0)"}
                                   << static_cast<QAbstractButton *>(form->_pulling);
    QTest::newRow("Measure Alt+L") << 1 << int(Qt::Key_L) << QStringList()
                                   << static_cast<QAbstractButton *>(form->_set_alfabase);
}

// Each accelerator of the two acquisition pages, pressed while its page is shown and its control enabled, acts on
// that page's control only.
void TestVindaloDlgHoriz::pageAccelerators()
{
    QFETCH(int, page);
    QFETCH(int, key);
    QFETCH(QStringList, calls);
    QFETCH(QAbstractButton *, switched);

    ShownPage shown(form->_tab, form->_tab->widget(page));
    std::vector<std::unique_ptr<Enabled>> enabled;
    for (QAbstractButton *button : form->_tab->widget(page)->findChildren<QAbstractButton *>())
        enabled.push_back(std::make_unique<Enabled>(button));
    // Of the tensile/compressive pair, the other one starts chosen, so that the key changes the choice.
    form->_pressing->setChecked(switched == form->_pulling);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->calls.clear();

    const bool wasChecked = switched && switched->isChecked();
    QTest::keyClick(form, Qt::Key(key), Qt::AltModifier);
    if (switched)
        QTRY_COMPARE(switched->isChecked(), !wasChecked);
    QTRY_COMPARE(form->calls, calls);

    form->_pulling->setChecked(true);
    form->_set_alfabase->setChecked(true);
    form->calls.clear();
}

void TestVindaloDlgHoriz::mnemonicsMatchAccelerators_data()
{
    QTest::addColumn<QAbstractButton *>("button");
    QTest::addColumn<QKeySequence>("accelerator");
#define ROW(member, key)                                                                                               \
    QTest::newRow(#member) << static_cast<QAbstractButton *>(form->member) << QKeySequence(Qt::ALT | key)
    ROW(_Test_button, Qt::Key_T);
    ROW(_calibration_button, Qt::Key_L);
    ROW(_rebase_images, Qt::Key_W);
    ROW(_start_measure_HQ, Qt::Key_Q);
    ROW(_measure_roi, Qt::Key_R);
    ROW(_set_alfabase, Qt::Key_L);
    ROW(_pulling, Qt::Key_T);
    ROW(_pressing, Qt::Key_C);
    ROW(_button_live, Qt::Key_V);
    ROW(_keep_roi, Qt::Key_J);
#undef ROW
}

// The underlined letter of each text is the key its accelerator answers to.
void TestVindaloDlgHoriz::mnemonicsMatchAccelerators()
{
    QFETCH(QAbstractButton *, button);
    QFETCH(QKeySequence, accelerator);
    QCOMPARE(button->shortcut(), accelerator);
    QCOMPARE(QKeySequence::mnemonic(button->text()), accelerator);
}

void TestVindaloDlgHoriz::spinBoxSettings()
{
    QCOMPARE(form->_intensity_cutoff->value(), 10);
    QCOMPARE(form->_intensity_cutoff->minimum(), 0);
    QCOMPARE(form->_intensity_cutoff->maximum(), 255);
    QCOMPARE(form->_magnitude_cutoff->value(), 10);
    QCOMPARE(form->_magnitude_cutoff->maximum(), 180);
    QCOMPARE(form->_intensity_cutoff->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(form->_magnitude_cutoff->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(form->thickness_spinbox->text(), QStringLiteral("0.0"));
    QCOMPARE(form->thickness_spinbox->maximum(), 99);
    QCOMPARE(form->lineAvgSpinner->value(), 3);
    QCOMPARE(form->lineAvgSpinner->minimum(), 1);
    QCOMPARE(form->lineAvgSpinner->maximum(), 5);
    QCOMPARE(form->lineAvgSpinner->singleStep(), 2);
    QCOMPARE(form->result_magnified->font().pointSize(), 11);
    QCOMPARE(form->_result_direction->cursor().shape(), Qt::ArrowCursor);
}

void TestVindaloDlgHoriz::lineAvgStepsByTwo()
{
    QSpinBox *spin = form->lineAvgSpinner;
    spin->stepUp();
    QCOMPARE(spin->value(), 5);
    spin->stepUp();
    QCOMPARE(spin->value(), 5);
    spin->setValue(3);
    spin->stepDown();
    QCOMPARE(spin->value(), 1);
    spin->setValue(4);
    spin->stepUp();
    QCOMPARE(spin->value(), 5);

    for (int typed : {2, 4}) {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(typed));
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(spin->value(), typed);
    }
    spin->setValue(3);
}

void TestVindaloDlgHoriz::entryFields()
{
    QVERIFY(form->listFilename->isReadOnly());
    QVERIFY(form->listFilename->isEnabled());
    QVERIFY(form->listFilename->focusPolicy() != Qt::NoFocus);
    form->listFilename->setFocus();
    QTest::keyClicks(form->listFilename, "typed");
    QCOMPARE(form->listFilename->text(), QString());

    QVERIFY(!form->noteEditor->isReadOnly());
    form->noteEditor->setFocus();
    QTest::keyClicks(form->noteEditor, "crack at edge");
    QCOMPARE(form->noteEditor->text(), QStringLiteral("crack at edge"));
    form->noteEditor->clear();

    QCOMPARE(form->_result_intensity->focusPolicy(), Qt::NoFocus);
    QVERIFY(form->_name->wordWrap());
    QCOMPARE(form->_name->alignment(), Qt::AlignCenter);
}

// The tensile/compressive choice on the Measure page: a click on either radio button switches the other off and
// reports the choice once; a click on the chosen one reports nothing.
void TestVindaloDlgHoriz::tensileCompressiveChoiceIsExclusive()
{
    form->slotPulling(false);
    form->slotPressing(false);
    QVERIFY(form->calls.isEmpty());
    QVERIFY(form->_pulling->isChecked());

    ShownPage shown(form->_tab, form->_tab_measure);
    Enabled pullingEnabled(form->_pulling);
    Enabled pressingEnabled(form->_pressing);

    QTest::mouseClick(form->_pressing, Qt::LeftButton);
    QCOMPARE(form->calls, QStringList{"PullingPressingSelect(1)"});
    QVERIFY(form->_pressing->isChecked());
    QVERIFY(!form->_pulling->isChecked());

    form->calls.clear();
    QTest::mouseClick(form->_pressing, Qt::LeftButton);
    QVERIFY(form->calls.isEmpty());
    QVERIFY(form->_pressing->isChecked());

    QTest::mouseClick(form->_pulling, Qt::LeftButton);
    QCOMPARE(form->calls, QStringList{"PullingPressingSelect(0)"});
    QVERIFY(form->_pulling->isChecked());
    QVERIFY(!form->_pressing->isChecked());
}

void TestVindaloDlgHoriz::focusChain()
{
    const QWidget *chain[] = {form->_Test_button,
                              form->_calibration_button,
                              form->_start_measure,
                              form->_start_measure_HQ,
                              form->_start_measure_fast,
                              form->_result1,
                              form->_result2,
                              form->_result3,
                              form->_result4,
                              form->_save_all,
                              form->_save_data,
                              form->_save_roi,
                              form->_load_all,
                              form->_load_data,
                              form->_load_roi,
                              form->_export_all,
                              form->_export_data,
                              form->_export_graphs,
                              form->_export_int,
                              form->_export_dir,
                              form->_export_mag,
                              form->_export_CPI,
                              form->_export_screenshot};
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        QCOMPARE(chain[i]->nextInFocusChain(), chain[i + 1]);
}

void TestVindaloDlgHoriz::screenshot_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("file");
    QTest::newRow("init") << 0 << "vindalodlghoriz_init.png";
    QTest::newRow("measure") << 1 << "vindalodlghoriz_measure.png";
    QTest::newRow("result") << 2 << "vindalodlghoriz_result.png";
}

// Saves each page as the operator first sees it (run before any test changes a widget), for a look at the layout.
void TestVindaloDlgHoriz::screenshot()
{
    QFETCH(int, page);
    QFETCH(QString, file);
    ShownPage shown(form->_tab, form->_tab->widget(page));
    const QPixmap shot = form->grab();
    QCOMPARE(shot.size(), QSize(1280, 992));
    QVERIFY(shot.save(file));
}

void TestVindaloDlgHoriz::initialStates_data()
{
    QTest::addColumn<QWidget *>("member");
    QTest::addColumn<bool>("enabled");
    // For the check boxes and radio buttons: whether they start checked.
    QTest::addColumn<bool>("checked");

#define ROW(member, enabled, checked)                                                                                  \
    QTest::newRow(#member) << static_cast<QWidget *>(form->member) << enabled << checked
    ROW(_Test_button, true, false);
    ROW(_calibration_button, true, false);
    // The main window enables the measurement controls once the instrument is ready.
    ROW(_rebase_images, false, false);
    ROW(_start_measure_HQ, false, false);
    ROW(_start_measure_fast, false, false);
    ROW(_start_measure, false, false);
    ROW(_button_live, false, false);
    ROW(_reset_viewfinder, true, false);
    ROW(_measure_roi, true, true);
    ROW(_set_alfabase, false, true);
    ROW(_pulling, false, true);
    ROW(_pressing, false, false);
    ROW(_shutter, true, false);
#undef ROW
}

void TestVindaloDlgHoriz::initialStates()
{
    QFETCH(QWidget *, member);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QCOMPARE(member->isEnabled(), enabled);
    if (auto *button = qobject_cast<QAbstractButton *>(member)) {
        QCOMPARE(button->isCheckable(), button->inherits("QCheckBox") || button->inherits("QRadioButton"));
        QCOMPARE(button->isChecked(), checked);
    }
}

// The main window puts these pictures from the working directory's "images/" on the icon buttons.
void TestVindaloDlgHoriz::buttonPicturesShipped_data()
{
    QTest::addColumn<QString>("file");
    for (const char *name : {"folder",
                             "folder_picture",
                             "folder_table",
                             "disk_multiple",
                             "picture_save",
                             "table_save",
                             "bullet_go",
                             "table_go",
                             "chart_curve_go",
                             "picture_go",
                             "monitor_go",
                             "magnifier",
                             "magnifier_zoom_in",
                             "magifier_zoom_out",
                             "calendar_view_month",
                             "stock-tool-move-16",
                             "bullet_add",
                             "bullet_delete",
                             "folder_database",
                             "palette",
                             "palette_go",
                             "page_copy"})
        QTest::newRow(name) << QString::fromLatin1(name) + ".png";
}

void TestVindaloDlgHoriz::buttonPicturesShipped()
{
    QFETCH(QString, file);
    const QString path = qEnvironmentVariable("VINDALO_SOURCE_DIR") + "/data/images/" + file;
    const QImage picture(path);
    QVERIFY2(!picture.isNull(), qPrintable(path));
    QCOMPARE(picture.size(), QSize(16, 16));
}

QTEST_MAIN(TestVindaloDlgHoriz)
#include "tst_vindalodlghoriz.moc"
