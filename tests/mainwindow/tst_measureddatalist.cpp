// The measured-data lists without a window: the bytes of appended rows (one byte-order mark, at the start of the
// file, also after rows appended to a list of the earlier kind with a mark before each row), the list names, the number
// formats of the cells (as the screen shows each number, and no number over no pixel), an append that fails leaving
// the list as it was, and two writers appending at once losing no row.

#include "app/filelock.h"
#include "mainwindow/model/measureddatalist.h"
#include "tests/support/files.h"
#include "tests/support/listfile.h"
#include "tests/support/specialfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace mdl = measureddatalist;

// QTest's data columns keep their values through Qt's meta-type system, so the enum is declared to
// it before addColumn and QFETCH use it. The macro specialises a template of Qt's own and
// therefore stands outside every namespace.
Q_DECLARE_METATYPE(measureddatalist::List)

namespace
{

// UTF-16 little-endian, written out code unit by code unit.
QByteArray le(const QString &text)
{
    // The low byte goes first whatever the byte order of the machine: U+20AC becomes AC 20 and a
    // line feed 0A 00. A character outside the basic plane passes as its two surrogates in turn.
    // No mark is added, so an expected file has to name each place where one stands.
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// U+FEFF in little-endian order. It is kept apart from le() because the tests differ in where a
// mark may stand.
const QByteArray bom("\xFF\xFE", 2);

// Fifteen titles parted by tabs, with the line feed that ends the header. The text is compared
// byte for byte with the file, so a change of a title in the writing code needs the same change
// here.
const QString areaHeader =
    "Filename\tDate of measurement\tDate and time of analysis\tOject type\tObject tickness\tReference mode\t"
    "Stress unit\tArea of interest [mm2]\tMagnitude average\tMax magnitude position\tStress limit\t"
    "Area over stress limit [%]\tDirection average\tMax direction position\tNote\n";
// The first seven titles and the last are those of the area list; columns 8 to 14 hold the line
// scan instead of the rectangle.
const QString linearHeader =
    "Filename\tDate of measurement\tDate and time of analysis\tOject type\tObject tickness\tReference mode\t"
    "Stress unit\tLinescan length [mm]\tMagnitude min\tMagnitude max\tMagnitude avg\tDirection min\t"
    "Direction max\tDirection avg\tNote\n";

// A row with every statistic set.
mdl::Row fullRow()
{
    // Most tests start from this row and change one value, so a number altered here moves the
    // expected cells in several data tables below.
    mdl::Row row;
    row.measurement = QStringLiteral("m1");
    row.measured = QDate(2026, 3, 4);
    row.analysed = QDateTime(QDate(2026, 3, 5), QTime(6, 7, 8));
    row.objectType = QStringLiteral("A b");
    // Counted in tenths: 35 is shown as 3.5. A row left at its defaults shows 0.0.
    row.thicknessTenths = 35;
    row.referenceMode = QStringLiteral("Air");
    row.unit = QStringLiteral("Stress (MPa)");
    // Shown as a cell of its own, 12.50, and also the divisor of the share over the stress limit.
    row.areaOfInterest = 12.5;
    // Peak 4 * 0.5 + 1 = 3; 2.5 of 12.5 mm² over the limit = 20 %; shown with two decimals, as in MPa.
    row.magnitudeHistogram = mdl::HistogramStatistics{3.457, 4, 0.5, 1, 7.25, 2.5, 100, 2};
    // Peak 30 * 3 + 0 = 90.
    row.directionHistogram = mdl::HistogramStatistics{89.6, 30, 3, 0, -1, 0, 100, 0};
    // The length is the difference of the first two values, 13.3456789 - 1 = 12.3456789, shown as
    // 12.35. The maximum and the average are chosen so large and so small that a general number
    // format would turn to an exponent.
    row.magnitudeLineScan = mdl::LineScanStatistics{1, 13.3456789, 0.5, 1234567, 0.0000123, true, 2};
    // Its range of 35 differs from that of the magnitude scan, so the length cell shows which of
    // the two it was taken from. With no decimals 45.25 reads 45.
    row.directionLineScan = mdl::LineScanStatistics{0, 35, 0, 179, 45.25, true, 0};
    // One letter fits in a single byte of UTF-16 and the euro sign does not, so a writer that
    // dropped the high byte would be noticed.
    row.note = QString::fromUtf8("Glas \u00e4 \u20ac");
    return row;
}

} // namespace

// QTest runs each private slot as a test, and one with a partner ending in _data once per row of
// that table. The tests pass nothing on to one another: each writes the list it needs first.
class MeasuredDataListTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests that do not make a folder of their own, and kept until the test object
    // goes. Files of earlier tests are still in it, so each of those tests needs a file name that
    // no other uses.
    QTemporaryDir dir;

private slots:
    // The expected rows stop after the tab before the note, because the test puts a different note
    // on each of its two rows.
    void twoAppendsToANewListGiveMarkAndHeaderOnce_data()
    {
        QTest::addColumn<mdl::List>("list");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("row");
        // Worked from fullRow(): the mean 3.457 gives 3.46, the peak 4 * 0.5 + 1 gives 3.00, the
        // share 2.5 / 12.5 gives 20.00, and the direction mean 89.6 and peak 30 * 3 both give 90.
        QTest::newRow("area") << mdl::List::Area << areaHeader
                              << QString::fromUtf8("m1\t2026.03.04\t2026.03.05 06:07:08\tA b\t3.5\tAir\tStress (MPa)\t"
                                                   "12.50\t3.46\t3.00\t7.25\t20.00\t90\t90\t");
        // The average 0.0000123 becomes 0.00 and the maximum is written out in full, both at the
        // two decimals of the magnitude scan.
        QTest::newRow("linear") << mdl::List::Linear << linearHeader
                                << QString::fromUtf8("m1\t2026.03.04\t2026.03.05 06:07:08\tA b\t3.5\tAir\t"
                                                     "Stress (MPa)\t12.35\t0.50\t1234567.00\t0.00\t0\t179\t45\t");
    }
    void twoAppendsToANewListGiveMarkAndHeaderOnce()
    {
        QFETCH(mdl::List, list);
        QFETCH(QString, header);
        QFETCH(QString, row);
        // The number of the list keeps the two data rows apart: with one name the second would
        // find the file of the first and no longer test a new list.
        const QString path = dir.filePath(QStringLiteral("new%1.mdt").arg(int(list)));
        mdl::Row values = fullRow();
        QVERIFY(mdl::append(path, list, values, "."));
        // Another note makes the order of the two rows visible in the bytes.
        values.note = QStringLiteral("second");
        QVERIFY(mdl::append(path, list, values, "."));

        // Opened without the Text flag, which could change line ends on reading and hide a
        // difference in the bytes.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is compared, so a second mark or header before the second row fails as
        // surely as a missing one.
        const QByteArray expected = bom + le(header) + le(row + QString::fromUtf8("Glas \u00e4 \u20ac\n")) +
                                    le(row + QStringLiteral("second\n"));
        QCOMPARE(file.readAll(), expected);
    }

    // Two copies of the program saving into one list at the same time, as two operators saving to a list on a
    // shared folder: every row either reported written is in the list once, under the one header, and whole.
    void rowsOfTwoWritersAtOnceAreAllKept()
    {
        const QString path = dir.filePath(QStringLiteral("shared.mdt"));
        constexpr int rows = 100;
        // Counts the writers that have reached their loop; atomic, since both threads change and
        // read it.
        std::atomic<int> ready{0};
        // Each thread has its own row, error text and list of failures; what they share is the
        // constant path and the atomic counter. So the only thing they compete for is the file.
        const auto writer = [&path, &ready](const QString &who, QStringList *failures) {
            mdl::Row row = fullRow();
            // Both start together, so that their appends overlap from the first on.
            ++ready;
            // Holds the first thread back until the second has counted itself too.
            while (ready < 2)
                std::this_thread::yield();
            for (int i = 0; i < rows; ++i) {
                // Notes a0 to a99 and b0 to b99 are unique, so each row in the file can be traced
                // to the one append that wrote it.
                row.note = who + QString::number(i);
                QString error;
                // Failures are collected and not verified here: QVERIFY would only return from the
                // lambda, while the other thread and the test went on.
                if (!mdl::append(path, mdl::List::Area, row, ".", &error))
                    failures->append(row.note + ": " + error);
            }
        };
        QStringList failuresA;
        QStringList failuresB;
        std::thread a(writer, QStringLiteral("a"), &failuresA);
        std::thread b(writer, QStringLiteral("b"), &failuresB);
        // Both threads are joined before the first check. A failing check returns from the test,
        // and destroying a std::thread not yet joined ends the program; the lists of failures are
        // also read only once nothing writes to them.
        a.join();
        b.join();
        // Comes before the file is read, so that a row missing below was reported as written and
        // then lost, not refused.
        QVERIFY2(failuresA.isEmpty() && failuresB.isEmpty(), qPrintable((failuresA + failuresB).join('\n')));

        // Taken with value(0), the first line of an empty list is an empty string, so the
        // comparison fails instead of reading past the end.
        const QStringList lines = fixtures::listLines(path);
        QCOMPARE(lines.value(0) + '\n', areaHeader);
        QStringList notes;
        // Field 14, counted from 0, is the note. The section runs on to the end of the line, so if
        // two rows had run together the rest of the second would show up in the note.
        for (const QString &line : lines.mid(1))
            notes << line.section(QLatin1Char('\t'), 14);
        // The number is checked first: 200 rows, neither lost nor written twice.
        QCOMPARE(notes.size(), 2 * rows);
        // How the two writers take turns is not fixed, so both sides are sorted. The order is that
        // of text, a10 before a2, which does no harm as it is the same on both sides.
        notes.sort();
        QStringList expected;
        for (int i = 0; i < rows; ++i)
            expected << "a" + QString::number(i) << "b" + QString::number(i);
        expected.sort();
        QCOMPARE(notes, expected);
    }

    // A list written with a mark before every row keeps its bytes; the new row follows them without a mark.
    void appendToAListWithAMarkPerRowAddsNoMark()
    {
        const QString path = dir.filePath(QStringLiteral("earlier.mdt"));
        // The thickness is written as 0 here and as 0.0 in the new row, so the comparison also
        // shows that earlier rows are not formatted anew.
        const QString row = QStringLiteral("x\t\t\t\t0\t\t\t\t\t\t\t\t\t\t");
        // Only the first mark opens the file; the second stands in the middle of it, before a row,
        // and must not lead to a refusal.
        const QByteArray earlier = bom + le(linearHeader + row + "first\n") + bom + le(row + "second\n");
        const QString newRow = QStringLiteral("x\t\t\t\t0.0\t\t\t\t\t\t\t\t\t\t");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
        file.close();
        // A default row: no dates and no statistics, so apart from the name, the note and the
        // thickness its cells are empty.
        mdl::Row values;
        values.measurement = QStringLiteral("x");
        values.note = QStringLiteral("third");
        QVERIFY(mdl::append(path, mdl::List::Linear, values, "."));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier + le(newRow + "third\n"));
    }

    // An empty file gets the mark that starts a list, but no header.
    void existingEmptyListGetsNoHeader()
    {
        const QString path = dir.filePath(QStringLiteral("empty.mdt"));
        QFile file(path);
        // Opening for writing and closing again leaves a file of 0 bytes. To the append that is an
        // existing list, unlike a missing file, which gets the header as well.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        mdl::Row row;
        row.measurement = QStringLiteral("x");
        row.note = QStringLiteral("n");
        QVERIFY(mdl::append(path, mdl::List::Linear, row, "."));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bom + le(QStringLiteral("x\t\t\t\t0.0\t\t\t\t\t\t\t\t\t\tn\n")));
    }

    // A list that is not as the program writes it: one that is no UTF-16 list with its mark at the start (cut
    // within a character, written as UTF-8 by another program) is refused with why and keeps its bytes, since a row
    // added to it would not read as its rows; one cut within a row gets the new row on a line of its own.
    void appendToAListNotAsWritten_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::addColumn<bool>("appended");
        QTest::addColumn<QByteArray>("between");
        // A complete list of a header and one row, from which several cases below are cut.
        const QByteArray written = bom + le(linearHeader + QStringLiteral("x\t\t\t\t0.0\t\t\t\t\t\t\t\t\t\tfirst\n"));
        const QByteArray lf = le(QStringLiteral("\n"));
        // An odd number of bytes cannot be whole UTF-16 code units: here the line feed at the end
        // has lost its second byte.
        QTest::newRow("one byte short") << written.chopped(1) << false << QByteArray();
        QTest::newRow("one byte over") << written + 'x' << false << QByteArray();
        // The 3 bytes of the mark and the 219 of the header make 222, an even number, so it is the
        // first bytes that tell this file from a UTF-16 list.
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xEF\xBB\xBF", 3) + linearHeader.toUtf8() << false << QByteArray();
        QTest::newRow("UTF-8 of an even length") << linearHeader.toUtf8() + "ab" << false << QByteArray();
        // Whole code units, but the file starts with 46 00, the letter F, where FF FE is expected.
        QTest::newRow("UTF-16 without its mark") << le(linearHeader) << false << QByteArray();
        // Half a mark. The file is not empty, so it must not be treated as one that still waits
        // for its mark.
        QTest::newRow("one byte") << QByteArray("\xFF", 1) << false << QByteArray();
        // Six bytes are three code units: the note "first" loses "st" and its line feed. The
        // append closes the line and leaves the shortened row as it is.
        QTest::newRow("cut within a row") << written.chopped(6) << true << lf;
        // Two bytes are the header's line feed; without a new one the row would run on in the
        // header's line.
        QTest::newRow("cut after the header") << bom + le(linearHeader).chopped(2) << true << lf;
        QTest::newRow("as written") << written << true << QByteArray();
        // No line has been begun after the mark, so no line feed goes before the row; as with an
        // empty file, no header is added.
        QTest::newRow("the mark alone") << bom << true << QByteArray();
    }
    void appendToAListNotAsWritten()
    {
        QFETCH(QByteArray, earlier);
        QFETCH(bool, appended);
        QFETCH(QByteArray, between);
        // A fresh folder for each data row, since all of them use the same file name.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("listlinear.mdt"));
        QVERIFY(fixtures::writeFile(path, earlier));
        mdl::Row row;
        row.measurement = QStringLiteral("x");
        row.note = QStringLiteral("second");
        QString error;
        // The result is compared with the expected one, so a damaged list that is accepted fails
        // just like a good one that is refused.
        QCOMPARE(mdl::append(path, mdl::List::Linear, row, ".", &error), appended);
        if (appended) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(fixtures::readFile(path),
                     earlier + between + le(QStringLiteral("x\t\t\t\t0.0\t\t\t\t\t\t\t\t\t\tsecond\n")));
        } else {
            QVERIFY2(error.contains(QStringLiteral("not a list this program writes")), qPrintable(error));
            // A refusal must come before anything is written: not even a line feed may have been
            // added.
            QCOMPARE(fixtures::readFile(path), earlier);
        }
    }

    void namesFollowTheBaseAndTheListName_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("linear");
        QTest::addColumn<QString>("measurement");
        // Without a chosen list name the folder comes from the measurement and the name is the
        // default one, with "area" or "linear" before the suffix.
        QTest::newRow("default beside the measurement") << "/data/m1"
                                                        << ""
                                                        << "/data/korvexdataarea.mdt"
                                                        << "/data/korvexdatalinear.mdt"
                                                        << "m1";
        // No folder in the base means none in the result, so the path stays relative.
        QTest::newRow("base without a folder: working directory") << "m1"
                                                                  << ""
                                                                  << "korvexdataarea.mdt"
                                                                  << "korvexdatalinear.mdt"
                                                                  << "m1";
        QTest::newRow("base ending in .mdt is not extended") << "/data/m1.mdt"
                                                             << ""
                                                             << "/data/korvexdataarea.mdt"
                                                             << "/data/korvexdatalinear.mdt"
                                                             << "m1";
        // Only a lower-case .mdt is taken off, so here the suffix stays part of the measurement's
        // name.
        QTest::newRow("suffix compared by case") << "/data/m1.MDT"
                                                 << ""
                                                 << "/data/korvexdataarea.mdt"
                                                 << "/data/korvexdatalinear.mdt"
                                                 << "m1.MDT";
        QTest::newRow("a dot in the name stays") << "/data/m1.old"
                                                 << ""
                                                 << "/data/korvexdataarea.mdt"
                                                 << "/data/korvexdatalinear.mdt"
                                                 << "m1.old";
        // The chosen path decides folder and name: run.mdt becomes runarea.mdt and runlinear.mdt,
        // the word going in before the suffix. The measurement's name still comes from the base.
        QTest::newRow("chosen list name") << "/data/m1"
                                          << "/lists/run.mdt"
                                          << "/lists/runarea.mdt"
                                          << "/lists/runlinear.mdt"
                                          << "m1";
        QTest::newRow("chosen list in the measurement's folder") << "/data/m1"
                                                                 << "/data/run.mdt"
                                                                 << "/data/runarea.mdt"
                                                                 << "/data/runlinear.mdt"
                                                                 << "m1";
    }
    void namesFollowTheBaseAndTheListName()
    {
        QFETCH(QString, base);
        QFETCH(QString, listName);
        QFETCH(QString, area);
        QFETCH(QString, linear);
        QFETCH(QString, measurement);
        QCOMPARE(mdl::fileName(base, listName, mdl::List::Area), area);
        QCOMPARE(mdl::fileName(base, listName, mdl::List::Linear), linear);
        QCOMPARE(mdl::measurementName(base), measurement);
    }

    void numberFormats_data()
    {
        // Names the one value of fullRow() that the test replaces; the text has to match a branch
        // of the chain in the test, or the row stays unchanged.
        QTest::addColumn<QString>("field");
        // A double for every field; thickness and decimals are turned into int when they are set.
        QTest::addColumn<double>("value");
        QTest::addColumn<mdl::List>("list");
        QTest::addColumn<int>("column"); // counted from 1
        QTest::addColumn<QString>("expected");
        QTest::newRow("thickness 25") << "thickness" << 25.0 << mdl::List::Area << 5 << "2.5";
        QTest::newRow("thickness 20 as its spin box") << "thickness" << 20.0 << mdl::List::Linear << 5 << "2.0";
        QTest::newRow("thickness 1") << "thickness" << 1.0 << mdl::List::Area << 5 << "0.1";
        QTest::newRow("direction mean 89.6") << "directionMean" << 89.6 << mdl::List::Area << 13 << "90";
        QTest::newRow("direction mean 89.4") << "directionMean" << 89.4 << mdl::List::Area << 13 << "89";
        QTest::newRow("magnitude mean rounds") << "magnitudeMean" << 2.346 << mdl::List::Area << 9 << "2.35";
        QTest::newRow("magnitude mean whole") << "magnitudeMean" << 2.0 << mdl::List::Area << 9 << "2.00";
        // Rounded to two decimals this is zero, and it must be shown without a minus sign.
        QTest::newRow("magnitude mean under zero") << "magnitudeMean" << -0.001 << mdl::List::Area << 9 << "0.00";
        // The decimals belong to the statistics and not to the list: with 3 of them the mean 3.457
        // is shown in full, with 0 it reads 3.
        QTest::newRow("mean at three decimals") << "magnitudeDecimals" << 3.0 << mdl::List::Area << 9 << "3.457";
        QTest::newRow("mean at no decimal") << "magnitudeDecimals" << 0.0 << mdl::List::Area << 9 << "3";
        QTest::newRow("peak at no decimal") << "magnitudeDecimals" << 0.0 << mdl::List::Area << 10 << "3";
        QTest::newRow("stress limit as the graph") << "limit" << 12.0 << mdl::List::Area << 11 << "12.00";
        QTest::newRow("stress limit next to zero") << "limit" << 4.44089e-16 << mdl::List::Area << 11 << "0.00";
        // The limit follows the same number of decimals as mean and peak: 7.25 becomes 7.
        QTest::newRow("stress limit at no decimal") << "magnitudeDecimals" << 0.0 << mdl::List::Area << 11 << "7";
        // The scan starts at 1, so the length is 1234.5678 - 1 = 1233.5678, rounded to 1233.57.
        QTest::newRow("length to a hundredth") << "lineXMax" << 1234.5678 << mdl::List::Linear << 8 << "1233.57";
        QTest::newRow("large maximum in full") << "lineYMax" << 1234567.0 << mdl::List::Linear << 10 << "1234567.00";
        QTest::newRow("small average") << "lineAverage" << 0.00001 << mdl::List::Linear << 11 << "0.00";
        QTest::newRow("average under zero") << "lineAverage" << -0.004 << mdl::List::Linear << 11 << "0.00";
        // The average is still that of fullRow(), 0.0000123, which is zero at three decimals too.
        QTest::newRow("average at three decimals") << "lineDecimals" << 3.0 << mdl::List::Linear << 11 << "0.000";
    }
    void numberFormats()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(mdl::List, list);
        QFETCH(int, column);
        QFETCH(QString, expected);
        // A new full row for each case, so the statistics are set and the arrows below may go
        // through them.
        mdl::Row row = fullRow();
        if (field == "thickness")
            row.thicknessTenths = int(value);
        else if (field == "directionMean")
            row.directionHistogram->mean = value;
        else if (field == "magnitudeMean")
            row.magnitudeHistogram->mean = value;
        else if (field == "limit")
            row.magnitudeHistogram->limitValue = value;
        else if (field == "lineXMax")
            row.magnitudeLineScan->xMax = value;
        else if (field == "lineYMax")
            row.magnitudeLineScan->yMax = value;
        else if (field == "lineAverage")
            row.magnitudeLineScan->average = value;
        else if (field == "magnitudeDecimals")
            row.magnitudeHistogram->decimals = int(value);
        else if (field == "lineDecimals")
            row.magnitudeLineScan->decimals = int(value);
        QCOMPARE(mdl::cells(row, list, ".").value(column - 1), expected);
    }

    // A translated decimal point reaches the thickness, the area and the magnitude statistics of the area list
    // and nothing else.
    void localPointChangesOnlyItsCells_data()
    {
        QTest::addColumn<mdl::List>("list");
        QTest::addColumn<QList<int>>("localColumns");
        // Column 11, the stress limit, is left out on purpose: it keeps its point while the
        // magnitude cells around it change.
        QTest::newRow("area") << mdl::List::Area << QList<int>{5, 8, 9, 10, 12};
        // The length and the magnitudes of a line scan keep the point, although they have decimals
        // as well.
        QTest::newRow("linear") << mdl::List::Linear << QList<int>{5};
    }
    void localPointChangesOnlyItsCells()
    {
        QFETCH(mdl::List, list);
        QFETCH(QList<int>, localColumns);
        mdl::Row row = fullRow();
        // A point the operator typed is text and not a number, so it must stay under either
        // setting. The dates, which hold points too, are covered by the same loop.
        row.note = QStringLiteral("1.5 mm");
        const QStringList point = mdl::cells(row, list, ".");
        const QStringList comma = mdl::cells(row, list, ",");
        // Checked before the loop, which indexes up to column 15.
        QCOMPARE(comma.size(), 15);
        for (int column = 1; column <= 15; ++column) {
            const QString plain = point[column - 1];
            if (localColumns.contains(column)) {
                // Without a point in the cell the next comparison would hold even if nothing had
                // been replaced.
                QVERIFY2(plain.contains('.'), qPrintable(plain));
                // Works on a copy, because replace() changes the string it is called on.
                QCOMPARE(comma[column - 1], QString(plain).replace('.', ','));
            } else {
                QCOMPARE(comma[column - 1], plain);
            }
        }
    }

    void statisticsNotSetAreEmptyCells()
    {
        mdl::Row row = fullRow();
        row.magnitudeHistogram.reset();
        row.directionHistogram.reset();
        row.magnitudeLineScan.reset();
        row.directionLineScan.reset();
        // An invalid date, which has to give an empty cell and not some text for a date.
        row.measured = QDate();
        const QStringList area = mdl::cells(row, mdl::List::Area, ".");
        const QStringList linear = mdl::cells(row, mdl::List::Linear, ".");
        // Columns 8 to 14. The area is a value of the row itself and stays; limit and share belong
        // to the histogram and go with it.
        QCOMPARE(area.mid(7, 7), QStringList({"12.50", "", "", "", "", "", ""}));
        // The length is taken from the scan, so unlike the area it disappears as well.
        QCOMPARE(linear.mid(7, 7), QStringList(7, QString()));
        QCOMPARE(area[1], QString());
        // Empty cells keep their tabs' places: the note is still the fifteenth.
        QCOMPARE(area[14], row.note);
    }

    // A rectangle or a line whose every pixel is cut off has no statistics: no mean, no peak, no minimum, maximum
    // or average; its area, the stress limit, the share over it and the line's length stand.
    void statisticsOverNoPixelAreEmptyCells()
    {
        mdl::Row row = fullRow();
        // The statistics stay set, but they count no pixel. The mean 3.457 and the peak are still
        // in the structure and must not reach the list.
        row.magnitudeHistogram->pixels = 0;
        row.directionHistogram->pixels = 0;
        row.magnitudeLineScan->hasValues = false;
        row.directionLineScan->hasValues = false;
        // Only mean and peak of both histograms go; the limit 7.25 and the share 2.5 / 12.5 = 20 %
        // do not depend on the pixel count.
        QCOMPARE(mdl::cells(row, mdl::List::Area, ".").mid(7, 7),
                 QStringList({"12.50", "", "", "7.25", "20.00", "", ""}));
        QCOMPARE(mdl::cells(row, mdl::List::Linear, ".").mid(7, 7), QStringList({"12.35", "", "", "", "", "", ""}));
    }

    // A limit without a value (a stress at a thickness of 0) is an empty cell, as is the share over it; the
    // area stands.
    void limitWithoutAValueIsAnEmptyCell()
    {
        mdl::Row row = fullRow();
        row.magnitudeHistogram->limitValue.reset();
        // With no pixels counted, mean and peak are empty too. The direction histogram keeps its
        // 100 pixels and so its two cells of 90.
        row.magnitudeHistogram->pixels = 0;
        QCOMPARE(mdl::cells(row, mdl::List::Area, ".").mid(7, 7), QStringList({"12.50", "", "", "", "", "90", "90"}));
    }

    // A tab or line break typed into the note, or in the measurement's name, becomes a blank: the row keeps its 15
    // cells on one line.
    void typedTextKeepsTheRowsCells_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::newRow("tab") << "disc\tA"
                             << "disc A";
        QTest::newRow("line feed") << "disc\nA"
                                   << "disc A";
        QTest::newRow("carriage return") << "disc\rA"
                                         << "disc A";
        // A pair is one line break and gives one blank, where two single characters would give
        // two.
        QTest::newRow("CR LF as one") << "disc\r\nA"
                                      << "disc A";
        QTest::newRow("vertical tab and form feed") << "a\vb\fc"
                                                    << "a b c";
        QTest::newRow("next line, line and paragraph separators")
            << QString::fromUtf8("a\u0085b\u2028c\u2029d") << "a b c d";
        // The blanks at the ends stay: the text is not trimmed.
        QTest::newRow("two tabs at the ends") << "\tdisc\t"
                                              << " disc ";
        QTest::newRow("plain") << QString::fromUtf8("Glas \u00e4 \u20ac") << QString::fromUtf8("Glas \u00e4 \u20ac");
    }
    void typedTextKeepsTheRowsCells()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        mdl::Row row = fullRow();
        row.note = typed;
        row.measurement = typed;
        // Name and note are the first and the last cell in both lists, so the same two places are
        // checked for each.
        for (const mdl::List list : {mdl::List::Area, mdl::List::Linear}) {
            const QStringList cells = mdl::cells(row, list, ".");
            QCOMPARE(cells.size(), 15);
            QCOMPARE(cells[0], cell);
            QCOMPARE(cells[14], cell);
            // Decoded back from the bytes made for the file, so the separators are counted in what
            // is written and not in the cells alone.
            const QString line = QStringDecoder(QStringConverter::Utf16LE)(mdl::block({}, cells, false));
            QCOMPARE(line.split('\t').size(), 15);
            // One line break in all, and the next check finds it at the end, so none is left
            // within the row.
            QCOMPARE(line.count('\n') + line.count('\r'), 1);
            QVERIFY(line.endsWith('\n'));
        }
    }

    void shareOverTheLimitOfNoAreaIsEmpty_data()
    {
        QTest::addColumn<double>("area");
        QTest::addColumn<QString>("areaCell");
        // The area itself is a valid number and is shown; the share would be 2.5 / 0 and has no
        // value.
        QTest::newRow("zero") << 0.0 << "0.00";
        // Neither this nor an infinite area is a number to show, so area and share are both empty.
        QTest::newRow("not a number") << qQNaN() << "";
        QTest::newRow("infinite") << qInf() << "";
    }
    void shareOverTheLimitOfNoAreaIsEmpty()
    {
        QFETCH(double, area);
        QFETCH(QString, areaCell);
        mdl::Row row = fullRow();
        row.areaOfInterest = area;
        const QStringList cells = mdl::cells(row, mdl::List::Area, ".");
        QCOMPARE(cells[7], areaCell);
        // The twelfth column, the share over the limit.
        QCOMPARE(cells[11], QString());
    }

    // The target cannot take the new block, or another copy of the program keeps the list locked: the call says
    // why and the folder holds what it held before.
    void failedAppendKeepsTheEarlierRows_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("told");
        QTest::newRow("read-only folder") << "read-only" << "";
        QTest::newRow("folder named like the list") << "folder" << "";
        QTest::newRow("missing folder") << "missing" << "";
        // The test holds the lock itself, so the message must name this very process and host. The
        // append gives up after the time it states, which makes this row slower than the others.
        QTest::newRow("another copy holds the lock")
            << "locked"
            << QStringLiteral("process %1 on %2) is adding a row to the list and did not finish within 3 seconds.")
                   .arg(QCoreApplication::applicationPid())
                   .arg(QSysInfo::machineHostName());
    }
    void failedAppendKeepsTheEarlierRows()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, told);
        QTemporaryDir folder;
        QString path = folder.filePath(QStringLiteral("listarea.mdt"));
        QByteArray earlier;
        // Filled in one case only. It lives until the test returns, so the lock is held during the
        // append and let go even when a check fails.
        std::optional<FileLock> otherCopy;
        if (blocker == "locked") {
            // The list is written before the lock is taken, since this append needs the same lock.
            QVERIFY(mdl::append(path, mdl::List::Area, fullRow(), "."));
            earlier = fixtures::readFile(path);
            // The name has to be the one the append locks, the list's path with .lock added. With
            // a wait of 0 the lock is taken at once or not at all.
            otherCopy.emplace(path + ".lock", std::chrono::milliseconds(0));
            QVERIFY(otherCopy->Held());
        } else if (blocker == "folder") {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("listarea.mdt")));
        } else if (blocker == "missing") {
            // The folder "gone" is never made, and the append must not make it either.
            path = folder.filePath(QStringLiteral("gone/listarea.mdt"));
        } else {
            QVERIFY(mdl::append(path, mdl::List::Area, fullRow(), "."));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            earlier = file.readAll();
            // The owner may read and enter the folder, but not create, rename or delete anything
            // in it.
            QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
            // Permissions do not stop every user, root for one. Where a file can still be made,
            // the case cannot be set up.
            QFile probe(folder.filePath(QStringLiteral("probe")));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                // Write permission is given back before the skip, which returns from the test;
                // without it the temporary folder could not be emptied.
                QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("This user writes into read-only folders.");
            }
        }
        // Taken only after the blocker is in place, so whatever setting it up left in the folder
        // counts as there before.
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        QString error;
        QVERIFY(!mdl::append(path, mdl::List::Area, fullRow(), ".", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(told), qPrintable(error));
        // A failed append leaves no new entry in this list, such as a temporary file half written.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (blocker == "folder")
            QVERIFY(QFileInfo(path).isDir());
        QFile file(path);
        // Filled only in the cases that wrote a list first; in the others there are no earlier
        // bytes to compare.
        if (!earlier.isEmpty()) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), earlier);
        }
        // Lets the temporary folder be removed with its contents when it goes out of scope.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Only a regular file is appended to: whatever else stands under the list's name is refused at once with why
    // (a pipe would hold the save until something wrote into it, a device has no end to append after) and stays as
    // it was.
    void listThatIsNoRegularFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : fixtures::specialFileKinds()) {
            // A device of the test's own stands for the system's: an append must never replace one of those.
            if (kind != QLatin1String("link to /dev/zero"))
                QTest::newRow(qPrintable(kind)) << kind;
        }
    }
    void listThatIsNoRegularFileIsRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("listarea.mdt"));
        fixtures::SpecialFile special(path, kind);
        // Not every system or user can make every kind of entry, so such a case is skipped with
        // the reason.
        if (!special.Made())
            QSKIP(special.Why());
        // Notes each entry's name with its kind, so a special file replaced by a regular one of
        // the same name is noticed. Links are asked about first, because isFile() follows a link
        // to its target. The System flag is needed for pipes and devices to be listed at all.
        const auto entries = [&folder] {
            QStringList list;
            for (const QFileInfo &entry :
                 QDir(folder.path()).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                list << entry.fileName() + (entry.isSymLink() ? " link" : entry.isFile() ? " file" : " other");
            return list;
        };
        const QStringList before = entries();
        QString error;
        QVERIFY(!mdl::append(path, mdl::List::Area, fullRow(), ".", &error));
        // Checked apart from the result, since an append that was held up by the pipe could still
        // fail in the end and look right.
        QVERIFY2(!special.Waited(), "the append waited for something to write into the pipe");
        QVERIFY2(error.startsWith("This is a "), qPrintable(error));
        QCOMPARE(entries(), before);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The generated moc code is
// included after it because the class with Q_OBJECT stands in a source file and not in a header.
QTEST_GUILESS_MAIN(MeasuredDataListTest)
#include "tst_measureddatalist.moc"
