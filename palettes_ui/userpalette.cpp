#include "palettes_ui/userpalette.h"

#include "app/trace.h"
#include "palettes_ui/formparts.h"
#include "results/numberformat.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

#include <cmath>

using namespace UserPaletteFile;

namespace
{

// The column of the swatches, after the nine fields.
constexpr int SwatchColumn = FieldCount;

const char *const PaletteFilter = QT_TRANSLATE_NOOP("UserPalette", "Vindalo palettes (*.pal)");

// Whether a typed number may be stored in a field: directions from -180 to 180, magnitudes from -1 up (-1 marks
// the end of the palette), intensities and colour components from 0 to 255.
bool fits(int field, double value)
{
    if (!std::isfinite(value))
        return false;
    if (field == DirStart || field == DirEnd)
        return value >= -180 && value <= 180;
    if (field == MagStart || field == MagEnd)
        return value >= -1;
    return value >= 0 && value <= 255;
}

// What a field keeps of an accepted number: magnitudes as typed, the other fields as whole numbers (never -0,
// which would be shown and saved as "-0").
double stored(int field, double value)
{
    if (field == MagStart || field == MagEnd)
        return value;
    return std::trunc(value) + 0.0;
}

} // namespace

UserPalette::UserPalette(QWidget *parent, const char *name, bool modal) : UserPaletteDlg(parent, name, modal)
{
    TRACE_CLASS_CONSTRUCTOR("UserPalette");
    setAttribute(Qt::WA_DeleteOnClose);

    m_values = NewTable();
    for (int field = 0; field < FieldCount; ++field)
        m_decimals[field] = FieldDecimals(field, _magnitude_unit->currentIndex());

    {
        const QSignalBlocker blocker(_table);
        for (int row = 0; row < RowCount; ++row) {
            for (int field = 0; field < FieldCount; ++field)
                _table->setItem(row, field, new QTableWidgetItem());
            // The swatch only shows the row's colour; the colour is typed into its three fields.
            auto *swatch = new QTableWidgetItem();
            swatch->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            _table->setItem(row, SwatchColumn, swatch);
            showRow(row);
        }
    }
    connect(_table, &QTableWidget::cellChanged, this, &UserPalette::slotEdit);
}

UserPalette::~UserPalette()
{
    TRACE_CLASS_DESTRUCTOR("UserPalette");
    disconnect(_table, &QTableWidget::cellChanged, this, &UserPalette::slotEdit);
}

void UserPalette::slotEdit(int row, int coloumn)
{
    if (row < 0 || row >= RowCount || coloumn < 0 || coloumn >= FieldCount)
        return;
    bool ok = false;
    const double value = _table->item(row, coloumn)->text().toDouble(&ok);
    if (ok && fits(coloumn, value))
        m_values[row][coloumn] = stored(coloumn, value);
    // A refused entry gives way to the stored value, an accepted one is shown as it will be saved.
    showCell(row, coloumn);
    showSwatch(row);
}

void UserPalette::slotMagnitudeUnitChanged(int)
{
    const int unit = _magnitude_unit->currentIndex();
    for (int field = 0; field < FieldCount; ++field)
        m_decimals[field] = FieldDecimals(field, unit);
    for (int row = 0; row < RowCount; ++row) {
        showCell(row, MagStart);
        showCell(row, MagEnd);
    }
}

void UserPalette::slotLoad()
{
    const QString path = paletteforms::askFileName(this, false, "open file dialog", tr("Choose a file to open"),
                                                   Folder(), tr(PaletteFilter));
    if (path.isEmpty())
        return;
    // A file that cannot be read would load as a table of zeros over the operator's work.
    int unit = FallbackUnit;
    QString error;
    if (ReadFull(path, &m_values, &unit, &error) < 0) {
        paletteforms::showFailure(this, tr("Loading File Failed"),
                                  tr("The palette %1 cannot be read.").arg(path) + QStringLiteral("\n\n") + error);
        return;
    }
    _magnitude_unit->setCurrentIndex(unit);
    slotMagnitudeUnitChanged(unit);
    for (int row = 0; row < RowCount; ++row)
        showRow(row);
    _name->setText(NameOfPath(path));
}

void UserPalette::slotSave()
{
    // The question about an existing palette names the file written, ".pal" added.
    const QString path = paletteforms::askFileName(
        this, true, "save file dialog", tr("Choose a filename to save under"), Folder(), tr(PaletteFilter), SavePath);
    if (path.isEmpty())
        return;
    QString error;
    if (!Write(path, m_values, _magnitude_unit->currentIndex(), &error)) {
        paletteforms::showFailure(this, tr("Saving File Failed"), paletteforms::saveFailureText(error));
        return;
    }
    _name->setText(NameOfPath(path));
}

// The table's own change signal is held while code writes a cell, so only the operator's edits reach slotEdit.
void UserPalette::showCell(int row, int field)
{
    const QSignalBlocker blocker(_table);
    _table->item(row, field)->setText(numberformat::fixed(m_values[row][field], m_decimals[field]));
}

void UserPalette::showSwatch(int row)
{
    const UserPaletteFile::Row &values = m_values[row];
    const QSignalBlocker blocker(_table);
    _table->item(row, SwatchColumn)->setBackground(QColor(int(values[Red]), int(values[Green]), int(values[Blue])));
}

void UserPalette::showRow(int row)
{
    for (int field = 0; field < FieldCount; ++field)
        showCell(row, field);
    showSwatch(row);
}
