#pragma once

// The crash log a crashed session leaves behind, as the main window offers it at start-up: which file may be
// offered, its copy under a name the operator chose and its removal. The questions and reports are the window's.

#include <QString>

namespace crashlog
{

// What tells one crash log from the next one written in its place: its size and the time of its last change.
QString identity(const QString &log);

// True for a plain file that is not `kept` (the identity of a log saved before whose removal failed). Through a
// link the program would copy and then delete whatever the link names, and a folder holds no log.
bool offerable(const QString &log, const QString &kept = QString());

// Copies the log byte for byte under `target` through the whole-file saving, piece by piece, so a log of any size
// is copied without being held in memory. False, with *error telling why, when the log is no longer a plain file,
// the target is the log itself or the copy could not be made; any earlier target file is then as it was.
bool copy(const QString &log, const QString &target, QString *error);

// Removes the log if it is still a plain file. False, with the system's reason in *error, when it stays.
bool remove(const QString &log, QString *error);

} // namespace crashlog
