#pragma once

// Reading a file the operator names: the one way every reader of the program takes a file's bytes from disk.
//
// Only a regular file is read, also where the name is a link. A pipe would hold the program until something writes
// into it, a device such as /dev/zero never ends, and a folder or a socket holds no file's bytes: each is refused at
// once with a reason, and nothing is opened in a way that can wait. Nor is more read than the reader can need, so a
// file that is far too large, or one that grows while it is read, or one whose size the system does not know (as
// some system files tell 0), cannot take the program's memory.

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFile;

namespace regularfile
{

// How a read ended.
enum class Outcome {
    Read,       // *bytes holds the file
    Missing,    // nothing under the name (nor a folder on its way)
    NotRegular, // a folder, a pipe, a device or a socket, or a link to one of them or to nothing
    Unreadable, // there is a file but it cannot be opened or read (no permission, a damaged medium)
    TooLarge,   // the file holds more than the reader takes
};

// The whole file when it holds at most maxBytes. Any other outcome leaves *bytes empty and sets *error (when given)
// to the reason in words for the operator, a sentence that names no path: the caller tells which file it is.
Outcome read(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error = nullptr);

// The first maxBytes bytes of the file (all of a shorter one), for a reader that never looks further: a longer
// file is no failure.
Outcome readStart(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error = nullptr);

// Opens the file in `file` for a writer that keeps it open (a log), by the same rule as the reading above: only a
// regular file, also where the name is a link, and nothing opened in a way that can wait. `mode` is a QFile open
// mode; one that writes makes a missing file (never through a link to nothing) and truncates only when it says so.
// The QFile holds the file's descriptor and closes it; as Qt does with a file opened from a descriptor, it no longer
// knows the name. False with the reason in *error (when given), a sentence that names no path.
bool open(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *error = nullptr);

// Why what the name leads to (through links) is no file a save may replace: a folder, a pipe, a device or a socket.
// Empty when it is a regular file or when nothing is there.
QString notReplaceable(const QString &path);

} // namespace regularfile
