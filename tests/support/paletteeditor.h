#pragma once

// The user-palette editor filled in and saved as the operator does it.

#include "palettes_ui/userpalette.h"
#include "results/userpalettefile.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace fixtures
{

// Makes the editor's first row cover every direction, magnitude (up to 1000) and intensity in blue, then presses
// Save; the file dialog that follows is the caller's to answer.
inline void saveOneBlueRow(UserPalette *editor)
{
    editor->_table->item(0, UserPaletteFile::MagEnd)->setText(QStringLiteral("1000"));
    editor->_table->item(0, UserPaletteFile::Blue)->setText(QStringLiteral("255"));
    QTest::mouseClick(editor->_save, Qt::LeftButton);
}

} // namespace fixtures
