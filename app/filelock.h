#pragma once

// A lock file beside a file that several copies of the program (and Qt's own settings class, for the settings file)
// replace whole: while one copy holds it, the others wait a bounded time and then give up, telling who holds it.
// The lock is the file "<file>.lock", in the layout Qt's QLockFile writes (process id, program name, host name,
// machine id, boot id, one a line), held with the system's file lock as QLockFile holds it, so that a copy of the
// program and Qt's settings class exclude each other.
//
// Unlike QLockFile, nothing here can hold the program up or cost it more than a glance: what stands in the lock's
// place is opened without waiting, only as a regular file and never through a link, and only its first bytes are
// read. A lock that no running program holds is taken over: at once when it names a program of this computer that
// has ended, and once it is old enough when it names none (a copy killed between making its lock and writing its
// name leaves an empty one) or one on another computer. What cannot be taken over (a pipe or a device, a folder
// holding files, a left-over that cannot be removed) is told, with the name of what to remove.

#include <QString>

#include <chrono>
#include <optional>

class FileLock
{
public:
    // The words a lock that could not be had is told in, for one kind of shared file: each a whole sentence in the
    // translation context `context`. cannotLock: %1 why; heldBy: %1 the program, %2 its process id, %3 its computer,
    // %4 the seconds waited; nameless: %1 the seconds waited, %2 the lock file.
    struct FailureTexts {
        const char *context;
        const char *cannotLock;
        const char *heldBy;
        const char *nameless;
    };

    // Who holds a lock, as its file names them.
    struct Holder {
        qint64 pid = 0;
        QString program;
        QString host;
    };

    // How long a copy tries for the lock, and when it takes over a lock that no running program of this computer is
    // known to hold. The ages are those of the lock's time, either way from now (a clock set back gives a lock from
    // the future).
    struct Patience {
        // How long to try; at least one try is made.
        std::chrono::milliseconds wait{0};
        // A lock naming a program on another computer, which cannot be asked whether it runs (nor can a lock this
        // account may not read): taken over once this old. Qt's settings class waits as long.
        std::chrono::milliseconds otherComputer{30000};
        // A lock naming no program (empty, cut short, garbage, a link or an empty folder in its place): taken over
        // once this old. A younger one may be the lock another copy is making this instant.
        std::chrono::milliseconds nameless{2000};
    };

    // What stood in the lock's place when this copy last looked, before it took the lock or when it gave up.
    enum class Found {
        // Nothing: the lock was free.
        Nothing,
        // A program of this computer that runs.
        RunningHolder,
        // A program of this computer that has ended (or ran before the computer was last started).
        EndedHolder,
        // A program on another computer.
        OtherComputer,
        // A lock file that names no program.
        Nameless,
        // A lock file this account may not read: perhaps another account's running copy's. Never taken over.
        Unreadable,
        // A link, which is never followed.
        Link,
        // A folder.
        Folder,
        // A pipe, a device or a socket: never opened, never removed.
        NotAFile,
    };

    // Tries to take the lock `lockName` for at most `wait`, taking over a lock naming no program once it is older
    // than a couple of seconds and one naming another computer after Qt's stale time; the lock is held until the
    // object goes.
    FileLock(const QString &lockName, std::chrono::milliseconds wait);
    FileLock(const QString &lockName, const Patience &patience);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool Held() const { return fd >= 0; }
    // Whether the lock stayed with another holder for all of the wait: a running program, one on another computer,
    // or a lock too new to be taken over (as opposed to one that cannot be made or taken over at all).
    bool Busy() const { return busy; }
    // The holder the lock names when it stayed busy with a program that runs or may run; none when it names nobody.
    std::optional<Holder> BusyHolder() const;
    // Whether something in the lock's place can never be taken over by the program: Reason() names it, to be removed.
    bool InTheWay() const { return inTheWay; }
    // Why the lock could not be made when it was not busy: the system's words, or what stands in its way and is to
    // be removed.
    QString Reason() const { return reason; }
    QString FileName() const { return name; }
    // Empty while the lock is held; else why it is not, in `texts`.
    QString Failure(const FailureTexts &texts) const;

    // What this copy found in the lock's place, and whom it named (for a running or ended holder, or one on another
    // computer).
    Found FoundInPlace() const { return found; }
    std::optional<Holder> FoundHolder() const { return foundHolder; }
    // Whether this copy removed what it found to take the lock.
    bool TookOver() const { return tookOver; }
    // Whether a lock found in the lock's place bore a time ahead of this computer's clock (beyond a moment): the
    // clock of this computer or of the one that made it is wrong.
    bool FoundTimeAhead() const { return timeAhead; }

private:
    QString name;
    std::chrono::milliseconds wait{0};
    // The lock file this copy made and holds with the system's lock; removed on release only while it is still the
    // one in the lock's place.
    int fd = -1;
    bool busy = false;
    bool inTheWay = false;
    bool tookOver = false;
    bool timeAhead = false;
    Found found = Found::Nothing;
    std::optional<Holder> foundHolder;
    QString reason;

    friend class FileLockAttempt;
};
