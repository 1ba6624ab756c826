#include "app/debugchannel.h"
#include "app/settings.h"
#include "app/trace.h"
#include "tests/support/childprocess.h"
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
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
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
const char copyChildArgument[] = "--copy-child";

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

// Run as a separate process, another copy of the program: the start of the log, then a trace. In a folder it may not
// change (`unprivileged`), run by the superuser, it first becomes the unprivileged "nobody", for whom the folder is
// as closed as for an operator.
int startChild(int argc, char **argv, bool unprivileged)
{
    if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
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

// Sets or clears an attribute of a file or folder (the superuser's, on file systems that have them): "append only"
// (FS_APPEND_FL), what is written stays and the file cannot be cut nor removed; "immutable" (FS_IMMUTABLE_FL), a
// folder whose names cannot change. False when it cannot be changed.
bool setAttribute(const QString &file, int attribute, bool on)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | attribute) : (flags & ~attribute);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

bool setAppendOnly(const QString &file, bool on)
{
    return setAttribute(file, FS_APPEND_FL, on);
}

// An attribute set on a file or folder for as long as it lives.
class Attribute
{
public:
    Attribute(const QString &file, int attribute) : m_file(file), m_attribute(attribute)
    {
        m_set = setAttribute(file, attribute, true);
    }
    ~Attribute()
    {
        if (m_set)
            setAttribute(m_file, m_attribute, false);
    }
    Attribute(const Attribute &) = delete;
    Attribute &operator=(const Attribute &) = delete;

    bool isSet() const { return m_set; }

private:
    QString m_file;
    int m_attribute;
    bool m_set = false;
};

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

    // What the channel tells is collected for told().
    void collectTold()
    {
        setDebugLogProblemHandler([this](const QString &text) {
            std::lock_guard<std::mutex> lock(m_toldMutex);
            m_told << text;
        });
    }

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
        collectTold();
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

    // Nothing but a regular file is taken for the log, and never through a link: a pipe in its place (with or
    // without a reader), a link (to a pipe, a device or a file that is not the log's) is refused at once and told
    // once, and neither the line that meets it nor a line of another thread waits. The lines go on into the list,
    // and into the log again once the log path is changed back; what the link leads to is left as it is.
    void logThatIsNoRegularFileIsRefusedWithoutWaiting_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        const QString notRegular = QStringLiteral("it is not a regular file");
        const QString link = QStringLiteral("it is a link, and the log is never written through one");
        QTest::newRow("pipe") << "pipe" << notRegular;
        QTest::newRow("pipe with a reader") << "pipe with a reader" << notRegular;
        QTest::newRow("link to a pipe") << "link to a pipe" << link;
        QTest::newRow("link to a device") << "link to a device" << link;
        QTest::newRow("link to a file") << "link to a file" << link;
    }

    void logThatIsNoRegularFileIsRefusedWithoutWaiting()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        const QString folder = m_logFolder + QStringLiteral("elsewhere/");
        QVERIFY(QDir().mkpath(folder));
        const QString name = folder + QStringLiteral("log.txt");
        const QString pipe = kind.startsWith(QLatin1String("link")) ? m_logFolder + QStringLiteral("pipe") : name;
        const QString file = m_logFolder + QStringLiteral("file");
        const QByteArray fileContent = "a file of somebody else's\n";
        if (kind == QLatin1String("link to a device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), name));
        } else if (kind == QLatin1String("link to a file")) {
            QVERIFY(fixtures::writeFile(file, fileContent));
            QVERIFY(QFile::link(file, name));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            if (pipe != name)
                QVERIFY(QFile::link(pipe, name));
        }
        const bool hasPipe = kind.contains(QLatin1String("pipe"));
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
        if (!waitedForNothing && hasPipe)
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
        const QString cannot = QStringLiteral("The debug log %1 cannot be opened: %2. Its lines are kept in memory for "
                                              "\"Save Log\" and go to standard output only.")
                                   .arg(QDir::toNativeSeparators(name), why);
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
        QCOMPARE(QFileInfo(name).isSymLink(), kind.startsWith(QLatin1String("link")));
        if (kind == QLatin1String("link to a file"))
            QCOMPARE(readFile(file), fileContent);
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
                                  " cannot be opened: it is not a regular file.";
        const QByteArray out = child.readAllStandardOutput();
        QVERIFY2(out.contains(cannot) && out.contains(": after the start\n"), out.constData());
        QCOMPARE(child.readAllStandardError().count(cannot), 1);
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    }

    // A handler is taken away while another thread hands it a problem (the main window's box ends while a line is
    // logged): the change waits for that call, and the old handler is never called after it, so that what it refers
    // to may go.
    void replacedHandlerIsNeverCalledAfterwards()
    {
        std::atomic<int> calls{0};
        std::atomic<bool> finished{false};
        QSemaphore entered;
        setDebugLogProblemHandler([&](const QString &) {
            ++calls;
            entered.release();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            finished = true;
        });
        const auto restore = qScopeGuard([this] { collectTold(); });
        settings().SetLogPath(m_dir.filePath(QStringLiteral("missing%1/").arg(m_run)));
        std::thread logging([] { TRACE(QStringLiteral("from another thread")); });
        QVERIFY(entered.tryAcquire(1, 10000));
        setDebugLogProblemHandler({});
        QVERIFY(finished);
        logging.join();

        settings().SetLogPath(m_dir.filePath(QStringLiteral("missing%1b/").arg(m_run)));
        TRACE(QStringLiteral("into another missing folder"));
        QCOMPARE(calls.load(), 1);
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
    // two hold the newest lines, whole. Only the program's own earlier part, a regular file, is replaced: where
    // anything else stands there (a folder, a pipe, a link) or the renaming fails (a folder whose names cannot
    // change), the full part stays whole and the log is written no further, told once, on standard error too; the
    // lines go on into the list. A start removes both parts.
    void logOnDiskKeepsTwoPartsOfTheNewestLines_data()
    {
        QTest::addColumn<QString>("previousPart"); // what stands at log.txt.1
        QTest::addColumn<QString>("why");          // why the full part cannot become it; empty where it can
        const QString notRegular = QStringLiteral("what stands there is not a regular file");
        QTest::newRow("previous part replaced") << "file" << QString();
        QTest::newRow("folder holding a file in its place") << "folder" << notRegular;
        QTest::newRow("pipe in its place") << "pipe" << notRegular;
        QTest::newRow("link in its place") << "link" << notRegular;
        QTest::newRow("folder whose names cannot change")
            << "file in a folder that cannot change" << QStringLiteral("Operation not permitted");
    }

    void logOnDiskKeepsTwoPartsOfTheNewestLines()
    {
        QFETCH(QString, previousPart);
        QFETCH(QString, why);
        const QString previous = logFile() + QStringLiteral(".1");
        const QString other = m_logFolder + QStringLiteral("other");
        const QByteArray otherContent = "somebody else's file\n";
        const QByteArray olderPart = "an older part\r\n";
        if (previousPart == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(previous));
            QVERIFY(fixtures::writeFile(previous + QStringLiteral("/kept"), "kept"));
        } else if (previousPart == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(previous).constData(), 0600), 0);
        } else if (previousPart == QLatin1String("link")) {
            QVERIFY(fixtures::writeFile(other, otherContent));
            QVERIFY(QFile::link(other, previous));
        } else {
            QVERIFY(fixtures::writeFile(previous, olderPart));
        }
        const qint64 part = 1000;
        setDebugLogPartLimit(part);
        const auto restored = qScopeGuard([] { setDebugLogPartLimit(defaultDebugLogPartLimit); });
        const int first = lineCount();
        // The log is open, and its lock made, before its folder may change no more.
        TRACE(QStringLiteral("line 0"));
        std::optional<Attribute> frozen;
        if (previousPart.endsWith(QLatin1String("cannot change"))) {
            frozen.emplace(m_logFolder, FS_IMMUTABLE_FL);
            if (!frozen->isSet())
                QSKIP("The file system or the account cannot make a folder immutable.");
        }
        StderrCapture errors;
        for (int i = 1; i < 60; ++i)
            TRACE(QStringLiteral("line %1").arg(i));
        const QByteArray errorText = errors.restore();
        frozen.reset();
        const QStringList lines = linesSince(first);
        const QByteArray current = readFile(logFile());

        if (!why.isEmpty()) {
            const QString stops = QStringLiteral("The debug log %1 is full and cannot become %2: %3. It is not written "
                                                 "any further; its lines are kept in memory for \"Save Log\" and go "
                                                 "to standard output only.")
                                      .arg(QDir::toNativeSeparators(logFile()), QDir::toNativeSeparators(previous), why);
            QCOMPARE(told(), QStringList{stops});
            QCOMPARE(errorText.count(stops.toLocal8Bit()), 1);
            QCOMPARE(lines.size(), 61);
            QCOMPARE(lines.filter(QStringLiteral(" Warning: ") + stops).size(), 1);
            QVERIFY(lines.constLast().endsWith(QStringLiteral(": line 59")));
            // The full part stays whole: its lines from the first on, up to the one that would have passed its size.
            QList<QByteArray> fileLines = current.split('\n');
            QCOMPARE(fileLines.takeLast(), QByteArray());
            QVERIFY2(current.size() <= part && fileLines.size() < 60, current.constData());
            for (int i = 0; i < fileLines.size(); ++i)
                QCOMPARE(fileLines.at(i), lines.at(i).toLocal8Bit() + '\r');
            QVERIFY(current.size() + lines.at(fileLines.size()).toLocal8Bit().size() + 2 > part);
            // What stood at log.txt.1 stays as it was.
            if (previousPart == QLatin1String("folder"))
                QCOMPARE(readFile(previous + QStringLiteral("/kept")), QByteArray("kept"));
            else if (previousPart == QLatin1String("pipe"))
                QVERIFY(QFileInfo(previous).exists() && !QFileInfo(previous).isFile());
            else if (previousPart == QLatin1String("link"))
                QVERIFY(QFileInfo(previous).isSymLink() && readFile(other) == otherContent);
            else
                QCOMPARE(readFile(previous), olderPart);
            return;
        }
        QVERIFY2(current.size() <= part && current.size() > 0, current.constData());
        QVERIFY(current.endsWith(": line 59\r\n"));
        QCOMPARE(told(), QStringList());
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
        QCOMPARE(told(), QStringList{left.note});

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
    // lock, after the previous session's lines, which another copy may be writing; nothing there holds the start up.
    // A newer lock may be another copy's that is making it: the log is left alone. Whatever keeps the log from being
    // this copy's own is told to the operator.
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
            // The operator learns that this copy writes no log.
            QCOMPARE(told(), QStringList{start.note});
            return;
        }
        QCOMPARE(start.holder, 0);
        const QByteArray log = readFile(logFile());
        if (kind == QLatin1String("folder with a file") || kind == QLatin1String("pipe")) {
            // Without a lock, another copy may be writing the previous log: it stays, and the operator learns why.
            QVERIFY2(log.startsWith(previous) && log.endsWith(": this session's line\r\n") && log.count('\n') == 2,
                     log.constData());
            QVERIFY2(start.note.contains(QStringLiteral("without a lock")), qPrintable(start.note));
            QVERIFY2(start.note.contains(QStringLiteral("remove it")), qPrintable(start.note));
            QVERIFY2(start.note.endsWith(QStringLiteral("The previous log stays, as another copy may be writing it: "
                                                        "this copy's lines follow its lines.")),
                     qPrintable(start.note));
            QCOMPARE(told(), QStringList{start.note});
            if (kind == QLatin1String("pipe"))
                QCOMPARE(QFileInfo(lockName).isFile() || QFileInfo(lockName).isDir(), false);
            else
                QCOMPARE(readFile(lockName + QStringLiteral("/kept")), QByteArray("kept"));
        } else {
            QVERIFY2(log.endsWith(": this session's line\r\n") && log.count('\n') == 1, log.constData());
            QCOMPARE(told(), QStringList());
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
        const int result = fixtures::inChildProcess([&] {
            if (!fixtures::withoutSystemLocks())
                return 2;
            const int crashed = fixtures::inChildProcess([&] {
                QLockFile lock(lockName);
                _exit(lock.tryLock(0) ? 0 : 1);
                return 1;
            });
            if (crashed != 0)
                return 3;
            const DebugLogStart start = startDebugLog();
            std::fprintf(stderr, "%lld %s\n", start.holder, qPrintable(start.note));
            return start.holder == 0 && start.note.isEmpty() ? 0 : 1;
        });
        QCOMPARE(result, 0);
    }

    // A link in the log's place that a start cannot remove (its folder's names cannot change) never lets the log
    // reach the file it leads to: neither is a line appended to it nor, once that file passes the size of a part, is
    // it cut. The link is refused and told, as is the lock that cannot be made.
    void linkTheStartCannotRemoveLeavesItsFileAlone()
    {
        const QString folder = m_logFolder + QStringLiteral("closed/");
        QVERIFY(QDir().mkpath(folder));
        const QString victim = m_logFolder + QStringLiteral("victim.txt");
        const QByteArray content(3000, 'v');
        QVERIFY(fixtures::writeFile(victim, content));
        QVERIFY(QFile::link(victim, folder + QStringLiteral("log.txt")));
        setDebugLogPartLimit(1000);
        const auto restored = qScopeGuard([] { setDebugLogPartLimit(defaultDebugLogPartLimit); });
        const Attribute frozen(folder, FS_IMMUTABLE_FL);
        if (!frozen.isSet())
            QSKIP("The file system or the account cannot make a folder immutable.");
        settings().SetLogPath(folder);

        const DebugLogStart start = startDebugLog();
        for (int i = 0; i < 20; ++i)
            TRACE(QStringLiteral("line %1").arg(i));

        QCOMPARE(readFile(victim), content);
        QVERIFY(QFileInfo(folder + QStringLiteral("log.txt")).isSymLink());
        const QString lock = QDir::toNativeSeparators(folder + QStringLiteral("log.txt.lock"));
        QVERIFY2(start.note.startsWith(QStringLiteral("The debug log's lock %1 cannot be made: Operation not permitted. ")
                                           .arg(lock)),
                 qPrintable(start.note));
        QCOMPARE(told(), QStringList({start.note, QStringLiteral("The debug log %1 cannot be opened: it is a link, and "
                                                                 "the log is never written through one. Its lines are "
                                                                 "kept in memory for \"Save Log\" and go to standard "
                                                                 "output only.")
                                                      .arg(QDir::toNativeSeparators(folder + QStringLiteral("log.txt")))}));
    }

    // The start removes what the previous session left, regular files, and nothing else: a pipe or a link in the
    // place of log.txt or of log.txt.1 is not the program's and stays (and is not written to).
    void startRemovesOnlyThePreviousSessionsFiles_data()
    {
        QTest::addColumn<QString>("log");      // what stands at log.txt: "file", "pipe" or "link"
        QTest::addColumn<QString>("previous"); // what stands at log.txt.1: "file" or "pipe"
        QTest::newRow("files") << "file" << "file";
        QTest::newRow("pipe as the previous part") << "file" << "pipe";
        QTest::newRow("pipe as the log") << "pipe" << "file";
        QTest::newRow("link as the log") << "link" << "file";
    }

    void startRemovesOnlyThePreviousSessionsFiles()
    {
        QFETCH(QString, log);
        QFETCH(QString, previous);
        const QString other = m_logFolder + QStringLiteral("other");
        const QByteArray otherContent = "somebody else's file\n";
        QVERIFY(fixtures::writeFile(other, otherContent));
        const auto make = [&](const QString &kind, const QString &name) {
            if (kind == QLatin1String("pipe"))
                return ::mkfifo(QFile::encodeName(name).constData(), 0600) == 0;
            if (kind == QLatin1String("link"))
                return QFile::link(other, name);
            return fixtures::writeFile(name, "the previous session's line\r\n");
        };
        QVERIFY(make(log, logFile()));
        QVERIFY(make(previous, logFile() + QStringLiteral(".1")));

        fixtures::PipeUnblocker unblocker({logFile(), logFile() + QStringLiteral(".1")}, std::chrono::seconds(10));
        const DebugLogStart start = startDebugLog();
        TRACE(QStringLiteral("this session's line"));
        unblocker.stop();
        QVERIFY2(!unblocker.Unblocked(), "the log waited for something to read a pipe");
        QCOMPARE(start.note, QString());

        const QFileInfo logInfo(logFile());
        const QFileInfo previousInfo(logFile() + QStringLiteral(".1"));
        QCOMPARE(readFile(other), otherContent);
        QCOMPARE(previousInfo.exists(), previous != QLatin1String("file"));
        QVERIFY(!previousInfo.isFile());
        if (log == QLatin1String("file")) {
            const QByteArray written = readFile(logFile());
            QVERIFY2(written.endsWith(": this session's line\r\n") && written.count('\n') == 1, written.constData());
            QCOMPARE(told(), QStringList());
            return;
        }
        if (log == QLatin1String("link"))
            QVERIFY(logInfo.isSymLink());
        else
            QVERIFY(logInfo.exists() && !logInfo.isFile());
        QCOMPARE(told().size(), 1);
        QVERIFY2(told().constFirst().startsWith(QStringLiteral("The debug log %1 cannot be opened: it is ")
                                                    .arg(QDir::toNativeSeparators(logFile()))),
                 qPrintable(told().constFirst()));
    }

    // The lines that came while the file was being opened reach it as soon as it is open, not only with the next
    // line: a crash then leaves them in it. Here the making of the previous part is held past the moment the line
    // that began it waits for it.
    void heldLinesReachTheFileOnceItIsOpen()
    {
        setDebugLogPartLimit(1000);
        const auto restored = qScopeGuard([] { setDebugLogPartLimit(defaultDebugLogPartLimit); });
        TRACE(QStringLiteral("line 0"));
        std::optional<fixtures::RenameHold> hold;
        std::atomic<bool> holding{false};
        std::atomic<bool> traced{false};
        // Only the renaming calls of the tracing thread (and of the opening it starts) are held.
        std::thread tracing([&] {
            hold.emplace();
            holding = true;
            if (!hold->Valid())
                return;
            for (int i = 1; readFile(logFile()).size() < 900; ++i)
                TRACE(QStringLiteral("line %1").arg(i));
            // Too long for what is left of the part.
            TRACE(QStringLiteral("begins the next part ") + QString(150, QLatin1Char('x')));
            TRACE(QStringLiteral("waits for it"));
            traced = true;
        });
        QTRY_VERIFY(holding);
        if (!hold->Valid()) {
            tracing.join();
            QSKIP("The system call filter cannot be installed.");
        }
        const unsigned long long renaming = hold->Next();
        tracing.join();
        QVERIFY(traced);
        const int lines = lineCount();
        QVERIFY(renaming != 0);
        hold->Release(renaming);

        QTRY_VERIFY_WITH_TIMEOUT(readFile(logFile()).endsWith(": waits for it\r\n"), 5000);
        QCOMPARE(lineCount(), lines);
        const QByteArray next = readFile(logFile());
        QVERIFY2(next.count('\n') == 2 && next.contains(": begins the next part x"), next.constData());
        QVERIFY(readFile(logFile() + QStringLiteral(".1")).size() >= 900);
    }

    // A log removed while the program writes it (by the operator, by another copy) is noticed within a second: a new
    // log.txt begins, and a line in it says since when lines went into the removed file. That is no failure of the
    // log: nothing is told.
    void removedLogBeginsAnew()
    {
        TRACE(QStringLiteral("before"));
        TRACE(QStringLiteral("seen in place"));
        const QString since = linesSince(lineCount() - 1).constFirst().left(23);
        QVERIFY(QFile::remove(logFile()));
        const int removed = lineCount();
        TRACE(QStringLiteral("into the removed file, unless a new second began"));
        QTest::qWait(1100);
        TRACE(QStringLiteral("after"));
        TRACE(QStringLiteral("after again"));

        // The line that noticed it, then the note.
        const QStringList lines = linesSince(removed);
        const QString note = QStringLiteral(" Warning: The debug log %1 was removed while this copy wrote it, and "
                                            "begins anew here; the lines since %2 went into the removed file.")
                                 .arg(QDir::toNativeSeparators(logFile()), since);
        QCOMPARE(lines.size(), 4);
        const int noted = lines.indexOf(QRegularExpression(QStringLiteral("^%1%2$")
                                                               .arg(timestamp, QRegularExpression::escape(note))));
        QVERIFY2(noted == 1 || noted == 2, qPrintable(lines.join(QLatin1Char('\n'))));
        const QStringList fresh = lines.mid(noted - 1);
        QCOMPARE(readFile(logFile()), (fresh.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLocal8Bit());
        QCOMPARE(descriptorsOf(logFile()), 1);
        QCOMPARE(told(), QStringList());
    }

    // A copy that writes the log without a lock (a pipe in the lock's place) leaves it to whoever else may write it:
    // another copy started in the same folder neither removes it nor loses the first copy's lines.
    void copiesWithoutALockKeepEachOthersLines()
    {
        const QString lockName = logFile() + QStringLiteral(".lock");
        QCOMPARE(::mkfifo(QFile::encodeName(lockName).constData(), 0600), 0);
        QVERIFY(fixtures::writeFile(logFile(), "the previous session's line\r\n"));
        const DebugLogStart start = startDebugLog();
        QVERIFY2(start.note.contains(QStringLiteral("without a lock")), qPrintable(start.note));
        TRACE(QStringLiteral("the first copy's line"));

        QTemporaryDir config;
        QProcess child;
        child.setWorkingDirectory(m_logFolder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(copyChildArgument)});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        TRACE(QStringLiteral("the first copy's line after the second's"));

        const QList<QByteArray> fileLines = readFile(logFile()).split('\n');
        QCOMPARE(fileLines.size(), 5);
        QCOMPARE(fileLines.at(0), QByteArray("the previous session's line\r"));
        QVERIFY(fileLines.at(1).endsWith(": the first copy's line\r"));
        QVERIFY(fileLines.at(2).endsWith(": after the start\r"));
        QVERIFY(fileLines.at(3).endsWith(": the first copy's line after the second's\r"));
        QVERIFY(QFileInfo(lockName).exists() && !QFileInfo(lockName).isFile());
    }

    // What the start finds about the log, where it keeps the log from being this copy's own and new, is told where
    // the operator learns of the log's problems, and on standard error: no lock can be made (a folder whose names
    // cannot change), the previous log cannot be removed (a file that can only be appended to). The previous
    // session's lines then stay, and this session's follow them.
    void whatTheStartFindsIsTold_data()
    {
        QTest::addColumn<bool>("folderFrozen");
        QTest::addColumn<QString>("told");
        QTest::newRow("no lock can be made")
            << true
            << QStringLiteral("The debug log's lock %1.lock cannot be made: Operation not permitted. This copy writes the "
                              "log without a lock. The previous log stays, as another copy may be writing it: this "
                              "copy's lines follow its lines.");
        QTest::newRow("the previous log cannot be removed")
            << false
            << QStringLiteral("The previous session's debug log cannot be removed: %1 (Operation not permitted).");
    }

    void whatTheStartFindsIsTold()
    {
        QFETCH(bool, folderFrozen);
        QFETCH(QString, told);
        told = told.arg(QDir::toNativeSeparators(logFile()));
        const QByteArray previous = "the previous session's line\r\n";
        QVERIFY(fixtures::writeFile(logFile(), previous));
        const Attribute frozen(folderFrozen ? QDir::cleanPath(m_logFolder) : logFile(),
                               folderFrozen ? FS_IMMUTABLE_FL : FS_APPEND_FL);
        if (!frozen.isSet())
            QSKIP("The file system or the account cannot set the attribute.");

        StderrCapture errors;
        startDebugLog();
        TRACE(QStringLiteral("this session's line"));
        const QByteArray errorText = errors.restore();

        QCOMPARE(this->told(), QStringList{told});
        QCOMPARE(errorText.count(told.toLocal8Bit()), 1);
        const QByteArray log = readFile(logFile());
        QVERIFY2(log.startsWith(previous) && log.endsWith(": this session's line\r\n"), log.constData());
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
        return startChild(argc, argv, true);
    if (argc > 1 && qstrcmp(argv[1], copyChildArgument) == 0)
        return startChild(argc, argv, false);
    QCoreApplication app(argc, argv);
    DebugChannelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_debugchannel.moc"
