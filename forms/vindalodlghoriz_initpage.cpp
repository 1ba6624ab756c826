// The Init page: the live camera image, and beside it the device-check and calibration panels with the buttons
// that run them again.

#include "forms/vindalodlghoriz.h"

#include "forms/formhelpers.h"
#include "instrument/panels/calibrationwdgt.h"
#include "instrument/panels/deviceswdgt.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace forms;

namespace
{

// The two panel boxes of the right-hand column never grow past the column's width.
QGroupBox *makePanelBox(QWidget *page, const char *name, const QRect &geometry)
{
    auto *box = makeWidget<QGroupBox>(page, name);
    box->setGeometry(geometry);
    setSizeTypes(box, QSizePolicy::Expanding, QSizePolicy::Expanding);
    box->setMinimumSize(0, 0);
    box->setMaximumSize(304, 409);
    return box;
}

QPushButton *makePanelButton(QWidget *box, const char *name, int minimumWidth)
{
    auto *button = makeWidget<QPushButton>(box, name);
    button->setMinimumSize(minimumWidth, 0);
    keepOwnFont(button);
    return button;
}

} // namespace

void VindaloDlgHoriz::buildInitPage()
{
    _tab_init = makeWidget<QWidget>(_tab, "_tab_init");

    textLabel1_7 = makeWidget<QLabel>(_tab_init, "textLabel1_7");
    textLabel1_7->setGeometry(940, 730, 310, 195);
    textLabel1_7->setAlignment(Qt::AlignCenter);

    groupBox13 = makeWidget<QGroupBox>(_tab_init, "groupBox13");
    groupBox13->setGeometry(10, 10, 902, 694);
    setSizeTypes(groupBox13, QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    groupBox13->setMinimumSize(304, 409);
    groupBox13->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    groupBox13Layout = setupGroupBox<QGridLayout>(groupBox13);
    _image_live = makeWidget<QLabel>(groupBox13, "_image_live");
    setSizeTypes(_image_live, QSizePolicy::Fixed, QSizePolicy::Fixed);
    _image_live->setMinimumSize(880, 660);
    _image_live->setScaledContents(false);
    _image_live->setAlignment(Qt::AlignCenter);
    groupBox13Layout->addWidget(_image_live, 0, 0);

    groupBox3 = makePanelBox(_tab_init, "groupBox3", QRect(940, 10, 304, 340));
    groupBox3Layout = setupGroupBox<QVBoxLayout>(groupBox3);
    layout49 = makeColumn("layout49", 6);
    _devices = new DevicesWdgt(groupBox3, "_devices", {});
    _devices->setMinimumSize(0, 160);
    keepOwnFont(_devices);
    layout49->addWidget(_devices);
    layout49Spacer = addSpacer(layout49, 20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    _Test_button = makePanelButton(groupBox3, "_Test_button", 160);
    layout49->addWidget(_Test_button);
    groupBox3Layout->addLayout(layout49);

    groupBox4 = makePanelBox(_tab_init, "groupBox4", QRect(940, 360, 304, 344));
    groupBox4Layout = setupGroupBox<QVBoxLayout>(groupBox4);
    layout50 = makeColumn("layout50", 6);
    _calibration = new CalibrationWdgt(groupBox4, "_calibration", {});
    _calibration->setMinimumSize(0, 160);
    keepOwnFont(_calibration);
    layout50->addWidget(_calibration);
    layout50Spacer = addSpacer(layout50, 20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    _calibration_button = makePanelButton(groupBox4, "_calibration_button", 200);
    layout50->addWidget(_calibration_button);
    groupBox4Layout->addLayout(layout50);

    _tab->addTab(_tab_init, QString());
}

void VindaloDlgHoriz::retranslateInitPage()
{
    textLabel1_7->setText(QString());
    textLabel1_7->setToolTip(tr("Vindalo"));
    groupBox13->setTitle(tr("Live Image"));
    groupBox3->setTitle(tr("Devices"));
    _Test_button->setText(tr("&Test again "));
    _Test_button->setShortcut(QKeySequence(tr("Alt+T")));
    _Test_button->setToolTip(tr("Press to test the system again"));
    groupBox4->setTitle(tr("Calibration"));
    _calibration_button->setText(tr("Reca&librate"));
    _calibration_button->setShortcut(QKeySequence(tr("Alt+L")));
    _calibration_button->setToolTip(tr("Press to calibrate the system again"));

    // With the texts in place, each box makes room for its content inside the style's frame and title.
    for (QGroupBox *box : {groupBox13, groupBox3, groupBox4})
        fitMarginsToBox(box);
}

void VindaloDlgHoriz::connectInitPage()
{
    connect(_Test_button, &QPushButton::clicked, this, &VindaloDlgHoriz::slotStart);
    connect(_calibration_button, &QPushButton::clicked, this, &VindaloDlgHoriz::slotStartCalibration);
}
