/*
 * Lays out a table above a row of controls and connects the controls to virtual slots. The
 * versions of those slots in this class only log a warning; a derived editor overrides them and
 * also puts the items into the table's cells, as only the header items are created here. The
 * headers must exist before languageChange() runs, because it fetches each one and sets its text
 * without a check.
 */
#include "palettes_ui/userpalettedlg.h"

#include "app/korvexlogo.h"
#include "palettes_ui/formparts.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

using namespace paletteforms;

namespace
{

// Must match the number of labels below: a larger count would leave null pointers at the end of
// the array. The last column, index 9, is the one UserPalette uses for the swatch.
constexpr int ColumnCount = 10;
// UserPalette fills its rows by the RowCount of UserPaletteFile, so the two numbers must agree.
constexpr int RowCount = 256;

// The macro only marks the texts for translation and leaves them in the source language; tr()
// looks them up at run time. The context given must therefore be the class name, which is the
// context of tr().
const char *const columnLabels[ColumnCount] = {
    QT_TRANSLATE_NOOP("UserPaletteDlg", "Dir start"), QT_TRANSLATE_NOOP("UserPaletteDlg", "Dir end"),
    QT_TRANSLATE_NOOP("UserPaletteDlg", "Mag start"), QT_TRANSLATE_NOOP("UserPaletteDlg", "Mag end"),
    QT_TRANSLATE_NOOP("UserPaletteDlg", "Int start"), QT_TRANSLATE_NOOP("UserPaletteDlg", "Int end"),
    QT_TRANSLATE_NOOP("UserPaletteDlg", "Red"),       QT_TRANSLATE_NOOP("UserPaletteDlg", "Green"),
    QT_TRANSLATE_NOOP("UserPaletteDlg", "Blue"),      QT_TRANSLATE_NOOP("UserPaletteDlg", "color"),
};

} // namespace

UserPaletteDlg::UserPaletteDlg(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl)
{
    setModal(modal);
    setObjectName(QString::fromLatin1(name ? name : "UserPaletteDlg"));
    setWindowIcon(QIcon(QPixmap(korvexLogoXpm)));

    UserPaletteDlgLayout = new QHBoxLayout(this);
    UserPaletteDlgLayout->setObjectName(QStringLiteral("UserPaletteDlgLayout"));
    UserPaletteDlgLayout->setContentsMargins(11, 11, 11, 11);
    UserPaletteDlgLayout->setSpacing(6);
    layout21 = makeColumn("layout21");

    // Columns and rows are added one at a time, each with its header label.
    _table = makeWidget<QTableWidget>(this, "_table");
    for (int column = 0; column < ColumnCount; ++column) {
        // The count is raised first, because the table takes a header item only for a column it
        // already has.
        _table->setColumnCount(column + 1);
        _table->setHorizontalHeaderItem(column, new QTableWidgetItem(tr(columnLabels[column])));
    }
    for (int row = 0; row < RowCount; ++row) {
        _table->setRowCount(row + 1);
        // Rows are numbered from 0, so the last label is 255. The temporary byte array lives until
        // the end of the statement, long enough for tr(), which returns the number itself when
        // there is no translation.
        _table->setVerticalHeaderItem(row, new QTableWidgetItem(tr(QByteArray::number(row).constData())));
    }
    _table->setRowCount(RowCount);
    _table->setColumnCount(ColumnCount);
    layout21->addWidget(_table);

    layout20 = makeRow("layout20");
    _cancel = makeWidget<QPushButton>(this, "_cancel");
    _cancel->setMinimumSize(120, 0);
    layout20->addWidget(_cancel);
    // This spacer and the one after the name take up the spare width, which keeps Cancel at the
    // left end and the other controls at the right.
    spacerBeforeName = addSpacer(layout20, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _name = makeWidget<QLabel>(this, "_name");
    keepOwnFont(_name, true);
    _name->setAlignment(Qt::AlignCenter);
    layout20->addWidget(_name);
    spacerAfterName = addSpacer(layout20, 20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _magnitude_unit = makeWidget<QComboBox>(this, "_magnitude_unit");
    _magnitude_unit->setEditable(false);
    setSizeTypes(_magnitude_unit, QSizePolicy::Fixed, QSizePolicy::Fixed);
    _magnitude_unit->setMinimumSize(200, 0);
    // Equal minimum and maximum widths pin the box to 200 pixels, however long the unit names are;
    // the height gets no upper limit.
    _magnitude_unit->setMaximumSize(200, QWIDGETSIZE_MAX);
    layout20->addWidget(_magnitude_unit);
    _load = makeWidget<QPushButton>(this, "_load");
    _load->setMinimumSize(120, 0);
    layout20->addWidget(_load);
    _save = makeWidget<QPushButton>(this, "_save");
    _save->setMinimumSize(120, 0);
    layout20->addWidget(_save);
    layout21->addLayout(layout20);
    UserPaletteDlgLayout->addLayout(layout21);

    languageChange();
    resize(QSize(1093, 519).expandedTo(minimumSizeHint()));

    connect(_load, &QPushButton::clicked, this, &UserPaletteDlg::slotLoad);
    connect(_save, &QPushButton::clicked, this, &UserPaletteDlg::slotSave);
    // close() respects WA_DeleteOnClose, which UserPalette sets, so Cancel also deletes that
    // editor together with its unsaved values.
    connect(_cancel, &QPushButton::clicked, this, &QWidget::close);
    // activated comes only from the operator's choice, not from setCurrentIndex(). Code that
    // selects a unit has to call the slot itself, as UserPalette::slotLoad() does.
    connect(_magnitude_unit, &QComboBox::activated, this, &UserPaletteDlg::slotMagnitudeUnitChanged);
}

// The widgets and layouts go with the dialog.
UserPaletteDlg::~UserPaletteDlg() = default;

void UserPaletteDlg::languageChange()
{
    setWindowTitle(tr("Palettes Edit"));
    for (int column = 0; column < ColumnCount; ++column)
        _table->horizontalHeaderItem(column)->setText(tr(columnLabels[column]));
    for (int row = 0; row < RowCount; ++row)
        _table->verticalHeaderItem(row)->setText(tr(QByteArray::number(row).constData()));
    _cancel->setText(tr("Cancel"));
    _name->setText(tr("unnamed"));
    // UserPalette takes the row number as the unit, both for the decimals and when it saves, so a
    // new order here would give saved palettes another unit.
    refill(_magnitude_unit, {tr("Pressure (MPa)"), tr("Birefringent in nm"), tr("Biefringent as wavelenght"),
                             tr("Rotation angle in degrees"), tr("Phase shift in degrees"),
                             tr("Phase shift in radians"), tr("Birefringent in natural units")});
    _load->setText(tr("Load"));
    _save->setText(tr("Save"));
}

void UserPaletteDlg::slotLoad()
{
    qWarning("UserPaletteDlg::slotLoad(): Not implemented yet");
}

void UserPaletteDlg::slotSave()
{
    qWarning("UserPaletteDlg::slotSave(): Not implemented yet");
}

void UserPaletteDlg::slotMagnitudeUnitChanged(int)
{
    qWarning("UserPaletteDlg::slotMagnitudeUnitChanged(int): Not implemented yet");
}
