// The landscape main form, built headless at its design size: where it differs from the portrait form. Its window
// size, the places of its widgets, the pictures the window puts on its labels, the Measure page's settings and the
// frameless button group, the starting states and the pictures shipped for its buttons. What both forms have alike is
// checked in tst_mainforms.

#include "recordingform.h"

#include "forms/readoutgroupbox.h"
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
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <utility>

using namespace formtest;

namespace
{

// The columns holding dark (text) pixels of a widget as drawn, in its parent's coordinates.
std::pair<int, int> inkColumns(QWidget *widget)
{
    // grab() draws the widget into a picture without reading the screen. The picture counts device
    // pixels while x() counts logical ones, so the sums below agree at a device pixel ratio of 1.
    const QImage image = widget->grab().toImage();
    // The starting values are out of range on purpose: with no dark pixel, last stays -1 and first
    // stays at the width, so last < first tells the caller that nothing was drawn.
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Black gives 0 and the light grey 238 of a window background gives 238. The pale edge
            // pixels of smoothed text, at 80 or more, do not count as ink.
            if (qGray(image.pixel(x, y)) < 80) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    // Adding x() puts the columns into the parent's coordinates, so two labels with the same
    // parent can be compared: ink from column 5 of a label at x 60 is reported as 65.
    return {widget->x() + first, widget->x() + last};
}

} // namespace

// One landscape form is built and shown with its Result page in front, and the tests that use it
// share it; windowProperties() builds its own. Three tables feed data-driven tests of places,
// starting states and pictures, and a fourth checks the image files on disk without touching the
// form. Tests of the Measure page hold a ShownPage object while they look at it, and pixel checks
// let pending events run first so that the layouts have settled. Pictures and sizes that a test
// puts on the form are taken off again before it ends, because init() clears the recorded calls
// alone.
class TestVindaloDlgHoriz : public QObject
{
    Q_OBJECT

private:
    // Owned by this class, made in initTestCase() and deleted in cleanupTestCase().
    RecordingForm<VindaloDlgHoriz> *form = nullptr;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void windowProperties();
    // A slot whose name ends in _data fills the table of the slot named without it, and Qt Test
    // pairs the two by name alone.
    void initialStates_data();
    void initialStates();
    void pageWidgets_data();
    void pageWidgets();
    void laterBoxesCoverThePaletteCombos();
    void picturesShowWhole_data();
    void picturesShowWhole();
    void panelBoxesStayWithinTheColumn();
    void measurePageSettings();
    void iconButtonsStay27Wide();
    void everyTextAndButtonIsWhole();
    void spinBoxSettings();
    void buttonPicturesShipped_data();
    void buttonPicturesShipped();
};

void TestVindaloDlgHoriz::initTestCase()
{
    form = new RecordingForm<VindaloDlgHoriz>;
    // everyTextAndButtonIsWhole() asks for isVisible() and laterBoxesCoverThePaletteCombos() uses
    // childAt(); both need the Result page to be the one shown.
    form->_tab->setCurrentWidget(form->_tab_result);
    form->show();
    // When this fails, Qt Test skips the test functions and still runs cleanupTestCase().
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

// A window that the user may shrink, at most the screen's 1280 x 1024.
void TestVindaloDlgHoriz::windowProperties()
{
    VindaloDlgHoriz bare;
    QCOMPARE(bare.minimumSize(), QSize(21, 32));
    QCOMPARE(bare.maximumSize(), QSize(1280, 1024));
    // The base size counts only together with a size increment, so it may differ from the size the
    // window opens with, 1000 against 992 in height.
    QCOMPARE(bare.baseSize(), QSize(1280, 1000));
    QCOMPARE(bare.size(), QSize(1280, 992));
}

void TestVindaloDlgHoriz::pageWidgets_data()
{
    // No font columns here, unlike the portrait table: pageWidgets() checks the fonts by one rule
    // for whatever sits inside a box.
    QTest::addColumn<QWidget *>("member");
    // Null for the widgets that a group box's layout places.
    QTest::addColumn<QRect>("geometry");

// Takes the row's tag from the member's name and casts to the column's type, which Qt Test
// compares with the type of the streamed value.
#define ROW(member, rect) QTest::newRow(#member) << static_cast<QWidget *>(form->member) << rect
    const QRect inLayout;
    ROW(textLabel1_7, QRect(940, 730, 310, 195));
    // Has to hold the 880 x 660 live picture: 902 x 694 leaves 22 across and 34 down for frame,
    // title and margins. picturesShowWhole() fails if the box becomes too small.
    ROW(groupBox13, QRect(10, 10, 902, 694));
    ROW(_image_live, inLayout);
    ROW(groupBox3, QRect(940, 10, 304, 340));
    ROW(_devices, inLayout);
    ROW(_Test_button, inLayout);
    ROW(groupBox4, QRect(940, 360, 304, 344));
    ROW(_calibration, inLayout);
    ROW(_calibration_button, inLayout);

    ROW(textLabel1, QRect(1020, 20, 216, 182));
    // Four equal boxes in two columns and two rows. Across, the right column ends at 380 + 262 =
    // 642, as groupBox28 below does with 10 + 632. Down, 5 + 215 = 220 is followed by 225, and 225
    // + 215 = 440 is where groupBox28 starts.
    ROW(groupBox24, QRect(10, 5, 262, 215));
    ROW(_image_direction, inLayout);
    ROW(groupBox27, QRect(380, 225, 262, 215));
    ROW(_image_magnitudeerror, inLayout);
    ROW(groupBox25, QRect(380, 5, 262, 215));
    ROW(_image_magnitude, inLayout);
    ROW(groupBox26, QRect(10, 225, 262, 215));
    ROW(_image_directionerror, inLayout);
    ROW(groupBox28, QRect(10, 440, 632, 491));
    ROW(_image_measure, inLayout);
    ROW(groupBox4_3, QRect(860, 10, 136, 920));
    ROW(textLabel1_4, inLayout);
    ROW(_max_percent, inLayout);
    ROW(frame3, inLayout);
    ROW(_max_progress, inLayout);
    ROW(textLabel1_4_2, inLayout);
    ROW(_av_percent, inLayout);
    ROW(frame4, inLayout);
    ROW(_av_progress, inLayout);
    ROW(_reset_viewfinder, inLayout);
    ROW(groupBox4_2, QRect(1010, 390, 240, 270));
    ROW(_rebase_images, inLayout);
    ROW(_newbaseimages_status, inLayout);
    ROW(_gettingimages_2, inLayout);
    ROW(_gettingimages_status, inLayout);
    ROW(_gettingimages, inLayout);
    ROW(_calculation_status, inLayout);
    ROW(_calculation, inLayout);
    ROW(_display_status, inLayout);
    ROW(_display, inLayout);
    ROW(_start_measure_HQ, inLayout);
    ROW(_start_measure_fast, inLayout);
    ROW(_start_measure, inLayout);
    ROW(groupBox5, QRect(1010, 660, 240, 130));
    ROW(_measure_roi, inLayout);
    ROW(line4_2, inLayout);
    ROW(_set_alfabase, inLayout);
    // The landscape form has this extra box for the tensile/compressive pair; the portrait form
    // puts the pair straight into groupBox5.
    ROW(buttonGroup1, inLayout);
    ROW(_pulling, inLayout);
    ROW(_pressing, inLayout);
    ROW(groupBox26_2, QRect(1010, 790, 240, 140));
    ROW(_button_live, inLayout);
    ROW(textLabel1_5, inLayout);
    ROW(_shutter, inLayout);

    // These four combo boxes share their space with boxes listed further down: _result1 covers
    // rows 680 to 703, and groupBox28_2 covers 670 to 766. laterBoxesCoverThePaletteCombos()
    // checks which one lies on top.
    ROW(_result3, QRect(10, 650, 190, 24));
    ROW(_result1, QRect(10, 680, 190, 24));
    ROW(_result2, QRect(10, 710, 190, 24));
    ROW(_result4, QRect(10, 740, 190, 24));
    ROW(_logoLabel, QRect(40, 830, 116, 98));
    ROW(result_magnified, QRect(210, 440, 610, 456));
    ROW(groupBox16, QRect(10, 10, 180, 57));
    ROW(_load_all, inLayout);
    ROW(_load_data, inLayout);
    ROW(_load_roi, inLayout);
    ROW(groupBox17, QRect(10, 70, 180, 57));
    ROW(_save_all, inLayout);
    ROW(_save_data, inLayout);
    ROW(_save_roi, inLayout);
    ROW(groupBox18, QRect(10, 130, 180, 82));
    ROW(_keep_roi, inLayout);
    ROW(_export_all, inLayout);
    ROW(pushButton35, inLayout);
    ROW(_export_graphs, inLayout);
    ROW(_export_data, inLayout);
    ROW(_export_screenshot, inLayout);
    ROW(groupBox16_2, QRect(10, 220, 180, 57));
    ROW(button_zoom_original, inLayout);
    ROW(button_zoom_in, inLayout);
    ROW(button_zoom_out, inLayout);
    ROW(button_grid, inLayout);
    ROW(panButton, inLayout);

    ROW(groupBox17_2, QRect(10, 280, 180, 80));
    ROW(_name, inLayout);
    ROW(groupBox19_2, QRect(10, 370, 180, 47));
    ROW(_measure_datetime_label, inLayout);
    ROW(groupBox18_2, QRect(10, 610, 180, 57));
    ROW(statusIconLabel, inLayout);
    ROW(statusLabel, inLayout);
    // The graphs form a tall column on the right here, 410 x 810, where the portrait form has a
    // wide strip of 1050 x 270.
    ROW(groupBox15, QRect(840, 10, 410, 810));
    ROW(_linescan_magnitude, inLayout);
    ROW(export_linescan_magnitude, inLayout);
    ROW(pushButton47, inLayout);
    ROW(_linescan_direction, inLayout);
    ROW(export_linescan_direction, inLayout);
    ROW(pushButton48_2, inLayout);
    ROW(_histogram_magnitude, inLayout);
    ROW(export_histogram_magnitude, inLayout);
    ROW(pushButton49, inLayout);
    ROW(_histogram_direction, inLayout);
    ROW(export_histogram_direction, inLayout);
    ROW(pushButton50, inLayout);

    ROW(groupBox28_2, QRect(10, 670, 180, 97));
    ROW(listFilename, inLayout);
    ROW(pushButton39, inLayout);
    ROW(textLabel1_2, inLayout);
    ROW(noteEditor, inLayout);
    // The left column is tight: this box ends at 420 + 189 = 609 and groupBox18_2 starts at 610,
    // which ends at 667 with groupBox28_2 starting at 670. A taller box here would run into the
    // Status box.
    ROW(groupBox20_2, QRect(10, 420, 180, 189));
    ROW(textLabel1_4_3_3_2, inLayout);
    ROW(_intensity_cutoff, inLayout);
    ROW(textLabel1_4_3_3_2_3, inLayout);
    ROW(_magnitude_cutoff, inLayout);
    ROW(textLabel1_4_3_3_2_2, inLayout);
    ROW(thickness_spinbox, inLayout);
    ROW(_object_type, inLayout);
    ROW(pushButton41_2, inLayout);
    ROW(pushButton44, inLayout);
    ROW(textLabel2, inLayout);
    ROW(lineAvgSpinner, inLayout);

    // Ends at 560 + 270 = 830, before the graphs at 840. Its height of 224 brings it to 234, above
    // intensityBox at 240, which in turn ends at 438, just above result_magnified at 440.
    ROW(magnitudeBox, QRect(560, 10, 270, 224));
    ROW(_display_mode, inLayout);
    ROW(_result_magnitude, inLayout);
    ROW(palette2Button, inLayout);
    ROW(_export_mag, inLayout);
    ROW(pushButton48, inLayout);
    ROW(pushButton45, inLayout);
    ROW(intensityBox, QRect(560, 240, 270, 198));
    ROW(_result_intensity, inLayout);
    ROW(palette3Button, inLayout);
    ROW(_export_int, inLayout);
    ROW(pushButton46_2, inLayout);
    ROW(groupBox13_2, QRect(200, 240, 330, 198));
    ROW(_result_user, inLayout);
    ROW(palette4Button, inLayout);
    ROW(_export_CPI, inLayout);
    ROW(pushButton41, inLayout);
    ROW(pushButton44_2, inLayout);
    ROW(_combined_palette, inLayout);
    ROW(directionBox, QRect(200, 10, 330, 224));
    ROW(_reference_mode, inLayout);
    ROW(_result_direction, inLayout);
    ROW(palette1Button, inLayout);
    ROW(_export_dir, inLayout);
    ROW(pushButton46, inLayout);
    ROW(pushButton43, inLayout);
    ROW(_dir_palette, inLayout);
#undef ROW
}

// Places of the landscape layout; the whole Result page is enabled from the start.
void TestVindaloDlgHoriz::pageWidgets()
{
    QFETCH(QWidget *, member);
    QFETCH(QRect, geometry);

    // isEnabled() is false as soon as a parent is disabled, so this covers the surrounding box as
    // well as the widget.
    if (pageOf(*form, member) == form->_tab_result)
        QVERIFY(member->isEnabled());
    // A null rectangle marks a widget whose place its layout decides; the font rule below still
    // applies to it.
    if (!geometry.isNull())
        QCOMPARE(member->geometry(), geometry);
    // The page's own font is the tab's 12 pt bold; inside the group boxes everything is 10 pt.
    if (!member->parentWidget()->objectName().startsWith(QLatin1String("_tab_")))
        QCOMPARE(member->font().pointSize(), 10);
}

// The palette combos lie under the Status and List boxes; creation order keeps the boxes on top.
void TestVindaloDlgHoriz::laterBoxesCoverThePaletteCombos()
{
    QStringList order;
    // children() lists direct children in stacking order, which is creation order unless one is
    // raised or lowered, and later siblings are drawn over earlier ones. Objects that are not
    // widgets, such as a layout, are left out.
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
    // Comparing the full list also catches a widget added to or removed from the page.
    QCOMPARE(order, expected);
    // The point is (104, 691). childAt() returns the deepest visible widget, so the name matches
    // only if the point hits the List box itself and none of the widgets inside it.
    const QPoint underList = form->_result1->geometry().center();
    QCOMPARE(form->_tab_result->childAt(underList)->objectName(), QStringLiteral("groupBox28_2"));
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
    // picturesShowWhole() recognises a step flag by this size alone, so a row for another kind of
    // picture must not be 20 x 20.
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
    QWidget *page = pageOf(*form, label);
    // A named object and not a temporary, because it has to last until the page has been grabbed
    // below.
    ShownPage shown(form->_tab, page);
    QPixmap framed(picture);
    framed.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is handed to the labels; a pixmap
        // should not be copied while it is being painted on.
        QPainter painter(&framed);
        painter.setPen(QColor(255, 0, 255));
        // A one-pixel outline reaches one pixel beyond the given width and height. For a picture
        // 240 wide, passing 239 puts the right border in column 239, the last one.
        painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    }
    // Every step flag at once, so the measurement box has to hold all four at full size.
    const bool flag = picture == QSize(20, 20);
    const QList<QLabel *> labels = flag ? QList<QLabel *>{form->_newbaseimages_status, form->_gettingimages_status,
                                                          form->_calculation_status, form->_display_status}
                                        : QList<QLabel *>{label};
    for (QLabel *l : labels)
        l->setPixmap(framed);
    // Setting a picture changes a label's size hint, and the new layout runs from the event queue,
    // so it has to happen before the page is grabbed.
    QCoreApplication::processEvents();

    const QImage shot = page->grab().toImage();
    // Where a centred picture of full size would lie, in page coordinates. A label 246 wide places
    // a 240 wide picture at 3; a label only 230 wide gives -5, so the expected border falls
    // outside the label and the check fails.
    const QRect drawn(
        label->mapTo(page, QPoint((label->width() - picture.width()) / 2, (label->height() - picture.height()) / 2)),
        picture);
    const QRgb magenta = qRgb(255, 0, 255);
    // The four corners and the middle of each side: a picture cut on one side loses at least the
    // points there.
    for (const QPoint &p : {drawn.topLeft(), drawn.topRight(), drawn.bottomLeft(), drawn.bottomRight(),
                            QPoint(drawn.center().x(), drawn.top()), QPoint(drawn.center().x(), drawn.bottom()),
                            QPoint(drawn.left(), drawn.center().y()), QPoint(drawn.right(), drawn.center().y())})
        QVERIFY2(shot.pixel(p) == magenta, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // With the four flags shown, the box must still have room for its buttons. Their geometry is
    // in the box's coordinates, as contentsRect() is.
    if (flag) {
        for (QPushButton *button :
             {form->_start_measure, form->_start_measure_HQ, form->_start_measure_fast, form->_rebase_images})
            QVERIFY(form->groupBox4_2->contentsRect().contains(button->geometry()));
    }
    // The next row uses the same form and must not find these pictures on it.
    for (QLabel *l : labels)
        l->clear();
}

void TestVindaloDlgHoriz::panelBoxesStayWithinTheColumn()
{
    for (QGroupBox *box : {form->groupBox3, form->groupBox4}) {
        const QRect designed = box->geometry();
        // setGeometry() clamps to the maximum size, so asking for 500 x 600 reveals the limit of
        // 304 x 409. The designed heights, 340 and 344, lie below it and are set back afterwards.
        box->setGeometry(QRect(designed.topLeft(), QSize(500, 600)));
        QCOMPARE(box->size(), QSize(304, 409));
        box->setGeometry(designed);
    }
}

void TestVindaloDlgHoriz::measurePageSettings()
{
    ShownPage shown(form->_tab, form->_tab_measure);
    // Lets the layouts of the page settle, since the ink columns measured next depend on where the
    // labels lie.
    QCoreApplication::processEvents();

    // The percentages read "100%" in bold, centred over their bars, with a gap between the two.
    const auto [maxFirst, maxLast] = inkColumns(form->_max_percent);
    const auto [avFirst, avLast] = inkColumns(form->_av_percent);
    for (QLabel *percent : {form->_max_percent, form->_av_percent}) {
        QVERIFY(percent->font().bold());
        QCOMPARE(percent->font().pointSize(), 10);
    }
    // Rules out labels without ink, for which inkColumns() returns a last column before the first
    // and the sums below would mean nothing.
    QVERIFY(maxLast >= maxFirst && avLast >= avFirst);
    // The middle of the ink against the middle of the label, both in the parent's coordinates: ink
    // from 60 to 91 gives 76. Two pixels are allowed for rounding and uneven glyph edges.
    QVERIFY(qAbs((maxFirst + maxLast + 1) / 2 - form->_max_percent->geometry().center().x()) <= 2);
    QVERIFY(qAbs((avFirst + avLast + 1) / 2 - form->_av_percent->geometry().center().x()) <= 2);
    // A difference above 2 means at least two blank columns between the texts: ink ending at 91
    // and starting again at 94 leaves 92 and 93 free.
    QVERIFY2(avFirst - maxLast > 2, qPrintable(QStringLiteral("%1 %2").arg(maxLast).arg(avFirst)));

    // A step flag stays within 20 x 20 whatever picture it shows; larger ones are not scaled down.
    QPixmap large(40, 40);
    large.fill(Qt::red);
    form->_calculation_status->setPixmap(large);
    QCoreApplication::processEvents();
    QVERIFY(form->_calculation_status->width() <= 20 && form->_calculation_status->height() <= 20);
    QVERIFY(!form->_calculation_status->hasScaledContents());
    form->_calculation_status->clear();

    // A QSlider is vertical at value 0 by default, so the form has to set these two; the range 0
    // to 99 is the slider's default as well.
    QCOMPARE(form->_shutter->orientation(), Qt::Horizontal);
    QCOMPARE(form->_shutter->value(), 50);
    QCOMPARE(form->_shutter->minimum(), 0);
    QCOMPARE(form->_shutter->maximum(), 99);

    // The viewfinder button's green: only its active Midlight is brighter.
    const QPalette green = form->_button_live->palette();
    // The three groups are checked separately because Qt picks one by the window's focus and the
    // button's state, and this button starts disabled.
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
    // Equal rectangles mean that the style reserves no margin for a frame or a title. The next
    // check adds that the first radio button starts at the very left, without a layout margin.
    QCOMPARE(form->buttonGroup1->contentsRect(), form->buttonGroup1->rect());
    QCOMPARE(form->_pulling->x(), 0);
}

void TestVindaloDlgHoriz::iconButtonsStay27Wide()
{
    for (const QPushButton *button : form->_tab_result->findChildren<QPushButton *>()) {
        QVERIFY2(button->height() >= 27, qPrintable(button->objectName()));
        // Exactly 27 here, where the portrait form accepts down to 24. pushButton39 is the one
        // exception; pushButton41_2 and pushButton44, without a limit in portrait, are held to 27.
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
        // The kinds of widget that carry text or take clicks. The line edit inside a spin box is
        // left out, because the spin box around it is checked already.
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w) ||
                             qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                             (qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractSpinBox *>(w->parentWidget()));
        if (!control || hidden.contains(w))
            continue;
        const QString name = w->objectName();
        // True also for a widget that another one covers; it fails for one that is hidden or on a
        // page not shown.
        QVERIFY2(w->isVisible(), qPrintable(name));
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(name));
        if (qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w))
            QVERIFY2(w->height() >= w->fontMetrics().height(), qPrintable(name));
        // A combo box's size hint is made from its items plus frame and arrow, so a width below it
        // would cut the longest text.
        if (auto *combo = qobject_cast<QComboBox *>(w))
            QVERIFY2(combo->width() >= combo->sizeHint().width(), qPrintable(name));
        ++checked;
    }
    // Guards against an empty pass: if the search found few or no controls, the checks in the loop
    // would succeed without having tested anything.
    QVERIFY(checked > 50);
}

// How the landscape layout sizes the two cutoff fields.
void TestVindaloDlgHoriz::spinBoxSettings()
{
    QCOMPARE(form->_intensity_cutoff->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    // Fixed keeps the field at its size hint, while the Minimum of the field above allows it to
    // grow.
    QCOMPARE(form->_magnitude_cutoff->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

void TestVindaloDlgHoriz::initialStates_data()
{
    QTest::addColumn<QWidget *>("member");
    QTest::addColumn<bool>("enabled");
    // For the check boxes and radio buttons: whether they start checked.
    QTest::addColumn<bool>("checked");

// Push buttons pass false for checked, since a button that cannot be checked reports false.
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
    // Disabled and checked are independent: this box and _pulling start ticked although the user
    // cannot change them yet.
    ROW(_set_alfabase, false, true);
    ROW(_pulling, false, true);
    ROW(_pressing, false, false);
    // A slider is not a button, so initialStates() compares only its enabled state and leaves the
    // last value unused.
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
        // Only check boxes and radio buttons may be checkable; a push button turned into a toggle
        // fails here. inherits() compares class names up the inheritance chain, so derived classes
        // count too.
        QCOMPARE(button->isCheckable(), button->inherits("QCheckBox") || button->inherits("QRadioButton"));
        QCOMPARE(button->isChecked(), checked);
    }
}

// The main window puts these pictures from the working directory's "images/" on the icon buttons.
void TestVindaloDlgHoriz::buttonPicturesShipped_data()
{
    QTest::addColumn<QString>("file");
    // The names must match the files letter for letter, because the path is built from them; they
    // also serve as row tags.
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
    // Needs VINDALO_SOURCE_DIR in the environment. Unset, it yields an empty string and the path
    // becomes "/data/images/folder.png", which the failure message then shows.
    const QString path = qEnvironmentVariable("VINDALO_SOURCE_DIR") + "/data/images/" + file;
    // A file that is missing or cannot be decoded gives a null image and no exception, hence the
    // check before the size is compared.
    const QImage picture(path);
    QVERIFY2(!picture.isNull(), qPrintable(path));
    QCOMPARE(picture.size(), QSize(16, 16));
}

// Creates the application object and runs the slots; the moc output has to be included here
// because the class is declared in this source file.
QTEST_MAIN(TestVindaloDlgHoriz)
#include "tst_vindalodlghoriz.moc"
