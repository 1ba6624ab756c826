/*
 * Builds a form from rows of widgets, stacked in one column that fills the single cell of a grid.
 * The constructor first creates and arranges the widgets, then has languageChange() write their
 * texts, and finally sets the size and connects the button. languageChange() only changes widgets
 * that exist already, so it can run again when the language changes. A click on the export button
 * goes to the virtual slotExportPalette(), which does nothing here and leaves the work to a
 * derived class.
 */
#include "palettes_ui/showdirpaletteswdgt.h"

#include "palettes_ui/formparts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace paletteforms;

ShowDirPalettesWdgt::ShowDirPalettesWdgt(QWidget *parent, const char *name, Qt::WindowFlags fl) : QWidget(parent, fl)
{
    // A null name falls back on the class name; any other is read as Latin-1.
    setObjectName(QString::fromLatin1(name ? name : "ShowDirPalettesWdgt"));

    ShowDirPalettesWdgtLayout = new QGridLayout(this);
    ShowDirPalettesWdgtLayout->setObjectName(QStringLiteral("ShowDirPalettesWdgtLayout"));
    ShowDirPalettesWdgtLayout->setContentsMargins(11, 11, 11, 11);
    ShowDirPalettesWdgtLayout->setSpacing(6);
    layout78 = makeColumn("layout78");

    layout69 = makeRow("layout69");
    textLabel1 = makeWidget<QLabel>(this, "textLabel1");
    setSizeTypes(textLabel1, QSizePolicy::Expanding, QSizePolicy::Preferred);
    textLabel1->setMinimumSize(394, 0);
    textLabel1->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    layout69->addWidget(textLabel1);
    headingSpacer = addSpacer(layout69, 22, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    pushButton39 = makeWidget<QPushButton>(this, "pushButton39");
    pushButton39->setMinimumSize(27, 27);
    layout69->addWidget(pushButton39);
    layout78->addLayout(layout69);

    layout66 = makeRow("layout66");
    textLabel1_4_3_3 = makeChoiceCaption(this, "textLabel1_4_3_3");
    layout66->addWidget(textLabel1_4_3_3);
    _reference_mode = makeFixedChoice(this, "_reference_mode");
    layout66->addWidget(_reference_mode);
    layout78->addLayout(layout66);

    layout77 = makeRow("layout77");
    _palette = makeWidget<QLabel>(this, "_palette");
    // With Ignored in both directions the label's size hint, which follows its pixmap, has no say
    // in the layout. Otherwise a large picture would keep the window from being made smaller
    // again; the minimum set next is the only lower bound.
    setSizeTypes(_palette, QSizePolicy::Ignored, QSizePolicy::Ignored);
    _palette->setMinimumSize(240, 240);
    _palette->setScaledContents(false);
    _palette->setAlignment(Qt::AlignCenter);
    layout77->addWidget(_palette);
    layout78->addLayout(layout77);

    layout65 = makeRow("layout65");
    textLabel1_4_3_3_2 = makeChoiceCaption(this, "textLabel1_4_3_3_2");
    layout65->addWidget(textLabel1_4_3_3_2);
    _result1 = makeWidget<QComboBox>(this, "_result1");
    // Disabling blocks the operator's input only; code can still select an entry.
    _result1->setEnabled(false);
    _result1->setMinimumSize(280, 0);
    keepOwnFont(_result1);
    layout65->addWidget(_result1);
    layout78->addLayout(layout65);
    ShowDirPalettesWdgtLayout->addLayout(layout78, 0, 0);

    // The texts must be in place before the size is worked out, because minimumSizeHint() depends
    // on them. Called from a constructor, the virtual function runs in this class's version, even
    // when a derived viewer is being built.
    languageChange();
    // The larger value counts in each direction: a hint of 520 x 400 gives 520 x 423.
    resize(QSize(498, 423).expandedTo(minimumSizeHint()));

    connect(pushButton39, &QPushButton::clicked, this, &ShowDirPalettesWdgt::slotExportPalette);
}

// The widgets and layouts go with the form.
ShowDirPalettesWdgt::~ShowDirPalettesWdgt() = default;

// The viewer exports the picture.
void ShowDirPalettesWdgt::slotExportPalette() {}

void ShowDirPalettesWdgt::languageChange()
{
    setWindowTitle(tr("Direction Palettes"));
    textLabel1->setText(tr("<p align=\"center\"><font size=\"+1\"><b>Direction Palettes</b></font></p>"));
    pushButton39->setText(QString());
    pushButton39->setToolTip(tr("Export Palette"));
    textLabel1_4_3_3->setText(tr("<i>Reference mode:</i>"));
    refill(_reference_mode, {tr("Vertical plus - horizontal minus"), tr("Vertical minus - horizontal plus"),
                             tr("Respect to vertical"), tr("Respect to horizontal")});
    textLabel1_4_3_3_2->setText(tr("<i>Palette type:</i>"));
    refill(_result1, {tr("dir green - red"), tr("dir red - green"), tr("dir vertical green - horizontal red"),
                      tr("dir horizontal green - vertical red"), tr("dir orange blue"), tr("dir normal"),
                      tr("dir overexposure"), tr("dir gray"), tr("dir gray overexposure")});
}
