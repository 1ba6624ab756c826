/*
 * Tests LogArchiver against real files in a temporary folder: its defaults, opening and refusing
 * log files, finding the wrap point of a binary log, reading records back, and rotating or
 * wrapping at the size limit. Binary content is assembled byte by byte with record() and
 * headerOnly(), so the expected format does not come from the class under test. File names are set
 * before a log is enabled, because enabling opens the file and, for the binary log, also places
 * the position. Tests that look at the trace share the process-wide debugLines, so they read it
 * under debugLinesMutex and compare it with an earlier count.
 */
#include "app/debugchannel.h"
#include "app/logarchiver.h"
#include "tests/support/files.h"
#include "tests/support/specialfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include <cerrno>

using fixtures::readFile;
using fixtures::writeFile;

namespace
{

// Appends the value with its most significant byte first, whatever the byte order of the machine:
// 2461000 becomes 00 25 8D 48.
void putUInt32(QByteArray &bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// One binary log record, built by hand: level, Julian day, msecs, text byte length, UTF-16BE text.
QByteArray record(qint8 level, quint32 day, quint32 msecs, const QString &text)
{
    QByteArray bytes;
    bytes.append(char(level));
    putUInt32(bytes, day);
    putUInt32(bytes, msecs);
    // A null text is marked by a length of all ones and has no text bytes, so it stays distinct
    // from an empty text, whose length is 0. Both records are 13 bytes long.
    if (text.isNull()) {
        putUInt32(bytes, 0xFFFFFFFF);
        return bytes;
    }
    // The length counts bytes, not characters: "first" has 5 UTF-16 units and announces 10, which
    // makes the whole record 13 + 10 = 23 bytes.
    putUInt32(bytes, quint32(text.size() * 2));
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

// A record's fixed part announcing a text of the given byte length, without the text.
QByteArray headerOnly(quint32 day, quint32 msecs, quint32 textBytes)
{
    // The level is one that has a name, so only the announced length can make such a record
    // unreadable.
    QByteArray bytes(1, char(2));
    putUInt32(bytes, day);
    putUInt32(bytes, msecs);
    putUInt32(bytes, textBytes);
    return bytes;
}

const quint32 day = 2461000; // a Julian day in 2026

} // namespace

// QTest runs init() before each test function and again before each data row, so no file made by
// one row is seen by the next.
class LogArchiverTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can put a new folder in its place; the replaced QTemporaryDir
    // removes its folder and the files in it when it is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }

private slots:
    // Installed once, before the first test, and for the whole process: later messages go through
    // MessageHandler, and the test of unusable files looks for them in debugLines.
    void initTestCase() { qInstallMessageHandler(MessageHandler); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // A failure here keeps the test function from running at all, so the tests can use path()
        // without checking the folder again.
        QVERIFY(m_dir->isValid());
    }

    // Names exist in two separate ranges, 0 to 3 and 100 to 103. A level outside them, such as 4
    // or 255, has to give a null string; an empty but non-null one would fail isNull().
    void levelNames()
    {
        QCOMPARE(LogArchiver::LevelName(0), QStringLiteral("CRITICAL_ERROR"));
        QCOMPARE(LogArchiver::LevelName(1), QStringLiteral("ERROR"));
        QCOMPARE(LogArchiver::LevelName(2), QStringLiteral("WARNING"));
        QCOMPARE(LogArchiver::LevelName(3), QStringLiteral("INFO"));
        QCOMPARE(LogArchiver::LevelName(100), QStringLiteral("DEBUG_1"));
        QCOMPARE(LogArchiver::LevelName(103), QStringLiteral("DEBUG_4"));
        QVERIFY(LogArchiver::LevelName(4).isNull());
        QVERIFY(LogArchiver::LevelName(255).isNull());
    }

    void constructionLeavesEverythingOff()
    {
        LogArchiver log;
        QCOMPARE(int(log.threshold), 255);
        QCOMPARE(log.textMaxSize, 10000u);
        QCOMPARE(log.binaryMaxSize, 10000u);
        QVERIFY(!log.GetScreen());
        QVERIFY(!log.IsTextOpen());
        QVERIFY(!log.IsBinaryOpen());
    }

    // Log() is called with the screen and both files on and must still leave the bytes of both
    // files and the number of trace lines as they were.
    void logChangesNothing()
    {
        QVERIFY(writeFile(path("text.log"), "abc"));
        QVERIFY(writeFile(path("binary.log"), record(3, day, 1000, QStringLiteral("kept"))));
        LogArchiver log;
        log.SetScreen(true);
        log.SetTextFile(path("text.log"));
        log.EnableText(true);
        log.SetBinaryFile(path("binary.log"));
        log.EnableBinary(true);
        const QFileInfo text(path("text.log"));
        const QFileInfo binary(path("binary.log"));
        const QByteArray binaryBefore = readFile(path("binary.log"));
        int linesBefore;
        {
            // The lock ends with this block. Held across the calls of Log() below, it would block
            // a message handler that takes the same mutex.
            QMutexLocker locker(&debugLinesMutex);
            linesBefore = int(debugLines.size());
        }

        // The threshold is left at its default of 255, so the levels tried run from the lowest up
        // to the threshold itself.
        for (int level : {0, 7, 101, 255})
            log.Log(level, QStringLiteral("message at level %1").arg(level));

        QCOMPARE(readFile(path("text.log")), QByteArray("abc"));
        QCOMPARE(readFile(path("binary.log")), binaryBefore);
        QCOMPARE(QFileInfo(path("text.log")).lastModified(), text.lastModified());
        QCOMPARE(QFileInfo(path("binary.log")).lastModified(), binary.lastModified());
        QMutexLocker locker(&debugLinesMutex);
        QCOMPARE(int(debugLines.size()), linesBefore);
    }

    // The inner block destroys the archiver before the file is read, so a truncation on opening or
    // a write on closing would both show.
    void textLogKeepsWhatTheFileHolds()
    {
        QVERIFY(writeFile(path("text.log"), "abc"));
        {
            LogArchiver log;
            log.SetTextFile(path("text.log"));
            log.EnableText(true);
            QVERIFY(log.IsTextOpen());
        }
        QCOMPARE(readFile(path("text.log")), QByteArray("abc"));
    }

    void textLogIsCreatedWhenMissing()
    {
        LogArchiver log;
        log.SetTextFile(path("new.log"));
        log.EnableText(true);
        QVERIFY(log.IsTextOpen());
        QVERIFY(QFile::exists(path("new.log")));
        log.EnableText(false);
        QVERIFY(!log.IsTextOpen());
    }

    void logWithoutFileNameStaysOff()
    {
        LogArchiver log;
        log.SetTextFile(QString());
        log.EnableText(true);
        log.SetBinaryFile(QString());
        log.EnableBinary(true);
        QVERIFY(!log.IsTextOpen());
        QVERIFY(!log.IsBinaryOpen());
        // A null name must not lead to a file of some default name in the folder either.
        QVERIFY(QDir(m_dir->path()).isEmpty());
    }

    // Whatever the command line names in a log file's place that is no regular file, or where no file can be made,
    // is refused at once (a pipe would hold the start until something read it), left as it was, and told once in
    // the trace (and on standard error); the log stays off.
    void unusableFileIsToldOnceAndTheLogStaysOff_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString pipe = QStringLiteral("This is a pipe, not a regular file.");
        const QString device = QStringLiteral("This is a device, not a regular file.");
        // Each kind but "missing folder" is a name that SpecialFile understands; that last one is
        // handled by the test itself and expects the system's own text for ENOENT with a full stop
        // added. Nine kinds for two logs give 18 rows.
        const QList<QPair<QString, QString>> kinds{
            {QStringLiteral("pipe without a writer"), pipe},
            {QStringLiteral("pipe with a writer that never writes"), pipe},
            {QStringLiteral("link to a pipe"), pipe},
            {QStringLiteral("link to /dev/zero"), device},
            {QStringLiteral("zero device"), device},
            {QStringLiteral("folder"), QStringLiteral("This is a folder, not a file.")},
            {QStringLiteral("socket"), QStringLiteral("This is a socket, not a regular file.")},
            {QStringLiteral("link to nothing"), QStringLiteral("This is a link to a file that does not exist.")},
            {QStringLiteral("missing folder"), qt_error_string(ENOENT) + '.'},
        };
        for (const QString log : {"text", "binary"}) {
            for (const auto &[kind, reason] : kinds)
                QTest::newRow(qPrintable(log + ", " + kind)) << log << kind << reason;
        }
    }
    void unusableFileIsToldOnceAndTheLogStaysOff()
    {
        QFETCH(QString, log);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // The folder "gone" is never created, so the log file cannot be created in it.
        const QString name = kind == "missing folder" ? path("gone/level.log") : path("level.log");
        // Empty for the missing folder. It is declared at function level so that the special file
        // stays in place until the last check is done.
        std::optional<fixtures::SpecialFile> special;
        if (kind != "missing folder") {
            special.emplace(name, kind);
            // Some kinds, such as a device node, may need rights the account running the test
            // lacks; the row is then skipped rather than failed.
            if (!special->Made())
                QSKIP(special->Why());
        }
        // Lists the name and type of each entry, to show that nothing was added, removed or
        // replaced. QDir::System is needed for pipes, sockets, devices and broken links to be
        // listed, and isSymLink() is asked first because isFile() follows the link.
        const auto entries = [this] {
            QStringList list;
            for (const QFileInfo &entry :
                 QDir(m_dir->path()).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                list << entry.fileName() + (entry.isSymLink() ? " link" : entry.isFile() ? " file" : " other");
            return list;
        };
        const QStringList before = entries();
        qsizetype linesBefore;
        {
            QMutexLocker locker(&debugLinesMutex);
            // Lines from earlier rows stay in debugLines, so only those after this count belong to
            // the present row.
            linesBefore = debugLines.size();
        }

        LogArchiver archiver;
        if (log == "text") {
            archiver.SetTextFile(name);
            archiver.EnableText(true);
        } else {
            archiver.SetBinaryFile(name);
            archiver.EnableBinary(true);
        }
        QVERIFY2(!special || !special->Waited(), "the log waited on the pipe");
        QVERIFY(!archiver.IsTextOpen() && !archiver.IsBinaryOpen());
        QCOMPARE(entries(), before);
        // All three values are given to a single arg() call, which fills them in one pass; in
        // chained calls a percent sign and digit in the path could be taken for a placeholder.
        const QString told = QStringLiteral("The %1 log %2 cannot be opened and stays off. %3")
                                 .arg(log, QDir::toNativeSeparators(name), reason);
        QStringList lines;
        {
            QMutexLocker locker(&debugLinesMutex);
            lines = debugLines.mid(linesBefore);
        }
        // Exactly one new line may hold the message. This check also guarantees that the list is
        // not empty before constFirst() is called on it.
        QCOMPARE(lines.filter(told).size(), 1);
        // The message must come first among the new lines and end its line, while whatever prefix
        // stands before the colon is left open.
        QVERIFY2(lines.constFirst().endsWith(": " + told), qPrintable(lines.join('\n')));
    }

    void binaryLogIsCreatedEmptyWhenMissing()
    {
        LogArchiver log;
        log.SetBinaryFile(path("binary.log"));
        log.EnableBinary(true);
        QVERIFY(log.IsBinaryOpen());
        QCOMPARE(log.BinaryPosition(), 0);
        QCOMPARE(QFileInfo(path("binary.log")).size(), 0);
    }

    // Each row gives a file, the offset where writing must resume, and the maximum size. The scan
    // stops at the first record that is older than the one before it, that cannot be read whole,
    // or that starts at or past the maximum; otherwise it ends at the end of the file.
    void binaryLogResumesAtTheWrapPoint_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("wrap");
        QTest::addColumn<quint32>("maxSize");

        const QByteArray r1 = record(3, day, 1000, QStringLiteral("first"));
        const QByteArray r2 = record(2, day, 2000, QStringLiteral("second"));
        const QByteArray r3 = record(1, day, 3000, QString());
        const QByteArray old = record(0, day, 500, QStringLiteral("oldest"));
        const QByteArray old2 = record(0, day, 700, QString(""));
        // With r1 of 23 bytes and r2 of 25, n1 is 23 and n12 is 48, the offsets at which the
        // second and third records start.
        const qint64 n1 = r1.size();
        const qint64 n12 = n1 + r2.size();

        QTest::newRow("times rise") << r1 + r2 + r3 << qint64(r1.size() + r2.size() + r3.size()) << quint32(10000);
        // Only a falling time marks the wrap; records of the same millisecond belong together.
        QTest::newRow("equal times") << r1 + r1 + r1 << qint64(3 * r1.size()) << quint32(10000);
        QTest::newRow("single record") << r2 << qint64(r2.size()) << quint32(10000);
        // The times run 1000, 2000, 500, 700, so the fall is at offset 48 and the later rise does
        // not matter.
        QTest::newRow("rise, fall, rise") << r1 + r2 + old + old2 << n12 << quint32(10000);
        QTest::newRow("fall at the second record") << r2 + old + r3 << qint64(r2.size()) << quint32(10000);
        // The day counts before the time of day: the second record has the larger msecs but lies a
        // day earlier, so the wrap is at 23.
        QTest::newRow("earlier day, later time")
            << r1 + record(3, day - 1, 80000000, QStringLiteral("x")) << n1 << quint32(10000);
        QTest::newRow("text runs past the end")
            << r1 + r2 + headerOnly(day, 4000, 100) + "abcd" << n12 << quint32(10000);
        QTest::newRow("truncated fixed part") << r1 + r2 + QByteArray(7, '\0') << n12 << quint32(10000);
        // All 3 announced bytes are present, but UTF-16 text takes an even number, so the record
        // is refused.
        QTest::newRow("odd text length") << r1 + headerOnly(day, 4000, 3) + "abc" << n1 << quint32(10000);
        // The length is even and not the null marker, so it is refused only because the file ends
        // long before it.
        QTest::newRow("huge length at the start")
            << headerOnly(day, 1, 0x7FFFFFF0) + QByteArray(64, 'z') << qint64(0) << quint32(10000);
        QTest::newRow("garbage") << QByteArray(4096, 'A') << qint64(0) << quint32(10000);
        QTest::newRow("shorter than one record") << QByteArray(12, '\x01') << qint64(0) << quint32(10000);

        // Writing wraps once it has reached the maximum size, so no record starts past it: the scan ends at the
        // first record that would, however the file goes on.
        QTest::newRow("last record ends past the maximum") << r1 + r2 << n12 << quint32(n1 + 1);
        // The third record starts at 48, exactly the maximum, and is no longer read although its
        // time rises.
        QTest::newRow("times rise past the maximum") << r1 + r2 + r3 << n12 << quint32(n12);
        QTest::newRow("maximum within a record") << r1 + r2 + r3 << n12 << quint32(n1 + 1);
        QTest::newRow("fall past the maximum") << r1 + r2 + old << n1 << quint32(n1);
        QTest::newRow("damage past the maximum") << r1 + r2 + QByteArray(7, '\0') << n1 << quint32(1);
        QTest::newRow("equal times over several blocks") << r1.repeated(6000) + old << 6000 * n1 << quint32(1 << 20);
        // Zeros read as 13-byte records with empty text and equal times. They start at 0, 13 and
        // so on up to 91; the next start, 104, is past the maximum of 100, so the wrap is 13 * 8 =
        // 104.
        QTest::newRow("zeros of a file made long") << QByteArray(13 * 1000 + 5, '\0') << qint64(13 * 8) << quint32(100);
    }

    void binaryLogResumesAtTheWrapPoint()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, wrap);
        QFETCH(quint32, maxSize);
        QVERIFY(writeFile(path("binary.log"), content));
        {
            LogArchiver log;
            // Must be set before EnableBinary(), which already scans with this limit to place the
            // position.
            log.binaryMaxSize = maxSize;
            log.SetBinaryFile(path("binary.log"));
            log.EnableBinary(true);
            QVERIFY(log.IsBinaryOpen());
            QCOMPARE(log.BinaryPosition(), wrap);
            // Called again on an open log, FindWrap() must return the same offset and leave the
            // position where it was.
            QCOMPARE(log.FindWrap(), wrap);
            QCOMPARE(log.BinaryPosition(), wrap);
        }
        // Opening for writing must not truncate the records already there.
        QCOMPARE(readFile(path("binary.log")), content);
    }

    // The day falls at the second record, so enabling the log puts the position there and
    // ReadRecord() starts with the oldest. Its 3723004 msecs are 1 h, 2 min, 3 s and 4 ms.
    void recordAtTheWrapPointIsTheOldest()
    {
        QVERIFY(writeFile(path("binary.log"), record(3, day, 1000, QStringLiteral("newest")) +
                                                  record(101, day - 1, 3723004, QStringLiteral("oldest \u00e9")) +
                                                  record(0, day, 5, QString())));
        LogArchiver log;
        log.SetBinaryFile(path("binary.log"));
        log.EnableBinary(true);
        qint8 level = -1;
        QDateTime time;
        QString text;
        QVERIFY(log.ReadRecord(level, time, text));
        QCOMPARE(int(level), 101);
        QCOMPARE(time, QDateTime(QDate::fromJulianDay(day - 1), QTime(1, 2, 3, 4)));
        QCOMPARE(text, QStringLiteral("oldest \u00e9"));
        QVERIFY(log.ReadRecord(level, time, text));
        QCOMPARE(int(level), 0);
        QVERIFY(text.isNull());
        // Reading stops at the end of the file and does not go round to the newest record at the
        // start.
        QVERIFY(!log.ReadRecord(level, time, text));
    }

    void rotateTextReplacesTheArchive()
    {
        QVERIFY(writeFile(path("text.log"), "current"));
        QVERIFY(writeFile(path("text.log.arch"), "older"));
        LogArchiver log;
        log.SetTextFile(path("text.log"));
        // With a limit of 0 the 7 bytes already in the file are enough for RotateText() to act.
        log.textMaxSize = 0;
        log.EnableText(true);
        log.RotateText();
        QCOMPARE(readFile(path("text.log.arch")), QByteArray("current"));
        QVERIFY(QFile::exists(path("text.log")));
        QCOMPARE(QFileInfo(path("text.log")).size(), 0);
        QVERIFY(log.IsTextOpen());
    }

    // The file's 7 bytes are below the default limit of 10000, so no archive may appear.
    void rotateTextBelowTheLimitDoesNothing()
    {
        QVERIFY(writeFile(path("text.log"), "current"));
        LogArchiver log;
        log.SetTextFile(path("text.log"));
        log.EnableText(true);
        log.RotateText();
        QVERIFY(!QFile::exists(path("text.log.arch")));
        QCOMPARE(readFile(path("text.log")), QByteArray("current"));
    }

    void wrapBinaryReturnsToTheStartKeepingTheRecords()
    {
        const QByteArray content =
            record(3, day, 1000, QStringLiteral("a")) + record(3, day, 2000, QStringLiteral("b"));
        QVERIFY(writeFile(path("binary.log"), content));
        LogArchiver log;
        log.SetBinaryFile(path("binary.log"));
        log.EnableBinary(true);
        QCOMPARE(log.BinaryPosition(), qint64(content.size()));
        log.WrapBinary(); // below the default maximum of 10000
        QCOMPARE(log.BinaryPosition(), qint64(content.size()));
        // The content is two records of 15 bytes, so the position of 30 now equals the maximum;
        // reaching it is enough to wrap. Only the position goes back to 0, and the records stay in
        // the file.
        log.binaryMaxSize = quint32(content.size());
        log.WrapBinary();
        QVERIFY(log.IsBinaryOpen());
        QCOMPARE(log.BinaryPosition(), 0);
        QCOMPARE(readFile(path("binary.log")), content);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(LogArchiverTest)
#include "tst_logarchiver.moc"
