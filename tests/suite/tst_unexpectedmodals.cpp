// How the window tests meet a dialog or box that none of their steps answers: it fails the test at once with its
// texts and is closed, instead of holding the test in its event loop until ctest ends the run. A box that a step
// answers is left to that step.

#include "tests/support/modaldriver.h"
#include "tests/support/unexpectedmodals.h"

#include <QMessageBox>
#include <QTest>

class UnexpectedModalsTest : public QObject
{
    Q_OBJECT

    QObject owner;

private slots:
    void boxNoStepAnswersFailsAndIsClosed_data()
    {
        QTest::addColumn<bool>("fileDialogAwaited");
        QTest::newRow("no driver") << false;
        QTest::newRow("a driver awaiting a file dialog") << true;
    }
    void boxNoStepAnswersFailsAndIsClosed()
    {
        QFETCH(bool, fileDialogAwaited);
        const fixtures::UnexpectedModals watcher(&owner);
        ModalDriver driver;
        if (fileDialogAwaited)
            driver.choose(QStringLiteral("m.png"));
        QEXPECT_FAIL("", "the box is one no step answers", Continue);
        const QMessageBox::StandardButton answer =
            QMessageBox::warning(nullptr, QStringLiteral("Export Failed"), QStringLiteral("m.png was not written"));
        QCOMPARE(answer, QMessageBox::Ok);
        QCOMPARE(watcher.found(), QStringList{QStringLiteral("QMessageBox:Export Failed|m.png was not written")});
        QCOMPARE(driver.done(), !fileDialogAwaited);
    }

    void boxAStepAnswersIsLeftToIt()
    {
        const fixtures::UnexpectedModals watcher(&owner);
        ModalDriver driver;
        driver.answer(QStringLiteral("&No"));
        const QMessageBox::StandardButton answer =
            QMessageBox::question(nullptr, QStringLiteral("Overwrite"), QStringLiteral("Overwrite m.png?"));
        QCOMPARE(answer, QMessageBox::No);
        QVERIFY(driver.done());
        QVERIFY(watcher.found().isEmpty());
    }
};

QTEST_MAIN(UnexpectedModalsTest)
#include "tst_unexpectedmodals.moc"
