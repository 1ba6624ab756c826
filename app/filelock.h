#pragma once

// A lock file beside a file that several copies of the program (and Qt's own settings class, for the settings file)
// replace whole: while one copy holds it, the others wait a bounded time and then give up, telling who holds it.
// The lock is the file "<file>.lock", in the layout Qt's QLockFile writes (process id, program name, host name,
// one a line), so that a copy of the program and Qt's settings class exclude each other.

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <chrono>
#include <optional>

class FileLock
{
public:
    // Who holds a lock, as its file names them.
    struct Holder {
        qint64 pid = 0;
        QString program;
        QString host;
    };

    // Tries to take the lock `lockName` for at most `wait`; the lock is held until the object goes.
    FileLock(const QString &lockName, std::chrono::milliseconds wait);
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool Held() const { return held; }
    // Whether the lock was held by another copy for all of the wait (as opposed to a lock that cannot be made at
    // all: a folder that cannot be written, say).
    bool Busy() const { return !held && busy; }
    // The holder the lock names when it stayed busy; none when it names nobody.
    std::optional<Holder> BusyHolder() const { return holder; }
    // Why the lock could not be made when it was not busy, in the system's words.
    QString Reason() const { return reason; }
    QString FileName() const { return lock.fileName(); }

    // Whether this copy found another's lock and outlasted it (the writer finished or died meanwhile).
    bool OutlastedAnother() const { return foundMade.isValid(); }
    // Whether a file changed at `time` was written while the lock that this copy found and has outlasted was held:
    // after it was made, and before it turned stale.
    bool WhileFoundLockHeld(const QDateTime &time) const;

private:
    QLockFile lock;
    QDateTime foundMade;
    bool held = false;
    bool busy = false;
    std::optional<Holder> holder;
    QString reason;
};
