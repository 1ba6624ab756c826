// What the landscape and the portrait main form have alike, checked once against both: a screenshot of each page,
// widget names and kinds, creation order and sizes, texts and tooltips, lists, spin-box settings, the connection and
// slot tables, the forwarding of file and export clicks to the virtual functions, the tensile/compressive choice,
// accelerators, the keyboard order, and that no text or control is cut. Each row names the form it runs against; where
// the two forms differ in a value, the row holds one value for each.

#include "recordingform.h"

#include "forms/readoutgroupbox.h"
#include "forms/vindalodlg.h"
#include "forms/vindalodlghoriz.h"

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
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

#include <memory>
#include <vector>

using namespace formtest;

namespace
{

// One of the two forms under test, reached through what both have.
struct FormUnderTest {
    // First word of the data tags. widgets() cuts it off again, with the space after it, to get
    // back the member name from the tag.
    const char *name;
    // The same object as w below, seen through its QMainWindow base for the window-level checks.
    QMainWindow *window;
    // The same object as window, seen through the base that holds the widget pointers common to
    // both forms.
    forms::MainFormWidgets *w;
    // Points at the list inside the recording form, so a test sees a call as soon as the slot has
    // run. init() empties it before each row.
    QStringList *calls;
    // Meta-object of the form class itself. RecordingForm has no Q_OBJECT of its own, so
    // window->metaObject() leads to the same class name.
    const QMetaObject *meta;
};

// The values index the forms vector and the two-element arrays in texts_data(). The order here
// must therefore stay the order in which initTestCase() fills forms.
enum FormIndex { Landscape, Portrait };

} // namespace

// Both forms are built once and shared by the rows of all tests, so a test that changes a widget
// has to put it back before the next one runs. The _data() functions store pointers to live
// widgets in their tables, which works because initTestCase() runs before them. A typical row
// carries the form's index, form() looks the form up from it, and the test acts on the widgets and
// compares the recorded calls.
class TestMainForms : public QObject
{
    Q_OBJECT

private:
    // Owned by this class without a parent: created in initTestCase() and deleted in
    // cleanupTestCase(). The typed pointers are needed for members that just one form has, such as
    // buttonGroup1 or zoomSpinBox.
    RecordingForm<VindaloDlgHoriz> *landscape = nullptr;
    RecordingForm<VindaloDlg> *portrait = nullptr;
    // Plain pointers into the two forms above, owning nothing. The entries must not be used after
    // cleanupTestCase().
    std::vector<FormUnderTest> forms;

    // The form the current row runs against.
    FormUnderTest &form()
    {
        // Fetches by column name, so a test that calls form() needs a data function that declares
        // an int column named formIndex.
        QFETCH(int, formIndex);
        return forms[formIndex];
    }
    // Starts a row of the current table for one form; every table's first column is the form.
    QTestData &row(int f, const char *tag) { return QTest::addRow("%s %s", forms[f].name, tag) << f; }
    // One row per form, for a check that takes no other data.
    void rowPerForm()
    {
        // The tags made here are the bare form names, without the second word that row() adds. A
        // test that takes its tag apart, as widgets() does, needs row() instead.
        QTest::addColumn<int>("formIndex");
        for (int f : {Landscape, Portrait})
            QTest::newRow(forms[f].name) << f;
    }
    // languageChange() is a protected slot of the forms and the pointer here is a plain
    // QMainWindow, so the call goes by name through the meta-object. Several tests use it as
    // clean-up too, since it refills the lists and sets them back to item 0.
    void retranslate(FormUnderTest &f) { QMetaObject::invokeMethod(f.window, "languageChange"); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // Qt Test runs the private slots in the order they are declared. The screenshots have to stay
    // ahead of the other tests, or they would show widgets that an earlier test has altered.
    void screenshot_data();
    void screenshot();
    // A slot whose name ends in _data is not run as a test: Qt Test calls it to fill the table for
    // the test of the same name. Tests that need nothing but the form share rowPerForm().
    void windowLook_data() { rowPerForm(); }
    void windowLook();
    void frame_data();
    void frame();
    void widgets_data();
    void widgets();
    void creationOrder_data();
    void creationOrder();
    void sizes_data();
    void sizes();
    void contentShowsWhole_data();
    void contentShowsWhole();
    void readOutTextsShowWhole_data() { rowPerForm(); }
    void readOutTextsShowWhole();
    void iconButtonsAreBlank_data() { rowPerForm(); }
    void iconButtonsAreBlank();
    void texts_data();
    void texts();
    void comboItems_data();
    void comboItems();
    void languageChangeRefillsEveryList_data() { rowPerForm(); }
    void languageChangeRefillsEveryList();
    void translatorChangeRerunsLanguageChange_data() { rowPerForm(); }
    void translatorChangeRerunsLanguageChange();
    void connectionTable_data();
    void connectionTable();
    void slotTable_data() { rowPerForm(); }
    void slotTable();
    void buttonClicks_data();
    void buttonClicks();
    void comboActivations_data();
    void comboActivations();
    void spinBoxes_data() { rowPerForm(); }
    void spinBoxes();
    void lineAvgStepsByTwo_data() { rowPerForm(); }
    void lineAvgStepsByTwo();
    void entryFields_data() { rowPerForm(); }
    void entryFields();
    void toggleButtons_data() { rowPerForm(); }
    void toggleButtons();
    void tensileCompressiveChoiceIsExclusive_data() { rowPerForm(); }
    void tensileCompressiveChoiceIsExclusive();
    void accelerators_data();
    void accelerators();
    void mnemonicsOfTitles_data() { rowPerForm(); }
    void mnemonicsOfTitles();
    void mnemonicsMatchAccelerators_data();
    void mnemonicsMatchAccelerators();
    void focusChain_data() { rowPerForm(); }
    void focusChain();
};

// Builds both forms, registers them in the order of FormIndex and shows them on the Result page.
// When a check fails here, Qt Test skips the tests and goes on to cleanupTestCase().
void TestMainForms::initTestCase()
{
    landscape = new RecordingForm<VindaloDlgHoriz>;
    portrait = new RecordingForm<VindaloDlg>;
    // The form pointer is given twice because it converts to two different bases, QMainWindow for
    // window and MainFormWidgets for w. Landscape must come first, as forms[Landscape] is
    // forms[0].
    forms = {{"landscape", landscape, landscape, &landscape->calls, &VindaloDlgHoriz::staticMetaObject},
             {"portrait", portrait, portrait, &portrait->calls, &VindaloDlg::staticMetaObject}};
    for (FormUnderTest &f : forms) {
        // The Result page is the resting state between tests. ShownPage returns to it, and tests
        // such as toggleButtons() click on Result page buttons without switching to the page
        // first.
        f.w->_tab->setCurrentWidget(f.w->_tab_result);
        f.window->show();
        // Showing a window is asynchronous. Waiting for the exposure makes sure that later clicks,
        // key presses and geometry checks meet a window that is really on display.
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
    }
}

// Also runs when initTestCase() has failed part way. The pointers start as null, so deleting a
// form that was never created does nothing.
void TestMainForms::cleanupTestCase()
{
    delete landscape;
    delete portrait;
}

// Runs before each row. It clears both lists, because the clean-up at the end of an earlier test,
// such as setting a spin box back, also reaches slots and would otherwise show up in the next
// comparison.
void TestMainForms::init()
{
    landscape->calls.clear();
    portrait->calls.clear();
}

// The page column is the tab index: 0 for Init, 1 for Measure, 2 for Result. The size column is
// the size of the whole window, not of the page.
void TestMainForms::screenshot_data()
{
    QTest::addColumn<int>("formIndex");
    QTest::addColumn<int>("page");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("file");
    const QSize landscapeSize(1280, 992);
    const QSize portraitSize(1280, 1024);
    row(Landscape, "init") << 0 << landscapeSize << "vindalodlghoriz_init.png";
    row(Landscape, "measure") << 1 << landscapeSize << "vindalodlghoriz_measure.png";
    row(Landscape, "result") << 2 << landscapeSize << "vindalodlghoriz_result.png";
    row(Portrait, "init") << 0 << portraitSize << "vindalodlg_init.png";
    row(Portrait, "measure") << 1 << portraitSize << "vindalodlg_measure.png";
    row(Portrait, "result") << 2 << portraitSize << "vindalodlg_result.png";
}

// Saves each page as the operator first sees it (run before any test changes a widget), for a look at the layout.
void TestMainForms::screenshot()
{
    FormUnderTest &f = form();
    QFETCH(int, page);
    QFETCH(QSize, size);
    QFETCH(QString, file);
    // Switches to the page now and returns to the Result page when the function is left. That also
    // holds when a failing QCOMPARE returns early, since the destructor still runs.
    ShownPage shown(f.w->_tab, f.w->_tab->widget(page));
    // grab() renders the window into a pixmap rather than copying the screen, so other windows on
    // top do not matter. The pixmap's size counts device pixels, so the expected numbers hold at a
    // device pixel ratio of 1.
    const QPixmap shot = f.window->grab();
    QCOMPARE(shot.size(), size);
    // The name is relative, so the picture lands in the working directory of the test run. save()
    // returns false when the file can't be written, and that fails the row.
    QVERIFY(shot.save(file));
}

// The orange look, font and title, and the object name a window gets, with or without one given.
void TestMainForms::windowLook()
{
    FormUnderTest &f = form();
    // Without a Q_OBJECT in RecordingForm the window reports the form's class. The next line
    // relies on this: a form created without a name takes its class name as object name.
    QCOMPARE(f.window->metaObject()->className(), f.meta->className());
    QCOMPARE(f.window->objectName(), QString::fromLatin1(f.meta->className()));
    // A second, short-lived form of the same class, this time with a name passed to the
    // constructor. The cast gives both branches of the conditional one common pointer type, and
    // the unique_ptr deletes the form when the function ends.
    std::unique_ptr<QMainWindow> named(f.window == landscape
                                           ? static_cast<QMainWindow *>(new VindaloDlgHoriz(nullptr, "Vindalo"))
                                           : new VindaloDlg(nullptr, "Vindalo"));
    QCOMPARE(named->objectName(), QStringLiteral("Vindalo"));

    QCOMPARE(f.window->font().pointSize(), 16);
    QCOMPARE(f.window->focusPolicy(), Qt::WheelFocus);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Vindalo"));
    QVERIFY(f.window->findChild<QStatusBar *>() != nullptr);

    // The palette is read from the window itself, so these are the colours its child widgets
    // inherit unless they set their own.
    const QPalette palette = f.window->palette();
    // These five roles have one colour in all three groups. A role set for the active group alone
    // would pass at first sight and fail here for an inactive or disabled window.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(palette.color(group, QPalette::Window), QColor(245, 132, 16));
        QCOMPARE(palette.color(group, QPalette::Button), QColor(Qt::white));
        QCOMPARE(palette.color(group, QPalette::Dark), QColor(127, 127, 127));
        QCOMPARE(palette.color(group, QPalette::Highlight), QColor(0, 0, 128));
        QCOMPARE(palette.color(group, QPalette::Mid), QColor(170, 170, 170));
    }
    // From here on the groups are checked one by one because they differ: Link is black in the
    // active group but blue in the inactive one, and WindowText is black when active and grey when
    // disabled.
    QCOMPARE(palette.color(QPalette::Active, QPalette::Link), QColor(Qt::black));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Link), QColor(0, 0, 255));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::LinkVisited), QColor(255, 0, 255));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::LinkVisited), QColor(255, 0, 255));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::ButtonText), QColor(128, 128, 128));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(128, 128, 128));
    QCOMPARE(palette.color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
}

// The geometry is relative to the widget inside the scroll area, not to the window. The point size
// is that of the tab widget's font, which differs between the forms although the window font in
// windowLook() is 16 for both.
void TestMainForms::frame_data()
{
    QTest::addColumn<int>("formIndex");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pointSize");
    row(Landscape, "tab") << QRect(10, 0, 1260, 970) << 12;
    row(Portrait, "tab") << QRect(10, 10, 1260, 980) << 16;
}

// The tab widget of the three pages, fixed on the form's widget, which a scroll area of the central widget holds.
void TestMainForms::frame()
{
    FormUnderTest &f = form();
    QFETCH(QRect, geometry);
    QFETCH(int, pointSize);
    QTabWidget *tab = f.w->_tab;
    QCOMPARE(tab->objectName(), QStringLiteral("_tab"));
    // The cast gives null when the central widget is of another kind. The check on the next line
    // stops the test before scroll is used.
    auto *scroll = qobject_cast<QScrollArea *>(f.window->centralWidget());
    QVERIFY(scroll);
    QCOMPARE(scroll->widget(), tab->parentWidget());
    QCOMPARE(tab->parentWidget()->objectName(), QStringLiteral("qt_central_widget"));
    // The form is as wide as the tab widget, and reaches below the lowest widget of every page.
    QCOMPARE(tab->parentWidget()->minimumWidth(), geometry.right() + 1);
    // QRect::bottom() is top + height - 1, so the 1 is added back. The landscape rectangle (10, 0,
    // 1260, 970) has bottom 969, which allows a minimum height of up to 970; the portrait one
    // starts at 10 and allows 990.
    QVERIFY(tab->parentWidget()->minimumHeight() <= geometry.bottom() + 1);
    for (QWidget *page : {f.w->_tab_init, f.w->_tab_measure, f.w->_tab_result}) {
        // The bounding rectangle of the page's direct children in page coordinates. Adding the tab
        // widget's top below moves its lower edge towards the coordinates of the form: with the
        // portrait top of 10, a page whose lowest widget ends at 900 needs a minimum height above
        // 910.
        const QRect lowest = page->childrenRect();
        QVERIFY2(tab->parentWidget()->minimumHeight() > geometry.top() + lowest.bottom(),
                 qPrintable(page->objectName()));
    }
    QCOMPARE(tab->geometry(), geometry);
    QCOMPARE(tab->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(tab->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // The width is capped at 1280, while QWIDGETSIZE_MAX is Qt's value for no limit, so the height
    // has no cap of its own.
    QCOMPARE(tab->maximumSize(), QSize(1280, QWIDGETSIZE_MAX));
    QCOMPARE(tab->font().pointSize(), pointSize);
    QVERIFY(tab->font().bold());
    QCOMPARE(tab->tabPosition(), QTabWidget::North);
    QCOMPARE(tab->tabShape(), QTabWidget::Rounded);
    // isNull() is stricter than isEmpty(): a tooltip set to an empty but non-null string would
    // fail here.
    QVERIFY(tab->toolTip().isNull());

    QCOMPARE(tab->count(), 3);
    // The order of this array is the order of the tabs. Other code depends on it through bare
    // numbers, for example the index 2 that ShownPage returns to and the page columns of the data
    // tables.
    QWidget *const pages[] = {f.w->_tab_init, f.w->_tab_measure, f.w->_tab_result};
    const char *names[] = {"_tab_init", "_tab_measure", "_tab_result"};
    const char *labels[] = {"&Init", "&Measure", "&Result"};
    // The loop makes one page after the other current and ends on index 2, so the Result page is
    // in front again when the test finishes. Changing the order or the end of the loop would need
    // an explicit switch back.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tab->widget(i), pages[i]);
        QCOMPARE(pages[i]->objectName(), QString::fromLatin1(names[i]));
        // tabText() returns the label with its ampersand, so this also fixes the mnemonic letter
        // of the tab.
        QCOMPARE(tab->tabText(i), QString::fromLatin1(labels[i]));
        // No page is disabled: the acquisition pages and their accelerators are in reach.
        QVERIFY(tab->isTabEnabled(i));
        tab->setCurrentIndex(i);
        QVERIFY(pages[i]->isVisible());
    }
}

// The macros use the member name twice, once to reach the pointer and once, turned into a string,
// as the row's tag. widgets() compares the object name with that tag, so the table cannot pair a
// pointer with a name that was typed differently.
void TestMainForms::widgets_data()
{
    // Member, class and parent are stored for each row. The class is compared as text with the
    // name in the meta-object, so a subclass shows under its own name just when it carries
    // Q_OBJECT.
    QTest::addColumn<int>("formIndex");
    QTest::addColumn<QWidget *>("member");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("parentName");

    // A widget both forms have, in the same kind of parent of the same name.
#define ROW(member, cls, parent)                                                                                       \
    for (int f : {Landscape, Portrait})                                                                                \
    row(f, #member) << static_cast<QWidget *>(forms[f].w->member) << QByteArray(cls) << QByteArray(parent)
    // A widget both have, whose parent differs.
#define ROW2(member, cls, landscapeParent, portraitParent)                                                             \
    row(Landscape, #member) << static_cast<QWidget *>(landscape->member) << QByteArray(cls)                            \
                            << QByteArray(landscapeParent);                                                            \
    row(Portrait, #member) << static_cast<QWidget *>(portrait->member) << QByteArray(cls) << QByteArray(portraitParent)
    // A widget only one form has.
#define ONLY(f, form, member, cls, parent)                                                                             \
    row(f, #member) << static_cast<QWidget *>(form->member) << QByteArray(cls) << QByteArray(parent)

    // ROW expands to a for loop over the two forms without braces. The semicolon at the end of
    // this line closes the loop's single statement, so one line here makes one row for the
    // landscape and one for the portrait form.
    ROW(textLabel1_7, "QLabel", "_tab_init");
    ROW(groupBox13, "QGroupBox", "_tab_init");
    ROW(_image_live, "QLabel", "groupBox13");
    ROW(groupBox3, "QGroupBox", "_tab_init");
    // The panel itself is listed, but not the widgets inside it. formWidget() leaves those out as
    // well, because some of them reuse names of the form.
    ROW(_devices, "DevicesWdgt", "groupBox3");
    ROW(_Test_button, "QPushButton", "groupBox3");
    ROW(groupBox4, "QGroupBox", "_tab_init");
    ROW(_calibration, "CalibrationWdgt", "groupBox4");
    ROW(_calibration_button, "QPushButton", "groupBox4");

    // The Measure page starts here. The parents named in this block show the nesting: the image
    // labels lie in group boxes, and the group boxes lie directly on the page.
    ROW(textLabel1, "QLabel", "_tab_measure");
    ROW(groupBox24, "QGroupBox", "_tab_measure");
    ROW(_image_direction, "QLabel", "groupBox24");
    ROW(groupBox27, "QGroupBox", "_tab_measure");
    ROW(_image_magnitudeerror, "QLabel", "groupBox27");
    ROW(groupBox25, "QGroupBox", "_tab_measure");
    ROW(_image_magnitude, "QLabel", "groupBox25");
    ROW(groupBox26, "QGroupBox", "_tab_measure");
    ROW(_image_directionerror, "QLabel", "groupBox26");
    ROW(groupBox28, "QGroupBox", "_tab_measure");
    ROW(_image_measure, "ResultDisplay", "groupBox28");
    ROW(groupBox4_3, "QGroupBox", "_tab_measure");
    ROW(textLabel1_4, "QLabel", "groupBox4_3");
    ROW(_max_percent, "QLabel", "groupBox4_3");
    ROW(frame3, "QFrame", "groupBox4_3");
    // The level bar has a frame between itself and the group box. Its parent is therefore frame3,
    // while the percentage label next to it is a direct child of groupBox4_3.
    ROW(_max_progress, "SmartFinder", "frame3");
    ROW(textLabel1_4_2, "QLabel", "groupBox4_3");
    ROW(_av_percent, "QLabel", "groupBox4_3");
    ROW(frame4, "QFrame", "groupBox4_3");
    ROW(_av_progress, "SmartFinder", "frame4");
    ROW(_reset_viewfinder, "QPushButton", "groupBox4_3");
    ROW(groupBox4_2, "QGroupBox", "_tab_measure");
    ROW(_rebase_images, "QPushButton", "groupBox4_2");
    ROW(_newbaseimages_status, "QLabel", "groupBox4_2");
    ROW(_gettingimages_2, "QLabel", "groupBox4_2");
    ROW(_gettingimages_status, "QLabel", "groupBox4_2");
    ROW(_gettingimages, "QLabel", "groupBox4_2");
    ROW(_calculation_status, "QLabel", "groupBox4_2");
    ROW(_calculation, "QLabel", "groupBox4_2");
    ROW(_display_status, "QLabel", "groupBox4_2");
    ROW(_display, "QLabel", "groupBox4_2");
    ROW(_start_measure_HQ, "QPushButton", "groupBox4_2");
    ROW(_start_measure_fast, "QPushButton", "groupBox4_2");
    ROW(_start_measure, "QPushButton", "groupBox4_2");
    ROW(groupBox5, "QGroupBox", "_tab_measure");
    ROW(_measure_roi, "QCheckBox", "groupBox5");
    ROW(line4_2, "QFrame", "groupBox5");
    ROW(_set_alfabase, "QCheckBox", "groupBox5");
    // The landscape form keeps Qt 3's button group around the tensile/compressive pair; the portrait form has none.
    ONLY(Landscape, landscape, buttonGroup1, "QGroupBox", "groupBox5");
    // The one difference is the extra box in the landscape form. With the buttons' parents
    // different, the exclusive choice between them comes about in different surroundings, and
    // tensileCompressiveChoiceIsExclusive() checks that both forms behave alike.
    ROW2(_pulling, "QRadioButton", "buttonGroup1", "groupBox5");
    ROW2(_pressing, "QRadioButton", "buttonGroup1", "groupBox5");
    ROW(groupBox26_2, "QGroupBox", "_tab_measure");
    ROW(_button_live, "QPushButton", "groupBox26_2");
    ROW(textLabel1_5, "QLabel", "groupBox26_2");
    ROW(_shutter, "QSlider", "groupBox26_2");

    // The four palette choices have the page itself as parent, not the box of the image they
    // belong to. contentShowsWhole() skips them for their fixed places, and creationOrder_data()
    // lists them among the page's direct children.
    ROW(_result3, "QComboBox", "_tab_result");
    ROW(_result1, "QComboBox", "_tab_result");
    ROW(_result2, "QComboBox", "_tab_result");
    ROW(_result4, "QComboBox", "_tab_result");
    // The two forms name this label differently, with a leading underscore in one and without in
    // the other. So it needs a row for each form and can't be reached through the shared base
    // here.
    ONLY(Landscape, landscape, _logoLabel, "QLabel", "_tab_result");
    ONLY(Portrait, portrait, logoLabel, "QLabel", "_tab_result");
    // The portrait form shows the magnified view in a box of its own.
    ONLY(Portrait, portrait, groupBox14, "QGroupBox", "_tab_result");
    ROW2(result_magnified, "ResultDisplay", "_tab_result", "groupBox14");
    ROW(groupBox16, "QGroupBox", "_tab_result");
    ROW(_load_all, "QPushButton", "groupBox16");
    ROW(_load_data, "QPushButton", "groupBox16");
    ROW(_load_roi, "QPushButton", "groupBox16");
    ROW(groupBox17, "QGroupBox", "_tab_result");
    ROW(_save_all, "QPushButton", "groupBox17");
    ROW(_save_data, "QPushButton", "groupBox17");
    ROW(_save_roi, "QPushButton", "groupBox17");
    ROW(groupBox18, "QGroupBox", "_tab_result");
    ROW(_keep_roi, "QCheckBox", "groupBox18");
    ROW(_export_all, "QPushButton", "groupBox18");
    ROW(pushButton35, "QPushButton", "groupBox18");
    ROW(_export_graphs, "QPushButton", "groupBox18");
    ROW(_export_data, "QPushButton", "groupBox18");
    ROW(_export_screenshot, "QPushButton", "groupBox18");
    ROW(groupBox16_2, "QGroupBox", "_tab_result");
    ROW(button_zoom_original, "QPushButton", "groupBox16_2");
    ROW(button_zoom_in, "QPushButton", "groupBox16_2");
    ROW(button_zoom_out, "QPushButton", "groupBox16_2");
    ROW(button_grid, "QPushButton", "groupBox16_2");
    ROW(panButton, "QPushButton", "groupBox16_2");

    // The boxes of the Result page's read-outs and graphs. A graph comes with two buttons in the
    // same box, whose slots connectionTable() lists as its export and its clipboard slot.
    ROW(groupBox17_2, "QGroupBox", "_tab_result");
    ROW(_name, "QLabel", "groupBox17_2");
    ROW(groupBox19_2, "QGroupBox", "_tab_result");
    ROW(_measure_datetime_label, "QLabel", "groupBox19_2");
    ROW(groupBox18_2, "QGroupBox", "_tab_result");
    ROW(statusIconLabel, "QLabel", "groupBox18_2");
    ROW(statusLabel, "QLabel", "groupBox18_2");
    ROW(groupBox15, "QGroupBox", "_tab_result");
    ROW(_linescan_magnitude, "GraphDisplay", "groupBox15");
    ROW(export_linescan_magnitude, "QPushButton", "groupBox15");
    ROW(pushButton47, "QPushButton", "groupBox15");
    ROW(_linescan_direction, "GraphDisplay", "groupBox15");
    ROW(export_linescan_direction, "QPushButton", "groupBox15");
    ROW(pushButton48_2, "QPushButton", "groupBox15");
    ROW(_histogram_magnitude, "GraphDisplay", "groupBox15");
    ROW(export_histogram_magnitude, "QPushButton", "groupBox15");
    ROW(pushButton49, "QPushButton", "groupBox15");
    ROW(_histogram_direction, "GraphDisplay", "groupBox15");
    ROW(export_histogram_direction, "QPushButton", "groupBox15");
    ROW(pushButton50, "QPushButton", "groupBox15");

    // The list and parameter boxes. Widgets that both forms have stand in ROW lines even where
    // their place in the box differs, since position is not part of this table.
    ROW(groupBox28_2, "QGroupBox", "_tab_result");
    ROW(listFilename, "QLineEdit", "groupBox28_2");
    ROW(pushButton39, "QPushButton", "groupBox28_2");
    ROW(textLabel1_2, "QLabel", "groupBox28_2");
    ROW(noteEditor, "QLineEdit", "groupBox28_2");
    ROW(groupBox20_2, "QGroupBox", "_tab_result");
    ROW(textLabel1_4_3_3_2, "QLabel", "groupBox20_2");
    ROW(_intensity_cutoff, "QSpinBox", "groupBox20_2");
    ROW(textLabel1_4_3_3_2_3, "QLabel", "groupBox20_2");
    ROW(_magnitude_cutoff, "QSpinBox", "groupBox20_2");
    ROW(textLabel1_4_3_3_2_2, "QLabel", "groupBox20_2");
    ROW(thickness_spinbox, "FloatSpinBox", "groupBox20_2");
    ROW(_object_type, "QComboBox", "groupBox20_2");
    ROW(pushButton41_2, "QPushButton", "groupBox20_2");
    ROW(pushButton44, "QPushButton", "groupBox20_2");
    // The portrait form's parameters add the thickness taken from the image and the objective's zoom.
    ONLY(Portrait, portrait, textLabel1_4_3_3_2_2_2, "QLabel", "groupBox20_2");
    ONLY(Portrait, portrait, _tickness_from_image, "QCheckBox", "groupBox20_2");
    ROW(textLabel2, "QLabel", "groupBox20_2");
    ROW(lineAvgSpinner, "QSpinBox", "groupBox20_2");
    ONLY(Portrait, portrait, textLabel1_3, "QLabel", "groupBox20_2");
    ONLY(Portrait, portrait, zoomSpinBox, "FloatSpinBox", "groupBox20_2");

    // The magnitude, intensity and direction boxes are of the class ReadoutGroupBox, whereas the
    // combined view in groupBox13_2 lies in a plain QGroupBox.
    ROW(magnitudeBox, "ReadoutGroupBox", "_tab_result");
    ROW(_display_mode, "QComboBox", "magnitudeBox");
    ROW(_result_magnitude, "ResultDisplay", "magnitudeBox");
    ROW(palette2Button, "QPushButton", "magnitudeBox");
    ROW(_export_mag, "QPushButton", "magnitudeBox");
    ROW(pushButton48, "QPushButton", "magnitudeBox");
    ROW(pushButton45, "QPushButton", "magnitudeBox");
    ROW(intensityBox, "ReadoutGroupBox", "_tab_result");
    ROW(_result_intensity, "ResultDisplay", "intensityBox");
    ROW(palette3Button, "QPushButton", "intensityBox");
    ROW(_export_int, "QPushButton", "intensityBox");
    ROW(pushButton46_2, "QPushButton", "intensityBox");
    ROW(groupBox13_2, "QGroupBox", "_tab_result");
    ROW(_result_user, "ResultDisplay", "groupBox13_2");
    ROW(palette4Button, "QPushButton", "groupBox13_2");
    ROW(_export_CPI, "QPushButton", "groupBox13_2");
    ROW(pushButton41, "QPushButton", "groupBox13_2");
    ROW(pushButton44_2, "QPushButton", "groupBox13_2");
    ROW(_combined_palette, "QLabel", "groupBox13_2");
    ROW(directionBox, "ReadoutGroupBox", "_tab_result");
    ROW(_reference_mode, "QComboBox", "directionBox");
    ROW(_result_direction, "ResultDisplay", "directionBox");
    ROW(palette1Button, "QPushButton", "directionBox");
    ROW(_export_dir, "QPushButton", "directionBox");
    ROW(pushButton46, "QPushButton", "directionBox");
    ROW(pushButton43, "QPushButton", "directionBox");
    ROW(_dir_palette, "QLabel", "directionBox");
#undef ROW
#undef ROW2
#undef ONLY
}

// Each member is the form's only widget of its name, of its kind, in its parent, shown with its page.
void TestMainForms::widgets()
{
    FormUnderTest &f = form();
    QFETCH(QWidget *, member);
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, parentName);

    // The tag has the form "landscape _devices". Cutting the nine letters of "landscape" and one
    // space, mid(10), leaves "_devices".
    const QByteArray name = QByteArray(QTest::currentDataTag()).mid(qstrlen(f.name) + 1);
    // Must come first: the lines below use the pointer, and a member the form never created would
    // be null.
    QVERIFY(member != nullptr);
    QCOMPARE(member->objectName().toLatin1(), name);
    QCOMPARE(QByteArray(member->metaObject()->className()), className);
    QCOMPARE(member->parentWidget()->objectName().toLatin1(), parentName);
    // formWidget() returns null when the name occurs more than once outside the panels. Comparing
    // its result with the member therefore proves both that the name leads to this widget and that
    // no second one has it.
    QCOMPARE(formWidget(f.window, name), member);
    // isVisibleTo() asks whether the widget would be visible if the page were shown. The Init and
    // Measure pages can be checked this way without bringing them to the front.
    QVERIFY(member->isVisibleTo(pageOf(*f.w, member)));
}

// Each row names a parent and the object names of its direct child widgets, first to last. Widgets
// deeper down are not listed; a nested box gets a row of its own where its order matters.
void TestMainForms::creationOrder_data()
{
    QTest::addColumn<int>("formIndex");
    QTest::addColumn<QWidget *>("parent");
    QTest::addColumn<QStringList>("children");

    // Just the Init and Measure pages of the landscape form have a row. The portrait form adds its
    // Result page and three of the boxes on it and on the Measure page.
    row(Landscape, "_tab_init") << static_cast<QWidget *>(landscape->_tab_init)
                                << QStringList{"textLabel1_7", "groupBox13", "groupBox3", "groupBox4"};
    // The image boxes go top left, bottom right, top right, bottom left, then the current image.
    row(Landscape, "_tab_measure") << static_cast<QWidget *>(landscape->_tab_measure)
                                   << QStringList{"textLabel1", "groupBox24",  "groupBox27",  "groupBox25",
                                                  "groupBox26", "groupBox28",  "groupBox4_3", "groupBox4_2",
                                                  "groupBox5",  "groupBox26_2"};

    // Logo labels last on their pages; the calibration box before the device box.
    row(Portrait, "_tab_init") << static_cast<QWidget *>(portrait->_tab_init)
                               << QStringList{"groupBox13", "groupBox4", "groupBox3", "textLabel1_7"};
    // Compared with the landscape row, the same ten children come in another order: the magnitude
    // box first, and the text label last instead of first.
    row(Portrait, "_tab_measure") << static_cast<QWidget *>(portrait->_tab_measure)
                                  << QStringList{"groupBox25",  "groupBox24", "groupBox26",  "groupBox27",
                                                 "groupBox28",  "groupBox5",  "groupBox4_2", "groupBox26_2",
                                                 "groupBox4_3", "textLabel1"};
    // Twenty direct children, including the four palette choices. _result3 is created at the very
    // end, away from the other three, so it comes after the boxes in stacking order.
    row(Portrait, "_tab_result") << static_cast<QWidget *>(portrait->_tab_result)
                                 << QStringList{"groupBox17",   "groupBox16",   "groupBox14",   "groupBox18",
                                                "groupBox16_2", "groupBox19_2", "_result1",     "_result2",
                                                "_result4",     "groupBox18_2", "groupBox28_2", "logoLabel",
                                                "groupBox20_2", "groupBox17_2", "directionBox", "groupBox13_2",
                                                "magnitudeBox", "groupBox15",   "intensityBox", "_result3"};
    // The two radio buttons are direct children here because the portrait form has no
    // buttonGroup1. The row also fixes _pulling before _pressing.
    row(Portrait, "groupBox5") << static_cast<QWidget *>(portrait->groupBox5)
                               << QStringList{"_measure_roi", "line4_2", "_set_alfabase", "_pulling", "_pressing"};
    row(Portrait, "groupBox20_2") << static_cast<QWidget *>(portrait->groupBox20_2)
                                  << QStringList{
                                         "textLabel1_4_3_3_2",     "_intensity_cutoff",    "textLabel1_4_3_3_2_3",
                                         "_magnitude_cutoff",      "textLabel1_4_3_3_2_2", "thickness_spinbox",
                                         "_object_type",           "pushButton41_2",       "pushButton44",
                                         "textLabel1_4_3_3_2_2_2", "_tickness_from_image", "textLabel2",
                                         "lineAvgSpinner",         "textLabel1_3",         "zoomSpinBox"};
    // Magnitude row first, each graph followed by its export and copy buttons.
    row(Portrait, "groupBox15") << static_cast<QWidget *>(portrait->groupBox15)
                                << QStringList{"_linescan_magnitude",  "export_linescan_magnitude",  "pushButton47",
                                               "_histogram_magnitude", "export_histogram_magnitude", "pushButton49",
                                               "_linescan_direction",  "export_linescan_direction",  "pushButton48_2",
                                               "_histogram_direction", "export_histogram_direction", "pushButton50"};
}

// Creation order is the order the widgets lie on top of each other and the keyboard focus takes through them,
// apart from the widgets of the form's own tab chain.
void TestMainForms::creationOrder()
{
    QFETCH(QWidget *, parent);
    QFETCH(QStringList, children);
    QStringList order;
    // children() holds the objects in the order they were added. A later raise() or lower() moves
    // a widget within this list as well, so such a call on a sibling would also make the
    // comparison fail.
    for (QObject *child : parent->children()) {
        // Layouts and other helper objects are children too; they have no place in the stacking
        // order and are left out.
        if (child->isWidgetType())
            order << child->objectName();
    }
    QCOMPARE(order, children);
}

// Minimum and maximum are bounds on the size a widget has on screen, not its minimumSize and
// maximumSize properties. A row with equal bounds, such as 73 by 73 for the palettes, demands that
// exact size.
void TestMainForms::sizes_data()
{
    QTest::addColumn<int>("formIndex");
    QTest::addColumn<QWidget *>("member");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");

    // As an upper bound this lets any size pass. In the same way a 0 among the minimums means that
    // the lower side is not checked.
    const int any = QWIDGETSIZE_MAX;
// Takes the form's typed pointer as well as its index, because the bounds differ between the forms
// and some members, such as zoomSpinBox, exist in one of them alone.
#define ROW(f, window, member, minW, minH, maxW, maxH)                                                                 \
    row(f, #member) << static_cast<QWidget *>(window->member) << QSize(minW, minH) << QSize(maxW, maxH)
    // The landscape form's images, panels and buttons.
    ROW(Landscape, landscape, _image_live, 880, 660, 880, 660);
    ROW(Landscape, landscape, _devices, 0, 160, any, any);
    ROW(Landscape, landscape, _calibration, 0, 160, any, any);
    ROW(Landscape, landscape, _Test_button, 160, 0, any, any);
    ROW(Landscape, landscape, _calibration_button, 200, 0, any, any);
    ROW(Landscape, landscape, _image_direction, 240, 180, any, any);
    ROW(Landscape, landscape, _image_magnitudeerror, 240, 180, any, any);
    ROW(Landscape, landscape, _image_magnitude, 240, 180, any, any);
    ROW(Landscape, landscape, _image_directionerror, 240, 180, any, any);
    ROW(Landscape, landscape, _image_measure, 610, 456, any, any);
    // The percentage label may take between 40 and 80 pixels of width. The portrait rows further
    // down keep the cap of 80 but drop the lower bound.
    ROW(Landscape, landscape, _max_percent, 40, 0, 80, any);
    ROW(Landscape, landscape, _av_percent, 40, 0, 80, any);
    // The level bars take the height of the viewfinder box.
    ROW(Landscape, landscape, _max_progress, 0, 700, 80, any);
    ROW(Landscape, landscape, _av_progress, 0, 700, 80, any);
    // The status labels are exactly 20 wide and at most 20 high; the height may come out smaller.
    ROW(Landscape, landscape, _newbaseimages_status, 20, 0, 20, 20);
    ROW(Landscape, landscape, _gettingimages_status, 20, 0, 20, 20);
    ROW(Landscape, landscape, _calculation_status, 20, 0, 20, 20);
    ROW(Landscape, landscape, _display_status, 20, 0, 20, 20);
    ROW(Landscape, landscape, _calculation, 20, 0, any, any);
    ROW(Landscape, landscape, _rebase_images, 200, 0, any, any);
    ROW(Landscape, landscape, _start_measure_HQ, 200, 0, any, any);
    ROW(Landscape, landscape, _start_measure_fast, 200, 0, any, any);
    ROW(Landscape, landscape, _start_measure, 200, 0, any, any);
    ROW(Landscape, landscape, _button_live, 200, 50, any, any);
    // Equal bounds: the magnified view has to be 610 by 456. The portrait row holds the same two
    // numbers swapped, 456 by 610.
    ROW(Landscape, landscape, result_magnified, 610, 456, 610, 456);
    ROW(Landscape, landscape, _result_direction, 214, 160, 214, 160);
    ROW(Landscape, landscape, _dir_palette, 73, 73, 73, 73);
    ROW(Landscape, landscape, _combined_palette, 73, 73, 73, 73);
    ROW(Landscape, landscape, statusIconLabel, 20, 20, 20, 20);
    // Just the height is fixed, at 20. The width is left to the layout, and
    // readOutTextsShowWhole() checks that a status text fits in it.
    ROW(Landscape, landscape, statusLabel, 0, 20, any, 20);
    ROW(Landscape, landscape, _linescan_magnitude, 100, 50, any, any);
    ROW(Landscape, landscape, _linescan_direction, 100, 50, any, any);
    ROW(Landscape, landscape, _histogram_magnitude, 100, 50, any, any);
    ROW(Landscape, landscape, _histogram_direction, 100, 50, any, any);
    ROW(Landscape, landscape, textLabel1_4_3_3_2, 68, 0, 71, 20);
    ROW(Landscape, landscape, textLabel1_4_3_3_2_3, 81, 0, 81, 20);
    ROW(Landscape, landscape, textLabel1_4_3_3_2_2, 0, 0, 23222, 20);
    ROW(Landscape, landscape, pushButton39, 27, 27, any, any);
    // The portrait form's upright images.
    ROW(Portrait, portrait, _image_live, 660, 880, 660, 880);
    ROW(Portrait, portrait, _image_magnitude, 280, 373, any, any);
    ROW(Portrait, portrait, _image_direction, 280, 373, any, any);
    ROW(Portrait, portrait, _image_directionerror, 280, 373, any, any);
    ROW(Portrait, portrait, _image_magnitudeerror, 280, 373, any, any);
    ROW(Portrait, portrait, _image_measure, 456, 610, any, any);
    ROW(Portrait, portrait, result_magnified, 456, 610, 456, 610);
    // The width has to be exactly 200, while the height may grow beyond 267. The landscape form
    // fixes both sides of the same view, at 214 by 160.
    ROW(Portrait, portrait, _result_direction, 200, 267, 200, any);
    ROW(Portrait, portrait, _result_user, 200, 267, any, any);
    ROW(Portrait, portrait, _result_magnitude, 200, 267, any, any);
    ROW(Portrait, portrait, _result_intensity, 200, 267, any, any);
    ROW(Portrait, portrait, _dir_palette, 73, 73, 73, 73);
    ROW(Portrait, portrait, _combined_palette, 73, 73, 73, 73);
    ROW(Portrait, portrait, _linescan_magnitude, 100, 50, any, any);
    ROW(Portrait, portrait, _histogram_magnitude, 100, 50, any, any);
    ROW(Portrait, portrait, _linescan_direction, 100, 50, any, any);
    ROW(Portrait, portrait, _histogram_direction, 100, 50, any, any);
    ROW(Portrait, portrait, _reference_mode, 200, 24, any, any);
    ROW(Portrait, portrait, _display_mode, 198, 24, any, any);
    ROW(Portrait, portrait, _name, 120, 22, any, any);
    ROW(Portrait, portrait, statusIconLabel, 20, 20, 20, 20);
    ROW(Portrait, portrait, statusLabel, 0, 20, any, 20);
    ROW(Portrait, portrait, textLabel1_4_3_3_2, 68, 0, 71, 20);
    ROW(Portrait, portrait, textLabel1_4_3_3_2_3, 81, 0, 81, 20);
    ROW(Portrait, portrait, textLabel1_4_3_3_2_2, 0, 0, 23222, 20);
    ROW(Portrait, portrait, textLabel1_4_3_3_2_2_2, 0, 20, 108, 20);
    // An upper bound alone for the width: the list may be narrower than 200 pixels but must not
    // push the box wider.
    ROW(Portrait, portrait, _object_type, 0, 24, 200, any);
    ROW(Portrait, portrait, _intensity_cutoff, 38, 0, 70, any);
    ROW(Portrait, portrait, _magnitude_cutoff, 38, 0, 70, any);
    ROW(Portrait, portrait, thickness_spinbox, 38, 0, 70, any);
    ROW(Portrait, portrait, zoomSpinBox, 38, 0, any, any);
    ROW(Portrait, portrait, lineAvgSpinner, 38, 0, any, any);
    // The Measure page's percentages: no designed minimum, only the room to keep the two numbers apart.
    ROW(Portrait, portrait, _max_percent, 0, 0, 80, any);
    ROW(Portrait, portrait, _av_percent, 0, 0, 80, any);
    ROW(Portrait, portrait, _max_progress, 0, 700, 80, any);
    ROW(Portrait, portrait, _av_progress, 0, 700, 80, any);
#undef ROW
}

// The sizes the layouts give the images, graphs, fields and labels around them.
void TestMainForms::sizes()
{
    QFETCH(QWidget *, member);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    // The size the widget has at this moment. In a full run the pages have been shown by
    // screenshot() and frame() before, so their layouts have already been applied.
    const QSize size = member->size();
    const QString shownSize = QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
    // On failure the message gives the actual size, for example "198 x 24", where the bare
    // expression would show just that some bound was missed.
    QVERIFY2(size.width() >= minimum.width() && size.height() >= minimum.height(), qPrintable(shownSize));
    QVERIFY2(size.width() <= maximum.width() && size.height() <= maximum.height(), qPrintable(shownSize));
}

// Five rows: the Init and Measure pages of both forms, and the Result page of the portrait form.
void TestMainForms::contentShowsWhole_data()
{
    QTest::addColumn<int>("formIndex");
    QTest::addColumn<int>("page");
    for (int f : {Landscape, Portrait}) {
        row(f, "_tab_init") << 0;
        row(f, "_tab_measure") << 1;
    }
    row(Portrait, "_tab_result") << 2;
}

// Under today's style and fonts every widget of the page gets at least the room its content asks for, inside its
// parent's frame, and every list is as wide as its longest item: no text, button or picture is cut.
void TestMainForms::contentShowsWhole()
{
    FormUnderTest &f = form();
    QFETCH(int, page);
    // The page itself is needed below as the reference for isVisibleTo() and as the root of the
    // search.
    QWidget *shownPage = f.w->_tab->widget(page);
    ShownPage shownFor(f.w->_tab, shownPage);
    // Switching the page can leave layout requests waiting in the event queue. They have to be
    // handled before any geometry is read.
    QCoreApplication::processEvents();
    // Counts the widgets that got as far as the end of the loop body. Skipped widgets and group
    // boxes do not count.
    int checked = 0;
    // The palette choices lie at their fixed places, 190 pixels wide; their open lists show every item whole.
    const QList<QWidget *> paletteChoices{f.w->_result1, f.w->_result2, f.w->_result3, f.w->_result4};
    // The search goes down through all levels, so the widgets inside the device and calibration
    // panels are checked along with the form's own.
    for (QWidget *w : shownPage->findChildren<QWidget *>()) {
        // A spin box is checked as a whole, not by the editor inside it.
        if (!w->isVisibleTo(shownPage) || paletteChoices.contains(w) || paletteChoices.contains(w->parentWidget()) ||
            qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue;
        const QByteArray name = w->objectName().toLatin1();
        // Both rectangles are in the parent's coordinates. The test demands that the whole widget
        // lies inside the parent's contents area, so one that sticks out by a pixel fails, with
        // its name as the message.
        QVERIFY2(w->parentWidget()->contentsRect().contains(w->geometry()), name);
        if (auto *box = qobject_cast<QGroupBox *>(w)) {
            // Its content is checked through its children; the style's own minimum adds padding around the title
            // that it does not draw.
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) < box->width(), name);
            // Leaves before the size-hint checks, and before the counter, so a page made of
            // nothing but boxes would not pass the final check.
            continue;
        }
        // A blank icon button asks for the width of "XXXX"; it is held at 27 pixels for its 16-pixel picture.
        const bool iconButton = qobject_cast<QPushButton *>(w) && w->maximumWidth() == 27;
        // A widget without a recommendation returns an invalid size, which is why isValid() is
        // asked before the numbers are compared.
        const QSize need = w->minimumSizeHint();
        if (need.isValid() && !iconButton)
            QVERIFY2(w->width() >= need.width() && w->height() >= need.height(), name);
        // A label with text needs at least one line of its own font. Empty labels, such as the
        // ones kept for images, are exempt.
        if (qobject_cast<QLabel *>(w) && !static_cast<QLabel *>(w)->text().isEmpty())
            QVERIFY2(w->height() >= w->fontMetrics().height(), name);
        if (auto *combo = qobject_cast<QComboBox *>(w))
            QVERIFY2(combo->width() >= combo->sizeHint().width(), name);
        ++checked;
    }
    // Guards against a loop that checks nothing: if the page were empty or its widgets hidden, the
    // checks above would never run and the test would pass without meaning.
    QVERIFY(checked >= 5);
}

// The read-outs the window writes into the left column later: a date, a measurement name, a status.
void TestMainForms::readOutTextsShowWhole()
{
    FormUnderTest &f = form();
    // Pairs a label with a sample text of the kind it shows at run time. The date sample has the
    // full nineteen characters of a date with time, so it stands for the room such a value takes.
    const struct {
        QLabel *label;
        QString text;
    } cases[] = {
        {f.w->_measure_datetime_label, QStringLiteral("0000-00-00 00:00:00")},
        {f.w->_name, QStringLiteral("bottle 12")},
        {f.w->statusLabel, QStringLiteral("Measuring")},
    };
    for (const auto &c : cases) {
        // Kept so that the label can be reset; the forms are shared with the tests that follow.
        const QString before = c.label->text();
        c.label->setText(c.text);
        // The new text may change the label's size hint, and the layout reacts through a posted
        // event. Without this call the geometry below could still be that of the old text.
        QCoreApplication::processEvents();
        // Measures the text on a single line. _name wraps its words, but this test still asks for
        // enough width to show "bottle 12" without a break.
        const QSize need = c.label->fontMetrics().size(0, c.text);
        const QRect shownAt = c.label->geometry();
        const QRect room = c.label->parentWidget()->contentsRect();
        // Restored before the checks and not after them, because a failing QVERIFY2 returns at
        // once and would leave the sample text in the form.
        c.label->setText(before);
        QVERIFY2(shownAt.width() >= need.width() && shownAt.height() >= need.height(),
                 qPrintable(c.label->objectName()));
        QVERIFY(room.contains(shownAt));
    }
}

// The Result page's 42 buttons carry no text and no picture of the form's own: the window puts the pictures on.
void TestMainForms::iconButtonsAreBlank()
{
    FormUnderTest &f = form();
    const auto buttons = f.w->_tab_result->findChildren<QPushButton *>();
    // The sum follows from widgets_data(): 3 load, 3 save, 5 export and 5 zoom buttons make 16, 8
    // at the graphs make 24, Browse and the two glass type buttons 27, and the magnitude,
    // intensity, combined and direction boxes add 4, 3, 4 and 4. _keep_roi is a check box and does
    // not count.
    QCOMPARE(buttons.size(), 42);
    // The name goes into the failure message because the check itself would not tell which of the
    // buttons has a text or a picture.
    for (const QPushButton *button : buttons) {
        QVERIFY2(button->text().isEmpty(), qPrintable(button->objectName()));
        QVERIFY2(button->icon().isNull(), qPrintable(button->objectName()));
    }
}

// Every row names a widget, one of its properties and the expected value as text. Widget and
// property are looked up by name in texts(), so a title, a tooltip and an accelerator can share
// one table. The small functions below write the rows for both forms.
void TestMainForms::texts_data()
{
    QTest::addColumn<int>("formIndex");
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("expected");

    // A value for each form; null where the form has no such widget.
    const auto rows = [this](const char *object, const char *property, const char *landscapeValue,
                             const char *portraitValue) {
        // Indexed by FormIndex, so the landscape value has to come first.
        const char *values[] = {landscapeValue, portraitValue};
        for (int f : {Landscape, Portrait}) {
            // Null and "" mean different things here. Null leaves out the row because the form has
            // no such widget; "" makes a row that demands an empty property.
            if (values[f])
                QTest::addRow("%s %s.%s", forms[f].name, object, property)
                    << f << QByteArray(object) << QByteArray(property) << QString::fromLatin1(values[f]);
        }
    };
    // For values that both forms share; it still makes one row for each form.
    const auto same = [&rows](const char *object, const char *property, const char *value) {
        rows(object, property, value, value);
    };
    // Makes three rows for each form: the tooltip, an empty text and an empty shortcut. When
    // portraitTip is left out, the portrait form is expected to show the same tooltip as the
    // landscape one.
    const auto iconButton = [&rows, &same](const char *object, const char *tip, const char *portraitTip = nullptr) {
        rows(object, "toolTip", tip, portraitTip ? portraitTip : tip);
        same(object, "text", "");
        same(object, "shortcut", "");
    };
    // Text and accelerator alike; the landscape form's tooltip, and the portrait form's.
    const auto button = [&rows, &same](const char *object, const char *text, const char *accelerator,
                                       const char *landscapeTip, const char *portraitTip) {
        same(object, "text", text);
        rows(object, "toolTip", landscapeTip, portraitTip);
        same(object, "shortcut", accelerator);
    };
    // A typed null for rows(), marking the form that lacks the widget.
    const char *none = nullptr;

    same("textLabel1_7", "text", "");
    same("textLabel1_7", "toolTip", "Vindalo");
    same("groupBox13", "title", "Live Image");
    same("_image_live", "text", "");
    same("groupBox3", "title", "Devices");
    // The portrait form's device check button carries the calibration button's tooltip.
    button("_Test_button", "&Test again ", "Alt+T", "Press to test the system again",
           "Press to calibrate the system again");
    same("groupBox4", "title", "Calibration");
    button("_calibration_button", "Reca&librate", "Alt+L", "Press to calibrate the system again",
           "Press to calibrate the system again");

    // Of the Measure page's controls only the landscape form's have tooltips.
    same("textLabel1", "text", "");
    same("textLabel1", "toolTip", "Vindalo");
    same("groupBox24", "title", "Direction");
    same("groupBox27", "title", "Magnitude Error");
    same("groupBox25", "title", "Magnitude");
    same("groupBox26", "title", "Direction Error");
    same("groupBox28", "title", "Current Image");
    same("_image_direction", "text", "");
    same("groupBox4_3", "title", "Stress viewfinder");
    same("textLabel1_4", "text", "Max");
    // The expected value is the stored markup, since text() returns the source string and not the
    // drawn "100%". The tests of re-translation expect this same start value again.
    same("_max_percent", "text", "<p align=\"center\">100%</p>");
    same("textLabel1_4_2", "text", "Avg");
    same("_av_percent", "text", "<p align=\"center\">100%</p>");
    // The text has no ampersand and so the accelerator is expected to be empty. The empty portrait
    // tooltip still makes a row, which fails if that form ever gets one.
    button("_reset_viewfinder", "Reset", "", "Reset maximum values", "");
    same("groupBox4_2", "title", "Measurement");
    button("_rebase_images", "Ne&w Base Images", "Alt+W", "Measure new base images", "");
    same("_gettingimages_2", "text", "Base Images");
    same("_gettingimages", "text", "Gathering Images");
    same("_calculation", "text", "Calculating");
    same("_display", "text", "Updating Results");
    same("_calculation_status", "text", "");
    same("_display_status", "text", "");
    button("_start_measure_HQ", "High &Quality Measure", "Alt+Q", "Perform high resolution measurement", "");
    // Of the three measuring buttons just the high quality one has a mnemonic, so this one and the
    // standard one are expected without an accelerator.
    button("_start_measure_fast", "Fast Measure", "", "Perform low resolution measurement", "");
    button("_start_measure", "Standard Measure", "", "Perform medium resolution measurement", "");
    same("groupBox5", "title", "Settings");
    button("_measure_roi", "Measure only &ROI", "Alt+R", "Measure only in the selected rectangle", "");
    button("_set_alfabase", "Respect to &line", "Alt+L", "Set polarizator with respect to the selected line", "");
    // The box exists in the landscape form alone, and there its title is empty. The null for the
    // portrait form keeps texts() from looking for a widget that is not there.
    rows("buttonGroup1", "title", "", none);
    button("_pulling", "&tensile", "Alt+T", "Show tensile stress", "");
    button("_pressing", "&compressive", "Alt+C", "Show compressive stress", "");
    same("groupBox26_2", "title", "Viewfinder");
    button("_button_live", "START &Viewfinder", "Alt+V", "Turn viewfinder on and off", "");
    same("textLabel1_5", "text", "Shutter:");
    rows("_shutter", "toolTip", "Shutter speed", "");

    rows("_logoLabel", "toolTip", "Vindalo", none);
    rows("_logoLabel", "text", "", none);
    rows("logoLabel", "toolTip", none, "Vindalo");
    rows("logoLabel", "text", none, "");
    same("groupBox16", "title", "Load");
    iconButton("_load_all", "Load All", "Load");
    iconButton("_load_data", "Load Images");
    iconButton("_load_roi", "Load ROI");
    same("groupBox17", "title", "Save");
    // With an empty text there is no mnemonic from which Qt could derive a shortcut, so this one
    // has to be set explicitly. Clearing or changing it would not show in the button's text, just
    // in this row and in the portrait tooltip.
    button("_save_all", "", "Ctrl+Shift+S", "Save All", "Save All (Ctrl+Shift+S)");
    iconButton("_save_data", "Save Images");
    iconButton("_save_roi", "Save ROI");
    rows("groupBox14", "title", none, "Magnified View");
    same("groupBox18", "title", "Export");
    button("_keep_roi", "Keep ROI (as &jpg)", "Alt+J", "", "");
    iconButton("_export_all", "Export All");
    iconButton("pushButton35", "Export Graph Data", "Export Graphs");
    iconButton("_export_graphs", "Export Graph Images");
    iconButton("_export_data", "Export Images");
    iconButton("_export_screenshot", "Export Screen");
    same("groupBox16_2", "title", "Zoom");
    iconButton("button_zoom_original", "Zoom Original");
    iconButton("button_zoom_in", "Zoom In");
    iconButton("button_zoom_out", "Zoom Out");
    iconButton("button_grid", "Toggle Grid");
    iconButton("panButton", "Pan Image");

    same("groupBox17_2", "title", "Name");
    same("_name", "text", "unnamed");
    // The title property keeps both ampersands. Qt draws the pair as a single "&" and takes no
    // mnemonic from it, which mnemonicsOfTitles() checks.
    same("groupBox19_2", "title", "Date && time");
    same("_measure_datetime_label", "text", "");
    same("groupBox18_2", "title", "Status");
    same("statusIconLabel", "text", "");
    same("statusLabel", "text", "Status");
    same("statusLabel", "toolTip", "Status");
    same("groupBox15", "title", "Graphs");
    iconButton("export_linescan_magnitude", "Export");
    iconButton("pushButton47", "Copy To Clipboard");
    iconButton("export_linescan_direction", "Export");
    iconButton("pushButton48_2", "Copy To Clipboard");
    iconButton("export_histogram_magnitude", "Export");
    iconButton("pushButton49", "Copy To Clipboard");
    iconButton("export_histogram_direction", "Export");
    iconButton("pushButton50", "Copy To Clipboard");

    same("groupBox28_2", "title", "List");
    same("listFilename", "text", "");
    iconButton("pushButton39", "Browse");
    same("textLabel1_2", "text", "Note");
    same("groupBox20_2", "title", "Parameters");
    same("textLabel1_4_3_3_2", "text", "Int. cutoff");
    same("textLabel1_4_3_3_2_3", "text", "Mag. cutoff");
    same("textLabel1_4_3_3_2_2", "text", "Thickness");
    rows("_object_type", "toolTip", "Glass Type", "Measured object type");
    iconButton("pushButton41_2", "Add Glass Type");
    iconButton("pushButton44", "Delete Glass Type");
    // The next rows belong to widgets that the landscape form lacks, so its value is null. For the
    // check box, three empty strings state that it has neither text, tooltip nor shortcut.
    rows("textLabel1_4_3_3_2_2_2", "text", none, "From image");
    rows("_tickness_from_image", "text", none, "");
    rows("_tickness_from_image", "toolTip", none, "");
    rows("_tickness_from_image", "shortcut", none, "");
    same("textLabel2", "text", "Line avg");
    rows("textLabel1_3", "text", none, "Zoom");

    same("magnitudeBox", "title", "Magnitude");
    same("_display_mode", "toolTip", "Magnitude display mode");
    iconButton("palette2Button", "Palette");
    iconButton("_export_mag", "Export Image");
    iconButton("pushButton48", "Export Palette");
    iconButton("pushButton45", "Copy To Clipboard");
    same("intensityBox", "title", "Intensity");
    iconButton("palette3Button", "Palette");
    iconButton("_export_int", "Export Image");
    iconButton("pushButton46_2", "Copy To Clipboard");
    same("_result3", "toolTip", "");
    same("groupBox13_2", "title", "Combined");
    iconButton("palette4Button", "Palette");
    iconButton("_export_CPI", "Export Image");
    iconButton("pushButton41", "Export Palette");
    iconButton("pushButton44_2", "Copy To Clipboard");
    same("_combined_palette", "text", "");
    same("_combined_palette", "toolTip", "Combined Palette");
    same("directionBox", "title", "Direction");
    same("_reference_mode", "toolTip", "Reference mode");
    iconButton("palette1Button", "Palette");
    iconButton("_export_dir", "Export Image");
    iconButton("pushButton46", "Export Palette");
    iconButton("pushButton43", "Copy To Clipboard");
    same("_dir_palette", "text", "");
    same("_dir_palette", "toolTip", "Direction Palette");
}

void TestMainForms::texts()
{
    FormUnderTest &f = form();
    QFETCH(QByteArray, object);
    QFETCH(QByteArray, property);
    QFETCH(QString, expected);
    // Null when the form has no widget of that name or more than one, so the check below also
    // fails for an ambiguous name.
    QWidget *w = formWidget(f.window, object);
    QVERIFY(w != nullptr);
    // property() returns an invalid value for a name the widget does not know. The next line turns
    // a misspelled property in the table into a failure, where comparing it with an expected empty
    // text would pass.
    const QVariant value = w->property(property.constData());
    QVERIFY(value.isValid());
    // A shortcut has to be written out in a form that does not depend on platform or language.
    // PortableText gives "Alt+T" or "Ctrl+Shift+S" as in the table, and "" for no shortcut.
    if (property == "shortcut")
        QCOMPARE(value.value<QKeySequence>().toString(QKeySequence::PortableText), expected);
    else
        QCOMPARE(value.toString(), expected);
    // No widget of the forms shows What's This help.
    QVERIFY(w->whatsThis().isEmpty());
}

// The expected texts are the literal source strings, including their spelling. Order counts as
// much as wording, because most of these lists report the chosen index to their slot.
void TestMainForms::comboItems_data()
{
    QTest::addColumn<int>("formIndex");
    QTest::addColumn<QComboBox *>("combo");
    QTest::addColumn<QStringList>("items");

    for (int f : {Landscape, Portrait}) {
        // The same expectations go to both forms, since the two are meant to offer identical
        // choices.
        forms::MainFormWidgets *w = forms[f].w;
        row(f, "_result3") << w->_result3
                           << QStringList{"intensity normal", "intensity overexposure", "intensity bright 1",
                                          "intensity bright 2"};
        row(f, "_result1") << w->_result1
                           << QStringList{"dir green - red",
                                          "dir red - green",
                                          "dir vertical green - horizontal red",
                                          "dir horizontal green - vertical red",
                                          "dir orange blue",
                                          "dir normal",
                                          "dir overexposure",
                                          "dir gray",
                                          "dir gray overexposure"};
        row(f, "_result2") << w->_result2
                           << QStringList{"magnitude normal", "magnitude overexposure", "magnitude bright 1",
                                          "magnitude bright 2"};
        // This list reports the text of the chosen item and not its index, as
        // comboActivations_data() shows, so its entries may be replaced at run time without a
        // fixed order.
        row(f, "_result4") << w->_result4 << QStringList{"magnitude over 10", "magnitude over 20"};
        row(f, "_object_type") << w->_object_type << QStringList{"Lead free glass", "Soda-lime glass", "Borosilicat"};
        // Item index = magnitude unit code.
        row(f, "_display_mode") << w->_display_mode << QStringList{"Stress (MPa)",
                                                                   "Birefringent in nm",
                                                                   "Biefringent as wavelenght",
                                                                   "Rotation angle in degrees",
                                                                   "Phase shift in degrees",
                                                                   "Phase shift in radians",
                                                                   "Birefringent in natural units",
                                                                   "Stress (PSI)"};
        // Item index = reference mode code.
        row(f, "_reference_mode") << w->_reference_mode
                                  << QStringList{"Vertical plus - horizontal minus", "Vertical minus - horizontal plus",
                                                 "Respect to vertical", "Respect to horizontal"};
    }
}

// Reads the items back one by one and compares the lists whole, so an item too many, too few or in
// the wrong place fails. Item 0 must be the current one at the start.
void TestMainForms::comboItems()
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

// Re-translation drops whatever the main window put into the lists and starts each at item 0, silently.
void TestMainForms::languageChangeRefillsEveryList()
{
    FormUnderTest &f = form();
    const auto combos = f.w->_tab_result->findChildren<QComboBox *>();
    // The four palette choices, the glass type, the display mode and the reference mode. If a list
    // were added to the page without a change here, the count would fail before the checks below.
    QCOMPARE(combos.size(), 7);
    // Holds the items of each list as they are before the test adds to them; it is what the lists
    // have to show again after re-translation.
    QMap<QComboBox *, QStringList> before;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QComboBox *combo : combos) {
        for (int i = 0; i < combo->count(); ++i)
            before[combo] << combo->itemText(i);
        // Two more items and the last one made current, so that both the content and the index
        // differ from the start. _result4, for example, goes from two items to four with index 3
        // current.
        combo->addItems({"added 1", "added 2"});
        combo->setCurrentIndex(combo->count() - 1);
        // The spy is created after the index was changed above, so it sees nothing but what
        // re-translation does. It sits in a unique_ptr because a QSignalSpy can't be copied into
        // the vector.
        spies.push_back(std::make_unique<QSignalSpy>(combo, &QComboBox::activated));
    }
    // The palette-file list, replaced by the window.
    f.w->_result4->clear();
    // The items in "before" were read earlier, so after re-translation this list too must show its
    // designed entries and not these.
    f.w->_result4->addItems({"black", "blue"});
    f.w->listFilename->setText("list.mdt");
    f.w->_name->setText("bottle 12");

    // Everything below compares the state after this single call with the state recorded above.
    retranslate(f);

    for (QComboBox *combo : combos) {
        QStringList after;
        for (int i = 0; i < combo->count(); ++i)
            after << combo->itemText(i);
        QCOMPARE(after, before[combo]);
        QCOMPARE(combo->currentIndex(), 0);
    }
    // activated() stands for a choice made by the user. Refilling a list from code must not look
    // like one, or the form would act on a choice nobody made.
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
    // Re-translation also resets the file name and the measurement name. Whoever calls it while a
    // measurement is loaded has to write those two again.
    QCOMPARE(f.w->listFilename->text(), QString());
    QCOMPARE(f.w->_name->text(), QStringLiteral("unnamed"));
    // The cleared and refilled lists may send index and text signals, but no recorded slot hangs
    // on those, so the list of calls has to stay empty.
    QVERIFY(f.calls->isEmpty());
}

// Unlike the test above, which calls languageChange() directly, this one checks that the form
// answers Qt's own language event with it. The changed texts and indexes are values a fresh form
// does not have, so each has to be put back by the event.
void TestMainForms::translatorChangeRerunsLanguageChange()
{
    FormUnderTest &f = form();
    f.w->_name->setText("sample 12");
    f.w->_max_percent->setText("<p align=\"center\">57%</p>");
    f.w->_av_percent->setText("<p align=\"center\">57%</p>");
    // Index 5 of 8 modes and, on the next line, 3 of 4; both must return to 0.
    f.w->_display_mode->setCurrentIndex(5);
    f.w->_reference_mode->setCurrentIndex(3);
    f.window->setWindowTitle("changed");
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once and returns after the handler is done, so the results can be
    // compared without running the event loop. The event stays owned by this function.
    QCoreApplication::sendEvent(f.window, &change);
    QCOMPARE(f.w->_name->text(), QStringLiteral("unnamed"));
    QCOMPARE(f.w->_max_percent->text(), QStringLiteral("<p align=\"center\">100%</p>"));
    QCOMPARE(f.w->_av_percent->text(), QStringLiteral("<p align=\"center\">100%</p>"));
    QCOMPARE(f.w->_display_mode->currentIndex(), 0);
    QCOMPARE(f.w->_reference_mode->currentIndex(), 0);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Vindalo"));
    QCOMPARE(f.w->_tab->tabText(0), QStringLiteral("&Init"));
    QCOMPARE(f.w->_tab->tabText(2), QStringLiteral("&Result"));
}

// Names just what one form has beyond the common list; the entry is written in the same "object
// signal slot" form as the lines that connectionTable() collects.
void TestMainForms::connectionTable_data()
{
    QTest::addColumn<int>("formIndex");
    // The connections beyond the 61 both forms make.
    QTest::addColumn<QStringList>("ownConnections");
    row(Landscape, "connections") << QStringList();
    row(Portrait, "connections") << QStringList{"_tickness_from_image clicked(bool) slotTicknessFromImage"};
}

// Every signal a control could report through, emitted once on every control of the form, reaches exactly the
// slots of this table.
void TestMainForms::connectionTable()
{
    FormUnderTest &f = form();
    QFETCH(QStringList, ownConnections);
    // The list holds far more signals than the form uses. A connection to one of the others, such
    // as pressed() or currentIndexChanged(int), would add a line to the table and fail the
    // comparison.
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
    // Filled with one line for each slot an emission reaches, for example "_pulling toggled(bool)
    // slotPulling".
    QStringList table;
    for (QWidget *w : f.window->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                             qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractSlider *>(w) ||
                             qobject_cast<QLineEdit *>(w);
        // The controls on the pages; panels connect their own, spin boxes their inner editors.
        if (!control || !pageOf(*f.w, w) || insidePanel(w) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue;
        // The meta-object of the widget's real class, and the loop starts at index 0, so the
        // signals inherited from classes such as QAbstractButton are included.
        const QMetaObject *meta = w->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod signal = meta->method(i);
            const QString signature = QString::fromLatin1(signal.methodSignature());
            // A signal with a default argument appears twice in the meta-object: clicked(bool),
            // and clicked() marked as cloned. Skipping the clone keeps one connection from being
            // counted twice.
            if (signal.methodType() != QMetaMethod::Signal || (signal.attributes() & QMetaMethod::Cloned) ||
                !interaction.contains(signature))
                continue;
            // Clears what the previous emission recorded, so the calls read below belong to this
            // widget and this signal alone.
            f.calls->clear();
            bool emitted = false;
            // invoke() needs an argument of the signal's own type, so the end of the signature
            // picks the call. The values are arbitrary, as slotsReached() drops the arguments
            // anyway.
            if (signature.endsWith(QLatin1String("(bool)")))
                emitted = signal.invoke(w, Qt::DirectConnection, Q_ARG(bool, false));
            else if (signature.endsWith(QLatin1String("(int)")))
                emitted = signal.invoke(w, Qt::DirectConnection, Q_ARG(int, 1));
            else if (signature.endsWith(QLatin1String("(QString)")))
                emitted = signal.invoke(w, Qt::DirectConnection, Q_ARG(QString, QStringLiteral("x")));
            else
                emitted = signal.invoke(w, Qt::DirectConnection);
            // invoke() returns false when the call could not be made. Without the check, such a
            // signal would look like one that nothing is connected to.
            QVERIFY2(emitted, qPrintable(signature));
            // slotsReached() removes the calls that a slot forwards to the virtual functions.
            // Emitting clicked on _save_all records "slotSaveAll()" and "Save(1)", and just the
            // first of them enters the table.
            for (const QString &slot : slotsReached(*f.calls))
                table << QStringLiteral("%1 %2 %3").arg(w->objectName(), signature, slot);
        }
    }
    // The widgets are found in creation order, which differs between the forms. Sorting both lists
    // makes them comparable, and the expected list can stay in any order.
    table.sort();

    // One line for each connection both forms make. A new control that is connected in both forms
    // needs a line here and a higher count below; one that a single form has belongs in
    // connectionTable_data().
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
    // Checks the table itself before the form's own entries are added, so a line lost while
    // editing it is noticed as such.
    QCOMPARE(expected.size(), 61);
    expected << ownConnections;
    expected.sort();
    // These are lists and not sets, so duplicates count: a control connected twice to the same
    // slot would yield its line twice and fail.
    QCOMPARE(table, expected);
    retranslate(f);
}

// The form's own slots, in their order: 67 public ones, then the protected languageChange(). Five of them no
// control of the form reaches.
void TestMainForms::slotTable()
{
    const QMetaObject &meta = *form().meta;
    // The direct base in the meta-object chain has to be QMainWindow. The other base,
    // MainFormWidgets, adds no methods to the numbering used below.
    QCOMPARE(meta.superClass(), &QMainWindow::staticMetaObject);
    // methodOffset() is the number of inherited methods, so the difference counts those the form
    // declares itself: 67 public slots and languageChange(). A signal or invokable function added
    // to the form would change it too.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 68);
    // Turns an index among the form's own methods into one that counts the inherited ones as well.
    const auto slotAt = [&meta](int index) { return meta.method(meta.methodOffset() + index); };
    for (int i = 0; i < 67; ++i) {
        QCOMPARE(slotAt(i).methodType(), QMetaMethod::Slot);
        QCOMPARE(slotAt(i).access(), QMetaMethod::Public);
    }
    QCOMPARE(slotAt(67).methodSignature(), QByteArray("languageChange()"));
    QCOMPARE(slotAt(67).access(), QMetaMethod::Protected);
    // The order is sampled rather than written out: the first and last public slot and some in
    // between. Inserting or removing a slot shifts the ones after it and breaks at least the later
    // samples.
    QCOMPARE(slotAt(0).methodSignature(), QByteArray("slotStart()"));
    QCOMPARE(slotAt(6).methodSignature(), QByteArray("slotResult4Changed(QString)"));
    QCOMPARE(slotAt(32).methodSignature(), QByteArray("slotPulling(bool)"));
    QCOMPARE(slotAt(66).methodSignature(), QByteArray("slotClipboardHistogramDirection()"));
    // This slot and the four after it are missing from the list in connectionTable(). The 67
    // public slots less these five leave 62, which is the 61 common connections and the portrait
    // form's slotTicknessFromImage.
    QCOMPARE(slotAt(27).methodSignature(), QByteArray("slotTickness(int)"));
    QCOMPARE(slotAt(41).methodSignature(), QByteArray("pushButton31palette3Button_clicked()"));
    QCOMPARE(slotAt(44).methodSignature(), QByteArray("export_histogram_magnitude_clicked()"));
    QCOMPARE(slotAt(57).methodSignature(), QByteArray("signalObjectiveZoomChanged()"));
    QCOMPARE(slotAt(58).methodSignature(), QByteArray("slotClipboardDirPaletteClicked()"));
    // The function that reports the tensile/compressive choice is no slot.
    QCOMPARE(meta.indexOfMethod("PullingPressingSelect(int)"), -1);
    // Despite its name it is a slot; the loop above has already confirmed that for index 57.
    QCOMPARE(meta.indexOfSignal("signalObjectiveZoomChanged()"), -1);
}

// The expected calls are given in the order they are recorded. A RecordingForm slot notes itself
// first and then runs the form's body, so a forwarded call such as "Load(1)" comes second.
void TestMainForms::buttonClicks_data()
{
    QTest::addColumn<int>("formIndex");
    QTest::addColumn<QAbstractButton *>("button");
    QTest::addColumn<QStringList>("calls");

// The calls are variadic: none, one or several strings may follow the member. A row with nothing
// after the comma, as for _reset_viewfinder, expects an empty list, which means the click reaches
// no recorded slot.
#define ROW(member, ...)                                                                                               \
    for (int f : {Landscape, Portrait})                                                                                \
    row(f, #member) << static_cast<QAbstractButton *>(forms[f].w->member) << QStringList{__VA_ARGS__}
    ROW(_Test_button, "slotStart()");
    ROW(_calibration_button, "slotStartCalibration()");
    ROW(_rebase_images, "slotNewBaseImages()");
    ROW(_start_measure_HQ, "slotStartMeasurementHQ()");
    ROW(_start_measure_fast, "slotStartMeasurementFast()");
    ROW(_start_measure, "slotStartMeasurement()");
    ROW(_button_live, "slotLiveImage()");
    // The main window connects these itself; the form leaves them unconnected.
    ROW(_reset_viewfinder, );
    ROW(_measure_roi, );
    ROW(_set_alfabase, );
    // The file and export buttons reach their slot, whose form body passes the code on to the virtual function a
    // derived window overrides.
    ROW(_load_all, "slotLoadAll()", "Load(1)");
    ROW(_load_data, "slotLoadData()", "Load(2)");
    ROW(_load_roi, "slotLoadRoi()", "Load(3)");
    ROW(_save_all, "slotSaveAll()", "Save(1)");
    ROW(_save_data, "slotSaveData()", "Save(2)");
    ROW(_save_roi, "slotSaveRoi()", "Save(3)");
    // A single entry: unlike the load and save slots, this one does not go on to one of the
    // recorded virtual functions.
    ROW(_export_all, "slotExportAll()");
    // The two graph export buttons cross over by name: "Export Graphs" exports the data through ExportGraphs,
    // "Export Graph Images" the pictures.
    ROW(pushButton35, "slotExportGraphs()", "ExportGraphs(1)");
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
    // The four image exports share one virtual function and differ by the number they pass: 4 for
    // direction, 5 for magnitude, 6 for the combined view and 7 for intensity. An override of
    // ExportData() depends on these numbers.
    ROW(_export_mag, "slotExportMag()", "ExportData(5)");
    ROW(pushButton48, "slotExportMagPalette()");
    ROW(pushButton45, "slotClipboardMag()");
    ROW(palette3Button, "palette3Button_clicked()");
    ROW(_export_int, "slotExportInt()", "ExportData(7)");
    ROW(pushButton46_2, "slotClipboardInt()");
    ROW(palette4Button, "palette4Button_clicked()");
    ROW(_export_CPI, "slotExportCPI()", "ExportData(6)");
    ROW(pushButton41, "slotExportCombinedPalette()");
    ROW(pushButton44_2, "slotClipboardCPI()");
    ROW(palette1Button, "palette1Button_clicked()");
    ROW(_export_dir, "slotExportDir()", "ExportData(4)");
    ROW(pushButton46, "slotExportDirPalette()");
    ROW(pushButton43, "slotClipboardDir()");
#undef ROW
}

// A click on each button, shown and enabled, arrives where the table says and nowhere else.
void TestMainForms::buttonClicks()
{
    FormUnderTest &f = form();
    QFETCH(QAbstractButton *, button);
    QFETCH(QStringList, calls);
    // A simulated click goes through normal mouse handling, so the button has to be on the page in
    // front. The Result page returns when the function ends.
    ShownPage shown(f.w->_tab, pageOf(*f.w, button));
    // A disabled button ignores the mouse, and some of these start disabled. The former state
    // comes back at the end of the function.
    Enabled enabled(button);
    // For the check boxes among the rows, which the click switches. Plain push buttons are not
    // checkable; for them this is false and restoring it has no effect.
    const bool checked = button->isChecked();
    QTest::mouseClick(button, Qt::LeftButton);
    // Compares the complete list, so a second delivery of the slot or a call to another one fails
    // as well.
    QCOMPARE(*f.calls, calls);
    button->setChecked(checked);
}

// The number in the expected call is the index of the third item. _result4 is the exception and
// passes a text, "blue", which is the third item of the list the test puts in.
void TestMainForms::comboActivations_data()
{
    QTest::addColumn<int>("formIndex");
    QTest::addColumn<QComboBox *>("combo");
    QTest::addColumn<QString>("call");
    for (int f : {Landscape, Portrait}) {
        forms::MainFormWidgets *w = forms[f].w;
        row(f, "_result1") << w->_result1 << "slotResult1Changed(2)";
        row(f, "_result2") << w->_result2 << "slotResult2Changed(2)";
        row(f, "_result3") << w->_result3 << "slotResult3Changed(2)";
        row(f, "_result4") << w->_result4 << "slotResult4Changed(blue)";
        row(f, "_object_type") << w->_object_type << "slotObjectType(2)";
        row(f, "_display_mode") << w->_display_mode << "slotDisplayMode(2)";
        row(f, "_reference_mode") << w->_reference_mode << "slotReferenceMode(2)";
    }
}

// An operator's choice of item 2 (the arrow key from item 1) reaches the slot once; the palette-file list
// passes the item's text, also after the main window has replaced the items.
void TestMainForms::comboActivations()
{
    FormUnderTest &f = form();
    QFETCH(QComboBox *, combo);
    QFETCH(QString, call);
    // The designed list has two items and thus no index 2, so it is replaced here. The connection
    // belongs to the list and not to its items, so it has to survive the change.
    if (combo == f.w->_result4) {
        combo->clear();
        combo->addItems({"black", "grey", "blue"});
    }
    combo->setCurrentIndex(1);
    // Neither filling a list nor setting its index from code counts as a user's choice, so nothing
    // may have been recorded up to this point.
    QVERIFY(f.calls->isEmpty());
    // The key goes straight to the closed list, which moves on by one item, from 1 to 2, and
    // reports it as the user's choice.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(*f.calls, QStringList{call});
    // Brings back the designed items of _result4 and item 0 in the other lists for the tests that
    // follow.
    retranslate(f);
}

// The cutoffs, the thickness and the line-scan width: ranges and start values, and which changes reach a slot.
void TestMainForms::spinBoxes()
{
    // The first half reads the start state and must run before any value is changed; the second
    // half changes the values and looks at which slots were called.
    FormUnderTest &f = form();
    forms::MainFormWidgets *w = f.w;
    QCOMPARE(w->_intensity_cutoff->value(), 10);
    QCOMPARE(w->_intensity_cutoff->minimum(), 0);
    QCOMPARE(w->_intensity_cutoff->maximum(), 255);
    QCOMPARE(w->_magnitude_cutoff->value(), 10);
    QCOMPARE(w->_magnitude_cutoff->minimum(), 0);
    QCOMPARE(w->_magnitude_cutoff->maximum(), 180);
    QCOMPARE(w->lineAvgSpinner->value(), 3);
    QCOMPARE(w->lineAvgSpinner->minimum(), 1);
    QCOMPARE(w->lineAvgSpinner->maximum(), 5);
    // Steps of 2 between 1 and 5 leave the widths 1, 3 and 5 for the arrows.
    QCOMPARE(w->lineAvgSpinner->singleStep(), 2);
    // The one-decimal thickness keeps the spin box's own defaults: 0.0 to 9.9 by 0.1.
    QCOMPARE(w->thickness_spinbox->text(), QStringLiteral("0.0"));
    // The box works in whole tenths: the maximum of 99 is shown as 9.9, and the step of 1 as 0.1.
    QCOMPARE(w->thickness_spinbox->minimum(), 0);
    QCOMPARE(w->thickness_spinbox->maximum(), 99);
    QCOMPARE(w->thickness_spinbox->singleStep(), 1);
    QCOMPARE(w->result_magnified->font().pointSize(), 11);
    QCOMPARE(w->_result_direction->cursor().shape(), Qt::ArrowCursor);

    // The new values differ from the start values because a spin box sends valueChanged just when
    // its value really changes.
    w->_intensity_cutoff->setValue(200);
    w->_magnitude_cutoff->setValue(90);
    w->lineAvgSpinner->setValue(5);
    w->thickness_spinbox->setValue(40); // the main window connects the thickness itself
    // Three calls in the order of the changes, with none for the thickness. The extra parentheses
    // keep the macro from splitting the braced list at its commas.
    QCOMPARE(*f.calls, (QStringList{"slotIntensityCutoff(200)", "slotMagnitudeCutoff(90)", "slotLineWidth(5)"}));
    // Back to the start values checked above. This records further calls, which init() clears
    // before the next row.
    w->_intensity_cutoff->setValue(10);
    w->_magnitude_cutoff->setValue(10);
    w->lineAvgSpinner->setValue(3);
    w->thickness_spinbox->setValue(0);
}

// The line-scan width takes only odd widths, by the arrows and typed.
void TestMainForms::lineAvgStepsByTwo()
{
    QSpinBox *spin = form().w->lineAvgSpinner;
    // Starts from 3. One step gives 5, the maximum, and the second step has to stay there instead
    // of leaving the range.
    spin->stepUp();
    QCOMPARE(spin->value(), 5);
    spin->stepUp();
    QCOMPARE(spin->value(), 5);
    spin->setValue(3);
    spin->stepDown();
    QCOMPARE(spin->value(), 1);
    // The value 4 is set from code. Whether the box keeps it or turns it into 5, a step up must
    // end at 5, the nearest odd width above and the end of the range.
    spin->setValue(4);
    spin->stepUp();
    QCOMPARE(spin->value(), 5);

    // Only odd widths: a typed even one becomes the odd one above it, and the line never averages over it.
    const QSignalSpy changed(spin, &QSpinBox::valueChanged);
    // Pairs of a typed number and the value the box must hold after Return: 2 becomes 3, 4 becomes
    // 5, and 1 stays as it is.
    for (auto [typed, taken] : {std::pair{2, 3}, {4, 5}, {1, 1}}) {
        spin->setFocus();
        // Selects the old number so that the typed digit replaces it. Without this, typing 2
        // behind a 3 would make 32.
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(typed));
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(spin->value(), taken);
    }
    // Also looks at the values reported while typing, not just the final one. The slot for the
    // line width hangs on valueChanged, so a passing 2 or 4 would reach it even if the box
    // corrected itself afterwards.
    for (const QList<QVariant> &emitted : changed)
        QVERIFY2(emitted.at(0).toInt() % 2 == 1, qPrintable(emitted.at(0).toString()));
    // The start value that spinBoxes() expects.
    spin->setValue(3);
}

// Contrasts two line edits. The list's file name can be focused but not typed into, so it changes
// from code alone, while the note takes what the user types.
void TestMainForms::entryFields()
{
    forms::MainFormWidgets *w = form().w;
    QVERIFY(w->listFilename->isReadOnly());
    QVERIFY(w->listFilename->isEnabled());
    QVERIFY(w->listFilename->focusPolicy() != Qt::NoFocus);
    w->listFilename->setFocus();
    // The keys go to a field that has the focus and is enabled, so it is the read-only state that
    // must keep the text empty.
    QTest::keyClicks(w->listFilename, "typed");
    QCOMPARE(w->listFilename->text(), QString());

    QVERIFY(!w->noteEditor->isReadOnly());
    w->noteEditor->setFocus();
    QTest::keyClicks(w->noteEditor, "crack at edge");
    QCOMPARE(w->noteEditor->text(), QStringLiteral("crack at edge"));
    // Empties the note again, as the form is shared with the later tests.
    w->noteEditor->clear();

    QCOMPARE(w->_result_intensity->focusPolicy(), Qt::NoFocus);
    QVERIFY(w->_name->wordWrap());
    QCOMPARE(w->_name->alignment(), Qt::AlignCenter);
}

// The buttons are on the Result page, which is in front between tests, so they can be clicked
// without a ShownPage.
void TestMainForms::toggleButtons()
{
    FormUnderTest &f = form();
    forms::MainFormWidgets *w = f.w;
    QVERIFY(w->button_grid->isCheckable());
    QVERIFY(!w->button_grid->isChecked());
    // Two clicks bring the button back to unchecked, which leaves the form as it was.
    QTest::mouseClick(w->button_grid, Qt::LeftButton);
    QVERIFY(w->button_grid->isChecked());
    QTest::mouseClick(w->button_grid, Qt::LeftButton);
    QVERIFY(!w->button_grid->isChecked());
    // The grid slot hangs on clicked and takes no argument, so both clicks record the same call. A
    // handler has to ask the button for its state.
    QCOMPARE(*f.calls, (QStringList{"button_grid_clicked()", "button_grid_clicked()"}));

    f.calls->clear();
    QVERIFY(!w->panButton->isChecked());
    QTest::mouseClick(w->panButton, Qt::LeftButton);
    QTest::mouseClick(w->panButton, Qt::LeftButton);
    // The pan slot hangs on toggled and receives the new state, so the same two clicks record true
    // and then false.
    QCOMPARE(*f.calls, (QStringList{"slotPanToggled(true)", "slotPanToggled(false)"}));
    QVERIFY(!w->_keep_roi->isChecked());
}

// The tensile/compressive choice on the Measure page: a click on either radio button switches the other off and
// reports the choice once; a click on the chosen one reports nothing, nor does a slot told "off".
void TestMainForms::tensileCompressiveChoiceIsExclusive()
{
    FormUnderTest &f = form();
    forms::MainFormWidgets *w = f.w;
    // Picks the reports of the choice out of the recorded calls. It holds a reference to the form
    // and reads the list anew at each use, so it stays right after a clear().
    const auto choices = [&f] { return f.calls->filter(QStringLiteral("PullingPressingSelect")); };
    // Calls both slots by name with "off", the way the buttons' toggled signals do for the one
    // that loses the choice. The slots run, but they must not report a choice.
    QMetaObject::invokeMethod(f.window, "slotPulling", Q_ARG(bool, false));
    QMetaObject::invokeMethod(f.window, "slotPressing", Q_ARG(bool, false));
    QCOMPARE(slotsReached(*f.calls), (QStringList{"slotPulling", "slotPressing"}));
    QCOMPARE(choices(), QStringList());
    // Tensile is the choice a form starts with, and calling the slots directly has not moved the
    // buttons.
    QVERIFY(w->_pulling->isChecked());
    QVERIFY(!w->_pressing->isChecked());

    ShownPage shown(w->_tab, w->_tab_measure);
    // Both buttons have to accept clicks. The destructors put their enabled state back, even after
    // a failed check.
    Enabled pullingEnabled(w->_pulling);
    Enabled pressingEnabled(w->_pressing);

    f.calls->clear();
    QTest::mouseClick(w->_pressing, Qt::LeftButton);
    // Switching sends two toggled signals, off for _pulling and on for _pressing. The slot told
    // "off" stays silent, so one report is left, with 1 for compressive.
    QCOMPARE(choices(), QStringList{"PullingPressingSelect(1)"});
    QVERIFY(w->_pressing->isChecked());
    QVERIFY(!w->_pulling->isChecked());

    f.calls->clear();
    // Clicking the button that is already chosen changes no state, so toggled is not sent and not
    // even a slot is recorded.
    QTest::mouseClick(w->_pressing, Qt::LeftButton);
    QVERIFY(f.calls->isEmpty());
    QVERIFY(w->_pressing->isChecked());

    QTest::mouseClick(w->_pulling, Qt::LeftButton);
    // The list was found empty a few lines above, so no clear() is needed before this click. 0
    // stands for tensile.
    QCOMPARE(choices(), QStringList{"PullingPressingSelect(0)"});
    QVERIFY(w->_pulling->isChecked());
    QVERIFY(!w->_pressing->isChecked());

    // Switched from code, the other way round, with the same single report.
    f.calls->clear();
    // setChecked() sends toggled but not clicked. The report still arrives because the form's
    // connections hang on toggled.
    w->_pressing->setChecked(true);
    QCOMPARE(choices(), QStringList{"PullingPressingSelect(1)"});
    QVERIFY(!w->_pulling->isChecked());
    // Returns to the tensile choice, which the next test and a fresh form start with.
    w->_pulling->setChecked(true);
}

// A row gives the page to show, the key with its modifiers, the slots it must reach in order, the
// report of the tensile/compressive choice and the button whose state must flip. The last three
// may be empty or null.
void TestMainForms::accelerators_data()
{
    QTest::addColumn<int>("formIndex");
    QTest::addColumn<int>("page");
    // Key and modifiers travel as plain integers and are cast back to Qt's types in
    // accelerators().
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("reached");
    // The tensile/compressive choice reported, if any.
    QTest::addColumn<QStringList>("choices");
    // A check box or radio button that the key switches, or null.
    QTest::addColumn<QAbstractButton *>("switched");

    // A typed null, since the column holds QAbstractButton pointers. It marks keys that press an
    // ordinary push button.
    QAbstractButton *none = nullptr;
    const int alt = Qt::AltModifier;
    for (int f : {Landscape, Portrait}) {
        forms::MainFormWidgets *w = forms[f].w;
        row(f, "Init Alt+T") << 0 << int(Qt::Key_T) << alt << QStringList{"slotStart"} << QStringList() << none;
        row(f, "Init Alt+L") << 0 << int(Qt::Key_L) << alt << QStringList{"slotStartCalibration"} << QStringList()
                             << none;
        row(f, "Measure Alt+W") << 1 << int(Qt::Key_W) << alt << QStringList{"slotNewBaseImages"} << QStringList()
                                << none;
        row(f, "Measure Alt+Q") << 1 << int(Qt::Key_Q) << alt << QStringList{"slotStartMeasurementHQ"} << QStringList()
                                << none;
        row(f, "Measure Alt+V") << 1 << int(Qt::Key_V) << alt << QStringList{"slotLiveImage"} << QStringList() << none;
        // The Init page's Alt+T and Alt+L are hidden with their page: here the keys belong to this page's
        // controls, which the window enables.
        row(f, "Measure Alt+C") << 1 << int(Qt::Key_C) << alt << QStringList{"slotPulling", "slotPressing"}
                                << QStringList{"PullingPressingSelect(1)"}
                                << static_cast<QAbstractButton *>(w->_pressing);
        // The reached slots show the order of the two signals: the button that loses the choice
        // goes off first, then the new one reports. In the Alt+C row above, the same rule gives
        // slotPulling before slotPressing.
        row(f, "Measure Alt+T") << 1 << int(Qt::Key_T) << alt << QStringList{"slotPressing", "slotPulling"}
                                << QStringList{"PullingPressingSelect(0)"}
                                << static_cast<QAbstractButton *>(w->_pulling);
        // No slot is expected because the form connects nothing to this check box. The row passes
        // on the changed check mark alone.
        row(f, "Measure Alt+L") << 1 << int(Qt::Key_L) << alt << QStringList() << QStringList()
                                << static_cast<QAbstractButton *>(w->_set_alfabase);
        row(f, "Result Alt+J") << 2 << int(Qt::Key_J) << alt << QStringList() << QStringList()
                               << static_cast<QAbstractButton *>(w->_keep_roi);
        // The button has no text, so this shortcut is not a mnemonic and needs both modifiers.
        row(f, "Result Ctrl+Shift+S") << 2 << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                      << QStringList{"slotSaveAll"} << QStringList() << none;
    }
}

// Each accelerator, pressed while its page is shown and its control enabled, acts on that page's control only.
void TestMainForms::accelerators()
{
    FormUnderTest &f = form();
    forms::MainFormWidgets *w = f.w;
    QFETCH(int, page);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, reached);
    QFETCH(QStringList, choices);
    QFETCH(QAbstractButton *, switched);

    ShownPage shownPage(w->_tab, w->_tab->widget(page));
    // Enabled can't be copied, hence the unique_ptr. The guards live until the function ends and
    // then put the old states back, before shownPage returns to the Result page.
    std::vector<std::unique_ptr<Enabled>> enabled;
    // All buttons of the page are enabled, not just the one the key belongs to. Two enabled
    // buttons with the same key on one page would make the shortcut ambiguous, and the expected
    // click would not come.
    for (QAbstractButton *button : w->_tab->widget(page)->findChildren<QAbstractButton *>())
        enabled.push_back(std::make_unique<Enabled>(button));
    // Of the tensile/compressive pair, the other one starts chosen, so that the key changes the choice.
    w->_pressing->setChecked(switched == w->_pulling);
    // Shortcuts work in the active window alone, and both forms are open at the same time. The key
    // must not be sent before this one is active.
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    // Setting up the choice above may have run its slots, so the list is cleared once more before
    // the key is pressed.
    f.calls->clear();

    // Read before the key press, since the check below asks for the opposite state. Rows without a
    // switched button skip that check.
    const bool wasChecked = switched && switched->isChecked();
    // A shortcut presses its button with a short visible delay, hence the polling.
    QTest::keyClick(f.window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (switched)
        QTRY_COMPARE(switched->isChecked(), !wasChecked);
    // Waits until the list matches or the time runs out, and compares it whole, so a slot of a
    // control on another page would fail the row.
    QTRY_COMPARE(slotsReached(*f.calls), reached);
    // Needs no waiting: the slot makes the report while it runs, so once the slots have arrived
    // the report is in the list too.
    QCOMPARE(f.calls->filter(QStringLiteral("PullingPressingSelect")), choices);

    // Puts the controls that a row can switch into fixed states, so one row does not depend on
    // which row ran before it.
    w->_pulling->setChecked(true);
    w->_set_alfabase->setChecked(true);
    w->_keep_roi->setChecked(false);
    f.calls->clear();
}

// QKeySequence::mnemonic() reads the letter after a single ampersand and returns Alt with that
// letter, or an empty sequence when there is none. No key is pressed here; the texts are enough.
void TestMainForms::mnemonicsOfTitles()
{
    forms::MainFormWidgets *w = form().w;
    // "Date && time" is a literal ampersand, not a mnemonic.
    QVERIFY(QKeySequence::mnemonic(w->groupBox19_2->title()).isEmpty());
    // Alt+R is kept twice as designed: the Result tab's label and "Measure only &ROI" on the Measure page.
    QCOMPARE(QKeySequence::mnemonic(w->_tab->tabText(2)), QKeySequence(Qt::ALT | Qt::Key_R));
    QCOMPARE(w->_measure_roi->shortcut(), QKeySequence(Qt::ALT | Qt::Key_R));
}

// The ten buttons whose accelerator comes from a mnemonic. _save_all is not among them because its
// shortcut has no counterpart in a text.
void TestMainForms::mnemonicsMatchAccelerators_data()
{
    QTest::addColumn<int>("formIndex");
    QTest::addColumn<QAbstractButton *>("button");
    QTest::addColumn<QKeySequence>("accelerator");
// The table gives just the letter; Alt is added here, the modifier that QKeySequence::mnemonic()
// returns as well.
#define ROW(member, key)                                                                                               \
    for (int f : {Landscape, Portrait})                                                                                \
    row(f, #member) << static_cast<QAbstractButton *>(forms[f].w->member) << QKeySequence(Qt::ALT | key)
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
void TestMainForms::mnemonicsMatchAccelerators()
{
    QFETCH(QAbstractButton *, button);
    QFETCH(QKeySequence, accelerator);
    // Qt sets a button's shortcut from its text, but a later setShortcut() can replace it without
    // touching the text. Comparing both with the same key finds a text and a shortcut that have
    // drifted apart.
    QCOMPARE(button->shortcut(), accelerator);
    QCOMPARE(QKeySequence::mnemonic(button->text()), accelerator);
}

// Keyboard order from the Init page's buttons through the workflow buttons, the palette choices and the file
// buttons.
void TestMainForms::focusChain()
{
    forms::MainFormWidgets *w = form().w;
    // Neighbours in this array must be direct neighbours in the focus chain. The widgets lie on
    // three different pages, so the order also runs across pages that are not in front.
    const QWidget *chain[] = {w->_Test_button,
                              w->_calibration_button,
                              w->_start_measure,
                              w->_start_measure_HQ,
                              w->_start_measure_fast,
                              w->_result1,
                              w->_result2,
                              w->_result3,
                              w->_result4,
                              w->_save_all,
                              w->_save_data,
                              w->_save_roi,
                              w->_load_all,
                              w->_load_data,
                              w->_load_roi,
                              w->_export_all,
                              w->_export_data,
                              w->_export_graphs,
                              w->_export_int,
                              w->_export_dir,
                              w->_export_mag,
                              w->_export_CPI,
                              w->_export_screenshot};
    // Compares 22 pairs of the 23 widgets; i + 1 stays below the size, so the last element is
    // never read past. nextInFocusChain() also returns hidden and disabled widgets, so no page has
    // to be shown, and any widget that slips in between two of these breaks the order.
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        QCOMPARE(chain[i]->nextInFocusChain(), chain[i + 1]);
}

// Creates the QApplication that widgets need before it runs the test class. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainForms)
#include "tst_mainforms.moc"
