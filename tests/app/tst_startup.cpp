/*
 * Starts the built program as a separate process with -sl and -help, waits up to a minute for a
 * normal exit, and then compares what the run left behind with fixed expectations. Standard output
 * comes first, because its two log lines are later the expected content of log.txt. The INI file
 * is read last. The files involved live in one temporary directory that is removed when the test
 * function ends.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Runs the built program itself, in a scratch working directory with an empty settings folder.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void helpPrintsTheOptionListAndExits()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        {
            // The inner scope destroys the QFile, which flushes and closes it, so the old line is
            // on disk before the program starts.
            QFile previous(dir.filePath(QStringLiteral("log.txt")));
            QVERIFY(previous.open(QIODevice::WriteOnly));
            previous.write("line of the previous run\r\n");
        }
        QProcess program;
        program.setWorkingDirectory(dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VINDALO_EXECUTABLE), {QStringLiteral("-sl"), QStringLiteral("-help")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QString timestamp = QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
        const QRegularExpression start(QStringLiteral("^%1Debug: main\\.cpp \\d+: START$").arg(timestamp));
        const QRegularExpression version(QStringLiteral("^%1Debug: main\\.cpp \\d+: Version 1\\.5\\.13$").arg(timestamp));

        const QStringList out = QString::fromLocal8Bit(program.readAllStandardOutput()).split(QLatin1Char('\n'));
        // Two log lines, six help lines and the empty string that split() yields after the final
        // newline make nine.
        QCOMPARE(out.size(), 9);
        QVERIFY2(start.match(out.at(0)).hasMatch(), qPrintable(out.at(0)));
        QVERIFY2(version.match(out.at(1)).hasMatch(), qPrintable(out.at(1)));
        const QStringList help = {
            "-f  filename          : absolute path to location file",
            "-ll [1,2,3,4]         : logging level",
            "-sl                   : on screen log messages",
            "-tl filename max_size : text file archiving of log messages",
            "-bl filename max_size : binary file archiving of log messages",
            "-help                 : this message",
            "",
        };
        QCOMPARE(out.mid(2), help);

        // The previous run's debug log is gone; this run's two lines end in CR LF.
        QFile log(dir.filePath(QStringLiteral("log.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logText = QString::fromLocal8Bit(log.readAll());
        // Splitting at the newline stripped it from the expected lines, so the file's CR LF is
        // added back here.
        QCOMPARE(logText, out.at(0) + "\r\n" + out.at(1) + "\r\n");

        // The first start leaves every setting in the INI file.
        QSettings ini(dir.filePath(QStringLiteral("config/Korvex/Vindalo.ini")), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("vindalo"));
        QCOMPARE(ini.allKeys().size(), 25);
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
