#pragma once

// The glass-type list file "glasstypes.dat": one line per glass type, the name with every blank written as an
// underscore, a tab, the extinction, a tab, the Brewster constant, a line feed; Latin-1 text. The one reader
// and the one writer of that file.

#include "results/resulttypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace glasstypefile
{

// The file the program keeps its glass types in, in the working directory.
QString defaultPath();

// The constants a line may give. Every real glass lies well inside (Brewster constants of a few hundredths for
// heavy lead glass to a few units, extinctions from clear to dark glass); beyond them a stress or a thickness
// would be a number of hundreds of digits.
constexpr double minExtinction = 0.00001; // per mm
constexpr double maxExtinction = 1000;
constexpr double minBrewsterConstant = 0.001;
constexpr double maxBrewsterConstant = 1000;

// One line of the file as it stands.
struct Line {
    // The line's bytes with its line end (none on a last line that has none).
    QByteArray bytes;
    // The glass type of the line, when it holds one.
    std::optional<GlassType> type;
    // Why a line that is not blank gives no glass type, in words for the operator; empty otherwise.
    QString flaw;
};

// The lines of a file's bytes in file order. A UTF-8 byte-order mark at the start is no part of the first name.
QList<Line> parse(const QByteArray &bytes);

// The glass types of parsed lines, in file order.
QList<GlassType> types(const QList<Line> &lines);

// The most a glass-type file may hold: tens of thousands of glass types. A larger file is no glass-type list (it
// would only hold the start up and fill the list with garbage) and is refused.
constexpr qint64 maxFileSize = 1024 * 1024;

// Reads the bytes of the file. A missing file holds none. False, with *error telling why, when there is something
// under the name that cannot be read: only a regular file of at most maxFileSize is read (a pipe would hold the
// program up until something writes into it).
bool readBytes(const QString &path, QByteArray *bytes, QString *error = nullptr);

// A line of the file that gave no glass type.
struct SkippedLine {
    int number = 0; // counted from 1
    // The line as a message shows it: its first 120 characters, each control character written out as its code.
    QString text;
    // In words for the operator; a field it names is shown as the line is, in at most 24 characters.
    QString reason;
};

// The records of the file in file order, underscores turned back into blanks. A missing file or one that cannot be
// read gives an empty list; for the latter *error (when given) tells why. Blank lines and white space at the line
// ends (a carriage return) are passed over. A line that does not hold a name and two numbers within the bounds above
// is skipped, reading goes on with the next line, and the line is added to `skipped` when it is given. A name reads
// as UTF-8 when its bytes are UTF-8 beyond plain ASCII, as Latin-1 otherwise.
QList<GlassType> read(const QString &path, QList<SkippedLine> *skipped = nullptr, QString *error = nullptr);

// What the start tells of the lines left out: one line each, its number and why, the first 20 of them.
QString skippedReport(const QList<SkippedLine> &skipped);

// True when a glass type reads back from the file as it was written: its name is one token of Latin-1 characters
// (not empty, without a tab, a line break or other white space but the blank, which the file writes as an
// underscore) and both constants lie within the bounds above. A name the file cannot hold would shift every later
// token of its line, and a type with a constant out of bounds would be skipped when the file is read.
bool canHold(const GlassType &type);

// The file line of a type: numbers in the shortest form with six significant digits (0.05, 2.8), a line feed.
QByteArray line(const GlassType &type);
// The file text of a list.
QByteArray compose(const QList<GlassType> &types);
// Rewrites the file whole; false (the old file kept, and *error telling why when given) when it cannot be written.
bool write(const QString &path, const QList<GlassType> &types, QString *error = nullptr);

} // namespace glasstypefile
