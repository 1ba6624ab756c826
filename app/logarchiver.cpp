#include "app/logarchiver.h"

namespace
{

// A record: level (1), Julian day (4), msecs since midnight (4), text byte length (4), then the text.
constexpr qint64 recordHeaderSize = 13;
constexpr quint32 nullText = 0xFFFFFFFF;

constexpr QIODevice::OpenMode textMode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
// Writing must keep the records already there: a plain WriteOnly would truncate the file.
constexpr QIODevice::OpenMode binaryMode = QIODevice::ReadWrite | QIODevice::Unbuffered;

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
    textFile.setFileName(name);
}

void LogArchiver::SetBinaryFile(const QString &name)
{
    binaryStream.setDevice(nullptr);
    binaryFile.close();
    binaryFile.setFileName(name);
}

void LogArchiver::openTextForAppending()
{
    if (textFile.open(textMode))
        textStream.setDevice(&textFile);
}

void LogArchiver::openBinaryForWriting(qint64 position)
{
    if (binaryFile.open(binaryMode)) {
        binaryFile.seek(position);
        binaryStream.setDevice(&binaryFile);
    }
}

void LogArchiver::EnableText(bool on)
{
    textEnabled = on && !textFile.fileName().isEmpty();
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
    binaryEnabled = on && !binaryFile.fileName().isEmpty();
    if (!binaryEnabled) {
        binaryStream.setDevice(nullptr);
        binaryFile.close();
        return;
    }
    if (binaryFile.isOpen())
        return;
    qint64 position = 0;
    if (binaryFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        binaryStream.setDevice(&binaryFile);
        position = FindWrap();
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
    const QString archive = textFile.fileName() + QStringLiteral(".arch");
    if (QFile::exists(archive))
        QFile::remove(archive);
    QFile::rename(textFile.fileName(), archive);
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

// Reads a record's fixed part and checks that the whole record lies within the file, so that a damaged or
// foreign file can neither make us read past its end nor allocate a huge text. On failure the position is
// back at the record's start.
bool LogArchiver::readRecordHeader(RecordHeader &header)
{
    const qint64 start = binaryFile.pos();
    const qint64 remaining = binaryFile.size() - start;
    if (remaining < recordHeaderSize)
        return false;
    binaryStream >> header.level >> header.julianDay >> header.msecs >> header.textBytes;
    const bool fits = header.textBytes == nullText ||
                      (header.textBytes % 2 == 0 && qint64(header.textBytes) <= remaining - recordHeaderSize);
    if (binaryStream.status() != QDataStream::Ok || !fits) {
        binaryStream.resetStatus();
        binaryFile.seek(start);
        return false;
    }
    return true;
}

bool LogArchiver::skipRecord(RecordHeader &header)
{
    if (!readRecordHeader(header))
        return false;
    if (header.textBytes != nullText)
        binaryFile.seek(binaryFile.pos() + header.textBytes);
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
    if (!binaryFile.exists() || binaryFile.size() == 0)
        return 0;
    const bool wasOpen = binaryFile.isOpen() && binaryFile.isReadable();
    if (!wasOpen && !binaryFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    binaryStream.setDevice(&binaryFile);
    const qint64 keptPosition = binaryFile.pos();
    binaryFile.seek(0);

    // Times compare as the stored (day, msecs) pairs, which is the wall-clock order the records were written in.
    auto later = [](const RecordHeader &a, const RecordHeader &b) {
        return a.julianDay > b.julianDay || (a.julianDay == b.julianDay && a.msecs > b.msecs);
    };
    // A record that does not fit into the rest of the file ends the scan; writing then resumes at its start,
    // so the damaged tail is the first thing overwritten.
    qint64 wrap = binaryFile.size();
    RecordHeader previous;
    if (!skipRecord(previous)) {
        wrap = 0;
    } else {
        while (!binaryFile.atEnd()) {
            const qint64 position = binaryFile.pos();
            RecordHeader current;
            if (!skipRecord(current) || later(previous, current)) {
                wrap = position;
                break;
            }
            previous = current;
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
