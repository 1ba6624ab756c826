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

// What the start of this session's debug log found.
struct DebugLogStart {
    // The process id of the running copy of the program on this computer that holds the log, which is left to it;
    // -1 for a lock that names no such copy but is too new to be taken over (another copy may be making it just
    // now), the log then also left alone; 0 when the log is this copy's.
    qint64 holder = 0;
    // What the start has to tell about the log: who holds it, which left-over lock was taken over, or why the log
    // goes without a lock; empty when there is nothing to tell.
    QString note;
};

// Starts this session's debug log: the previous session's file is removed and the lines go to a new one, held by
// this copy of the program (a lock file beside it) until it ends. A log held by another running copy on this
// computer is left alone: this copy's lines then reach the list and standard output only. A lock that names no
// such copy (left by a copy that crashed, cut short by a power failure, empty or unreadable, naming another
// computer, a link or an empty folder in its place) is taken over once it is older than a few seconds, so the log
// goes on after any end of the previous session. Where no lock can be made at all (a folder not writable, a folder
// with files, a pipe or a device in the lock's place), the log is written without one. Nothing in the lock's place
// can hold the start up.
DebugLogStart startDebugLog();
