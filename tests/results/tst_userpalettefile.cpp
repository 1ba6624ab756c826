/*
 * Stores palette text in a temporary folder, runs it through the three readers and compares the
 * results with values computed from the same row number. The fixture functions come in pairs, one
 * giving the bytes and the other the numbers they must read as, so expectation and input change
 * together. Results that a reader may leave alone are filled beforehand with values the file does
 * not hold, which shows what was really written. The remaining tests cover the writer's exact
 * text, the rules for names and folders, and the binary form of the ranges. The tests share one
 * folder and often one file name, so a test stores its own text before it reads.
 */
#include "results/userpalettefile.h"
#include "tests/support/specialfiles.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace UserPaletteFile;

namespace
{

// Second line of a palette, between the line with the unit and the rows. Like the rows it ends in
// a tab before the line feed, which the exact comparison with the writer's output depends on.
const QByteArray header = "dirstart\tdirend\tmagstart\tmagend\tintstart\tintend\tred\tgreen\tblue\t\n";
// A row of the new table as written under unit 0, with two decimals for the magnitudes. Its first
// six characters, "0\t180\t", are the part that no unit changes, and the decimals test cuts them
// off by that count.
const QByteArray newRow = "0\t180\t0.00\t0.00\t0\t255\t0\t0\t0\t\n";

// The unit is the fifth tab-separated field. It is passed as bytes, not as a number, so that tests
// can put text such as "4.5", "x" or nothing there.
QByteArray firstLine(const QByteArray &unit)
{
    return "vindalo\t1\t5\t13\t" + unit + "\t\n";
}

// Row k of a distinct fixture: every field differs from row to row and from the other fields.
QByteArray fixtureRow(int k)
{
    // Keeps the start in 0 to 89 and the end in 90 to 179, inside the 0 to 180 that the readers
    // accept; a direction of 181 would read as 0. Row 100, for example, gets 10 and 100.
    const int d = k % 90;
    // Row 9 becomes 9, 99, 9.5, 1009, 9, 109, 9, 246, 4. The formulas suit rows 0 to 255: beyond
    // that the green value would turn negative.
    return QByteArray::number(d) + '\t' + QByteArray::number(d + 90) + '\t' + QByteArray::number(k) + ".5\t" +
           QByteArray::number(k + 1000) + '\t' + QByteArray::number(k % 100) + '\t' +
           QByteArray::number(100 + k % 100) + '\t' + QByteArray::number(k) + '\t' + QByteArray::number(255 - k) +
           '\t' + QByteArray::number(k / 2) + "\t\n";
}

// The numbers that fixtureRow's text must read as; the two have to be changed together.
Row fixtureValues(int k)
{
    const int d = k % 90;
    // The halves are exact in binary, so they can be compared without rounding. The blue value is
    // halved as an integer before it becomes a double, as in the text: row 9 gives 4, not 4.5.
    return Row{double(d),       double(d + 90), k + 0.5,         double(k + 1000), double(k % 100),
               100.0 + k % 100, double(k),      double(255 - k), double(k / 2)};
}

// Fewer than 256 rows give a file that ends early. The default unit 1 differs from the 4 that a
// bad unit reads as and from the -1 the tests start with, so a unit that was not read shows.
QByteArray fixtureFile(int rows, const QByteArray &unit = "1")
{
    QByteArray text = firstLine(unit) + header;
    for (int k = 0; k < rows; ++k)
        text += fixtureRow(k);
    return text;
}

// What ReadRanges must deliver for a row: the first six of its nine fields, without the three
// colours.
RangeRow rangesOf(const Row &row)
{
    return RangeRow{row[0], row[1], row[2], row[3], row[4], row[5]};
}

// A table unlike both the new table and the fixture, to see which fields a load leaves alone.
Table filledTable()
{
    Table table;
    for (Row &row : table)
        row.fill(7.0);
    return table;
}

} // namespace

class UserPaletteFileTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files of one test are still there in the next. The name
    // absent.pal must therefore stay unused by any test that writes.
    QTemporaryDir m_dir;

    QString store(const QByteArray &text, const QString &name = QStringLiteral("p.pal"))
    {
        // Truncation matters because most tests reuse the default name: a short palette would
        // otherwise keep the tail of a longer one. The file is closed on return, which flushes it
        // before a reader opens the path.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // QVERIFY cannot be used here, since on failure it returns without a value and this
        // function returns a string. A fixture that cannot be written ends the whole run instead.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            qFatal("cannot write the fixture");
        return path;
    }

private slots:
    void newTableIsWrittenExactlyAndReadsBackUnchanged()
    {
        QByteArray expected = firstLine("0") + header;
        for (int k = 0; k < 256; ++k)
            expected += newRow;
        // The bytes are checked in memory first and then on disk, so a failure tells whether
        // composing or writing went wrong.
        QCOMPARE(Compose(NewTable(), 0), expected);

        const QString path = m_dir.filePath(QStringLiteral("new.pal"));
        QString error;
        QVERIFY(Write(path, NewTable(), 0, &error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);

        // Starting from sevens and unit -1, equality with the new table means that all 256 rows
        // and the unit came from the file.
        Table table = filledTable();
        int unit = -1;
        QCOMPARE(ReadFull(path, &table, &unit), 256);
        QCOMPARE(unit, 0);
        QVERIFY(table == NewTable());
    }

    void magnitudesAreWrittenWithTheDecimalsOfTheUnit_data()
    {
        // The same end magnitude, 1234.5678, appears in each row with the decimals of its unit:
        // 1235 with none, 1234.6 with one, 1234.57 with two and 1234.568 with three. Directions,
        // intensities and colours stay whole numbers throughout.
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("magStart");
        QTest::addColumn<QByteArray>("row");
        QTest::newRow("MPa") << 0 << -1.0 << QByteArray("-10\t180\t-1.00\t1234.57\t0\t255\t12\t0\t0\t\n");
        QTest::newRow("nm") << 1 << -1.0 << QByteArray("-10\t180\t-1\t1235\t0\t255\t12\t0\t0\t\n");
        QTest::newRow("wavelengths") << 2 << -1.0 << QByteArray("-10\t180\t-1.000\t1234.568\t0\t255\t12\t0\t0\t\n");
        QTest::newRow("rotation") << 3 << -1.0 << QByteArray("-10\t180\t-1\t1235\t0\t255\t12\t0\t0\t\n");
        QTest::newRow("phase degrees") << 4 << -1.0 << QByteArray("-10\t180\t-1\t1235\t0\t255\t12\t0\t0\t\n");
        QTest::newRow("radians") << 5 << -1.0 << QByteArray("-10\t180\t-1.00\t1234.57\t0\t255\t12\t0\t0\t\n");
        QTest::newRow("natural") << 6 << -1.0 << QByteArray("-10\t180\t-1.0\t1234.6\t0\t255\t12\t0\t0\t\n");
        // As on screen, a number that rounds to zero has no sign.
        QTest::newRow("MPa, just under zero")
            << 0 << -0.001 << QByteArray("-10\t180\t0.00\t1234.57\t0\t255\t12\t0\t0\t\n");
    }

    void magnitudesAreWrittenWithTheDecimalsOfTheUnit()
    {
        QFETCH(int, unit);
        QFETCH(double, magStart);
        QFETCH(QByteArray, row);
        Table table = NewTable();
        table[3][DirStart] = -10;
        table[3][MagStart] = magStart;
        table[3][MagEnd] = 1234.5678;
        table[3][Red] = 12;
        // Table row 3 lands in lines[5], after the two heading lines. Splitting removes the line
        // feeds, so the comparisons put one back.
        const QList<QByteArray> lines = Compose(table, unit).split('\n');
        QCOMPARE(lines.size(), 259); // 258 lines and the empty rest after the last line feed
        QCOMPARE(lines[0] + '\n', firstLine(QByteArray::number(unit)));
        QCOMPARE(lines[5] + '\n', row);
        // The untouched row after the edited one shows that zeros get the unit's decimals too, and
        // that the edit did not spill over.
        QCOMPARE(lines[6] + '\n', newRow.left(6) +
                                      (unit == 0 || unit == 5 ? "0.00\t0.00"
                                       : unit == 2            ? "0.000\t0.000"
                                       : unit == 6            ? "0.0\t0.0"
                                                              : "0\t0") +
                                      "\t0\t255\t0\t0\t0\t\n");
    }

    void unitFieldOutsideZeroToSixReadsAsFour_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("unit");
        // Both ends of the valid range, then one step outside each, then fields that are no whole
        // number. The empty case puts two tabs in a row, so the field exists but holds nothing.
        QTest::newRow("0") << QByteArray("0") << 0;
        QTest::newRow("6") << QByteArray("6") << 6;
        QTest::newRow("7") << QByteArray("7") << 4;
        QTest::newRow("-1") << QByteArray("-1") << 4;
        QTest::newRow("4.5") << QByteArray("4.5") << 4;
        QTest::newRow("x") << QByteArray("x") << 4;
        QTest::newRow("empty") << QByteArray("") << 4;
    }

    void unitFieldOutsideZeroToSixReadsAsFour()
    {
        QFETCH(QByteArray, field);
        QFETCH(int, unit);
        const QString path = store(fixtureFile(256, field));
        // The unit can be had in three ways, and they must agree on the fallback. The other two
        // start from -1, so a call that leaves the unit unset fails.
        QCOMPARE(ReadUnit(path), unit);
        Table table = filledTable();
        int fullUnit = -1;
        ReadFull(path, &table, &fullUnit);
        QCOMPARE(fullUnit, unit);
        Ranges ranges;
        int rangeUnit = -1;
        ReadRanges(path, &ranges, &rangeUnit);
        QCOMPARE(rangeUnit, unit);
    }

    void everyReaderTakesACompleteFile()
    {
        const QString path = store(fixtureFile(256));
        Table table = filledTable();
        int unit = -1;
        QCOMPARE(ReadFull(path, &table, &unit), 256);
        Ranges ranges;
        ReadRanges(path, &ranges, &unit);
        const QList<QRgb> colours = ReadColours(path);
        QCOMPARE(colours.size(), 256);
        // Between them the readers cover a row twice: ReadFull takes its nine fields, ReadRanges
        // the first six and ReadColours the last three. Row 255 must give the colour 255, 0, 127.
        for (int k = 0; k < 256; ++k) {
            QCOMPARE(table[k], fixtureValues(k));
            QCOMPARE(ranges[k], rangesOf(fixtureValues(k)));
            QCOMPARE(colours[k], qRgb(k, 255 - k, k / 2));
        }
    }

    void missingLinesRepeatTheLastRow()
    {
        const QString path = store(fixtureFile(10));
        Table table = filledTable();
        int unit = -1;
        ReadFull(path, &table, &unit);
        Ranges ranges;
        ReadRanges(path, &ranges, &unit);
        const QList<QRgb> colours = ReadColours(path);
        // The file stops after row 9, whose colour is 9, 255 - 9 = 246 and 9 / 2 = 4. Rows 10 to
        // 255 must be copies of it in all three results.
        for (int k = 10; k < 256; ++k) {
            QCOMPARE(table[k], fixtureValues(9));
            QCOMPARE(ranges[k], rangesOf(fixtureValues(9)));
            QCOMPARE(colours[k], qRgb(9, 246, 4));
        }
    }

    void missingFileReadsAsEmptyLines()
    {
        const QString path = m_dir.filePath(QStringLiteral("absent.pal"));
        Table table = filledTable();
        int unit = -1;
        // Called without an error string, ReadFull treats an absent file as 256 rows of zeros and
        // still reports 256. There is no earlier row to repeat, so the sevens must be overwritten
        // with zeros.
        QCOMPARE(ReadFull(path, &table, &unit), 256);
        QCOMPARE(unit, 4);
        for (const Row &row : table)
            QCOMPARE(row, Row{});
        Ranges ranges;
        // A row with other values beforehand shows that ReadRanges clears what it was given.
        ranges[0].fill(3.0);
        ReadRanges(path, &ranges, &unit);
        QCOMPARE(unit, 4);
        for (const RangeRow &row : ranges)
            QCOMPARE(row, RangeRow{});
        const QList<QRgb> colours = ReadColours(path);
        QCOMPARE(colours.size(), 256);
        // qRgb makes an opaque colour, so black here is not the same as a colour value of plain 0.
        QVERIFY(std::all_of(colours.begin(), colours.end(), [](QRgb c) { return c == qRgb(0, 0, 0); }));
    }

    // A palette that is no regular file reads as empty lines in every reader, at once: a pipe is not waited on
    // (the result model and the views read a palette at every change of its name), the zero device is not read.
    // The editor's load, which asks for why, is refused instead and changes nothing.
    void specialFileReadsAsEmptyLinesAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : fixtures::specialFileKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void specialFileReadsAsEmptyLinesAtOnce()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(QStringLiteral("special.pal"));
        fixtures::SpecialFile special(path, kind);
        // Not every system can make each kind of special file; such a case is skipped with the
        // reason and does not count as failed.
        if (!special.Made())
            QSKIP(special.Why());
        // The readers all run before the first check, because a failed check leaves the function
        // at once. Whether a read waited is then asked first, so that a hang is reported as such
        // and not as a wrong value.
        const int unit = ReadUnit(path);
        Table table = filledTable();
        int fullUnit = -1;
        QString error;
        // Passing the error string is what turns the empty-lines reading into a refusal: -1 is
        // returned, and the table and unit keep their starting values, checked below.
        const int rows = ReadFull(path, &table, &fullUnit, &error);
        Ranges ranges;
        ranges[0].fill(3.0);
        int rangesUnit = -1;
        ReadRanges(path, &ranges, &rangesUnit);
        const QList<QRgb> colours = ReadColours(path);
        QVERIFY2(!special.Waited(), "a read waited for something to write into the pipe");
        QCOMPARE(unit, FallbackUnit);
        QCOMPARE(rows, -1);
        QVERIFY2(error.startsWith("This is a "), qPrintable(error));
        QCOMPARE(fullUnit, -1);
        QCOMPARE(table, filledTable());
        QCOMPARE(rangesUnit, FallbackUnit);
        for (const RangeRow &row : ranges)
            QCOMPARE(row, RangeRow{});
        QCOMPARE(colours, QList<QRgb>(RowCount, qRgb(0, 0, 0)));
    }

    // The readers take a file's lines as a device's readLine with room for 999 characters takes them, also where
    // lines are longer, empty, end in a carriage return or hold zero bytes, and where the last has no line feed.
    void linesAreTakenAsADeviceReadsThem()
    {
        // The fixed seed gives the same 400 inputs on every run, so a failing round can be
        // repeated.
        QRandomGenerator random(11);
        for (int round = 0; round < 400; ++round) {
            QByteArray bytes(random.bounded(1, 5000), Qt::Uninitialized);
            // Line feeds from every few bytes to one in thousands.
            const int spacing = 1 << random.bounded(12);
            for (char &c : bytes) {
                // Line feed, carriage return and zero byte are equally likely, one in spacing + 3
                // each. With spacing 1 that is one in four, giving many empty lines; with 2048 it
                // is one in 2051, giving lines well over the limit.
                const int pick = random.bounded(spacing + 3);
                c = pick == 0 ? '\n' : pick == 1 ? '\r' : pick == 2 ? '\0' : char('a' + pick % 26);
            }
            QBuffer device(&bytes);
            // Opened without text mode, which would drop the carriage returns that LineLength has
            // to count.
            QVERIFY(device.open(QIODevice::ReadOnly));
            qsizetype at = 0;
            for (;;) {
                // readLine keeps one place for the terminating zero, so the buffer needs one more
                // than the characters it may take.
                char line[MaxLineLength + 1];
                const qint64 length = device.readLine(line, sizeof line);
                if (length <= 0)
                    break;
                // LineLength sees everything that remains, not just one line, and must count the
                // line feed as part of the line. Otherwise the next round would start in the wrong
                // place.
                const qsizetype taken = LineLength(QByteArrayView(bytes).sliced(at));
                QCOMPARE(taken, length);
                QCOMPARE(QByteArrayView(bytes).sliced(at, taken), QByteArrayView(line, length));
                at += taken;
            }
            // Both ways of reading must use up the input, including a last piece without a line
            // feed.
            QCOMPARE(at, bytes.size());
        }
    }

    // No reader looks beyond line 258 nor takes more than 999 characters of a line at once, so no more of a file
    // is read: a palette whose every line is as long as a read takes reads whole, the last field of its last row
    // too, and what follows its rows (a gigabyte here) is neither read nor changes anything.
    void paletteIsReadNoFurtherThanItsRows()
    {
        // The spaces go in front, so the fields stand at the far end of the line: a reader that
        // took even a few characters less would lose the last one. 998 characters and the line
        // feed make 999.
        const auto padded = [](const QByteArray &line) { return QByteArray(998 - line.size(), ' ') + line + '\n'; };
        // The header's own line feed is removed because padded adds one.
        QByteArray text = padded("vindalo\t1\t5\t13\t6\t") + padded(header.chopped(1));
        for (int k = 0; k < RowCount; ++k)
            text += padded(QByteArray::number(k % 180) + "\t180\t0\t1\t0\t255\t" + QByteArray::number(k % 256) +
                           "\t1\t" + QByteArray::number(255 - k % 200) + "\t");
        QCOMPARE(text.size(), (RowCount + 2) * 999);
        const QString path = store(text);
        // The rows take 258 * 999 = 257742 bytes; the file is then stretched to 2^30 bytes, far
        // beyond the last row.
        QVERIFY(QFile::resize(path, qint64(1) << 30));
        Table table = NewTable();
        int unit = -1;
        QCOMPARE(ReadFull(path, &table, &unit), RowCount);
        QCOMPARE(unit, 6);
        // Blue is 255 - k % 200, so row 255 gives 255 - 55 = 200 and row 254 gives 201.
        // Neighbouring rows differ, which tells a real last row from a repeated one.
        QCOMPARE(table[RowCount - 1][Blue], 200.0);
        QCOMPARE(table[RowCount - 2][Blue], 201.0);
        const QList<QRgb> colours = ReadColours(path);
        QCOMPARE(colours[RowCount - 1], qRgb(255, 1, 200));
    }

    void negativeMagnitudeEndsTheTable()
    {
        QByteArray text = firstLine("1") + header;
        for (int k = 0; k < 256; ++k)
            text += k == 5 ? QByteArray("11\t22\t-1\t33\t4\t200\t1\t2\t3\t\n") : fixtureRow(k);
        const QString path = store(text);

        Table table = filledTable();
        int unit = -1;
        // The row that ends the table is counted, so a stop at row 5 returns 6.
        QCOMPARE(ReadFull(path, &table, &unit), 6);
        for (int k = 0; k < 5; ++k)
            QCOMPARE(table[k], fixtureValues(k));
        // ReadFull stores the -1 itself before it stops, and the rest of that row and the later
        // rows keep what they held.
        QCOMPARE(table[5], (Row{11, 22, -1, 7, 7, 7, 7, 7, 7}));
        QCOMPARE(table[6], filledTable()[6]);
        QCOMPARE(table[255], filledTable()[255]);

        Ranges ranges;
        ReadRanges(path, &ranges, &unit);
        for (int k = 0; k < 5; ++k)
            QCOMPARE(ranges[k], rangesOf(fixtureValues(k)));
        // ReadRanges stops at the same field but does not keep the negative value: the two
        // directions stay, and the remaining fields and rows are 0.
        QCOMPARE(ranges[5], (RangeRow{11, 22, 0, 0, 0, 0}));
        QCOMPARE(ranges[6], RangeRow{});
        QCOMPARE(ranges[255], RangeRow{});

        const QList<QRgb> colours = ReadColours(path);
        // ReadColours does not look at the magnitudes, so the negative one neither stops it nor
        // changes the rows after it.
        QCOMPARE(colours[5], qRgb(1, 2, 3));
        QCOMPARE(colours[255], qRgb(255, 0, 127));
    }

    void negativeDirectionIsKeptByTheEditorOnly()
    {
        QByteArray text = firstLine("1") + header;
        for (int k = 0; k < 256; ++k)
            text += k == 3 ? QByteArray("-10\t22\t5\t33\t4\t200\t1\t2\t3\t\n") : fixtureRow(k);
        const QString path = store(text);
        Table table = filledTable();
        int unit = -1;
        QCOMPARE(ReadFull(path, &table, &unit), 4);
        // The stop comes at the first field: the -10 is stored and the direction end, 22, is no
        // longer read.
        QCOMPARE(table[3], (Row{-10, 7, 7, 7, 7, 7, 7, 7, 7}));
        Ranges ranges;
        ReadRanges(path, &ranges, &unit);
        QCOMPARE(ranges[2], rangesOf(fixtureValues(2)));
        // ReadRanges drops the negative direction as well, so nothing of this row remains.
        QCOMPARE(ranges[3], RangeRow{});
        QCOMPARE(ReadColours(path)[4], qRgb(4, 251, 2));
    }

    // Each reader applies its own field rules to the same malformed row.
    void malformedFields_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<Row>("editor");
        QTest::addColumn<RangeRow>("model");
        QTest::addColumn<QRgb>("view");
        // Directions and intensities are cut to whole numbers and magnitudes keep their fraction.
        // The colours show the difference between readers: for 12.7 the editor takes 12 and the
        // view 0, while for 300 the editor takes 0 and the view the low eight bits, 300 - 256 =
        // 44.
        QTest::newRow("fractions") << QByteArray("12.7\t99.9\t0.126\t1e3\t4.9\t254.5\t12.7\t300\t255\t\n")
                                   << Row{12, 99, 0.126, 1000, 4, 254, 12, 0, 255}
                                   << RangeRow{12, 99, 0.126, 1000, 4, 254} << qRgb(0, 44, 255);
        // One step past each limit, 181 for a direction and 256 for an intensity or colour, reads
        // as 0 and is not clamped to the limit. "-0" does not count as negative, so the row is
        // read to its end.
        QTest::newRow("out of range") << QByteArray("181\t999\t5\t6\t256\t300\t256\t-0\t1\t\n")
                                      << Row{0, 0, 5, 6, 0, 0, 0, 0, 1} << RangeRow{0, 0, 5, 6, 0, 0} << qRgb(0, 0, 1);
        // An unreadable or empty field becomes 0 but keeps its column: the 5 and the 7 behind such
        // fields still arrive in their own places.
        QTest::newRow("words") << QByteArray("a\t\tinf\tnan\tx\t5\tred\t0x10\t7\t\n") << Row{0, 0, 0, 0, 0, 5, 0, 0, 7}
                               << RangeRow{0, 0, 0, 0, 0, 5} << qRgb(0, 0, 7);
        QTest::newRow("short row") << QByteArray("1\t2\t3\n") << Row{1, 2, 3, 0, 0, 0, 0, 0, 0}
                                   << RangeRow{1, 2, 3, 0, 0, 0} << qRgb(0, 0, 0);
        QTest::newRow("no trailing tab, CR LF")
            << QByteArray("1\t2\t3\t4\t5\t6\t7\t8\t9\r\n") << Row{1, 2, 3, 4, 5, 6, 7, 8, 9}
            << RangeRow{1, 2, 3, 4, 5, 6} << qRgb(7, 8, 9);
    }

    void malformedFields()
    {
        QFETCH(QByteArray, row);
        QFETCH(Row, editor);
        QFETCH(RangeRow, model);
        QFETCH(QRgb, view);
        // The good row behind the malformed one shows that the damage stays within its line. A
        // result of 256 shows that none of these rows ends the table as a negative number does.
        const QString path = store(firstLine("0") + header + row + fixtureRow(1));
        Table table = filledTable();
        int unit = -1;
        QCOMPARE(ReadFull(path, &table, &unit), 256);
        QCOMPARE(table[0], editor);
        QCOMPARE(table[1], fixtureValues(1));
        Ranges ranges;
        ReadRanges(path, &ranges, &unit);
        QCOMPARE(ranges[0], model);
        QCOMPARE(ReadColours(path)[0], view);
    }

    void crlfFileReadsLikeLfFile()
    {
        const QByteArray lf = fixtureFile(256);
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        // Two names are needed because both files are read side by side. The first line and the
        // header get the new line ends too, so the unit is covered as well as the rows.
        const QString lfPath = store(lf, QStringLiteral("lf.pal"));
        const QString crlfPath = store(crlf, QStringLiteral("crlf.pal"));
        Table a = filledTable(), b = filledTable();
        int unitA = -1, unitB = -1;
        ReadFull(lfPath, &a, &unitA);
        ReadFull(crlfPath, &b, &unitB);
        QVERIFY(a == b);
        QCOMPARE(unitA, unitB);
        Ranges ra, rb;
        ReadRanges(lfPath, &ra, &unitA);
        ReadRanges(crlfPath, &rb, &unitB);
        QVERIFY(ra == rb);
        QCOMPARE(ReadColours(lfPath), ReadColours(crlfPath));
    }

    void lineOfMoreThan999CharactersIsSplit()
    {
        // Row 0 runs on with padding: its first 999 characters are row 0, the rest is read as row 1.
        QByteArray text = firstLine("1") + header + "1\t2\t3\t4\t5\t6\t7\t8\t9\t" + QByteArray(1200, ' ') + '\n';
        for (int k = 1; k < 256; ++k)
            text += fixtureRow(k);
        const QString path = store(text);
        Ranges ranges;
        int unit = -1;
        ReadRanges(path, &ranges, &unit);
        // Row 0 has 18 characters of fields, 1200 spaces and a line feed, 1219 in all. The 220
        // left after the first 999 are blank, so they read as a row of zeros and push the later
        // rows down by one: fixture row 1 becomes row 2.
        QCOMPARE(ranges[0], (RangeRow{1, 2, 3, 4, 5, 6}));
        QCOMPARE(ranges[1], RangeRow{});
        QCOMPARE(ranges[2], rangesOf(fixtureValues(1)));
        QCOMPARE(ReadColours(path)[2], qRgb(1, 254, 0));
    }

    void paletteNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // The folder and one final ".pal" are removed and nothing else, so inner dots and an
        // upper-case ".PAL" remain part of the name.
        QTest::newRow("plain") << "step4_7_10.pal"
                               << "step4_7_10";
        QTest::newRow("folder") << "./palettes/black.pal"
                                << "black";
        QTest::newRow("inner dot") << "/data/a.b.pal"
                                   << "a.b";
        QTest::newRow("upper-case extension") << "x.PAL.pal"
                                              << "x.PAL";
        QTest::newRow("no extension") << "dir/plain"
                                      << "plain";
    }

    void paletteNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(NameOfPath(path), name);
    }

    void savePathAppendsExtensionUnlessPresent()
    {
        QCOMPARE(SavePath(QStringLiteral("x")), QStringLiteral("x.pal"));
        // The extension is compared with its case, so "x.PAL" counts as having none and gets one
        // added.
        QCOMPARE(SavePath(QStringLiteral("x.PAL")), QStringLiteral("x.PAL.pal"));
        QCOMPARE(SavePath(QStringLiteral("d/x.pal")), QStringLiteral("d/x.pal"));
        QCOMPARE(PathOfName(QStringLiteral("a.b")), QStringLiteral("./palettes/a.b.pal"));
    }

    void listerOffersPaletteFilesByName()
    {
        // A folder of its own, since the shared one holds palettes from other tests that would be
        // listed too.
        QTemporaryDir folder;
        for (const char *name : {"zeta.pal", "a.b.pal", "black.pal", "upper.PAL", "notes.txt", "a..b.pal", "c:d.pal"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.pal")));
        // The extension must be lower case, the entry must be a file, and the name must pass the
        // rule that IsPlainName tests, which leaves out "a..b" and "c:d". What remains is sorted.
        QCOMPARE(ListNames(folder.path()), (QStringList{"a.b", "black", "zeta"}));
    }

    void missingPaletteFallsBackToStepPalette()
    {
        const QString old = QDir::currentPath();
        // Palette names resolve against ./palettes, so the test moves the current folder. That
        // setting belongs to the whole process and is put back at the end for the tests that
        // follow.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(QDir().mkpath(QStringLiteral("palettes")));
        QFile file(QStringLiteral("palettes/mine.pal"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The file is empty, so being there is enough and its content is not examined. The
        // fallback name is returned without such a test: this folder holds no step4_7_10.pal
        // either.
        QCOMPARE(NameOrFallback(QStringLiteral("mine")), QStringLiteral("mine"));
        QCOMPARE(NameOrFallback(QStringLiteral("black")), QStringLiteral("step4_7_10"));
        QCOMPARE(NameOrFallback(QString()), QStringLiteral("step4_7_10"));
        // A name that reaches outside the palette folder falls back even when its file exists.
        QVERIFY(QDir().mkpath(QStringLiteral("palettes/sub")));
        // Seen from the palettes folder these are the files that "../outside" and "sub/inner" lead
        // to, so a mere check for existence would accept both names.
        for (const char *path : {"outside.pal", "palettes/sub/inner.pal"}) {
            QFile other(QString::fromLatin1(path));
            QVERIFY(other.open(QIODevice::WriteOnly));
        }
        QCOMPARE(NameOrFallback(QStringLiteral("../outside")), QStringLiteral("step4_7_10"));
        QCOMPARE(NameOrFallback(QStringLiteral("sub/inner")), QStringLiteral("step4_7_10"));
        QVERIFY(QDir::setCurrent(old));
    }

    void plainNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << "step4_7_10" << true;
        QTest::newRow("inner dot") << "a.b" << true;
        // Separators and drive colons of any platform are refused on all of them. Two dots in a
        // row are enough for a refusal wherever they stand, while a single inner dot is allowed.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent") << "../x" << false;
        QTest::newRow("dots inside") << "a..b" << false;
        QTest::newRow("slash") << "sub/x" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "sub\\x" << false;
        QTest::newRow("drive") << "c:x" << false;
        QTest::newRow("control") << "a\tb" << false;
    }

    void plainNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(IsPlainName(name), plain);
    }

    // The palettes the program ships: the default user palette and the fallback.
    void shippedPalettes()
    {
        // The environment variable must name the source folder when the test is run; left unset,
        // the path would start at /data.
        const QString folder = qEnvironmentVariable("VINDALO_SOURCE_DIR") + QStringLiteral("/data/palettes/");
        QVERIFY(ListNames(folder).contains(QStringLiteral("black")));
        QVERIFY(ListNames(folder).contains(QStringLiteral("step4_7_10")));
        Table table = filledTable();
        int unit = -1;
        QCOMPARE(ReadFull(folder + QStringLiteral("black.pal"), &table, &unit), 256);
        QVERIFY(table == NewTable());
        const QList<QRgb> black = ReadColours(folder + QStringLiteral("black.pal"));
        QVERIFY(std::all_of(black.begin(), black.end(), [](QRgb c) { return c == qRgb(0, 0, 0); }));

        Ranges ranges;
        ReadRanges(folder + QStringLiteral("step4_7_10.pal"), &ranges, &unit);
        QCOMPARE(unit, 0);
        // Each interval starts where the one before ends, at 4, 7 and 10, and the last is open in
        // practice with its end at 99999.
        QCOMPARE(ranges[0], (RangeRow{0, 180, 0, 4, 0, 255}));
        QCOMPARE(ranges[1], (RangeRow{0, 180, 4, 7, 0, 255}));
        QCOMPARE(ranges[2], (RangeRow{0, 180, 7, 10, 0, 255}));
        QCOMPARE(ranges[3], (RangeRow{0, 180, 10, 99999, 0, 255}));
        const QList<QRgb> steps = ReadColours(folder + QStringLiteral("step4_7_10.pal"));
        QCOMPARE(steps[0], qRgb(0, 255, 0));
        QCOMPARE(steps[3], qRgb(255, 0, 0));
        // Rows 254 and 255 differ, so the file really holds its last row: a shorter one would have
        // repeated the row before.
        QCOMPARE(steps[254], qRgb(0, 255, 0));
        QCOMPARE(steps[255], qRgb(0, 0, 0));
    }

    void failedWriteIsReportedAndKeepsNothingHalfWritten()
    {
        QString error;
        // The parent folders do not exist and Write must not create them. It reports false with a
        // reason, and no file appears at the path.
        QVERIFY(!Write(m_dir.filePath(QStringLiteral("no/such/folder/x.pal")), NewTable(), 0, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("no/such/folder/x.pal"))));
    }

    void userPaletteDataLayout()
    {
        UserPaletteData data;
        data.ranges[0] = RangeRow{1, 2, 3, 4, 5, 6};
        // The last of the 256 * 6 numbers, so its offset is (255 * 6 + 5) * 8 = 12280, directly
        // before the unit.
        data.ranges[255][5] = 255;
        data.unit = 3;
        data.referenceMagnitude = 98.95833333333333;
        const QByteArray bytes = data.ToByteArray();
        // 256 rows of six 8-byte doubles make 12288 bytes, the unit adds 4 and the reference value
        // 8.
        QCOMPARE(bytes.size(), 12300);
        // 1.0 big-endian, then 6.0 at offset 40, the unit at 12288 and the reference value last.
        QCOMPARE(bytes.left(8), QByteArray::fromHex("3ff0000000000000"));
        QCOMPARE(bytes.mid(40, 8), QByteArray::fromHex("4018000000000000"));
        QCOMPARE(bytes.mid(12280, 8), QByteArray::fromHex("406fe00000000000"));
        QCOMPARE(bytes.mid(12288, 4), QByteArray::fromHex("00000003"));
        QByteArray last;
        // This value has no short binary form, so the expected bytes are produced by QDataStream,
        // which writes doubles big-endian by default.
        QDataStream(&last, QIODevice::WriteOnly) << 98.95833333333333;
        QCOMPARE(bytes.mid(12292), last);

        UserPaletteData read;
        QVERIFY(UserPaletteData::FromByteArray(bytes, &read));
        QCOMPARE(read.ranges, data.ranges);
        QCOMPARE(read.unit, 3);
        QCOMPARE(read.referenceMagnitude, 98.95833333333333);
        // One byte short must be refused, not read with a partial last value.
        QVERIFY(!UserPaletteData::FromByteArray(bytes.left(12299), &read));
    }
};

// Colours are handled here as plain QRgb numbers and no pixmap is made, so a QCoreApplication is
// enough and the test runs without a display.
QTEST_GUILESS_MAIN(UserPaletteFileTest)
#include "tst_userpalettefile.moc"
