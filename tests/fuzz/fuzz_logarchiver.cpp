// The level log's files as it finds them when switched on: the input is an existing binary log, in which the
// writing position is searched, and an existing text log, which is opened for appending and rotated. The wrap
// point must lie within the file and be where writing resumes, and reading the records from it must end.

#include "fuzzsupport.h"

#include "app/logarchiver.h"

#include <QFile>

namespace
{

// Every record takes at least its fixed part; reading that many records past the file's size has not ended.
constexpr qint64 smallestRecord = 13;

void checkBinary(const QByteArray &input)
{
    const QString path = fuzz::writeScratchFile(QStringLiteral("binary.log"), input);
    LogArchiver log;
    log.SetBinaryFile(path);
    const qint64 wrap = log.FindWrap();
    FUZZ_CHECK(wrap >= 0 && wrap <= input.size());

    log.EnableBinary(true);
    FUZZ_CHECK(log.IsBinaryOpen());
    FUZZ_CHECK(log.BinaryPosition() == wrap);
    FUZZ_CHECK(log.FindWrap() == wrap);
    FUZZ_CHECK(log.BinaryPosition() == wrap);

    qint8 level = 0;
    QDateTime time;
    QString text;
    qint64 records = 0;
    while (log.ReadRecord(level, time, text)) {
        ++records;
        FUZZ_CHECK(records <= input.size() / smallestRecord);
        FUZZ_CHECK(log.BinaryPosition() <= input.size());
    }
    log.EnableBinary(false);
    FUZZ_CHECK(!log.IsBinaryOpen());

    // Switching the log on and off must leave the records as they were.
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == input);
}

void checkText(const QByteArray &input)
{
    const QString path = fuzz::writeScratchFile(QStringLiteral("text.log"), input);
    LogArchiver log;
    log.SetTextFile(path);
    log.textMaxSize = quint32(input.size() / 2);
    log.EnableText(true);
    FUZZ_CHECK(log.IsTextOpen());
    log.RotateText();
    FUZZ_CHECK(log.IsTextOpen());
    log.EnableText(false);
    QFile archive(path + QStringLiteral(".arch"));
    if (archive.exists()) {
        FUZZ_CHECK(archive.open(QIODevice::ReadOnly) && archive.readAll() == input);
        archive.close();
        archive.remove();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    checkBinary(input);
    checkText(input);
    return 0;
}
