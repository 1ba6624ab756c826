// Adding and deleting glass types through "glasstypes.dat": what the file holds afterwards, byte by byte, the
// types refused with the file unchanged, a change that meets the file as another copy of the program left it, and
// a change that cannot be made leaving the file as it was.

#include "app/filelock.h"
#include "mainwindow/model/glasstypefile.h"
#include "mainwindow/model/glasstypelist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cmath>
#include <optional>

// QFETCH and addColumn keep their values in a QVariant, which needs these types declared as
// metatypes. The declarations have to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(GlassType)
Q_DECLARE_METATYPE(glasstypelist::Outcome)

namespace
{

// Reads as the types "A b" and "C". Rows that refuse a change expect exactly these bytes again.
const QByteArray twoTypes = "A_b\t0.05\t2.8\nC\t0.1\t3\n";

// Keeps the order and any duplicates but drops the constants; those are checked through the bytes
// of the file.
QStringList names(const QList<GlassType> &types)
{
    QStringList list;
    for (const GlassType &type : types)
        list << type.name;
    return list;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

} // namespace

// The table-driven tests for add and remove put a known file in place with start, make one change
// and then compare its outcome, the bytes left in the file and the types handed back. The bytes
// matter as much as the types, since lines that do not parse never show up in a list of types.
class GlassTypeListTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files from one row are still there for the next; start
    // clears the one at path.
    QTemporaryDir dir;
    QString path;

    // Writes the file; a null text leaves no file.
    QList<GlassType> start(const QByteArray &content)
    {
        // Removing first is what makes a null content mean "no file": QByteArray() is null,
        // whereas an empty literal would give an empty file. The list returned plays the part of
        // what a running copy of the program shows.
        QFile::remove(path);
        if (!content.isNull()) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(content);
        }
        return glasstypefile::read(path);
    }

private slots:
    // Qt Test calls this before each test function and each data row, so path is set before any
    // start.
    void init() { path = dir.filePath("glasstypes.dat"); }

    // The listed column depends on the outcome: Written and NameExists hand back the types the
    // file now holds, NotHeld hands back none. In both refusals the file must keep its bytes.
    void add_data()
    {
        using glasstypelist::Outcome;
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<GlassType>("type");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("listed");
        const QStringList two{"A b", "C"};
        QTest::newRow("appended with %.6g constants")
            << twoTypes << GlassType{"Float", 0.05, 2.8} << Outcome::Written << twoTypes + "Float\t0.05\t2.8\n"
            << QStringList{"A b", "C", "Float"};
        // Six significant digits are kept, so 12.345678 is written as 12.3457, and 1e-5 comes out
        // as 1e-05.
        QTest::newRow("blanks written as underscores") << twoTypes << GlassType{"Soda lime", 1e-5, 12.345678}
                                                       << Outcome::Written << twoTypes + "Soda_lime\t1e-05\t12.3457\n"
                                                       << QStringList{"A b", "C", "Soda lime"};
        QTest::newRow("no file yet") << QByteArray() << GlassType{"First one", 0.01, 0.01} << Outcome::Written
                                     << QByteArray("First_one\t0.01\t0.01\n") << QStringList{"First one"};
        // Lines the program cannot read, blank lines and carriage returns stay as they were.
        const QByteArray unread = "Kron\t0,05\t2,8\r\nA_b\t0.05\t2.8\r\n\r\nTiny\t0.05\t1e-300\r\n";
        // The new line ends in a bare line feed even though the others end in CRLF, and the two
        // unreadable lines are missing from the listed names while staying in the file.
        QTest::newRow("unread lines kept")
            << unread << GlassType{"Float", 0.05, 2.8} << Outcome::Written << unread + "Float\t0.05\t2.8\n"
            << QStringList{"A b", "Float"};
        // A line feed has to go in before the new record; otherwise it would run on from "2.8" and
        // spoil both lines.
        QTest::newRow("a last line without its line feed")
            << QByteArray("A_b\t0.05\t2.8") << GlassType{"C", 0.1, 3} << Outcome::Written
            << QByteArray("A_b\t0.05\t2.8\nC\t0.1\t3\n") << QStringList{"A b", "C"};
        // The name alone decides: the new constants 0.2 and 2 differ from the 0.1 and 3 in the
        // file, and the type is still refused.
        QTest::newRow("same name") << twoTypes << GlassType{"C", 0.2, 2} << Outcome::NameExists << twoTypes << two;
        QTest::newRow("same name once read back")
            << twoTypes << GlassType{"A b", 0.2, 2} << Outcome::NameExists << twoTypes << two;
        // "A_b" would be written just as "A b" is and read back as "A b", so the two count as one
        // name.
        QTest::newRow("underscore for a listed blank")
            << twoTypes << GlassType{"A_b", 0.2, 2} << Outcome::NameExists << twoTypes << two;
        const QByteArray typed = "Glas-\xc3\xa4\t0.05\t2.8\n";
        // The file holds the letter as two UTF-8 bytes, so the names must be compared as decoded
        // text and not as Latin-1 bytes.
        QTest::newRow("same name typed in UTF-8")
            << typed << GlassType{QString::fromUtf8("Glas-\u00e4"), 0.2, 2} << Outcome::NameExists << typed
            << QStringList{QString::fromUtf8("Glas-\u00e4")};
        QTest::newRow("same name in another case")
            << twoTypes << GlassType{"c", 0.2, 2} << Outcome::Written << twoTypes + "c\t0.2\t2\n"
            << QStringList{"A b", "C", "c"};
        QTest::newRow("empty name") << twoTypes << GlassType{"", 0.2, 2} << Outcome::NotHeld << twoTypes
                                    << QStringList();
        QTest::newRow("tab in the name") << twoTypes << GlassType{"X\tY", 0.2, 2} << Outcome::NotHeld << twoTypes
                                         << QStringList();
        // A line feed inside a name would split the record into two lines, so the type is refused
        // rather than altered.
        QTest::newRow("line feed in the name")
            << twoTypes << GlassType{"X\nY", 0.2, 2} << Outcome::NotHeld << twoTypes << QStringList();
        QTest::newRow("carriage return in the name")
            << twoTypes << GlassType{"X\rY", 0.2, 2} << Outcome::NotHeld << twoTypes << QStringList();
        QTest::newRow("form feed in the name")
            << twoTypes << GlassType{"X\fY", 0.2, 2} << Outcome::NotHeld << twoTypes << QStringList();
        // U+0150 has no Latin-1 code, so the name cannot be written in the file's usual encoding.
        QTest::newRow("letter beyond Latin-1") << twoTypes << GlassType{QString::fromUtf8("\u0150 glass"), 0.2, 2}
                                               << Outcome::NotHeld << twoTypes << QStringList();
        // The letter becomes the single byte c9. Followed by an underscore it is not valid UTF-8,
        // so it reads back as Latin-1.
        QTest::newRow("Latin-1 letter") << QByteArray() << GlassType{QString::fromUtf8("\u00c9 glass"), 0.2, 2}
                                        << Outcome::Written << QByteArray("\xc9_glass\t0.2\t2\n")
                                        << QStringList{QString::fromUtf8("\u00c9 glass")};
        // Written in Latin-1 these two letters would read back as the one letter of their UTF-8 bytes.
        QTest::newRow("Latin-1 letters that are UTF-8 bytes")
            << QByteArray() << GlassType{QString::fromUtf8("Glas-\u00c3\u00a4"), 0.2, 2} << Outcome::Written
            << QByteArray("Glas-\xc3\x83\xc2\xa4\t0.2\t2\n") << QStringList{QString::fromUtf8("Glas-\u00c3\u00a4")};
        QTest::newRow("zero extinction") << twoTypes << GlassType{"X", 0, 2} << Outcome::NotHeld << twoTypes
                                         << QStringList();
        QTest::newRow("Brewster constant not a number")
            << twoTypes << GlassType{"X", 0.2, std::nan("")} << Outcome::NotHeld << twoTypes << QStringList();
        QTest::newRow("Brewster constant 1e-300")
            << twoTypes << GlassType{"X", 0.2, 1e-300} << Outcome::NotHeld << twoTypes << QStringList();
        QTest::newRow("extinction beyond 1000")
            << twoTypes << GlassType{"X", 1000.5, 2} << Outcome::NotHeld << twoTypes << QStringList();
        // The limits themselves are allowed: 1e-5 is the smallest extinction and 1000 the largest
        // Brewster constant.
        QTest::newRow("constants at the bounds") << QByteArray() << GlassType{"X", 1e-5, 1000} << Outcome::Written
                                                 << QByteArray("X\t1e-05\t1000\n") << QStringList{"X"};
    }

    void add()
    {
        QFETCH(QByteArray, before);
        QFETCH(GlassType, type);
        QFETCH(glasstypelist::Outcome, outcome);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, listed);
        start(before);
        const glasstypelist::Change change = glasstypelist::add(path, type);
        QCOMPARE(change.outcome, outcome);
        QCOMPARE(contents(path), after.isNull() ? QByteArray("(no file)") : after);
        QCOMPARE(names(change.types), listed);
        // A refusal is told by the outcome alone; the error text stays empty for NameExists and
        // NotHeld as well.
        QVERIFY(change.error.isEmpty());
        // NotHeld hands back no types although the file still has some, so only a list that was
        // handed back is compared with a fresh read.
        if (!change.types.isEmpty())
            QCOMPARE(names(glasstypefile::read(path)), listed);
    }

    // The chosen column is an index into the types read from the file, not a line number: lines
    // that are skipped or blank do not count.
    void remove_data()
    {
        using glasstypelist::Outcome;
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("listed");
        // Index 2 is the second "X". Looking it up by name alone would delete the first line
        // instead.
        QTest::newRow("the second of equal names")
            << QByteArray("X\t0.05\t2.8\nB\t1\t2\nX\t0.1\t3\n") << 2 << Outcome::Written
            << QByteArray("X\t0.05\t2.8\nB\t1\t2\n") << QStringList{"X", "B"};
        QTest::newRow("the first of equal names")
            << QByteArray("X\t0.05\t2.8\nB\t1\t2\nX\t0.1\t3\n") << 0 << Outcome::Written
            << QByteArray("B\t1\t2\nX\t0.1\t3\n") << QStringList{"B", "X"};
        // Two lines of one glass type, written apart: the chosen one goes.
        QTest::newRow("the second of alike entries")
            << QByteArray("X\t0.05\t2.8\nX  0.050  2.80\nB\t1\t2\n") << 1 << Outcome::Written
            << QByteArray("X\t0.05\t2.8\nB\t1\t2\n") << QStringList{"X", "B"};
        QTest::newRow("a name with blanks")
            << twoTypes << 0 << Outcome::Written << QByteArray("C\t0.1\t3\n") << QStringList{"C"};
        const QByteArray unread = "Kron\t0,05\t2,8\r\nA_b\t0.05\t2.8\r\n\r\nC\t0.1\t3";
        // "Kron" does not parse, so index 0 is "A_b" on the second line. Its CRLF goes with it,
        // while the blank line after it stays.
        QTest::newRow("unread lines kept")
            << unread << 0 << Outcome::Written << QByteArray("Kron\t0,05\t2,8\r\n\r\nC\t0.1\t3") << QStringList{"C"};
        // Index 1 is "C" on the fourth line. The line end before it belongs to the blank line and
        // is kept, so the file now ends in two CRLFs.
        QTest::newRow("the last line without its line feed")
            << unread << 1 << Outcome::Written << QByteArray("Kron\t0,05\t2,8\r\nA_b\t0.05\t2.8\r\n\r\n")
            << QStringList{"A b"};
        QTest::newRow("none chosen") << twoTypes << -1 << Outcome::NotListed << twoTypes << QStringList{"A b", "C"};
        // A delete with nothing to delete must not create the file.
        QTest::newRow("an empty list") << QByteArray() << -1 << Outcome::NotListed << QByteArray("(no file)")
                                       << QStringList();
    }

    void remove()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, chosen);
        QFETCH(glasstypelist::Outcome, outcome);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, listed);
        // Here the list shown matches the file; twoCopiesChangeTheFileInTurn covers lists that
        // have gone out of date.
        const QList<GlassType> shown = start(before);
        const glasstypelist::Change change = glasstypelist::remove(path, shown, chosen);
        QCOMPARE(change.outcome, outcome);
        QCOMPARE(contents(path), after);
        QCOMPARE(names(change.types), listed);
    }

    // An entry of a list shown is found in the list the file holds now by what it holds, as a delete finds it:
    // moved by a change before it, the same one of alike entries, the last of them where fewer are left.
    void placeIn_data()
    {
        QTest::addColumn<QList<GlassType>>("now");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("place");
        const GlassType p{"P", 0.05, 2}, q{"Q", 0.05, 3}, q2{"Q", 0.05, 4};
        QTest::newRow("moved up by a delete before it") << QList<GlassType>{q} << 1 << 0;
        // The entry chosen is the second "Q" of the list shown. In the new list the "Q" entries
        // stand at 0, 2 and 3, so the second is at 2.
        QTest::newRow("the second of alike entries") << QList<GlassType>{q, p, q, q} << 2 << 2;
        // Only one "Q" is left, at 0, so the second one falls back to it.
        QTest::newRow("the last alike where fewer are left") << QList<GlassType>{q, p} << 2 << 0;
        QTest::newRow("a name with other constants is another type") << QList<GlassType>{p, q2} << 1 << -1;
        QTest::newRow("deleted") << QList<GlassType>{p} << 1 << -1;
        QTest::newRow("none chosen") << QList<GlassType>{p, q} << -1 << -1;
    }

    void placeIn()
    {
        QFETCH(QList<GlassType>, now);
        QFETCH(int, chosen);
        QFETCH(int, place);
        // Every row is judged against this list, in which entries 1 and 2 are alike and only their
        // order tells them apart.
        const QList<GlassType> shown{{"P", 0.05, 2}, {"Q", 0.05, 3}, {"Q", 0.05, 3}};
        QCOMPARE(glasstypelist::placeIn(now, shown, chosen), place);
    }

    // Two copies of the program started with the same file, each changing it in turn from the list it showed: what
    // the other added or deleted meanwhile stays added or deleted, and a delete removes the entry its copy showed.
    void twoCopiesChangeTheFileInTurn()
    {
        const QList<GlassType> shownByA = start("P\t0.05\t2\nQ\t0.05\t3\n");
        // B's list is never refreshed below, so each later call with it starts from an outdated
        // view.
        const QList<GlassType> shownByB = shownByA;
        QCOMPARE(glasstypelist::add(path, {"GA", 0.05, 3.0}).outcome, glasstypelist::Outcome::Written);
        // The types handed back include "GA", which this caller has not seen: they come from the
        // file and not from a list the caller holds.
        glasstypelist::Change change = glasstypelist::add(path, {"GB", 0.05, 3.5});
        QCOMPARE(change.outcome, glasstypelist::Outcome::Written);
        QCOMPARE(names(change.types), (QStringList{"P", "Q", "GA", "GB"}));
        // B adds the name A added: refused, the file as A left it.
        change = glasstypelist::add(path, {"GA", 0.05, 9.0});
        QCOMPARE(change.outcome, glasstypelist::Outcome::NameExists);
        QCOMPARE(contents(path), QByteArray("P\t0.05\t2\nQ\t0.05\t3\nGA\t0.05\t3\nGB\t0.05\t3.5\n"));
        // A deletes P; B, still showing P first, deletes Q, its second entry.
        QCOMPARE(glasstypelist::remove(path, shownByA, 0).outcome, glasstypelist::Outcome::Written);
        // The file now holds Q, GA and GB. Index 1 taken directly would delete "GA"; the entry
        // must first be found by what it holds, which gives "Q" at index 0.
        change = glasstypelist::remove(path, shownByB, 1);
        QCOMPARE(change.outcome, glasstypelist::Outcome::Written);
        QCOMPARE(contents(path), QByteArray("GA\t0.05\t3\nGB\t0.05\t3.5\n"));
        // B deletes P, which A deleted already: nothing changes, and B learns what the file holds.
        change = glasstypelist::remove(path, shownByB, 0);
        QCOMPARE(change.outcome, glasstypelist::Outcome::NotListed);
        QCOMPARE(names(change.types), (QStringList{"GA", "GB"}));
        QCOMPARE(contents(path), QByteArray("GA\t0.05\t3\nGB\t0.05\t3.5\n"));
    }

    // A change that cannot lock, read or write the file is reported with the reason, and the file stays as it was.
    void failedChangeKeepsTheFile_data()
    {
        // An empty told text has two effects: the test prepares nothing for that row, and any
        // non-empty error satisfies it, since every string contains the empty one.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("told");
        QTest::newRow("folder missing") << "missing/glasstypes.dat"
                                        << "";
        QTest::newRow("a folder in the file's place") << "folder/glasstypes.dat"
                                                      << "This is a folder, not a file.";
        QTest::newRow("another copy holds the lock") << "glasstypes.dat"
                                                     << "did not finish within 3 seconds";
    }

    void failedChangeKeepsTheFile()
    {
        QFETCH(QString, where);
        QFETCH(QString, told);
        const QString file = dir.filePath(where);
        // Optional, because only one row takes the lock, and because reset() can then release it
        // halfway through the test.
        std::optional<FileLock> copy;
        if (where.startsWith("folder")) {
            QVERIFY(QDir().mkpath(file));
        } else if (!told.isEmpty()) {
            start(twoTypes);
            // Stands for the other copy. The name must be the one the changes lock, the list's
            // path with ".lock" added, or they would go through.
            copy.emplace(file + ".lock", std::chrono::milliseconds(0));
            QVERIFY(copy->Held());
        }
        const QByteArray before = contents(file);
        // Equal to the first entry of twoTypes, so in the lock row the delete has a real entry to
        // remove and only the lock prevents it.
        const QList<GlassType> shown{{"A b", 0.05, 2.8}};
        // Both changes run, the add first, while the list in braces is built, so they are over
        // before the first check.
        for (const glasstypelist::Change &change :
             {glasstypelist::add(file, {"New", 0.1, 2}), glasstypelist::remove(file, shown, 0)}) {
            QCOMPARE(change.outcome, glasstypelist::Outcome::WriteFailed);
            QVERIFY2(!change.error.isEmpty() && change.error.contains(told), qPrintable(change.error));
            // Unlike NameExists and NotListed, a failed change hands back no types, so an empty
            // list here does not mean that the file is empty.
            QVERIFY(change.types.isEmpty());
        }
        QCOMPARE(contents(file), before);
        // The row with the missing folder must not bring that folder into being.
        QVERIFY(!QFile::exists(dir.filePath("missing")));
        // With the lock released the same add succeeds, so the lock was the only obstacle. It
        // would end in NameExists if the failed attempt had left "New" in the file.
        if (copy) {
            copy.reset();
            QCOMPARE(glasstypelist::add(file, {"New", 0.1, 2}).outcome, glasstypelist::Outcome::Written);
            QCOMPARE(contents(file), twoTypes + "New\t0.1\t2\n");
        }
    }
};

// The guiless main starts a QCoreApplication, which is enough because nothing here opens a window.
QTEST_GUILESS_MAIN(GlassTypeListTest)
#include "tst_glasstypelist.moc"
