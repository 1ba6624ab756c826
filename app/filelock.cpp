#include "app/filelock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <climits>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The most that is read of a lock to learn its holder. Its five lines (a process id, a program and a host name of at
// most 255 bytes each, two ids) fit; a lock of any size costs no more.
constexpr qsizetype holderBytes = 1024;

// How many locks guarding the removal of another ("<lock>.rmlock", "<lock>.rmlock.rmlock") are looked into.
constexpr int removalDepth = 3;

// Links are never followed, pipes and devices never waited for, and nothing is handed down to a program started
// meanwhile.
constexpr int openFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// A lock's name as the operator is told it: whole, as the system writes it.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The name a running process's program file has, as QLockFile reads it: empty where the system does not tell,
// "/ERROR/" (no program name at all) where the process is gone.
QByteArray programOf(const QByteArray &process, bool *cannotTell = nullptr)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(("/proc/" + process + "/exe").constData(), target, sizeof target);
    if (length < 0) {
        if (cannotTell)
            *cannotTell = errno != ENOENT && errno != ESRCH;
        return QByteArrayLiteral("/ERROR/");
    }
    QByteArray path(target, qsizetype(length));
    const QByteArray deleted = QByteArrayLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path.mid(path.lastIndexOf('/') + 1);
}

bool haveProcesses()
{
    static const bool have = ::access("/proc/self/exe", F_OK) == 0 || errno != ENOENT;
    return have;
}

// What a lock tells of this computer and this run of it, as QLockFile tells it.
struct Here {
    QByteArray program = haveProcesses() ? programOf("self") : QByteArray();
    QByteArray machine = QSysInfo::machineUniqueId();
    QByteArray boot = QSysInfo::bootUniqueId();
};

const Here &here()
{
    static const Here here;
    return here;
}

// What this copy writes into a lock it makes: what QLockFile writes, line by line.
QByteArray holderText()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + here().program + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + here().machine + '\n' + here().boot + '\n';
}

// A lock's holder as QLockFile reads it: each line without its end (where the file ends without one, without its
// last character), "\r\n" read as a line end; named only by a positive process id.
struct Named {
    FileLock::Holder holder;
    QByteArray machine;
    QByteArray boot;
};

std::optional<Named> readHolder(const QByteArray &bytes)
{
    qsizetype at = 0;
    const auto line = [&bytes, &at] {
        const qsizetype end = bytes.indexOf('\n', at);
        QByteArray text = bytes.mid(at, end < 0 ? -1 : end + 1 - at);
        at = end < 0 ? bytes.size() : end + 1;
        if (text.endsWith("\r\n"))
            text.remove(text.size() - 2, 1);
        text.chop(1);
        return text;
    };
    const QByteArray pid = line();
    if (pid.isEmpty())
        return std::nullopt;
    Named named;
    named.holder.program = QString::fromUtf8(line());
    named.holder.host = QString::fromUtf8(line());
    named.machine = line();
    named.boot = line();
    bool ok = false;
    named.holder.pid = pid.toLongLong(&ok);
    if (!ok || named.holder.pid <= 0)
        return std::nullopt;
    return named;
}

// Whether the process runs the program named, as QLockFile asks (a process that has ended, or whose number another
// program took over meanwhile, does not), but where the system will not tell (another account's process) it is
// taken for running.
bool runs(qint64 pid, const QString &program)
{
    if (pid > INT_MAX || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
        return false;
    if (!haveProcesses())
        return true;
    bool cannotTell = false;
    const QByteArray running = programOf(QByteArray::number(pid), &cannotTell);
    return cannotTell || QString::fromUtf8(running) == program.mid(program.lastIndexOf(QLatin1Char('/')) + 1);
}

// The system's file lock on an open lock file, as QLockFile takes it: held by a copy for as long as it holds the lock,
// and taken by one that removes a left-over, so that it never removes a lock a running copy holds.
enum class SystemLock { Taken, HeldByAnother, Unavailable };

SystemLock takeSystemLock(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return SystemLock::Taken;
        if (errno == EINTR)
            continue;
        // A share without a lock service fails the call whatever holds the file.
        return errno == EWOULDBLOCK ? SystemLock::HeldByAnother : SystemLock::Unavailable;
    }
}

// One look at what stands at a path, links not followed. A regular file is opened (without waiting, never through
// a link) and held open while it is judged; its first bytes tell the holder.
struct Entry {
    bool present = false;
    int error = 0; // why the entry could not be looked at
    struct stat status = {};
    qint64 ageMs = 0; // negative when its time lies ahead
    int fd = -1;
    bool unreadable = false;
    bool holdsFiles = false; // a folder
    QByteArray bytes;

    Entry() = default;
    Entry(const Entry &) = delete;
    Entry &operator=(const Entry &) = delete;
    ~Entry()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool regular() const { return S_ISREG(status.st_mode); }
    bool sameAs(const struct stat &other) const
    {
        return status.st_dev == other.st_dev && status.st_ino == other.st_ino &&
               (status.st_mode & S_IFMT) == (other.st_mode & S_IFMT);
    }
};

void look(const QByteArray &path, Entry *entry)
{
    if (::lstat(path.constData(), &entry->status) != 0) {
        entry->error = errno == ENOENT ? 0 : errno;
        return;
    }
    entry->present = true;
    if (S_ISDIR(entry->status.st_mode))
        entry->holdsFiles = !QDir(QFile::decodeName(path))
                                 .isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    entry->ageMs = QDateTime::currentMSecsSinceEpoch() -
                   (qint64(entry->status.st_mtim.tv_sec) * 1000 + entry->status.st_mtim.tv_nsec / 1000000);
    if (!entry->regular())
        return;
    entry->fd = ::open(path.constData(), O_RDONLY | openFlags);
    if (entry->fd < 0) {
        // Gone or replaced since: looked at again on the next try.
        entry->unreadable = errno == EACCES || errno == EPERM;
        if (!entry->unreadable)
            entry->present = false;
        return;
    }
    struct stat opened = {};
    if (::fstat(entry->fd, &opened) != 0 || !entry->sameAs(opened)) {
        entry->present = false;
        return;
    }
    entry->bytes.resize(holderBytes);
    qsizetype read = 0;
    while (read < holderBytes) {
        const ssize_t count = ::pread(entry->fd, entry->bytes.data() + read, size_t(holderBytes - read), off_t(read));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            entry->unreadable = count < 0;
            break;
        }
        read += count;
    }
    entry->bytes.truncate(read);
}

enum class Verdict {
    // A holder that runs (or may), or a lock that may be in the making: try again.
    Wait,
    // Nobody's: remove it and take the lock.
    Take,
    // A running holder's lock, older than any write takes: not held by anybody when the system's lock on it can be
    // taken (the process number went to another copy of the same program meanwhile). Else as Wait.
    TakeIfNotHeld,
    // Never to be taken over (not a regular file, or one that cannot be read): stays until removed by hand.
    Blocked,
};

struct Judgement {
    Verdict verdict = Verdict::Wait;
    FileLock::Found found = FileLock::Found::Nothing;
    std::optional<FileLock::Holder> holder;
};

Judgement judge(const Entry &entry, const FileLock::Patience &patience)
{
    using Found = FileLock::Found;
    const qint64 age = qAbs(entry.ageMs);
    const auto byAge = [age](std::chrono::milliseconds patience) {
        return age > patience.count() ? Verdict::Take : Verdict::Wait;
    };
    if (S_ISLNK(entry.status.st_mode))
        return {byAge(patience.nameless), Found::Link, {}};
    // A folder holding files is nobody's lock, but may be somebody's data.
    if (S_ISDIR(entry.status.st_mode))
        return {entry.holdsFiles ? Verdict::Blocked : byAge(patience.nameless), Found::Folder, {}};
    if (!entry.regular())
        return {Verdict::Blocked, Found::NotAFile, {}};
    // A lock this account may not read may be another account's running copy's: it cannot be asked, nor can the
    // system's lock on it be tried.
    if (entry.unreadable)
        return {Verdict::Blocked, Found::Unreadable, {}};
    // QLockFile writes its lines at once right after making the file: a lock with fewer may be in the making.
    if (entry.bytes.count('\n') < 3 && age <= patience.nameless.count())
        return {Verdict::Wait, Found::Nameless, {}};
    const std::optional<Named> named = readHolder(entry.bytes);
    if (!named)
        return {byAge(patience.nameless), Found::Nameless, {}};

    // As QLockFile tells a holder of this computer: by its machine id where the lock gives one, else by host name.
    bool thisComputer = named->holder.host.isEmpty() || named->holder.host == QSysInfo::machineHostName();
    if (!named->machine.isEmpty() && !here().machine.isEmpty())
        thisComputer = named->machine == here().machine;
    if (!thisComputer)
        return {byAge(patience.otherComputer), Found::OtherComputer, named->holder};
    if ((!named->boot.isEmpty() && named->boot != here().boot) || !runs(named->holder.pid, named->holder.program))
        return {Verdict::Take, Found::EndedHolder, named->holder};
    return {age > patience.otherComputer.count() ? Verdict::TakeIfNotHeld : Verdict::Wait, Found::RunningHolder,
            named->holder};
}

} // namespace

// One try at the lock, and what it found.
class FileLockAttempt
{
public:
    enum class Outcome { Taken, Again, Wait, Blocked, Failed };

    FileLockAttempt(FileLock &lock, const FileLock::Patience &patience) : lock(lock), patience(patience) {}

    Outcome tryOnce()
    {
        const QByteArray path = encoded(lock.name);
        const int fd = make(path);
        if (fd >= 0) {
            lock.fd = fd;
            return Outcome::Taken;
        }
        if (errno != EEXIST)
            return fail(errno);
        return takeOver(lock.name, 0);
    }

private:
    // Makes the lock file `path` and writes this copy's name into it; -1 with errno when it cannot.
    static int make(const QByteArray &path)
    {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | openFlags, 0666);
        if (fd < 0)
            return -1;
        // Where the system has no file locks, the exclusive making alone keeps the copies apart.
        takeSystemLock(fd);
        const QByteArray text = holderText();
        for (qsizetype written = 0; written < text.size();) {
            const ssize_t count = ::write(fd, text.constData() + written, size_t(text.size() - written));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                // A full medium: the lock goes again, and the system's reason is told.
                const int error = count < 0 ? errno : ENOSPC;
                ::unlink(path.constData());
                ::close(fd);
                errno = error;
                return -1;
            }
            written += count;
        }
        return fd;
    }

    // Removes the lock file this copy made, if it is still the one at `path`, then lets it go.
    static void release(const QByteArray &path, int fd)
    {
        struct stat made = {};
        struct stat there = {};
        if (::fstat(fd, &made) == 0 && ::lstat(path.constData(), &there) == 0 && made.st_dev == there.st_dev &&
            made.st_ino == there.st_ino)
            ::unlink(path.constData());
        ::close(fd);
    }

    Outcome fail(int error)
    {
        lock.reason = qt_error_string(error);
        return Outcome::Failed;
    }

    Outcome blocked(const QString &why)
    {
        lock.inTheWay = true;
        lock.reason = why;
        return Outcome::Blocked;
    }

    Outcome folderHoldingFiles(const QString &path)
    {
        return blocked(QCoreApplication::translate("FileLock", "the lock file %1 is a folder holding files; remove it")
                           .arg(native(path)));
    }

    Outcome cannotRemove(const QString &path, const QString &why)
    {
        return blocked(QCoreApplication::translate("FileLock", "the left-over lock file %1 cannot be removed (%2); "
                                                               "remove it")
                           .arg(native(path), why));
    }

    Outcome cannotRemove(const QString &path, int error) { return cannotRemove(path, qt_error_string(error)); }

    // Looks at what stands at `path` (the lock, or at `depth` a lock guarding the removal of another) and removes
    // it where nobody holds it. Again when it went (or changed) meanwhile, to try making the lock at once.
    Outcome takeOver(const QString &path, int depth)
    {
        const QByteArray name = encoded(path);
        Entry entry;
        look(name, &entry);
        if (!entry.present)
            return entry.error != 0 ? fail(entry.error) : Outcome::Again;
        const Judgement judgement = judge(entry, patience);
        if (depth == 0) {
            lock.found = judgement.found;
            lock.foundHolder = judgement.holder;
        }
        if (entry.ageMs < -patience.nameless.count())
            lock.timeAhead = true;
        switch (judgement.verdict) {
        case Verdict::Wait:
            return Outcome::Wait;
        case Verdict::Blocked:
            if (S_ISDIR(entry.status.st_mode))
                return folderHoldingFiles(path);
            if (entry.unreadable)
                return blocked(QCoreApplication::translate("FileLock", "the lock file %1 cannot be read; remove it "
                                                                       "unless another program holds it")
                                   .arg(native(path)));
            return blocked(QCoreApplication::translate("FileLock", "the lock file %1 is not a regular file; remove it")
                               .arg(native(path)));
        case Verdict::Take:
        case Verdict::TakeIfNotHeld:
            break;
        }
        // A running copy holds its lock with the system's lock, whatever the lock file says (a process of another
        // process namespace, say): such a lock is not even looked at again.
        if (entry.fd >= 0) {
            if (takeSystemLock(entry.fd) == SystemLock::HeldByAnother)
                return Outcome::Wait;
            ::flock(entry.fd, LOCK_UN);
        }
        if (depth + 1 >= removalDepth)
            return cannotRemove(path, QCoreApplication::translate("FileLock", "too many left-over locks on its "
                                                                              "removal"));

        // Two copies that both found the lock left over must not both remove it: the second would remove the lock
        // the first has made since. The removal is itself locked, in QLockFile's way, and what stands there is
        // looked at again under that lock.
        const QString guardPath = path + QStringLiteral(".rmlock");
        const QByteArray guardName = encoded(guardPath);
        int guard = make(guardName);
        if (guard < 0) {
            if (errno != EEXIST)
                return cannotRemove(path, errno);
            const Outcome removal = takeOver(guardPath, depth + 1);
            if (removal != Outcome::Again)
                return removal;
            guard = make(guardName);
            if (guard < 0)
                return errno == EEXIST ? Outcome::Wait : cannotRemove(path, errno);
        }
        const Outcome outcome = remove(path, entry, judgement, depth);
        release(guardName, guard);
        return outcome;
    }

    // Removes what `earlier` found at `path`, looked at again now that the removal is locked.
    Outcome remove(const QString &path, const Entry &earlier, const Judgement &earlierJudgement, int depth)
    {
        const QByteArray name = encoded(path);
        Entry entry;
        look(name, &entry);
        if (!entry.present || !entry.sameAs(earlier.status) || entry.bytes != earlier.bytes)
            return Outcome::Again;
        const Judgement judgement = judge(entry, patience);
        if (judgement.verdict != earlierJudgement.verdict)
            return Outcome::Wait;
        if (entry.fd >= 0) {
            switch (takeSystemLock(entry.fd)) {
            case SystemLock::Taken:
                break;
            case SystemLock::HeldByAnother:
                return Outcome::Wait;
            case SystemLock::Unavailable:
                // Without the system's locks, a lock naming a running holder is that holder's.
                if (judgement.verdict == Verdict::TakeIfNotHeld)
                    return Outcome::Wait;
                break;
            }
        } else if (judgement.verdict == Verdict::TakeIfNotHeld) {
            return Outcome::Wait;
        }
        const bool removed =
            S_ISDIR(entry.status.st_mode) ? ::rmdir(name.constData()) == 0 : ::unlink(name.constData()) == 0;
        if (removed || errno == ENOENT) {
            lock.tookOver = lock.tookOver || (removed && depth == 0);
            return Outcome::Again;
        }
        if (errno == ENOTEMPTY || errno == EEXIST)
            return folderHoldingFiles(path);
        return cannotRemove(path, errno);
    }

    FileLock &lock;
    const FileLock::Patience &patience;

    friend class ::FileLock;
};

FileLock::FileLock(const QString &lockName, std::chrono::milliseconds wait) : FileLock(lockName, Patience{wait}) {}

FileLock::FileLock(const QString &lockName, const Patience &patience) : name(lockName), wait(patience.wait)
{
    // Every try is a glance (nothing it opens can wait, and it reads a few hundred bytes at most), so the wait is
    // kept to. Between tries it sleeps a few milliseconds: the lock is taken soon after another copy's write ends.
    const QDeadlineTimer deadline(patience.wait);
    FileLockAttempt attempt(*this, patience);
    // A lock removed just now is made at once, even at the end of the wait; but two copies taking turns removing
    // each other's locks cannot keep one trying for ever.
    int againAfterDeadline = 0;
    for (;;) {
        switch (attempt.tryOnce()) {
        case FileLockAttempt::Outcome::Taken:
            return;
        case FileLockAttempt::Outcome::Blocked:
        case FileLockAttempt::Outcome::Failed:
            return;
        case FileLockAttempt::Outcome::Again:
            if (!deadline.hasExpired() || ++againAfterDeadline <= 3)
                continue;
            break;
        case FileLockAttempt::Outcome::Wait:
            if (!deadline.hasExpired()) {
                QThread::msleep(qBound<qint64>(1, deadline.remainingTime(), qint64(5)));
                continue;
            }
            break;
        }
        busy = true;
        return;
    }
}

FileLock::~FileLock()
{
    if (fd >= 0)
        FileLockAttempt::release(encoded(name), fd);
}

std::optional<FileLock::Holder> FileLock::BusyHolder() const
{
    if (busy && (found == Found::RunningHolder || found == Found::OtherComputer))
        return foundHolder;
    return std::nullopt;
}

QString FileLock::Failure(const FailureTexts &texts) const
{
    if (Held())
        return QString();
    if (!busy)
        return QCoreApplication::translate(texts.context, texts.cannotLock).arg(reason);
    const QString seconds = QString::number(std::chrono::duration_cast<std::chrono::seconds>(wait).count());
    if (const auto holder = BusyHolder())
        return QCoreApplication::translate(texts.context, texts.heldBy)
            .arg(holder->program, QString::number(holder->pid), holder->host, seconds);
    return QCoreApplication::translate(texts.context, texts.nameless).arg(seconds, QDir::toNativeSeparators(name));
}
