// The portrait main form, built headless at its fixed size: widget tree, fonts and sizes where they differ from
// the landscape form, texts, lists, the whole connection table, the forwarding of file and export clicks to the
// virtual functions, the tensile/compressive choice without a button group and the keyboard order.

#include "forms/readoutgroupbox.h"
#include "forms/vindalodlg.h"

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
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <vector>

namespace
{

QString shown(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString shown(int value)
{
    return QString::number(value);
}

QString shown(const QString &value)
{
    return value;
}

// Records every slot call and every call of the virtual functions. Each recorded slot also runs the form's own
// body, so a forwarding slot shows up followed by the call it forwards to ("slotSaveAll()", "Save(1)").
class RecordingForm : public VindaloDlg
{
public:
    using VindaloDlg::languageChange;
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
        VindaloDlg::slot();                                                                                            \
    }
#define RECORD1(slot, type)                                                                                            \
    void slot(type value) override                                                                                     \
    {                                                                                                                  \
        calls << QStringLiteral(#slot "(%1)").arg(shown(value));                                                       \
        VindaloDlg::slot(value);                                                                                       \
    }

    RECORD0(slotStart)
    RECORD0(slotStartCalibration)
    RECORD0(slotStartMeasurement)
    RECORD1(slotResult1Changed, int)
    RECORD1(slotResult2Changed, int)
    RECORD1(slotResult3Changed, int)
    RECORD1(slotResult4Changed, const QString &)
    RECORD0(slotStartMeasurementHQ)
    RECORD0(slotStartMeasurementFast)
    RECORD0(slotSaveAll)
    RECORD0(slotLoadAll)
    RECORD0(slotSaveData)
    RECORD0(slotSaveRoi)
    RECORD0(slotLoadData)
    RECORD0(slotLoadRoi)
    RECORD0(slotExportAll)
    RECORD0(slotExportData)
    RECORD0(slotExportGraphs)
    RECORD0(slotExportInt)
    RECORD0(slotExportDir)
    RECORD0(slotExportMag)
    RECORD0(slotExportCPI)
    RECORD0(slotExportScreen)
    RECORD1(slotDisplayMode, int)
    RECORD1(slotReferenceMode, int)
    RECORD1(slotIntensityCutoff, int)
    RECORD1(slotMagnitudeCutoff, int)
    RECORD1(slotTickness, int)
    RECORD0(slotTicknessFromImage)
    RECORD1(slotObjectType, int)
    RECORD0(slotLiveImage)
    RECORD0(slotNewBaseImages)
    RECORD1(slotPulling, bool)
    RECORD1(slotPressing, bool)
    RECORD0(button_zoom_original_clicked)
    RECORD0(button_zoom_in_clicked)
    RECORD0(button_zoom_out_clicked)
    RECORD0(button_grid_clicked)
    RECORD0(palette1Button_clicked)
    RECORD0(palette2Button_clicked)
    RECORD0(palette4Button_clicked)
    RECORD0(pushButton31palette3Button_clicked)
    RECORD0(palette3Button_clicked)
    RECORD0(slotExportLinescanMagnitude)
    RECORD0(export_histogram_magnitude_clicked)
    RECORD0(slotExportHistogramMagnitude)
    RECORD0(slotExportLinescanDirection)
    RECORD0(slotExportHistogramDirection)
    RECORD0(slotExportGraphImages)
    RECORD0(slotExportCombinedPalette)
    RECORD0(slotExportDirPalette)
    RECORD0(slotExportMagPalette)
    RECORD0(slotBrowseList)
    RECORD1(slotLineWidth, int)
    RECORD1(slotPanToggled, bool)
    RECORD0(slotNewGlassType)
    RECORD0(slotDeleteGlassType)
    RECORD0(signalObjectiveZoomChanged)
    RECORD0(slotClipboardDirPaletteClicked)
    RECORD0(slotClipboardDir)
    RECORD0(slotClipboardCPI)
    RECORD0(slotClipboardMag)
    RECORD0(slotClipboardInt)
    RECORD0(slotClipboardLinescanMagnitude)
    RECORD0(slotClipboardLinescanDirection)
    RECORD0(slotClipboardHistogramMagnitude)
    RECORD0(slotClipboardHistogramDirection)
#undef RECORD0
#undef RECORD1
};

// The slot names among the recorded calls, without their arguments: "slotSaveAll()" stays, "Save(1)" goes.
QStringList slotsReached(const QStringList &calls)
{
    static const QRegularExpression virtualFunction(
        QStringLiteral("^(Save|Load|ExportData|ExportGraphs|PullingPressingSelect)\\("));
    QStringList reached;
    for (const QString &call : calls) {
        if (!virtualFunction.match(call).hasMatch())
            reached << call.left(call.indexOf(QLatin1Char('(')));
    }
    return reached;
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

// Enables a control the form starts disabled and puts its state back afterwards.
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

bool insidePanel(const QWidget *w)
{
    for (const QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const DevicesWdgt *>(up) || qobject_cast<const CalibrationWdgt *>(up))
            return true;
    }
    return false;
}

} // namespace

class TestVindaloDlg : public QObject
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
            if (insidePanel(candidate))
                continue;
            if (found)
                return nullptr; // the form names each of its widgets once
            found = candidate;
        }
        return found;
    }

    QWidget *pageOf(QWidget *w) const
    {
        for (QWidget *page : {form->_tab_init, form->_tab_measure, form->_tab_result}) {
            if (page == w || page->isAncestorOf(w))
                return page;
        }
        return nullptr;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void screenshot_data();
    void screenshot();
    void windowProperties();
    void frame();
    void widgets_data();
    void widgets();
    void creationOrder_data();
    void creationOrder();
    void overlapsAsDesigned();
    void sizes_data();
    void sizes();
    void buttonSizes();
    void contentShowsWhole_data();
    void contentShowsWhole();
    void readOutTextsShowWhole();
    void texts_data();
    void texts();
    void comboItems_data();
    void comboItems();
    void languageChangeRefillsEveryList();
    void translatorChangeRerunsLanguageChange();
    void connectionTable();
    void slotTable();
    void forwardingSlots_data();
    void forwardingSlots();
    void thicknessFromImageStaysSilent();
    void spinBoxes();
    void toggleButtons();
    void tensileCompressiveChoiceWithoutButtonGroup();
    void accelerators_data();
    void accelerators();
    void mnemonicsMatchAccelerators_data();
    void mnemonicsMatchAccelerators();
    void focusChain();
};

void TestVindaloDlg::initTestCase()
{
    form = new RecordingForm;
    form->_tab->setCurrentWidget(form->_tab_result);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestVindaloDlg::cleanupTestCase()
{
    delete form;
}

void TestVindaloDlg::init()
{
    form->calls.clear();
}

void TestVindaloDlg::screenshot_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("file");
    QTest::newRow("init") << 0 << "vindalodlg_init.png";
    QTest::newRow("measure") << 1 << "vindalodlg_measure.png";
    QTest::newRow("result") << 2 << "vindalodlg_result.png";
}

// Saves each page as it first shows (run before any test changes a widget), for a look at the layout.
void TestVindaloDlg::screenshot()
{
    QFETCH(int, page);
    QFETCH(QString, file);
    ShownPage shownPage(form->_tab, form->_tab->widget(page));
    const QPixmap shot = form->grab();
    QCOMPARE(shot.size(), QSize(1280, 1024));
    QVERIFY(shot.save(file));
}

void TestVindaloDlg::windowProperties()
{
    VindaloDlg bare;
    QCOMPARE(bare.objectName(), QStringLiteral("VindaloDlg"));
    VindaloDlg named(nullptr, "portrait");
    QCOMPARE(named.objectName(), QStringLiteral("portrait"));

    // A fixed window: no resize changes it.
    QCOMPARE(bare.minimumSize(), QSize(1280, 1024));
    QCOMPARE(bare.maximumSize(), QSize(1280, 1024));
    QCOMPARE(bare.baseSize(), QSize(1280, 1024));
    QCOMPARE(bare.size(), QSize(1280, 1024));
    bare.resize(1400, 900);
    QCOMPARE(bare.size(), QSize(1280, 1024));

    QCOMPARE(bare.font().pointSize(), 16);
    QCOMPARE(bare.focusPolicy(), Qt::WheelFocus);
    QCOMPARE(bare.windowTitle(), QStringLiteral("Vindalo"));
    QVERIFY(bare.findChild<QStatusBar *>() != nullptr);
    QCOMPARE(bare.metaObject()->className(), "VindaloDlg");
    QCOMPARE(VindaloDlg::tr("Vindalo"), QStringLiteral("Vindalo"));

    const QPalette palette = bare.palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(palette.color(group, QPalette::Window), QColor(245, 132, 16));
        QCOMPARE(palette.color(group, QPalette::Button), QColor(Qt::white));
        QCOMPARE(palette.color(group, QPalette::Dark), QColor(127, 127, 127));
    }
    QCOMPARE(palette.color(QPalette::Active, QPalette::Link), QColor(Qt::black));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::LinkVisited), QColor(255, 0, 255));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::ButtonText), QColor(128, 128, 128));
}

void TestVindaloDlg::frame()
{
    QTabWidget *tab = form->_tab;
    QCOMPARE(tab->parentWidget(), form->centralWidget());
    QCOMPARE(tab->parentWidget()->objectName(), QStringLiteral("qt_central_widget"));
    QCOMPARE(tab->geometry(), QRect(10, 10, 1260, 980));
    QCOMPARE(tab->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(tab->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(tab->maximumSize(), QSize(1280, QWIDGETSIZE_MAX));
    QCOMPARE(tab->font().pointSize(), 16);
    QVERIFY(tab->font().bold());
    QCOMPARE(tab->tabPosition(), QTabWidget::North);
    QCOMPARE(tab->tabShape(), QTabWidget::Rounded);
    QVERIFY(tab->toolTip().isNull());
    // The whole page, from its top to the graphs' bottom, lies inside the tab widget's frame.
    QVERIFY(form->centralWidget()->rect().contains(tab->geometry()));
    QVERIFY(form->_tab_result->height() >= 930);

    QCOMPARE(tab->count(), 3);
    QWidget *const pages[] = {form->_tab_init, form->_tab_measure, form->_tab_result};
    const char *names[] = {"_tab_init", "_tab_measure", "_tab_result"};
    const char *labels[] = {"&Init", "&Measure", "&Result"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tab->widget(i), pages[i]);
        QCOMPARE(pages[i]->objectName(), QString::fromLatin1(names[i]));
        QCOMPARE(tab->tabText(i), QString::fromLatin1(labels[i]));
        // No page is disabled: the acquisition pages and their accelerators are in reach.
        QVERIFY(tab->isTabEnabled(i));
        tab->setCurrentIndex(i);
        QVERIFY(pages[i]->isVisible());
    }
}

void TestVindaloDlg::widgets_data()
{
    QTest::addColumn<QWidget *>("member");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("parentName");
    // Null for the widgets that a group box's layout places.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");

#define ROW(member, cls, parent, rect, size, bold)                                                                     \
    QTest::newRow(#member) << static_cast<QWidget *>(form->member) << QByteArray(cls) << QByteArray(parent) << rect    \
                           << size << bold
    const QRect inLayout;
    const bool normal = false;
    ROW(groupBox13, "QGroupBox", "_tab_init", QRect(10, 10, 682, 914), 10, normal);
    ROW(_image_live, "QLabel", "groupBox13", inLayout, 10, normal);
    ROW(groupBox4, "QGroupBox", "_tab_init", QRect(940, 370, 304, 350), 10, normal);
    ROW(_calibration, "CalibrationWdgt", "groupBox4", inLayout, 10, normal);
    ROW(_calibration_button, "QPushButton", "groupBox4", inLayout, 10, normal);
    ROW(groupBox3, "QGroupBox", "_tab_init", QRect(940, 10, 304, 350), 10, normal);
    ROW(_devices, "DevicesWdgt", "groupBox3", inLayout, 10, normal);
    ROW(_Test_button, "QPushButton", "groupBox3", inLayout, 10, normal);
    ROW(textLabel1_7, "QLabel", "_tab_init", QRect(940, 730, 310, 195), 16, true);

    ROW(groupBox25, "QGroupBox", "_tab_measure", QRect(320, 10, 302, 408), 11, normal);
    ROW(_image_magnitude, "QLabel", "groupBox25", inLayout, 11, normal);
    ROW(groupBox24, "QGroupBox", "_tab_measure", QRect(10, 10, 302, 408), 11, normal);
    ROW(_image_direction, "QLabel", "groupBox24", inLayout, 11, normal);
    ROW(groupBox26, "QGroupBox", "_tab_measure", QRect(10, 520, 302, 408), 11, normal);
    ROW(_image_directionerror, "QLabel", "groupBox26", inLayout, 11, normal);
    ROW(groupBox27, "QGroupBox", "_tab_measure", QRect(320, 520, 302, 408), 11, normal);
    ROW(_image_magnitudeerror, "QLabel", "groupBox27", inLayout, 11, normal);
    ROW(groupBox28, "QGroupBox", "_tab_measure", QRect(770, 10, 478, 645), 11, normal);
    ROW(_image_measure, "ResultDisplay", "groupBox28", inLayout, 10, normal);
    ROW(groupBox5, "QGroupBox", "_tab_measure", QRect(1010, 660, 240, 125), 10, normal);
    ROW(_measure_roi, "QCheckBox", "groupBox5", inLayout, 10, normal);
    ROW(line4_2, "QFrame", "groupBox5", inLayout, 10, normal);
    ROW(_set_alfabase, "QCheckBox", "groupBox5", inLayout, 10, normal);
    ROW(_pulling, "QRadioButton", "groupBox5", inLayout, 10, normal);
    ROW(_pressing, "QRadioButton", "groupBox5", inLayout, 10, normal);
    ROW(groupBox4_2, "QGroupBox", "_tab_measure", QRect(770, 660, 240, 270), 10, normal);
    ROW(_rebase_images, "QPushButton", "groupBox4_2", inLayout, 10, normal);
    ROW(_newbaseimages_status, "QLabel", "groupBox4_2", inLayout, 10, normal);
    ROW(_gettingimages_2, "QLabel", "groupBox4_2", inLayout, 10, normal);
    ROW(_gettingimages_status, "QLabel", "groupBox4_2", inLayout, 10, normal);
    ROW(_gettingimages, "QLabel", "groupBox4_2", inLayout, 10, normal);
    ROW(_calculation_status, "QLabel", "groupBox4_2", inLayout, 10, normal);
    ROW(_calculation, "QLabel", "groupBox4_2", inLayout, 10, normal);
    ROW(_display_status, "QLabel", "groupBox4_2", inLayout, 10, normal);
    ROW(_display, "QLabel", "groupBox4_2", inLayout, 10, normal);
    ROW(_start_measure_HQ, "QPushButton", "groupBox4_2", inLayout, 10, normal);
    ROW(_start_measure_fast, "QPushButton", "groupBox4_2", inLayout, 10, normal);
    ROW(_start_measure, "QPushButton", "groupBox4_2", inLayout, 10, normal);
    ROW(groupBox26_2, "QGroupBox", "_tab_measure", QRect(1010, 790, 240, 140), 10, normal);
    ROW(_button_live, "QPushButton", "groupBox26_2", inLayout, 10, normal);
    ROW(textLabel1_5, "QLabel", "groupBox26_2", inLayout, 10, normal);
    ROW(_shutter, "QSlider", "groupBox26_2", inLayout, 10, normal);
    ROW(groupBox4_3, "QGroupBox", "_tab_measure", QRect(630, 10, 136, 920), 10, normal);
    ROW(textLabel1_4, "QLabel", "groupBox4_3", inLayout, 10, normal);
    ROW(_max_percent, "QLabel", "groupBox4_3", inLayout, 10, true);
    ROW(frame3, "QFrame", "groupBox4_3", inLayout, 10, normal);
    ROW(_max_progress, "SmartFinder", "frame3", inLayout, 10, normal);
    ROW(textLabel1_4_2, "QLabel", "groupBox4_3", inLayout, 10, normal);
    ROW(_av_percent, "QLabel", "groupBox4_3", inLayout, 10, true);
    ROW(frame4, "QFrame", "groupBox4_3", inLayout, 10, normal);
    ROW(_av_progress, "SmartFinder", "frame4", inLayout, 10, normal);
    ROW(_reset_viewfinder, "QPushButton", "groupBox4_3", inLayout, 10, normal);
    ROW(textLabel1, "QLabel", "_tab_measure", QRect(18, 423, 108, 91), 16, true);

    ROW(groupBox17, "QGroupBox", "_tab_result", QRect(10, 70, 180, 57), 11, normal);
    ROW(_save_all, "QPushButton", "groupBox17", inLayout, 10, normal);
    ROW(_save_data, "QPushButton", "groupBox17", inLayout, 10, normal);
    ROW(_save_roi, "QPushButton", "groupBox17", inLayout, 10, normal);
    ROW(groupBox16, "QGroupBox", "_tab_result", QRect(10, 10, 180, 57), 11, normal);
    ROW(_load_all, "QPushButton", "groupBox16", inLayout, 10, normal);
    ROW(_load_data, "QPushButton", "groupBox16", inLayout, 10, normal);
    ROW(_load_roi, "QPushButton", "groupBox16", inLayout, 10, normal);
    ROW(groupBox14, "QGroupBox", "_tab_result", QRect(769, 10, 478, 645), 11, normal);
    ROW(result_magnified, "ResultDisplay", "groupBox14", inLayout, 11, normal);
    ROW(groupBox18, "QGroupBox", "_tab_result", QRect(10, 130, 180, 82), 11, normal);
    ROW(_keep_roi, "QCheckBox", "groupBox18", inLayout, 10, normal);
    ROW(_export_all, "QPushButton", "groupBox18", inLayout, 10, normal);
    ROW(pushButton35, "QPushButton", "groupBox18", inLayout, 11, normal);
    ROW(_export_graphs, "QPushButton", "groupBox18", inLayout, 10, normal);
    ROW(_export_data, "QPushButton", "groupBox18", inLayout, 10, normal);
    ROW(_export_screenshot, "QPushButton", "groupBox18", inLayout, 10, normal);
    ROW(groupBox16_2, "QGroupBox", "_tab_result", QRect(10, 220, 180, 57), 11, normal);
    ROW(button_zoom_original, "QPushButton", "groupBox16_2", inLayout, 11, normal);
    ROW(button_zoom_in, "QPushButton", "groupBox16_2", inLayout, 11, normal);
    ROW(button_zoom_out, "QPushButton", "groupBox16_2", inLayout, 11, normal);
    ROW(button_grid, "QPushButton", "groupBox16_2", inLayout, 11, normal);
    ROW(panButton, "QPushButton", "groupBox16_2", inLayout, 11, normal);
    ROW(groupBox19_2, "QGroupBox", "_tab_result", QRect(10, 330, 180, 47), 11, normal);
    ROW(_measure_datetime_label, "QLabel", "groupBox19_2", inLayout, 10, normal);
    ROW(_result1, "QComboBox", "_tab_result", QRect(10, 680, 190, 24), 10, normal);
    ROW(_result2, "QComboBox", "_tab_result", QRect(10, 710, 190, 24), 10, normal);
    ROW(_result4, "QComboBox", "_tab_result", QRect(10, 740, 190, 24), 10, normal);
    ROW(groupBox18_2, "QGroupBox", "_tab_result", QRect(10, 630, 180, 57), 11, normal);
    ROW(statusIconLabel, "QLabel", "groupBox18_2", inLayout, 11, normal);
    ROW(statusLabel, "QLabel", "groupBox18_2", inLayout, 11, normal);
    ROW(groupBox28_2, "QGroupBox", "_tab_result", QRect(10, 690, 180, 97), 11, normal);
    ROW(listFilename, "QLineEdit", "groupBox28_2", inLayout, 11, normal);
    ROW(pushButton39, "QPushButton", "groupBox28_2", inLayout, 11, normal);
    ROW(textLabel1_2, "QLabel", "groupBox28_2", inLayout, 11, normal);
    ROW(noteEditor, "QLineEdit", "groupBox28_2", inLayout, 11, normal);
    ROW(logoLabel, "QLabel", "_tab_result", QRect(20, 790, 166, 140), 16, true);
    ROW(groupBox20_2, "QGroupBox", "_tab_result", QRect(10, 380, 180, 243), 11, normal);
    ROW(textLabel1_4_3_3_2, "QLabel", "groupBox20_2", inLayout, 10, normal);
    ROW(_intensity_cutoff, "QSpinBox", "groupBox20_2", inLayout, 10, normal);
    ROW(textLabel1_4_3_3_2_3, "QLabel", "groupBox20_2", inLayout, 10, normal);
    ROW(_magnitude_cutoff, "QSpinBox", "groupBox20_2", inLayout, 10, normal);
    ROW(textLabel1_4_3_3_2_2, "QLabel", "groupBox20_2", inLayout, 10, normal);
    ROW(thickness_spinbox, "FloatSpinBox", "groupBox20_2", inLayout, 10, normal);
    ROW(_object_type, "QComboBox", "groupBox20_2", inLayout, 10, normal);
    ROW(pushButton41_2, "QPushButton", "groupBox20_2", inLayout, 11, normal);
    ROW(pushButton44, "QPushButton", "groupBox20_2", inLayout, 11, normal);
    ROW(textLabel1_4_3_3_2_2_2, "QLabel", "groupBox20_2", inLayout, 10, normal);
    ROW(_tickness_from_image, "QCheckBox", "groupBox20_2", inLayout, 10, normal);
    ROW(textLabel2, "QLabel", "groupBox20_2", inLayout, 11, normal);
    ROW(lineAvgSpinner, "QSpinBox", "groupBox20_2", inLayout, 10, normal);
    ROW(textLabel1_3, "QLabel", "groupBox20_2", inLayout, 11, normal);
    ROW(zoomSpinBox, "FloatSpinBox", "groupBox20_2", inLayout, 10, normal);

    ROW(groupBox17_2, "QGroupBox", "_tab_result", QRect(10, 280, 180, 49), 11, normal);
    ROW(_name, "QLabel", "groupBox17_2", inLayout, 10, normal);
    ROW(directionBox, "ReadoutGroupBox", "_tab_result", QRect(200, 10, 301, 331), 11, normal);
    ROW(_reference_mode, "QComboBox", "directionBox", inLayout, 10, normal);
    ROW(_result_direction, "ResultDisplay", "directionBox", inLayout, 10, normal);
    ROW(palette1Button, "QPushButton", "directionBox", inLayout, 11, normal);
    ROW(_export_dir, "QPushButton", "directionBox", inLayout, 10, normal);
    ROW(pushButton46, "QPushButton", "directionBox", inLayout, 11, normal);
    ROW(pushButton43, "QPushButton", "directionBox", inLayout, 11, normal);
    ROW(_dir_palette, "QLabel", "directionBox", inLayout, 11, normal);
    ROW(groupBox13_2, "QGroupBox", "_tab_result", QRect(200, 350, 301, 305), 11, normal);
    ROW(_result_user, "ResultDisplay", "groupBox13_2", inLayout, 10, normal);
    ROW(palette4Button, "QPushButton", "groupBox13_2", inLayout, 11, normal);
    ROW(_export_CPI, "QPushButton", "groupBox13_2", inLayout, 10, normal);
    ROW(pushButton41, "QPushButton", "groupBox13_2", inLayout, 11, normal);
    ROW(pushButton44_2, "QPushButton", "groupBox13_2", inLayout, 11, normal);
    ROW(_combined_palette, "QLabel", "groupBox13_2", inLayout, 11, normal);
    ROW(magnitudeBox, "ReadoutGroupBox", "_tab_result", QRect(510, 10, 256, 331), 11, normal);
    ROW(_display_mode, "QComboBox", "magnitudeBox", inLayout, 10, normal);
    ROW(_result_magnitude, "ResultDisplay", "magnitudeBox", inLayout, 10, normal);
    ROW(palette2Button, "QPushButton", "magnitudeBox", inLayout, 11, normal);
    ROW(_export_mag, "QPushButton", "magnitudeBox", inLayout, 10, normal);
    ROW(pushButton48, "QPushButton", "magnitudeBox", inLayout, 11, normal);
    ROW(pushButton45, "QPushButton", "magnitudeBox", inLayout, 11, normal);
    ROW(groupBox15, "QGroupBox", "_tab_result", QRect(200, 660, 1050, 270), 11, normal);
    ROW(_linescan_magnitude, "GraphDisplay", "groupBox15", inLayout, 10, normal);
    ROW(export_linescan_magnitude, "QPushButton", "groupBox15", inLayout, 11, normal);
    ROW(pushButton47, "QPushButton", "groupBox15", inLayout, 11, normal);
    ROW(_histogram_magnitude, "GraphDisplay", "groupBox15", inLayout, 10, normal);
    ROW(export_histogram_magnitude, "QPushButton", "groupBox15", inLayout, 11, normal);
    ROW(pushButton49, "QPushButton", "groupBox15", inLayout, 11, normal);
    ROW(_linescan_direction, "GraphDisplay", "groupBox15", inLayout, 10, normal);
    ROW(export_linescan_direction, "QPushButton", "groupBox15", inLayout, 11, normal);
    ROW(pushButton48_2, "QPushButton", "groupBox15", inLayout, 11, normal);
    ROW(_histogram_direction, "GraphDisplay", "groupBox15", inLayout, 10, normal);
    ROW(export_histogram_direction, "QPushButton", "groupBox15", inLayout, 11, normal);
    ROW(pushButton50, "QPushButton", "groupBox15", inLayout, 11, normal);
    ROW(intensityBox, "ReadoutGroupBox", "_tab_result", QRect(510, 350, 256, 305), 11, normal);
    ROW(_result_intensity, "ResultDisplay", "intensityBox", inLayout, 10, normal);
    ROW(palette3Button, "QPushButton", "intensityBox", inLayout, 11, normal);
    ROW(_export_int, "QPushButton", "intensityBox", inLayout, 10, normal);
    ROW(pushButton46_2, "QPushButton", "intensityBox", inLayout, 11, normal);
    ROW(_result3, "QComboBox", "_tab_result", QRect(10, 650, 190, 24), 10, normal);
#undef ROW
}

void TestVindaloDlg::widgets()
{
    QFETCH(QWidget *, member);
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, parentName);
    QFETCH(QRect, geometry);
    QFETCH(int, pointSize);
    QFETCH(bool, bold);

    QVERIFY(member != nullptr);
    QCOMPARE(member->objectName().toLatin1(), QByteArray(QTest::currentDataTag()));
    QCOMPARE(QByteArray(member->metaObject()->className()), className);
    QCOMPARE(member->parentWidget()->objectName().toLatin1(), parentName);
    QCOMPARE(widget(QTest::currentDataTag()), member);
    QVERIFY(member->isVisibleTo(pageOf(member)));
    if (!geometry.isNull())
        QCOMPARE(member->geometry(), geometry);
    QCOMPARE(member->font().pointSize(), pointSize);
    QCOMPARE(member->font().bold(), bold);
}

void TestVindaloDlg::creationOrder_data()
{
    QTest::addColumn<QWidget *>("parent");
    QTest::addColumn<QStringList>("children");
    // Logo labels last on their pages; the calibration box before the device box.
    QTest::newRow("_tab_init") << form->_tab_init
                               << QStringList{"groupBox13", "groupBox4", "groupBox3", "textLabel1_7"};
    QTest::newRow("_tab_measure") << form->_tab_measure
                                  << QStringList{"groupBox25",  "groupBox24", "groupBox26",  "groupBox27",
                                                 "groupBox28",  "groupBox5",  "groupBox4_2", "groupBox26_2",
                                                 "groupBox4_3", "textLabel1"};
    QTest::newRow("_tab_result") << form->_tab_result
                                 << QStringList{"groupBox17",   "groupBox16",   "groupBox14",   "groupBox18",
                                                "groupBox16_2", "groupBox19_2", "_result1",     "_result2",
                                                "_result4",     "groupBox18_2", "groupBox28_2", "logoLabel",
                                                "groupBox20_2", "groupBox17_2", "directionBox", "groupBox13_2",
                                                "magnitudeBox", "groupBox15",   "intensityBox", "_result3"};
    QTest::newRow("groupBox5") << static_cast<QWidget *>(form->groupBox5)
                               << QStringList{"_measure_roi", "line4_2", "_set_alfabase", "_pulling", "_pressing"};
    QTest::newRow("groupBox20_2") << static_cast<QWidget *>(form->groupBox20_2)
                                  << QStringList{
                                         "textLabel1_4_3_3_2",     "_intensity_cutoff",    "textLabel1_4_3_3_2_3",
                                         "_magnitude_cutoff",      "textLabel1_4_3_3_2_2", "thickness_spinbox",
                                         "_object_type",           "pushButton41_2",       "pushButton44",
                                         "textLabel1_4_3_3_2_2_2", "_tickness_from_image", "textLabel2",
                                         "lineAvgSpinner",         "textLabel1_3",         "zoomSpinBox"};
    // Magnitude row first, each graph followed by its export and copy buttons.
    QTest::newRow("groupBox15") << static_cast<QWidget *>(form->groupBox15)
                                << QStringList{"_linescan_magnitude",  "export_linescan_magnitude",  "pushButton47",
                                               "_histogram_magnitude", "export_histogram_magnitude", "pushButton49",
                                               "_linescan_direction",  "export_linescan_direction",  "pushButton48_2",
                                               "_histogram_direction", "export_histogram_direction", "pushButton50"};
}

// Creation order is the order the widgets lie on top of each other and the keyboard focus takes through them,
// apart from the widgets of the form's own tab chain.
void TestVindaloDlg::creationOrder()
{
    QFETCH(QWidget *, parent);
    QFETCH(QStringList, children);
    QStringList order;
    for (QObject *child : parent->children()) {
        if (child->isWidgetType())
            order << child->objectName();
    }
    QCOMPARE(order, children);
}

// The palette choices lie where the Status and List boxes are; what was created later lies on top.
void TestVindaloDlg::overlapsAsDesigned()
{
    QWidget *page = form->_tab_result;
    QVERIFY(form->groupBox18_2->geometry().intersects(form->_result3->geometry()));
    QWidget *overStatus = page->childAt(form->_result3->geometry().center());
    QVERIFY(overStatus == form->_result3 || form->_result3->isAncestorOf(overStatus));
    const QPoint underList = form->_result2->geometry().center();
    QVERIFY(form->groupBox28_2->geometry().contains(underList));
    QWidget *overList = page->childAt(underList);
    QVERIFY(overList == form->groupBox28_2 || form->groupBox28_2->isAncestorOf(overList));
}

void TestVindaloDlg::sizes_data()
{
    QTest::addColumn<QWidget *>("member");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");

    const int any = QWIDGETSIZE_MAX;
#define ROW(member, minW, minH, maxW, maxH)                                                                            \
    QTest::newRow(#member) << static_cast<QWidget *>(form->member) << QSize(minW, minH) << QSize(maxW, maxH)
    // The upright images.
    ROW(_image_live, 660, 880, 660, 880);
    ROW(_image_magnitude, 280, 373, any, any);
    ROW(_image_direction, 280, 373, any, any);
    ROW(_image_directionerror, 280, 373, any, any);
    ROW(_image_magnitudeerror, 280, 373, any, any);
    ROW(_image_measure, 456, 610, any, any);
    ROW(result_magnified, 456, 610, 456, 610);
    ROW(_result_direction, 200, 267, 200, any);
    ROW(_result_user, 200, 267, any, any);
    ROW(_result_magnitude, 200, 267, any, any);
    ROW(_result_intensity, 200, 267, any, any);
    ROW(_dir_palette, 73, 73, 73, 73);
    ROW(_combined_palette, 73, 73, 73, 73);
    ROW(_linescan_magnitude, 100, 50, any, any);
    ROW(_histogram_magnitude, 100, 50, any, any);
    ROW(_linescan_direction, 100, 50, any, any);
    ROW(_histogram_direction, 100, 50, any, any);
    ROW(_reference_mode, 200, 24, any, any);
    ROW(_display_mode, 198, 24, any, any);
    ROW(_name, 120, 22, any, any);
    ROW(statusIconLabel, 20, 20, 20, 20);
    ROW(statusLabel, 0, 20, any, 20);
    ROW(textLabel1_4_3_3_2, 68, 0, 71, 20);
    ROW(textLabel1_4_3_3_2_3, 81, 0, 81, 20);
    ROW(textLabel1_4_3_3_2_2, 0, 0, 23222, 20);
    ROW(textLabel1_4_3_3_2_2_2, 0, 20, 108, 20);
    ROW(_object_type, 0, 24, 200, any);
    ROW(_intensity_cutoff, 38, 0, 70, any);
    ROW(_magnitude_cutoff, 38, 0, 70, any);
    ROW(thickness_spinbox, 38, 0, 70, any);
    ROW(zoomSpinBox, 38, 0, any, any);
    ROW(lineAvgSpinner, 38, 0, any, any);
    // The Measure page's percentages: no designed minimum, only the room to keep the two numbers apart.
    ROW(_max_percent, 0, 0, 80, any);
    ROW(_av_percent, 0, 0, 80, any);
    ROW(_max_progress, 0, 700, 80, any);
    ROW(_av_progress, 0, 700, 80, any);
#undef ROW
}

// Sizes where the portrait layout differs from the landscape one.
void TestVindaloDlg::sizes()
{
    QFETCH(QWidget *, member);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    const QSize size = member->size();
    const QString shownSize = QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
    QVERIFY2(size.width() >= minimum.width() && size.height() >= minimum.height(), qPrintable(shownSize));
    QVERIFY2(size.width() <= maximum.width() && size.height() <= maximum.height(), qPrintable(shownSize));
}

// The blank buttons of the Result page: none wider than an icon button, except the three the layout gives no
// limit; the copy buttons at least an icon button high, the graph export buttons at least 20 wide.
void TestVindaloDlg::buttonSizes()
{
    const auto buttons = form->_tab_result->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 42);
    const QList<QPushButton *> unlimited{form->pushButton39, form->pushButton41_2, form->pushButton44};
    for (const QPushButton *button : buttons) {
        const QByteArray name = button->objectName().toLatin1();
        QVERIFY2(button->text().isEmpty(), name);
        QVERIFY2(button->icon().isNull(), name);
        if (!unlimited.contains(button))
            QVERIFY2(button->width() <= 27 && button->maximumWidth() == 27, name);
        // Room for the 16-pixel picture a derived window puts on it, inside the style's frame and margin.
        QVERIFY2(button->width() >= 24 && button->height() >= 24, name);
    }
    for (QPushButton *copy : {form->pushButton43, form->pushButton44_2, form->pushButton45, form->pushButton46_2,
                              form->pushButton47, form->pushButton48_2, form->pushButton49, form->pushButton50})
        QVERIFY2(copy->height() >= 27, qPrintable(copy->objectName()));
    for (QPushButton *graphExport : {form->export_linescan_magnitude, form->export_histogram_magnitude,
                                     form->export_linescan_direction, form->export_histogram_direction}) {
        QVERIFY2(graphExport->width() >= 20, qPrintable(graphExport->objectName()));
        QCOMPARE(graphExport->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
}

void TestVindaloDlg::contentShowsWhole_data()
{
    QTest::addColumn<QWidget *>("page");
    QTest::newRow("_tab_init") << form->_tab_init;
    QTest::newRow("_tab_measure") << form->_tab_measure;
    QTest::newRow("_tab_result") << form->_tab_result;
}

// Under today's style and fonts every widget of the page gets at least the room its content asks for, inside its
// parent's frame, and every list is as wide as its longest item: no text, button or image is cut.
void TestVindaloDlg::contentShowsWhole()
{
    QFETCH(QWidget *, page);
    ShownPage shownPage(form->_tab, page);
    QCoreApplication::processEvents();
    int checked = 0;
    // The palette choices lie at their fixed places, 190 pixels wide; their open lists show every item whole.
    const QList<QWidget *> paletteChoices{form->_result1, form->_result2, form->_result3, form->_result4};
    for (QWidget *w : page->findChildren<QWidget *>()) {
        // A spin box is checked as a whole, not by the editor inside it.
        if (!w->isVisibleTo(page) || insidePanel(w) || paletteChoices.contains(w) ||
            paletteChoices.contains(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue;
        const QByteArray name = w->objectName().toLatin1();
        QVERIFY2(w->parentWidget()->contentsRect().contains(w->geometry()), name);
        if (auto *box = qobject_cast<QGroupBox *>(w)) {
            // Its content is checked through its children; the style's own minimum adds padding around the title
            // that it does not draw.
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) < box->width(), name);
            continue;
        }
        // A blank icon button asks for the width of "XXXX"; it is held at 27 pixels for its 16-pixel picture.
        const bool iconButton = qobject_cast<QPushButton *>(w) && w->maximumWidth() == 27;
        const QSize need = w->minimumSizeHint();
        if (need.isValid() && !iconButton)
            QVERIFY2(w->width() >= need.width() && w->height() >= need.height(), name);
        if (qobject_cast<QLabel *>(w) && !static_cast<QLabel *>(w)->text().isEmpty())
            QVERIFY2(w->height() >= w->fontMetrics().height(), name);
        if (auto *combo = qobject_cast<QComboBox *>(w))
            QVERIFY2(combo->width() >= combo->sizeHint().width(), name);
        ++checked;
    }
    QVERIFY(checked >= 5);
}

// The read-outs the window writes into the left column later: a date, a measurement name, a status.
void TestVindaloDlg::readOutTextsShowWhole()
{
    const struct {
        QLabel *label;
        QString text;
    } cases[] = {
        {form->_measure_datetime_label, QStringLiteral("0000-00-00 00:00:00")},
        {form->_name, QStringLiteral("bottle 12")},
        {form->statusLabel, QStringLiteral("Measuring")},
    };
    for (const auto &c : cases) {
        const QString before = c.label->text();
        c.label->setText(c.text);
        QCoreApplication::processEvents();
        const QSize need = c.label->fontMetrics().size(0, c.text);
        const QRect shownAt = c.label->geometry();
        const QRect room = c.label->parentWidget()->contentsRect();
        c.label->setText(before);
        QVERIFY2(shownAt.width() >= need.width() && shownAt.height() >= need.height(),
                 qPrintable(c.label->objectName()));
        QVERIFY(room.contains(shownAt));
    }
}

void TestVindaloDlg::texts_data()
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
    row("groupBox13", "title", "Live Image");
    row("groupBox4", "title", "Calibration");
    button("_calibration_button", "Reca&librate", "Press to calibrate the system again", "Alt+L");
    row("groupBox3", "title", "Devices");
    // The device check's button carries the calibration button's tooltip in this layout.
    button("_Test_button", "&Test again ", "Press to calibrate the system again", "Alt+T");
    row("textLabel1_7", "text", "");
    row("textLabel1_7", "toolTip", "Vindalo");

    row("groupBox25", "title", "Magnitude");
    row("groupBox24", "title", "Direction");
    row("groupBox26", "title", "Direction Error");
    row("groupBox27", "title", "Magnitude Error");
    row("groupBox28", "title", "Current Image");
    row("groupBox5", "title", "Settings");
    // Only the two logo labels and the two Init buttons of these pages have tooltips.
    button("_measure_roi", "Measure only &ROI", "", "Alt+R");
    button("_set_alfabase", "Respect to &line", "", "Alt+L");
    button("_pulling", "&tensile", "", "Alt+T");
    button("_pressing", "&compressive", "", "Alt+C");
    row("groupBox4_2", "title", "Measurement");
    button("_rebase_images", "Ne&w Base Images", "", "Alt+W");
    row("_gettingimages_2", "text", "Base Images");
    row("_gettingimages", "text", "Gathering Images");
    row("_calculation", "text", "Calculating");
    row("_display", "text", "Updating Results");
    row("_display_status", "text", "");
    button("_start_measure_HQ", "High &Quality Measure", "", "Alt+Q");
    button("_start_measure_fast", "Fast Measure", "", "");
    button("_start_measure", "Standard Measure", "", "");
    row("groupBox26_2", "title", "Viewfinder");
    button("_button_live", "START &Viewfinder", "", "Alt+V");
    row("textLabel1_5", "text", "Shutter:");
    row("_shutter", "toolTip", "");
    row("groupBox4_3", "title", "Stress viewfinder");
    row("textLabel1_4", "text", "Max");
    row("_max_percent", "text", "<p align=\"center\">100%</p>");
    row("textLabel1_4_2", "text", "Avg");
    row("_av_percent", "text", "<p align=\"center\">100%</p>");
    button("_reset_viewfinder", "Reset", "", "");
    row("textLabel1", "text", "");
    row("textLabel1", "toolTip", "Vindalo");

    row("groupBox17", "title", "Save");
    button("_save_all", "", "Save All (Ctrl+Shift+S)", "Ctrl+Shift+S");
    iconButton("_save_data", "Save Images");
    iconButton("_save_roi", "Save ROI");
    row("groupBox16", "title", "Load");
    iconButton("_load_all", "Load");
    iconButton("_load_data", "Load Images");
    iconButton("_load_roi", "Load ROI");
    row("groupBox14", "title", "Magnified View");
    row("groupBox18", "title", "Export");
    button("_keep_roi", "Keep ROI (as &jpg)", "", "Alt+J");
    iconButton("_export_all", "Export All");
    iconButton("pushButton35", "Export Graphs");
    iconButton("_export_graphs", "Export Graph Images");
    iconButton("_export_data", "Export Images");
    iconButton("_export_screenshot", "Export Screen");
    row("groupBox16_2", "title", "Zoom");
    iconButton("button_zoom_original", "Zoom Original");
    iconButton("button_zoom_in", "Zoom In");
    iconButton("button_zoom_out", "Zoom Out");
    iconButton("button_grid", "Toggle Grid");
    iconButton("panButton", "Pan Image");
    row("groupBox19_2", "title", "Date && time");
    row("_measure_datetime_label", "text", "");
    row("groupBox18_2", "title", "Status");
    row("statusIconLabel", "text", "");
    row("statusLabel", "text", "Status");
    row("statusLabel", "toolTip", "Status");
    row("groupBox28_2", "title", "List");
    row("listFilename", "text", "");
    iconButton("pushButton39", "Browse");
    row("textLabel1_2", "text", "Note");
    row("logoLabel", "text", "");
    row("logoLabel", "toolTip", "Vindalo");
    row("groupBox20_2", "title", "Parameters");
    row("textLabel1_4_3_3_2", "text", "Int. cutoff");
    row("textLabel1_4_3_3_2_3", "text", "Mag. cutoff");
    row("textLabel1_4_3_3_2_2", "text", "Thickness");
    row("_object_type", "toolTip", "Measured object type");
    iconButton("pushButton41_2", "Add Glass Type");
    iconButton("pushButton44", "Delete Glass Type");
    row("textLabel1_4_3_3_2_2_2", "text", "From image");
    button("_tickness_from_image", "", "", "");
    row("textLabel2", "text", "Line avg");
    row("textLabel1_3", "text", "Zoom");

    row("groupBox17_2", "title", "Name");
    row("_name", "text", "unnamed");
    row("directionBox", "title", "Direction");
    row("_reference_mode", "toolTip", "Reference mode");
    iconButton("palette1Button", "Palette");
    iconButton("_export_dir", "Export Image");
    iconButton("pushButton46", "Export Palette");
    iconButton("pushButton43", "Copy To Clipboard");
    row("_dir_palette", "text", "");
    row("_dir_palette", "toolTip", "Direction Palette");
    row("groupBox13_2", "title", "Combined");
    iconButton("palette4Button", "Palette");
    iconButton("_export_CPI", "Export Image");
    iconButton("pushButton41", "Export Palette");
    iconButton("pushButton44_2", "Copy To Clipboard");
    row("_combined_palette", "text", "");
    row("_combined_palette", "toolTip", "Combined Palette");
    row("magnitudeBox", "title", "Magnitude");
    row("_display_mode", "toolTip", "Magnitude display mode");
    iconButton("palette2Button", "Palette");
    iconButton("_export_mag", "Export Image");
    iconButton("pushButton48", "Export Palette");
    iconButton("pushButton45", "Copy To Clipboard");
    row("groupBox15", "title", "Graphs");
    iconButton("export_linescan_magnitude", "Export");
    iconButton("pushButton47", "Copy To Clipboard");
    iconButton("export_histogram_magnitude", "Export");
    iconButton("pushButton49", "Copy To Clipboard");
    iconButton("export_linescan_direction", "Export");
    iconButton("pushButton48_2", "Copy To Clipboard");
    iconButton("export_histogram_direction", "Export");
    iconButton("pushButton50", "Copy To Clipboard");
    row("intensityBox", "title", "Intensity");
    iconButton("palette3Button", "Palette");
    iconButton("_export_int", "Export Image");
    iconButton("pushButton46_2", "Copy To Clipboard");
    row("_result3", "toolTip", "");
}

void TestVindaloDlg::texts()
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
    // No widget of the form shows What's This help.
    QVERIFY(w->whatsThis().isEmpty());
}

void TestVindaloDlg::comboItems_data()
{
    QTest::addColumn<QComboBox *>("combo");
    QTest::addColumn<QStringList>("items");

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
    // Item index = reference mode code.
    QTest::newRow("_reference_mode") << form->_reference_mode
                                     << QStringList{"Vertical plus - horizontal minus",
                                                    "Vertical minus - horizontal plus", "Respect to vertical",
                                                    "Respect to horizontal"};
    // Item index = magnitude unit code.
    QTest::newRow("_display_mode") << form->_display_mode << QStringList{"Stress (MPa)",
                                                                         "Birefringent in nm",
                                                                         "Biefringent as wavelenght",
                                                                         "Rotation angle in degrees",
                                                                         "Phase shift in degrees",
                                                                         "Phase shift in radians",
                                                                         "Birefringent in natural units",
                                                                         "Stress (PSI)"};
    QTest::newRow("_result3") << form->_result3
                              << QStringList{"intensity normal", "intensity overexposure", "intensity bright 1",
                                             "intensity bright 2"};
}

void TestVindaloDlg::comboItems()
{
    QFETCH(QComboBox *, combo);
    QFETCH(QStringList, items);
    QVERIFY(!combo->isEditable());
    QVERIFY(combo->isEnabled());
    QStringList shownItems;
    for (int i = 0; i < combo->count(); ++i)
        shownItems << combo->itemText(i);
    QCOMPARE(shownItems, items);
    QCOMPARE(combo->currentIndex(), 0);
}

// Re-translation drops whatever a derived window put into the lists and starts each at item 0, silently.
void TestVindaloDlg::languageChangeRefillsEveryList()
{
    const auto combos = form->_tab_result->findChildren<QComboBox *>();
    QCOMPARE(combos.size(), 7);
    QMap<QComboBox *, QStringList> before;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QComboBox *combo : combos) {
        for (int i = 0; i < combo->count(); ++i)
            before[combo] << combo->itemText(i);
        combo->addItems({"added 1", "added 2"});
        combo->setCurrentIndex(combo->count() - 1);
        spies.push_back(std::make_unique<QSignalSpy>(combo, &QComboBox::activated));
    }
    form->listFilename->setText("list.mdt");
    form->_name->setText("bottle 12");

    form->languageChange();

    for (QComboBox *combo : combos) {
        QStringList after;
        for (int i = 0; i < combo->count(); ++i)
            after << combo->itemText(i);
        QCOMPARE(after, before[combo]);
        QCOMPARE(combo->currentIndex(), 0);
    }
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
    QCOMPARE(form->listFilename->text(), QString());
    QCOMPARE(form->_name->text(), QStringLiteral("unnamed"));
    QVERIFY(form->calls.isEmpty());
}

void TestVindaloDlg::translatorChangeRerunsLanguageChange()
{
    form->_av_percent->setText("<p align=\"center\">57%</p>");
    form->_reference_mode->setCurrentIndex(3);
    form->setWindowTitle("changed");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(form, &change);
    QCOMPARE(form->_av_percent->text(), QStringLiteral("<p align=\"center\">100%</p>"));
    QCOMPARE(form->_reference_mode->currentIndex(), 0);
    QCOMPARE(form->windowTitle(), QStringLiteral("Vindalo"));
    QCOMPARE(form->_tab->tabText(0), QStringLiteral("&Init"));
}

// Every signal a control could report through, emitted once on every control of the form, reaches exactly the
// slots of this table: the landscape form's 61 connections and the thickness-from-image check box.
void TestVindaloDlg::connectionTable()
{
    const QStringList interaction{"clicked(bool)",
                                  "toggled(bool)",
                                  "pressed()",
                                  "released()",
                                  "activated(int)",
                                  "textActivated(QString)",
                                  "currentIndexChanged(int)",
                                  "currentTextChanged(QString)",
                                  "highlighted(int)",
                                  "valueChanged(int)",
                                  "textChanged(QString)",
                                  "textEdited(QString)",
                                  "editingFinished()",
                                  "returnPressed()",
                                  "sliderMoved(int)"};
    QStringList table;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                             qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractSlider *>(w) ||
                             qobject_cast<QLineEdit *>(w);
        // The controls on the pages; panels connect their own, spin boxes their inner editors.
        if (!control || !pageOf(w) || insidePanel(w) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue;
        const QMetaObject *meta = w->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod signal = meta->method(i);
            const QString signature = QString::fromLatin1(signal.methodSignature());
            if (signal.methodType() != QMetaMethod::Signal || (signal.attributes() & QMetaMethod::Cloned) ||
                !interaction.contains(signature))
                continue;
            form->calls.clear();
            bool emitted = false;
            if (signature.endsWith(QLatin1String("(bool)")))
                emitted = signal.invoke(w, Qt::DirectConnection, Q_ARG(bool, false));
            else if (signature.endsWith(QLatin1String("(int)")))
                emitted = signal.invoke(w, Qt::DirectConnection, Q_ARG(int, 1));
            else if (signature.endsWith(QLatin1String("(QString)")))
                emitted = signal.invoke(w, Qt::DirectConnection, Q_ARG(QString, QStringLiteral("x")));
            else
                emitted = signal.invoke(w, Qt::DirectConnection);
            QVERIFY2(emitted, qPrintable(signature));
            for (const QString &slot : slotsReached(form->calls))
                table << QStringLiteral("%1 %2 %3").arg(w->objectName(), signature, slot);
        }
    }
    table.sort();

    QStringList expected{
        "_Test_button clicked(bool) slotStart",
        "_calibration_button clicked(bool) slotStartCalibration",
        "_pressing toggled(bool) slotPressing",
        "_pulling toggled(bool) slotPulling",
        "_start_measure clicked(bool) slotStartMeasurement",
        "_start_measure_fast clicked(bool) slotStartMeasurementFast",
        "_start_measure_HQ clicked(bool) slotStartMeasurementHQ",
        "_rebase_images clicked(bool) slotNewBaseImages",
        "_button_live clicked(bool) slotLiveImage",
        "_result4 textActivated(QString) slotResult4Changed",
        "_object_type activated(int) slotObjectType",
        "_magnitude_cutoff valueChanged(int) slotMagnitudeCutoff",
        "_intensity_cutoff valueChanged(int) slotIntensityCutoff",
        "_tickness_from_image clicked(bool) slotTicknessFromImage",
        "_result2 activated(int) slotResult2Changed",
        "_result1 activated(int) slotResult1Changed",
        "_export_all clicked(bool) slotExportAll",
        "_export_data clicked(bool) slotExportData",
        "_export_screenshot clicked(bool) slotExportScreen",
        "_load_roi clicked(bool) slotLoadRoi",
        "_load_all clicked(bool) slotLoadAll",
        "_save_roi clicked(bool) slotSaveRoi",
        "_load_data clicked(bool) slotLoadData",
        "_save_all clicked(bool) slotSaveAll",
        "_save_data clicked(bool) slotSaveData",
        "pushButton35 clicked(bool) slotExportGraphs",
        "_export_graphs clicked(bool) slotExportGraphImages",
        "button_grid clicked(bool) button_grid_clicked",
        "button_zoom_out clicked(bool) button_zoom_out_clicked",
        "button_zoom_in clicked(bool) button_zoom_in_clicked",
        "button_zoom_original clicked(bool) button_zoom_original_clicked",
        "pushButton39 clicked(bool) slotBrowseList",
        "lineAvgSpinner valueChanged(int) slotLineWidth",
        "panButton toggled(bool) slotPanToggled",
        "pushButton41_2 clicked(bool) slotNewGlassType",
        "pushButton44 clicked(bool) slotDeleteGlassType",
        "_result3 activated(int) slotResult3Changed",
        "_display_mode activated(int) slotDisplayMode",
        "_reference_mode activated(int) slotReferenceMode",
        "_export_dir clicked(bool) slotExportDir",
        "_export_int clicked(bool) slotExportInt",
        "_export_CPI clicked(bool) slotExportCPI",
        "_export_mag clicked(bool) slotExportMag",
        "palette1Button clicked(bool) palette1Button_clicked",
        "palette2Button clicked(bool) palette2Button_clicked",
        "palette4Button clicked(bool) palette4Button_clicked",
        "palette3Button clicked(bool) palette3Button_clicked",
        "export_linescan_magnitude clicked(bool) slotExportLinescanMagnitude",
        "export_histogram_magnitude clicked(bool) slotExportHistogramMagnitude",
        "export_linescan_direction clicked(bool) slotExportLinescanDirection",
        "export_histogram_direction clicked(bool) slotExportHistogramDirection",
        "pushButton41 clicked(bool) slotExportCombinedPalette",
        "pushButton46 clicked(bool) slotExportDirPalette",
        "pushButton48 clicked(bool) slotExportMagPalette",
        "pushButton43 clicked(bool) slotClipboardDir",
        "pushButton44_2 clicked(bool) slotClipboardCPI",
        "pushButton45 clicked(bool) slotClipboardMag",
        "pushButton46_2 clicked(bool) slotClipboardInt",
        "pushButton47 clicked(bool) slotClipboardLinescanMagnitude",
        "pushButton48_2 clicked(bool) slotClipboardLinescanDirection",
        "pushButton49 clicked(bool) slotClipboardHistogramMagnitude",
        "pushButton50 clicked(bool) slotClipboardHistogramDirection",
    };
    QCOMPARE(expected.size(), 62);
    expected.sort();
    QCOMPARE(table, expected);
    form->languageChange();
}

// The form's own slots, in their order: 67 public ones, then the protected languageChange(). Five of them no
// control of this form reaches.
void TestVindaloDlg::slotTable()
{
    const QMetaObject &meta = VindaloDlg::staticMetaObject;
    QCOMPARE(meta.className(), "VindaloDlg");
    QCOMPARE(meta.superClass(), &QMainWindow::staticMetaObject);
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 68);
    const auto slotAt = [&](int index) { return meta.method(meta.methodOffset() + index); };
    for (int i = 0; i < 67; ++i) {
        QCOMPARE(slotAt(i).methodType(), QMetaMethod::Slot);
        QCOMPARE(slotAt(i).access(), QMetaMethod::Public);
    }
    QCOMPARE(slotAt(67).methodSignature(), QByteArray("languageChange()"));
    QCOMPARE(slotAt(67).access(), QMetaMethod::Protected);
    QCOMPARE(slotAt(0).methodSignature(), QByteArray("slotStart()"));
    QCOMPARE(slotAt(6).methodSignature(), QByteArray("slotResult4Changed(QString)"));
    QCOMPARE(slotAt(32).methodSignature(), QByteArray("slotPulling(bool)"));
    QCOMPARE(slotAt(66).methodSignature(), QByteArray("slotClipboardHistogramDirection()"));
    QCOMPARE(slotAt(27).methodSignature(), QByteArray("slotTickness(int)"));
    QCOMPARE(slotAt(41).methodSignature(), QByteArray("pushButton31palette3Button_clicked()"));
    QCOMPARE(slotAt(44).methodSignature(), QByteArray("export_histogram_magnitude_clicked()"));
    QCOMPARE(slotAt(57).methodSignature(), QByteArray("signalObjectiveZoomChanged()"));
    QCOMPARE(slotAt(58).methodSignature(), QByteArray("slotClipboardDirPaletteClicked()"));
    // The function that reports the tensile/compressive choice is no slot.
    QCOMPARE(meta.indexOfMethod("PullingPressingSelect(int)"), -1);
    QCOMPARE(meta.indexOfSignal("signalObjectiveZoomChanged()"), -1);
}

void TestVindaloDlg::forwardingSlots_data()
{
    QTest::addColumn<QAbstractButton *>("button");
    QTest::addColumn<QStringList>("calls");

#define ROW(member, slot, forwarded)                                                                                   \
    QTest::newRow(#member) << static_cast<QAbstractButton *>(form->member) << QStringList{slot, forwarded}
    ROW(_save_all, "slotSaveAll()", "Save(1)");
    ROW(_save_data, "slotSaveData()", "Save(2)");
    ROW(_save_roi, "slotSaveRoi()", "Save(3)");
    ROW(_load_all, "slotLoadAll()", "Load(1)");
    ROW(_load_data, "slotLoadData()", "Load(2)");
    ROW(_load_roi, "slotLoadRoi()", "Load(3)");
    // "Export Graphs" exports the graph data through ExportGraphs, "Export Graph Images" the pictures.
    ROW(pushButton35, "slotExportGraphs()", "ExportGraphs(1)");
    ROW(_export_dir, "slotExportDir()", "ExportData(4)");
    ROW(_export_mag, "slotExportMag()", "ExportData(5)");
    ROW(_export_CPI, "slotExportCPI()", "ExportData(6)");
    ROW(_export_int, "slotExportInt()", "ExportData(7)");
#undef ROW
    QTest::newRow("_export_graphs") << static_cast<QAbstractButton *>(form->_export_graphs)
                                    << QStringList{"slotExportGraphImages()"};
    QTest::newRow("_export_all") << static_cast<QAbstractButton *>(form->_export_all) << QStringList{"slotExportAll()"};
}

// A click on a file or export button reaches its slot, and the form's own body passes the code on to the virtual
// function a derived window overrides.
void TestVindaloDlg::forwardingSlots()
{
    QFETCH(QAbstractButton *, button);
    QFETCH(QStringList, calls);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(form->calls, calls);
}

void TestVindaloDlg::thicknessFromImageStaysSilent()
{
    QCheckBox *box = form->_tickness_from_image;
    QVERIFY(!box->isEnabled());
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(form->calls.isEmpty());
    QVERIFY(!box->isChecked());
    {
        Enabled enabled(box);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(form->calls, QStringList{"slotTicknessFromImage()"});
        box->setChecked(false);
    }
}

void TestVindaloDlg::spinBoxes()
{
    QCOMPARE(form->_intensity_cutoff->value(), 10);
    QCOMPARE(form->_intensity_cutoff->minimum(), 0);
    QCOMPARE(form->_intensity_cutoff->maximum(), 255);
    QCOMPARE(form->_magnitude_cutoff->value(), 10);
    QCOMPARE(form->_magnitude_cutoff->maximum(), 180);
    QCOMPARE(form->_magnitude_cutoff->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(form->lineAvgSpinner->value(), 3);
    QCOMPARE(form->lineAvgSpinner->minimum(), 1);
    QCOMPARE(form->lineAvgSpinner->maximum(), 5);
    QCOMPARE(form->lineAvgSpinner->singleStep(), 2);
    // The two one-decimal fields keep the spin box's own defaults: 0.0 to 9.9 by 0.1.
    for (FloatSpinBox *field : {form->thickness_spinbox, form->zoomSpinBox}) {
        QCOMPARE(field->text(), QStringLiteral("0.0"));
        QCOMPARE(field->minimum(), 0);
        QCOMPARE(field->maximum(), 99);
        QCOMPARE(field->singleStep(), 1);
    }

    form->_intensity_cutoff->setValue(200);
    form->_magnitude_cutoff->setValue(90);
    form->lineAvgSpinner->setValue(5);
    form->thickness_spinbox->setValue(40);
    form->zoomSpinBox->setValue(25);
    QCOMPARE(form->calls, (QStringList{"slotIntensityCutoff(200)", "slotMagnitudeCutoff(90)", "slotLineWidth(5)"}));
    QCOMPARE(form->zoomSpinBox->text(), QStringLiteral("2.5"));
    form->_intensity_cutoff->setValue(10);
    form->_magnitude_cutoff->setValue(10);
    form->lineAvgSpinner->setValue(3);
    form->thickness_spinbox->setValue(0);
    form->zoomSpinBox->setValue(0);
}

void TestVindaloDlg::toggleButtons()
{
    QVERIFY(form->button_grid->isCheckable());
    QTest::mouseClick(form->button_grid, Qt::LeftButton);
    QVERIFY(form->button_grid->isChecked());
    QTest::mouseClick(form->button_grid, Qt::LeftButton);
    QVERIFY(!form->button_grid->isChecked());
    QCOMPARE(form->calls, (QStringList{"button_grid_clicked()", "button_grid_clicked()"}));

    form->calls.clear();
    QTest::mouseClick(form->panButton, Qt::LeftButton);
    QTest::mouseClick(form->panButton, Qt::LeftButton);
    QCOMPARE(form->calls, (QStringList{"slotPanToggled(true)", "slotPanToggled(false)"}));
    QVERIFY(!form->_keep_roi->isChecked());
}

// The pair stands in no button group and is enabled from the start: a click on either switches the other off and
// reports the choice once; a click on the chosen one reports nothing.
void TestVindaloDlg::tensileCompressiveChoiceWithoutButtonGroup()
{
    QCOMPARE(form->_pulling->group(), nullptr);
    QCOMPARE(form->_pulling->parentWidget(), form->_pressing->parentWidget());
    QCOMPARE(form->_pulling->parentWidget(), form->groupBox5);
    QVERIFY(form->_pulling->isEnabled() && form->_pressing->isEnabled() && form->_set_alfabase->isEnabled());
    QVERIFY(form->_pulling->isChecked());
    QVERIFY(!form->_pressing->isChecked());
    QVERIFY(form->_measure_roi->isChecked() && form->_set_alfabase->isChecked());

    ShownPage shownPage(form->_tab, form->_tab_measure);
    const auto choices = [this] { return form->calls.filter(QStringLiteral("PullingPressingSelect")); };

    QTest::mouseClick(form->_pressing, Qt::LeftButton);
    QCOMPARE(choices(), QStringList{"PullingPressingSelect(1)"});
    QVERIFY(form->_pressing->isChecked());
    QVERIFY(!form->_pulling->isChecked());

    form->calls.clear();
    QTest::mouseClick(form->_pressing, Qt::LeftButton);
    QVERIFY(choices().isEmpty());
    QVERIFY(form->_pressing->isChecked());

    QTest::mouseClick(form->_pulling, Qt::LeftButton);
    QCOMPARE(choices(), QStringList{"PullingPressingSelect(0)"});
    QVERIFY(form->_pulling->isChecked());
    QVERIFY(!form->_pressing->isChecked());

    // Switched from code, the other way round, with the same single report.
    form->calls.clear();
    form->_pressing->setChecked(true);
    QCOMPARE(choices(), QStringList{"PullingPressingSelect(1)"});
    QVERIFY(!form->_pulling->isChecked());
    form->_pulling->setChecked(true);
}

void TestVindaloDlg::accelerators_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("calls");
    // A check box or radio button that the key switches, or null.
    QTest::addColumn<QAbstractButton *>("switched");
    QTest::addColumn<int>("modifiers");

    QAbstractButton *none = nullptr;
    const int alt = Qt::AltModifier;
    QTest::newRow("Init Alt+T") << 0 << int(Qt::Key_T) << QStringList{"slotStart"} << none << alt;
    QTest::newRow("Init Alt+L") << 0 << int(Qt::Key_L) << QStringList{"slotStartCalibration"} << none << alt;
    QTest::newRow("Measure Alt+W") << 1 << int(Qt::Key_W) << QStringList{"slotNewBaseImages"} << none << alt;
    QTest::newRow("Measure Alt+Q") << 1 << int(Qt::Key_Q) << QStringList{"slotStartMeasurementHQ"} << none << alt;
    QTest::newRow("Measure Alt+V") << 1 << int(Qt::Key_V) << QStringList{"slotLiveImage"} << none << alt;
    // On the Measure page the Init page's keys belong to this page's controls, which the form enables.
    QTest::newRow("Measure Alt+C") << 1 << int(Qt::Key_C) << QStringList{"slotPulling", "slotPressing"}
                                   << static_cast<QAbstractButton *>(form->_pressing) << alt;
    QTest::newRow("Measure Alt+L") << 1 << int(Qt::Key_L) << QStringList()
                                   << static_cast<QAbstractButton *>(form->_set_alfabase) << alt;
    QTest::newRow("Result Alt+J") << 2 << int(Qt::Key_J) << QStringList()
                                  << static_cast<QAbstractButton *>(form->_keep_roi) << alt;
    QTest::newRow("Result Ctrl+Shift+S") << 2 << int(Qt::Key_S) << QStringList{"slotSaveAll"} << none
                                         << int(Qt::ControlModifier | Qt::ShiftModifier);
}

// Each accelerator, pressed while its page is shown and its control enabled, acts on that page's control only.
void TestVindaloDlg::accelerators()
{
    QFETCH(int, page);
    QFETCH(int, key);
    QFETCH(QStringList, calls);
    QFETCH(QAbstractButton *, switched);
    QFETCH(int, modifiers);

    ShownPage shownPage(form->_tab, form->_tab->widget(page));
    std::vector<std::unique_ptr<Enabled>> enabled;
    for (QAbstractButton *button : form->_tab->widget(page)->findChildren<QAbstractButton *>())
        enabled.push_back(std::make_unique<Enabled>(button));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->calls.clear();

    const bool wasChecked = switched && switched->isChecked();
    QTest::keyClick(form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (switched)
        QTRY_COMPARE(switched->isChecked(), !wasChecked);
    QTRY_COMPARE(slotsReached(form->calls), calls);

    form->_pulling->setChecked(true);
    form->_set_alfabase->setChecked(true);
    form->_keep_roi->setChecked(false);
    form->calls.clear();
}

void TestVindaloDlg::mnemonicsMatchAccelerators_data()
{
    QTest::addColumn<QAbstractButton *>("button");
    QTest::addColumn<QKeySequence>("accelerator");
#define ROW(member, key)                                                                                               \
    QTest::newRow(#member) << static_cast<QAbstractButton *>(form->member) << QKeySequence(Qt::ALT | key)
    ROW(_Test_button, Qt::Key_T);
    ROW(_calibration_button, Qt::Key_L);
    ROW(_measure_roi, Qt::Key_R);
    ROW(_set_alfabase, Qt::Key_L);
    ROW(_pulling, Qt::Key_T);
    ROW(_pressing, Qt::Key_C);
    ROW(_rebase_images, Qt::Key_W);
    ROW(_start_measure_HQ, Qt::Key_Q);
    ROW(_button_live, Qt::Key_V);
    ROW(_keep_roi, Qt::Key_J);
#undef ROW
}

// The underlined letter of each text is the key its accelerator answers to.
void TestVindaloDlg::mnemonicsMatchAccelerators()
{
    QFETCH(QAbstractButton *, button);
    QFETCH(QKeySequence, accelerator);
    QCOMPARE(button->shortcut(), accelerator);
    QCOMPARE(QKeySequence::mnemonic(button->text()), accelerator);
}

void TestVindaloDlg::focusChain()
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
    QCOMPARE(form->_result_intensity->focusPolicy(), Qt::NoFocus);
}

QTEST_MAIN(TestVindaloDlg)
#include "tst_vindalodlg.moc"
