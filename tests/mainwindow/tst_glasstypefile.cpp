#include "mainwindow/glasstypefile.h"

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
        const QByteArray three = "Lead_free_glass\t0.05\t2.4\nSoda-lime_glass\t0.05\t2.9\nBorosilicat\t0.05\t2.8\n";
        const QStringList names{"Lead free glass", "Soda-lime glass", "Borosilicat"};
        QTest::newRow("as written") << three << names << 2.8;
        QTest::newRow("CRLF and a blank line") << QByteArray(three).replace("\n", "\r\n") + "\r\n" << names << 2.8;
        QTest::newRow("no final line feed")
            << QByteArray("A_b\t0.05\t2.8\nC\t0.1\t3") << QStringList{"A b", "C"} << 3.0;
        QTest::newRow("a damaged line ends the list")
            << QByteArray("A\t0.05\t2.8\nB\tx\t3\nC\t1\t1\n") << QStringList{"A"} << 2.8;
        QTest::newRow("empty") << QByteArray() << QStringList() << 0.0;
    }
    void readsRecordsInFileOrder()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        QFETCH(double, lastBrewster);
        const QList<GlassType> types = glasstypefile::read(fileWith(content));
        QStringList read;
        for (const GlassType &type : types)
            read << type.name;
        QCOMPARE(read, names);
        if (!types.isEmpty())
            QCOMPARE(types.last().brewsterConstant, lastBrewster);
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
