#pragma once

// The glass-type list file "glasstypes.dat": one line per glass type, the name with every blank written as an
// underscore, a tab, the extinction, a tab, the Brewster constant, a line feed; Latin-1 text. The one reader
// and the one writer of that file.

#include "results/resulttypes.h"

#include <QList>
#include <QString>

namespace glasstypefile
{

// The file the program keeps its glass types in, in the working directory.
QString defaultPath();

// A line of the file that gave no glass type.
struct SkippedLine {
    int number = 0; // counted from 1
    QString text;
};

// The records of the file in file order, underscores turned back into blanks. A missing file gives an empty
// list. Blank lines and white space at the line ends (a carriage return) are passed over. A line that does not
// hold a name and two finite positive numbers is skipped, reading goes on with the next line, and the line is
// added to `skipped` when it is given.
QList<GlassType> read(const QString &path, QList<SkippedLine> *skipped = nullptr);

// True when a glass type reads back from the file as it was written: its name is one token of Latin-1 characters
// (not empty, without a tab, a line break or other white space but the blank, which the file writes as an
// underscore) and both constants are finite and positive. A name the file cannot hold would shift every later
// token of its line, and a type with an unusable constant would be skipped when the file is read.
bool canHold(const GlassType &type);

// The file text of a list: numbers in the shortest form with six significant digits (0.05, 2.8).
QByteArray compose(const QList<GlassType> &types);
// Rewrites the file whole; false (the old file kept, and *error telling why when given) when it cannot be written.
bool write(const QString &path, const QList<GlassType> &types, QString *error = nullptr);

} // namespace glasstypefile
