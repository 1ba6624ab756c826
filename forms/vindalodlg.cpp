#include "forms/vindalodlg.h"

#include "forms/formhelpers.h"
#include "forms/mainformsections.h"

#include <QCheckBox>
#include <QEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>

using namespace forms;
using Sections = MainFormSections<VindaloDlg>;

VindaloDlg::VindaloDlg(QWidget *parent, const char *name, Qt::WindowFlags fl) : QMainWindow(parent, fl)
{
    statusBar();
    setObjectName(QString::fromLatin1(name ? name : "VindaloDlg"));
    // A fixed window: the portrait pages are laid out for exactly this size.
    setMinimumSize(1280, 1024);
    setMaximumSize(1280, 1024);
    setBaseSize(1280, 1024);
    setMainWindowLook(this);
    _tab = makeMainTab(makeScrolledCentral(this), QRect(10, 10, 1260, 980), 16);

    buildInitPage();
    buildMeasurePage();
    _tab_result = makeWidget<QWidget>(_tab, "_tab_result");
    buildResultFiles();
    buildResultParams();
    buildResultViews();
    _tab->addTab(_tab_result, QString());

    languageChange();
    fitScrolledCentral(_tab);
    resize(QSize(1280, 1024).expandedTo(minimumSizeHint()));

    Sections::connectWidgets(*this);
    // Unlike the landscape form, this one reports the thickness-from-image check box itself.
    connect(_tickness_from_image, &QCheckBox::clicked, this, &VindaloDlg::slotTicknessFromImage);
    Sections::setFocusChain(*this);
}

// Widgets, layouts and spacers all belong to the window's widget tree.
VindaloDlg::~VindaloDlg() = default;

void VindaloDlg::languageChange()
{
    setWindowTitle(tr("Vindalo"));
    _tab->setToolTip(QString());
    retranslateInitPage();
    _tab->setTabText(_tab->indexOf(_tab_init), tr("&Init"));
    retranslateMeasurePage();
    _tab->setTabText(_tab->indexOf(_tab_measure), tr("&Measure"));
    retranslateResultFiles();
    retranslateResultViews();
    _tab->setTabText(_tab->indexOf(_tab_result), tr("&Result"));
}

VINDALO_MAIN_FORM_DEFAULTS(VindaloDlg)
