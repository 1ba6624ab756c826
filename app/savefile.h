#pragma once

// Saving a file whole or not at all: the one way every writer of the program puts a file on disk.
//
// The bytes go to a temporary file beside the target that replaces the target only when every byte reached it.
// The temporary file is written unbuffered, so a full or read-only medium shows in the write itself: a buffered
// write of a small file only fills memory, and the failure of the final flush would be lost, leaving an empty
// file in place of the earlier one while the save reports success.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace savefile
{

// Makes a write beyond the process's file-size limit (ulimit -f) fail with the system's reason, "File too large",
// as a write to a full medium fails, instead of ending the process with the signal the system sends it first.
// The program calls it once at its start.
void ignoreFileSizeSignal();

// Writes bytes to path. True only when the whole content is in the file under its name. On failure the earlier
// file is as it was, no temporary file is left behind and *error (when given) tells why in words for the operator
// (the system's reason, such as "No space left on device"). Only a regular file is replaced, also through a link:
// a folder, a pipe, a device or a socket under the name is refused at once and stays as it is.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Writes what an open source gives until its end, piece by piece, so a source of any size is saved without being
// held in memory whole. The same promise as above; a source that cannot be read fails the save with its reason.
bool write(const QString &path, QIODevice &source, QString *error = nullptr);

} // namespace savefile
