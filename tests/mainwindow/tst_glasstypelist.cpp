// Adding and deleting glass types through "glasstypes.dat": what the file holds afterwards, byte by byte, the
// types refused with file and list unchanged, and a write that fails leaving both as they were.

#include "mainwindow/model/glasstypefile.h"
#include "mainwindow/model/glasstypelist.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(GlassType)
Q_DECLARE_METATYPE(glasstypelist::Outcome)

namespace
{

const QByteArray twoTypes = "A_b\t0.05\t2.8\nC\t0.1\t3\n";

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

class GlassTypeListTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path;

    QList<GlassType> start(const QByteArray &content)
    {
        {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(content);
        }
        return glasstypefile::read(path);
    }

private slots:
    void init()
    {
        path = dir.filePath("glasstypes.dat");
        QFile::remove(path);
    }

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
        QTest::newRow("blanks written as underscores") << twoTypes << GlassType{"Soda lime", 1e-7, 12.345678}
                                                       << Outcome::Written << twoTypes + "Soda_lime\t1e-07\t12.3457\n"
                                                       << QStringList{"A b", "C", "Soda lime"};
        QTest::newRow("no file yet") << QByteArray() << GlassType{"First one", 0.01, 0.01} << Outcome::Written
                                     << QByteArray("First_one\t0.01\t0.01\n") << QStringList{"First one"};
        QTest::newRow("same name") << twoTypes << GlassType{"C", 0.2, 2} << Outcome::NameExists << twoTypes << two;
        QTest::newRow("same name once read back")
            << twoTypes << GlassType{"A b", 0.2, 2} << Outcome::NameExists << twoTypes << two;
        QTest::newRow("underscore for a listed blank")
            << twoTypes << GlassType{"A_b", 0.2, 2} << Outcome::NameExists << twoTypes << two;
        QTest::newRow("same name in another case")
            << twoTypes << GlassType{"c", 0.2, 2} << Outcome::Written << twoTypes + "c\t0.2\t2\n"
            << QStringList{"A b", "C", "c"};
        QTest::newRow("empty name") << twoTypes << GlassType{"", 0.2, 2} << Outcome::NotHeld << twoTypes << two;
        QTest::newRow("tab in the name") << twoTypes << GlassType{"X\tY", 0.2, 2} << Outcome::NotHeld << twoTypes
                                         << two;
        QTest::newRow("line feed in the name")
            << twoTypes << GlassType{"X\nY", 0.2, 2} << Outcome::NotHeld << twoTypes << two;
        QTest::newRow("carriage return in the name")
            << twoTypes << GlassType{"X\rY", 0.2, 2} << Outcome::NotHeld << twoTypes << two;
        QTest::newRow("form feed in the name")
            << twoTypes << GlassType{"X\fY", 0.2, 2} << Outcome::NotHeld << twoTypes << two;
        QTest::newRow("letter beyond Latin-1")
            << twoTypes << GlassType{QString::fromUtf8("\u0150 glass"), 0.2, 2} << Outcome::NotHeld << twoTypes << two;
        QTest::newRow("Latin-1 letter") << QByteArray() << GlassType{QString::fromUtf8("\u00c9 glass"), 0.2, 2}
                                        << Outcome::Written << QByteArray("\xc9_glass\t0.2\t2\n")
                                        << QStringList{QString::fromUtf8("\u00c9 glass")};
        QTest::newRow("zero extinction") << twoTypes << GlassType{"X", 0, 2} << Outcome::NotHeld << twoTypes << two;
        QTest::newRow("Brewster constant not a number")
            << twoTypes << GlassType{"X", 0.2, std::nan("")} << Outcome::NotHeld << twoTypes << two;
    }

    void add()
    {
        QFETCH(QByteArray, before);
        QFETCH(GlassType, type);
        QFETCH(glasstypelist::Outcome, outcome);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, listed);
        const QList<GlassType> types = before.isNull() ? QList<GlassType>() : start(before);
        const glasstypelist::Change change = glasstypelist::add(path, types, type);
        QCOMPARE(change.outcome, outcome);
        QCOMPARE(contents(path), after);
        QCOMPARE(names(change.types), listed);
        QVERIFY(change.error.isEmpty());
    }

    void remove_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("the first of equal names") << QByteArray("X\t0.05\t2.8\nB\t1\t2\nX\t0.1\t3\n") << "X"
                                                  << QByteArray("B\t1\t2\nX\t0.1\t3\n") << QStringList{"B", "X"};
        QTest::newRow("a name with blanks") << twoTypes << "A b" << QByteArray("C\t0.1\t3\n") << QStringList{"C"};
        QTest::newRow("no such name rewrites the list")
            << QByteArray("C\t0.1\t3\r\n\r\n") << "Z" << QByteArray("C\t0.1\t3\n") << QStringList{"C"};
        QTest::newRow("an empty list gives an empty file")
            << QByteArray() << QString() << QByteArray("") << QStringList();
    }

    void remove()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, name);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, listed);
        const QList<GlassType> types = before.isNull() ? QList<GlassType>() : start(before);
        const glasstypelist::Change change = glasstypelist::remove(path, types, name);
        QCOMPARE(change.outcome, glasstypelist::Outcome::Written);
        QCOMPARE(contents(path), after);
        QCOMPARE(names(change.types), listed);
    }

    // A folder that does not exist cannot take the file: the change is reported with the reason, and the list
    // stays as it was.
    void failedWriteKeepsTheList()
    {
        const QString nowhere = dir.filePath("missing/glasstypes.dat");
        const QList<GlassType> types{{"A b", 0.05, 2.8}};
        for (const glasstypelist::Change &change :
             {glasstypelist::add(nowhere, types, {"New", 0.1, 2}), glasstypelist::remove(nowhere, types, "A b")}) {
            QCOMPARE(change.outcome, glasstypelist::Outcome::WriteFailed);
            QVERIFY(!change.error.isEmpty());
            QCOMPARE(names(change.types), QStringList{"A b"});
        }
        QVERIFY(!QFile::exists(nowhere));
    }
};

QTEST_GUILESS_MAIN(GlassTypeListTest)
#include "tst_glasstypelist.moc"
