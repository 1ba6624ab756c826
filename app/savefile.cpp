#include "app/savefile.h"

#include "app/regularfile.h"

#include <QSaveFile>

#include <csignal>

namespace savefile
{

namespace
{

// The most a streamed save holds in memory at once.
constexpr qint64 pieceSize = 64 * 1024;

bool fail(const QSaveFile &file, QString *error)
{
    if (error) {
        const bool known = file.error() != QFileDevice::NoError && !file.errorString().isEmpty();
        *error = known ? file.errorString() : QSaveFile::tr("The file could not be written.");
    }
    return false;
}

// Gives up a save whose writing failed; the temporary file goes with the QSaveFile.
bool abandon(QSaveFile &file, QString *error)
{
    // Read the reason first: cancelling replaces it.
    fail(file, error);
    file.cancelWriting();
    return false;
}

bool writeAll(QSaveFile &file, const char *data, qint64 size)
{
    // A short write without an error (the medium filled up part way) is tried again for the rest: the retry
    // either finishes or fails with the system's reason.
    for (qint64 written = 0; written < size;) {
        const qint64 count = file.write(data + written, size - written);
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

bool commit(QSaveFile &file, QString *error)
{
    return file.commit() || fail(file, error);
}

// A save replaces a regular file only: the new file would take the place of a pipe or a device (even one of the
// system's, such as /dev/null) and a folder cannot be replaced.
bool replaceable(const QString &path, QString *error)
{
    const QString reason = regularfile::notReplaceable(path);
    if (!reason.isEmpty() && error)
        *error = reason;
    return reason.isEmpty();
}

} // namespace

void ignoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    if (!replaceable(path, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file, error);
    if (!writeAll(file, bytes.constData(), bytes.size()))
        return abandon(file, error);
    return commit(file, error);
}

bool write(const QString &path, QIODevice &source, QString *error)
{
    if (!replaceable(path, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file, error);
    QByteArray piece(pieceSize, Qt::Uninitialized);
    for (;;) {
        const qint64 count = source.read(piece.data(), piece.size());
        if (count < 0) {
            if (error)
                *error = source.errorString();
            file.cancelWriting();
            return false;
        }
        if (count == 0)
            break;
        if (!writeAll(file, piece.constData(), count))
            return abandon(file, error);
    }
    return commit(file, error);
}

} // namespace savefile
