// The Init page: the live camera image, and beside it the device-check and calibration panels with the buttons
// that run them again.

#include "forms/vindalodlghoriz.h"

#include "forms/formhelpers.h"
#include "forms/mainformsections.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace forms;
using Sections = MainFormSections<VindaloDlgHoriz>;

void VindaloDlgHoriz::buildInitPage()
{
    _tab_init = makeWidget<QWidget>(_tab, "_tab_init");

    textLabel1_7 = makeWidget<QLabel>(_tab_init, "textLabel1_7");
    textLabel1_7->setGeometry(940, 730, 310, 195);
    textLabel1_7->setAlignment(Qt::AlignCenter);

    Sections::buildLiveImageBox(*this, QRect(10, 10, 902, 694), QSize(880, 660));
    Sections::buildDevicesBox(*this, QRect(940, 10, 304, 340));
    Sections::buildCalibrationBox(*this, QRect(940, 360, 304, 344));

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
