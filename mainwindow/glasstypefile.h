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

// The records of the file in file order, underscores turned back into blanks. A missing file gives an empty
// list. White space at the end (a carriage return, blank lines) ends the list rather than adding a record;
// reading stops at the first line that does not hold a name and two numbers.
QList<GlassType> read(const QString &path);

// The file text of a list: numbers in the shortest form with six significant digits (0.05, 2.8).
QByteArray compose(const QList<GlassType> &types);
// Rewrites the file whole; false (and the old file kept) when it cannot be written.
bool write(const QString &path, const QList<GlassType> &types);

} // namespace glasstypefile
