/*
 * Checks the modal dialogs behind dialogs::askFileName: a file dialog and, when a name to save
 * under already exists, a question about overwriting it. A test queues its replies on a
 * ModalDriver before the call, because the call returns only once the dialogs have been dealt
 * with. Afterwards it compares the returned name and the driver's seen list, which holds one entry
 * per dialog in the order shown. The files made in initTestCase decide which names lead to a
 * question, so the tests share them and leave them in place.
 */
#include "mainwindow/dialogs.h"
#include "tests/support/modaldriver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace
{

const QString saveName = QStringLiteral("save file dialog Choose a filename to save under");
const QString openName = QStringLiteral("open file dialog Choose a file to open");

// A failing QVERIFY returns from this function alone: the failure is recorded, but initTestCase
// goes on to the next file.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class FileNameDialogTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QWidget window;

    QString overwriteText(const QString &path) const
    {
        return QStringLiteral("box:Overwrite File? -- Vindalo|A file called %1 already exists.\n"
                              "Do you want to overwrite it?")
            .arg(path);
    }

private slots:
    // Runs once before the tests. Neither "new.log" nor "x" is made here, and the tests that
    // choose them need them to be absent.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        touch(dir.filePath("old.kvx"));
        touch(dir.filePath("other.log"));
        touch(dir.filePath("second.log"));
        touch(dir.filePath("x.kvx"));
    }

    void openModeNeverAsks()
    {
        ModalDriver driver;
        driver.choose(dir.filePath("old.kvx"));
        QFileDialog *shown = nullptr;
        QCOMPARE(dialogs::askFileName(&window, "Vindalo(*.kvx *.pdt *.roi)", 101, QString(), &shown),
                 dir.filePath("old.kvx"));
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.size(), 1);
        QVERIFY(driver.seen[0].startsWith("file:" + openName));
        QVERIFY(!shown);
        QVERIFY(window.findChildren<QFileDialog *>().isEmpty());
    }

    void newNameIsReturnedWithoutQuestion()
    {
        ModalDriver driver;
        driver.choose(dir.filePath("new.log"));
        QCOMPARE(dialogs::askFileName(&window, "Log file (*.log)", 100, QString()), dir.filePath("new.log"));
        QCOMPARE(driver.seen.size(), 1);
        QVERIFY(driver.seen[0].startsWith("file:" + saveName));
    }

    void yesReturnsTheExistingName()
    {
        ModalDriver driver;
        driver.choose(dir.filePath("other.log")).answer("Yes");
        QCOMPARE(dialogs::askFileName(&window, "Log file (*.log)", 100, QString()), dir.filePath("other.log"));
        // value(1) gives an empty string when no question came, so the comparison fails instead of
        // reading past the end of the list.
        QCOMPARE(driver.seen.value(1), overwriteText(dir.filePath("other.log")));
    }

    void noShowsTheDialogAgainInTheSameDirectory()
    {
        ModalDriver driver;
        driver.choose(dir.filePath("other.log")).answer("No").cancel();
        QCOMPARE(dialogs::askFileName(&window, "Log file (*.log)", 100, QString()), QString());
        QVERIFY(driver.done());
        // Entries 0 and 1 are the first dialog and the question; entry 2 is the dialog shown
        // again, now in the directory of the refused file.
        QCOMPARE(driver.seen.value(2), "file:" + saveName + "|" + dir.path());

        ModalDriver again;
        again.choose(dir.filePath("other.log")).answer("No").choose(dir.filePath("second.log")).answer("Yes");
        QCOMPARE(dialogs::askFileName(&window, "Log file (*.log)", 100, QString()), dir.filePath("second.log"));
        QCOMPARE(again.seen.value(3), overwriteText(dir.filePath("second.log")));
        QVERIFY(window.findChildren<QFileDialog *>().isEmpty());
    }

    // Enter answers the overwrite question "No": a file is overwritten only by a deliberate "Yes".
    void enterKeepsTheExistingFile()
    {
        ModalDriver driver;
        driver.choose(dir.filePath("other.log"))
            .act([&driver](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box)
                    return false;
                driver.seen << "box:" + box->windowTitle() + "|" + box->text();
                QTest::keyClick(box, Qt::Key_Return);
                return true;
            })
            .cancel();
        QCOMPARE(dialogs::askFileName(&window, "Log file (*.log)", 100, QString()), QString());
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.value(1), overwriteText(dir.filePath("other.log")));
    }

    void questionNamesTheCompletedName()
    {
        // "x" would be saved as "x.kvx", which exists: the question must come, about "x.kvx".
        ModalDriver driver;
        driver.choose(dir.filePath("x")).answer("No").cancel();
        QCOMPARE(dialogs::askFileName(&window, "Vindalo (*.kvx)", 100, ".kvx"), QString());
        QCOMPARE(driver.seen.value(1), overwriteText(dir.filePath("x.kvx")));
    }
};

QTEST_MAIN(FileNameDialogTest)
#include "tst_filenamedialog.moc"
