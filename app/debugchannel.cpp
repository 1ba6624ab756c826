#include "app/debugchannel.h"

#include "app/filelock.h"
#include "app/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
std::unique_ptr<FileLock> logLock;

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
// and the log goes without a lock, but for a lock this account may not read, which may be another account's running
// copy's. Nothing opened for the lock can hold the start up.
bool takeLogLock(const QString &name, DebugLogStart *start)
{
    const QString lockName = name + QStringLiteral(".lock");
    FileLock::Patience patience;
    patience.otherComputer = std::chrono::milliseconds(lockTakeOverMs);
    patience.nameless = std::chrono::milliseconds(lockTakeOverMs);
    auto lock = std::make_unique<FileLock>(lockName, patience);
    const FileLock::Found found = lock->FoundInPlace();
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
                          .arg(nativePath(name))
                          .arg(start->holder);
        return false;
    }
    if (lock->Busy()) {
        start->holder = -1;
        start->note =
            QStringLiteral("The debug log's lock %1 is %2, made less than %3 s ago: this copy leaves the log alone.")
                .arg(nativePath(lockName), leftOver(*lock))
                .arg(lockTakeOverMs / 1000);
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
    if (!takeLogLock(name, start))
        return;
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
