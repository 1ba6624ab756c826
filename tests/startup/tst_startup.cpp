#include "tests/support/files.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using fixtures::readFile;

namespace
{

// What the open descriptors of the process refer to, as the system names them (" (deleted)" after a removed file).
QStringList openFiles(qint64 pid)
{
    QStringList targets;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        targets << QFileInfo(descriptors.filePath(fd)).symLinkTarget();
    return targets;
}

} // namespace

// Runs the built program itself, in a scratch working directory with an empty settings folder.
class StartupTest : public QObject
{
    Q_OBJECT

private:
    QProcessEnvironment environment(const QTemporaryDir &dir) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    // Ends the program when the test function leaves, however it leaves.
    [[nodiscard]] static auto endedOnLeaving(QProcess &program)
    {
        return qScopeGuard([&program] {
            program.kill();
            program.waitForFinished();
        });
    }

    // Starts the program in the folder; it ends when the returned guard goes.
    [[nodiscard]] auto start(QProcess &program, const QTemporaryDir &dir)
    {
        program.setWorkingDirectory(dir.path());
        program.setProcessEnvironment(environment(dir));
        program.start(QStringLiteral(VINDALO_EXECUTABLE), QStringList());
        return endedOnLeaving(program);
    }

    // An empty lock file whose time lies `seconds` from now (before it where negative).
    static bool writeLock(const QString &name, int seconds)
    {
        QFile lock(name);
        return lock.open(QIODevice::WriteOnly) &&
               lock.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime);
    }

    // The program's standard output so far, once it holds the text or a minute has passed.
    static QByteArray outputUntil(QProcess &program, const QByteArray &text)
    {
        QByteArray out;
        const QDeadlineTimer deadline(60000);
        while (!out.contains(text) && !deadline.hasExpired()) {
            program.waitForReadyRead(100);
            out += program.readAllStandardOutput();
        }
        return out;
    }

private slots:
    // Without any display, with the previous run's log and another copy's lock beside it: the option list on
    // standard output, and no file made, changed or removed.
    void helpPrintsTheOptionListAndTouchesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray previous = "line of the previous run\r\n";
        {
            QFile log(dir.filePath(QStringLiteral("log.txt")));
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write(previous);
        }
        QProcess program;
        program.setWorkingDirectory(dir.path());
        QProcessEnvironment environment = this->environment(dir);
        for (const char *display : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(display));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VINDALO_EXECUTABLE), {QStringLiteral("-sl"), QStringLiteral("-help")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()),
                 QStringLiteral("-f  filename          : absolute path to location file\n"
                                "-ll [1,2,3,4]         : logging level\n"
                                "-sl                   : on screen log messages\n"
                                "-tl filename max_size : text file archiving of log messages\n"
                                "-bl filename max_size : binary file archiving of log messages\n"
                                "-help                 : this message\n"));
        QCOMPARE(program.readAllStandardError(), QByteArray());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"log.txt"});
        QCOMPARE(readFile(dir.filePath(QStringLiteral("log.txt"))), previous);
    }

    // A start removes the previous run's debug log and writes its own, and the first start leaves every setting in
    // the INI file. A second copy started in the same folder leaves the first copy's log alone and says so on its
    // own standard output.
    void secondCopyLeavesTheRunningCopysLogAlone()
    {
        // A folder name that holds a place marker of the note's own text.
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tst_startup %2 XXXXXX"));
        QVERIFY(dir.isValid());
        // As the program and the system name it: the working folder as the system gives it.
        const QString logName = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/log.txt");
        {
            QFile log(logName);
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write("line of the previous run\r\n");
        }
        QProcess first;
        const auto ended = start(first, dir);
        QVERIFY(outputUntil(first, "Version").contains("Version"));
        const QString timestamp = QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
        const QRegularExpression firstLines(
            QStringLiteral("^%1Debug: main\\.cpp \\d+: START\r\n%1Debug: main\\.cpp \\d+: Version 1\\.5\\.13\r\n")
                .arg(timestamp));
        // The file gets each line just after standard output.
        QTRY_VERIFY2(firstLines.match(QString::fromLocal8Bit(readFile(logName))).hasMatch(), readFile(logName));
        const QByteArray firstLog = readFile(logName);
        QVERIFY(openFiles(first.processId()).contains(logName));
        QSettings ini(dir.filePath(QStringLiteral("config/Korvex/Vindalo.ini")), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("vindalo"));
        QCOMPARE(ini.allKeys().size(), 25);

        const QString inUse = QStringLiteral("The debug log %1 is in use by another running copy of the program "
                                             "(process %2): this copy leaves it alone.")
                                  .arg(QDir::toNativeSeparators(logName), QString::number(first.processId()));
        QProcess second;
        QByteArray told;
        {
            const auto secondEnded = start(second, dir);
            told = outputUntil(second, inUse.toLocal8Bit());
        }
        QVERIFY2(told.contains(inUse.toLocal8Bit()), told.constData());
        QVERIFY2(openFiles(first.processId()).contains(logName), qPrintable(openFiles(first.processId()).join('\n')));
        QVERIFY(readFile(logName).startsWith(firstLog));
        QVERIFY(!readFile(logName).contains(told.left(told.indexOf('\n'))));
    }

    // A power cut right after a start leaves an empty lock beside the log: the next start takes it over, begins its
    // log anew and says in it what it found.
    void lockLeftByAPowerCutIsTakenOver()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString logName = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/log.txt");
        QVERIFY(fixtures::writeFile(logName, "line of the previous run\r\n"));
        QVERIFY(writeLock(logName + QStringLiteral(".lock"), -600));
        QProcess program;
        const auto ended = start(program, dir);
        const QByteArray takenOver = "named no running copy of the program on this computer: taken over.";
        QVERIFY2(outputUntil(program, takenOver).contains(takenOver), "no takeover told");
        QTRY_VERIFY2(readFile(logName).contains(takenOver), readFile(logName));
        QVERIFY(readFile(logName).contains(": START\r\n"));
        QVERIFY(!readFile(logName).contains("previous run"));
        QVERIFY(openFiles(program.processId()).contains(logName));
    }

    // A log the start cannot use (a folder in its place) is told once on standard error, and the program runs on
    // with its lines on standard output.
    void unusableLogIsToldAndTheProgramRunsOn()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString logName = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/log.txt");
        QVERIFY(QDir().mkdir(logName));
        QProcess program;
        const auto ended = start(program, dir);
        QVERIFY(outputUntil(program, "Version").contains("Version"));
        const QByteArray cannot = "The debug log " + QFile::encodeName(QDir::toNativeSeparators(logName)) +
                                  " cannot be opened: it is not a regular file.";
        QByteArray errors;
        QTRY_VERIFY2((errors += program.readAllStandardError()).contains(cannot), errors.constData());
        QTest::qWait(500);
        errors += program.readAllStandardError();
        QCOMPARE(errors.count(cannot), 1);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(QFileInfo(logName).isDir());
    }

    // Level logs that the command line names where pipes stand (nothing reads them) hold nothing up: each is told
    // once on standard error and in the trace, the window comes up, and the pipes stay.
    void levelLogsOnPipesAreToldAndTheStartGoesOn()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = QFileInfo(dir.path()).canonicalFilePath();
        for (const char *name : {"/level.txt", "/level.bin"})
            QCOMPARE(mkfifo(QFile::encodeName(folder + QLatin1String(name)).constData(), 0600), 0);
        QProcess program;
        program.setWorkingDirectory(folder);
        program.setProcessEnvironment(environment(dir));
        program.start(QStringLiteral(VINDALO_EXECUTABLE),
                      {"-tl", "level.txt", "1000", "-bl", folder + QStringLiteral("/level.bin"), "1000"});
        const auto ended = endedOnLeaving(program);
        const QByteArray pipe = " cannot be opened and stays off. This is a pipe, not a regular file.";
        const QByteArray text = "The text log " + QFile::encodeName(folder) + "/level.txt" + pipe;
        const QByteArray binary = "The binary log " + QFile::encodeName(folder) + "/level.bin" + pipe;
        // The window is made after the level log is configured.
        const QByteArray out = outputUntil(program, "vindalo.cpp");
        QVERIFY2(out.contains("vindalo.cpp"), out.constData());
        QVERIFY2(out.contains(": " + text + "\n") && out.contains(": " + binary + "\n"), out.constData());
        QByteArray errors;
        QTRY_VERIFY2((errors += program.readAllStandardError()).contains(binary), errors.constData());
        QCOMPARE(errors.count(text), 1);
        QCOMPARE(errors.count(binary), 1);
        QCOMPARE(program.state(), QProcess::Running);
        for (const char *name : {"/level.txt", "/level.bin"}) {
            struct stat entry = {};
            QCOMPARE(::stat(QFile::encodeName(folder + QLatin1String(name)).constData(), &entry), 0);
            QVERIFY(S_ISFIFO(entry.st_mode));
        }
    }

    // A pipe in the place of the debug log's lock (anyone who may make a file in the folder the operator starts the
    // program in can put one there) holds nothing up: the program starts, writes its log without a lock and says
    // what to remove. The pipe stays.
    void pipeAsTheLogsLockHoldsTheStartNotUp()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString logName = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/log.txt");
        QCOMPARE(mkfifo(QFile::encodeName(logName + QStringLiteral(".lock")).constData(), 0600), 0);
        QProcess program;
        const auto ended = start(program, dir);
        const QByteArray told = "This copy writes the log without a lock.";
        const QByteArray out = outputUntil(program, told);
        QVERIFY2(out.contains(told), out.constData());
        QVERIFY2(out.contains(QFile::encodeName(QDir::toNativeSeparators(logName + QStringLiteral(".lock"))) +
                              " is not a regular file; remove it"),
                 out.constData());
        QTRY_VERIFY2(readFile(logName).contains(told), readFile(logName));
        QVERIFY(readFile(logName).contains(": START\r\n"));
        QVERIFY(QFileInfo(logName + QStringLiteral(".lock")).exists());
        QVERIFY(!QFileInfo(logName + QStringLiteral(".lock")).isFile());
        // Told where the operator learns of the log's problems, standard error among them, once.
        QByteArray errors;
        QTRY_VERIFY2((errors += program.readAllStandardError()).contains(told), errors.constData());
        QTest::qWait(500);
        errors += program.readAllStandardError();
        QCOMPARE(errors.count(told), 1);
    }

    // What the settings store says while it is built, before the debug log can take any line (here, of a lock file
    // from the future beside the settings file), reaches the log all the same, after the start's own lines.
    void settingsMessageOfTheStartReachesTheLog()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString logName = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/log.txt");
        const QString settingsFolder = dir.filePath(QStringLiteral("config/Korvex"));
        QVERIFY(QDir().mkpath(settingsFolder));
        QVERIFY(writeLock(settingsFolder + QStringLiteral("/Vindalo.ini.lock"), 3600));
        QProcess program;
        const auto ended = start(program, dir);
        const QByteArray ahead = "bears a time ahead of this computer's clock.";
        QVERIFY2(outputUntil(program, ahead).contains(ahead), "the settings message is not on standard output");
        QTRY_VERIFY2(readFile(logName).contains(ahead), readFile(logName));
        const QByteArray log = readFile(logName);
        QVERIFY2(log.indexOf(": START\r\n") < log.indexOf(ahead), log.constData());
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
