// The main window's quit question, the saved log, the manual and the crash log left by a crashed session.

#include "app/settings.h"
#include "instrument/measurement.h"
#include "mainwindow/resultdisplaysettings.h"
#include "mainwindow/vindalo.h"
#include "tests/support/messagecapture.h"
#include "tests/support/modaldriver.h"
#include "tests/support/smalldevice.h"
#include "tests/support/windowworkspace.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <cerrno>
#include <csignal>
#include <unistd.h>

using fixtures::readFile;

namespace
{

// ModalDriver notes a message box as "box:title|text". The quit tests compare this string whole,
// so title and text must both match letter for letter.
const QString quitQuestion =
    QStringLiteral("box:Korvex Advenced Birefringence Measurement System|Do you really want to quit?");
// Title part alone: the tests cut what they saw at the first '|' before comparing, which leaves
// the wording of the question free to change.
const QString crashQuestion = QStringLiteral("box:Vindalo Crash Detected");
// Relative on purpose: writeManual() puts it under the workspace, while the expected path is built
// from the current directory. The reader tests need both to be the same folder.
const QString manualName = QStringLiteral("documents/Vindalo User Manual.pdf");

// Compares the full text with its '&' mnemonic, so "&Manual" matches and "Manual" does not.
// Entries of submenus are not searched, and a text that is not found gives nullptr.
QAction *menuItem(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Every byte value, line ends of both kinds and a NUL: what a copy must carry over unchanged.
QByteArray crashLogContent()
{
    // The length is given because a plain C string would end at the NUL: 11 bytes up to there, 15
    // with the NUL and "end". With the loop's 256 bytes the content is 271 bytes long.
    QByteArray content("crash\r\nlog\n\0end", 15);
    for (int i = 0; i < 256; ++i)
        content += char(i);
    return content;
}

// The window's crash log on a small medium of its own for one test; the usual crash-log path comes back after it.
struct CrashLogOnDevice {
    explicit CrashLogOnDevice(const QString &folder) : device(folder) { vindalo::SetCrashLogPath(path); }
    // The body of a destructor runs before the members go, so the window's path has left the
    // medium by the time the device is destroyed.
    ~CrashLogOnDevice() { vindalo::SetCrashLogPath(usualPath); }

    // Members are set up in the order declared, and before the constructor's body. This one has to
    // read the path before the body replaces it, and `path` needs `device` ready.
    const QString usualPath = vindalo::CrashLogPath();
    fixtures::SmallDevice device;
    const QString path = device.filePath(QStringLiteral("lastcrash.log"));
};

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so a row starts with a
// fresh window. A test first gives a ModalDriver its answers, because a modal dialog blocks the
// call that opens it, then triggers the action and checks what the driver saw. The crash-log tests
// put their log in place and call makeWindow() a second time, since the window looks for the log
// while it is being made.
class VindaloHelpTest : public QObject
{
    Q_OBJECT

private:
    fixtures::WindowWorkspace work;
    // Turns null by itself when the window is destroyed. The tests may therefore close or delete
    // the window, and the later delete in cleanup() then does nothing.
    QPointer<vindalo> window;

    void makeWindow()
    {
        // The old window goes before the new one is built, so two never exist together. Questions
        // about a crash log are asked and answered before this function returns.
        delete window;
        window = new vindalo(nullptr, "Vindalo");
        window->resize(1400, 1000);
        window->show();
    }

    // The lines of the debug channel whose text ends in `text` ("file line: text").
    static int tracedLines(const fixtures::MessageCapture &capture, const QString &text)
    {
        int n = 0;
        // The leading ": " ties the match to the start of the message: "x.cpp 12: FUNC Finish"
        // counts for "FUNC Finish", while a longer message that merely ends in these words does
        // not.
        for (const QString &line : capture.lines())
            n += line.endsWith(QStringLiteral(": ") + text) ? 1 : 0;
        return n;
    }

    // A stand-in for the PDF reader: the script, made executable.
    static void writeReader(const QString &path, const QByteArray &script)
    {
        // The reader's folder may not exist yet, and the file has to be there before its
        // permissions can be set.
        QDir().mkpath(QFileInfo(path).path());
        fixtures::WindowWorkspace::write(path, script);
        // This replaces the whole permission set, so read and write are named again beside
        // execute. The shell needs to read the script, and a later row may write it anew.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A stand-in for the PDF reader, in a folder with a blank in its name: it writes the number of its
    // arguments and each argument on a line of "<itself>.args" (whole, through a rename).
    QString writeReaderStub()
    {
        const QString stub = work.filePath(QStringLiteral("pdf reader/show"));
        // The count comes first to show up a path split at its blanks: "Vindalo User Manual.pdf"
        // passed in pieces would give at least 3 instead of 1.
        writeReader(stub, "#!/bin/sh\n"
                          "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$0.tmp\"\n"
                          "mv \"$0.tmp\" \"$0.args\"\n");
        return stub;
    }

    // A header line is enough of a PDF here, as the readers used in these tests are scripts and
    // programs that never parse it.
    void writeManual() const
    {
        QDir().mkpath(work.filePath(QStringLiteral("documents")));
        fixtures::WindowWorkspace::write(work.filePath(manualName), "%PDF-1.4\n");
    }

private slots:
    // A failure here makes Qt Test skip the test functions, none of which could work without the
    // folder.
    void initTestCase() { QVERIFY(work.isValid()); }

    // A settings store of defaults, no crash log, no manual and a window of its own.
    void init()
    {
        work.reset();
        QDir(work.filePath(QStringLiteral("documents"))).removeRecursively();
        // Last, because the new window takes up the settings and looks for a crash log: both must
        // be in their starting state by now.
        makeWindow();
    }

    void cleanup()
    {
        delete window;
        // A crash log made a folder or a link by a test goes with it.
        QFile::remove(vindalo::CrashLogPath());
        // Removing a file also takes away a link, without touching its target, but not a folder.
        // rmdir() takes an empty folder and fails quietly where there is none.
        QDir().rmdir(vindalo::CrashLogPath());
    }

    // ---- Quitting

    void refusedQuitKeepsTheWindowAndStopsNothing_data()
    {
        // The first column picks how quitting is asked for, the second how the question is
        // refused. The four rows are their combinations.
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<bool>("escape");
        QTest::newRow("Ctrl+Q, No") << false << false;
        QTest::newRow("Ctrl+Q, Escape") << false << true;
        QTest::newRow("close button, No") << true << false;
        QTest::newRow("close button, Escape") << true << true;
    }
    void refusedQuitKeepsTheWindowAndStopsNothing()
    {
        QFETCH(bool, closeButton);
        QFETCH(bool, escape);
        // The engine has to be running beforehand, or the last check could not tell a refused quit
        // from one that stopped it.
        window->MeasurementWorker()->Initialization();
        QVERIFY(window->MeasurementWorker()->IsInitialised());
        ModalDriver driver;
        if (escape) {
            // Escape is a key and not a button to be named, so this step presses it itself. It
            // also has to note the box in `seen`, which is compared below.
            driver.act([&driver](QWidget *box) {
                driver.seen
                    << QStringLiteral("box:%1|%2").arg(box->windowTitle(), qobject_cast<QMessageBox *>(box)->text());
                QTest::keyClick(box, Qt::Key_Escape);
                return true;
            });
        } else {
            driver.answer(QStringLiteral("No"));
        }
        QSignalSpy closed(window, &vindalo::signalClose);
        const fixtures::MessageCapture capture;
        if (closeButton) {
            // Closing the native window sends the same close event as its title bar button. False
            // means that the window refused it.
            QVERIFY(!window->windowHandle()->close());
        } else {
            window->activateWindow();
            // A shortcut reaches the active window alone, so without this wait the Ctrl+Q could be
            // lost.
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        }
        QVERIFY(driver.done());
        QCOMPARE(driver.seen, QStringList{quitQuestion});
        QVERIFY(window->isVisible());
        QCOMPARE(closed.count(), 0);
        QCOMPARE(tracedLines(capture, QStringLiteral("FUNC Finish")), 0);
        QVERIFY(window->MeasurementWorker()->IsInitialised());
    }

    // One list gathers events from two sources, the debug channel and a signal, so that their
    // order can be compared in a single step.
    void yesStopsTheWorkersInOrderThenClosesTheWindow()
    {
        Measurement *engine = window->MeasurementWorker();
        engine->Initialization();
        // What happened, in order: each panel's Finish with whether the engine had been stopped by then, and
        // the announcement.
        QStringList steps;
        connect(window, &vindalo::signalClose, this, [&steps] { steps << QStringLiteral("signalClose"); });
        ModalDriver driver;
        driver.answer(QStringLiteral("Yes"));
        {
            // The capture lives in a block of its own, so its callback no longer reads the engine
            // when the window is destroyed further down.
            const fixtures::MessageCapture capture([&steps, engine](const QString &line) {
                // The file name is the part before the first blank: "deviceswdgt.cpp 57: FUNC
                // Finish" while the engine is stopped becomes "deviceswdgt.cpp engine stopped".
                if (line.endsWith(QLatin1String(": FUNC Finish")))
                    steps << line.section(QLatin1Char(' '), 0, 0) + (engine->IsInitialised()
                                                                         ? QStringLiteral(" engine running")
                                                                         : QStringLiteral(" engine stopped"));
            });
            QVERIFY(window->windowHandle()->close());
        }
        QVERIFY(driver.done());
        QCOMPARE(driver.seen, QStringList{quitQuestion});
        // The engine must be stopped before the first panel finishes, and the signal comes after
        // both panels.
        QCOMPARE(steps,
                 QStringList({"calibrationwdgt.cpp engine stopped", "deviceswdgt.cpp engine stopped", "signalClose"}));
        // The window may be destroyed after close() has returned, so the event loop gets time to
        // run.
        QTRY_VERIFY(window.isNull());
    }

    // ---- The log

    void cancelledLogDialogWritesNothing()
    {
        // A log saved into the workspace would add a name to this list, so the same list
        // afterwards shows that no file was made.
        const QStringList before = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        ModalDriver driver;
        driver.cancel();
        QAction *saveLog = menuItem(window->FileMenu(), QStringLiteral("&Save Log"));
        QVERIFY(saveLog);
        saveLog->trigger();
        QVERIFY(driver.done());
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // ---- The manual

    void manualStartsTheReaderWithTheAbsoluteManualPath()
    {
        writeManual();
        const QString stub = writeReaderStub();
        settings().SetPdfReaderPath(stub);
        QAction *manual = menuItem(window->HelpMenu(), QStringLiteral("&Manual"));
        QVERIFY(manual);
        QCOMPARE(manual->shortcut(), QKeySequence(Qt::Key_F1));
        ModalDriver driver;
        // This answer should stay unused. It is there so that an unexpected failure box is closed
        // and noted in `seen` instead of blocking the test.
        driver.answer(QStringLiteral("Ok"));
        manual->trigger();
        // The reader is a process of its own and trigger() does not wait for its output. As the
        // file appears through a rename, it is complete once it exists.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stub + QStringLiteral(".args")), 20000);
        QCOMPARE(readFile(stub + QStringLiteral(".args")),
                 "1\n" + QDir::current().absoluteFilePath(manualName).toLocal8Bit() + '\n');
        QVERIFY(driver.seen.isEmpty());
    }

    // A reader that keeps running is the operator's: the window's end does not end it, nor does that of the
    // terminal the program runs in (a session of its own), and nothing is told.
    void readerThatKeepsRunningIsLeftAlone()
    {
        writeManual();
        const QString reader = work.filePath(QStringLiteral("pdf reader/view"));
        // `exec` replaces the shell by sleep under the same process number, so the number written
        // to the file is that of the process which keeps running.
        writeReader(reader, "#!/bin/sh\necho $$ > \"$0.tmp\"\nmv \"$0.tmp\" \"$0.pid\"\nexec sleep 60\n");
        settings().SetPdfReaderPath(reader);
        ModalDriver driver;
        driver.answer(QStringLiteral("Ok"));
        menuItem(window->HelpMenu(), QStringLiteral("&Manual"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(reader + QStringLiteral(".pid")), 20000);
        const pid_t pid = pid_t(readFile(reader + QStringLiteral(".pid")).trimmed().toLongLong());
        // An unreadable number turns into 0, and kill() with 0 would signal the test's own process
        // group.
        QVERIFY(pid > 0);
        // A failed check returns from the function at once. The guard then still ends the reader,
        // which would otherwise sleep on for its 60 seconds.
        const auto ended = qScopeGuard([pid] { ::kill(pid, SIGKILL); });
        // A process whose session number equals its own number leads a session, and so is not in
        // that of the test program.
        QCOMPARE(::getsid(pid), pid);
        delete window;
        QTest::qWait(100);
        // Signal 0 sends nothing and merely asks whether the process exists. The wait before it
        // gives a kill caused by the window's end time to take effect.
        QCOMPARE(::kill(pid, 0), 0);
        QVERIFY(driver.seen.isEmpty());
        // Ended from here, it is gone once the program has noticed.
        QCOMPARE(::kill(pid, SIGKILL), 0);
        // A killed child keeps its number until its parent has collected it, so kill() goes on
        // succeeding for a while.
        QTRY_VERIFY(::kill(pid, 0) != 0);
        QTest::qWait(10);
    }

    // An emptied reader path: F1 says that no reader is set and where the Properties dialog sets it, with the
    // captions that dialog shows.
    void manualWithoutReaderSaysWhereToSetIt()
    {
        writeManual();
        settings().SetPdfReaderPath(QString());
        ModalDriver driver;
        driver.answer(QStringLiteral("Ok"));
        const fixtures::MessageCapture capture;
        menuItem(window->HelpMenu(), QStringLiteral("&Manual"))->trigger();
        QVERIFY(driver.done());
        // value(0) gives an empty string if no box came up, so the checks below fail with a
        // message instead of reading past the end.
        const QString box = driver.seen.value(0);
        QCOMPARE(box.section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Opening Manual Failed"));
        QVERIFY2(box.contains(QStringLiteral("No PDF reader is set")), qPrintable(box));
        QVERIFY2(box.contains(QStringLiteral("Settings > Properties")), qPrintable(box));
        // Never shown: the dialog is built so that the captions come from its own widgets.
        // Renaming one there without changing the message makes this test fail.
        ResultDisplaySettings properties(window, "Properties", true);
        for (const char *caption : {"groupBox5", "textLabel1_8"}) {
            QWidget *shown = properties.findChild<QWidget *>(QString::fromLatin1(caption));
            // The widget is either a label or a group box, and each keeps its caption under a
            // different property.
            const QString text = qobject_cast<QLabel *>(shown) ? qobject_cast<QLabel *>(shown)->text()
                                                               : qobject_cast<QGroupBox *>(shown)->title();
            QVERIFY2(box.contains('"' + text + '"'), qPrintable(box));
        }
        QCOMPARE(tracedLines(capture, QStringLiteral("Manual start failed")), 1);
    }

    // A reader that fails once started is told when it ends, with its own words and its exit code.
    void manualThatCannotOpenIsReported_data()
    {
        QTest::addColumn<bool>("manualThere");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("named");
        // Qt Test calls this before the init() of the rows, which would remove a manual written
        // here. It therefore just works out paths, and the test body writes the files.
        const QString manual = QDir::toNativeSeparators(QDir::current().absoluteFilePath(manualName));
        const QString missing = work.filePath(QStringLiteral("no such reader"));
        const QString opener = work.filePath(QStringLiteral("pdf reader/open"));
        QTest::newRow("reader that does not start") << true << missing << QByteArray() << QStringList{missing, manual};
        QTest::newRow("reader that is a folder")
            << true << work.path() << QByteArray() << QStringList{work.path(), manual};
        // /bin/true starts and ends with success, so the missing manual is the one thing left to
        // report.
        QTest::newRow("manual missing") << false << QStringLiteral("/bin/true") << QByteArray() << QStringList{manual};
        // The script's '$1' becomes the manual's path and the line goes to standard error. The box
        // has to repeat it and name exit code 3.
        QTest::newRow("reader that ends with a failure")
            << true << opener
            << QByteArray("#!/bin/sh\necho \"open: no method available for opening '$1'\" >&2\nexit 3\n")
            << QStringList{opener, manual, "open: no method available for opening '" + manual + "'",
                           "The reader ended with exit code 3."};
        // The shell sends itself a segmentation fault, so it ends by a signal and has no exit code
        // of its own to tell.
        QTest::newRow("reader that crashes")
            << true << opener << QByteArray("#!/bin/sh\nkill -SEGV $$\n") << QStringList{opener, "The reader crashed."};
    }
    void manualThatCannotOpenIsReported()
    {
        QFETCH(bool, manualThere);
        QFETCH(QString, reader);
        QFETCH(QByteArray, script);
        QFETCH(QStringList, named);
        if (manualThere)
            writeManual();
        if (!script.isEmpty())
            writeReader(reader, script);
        settings().SetPdfReaderPath(reader);
        ModalDriver driver;
        driver.answer(QStringLiteral("Ok"));
        const fixtures::MessageCapture capture;
        menuItem(window->HelpMenu(), QStringLiteral("&Manual"))->trigger();
        // Some rows fail while starting, others after the reader has run, when trigger() may have
        // returned already. Waiting for the driver covers both.
        QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);
        QCOMPARE(driver.seen.value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Opening Manual Failed"));
        QCOMPARE(driver.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
        for (const QString &name : named)
            QVERIFY2(driver.seen.value(0).contains(name), qPrintable(driver.seen.value(0)));
        QCOMPARE(tracedLines(capture, QStringLiteral("Manual start failed")), 1);
    }

    // ---- The crash log

    void onlyARegularCrashLogIsOfferedCopiedAndDeleted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("regular file") << QStringLiteral("file");
        QTest::newRow("link to a file") << QStringLiteral("link");
        QTest::newRow("link to nothing") << QStringLiteral("dangling link");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void onlyARegularCrashLogIsOfferedCopiedAndDeleted()
    {
        QFETCH(QString, kind);
        const QString crashLog = vindalo::CrashLogPath();
        const QString linked = work.filePath(QStringLiteral("someone else's.log"));
        const QString saved = work.filePath(QStringLiteral("saved-crash.log"));
        // The workspace folder is shared by the rows and by other tests. A copy left by an earlier
        // one would pass for a result of this one.
        QFile::remove(linked);
        QFile::remove(saved);
        if (kind == QLatin1String("file")) {
            fixtures::WindowWorkspace::write(crashLog, crashLogContent());
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(crashLog));
        } else {
            if (kind == QLatin1String("link"))
                fixtures::WindowWorkspace::write(linked, crashLogContent());
            // The second name is the link. In the "dangling link" row its target was removed above
            // and not written again.
            QVERIFY(QFile::link(linked, crashLog));
        }
        const bool offered = kind == QLatin1String("file");

        ModalDriver driver;
        // The same answers are prepared for each kind. Where no question comes they stay unused,
        // and done() is then expected to be false.
        driver.answer(QStringLiteral("Ok")).choose(saved);
        makeWindow();
        QCOMPARE(driver.done(), offered);
        QCOMPARE(driver.seen.value(0).section(QLatin1Char('|'), 0, 0), offered ? crashQuestion : QString());
        QCOMPARE(readFile(saved), offered ? crashLogContent() : fixtures::noFile);
        const QFileInfo left(crashLog);
        // exists() follows a link and is false for one that leads nowhere, so isSymLink() is
        // needed to see that the link itself was left.
        QCOMPARE(left.exists() || left.isSymLink(), !offered);
        if (kind == QLatin1String("link"))
            QCOMPARE(readFile(linked), crashLogContent());
    }

    void failedCrashLogCopyIsReportedAndOfferedAgain()
    {
        const QString crashLog = vindalo::CrashLogPath();
        fixtures::WindowWorkspace::write(crashLog, crashLogContent());
        const QString target = work.filePath(QStringLiteral("no such folder/saved.log"));
        {
            ModalDriver driver;
            // Three dialogs are expected in turn: the crash question, the choice of a file and the
            // report of the failure.
            driver.answer(QStringLiteral("Ok")).choose(target).answer(QStringLiteral("Ok"));
            makeWindow();
            QVERIFY(driver.done());
            QCOMPARE(driver.seen.size(), 3);
            QCOMPARE(driver.seen[2].section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Saving Crash Log Failed"));
            QVERIFY2(driver.seen[2].contains(QDir::toNativeSeparators(target)), qPrintable(driver.seen[2]));
            // The file dialog is noted in `seen` but has no message icon, so the third dialog is
            // the second entry here.
            QCOMPARE(driver.icons.value(1), QMessageBox::Warning);
        }
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(readFile(crashLog), crashLogContent());

        // The log survived the failed copy, so the next window asks again. Declining then removes
        // it without a copy, as the last check shows.
        ModalDriver again;
        again.answer(QStringLiteral("Cancel"));
        makeWindow();
        QVERIFY(again.done());
        QCOMPARE(again.seen.value(0).section(QLatin1Char('|'), 0, 0), crashQuestion);
        QVERIFY(!QFileInfo::exists(crashLog));
    }

    // A crash log larger than any memory (a sparse file) is copied piece by piece: the copy meets the full medium
    // long before the log's end and is reported, and the log is kept.
    void crashLogOfAnySizeIsCopiedInPieces()
    {
        CrashLogOnDevice onDevice(work.filePath(QStringLiteral("device")));
        fixtures::SmallDevice &device = onDevice.device;
        // Where the small medium cannot be mounted the test is skipped with the reason, since a
        // full or read-only disk cannot be had otherwise.
        if (!device.isMounted())
            QSKIP(qPrintable(device.reason()));
        const QString &crashLog = onDevice.path;
        // 2 to the power of 50, or 1,125,899,906,842,624 bytes. Setting the size writes no data,
        // which is how such a file fits on a small medium.
        const qint64 petabyte = qint64(1) << 50;
        {
            QFile log(crashLog);
            QVERIFY(log.open(QIODevice::WriteOnly));
            QVERIFY(log.resize(petabyte));
        }
        const QString target = device.filePath(QStringLiteral("saved.log"));

        ModalDriver driver;
        driver.answer(QStringLiteral("Ok")).choose(target).answer(QStringLiteral("Ok"));
        makeWindow();
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.value(2).section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Saving Crash Log Failed"));
        QVERIFY2(driver.seen.value(2).contains(qt_error_string(ENOSPC)), qPrintable(driver.seen.value(2)));
        QCOMPARE(QFileInfo(crashLog).size(), petabyte);
        // The log being the sole entry shows that the part copied before the medium was full has
        // been removed again.
        QCOMPARE(device.entries(), QStringList{QStringLiteral("lastcrash.log")});
    }

    // A crash log that stays after it was saved or declined is told once, with the system's reason, and not
    // offered again; a new log in its place is.
    void crashLogThatCannotBeRemovedIsToldOnce_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("declined") << false;
    }

    void crashLogThatCannotBeRemovedIsToldOnce()
    {
        QFETCH(bool, saved);
        CrashLogOnDevice onDevice(work.filePath(QStringLiteral("device")));
        fixtures::SmallDevice &device = onDevice.device;
        if (!device.isMounted())
            QSKIP(qPrintable(device.reason()));
        const QString &crashLog = onDevice.path;
        fixtures::WindowWorkspace::write(crashLog, crashLogContent());
        // A medium turned read-only: nobody, root included, can remove the log.
        QVERIFY(device.makeReadOnly());
        // The target lies in the workspace and not on the read-only medium, so saving works and
        // just the removal of the log fails.
        const QString target = work.filePath(QStringLiteral("saved-crash.log"));
        QFile::remove(target);
        {
            ModalDriver driver;
            if (saved)
                driver.answer(QStringLiteral("Ok")).choose(target);
            else
                driver.answer(QStringLiteral("Cancel"));
            driver.answer(QStringLiteral("Ok"));
            makeWindow();
            QVERIFY(driver.done());
            const QString told = driver.seen.last();
            QCOMPARE(told.section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Removing Crash Log Failed"));
            QVERIFY2(told.contains(QDir::toNativeSeparators(crashLog)), qPrintable(told));
            QVERIFY2(told.contains(qt_error_string(EROFS)), qPrintable(told));
            // Saving shows the question, the file dialog and the failure. Declining shows no file
            // dialog, which makes two.
            QCOMPARE(driver.seen.size(), saved ? 3 : 2);
        }
        QCOMPARE(readFile(target), saved ? crashLogContent() : fixtures::noFile);
        QCOMPARE(readFile(crashLog), crashLogContent());

        // The answer must stay unused with the next window, as the old log is not offered again.
        // The same driver then serves the window after it.
        ModalDriver again;
        again.answer(QStringLiteral("Cancel"));
        makeWindow();
        QVERIFY2(again.seen.isEmpty(), qPrintable(again.seen.join(QLatin1Char('\n'))));

        // The next crash leaves a log of its own in the program's usual place: that one is offered.
        vindalo::SetCrashLogPath(onDevice.usualPath);
        fixtures::WindowWorkspace::write(onDevice.usualPath, crashLogContent());
        makeWindow();
        QVERIFY(again.done());
        QCOMPARE(again.seen.value(0).section(QLatin1Char('|'), 0, 0), crashQuestion);
        QVERIFY(!QFileInfo::exists(onDevice.usualPath));
    }
};

QTEST_MAIN(VindaloHelpTest)
#include "tst_vindalo_help.moc"
