#include "app/debugchannel.h"

#include "app/settings.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

QStringList debugLines;
QMutex debugLinesMutex;

QString debugLogFileName()
{
    return QStringLiteral("%1log.txt").arg(settings().GetLogPath());
}

namespace {
// A message raised while the handler runs (by the settings store, say) must not lock the mutex again.
thread_local bool insideHandler = false;

// Guarded by debugLinesMutex, like the list.
qsizetype lineLimit = defaultDebugLineLimit;
QFile logFile;
// The name last opened or tried: a folder that cannot be written to is not tried again for every line.
QString logFileName;

void keepLine(const QString &line)
{
    if (debugLines.size() >= lineLimit) {
        const qsizetype drop = debugLines.size() - lineLimit + std::max<qsizetype>(1, lineLimit / 10);
        debugLines.remove(0, std::min(drop, debugLines.size()));
    }
    debugLines.append(line);
}

void appendToLogFile(const QByteArray &bytes)
{
    const QString name = debugLogFileName();
    if (name != logFileName) {
        logFile.close();
        logFile.setFileName(name);
        logFileName = name;
        logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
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
        const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")) +
                             prefixFor(type) + msg;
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
