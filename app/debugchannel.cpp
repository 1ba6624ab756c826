#include "app/debugchannel.h"

#include "app/settings.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>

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

// Opens the debug log `name` for appending, after removing the file when `fresh`; returns the process id of the
// running copy of the program that holds it, which it is left to, or 0. Where no lock can be made at all (a folder
// not writable), the file is tried as it is.
qint64 openLogFile(const QString &name, bool fresh)
{
    logFile.close();
    logLock.reset();
    logFileName = name;
    auto lock = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
    // The lock of a copy that ended without removing it (a crash) is taken over; a running copy keeps its own.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        logLock = std::move(lock);
    } else if (lock->error() == QLockFile::LockFailedError) {
        qint64 holder = 0;
        QString host;
        QString application;
        lock->getLockInfo(&holder, &host, &application);
        return holder > 0 ? holder : -1;
    }
    if (fresh)
        QFile::remove(name);
    logFile.setFileName(name);
    logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    return 0;
}

void appendToLogFile(const QByteArray &bytes)
{
    const QString name = debugLogFileName();
    if (name != logFileName)
        openLogFile(name, false);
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

qint64 startDebugLog()
{
    QMutexLocker locker(&debugLinesMutex);
    return openLogFile(debugLogFileName(), true);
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
