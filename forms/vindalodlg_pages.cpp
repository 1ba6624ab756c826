// The portrait form's Init page (upright live image, calibration and device-check panels) and Measure page (four
// upright thumbnails, the current image, the stress viewfinder column, and the settings, measurement and
// viewfinder groups).

#include "forms/vindalodlg.h"

#include "forms/formhelpers.h"
#include "forms/mainformsections.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace forms;
using Sections = MainFormSections<VindaloDlg>;

// Builds the first page and hangs it in _tab. Positions are pixels within the page, set by hand,
// so enlarging one box means moving its neighbours. No captions are set here: languageChange()
// runs once the three pages are built and fills them in through retranslateInitPage(), so each
// widget named there has to exist by then.
void VindaloDlg::buildInitPage()
{
    _tab_init = makeWidget<QWidget>(_tab, "_tab_init");
    Sections::buildLiveImageBox(*this, QRect(10, 10, 682, 914), QSize(660, 880));
    // The devices box ends at 10 + 350 = 360 and this one starts at 370, a gap of 10. The label
    // below follows at 730, again 10 after this box ends at 720.
    Sections::buildCalibrationBox(*this, QRect(940, 370, 304, 350));
    Sections::buildDevicesBox(*this, QRect(940, 10, 304, 350));
    textLabel1_7 = makeWidget<QLabel>(_tab_init, "textLabel1_7");
    textLabel1_7->setGeometry(940, 730, 310, 195);
    textLabel1_7->setAlignment(Qt::AlignCenter);
    // The tab starts with an empty label. languageChange() looks the page up with indexOf() to set
    // its text, so the page has to be in _tab before that call.
    _tab->addTab(_tab_init, QString());
}

void VindaloDlg::buildMeasurePage()
{
    _tab_measure = makeWidget<QWidget>(_tab, "_tab_measure");
    // Each box is 302 x 408 around a 280 x 373 thumbnail, which leaves 22 pixels across and 35
    // down for margins, frame and title. A larger thumbnail needs a larger box. The boxes form two
    // columns at x 10 and 320 and two rows at y 10 and 520.
    const QSize thumbnail(280, 373);
    groupBox25 = makeImageBox(_tab_measure, "groupBox25", QRect(320, 10, 302, 408), 11, groupBox25Layout);
    _image_magnitude = makeThumbnail(groupBox25, groupBox25Layout, "_image_magnitude", thumbnail);
    groupBox24 = makeImageBox(_tab_measure, "groupBox24", QRect(10, 10, 302, 408), 11, groupBox24Layout);
    _image_direction = makeThumbnail(groupBox24, groupBox24Layout, "_image_direction", thumbnail);
    groupBox26 = makeImageBox(_tab_measure, "groupBox26", QRect(10, 520, 302, 408), 11, groupBox26Layout);
    _image_directionerror = makeThumbnail(groupBox26, groupBox26Layout, "_image_directionerror", thumbnail);
    groupBox27 = makeImageBox(_tab_measure, "groupBox27", QRect(320, 520, 302, 408), 11, groupBox27Layout);
    _image_magnitudeerror = makeThumbnail(groupBox27, groupBox27Layout, "_image_magnitudeerror", thumbnail);
    // The right-hand column: this box covers y 10 to 655. Below it, from 660 to 930, the
    // measurement box stands left of x 1010, with the settings box (660 to 785) above the
    // live-view box (790 to 930) on its right.
    Sections::buildCurrentImageBox(*this, QRect(770, 10, 478, 645), 11, QSize(456, 610));
    buildSettingsBox();
    Sections::buildMeasurementBox(*this, QRect(770, 660, 240, 270));
    Sections::buildLiveViewBox(*this, QRect(1010, 790, 240, 140));
    // Fills the strip between the thumbnails, which end at x 622, and the current image at 770.
    // The column layout is passed in because layout54_2 is declared in VindaloDlg itself.
    Sections::buildViewfinderBox(*this, QRect(630, 10, 136, 920), layout54_2, "layout54_2", 0);
    textLabel1 = makeWidget<QLabel>(_tab_measure, "textLabel1");
    // Stands in the gap between the thumbnail rows: the upper row ends at y 418, the lower one
    // starts at 520, and the label takes 423 to 514.
    textLabel1->setGeometry(18, 423, 108, 91);
    textLabel1->setScaledContents(true);
    _tab->addTab(_tab_measure, QString());
}

// The tensile/compressive pair stands in no button group: the two radio buttons are siblings in the Settings box,
// and the form's slots keep their choice exclusive.
void VindaloDlg::buildSettingsBox()
{
    groupBox5 = makeGroupBox(_tab_measure, "groupBox5", QRect(1010, 660, 240, 125));
    groupBox5Layout = setupGroupBox<QHBoxLayout>(groupBox5);
    // Nested from the inside out: the radio button row layout54 goes into this column, and the
    // column goes into groupBox5Layout at the end. The order of the add calls is the order from
    // top to bottom.
    layout60 = makeColumn("layout60", 6);
    _measure_roi = makeWidget<QCheckBox>(groupBox5, "_measure_roi");
    // Starting states are set while building. Sections::connectWidgets() runs later in the
    // constructor, so they reach none of the slots it connects; code that depends on such a state
    // has to read it from the widget.
    _measure_roi->setChecked(true);
    keepOwnFont(_measure_roi);
    layout60->addWidget(_measure_roi);
    line4_2 = makeWidget<QFrame>(groupBox5, "line4_2");
    line4_2->setFrameShape(QFrame::HLine);
    line4_2->setFrameShadow(QFrame::Sunken);
    line4_2->setFrameShape(QFrame::HLine);
    layout60->addWidget(line4_2);
    _set_alfabase = makeWidget<QCheckBox>(groupBox5, "_set_alfabase");
    _set_alfabase->setChecked(true);
    keepOwnFont(_set_alfabase);
    layout60->addWidget(_set_alfabase);
    layout54 = makeRow("layout54", 6);
    _pulling = makeWidget<QRadioButton>(groupBox5, "_pulling");
    _pulling->setChecked(true);
    keepOwnFont(_pulling);
    layout54->addWidget(_pulling);
    _pressing = makeWidget<QRadioButton>(groupBox5, "_pressing");
    _pressing->setChecked(false);
    keepOwnFont(_pressing);
    layout54->addWidget(_pressing);
    // Takes the width left over in the row, so the two radio buttons stay together at the left.
    layout54Spacer = addSpacer(layout54, 31, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout60->addLayout(layout54);
    groupBox5Layout->addLayout(layout60);
}

void VindaloDlg::retranslateInitPage()
{
    groupBox13->setTitle(tr("Live Image"));
    groupBox4->setTitle(tr("Calibration"));
    _calibration_button->setText(tr("Reca&librate"));
    // setText() replaces a button's shortcut by the one its ampersand gives, so setShortcut() has
    // to come after it, and the key string then wins over the letter marked in the text. Alt+L and
    // Alt+T are used again on the Measure page; Qt gives a shortcut only to a visible widget, and
    // one page is shown at a time.
    _calibration_button->setShortcut(QKeySequence(tr("Alt+L")));
    _calibration_button->setToolTip(tr("Press to calibrate the system again"));
    groupBox3->setTitle(tr("Devices"));
    _Test_button->setText(tr("&Test again "));
    _Test_button->setShortcut(QKeySequence(tr("Alt+T")));
    // The calibration button's tooltip, as this layout has always had it.
    _Test_button->setToolTip(tr("Press to calibrate the system again"));
    textLabel1_7->setText(QString());
    textLabel1_7->setToolTip(tr("Vindalo"));

    // With the texts in place, each box makes room for its content inside the style's frame and title.
    for (QGroupBox *box : {groupBox13, groupBox4, groupBox3})
        fitMarginsToBox(box);
}

void VindaloDlg::retranslateMeasurePage()
{
    groupBox25->setTitle(tr("Magnitude"));
    groupBox24->setTitle(tr("Direction"));
    groupBox26->setTitle(tr("Direction Error"));
    groupBox27->setTitle(tr("Magnitude Error"));
    groupBox28->setTitle(tr("Current Image"));
    groupBox5->setTitle(tr("Settings"));
    // Alt+R also belongs to the Result tab's label: while this page is shown, the key is shared by both.
    _measure_roi->setText(tr("Measure only &ROI"));
    _measure_roi->setShortcut(QKeySequence(tr("Alt+R")));
    _set_alfabase->setText(tr("Respect to &line"));
    _set_alfabase->setShortcut(QKeySequence(tr("Alt+L")));
    _pulling->setText(tr("&tensile"));
    _pulling->setShortcut(QKeySequence(tr("Alt+T")));
    _pressing->setText(tr("&compressive"));
    _pressing->setShortcut(QKeySequence(tr("Alt+C")));
    groupBox4_2->setTitle(tr("Measurement"));
    _rebase_images->setText(tr("Ne&w Base Images"));
    _rebase_images->setShortcut(QKeySequence(tr("Alt+W")));
    _gettingimages_2->setText(tr("Base Images"));
    _gettingimages->setText(tr("Gathering Images"));
    _calculation->setText(tr("Calculating"));
    _display->setText(tr("Updating Results"));
    _start_measure_HQ->setText(tr("High &Quality Measure"));
    _start_measure_HQ->setShortcut(QKeySequence(tr("Alt+Q")));
    // No ampersand and no setShortcut() here or on the standard button, so these two have no key
    // of their own.
    _start_measure_fast->setText(tr("Fast Measure"));
    _start_measure->setText(tr("Standard Measure"));
    groupBox26_2->setTitle(tr("Viewfinder"));
    _button_live->setText(tr("START &Viewfinder"));
    _button_live->setShortcut(QKeySequence(tr("Alt+V")));
    textLabel1_5->setText(tr("Shutter:"));
    groupBox4_3->setTitle(tr("Stress viewfinder"));
    textLabel1_4->setText(tr("Max"));
    // The tag makes QLabel take the string as rich text under its automatic format, and the
    // paragraph then centres itself.
    _max_percent->setText(tr("<p align=\"center\">100%</p>"));
    textLabel1_4_2->setText(tr("Avg"));
    _av_percent->setText(tr("<p align=\"center\">100%</p>"));
    _reset_viewfinder->setText(tr("Reset"));
    textLabel1->setText(QString());
    textLabel1->setToolTip(tr("Vindalo"));

    // With the texts in place, each box makes room for its content inside the style's frame and title.
    for (QGroupBox *box : {groupBox25, groupBox24, groupBox26, groupBox27, groupBox28, groupBox5, groupBox4_2,
                           groupBox26_2, groupBox4_3})
        fitMarginsToBox(box);
}
