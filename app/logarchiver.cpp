#include "app/logarchiver.h"

#include "app/regularfile.h"
#include "app/trace.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <cstdio>

namespace
{

// A record: level (1), Julian day (4), msecs since midnight (4), text byte length (4), then the text.
constexpr qint64 recordHeaderSize = 13;
constexpr quint32 nullText = 0xFFFFFFFF;

constexpr QIODevice::OpenMode textMode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
// Writing must keep the records already there: a plain WriteOnly would truncate the file.
constexpr QIODevice::OpenMode binaryMode = QIODevice::ReadWrite | QIODevice::Unbuffered;

// Tells that a log's file cannot be opened, as the start tells what it cannot use: on standard error and in the
// trace. The log stays off and the program goes on.
void tellUnusable(const char *log, const QString &name, QString reason)
{
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    const QString text =
        QStringLiteral("The %1 log %2 cannot be opened and stays off. %3")
            .arg(QLatin1String(log), QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()), reason);
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    TRACE(text);
}

} // namespace

LogArchiver::LogArchiver()
{
    binaryStream.setVersion(QDataStream::Qt_3_3);
    binaryStream.setByteOrder(QDataStream::BigEndian);
}

LogArchiver::~LogArchiver()
{
    binaryStream.setDevice(nullptr);
    binaryFile.close();
    textStream.setDevice(nullptr);
    textFile.close();
}

void LogArchiver::Log(int, const QString &) {}

QString LogArchiver::LevelName(int level)
{
    switch (level) {
    case CRITICAL_ERROR:
        return QStringLiteral("CRITICAL_ERROR");
    case ERROR:
        return QStringLiteral("ERROR");
    case WARNING:
        return QStringLiteral("WARNING");
    case INFO:
        return QStringLiteral("INFO");
    case DEBUG_1:
        return QStringLiteral("DEBUG_1");
    case DEBUG_2:
        return QStringLiteral("DEBUG_2");
    case DEBUG_3:
        return QStringLiteral("DEBUG_3");
    case DEBUG_4:
        return QStringLiteral("DEBUG_4");
    default:
        return QString();
    }
}

void LogArchiver::SetScreen(bool on)
{
    screen = on;
}

void LogArchiver::SetTextFile(const QString &name)
{
    textStream.setDevice(nullptr);
    textFile.close();
    textName = name;
}

void LogArchiver::SetBinaryFile(const QString &name)
{
    binaryStream.setDevice(nullptr);
    binaryFile.close();
    binaryName = name;
}

// The logs' files are opened only as regular files, without waiting: a pipe under a log's name would otherwise hold
// the start until something read from it.
void LogArchiver::openTextForAppending()
{
    QString reason;
    if (regularfile::open(textFile, textName, textMode, &reason))
        textStream.setDevice(&textFile);
    else
        tellUnusable("text", textName, reason);
}

void LogArchiver::openBinaryForWriting(qint64 position)
{
    QString reason;
    if (regularfile::open(binaryFile, binaryName, binaryMode, &reason)) {
        binaryFile.seek(position);
        binaryStream.setDevice(&binaryFile);
    } else {
        tellUnusable("binary", binaryName, reason);
    }
}

bool LogArchiver::openBinaryForReading()
{
    return regularfile::open(binaryFile, binaryName, QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void LogArchiver::EnableText(bool on)
{
    textEnabled = on && !textName.isEmpty();
    if (textEnabled) {
        if (!textFile.isOpen())
            openTextForAppending();
    } else {
        textStream.setDevice(nullptr);
        textFile.close();
    }
}

void LogArchiver::EnableBinary(bool on)
{
    binaryEnabled = on && !binaryName.isEmpty();
    if (!binaryEnabled) {
        binaryStream.setDevice(nullptr);
        binaryFile.close();
        return;
    }
    if (binaryFile.isOpen())
        return;
    // A file that cannot be read (a missing one among them) is written from its start; one that can be neither read
    // nor written is told once, by the writing.
    qint64 position = 0;
    if (openBinaryForReading()) {
        binaryStream.setDevice(&binaryFile);
        position = FindWrap();
        binaryStream.setDevice(nullptr);
        binaryFile.close();
    }
    openBinaryForWriting(position);
}

void LogArchiver::RotateText()
{
    // Only a log that is switched on is rotated; rotating must not open a log the operator left off.
    if (!textFile.isOpen() || textFile.size() < qint64(textMaxSize))
        return;
    textStream.setDevice(nullptr);
    textFile.close();
    const QString archive = textName + QStringLiteral(".arch");
    if (QFile::exists(archive))
        QFile::remove(archive);
    QFile::rename(textName, archive);
    openTextForAppending();
}

void LogArchiver::WrapBinary()
{
    if (!binaryFile.isOpen() || binaryFile.pos() < qint64(binaryMaxSize))
        return;
    binaryStream.setDevice(nullptr);
    binaryFile.close();
    openBinaryForWriting(0);
}

// Decodes a record's fixed part from its recordHeaderSize bytes and checks that the whole record lies within the
// `remaining` bytes of the file from its start, so that a damaged or foreign file can neither make us read past its
// end nor allocate a huge text.
bool LogArchiver::decodeRecordHeader(const char *bytes, qint64 remaining, RecordHeader &header)
{
    if (remaining < recordHeaderSize)
        return false;
    const uchar *fixed = reinterpret_cast<const uchar *>(bytes);
    header.level = qint8(fixed[0]);
    header.julianDay = qFromBigEndian<quint32>(fixed + 1);
    header.msecs = qFromBigEndian<quint32>(fixed + 5);
    header.textBytes = qFromBigEndian<quint32>(fixed + 9);
    return header.textBytes == nullText ||
           (header.textBytes % 2 == 0 && qint64(header.textBytes) <= remaining - recordHeaderSize);
}

// Reads the fixed part of the record at the file's position; on failure the position is back at the record's start.
bool LogArchiver::readRecordHeader(RecordHeader &header)
{
    const qint64 start = binaryFile.pos();
    const qint64 remaining = binaryFile.size() - start;
    if (remaining < recordHeaderSize)
        return false;
    const QByteArray fixed = binaryFile.read(recordHeaderSize);
    if (fixed.size() != recordHeaderSize || !decodeRecordHeader(fixed.constData(), remaining, header)) {
        binaryFile.seek(start);
        return false;
    }
    return true;
}

bool LogArchiver::ReadRecord(qint8 &level, QDateTime &time, QString &text)
{
    const qint64 start = binaryFile.pos();
    RecordHeader header;
    if (!readRecordHeader(header))
        return false;
    // The text length is known to fit: let the stream read the string from its length field on.
    binaryFile.seek(start + recordHeaderSize - 4);
    QString value;
    binaryStream >> value;
    if (binaryStream.status() != QDataStream::Ok) {
        binaryStream.resetStatus();
        binaryFile.seek(start);
        return false;
    }
    level = header.level;
    time = QDateTime(QDate::fromJulianDay(header.julianDay), QTime::fromMSecsSinceStartOfDay(int(header.msecs)));
    text = value;
    return true;
}

qint64 LogArchiver::FindWrap()
{
    const bool wasOpen = binaryFile.isOpen() && binaryFile.isReadable();
    if (!wasOpen && !openBinaryForReading())
        return 0;
    const qint64 size = binaryFile.size();
    const qint64 keptPosition = binaryFile.pos();

    // The fixed parts are read from blocks of the file, not record by record from the unbuffered file: a few
    // system calls per record made a start with a large log take minutes.
    constexpr qint64 blockSize = 1 << 16;
    QByteArray block;
    qint64 blockStart = 0;
    // The fixed part of the record at `position`, when the whole record lies within the file.
    auto headerAt = [&](qint64 position, RecordHeader &header) {
        if (size - position < recordHeaderSize)
            return false;
        if (position < blockStart || position + recordHeaderSize > blockStart + block.size()) {
            if (!binaryFile.seek(position))
                return false;
            block = binaryFile.read(qMin(blockSize, size - position));
            blockStart = position;
            if (block.size() < recordHeaderSize)
                return false;
        }
        return decodeRecordHeader(block.constData() + (position - blockStart), size - position, header);
    };
    auto next = [](qint64 position, const RecordHeader &header) {
        return position + recordHeaderSize + (header.textBytes == nullText ? 0 : qint64(header.textBytes));
    };

    // Times compare as the stored (day, msecs) pairs, which is the wall-clock order the records were written in.
    auto later = [](const RecordHeader &a, const RecordHeader &b) {
        return a.julianDay > b.julianDay || (a.julianDay == b.julianDay && a.msecs > b.msecs);
    };
    // A record that does not fit into the rest of the file ends the scan; writing then resumes at its start,
    // so the damaged tail is the first thing overwritten. Writing wraps once it has reached binaryMaxSize, so no
    // record of this log starts beyond it: the scan ends at the first record that would, and what lies past it is
    // not read.
    qint64 wrap = size;
    RecordHeader previous;
    if (size == 0 || !headerAt(0, previous)) {
        wrap = 0;
    } else {
        qint64 position = next(0, previous);
        while (position < size) {
            RecordHeader current;
            if (position >= qint64(binaryMaxSize) || !headerAt(position, current) || later(previous, current)) {
                wrap = position;
                break;
            }
            previous = current;
            position = next(position, current);
        }
    }

    if (wasOpen)
        binaryFile.seek(keptPosition);
    else
        binaryFile.close();
    return wrap;
}

LogArchiver &logArchiver()
{
    static LogArchiver instance;
    return instance;
}
