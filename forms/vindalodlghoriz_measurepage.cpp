// The Measure page: thumbnails of the last measurement and the current image on the left, the stress viewfinder's
// level bars in the middle, and on the right the measurement, settings and viewfinder groups.

#include "forms/vindalodlghoriz.h"

#include "forms/formhelpers.h"
#include "instrument/panels/smartfinder.h"
#include "results/views/resultdisplay.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>

using namespace forms;

namespace
{

constexpr QRgb black = 0xff000000;
constexpr QRgb white = 0xffffffff;
constexpr QRgb grey128 = 0xff808080;
constexpr QRgb green139 = 0xff008b00; // rgb(0,139,0), the viewfinder button's face

// The viewfinder button's green in the classic 16 roles; only the active Midlight is brighter.
const PaletteRow viewfinderButtonPalette[16] = {
    {QPalette::WindowText, black, black, grey128},
    {QPalette::Button, green139, green139, green139},
    {QPalette::Light, 0xff00ff00, 0xff00ff00, 0xff00ff00},
    {QPalette::Midlight, 0xff00d400, 0xff00c300, 0xff00c300},
    {QPalette::Dark, 0xff005500, 0xff005500, 0xff005500},
    {QPalette::Mid, 0xff007100, 0xff007100, 0xff007100},
    {QPalette::Text, black, black, grey128},
    {QPalette::BrightText, white, white, white},
    {QPalette::ButtonText, black, black, grey128},
    {QPalette::Base, white, white, white},
    {QPalette::Window, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee},
    {QPalette::Shadow, black, black, black},
    {QPalette::Highlight, 0xff000080, 0xff000080, 0xff000080},
    {QPalette::HighlightedText, white, white, white},
    {QPalette::Link, black, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, black, 0xffff00ff, 0xffff00ff},
};

// A thumbnail of one result image of the last measurement; the main window puts the picture on it.
QLabel *makeThumbnail(QGroupBox *box, QGridLayout *layout, const char *name)
{
    auto *label = makeWidget<QLabel>(box, name);
    label->setMinimumSize(240, 180);
    label->setScaledContents(false);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label, 0, 0);
    return label;
}

QGroupBox *makeImageBox(QWidget *page, const char *name, const QRect &geometry, QGridLayout *&layout)
{
    auto *box = makeWidget<QGroupBox>(page, name);
    box->setGeometry(geometry);
    layout = setupGroupBox<QGridLayout>(box);
    return box;
}

// One level bar of the stress viewfinder: caption, percentage and the bar in its raised frame.
struct LevelColumn {
    QLabel *&caption;
    QLabel *&percent;
    QFrame *&frame;
    QVBoxLayout *&frameLayout;
    SmartFinder *&bar;
};

QVBoxLayout *buildLevelColumn(QGroupBox *box, const LevelColumn &c, const char *columnName, const char *captionName,
                              const char *percentName, const char *frameName, const char *frameLayoutName,
                              const char *barName)
{
    QVBoxLayout *column = makeColumn(columnName, 6);
    c.caption = makeWidget<QLabel>(box, captionName);
    keepOwnFont(c.caption);
    c.caption->setAlignment(Qt::AlignCenter);
    c.caption->setWordWrap(true);
    column->addWidget(c.caption);
    c.percent = makeWidget<QLabel>(box, percentName);
    c.percent->setMaximumSize(80, QWIDGETSIZE_MAX);
    c.percent->setMinimumSize(40, 0);
    setPointSize(c.percent, 10, true);
    // The two percentages stand side by side without spacing, and "100%" in today's bold fonts fills the designed
    // 40 pixels: the column widens to keep a gap between the two numbers.
    const int fullWidth = c.percent->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 6;
    c.percent->setMinimumWidth(std::max(c.percent->minimumWidth(), fullWidth));
    column->addWidget(c.percent);
    c.frame = makeWidget<QFrame>(box, frameName);
    c.frame->setMaximumSize(80, QWIDGETSIZE_MAX);
    c.frame->setFrameShape(QFrame::StyledPanel);
    c.frame->setFrameShadow(QFrame::Raised);
    c.frameLayout = new QVBoxLayout(c.frame);
    c.frameLayout->setObjectName(QString::fromLatin1(frameLayoutName));
    c.frameLayout->setContentsMargins(2, 2, 2, 2);
    c.frameLayout->setSpacing(0);
    c.bar = new SmartFinder(c.frame, barName);
    setSizeTypes(c.bar, QSizePolicy::Preferred, QSizePolicy::Expanding);
    c.bar->setMaximumSize(80, QWIDGETSIZE_MAX);
    c.frameLayout->addWidget(c.bar);
    column->addWidget(c.frame);
    return column;
}

// A status flag of a measurement step: the main window puts a picture of at most 20 x 20 on it.
QLabel *makeStepFlag(QWidget *box, const char *name)
{
    auto *flag = makeWidget<QLabel>(box, name);
    setSizeTypes(flag, QSizePolicy::Fixed, QSizePolicy::Fixed);
    flag->setMinimumSize(20, 0);
    flag->setMaximumSize(20, 20);
    flag->setScaledContents(false);
    return flag;
}

QLabel *makeStepCaption(QWidget *box, const char *name)
{
    auto *caption = makeWidget<QLabel>(box, name);
    keepOwnFont(caption);
    return caption;
}

QHBoxLayout *makeStepRow(const char *name, QLabel *flag, QLabel *caption)
{
    QHBoxLayout *row = makeRow(name, 6);
    row->addWidget(flag);
    row->addWidget(caption);
    return row;
}

// A measurement button: disabled until the instrument is ready for it.
QPushButton *makeMeasureButton(QWidget *box, const char *name)
{
    auto *button = makeWidget<QPushButton>(box, name);
    button->setEnabled(false);
    button->setMinimumSize(200, 0);
    keepOwnFont(button);
    return button;
}

// Qt 3's button group without its frame: an untitled box that only holds the tensile/compressive pair, which
// exclude each other as siblings. It keeps the font of the Settings box around it.
QHBoxLayout *setupButtonRow(QGroupBox *box)
{
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    auto *inner = new QHBoxLayout();
    outer->addLayout(inner);
    inner->setAlignment(Qt::AlignTop);
    return inner;
}

} // namespace

void VindaloDlgHoriz::buildMeasurePage()
{
    _tab_measure = makeWidget<QWidget>(_tab, "_tab_measure");
    textLabel1 = makeWidget<QLabel>(_tab_measure, "textLabel1");
    textLabel1->setGeometry(1020, 20, 216, 182);
    textLabel1->setScaledContents(true);
    buildMeasureImages();
    buildViewfinderColumn();
    buildMeasureControls();
    _tab->addTab(_tab_measure, QString());
}

// The boxes come in their designed order: top left, bottom right, top right, bottom left, then the current image.
void VindaloDlgHoriz::buildMeasureImages()
{
    groupBox24 = makeImageBox(_tab_measure, "groupBox24", QRect(10, 5, 262, 215), groupBox24Layout);
    _image_direction = makeThumbnail(groupBox24, groupBox24Layout, "_image_direction");
    groupBox27 = makeImageBox(_tab_measure, "groupBox27", QRect(380, 225, 262, 215), groupBox27Layout);
    _image_magnitudeerror = makeThumbnail(groupBox27, groupBox27Layout, "_image_magnitudeerror");
    groupBox25 = makeImageBox(_tab_measure, "groupBox25", QRect(380, 5, 262, 215), groupBox25Layout);
    _image_magnitude = makeThumbnail(groupBox25, groupBox25Layout, "_image_magnitude");
    groupBox26 = makeImageBox(_tab_measure, "groupBox26", QRect(10, 225, 262, 215), groupBox26Layout);
    _image_directionerror = makeThumbnail(groupBox26, groupBox26Layout, "_image_directionerror");

    groupBox28 = makeImageBox(_tab_measure, "groupBox28", QRect(10, 440, 632, 491), groupBox28Layout);
    _image_measure = new ResultDisplay(groupBox28, "_image_measure");
    _image_measure->setMinimumSize(610, 456);
    keepOwnFont(_image_measure);
    groupBox28Layout->addWidget(_image_measure, 0, 0);
}

void VindaloDlgHoriz::buildViewfinderColumn()
{
    groupBox4_3 = makeWidget<QGroupBox>(_tab_measure, "groupBox4_3");
    groupBox4_3->setGeometry(860, 10, 136, 920);
    groupBox4_3Layout = setupGroupBox<QGridLayout>(groupBox4_3);
    layout85 = makeRow("layout85", 0);
    layout85Spacer1 = addSpacer(layout85, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout57 = makeColumn("layout57", 6);
    layout56 = makeRow("layout56", 0);
    layout54 = buildLevelColumn(groupBox4_3, {textLabel1_4, _max_percent, frame3, frame3Layout, _max_progress},
                                "layout54", "textLabel1_4", "_max_percent", "frame3", "frame3Layout", "_max_progress");
    layout56->addLayout(layout54);
    layout55 = buildLevelColumn(groupBox4_3, {textLabel1_4_2, _av_percent, frame4, frame4Layout, _av_progress},
                                "layout55", "textLabel1_4_2", "_av_percent", "frame4", "frame4Layout", "_av_progress");
    layout56->addLayout(layout55);
    layout57->addLayout(layout56);
    _reset_viewfinder = makeWidget<QPushButton>(groupBox4_3, "_reset_viewfinder");
    layout57->addWidget(_reset_viewfinder);
    layout85->addLayout(layout57);
    layout85Spacer2 = addSpacer(layout85, 41, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    groupBox4_3Layout->addLayout(layout85, 0, 0);
}

void VindaloDlgHoriz::buildMeasureControls()
{
    groupBox4_2 = makeWidget<QGroupBox>(_tab_measure, "groupBox4_2");
    groupBox4_2->setGeometry(1010, 390, 240, 270);
    setSizeTypes(groupBox4_2, QSizePolicy::Expanding, QSizePolicy::Expanding);
    groupBox4_2->setMinimumSize(0, 0);
    groupBox4_2Layout = setupGroupBox<QGridLayout>(groupBox4_2);
    layout42 = makeColumn("layout42", 6);
    _rebase_images = makeMeasureButton(groupBox4_2, "_rebase_images");
    layout42->addWidget(_rebase_images);
    _newbaseimages_status = makeStepFlag(groupBox4_2, "_newbaseimages_status");
    _gettingimages_2 = makeStepCaption(groupBox4_2, "_gettingimages_2");
    layout39_2 = makeStepRow("layout39_2", _newbaseimages_status, _gettingimages_2);
    layout42->addLayout(layout39_2);
    layout42Spacer = addSpacer(layout42, 20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    _gettingimages_status = makeStepFlag(groupBox4_2, "_gettingimages_status");
    _gettingimages = makeStepCaption(groupBox4_2, "_gettingimages");
    layout39 = makeStepRow("layout39", _gettingimages_status, _gettingimages);
    layout42->addLayout(layout39);
    _calculation_status = makeStepFlag(groupBox4_2, "_calculation_status");
    _calculation = makeWidget<QLabel>(groupBox4_2, "_calculation");
    _calculation->setMinimumSize(20, 0);
    keepOwnFont(_calculation);
    layout37 = makeStepRow("layout37", _calculation_status, _calculation);
    layout42->addLayout(layout37);
    _display_status = makeStepFlag(groupBox4_2, "_display_status");
    _display = makeStepCaption(groupBox4_2, "_display");
    layout38 = makeStepRow("layout38", _display_status, _display);
    layout42->addLayout(layout38);
    _start_measure_HQ = makeMeasureButton(groupBox4_2, "_start_measure_HQ");
    layout42->addWidget(_start_measure_HQ);
    _start_measure_fast = makeMeasureButton(groupBox4_2, "_start_measure_fast");
    layout42->addWidget(_start_measure_fast);
    _start_measure = makeMeasureButton(groupBox4_2, "_start_measure");
    layout42->addWidget(_start_measure);
    groupBox4_2Layout->addLayout(layout42, 0, 0);

    groupBox5 = makeWidget<QGroupBox>(_tab_measure, "groupBox5");
    groupBox5->setGeometry(1010, 660, 240, 130);
    groupBox5Layout = setupGroupBox<QVBoxLayout>(groupBox5);
    _measure_roi = makeWidget<QCheckBox>(groupBox5, "_measure_roi");
    keepOwnFont(_measure_roi);
    _measure_roi->setChecked(true);
    groupBox5Layout->addWidget(_measure_roi);
    line4_2 = makeWidget<QFrame>(groupBox5, "line4_2");
    line4_2->setFrameShape(QFrame::HLine);
    line4_2->setFrameShadow(QFrame::Sunken);
    groupBox5Layout->addWidget(line4_2);
    _set_alfabase = makeWidget<QCheckBox>(groupBox5, "_set_alfabase");
    _set_alfabase->setEnabled(false);
    keepOwnFont(_set_alfabase);
    _set_alfabase->setChecked(true);
    groupBox5Layout->addWidget(_set_alfabase);
    buttonGroup1 = makeWidget<QGroupBox>(groupBox5, "buttonGroup1");
    buttonGroup1Layout = setupButtonRow(buttonGroup1);
    _pulling = makeWidget<QRadioButton>(buttonGroup1, "_pulling");
    _pulling->setEnabled(false);
    keepOwnFont(_pulling);
    _pulling->setChecked(true);
    buttonGroup1Layout->addWidget(_pulling);
    _pressing = makeWidget<QRadioButton>(buttonGroup1, "_pressing");
    _pressing->setEnabled(false);
    keepOwnFont(_pressing);
    _pressing->setChecked(false);
    buttonGroup1Layout->addWidget(_pressing);
    buttonGroup1Spacer = addSpacer(buttonGroup1Layout, 46, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The styles draw a frame around any group box, even a flat one, and keep room for it; the pair sits frameless
    // in line with the check boxes above. Set last: children created under a style sheet start from the
    // application's font.
    buttonGroup1->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0px; padding: 0px; }"));
    groupBox5Layout->addWidget(buttonGroup1);

    groupBox26_2 = makeWidget<QGroupBox>(_tab_measure, "groupBox26_2");
    groupBox26_2->setGeometry(1010, 790, 240, 140);
    groupBox26_2Layout = setupGroupBox<QGridLayout>(groupBox26_2);
    layout44 = makeColumn("layout44", 6);
    _button_live = makeWidget<QPushButton>(groupBox26_2, "_button_live");
    _button_live->setEnabled(false);
    _button_live->setMinimumSize(200, 50);
    QPalette face(_button_live->palette());
    face.setColor(QPalette::Window, QColor::fromRgb(green139));
    _button_live->setPalette(face);
    _button_live->setPalette(paletteFromTable(viewfinderButtonPalette));
    keepOwnFont(_button_live);
    layout44->addWidget(_button_live);
    layout44Spacer = addSpacer(layout44, 20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout67 = makeRow("layout67", 6);
    textLabel1_5 = makeWidget<QLabel>(groupBox26_2, "textLabel1_5");
    layout67->addWidget(textLabel1_5);
    _shutter = makeWidget<QSlider>(groupBox26_2, "_shutter");
    _shutter->setValue(50);
    _shutter->setOrientation(Qt::Horizontal);
    layout67->addWidget(_shutter);
    layout44->addLayout(layout67);
    groupBox26_2Layout->addLayout(layout44, 0, 0);
}

void VindaloDlgHoriz::retranslateMeasurePage()
{
    textLabel1->setText(QString());
    textLabel1->setToolTip(tr("Vindalo"));
    groupBox24->setTitle(tr("Direction"));
    groupBox27->setTitle(tr("Magnitude Error"));
    groupBox25->setTitle(tr("Magnitude"));
    groupBox26->setTitle(tr("Direction Error"));
    groupBox28->setTitle(tr("Current Image"));
    groupBox4_3->setTitle(tr("Stress viewfinder"));
    textLabel1_4->setText(tr("Max"));
    _max_percent->setText(tr("<p align=\"center\">100%</p>"));
    textLabel1_4_2->setText(tr("Avg"));
    _av_percent->setText(tr("<p align=\"center\">100%</p>"));
    _reset_viewfinder->setText(tr("Reset"));
    _reset_viewfinder->setToolTip(tr("Reset maximum values"));
    groupBox4_2->setTitle(tr("Measurement"));
    _rebase_images->setText(tr("Ne&w Base Images"));
    _rebase_images->setShortcut(QKeySequence(tr("Alt+W")));
    _rebase_images->setToolTip(tr("Measure new base images"));
    _gettingimages_2->setText(tr("Base Images"));
    _gettingimages->setText(tr("Gathering Images"));
    _calculation->setText(tr("Calculating"));
    _display->setText(tr("Updating Results"));
    _start_measure_HQ->setText(tr("High &Quality Measure"));
    _start_measure_HQ->setShortcut(QKeySequence(tr("Alt+Q")));
    _start_measure_HQ->setToolTip(tr("Perform high resolution measurement"));
    _start_measure_fast->setText(tr("Fast Measure"));
    _start_measure_fast->setToolTip(tr("Perform low resolution measurement"));
    _start_measure->setText(tr("Standard Measure"));
    _start_measure->setToolTip(tr("Perform medium resolution measurement"));
    groupBox5->setTitle(tr("Settings"));
    // Alt+R also belongs to the Result tab's label: while this page is shown, the key is shared by both.
    _measure_roi->setText(tr("Measure only &ROI"));
    _measure_roi->setShortcut(QKeySequence(tr("Alt+R")));
    _measure_roi->setToolTip(tr("Measure only in the selected rectangle"));
    _set_alfabase->setText(tr("Respect to &line"));
    _set_alfabase->setShortcut(QKeySequence(tr("Alt+L")));
    _set_alfabase->setToolTip(tr("Set polarizator with respect to the selected line"));
    buttonGroup1->setTitle(QString());
    _pulling->setText(tr("&tensile"));
    _pulling->setShortcut(QKeySequence(tr("Alt+T")));
    _pulling->setToolTip(tr("Show tensile stress"));
    _pressing->setText(tr("&compressive"));
    _pressing->setShortcut(QKeySequence(tr("Alt+C")));
    _pressing->setToolTip(tr("Show compressive stress"));
    groupBox26_2->setTitle(tr("Viewfinder"));
    _button_live->setText(tr("START &Viewfinder"));
    _button_live->setShortcut(QKeySequence(tr("Alt+V")));
    _button_live->setToolTip(tr("Turn viewfinder on and off"));
    textLabel1_5->setText(tr("Shutter:"));
    _shutter->setToolTip(tr("Shutter speed"));

    // With the texts in place, each box makes room for its content inside the style's frame and title.
    for (QGroupBox *box : {groupBox24, groupBox27, groupBox25, groupBox26, groupBox28, groupBox4_3, groupBox4_2,
                           groupBox5, groupBox26_2})
        fitMarginsToBox(box);
}

void VindaloDlgHoriz::connectMeasurePage()
{
    using F = VindaloDlgHoriz;
    connect(_pressing, &QRadioButton::toggled, this, &F::slotPressing);
    connect(_pulling, &QRadioButton::toggled, this, &F::slotPulling);
    connect(_start_measure, &QPushButton::clicked, this, &F::slotStartMeasurement);
    connect(_start_measure_fast, &QPushButton::clicked, this, &F::slotStartMeasurementFast);
    connect(_start_measure_HQ, &QPushButton::clicked, this, &F::slotStartMeasurementHQ);
    connect(_rebase_images, &QPushButton::clicked, this, &F::slotNewBaseImages);
    connect(_button_live, &QPushButton::clicked, this, &F::slotLiveImage);
}
