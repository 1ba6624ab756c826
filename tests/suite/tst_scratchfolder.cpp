// How every test is run: in a scratch folder of its own that is empty when the test starts, with the home and
// configuration folders inside it. What a test leaves behind (a settings file, a file dialog's history) must not
// reach its next run: run this test twice in the same build tree and the second run starts empty too.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

class ScratchFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void startsInAnEmptyFolderOfItsOwn()
    {
        const QDir scratch = QDir::current();
        QCOMPARE(scratch.dirName(), QStringLiteral("tst_scratchfolder"));
        QCOMPARE(QFileInfo(scratch.absolutePath()).dir().dirName(), QStringLiteral("test-scratch"));
        const QStringList left =
            scratch.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left by an earlier run: ") + left.join(QLatin1Char(' '))));
    }

    void keepsHomeAndConfigurationInside()
    {
        const QString scratch = QDir::currentPath();
        QCOMPARE(QDir(qEnvironmentVariable("HOME")).canonicalPath(), QDir(scratch).canonicalPath());
        QVERIFY(qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(scratch + QLatin1Char('/')));
    }

    // What the file dialogs of the window tests leave: their history in the configuration folder, and a file in
    // the working folder.
    void leavesTracesBehind()
    {
        {
            QSettings history(QSettings::UserScope, QStringLiteral("QtProject"));
            history.setValue(QStringLiteral("FileDialog/history"), QStringList{QDir::currentPath()});
            history.sync();
            QCOMPARE(history.status(), QSettings::NoError);
            QVERIFY(QFile::exists(history.fileName()));
        }
        QFile left(QStringLiteral("left.kvx"));
        QVERIFY(left.open(QIODevice::WriteOnly));
        QCOMPARE(left.write("left"), qint64(4));
    }
};

QTEST_GUILESS_MAIN(ScratchFolderTest)
#include "tst_scratchfolder.moc"
