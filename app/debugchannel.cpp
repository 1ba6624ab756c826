#include "app/debugchannel.h"

#include "app/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

QStringList debugLines;
QMutex debugLinesMutex;

QString debugLogFileName()
{
    return QStringLiteral("%1log.txt").arg(settings().GetLogPath());
}

namespace
{
// A message raised while the handler runs (by the settings store, say) must not lock the mutex again.
thread_local bool insideHandler = false;

// Guarded by debugLinesMutex, like the list.
qsizetype lineLimit = defaultDebugLineLimit;
QFile logFile;
// The name last opened or tried: a folder that cannot be written to is not tried again for every line.
QString logFileName;
// The lock beside the log this copy writes to, so that another copy started in the same folder leaves it alone.
std::unique_ptr<QLockFile> logLock;

void keepLine(const QString &line)
{
    if (debugLines.size() >= lineLimit) {
        const qsizetype drop = debugLines.size() - lineLimit + std::max<qsizetype>(1, lineLimit / 10);
        debugLines.remove(0, std::min(drop, debugLines.size()));
    }
    debugLines.append(line);
}

// How old a lock that names no running copy on this computer must be before it is taken over: another copy may be
// writing it this instant (its process id follows its creation), and one on another computer starting now.
constexpr qint64 lockTakeOverMs = 10000;

QString nativePath(const QString &name)
{
    return QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
}

// Tries to take over the lock `lock` could not get, which no running copy on this computer holds: a holder that
// cannot be read, one on `host`, or a folder in the lock's place. True when the lock is this copy's; false, with
// *note saying so, when it is left (too new, or it cannot be removed) or, for a folder that holds files, when
// *unlocked is set: the log then goes without a lock.
bool takeOverLock(QLockFile &lock, const QString &lockName, const QString &host, QString *note, bool *unlocked)
{
    const QFileInfo info(lockName);
    const QString holder = info.isDir()     ? QStringLiteral("a folder")
                           : host.isEmpty() ? QStringLiteral("no holder that can be read")
                                            : QStringLiteral("the computer \"%1\"").arg(host);
    if (std::abs(info.lastModified().msecsTo(QDateTime::currentDateTime())) < lockTakeOverMs) {
        *note =
            QStringLiteral("The debug log's lock %1 is %2, made less than %3 s ago: this copy leaves the log alone.")
                .arg(nativePath(lockName), holder)
                .arg(lockTakeOverMs / 1000);
        return false;
    }
    if (info.isDir() && !info.isSymLink()) {
        // Only an empty folder goes: one holding files is nobody's lock but may be somebody's data.
        if (!QDir().rmdir(lockName)) {
            *unlocked = true;
            *note = QStringLiteral("The debug log's lock %1 is a folder holding files: this copy writes the log "
                                   "without a lock.")
                        .arg(nativePath(lockName));
            return false;
        }
    } else if (!lock.removeStaleLockFile()) {
        // A copy that is running holds the lock file open and locked: it is never removed under it.
        *note = QStringLiteral("The debug log's lock %1 (%2) could not be removed: this copy leaves the log alone.")
                    .arg(nativePath(lockName), holder);
        return false;
    }
    if (!lock.tryLock(0)) {
        *note = QStringLiteral("The debug log's lock %1 was taken by another copy just now: this copy leaves the log "
                               "alone.")
                    .arg(nativePath(lockName));
        return false;
    }
    *note = QStringLiteral("The debug log's lock %1 (%2) named no running copy of the program on this computer: taken "
                           "over.")
                .arg(nativePath(lockName), holder);
    return true;
}

// Opens the debug log `name` for appending, after removing the file when `fresh`; *start says whether it is this
// copy's and what there is to tell. Where no lock can be made at all (a folder not writable), the file is tried as
// it is.
void openLogFile(const QString &name, bool fresh, DebugLogStart *start)
{
    logFile.close();
    logLock.reset();
    logFileName = name;
    const QString lockName = name + QStringLiteral(".lock");
    auto lock = std::make_unique<QLockFile>(lockName);
    // A running copy keeps its lock however long it runs: age alone makes no lock stale. The lock of a copy on this
    // computer that ended without removing it (a crash) is taken over by tryLock at once.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        logLock = std::move(lock);
    } else if (lock->error() == QLockFile::LockFailedError) {
        qint64 holder = 0;
        QString host;
        QString application;
        const bool told = lock->getLockInfo(&holder, &host, &application);
        if (told && (host.isEmpty() || host == QSysInfo::machineHostName())) {
            start->holder = holder;
            start->note = QStringLiteral("The debug log %1 is in use by another running copy of the program "
                                         "(process %2): this copy leaves it alone.")
                              .arg(nativePath(name))
                              .arg(holder);
            return;
        }
        bool unlocked = false;
        if (takeOverLock(*lock, lockName, told ? host : QString(), &start->note, &unlocked)) {
            logLock = std::move(lock);
        } else if (!unlocked) {
            start->holder = -1;
            return;
        }
    }
    if (fresh)
        QFile::remove(name);
    logFile.setFileName(name);
    logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

void appendToLogFile(const QByteArray &bytes)
{
    const QString name = debugLogFileName();
    if (name != logFileName) {
        DebugLogStart ignored;
        openLogFile(name, false, &ignored);
    }
    if (logFile.isOpen())
        logFile.write(bytes + "\r\n");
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
    QMutexLocker locker(&debugLinesMutex);
    DebugLogStart start;
    openLogFile(debugLogFileName(), true, &start);
    return start;
}

void setDebugLineLimit(qsizetype lines)
{
    QMutexLocker locker(&debugLinesMutex);
    lineLimit = std::max<qsizetype>(1, lines);
}

void MessageHandler(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (insideHandler) {
        // Only reachable from inside the handler itself: print, never recurse into the list or the file.
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        return;
    }
    insideHandler = true;
    {
        QMutexLocker locker(&debugLinesMutex);
        const QString line =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")) + prefixFor(type) + msg;
        keepLine(line);

        const QByteArray bytes = line.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);

        appendToLogFile(bytes);
    }
    insideHandler = false;
    if (type == QtFatalMsg)
        std::abort();
}
