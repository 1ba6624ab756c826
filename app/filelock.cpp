#include "app/filelock.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <cerrno>

FileLock::FileLock(const QString &lockName, std::chrono::milliseconds wait) : lock(lockName)
{
    const QFileInfo earlier(lockName);
    if (earlier.exists())
        foundMade = earlier.lastModified();
    // QLockFile's own wait sleeps ever longer between its tries, from a tenth of a second on: a write would wait
    // that long after the other copy's write ended. Here it looks again every few milliseconds. QLockFile tells only
    // that its file could not be made; the system's reason is errno right after.
    const QDeadlineTimer deadline(wait);
    errno = 0;
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            break;
        QThread::msleep(5);
        errno = 0;
    }
    if (lock.error() == QLockFile::NoError) {
        held = true;
        return;
    }
    const int error = errno;
    if (lock.error() == QLockFile::LockFailedError) {
        busy = true;
        Holder named;
        if (lock.getLockInfo(&named.pid, &named.host, &named.program))
            holder = named;
    } else {
        reason = error != 0 ? qt_error_string(error) : lockName;
    }
}

bool FileLock::WhileFoundLockHeld(const QDateTime &time) const
{
    return foundMade.isValid() && time >= foundMade && time <= foundMade.addMSecs(lock.staleLockTime());
}
