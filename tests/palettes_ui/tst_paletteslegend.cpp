// The palette legends without widgets: the colours of the direction disk, the magnitude bar and the combined
// disk at known places, the marks of the magnitude scale in every unit, the largest magnitude of a combined disk,
// the labelled legends' sizes and the JPEG export.

#include "results/paletteslegend.h"
#include "results/result.h"
#include "results/resultpalettes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <random>

using namespace paletteslegend;

namespace
{

// A palette whose entry i is (i, 0, 0): a pixel's red component tells the entry it shows.
QList<QRgb> indexPalette()
{
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << qRgb(i, 0, 0);
    return colours;
}

constexpr int White = -1;

// The entry a pixel of an index-palette picture shows, or White.
int entryAt(const QImage &image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    if (pixel == qRgb(255, 255, 255))
        return White;
    return qGreen(pixel) == 0 && qBlue(pixel) == 0 ? qRed(pixel) : -2;
}

// The combined disk by its rule, pixel by pixel: white beyond the rim; else the colour of the first row in row
// order whose direction range holds the pixel's whole degree (or that degree less 180) and whose magnitude range
// holds its magnitude; else row 255's.
QImage combinedDiskByTheRule(const QList<QRgb> &colours, const UserPaletteFile::Ranges &ranges, int maxMagnitude)
{
    const int centre = PictureSide / 2;
    QImage image(PictureSide, PictureSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < PictureSide; ++y) {
        for (int x = 0; x < PictureSide; ++x) {
            const int dx = std::abs(x - centre), dy = centre - y;
            const double r = std::sqrt(double(dx * dx + dy * dy)) / centre * maxMagnitude;
            if (r > maxMagnitude)
                continue;
            const int k = int(std::atan2(double(dx), double(dy)) / 3.14159265 * 180);
            QRgb colour = colours.value(255);
            for (int j = 0; j < 255; ++j) {
                const UserPaletteFile::RangeRow &row = ranges[j];
                const bool direction = (row[0] <= k && k <= row[1]) || (row[0] <= k - 180 && k - 180 <= row[1]);
                if (direction && row[2] <= r && r <= row[3]) {
                    colour = colours.value(j);
                    break;
                }
            }
            image.setPixel(x, y, colour);
        }
    }
    return image;
}

} // namespace

class TestPalettesLegend : public QObject
{
    Q_OBJECT

private slots:
    void directionDiskColours_data();
    void directionDiskColours();
    void magnitudeBarColours_data();
    void magnitudeBarColours();
    void combinedDiskColours_data();
    void combinedDiskColours();
    void combinedDiskFollowsTheRule_data();
    void combinedDiskFollowsTheRule();
    void missingPaletteEntriesAreBlack();
    void diskLegendFillsItsPlace_data();
    void diskLegendFillsItsPlace();
    void directionMarksNameTheReadOut_data();
    void directionMarksNameTheReadOut();
    void noMarkRunsOntoTheDisk_data();
    void noMarkRunsOntoTheDisk();
    void magnitudeLegendFillsItsPlace_data();
    void magnitudeLegendFillsItsPlace();
    void magnitudeMarksInEachUnit_data();
    void magnitudeMarksInEachUnit();
    void magnitudeMarksHaveAValueWhereTheReadOutHas_data();
    void magnitudeMarksHaveAValueWhereTheReadOutHas();
    void maxMagnitudeShowsEveryBand_data();
    void maxMagnitudeShowsEveryBand();
    void exportNameGetsJpgSuffix_data();
    void exportNameGetsJpgSuffix();
    void jpegLoadsBackAtItsSize();
    void jpegFailureIsReported_data();
    void jpegFailureIsReported();
};

// Direction palette 0: blue at the top (entry 0) turning green towards the bottom (entry 180), entry 90 at the
// sides. The 1-degree wedge just left of the top still counts as 0: the direction is truncated before the half
// turn is added.
void TestPalettesLegend::directionDiskColours_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("entry");
    QTest::newRow("straight up") << 100 << 1 << 0;
    QTest::newRow("top edge on the radius") << 100 << 0 << 0;
    QTest::newRow("just right of the top: blue") << 103 << 5 << 1;
    QTest::newRow("within a degree left of the top") << 99 << 1 << 0;
    QTest::newRow("just left of the top: green") << 95 << 5 << 177;
    QTest::newRow("just left of the bottom: blue") << 97 << 195 << 2;
    QTest::newRow("just right of the bottom: green") << 103 << 195 << 178;
    QTest::newRow("straight down") << 100 << 199 << 180;
    QTest::newRow("right edge") << 199 << 100 << 90;
    QTest::newRow("left edge") << 0 << 100 << 90;
    QTest::newRow("upper right diagonal") << 150 << 50 << 45;
    QTest::newRow("lower left diagonal, same line") << 50 << 150 << 45;
    QTest::newRow("upper left diagonal") << 50 << 50 << 135;
    QTest::newRow("corner outside the disk") << 0 << 0 << White;
    QTest::newRow("just outside the radius") << 29 << 29 << White;
}

void TestPalettesLegend::directionDiskColours()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, entry);
    const QList<QRgb> colours = resultpalettes::builtInPalette(0)->colors;
    const QImage disk = directionPicture(colours);
    QCOMPARE(disk.size(), QSize(PictureSide, PictureSide));
    const QRgb expected = entry == White ? qRgb(255, 255, 255) : colours[entry];
    QCOMPARE(disk.pixel(x, y), expected);
}

// Row 199 - i shows entry trunc(i * 0.45), the same across the whole width.
void TestPalettesLegend::magnitudeBarColours_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("entry");
    QTest::newRow("bottom") << 199 << 0;
    QTest::newRow("second row from the bottom") << 198 << 0;
    QTest::newRow("third row from the bottom") << 197 << 0;
    QTest::newRow("fourth row from the bottom") << 196 << 1;
    QTest::newRow("middle") << 99 << 45;
    QTest::newRow("top") << 0 << 89;
}

void TestPalettesLegend::magnitudeBarColours()
{
    QFETCH(int, y);
    QFETCH(int, entry);
    const QImage bar = magnitudePicture(indexPalette());
    QCOMPARE(bar.size(), QSize(PictureSide, PictureSide));
    QCOMPARE(entryAt(bar, 0, y), entry);
    QCOMPARE(entryAt(bar, 199, y), entry);
}

// A user palette of four rows drawn up to magnitude 20 (the radius 100 is magnitude 20, so a pixel at distance d
// from the centre has magnitude d / 5):
//   row 0: directions 0 to 44, magnitudes 0 to 10
//   row 1: directions 0 to 180, magnitudes 0 to 5 (behind row 0 where both hold)
//   row 2: directions -90 to -46, reached through k - 180 by directions 90 to 134, magnitudes 0 to 20
//   row 3: directions 45 to 180, magnitudes 10 to 20
// All other rows are zero and hold only direction 0 at magnitude 0; row 255 colours what no row holds.
void TestPalettesLegend::combinedDiskColours_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("entry");
    QTest::newRow("centre") << 100 << 100 << 0;
    QTest::newRow("up, magnitude 8") << 100 << 60 << 0;
    QTest::newRow("up, magnitude 12: no row") << 100 << 40 << 255;
    QTest::newRow("up at the rim: no row") << 100 << 0 << 255;
    QTest::newRow("right, magnitude 3") << 115 << 100 << 1;
    QTest::newRow("right, magnitude 8: through k - 180") << 140 << 100 << 2;
    QTest::newRow("left mirrors right") << 60 << 100 << 2;
    QTest::newRow("right near the rim") << 199 << 100 << 2;
    QTest::newRow("down, magnitude 14") << 100 << 170 << 3;
    QTest::newRow("beyond the rim") << 0 << 0 << White;
}

void TestPalettesLegend::combinedDiskColours()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, entry);
    UserPaletteFile::Ranges ranges{};
    ranges[0] = {0, 44, 0, 10, 0, 255};
    ranges[1] = {0, 180, 0, 5, 0, 255};
    ranges[2] = {-90, -46, 0, 20, 0, 255};
    ranges[3] = {45, 180, 10, 20, 0, 255};
    const QImage disk = combinedPicture(indexPalette(), ranges, 20);
    QCOMPARE(disk.size(), QSize(PictureSide, PictureSide));
    QCOMPARE(entryAt(disk, x, y), entry);
}

// The combined disk skips the rows that cannot colour a pixel; it still shows what the rule gives, row for row,
// whatever the table holds.
void TestPalettesLegend::combinedDiskFollowsTheRule_data()
{
    QTest::addColumn<UserPaletteFile::Ranges>("ranges");
    QTest::addColumn<int>("maxMagnitude");
    using Ranges = UserPaletteFile::Ranges;
    auto filled = [](UserPaletteFile::RangeRow row) {
        Ranges ranges;
        ranges.fill(row);
        return ranges;
    };
    QTest::newRow("one empty row throughout (black)") << filled({0, 180, 0, 0, 0, 255}) << 2;
    Ranges steps = filled({0, 180, 0, 0, 0, 255});
    steps[0] = {0, 180, 0, 4, 0, 255};
    steps[1] = {0, 180, 4, 7, 0, 255};
    steps[2] = {0, 180, 7, 10, 0, 255};
    steps[3] = {0, 180, 10, 99999, 0, 255};
    QTest::newRow("steps, then empty rows (step4_7_10)") << steps << 13;
    Ranges bands{};
    for (int i = 0; i < 256; ++i)
        bands[i] = {0, 180, 2.0 * i, 2.0 * i + 2, 0, 255};
    QTest::newRow("a band a row") << bands << 510;
    Ranges nested{};
    nested[0] = {10, 50, 2, 8, 0, 255};
    nested[1] = {20, 40, 3, 7, 0, 255};     // within row 0: never first
    nested[2] = {20, 60, 3, 7, 0, 255};     // reaches past row 0's directions
    nested[3] = {10, 50, 1, 8, 0, 255};     // reaches below row 0's magnitudes
    nested[4] = {-170, -100, 0, 9, 0, 255}; // held through the degree less 180
    nested[5] = {0, 180, 5, 5, 0, 255};     // a single magnitude
    QTest::newRow("rows within and beside earlier rows") << nested << 10;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Ranges odd{};
    odd[0] = {0, 180, 6, 2, 0, 255};   // empty magnitude range
    odd[1] = {0, 180, nan, 9, 0, 255}; // no number
    odd[2] = {nan, 180, 0, 9, 0, 255};
    odd[3] = {90, 45, 0, 9, 0, 255}; // empty direction range
    odd[4] = {0, 180, 1, 9, 0, 255};
    odd[5] = {0, 180, 0, 9, 0, 255};
    QTest::newRow("empty and no-number ranges") << odd << 9;
    std::mt19937 random(7);
    Ranges scattered{};
    for (UserPaletteFile::RangeRow &row : scattered) {
        const int dir = int(random() % 361) - 180, mag = int(random() % 30);
        row = {double(dir), double(dir + int(random() % 120)), double(mag), double(mag + int(random() % 12)), 0, 255};
    }
    QTest::newRow("scattered rows") << scattered << 40;
}

void TestPalettesLegend::combinedDiskFollowsTheRule()
{
    QFETCH(UserPaletteFile::Ranges, ranges);
    QFETCH(int, maxMagnitude);
    const QImage expected = combinedDiskByTheRule(indexPalette(), ranges, maxMagnitude);
    const QImage disk = combinedPicture(indexPalette(), ranges, maxMagnitude).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < PictureSide; ++y)
        for (int x = 0; x < PictureSide; ++x)
            QVERIFY2(disk.pixel(x, y) == expected.pixel(x, y),
                     qPrintable(QStringLiteral("(%1, %2): entry %3, the rule gives %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(entryAt(disk, x, y))
                                    .arg(entryAt(expected, x, y))));
}

// A palette image without a full colour table (or none at all) draws its missing entries black.
void TestPalettesLegend::missingPaletteEntriesAreBlack()
{
    QImage palette(1, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(10, 20, 30)});
    const QList<QRgb> colours = coloursOf(palette);
    QCOMPARE(colours.size(), 256);
    QCOMPARE(colours[0], qRgb(10, 20, 30));
    QCOMPARE(colours[90], qRgb(0, 0, 0));
    QCOMPARE(directionPicture(colours).pixel(199, 100), qRgb(0, 0, 0));
    QCOMPARE(coloursOf(QImage()).size(), 256);
}

// A disk legend is the smaller side square with the disk in its middle, and the degree marks are black text in the
// corners and at the edges' middles.
void TestPalettesLegend::diskLegendFillsItsPlace_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("size");
    QTest::newRow("wider than high") << QSize(300, 240) << QSize(240, 240);
    QTest::newRow("higher than wide") << QSize(240, 400) << QSize(240, 240);
    QTest::newRow("too small for the disk") << QSize(40, 60) << QSize(40, 40);
    QTest::newRow("no place") << QSize(0, 60) << QSize();
}

void TestPalettesLegend::diskLegendFillsItsPlace()
{
    QFETCH(QSize, area);
    QFETCH(QSize, size);
    const QList<QRgb> colours = indexPalette();
    const QImage legend = directionLegend(colours, area, RefVertical);
    if (!size.isValid()) {
        QVERIFY(legend.isNull());
        return;
    }
    QCOMPARE(legend.size(), size);
    if (size.width() != 240)
        return;
    // The disk fills the middle.
    for (const QPoint p : {QPoint(120, 120), QPoint(120, 60), QPoint(120, 180), QPoint(60, 120), QPoint(180, 120)})
        QVERIFY(entryAt(legend, p.x(), p.y()) >= 0);
    // The marks: some dark text in the top middle ("0°") and the bottom middle ("180°").
    auto darkIn = [&legend](const QRect &r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(legend.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    QVERIFY(darkIn(QRect(100, 0, 40, 18)));
    QVERIFY(darkIn(QRect(95, 222, 50, 18)));
}

// Each mark of the direction disk names the angle the read-out gives a pixel that the direction view shows in the
// colour under the mark, in every reference mode and at any polariser direction.
void TestPalettesLegend::directionMarksNameTheReadOut_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("polariser");
    for (int mode = 0; mode < ReferenceModeCount; ++mode)
        for (double polariser : {0.0, 30.7, 59.9})
            QTest::addRow("mode %d, polariser %.1f", mode, polariser) << mode << polariser;
}

void TestPalettesLegend::directionMarksNameTheReadOut()
{
    QFETCH(int, mode);
    QFETCH(double, polariser);
    const double angle = polariser * Result::Pi / 180;
    Result result;
    result.SetReferenceMode(mode);
    result.SetPolDirOffset(angle);
    const QImage disk = directionPicture(indexPalette());
    int named = 0;
    for (const DiskMark &mark : diskMarks(mode)) {
        // The disk shows the mark's direction 90 pixels out from its centre towards the mark.
        const int sx = mark.place & Qt::AlignLeft ? -1 : mark.place & Qt::AlignRight ? 1 : 0;
        const int sy = mark.place & Qt::AlignTop ? -1 : mark.place & Qt::AlignBottom ? 1 : 0;
        const double reach = 90 / std::hypot(sx, sy);
        QCOMPARE(entryAt(disk, 100 + int(sx * reach), 100 + int(sy * reach)), mark.direction);
        for (int code = 0; code <= 180; ++code) {
            if (resultpalettes::directionEntry(code, mode, angle) != mark.direction % 180)
                continue;
            const int title = Result::WholeDegrees(result.ConvertDirection(code));
            QVERIFY2(
                title % 180 == mark.degrees % 180,
                qPrintable(
                    QStringLiteral("code %1 reads %2 in the colour marked %3").arg(code).arg(title).arg(mark.degrees)));
            ++named;
        }
    }
    QVERIFY(named >= 8);
}

// The marks stand beside the disk, never on it: the rightmost "90°" included.
void TestPalettesLegend::noMarkRunsOntoTheDisk_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("side");
    for (int mode : {0, 3})
        for (int side : {150, 240, 400})
            QTest::addRow("mode %d, side %d", mode, side) << mode << side;
}

void TestPalettesLegend::noMarkRunsOntoTheDisk()
{
    QFETCH(int, mode);
    QFETCH(int, side);
    const QImage marks = directionLegend(QList<QRgb>(256, qRgb(255, 255, 255)), QSize(side, side), mode);
    const QImage blue = directionLegend(QList<QRgb>(256, qRgb(0, 0, 255)), QSize(side, side), mode);
    QCOMPARE(marks.size(), blue.size());
    // The disk's extent, from its blue pixels.
    int left = side, right = -1, top = side, bottom = -1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb p = blue.pixel(x, y);
            if (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    QVERIFY(right > left);
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0, radius = (right - left + 1) / 2.0;
    int dark = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (qGray(marks.pixel(x, y)) > 160)
                continue;
            ++dark;
            QVERIFY2(std::hypot(x - cx, y - cy) >= radius,
                     qPrintable(QStringLiteral("a mark on the disk at %1, %2").arg(x).arg(y)));
        }
    }
    QVERIFY(dark > 0);
}

// The bar legend is (s + m) x s: the bar, scaled to s x s, right of the margin m that holds the marks. The margin
// is 50 pixels unless a mark needs more: no mark runs onto the colours.
void TestPalettesLegend::magnitudeLegendFillsItsPlace_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("wavelength");
    QTest::newRow("short marks") << 2 << 560.0;
    QTest::newRow("nm") << 1 << 560.0;
    QTest::newRow("long PSI marks") << 7 << 5600.0;
}

void TestPalettesLegend::magnitudeLegendFillsItsPlace()
{
    QFETCH(int, unit);
    QFETCH(double, wavelength);
    MagnitudeScale scale;
    scale.unit = unit;
    scale.wavelength = wavelength;
    scale.thickness = 0.1;
    scale.brewsterConstant = 2.5;
    const int margin = scaleMargin(magnitudeMarks(scale));
    QVERIFY(margin >= ScaleMargin);
    if (unit == 2)
        QCOMPARE(margin, ScaleMargin);

    const QImage legend = magnitudeLegend(indexPalette(), scale, QSize(400, 240));
    QCOMPARE(legend.size(), QSize(240 + margin, 240));
    QCOMPARE(entryAt(legend, margin + 120, 239), 0);
    QVERIFY(qAbs(entryAt(legend, margin + 120, 0) - 89) <= 1);
    const QImage narrow = magnitudeLegend(indexPalette(), scale, QSize(margin + 100, 240));
    QCOMPARE(narrow.size(), QSize(margin + 100, 100));

    // On a white bar every dark pixel is a mark, and every mark lies in the margin: the five marks fill the
    // margin's top, quarter, middle, three-quarter and bottom strips.
    QList<QRgb> white;
    for (int i = 0; i < 256; ++i)
        white << qRgb(255, 255, 255);
    const QImage marked = magnitudeLegend(white, scale, QSize(400, 240));
    QList<int> rows;
    for (int y = 0; y < marked.height(); ++y) {
        for (int x = 0; x < marked.width(); ++x) {
            if (qGray(marked.pixel(x, y)) < 128) {
                QVERIFY2(x < margin, qPrintable(QStringLiteral("dark pixel at %1, %2").arg(x).arg(y)));
                rows << y;
            }
        }
    }
    for (int strip : {0, 60, 120, 180, 239}) {
        bool marked = false;
        for (int y : rows)
            marked = marked || qAbs(y - strip) < 14;
        QVERIFY2(marked, qPrintable(QStringLiteral("no mark near row %1").arg(strip)));
    }

    QCOMPARE(magnitudeLegend(indexPalette(), scale, QSize(margin, 240)), QImage());
    scale.unit = 8;
    QCOMPARE(magnitudeLegend(indexPalette(), scale, QSize(400, 240)), QImage());
}

// The marks at magnitude indexes 90, 67.5, 45, 22.5 and 0 in each unit.
void TestPalettesLegend::magnitudeMarksInEachUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("wavelength");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("brewster");
    QTest::addColumn<QStringList>("marks");
    const QString deg(QChar(0x00B0));
    QTest::newRow("0 MPa") << 0 << 560.0 << 2.0 << 2.5
                           << QStringList{"28.0MPa", "21.0MPa", "14.0MPa", "7.0MPa", "0.0MPa"};
    QTest::newRow("1 nm") << 1 << 560.0 << 2.0 << 2.5 << QStringList{"140.0nm", "105.0nm", "70.0nm", "35.0nm", "0.0nm"};
    QTest::newRow("2 wavelengths") << 2 << 700.0 << 2.0 << 2.5 << QStringList{"0.31", "0.23", "0.16", "0.08", "0.00"};
    QTest::newRow("3 rotation angle") << 3 << 600.0 << 2.0 << 2.5
                                      << QStringList{"48.2" + deg, "36.2" + deg, "24.1" + deg, "12.1" + deg,
                                                     "0.0" + deg};
    QTest::newRow("4 phase degrees") << 4 << 600.0 << 2.0 << 2.5
                                     << QStringList{"96.4" + deg, "72.3" + deg, "48.2" + deg, "24.1" + deg,
                                                    "0.0" + deg};
    QTest::newRow("5 phase radians") << 5 << 560.0 << 2.0 << 2.5
                                     << QStringList{"1.6rad", "1.2rad", "0.8rad", "0.4rad", "0.0rad"};
    QTest::newRow("6 natural units") << 6 << 560.0 << 3.0 << 2.5 << QStringList{"46.7", "35.0", "23.3", "11.7", "0.0"};
    QTest::newRow("7 PSI") << 7 << 560.0 << 2.0 << 2.5
                           << QStringList{"4061PSI", "3046PSI", "2031PSI", "1015PSI", "0PSI"};
    QTest::newRow("no such unit") << 8 << 560.0 << 2.0 << 2.5 << QStringList();
    QTest::newRow("no unit chosen") << -1 << 560.0 << 2.0 << 2.5 << QStringList();
    // Where the read-out has no value the marks say so, never an infinity or not-a-number.
    const QStringList none(5, QStringLiteral("no value"));
    QTest::newRow("MPa at thickness 0") << 0 << 560.0 << 0.0 << 2.5 << none;
    QTest::newRow("PSI at thickness 0") << 7 << 560.0 << 0.0 << 2.5 << none;
    QTest::newRow("natural units at thickness 0") << 6 << 560.0 << 0.0 << 2.5 << none;
    QTest::newRow("nm below 0.1 mm") << 1 << 560.0 << 0.05 << 2.5 << none;
    QTest::newRow("phase degrees below 0.1 mm") << 4 << 560.0 << 0.05 << 2.5 << none;
    QTest::newRow("MPa of Brewster constant 0") << 0 << 560.0 << 2.0 << 0.0 << none;
    QTest::newRow("nm at 0.1 mm") << 1 << 560.0 << 0.1 << 2.5
                                  << QStringList{"140.0nm", "105.0nm", "70.0nm", "35.0nm", "0.0nm"};
    QTest::newRow("nm of Brewster constant 0")
        << 1 << 560.0 << 2.0 << 0.0 << QStringList{"140.0nm", "105.0nm", "70.0nm", "35.0nm", "0.0nm"};
}

void TestPalettesLegend::magnitudeMarksInEachUnit()
{
    QFETCH(int, unit);
    QFETCH(double, wavelength);
    QFETCH(double, thickness);
    QFETCH(double, brewster);
    QFETCH(QStringList, marks);
    MagnitudeScale scale;
    scale.unit = unit;
    scale.wavelength = wavelength;
    scale.thickness = thickness;
    scale.brewsterConstant = brewster;
    QCOMPARE(magnitudeMarks(scale), marks);
}

void TestPalettesLegend::magnitudeMarksHaveAValueWhereTheReadOutHas_data()
{
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("brewster");
    QTest::newRow("thickness 0") << 0.0 << 2.8;
    QTest::newRow("below 0.1 mm") << 0.09 << 2.8;
    QTest::newRow("0.1 mm") << 0.1 << 2.8;
    QTest::newRow("6 mm") << 6.0 << 2.8;
    QTest::newRow("negative thickness") << -1.0 << 2.8;
    QTest::newRow("Brewster constant 0") << 6.0 << 0.0;
    QTest::newRow("thickness and Brewster constant 0") << 0.0 << 0.0;
}

// The marks at indexes 90 and 0 have a number exactly where the read-out of those indexes has a value, in every
// unit: the legend and the title never give two answers.
void TestPalettesLegend::magnitudeMarksHaveAValueWhereTheReadOutHas()
{
    QFETCH(double, thickness);
    QFETCH(double, brewster);
    Result result;
    result.SetWavelength(625);
    result.SetThickness(thickness);
    result.SetGlassConstants(0.01, brewster);
    for (int unit = 0; unit < MagnitudeUnitCount; ++unit) {
        MagnitudeScale scale;
        scale.unit = unit;
        scale.wavelength = 625;
        scale.thickness = thickness;
        scale.brewsterConstant = brewster;
        const QStringList marks = magnitudeMarks(scale);
        QCOMPARE(marks.size(), 5);
        const QString where = QStringLiteral("unit %1: %2").arg(unit).arg(marks.join(QLatin1Char(' ')));
        QVERIFY2(!marks.join(QString()).contains(QLatin1String("inf")) &&
                     !marks.join(QString()).contains(QLatin1String("nan")),
                 qPrintable(where));
        QVERIFY2((marks[0] != QLatin1String("no value")) == result.ConvertMagnitude(90, unit, -1, -1).measured,
                 qPrintable(where));
        QVERIFY2((marks[4] != QLatin1String("no value")) == result.ConvertMagnitude(0, unit, -1, -1).measured,
                 qPrintable(where));
    }
}

// One band beyond the second-largest magnitude end: trunc(2 M2 - M3), within 1 and 1000.
void TestPalettesLegend::maxMagnitudeShowsEveryBand_data()
{
    QTest::addColumn<QList<double>>("ends");
    QTest::addColumn<int>("maximum");
    QTest::newRow("bands 5, 10, 15 and a catch-all") << QList<double>{5, 10, 15, 1000000} << 20;
    QTest::newRow("order of the rows does not matter") << QList<double>{1000000, 15, 5, 10} << 20;
    QTest::newRow("repeated ends count once") << QList<double>{10, 10, 20, 20} << 20;
    QTest::newRow("fractional result truncated") << QList<double>{2.25, 7.75, 100} << 13;
    QTest::newRow("a single end gives 0, raised to 1") << QList<double>{7} << 1;
    QTest::newRow("no ends") << QList<double>{} << 1;
    QTest::newRow("above 1000") << QList<double>{600, 2000, 5000} << 1000;
    QTest::newRow("far beyond any int") << QList<double>{1e300, 1e301, 1e302} << 1000;
    QTest::newRow("not a number is passed over") << QList<double>{qQNaN(), 5, 10, 15} << 15;
}

void TestPalettesLegend::maxMagnitudeShowsEveryBand()
{
    QFETCH(QList<double>, ends);
    QFETCH(int, maximum);
    UserPaletteFile::Ranges ranges{};
    for (int i = 0; i < ends.size(); ++i)
        ranges[i][UserPaletteFile::MagEnd] = ends[i];
    QCOMPARE(maxMagnitudeFor(ranges), maximum);
}

void TestPalettesLegend::exportNameGetsJpgSuffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << QStringLiteral("legend") << QStringLiteral("legend.jpg");
    QTest::newRow("upper-case suffix is not a suffix")
        << QStringLiteral("legend.JPG") << QStringLiteral("legend.JPG.jpg");
    QTest::newRow(".jpg") << QStringLiteral("dir/legend.jpg") << QStringLiteral("dir/legend.jpg");
    QTest::newRow(".jpeg") << QStringLiteral("legend.jpeg") << QStringLiteral("legend.jpeg");
    QTest::newRow("another picture suffix") << QStringLiteral("legend.png") << QStringLiteral("legend.png.jpg");
}

void TestPalettesLegend::exportNameGetsJpgSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(exportPath(chosen), written);
}

void TestPalettesLegend::jpegLoadsBackAtItsSize()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("legend.jpg"));
    const QList<QRgb> colours = resultpalettes::builtInPalette(0)->colors;
    const QImage legend = directionLegend(colours, QSize(260, 300), RefVertical);
    QString error;
    QVERIFY2(writeJpeg(legend, path, &error), qPrintable(error));
    QImage back;
    QVERIFY(back.load(path, "JPEG"));
    QCOMPARE(back.size(), QSize(260, 260));
    // Lossy, but the colours stay: right of the centre the disk shows entry 90, (0, 127, 128).
    const QRgb centreRight = back.pixel(130 + 60, 130);
    QVERIFY(qAbs(qGreen(centreRight) - 127) < 20 && qAbs(qBlue(centreRight) - 128) < 20);
}

void TestPalettesLegend::jpegFailureIsReported_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<QString>("file");
    QTest::newRow("folder missing") << true << QStringLiteral("missing/legend.jpg");
    QTest::newRow("no picture") << false << QStringLiteral("legend.jpg");
}

void TestPalettesLegend::jpegFailureIsReported()
{
    QFETCH(bool, withPicture);
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    const QImage legend = withPicture ? directionLegend(indexPalette(), QSize(240, 240), RefVertical) : QImage();
    QString error;
    QVERIFY(!writeJpeg(legend, path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestPalettesLegend)
#include "tst_paletteslegend.moc"
