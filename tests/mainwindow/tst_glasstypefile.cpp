#include "mainwindow/model/glasstypefile.h"
#include "tests/support/specialfiles.h"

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
        // Constants no glass has: a stress or a thickness of hundreds of digits.
        QTest::newRow("Brewster constant 1e-300") << around("B\t0.05\t1e-300") << kept << 3.0 << QList<int>{2};
        QTest::newRow("Brewster constant below 0.001") << around("B\t0.05\t0.0009") << kept << 3.0 << QList<int>{2};
        QTest::newRow("extinction 1e300") << around("B\t1e300\t2.8") << kept << 3.0 << QList<int>{2};
        QTest::newRow("constants at the bounds")
            << QByteArray("A\t0.00001\t0.001\nB\t1000\t1000\n") << QStringList{"A", "B"} << 1000.0 << QList<int>();
        QTest::newRow("a decimal comma") << around("Kron\t0,05\t2,8") << kept << 3.0 << QList<int>{2};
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
        const QList<GlassType> types{{"Float glass", 0.05, 2.8}, {"X", 1e-5, 12.5}};
        QCOMPARE(glasstypefile::compose(types), QByteArray("Float_glass\t0.05\t2.8\nX\t1e-05\t12.5\n"));
        const QString path = dir.filePath("written.dat");
        QVERIFY(glasstypefile::write(path, types));
        const QList<GlassType> back = glasstypefile::read(path);
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[0].name, QStringLiteral("Float glass"));
        QCOMPARE(back[1].extinction, 1e-5);
    }

    // The start box tells each skipped line's number and why it was left out, naming what it found.
    void skippedLinesSayWhy_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a decimal comma") << QByteArray("Kron\t0,05\t2,8")
                                         << "the extinction 0,05 has a decimal comma, where the file needs a "
                                            "decimal point";
        QTest::newRow("a word") << QByteArray("Kron\t0.05\tabc") << "the Brewster constant abc is not a number";
        QTest::newRow("not a number") << QByteArray("Kron\tnan\t2") << "the extinction nan is not a number";
        QTest::newRow("1e-300") << QByteArray("Kron\t0.05\t1e-300")
                                << "the Brewster constant 1e-300 is not within 0.001 to 1000";
        QTest::newRow("infinite") << QByteArray("Kron\tinf\t2") << "the extinction inf is not within 0.00001 to 1000";
        QTest::newRow("negative") << QByteArray("Kron\t0.05\t-2.8")
                                  << "the Brewster constant -2.8 is not within 0.001 to 1000";
        QTest::newRow("a name with a blank")
            << QByteArray("Float glass\t0.05\t2.8") << "not a name, a tab and two numbers";
    }
    void skippedLinesSayWhy()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, reason);
        QList<glasstypefile::SkippedLine> skipped;
        QVERIFY(glasstypefile::read(fileWith("A\t0.05\t2.8\n" + line + "\n"), &skipped).size() == 1);
        QCOMPARE(skipped.size(), 1);
        QCOMPARE(skipped[0].number, 2);
        QCOMPARE(skipped[0].text, QString::fromLatin1(line));
        QCOMPARE(skipped[0].reason, reason);
        QCOMPARE(glasstypefile::skippedReport(skipped), "line 2: " + reason);
    }

    // A name typed into the file in UTF-8 reads as typed; names in Latin-1, as the program writes them, read as
    // before, also beside a UTF-8 name and after the mark an editor puts in front of UTF-8 text.
    void namesReadAsTheyWereWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");
        const QString typed = QString::fromUtf8("Glas-\u00e4");
        QTest::newRow("UTF-8") << QByteArray("Glas-\xc3\xa4\t0.05\t2.8\n") << QStringList{typed};
        QTest::newRow("Latin-1") << QByteArray("Glas-\xe4\t0.05\t2.8\n") << QStringList{typed};
        QTest::newRow("both") << QByteArray("Glas-\xe4_1\t0.05\t2.8\nGlas-\xc3\xa4_2\t0.05\t2.8\n")
                              << QStringList{typed + " 1", typed + " 2"};
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xef\xbb\xbfGlas-\xc3\xa4\t0.05\t2.8\nB\t1\t2\n") << QStringList{typed, "B"};
        QTest::newRow("cut UTF-8 is Latin-1")
            << QByteArray("Glas-\xc3\t0.05\t2.8\n") << QStringList{QString::fromUtf8("Glas-\u00c3")};
    }
    void namesReadAsTheyWereWritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        QStringList read;
        for (const GlassType &type : glasstypefile::read(fileWith(content)))
            read << type.name;
        QCOMPARE(read, names);
    }

    void missingFileGivesNothing() { QVERIFY(glasstypefile::read(dir.filePath("none.dat")).isEmpty()); }

    // Only a regular file is read: anything else under the name is refused at once with why (a pipe would hold the
    // start until something wrote into it, the zero device never ends), and the list stays empty.
    void specialFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : fixtures::specialFileKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void specialFileIsRefusedAtOnce()
    {
        QFETCH(QString, kind);
        const QString path = dir.filePath("special.dat");
        fixtures::SpecialFile special(path, kind);
        if (!special.Made())
            QSKIP(special.Why());
        QList<glasstypefile::SkippedLine> skipped;
        QString error;
        const QList<GlassType> types = glasstypefile::read(path, &skipped, &error);
        QByteArray bytes;
        QString bytesError;
        const bool read = glasstypefile::readBytes(path, &bytes, &bytesError);
        QVERIFY2(!special.Waited(), "the read waited for something to write into the pipe");
        QVERIFY(types.isEmpty());
        QVERIFY(skipped.isEmpty());
        QVERIFY2(error.startsWith("This is a "), qPrintable(error));
        QVERIFY(!read);
        QCOMPARE(bytesError, error);
    }

    // A glass-type list is small: a file far larger than any is refused with why before anything of it is parsed,
    // at the start and when a type is added; a list of the largest size taken is read.
    void fileFarLargerThanAnyListIsRefused_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("refused");
        QTest::newRow("at the bound") << glasstypefile::maxFileSize << false;
        QTest::newRow("one byte beyond") << glasstypefile::maxFileSize + 1 << true;
        QTest::newRow("300 MB") << qint64(300) * 1024 * 1024 << true;
    }
    void fileFarLargerThanAnyListIsRefused()
    {
        QFETCH(qint64, size);
        QFETCH(bool, refused);
        // Glass types to the size, the last line padded with blanks, which are passed over.
        const QByteArray line = "Float_glass\t0.05\t2.8\n";
        QByteArray content = line.repeated(qMin(size, glasstypefile::maxFileSize) / line.size());
        content += QByteArray(qMin(size, glasstypefile::maxFileSize) - content.size(), ' ');
        const QString path = fileWith(content);
        // Beyond the bound the file is sparse: it takes no room on disk.
        QVERIFY(QFile::resize(path, size));
        QList<glasstypefile::SkippedLine> skipped;
        QString error;
        const QList<GlassType> types = glasstypefile::read(path, &skipped, &error);
        QVERIFY(skipped.isEmpty());
        if (refused) {
            QVERIFY(types.isEmpty());
            QCOMPARE(error, QStringLiteral("The file is larger than 1 MiB, far larger than any file of its kind."));
        } else {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(types.size(), content.size() / line.size());
        }
    }

    // A skipped line is told readably whatever it holds: a field the reason names is cut after 24 characters, the
    // line the log names after 120, and every control or invisible character is written out as its code, so that
    // no byte of a damaged file changes how the box or the log reads. A tab, the file's field separator, stays.
    void skippedLineIsShownReadably_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("terminal escapes and a bell") << QByteArray("K\x1b[2J\t0.05\tab\x07"
                                                                   "c")
                                                     << "the Brewster constant ab\\x07c is not a number"
                                                     << "K\\x1b[2J\t0.05\tab\\x07c";
        QTest::newRow("a zero byte and a delete") << QByteArray("K\t0\x00"
                                                                "5\t2\x7f",
                                                                8)
                                                  << "the extinction 0\\x005 is not a number"
                                                  << "K\t0\\x005\t2\\x7f";
        QTest::newRow("a mark that turns the text's direction") << QByteArray("K\t0.05\t\xe2\x80\xae"
                                                                              "8.2")
                                                                << "the Brewster constant \\u202e8.2 is not a number"
                                                                << "K\t0.05\t\\u202e8.2";
        QTest::newRow("Latin-1 control codes")
            << QByteArray("K\t\x85\x9b\t2") << "the extinction \\x85\\x9b is not a number"
            << "K\t\\x85\\x9b\t2";
        const QByteArray longField(5000, '9');
        QTest::newRow("a field of 5000 digits")
            << "K\t0.05\t1" + longField
            << "the Brewster constant 1" + QString(23, '9') + QChar(0x2026) + " is not within 0.001 to 1000"
            << "K\t0.05\t1" + QString(112, '9') + QChar(0x2026);
        QTest::newRow("a line of random bytes without a tab")
            << QByteArray("\x01\x02\x03 \x04\x05") << "not a name, a tab and two numbers"
            << "\\x01\\x02\\x03 \\x04\\x05";
    }
    void skippedLineIsShownReadably()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        QList<glasstypefile::SkippedLine> skipped;
        QCOMPARE(glasstypefile::read(fileWith("A\t0.05\t2.8\n" + line + "\n"), &skipped).size(), 1);
        QCOMPARE(skipped.size(), 1);
        QCOMPARE(skipped[0].reason, reason);
        QCOMPARE(skipped[0].text, text);
        QCOMPARE(glasstypefile::skippedReport(skipped), "line 2: " + reason);
    }
};

QTEST_GUILESS_MAIN(GlassTypeFileTest)
#include "tst_glasstypefile.moc"
