/*
 * Exercises the start-up window as a real widget and judges it by its properties, its signals and
 * the lines the debug channel gathers. The window and the main window it creates are built anew in
 * each test, while the debug lines pile up across all of them, so a test that reads traces first
 * takes a line count and later looks only at what came after it. The settings redirection and the
 * message handler are set up once, before any window exists.
 */
#include "app/debugchannel.h"
#include "mainwindow/vindalo.h"
#include "startup/korvexmain.h"
#include "tests/support/settingsfolder.h"

#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace
{

int lineCount()
{
    QMutexLocker locker(&debugLinesMutex);
    return int(debugLines.size());
}

// The texts of the debug lines since the given count, with timestamp, type and source position cut off.
QStringList tracesSince(int first)
{
    // The lock is held for the whole walk, since Qt may call a message handler from any thread.
    QMutexLocker locker(&debugLinesMutex);
    QStringList texts;
    // Keeps everything from the third ": " field on, so "a: b: FUNC x: y" gives "FUNC x: y"; a
    // line with fewer than two separators gives an empty text.
    for (const QString &line : debugLines.mid(first))
        texts.append(line.section(QStringLiteral(": "), 2));
    return texts;
}

} // namespace

class KorvexmainTest : public QObject
{
    Q_OBJECT

    // The settings of a scratch folder: the operator's own are neither read nor written.
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        fixtures::SettingsFolder::redirect(m_config.path());
        qInstallMessageHandler(MessageHandler);
    }

    void constructionShowsTheMainWindowFullScreen()
    {
        const int first = lineCount();
        QPointer<korvexmain> window = new korvexmain;
        QCOMPARE(window->objectName(), QStringLiteral("vindalo"));
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!window->isVisible());
        QCOMPARE(window->size(), QSize(500, 50));
        QVERIFY(!window->windowIcon().isNull());

        auto *label = qobject_cast<QLabel *>(window->centralWidget());
        QVERIFY(label);
        QCOMPARE(label->objectName(), QStringLiteral("messages"));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(label->text(), QStringLiteral("Korvex Advenced Birefringence Measurement System is running"));

        auto *main = window->findChild<vindalo *>(QStringLiteral("Vindalo"));
        QVERIFY(main);
        QCOMPARE(main->parent(), window.data());
        // A child widget is normally drawn inside its parent; being a window as well, it can fill
        // the screen while the parent stays hidden, and still be deleted with it.
        QVERIFY(main->isWindow());
        QVERIFY(main->isVisible());
        QVERIFY(main->windowState() & Qt::WindowFullScreen);
        QCOMPARE(window->palette(), main->palette());

        const QStringList traces = tracesSince(first);
        QCOMPARE(traces.first(), QStringLiteral("CONSTRUCTOR"));
        QCOMPARE(traces.last(), QStringLiteral("CONSTRUCTOR END"));
        delete window;
    }

    void startReachesTheMainWindow()
    {
        auto *window = new korvexmain;
        QSignalSpy started(window, &korvexmain::signalStart);
        // Counted after construction, so the constructor's traces stay out and index 0 is the
        // first line of Start().
        const int first = lineCount();
        window->Start();
        QCOMPARE(started.count(), 1);
        // The main window's start runs the device check, which reports through the panel in between.
        const QStringList traces = tracesSince(first);
        QCOMPARE(traces.mid(0, 2), QStringList({"FUNC Start", "SLOT slotStart"}));
        // The end lines mirror the opening ones, which shows that the slot ran to its end inside
        // Start() and was not queued.
        QCOMPARE(traces.mid(traces.size() - 2), QStringList({"SLOT slotStart END", "FUNC Start END"}));
        QVERIFY(traces.contains(QStringLiteral("FUNC CheckPolarizator")));
        delete window;
    }

    void mainWindowClosingDeletesTheStartupWindow()
    {
        QPointer<korvexmain> window = new korvexmain;
        QPointer<vindalo> main = window->findChild<vindalo *>();
        QSignalSpy closed(main.data(), &vindalo::signalClose);
        const int first = lineCount();

        main->close();
        // Deferred deletions wait for an event loop, and none runs between these lines; without
        // this call the pointers checked next could still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QVERIFY(main.isNull());
        // Once by the operator's close, once more when the start-up window stops the main window on its way out.
        QCOMPARE(closed.count(), 2);
        QCOMPARE(tracesSince(first).count(QStringLiteral("FUNC close")), 2);
        QVERIFY(tracesSince(first).contains(QStringLiteral("DESTRUCTOR END")));
    }

    void deletingTheStartupWindowStopsTheMainWindowOnce()
    {
        auto *window = new korvexmain;
        auto *main = window->findChild<vindalo *>();
        QSignalSpy closed(main, &vindalo::signalClose);
        delete window;
        QCOMPARE(closed.count(), 1);
    }
};

QTEST_MAIN(KorvexmainTest)
#include "tst_korvexmain.moc"
