#pragma once

// Adding and deleting glass types. Several copies of the program share "glasstypes.dat": each change takes the
// lock "glasstypes.dat.lock", reads the file as it is then, adds or removes that one line and writes the file
// whole, so that what another copy added or deleted meanwhile stays, and so does every line the program cannot
// read (a decimal comma, say), byte for byte. The list a change gives is what the file then holds (with blanks
// where names had underscores). A change that cannot be made leaves the file as it was.

#include "results/resulttypes.h"

#include <QList>
#include <QString>

namespace glasstypelist
{

enum class Outcome {
    Written,     // the file holds the changed list
    NotHeld,     // the file cannot hold the type (glasstypefile::canHold): nothing changed
    NameExists,  // the file lists a type of the same name: nothing changed
    NotListed,   // the type to delete is not in the file (any more): nothing changed
    WriteFailed, // the file could not be locked, read or written: it is as it was
};

struct Change {
    Outcome outcome = Outcome::Written;
    // The glass types the file holds after the change, in file order; empty after NotHeld and WriteFailed, where the
    // file was not read.
    QList<GlassType> types;
    // Why the file could not be changed, in words for the operator.
    QString error;
};

// Two names the file gives back alike: a blank and an underscore are the same character.
bool sameName(const QString &a, const QString &b);

// Appends a type to the file, unless the file cannot hold it or already lists its name.
Change add(const QString &path, const GlassType &type);

// Removes the entry `index` of `shown` (a list the file held) from the file. The entry is found by what it holds, its
// name and constants, not by its place, which another copy's change may have moved: of entries alike it is the one
// that has as many alike before it in the file as in `shown`, or the last of them when the file has fewer.
Change remove(const QString &path, const QList<GlassType> &shown, int index);

// The place in `types` of entry `index` of `shown` (a list the file held), found by what it holds as remove finds it;
// -1 when `types` holds no entry alike.
int placeIn(const QList<GlassType> &types, const QList<GlassType> &shown, int index);

} // namespace glasstypelist
