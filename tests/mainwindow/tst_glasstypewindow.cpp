// The glass type as the main window shows it and uses it, driven through the real window, headless: a measurement
// whose glass-type index lies beyond the list, two entries of one name, two copies of the program changing the list
// in turn, and lines of "glasstypes.dat" that the start left out.

#include "app/settings.h"
#include "forms/readoutgroupbox.h"
#include "mainwindow/model/measurementfile.h"
#include "mainwindow/vindalo.h"
#include "results/result.h"
#include "tests/support/modaldriver.h"
#include "tests/support/operate.h"
#include "tests/support/windowworkspace.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>

#include <cmath>

using fixtures::readFile;

namespace
{

QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The stress the magnitude box's title reads out at the pointer ("Magnitude - -4.24 MPa"); NaN for another title.
double titleStress(const vindalo *window)
{
    const QString title = window->magnitudeBox->ShownTitle();
    if (!title.startsWith(QStringLiteral("Magnitude - ")) || !title.endsWith(QStringLiteral(" MPa")))
        return std::nan("");
    bool ok = false;
    const double value = title.mid(12, title.size() - 16).toDouble(&ok);
    return ok ? value : std::nan("");
}

// The glass-type index a measurement file holds.
int savedGlassType(const QString &path)
{
    MeasurementRecord record;
    QString error;
    return measurementfile::load(path, &record, &error) ? record.region.objectType : -100;
}

} // namespace

class GlassTypeWindowTest : public QObject
{
    Q_OBJECT

private:
    fixtures::WindowWorkspace work;
    QList<vindalo *> windows;

    vindalo *openWindow()
    {
        windows << fixtures::openWindow();
        return windows.last();
    }

    // A small disc measured with glass type `index`, read out in MPa at a pixel with a stress.
    QString disc(int index)
    {
        MeasurementRecord record = fixtures::discRecord(96, 72);
        record.region.objectType = index;
        record.region.displayMode = UnitStressMPa;
        record.region.pointerX = 480;
        record.region.pointerY = 360;
        const QString path = work.filePath(QStringLiteral("disc-%1.kvx").arg(index));
        QString error;
        if (!measurementfile::save(path, record, ResultFileAll, &error))
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return path;
    }

    // The disc's images alone, a ".pdt" file: it leaves the glass type in use as it is.
    QString discImages()
    {
        const QString path = work.filePath(QStringLiteral("disc.pdt"));
        QString error;
        if (!measurementfile::save(path, fixtures::discRecord(96, 72), ResultFileImages, &error))
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return path;
    }

    // Adds a glass type through the window's button and its dialog; returns the box that followed, if any.
    static QString addGlassType(vindalo *window, const QString &name, const QString &brewster, bool boxFollows = false)
    {
        ModalDriver driver;
        driver.act([&](QWidget *w) {
            auto *nameField = w->findChild<QLineEdit *>(QStringLiteral("nameField"));
            if (!nameField)
                return false;
            nameField->insert(name);
            fixtures::operate(w->findChild<QSpinBox *>(QStringLiteral("extinctionField")), QStringLiteral("0.05"));
            fixtures::operate(w->findChild<QSpinBox *>(QStringLiteral("brewsterConstantField")), brewster);
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("buttonOk")), Qt::LeftButton);
            return true;
        });
        if (boxFollows)
            driver.answer(QStringLiteral("Ok"));
        QTest::mouseClick(window->pushButton41_2, Qt::LeftButton);
        return driver.done() ? driver.seen.value(0) : QStringLiteral("(not answered)");
    }

    static void deleteGlassType(vindalo *window, int index)
    {
        fixtures::operate(window->_object_type, QString::number(index));
        QTest::mouseClick(window->pushButton44, Qt::LeftButton);
    }

private slots:
    void initTestCase() { QVERIFY(work.isValid()); }

    void init() { work.reset(); }

    void cleanup()
    {
        qDeleteAll(windows);
        windows.clear();
    }

    // A measurement saved with a glass type that the list no longer holds (deleted since, or one of another
    // workstation's longer list) is read out with the constants the window names: the default ones, which the
    // object-type list says are in use for a glass type not in the list. Saved again, the file keeps its index
    // and reads out the same; choosing a glass type of the list ends that.
    void glassTypeBeyondTheListIsNamedAndKept_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("deleted");
        const QByteArray three = "Lead_free_glass\t0.05\t2.4\nSoda-lime_glass\t0.05\t2.9\nBorosilicat\t0.05\t2.8\n";
        QTest::newRow("the fourth type, deleted since") << three + "GA\t0.05\t5\n" << 3 << 3;
        QTest::newRow("a longer list elsewhere") << three << 7 << -1;
    }

    void glassTypeBeyondTheListIsNamedAndKept()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, index);
        QFETCH(int, deleted);
        fixtures::WindowWorkspace::write(QStringLiteral("glasstypes.dat"), list);
        vindalo *window = openWindow();
        QComboBox *box = window->_object_type;
        Result *result = window->ResultWorker();
        const QString measured = disc(index);
        window->Load(measured, ResultFileAll);
        const double inLead = titleStress(window) * result->GetBrewsterConstant();
        if (deleted >= 0) {
            QCOMPARE(box->currentText(), QStringLiteral("GA"));
            QCOMPARE(result->GetBrewsterConstant(), 5.0);
            // Deleted, GA is no longer named, but the measurement keeps its constants until it is opened again.
            deleteGlassType(window, deleted);
            QCOMPARE(items(box),
                     (QStringList{"Lead free glass", "Soda-lime glass", "Borosilicat", "Not in list: K 5"}));
            QCOMPARE(result->GetBrewsterConstant(), 5.0);
            window->Load(measured, ResultFileAll);
        }
        const QString notListed = QStringLiteral("Not in list: K 2.8");
        QCOMPARE(box->currentText(), notListed);
        QCOMPARE(box->count(), 4);
        // Its tip tells the whole: the file's glass type by its number, both constants in use.
        const QString tip = QStringLiteral("The file's glass type, number %1 of the list it was saved with, is not in "
                                           "this list. In use are the Brewster constant 2.8 and the extinction 0.05; "
                                           "saving keeps number %1 until a glass type of the list is chosen.")
                                .arg(index + 1);
        QCOMPARE(box->toolTip(), tip);
        QCOMPARE(box->itemData(3, Qt::ToolTipRole).toString(), tip);
        QCOMPARE(result->GetBrewsterConstant(), 2.8);
        QCOMPARE(result->GetExtinction(), 0.05);
        const QString title = window->magnitudeBox->ShownTitle();
        QVERIFY2(std::abs(titleStress(window) * 2.8 - inLead) < 0.01 * 5, qPrintable(title));

        const QString saved = work.filePath(QStringLiteral("saved.kvx"));
        QVERIFY(window->SaveFile(saved, ResultFileAll));
        QCOMPARE(savedGlassType(saved), index);
        window->Load(saved, ResultFileAll);
        QCOMPARE(window->magnitudeBox->ShownTitle(), title);
        QCOMPARE(box->currentText(), notListed);
        QCOMPARE(items(box).size(), 4);

        // The operator chooses a glass type of the list: it is in use, saved, and the list is the list again.
        fixtures::operate(box, QStringLiteral("0"));
        QCOMPARE(box->currentText(), QStringLiteral("Lead free glass"));
        QCOMPARE(result->GetBrewsterConstant(), 2.4);
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->toolTip(), QStringLiteral("Glass Type: Lead free glass"));
        QVERIFY(window->SaveFile(saved, ResultFileAll));
        QCOMPARE(savedGlassType(saved), 0);
    }

    // Without a glass-type file (none, or none that can be read) the window names the glass type in use as not in
    // the list, with the constants it computes with, at the start and for a file of any glass-type number; a save
    // keeps the number and the measurement opens again with the same stress.
    void withoutGlassTypeFileOneGlassIsInUse_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("fileIndex"); // the glass type of the file opened; -2: the images alone
        QTest::newRow("settings type 0, images alone") << false << 0 << -2;
        QTest::newRow("settings type 1, images alone") << false << 1 << -2;
        QTest::newRow("settings type 2, images alone") << false << 2 << -2;
        QTest::newRow("a folder in the file's place, settings type 1") << true << 1 << -2;
        QTest::newRow("a measurement of glass type -1") << false << 1 << -1;
        QTest::newRow("a measurement of glass type 4") << false << 2 << 4;
    }

    void withoutGlassTypeFileOneGlassIsInUse()
    {
        QFETCH(bool, unreadable);
        QFETCH(int, stored);
        QFETCH(int, fileIndex);
        QFile::remove(QStringLiteral("glasstypes.dat"));
        const auto removeFolder = qScopeGuard([] { QDir(QStringLiteral("glasstypes.dat")).removeRecursively(); });
        if (unreadable)
            QVERIFY(QDir().mkdir(QStringLiteral("glasstypes.dat")));
        settings().SetObjectType(stored);
        // A folder in the file's place is told at the start, with why the list stays empty.
        ModalDriver driver;
        if (unreadable)
            driver.answer("Ok");
        vindalo *window = openWindow();
        if (unreadable) {
            QVERIFY(driver.done());
            QCOMPARE(driver.seen, QStringList{QStringLiteral("box:Glass Types Not Read|The glass-type list "
                                                             "glasstypes.dat cannot be read; the list stays empty.\n\n"
                                                             "This is a folder, not a file.")});
        }
        QComboBox *box = window->_object_type;
        Result *result = window->ResultWorker();
        const QString notListed = QStringLiteral("Not in list: K 2.8");
        QCOMPARE(items(box), QStringList{notListed});
        QCOMPARE(window->Page().UnlistedGlassType(), stored);
        QCOMPARE(box->toolTip(), QStringLiteral("The glass type of the settings, number %1, is not in this list. In "
                                                "use are the Brewster constant 2.8 and the extinction 0.05; saving "
                                                "keeps number %1 until a glass type of the list is chosen.")
                                     .arg(stored + 1));
        if (fileIndex == -2) {
            window->Load(discImages(), ResultFileAll);
            window->slotSetPointer(480, 360);
        } else {
            window->Load(disc(fileIndex), ResultFileAll);
        }
        const int index = fileIndex == -2 ? stored : fileIndex;
        QCOMPARE(items(box), QStringList{notListed});
        QCOMPARE(result->GetBrewsterConstant(), 2.8);
        QCOMPARE(result->GetExtinction(), 0.05);
        const QString title = window->magnitudeBox->ShownTitle();
        QVERIFY2(std::isfinite(titleStress(window)), qPrintable(title));

        const QString saved = work.filePath(QStringLiteral("saved.kvx"));
        QVERIFY(window->SaveFile(saved, ResultFileAll));
        QCOMPARE(savedGlassType(saved), index);
        window->Load(discImages(), ResultFileAll);
        window->Load(saved, ResultFileAll);
        QCOMPARE(window->magnitudeBox->ShownTitle(), title);
        QCOMPARE(items(box), QStringList{notListed});
        QCOMPARE(window->Page().UnlistedGlassType(), index);
    }

    // Deleting the glass type in use changes no stress: the measurement keeps its constants, and the object-type
    // list names them as not in the list until the operator picks a glass type. A save keeps a glass-type number
    // that opens with those constants; where none does (a type of its own constants), nothing is saved and the
    // operator is told why, until a glass type of the list is chosen. The images alone are saved.
    void deletingTheGlassInUseKeepsItsConstants_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("saved"); // -2: not saved
        const QByteArray three = "Lead_free_glass\t0.05\t2.4\nSoda-lime_glass\t0.05\t2.9\nBorosilicat\t0.05\t2.8\n";
        const QStringList threeNames{"Lead free glass", "Soda-lime glass", "Borosilicat"};
        const QString cannotKeep = QStringLiteral(
            "The glass type in use, %1, is no longer in the list. In use are the Brewster constant %2 and the "
            "extinction 0.05; a measurement file names its glass type by its place in the list and cannot keep these "
            "constants: choose a glass type of the list to save the measurement.");
        QTest::newRow("the only glass type")
            << QByteArray("GA\t0.05\t5\n") << 0 << QStringList{"Not in list: K 5"} << cannotKeep.arg("GA", "5") << -2;
        QTest::newRow("the first of three, the others moving up")
            << three << 0 << QStringList{"Soda-lime glass", "Borosilicat", "Not in list: K 2.4"}
            << cannotKeep.arg("Lead free glass", "2.4") << -2;
        QTest::newRow("the last of four")
            << three + "GA\t0.05\t5\n"
            << 3 << threeNames + QStringList{"Not in list: K 5"} << cannotKeep.arg("GA", "5") << -2;
        QTest::newRow("the constants of a type not in the list, its number now beyond the list")
            << three << 2 << QStringList{"Lead free glass", "Soda-lime glass", "Not in list: K 2.8"}
            << QStringLiteral("The glass type in use, Borosilicat, is no longer in the list. In use are the Brewster "
                              "constant 2.8 and the extinction 0.05; saving keeps number 3 until a glass type of the "
                              "list is chosen.")
            << 2;
        QTest::newRow("the constants of a type not in the list, its number now another's")
            << QByteArray("B\t0.05\t2.8\nL\t0.05\t2.4\n") << 0 << QStringList{"L", "Not in list: K 2.8"}
            << QStringLiteral(
                   "The glass type in use, B, is no longer in the list. In use are the Brewster constant 2.8 "
                   "and the extinction 0.05; saving names no glass type, which opens with these constants, "
                   "until a glass type of the list is chosen.")
            << -1;
        QTest::newRow("one of two alike") << QByteArray("GA\t0.05\t5\nGA\t0.05\t5\n") << 1 << QStringList{"GA"}
                                          << QStringLiteral("Glass Type: GA") << 0;
    }

    void deletingTheGlassInUseKeepsItsConstants()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, index);
        QFETCH(QStringList, listed);
        QFETCH(QString, tip);
        QFETCH(int, saved);
        fixtures::WindowWorkspace::write(QStringLiteral("glasstypes.dat"), list);
        vindalo *window = openWindow();
        QComboBox *box = window->_object_type;
        Result *result = window->ResultWorker();
        window->Load(disc(index), ResultFileAll);
        const double brewster = result->GetBrewsterConstant();
        const QString title = window->magnitudeBox->ShownTitle();
        QVERIFY2(std::isfinite(titleStress(window)), qPrintable(title));

        deleteGlassType(window, index);
        QCOMPARE(items(box), listed);
        QCOMPARE(box->currentText(), listed.last());
        QCOMPARE(box->toolTip(), tip);
        QCOMPARE(result->GetBrewsterConstant(), brewster);
        QCOMPARE(result->GetExtinction(), 0.05);
        QCOMPARE(window->magnitudeBox->ShownTitle(), title);

        const QString file = work.filePath(QStringLiteral("after.kvx"));
        if (saved != -2) {
            QVERIFY(window->SaveFile(file, ResultFileAll));
            QCOMPARE(savedGlassType(file), saved);
            window->Load(file, ResultFileAll);
            QCOMPARE(window->magnitudeBox->ShownTitle(), title);
            QCOMPARE(box->currentText(), listed.last());
            return;
        }
        for (const QString &name : {QStringLiteral("after.kvx"), QStringLiteral("after.roi")}) {
            QFile::remove(work.filePath(name));
            ModalDriver driver;
            driver.answer(QStringLiteral("Ok"));
            QVERIFY(!window->SaveFile(work.filePath(name), name.endsWith(".kvx") ? ResultFileAll : ResultFileRoi));
            QVERIFY(driver.done());
            QCOMPARE(driver.seen.value(0),
                     QStringLiteral("box:Saving File Failed|The measurement was not saved: its glass type, of Brewster "
                                    "constant %1 and extinction 0.05, is no longer in the glass-type list, and a "
                                    "measurement file names its glass type by its place in the list. Choose a glass "
                                    "type of the list, or add this one again, and save again.")
                         .arg(brewster));
            QVERIFY(!QFile::exists(work.filePath(name)));
        }
        QVERIFY(window->SaveFile(work.filePath(QStringLiteral("after.pdt")), ResultFileImages));
        if (listed.size() == 1)
            return;
        // The operator picks a glass type of the list: the list is the list again, and the measurement is saved.
        fixtures::operate(box, QStringLiteral("0"));
        QCOMPARE(items(box), listed.mid(0, listed.size() - 1));
        QCOMPARE(box->toolTip(), QStringLiteral("Glass Type: ") + listed.first());
        QVERIFY(window->SaveFile(file, ResultFileAll));
        QCOMPARE(savedGlassType(file), 0);
    }

    // A glass type's name wider than the object-type list can be read whole: the list's popup is as wide as its
    // longest name, and the list's tip names the entry shown, whichever way it was chosen, without changing the
    // list's place in the form.
    void longGlassTypeNamesCanBeReadWhole()
    {
        const QString longName = QStringLiteral("Extremely long glass type name for the narrow box");
        fixtures::WindowWorkspace::write(QStringLiteral("glasstypes.dat"),
                                         "Lead_free_glass\t0.05\t2.4\n" +
                                             QString(longName).replace(QLatin1Char(' '), QLatin1Char('_')).toUtf8() +
                                             "\t0.05\t2.8\n");
        vindalo *window = openWindow();
        QComboBox *box = window->_object_type;
        const QRect place = box->geometry();
        QCOMPARE(box->toolTip(), QStringLiteral("Glass Type: Lead free glass"));
        QVERIFY(box->fontMetrics().horizontalAdvance(longName) > box->width());

        fixtures::operate(box, QStringLiteral("1"));
        QCOMPARE(box->currentText(), longName);
        QCOMPARE(box->toolTip(), QStringLiteral("Glass Type: ") + longName);
        QCOMPARE(box->geometry(), place);
        box->showPopup();
        QVERIFY(QTest::qWaitFor([box] { return box->view()->isVisible(); }));
        QVERIFY(box->view()->viewport()->width() >= box->view()->sizeHintForColumn(0));
        box->hidePopup();

        // A measurement's glass type chooses the entry as the operator does.
        window->Load(disc(0), ResultFileAll);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->toolTip(), QStringLiteral("Glass Type: Lead free glass"));
        window->Load(disc(1), ResultFileAll);
        QCOMPARE(box->toolTip(), QStringLiteral("Glass Type: ") + longName);
    }

    // A file's glass type not in the list stays in use when a glass type added takes its number: the new type is
    // not applied, and a save names no glass type, which opens with the same constants, rather than the new type's
    // number.
    void glassTypeNotInListStaysWhenAnAddedTypeTakesItsNumber()
    {
        fixtures::WindowWorkspace::write(QStringLiteral("glasstypes.dat"), "P\t0.05\t2\n");
        vindalo *window = openWindow();
        QComboBox *box = window->_object_type;
        window->Load(disc(1), ResultFileAll);
        const QString title = window->magnitudeBox->ShownTitle();
        QCOMPARE(box->currentText(), QStringLiteral("Not in list: K 2.8"));
        QVERIFY(addGlassType(window, QStringLiteral("GX"), QStringLiteral("4.00")).isEmpty());
        QCOMPARE(items(box), (QStringList{"P", "GX", "Not in list: K 2.8"}));
        QCOMPARE(box->currentIndex(), 2);
        QCOMPARE(window->ResultWorker()->GetBrewsterConstant(), 2.8);
        QCOMPARE(window->magnitudeBox->ShownTitle(), title);
        QCOMPARE(box->toolTip(), QStringLiteral("The file's glass type, number 2 of the list it was saved with, is not "
                                                "in this list. In use are the Brewster constant 2.8 and the extinction "
                                                "0.05; saving names no glass type, which opens with these constants, "
                                                "until a glass type of the list is chosen."));
        const QString saved = work.filePath(QStringLiteral("saved.kvx"));
        QVERIFY(window->SaveFile(saved, ResultFileAll));
        QCOMPARE(savedGlassType(saved), -1);
        window->Load(saved, ResultFileAll);
        QCOMPARE(window->magnitudeBox->ShownTitle(), title);
    }

    // Of two entries of one name, the one chosen is the one in use, saved and opened again.
    void chosenEntryOfTwoOfOneNameIsInUse()
    {
        fixtures::WindowWorkspace::write(QStringLiteral("glasstypes.dat"), "Dup\t0.05\t2.0\nDup\t0.05\t4.0\n");
        vindalo *window = openWindow();
        Result *result = window->ResultWorker();
        window->Load(disc(0), ResultFileAll);
        QCOMPARE(result->GetBrewsterConstant(), 2.0);
        const double first = titleStress(window);
        fixtures::operate(window->_object_type, QStringLiteral("1"));
        QCOMPARE(window->_object_type->currentIndex(), 1);
        QCOMPARE(result->GetBrewsterConstant(), 4.0);
        const double second = titleStress(window);
        QVERIFY2(std::abs(second * 2 - first) < 0.02, qPrintable(window->magnitudeBox->ShownTitle()));

        const QString saved = work.filePath(QStringLiteral("dup.kvx"));
        QVERIFY(window->SaveFile(saved, ResultFileAll));
        QCOMPARE(savedGlassType(saved), 1);
        window->Load(disc(0), ResultFileAll);
        window->Load(saved, ResultFileAll);
        QCOMPARE(window->_object_type->currentIndex(), 1);
        QCOMPARE(result->GetBrewsterConstant(), 4.0);
        QCOMPARE(titleStress(window), second);

        // Deleting the second deletes the second.
        deleteGlassType(window, 1);
        QCOMPARE(readFile(QStringLiteral("glasstypes.dat")), QByteArray("Dup\t0.05\t2.0\n"));
    }

    // Two copies of the program on one list, each adding a glass type in turn: both stay, and a file saved with the
    // one copy's new type opens with it in the other.
    void twoCopiesAddInTurn()
    {
        fixtures::WindowWorkspace::write(QStringLiteral("glasstypes.dat"), "P\t0.05\t2\n");
        vindalo *a = openWindow();
        vindalo *b = openWindow();
        QVERIFY(addGlassType(a, QStringLiteral("GA"), QStringLiteral("3.00")).isEmpty());
        QVERIFY(addGlassType(b, QStringLiteral("GB"), QStringLiteral("3.50")).isEmpty());
        QCOMPARE(readFile(QStringLiteral("glasstypes.dat")), QByteArray("P\t0.05\t2\nGA\t0.05\t3\nGB\t0.05\t3.5\n"));
        QCOMPARE(items(b->_object_type), (QStringList{"P", "GA", "GB"}));

        a->Load(disc(0), ResultFileAll);
        fixtures::operate(a->_object_type, QStringLiteral("1"));
        QCOMPARE(a->ResultWorker()->GetBrewsterConstant(), 3.0);
        const QString saved = work.filePath(QStringLiteral("ga.kvx"));
        QVERIFY(a->SaveFile(saved, ResultFileAll));
        b->Load(saved, ResultFileAll);
        QCOMPARE(b->_object_type->currentText(), QStringLiteral("GA"));
        QCOMPARE(b->ResultWorker()->GetBrewsterConstant(), 3.0);
        QCOMPARE(titleStress(b), titleStress(a));

        // A deletes GA; B, still listing GA second, deletes GB, its third: only those two go.
        deleteGlassType(a, 1);
        deleteGlassType(b, 2);
        QCOMPARE(readFile(QStringLiteral("glasstypes.dat")), QByteArray("P\t0.05\t2\n"));
        QCOMPARE(items(b->_object_type), (QStringList{"P", "Not in list: K 3.5"}));
    }

    // Another copy of the program changes the list under this one: a measurement this copy saves names its glass
    // type by its place in the file as it is then, and a file the other copy saved opens with the glass type it
    // was saved with, the list shown taken from the file. A glass type the other copy deleted, in use here, stays
    // in use and is not saved, as when this copy deletes it.
    void anotherCopysChangeIsFollowed_data()
    {
        QTest::addColumn<int>("deleted");        // the entry B deletes of "P, Q, R"; -1: the file is moved away
        QTest::addColumn<QString>("added");      // the glass type B adds then, if any
        QTest::addColumn<bool>("aSaves");        // A saves its measurement of R; otherwise A opens B's file of R
        QTest::addColumn<QStringList>("listed"); // A's object-type list then
        QTest::addColumn<int>("saved");          // the number A's file keeps; -2: not saved
        QTest::newRow("A saves after B deleted the first") << 0 << QString() << true << QStringList{"Q", "R"} << 1;
        QTest::newRow("A saves after B deleted the first and added one")
            << 0 << QStringLiteral("S") << true << QStringList{"Q", "R", "S"} << 1;
        QTest::newRow("A saves after B deleted the glass type in use")
            << 2 << QString() << true << QStringList{"P", "Q", "Not in list: K 4"} << -2;
        // A file that is not there (moved away for a moment) is no list without glass types.
        QTest::newRow("A saves after the file was moved away")
            << -1 << QString() << true << QStringList{"P", "Q", "R"} << 2;
        QTest::newRow("A opens B's file after B deleted the first")
            << 0 << QString() << false << QStringList{"Q", "R"} << 1;
        QTest::newRow("A opens B's file after B deleted the first and added one")
            << 0 << QStringLiteral("S") << false << QStringList{"Q", "R", "S"} << 1;
    }

    void anotherCopysChangeIsFollowed()
    {
        QFETCH(int, deleted);
        QFETCH(QString, added);
        QFETCH(bool, aSaves);
        QFETCH(QStringList, listed);
        QFETCH(int, saved);
        fixtures::WindowWorkspace::write(QStringLiteral("glasstypes.dat"), "P\t0.05\t2\nQ\t0.05\t3\nR\t0.05\t4\n");
        vindalo *a = openWindow();
        vindalo *b = openWindow();
        QComboBox *box = a->_object_type;
        Result *result = a->ResultWorker();
        const QString file = work.filePath(QStringLiteral("r.kvx"));
        QFile::remove(file);
        if (aSaves) {
            a->Load(disc(2), ResultFileAll);
            QCOMPARE(box->currentText(), QStringLiteral("R"));
        }
        const QString title = a->magnitudeBox->ShownTitle();
        if (deleted < 0)
            QVERIFY(QFile::remove(QStringLiteral("glasstypes.dat")));
        else
            deleteGlassType(b, deleted);
        if (!added.isEmpty())
            QVERIFY(addGlassType(b, added, QStringLiteral("5.00")).isEmpty());
        // A has not looked at the file since.
        QCOMPARE(items(box), (QStringList{"P", "Q", "R"}));

        if (!aSaves) {
            b->Load(disc(0), ResultFileAll);
            fixtures::operate(b->_object_type, QStringLiteral("1"));
            QCOMPARE(b->_object_type->currentText(), QStringLiteral("R"));
            QVERIFY(b->SaveFile(file, ResultFileAll));
            QCOMPARE(savedGlassType(file), saved);
            a->Load(file, ResultFileAll);
            QCOMPARE(box->currentText(), QStringLiteral("R"));
            QCOMPARE(result->GetBrewsterConstant(), 4.0);
            QCOMPARE(items(box), listed);
            QCOMPARE(titleStress(a), titleStress(b));
            return;
        }
        if (saved == -2) {
            ModalDriver driver;
            driver.answer(QStringLiteral("Ok"));
            QVERIFY(!a->SaveFile(file, ResultFileAll));
            QVERIFY(driver.done());
            QVERIFY(driver.seen.value(0).startsWith(QStringLiteral("box:Saving File Failed|The measurement was not "
                                                                   "saved: its glass type, of Brewster constant 4 ")));
            QVERIFY(!QFile::exists(file));
            QCOMPARE(items(box), listed);
            QCOMPARE(box->currentText(), listed.last());
            QCOMPARE(result->GetBrewsterConstant(), 4.0);
            QCOMPARE(a->magnitudeBox->ShownTitle(), title);
            return;
        }
        QVERIFY(a->SaveFile(file, ResultFileAll));
        QCOMPARE(savedGlassType(file), saved);
        // The glass type in use kept its constants and is named where the file now has it.
        QCOMPARE(items(box), listed);
        QCOMPARE(box->currentText(), QStringLiteral("R"));
        QCOMPARE(result->GetBrewsterConstant(), 4.0);
        QCOMPARE(a->magnitudeBox->ShownTitle(), title);
        for (vindalo *copy : {a, b}) {
            copy->Load(discImages(), ResultFileAll);
            copy->Load(file, ResultFileAll);
            QCOMPARE(copy->_object_type->currentText(), QStringLiteral("R"));
            QCOMPARE(copy->ResultWorker()->GetBrewsterConstant(), 4.0);
            QCOMPARE(copy->magnitudeBox->ShownTitle(), title);
        }
    }

    // Lines the start left out are told with the reason, and stay in the file, as they were, through a glass type
    // added and one deleted; a name typed in UTF-8 shows as typed.
    void linesTheStartLeftOutStay()
    {
        const QByteArray file = "Kron\t0,05\t2,8\nA_b\t0.05\t2.8\nTiny\t0.05\t1e-300\nGlas-\xc3\xa4\t0.05\t3\n";
        fixtures::WindowWorkspace::write(QStringLiteral("glasstypes.dat"), file);
        ModalDriver driver;
        driver.answer(QStringLiteral("Ok"));
        vindalo *window = openWindow();
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.value(0),
                 QStringLiteral("box:Glass Types Skipped|These lines of glasstypes.dat were left out of the glass-type "
                                "list; the file keeps them as they are:\n"
                                "line 1: the extinction 0,05 has a decimal comma, where the file needs a decimal "
                                "point\n"
                                "line 3: the Brewster constant 1e-300 is not within 0.001 to 1000"));
        QCOMPARE(items(window->_object_type), (QStringList{"A b", QString::fromUtf8("Glas-\u00e4")}));
        QVERIFY(addGlassType(window, QStringLiteral("Float"), QStringLiteral("2.80")).isEmpty());
        QCOMPARE(readFile(QStringLiteral("glasstypes.dat")), file + "Float\t0.05\t2.8\n");
        deleteGlassType(window, 0);
        QCOMPARE(readFile(QStringLiteral("glasstypes.dat")),
                 QByteArray("Kron\t0,05\t2,8\nTiny\t0.05\t1e-300\nGlas-\xc3\xa4\t0.05\t3\nFloat\t0.05\t2.8\n"));
        QCOMPARE(items(window->_object_type),
                 (QStringList{QString::fromUtf8("Glas-\u00e4"), "Float", "Not in list: K 2.8"}));
    }

    // What the start finds in place of a glass-type list is told readably: random bytes far beyond any list are
    // refused with why before they are parsed (they took seconds and a gigabyte, and quoted bytes no one can read),
    // and a damaged line within the bound is quoted with its control bytes written out and its field cut short.
    void damagedGlassTypeFileIsToldReadably_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("listed");
        QByteArray random(2 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(7);
        generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        QTest::newRow("2 MB of random bytes")
            << random
            << "box:Glass Types Not Read|The glass-type list glasstypes.dat cannot be read; the list stays empty.\n\n"
               "The file is larger than 1 MiB, far larger than any file of its kind."
            << QStringList{QStringLiteral("Not in list: K 2.8")};
        QTest::newRow("a line of control bytes and a long field")
            << QByteArray("A_b\t0.05\t2.8\nK\x1b]0;x\x07\t0.05\t\x1b[2J" + QByteArray(300, '7') + "\n")
            << "box:Glass Types Skipped|These lines of glasstypes.dat were left out of the glass-type list; the file "
               "keeps them as they are:\nline 2: the Brewster constant \\x1b[2J" +
                   QString(17, '7') + QChar(0x2026) + " is not a number"
            << QStringList{QStringLiteral("A b")};
    }
    void damagedGlassTypeFileIsToldReadably()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, told);
        QFETCH(QStringList, listed);
        fixtures::WindowWorkspace::write(QStringLiteral("glasstypes.dat"), file);
        ModalDriver driver;
        driver.answer(QStringLiteral("Ok"));
        vindalo *window = openWindow();
        QVERIFY(driver.done());
        QCOMPARE(driver.seen, QStringList{told});
        QCOMPARE(items(window->_object_type), listed);
    }
};

QTEST_MAIN(GlassTypeWindowTest)
#include "tst_glasstypewindow.moc"
