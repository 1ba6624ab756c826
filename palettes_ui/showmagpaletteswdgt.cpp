/*
 * Stacks five rows in a vertical layout: the heading with the export button, two captioned
 * choices, the legend picture and the palette type. Widgets are created without texts, and
 * languageChange() fills them in before the window gets its size. The unit names come from the
 * shared magnitude unit list instead of being spelled out here, and a derived viewer reads the
 * chosen unit back as a row number of `_display_mode`.
 */
#include "palettes_ui/showmagpaletteswdgt.h"

#include "palettes_ui/formparts.h"
#include "results/magnitudeunits.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace paletteforms;

ShowMagPalettesWdgt::ShowMagPalettesWdgt(QWidget *parent, const char *name, Qt::WindowFlags fl) : QWidget(parent, fl)
{
    setObjectName(QString::fromLatin1(name ? name : "ShowMagPalettesWdgt"));

    ShowMagPalettesWdgtLayout = new QVBoxLayout(this);
    ShowMagPalettesWdgtLayout->setObjectName(QStringLiteral("ShowMagPalettesWdgtLayout"));
    ShowMagPalettesWdgtLayout->setContentsMargins(11, 11, 11, 11);
    ShowMagPalettesWdgtLayout->setSpacing(6);

    layout12 = makeRow("layout12");
    textLabel1 = makeWidget<QLabel>(this, "textLabel1");
    textLabel1->setMinimumSize(400, 0);
    layout12->addWidget(textLabel1);
    headingSpacer = addSpacer(layout12, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    pushButton47 = makeWidget<QPushButton>(this, "pushButton47");
    pushButton47->setMinimumSize(27, 27);
    layout12->addWidget(pushButton47);
    ShowMagPalettesWdgtLayout->addLayout(layout12);

    layout66 = makeRow("layout66");
    textLabel1_4_3_3 = makeChoiceCaption(this, "textLabel1_4_3_3");
    layout66->addWidget(textLabel1_4_3_3);
    _reference_mode = makeFixedChoice(this, "_reference_mode");
    layout66->addWidget(_reference_mode);
    ShowMagPalettesWdgtLayout->addLayout(layout66);

    layout171 = makeRow("layout171");
    textLabel1_4_3_2_3 = makeChoiceCaption(this, "textLabel1_4_3_2_3");
    layout171->addWidget(textLabel1_4_3_2_3);
    _display_mode = makeFixedChoice(this, "_display_mode");
    layout171->addWidget(_display_mode);
    ShowMagPalettesWdgtLayout->addLayout(layout171);

    layout71 = makeRow("layout71");
    _palette = makeWidget<QLabel>(this, "_palette");
    setSizeTypes(_palette, QSizePolicy::Ignored, QSizePolicy::Ignored, 220, 200);
    // The label ignores the size of its picture, so this minimum is what keeps room for the legend
    // in a small window.
    _palette->setMinimumSize(230, 200);
    // The picture is shown pixel for pixel and centred; stretching it to the label would distort
    // the bar and its marks.
    _palette->setScaledContents(false);
    _palette->setAlignment(Qt::AlignCenter);
    layout71->addWidget(_palette);
    ShowMagPalettesWdgtLayout->addLayout(layout71);

    layout175 = makeRow("layout175");
    textLabel1_4_3_3_2 = makeChoiceCaption(this, "textLabel1_4_3_3_2");
    layout175->addWidget(textLabel1_4_3_3_2);
    _result2 = makeWidget<QComboBox>(this, "_result2");
    _result2->setEnabled(false);
    _result2->setMinimumSize(280, 0);
    keepOwnFont(_result2);
    layout175->addWidget(_result2);
    ShowMagPalettesWdgtLayout->addLayout(layout175);

    // This has to come after the last widget is created, since languageChange() writes to them
    // without checking the pointers, and before resize(), whose lower bound depends on the texts.
    languageChange();
    resize(QSize(502, 390).expandedTo(minimumSizeHint()));

    // The connection names a virtual function, so a click runs the override of the derived viewer
    // although it is made here.
    connect(pushButton47, &QPushButton::clicked, this, &ShowMagPalettesWdgt::slotExportPalette);
}

// The widgets and layouts go with the form.
ShowMagPalettesWdgt::~ShowMagPalettesWdgt() = default;

// The viewer exports the picture.
void ShowMagPalettesWdgt::slotExportPalette() {}

void ShowMagPalettesWdgt::languageChange()
{
    setWindowTitle(tr("Magnitude Palettes"));
    textLabel1->setText(tr("<p align=\"center\"><font size=\"+1\"><b>Magnitude Palettes</b></font></p>"));
    pushButton47->setText(QString());
    pushButton47->setToolTip(tr("Export Palette"));
    textLabel1_4_3_3->setText(tr("<i>Reference mode:</i>"));
    refill(_reference_mode, {tr("Vertical plus - horizontal minus"), tr("Vertical minus - horizontal plus"),
                             tr("Respect to vertical"), tr("Respect to horizontal")});
    textLabel1_4_3_2_3->setText(tr("<i>Magnitude display:</i>"));
    // staticMetaObject belongs to this class, so the name passed is "ShowMagPalettesWdgt" even for
    // a derived viewer, the same name tr() uses here as its context; metaObject() would give the
    // derived class's name. On the first run, from the constructor, ShowMagPalettes has not yet
    // connected to the box, so filling it cannot start a redraw.
    refill(_display_mode, magnitudeunits::unitList(staticMetaObject.className()));
    textLabel1_4_3_3_2->setText(tr("<i>Palette type:</i>"));
    refill(_result2,
           {tr("magnitude normal"), tr("magnitude overexposure"), tr("magnitude bright 1"), tr("magnitude bright 2")});
}
