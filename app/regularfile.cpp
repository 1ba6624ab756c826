#include "app/regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile
{

namespace
{

QString tr(const char *text)
{
    return QCoreApplication::translate("regularfile", text);
}

QString notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return tr("This is a folder, not a file.");
    if (S_ISFIFO(mode))
        return tr("This is a pipe, not a regular file.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return tr("This is a device, not a regular file.");
    if (S_ISSOCK(mode))
        return tr("This is a socket, not a regular file.");
    return tr("This is not a regular file.");
}

Outcome fail(Outcome outcome, const QString &reason, QString *error)
{
    if (error)
        *error = reason;
    return outcome;
}

// The largest piece a read asks for at once when the file's size is not known in advance.
constexpr qint64 firstPiece = 64 * 1024;

// Reads up to `limit` bytes of the open file into *bytes; false with errno set when the system refuses a read.
bool readUpTo(int fd, qint64 expected, qint64 limit, QByteArray *bytes)
{
    // Room for the size the system tells and one byte more, so a file of that size ends with one read that
    // gives nothing; a file that tells 0 (or lies) gets pieces that double.
    qint64 room = qMin(limit, qMax<qint64>(expected, 0) + 1);
    bytes->resize(qsizetype(room));
    qint64 total = 0;
    while (total < limit) {
        if (total == room) {
            room = qMin(limit, qMax(2 * room, firstPiece));
            bytes->resize(qsizetype(room));
        }
        const ssize_t count = ::read(fd, bytes->data() + total, size_t(room - total));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (count == 0)
            break;
        total += count;
    }
    bytes->resize(qsizetype(total));
    return true;
}

// Opens the file `path` names with `flags` when it is a regular file, or a link to one; with O_CREAT, also where
// nothing is yet. Outcome::Read stands for opened: *fd then holds the descriptor and *entry what it is.
Outcome openRegular(const QString &path, int flags, int *fd, struct stat *entry, QString *error)
{
    *fd = -1;
    const QByteArray name = QFile::encodeName(path);
    const bool create = flags & O_CREAT;
    if (name.isEmpty())
        return fail(Outcome::Missing, qt_error_string(ENOENT), error);
    if (::lstat(name.constData(), entry) != 0) {
        // A missing folder on the way (or a plain file where a folder belongs) means no file as well; a writer
        // makes the file, or learns from the system why it cannot.
        if (errno != ENOENT && errno != ENOTDIR)
            return fail(Outcome::Unreadable, qt_error_string(errno), error);
        if (!create)
            return fail(Outcome::Missing, qt_error_string(ENOENT), error);
    } else {
        // A link is followed, but only to a regular file: a link to nothing is no file to read, nor one to make
        // where the link points.
        if (S_ISLNK(entry->st_mode) && ::stat(name.constData(), entry) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return fail(Outcome::NotRegular, tr("This is a link to a file that does not exist."), error);
            return fail(Outcome::Unreadable, qt_error_string(errno), error);
        }
        if (!S_ISREG(entry->st_mode))
            return fail(Outcome::NotRegular, notRegularReason(entry->st_mode), error);
    }
    // Opened without waiting, and checked again once open, in case a pipe took the file's place meanwhile (a pipe
    // that nothing reads refuses a writer at once).
    *fd = ::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (*fd < 0) {
        if (errno == ENOENT)
            return fail(Outcome::Missing, qt_error_string(ENOENT), error);
        if (errno == ENXIO)
            return fail(Outcome::NotRegular, tr("This is not a regular file."), error);
        return fail(Outcome::Unreadable, qt_error_string(errno), error);
    }
    const bool looked = ::fstat(*fd, entry) == 0;
    if (!looked || !S_ISREG(entry->st_mode)) {
        const int reason = errno;
        ::close(*fd);
        *fd = -1;
        return looked ? fail(Outcome::NotRegular, notRegularReason(entry->st_mode), error)
                      : fail(Outcome::Unreadable, qt_error_string(reason), error);
    }
    return Outcome::Read;
}

Outcome readFile(const QString &path, qint64 maxBytes, bool wholeOnly, QByteArray *bytes, QString *error)
{
    bytes->clear();
    struct stat entry = {};
    int fd = -1;
    const Outcome opened = openRegular(path, O_RDONLY, &fd, &entry, error);
    if (opened != Outcome::Read)
        return opened;
    const auto tooLarge = [maxBytes] {
        return tr("The file is larger than %1, far larger than any file of its kind.")
            .arg(QLocale::c().formattedDataSize(maxBytes, 0, QLocale::DataSizeIecFormat));
    };
    if (wholeOnly && entry.st_size > maxBytes) {
        ::close(fd);
        return fail(Outcome::TooLarge, tooLarge(), error);
    }
    // One byte beyond the bound shows a file that holds more than it told or grew meanwhile.
    const bool read = readUpTo(fd, entry.st_size, wholeOnly ? maxBytes + 1 : maxBytes, bytes);
    const int reason = errno;
    ::close(fd);
    if (!read) {
        bytes->clear();
        return fail(Outcome::Unreadable, qt_error_string(reason), error);
    }
    if (wholeOnly && bytes->size() > maxBytes) {
        bytes->clear();
        return fail(Outcome::TooLarge, tooLarge(), error);
    }
    return Outcome::Read;
}

} // namespace

Outcome read(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    return readFile(path, maxBytes, true, bytes, error);
}

Outcome readStart(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    return readFile(path, maxBytes, false, bytes, error);
}

bool open(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *error)
{
    int flags = O_RDONLY;
    if (mode & QIODevice::WriteOnly) {
        flags = ((mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY) | O_CREAT;
        if (mode & QIODevice::Append)
            flags |= O_APPEND;
        if (mode & QIODevice::Truncate)
            flags |= O_TRUNC;
    }
    struct stat entry = {};
    int fd = -1;
    if (openRegular(path, flags, &fd, &entry, error) != Outcome::Read)
        return false;
    // A regular file it is: its reads and writes may wait for the medium as any file's do.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString notReplaceable(const QString &path)
{
    struct stat entry = {};
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || ::stat(name.constData(), &entry) != 0 || S_ISREG(entry.st_mode))
        return QString();
    return notRegularReason(entry.st_mode);
}

} // namespace regularfile
