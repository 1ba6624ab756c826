/*
 * Builds the landscape window in a fixed order. The constructor first creates the tab widget and
 * lets the page builders fill it, and only then sets texts, fits sizes, connects signals and sets
 * the focus chain. Tabs are added with empty labels; languageChange() names them and runs the text
 * function of each page, so it needs the widgets of all three pages to exist.
 */
#include "forms/vindalodlghoriz.h"

#include "forms/formhelpers.h"
#include "forms/mainformsections.h"

#include <QEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>

using namespace forms;
using Sections = MainFormSections<VindaloDlgHoriz>;

VindaloDlgHoriz::VindaloDlgHoriz(QWidget *parent, const char *name, Qt::WindowFlags fl) : QMainWindow(parent, fl)
{
    // The first call creates the status bar, so the returned pointer can be dropped.
    statusBar();
    setObjectName(QString::fromLatin1(name ? name : "VindaloDlgHoriz"));
    setWindowProperties();
    _tab = makeMainTab(makeScrolledCentral(this), QRect(10, 0, 1260, 970), 12);
    buildInitPage();
    buildMeasurePage();

    _tab_result = makeWidget<QWidget>(_tab, "_tab_result");
    buildResultFiles();
    buildResultGraphs();
    buildResultParams();
    buildResultImages();
    _tab->addTab(_tab_result, QString());

    languageChange();
    fitScrolledCentral(_tab);
    resize(QSize(1280, 992).expandedTo(minimumSizeHint()));

    Sections::connectWidgets(*this);
    Sections::setFocusChain(*this);
}

// Widgets, layouts and spacers all belong to the window's widget tree.
VindaloDlgHoriz::~VindaloDlgHoriz() = default;

void VindaloDlgHoriz::setWindowProperties()
{
    setMinimumSize(21, 32);
    setMaximumSize(1280, 1024);
    setBaseSize(1280, 1000);
    setMainWindowLook(this);
}

void VindaloDlgHoriz::languageChange()
{
    setWindowTitle(tr("Vindalo"));
    _tab->setToolTip(QString());
    retranslateInitPage();
    // indexOf() looks the page up by its widget, so the label does not depend on tab order.
    _tab->setTabText(_tab->indexOf(_tab_init), tr("&Init"));
    retranslateMeasurePage();
    _tab->setTabText(_tab->indexOf(_tab_measure), tr("&Measure"));
    retranslateResultFiles();
    retranslateResultGraphs();
    retranslateResultParams();
    retranslateResultImages();
    _tab->setTabText(_tab->indexOf(_tab_result), tr("&Result"));
}

VINDALO_MAIN_FORM_DEFAULTS(VindaloDlgHoriz)
