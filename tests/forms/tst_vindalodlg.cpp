// The portrait main form, built headless at its fixed size: where it differs from the landscape form. Its window
// size, the places and fonts of its widgets, the magnified view's box, the zoom field and the thickness-from-image
// check among the parameters, and the tensile/compressive pair without a button group. What both forms have alike is
// checked in tst_mainforms.

#include "recordingform.h"

#include "forms/readoutgroupbox.h"
#include "forms/vindalodlg.h"

#include "instrument/panels/smartfinder.h"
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
#include <QSlider>
#include <QSpinBox>
#include <QTest>

using namespace formtest;

// One form is built and shown once, and the test slots that use it share it; windowProperties()
// builds its own. Qt Test runs initTestCase() first, init() before each test function and each
// data row, and cleanupTestCase() last. The large table in widgets_data() drives widgets(), which
// compares one widget per row, while the other slots look at overlaps, button sizes and starting
// states directly. Because the form is shared, a test that changes a value sets it back before it
// ends; init() clears only the recorded calls.
class TestVindaloDlg : public QObject
{
    Q_OBJECT

private:
    // Owned by this class and without a parent: made in initTestCase(), deleted in
    // cleanupTestCase(), and null before that.
    RecordingForm<VindaloDlg> *form = nullptr;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void windowProperties();
    void resultPageHoldsTheGraphs();
    // Qt Test finds the table for widgets() by the _data suffix, so the two names must change
    // together.
    void widgets_data();
    void widgets();
    void overlapsAsDesigned();
    void buttonSizes();
    void zoomField();
    void thicknessFromImageStaysSilent();
    void tensileCompressiveChoiceWithoutButtonGroup();
};

void TestVindaloDlg::initTestCase()
{
    form = new RecordingForm<VindaloDlg>;
    // The Result page must be the current one before the tests run: childAt() finds visible
    // widgets only, and the widths in buttonSizes() are those the layouts give once the page is
    // shown.
    form->_tab->setCurrentWidget(form->_tab_result);
    form->show();
    // A failed check here makes Qt Test skip the test functions, so none of them works on a window
    // that was not exposed.
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestVindaloDlg::cleanupTestCase()
{
    // Runs after a failed initTestCase() too; deleting a null pointer does nothing.
    delete form;
}

void TestVindaloDlg::init()
{
    form->calls.clear();
}

// A fixed window: no resize changes it.
void TestVindaloDlg::windowProperties()
{
    // A plain form that is not shown, so the sizes read here are those its constructor left, with
    // no window system involved.
    VindaloDlg bare;
    QCOMPARE(bare.minimumSize(), QSize(1280, 1024));
    QCOMPARE(bare.maximumSize(), QSize(1280, 1024));
    QCOMPARE(bare.baseSize(), QSize(1280, 1024));
    QCOMPARE(bare.size(), QSize(1280, 1024));
    // QWidget clamps a requested size to its minimum and maximum. With both at 1280 x 1024, the
    // width 1400 is cut to 1280 and the height 900 is raised to 1024.
    bare.resize(1400, 900);
    QCOMPARE(bare.size(), QSize(1280, 1024));
    QCOMPARE(VindaloDlg::tr("Vindalo"), QStringLiteral("Vindalo"));
}

// The whole page, from its top to the graphs' bottom, lies inside the tab widget's frame, and the tab widget inside
// the window.
void TestVindaloDlg::resultPageHoldsTheGraphs()
{
    // geometry() is in the parent's coordinates, so this comparison holds only while the tab
    // widget is a direct child of the central widget.
    QVERIFY(form->centralWidget()->rect().contains(form->_tab->geometry()));
    // The figure comes from the lowest box: groupBox15 starts at 660 and is 270 high, so its last
    // pixel row is 929 and the page needs at least 930 rows.
    QVERIFY(form->_tab_result->height() >= 930);
    QVERIFY(form->_tab_result->rect().contains(form->groupBox15->geometry()));
}

void TestVindaloDlg::widgets_data()
{
    // The columns are declared in the order in which ROW streams its values: member, geometry,
    // point size, bold. Qt Test matches value types to them, so a new column needs a change in
    // both places.
    QTest::addColumn<QWidget *>("member");
    // Null for the widgets that a group box's layout places.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");

// The member's name becomes the row's tag, so a failure names the widget. The cast is needed
// because the column holds QWidget pointers and a streamed QLabel pointer would be of another
// type.
#define ROW(member, rect, size, bold)                                                                                  \
    QTest::newRow(#member) << static_cast<QWidget *>(form->member) << rect << size << bold
    // A default QRect has width and height 0, which isNull() reports; widgets() then leaves out
    // the place and checks the font alone.
    const QRect inLayout;
    const bool normal = false;
    ROW(groupBox13, QRect(10, 10, 682, 914), 10, normal);
    ROW(_image_live, inLayout, 10, normal);
    ROW(groupBox4, QRect(940, 370, 304, 350), 10, normal);
    ROW(_calibration, inLayout, 10, normal);
    ROW(_calibration_button, inLayout, 10, normal);
    ROW(groupBox3, QRect(940, 10, 304, 350), 10, normal);
    ROW(_devices, inLayout, 10, normal);
    ROW(_Test_button, inLayout, 10, normal);
    ROW(textLabel1_7, QRect(940, 730, 310, 195), 16, true);

    ROW(groupBox25, QRect(320, 10, 302, 408), 11, normal);
    ROW(_image_magnitude, inLayout, 11, normal);
    ROW(groupBox24, QRect(10, 10, 302, 408), 11, normal);
    ROW(_image_direction, inLayout, 11, normal);
    ROW(groupBox26, QRect(10, 520, 302, 408), 11, normal);
    ROW(_image_directionerror, inLayout, 11, normal);
    ROW(groupBox27, QRect(320, 520, 302, 408), 11, normal);
    ROW(_image_magnitudeerror, inLayout, 11, normal);
    ROW(groupBox28, QRect(770, 10, 478, 645), 11, normal);
    // A widget takes its parent's font unless it sets its own: groupBox28 is 11 pt and this label
    // 10, so the row proves that the label's own size wins over the inherited one.
    ROW(_image_measure, inLayout, 10, normal);
    ROW(groupBox5, QRect(1010, 660, 240, 125), 10, normal);
    ROW(_measure_roi, inLayout, 10, normal);
    ROW(line4_2, inLayout, 10, normal);
    ROW(_set_alfabase, inLayout, 10, normal);
    ROW(_pulling, inLayout, 10, normal);
    ROW(_pressing, inLayout, 10, normal);
    ROW(groupBox4_2, QRect(770, 660, 240, 270), 10, normal);
    ROW(_rebase_images, inLayout, 10, normal);
    ROW(_newbaseimages_status, inLayout, 10, normal);
    ROW(_gettingimages_2, inLayout, 10, normal);
    ROW(_gettingimages_status, inLayout, 10, normal);
    ROW(_gettingimages, inLayout, 10, normal);
    ROW(_calculation_status, inLayout, 10, normal);
    ROW(_calculation, inLayout, 10, normal);
    ROW(_display_status, inLayout, 10, normal);
    ROW(_display, inLayout, 10, normal);
    ROW(_start_measure_HQ, inLayout, 10, normal);
    ROW(_start_measure_fast, inLayout, 10, normal);
    ROW(_start_measure, inLayout, 10, normal);
    ROW(groupBox26_2, QRect(1010, 790, 240, 140), 10, normal);
    ROW(_button_live, inLayout, 10, normal);
    ROW(textLabel1_5, inLayout, 10, normal);
    ROW(_shutter, inLayout, 10, normal);
    ROW(groupBox4_3, QRect(630, 10, 136, 920), 10, normal);
    ROW(textLabel1_4, inLayout, 10, normal);
    // Bold inside a box that is not bold, so the weight has to be set on the label itself;
    // _av_percent is the same.
    ROW(_max_percent, inLayout, 10, true);
    ROW(frame3, inLayout, 10, normal);
    ROW(_max_progress, inLayout, 10, normal);
    ROW(textLabel1_4_2, inLayout, 10, normal);
    ROW(_av_percent, inLayout, 10, true);
    ROW(frame4, inLayout, 10, normal);
    ROW(_av_progress, inLayout, 10, normal);
    ROW(_reset_viewfinder, inLayout, 10, normal);
    ROW(textLabel1, QRect(18, 423, 108, 91), 16, true);

    ROW(groupBox17, QRect(10, 70, 180, 57), 11, normal);
    ROW(_save_all, inLayout, 10, normal);
    ROW(_save_data, inLayout, 10, normal);
    ROW(_save_roi, inLayout, 10, normal);
    ROW(groupBox16, QRect(10, 10, 180, 57), 11, normal);
    ROW(_load_all, inLayout, 10, normal);
    ROW(_load_data, inLayout, 10, normal);
    ROW(_load_roi, inLayout, 10, normal);
    ROW(groupBox14, QRect(769, 10, 478, 645), 11, normal);
    ROW(result_magnified, inLayout, 11, normal);
    ROW(groupBox18, QRect(10, 130, 180, 82), 11, normal);
    ROW(_keep_roi, inLayout, 10, normal);
    ROW(_export_all, inLayout, 10, normal);
    ROW(pushButton35, inLayout, 11, normal);
    ROW(_export_graphs, inLayout, 10, normal);
    ROW(_export_data, inLayout, 10, normal);
    ROW(_export_screenshot, inLayout, 10, normal);
    ROW(groupBox16_2, QRect(10, 220, 180, 57), 11, normal);
    ROW(button_zoom_original, inLayout, 11, normal);
    ROW(button_zoom_in, inLayout, 11, normal);
    ROW(button_zoom_out, inLayout, 11, normal);
    ROW(button_grid, inLayout, 11, normal);
    ROW(panButton, inLayout, 11, normal);
    ROW(groupBox19_2, QRect(10, 330, 180, 47), 11, normal);
    ROW(_measure_datetime_label, inLayout, 10, normal);
    ROW(_result1, QRect(10, 680, 190, 24), 10, normal);
    ROW(_result2, QRect(10, 710, 190, 24), 10, normal);
    ROW(_result4, QRect(10, 740, 190, 24), 10, normal);
    ROW(groupBox18_2, QRect(10, 630, 180, 57), 11, normal);
    ROW(statusIconLabel, inLayout, 11, normal);
    ROW(statusLabel, inLayout, 11, normal);
    ROW(groupBox28_2, QRect(10, 690, 180, 97), 11, normal);
    ROW(listFilename, inLayout, 11, normal);
    ROW(pushButton39, inLayout, 11, normal);
    ROW(textLabel1_2, inLayout, 11, normal);
    ROW(noteEditor, inLayout, 11, normal);
    ROW(logoLabel, QRect(20, 790, 166, 140), 16, true);
    ROW(groupBox20_2, QRect(10, 380, 180, 243), 11, normal);
    ROW(textLabel1_4_3_3_2, inLayout, 10, normal);
    ROW(_intensity_cutoff, inLayout, 10, normal);
    ROW(textLabel1_4_3_3_2_3, inLayout, 10, normal);
    ROW(_magnitude_cutoff, inLayout, 10, normal);
    ROW(textLabel1_4_3_3_2_2, inLayout, 10, normal);
    ROW(thickness_spinbox, inLayout, 10, normal);
    ROW(_object_type, inLayout, 10, normal);
    ROW(pushButton41_2, inLayout, 11, normal);
    ROW(pushButton44, inLayout, 11, normal);
    ROW(textLabel1_4_3_3_2_2_2, inLayout, 10, normal);
    ROW(_tickness_from_image, inLayout, 10, normal);
    ROW(textLabel2, inLayout, 11, normal);
    ROW(lineAvgSpinner, inLayout, 10, normal);
    ROW(textLabel1_3, inLayout, 11, normal);
    ROW(zoomSpinBox, inLayout, 10, normal);

    ROW(groupBox17_2, QRect(10, 280, 180, 49), 11, normal);
    ROW(_name, inLayout, 10, normal);
    ROW(directionBox, QRect(200, 10, 301, 331), 11, normal);
    ROW(_reference_mode, inLayout, 10, normal);
    ROW(_result_direction, inLayout, 10, normal);
    ROW(palette1Button, inLayout, 11, normal);
    ROW(_export_dir, inLayout, 10, normal);
    ROW(pushButton46, inLayout, 11, normal);
    ROW(pushButton43, inLayout, 11, normal);
    ROW(_dir_palette, inLayout, 11, normal);
    ROW(groupBox13_2, QRect(200, 350, 301, 305), 11, normal);
    ROW(_result_user, inLayout, 10, normal);
    ROW(palette4Button, inLayout, 11, normal);
    ROW(_export_CPI, inLayout, 10, normal);
    ROW(pushButton41, inLayout, 11, normal);
    ROW(pushButton44_2, inLayout, 11, normal);
    ROW(_combined_palette, inLayout, 11, normal);
    // The upper boxes fit together by numbers: directionBox ends at 200 + 301 = 501 and this one
    // starts at 510, it ends at 766 and groupBox14 starts at 769. Downwards, 10 + 331 = 341 is
    // followed by 350, and 350 + 305 = 655 by the graphs at 660. Widening one box means moving its
    // neighbours.
    ROW(magnitudeBox, QRect(510, 10, 256, 331), 11, normal);
    ROW(_display_mode, inLayout, 10, normal);
    ROW(_result_magnitude, inLayout, 10, normal);
    ROW(palette2Button, inLayout, 11, normal);
    ROW(_export_mag, inLayout, 10, normal);
    ROW(pushButton48, inLayout, 11, normal);
    ROW(pushButton45, inLayout, 11, normal);
    ROW(groupBox15, QRect(200, 660, 1050, 270), 11, normal);
    ROW(_linescan_magnitude, inLayout, 10, normal);
    ROW(export_linescan_magnitude, inLayout, 11, normal);
    ROW(pushButton47, inLayout, 11, normal);
    ROW(_histogram_magnitude, inLayout, 10, normal);
    ROW(export_histogram_magnitude, inLayout, 11, normal);
    ROW(pushButton49, inLayout, 11, normal);
    ROW(_linescan_direction, inLayout, 10, normal);
    ROW(export_linescan_direction, inLayout, 11, normal);
    ROW(pushButton48_2, inLayout, 11, normal);
    ROW(_histogram_direction, inLayout, 10, normal);
    ROW(export_histogram_direction, inLayout, 11, normal);
    ROW(pushButton50, inLayout, 11, normal);
    ROW(intensityBox, QRect(510, 350, 256, 305), 11, normal);
    ROW(_result_intensity, inLayout, 10, normal);
    ROW(palette3Button, inLayout, 11, normal);
    ROW(_export_int, inLayout, 10, normal);
    ROW(pushButton46_2, inLayout, 11, normal);
    ROW(_result3, QRect(10, 650, 190, 24), 10, normal);
#undef ROW
}

// Places and fonts of the portrait layout.
void TestVindaloDlg::widgets()
{
    QFETCH(QWidget *, member);
    QFETCH(QRect, geometry);
    QFETCH(int, pointSize);
    QFETCH(bool, bold);

    // The font checks below still run for widgets placed by a layout.
    if (!geometry.isNull())
        QCOMPARE(member->geometry(), geometry);
    // pointSize() gives -1 for a font set in pixels, so this also requires the font to be set in
    // points.
    QCOMPARE(member->font().pointSize(), pointSize);
    QCOMPARE(member->font().bold(), bold);
}

// The palette choices lie where the Status and List boxes are; what was created later lies on top.
void TestVindaloDlg::overlapsAsDesigned()
{
    QWidget *page = form->_tab_result;
    QVERIFY(form->groupBox18_2->geometry().intersects(form->_result3->geometry()));
    // The centre of _result3 is (104, 661), inside groupBox18_2, which spans 630 to 686 downwards.
    // childAt() returns the deepest visible widget at a point, which may be a part of the combo
    // box, hence the ancestor check.
    QWidget *overStatus = page->childAt(form->_result3->geometry().center());
    QVERIFY(overStatus == form->_result3 || form->_result3->isAncestorOf(overStatus));
    // The opposite case: the point (104, 721) lies in groupBox28_2, which spans 690 to 786, and
    // here the box has to win over the palette choice.
    const QPoint underList = form->_result2->geometry().center();
    QVERIFY(form->groupBox28_2->geometry().contains(underList));
    QWidget *overList = page->childAt(underList);
    QVERIFY(overList == form->groupBox28_2 || form->groupBox28_2->isAncestorOf(overList));
}

// The blank buttons of the Result page: none wider than an icon button, except the three the layout gives no
// limit; the copy buttons at least an icon button high, the graph export buttons at least 20 wide.
void TestVindaloDlg::buttonSizes()
{
    // The search is recursive, so buttons nested inside the group boxes are found without being
    // listed here.
    const auto buttons = form->_tab_result->findChildren<QPushButton *>();
    const QList<QPushButton *> unlimited{form->pushButton39, form->pushButton41_2, form->pushButton44};
    for (const QPushButton *button : buttons) {
        const QByteArray name = button->objectName().toLatin1();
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
        // With the Fixed policy the layout neither stretches nor squeezes a button away from its
        // size hint, so spare room in the graph box does not change its width.
        QCOMPARE(graphExport->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
}

// The objective's zoom, a one-decimal field with the spin box's own defaults (0.0 to 9.9 by 0.1) that reports to
// no slot of the form.
void TestVindaloDlg::zoomField()
{
    // The field keeps whole tenths as an integer: value 25 reads "2.5", so the maximum 99 stands
    // for 9.9 and the step 1 for 0.1.
    FloatSpinBox *field = form->zoomSpinBox;
    QCOMPARE(field->text(), QStringLiteral("0.0"));
    QCOMPARE(field->minimum(), 0);
    QCOMPARE(field->maximum(), 99);
    QCOMPARE(field->singleStep(), 1);
    // Minimum lets the layout make the field wider than its size hint. The landscape form's test
    // expects Fixed for the same field.
    QCOMPARE(form->_magnitude_cutoff->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    // A changed value makes a spin box emit its change signal, so a slot of the form connected to
    // it would show up in the recorded calls.
    field->setValue(25);
    QCOMPARE(field->text(), QStringLiteral("2.5"));
    QVERIFY(form->calls.isEmpty());
    // Puts back the starting value, since the form is shared.
    field->setValue(0);
}

void TestVindaloDlg::thicknessFromImageStaysSilent()
{
    QCheckBox *box = form->_tickness_from_image;
    QVERIFY(!box->isEnabled());
    QVERIFY(!box->isChecked());
    // A disabled widget drops mouse events, so the click may neither tick the box nor reach the
    // slot; both are checked.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(form->calls.isEmpty());
    QVERIFY(!box->isChecked());
    {
        // The same click while the box is enabled, to show that the silence above comes from the
        // disabled state and not from a missing connection. Comparing the whole list also rejects
        // a second call.
        Enabled enabled(box);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(form->calls, QStringList{"slotTicknessFromImage()"});
        // The click has ticked the box, and init() would not untick it.
        box->setChecked(false);
    }
}

// The pair stands in no button group and is enabled from the start, tensile chosen; the form's slots alone keep
// the choice exclusive.
void TestVindaloDlg::tensileCompressiveChoiceWithoutButtonGroup()
{
    QCOMPARE(form->_pulling->group(), nullptr);
    // Both buttons sit directly in groupBox5, with no frame widget of their own between.
    QCOMPARE(form->_pulling->parentWidget(), form->_pressing->parentWidget());
    QCOMPARE(form->_pulling->parentWidget(), form->groupBox5);
    // The landscape form differs here: its initialStates_data() expects these three to start
    // disabled.
    QVERIFY(form->_pulling->isEnabled() && form->_pressing->isEnabled() && form->_set_alfabase->isEnabled());
    QVERIFY(form->_pulling->isChecked());
    QVERIFY(!form->_pressing->isChecked());
    QVERIFY(form->_measure_roi->isChecked() && form->_set_alfabase->isChecked());
}

// Supplies main() with an application object and runs the class. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestVindaloDlg)
#include "tst_vindalodlg.moc"
