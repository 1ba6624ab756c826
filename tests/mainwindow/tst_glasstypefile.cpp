#include "mainwindow/model/glasstypefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class GlassTypeFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString fileWith(const QByteArray &content)
    {
        const QString path = dir.filePath("glasstypes.dat");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }

private slots:
    void readsRecordsInFileOrder_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<double>("lastBrewster");
        QTest::addColumn<QList<int>>("skippedLines");
        const QByteArray three = "Lead_free_glass\t0.05\t2.4\nSoda-lime_glass\t0.05\t2.9\nBorosilicat\t0.05\t2.8\n";
        const QStringList names{"Lead free glass", "Soda-lime glass", "Borosilicat"};
        QTest::newRow("as written") << three << names << 2.8 << QList<int>();
        QTest::newRow("CRLF and a blank line") << QByteArray(three).replace("\n", "\r\n") + "\r\n"
                                               << names << 2.8 << QList<int>();
        QTest::newRow("no final line feed")
            << QByteArray("A_b\t0.05\t2.8\nC\t0.1\t3") << QStringList{"A b", "C"} << 3.0 << QList<int>();
        QTest::newRow("empty") << QByteArray() << QStringList() << 0.0 << QList<int>();
        // A line without two finite positive constants is skipped; the lines after it still count.
        const QStringList kept{"A", "C"};
        auto around = [](const char *line) { return "A\t0.05\t2.8\n" + QByteArray(line) + "\nC\t0.1\t3\n"; };
        QTest::newRow("not a number") << around("B\tnan\t2.8") << kept << 3.0 << QList<int>{2};
        QTest::newRow("infinite") << around("B\t0.05\tinf") << kept << 3.0 << QList<int>{2};
        QTest::newRow("beyond a double") << around("B\t1e400\t2.8") << kept << 3.0 << QList<int>{2};
        QTest::newRow("zero extinction") << around("B\t0\t2.8") << kept << 3.0 << QList<int>{2};
        QTest::newRow("negative Brewster constant") << around("B\t0.05\t-2.8") << kept << 3.0 << QList<int>{2};
        QTest::newRow("a word for a number") << around("B\tx\t3") << kept << 3.0 << QList<int>{2};
        QTest::newRow("a name with a blank") << around("Float glass\t0.05\t2.8") << kept << 3.0 << QList<int>{2};
        QTest::newRow("a number missing") << around("B\t0.05") << kept << 3.0 << QList<int>{2};
        QTest::newRow("every line bad") << QByteArray("A\t-1\t2\n\nB\t1\tnan\n") << QStringList() << 0.0
                                        << QList<int>{1, 3};
    }
    void readsRecordsInFileOrder()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        QFETCH(double, lastBrewster);
        QFETCH(QList<int>, skippedLines);
        QList<glasstypefile::SkippedLine> skipped;
        const QList<GlassType> types = glasstypefile::read(fileWith(content), &skipped);
        QStringList read;
        for (const GlassType &type : types)
            read << type.name;
        QCOMPARE(read, names);
        if (!types.isEmpty())
            QCOMPARE(types.last().brewsterConstant, lastBrewster);
        QList<int> skippedNumbers;
        for (const glasstypefile::SkippedLine &line : skipped)
            skippedNumbers << line.number;
        QCOMPARE(skippedNumbers, skippedLines);
    }

    void writesNameTabNumbersLineFeed()
    {
        const QList<GlassType> types{{"Float glass", 0.05, 2.8}, {"X", 1e-7, 12.5}};
        QCOMPARE(glasstypefile::compose(types), QByteArray("Float_glass\t0.05\t2.8\nX\t1e-07\t12.5\n"));
        const QString path = dir.filePath("written.dat");
        QVERIFY(glasstypefile::write(path, types));
        const QList<GlassType> back = glasstypefile::read(path);
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[0].name, QStringLiteral("Float glass"));
        QCOMPARE(back[1].extinction, 1e-7);
    }

    void missingFileGivesNothing() { QVERIFY(glasstypefile::read(dir.filePath("none.dat")).isEmpty()); }
};

QTEST_GUILESS_MAIN(GlassTypeFileTest)
#include "tst_glasstypefile.moc"
