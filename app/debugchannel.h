#pragma once

// The process-wide debug channel: every debug, warning and fatal message becomes one timestamped line in
// the in-memory list, on standard output and appended to the debug log file "<log path>log.txt". The file is
// opened at the first line and again only when the log path changes, a part is full (below) or the file was removed
// meanwhile; each line reaches it at once, so a crash leaves it complete up to its last line. A log file that another
// running copy of the program writes to is left to that copy.
//
// Nothing the channel opens can hold a line up: the log is only ever a regular file, never opened through a link (a
// pipe, a device or a link in its place is refused), and it is opened on a thread of its own while the lines go on;
// those that come meanwhile wait for it in memory and reach it in their order, as soon as it is open. A log that
// cannot be opened, or whose writing fails (a full medium), is told once, as a warning line, on standard error and to
// the problem handler: the lines still reach the list and standard output. The file holds whole lines only: a line
// that could be written only in part is cut off again (or, where the file cannot be cut, ended before the next line),
// and once writing works again a line in the file says how many lines are missing there and since when. A log removed
// while it is written is noticed within a second: a new one begins, with a line that says since when lines went into
// the removed file.
//
// The log on disk is bounded: once log.txt would pass defaultDebugLogPartLimit bytes (10 MiB), it becomes
// "log.txt.1" beside it, replacing the part before, and a new log.txt begins; so the log takes at most twice the
// limit, the newest lines. Only the program's own earlier part, a regular file, is replaced: where anything else
// stands at log.txt.1, or the renaming fails, the full part stays whole and is written no further (told as above), so
// that the bound holds without cutting or replacing what the program did not write. The start of a session removes
// both parts, where they are regular files.

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The newest lines in arrival order, without line ends: what "Save Log" saves. Hold debugLinesMutex while
// reading it.
extern QStringList debugLines;
extern QMutex debugLinesMutex;

// The list keeps at most this many lines (hours of viewfinder tracing would otherwise fill the memory). When it
// is full the oldest tenth is dropped at once, so keeping it bounded costs no more per line than appending.
constexpr qsizetype defaultDebugLineLimit = 100000;
// Changes the most lines kept (tests use a small limit); the list is trimmed at the next line.
void setDebugLineLimit(qsizetype lines);

// The most bytes log.txt holds before it becomes the previous part, "log.txt.1"; a single longer line is a part of
// its own.
constexpr qint64 defaultDebugLogPartLimit = 10 * 1024 * 1024;
// Changes the size of a part (tests use a small one); it applies from the next line on.
void setDebugLogPartLimit(qint64 bytes);

// Hands the operator's side what the channel tells about the log file: that it cannot be opened, that writing it
// failed (once until a write works again) or stopped at a full part, and what the start found. Called from the thread
// that logged (or that opened the log), outside the channel's lock; it must not wait for the operator. What was told
// before a handler was installed is handed to it at once. An empty handler takes it away again. Once this returns, no
// call of the handler it replaced runs or comes: what the old handler refers to may go.
void setDebugLogProblemHandler(std::function<void(const QString &text)> handler);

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

// Starts this session's debug log: the previous session's file and its previous part are removed (only where they
// are regular files: a pipe or a link in their place is not the program's) and the lines go to a new one, held by
// this copy of the program (a lock file beside it) until it ends. A log held by another running copy on this computer
// is left alone: this copy's lines then reach the list and standard output only. A lock that names no such copy
// (left by a copy that crashed, cut short by a power failure, empty or unreadable, naming another computer, a link or
// an empty folder in its place) is taken over once it is older than a few seconds, so the log goes on after any end
// of the previous session. Where no lock can be made at all (a folder not writable, a folder with files, a pipe or a
// device in the lock's place), the log is written without one, after the previous session's lines, which another
// copy may be writing. Nothing in the lock's place can hold the start up. What keeps the log from being this copy's
// own and new (no lock, a previous log that cannot be removed) is told to the problem handler and on standard error,
// besides the note.
DebugLogStart startDebugLog();
