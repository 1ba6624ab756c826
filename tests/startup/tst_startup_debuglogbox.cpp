// The box over the main window that tells the operator that the debug log stopped.

#include "app/debugchannel.h"
#include "app/settings.h"
#include "app/trace.h"
#include "mainwindow/vindalo.h"
#include "startup/debuglogbox.h"
#include "tests/support/modaldriver.h"
#include "tests/support/settingsfolder.h"
#include "tests/support/windowworkspace.h"

#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace
{

const QString caption = QStringLiteral("Writing Debug Log Failed");

// What the channel tells when the log path names a folder that is not there.
QString cannotOpen(const QString &folder)
{
    return QStringLiteral("box:%1|The debug log %2 cannot be opened: No such file or directory. Its lines are kept "
                          "in memory for \"Save Log\" and go to standard output only.")
        .arg(caption, QDir::toNativeSeparators(folder + QStringLiteral("log.txt")));
}

} // namespace

class DebugLogBoxTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QPointer<vindalo> m_window;

    // Logs a line with the log path set to the missing folder `name`; returns the folder.
    QString logIntoMissingFolder(const QString &name)
    {
        const QString folder = m_dir.filePath(name) + QLatin1Char('/');
        settings().SetLogPath(folder);
        TRACE(QStringLiteral("into %1").arg(name));
        return folder;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        fixtures::SettingsFolder::redirect(m_dir.filePath(QStringLiteral("config")));
        vindalo::SetCrashLogPath(m_dir.filePath(QStringLiteral("lastcrash.log")));
        qInstallMessageHandler(MessageHandler);
    }

    void init()
    {
        settings().SetLogPath(QString());
        TRACE(QStringLiteral("into the working folder"));
        m_window = fixtures::openWindow();
    }

    void cleanup() { delete m_window; }

    // What the start met before the window stood is told over it, once.
    void problemToldBeforeTheBoxComesIsShown()
    {
        const QString folder = logIntoMissingFolder(QStringLiteral("before"));
        TRACE(QStringLiteral("still there"));
        ModalDriver driver;
        driver.answer(QStringLiteral("Ok"));
        DebugLogBox box(m_window);
        QTRY_VERIFY(driver.done());
        QCOMPARE(driver.seen, QStringList{cannotOpen(folder)});
        QCOMPARE(driver.icons, QList{QMessageBox::Warning});
        QTest::qWait(700);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // While another dialog stands, or the operator holds a mouse button, the box waits.
    void boxWaitsForAQuietMoment()
    {
        DebugLogBox box(m_window);
        QDialog other(m_window);
        other.setModal(true);
        other.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &other);
        ModalDriver driver;
        driver.answer(QStringLiteral("Ok"));
        const QString folder = logIntoMissingFolder(QStringLiteral("busy"));
        QTest::qWait(1200);
        QVERIFY(!driver.done());
        QCOMPARE(QApplication::activeModalWidget(), &other);

        other.close();
        QTest::mousePress(m_window, Qt::LeftButton);
        QTest::qWait(1200);
        QVERIFY(!driver.done());
        QTest::mouseRelease(m_window, Qt::LeftButton);
        QTRY_VERIFY(driver.done());
        QCOMPARE(driver.seen, QStringList{cannotOpen(folder)});
    }

    // What is told while a box stands comes after it, every text in the order told, together in one box; then no
    // more.
    void oneBoxAtATimeTheRestTogetherNext()
    {
        DebugLogBox box(m_window);
        QString shownFirst;
        QString second;
        QString third;
        ModalDriver driver;
        driver.act([&](QWidget *modal) {
            auto *shown = qobject_cast<QMessageBox *>(modal);
            if (!shown)
                return false;
            shownFirst = QStringLiteral("box:%1|%2").arg(shown->windowTitle(), shown->text());
            second = logIntoMissingFolder(QStringLiteral("second"));
            third = logIntoMissingFolder(QStringLiteral("third"));
            // Both are told before the box closes.
            QTest::qWait(100);
            shown->accept();
            return true;
        });
        driver.answer(QStringLiteral("Ok"));
        const QString first = logIntoMissingFolder(QStringLiteral("first"));
        QTRY_VERIFY(driver.done());
        QCOMPARE(shownFirst, cannotOpen(first));
        const QString prefix = QStringLiteral("box:%1|").arg(caption);
        QCOMPARE(driver.seen, QStringList{cannotOpen(second) + QStringLiteral("\n\n") +
                                          cannotOpen(third).mid(prefix.size())});
        QTest::qWait(1200);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Far more told before the operator can answer: the newest come, and the box says how many earlier ones are
    // only in the lines kept in memory.
    void manyProblemsComeWithTheNewestAndACount()
    {
        QDialog other(m_window);
        other.setModal(true);
        other.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &other);
        DebugLogBox box(m_window);
        QStringList folders;
        for (int i = 0; i < 25; ++i)
            folders << logIntoMissingFolder(QStringLiteral("many%1").arg(i));
        // All of them reach the box while the other dialog stands.
        QTest::qWait(100);
        ModalDriver driver;
        driver.answer(QStringLiteral("Ok"));
        other.close();
        QTRY_VERIFY(driver.done());

        const QString prefix = QStringLiteral("box:%1|").arg(caption);
        QStringList texts{QStringLiteral("5 earlier problems with the debug log are in the lines kept in memory "
                                         "(\"Save Log\") only.")};
        for (int i = 5; i < 25; ++i)
            texts << cannotOpen(folders.at(i)).mid(prefix.size());
        QCOMPARE(driver.seen, QStringList{prefix + texts.join(QStringLiteral("\n\n"))});
    }
};

QTEST_MAIN(DebugLogBoxTest)
#include "tst_startup_debuglogbox.moc"
