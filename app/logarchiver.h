#pragma once

// The levelled message log. Its files are opened as the command line asks (a text log held open for
// appending, a circular binary log held open at its wrap point), but Log() records nothing in this build:
// the report points throughout the program call it all the same.
//
// A log's file is only ever a regular file (or a link to one), made where nothing is: a pipe, a device, a folder or a
// link to nothing under its name is refused at once, so that nothing the command line names can hold the start up.
// A file that cannot be opened leaves its log off, and is told once, on standard error and in the trace.

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTextStream>

enum LogLevel {
    CRITICAL_ERROR = 0,
    ERROR = 1,
    WARNING = 2,
    INFO = 3,
    DEBUG_1 = 100,
    DEBUG_2 = 101,
    DEBUG_3 = 102,
    DEBUG_4 = 103
};

class LogArchiver
{
public:
    LogArchiver();
    ~LogArchiver();
    LogArchiver(const LogArchiver &) = delete;
    LogArchiver &operator=(const LogArchiver &) = delete;

    // Discards the message.
    void Log(int level, const QString &text);

    void SetScreen(bool on);
    void SetTextFile(const QString &name);
    void SetBinaryFile(const QString &name);
    // Switch a log on (its file is created when missing, never truncated) or off (its file is closed).
    // A log without a file name stays off, and so does one whose file cannot be opened (told).
    void EnableText(bool on);
    void EnableBinary(bool on);
    // Moves a full text log to "<name>.arch" and starts a new empty one.
    void RotateText();
    // Moves the writing position of a full binary log back to its start, keeping the records.
    void WrapBinary();
    // Reads the next record of the binary log. False (out-arguments untouched) when no whole record is left.
    bool ReadRecord(qint8 &level, QDateTime &time, QString &text);
    // The byte position at which writing resumes: the first record older than its predecessor, which in a
    // file kept circular is the oldest one; the file size when the times rise throughout.
    qint64 FindWrap();

    static QString LevelName(int level);

    bool GetScreen() const { return screen; }
    bool IsTextOpen() const { return textFile.isOpen(); }
    bool IsBinaryOpen() const { return binaryFile.isOpen(); }
    qint64 BinaryPosition() const { return binaryFile.pos(); }

    // Written directly by the start-up from the command line.
    quint8 threshold = 255;
    quint32 textMaxSize = 10000;
    quint32 binaryMaxSize = 10000;

private:
    struct RecordHeader {
        qint8 level = 0;
        quint32 julianDay = 0;
        quint32 msecs = 0;
        quint32 textBytes = 0;
    };
    static bool decodeRecordHeader(const char *bytes, qint64 remaining, RecordHeader &header);
    bool readRecordHeader(RecordHeader &header);
    void openTextForAppending();
    void openBinaryForWriting(qint64 position);
    bool openBinaryForReading();

    // The files' names: a QFile opened from the descriptor of a file checked to be regular no longer knows its name.
    QString textName;
    QString binaryName;
    QFile textFile;
    QFile binaryFile;
    QTextStream textStream;
    QDataStream binaryStream;
    bool textEnabled = false;
    bool binaryEnabled = false;
    bool screen = false;
};

// The process-wide level log.
LogArchiver &logArchiver();
