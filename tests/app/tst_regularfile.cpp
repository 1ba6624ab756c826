// Reading the files the operator names: only a regular file is read, at once or not at all, and never more of it
// than its reader takes.

#include "app/regularfile.h"
#include "tests/support/files.h"
#include "tests/support/specialfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using fixtures::writeFile;
using regularfile::Outcome;

Q_DECLARE_METATYPE(regularfile::Outcome)

class RegularFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Whatever is not a regular file is refused at once, by both reads, with what it is; nothing waits on a pipe
    // and nothing is read of the zero device.
    void specialFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("reason");
        const QString pipe = QStringLiteral("This is a pipe, not a regular file.");
        const QString device = QStringLiteral("This is a device, not a regular file.");
        const QStringList reasons{pipe,
                                  pipe,
                                  pipe,
                                  device,
                                  device,
                                  QStringLiteral("This is a folder, not a file."),
                                  QStringLiteral("This is a socket, not a regular file."),
                                  QStringLiteral("This is a link to a file that does not exist.")};
        const QStringList kinds = fixtures::specialFileKinds();
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            for (const bool start : {false, true})
                QTest::addRow("%s, %s", qPrintable(kinds[i]), start ? "start" : "whole")
                    << kinds[i] << start << reasons[i];
        }
    }
    void specialFileIsRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(bool, start);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(QStringLiteral("special"));
        fixtures::SpecialFile special(path, kind);
        if (!special.Made())
            QSKIP(special.Why());
        QByteArray bytes = "earlier";
        QString error;
        const Outcome outcome =
            start ? regularfile::readStart(path, 1000, &bytes, &error) : regularfile::read(path, 1000, &bytes, &error);
        QVERIFY2(!special.Waited(), "the read waited for something to write into the pipe");
        QCOMPARE(outcome, Outcome::NotRegular);
        QCOMPARE(error, reason);
        QVERIFY(bytes.isEmpty());
    }

    // A regular file is read whole up to the bound the reader gives; beyond it the whole read refuses the file
    // without reading it (a sparse file of a gigabyte here) and the read of the start takes the bound's bytes.
    // A file whose size the system does not tell (a system file tells 0) is read for what it holds, within the
    // bound all the same.
    void regularFileIsReadWithinItsBound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size"); // of a file written here; -1: none written
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<Outcome>("whole");
        QTest::addColumn<qint64>("startSize");
        QTest::newRow("missing") << "missing" << qint64(-1) << qint64(10) << Outcome::Missing << qint64(0);
        QTest::newRow("a folder on the way missing")
            << "gone/file" << qint64(-1) << qint64(10) << Outcome::Missing << qint64(0);
        QTest::newRow("a file where a folder belongs")
            << "plain/file" << qint64(-1) << qint64(10) << Outcome::Missing << qint64(0);
        QTest::newRow("empty") << "empty" << qint64(0) << qint64(10) << Outcome::Read << qint64(0);
        QTest::newRow("at the bound") << "bound" << qint64(70000) << qint64(70000) << Outcome::Read << qint64(70000);
        QTest::newRow("one byte beyond") << "beyond" << qint64(70001) << qint64(70000) << Outcome::TooLarge
                                         << qint64(70000);
        QTest::newRow("a gigabyte") << "huge" << (qint64(1) << 30) << qint64(70000) << Outcome::TooLarge
                                    << qint64(70000);
        QTest::newRow("a system file that tells no size, within the bound")
            << "/proc/self/environ" << qint64(-1) << (qint64(1) << 20) << Outcome::Read << qint64(-1);
        QTest::newRow("a system file that tells no size, beyond the bound")
            << "/proc/self/environ" << qint64(-1) << qint64(10) << Outcome::TooLarge << qint64(10);
    }
    void regularFileIsReadWithinItsBound()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(qint64, bound);
        QFETCH(Outcome, whole);
        QFETCH(qint64, startSize);
        const QString path = name.startsWith(QLatin1Char('/')) ? name : m_dir.filePath(name);
        QByteArray content;
        if (size >= 0) {
            for (qint64 i = 0; i < qMin<qint64>(size, 1 << 20); ++i)
                content += char('a' + i % 23);
            QVERIFY(writeFile(path, content));
            QVERIFY(QFile::resize(path, size));
        }
        if (name.startsWith(QLatin1String("plain/")))
            QVERIFY(writeFile(m_dir.filePath(QStringLiteral("plain")), "a file"));
        if (name.startsWith(QLatin1Char('/'))) {
            QFile system(path);
            QVERIFY(system.open(QIODevice::ReadOnly));
            QCOMPARE(system.size(), qint64(0));
            content = system.readAll();
            QVERIFY(content.size() > 10);
            if (startSize < 0)
                startSize = content.size();
        }

        QByteArray bytes = "earlier";
        QString error;
        QCOMPARE(regularfile::read(path, bound, &bytes, &error), whole);
        if (whole == Outcome::Read) {
            QCOMPARE(bytes.size(), qMax(size, startSize));
            QVERIFY(content.startsWith(bytes.left(1 << 20)));
        } else {
            QVERIFY(bytes.isEmpty());
            QVERIFY(!error.isEmpty());
        }
        if (whole == Outcome::TooLarge)
            QCOMPARE(error, QStringLiteral("The file is larger than %1, far larger than any file of its kind.")
                                .arg(QLocale::c().formattedDataSize(bound, 0, QLocale::DataSizeIecFormat)));

        bytes = "earlier";
        const Outcome started = regularfile::readStart(path, bound, &bytes, &error);
        QCOMPARE(started, whole == Outcome::TooLarge ? Outcome::Read : whole);
        QCOMPARE(bytes.size(), startSize);
        QVERIFY(content.startsWith(bytes));
    }

    // A link to a regular file reads as the file.
    void linkToARegularFileIsFollowed()
    {
        const QString target = m_dir.filePath(QStringLiteral("target"));
        QVERIFY(writeFile(target, "the bytes"));
        const QString link = m_dir.filePath(QStringLiteral("link"));
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
        QByteArray bytes;
        QCOMPARE(regularfile::read(link, 100, &bytes), Outcome::Read);
        QCOMPARE(bytes, QByteArray("the bytes"));
    }

    // A file the account may not read is told with the system's reason (the test runs as another account where
    // it can, since the system lets its owner read every file).
    void fileWithoutReadPermissionIsToldWhy()
    {
        const QString path = m_dir.filePath(QStringLiteral("secret"));
        QVERIFY(writeFile(path, "secret"));
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ExeGroup | QFile::ExeOther));
        const pid_t child = fork();
        if (child == 0) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(3);
            QByteArray bytes;
            QString error;
            const Outcome outcome = regularfile::read(path, 100, &bytes, &error);
            _exit(outcome == Outcome::Unreadable && error == qt_error_string(EACCES) && bytes.isEmpty() ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(RegularFileTest)
#include "tst_regularfile.moc"
