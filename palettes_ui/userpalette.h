#pragma once

// The user-palette editor: the 256 classes of a palette in a table, checked cell by cell, each row's colour shown
// as a swatch, loaded from and saved to ".pal" files. It does not apply the palette to any result: the main
// window offers the palettes of "./palettes/" by name.
//
// The dialog deletes itself when it is closed.

#include "palettes_ui/userpalettedlg.h"
#include "results/userpalettefile.h"

class UserPalette : public UserPaletteDlg
{
    Q_OBJECT

public:
    explicit UserPalette(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false);
    ~UserPalette() override;

    // The stored value of a field of a row (UserPaletteFile::Field), which the table shows rounded to
    // Decimals(field).
    double Value(int row, int field) const { return m_values[row][field]; }
    int Decimals(int field) const { return m_decimals[field]; }

public slots:
    // Checks and stores the text the operator has put into a cell, and shows the stored value again.
    void slotEdit(int row, int coloumn);

private slots:
    void slotLoad() override;
    void slotSave() override;
    void slotMagnitudeUnitChanged(int) override;

private:
    void showCell(int row, int field);
    void showSwatch(int row);
    void showRow(int row);

    UserPaletteFile::Table m_values;
    std::array<int, UserPaletteFile::FieldCount> m_decimals{};
};
