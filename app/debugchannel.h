#pragma once

// The process-wide debug channel: every debug, warning and fatal message becomes one timestamped line in
// the in-memory list, on standard output and appended to the debug log file "<log path>log.txt". The file is
// opened at the first line and again only when the log path changes; each line reaches it at once, so a crash
// leaves it complete up to its last line. A log file that another running copy of the program writes to is left to
// that copy.

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The newest lines in arrival order, without line ends: what "Save Log" saves. Hold debugLinesMutex while
// reading it.
extern QStringList debugLines;
extern QMutex debugLinesMutex;

// The list keeps at most this many lines (hours of viewfinder tracing would otherwise fill the memory). When it
// is full the oldest tenth is dropped at once, so keeping it bounded costs no more per line than appending.
constexpr qsizetype defaultDebugLineLimit = 100000;
// Changes the most lines kept (tests use a small limit); the list is trimmed at the next line.
void setDebugLineLimit(qsizetype lines);

// The handler main installs right after creating the application.
void MessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

// The debug log file name for the current log path setting.
QString debugLogFileName();

// Starts this session's debug log: the previous session's file is removed and the lines go to a new one, held by
// this copy of the program (a lock file beside it) until it ends. A log held by another running copy is left
// alone: this copy's lines then reach the list and standard output only, and the holder's process id is returned
// (-1 when it cannot be told); 0 when the log is this copy's.
qint64 startDebugLog();
