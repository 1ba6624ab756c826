// The Measure page: thumbnails of the last measurement and the current image on the left, the stress viewfinder's
// level bars in the middle, and on the right the measurement, settings and viewfinder groups.

#include "forms/vindalodlghoriz.h"

#include "forms/formhelpers.h"
#include "forms/mainformsections.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

using namespace forms;
using Sections = MainFormSections<VindaloDlgHoriz>;

namespace
{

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
    Sections::buildViewfinderBox(*this, QRect(860, 10, 136, 920), layout54, "layout54", 40);
    buildMeasureControls();
    _tab->addTab(_tab_measure, QString());
}

// The boxes come in their designed order: top left, bottom right, top right, bottom left, then the current image.
void VindaloDlgHoriz::buildMeasureImages()
{
    const QSize thumbnail(240, 180);
    groupBox24 = makeImageBox(_tab_measure, "groupBox24", QRect(10, 5, 262, 215), 10, groupBox24Layout);
    _image_direction = makeThumbnail(groupBox24, groupBox24Layout, "_image_direction", thumbnail);
    groupBox27 = makeImageBox(_tab_measure, "groupBox27", QRect(380, 225, 262, 215), 10, groupBox27Layout);
    _image_magnitudeerror = makeThumbnail(groupBox27, groupBox27Layout, "_image_magnitudeerror", thumbnail);
    groupBox25 = makeImageBox(_tab_measure, "groupBox25", QRect(380, 5, 262, 215), 10, groupBox25Layout);
    _image_magnitude = makeThumbnail(groupBox25, groupBox25Layout, "_image_magnitude", thumbnail);
    groupBox26 = makeImageBox(_tab_measure, "groupBox26", QRect(10, 225, 262, 215), 10, groupBox26Layout);
    _image_directionerror = makeThumbnail(groupBox26, groupBox26Layout, "_image_directionerror", thumbnail);
    Sections::buildCurrentImageBox(*this, QRect(10, 440, 632, 491), 10, QSize(610, 456));
}

void VindaloDlgHoriz::buildMeasureControls()
{
    Sections::buildMeasurementBox(*this, QRect(1010, 390, 240, 270));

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

    Sections::buildLiveViewBox(*this, QRect(1010, 790, 240, 140));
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
