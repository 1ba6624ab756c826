#include "app/debugchannel.h"

#include "app/settings.h"

#include <QDateTime>
#include <QFile>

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
        debugLines.append(line);

        const QByteArray bytes = line.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);

        QFile file(debugLogFileName());
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            file.write(bytes);
            file.write("\r\n", 2);
            file.close();
        }
    }
    insideHandler = false;
    if (type == QtFatalMsg)
        std::abort();
}
