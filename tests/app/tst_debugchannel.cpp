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
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using fixtures::readFile;

namespace
{

const char fatalChildArgument[] = "--fatal-child";
const char startChildArgument[] = "--start-child";

const QString timestamp = QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})");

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

// Run as a separate process in a folder it may not change: the start of the log, then a trace. Run by the
// superuser, it first becomes the unprivileged "nobody", for whom the folder is as closed as for an operator.
int startChild(int argc, char **argv)
{
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
        return 2;
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(MessageHandler);
    startDebugLog();
    TRACE(QStringLiteral("after the start"));
    return 0;
}

// Standard error of this process goes into a pipe while the capture lives (a pipe knows no file size limit).
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) == 0)
            ::dup2(m_pipe[1], STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // Standard error as before; what it caught.
    QByteArray restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
            ::close(m_pipe[1]);
            char buffer[4096];
            ssize_t n = 0;
            while ((n = ::read(m_pipe[0], buffer, sizeof buffer)) > 0)
                m_caught.append(buffer, n);
            ::close(m_pipe[0]);
        }
        return m_caught;
    }

private:
    int m_saved = -1;
    int m_pipe[2] = {-1, -1};
    QByteArray m_caught;
};

// While it lives, no file of this process grows beyond `bytes`: a write there fails ("File too large") as on a full
// medium, instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = rlim_t(bytes);
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_saved = {};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};

// Sets or clears the "append only" attribute of a file (the superuser's, on file systems that have it): what is
// written stays, the file cannot be cut. False when it cannot be changed.
bool setAppendOnly(const QString &file, bool on)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_APPEND_FL) : (flags & ~FS_APPEND_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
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

    // What the channel told its problem handler, in order.
    std::mutex m_toldMutex;
    QStringList m_told;

    QStringList told()
    {
        std::lock_guard<std::mutex> lock(m_toldMutex);
        return m_told;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        fixtures::SettingsFolder::redirect(m_dir.filePath(QStringLiteral("config")));
        settings().SetLogPath(QString());
        qInstallMessageHandler(MessageHandler);
        setDebugLogProblemHandler([this](const QString &text) {
            std::lock_guard<std::mutex> lock(m_toldMutex);
            m_told << text;
        });
    }

    void cleanupTestCase() { setDebugLogProblemHandler({}); }

    void init()
    {
        m_logFolder = m_dir.filePath(QStringLiteral("run%1/").arg(++m_run));
        QVERIFY(QDir().mkpath(m_logFolder));
        settings().SetLogPath(m_logFolder);
        std::lock_guard<std::mutex> lock(m_toldMutex);
        m_told.clear();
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
        const int nowhere = lineCount();
        TRACE(QStringLiteral("nowhere to write"));
        TRACE(QStringLiteral("still nowhere"));
        // The lines go on; that they miss the log is told once.
        const QString missing = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("missing/log.txt")));
        const QString cannot = QStringLiteral("The debug log %1 cannot be opened: No such file or directory. Its lines "
                                              "are kept in memory for \"Save Log\" and go to standard output only.")
                                   .arg(missing);
        const QStringList lines = linesSince(nowhere);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).endsWith(QStringLiteral(": nowhere to write")));
        QVERIFY2(lines.at(1).endsWith(QStringLiteral(" Warning: ") + cannot), qPrintable(lines.at(1)));
        QVERIFY(lines.at(2).endsWith(QStringLiteral(": still nowhere")));
        QCOMPARE(told(), QStringList{cannot});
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

    // Nothing but a regular file is taken for the log: a pipe in its place (with or without a reader, or behind a
    // link) or a device is refused at once and told once, and neither the line that meets it nor a line of another
    // thread waits. The lines go on into the list, and into the log again once the log path is changed back.
    void logThatIsNoRegularFileIsRefusedWithoutWaiting_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("pipe with a reader") << "pipe with a reader";
        QTest::newRow("link to a pipe") << "link to a pipe";
        QTest::newRow("link to a device") << "link to a device";
    }

    void logThatIsNoRegularFileIsRefusedWithoutWaiting()
    {
        QFETCH(QString, kind);
        const QString folder = m_logFolder + QStringLiteral("elsewhere/");
        QVERIFY(QDir().mkpath(folder));
        const QString name = folder + QStringLiteral("log.txt");
        const QString pipe = kind.startsWith(QLatin1String("link")) ? m_logFolder + QStringLiteral("pipe") : name;
        if (kind == QLatin1String("link to a device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), name));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            if (pipe != name)
                QVERIFY(QFile::link(pipe, name));
        }
        // A reader that never reads: what reaches the pipe stays in it.
        int reader = -1;
        if (kind == QLatin1String("pipe with a reader"))
            QVERIFY((reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) >= 0);

        TRACE(QStringLiteral("before the change"));
        settings().SetLogPath(folder);
        const int first = lineCount();
        std::atomic<int> through{0};
        std::thread meeting([&through] {
            TRACE(QStringLiteral("meets the pipe"));
            ++through;
        });
        std::thread meanwhile([&through] {
            TRACE(QStringLiteral("meanwhile"));
            ++through;
        });
        const bool waitedForNothing = QTest::qWaitFor([&through] { return through == 2; }, 5000);
        // Where a line hangs in the opening of the pipe, a reader lets it go, so that the test can end.
        int releaser = -1;
        if (!waitedForNothing && kind != QLatin1String("link to a device"))
            releaser = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        meeting.join();
        meanwhile.join();
        settings().SetLogPath(m_logFolder);
        TRACE(QStringLiteral("back"));
        char byte = 0;
        const bool pipeEmpty = reader < 0 || ::read(reader, &byte, 1) <= 0;
        for (int fd : {reader, releaser}) {
            if (fd >= 0)
                ::close(fd);
        }

        QVERIFY(waitedForNothing);
        const QString cannot = QStringLiteral("The debug log %1 cannot be opened: it is not a regular file, nor a link "
                                              "to one. Its lines are kept in memory for \"Save Log\" and go to "
                                              "standard output only.")
                                   .arg(QDir::toNativeSeparators(name));
        QCOMPARE(told(), QStringList{cannot});
        const QStringList lines = linesSince(first);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.filter(QStringLiteral(" Warning: ") + cannot).size(), 1);
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral(": (meets the pipe|meanwhile|back)$"))).size(), 3);
        QVERIFY(pipeEmpty);
        const QList<QByteArray> fileLines = readFile(logFile()).split('\n');
        QCOMPARE(fileLines.size(), 3);
        QVERIFY(fileLines.at(0).endsWith(": before the change\r"));
        QVERIFY(fileLines.at(1).endsWith(": back\r"));
        QCOMPARE(QFileInfo(name).isSymLink(), pipe != name || kind == QLatin1String("link to a device"));
    }

    // A pipe in the log's place that the start cannot remove (the folder is not the operator's to change) does not
    // hold the start: it is told, and the program goes on.
    void pipeTheStartCannotRemoveIsRefused()
    {
        const QString folder = m_dir.filePath(QStringLiteral("closed"));
        QVERIFY(QDir().mkpath(folder));
        const QString pipe = folder + QStringLiteral("/log.txt");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
        QCOMPARE(::chmod(QFile::encodeName(pipe).constData(), 0666), 0);
        const QString config = m_dir.filePath(QStringLiteral("childconfig"));
        QVERIFY(QDir().mkpath(config));
        // The child may pass through the scratch folder and write its settings, but not change the log's folder.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                        QFileDevice::ExeOther));
        QCOMPARE(::chmod(QFile::encodeName(config).constData(), 0777), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

        QProcess child;
        child.setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(startChildArgument)});
        const bool ended = child.waitForFinished(20000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);

        QVERIFY(ended);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        if (child.exitCode() == 2)
            QSKIP("The superuser's child could not become an unprivileged user.");
        QCOMPARE(child.exitCode(), 0);
        const QByteArray cannot = "The debug log " + QFile::encodeName(QDir::toNativeSeparators(pipe)) +
                                  " cannot be opened: it is not a regular file, nor a link to one.";
        const QByteArray out = child.readAllStandardOutput();
        QVERIFY2(out.contains(cannot) && out.contains(": after the start\n"), out.constData());
        QCOMPARE(child.readAllStandardError().count(cannot), 1);
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    }

    // A write that fails (the medium full, here a file size limit) is told once per failure, on standard error and
    // to the problem handler, and the lines go on into the list. The log keeps whole lines only: a line written in
    // part is cut off again, or, where the file cannot be cut, ended before the next one; once writing works
    // again, a line says how many lines are missing and since when.
    void failedWritesAreToldAndTheGapIsNamed_data()
    {
        QTest::addColumn<int>("room");        // bytes left for the line that fails
        QTest::addColumn<bool>("appendOnly"); // the file cannot be cut
        QTest::newRow("full within a line") << 40 << false;
        QTest::newRow("full at a line end") << 0 << false;
        QTest::newRow("full within a line that cannot be cut") << 40 << true;
    }

    void failedWritesAreToldAndTheGapIsNamed()
    {
        QFETCH(int, room);
        QFETCH(bool, appendOnly);
        TRACE(QStringLiteral("before"));
        const QByteArray before = readFile(logFile());
        QVERIFY(before.endsWith(": before\r\n"));
        if (appendOnly && !setAppendOnly(logFile(), true))
            QSKIP("The file system or the account cannot make a file append-only.");
        const auto cleared = qScopeGuard([this, appendOnly] {
            if (appendOnly)
                setAppendOnly(logFile(), false);
        });

        StderrCapture errors;
        const int first = lineCount();
        {
            FileSizeLimit limit(before.size() + room);
            QVERIFY(limit.isSet());
            TRACE(QStringLiteral("cut off by the limit"));
            for (int i = 0; i < 3; ++i)
                TRACE(QStringLiteral("lost %1").arg(i));
        }
        TRACE(QStringLiteral("after"));
        TRACE(QStringLiteral("after again"));
        // A second failure is a new one: told again.
        {
            FileSizeLimit limit(readFile(logFile()).size());
            TRACE(QStringLiteral("lost again"));
        }
        TRACE(QStringLiteral("last"));
        const QByteArray errorText = errors.restore();

        const QString cannot = QStringLiteral("The debug log %1 cannot be written: File too large. Its lines are kept "
                                              "in memory for \"Save Log\" and go to standard output; once the log can "
                                              "be written again, it says how many lines it misses.")
                                   .arg(QDir::toNativeSeparators(logFile()));
        QCOMPARE(told(), QStringList({cannot, cannot}));
        QVERIFY2(errorText.count(cannot.toLocal8Bit()) == 2, errorText.constData());
        QCOMPARE(errorText.count('\n'), 2);
        const QStringList lines = linesSince(first);
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines.filter(QStringLiteral(" Warning: ") + cannot).size(), 2);

        // The cut line, the warning and three more are missing from the file; then the line and the warning of
        // the second failure.
        QByteArray expected = before;
        const QByteArray cut = lines.at(0).toLocal8Bit();
        QVERIFY(cut.endsWith(": cut off by the limit"));
        if (appendOnly)
            expected += cut.left(room) + "\r\n";
        const auto note = [](int count, const QString &since) {
            return QStringLiteral("%1 Warning: %2 lines since %3 are missing here: the debug log could not be "
                                  "written \\(File too large\\)\\.\r\n")
                .arg(timestamp)
                .arg(count)
                .arg(QRegularExpression::escape(since));
        };
        const QString file = QString::fromLocal8Bit(readFile(logFile()));
        QVERIFY2(file.startsWith(QString::fromLocal8Bit(expected)), qPrintable(file));
        const QString rest = file.mid(expected.size());
        const QRegularExpression after(QStringLiteral("^%1%2\r\n%3\r\n%4%5\r\n$")
                                           .arg(note(5, lines.at(0).left(23)), QRegularExpression::escape(lines.at(5)),
                                                QRegularExpression::escape(lines.at(6)), note(2, lines.at(7).left(23)),
                                                QRegularExpression::escape(lines.at(9))));
        QVERIFY2(after.match(rest).hasMatch(), qPrintable(rest));
    }

    // log.txt becomes the previous part, "log.txt.1", once it would pass its size, replacing the part before it: the
    // two hold the newest lines, whole. Where the previous part cannot be replaced (a folder holding a file in its
    // place), log.txt is started anew and says so. A start removes both parts.
    void logOnDiskKeepsTwoPartsOfTheNewestLines_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("previous part replaced") << false;
        QTest::newRow("previous part cannot be replaced") << true;
    }

    void logOnDiskKeepsTwoPartsOfTheNewestLines()
    {
        QFETCH(bool, blocked);
        const QString previous = logFile() + QStringLiteral(".1");
        if (blocked) {
            QVERIFY(QDir().mkpath(previous));
            QVERIFY(fixtures::writeFile(previous + QStringLiteral("/kept"), "kept"));
        } else {
            QVERIFY(fixtures::writeFile(previous, "an older part\r\n"));
        }
        const qint64 part = 1000;
        setDebugLogPartLimit(part);
        const auto restored = qScopeGuard([] { setDebugLogPartLimit(defaultDebugLogPartLimit); });
        const int first = lineCount();
        for (int i = 0; i < 60; ++i)
            TRACE(QStringLiteral("line %1").arg(i));
        const QStringList lines = linesSince(first);

        const QByteArray current = readFile(logFile());
        QVERIFY2(current.size() <= part && current.size() > 0, current.constData());
        QVERIFY(current.endsWith(": line 59\r\n"));
        if (blocked) {
            QCOMPARE(readFile(previous + QStringLiteral("/kept")), QByteArray("kept"));
            const QString gone = QStringLiteral("The full debug log could not be kept as %1 (Is a directory): its "
                                                "lines are gone, and %2 begins anew.")
                                     .arg(QDir::toNativeSeparators(previous), QDir::toNativeSeparators(logFile()));
            QList<QByteArray> fileLines = current.split('\n');
            QCOMPARE(fileLines.takeLast(), QByteArray());
            QVERIFY2(fileLines.takeFirst().endsWith((QStringLiteral(" Warning: ") + gone).toLocal8Bit() + '\r'),
                     current.constData());
            const QStringList traced = lines.filter(QStringLiteral(": line "));
            for (int i = 0; i < fileLines.size(); ++i)
                QCOMPARE(fileLines.at(i), traced.at(traced.size() - fileLines.size() + i).toLocal8Bit() + '\r');
            return;
        }
        const QByteArray older = readFile(previous);
        QVERIFY2(older.size() <= part && older.size() + current.size() > part, older.constData());
        QVERIFY(older.endsWith("\r\n"));
        // Both parts together: the newest lines, in order and whole.
        const QByteArray both = older + current;
        const QByteArray all = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLocal8Bit();
        QVERIFY(all.endsWith(both));
        QCOMPARE(all.at(all.size() - both.size() - 1), '\n');

        startDebugLog();
        TRACE(QStringLiteral("a new session"));
        QVERIFY(!QFile::exists(previous));
        const QByteArray fresh = readFile(logFile());
        QVERIFY(fresh.endsWith(": a new session\r\n") && fresh.count('\n') == 1);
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

    // Also while the parts change under both threads: the lines that come while the next part is being opened
    // follow in their order.
    void twoThreadsKeepOneOrderEverywhere_data()
    {
        QTest::addColumn<qint64>("part");
        QTest::newRow("one part") << defaultDebugLogPartLimit;
        QTest::newRow("many parts") << qint64(5000);
    }

    void twoThreadsKeepOneOrderEverywhere()
    {
        QFETCH(qint64, part);
        setDebugLogPartLimit(part);
        const auto restored = qScopeGuard([] { setDebugLogPartLimit(defaultDebugLogPartLimit); });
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
        const QByteArray previous = readFile(logFile() + QStringLiteral(".1"));
        QVERIFY(readFile(logFile()).size() <= part);
        QStringList fileLines =
            QString::fromLocal8Bit((previous == fixtures::noFile ? QByteArray() : previous) + readFile(logFile()))
                .split(QStringLiteral("\r\n"));
        QCOMPARE(fileLines.takeLast(), QString());
        // All of them in one part; in small parts, at least a part's worth.
        QVERIFY(part == defaultDebugLogPartLimit ? fileLines.size() == 2000 : fileLines.size() > part / 100);
        QCOMPARE(fileLines, lines.mid(lines.size() - fileLines.size()));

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
    if (argc > 1 && qstrcmp(argv[1], startChildArgument) == 0)
        return startChild(argc, argv);
    QCoreApplication app(argc, argv);
    DebugChannelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_debugchannel.moc"
