#include "app/filelock.h"
#include "tests/support/childprocess.h"
#include "tests/support/files.h"
#include "tests/support/pipeunblocker.h"
#include "tests/support/specialfiles.h"
#include "tests/support/syscallfilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using fixtures::PipeUnblocker;
using fixtures::readFile;
using fixtures::writeFile;

namespace
{

using fixtures::kindOf;

// Sets the times of the entry itself (a link, not what it names) `seconds` into the past (ahead when negative).
bool age(const QString &path, int seconds)
{
    const timespec then{std::time(nullptr) - seconds, 0};
    const timespec times[2] = {then, then};
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// The number of a process that has ended: a child that ended and was reaped.
qint64 endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// This process's program as a lock names it.
QByteArray thisProgram()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), -1).toUtf8();
}

// A holder in the layout QLockFile writes, with this computer's ids.
QByteArray holderOf(qint64 pid, const QByteArray &program, const QByteArray &host = QByteArray(),
                    const QByteArray &boot = QSysInfo::bootUniqueId())
{
    const QByteArray thisHost = QSysInfo::machineHostName().toUtf8();
    const QByteArray machine = host.isEmpty() ? QSysInfo::machineUniqueId() : QByteArray("0123456789abcdef");
    return QByteArray::number(pid) + '\n' + program + '\n' + (host.isEmpty() ? thisHost : host) + '\n' + machine +
           '\n' + boot + '\n';
}

// The bytes read by this process so far.
qint64 bytesRead()
{
    const QList<QByteArray> lines = readFile(QStringLiteral("/proc/self/io")).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

FileLock::Patience patience(std::chrono::milliseconds wait)
{
    FileLock::Patience patience;
    patience.wait = wait;
    return patience;
}

} // namespace

class FileLockTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Puts in a lock's place what a case finds there, `seconds` old: a holder kept by a running lock object (in
    // *held), or the bytes a holder of another kind left. False when it could not.
    bool place(const QString &lockName, const QString &kind, int seconds, std::unique_ptr<QLockFile> *held)
    {
        QByteArray text;
        if (kind == QLatin1String("running copy")) {
            *held = std::make_unique<QLockFile>(lockName);
            return (*held)->tryLock(0) && age(lockName, seconds);
        } else if (kind == QLatin1String("ended copy")) {
            text = holderOf(endedProcess(), thisProgram());
        } else if (kind == QLatin1String("another program took its number")) {
            text = holderOf(QCoreApplication::applicationPid(), "another-program");
        } else if (kind == QLatin1String("copy before the computer started")) {
            text = holderOf(QCoreApplication::applicationPid(), thisProgram(), QByteArray(),
                            "00000000-0000-0000-0000-000000000000");
        } else if (kind == QLatin1String("other computer")) {
            text = holderOf(4242, "vindalo", "another-computer");
        } else if (kind == QLatin1String("garbage")) {
            text = "\x01\xff garbage\n\n\n\n";
        }
        return writeFile(lockName, text) && age(lockName, seconds);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // A lock made by this class and one made by Qt's exclude each other both ways, also where Qt takes a lock for
    // stale after a moment: the holder keeps the system's lock on its file. Each reads the other's holder; this
    // class writes the bytes Qt writes.
    void qtLockAndFileLockExcludeEachOther()
    {
        const QString lockName = path(QStringLiteral("shared.lock"));
        {
            QLockFile qt(lockName);
            QVERIFY(qt.tryLock(0));
            const FileLock mine(lockName, 0ms);
            QVERIFY(!mine.Held());
            QVERIFY(mine.Busy());
            QCOMPARE(mine.FoundInPlace(), FileLock::Found::RunningHolder);
            qint64 pid = 0;
            QString host;
            QString program;
            QVERIFY(qt.getLockInfo(&pid, &host, &program));
            QVERIFY(mine.BusyHolder());
            QCOMPARE(mine.BusyHolder()->pid, pid);
            QCOMPARE(mine.BusyHolder()->program, program);
            QCOMPARE(mine.BusyHolder()->host, host);
        }
        QVERIFY(!QFile::exists(lockName));
        const QByteArray qtBytes = [&] {
            QLockFile qt(path(QStringLiteral("qt.lock")));
            return qt.tryLock(0) ? readFile(path(QStringLiteral("qt.lock"))) : QByteArray();
        }();
        {
            const FileLock mine(lockName, 0ms);
            QVERIFY(mine.Held());
            QCOMPARE(readFile(lockName), qtBytes);
            QVERIFY(age(lockName, 3600));
            QLockFile qt(lockName);
            qt.setStaleLockTime(1);
            QVERIFY(!qt.tryLock(0));
            QCOMPARE(qt.error(), QLockFile::LockFailedError);
            qint64 pid = 0;
            QString host;
            QString program;
            QVERIFY(qt.getLockInfo(&pid, &host, &program));
            QCOMPARE(pid, QCoreApplication::applicationPid());
            QCOMPARE(program.toUtf8(), thisProgram());
            QCOMPARE(host, QSysInfo::machineHostName());
            QVERIFY(QFile::exists(lockName));
        }
        QVERIFY(!QFile::exists(lockName));
        QLockFile qt(lockName);
        QVERIFY(qt.tryLock(0));
    }

    // Whether a lock found is taken over, decided as Qt decides it (with Qt's stale time) in the ordinary cases.
    void takesOverWhatQtTakesOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("taken");
        QTest::newRow("running copy") << "running copy" << 0 << false;
        QTest::newRow("running copy, for a minute") << "running copy" << 60 << false;
        QTest::newRow("ended copy") << "ended copy" << 0 << true;
        QTest::newRow("ended copy, for a minute") << "ended copy" << 60 << true;
        QTest::newRow("another program took its number") << "another program took its number" << 0 << true;
        QTest::newRow("copy before the computer started") << "copy before the computer started" << 0 << true;
        QTest::newRow("other computer") << "other computer" << 0 << false;
        QTest::newRow("other computer, for a minute") << "other computer" << 60 << true;
        QTest::newRow("garbage") << "garbage" << 0 << false;
        QTest::newRow("garbage, for a minute") << "garbage" << 60 << true;
        QTest::newRow("empty") << "empty" << 0 << false;
        QTest::newRow("empty, for a minute") << "empty" << 60 << true;
        QTest::newRow("empty, a minute ahead") << "empty" << -60 << true;
    }

    void takesOverWhatQtTakesOver()
    {
        QFETCH(QString, kind);
        QFETCH(int, age);
        QFETCH(bool, taken);
        const QString qtsName = path(QStringLiteral("qt.lock"));
        const QString minesName = path(QStringLiteral("mine.lock"));
        std::unique_ptr<QLockFile> qtsHolder;
        std::unique_ptr<QLockFile> minesHolder;
        QVERIFY(place(qtsName, kind, age, &qtsHolder));
        QVERIFY(place(minesName, kind, age, &minesHolder));

        QLockFile qt(qtsName);
        QCOMPARE(qt.tryLock(0), taken);
        const FileLock mine(minesName, 0ms);
        QCOMPARE(mine.Held(), taken);
        QCOMPARE(mine.Busy(), !taken);
        QCOMPARE(mine.TookOver(), taken);
        QVERIFY(!mine.InTheWay());
    }

    // The holder named is the one Qt reads from the same file, however its lines are written.
    void readsTheHolderQtReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("named");
        const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
        const QByteArray program = thisProgram();
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QTest::newRow("as Qt writes it") << holderOf(pid.toLongLong(), program) << true;
        QTest::newRow("three lines") << pid + '\n' + program + '\n' + host + '\n' << true;
        QTest::newRow("lines ending in CR LF") << pid + "\r\n" + program + "\r\n" + host + "\r\n" << true;
        QTest::newRow("spaces around the number") << "  " + pid + " \n" + program + '\n' + host + '\n' << true;
        QTest::newRow("a sign") << '+' + pid + '\n' + program + '\n' + host + '\n' << true;
        QTest::newRow("program with a path") << pid + "\n/opt/bin/" + program + '\n' + host + '\n' << true;
        QTest::newRow("no host") << pid + '\n' + program + "\n\n" << true;
        QTest::newRow("other computer") << pid + '\n' + program + "\nanother-computer\n" << true;
        QTest::newRow("lines after the holder") << holderOf(pid.toLongLong(), program) + "more\nlines\n" << true;
        QTest::newRow("bytes that are no UTF-8") << pid + "\n\xff\xfe\n" + host + '\n' << true;
        QTest::newRow("long program name") << pid + '\n' + QByteArray(300, 'p') + '\n' + host + '\n' << true;
        QTest::newRow("hexadecimal") << "0x" + QByteArray::number(pid.toLongLong(), 16) + "\np\nh\n" << false;
        QTest::newRow("negative") << "-" + pid + "\np\nh\n" << false;
        QTest::newRow("zero") << QByteArray("0\np\nh\n") << false;
        QTest::newRow("carriage return inside") << pid + "\rx\np\nh\n" << false;
        QTest::newRow("empty first line") << "\n" + pid + "\np\nh\n" << false;
    }

    void readsTheHolderQtReads()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, named);
        const QString lockName = path(QStringLiteral("holder.lock"));
        QVERIFY(writeFile(lockName, text));
        QLockFile qt(lockName);
        FileLock::Holder read;
        QCOMPARE(qt.getLockInfo(&read.pid, &read.host, &read.program), named);

        // A lock naming another computer or nobody is read as it is, not taken over (a holder here that does not
        // run is, having been read).
        FileLock::Patience patient = patience(0ms);
        patient.otherComputer = patient.nameless = 3600s;
        const FileLock mine(lockName, patient);
        QCOMPARE(bool(mine.FoundHolder()), named);
        if (named) {
            QCOMPARE(mine.FoundHolder()->pid, read.pid);
            QCOMPARE(mine.FoundHolder()->program, read.program);
            QCOMPARE(mine.FoundHolder()->host, read.host);
        }
    }

    // Nothing in the lock's place, nor in that of the lock guarding a removal, is waited for: a pipe or a device is
    // never opened and never removed, and is told as what to remove; a link is never followed (what it names stays),
    // and is taken over once old enough.
    void nothingInTheLocksPlaceHoldsATryUp_data()
    {
        QTest::addColumn<QString>("entry"); // which of the lock and its removal's lock holds the pipe or link
        QTest::addColumn<char>("kind");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("taken");
        QTest::newRow("pipe as the lock") << "shared.lock" << 'p' << 60 << false;
        QTest::newRow("device as the lock") << "shared.lock" << 'c' << 60 << false;
        QTest::newRow("socket as the lock") << "shared.lock" << 's' << 60 << false;
        QTest::newRow("link to a pipe as the lock, just made") << "shared.lock" << 'l' << 0 << false;
        QTest::newRow("link to a pipe as the lock") << "shared.lock" << 'l' << 60 << true;
        QTest::newRow("pipe as the removal's lock") << "shared.lock.rmlock" << 'p' << 60 << false;
        QTest::newRow("link to a pipe as the removal's lock") << "shared.lock.rmlock" << 'l' << 60 << true;
    }

    void nothingInTheLocksPlaceHoldsATryUp()
    {
        QFETCH(QString, entry);
        QFETCH(char, kind);
        QFETCH(int, age);
        QFETCH(bool, taken);
        const QString lockName = path(QStringLiteral("shared.lock"));
        const QString pipe = path(QStringLiteral("pipe"));
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QByteArray name = QFile::encodeName(path(entry));
        if (kind == 'p') {
            QCOMPARE(rename(QFile::encodeName(pipe).constData(), name.constData()), 0);
        } else if (kind == 'l') {
            QCOMPARE(symlink(QFile::encodeName(pipe).constData(), name.constData()), 0);
        } else if (kind == 'c') {
            if (mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("making a device needs root");
        } else {
            const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
            QCOMPARE(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
            close(listener);
        }
        QVERIFY(::age(path(entry), age));
        // Where the pipe guards the removal, the lock is one that is to be removed.
        if (entry != QLatin1String("shared.lock"))
            QVERIFY(writeFile(lockName, holderOf(endedProcess(), thisProgram())));

        PipeUnblocker unblocker({path(entry), pipe}, 5s);
        const FileLock mine(lockName, 300ms);
        unblocker.stop();
        QVERIFY2(!unblocker.Unblocked(), "the lock waited for something to write into a pipe");
        QCOMPARE(mine.Held(), taken);
        QCOMPARE(kindOf(path(entry)), taken ? (entry == QLatin1String("shared.lock") ? 'f' : '-') : kind);
        if (kind == 'l')
            QCOMPARE(kindOf(pipe), 'p');
        if (taken)
            return;
        QCOMPARE(mine.InTheWay(), kind != 'l');
        QCOMPARE(mine.Busy(), kind == 'l');
        if (mine.InTheWay()) {
            QVERIFY2(mine.Reason().contains(QDir::toNativeSeparators(path(entry)) + QLatin1Char(' ')),
                     qPrintable(mine.Reason()));
            QVERIFY2(mine.Reason().contains(QStringLiteral("remove it")), qPrintable(mine.Reason()));
        }
    }

    // Only the first bytes of a lock are read to learn its holder, whatever its size: a huge lock (here a sparse
    // file of 3 GB) costs a try no more than a small one.
    void hugeLockIsReadInPartOnly_data()
    {
        QTest::addColumn<int>("age");
        QTest::newRow("just made") << 0;
        QTest::newRow("for a minute") << 60;
    }

    void hugeLockIsReadInPartOnly()
    {
        QFETCH(int, age);
        const QString lockName = path(QStringLiteral("shared.lock"));
        {
            QFile huge(lockName);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(qint64(3) << 30));
        }
        QVERIFY(::age(lockName, age));
        const qint64 before = bytesRead();
        const FileLock mine(lockName, 200ms);
        const qint64 read = bytesRead() - before;
        QCOMPARE(mine.Held(), age > 0);
        QVERIFY2(read < 1024 * 1024, qPrintable(QString::number(read)));
    }

    // A lock that names no running program is taken over once it is older than a moment: one a copy killed between
    // making its lock and writing its name left empty, garbage, an empty folder or a link (what it names stays), also
    // while the lock guarding the removal is one left empty by a copy killed while removing.
    void leftOverLockIsTakenOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<FileLock::Found>("found");
        QTest::addColumn<QString>("removalLock"); // what stands in the place of the removal's lock
        QTest::newRow("empty") << "file" << QByteArray() << FileLock::Found::Nameless << QString();
        QTest::newRow("garbage") << "file" << QByteArray("\x01\x02 no holder") << FileLock::Found::Nameless
                                 << QString();
        QTest::newRow("empty folder") << "folder" << QByteArray() << FileLock::Found::Folder << QString();
        QTest::newRow("link to nothing") << "link" << QByteArray("gone") << FileLock::Found::Link << QString();
        QTest::newRow("link to a file") << "link" << QByteArray("kept") << FileLock::Found::Link << QString();
        QTest::newRow("ended copy, its removal's lock empty")
            << "ended" << QByteArray() << FileLock::Found::EndedHolder << "empty";
        QTest::newRow("ended copy, its removal's lock an ended copy's")
            << "ended" << QByteArray() << FileLock::Found::EndedHolder << "ended";
        QTest::newRow("empty, its removal's lock empty")
            << "file" << QByteArray() << FileLock::Found::Nameless << "empty";
    }

    void leftOverLockIsTakenOver()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, text);
        QFETCH(FileLock::Found, found);
        QFETCH(QString, removalLock);
        const QString lockName = path(QStringLiteral("shared.lock"));
        if (kind == QLatin1String("file")) {
            QVERIFY(writeFile(lockName, text));
        } else if (kind == QLatin1String("ended")) {
            QVERIFY(writeFile(lockName, holderOf(endedProcess(), thisProgram())));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(lockName));
        } else {
            QVERIFY(text == "gone" || writeFile(path(QString::fromLatin1(text)), "the operator's"));
            QCOMPARE(symlink(text.constData(), QFile::encodeName(lockName).constData()), 0);
        }
        QVERIFY(age(lockName, 10));
        const QString removalName = lockName + QStringLiteral(".rmlock");
        if (!removalLock.isEmpty()) {
            QVERIFY(writeFile(removalName, removalLock == QLatin1String("ended")
                                               ? holderOf(endedProcess(), thisProgram())
                                               : QByteArray()));
            QVERIFY(age(removalName, 10));
        }

        const FileLock mine(lockName, 0ms);
        QVERIFY2(mine.Held(), qPrintable(mine.Reason()));
        QVERIFY(mine.TookOver());
        QCOMPARE(mine.FoundInPlace(), found);
        QCOMPARE(kindOf(lockName), 'f');
        QCOMPARE(kindOf(removalName), '-');
        if (text == "kept")
            QCOMPARE(readFile(path(QStringLiteral("kept"))), QByteArray("the operator's"));
    }

    // A lock naming no program that was made a moment ago may be another copy's in the making: it holds the lock
    // for the wait, naming nobody; once older than the patience given, it is taken over.
    void newLockNamingNobodyIsWaitedFor()
    {
        const QString lockName = path(QStringLiteral("shared.lock"));
        QVERIFY(writeFile(lockName, QByteArray()));
        FileLock::Patience patient = patience(100ms);
        patient.nameless = 600ms;
        {
            const FileLock early(lockName, patient);
            QVERIFY(!early.Held());
            QVERIFY(early.Busy());
            QVERIFY(!early.BusyHolder());
            QCOMPARE(early.FoundInPlace(), FileLock::Found::Nameless);
            QCOMPARE(readFile(lockName), QByteArray());
        }
        patient.wait = 5s;
        const FileLock patientOne(lockName, patient);
        QVERIFY(patientOne.Held());
        QVERIFY(patientOne.TookOver());
    }

    // What can never be taken over is told at once, with what to remove, and stays: a folder holding files, also one
    // just made.
    void folderHoldingFilesIsTold()
    {
        const QString lockName = path(QStringLiteral("shared.lock"));
        QVERIFY(QDir().mkdir(lockName));
        QVERIFY(writeFile(lockName + QStringLiteral("/kept"), "kept"));
        const FileLock mine(lockName, 0ms);
        QVERIFY(!mine.Held());
        QVERIFY(!mine.Busy());
        QVERIFY(mine.InTheWay());
        QVERIFY2(mine.Reason().contains(QDir::toNativeSeparators(lockName) + QStringLiteral(" is a folder")),
                 qPrintable(mine.Reason()));
        QCOMPARE(readFile(lockName + QStringLiteral("/kept")), QByteArray("kept"));
    }

    // A lock this account may not read may be another account's running copy's: it is told, never taken over,
    // whatever its age.
    void lockThisAccountMayNotReadIsLeft()
    {
        if (geteuid() != 0)
            QSKIP("another account's lock needs root to make");
        const QString lockName = path(QStringLiteral("shared.lock"));
        QVERIFY(writeFile(lockName, holderOf(4242, "vindalo")));
        QVERIFY(QFile::setPermissions(lockName, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(age(lockName, 3600));
        QCOMPARE(chmod(QFile::encodeName(m_dir->path()).constData(), 0777), 0);
        const int result = fixtures::inChildProcess([&] {
            constexpr uid_t nobody = 65534;
            if (setgid(nobody) != 0 || setuid(nobody) != 0)
                return 2;
            const FileLock mine(lockName, 100ms);
            return !mine.Held() && mine.InTheWay() && mine.FoundInPlace() == FileLock::Found::Unreadable &&
                           mine.Reason().contains(QDir::toNativeSeparators(lockName) +
                                                  QStringLiteral(" cannot be read"))
                       ? 0
                       : 1;
        });
        QCOMPARE(result, 0);
        QCOMPARE(readFile(lockName), holderOf(4242, "vindalo"));
    }

    // A lock goes with its holder, but only the file this copy made: one another copy put in its place meanwhile
    // stays.
    void releaseRemovesOnlyItsOwnFile()
    {
        const QString lockName = path(QStringLiteral("shared.lock"));
        {
            const FileLock mine(lockName, 0ms);
            QVERIFY(mine.Held());
        }
        QVERIFY(!QFile::exists(lockName));
        {
            const FileLock mine(lockName, 0ms);
            QVERIFY(mine.Held());
            QVERIFY(QFile::rename(lockName, path(QStringLiteral("moved"))));
            QVERIFY(writeFile(lockName, "another copy's"));
        }
        QCOMPARE(readFile(lockName), QByteArray("another copy's"));
    }

    // On a share without the system's file locks, a lock of a copy that has ended is taken over all the same, and
    // one naming a running copy is left to it however old.
    void withoutSystemLocks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("taken");
        QTest::newRow("ended copy") << "ended copy" << true;
        QTest::newRow("running copy, for a minute") << "running copy" << false;
        QTest::newRow("empty") << "empty" << true;
    }

    void withoutSystemLocks()
    {
        QFETCH(QString, kind);
        QFETCH(bool, taken);
        const QString lockName = path(QStringLiteral("shared.lock"));
        const int result = fixtures::inChildProcess([&] {
            if (!fixtures::withoutSystemLocks())
                return 3;
            std::unique_ptr<FileLock> running;
            if (kind == QLatin1String("ended copy")) {
                // A copy killed while it held the lock.
                if (fixtures::inChildProcess([&] {
                        const FileLock held(lockName, 0ms);
                        _exit(held.Held() ? 0 : 1);
                        return 1;
                    }) != 0)
                    return 4;
            } else if (kind == QLatin1String("running copy")) {
                running = std::make_unique<FileLock>(lockName, 0ms);
            } else if (!writeFile(lockName, QByteArray())) {
                return 5;
            }
            if (!age(lockName, 60))
                return 6;
            const FileLock mine(lockName, 0ms);
            return mine.Held() == taken ? 0 : 1;
        });
        QCOMPARE(result, 0);
    }

    // A lock whose time lies ahead of this computer's clock is told so, while the lock is busy or taken over.
    void timeAheadIsTold()
    {
        const QString lockName = path(QStringLiteral("shared.lock"));
        QLockFile held(lockName);
        QVERIFY(held.tryLock(0));
        QVERIFY(age(lockName, -3600));
        {
            const FileLock mine(lockName, 50ms);
            QVERIFY(mine.Busy());
            QVERIFY(mine.FoundTimeAhead());
        }
        held.unlock();
        const FileLock free(lockName, 0ms);
        QVERIFY(!free.FoundTimeAhead());
    }
};

QTEST_GUILESS_MAIN(FileLockTest)
#include "tst_filelock.moc"
