#pragma once

// Adding and deleting glass types. Every change goes through "glasstypes.dat": the changed list is written into
// the file whole, and the list is then read back from the file, so the list in use is always what the file holds
// (with blanks where names had underscores). A change that cannot be written leaves file and list as they were.

#include "results/resulttypes.h"

#include <QList>
#include <QString>

namespace glasstypelist
{

enum class Outcome {
    Written,     // the file holds the changed list
    NotHeld,     // the file cannot hold the type (glasstypefile::canHold): nothing changed
    NameExists,  // a listed type has the same name: nothing changed
    WriteFailed, // the file could not be written: file and list as they were
};

struct Change {
    Outcome outcome = Outcome::Written;
    // After a write the list read back from the file; otherwise the list as it was.
    QList<GlassType> types;
    // Why the write failed, in words for the operator.
    QString error;
};

// Two names the file gives back alike: a blank and an underscore are the same character.
bool sameName(const QString &a, const QString &b);

// Appends a type to the list and rewrites the file, unless the file cannot hold it or its name is listed already.
Change add(const QString &path, const QList<GlassType> &types, const GlassType &type);

// Removes the first type whose name is exactly `name` and rewrites the file; the file is rewritten from the list
// also when no type has that name.
Change remove(const QString &path, const QList<GlassType> &types, const QString &name);

} // namespace glasstypelist
