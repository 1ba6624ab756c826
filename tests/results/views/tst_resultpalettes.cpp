// The built-in colour tables entry by entry (the rounding exceptions included), the overlay colours, how a view
// takes a palette, turns direction colours by the polariser direction, and reads user palettes from ".pal" files.

#include "results/resultpalettes.h"
#include "results/views/resultdisplay.h"
#include "tests/support/files.h"
#include "tests/support/settingsfolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using fixtures::writeFile;

namespace
{

const QRgb black = qRgb(0, 0, 0);
const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(255, 0, 0);
const QRgb green = qRgb(0, 255, 0);

// The colour table is sized before use because a fresh Format_Indexed8 image has none. The 256 new
// entries start fully transparent, so an opaque colour found in the image later was put there by
// the view. Filling with 0 matters too, as a new QImage holds uninitialised pixels.
QImage indexedImage(int w, int h)
{
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorCount(256);
    image.fill(0);
    return image;
}

// A palette file as the editor writes it: the identification line, the header, then rows whose colour fields
// are given; every field is followed by a TAB and every line ends in a line feed.
QByteArray paletteFile(const QList<QByteArray> &colourFields)
{
    QByteArray text = "vindalo\t1\t5\t13\t0\t\n";
    text += "dirstart\tdirend\tmagstart\tmagend\tintstart\tintend\tred\tgreen\tblue\t\n";
    // Each string carries its own inner TABs, so "1\t2\t3" fills the red, green and blue columns
    // after the six fixed range fields. A string with fewer than two TABs would leave the row
    // short of columns.
    for (const QByteArray &colour : colourFields)
        text += "0\t180\t0.00\t0.00\t0\t255\t" + colour + "\t\n";
    return text;
}

} // namespace

// The tests share only the temporary folder, which initTestCase makes the working directory. Each
// view test builds its own ResultDisplay, so no palette, mode or angle carries over from one test
// to the next. The user palette tests write files of different names, so they do not depend on
// their order.
class TestResultPalettes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void entries_data();
    void entries();
    void overlayColours_data();
    void overlayColours();
    void unlistedIdsHaveNoTable();
    void directionEntry_data();
    void directionEntry();

    void newViewHasGreyTableAndWhiteOverlays();
    void overexposureChangesOnlyEntry255();
    void unlistedIdKeepsTheColoursAndStoresTheId();
    void paletteTakesEffectAtTheNextImage();
    void directionModeTurnsEntries0To180();

    void userPaletteReadsColourFields();
    void missingUserPaletteIsBlack();
    void userPaletteModeTwoReadsTheFileAgain();

private:
    // As a member it lives as long as the test object, so the folder stays on disk while the tests
    // run with it as their working directory. It is removed when the object is destroyed.
    QTemporaryDir dir;
};

// Qt Test runs this before the first test and skips the tests if a check here fails, so nothing is
// written outside a valid temporary folder.
void TestResultPalettes::initTestCase()
{
    QVERIFY(dir.isValid());
    fixtures::SettingsFolder::redirect(dir.path());
    // This has to come before mkpath, since QDir() stands for the current directory. The relative
    // "palettes/..." names used further down resolve against it as well.
    QDir::setCurrent(dir.path());
    QVERIFY(QDir().mkpath(QStringLiteral("palettes")));
}

void TestResultPalettes::entries_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QRgb>("color");

    struct Case {
        int id;
        int entry;
        QRgb color;
    };
    // Where two tables are a pair, such as 0 and 1, 10 and 11 or 200 and 201, the odd id expects
    // red at entry 255. The direction ramps 2 to 6 are pinned on both sides of 90, for example
    // entries 45 and 135, because they mirror there. Fractions are cut, not rounded: in table 10
    // entry 90 is 90 * 255 / 180 = 127.5, expected as 127. Table 203 doubles the entry and stops
    // at white: 64 gives 128, 127 gives 254, and 128 would give 256, so it is 255.
    const Case cases[] = {
        // ramp 1
        {0, 0, qRgb(0, 0, 255)},
        {0, 90, qRgb(0, 127, 128)},
        {0, 180, green},
        {0, 181, black},
        {0, 254, black},
        {0, 255, black},
        {1, 90, qRgb(0, 127, 128)},
        {1, 255, red},
        // ramp 2
        {2, 0, qRgb(0, 204, 255)},
        {2, 45, qRgb(0, 0, 255)},
        {2, 46, red},
        {2, 90, qRgb(255, 249, 149)},
        {2, 134, red},
        {2, 135, qRgb(0, 0, 255)},
        {2, 180, qRgb(0, 204, 255)},
        {2, 200, black},
        {2, 255, red},
        // ramp 3 with its exceptions
        {3, 0, green},
        {3, 180, green},
        {3, 4, qRgb(0, 203, 0)},
        {3, 5, qRgb(0, 190, 0)},
        {3, 175, qRgb(0, 190, 0)},
        {3, 10, qRgb(0, 126, 0)},
        {3, 170, qRgb(0, 126, 0)},
        {3, 11, qRgb(142, 56, 0)},
        {3, 169, qRgb(142, 56, 0)},
        {3, 45, qRgb(191, 31, 0)},
        {3, 135, qRgb(191, 31, 0)},
        {3, 90, red},
        {3, 255, red},
        // ramp 4 with its exceptions
        {4, 90, qRgb(0, 127, 0)},
        {4, 80, green},
        {4, 100, green},
        {4, 95, qRgb(0, 191, 0)},
        {4, 79, qRgb(142, 56, 0)},
        {4, 0, red},
        {4, 180, red},
        {4, 45, qRgb(191, 31, 0)},
        {4, 135, qRgb(191, 31, 0)},
        {4, 255, red},
        // ramp 5 with its exceptions
        {5, 0, green},
        {5, 180, green},
        {5, 44, qRgb(0, 129, 0)},
        {5, 45, qRgb(0, 126, 0)},
        {5, 135, qRgb(0, 126, 0)},
        {5, 46, qRgb(189, 0, 0)},
        {5, 134, qRgb(189, 0, 0)},
        {5, 89, qRgb(128, 0, 0)},
        {5, 90, qRgb(126, 0, 0)},
        {5, 255, red},
        // ramp 6: the wrapped green and its exceptions
        {6, 0, red},
        {6, 15, qRgb(223, 0, 0)},
        {6, 30, qRgb(191, 0, 0)},
        {6, 150, qRgb(191, 0, 0)},
        {6, 31, qRgb(0, 122, 0)},
        {6, 149, qRgb(0, 122, 0)},
        {6, 59, qRgb(0, 3, 0)},
        {6, 60, black},
        {6, 120, black},
        {6, 61, qRgb(0, 251, 0)},
        {6, 75, qRgb(0, 192, 0)},
        {6, 105, qRgb(0, 192, 0)},
        {6, 76, qRgb(0, 187, 0)},
        {6, 90, qRgb(0, 128, 0)},
        {6, 255, red},
        // ramp 7
        {10, 0, black},
        {10, 90, qRgb(127, 127, 127)},
        {10, 180, white},
        {10, 255, black},
        {11, 255, red},
        // magnitude
        {100, 0, black},
        {100, 90, qRgb(127, 127, 127)},
        {100, 180, white},
        {100, 181, black},
        {100, 253, black},
        {100, 255, black},
        {101, 180, white},
        {101, 253, red},
        {101, 254, black},
        {101, 255, red},
        {102, 33, qRgb(125, 125, 125)},
        {102, 67, white},
        {102, 68, white},
        {102, 180, white},
        {102, 181, black},
        {103, 22, qRgb(124, 124, 124)},
        {103, 45, white},
        {103, 46, white},
        {103, 255, black},
        // intensity
        {200, 0, black},
        {200, 128, qRgb(128, 128, 128)},
        {200, 255, white},
        {201, 0, black},
        {201, 100, qRgb(100, 100, 100)},
        {201, 254, qRgb(254, 254, 254)},
        {201, 255, red},
        {202, 190, qRgb(253, 253, 253)},
        {202, 191, qRgb(254, 254, 254)},
        {202, 192, white},
        {202, 255, white},
        {203, 64, qRgb(128, 128, 128)},
        {203, 127, qRgb(254, 254, 254)},
        {203, 128, white},
        {203, 255, white},
    };
    // The row name joins id and entry, so a failure names the exact table entry and one row can be
    // run alone. An id and entry pair should therefore appear only once in the list.
    for (const Case &c : cases)
        QTest::addRow("id %d entry %d", c.id, c.entry) << c.id << c.entry << c.color;
}

void TestResultPalettes::entries()
{
    QFETCH(int, id);
    QFETCH(int, entry);
    QFETCH(QRgb, color);
    const auto palette = resultpalettes::builtInPalette(id);
    // An id without a table gives an empty result, so this check must precede the dereferences
    // below. The size check then guards the index, which goes up to 255.
    QVERIFY(palette);
    QCOMPARE(palette->colors.size(), 256);
    // Wrapping both sides in QColor makes a failure print as a colour, but that constructor
    // ignores alpha. A transparent entry would pass here; overlayColours checks the alpha of the
    // whole table.
    QCOMPARE(QColor(palette->colors[entry]), QColor(color));
}

void TestResultPalettes::overlayColours_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QRgb>("outline");
    QTest::addColumn<QRgb>("mark");
    // The direction ramps expect white for both overlays, while the grey-based tables in the next
    // loop expect a green outline and a red mark.
    for (int id : {0, 1, 2, 3, 4, 5, 6})
        QTest::addRow("%d", id) << id << white << white;
    for (int id : {10, 11, 100, 101, 102, 103, 200, 201, 202, 203})
        QTest::addRow("%d", id) << id << green << red;
}

void TestResultPalettes::overlayColours()
{
    QFETCH(int, id);
    QFETCH(QRgb, outline);
    QFETCH(QRgb, mark);
    const auto palette = resultpalettes::builtInPalette(id);
    QVERIFY(palette);
    QCOMPARE(palette->outlineColor, outline);
    QCOMPARE(palette->markColor, mark);
    for (QRgb c : palette->colors)
        QCOMPARE(qAlpha(c), 255);
}

void TestResultPalettes::unlistedIdsHaveNoTable()
{
    // Most of these ids sit right beside a listed one, such as 7 after 6, 9 before 10 and 104
    // after 103, so a range test that is off by one fails here. The message carries the id because
    // the loop has no data rows to name it.
    for (int id : {-1, 7, 8, 9, 12, 99, 104, 199, 204, 1000})
        QVERIFY2(!resultpalettes::builtInPalette(id), qPrintable(QString::number(id)));
}

// The entry that colours a direction code is that of the whole degree the pixel reads out, counted from the
// vertical as the tables are.
void TestResultPalettes::directionEntry_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("shown");

    QTest::newRow("no turn") << 10 << 0 << 0.0 << 10;
    // Directions are axes, so 180 and 0 are the same one and the result wraps to 0.
    QTest::newRow("entry 180 unturned shows colour 0") << 180 << 2 << 0.0 << 0;
    QTest::newRow("quarter turn, code 0") << 0 << 2 << M_PI / 2 << 90;
    // The angle is subtracted and the result brought back into 0 to 180: code 90 gives 90 - 90 =
    // 0, while code 0 in the row above gives -90, which wraps to 90.
    QTest::newRow("quarter turn, code 90") << 90 << 2 << M_PI / 2 << 0;
    QTest::newRow("quarter turn, code 180") << 180 << 2 << M_PI / 2 << 90;
    // 89 - 30.7 = 58.3, which rounds to entry 58.
    QTest::newRow("a fraction reads rounded") << 89 << 0 << 30.7 * M_PI / 180 << 58; // reads 58.3
    QTest::newRow("negative turn") << 10 << 0 << -M_PI / 2 << 100;
    QTest::newRow("horizontal, no turn: the vertical entry") << 30 << 3 << 0.0 << 30;
    // A horizontal mode reads 90 - 89 - 30.7 = -29.7, which wraps to 150.3 and rounds to 150.
    // Counted back from the vertical, that is 90 - 150 = -60, which wraps to entry 120. Rounding
    // comes before the conversion back, so the colour matches the whole degree read out.
    QTest::newRow("horizontal, turned") << 89 << 3 << 30.7 * M_PI / 180 << 120; // reads 150.3
    QTest::newRow("horizontal plus, turned") << 89 << 1 << 30.7 * M_PI / 180 << 120;
    // A NaN angle must act as no turn; carried into the arithmetic it would leave no valid entry
    // to return.
    QTest::newRow("no number turns nothing") << 40 << 3 << std::nan("") << 40;
}

void TestResultPalettes::directionEntry()
{
    QFETCH(int, code);
    QFETCH(int, mode);
    QFETCH(double, angle);
    QFETCH(int, shown);
    QCOMPARE(resultpalettes::directionEntry(code, mode, angle), shown);
}

void TestResultPalettes::newViewHasGreyTableAndWhiteOverlays()
{
    ResultDisplay view;
    QCOMPARE(view.PaletteImage().size(), QSize(10, 10));
    QCOMPARE(view.PaletteImage().format(), QImage::Format_Indexed8);
    QCOMPARE(view.PaletteImage().colorCount(), 256);
    for (int i = 0; i < 256; ++i)
        QCOMPARE(view.PaletteImage().color(i), qRgb(i, i, i));
    QCOMPARE(view.OutlineColor(), QColor(Qt::white));
    QCOMPARE(view.MarkColor(), QColor(Qt::white));
    QCOMPARE(view.PaletteMode(), 0);
    QVERIFY(view.UserPaletteName().isEmpty());
}

void TestResultPalettes::overexposureChangesOnlyEntry255()
{
    ResultDisplay view;
    view.SetPalette(0);
    // The table is copied out because the next SetPalette replaces the one in the view.
    const QVector<QRgb> normal = view.PaletteImage().colorTable();
    view.SetPalette(1);
    const QVector<QRgb> overexposure = view.PaletteImage().colorTable();
    for (int i = 0; i < 255; ++i)
        QCOMPARE(overexposure[i], normal[i]);
    QCOMPARE(normal[255], black);
    QCOMPARE(overexposure[255], red);
    QCOMPARE(view.PaletteId(), 1);
}

void TestResultPalettes::unlistedIdKeepsTheColoursAndStoresTheId()
{
    ResultDisplay view;
    // Palette 10 sets green and red overlays. Going through it shows that the white checked below
    // was set by palette 5 and is not left over from a new view.
    view.SetPalette(10);
    view.SetPalette(5);
    const QVector<QRgb> ramp5 = view.PaletteImage().colorTable();
    // The id is stored although no table belongs to it, so PaletteId alone does not tell which
    // colours are in use.
    view.SetPalette(8);
    QCOMPARE(view.PaletteId(), 8);
    QCOMPARE(view.PaletteImage().colorTable(), ramp5);
    QCOMPARE(view.OutlineColor(), QColor(Qt::white)); // ramp 5's overlays stay too

    view.SetPalette(201); // a full table whatever came before
    QCOMPARE(view.PaletteImage().color(17), qRgb(17, 17, 17));
    QCOMPARE(view.PaletteImage().color(255), red);
    QCOMPARE(view.OutlineColor(), QColor(Qt::green));
    QCOMPARE(view.MarkColor(), QColor(Qt::red));
}

void TestResultPalettes::paletteTakesEffectAtTheNextImage()
{
    ResultDisplay view;
    view.resize(50, 50);
    view.SetDisplayWidth(50);
    // Entry 180 tells the two palettes apart: it is white in table 100 and green in table 0.
    view.SetPalette(100);
    QVERIFY(view.SetImage(indexedImage(20, 20)));
    QCOMPARE(view.SourceImage().color(180), white);
    view.SetPalette(0);
    QCOMPARE(view.SourceImage().color(180), white);
    // The view gets its own image back with the same pixels, so the changed entry can come only
    // from the palette chosen before.
    QVERIFY(view.SetImage(view.SourceImage()));
    QCOMPARE(view.SourceImage().color(180), green);
    QCOMPARE(view.ShownImage().color(180), green);
}

void TestResultPalettes::directionModeTurnsEntries0To180()
{
    ResultDisplay view;
    view.resize(50, 50);
    view.SetDisplayWidth(50);
    view.SetPalette(1);
    view.SetPaletteMode(1);
    QVERIFY(view.SetImage(indexedImage(20, 20)));
    // Unlike SetPalette, a new polariser direction recolours the image already set, with no
    // further SetImage.
    view.SetPolDirAngle(M_PI / 2);
    const QImage &palette = view.PaletteImage();
    QCOMPARE(view.SourceImage().color(0), palette.color(90));
    QCOMPARE(view.SourceImage().color(90), palette.color(0));
    QCOMPARE(view.SourceImage().color(180), palette.color(90));
    // Entries above 180 are no directions, so they keep their own colours at any angle.
    for (int i = 181; i < 256; ++i)
        QCOMPARE(view.SourceImage().color(i), palette.color(i));
    QCOMPARE(view.ShownImage().color(0), palette.color(90));
    QCOMPARE(palette.color(0), qRgb(0, 0, 255)); // the table itself is never turned

    // In a horizontal mode code 0 reads 90 - 90 = 0, the colour of entry 90 - 0.
    view.SetReferenceMode(3);
    QCOMPARE(view.SourceImage().color(0), palette.color(90));
    // Code 30 reads 90 - 30 - 90 = -30, which wraps to 150, and 90 - 150 = -60 wraps to entry 120.
    QCOMPARE(view.SourceImage().color(30), palette.color(120));

    view.SetPaletteMode(0);
    // The angle is still a quarter turn and the reference mode still horizontal, so the unturned
    // entry 0 is due to palette mode 0 alone.
    view.SetPolDirAngle(M_PI / 2);
    QCOMPARE(view.SourceImage().color(0), palette.color(0));
}

void TestResultPalettes::userPaletteReadsColourFields()
{
    QList<QByteArray> rows;
    rows << "300\t7\t8"  // low eight bits: 44
         << "12.7\t1\t2" // not an unsigned whole number: 0
         << "x\t\t255";  // not a number, empty field
    // Row i holds i, 2i and 3i, so a row read into the wrong entry or a swapped channel shows up.
    // The last row, 9, gives 9, 18, 27.
    for (int i = 3; i < 10; ++i)
        rows << QByteArray::number(i) + "\t" + QByteArray::number(i * 2) + "\t" + QByteArray::number(i * 3);
    QVERIFY(writeFile(QStringLiteral("palettes/step.pal"), paletteFile(rows))); // ends after row 9

    ResultDisplay view;
    // Table 101 has green and red overlays, so the white ones below must come from loading the
    // user palette.
    view.SetPalette(101);
    view.LoadUserPalette(QStringLiteral("step"));
    QCOMPARE(view.UserPaletteName(), QStringLiteral("step"));
    QCOMPARE(view.OutlineColor(), QColor(Qt::white));
    QCOMPARE(view.MarkColor(), QColor(Qt::white));
    QCOMPARE(view.PaletteImage().color(0), qRgb(44, 7, 8));
    QCOMPARE(view.PaletteImage().color(1), qRgb(0, 1, 2));
    QCOMPARE(view.PaletteImage().color(2), qRgb(0, 0, 255));
    QCOMPARE(view.PaletteImage().color(9), qRgb(9, 18, 27));
    QCOMPARE(view.PaletteImage().color(10), qRgb(9, 18, 27)); // missing rows repeat the last one
    QCOMPARE(view.PaletteImage().color(255), qRgb(9, 18, 27));
}

void TestResultPalettes::missingUserPaletteIsBlack()
{
    ResultDisplay view;
    // No test writes a "black.pal". A new view starts with the grey table, so black in all 256
    // entries shows that the failed read still replaced it, and the name is kept as well.
    view.LoadUserPalette(QStringLiteral("black"));
    QCOMPARE(view.UserPaletteName(), QStringLiteral("black"));
    for (int i = 0; i < 256; ++i)
        QCOMPARE(view.PaletteImage().color(i), black);
}

void TestResultPalettes::userPaletteModeTwoReadsTheFileAgain()
{
    // A single row is enough, because missing rows repeat the last one and it fills the whole
    // table.
    QVERIFY(writeFile(QStringLiteral("palettes/again.pal"), paletteFile({"1\t2\t3"})));
    ResultDisplay view;
    view.resize(50, 50);
    view.SetDisplayWidth(50);
    view.LoadUserPalette(QStringLiteral("again"));
    view.SetPaletteMode(2);
    // The file changes after it was loaded and before the image is set, so finding 4, 5, 6
    // afterwards proves a second read. Entry 200 of PaletteImage shows that the view's own table
    // was refreshed too, not just the image's.
    QVERIFY(writeFile(QStringLiteral("palettes/again.pal"), paletteFile({"4\t5\t6"})));
    QVERIFY(view.SetImage(indexedImage(20, 20)));
    QCOMPARE(view.SourceImage().color(0), qRgb(4, 5, 6));
    QCOMPARE(view.PaletteImage().color(200), qRgb(4, 5, 6));
}

// The macro supplies main and creates the application object first, which Qt widgets need before
// they can be constructed. The moc include follows because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(TestResultPalettes)
#include "tst_resultpalettes.moc"
