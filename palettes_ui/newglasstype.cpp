#include "palettes_ui/newglasstype.h"

#include "palettes_ui/formparts.h"
#include "results/views/floatspinbox.h"

#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace paletteforms;

NewGlassType::NewGlassType(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl)
{
    setModal(modal);
    setObjectName(QString::fromLatin1(name ? name : "NewGlassType"));
    setSizeGripEnabled(true);

    NewGlassTypeLayout = new QGridLayout(this);
    NewGlassTypeLayout->setObjectName(QStringLiteral("NewGlassTypeLayout"));
    NewGlassTypeLayout->setContentsMargins(11, 11, 11, 11);
    NewGlassTypeLayout->setSpacing(6);
    layout59 = makeColumn("layout59");
    layout58 = new QGridLayout();
    layout58->setObjectName(QStringLiteral("layout58"));
    layout58->setContentsMargins(0, 0, 0, 0);
    layout58->setSpacing(6);

    // Created bottom up; the keyboard runs top down (see the tab order below).
    extinctionField = new FloatSpinBox(this, "extinctionField");
    layout58->addWidget(extinctionField, 2, 1);
    brewsterConstantField = new FloatSpinBox(this, "brewsterConstantField");
    layout58->addWidget(brewsterConstantField, 1, 1);
    textLabel3 = makeWidget<QLabel>(this, "textLabel3");
    layout58->addWidget(textLabel3, 2, 0);
    textLabel1 = makeWidget<QLabel>(this, "textLabel1");
    layout58->addWidget(textLabel1, 0, 0);
    nameField = makeWidget<QLineEdit>(this, "nameField");
    layout58->addWidget(nameField, 0, 1);
    textLabel2 = makeWidget<QLabel>(this, "textLabel2");
    layout58->addWidget(textLabel2, 1, 0);
    layout59->addLayout(layout58);

    Layout1 = makeRow("Layout1");
    buttonSpacer = addSpacer(Layout1, 20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    buttonOk = makeWidget<QPushButton>(this, "buttonOk");
    buttonOk->setAutoDefault(true);
    buttonOk->setDefault(true);
    Layout1->addWidget(buttonOk);
    buttonCancel = makeWidget<QPushButton>(this, "buttonCancel");
    buttonCancel->setAutoDefault(true);
    Layout1->addWidget(buttonCancel);
    layout59->addLayout(Layout1);
    NewGlassTypeLayout->addLayout(layout59, 0, 0);

    languageChange();
    resize(QSize(249, 133).expandedTo(minimumSizeHint()));
    // The name is what the operator types first; Tab then leads through both constants before OK, so Enter does not
    // take a constant nobody has looked at.
    setTabOrder(nameField, brewsterConstantField);
    setTabOrder(brewsterConstantField, extinctionField);
    setTabOrder(extinctionField, buttonOk);
    nameField->setFocus();

    connect(buttonOk, &QPushButton::clicked, this, &NewGlassType::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &NewGlassType::reject);
}

// The widgets and layouts go with the dialog.
NewGlassType::~NewGlassType() = default;

// The form closes nothing by itself: the dialog derived from it decides.
void NewGlassType::accept() {}

void NewGlassType::reject() {}

void NewGlassType::languageChange()
{
    setWindowTitle(tr("New Glass Type"));
    textLabel3->setText(tr("Extinction"));
    textLabel1->setText(tr("Name"));
    textLabel2->setText(tr("Brewster Constant"));
    // The underlined letters are no keyboard accelerators.
    buttonOk->setText(tr("&OK"));
    buttonOk->setShortcut(QKeySequence());
    buttonCancel->setText(tr("&Cancel"));
    buttonCancel->setShortcut(QKeySequence());
}
