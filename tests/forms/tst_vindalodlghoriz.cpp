// The landscape main form, built headless at its design size: widget tree, texts, lists, connections and the
// forwarding of file and export clicks to the virtual functions the main window overrides.

#include "forms/readoutgroupbox.h"
#include "forms/vindalodlghoriz.h"

#include "results/views/floatspinbox.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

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

} // namespace

class TestVindaloDlgHoriz : public QObject
{
    Q_OBJECT

private:
    RecordingForm *form = nullptr;

    QWidget *widget(const QByteArray &name) const { return form->findChild<QWidget *>(QString::fromLatin1(name)); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void windowProperties();
    void frame();
    void screenshot();
    void pageWidgets_data();
    void pageWidgets();
    void laterBoxesCoverThePaletteCombos();
    void layoutSizes_data();
    void layoutSizes();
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
    QVERIFY(member->isEnabled());
    QVERIFY(member->isVisible());
    if (!geometry.isNull())
        QCOMPARE(member->geometry(), geometry);
    if (parentName != "_tab_result")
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

void TestVindaloDlgHoriz::layoutSizes_data()
{
    QTest::addColumn<QWidget *>("member");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");

    const int any = QWIDGETSIZE_MAX;
#define ROW(member, minW, minH, maxW, maxH)                                                                            \
    QTest::newRow(#member) << static_cast<QWidget *>(form->member) << QSize(minW, minH) << QSize(maxW, maxH)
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
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(form, &change);
    QCOMPARE(form->_name->text(), QStringLiteral("unnamed"));
    QCOMPARE(form->_display_mode->currentIndex(), 0);
    QCOMPARE(form->windowTitle(), QStringLiteral("Vindalo"));
    QCOMPARE(form->_tab->tabText(2), QStringLiteral("&Result"));
}

void TestVindaloDlgHoriz::buttonClicks_data()
{
    QTest::addColumn<QPushButton *>("button");
    QTest::addColumn<QString>("call");

#define ROW(member, call) QTest::newRow(#member) << form->member << QStringLiteral(call)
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
    QFETCH(QPushButton *, button);
    QFETCH(QString, call);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(form->calls, QStringList{call});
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

// The radio buttons of the tensile/compressive choice belong to the Measure page; two stand-ins wired the way the
// page wires them show that the form's slots keep the choice exclusive and report each choice once.
void TestVindaloDlgHoriz::tensileCompressiveChoiceIsExclusive()
{
    RecordingForm bare;
    bare.slotPulling(false);
    bare.slotPressing(false);
    QVERIFY(bare.calls.isEmpty());

    QWidget group;
    bare._pulling = new QRadioButton("&tensile", &group);
    bare._pressing = new QRadioButton("&compressive", &group);
    bare._pulling->setChecked(true);
    QObject::connect(bare._pressing, &QRadioButton::toggled, &bare, &VindaloDlgHoriz::slotPressing);
    QObject::connect(bare._pulling, &QRadioButton::toggled, &bare, &VindaloDlgHoriz::slotPulling);
    group.show();

    QTest::mouseClick(bare._pressing, Qt::LeftButton);
    QCOMPARE(bare.calls, QStringList{"PullingPressingSelect(1)"});
    QVERIFY(bare._pressing->isChecked());
    QVERIFY(!bare._pulling->isChecked());

    bare.calls.clear();
    QTest::mouseClick(bare._pulling, Qt::LeftButton);
    QCOMPARE(bare.calls, QStringList{"PullingPressingSelect(0)"});
    QVERIFY(bare._pulling->isChecked());
    QVERIFY(!bare._pressing->isChecked());
    bare._pulling = nullptr;
    bare._pressing = nullptr;
}

void TestVindaloDlgHoriz::focusChain()
{
    const QWidget *chain[] = {form->_result1,       form->_result2,          form->_result3,    form->_result4,
                              form->_save_all,      form->_save_data,        form->_save_roi,   form->_load_all,
                              form->_load_data,     form->_load_roi,         form->_export_all, form->_export_data,
                              form->_export_graphs, form->_export_int,       form->_export_dir, form->_export_mag,
                              form->_export_CPI,    form->_export_screenshot};
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        QCOMPARE(chain[i]->nextInFocusChain(), chain[i + 1]);
}

// Saves the Result page as the operator first sees it (run before any test changes a widget), for a look at the
// layout.
void TestVindaloDlgHoriz::screenshot()
{
    const QPixmap shot = form->grab();
    QCOMPARE(shot.size(), QSize(1280, 992));
    QVERIFY(shot.save(QStringLiteral("vindalodlghoriz_result.png")));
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
