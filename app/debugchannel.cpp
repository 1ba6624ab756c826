#include "app/debugchannel.h"

#include "app/filelock.h"
#include "app/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QStringList debugLines;
QMutex debugLinesMutex;

namespace
{
// The debug log file name for the log path setting `path`, a plain prefix.
QString logFileNameFor(const QString &path)
{
    return path + QStringLiteral("log.txt");
}
} // namespace

QString debugLogFileName()
{
    return logFileNameFor(settings().GetLogPath());
}

namespace
{
// A message raised while the handler runs (by the settings store, say) must not lock the mutex again.
thread_local bool insideHandler = false;

// The log path setting last opened or tried, and the name it gives: a folder that cannot be written to is not tried
// again for every line. Each line compares the setting alone, which costs it less than making the name.
std::optional<QString> logPathInUse;
QString logFileName;

// The previous part of the log `name`, which the full part becomes.
QString previousPartName(const QString &name)
{
    return name + QStringLiteral(".1");
}

// One opening of the log file, on a thread of its own: a share that hangs, say, holds up that thread only. Once it
// ends, the thread hands the file to the channel itself, so that the lines that waited for it reach it at once and
// not only with the next line.
struct Opening {
    // Set before the thread starts.
    QByteArray name;
    QByteArray previous;
    // Removed first: the previous session's log and its previous part.
    bool fresh = false;
    // Made the previous part first: the log is full. Only the full part itself is, the file with this identity where
    // it is known: one moved away or removed meanwhile leaves nothing to be kept.
    bool full = false;
    bool partKnown = false;
    dev_t partDevice = 0;
    ino_t partInode = 0;

    std::mutex mutex;
    std::condition_variable finished;
    // Guarded by the mutex.
    bool done = false;
    // Nobody waits for the file any more (the log path changed meanwhile): the thread closes it.
    bool abandoned = false;
    // Lines waiting for it just now: what its end tells is handed to the problem handler by them.
    int waiters = 0;
    int fd = -1;
    qint64 size = 0;
    // Why the file cannot be used; empty when fd is open.
    QString error;
    // The error says why the full part cannot become the previous one: the log is not opened again.
    bool notKept = false;
    // What of the previous session's log could not be removed, and why; empty when nothing.
    QString removeError;
};

// Why what stands at the log's name is not taken for the log, which is only ever a regular file of the program's
// own: a link may lead to any file at all, and the log never writes through one.
QString notUsableText(mode_t mode)
{
    return S_ISLNK(mode) ? QStringLiteral("it is a link, and the log is never written through one")
                         : QStringLiteral("it is not a regular file");
}

QString nativeName(const QByteArray &name)
{
    return QDir::toNativeSeparators(QFile::decodeName(name));
}

// Removes the previous session's file `name` where it is a regular file, which is what the program leaves there;
// anything else in its place (a link, a pipe) is not the program's and stays. Empty when it is gone or was never
// there, else what stays and why.
QString removeOwnFile(const QByteArray &name)
{
    struct stat entry = {};
    if (::lstat(name.constData(), &entry) != 0 || !S_ISREG(entry.st_mode))
        return QString();
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return QString();
    return QStringLiteral("%1 (%2)").arg(nativeName(name), qt_error_string(errno));
}

// Makes the full part the previous one, replacing the part before where that is a regular file, the program's own
// earlier part: whatever else stands there is not the program's to replace. Empty when done, or when the full part
// is no longer at the log's name (then there is nothing to keep); else why it cannot be.
QString keepFullPart(const Opening &o)
{
    struct stat entry = {};
    if (o.partKnown && (::lstat(o.name.constData(), &entry) != 0 || entry.st_dev != o.partDevice ||
                        entry.st_ino != o.partInode))
        return QString();
    if (::lstat(o.previous.constData(), &entry) == 0 && !S_ISREG(entry.st_mode))
        return QStringLiteral("what stands there is not a regular file");
    if (::rename(o.name.constData(), o.previous.constData()) != 0)
        return qt_error_string(errno);
    return QString();
}

// Runs on the opening's thread. Only a regular file is opened, never through a link and without waiting: a pipe in
// the log's place would otherwise hold the opening until something reads it.
void openLog(Opening &o)
{
    QStringList stays;
    if (o.fresh) {
        for (const QByteArray &name : {o.name, o.previous}) {
            const QString why = removeOwnFile(name);
            if (!why.isEmpty())
                stays << why;
        }
    }
    int fd = -1;
    qint64 size = 0;
    QString error;
    bool notKept = false;
    struct stat entry = {};
    if (o.full && !(error = keepFullPart(o)).isEmpty()) {
        // The full part stays as it is: where it cannot be kept, it is not cut either.
        notKept = true;
    } else if (::lstat(o.name.constData(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
        error = notUsableText(entry.st_mode);
    } else if ((fd = ::open(o.name.constData(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW, 0666)) < 0) {
        // Something took the file's place meanwhile: a pipe without a reader, or a link.
        const int why = errno;
        if (why == ENXIO)
            error = notUsableText(S_IFIFO);
        else if (why == ELOOP && ::lstat(o.name.constData(), &entry) == 0 && S_ISLNK(entry.st_mode))
            error = notUsableText(S_IFLNK);
        else
            error = qt_error_string(why);
    } else if (::fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode)) {
        error = notUsableText(S_IFIFO);
    } else {
        size = entry.st_size;
        // A regular file it is: its writes may wait for the medium as any file's do.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    if (!error.isEmpty() && fd >= 0) {
        ::close(fd);
        fd = -1;
    }

    std::lock_guard<std::mutex> lock(o.mutex);
    if (o.abandoned) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    o.fd = fd;
    o.size = size;
    o.error = error;
    o.notKept = notKept;
    o.removeError = stays.join(QStringLiteral(", "));
    o.done = true;
    o.finished.notify_all();
}

// How long the line that started an opening waits for it (outside the lock, the other lines go on meanwhile): long
// enough for any working folder on a busy computer, so that the line is in the file when it returns; a share that
// hangs holds that one line up this long, once.
constexpr std::chrono::milliseconds openingWait{1000};
// The most bytes of lines kept while the file is being opened; later ones are missing from it, and it says so.
constexpr qsizetype heldLimit = 1 << 20;

// The log file's state, guarded by debugLinesMutex like the list.
struct LogFile {
    int fd = -1;
    // The bytes in the part being written.
    qint64 size = 0;
    // The opening under way, if any: the lines meanwhile wait in `held`.
    std::shared_ptr<Opening> opening;
    QByteArray held;
    qint64 heldLines = 0;
    // Lines that found `held` full, from the line with the timestamp `heldDroppedSince` on.
    qint64 heldDropped = 0;
    QByteArray heldDroppedSince;
    // Lines of this file that could not be written since the last one that was, from the line with the timestamp
    // `missingSince` on, and why.
    qint64 missing = 0;
    QByteArray missingSince;
    QString missingWhy;
    // A write failed and none has worked since: told once.
    bool failing = false;
    // The file ends in a line that could be written only in part and not be cut off again.
    bool midLine = false;
    // The second (of a line's timestamp) in which the file was last seen to keep a name, and the timestamp of the
    // first line written since: removed meanwhile, it took the lines from then on with it.
    std::array<quint64, 3> checkedSecond = {};
    QByteArray uncheckedSince;
};

// The length of a line's timestamp.
constexpr qsizetype stampLength = 23;

// The second a line was logged in, "yyyy-MM-dd hh:mm:ss" as its timestamp begins, in three words that overlap: the
// open log is looked at (a single fstat) for whether it was removed meanwhile at the first line of each second, which
// costs the other lines no more than comparing these.
std::array<quint64, 3> secondOf(const QByteArray &bytes)
{
    std::array<quint64, 3> second = {};
    if (bytes.size() >= 19) {
        std::memcpy(&second[0], bytes.constData(), 8);
        std::memcpy(&second[1], bytes.constData() + 8, 8);
        std::memcpy(&second[2], bytes.constData() + 11, 8);
    }
    return second;
}

qsizetype lineLimit = defaultDebugLineLimit;
qint64 partLimit = defaultDebugLogPartLimit;
LogFile logState;
// Changed under both the lines' lock and the handing lock, so either keeps it as it is.
std::function<void(const QString &)> problemHandler;
// Held while problems are handed to the handler and while the handler is changed, so that a change waits for a
// handing under way. Recursive: a handler's own message may hand what it brings on the same thread.
std::recursive_mutex handingMutex;
// What was told and not yet handed to a handler.
QStringList untold;

// The lock beside the log this copy writes to, so that another copy started in the same folder leaves it alone.
std::unique_ptr<FileLock> logLock;

void keepLine(const QString &line)
{
    if (debugLines.size() >= lineLimit) {
        const qsizetype drop = debugLines.size() - lineLimit + std::max<qsizetype>(1, lineLimit / 10);
        debugLines.remove(0, std::min(drop, debugLines.size()));
    }
    debugLines.append(line);
}

QString timestampNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz "));
}

QString nativePath(const QString &name)
{
    return QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
}

void deliverOpening(const std::shared_ptr<Opening> &opening);

// Starts opening the log `name` (after removing the previous session's log when `fresh`, after making the full part,
// `fullPart` where known, the previous one when `full`); the lines wait for it in `held` meanwhile.
void startOpening(const QString &name, bool fresh, bool full = false, const struct stat *fullPart = nullptr)
{
    auto opening = std::make_shared<Opening>();
    opening->name = QFile::encodeName(name);
    opening->previous = QFile::encodeName(previousPartName(name));
    opening->fresh = fresh;
    opening->full = full;
    if (fullPart) {
        opening->partKnown = true;
        opening->partDevice = fullPart->st_dev;
        opening->partInode = fullPart->st_ino;
    }
    logState.opening = opening;
    try {
        std::thread([opening] {
            openLog(*opening);
            deliverOpening(opening);
        }).detach();
    } catch (const std::system_error &) {
        // No thread to be had: opened here, still without waiting for a pipe; the line that started it collects it.
        openLog(*opening);
    }
}

// Stops writing the log: the file is closed, an opening under way is left to close its file itself, and the lines
// held for it are dropped (they are in the list and on standard output).
void closeLogFile()
{
    if (const std::shared_ptr<Opening> opening = std::exchange(logState.opening, nullptr)) {
        std::lock_guard<std::mutex> lock(opening->mutex);
        if (opening->done && opening->fd >= 0)
            ::close(opening->fd);
        opening->abandoned = true;
    }
    if (logState.fd >= 0)
        ::close(logState.fd);
    logState = LogFile();
}

// Counts `lines` lines as missing from the file, the first of them `first` (a line, its timestamp first).
void countMissing(const QByteArray &first, qint64 lines, const QString &why)
{
    if (lines <= 0)
        return;
    if (logState.missing == 0) {
        logState.missingSince = first.left(stampLength);
        logState.missingWhy = why;
    }
    logState.missing += lines;
}

QByteArray missingNote()
{
    const qint64 n = logState.missing;
    const QString text = QStringLiteral("%1 %2 since %3 %4 missing here: the debug log could not be written (%5).")
                             .arg(n)
                             .arg(n == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
                             .arg(QString::fromLocal8Bit(logState.missingSince))
                             .arg(n == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                             .arg(logState.missingWhy);
    return (timestampNow() + QStringLiteral("Warning: ") + text).toLocal8Bit() + "\r\n";
}

void tell(const QString &text);

// Appends `lines` whole lines, `bytes` with their line ends, to the open log. What a failed write leaves of them is
// cut off again, so that the file ends on a whole line; the lines count as missing, and the first line written
// again is preceded by a note that says how many.
void writeLines(const QByteArray &bytes, qint64 lines)
{
    QByteArray noted;
    if (logState.midLine)
        noted += "\r\n";
    if (logState.missing > 0)
        noted += missingNote();
    const qsizetype noteEnd = noted.size();
    if (noteEnd > 0)
        noted += bytes;
    const QByteArray &all = noteEnd > 0 ? noted : bytes;

    qsizetype written = 0;
    int error = 0;
    while (written < all.size()) {
        const ssize_t n = ::write(logState.fd, all.constData() + written, size_t(all.size() - written));
        if (n > 0) {
            written += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
    }
    if (written == all.size()) {
        logState.size += written;
        logState.missing = 0;
        logState.midLine = false;
        logState.failing = false;
        return;
    }

    if (written > 0) {
        // The file offset is the end of what this write appended.
        const off_t end = ::lseek(logState.fd, 0, SEEK_CUR);
        if (end >= written && ::ftruncate(logState.fd, end - written) == 0)
            written = 0;
    }
    qint64 lost = lines;
    qsizetype firstLost = 0;
    if (written > 0) {
        // Could not be cut: the next write first ends the line it left.
        logState.size += written;
        logState.midLine = all.at(written - 1) != '\n';
        if (written >= noteEnd) {
            logState.missing = 0;
            const qsizetype done = written - noteEnd;
            const qsizetype lastEnd = done > 0 ? bytes.lastIndexOf('\n', done - 1) : -1;
            if (lastEnd >= 0) {
                lost -= bytes.left(lastEnd + 1).count('\n');
                firstLost = lastEnd + 1;
            }
        }
    }
    const QString why = qt_error_string(error);
    countMissing(bytes.mid(firstLost), lost, why);
    if (!logState.failing) {
        logState.failing = true;
        tell(QStringLiteral("The debug log %1 cannot be written: %2. Its lines are kept in memory for \"Save Log\" "
                            "and go to standard output; once the log can be written again, it says how many lines it "
                            "misses.")
                 .arg(nativePath(logFileName), why));
    }
}

// Keeps `lines` lines, `bytes` with their line ends, for the file being opened.
void holdLines(const QByteArray &bytes, qint64 lines)
{
    if (logState.held.size() + bytes.size() > heldLimit) {
        if (logState.heldDropped == 0)
            logState.heldDroppedSince = bytes.left(stampLength);
        logState.heldDropped += lines;
        return;
    }
    logState.held += bytes;
    logState.heldLines += lines;
}

void collectOpening();
void openLogFile(const QString &path, bool fresh, DebugLogStart *start, bool *problem);
void ownLine(const QString &text);

// The open log was removed (its last name is gone), so that its lines reach nobody: a new log.txt begins, with `bytes`,
// the line that found it, and a line that says since when lines went into the removed file.
void restartRemovedLog(const QByteArray &bytes)
{
    const QByteArray since = std::exchange(logState.uncheckedSince, QByteArray());
    ::close(logState.fd);
    logState.fd = -1;
    // The new file does not end in the removed file's broken line.
    logState.midLine = false;
    startOpening(logFileName, false);
    holdLines(bytes, 1);
    QString text = QStringLiteral("The debug log %1 was removed while this copy wrote it, and begins anew here")
                       .arg(nativePath(logFileName));
    if (!since.isEmpty())
        text += QStringLiteral("; the lines since %1 went into the removed file").arg(QString::fromLocal8Bit(since));
    ownLine(text + QLatin1Char('.'));
}

// Looks, before the line `bytes` is written, whether the open log still has a name (else a new one begins, with that
// line: true), and when it is `full`, starts making it the previous part.
Q_NEVER_INLINE bool lookAtTheFile(const QByteArray &bytes, bool full)
{
    struct stat part = {};
    const bool known = ::fstat(logState.fd, &part) == 0;
    if (known && part.st_nlink == 0) {
        restartRemovedLog(bytes);
        return true;
    }
    logState.uncheckedSince = bytes.left(stampLength);
    if (full) {
        // The part is full: it becomes the previous one, and this line begins the next.
        ::close(logState.fd);
        logState.fd = -1;
        startOpening(logFileName, false, true, known ? &part : nullptr);
    }
    return false;
}

// Sends `bytes`, a line with its line end, towards the log file: written at once, or held while the file is being
// opened. Returns the opening this line started, which the caller waits for once the lock is released.
std::shared_ptr<Opening> appendToLogFile(const QByteArray &bytes)
{
    collectOpening();
    const std::shared_ptr<Opening> before = logState.opening;
    const QString path = settings().GetLogPath();
    if (!logPathInUse || path != *logPathInUse) {
        DebugLogStart ignored;
        bool problem = false;
        openLogFile(path, false, &ignored, &problem);
    } else if (logState.fd >= 0) {
        const bool full = logState.size > 0 && logState.size + bytes.size() > partLimit;
        const std::array<quint64, 3> second = secondOf(bytes);
        const std::array<quint64, 3> &checked = logState.checkedSecond;
        // (The first line after an opening always looks.)
        if (full || ((second[0] ^ checked[0]) | (second[1] ^ checked[1]) | (second[2] ^ checked[2])) != 0) {
            logState.checkedSecond = second;
            if (lookAtTheFile(bytes, full))
                return logState.opening;
        }
    }
    if (logState.opening)
        holdLines(bytes, 1);
    else if (logState.fd >= 0)
        writeLines(bytes, 1);
    return logState.opening != before ? logState.opening : nullptr;
}

// Puts a line into the list, on standard output and towards the log file; returns the opening it started, if any.
std::shared_ptr<Opening> addLine(const QString &line)
{
    keepLine(line);
    QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    bytes += "\r\n";
    return appendToLogFile(bytes);
}

// A warning line of the channel's own, about its log.
void ownLine(const QString &text)
{
    addLine(timestampNow() + QStringLiteral("Warning: ") + text);
}

// Tells the operator what keeps the log from working: `line` on standard error, and `text` for the problem handler.
void tellOperator(const QString &line, const QString &text)
{
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    untold.append(text);
    // A handler that never comes needs only the latest.
    if (untold.size() > 10)
        untold.removeFirst();
}

// Tells that the log cannot be used: a warning line, also on standard error, and the text for the problem handler.
void tell(const QString &text)
{
    ownLine(text);
    tellOperator(debugLines.constLast(), text);
}

// Takes the file of an opening that has ended: the held lines go into it, or, where it could not be opened, that is
// told. Whatever the previous session left that could not be removed is told as well.
void collectOpening()
{
    const std::shared_ptr<Opening> opening = logState.opening;
    if (!opening)
        return;
    QString error;
    bool notKept = false;
    QString removeError;
    {
        std::lock_guard<std::mutex> lock(opening->mutex);
        if (!opening->done)
            return;
        logState.fd = opening->fd;
        logState.size = opening->size;
        error = opening->error;
        notKept = opening->notKept;
        removeError = opening->removeError;
    }
    logState.opening.reset();
    const QByteArray held = std::exchange(logState.held, QByteArray());
    const qint64 heldLines = std::exchange(logState.heldLines, 0);
    const qint64 dropped = std::exchange(logState.heldDropped, 0);
    const QByteArray droppedSince = std::exchange(logState.heldDroppedSince, QByteArray());
    const QString stays =
        removeError.isEmpty()
            ? QString()
            : QStringLiteral("The previous session's debug log cannot be removed: %1.").arg(removeError);
    if (logState.fd < 0) {
        if (!stays.isEmpty())
            tell(stays);
        if (notKept) {
            tell(QStringLiteral("The debug log %1 is full and cannot become %2: %3. It is not written any further; its "
                                "lines are kept in memory for \"Save Log\" and go to standard output only.")
                     .arg(nativePath(logFileName), nativePath(previousPartName(logFileName)), error));
        } else {
            tell(QStringLiteral("The debug log %1 cannot be opened: %2. Its lines are kept in memory for \"Save Log\" "
                                "and go to standard output only.")
                     .arg(nativePath(logFileName), error));
        }
        return;
    }
    // Just opened: the next line looks again.
    logState.checkedSecond = {};
    logState.uncheckedSince = held.left(stampLength);
    if (heldLines > 0)
        writeLines(held, heldLines);
    if (dropped > 0 && logState.fd >= 0) {
        countMissing(droppedSince, dropped, QStringLiteral("they came while the file was being opened"));
        writeLines(QByteArray(), 0);
    }
    if (!stays.isEmpty())
        tell(stays);
}

struct Problems {
    QStringList texts;

    // The handler is the one installed now, read under the handing lock that every change of it holds: one that was
    // replaced meanwhile is never called. Without one, the texts wait for the next.
    void hand() const
    {
        if (texts.isEmpty())
            return;
        std::lock_guard<std::recursive_mutex> handing(handingMutex);
        if (!problemHandler) {
            QMutexLocker locker(&debugLinesMutex);
            untold = texts + untold;
            return;
        }
        for (const QString &text : texts)
            problemHandler(text);
    }
};

// What there is to hand to the problem handler, taken under the lock and handed once it is released.
Problems takeProblems()
{
    if (!problemHandler || untold.isEmpty())
        return {};
    return {std::exchange(untold, QStringList())};
}

// Waits a moment for the opening `started`, the lines' lock released meanwhile so that the other lines go on (held
// for the file), then takes in what the opening brought. It counts as waiting until it has the lines' lock again, so
// that what the opening tells is left to the caller, which takes it before it releases that lock.
void awaitOpeningUnlocked(QMutexLocker<QMutex> &locker, Opening &started)
{
    locker.unlock();
    {
        std::unique_lock<std::mutex> lock(started.mutex);
        ++started.waiters;
        started.finished.wait_for(lock, openingWait, [&started] { return started.done; });
    }
    locker.relock();
    collectOpening();
    std::lock_guard<std::mutex> lock(started.mutex);
    --started.waiters;
}

// Set, under the lock, once the channel's state is being destroyed at the process's end: an opening that ends after
// that leaves it alone.
bool channelEnded = false;

// Runs on the opening's thread once the file is open (or cannot be): the lines held for it reach it now, not only
// with the next line, so that a crash leaves it complete. An opening the channel no longer waits for is left alone.
void deliverOpening(const std::shared_ptr<Opening> &opening)
{
    // A message raised meanwhile (by the settings store, say) must not lock the mutex again.
    insideHandler = true;
    Problems problems;
    {
        QMutexLocker locker(&debugLinesMutex);
        if (channelEnded)
            return;
        if (logState.opening == opening)
            collectOpening();
        // A line waiting for the file tells it, before that line returns; else it is told from here.
        std::lock_guard<std::mutex> lock(opening->mutex);
        if (opening->waiters == 0)
            problems = takeProblems();
    }
    insideHandler = false;
    problems.hand();
}

// Destroyed before the rest of the channel's state, which is defined before it.
struct ChannelEnd {
    ChannelEnd() = default;
    ChannelEnd(const ChannelEnd &) = delete;
    ChannelEnd &operator=(const ChannelEnd &) = delete;
    ~ChannelEnd()
    {
        QMutexLocker locker(&debugLinesMutex);
        channelEnded = true;
    }
};
ChannelEnd channelEnd;

// How old a lock that names no running copy on this computer must be before it is taken over: another copy may be
// writing it this instant (its process id follows its creation), and one on another computer starting now.
constexpr qint64 lockTakeOverMs = 10000;

// What a lock that names no running copy on this computer is, in words for the log.
QString leftOver(const FileLock &lock)
{
    switch (lock.FoundInPlace()) {
    case FileLock::Found::Folder:
        return QStringLiteral("a folder");
    case FileLock::Found::Link:
        return QStringLiteral("a link");
    case FileLock::Found::OtherComputer:
        return QStringLiteral("the computer \"%1\"").arg(lock.FoundHolder()->host);
    default:
        return QStringLiteral("no holder that can be read");
    }
}

// Takes the lock beside the debug log `name` for this copy's whole run. True when the log is this copy's, or when no
// lock can be had but nobody else's is known either (the log then goes without one); false, with start->holder
// telling why, when the log is left alone. The lock of a copy on this computer that ended without removing it (a
// crash) is taken over at once; a running copy keeps its lock however long it runs. Anything else naming no running
// copy here is taken over once older than a few seconds; what can never be (a pipe, a folder holding files) is told,
// and the log goes without a lock, as where no lock can be made at all (a folder not writable), but for a lock this
// account may not read, which may be another account's running copy's. Nothing opened for the lock can hold the
// start up. *problem says whether the note tells of a log that goes without this copy's lock, for the operator to
// learn.
bool takeLogLock(const QString &name, DebugLogStart *start, bool *problem)
{
    const QString lockName = name + QStringLiteral(".lock");
    FileLock::Patience patience;
    patience.otherComputer = std::chrono::milliseconds(lockTakeOverMs);
    patience.nameless = std::chrono::milliseconds(lockTakeOverMs);
    auto lock = std::make_unique<FileLock>(lockName, patience);
    const FileLock::Found found = lock->FoundInPlace();
    *problem = !lock->Held();
    if (lock->Held()) {
        if (lock->TookOver() && found != FileLock::Found::EndedHolder)
            start->note = QStringLiteral("The debug log's lock %1 (%2) named no running copy of the program on this "
                                         "computer: taken over.")
                              .arg(nativePath(lockName), leftOver(*lock));
        logLock = std::move(lock);
        return true;
    }
    if (lock->Busy() && found == FileLock::Found::RunningHolder) {
        start->holder = lock->FoundHolder()->pid;
        start->note = QStringLiteral("The debug log %1 is in use by another running copy of the program (process %2): "
                                     "this copy leaves it alone.")
                          .arg(nativePath(name), QString::number(start->holder));
        return false;
    }
    if (lock->Busy()) {
        start->holder = -1;
        start->note =
            QStringLiteral("The debug log's lock %1 is %2, made less than %3 s ago: this copy leaves the log alone.")
                .arg(nativePath(lockName), leftOver(*lock), QString::number(lockTakeOverMs / 1000));
        return false;
    }
    if (lock->InTheWay() && found == FileLock::Found::Unreadable) {
        start->holder = -1;
        start->note = QStringLiteral("The debug log's lock cannot be taken: %1. This copy leaves the log alone.")
                          .arg(lock->Reason());
        return false;
    }
    if (lock->InTheWay())
        start->note = QStringLiteral("The debug log's lock cannot be taken: %1. This copy writes the log without a "
                                     "lock.")
                          .arg(lock->Reason());
    else
        start->note = QStringLiteral("The debug log's lock %1 cannot be made: %2. This copy writes the log without a "
                                     "lock.")
                          .arg(nativePath(lockName), lock->Reason());
    return true;
}

// Opens the debug log of the log path `path` for appending, after removing the previous session's log when `fresh`;
// *start says whether it is this copy's and what there is to tell, and *problem whether that is for the operator to
// learn. Where no lock can be made, the file is used as it is: another copy may be writing it just as well, so it is
// never removed.
void openLogFile(const QString &path, bool fresh, DebugLogStart *start, bool *problem)
{
    closeLogFile();
    logLock.reset();
    logPathInUse = path;
    logFileName = logFileNameFor(path);
    const QString &name = logFileName;
    if (!takeLogLock(name, start, problem))
        return;
    if (fresh && !logLock) {
        start->note += QStringLiteral(" The previous log stays, as another copy may be writing it: this copy's lines "
                                      "follow its lines.");
        fresh = false;
    }
    startOpening(name, fresh);
}

QString prefixFor(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg:
        return QStringLiteral("Debug: ");
    case QtWarningMsg:
    case QtCriticalMsg:
        return QStringLiteral("Warning: ");
    case QtFatalMsg:
        return QStringLiteral("Fatal: ");
    }
    return QString();
}
} // namespace

DebugLogStart startDebugLog()
{
    DebugLogStart start;
    Problems problems;
    {
        QMutexLocker locker(&debugLinesMutex);
        bool problem = false;
        openLogFile(settings().GetLogPath(), true, &start, &problem);
        // The note is the start's own line (its caller traces it); the operator learns of a log that goes without
        // this copy's lock where the other problems of the log are told.
        if (problem)
            tellOperator(timestampNow() + QStringLiteral("Warning: ") + start.note, start.note);
        if (const std::shared_ptr<Opening> started = logState.opening)
            awaitOpeningUnlocked(locker, *started);
        problems = takeProblems();
    }
    problems.hand();
    return start;
}

void setDebugLineLimit(qsizetype lines)
{
    QMutexLocker locker(&debugLinesMutex);
    lineLimit = std::max<qsizetype>(1, lines);
}

void setDebugLogPartLimit(qint64 bytes)
{
    QMutexLocker locker(&debugLinesMutex);
    partLimit = std::max<qint64>(1, bytes);
}

void setDebugLogProblemHandler(std::function<void(const QString &)> handler)
{
    // Taken before the lines' lock, as every handing takes it only once that lock is released.
    std::lock_guard<std::recursive_mutex> handing(handingMutex);
    Problems problems;
    {
        QMutexLocker locker(&debugLinesMutex);
        problemHandler = std::move(handler);
        problems = takeProblems();
    }
    problems.hand();
}

void MessageHandler(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (insideHandler) {
        // Only reachable from inside the handler itself: print, never recurse into the list or the file.
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        return;
    }
    insideHandler = true;
    Problems problems;
    {
        QMutexLocker locker(&debugLinesMutex);
        std::shared_ptr<Opening> started = addLine(timestampNow() + prefixFor(type) + msg);
        // The process ends after a fatal line: it waits for the file whoever began opening it.
        if (type == QtFatalMsg)
            started = logState.opening;
        if (started)
            awaitOpeningUnlocked(locker, *started);
        problems = takeProblems();
    }
    problems.hand();
    insideHandler = false;
    if (type == QtFatalMsg)
        std::abort();
}
