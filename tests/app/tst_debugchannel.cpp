#include "app/debugchannel.h"
#include "app/settings.h"
#include "app/trace.h"
#include "tests/support/files.h"
#include "tests/support/pipeunblocker.h"
#include "tests/support/settingsfolder.h"
#include "tests/support/syscallfilter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using fixtures::readFile;

namespace
{

const char fatalChildArgument[] = "--fatal-child";

QStringList linesSince(int first)
{
    QMutexLocker locker(&debugLinesMutex);
    return debugLines.mid(first);
}

int lineCount()
{
    QMutexLocker locker(&debugLinesMutex);
    return int(debugLines.size());
}

// How many of this process's open descriptors refer to the file.
int descriptorsOf(const QString &name)
{
    const QString target = QFileInfo(name).canonicalFilePath();
    int count = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        count += !target.isEmpty() && QFileInfo(descriptors.filePath(fd)).symLinkTarget() == target;
    return count;
}

// Run as a separate process: a trace, a warning, then a fatal message that must end the process.
int fatalChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(MessageHandler);
    TRACE(QStringLiteral("100%d %s"));
    qWarning("w");
    qFatal("%s", "the end");
    return 0;
}

} // namespace

class DebugChannelTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_run = 0;
    // Every test function (and table row) logs into a folder of its own: the channel keeps its file open.
    QString m_logFolder;

    QString logFile() const { return m_logFolder + QStringLiteral("log.txt"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        fixtures::SettingsFolder::redirect(m_dir.filePath(QStringLiteral("config")));
        settings().SetLogPath(QString());
        qInstallMessageHandler(MessageHandler);
    }

    void init()
    {
        m_logFolder = m_dir.filePath(QStringLiteral("run%1/").arg(++m_run));
        QVERIFY(QDir().mkpath(m_logFolder));
        settings().SetLogPath(m_logFolder);
    }

    void lineHasTimestampAndTypeInAllPlaces_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trace") << int(QtDebugMsg) << QStringLiteral("Debug: tst_debugchannel.cpp \\d+: 100%d %s");
        QTest::newRow("debug") << int(QtDebugMsg) << QStringLiteral("Debug: plain");
        QTest::newRow("info") << int(QtInfoMsg) << QStringLiteral("Debug: plain");
        QTest::newRow("warning") << int(QtWarningMsg) << QStringLiteral("Warning: plain");
        QTest::newRow("critical") << int(QtCriticalMsg) << QStringLiteral("Warning: plain");
    }

    void lineHasTimestampAndTypeInAllPlaces()
    {
        QFETCH(int, type);
        QFETCH(QString, expected);
        if (QTest::currentDataTag() == QLatin1String("trace"))
            TRACE(QStringLiteral("100%d %s"));
        else if (type == QtDebugMsg)
            qDebug("plain");
        else if (type == QtInfoMsg)
            qInfo("plain");
        else if (type == QtWarningMsg)
            qWarning("plain");
        else
            qCritical("plain");

        const QString line = linesSince(lineCount() - 1).value(0);
        const QRegularExpression format(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} %1$)").arg(expected));
        QVERIFY2(format.match(line).hasMatch(), qPrintable(line));
        QCOMPARE(QString::fromLocal8Bit(readFile(logFile())), line + QStringLiteral("\r\n"));
    }

    void logPathChangeTakesEffectAtTheNextMessage()
    {
        TRACE(QStringLiteral("before the change"));
        const QString first = logFile();
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("a")));
        settings().SetLogPath(m_dir.filePath(QStringLiteral("a/")));
        TRACE(QStringLiteral("into the directory"));
        settings().SetLogPath(m_dir.filePath(QStringLiteral("a")));
        TRACE(QStringLiteral("beside the directory"));
        settings().SetLogPath(m_dir.filePath(QStringLiteral("missing/")));
        TRACE(QStringLiteral("nowhere to write"));
        QVERIFY(linesSince(lineCount() - 1).value(0).endsWith(QStringLiteral("nowhere to write")));
        settings().SetLogPath(m_logFolder);
        TRACE(QStringLiteral("back again"));

        const QList<QByteArray> firstLines = readFile(first).split('\n');
        QCOMPARE(firstLines.size(), 3);
        QVERIFY(firstLines.at(0).endsWith(": before the change\r"));
        QVERIFY(firstLines.at(1).endsWith(": back again\r"));
        const QByteArray inside = readFile(m_dir.filePath(QStringLiteral("a/log.txt")));
        QVERIFY(inside.endsWith(": into the directory\r\n"));
        QCOMPARE(inside.count('\n'), 1);
        QVERIFY(readFile(m_dir.filePath(QStringLiteral("alog.txt"))).endsWith(": beside the directory\r\n"));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing"))));
    }

    // A log held by a running copy of the program (its lock beside the log) is left to it at the start: neither
    // removed nor written to, and the holder is named. Once free, a start begins it anew.
    void logHeldByARunningCopyIsLeftAlone()
    {
        const QByteArray theirs = "the running copy's line\r\n";
        {
            QFile log(logFile());
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write(theirs);
        }
        QLockFile held(logFile() + QStringLiteral(".lock"));
        QVERIFY(held.tryLock(0));
        const DebugLogStart left = startDebugLog();
        QCOMPARE(left.holder, QCoreApplication::applicationPid());
        QVERIFY2(left.note.contains(QStringLiteral("in use by another running copy")), qPrintable(left.note));
        TRACE(QStringLiteral("this copy's line"));
        QCOMPARE(readFile(logFile()), theirs);

        held.unlock();
        QCOMPARE(startDebugLog().holder, 0);
        TRACE(QStringLiteral("the log is ours"));
        const QByteArray ours = readFile(logFile());
        QVERIFY2(ours.endsWith(": the log is ours\r\n") && ours.count('\n') == 1, ours.constData());
        QVERIFY(QFile::exists(logFile() + QStringLiteral(".lock")));
    }

    // A lock that names no running copy on this computer, as a power cut right after a start or another computer
    // leaves it, is taken over once it is older than a few seconds (also one whose time lies ahead, a clock set
    // back, and a link, which is never followed): the previous log goes and this session's lines reach the new one,
    // and the start says so. A folder holding files or a pipe in the lock's place stays, and the log goes without a
    // lock; nothing there holds the start up. A newer lock may be another copy's that is making it: the log is left
    // alone.
    void leftOverLockIsTakenOver_data()
    {
        QTest::addColumn<QString>("kind"); // "file", "folder", "folder with a file", "pipe" or "link to a pipe"
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("age"); // seconds
        QTest::addColumn<bool>("written");
        QTest::newRow("empty") << "file" << QByteArray() << 3600 << true;
        QTest::newRow("garbage") << "file" << QByteArray("\x01\xffgarbage\n\n") << 3600 << true;
        QTest::newRow("another computer") << "file" << QByteArray("4242\nvindalo\nanother-computer\n") << 3600 << true;
        QTest::newRow("empty, its time ahead") << "file" << QByteArray() << -3600 << true;
        QTest::newRow("empty folder") << "folder" << QByteArray() << 3600 << true;
        QTest::newRow("folder holding a file") << "folder with a file" << QByteArray() << 3600 << true;
        QTest::newRow("pipe") << "pipe" << QByteArray() << 3600 << true;
        QTest::newRow("pipe, just made") << "pipe" << QByteArray() << 0 << true;
        QTest::newRow("link to a pipe") << "link to a pipe" << QByteArray() << 3600 << true;
        QTest::newRow("empty, just made") << "file" << QByteArray() << 0 << false;
        QTest::newRow("another computer, just made")
            << "file" << QByteArray("4242\nvindalo\nanother-computer\n") << 0 << false;
        QTest::newRow("link to a pipe, just made") << "link to a pipe" << QByteArray() << 0 << false;
    }

    void leftOverLockIsTakenOver()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(int, age);
        QFETCH(bool, written);
        const QByteArray previous = "the previous session's line\r\n";
        QVERIFY(fixtures::writeFile(logFile(), previous));
        const QString lockName = logFile() + QStringLiteral(".lock");
        const QString pipe = m_logFolder + QStringLiteral("pipe");
        if (kind == QLatin1String("file")) {
            QVERIFY(fixtures::writeFile(lockName, content));
        } else if (kind.contains(QLatin1String("pipe"))) {
            QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            if (kind == QLatin1String("pipe"))
                QVERIFY(QFile::rename(pipe, lockName));
            else
                QVERIFY(QFile::link(pipe, lockName));
        } else {
            QVERIFY(QDir().mkpath(lockName));
            if (kind == QLatin1String("folder with a file"))
                QVERIFY(fixtures::writeFile(lockName + QStringLiteral("/kept"), "kept"));
        }
        // The time of the lock's last change (of the link itself, for a link), `age` seconds back.
        const timespec when{std::time(nullptr) - age, 0};
        const timespec times[2] = {when, when};
        QVERIFY(utimensat(AT_FDCWD, QFile::encodeName(lockName).constData(), times, AT_SYMLINK_NOFOLLOW) == 0);

        fixtures::PipeUnblocker unblocker({lockName, pipe}, std::chrono::seconds(10));
        const DebugLogStart start = startDebugLog();
        unblocker.stop();
        QVERIFY2(!unblocker.Unblocked(), "the start waited for something to write into a pipe");
        TRACE(QStringLiteral("this session's line"));
        QVERIFY2(start.note.contains(QDir::toNativeSeparators(QFileInfo(lockName).absoluteFilePath())),
                 qPrintable(start.note));
        if (!written) {
            QCOMPARE(start.holder, -1);
            QCOMPARE(readFile(logFile()), previous);
            QCOMPARE(QFileInfo(lockName).isSymLink(), kind == QLatin1String("link to a pipe"));
            QVERIFY(kind != QLatin1String("file") || readFile(lockName) == content);
            return;
        }
        QCOMPARE(start.holder, 0);
        const QByteArray log = readFile(logFile());
        QVERIFY2(log.endsWith(": this session's line\r\n") && log.count('\n') == 1, log.constData());
        if (kind == QLatin1String("folder with a file") || kind == QLatin1String("pipe")) {
            QVERIFY2(start.note.contains(QStringLiteral("without a lock")), qPrintable(start.note));
            QVERIFY2(start.note.contains(QStringLiteral("remove it")), qPrintable(start.note));
            if (kind == QLatin1String("pipe"))
                QCOMPARE(QFileInfo(lockName).isFile() || QFileInfo(lockName).isDir(), false);
            else
                QCOMPARE(readFile(lockName + QStringLiteral("/kept")), QByteArray("kept"));
        } else {
            QVERIFY2(start.note.contains(QStringLiteral("taken over")), qPrintable(start.note));
            // The lock is this copy's now: another copy started here leaves the log alone.
            QLockFile other(lockName);
            other.setStaleLockTime(0);
            QVERIFY(!other.tryLock(0));
            qint64 holder = 0;
            QString host;
            QString application;
            QVERIFY(other.getLockInfo(&holder, &host, &application));
            QCOMPARE(holder, QCoreApplication::applicationPid());
            if (kind == QLatin1String("link to a pipe"))
                QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
        }
    }

    // On a share without the system's file locks, the log's lock a crashed copy left is taken over as elsewhere,
    // without a word; the log is this copy's.
    void crashedCopysLockIsTakenOverWithoutFileLocks()
    {
        const QString lockName = logFile() + QStringLiteral(".lock");
        QVERIFY(fixtures::writeFile(logFile(), "the crashed session's line\r\n"));
        const int result = [&] {
            const pid_t child = fork();
            if (child == 0) {
                if (!fixtures::withoutSystemLocks())
                    _exit(2);
                const pid_t crashed = fork();
                if (crashed == 0) {
                    QLockFile lock(lockName);
                    _exit(lock.tryLock(0) ? 0 : 1);
                }
                int status = 0;
                if (waitpid(crashed, &status, 0) != crashed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    _exit(3);
                const DebugLogStart start = startDebugLog();
                std::fprintf(stderr, "%lld %s\n", start.holder, qPrintable(start.note));
                _exit(start.holder == 0 && start.note.isEmpty() ? 0 : 1);
            }
            int status = 0;
            return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }();
        QCOMPARE(result, 0);
    }

    // The file stays open while the path is unchanged (one descriptor however many lines), and a path change
    // closes the old one.
    void logFileIsOpenedOncePerPath()
    {
        for (int i = 0; i < 50; ++i)
            TRACE(QStringLiteral("line %1").arg(i));
        QCOMPARE(descriptorsOf(logFile()), 1);
        const QString first = logFile();
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("other"))));
        settings().SetLogPath(m_dir.filePath(QStringLiteral("other/")));
        TRACE(QStringLiteral("elsewhere"));
        QCOMPARE(descriptorsOf(first), 0);
        QCOMPARE(descriptorsOf(m_dir.filePath(QStringLiteral("other/log.txt"))), 1);
        QCOMPARE(readFile(first).count("\r\n"), 50);
    }

    // Only the newest lines stay in memory; the file keeps them all.
    void memoryKeepsTheNewestLines()
    {
        setDebugLineLimit(100);
        for (int i = 0; i < 1234; ++i)
            TRACE(QStringLiteral("line %1").arg(i));
        const QStringList kept = linesSince(0);
        setDebugLineLimit(defaultDebugLineLimit);

        QVERIFY2(kept.size() <= 100 && kept.size() >= 90, qPrintable(QString::number(kept.size())));
        for (int i = 0; i < kept.size(); ++i)
            QVERIFY(kept.at(i).endsWith(QStringLiteral(": line %1").arg(1234 - kept.size() + i)));
        const QList<QByteArray> fileLines = readFile(logFile()).split('\n');
        QCOMPARE(fileLines.size(), 1235);
        QVERIFY(fileLines.at(0).endsWith(": line 0\r"));
    }

    void twoThreadsKeepOneOrderEverywhere()
    {
        const int first = lineCount();
        auto traceMany = [](const char *who) {
            for (int i = 0; i < 1000; ++i)
                TRACE(QStringLiteral("%1 %2").arg(QLatin1String(who)).arg(i));
        };
        std::thread a(traceMany, "a");
        std::thread b(traceMany, "b");
        a.join();
        b.join();

        const QStringList lines = linesSince(first);
        QCOMPARE(lines.size(), 2000);
        QStringList fileLines = QString::fromLocal8Bit(readFile(logFile())).split(QStringLiteral("\r\n"));
        QCOMPARE(fileLines.takeLast(), QString());
        QCOMPARE(fileLines, lines);

        int nextA = 0;
        for (const QString &line : lines) {
            if (line.contains(QStringLiteral(": a ")))
                QVERIFY(line.endsWith(QStringLiteral(": a %1").arg(nextA++)));
        }
        QCOMPARE(nextA, 1000);
    }

    void fatalMessageIsTheLastLineAndEndsTheProcess()
    {
        QTemporaryDir dir;
        QProcess child;
        child.setWorkingDirectory(dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(fatalChildArgument)});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray out = child.readAllStandardOutput();
        QVERIFY(!out.contains('\r'));
        const QList<QByteArray> outLines = out.split('\n');
        QCOMPARE(outLines.size(), 4);
        QVERIFY(outLines.at(0).endsWith(": 100%d %s"));
        QVERIFY(outLines.at(1).endsWith(" Warning: w"));
        QVERIFY(outLines.at(2).endsWith(" Fatal: the end"));
        QCOMPARE(outLines.at(3), QByteArray());

        const QByteArray file = readFile(dir.filePath(QStringLiteral("log.txt")));
        QCOMPARE(file, outLines.at(0) + "\r\n" + outLines.at(1) + "\r\n" + outLines.at(2) + "\r\n");
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], fatalChildArgument) == 0)
        return fatalChild(argc, argv);
    QCoreApplication app(argc, argv);
    DebugChannelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_debugchannel.moc"
