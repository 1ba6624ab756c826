/*
 * Lays out the combined palette viewer as five rows in one column: heading, picture, display unit,
 * maximum, and a grid with the palette's name and unit. The constructor creates the widgets, has
 * languageChange() fill in the texts and unit lists, and then sizes the window. The buttons are
 * connected to virtual slots that are empty here, so a derived viewer supplies the drawing and the
 * export.
 */
#include "palettes_ui/showcombinedpaletteswdgt.h"

#include "palettes_ui/formparts.h"
#include "results/magnitudeunits.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace paletteforms;

namespace
{

// A caption of the rows below the picture, 240 wide at least.
QLabel *makeRowCaption(QWidget *parent, const char *name, QSizePolicy::Policy vertical)
{
    auto *label = makeWidget<QLabel>(parent, name);
    setSizeTypes(label, QSizePolicy::Fixed, vertical);
    // The rows belong to separate layouts, which do not align with each other. The shared minimum
    // of 240 lines up what follows the captions, as long as no caption text needs more.
    label->setMinimumSize(240, 0);
    return label;
}

} // namespace

ShowCombinedPalettesWdgt::ShowCombinedPalettesWdgt(QWidget *parent, const char *name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    // A null name falls back to the class name, so the form has an object name either way.
    setObjectName(QString::fromLatin1(name ? name : "ShowCombinedPalettesWdgt"));
    setSizeTypes(this, QSizePolicy::Preferred, QSizePolicy::Preferred);

    ShowCombinedPalettesWdgtLayout = new QGridLayout(this);
    ShowCombinedPalettesWdgtLayout->setObjectName(QStringLiteral("ShowCombinedPalettesWdgtLayout"));
    ShowCombinedPalettesWdgtLayout->setContentsMargins(11, 11, 11, 11);
    ShowCombinedPalettesWdgtLayout->setSpacing(6);
    layout54 = makeColumn("layout54");

    // The rows are made without a parent layout. Each one joins layout54 once it is filled, and
    // layout54 goes into the outer grid at the end.
    layout27 = makeRow("layout27");
    textLabel1 = makeWidget<QLabel>(this, "textLabel1");
    setSizeTypes(textLabel1, QSizePolicy::Expanding, QSizePolicy::Preferred);
    textLabel1->setMinimumSize(500, 0);
    keepOwnFont(textLabel1);
    textLabel1->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    layout27->addWidget(textLabel1);
    headingSpacer = addSpacer(layout27, -1, 20, QSizePolicy::Minimum, QSizePolicy::Minimum);
    export_palette = makeWidget<QPushButton>(this, "export_palette");
    setSizeTypes(export_palette, QSizePolicy::Fixed, QSizePolicy::Fixed);
    export_palette->setMinimumSize(27, 27);
    layout27->addWidget(export_palette);
    layout54->addLayout(layout27);

    layout53 = makeRow("layout53");
    _palette = makeWidget<QLabel>(this, "_palette");
    // The legend is drawn to fit this label. If the label's size followed its pixmap, a large
    // legend would keep the window from being made smaller again; Ignored takes the pixmap out of
    // the calculation.
    setSizeTypes(_palette, QSizePolicy::Ignored, QSizePolicy::Ignored);
    // With its size hint ignored, the label needs this explicit floor to keep the picture from
    // collapsing.
    _palette->setMinimumSize(240, 240);
    // The legend is drawn afresh for each size, so the label must not stretch it as well.
    _palette->setScaledContents(false);
    _palette->setAlignment(Qt::AlignCenter);
    layout53->addWidget(_palette);
    layout54->addLayout(layout53);

    layout25 = makeRow("layout25");
    textLabel1_2 = makeWidget<QLabel>(this, "textLabel1_2");
    setSizeTypes(textLabel1_2, QSizePolicy::Minimum, QSizePolicy::Preferred);
    textLabel1_2->setMinimumSize(240, 0);
    layout25->addWidget(textLabel1_2);
    _display_mode = makeFixedChoice(this, "_display_mode");
    // Replaces the fixed width policy that makeFixedChoice() has just set; the disabled state and
    // the width limits stay in force.
    setSizeTypes(_display_mode, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    layout25->addWidget(_display_mode);
    unitSpacer = addSpacer(layout25, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout54->addLayout(layout25);

    layout28 = makeRow("layout28");
    textLabel2 = makeRowCaption(this, "textLabel2", QSizePolicy::Preferred);
    layout28->addWidget(textLabel2);
    _max_magnitude = makeWidget<QSpinBox>(this, "_max_magnitude");
    // The maximum has to be raised before the value is set: a new spin box ends at 99 and would
    // cut 100 down to 99.
    _max_magnitude->setMaximum(1000);
    // Keeps 0 out of the value that the viewer passes on as the largest magnitude.
    _max_magnitude->setMinimum(1);
    _max_magnitude->setValue(100);
    layout28->addWidget(_max_magnitude);
    _update = makeWidget<QPushButton>(this, "_update");
    setSizeTypes(_update, QSizePolicy::Fixed, QSizePolicy::Fixed);
    _update->setMinimumSize(60, 0);
    // The same minimum and maximum pin the button at 60 wide, whatever its translated text.
    _update->setMaximumSize(60, QWIDGETSIZE_MAX);
    layout28->addWidget(_update);
    maximumSpacer = addSpacer(layout28, 136, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout54->addLayout(layout28);

    // The name row sits above the unit row although its widgets come second.
    layout15 = makeRow("layout15");
    // A grid, so that the name and the unit start at the same column.
    layout14 = new QGridLayout();
    layout14->setObjectName(QStringLiteral("layout14"));
    layout14->setContentsMargins(0, 0, 0, 0);
    layout14->setSpacing(6);
    textLabel2_2 = makeRowCaption(this, "textLabel2_2", QSizePolicy::Preferred);
    layout14->addWidget(textLabel2_2, 1, 0);
    _palette_display_mode = makeFixedChoice(this, "_palette_display_mode");
    layout14->addWidget(_palette_display_mode, 1, 1);
    textLabel2_2_2 = makeRowCaption(this, "textLabel2_2_2", QSizePolicy::Fixed);
    layout14->addWidget(textLabel2_2_2, 0, 0);
    _palette_name = makeWidget<QLabel>(this, "_palette_name");
    keepOwnFont(_palette_name, true);
    layout14->addWidget(_palette_name, 0, 1);
    layout15->addLayout(layout14);
    paletteSpacer = addSpacer(layout15, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout54->addLayout(layout15);
    ShowCombinedPalettesWdgtLayout->addLayout(layout54, 0, 0);

    // The texts have to be in place before the resize below, because minimumSizeHint() depends on
    // them. Called from a constructor, this runs the form's own version even when a derived class
    // overrides it.
    languageChange();
    // The larger value wins in each direction: a hint of 600 by 400 would give 600 by 449.
    resize(QSize(566, 449).expandedTo(minimumSizeHint()));

    // Both connections dispatch virtually, so a click reaches the override in the derived viewer.
    connect(_update, &QPushButton::clicked, this, &ShowCombinedPalettesWdgt::Update);
    connect(export_palette, &QPushButton::clicked, this, &ShowCombinedPalettesWdgt::slotExportPalette);
}

// The widgets and layouts go with the form.
ShowCombinedPalettesWdgt::~ShowCombinedPalettesWdgt() = default;

// The viewer exports the picture.
void ShowCombinedPalettesWdgt::slotExportPalette() {}

// The viewer draws the picture.
void ShowCombinedPalettesWdgt::Update() {}

void ShowCombinedPalettesWdgt::languageChange()
{
    setWindowTitle(tr("Combined Palettes"));
    textLabel1->setText(tr("<p align=\"center\"><font size=\"+1\"><b>Combined User Palettes</b></font></p>"));
    export_palette->setText(QString());
    export_palette->setToolTip(tr("Export Palette"));
    textLabel1_2->setText(tr("Unit of displayed magnitude:"));
    // Both choices are filled from this one list in the same order, so an index means the same
    // unit in either. The viewer relies on that when it selects the palette's unit by number.
    const QStringList units = magnitudeunits::unitList(staticMetaObject.className());
    refill(_display_mode, units);
    textLabel2->setText(tr("Maximum of displayed magnitude:"));
    // The text first, then no accelerator: "Update" has no Alt shortcut.
    _update->setText(tr("Update"));
    // Setting a button's text also sets its shortcut from any ampersand in it, so clearing the
    // shortcut earlier would not last if a translation has one.
    _update->setShortcut(QKeySequence());
    _update->setToolTip(tr("Refresh Palette Image"));
    textLabel2_2->setText(tr("The palette was defined in:"));
    // A palette is defined in one of the first seven units.
    refill(_palette_display_mode, units.mid(0, 7));
    textLabel2_2_2->setText(tr("Palette:"));
    // Each run puts this placeholder back, so a palette's name has to be set afterwards.
    _palette_name->setText(tr("?"));
}
