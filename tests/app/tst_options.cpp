/*
 * Checks how parseOptions() turns a list of arguments into an Options value, one data row for each
 * command line. parse_data() lists the arguments with the expected value of each field, and
 * parse() runs the parser once per row and compares field by field. Because each position is
 * tested on its own, many rows deal with words that serve both as a value and as an option.
 */
#include "app/options.h"

#include <QTest>

// The option loop tests every position, the program path and the arguments of earlier options included.
class OptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("screen");
        QTest::addColumn<bool>("textLog");
        QTest::addColumn<QString>("textFile");
        // Sizes are uint and the threshold is int here, and QTest insists on the exact column
        // type. That is why the rows write 0u and parse() casts the fields before comparing.
        QTest::addColumn<uint>("textSize");
        QTest::addColumn<bool>("binaryLog");
        QTest::addColumn<QString>("binaryFile");
        QTest::addColumn<uint>("binarySize");
        QTest::addColumn<bool>("help");

        // A null string stands for a file name that was not given; QString compares it equal to an
        // empty one.
        const QString none;
        QTest::newRow("program path only")
            << QStringList{"vindalo"} << 255 << false << false << none << 0u << false << none << 0u << false;
        // Levels 1 to 4 become thresholds 100 to 103, so 3 gives 102. Without the option the
        // threshold stays at 255.
        QTest::newRow("level 3") << QStringList{"vindalo", "-ll", "3"} << 102 << false << false << none << 0u << false
                                 << none << 0u << false;
        QTest::newRow("level 1") << QStringList{"vindalo", "-ll", "1"} << 100 << false << false << none << 0u << false
                                 << none << 0u << false;
        QTest::newRow("level 4") << QStringList{"vindalo", "-ll", "4"} << 103 << false << false << none << 0u << false
                                 << none << 0u << false;
        // A number outside 1 to 4, or a word that is no number, falls back to 100 as if level 1
        // had been given; it does not leave the threshold at 255.
        QTest::newRow("level 9") << QStringList{"vindalo", "-ll", "9"} << 100 << false << false << none << 0u << false
                                 << none << 0u << false;
        QTest::newRow("level 0") << QStringList{"vindalo", "-ll", "0"} << 100 << false << false << none << 0u << false
                                 << none << 0u << false;
        QTest::newRow("level word") << QStringList{"vindalo", "-ll", "word"} << 100 << false << false << none << 0u
                                    << false << none << 0u << false;
        // With no argument after it the option has no effect, unlike a bad value, which gives 100.
        QTest::newRow("level last is ignored")
            << QStringList{"vindalo", "-ll"} << 255 << false << false << none << 0u << false << none << 0u << false;
        QTest::newRow("later level replaces") << QStringList{"vindalo", "-ll", "1", "-ll", "4"} << 103 << false << false
                                              << none << 0u << false << none << 0u << false;
        QTest::newRow("text log") << QStringList{"vindalo", "-tl", "f.log", "500"} << 255 << false << true << "f.log"
                                  << 500u << false << none << 0u << false;
        // The option needs both a name and a size after it; with only one of them the log stays
        // off and the name is not taken.
        QTest::newRow("text log without size is ignored") << QStringList{"vindalo", "-tl", "f.log"} << 255 << false
                                                          << false << none << 0u << false << none << 0u << false;
        QTest::newRow("text log size word") << QStringList{"vindalo", "-tl", "f.log", "big"} << 255 << false << true
                                            << "f.log" << 0u << false << none << 0u << false;
        // A negative size becomes 0, as a word does, and the log is still turned on.
        QTest::newRow("text log negative size") << QStringList{"vindalo", "-tl", "f.log", "-5"} << 255 << false << true
                                                << "f.log" << 0u << false << none << 0u << false;
        // "-sl" is taken as the file name and, when the loop reaches its own position, also as the
        // option that turns the screen on.
        QTest::newRow("text log named -sl") << QStringList{"vindalo", "-tl", "-sl", "7"} << 255 << true << true << "-sl"
                                            << 7u << false << none << 0u << false;
        // "-tl" is no number, so the level becomes 100; at its own position it still takes "t.log"
        // and 3 as its name and size.
        QTest::newRow("level takes an option as its value")
            << QStringList{"vindalo", "-ll", "-tl", "t.log", "3"} << 100 << false << true << "t.log" << 3u << false
            << none << 0u << false;
        QTest::newRow("binary log") << QStringList{"vindalo", "-bl", "b.dat", "20"} << 255 << false << false << none
                                    << 0u << true << "b.dat" << 20u << false;
        QTest::newRow("binary log without size is ignored") << QStringList{"vindalo", "-bl", "b.dat"} << 255 << false
                                                            << false << none << 0u << false << none << 0u << false;
        // The last occurrence of each option wins, with name and size replaced together, and the
        // two logs do not affect each other.
        QTest::newRow("later logs replace earlier")
            << QStringList{"vindalo", "-tl", "a", "1", "-bl", "c", "5", "-tl", "b", "2", "-bl", "d", "6"} << 255
            << false << true << "b" << 2u << true << "d" << 6u << false;
        QTest::newRow("screen and help") << QStringList{"vindalo", "-sl", "-help"} << 255 << true << false << none << 0u
                                         << false << none << 0u << true;
        // The first argument is not skipped as the program path, so an option standing there takes
        // effect.
        QTest::newRow("screen at the program path")
            << QStringList{"-sl"} << 255 << true << false << none << 0u << false << none << 0u << false;
        QTest::newRow("level at the program path")
            << QStringList{"-ll", "2"} << 101 << false << false << none << 0u << false << none << 0u << false;
        // The option changes none of the fields compared here, and its argument is not used for a
        // log name.
        QTest::newRow("-f is only listed") << QStringList{"vindalo", "-f", "place.txt"} << 255 << false << false << none
                                           << 0u << false << none << 0u << false;
        QTest::newRow("names are case-sensitive") << QStringList{"vindalo", "-SL", "-TL", "f", "1", "-Help"} << 255
                                                  << false << false << none << 0u << false << none << 0u << false;
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        const Options options = parseOptions(arguments);
        // QTEST compares with the column of the current row named by its second argument, so these
        // names must match those in parse_data().
        QTEST(int(options.threshold), "threshold");
        QTEST(options.screen, "screen");
        QTEST(options.textLog, "textLog");
        QTEST(options.textFileName, "textFile");
        QTEST(uint(options.textMaxSize), "textSize");
        QTEST(options.binaryLog, "binaryLog");
        QTEST(options.binaryFileName, "binaryFile");
        QTEST(uint(options.binaryMaxSize), "binarySize");
        QTEST(options.help, "help");
    }
};

// The parser needs no window system, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(OptionsTest)
#include "tst_options.moc"
