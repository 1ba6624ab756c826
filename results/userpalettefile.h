#pragma once

// The user palette file (".pal" in "./palettes/"): a TAB-separated text of 256 classes, each a direction,
// magnitude and intensity range and a colour, with the magnitude unit of the whole palette on line 1.
//
// Four readers share the line rules (lines of at most 999 characters, a missing line repeats the last one, a file
// that cannot be read, such as a pipe or a device, which are never read, reads as empty lines) but differ in what they
// take from a row:
//  - ReadFull: the palette editor's load, all nine fields into an existing table;
//  - ReadRanges: the result model, the six range fields, a negative number ends the table;
//  - ReadColours: the result view, the three colour fields of every row;
//  - ReadUnit: line 1 alone.

#include "results/resulttypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <array>

namespace UserPaletteFile
{

// The fields of a row, in file order.
enum Field : int {
    DirStart = 0,
    DirEnd = 1,
    MagStart = 2,
    MagEnd = 3,
    IntStart = 4,
    IntEnd = 5,
    Red = 6,
    Green = 7,
    Blue = 8,
};
constexpr int FieldCount = 9;
constexpr int RangeFieldCount = 6;
constexpr int RowCount = 256;
// Units 0 to 6 may be a palette's unit; anything else on line 1 reads as this one.
constexpr int MaxUnit = UnitNatural;
constexpr int FallbackUnit = UnitPhaseDegrees;

using Row = std::array<double, FieldCount>;
using Table = std::array<Row, RowCount>;
using RangeRow = std::array<double, RangeFieldCount>;
using Ranges = std::array<RangeRow, RowCount>;

// A new editor table: directions 0 to 180, magnitudes 0 to 0, intensities 0 to 255, black.
Table NewTable();

// The decimals with which a field is shown and written; the magnitude fields follow the palette's unit.
int MagnitudeDecimals(int unit);
int FieldDecimals(int field, int unit);

// "./palettes/" and the file that a palette name opens.
QString Folder();
QString PathOfName(const QString &name);
// The name under which a palette file is listed and opened: the last path component without its final ".pal",
// so that PathOfName(NameOfPath(p)) opens p when p lies in the palette folder.
QString NameOfPath(const QString &path);
// The names of the palette files in a folder ("*.pal", files only, plain names only), in name order.
QStringList ListNames(const QString &folder = Folder());
// Whether a name can only open a file inside the palette folder: not empty, no path separators, no drive
// colon, no control characters and no "..".
bool IsPlainName(const QString &name);
// The palette to show for a wanted name: the name itself when it is plain and its file exists, else the
// fallback palette "step4_7_10" (whether or not that one exists: a missing palette reads as all black).
QString NameOrFallback(const QString &name);
inline const char *const FallbackName = "step4_7_10";

// The path the editor writes for a chosen name: ".pal" is appended unless the name already ends in it.
QString SavePath(const QString &chosen);

// The whole file text for a table and unit.
QByteArray Compose(const Table &table, int unit);
// Writes the text atomically (the old file stays intact when anything fails). On failure returns false and
// describes the failure in *error.
bool Write(const QString &path, const Table &table, int unit, QString *error = nullptr);

// The longest line a reader takes at once.
constexpr qsizetype MaxLineLength = 999;
// The length of the line the readers take from the start of `rest` (not empty), as a device's readLine with room for
// MaxLineLength characters takes it: up to and with the first line feed, or MaxLineLength characters, or the rest.
qsizetype LineLength(QByteArrayView rest);

// Line 1's unit (0 to 6, else 4).
int ReadUnit(const QString &path);

// The editor's load into an existing table: every field that is read is validated (out of range or not a
// number gives 0); a negative number ends the load after its field, and every field not read keeps its value.
// Returns the number of rows touched (the row that ended the load included); *unit receives line 1's unit. When
// `error` is given, a file that cannot be read (missing, no regular file, no permission) is not taken as empty
// lines: -1 is returned, *error tells why, and the table and the unit stay as they were.
int ReadFull(const QString &path, Table *table, int *unit, QString *error = nullptr);

// The result model's read: the table starts all zero; a negative number ends the table, leaving that field,
// the rest of its row and all later rows zero. *unit receives line 1's unit.
void ReadRanges(const QString &path, Ranges *ranges, int *unit);

// The result view's read: 256 opaque colours from fields 6 to 8 (low eight bits of unsigned whole numbers,
// anything else 0). A missing file gives 256 black entries.
QList<QRgb> ReadColours(const QString &path);

} // namespace UserPaletteFile

// The range table of the user palette last applied, as the result model hands it to the combined palette viewer:
// 256 × 6 doubles, the int32 unit and the reference magnitude (big-endian, 12300 bytes).
struct UserPaletteData {
    UserPaletteFile::Ranges ranges{};
    qint32 unit = UnitStressMPa;     // the palette's MagnitudeUnit
    double referenceMagnitude = 0.0; // 100 in the palette's unit, in the current display unit

    static constexpr int Size = 12300;

    QByteArray ToByteArray() const;
    // False (and *data unchanged) when the record is shorter than Size.
    static bool FromByteArray(const QByteArray &bytes, UserPaletteData *data);
};
