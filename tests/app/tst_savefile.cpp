#include "app/savefile.h"
#include "tests/support/childprocess.h"
#include "tests/support/files.h"
#include "tests/support/smalldevice.h"
#include "tests/support/specialfiles.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using fixtures::readFile;
using fixtures::SmallDevice;
using fixtures::writeFile;

namespace
{

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

// A source that gives `good` bytes and then fails to read, as a medium with a bad block would.
class BreakingSource : public QIODevice
{
public:
    explicit BreakingSource(qint64 good) : m_good(good)
    {
        open(QIODevice::ReadOnly);
        setErrorString(QStringLiteral("the source broke"));
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin(maxSize, m_good - m_given);
        if (count <= 0)
            return -1;
        memset(data, 's', size_t(count));
        m_given += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_good;
    qint64 m_given = 0;
};

// Saves through the whole-file saving, from memory or streamed from a source.
bool save(bool streamed, const QString &path, const QByteArray &content, QString *error)
{
    if (!streamed)
        return savefile::write(path, content, error);
    QBuffer source;
    source.setData(content);
    source.open(QIODevice::ReadOnly);
    return savefile::write(path, source, error);
}

// Limits the size of the files this process writes, as "ulimit -f" does.
bool limitFileSize(rlim_t bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace

class SaveFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{QDir::currentPath() + QStringLiteral("/savefile-XXXXXX")};

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void savedFileReplacesTheEarlierOneWhole_data()
    {
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<int>("size");
        QTest::newRow("from memory") << false << 40000;
        // Several pieces and a short last one.
        QTest::newRow("streamed") << true << 300001;
        QTest::newRow("streamed, empty") << true << 0;
    }

    void savedFileReplacesTheEarlierOneWhole()
    {
        QFETCH(bool, streamed);
        QFETCH(int, size);
        const QString path = m_dir.filePath(QStringLiteral("whole.dat"));
        QVERIFY(writeFile(path, QByteArray(100000, 'x')));
        const QByteArray content = pattern(size);
        QString error = QStringLiteral("untouched");
        QVERIFY(save(streamed, path, content, &error));
        QCOMPARE(readFile(path), content);
        QCOMPARE(error, QStringLiteral("untouched"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("whole.dat")});
    }

    // Only a regular file is replaced: a save to a name under which a pipe, a device (one of the system's may stand
    // there, such as /dev/null), a folder or a socket stands, also through a link, fails at once with what stands
    // there and leaves it as it was; nothing waits on a pipe, and no temporary file is left behind.
    void whatIsNoRegularFileIsNeverReplaced_data()
    {
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString pipe = QStringLiteral("This is a pipe, not a regular file.");
        const QString device = QStringLiteral("This is a device, not a regular file.");
        const QList<std::pair<const char *, QString>> kinds{
            {"pipe without a writer", pipe},
            {"pipe with a writer that never writes", pipe},
            {"link to a pipe", pipe},
            {"zero device", device},
            {"link to a device", device},
            {"folder", QStringLiteral("This is a folder, not a file.")},
            {"socket", QStringLiteral("This is a socket, not a regular file.")},
        };
        for (const bool streamed : {false, true}) {
            for (const auto &[kind, reason] : kinds)
                QTest::addRow("%s, %s", kind, streamed ? "streamed" : "from memory")
                    << streamed << QString::fromLatin1(kind) << reason;
        }
    }
    void whatIsNoRegularFileIsNeverReplaced()
    {
        QFETCH(bool, streamed);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target"));
        // A device of the test's own behind the link: a save through a link to one of the system's would replace it.
        const bool linked = kind == QLatin1String("link to a device");
        const QString device = dir.filePath(QStringLiteral("device"));
        fixtures::SpecialFile special(linked ? device : path, linked ? QStringLiteral("zero device") : kind);
        if (!special.Made())
            QSKIP(special.Why());
        if (linked)
            QCOMPARE(::symlink(QFile::encodeName(device).constData(), QFile::encodeName(path).constData()), 0);
        const auto entries = [&dir] {
            QStringList list;
            for (const QFileInfo &entry :
                 QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
                list << QStringLiteral("%1 %2").arg(entry.fileName(), entry.isSymLink() ? "link"
                                                                      : entry.isFile()  ? "file"
                                                                                        : "other");
            return list;
        };
        const QStringList before = entries();
        QString error;
        QVERIFY(!save(streamed, path, "content", &error));
        QVERIFY2(!special.Waited(), "the save waited for something to read from the pipe");
        QCOMPARE(error, reason);
        QCOMPARE(entries(), before);
    }

    // A save that cannot be completed reports it with the system's reason, leaves the earlier file byte for byte
    // and leaves no temporary file. Small contents stay below the write buffer of a file device: that is where a
    // full medium used to go unnoticed and an empty file replaced the earlier one.
    void failedSaveKeepsTheEarlierFile_data()
    {
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<QString>("medium");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("reason");
        const QString full = qt_error_string(ENOSPC);
        for (const bool streamed : {false, true}) {
            const char *how = streamed ? "streamed" : "from memory";
            QTest::addRow("%s, full, a few bytes", how) << streamed << QStringLiteral("full") << 300 << full;
            QTest::addRow("%s, full, below the write buffer", how)
                << streamed << QStringLiteral("full") << 12000 << full;
            QTest::addRow("%s, part of it fits", how) << streamed << QStringLiteral("nearly full") << 120000 << full;
            QTest::addRow("%s, read-only", how)
                << streamed << QStringLiteral("read-only") << 300 << QStringLiteral("not writable");
            QTest::addRow("%s, folder is a file", how)
                << streamed << QStringLiteral("under a file") << 300 << qt_error_string(ENOTDIR);
        }
    }

    void failedSaveKeepsTheEarlierFile()
    {
        QFETCH(bool, streamed);
        QFETCH(QString, medium);
        QFETCH(int, size);
        QFETCH(QString, reason);
        const QByteArray earlier = pattern(2000).toBase64();
        const QByteArray content = pattern(size);
        QString error;

        if (medium == QLatin1String("under a file")) {
            const QString file = m_dir.filePath(QStringLiteral("plain"));
            QVERIFY(writeFile(file, earlier));
            QVERIFY(!save(streamed, file + QStringLiteral("/x.dat"), content, &error));
            QVERIFY2(error.contains(reason), qPrintable(error));
            QCOMPARE(readFile(file), earlier);
            return;
        }

        SmallDevice device(m_dir.filePath(QStringLiteral("device")));
        if (!device.isMounted())
            QSKIP(qPrintable(device.reason()));
        const QString path = device.filePath(QStringLiteral("target.dat"));
        QVERIFY(writeFile(path, earlier));
        if (medium == QLatin1String("read-only"))
            QVERIFY(device.makeReadOnly());
        else
            QVERIFY(device.fill(medium == QLatin1String("full") ? 0 : 64 * 1024));
        const QStringList entries = device.entries();

        QVERIFY(!save(streamed, path, content, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(readFile(path), earlier);
        QCOMPARE(device.entries(), entries);
    }

    // A source that cannot be read to its end saves nothing: its reason is told, the earlier file stays and no
    // temporary file is left.
    void unreadableSourceKeepsTheEarlierFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("source.dat"));
        const QByteArray earlier = pattern(500);
        QVERIFY(writeFile(path, earlier));
        const QStringList entries = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        BreakingSource source(200000);
        QString error;
        QVERIFY(!savefile::write(path, source, &error));
        QCOMPARE(error, QStringLiteral("the source broke"));
        QCOMPARE(readFile(path), earlier);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), entries);
    }

    // Under a file-size limit ("ulimit -f") a save that would go beyond it fails with its reason, as on a full
    // medium: the earlier file stays and no temporary file is left. Run in a child process that takes the
    // program's own start-up step, as the system ends a process that writes beyond its limit unless it ignores
    // the signal that says so.
    void saveBeyondTheFileSizeLimitFailsWithItsReason_data()
    {
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<int>("size");
        for (const bool streamed : {false, true}) {
            const char *how = streamed ? "streamed" : "from memory";
            QTest::addRow("%s, far beyond the limit", how) << streamed << 1000000;
            QTest::addRow("%s, one byte beyond the limit", how) << streamed << 65537;
        }
    }
    void saveBeyondTheFileSizeLimitFailsWithItsReason()
    {
        QFETCH(bool, streamed);
        QFETCH(int, size);
        const QString path = m_dir.filePath(QStringLiteral("limited.dat"));
        const QByteArray earlier = pattern(2000);
        QVERIFY(writeFile(path, earlier));
        const QStringList entries = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        const QByteArray content = pattern(size);
        const int ended = fixtures::inChildProcess([&] {
            savefile::ignoreFileSizeSignal();
            if (!limitFileSize(65536))
                return 3;
            QString error;
            if (save(streamed, path, content, &error))
                return 1;
            return error == qt_error_string(EFBIG) ? 0 : 2;
        });
        QVERIFY2(ended >= 0, "the save ended the process");
        QVERIFY2(ended != 1, "the save succeeded");
        QVERIFY2(ended != 2, "the save failed with another reason than the limit");
        QCOMPARE(ended, 0);
        QCOMPARE(readFile(path), earlier);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), entries);
    }

    // The program itself under a file-size limit its settings file does not fit in: the start-up write of the
    // settings fails and is told, and the program runs on; no file is left half-written.
    void programRunsOnUnderAFileSizeLimit()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess program;
        program.setWorkingDirectory(dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setChildProcessModifier([] { limitFileSize(100); });
        program.start(QStringLiteral(VINDALO_EXECUTABLE), QStringList());
        QByteArray out;
        const QDeadlineTimer deadline(60000);
        while (!out.contains("Version") && program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            program.waitForReadyRead(100);
            out += program.readAllStandardOutput();
        }
        const bool running = program.state() == QProcess::Running;
        const QProcess::ExitStatus status = program.exitStatus();
        program.kill();
        program.waitForFinished();
        QVERIFY2(running, status == QProcess::CrashExit ? "the program was ended by a signal" : "the program ended");
        QVERIFY(out.contains("Version"));
        const QString settingsFolder = dir.filePath(QStringLiteral("config/Korvex"));
        QCOMPARE(QDir(settingsFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(SaveFileTest)

#include "tst_savefile.moc"
