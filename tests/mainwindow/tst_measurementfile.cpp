/*
 * Checks how measurement results are written to and read from ".kvx", ".pdt" and ".roi" files.
 * Streams are built by hand from fixtures, run through `readStream` and `writeStream`, and
 * compared with a known record, with literal bytes or with what Qt itself decodes. `load` and
 * `save` are tested on real files in temporary directories, where a block adds a four-byte length
 * and zlib compression around the same stream. Failing input must give an error text and leave the
 * caller's record as it was. Most tests draw their rows from a `_data` slot, and the fixtures'
 * default fields must agree with `knownRecord` for the comparisons to hold.
 */
#include "mainwindow/model/measurementfile.h"
#include "tests/support/filefixtures.h"
#include "tests/support/files.h"
#include "tests/support/measurementstream.h"
#include "tests/support/pngfixtures.h"
#include "tests/support/specialfiles.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <climits>
#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using fixtures::BigEndian;
using fixtures::Coordinates;
using fixtures::MeasurementStream;
namespace mf = measurementfile;

namespace
{

// The fixture pictures are 8 x 6, which makes their logical frame 960 x 720 (960 * 6 / 8 = 720).
// The clamping rows have those numbers written out, so another size here needs other numbers
// there.
const int W = 8;
const int H = 6;

// Gives one code for each pixel, row by row. Eight pixels a row against a cycle of six values
// moves each row on by two: with shift 0 the first row starts at 0 and the second at 180 (8 % 6 =
// 2). Shifts 0 to 5 give six different patterns, so pictures loaded in the wrong order are
// noticed; shift 6 would repeat shift 0.
QList<quint8> codes(int shift)
{
    static const quint8 values[] = {0, 90, 180, 253, 254, 255};
    QList<quint8> pixels;
    for (int i = 0; i < W * H; ++i)
        pixels.append(values[(i + shift) % 6]);
    return pixels;
}

// Six pictures: even ones as palette PNGs, odd ones as grey PNGs, each with its own pixel pattern.
QList<QByteArray> images()
{
    return fixtures::alternatingPictures(W, H, codes);
}

// Taken from the fixture's defaults, so it stays equal to what `region()` writes when no fields
// are given.
const Coordinates knownCoordinates = fixtures::RegionFields().coordinates;

// A complete ".kvx" stream, not yet compressed: header, pictures, region, tail, then the polariser
// angle and the wavelength. Those last two are doubles of eight bytes each, so the tests that cut
// a stream short count back from its end: 16 bytes less removes both, 8 bytes less only the
// wavelength.
QByteArray fullKvx(int zoom = 10)
{
    fixtures::TailFields tail;
    tail.objectiveZoom = zoom;
    return MeasurementStream().pictures(images()).region().tail(tail).f64(0.5).f64(632.8).bytes;
}

// The record that the fixtures' default region and tail describe. The two are kept by hand: a
// default changed in the fixtures must be changed here too, or the byte-for-byte test fails.
// `objectiveZoom` is left at the record's own default, which has to match the tail's.
MeasurementRecord knownRecord()
{
    MeasurementRecord r;
    MeasurementRegion &g = r.region;
    g.pointerX = 10;
    g.pointerY = 20;
    g.lineStart = QPoint(1, 2);
    g.lineEnd = QPoint(3, 4);
    // The two-point constructor takes both corners as part of the rectangle, so right is 7 and
    // bottom is 8, and the size is 3 x 3. The stream holds corners, not a width and a height.
    g.histogramRect = QRect(QPoint(5, 6), QPoint(7, 8));
    g.displayMode = 1;
    g.referenceMode = 2;
    g.intensityCutoff = 10;
    g.magnitudeCutoff = 12;
    g.thicknessWhole = 3;
    g.thicknessTenths = 5;
    g.limitIndex = 20;
    g.objectType = 1;
    g.directionPalette = 5;
    g.magnitudePalette = 0;
    g.intensityPalette = 1;
    g.userPalette = QStringLiteral("black");
    g.displayWidth = 214;
    g.panX = 12;
    g.panY = 3;
    // The 5 milliseconds matter: a stream that dropped them would load a different `dateTime`.
    r.dateTime = QDateTime(QDate(2009, 3, 14), QTime(12, 0, 0, 5));
    r.polariserAngle = 0.5;
    r.wavelength = 632.8;
    return r;
}

// Builds a picture as the program holds it, with codes under a colour table. The red of entry i is
// i itself, so a test can read a code back from a decoded pixel's colour; entry 90, for instance,
// is (90, 165, 14), as 270 & 0xFF is 14.
QImage indexedImage(int shift)
{
    QImage image(W, H, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, 255 - i, 3 * i & 0xFF));
    // The table has to be in place before the pixels: `setPixel` on an indexed image ignores an
    // index beyond the table.
    image.setColorTable(table);
    const QList<quint8> pixels = codes(shift);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            image.setPixel(x, y, pixels[y * W + x]);
    return image;
}

// Encodes with Qt's own writer, straight into `bytes` through the buffer. Two images that give
// equal bytes here agree in everything the PNG writer stores, which makes this a wide comparison
// at the end of a test.
QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A ".pdt" stream whose six pictures are all `png`.
QByteArray pdtOf(const QByteArray &png)
{
    return MeasurementStream().pictures(QList<QByteArray>(6, png)).tail().f64(0.5).f64(632.8).bytes;
}

// `png` with a header that declares another size; the picture's data stays as it is.
QByteArray declaringSize(QByteArray png, quint32 width, quint32 height)
{
    const qsizetype header = 8; // after the signature: length, type, 13 bytes of fields, checksum
    BigEndian fields;
    // The size fields are the first 8 of the header's 13 bytes. The other five, at offset 24 of
    // the file (8 + 16), are the bit depth, colour type, compression, filter and interlacing, and
    // are carried over. The chunk is then built anew, so its checksum goes with the new size.
    fields.u32(width).u32(height).raw(png.mid(header + 16, 5));
    return png.replace(header, 25, fixtures::chunk("IHDR", fields.bytes));
}

// The process's peak resident memory so far, in KB.
long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A failing `QCOMPARE` returns from this helper only. The test is marked as failed, but its caller
// goes on with the next picture.
void comparePixels(const QImage &image, const QList<quint8> &expected)
{
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.size(), QSize(W, H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            QCOMPARE(image.pixelIndex(x, y), int(expected[y * W + x]));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and the memory test relies on
// that to be first. A slot whose name ends in `_data` fills the table for the slot of the same
// name, which then runs once for each row.
class MeasurementFileTest : public QObject
{
    Q_OBJECT

private slots:
    // First, while the process has not yet used much memory: six pictures whose headers declare 8192 x 4095 colour
    // pixels, 134 MB each once decoded, in a file of 1.7 KB. The headers refuse the file, and the load costs less
    // memory than one of those pictures would.
    void craftedPicturesAreRefusedBeforeDecoding()
    {
        // The size is within the limits, as 4095 rows are one fewer than 8192 columns allow, so
        // the colour type is what refuses the picture. Type 2 is true colour, which takes four
        // bytes a pixel once decoded.
        const QByteArray file = fixtures::qCompressLayout(pdtOf(fixtures::zeroPng(8192, 4095, 8, 2)));
        QVERIFY(file.size() < 10000);
        QTemporaryDir dir;
        const QString path = dir.filePath("crafted.pdt");
        QVERIFY(fixtures::writeFile(path, file));
        // Read after the file has been built and written, so that the memory this took is not
        // charged to the load.
        const long before = peakMemoryKb();
        MeasurementRecord record;
        QString error;
        const bool loaded = mf::load(path, &record, &error);
        const long grownKb = peakMemoryKb() - before;
        // 8192 * 4095 * 4 / 1024 = 131040 KB. Growth below this means that not even one of the six
        // pictures was decoded in full.
        const long pictureKb = 8192L * 4095 * 4 / 1024;
        QVERIFY2(grownKb < pictureKb, qPrintable(QStringLiteral("the load took %1 KB more").arg(grownKb)));
        QVERIFY(!loaded);
        QCOMPARE(error, QStringLiteral("The direction image is not an 8-bit grey or palette picture: its header "
                                       "declares PNG colour type 2 with bit depth 8."));
    }

    // What a picture's header declares decides before any decoding whether it can be a result image: one byte of
    // code a pixel once decoded (grey or palette, 2, 4 or 8 bits; the program writes 8) within the result-image
    // size. Every row has six pictures alike; an empty reason means the file loads.
    void pictureHeadersDecide_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QString>("reason");
        // `arg` fills the lowest-numbered marker left, so in the rows below the first call gives
        // the colour type and the second the bit depth.
        const QString notCodes = QStringLiteral("The direction image is not an 8-bit grey or palette picture: its "
                                                "header declares PNG colour type %1 with bit depth %2.");
        const QString tooLarge = QStringLiteral("The direction image is %1 pixels, more than a result image can be "
                                                "(at most 8192 pixels a side, and no more pixels than 8192 x 4096).");
        QTest::newRow("grey, 8 bits") << fixtures::zeroPng(W, H, 8, 0) << "";
        QTest::newRow("palette, 8 bits") << fixtures::zeroPng(W, H, 8, 3) << "";
        QTest::newRow("grey, 4 bits") << fixtures::zeroPng(W, H, 4, 0) << "";
        QTest::newRow("palette, 2 bits") << fixtures::zeroPng(W, H, 2, 3) << "";
        // 4096 x 8192 is exactly the largest number of pixels, 33554432, with the long side
        // upright. The rows further down pass one limit at a time: 8193 x 1 has few pixels but too
        // long a side, and 8192 x 4097 has allowed sides but 8192 pixels too many.
        QTest::newRow("the most pixels, 4096 x 8192") << fixtures::zeroPng(4096, 8192, 8, 0) << "";
        QTest::newRow("grey, 1 bit") << fixtures::zeroPng(W, H, 1, 0) << notCodes.arg(0).arg(1);
        QTest::newRow("palette, 1 bit") << fixtures::zeroPng(W, H, 1, 3) << notCodes.arg(3).arg(1);
        QTest::newRow("grey, 16 bits") << fixtures::zeroPng(W, H, 16, 0) << notCodes.arg(0).arg(16);
        QTest::newRow("colour") << fixtures::zeroPng(W, H, 8, 2) << notCodes.arg(2).arg(8);
        QTest::newRow("grey and alpha") << fixtures::zeroPng(W, H, 8, 4) << notCodes.arg(4).arg(8);
        QTest::newRow("colour and alpha") << fixtures::zeroPng(W, H, 8, 6) << notCodes.arg(6).arg(8);
        QTest::newRow("no rows") << fixtures::zeroPng(W, 0, 8, 0) << "The direction image has no pixels.";
        QTest::newRow("8193 wide") << fixtures::zeroPng(8193, 1, 8, 0) << tooLarge.arg("8193 x 1");
        QTest::newRow("8192 x 4097") << fixtures::zeroPng(8192, 4097, 8, 0) << tooLarge.arg("8192 x 4097");
        // Sizes for which careless arithmetic goes wrong: in 32 bits the product of the two sides
        // wraps round to 1, and either side taken as a signed int is -1. The reason must still
        // show the declared numbers in full.
        QTest::newRow("2^32 - 1 square") << declaringSize(fixtures::zeroPng(W, H, 8, 0), 0xFFFFFFFF, 0xFFFFFFFF)
                                         << tooLarge.arg("4294967295 x 4294967295");
    }
    void pictureHeadersDecide()
    {
        QFETCH(QByteArray, png);
        QFETCH(QString, reason);
        MeasurementRecord record;
        QString error;
        // `readStream` takes the bare stream, without the length and the compression that `load`
        // undoes first.
        const bool loaded = mf::readStream(pdtOf(png), ".pdt", &record, &error);
        QCOMPARE(error, reason);
        QCOMPARE(loaded, reason.isEmpty());
        // All six pictures are checked, as a refusal must not leave those before the bad one in
        // the record. An image never set has the invalid format.
        for (const QImage &image : record.images)
            QCOMPARE(image.format(), loaded ? QImage::Format_Indexed8 : QImage::Format_Invalid);
    }

    void roiStreamMatchesTheLayoutByteForByte()
    {
        MeasurementStream expected;
        expected.region().tail().f64(0.5);
        // 166 bytes in all, with a 24-byte header at the start and the 8-byte angle at the end. A
        // ".roi" is written without a wavelength.
        QCOMPARE(expected.bytes.size(), 166);
        QCOMPARE(mf::writeStream(knownRecord(), ResultFileRoi), expected.bytes);

        QTemporaryDir dir;
        const QString path = dir.filePath("golden.roi");
        QVERIFY(mf::save(path, knownRecord(), ResultFileRoi, nullptr));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray block = file.readAll();
        // The block starts with the stream's size as a big-endian number, 0xA6 = 166, followed by
        // the two bytes 78 9C that open the zlib data. The length 6 is given because the text
        // begins with zero bytes and would otherwise end at once.
        QCOMPARE(block.left(6), QByteArray("\x00\x00\x00\xA6\x78\x9C", 6));
        // The compressed bytes must agree as well, so a change of compression settings fails here
        // even though such a file would still load.
        QCOMPARE(block, fixtures::qCompressLayout(expected.bytes));
    }

    void imageStreamHoldsTheImagesThenDateZoomAngleAndWavelength()
    {
        MeasurementRecord record = knownRecord();
        for (int i = 0; i < 6; ++i)
            record.images[i] = indexedImage(i);
        record.images[5] = record.images[4]; // the intensity travels twice
        const QByteArray stream = mf::writeStream(record, ResultFileImages);

        // A stream fixture with nothing added holds just the header, 24 bytes.
        QCOMPARE(stream.left(24), MeasurementStream().bytes);
        qsizetype at = 24;
        // Walks the pictures one after another. Each is a four-byte marker, 1 for a picture that
        // is there, and then a whole PNG with no length in front, so its end has to be found in
        // the PNG itself.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(qFromBigEndian<qint32>(stream.constData() + at), 1);
            // "IEND" is the type of a PNG's last chunk. Four bytes of type and four of checksum
            // follow from where it is found, and the next marker starts right after them.
            const qsizetype end = stream.indexOf("IEND", at) + 8;
            const QImage image = QImage::fromData(stream.mid(at + 4, end - at - 4), "PNG");
            QCOMPARE(image.width(), W);
            // Colours are compared instead of PNG bytes, so the way the picture was compressed
            // does not matter. Red equals the code in the table of `indexedImage`.
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    QCOMPARE(qRed(image.pixel(x, y)), qRed(record.images[i].pixel(x, y)));
            at = end;
        }
        MeasurementStream end;
        end.tail().f64(0.5).f64(632.8);
        // The fixture puts its header in front; removing those 24 bytes leaves just what must
        // follow the last picture.
        end.bytes.remove(0, 24);
        QCOMPARE(stream.mid(at), end.bytes);
        // 632.8 as a big-endian IEEE double, written out so that the byte order is pinned without
        // relying on the fixture that built the expected stream.
        QCOMPARE(end.bytes.right(8), QByteArray("\x40\x83\xC6\x66\x66\x66\x66\x66", 8));
    }

    void handBuiltKvxLoadsExactly()
    {
        MeasurementRecord record;
        QString error;
        // The failure message shows the error that `readStream` gave, so a broken read tells its
        // reason in the test log.
        QVERIFY2(mf::readStream(fullKvx(), ".kvx", &record, &error), qPrintable(error));
        for (int i = 0; i < 6; ++i)
            comparePixels(record.images[i], codes(i));
        // Grey PNGs come back indexed with the grey table.
        QCOMPARE(record.images[1].color(90), qRgb(90, 90, 90));
        const MeasurementRecord known = knownRecord();
        QCOMPARE(record.region.lineEnd, known.region.lineEnd);
        QCOMPARE(record.region.histogramRect, known.region.histogramRect);
        QCOMPARE(record.region.thicknessWhole, 3);
        QCOMPARE(record.region.thicknessTenths, 5);
        QCOMPARE(record.region.userPalette, QStringLiteral("black"));
        QCOMPARE(record.region.panY, 3);
        QCOMPARE(record.dateTime, known.dateTime);
        QCOMPARE(record.objectiveZoom, 10);
        QCOMPARE(record.polariserAngle, 0.5);
        QCOMPARE(record.wavelength, 632.8);
    }

    void saveThenLoadGivesTheSameStream_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("kvx") << int(ResultFileAll);
        QTest::newRow("pdt") << int(ResultFileImages);
        QTest::newRow("roi") << int(ResultFileRoi);
    }
    // Compares streams instead of records: both are written again with the same kind, so all that
    // this kind stores has to survive, and the parts it leaves out, such as the pictures of a
    // ".roi", play no role.
    void saveThenLoadGivesTheSameStream()
    {
        QFETCH(int, kind);
        MeasurementRecord record = knownRecord();
        for (int i = 0; i < 6; ++i)
            record.images[i] = indexedImage(i);
        QTemporaryDir dir;
        // The suffix has to fit the kind, since `load` learns from the name which sections to
        // expect.
        const QString path = dir.filePath("round" + mf::suffixForKind(kind));
        QVERIFY(mf::save(path, record, kind, nullptr));
        MeasurementRecord loaded;
        QString error;
        QVERIFY2(mf::load(path, &loaded, &error), qPrintable(error));
        QCOMPARE(mf::writeStream(loaded, kind), mf::writeStream(record, kind));
    }

    void toleratedEndsAndObjectiveZoomBounds_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("wavelength");
        QByteArray full = fullKvx();
        // A stream may end before a value, and the value then gets its default: 0 for the angle
        // and 600 for the wavelength. It may not end inside one; those cuts are among the bad
        // streams further down.
        QTest::newRow("ends after zoom") << full.left(full.size() - 16) << 10 << 0.0 << 600.0;
        QTest::newRow("ends after angle") << full.left(full.size() - 8) << 10 << 0.5 << 600.0;
        QByteArray five = fullKvx(5);
        // A zoom outside the range does not refuse the file, as an out-of-range cutoff would. It
        // is moved to the nearer bound: 5 becomes 10 and 75 becomes 60.
        QTest::newRow("zoom 5 reads 10") << five << 10 << 0.5 << 632.8;
        QTest::newRow("zoom 75 reads 60") << fullKvx(75) << 60 << 0.5 << 632.8;
    }
    void toleratedEndsAndObjectiveZoomBounds()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, zoom);
        MeasurementRecord record;
        QString error;
        QVERIFY2(mf::readStream(stream, ".kvx", &record, &error), qPrintable(error));
        QCOMPARE(record.objectiveZoom, zoom);
        // `QTEST` compares with the named column of the current row, so these two need no
        // `QFETCH`.
        QTEST(record.polariserAngle, "angle");
        QTEST(record.wavelength, "wavelength");
    }

    void suffixDecidesTheSections()
    {
        MeasurementRecord record;
        // The stream itself does not say which sections it has. Read as ".roi", the region comes
        // directly after the header, and no picture is looked for. The null error pointer is
        // accepted here too.
        QVERIFY(mf::readStream(MeasurementStream().region().tail().f64(0.25).bytes, ".roi", &record, nullptr));
        QVERIFY(record.images[0].isNull());
        QCOMPARE(record.region.pointerY, 20);
        QCOMPARE(record.polariserAngle, 0.25);

        // With ".pdt" it is the other way round: pictures and no region. The wavelength of 625
        // differs from the default of 600, so the check shows that it was really read.
        const QByteArray pdt = MeasurementStream().pictures(images()).tail().f64(0.5).f64(625.0).bytes;
        QVERIFY(mf::readStream(pdt, ".pdt", &record, nullptr));
        QCOMPARE(record.wavelength, 625.0);
        // The suffix comes back with its dot and in lower case, the form in which the tests hand
        // it to `readStream`.
        QCOMPARE(mf::lowerSuffix("/x/Sample.KVX"), QStringLiteral(".kvx"));
    }

    void nullImageMarkersAreAccepted()
    {
        // Six empty byte arrays stand for pictures that are not there, each a marker without a PNG
        // after it. All six missing is a valid measurement; some missing is not, as the bad
        // streams show.
        const QByteArray pdt = MeasurementStream().pictures(QList<QByteArray>(6)).tail().f64(0.0).f64(600.0).bytes;
        MeasurementRecord record;
        QVERIFY(mf::readStream(pdt, ".pdt", &record, nullptr));
        QVERIFY(record.images[3].isNull());
    }

    void badStreamsFailAndLeaveTheRecordAlone_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("suffix");
        const QByteArray full = fullKvx();
        // The offset just past the first picture: from "IEND", four bytes of type and four of
        // checksum. Two bytes further is the middle of the second picture's four-byte marker.
        const qsizetype secondImage = full.indexOf("IEND") + 8;
        QTest::newRow("empty") << QByteArray() << ".kvx";
        QTest::newRow("in the header") << full.left(18) << ".kvx";
        // The first PNG starts at 28, after the header and a marker. Its signature and header
        // chunk take 33 bytes, to 61, so this cut leaves the header chunk one byte short.
        QTest::newRow("in the first image") << full.left(60) << ".kvx";
        QTest::newRow("in an image's marker") << full.left(secondImage + 2) << ".kvx";
        QTest::newRow("in the region") << full.left(full.size() - 80) << ".kvx";
        // Cuts are counted from the end: the last 8 bytes are the wavelength and the 8 before them
        // the angle. Taking off 12 therefore ends half-way through the angle, and taking off 3
        // ends inside the wavelength.
        QTest::newRow("in the date") << full.left(full.size() - 32) << ".kvx";
        QTest::newRow("in the angle") << full.left(full.size() - 12) << ".kvx";
        QTest::newRow("in the wavelength") << full.left(full.size() - 3) << ".kvx";
        QTest::newRow("wrong magic") << QByteArray(full).replace(4, 7, "vindaLO") << ".kvx";
        QByteArray corruptPng = full;
        // Byte 40 is at offset 12 of the first PNG, after 8 bytes of signature and 4 of chunk
        // length: the first letter of the chunk type "IHDR".
        corruptPng[40] = corruptPng[40] ^ 0x55;
        QTest::newRow("corrupt png") << corruptPng << ".kvx";
        // Whole to the chunk walk, but the fourth picture's data fails its checksum.
        QByteArray corruptData = full;
        qsizetype idat = -1;
        // Starting from -1, four searches, each one byte past the last hit, end at the fourth
        // picture's data chunk.
        for (int i = 0; i < 4; ++i)
            idat = full.indexOf("IDAT", idat + 1);
        // Four bytes of type come first, so +6 is the third byte of data, just after zlib's own
        // two header bytes. The chunk's length is untouched, and the walk from chunk to chunk
        // still succeeds.
        corruptData[idat + 6] = corruptData[idat + 6] ^ 0x55;
        QTest::newRow("a later picture's data corrupt") << corruptData << ".kvx";

        QList<QByteArray> twoSizes = images();
        // One row less, and the codes cut to 40 to fit. Picture 5 stays grey as in `images()`, so
        // the size is the only thing that differs.
        twoSizes[5] = fixtures::png(W, H - 1, codes(5).mid(0, W * (H - 1)), false);
        QTest::newRow("images of two sizes") << MeasurementStream().pictures(twoSizes).region().tail().bytes << ".kvx";

        // A measurement brings all six images or none.
        auto withNullImages = [](const QList<int> &missing) {
            return MeasurementStream()
                .pictures(fixtures::alternatingPictures(W, H, codes, missing))
                .tail()
                .f64(0.5)
                .f64(632.8)
                .bytes;
        };
        QTest::newRow("one image null") << withNullImages({2}) << ".pdt";
        QTest::newRow("the reference intensity null") << withNullImages({5}) << ".pdt";
        QTest::newRow("only the first image") << withNullImages({1, 2, 3, 4, 5}) << ".pdt";

        // A valid region in which mode, palette and name can be changed. Each row alters one of
        // them and keeps the others at 1, 5 and "black", so the refusal can only come from that
        // one.
        auto withRegion = [](int mode, int palette, const QString &name) {
            fixtures::RegionFields r;
            r.displayMode = mode;
            r.directionPalette = palette;
            r.userPalette = name;
            return MeasurementStream().region(r).tail().bytes;
        };
        QTest::newRow("display mode 8") << withRegion(8, 5, "black") << ".roi";
        QTest::newRow("display mode -1") << withRegion(-1, 5, "black") << ".roi";
        QTest::newRow("direction palette 9") << withRegion(1, 9, "black") << ".roi";
        // This name and the next two hold a path separator or a colon. They are whole strings in a
        // well-formed stream and are refused for what they contain.
        QTest::newRow("palette name ../x") << withRegion(1, 5, "../x") << ".roi";
        QTest::newRow("palette name a/b") << withRegion(1, 5, "a/b") << ".roi";
        QTest::newRow("palette name c:x") << withRegion(1, 5, "c:x") << ".roi";

        QImage colour(W, H, QImage::Format_RGB32);
        colour.fill(Qt::red);
        QTest::newRow("colour image")
            << MeasurementStream().pictures(QList<QByteArray>(6, pngBytes(colour))).tail().bytes << ".pdt";

        // The stream up to the angle would load by itself, since an angle may be absent. These
        // rows fail because of the value alone, and 1e12 shows that being finite is not enough.
        auto roiWithAngle = [](double angle) { return MeasurementStream().region().tail().f64(angle).bytes; };
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("angle not a number") << roiWithAngle(nan) << ".roi";
        QTest::newRow("angle infinite") << roiWithAngle(-inf) << ".roi";
        QTest::newRow("angle of 1e12 radians") << roiWithAngle(1e12) << ".roi";
        // The pictures may all be missing, so this start of a ".kvx" is valid and short. The
        // wavelength after it decides: it has to be finite and greater than zero.
        const QByteArray kvxTail = MeasurementStream().pictures(QList<QByteArray>(6)).region().tail().bytes;
        QTest::newRow("wavelength not a number") << kvxTail + BigEndian().f64(0.5).f64(nan).bytes << ".kvx";
        QTest::newRow("wavelength infinite") << kvxTail + BigEndian().f64(0.5).f64(inf).bytes << ".kvx";
        QTest::newRow("wavelength zero") << kvxTail + BigEndian().f64(0.5).f64(0.0).bytes << ".kvx";
        QTest::newRow("wavelength negative") << kvxTail + BigEndian().f64(0.5).f64(-632.8).bytes << ".kvx";
    }
    void badStreamsFailAndLeaveTheRecordAlone()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, suffix);
        MeasurementRecord record;
        // Values that no fixture stream holds. Some rows fail only at the very last number, after
        // the region has been read, and even then neither of these may change: the record may be
        // filled only once the whole stream has passed.
        record.wavelength = 123.0;
        record.region.pointerX = 77;
        QString error;
        QVERIFY(!mf::readStream(stream, suffix, &record, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(record.wavelength, 123.0);
        QCOMPARE(record.region.pointerX, 77);
        QVERIFY(record.images[0].isNull());
    }

    // The cutoffs a file may hold are those the boxes show, which are all the program writes: the intensity
    // from 0 to 255, the magnitude index from 0 to 180. Any other is refused, in a ".kvx" as in a ".roi".
    void cutoffsOutsideTheBoxesAreRefused_data()
    {
        QTest::addColumn<int>("intensity");
        QTest::addColumn<int>("magnitude");
        QTest::addColumn<bool>("loads");
        QTest::newRow("both 0") << 0 << 0 << true;
        // The largest values allowed. The rows with 256 and 181 are one step beyond them, and the
        // row with magnitude -1 is one step below the smallest.
        QTest::newRow("intensity 255, magnitude 180") << 255 << 180 << true;
        QTest::newRow("intensity -5") << -5 << 10 << false;
        QTest::newRow("intensity 256") << 256 << 10 << false;
        QTest::newRow("intensity 300") << 300 << 10 << false;
        QTest::newRow("magnitude -1") << 10 << -1 << false;
        QTest::newRow("magnitude 181") << 10 << 181 << false;
        QTest::newRow("magnitude 500") << 10 << 500 << false;
    }
    void cutoffsOutsideTheBoxesAreRefused()
    {
        QFETCH(int, intensity);
        QFETCH(int, magnitude);
        QFETCH(bool, loads);
        fixtures::RegionFields fields;
        fields.intensityCutoff = intensity;
        fields.magnitudeCutoff = magnitude;
        const QByteArray roi = MeasurementStream().region(fields).tail().f64(0.5).bytes;
        const QByteArray kvx = MeasurementStream().pictures(images()).region(fields).tail().f64(0.5).f64(632.8).bytes;
        // `std::pair` turns both suffixes into plain character pointers, so the two pairs have one
        // type and can stand in one list.
        for (const auto &[stream, suffix] : {std::pair(roi, ".roi"), std::pair(kvx, ".kvx")}) {
            MeasurementRecord record;
            record.region.pointerX = 77;
            QString error;
            QCOMPARE(mf::readStream(stream, suffix, &record, &error), loads);
            QCOMPARE(error, loads ? QString() : QStringLiteral("The intensity or magnitude cutoff is out of range."));
            // 10 is the pointer position in the fixture's region; 77 is what was there before and
            // has to remain after a refusal.
            QCOMPARE(record.region.pointerX, loads ? 10 : 77);
            if (loads) {
                QCOMPARE(record.region.intensityCutoff, intensity);
                QCOMPARE(record.region.magnitudeCutoff, magnitude);
            }
        }
    }

    // A grey PNG, as a result image of the grey ramp is written, becomes indexed where it was decoded; it is then
    // what its lines copied under the grey table into a fresh image are, down to the file it writes. A picture
    // with texts of its own is copied, as only a fresh image has none.
    void greyPictureBecomesIndexedWhereItLies_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<bool>("inPlace");
        const QByteArray plain = fixtures::png(W, H, codes(1), false);
        // A PNG's signature takes 8 bytes and its header chunk 25, so an inserted chunk lands
        // between the header and the picture data.
        const qsizetype afterHeader = 33;
        auto with = [&plain](const char *type, const QByteArray &data) {
            return QByteArray(plain).insert(afterHeader, fixtures::chunk(type, data));
        };
        QTest::newRow("plain") << plain << true;
        QTest::newRow("with a resolution") << with("pHYs", BigEndian().u32(5000).u32(6000).raw("\x01").bytes) << true;
        QTest::newRow("with an offset") << with("oFFs", BigEndian().i32(3).i32(4).raw(QByteArray(1, '\0')).bytes)
                                        << true;
        QTest::newRow("with a gamma") << with("gAMA", BigEndian().u32(100000).bytes) << true;
        // The length is explicit because a PNG text has a zero byte between keyword and text: 11 +
        // 1 + 4 = 16. Without it the array would end after "Description".
        QTest::newRow("with a text") << with("tEXt", QByteArray("Description\0disc", 16)) << false;
    }
    void greyPictureBecomesIndexedWhereItLies()
    {
        QFETCH(QByteArray, png);
        QFETCH(bool, inPlace);
        QImage decoded = QImage::fromData(png, "PNG");
        QCOMPARE(decoded.format(), QImage::Format_Grayscale8);
        // The reference is built the slow way, line by line. `copy_n` takes just the W codes, as a
        // scan line may be padded beyond them.
        QImage fresh(decoded.size(), QImage::Format_Indexed8);
        QList<QRgb> greys;
        for (int i = 0; i < 256; ++i)
            greys.append(qRgb(i, i, i));
        fresh.setColorTable(greys);
        for (int y = 0; y < H; ++y)
            std::copy_n(decoded.constScanLine(y), W, fresh.scanLine(y));
        // Read through `constBits`, which does not detach the image. The address is compared later
        // to tell whether the pixels stayed where they were.
        const uchar *lines = decoded.constBits();

        // The image must be moved in. A second holder of the pixel data would force Qt to copy it
        // before a change, and the address would differ.
        const QImage indexed = mf::toIndexed8(std::move(decoded));
        QCOMPARE(indexed.constBits() == lines, inPlace);
        QCOMPARE(indexed.format(), QImage::Format_Indexed8);
        QCOMPARE(indexed.colorTable(), greys);
        QCOMPARE(indexed, fresh);
        // QImage's == looks at the picture and not at resolution, offset, colour space or texts,
        // so these are compared one by one. A fresh image has the defaults, so the 5000 x 6000 of
        // the resolution row must be gone by now.
        QCOMPARE(indexed.dotsPerMeterX(), fresh.dotsPerMeterX());
        QCOMPARE(indexed.dotsPerMeterY(), fresh.dotsPerMeterY());
        QCOMPARE(indexed.offset(), fresh.offset());
        QCOMPARE(indexed.colorSpace(), fresh.colorSpace());
        QCOMPARE(indexed.textKeys(), fresh.textKeys());
        QCOMPARE(pngBytes(indexed), pngBytes(fresh));
    }

    void regionIsClampedToTheLogicalFrame_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<Coordinates>("given");
        QTest::addColumn<Coordinates>("loaded");
        // The 8 x 6 pictures of a ".kvx" span 960 x 720 units; a ".roi" has the tallest frame, 960 x 7864320.
        const int big = 2000000000;
        QTest::newRow("inside") << ".kvx" << knownCoordinates << knownCoordinates;
        QTest::newRow("on the far edges") << ".kvx" << Coordinates{960, 720, 0, 0, 960, 720, 0, 720, 960, 0}
                                          << Coordinates{960, 720, 0, 0, 960, 720, 0, 720, 960, 0};
        QTest::newRow("just beyond") << ".kvx" << Coordinates{961, 721, -2, 0, 0, 721, 961, 0, 0, 721}
                                     << Coordinates{960, 720, -1, 0, 0, 720, 960, 0, 0, 720};
        QTest::newRow("two billion either way")
            << ".kvx" << Coordinates{big, -big, -big, big, big, -big, -big, -big, big, big}
            << Coordinates{960, -1, -1, 720, 960, -1, -1, -1, 960, 720};
        QTest::newRow("int limits") << ".kvx" << Coordinates{INT_MAX, INT_MIN, INT_MIN, INT_MIN, INT_MAX,
                                                             INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN}
                                    << Coordinates{960, -1, -1, -1, 960, 720, -1, 720, 960, -1};
        // -1 is a value of its own here, for no line and no rectangle, which is why the lower
        // bound is -1. Clamping to 0 would turn "none" into a point at the corner.
        QTest::newRow("no line and no rectangle stay so") << ".kvx" << Coordinates{0, 0, -1, -1, -1, -1, 0, 0, -1, -1}
                                                          << Coordinates{0, 0, -1, -1, -1, -1, 0, 0, -1, -1};
        // A ".roi" has no pictures from which to take a height, so the bound is the frame of the
        // tallest picture possible, one pixel wide and 8192 high: 960 * 8192 = 7864320. One unit
        // more, 7864321, is pulled back.
        QTest::newRow("region file, tallest frame")
            << ".roi" << Coordinates{big, 7864320, 10, 7864321, 961, big, -big, 5, INT_MAX, INT_MAX}
            << Coordinates{960, 7864320, 10, 7864320, 960, 7864320, -1, 5, 960, 7864320};
    }
    void regionIsClampedToTheLogicalFrame()
    {
        QFETCH(QString, suffix);
        QFETCH(Coordinates, given);
        QFETCH(Coordinates, loaded);
        MeasurementStream out;
        if (suffix == ".kvx")
            out.pictures(images());
        fixtures::RegionFields fields;
        fields.coordinates = given;
        // The same ending is used for both suffixes. A ".roi" is written without a wavelength, and
        // the eight bytes after its angle must not make the read fail.
        out.region(fields).tail().f64(0.5).f64(632.8);
        MeasurementRecord record;
        QString error;
        QVERIFY2(mf::readStream(out.bytes, suffix, &record, &error), qPrintable(error));
        const MeasurementRegion &r = record.region;
        const QRect &rect = r.histogramRect;
        // The outer parentheses keep the commas between the braces from being taken as further
        // arguments of the macro.
        QCOMPARE((Coordinates{r.pointerX, r.pointerY, r.lineStart.x(), r.lineStart.y(), r.lineEnd.x(), r.lineEnd.y(),
                              rect.left(), rect.top(), rect.right(), rect.bottom()}),
                 loaded);
        QCOMPARE(mf::logicalFrameCorner(record.images), suffix == ".kvx" ? QPoint(960, 720) : QPoint(960, 7864320));
    }

    void badFilesFail_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("random bytes") << QByteArray("\x13\x37\xC0\xDE not zlib at all, just text", 32);
        // The block is in order, but the stream inside is empty, so it is the reading of the
        // stream that has to refuse it.
        QTest::newRow("zlib block of nothing") << fixtures::qCompressLayout(QByteArray());
        QByteArray lying = fixtures::qCompressLayout(fullKvx());
        // Overwrites the declared size at the front of the block with 2147483647 and leaves the
        // compressed data alone.
        qToBigEndian(quint32(0x7FFFFFFF), lying.data());
        QTest::newRow("length beyond the block") << lying;
        QByteArray cut = fixtures::qCompressLayout(fullKvx());
        QTest::newRow("zlib cut short") << cut.left(cut.size() / 2);
    }
    void badFilesFail()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.kvx");
        QVERIFY(fixtures::writeFile(path, content));
        MeasurementRecord record;
        QString error;
        QVERIFY(!mf::load(path, &record, &error));
        QVERIFY(!error.isEmpty());
        // A file that does not exist fails in the same way, as a return value of false.
        QVERIFY(!mf::load(dir.filePath("missing.kvx"), &record, &error));
    }

    // Whatever under a measurement's name is not a regular file cannot be opened, and is refused at once as such:
    // no pipe is waited on, nothing is read of the zero device, and the caller's record stays as it was.
    void specialFileCannotBeOpened_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : fixtures::specialFileKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void specialFileCannotBeOpened()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("special.kvx");
        // Declared after `dir`, so it is destroyed first, while the directory it lives in still
        // exists.
        fixtures::SpecialFile special(path, kind);
        if (!special.Made())
            QSKIP(special.Why());
        MeasurementRecord record = knownRecord();
        QString error;
        // Starts as the other kind of failure, so the check below passes only if `load` sets it.
        mf::LoadFailure failure = mf::LoadFailure::Damaged;
        QVERIFY(!mf::load(path, &record, &error, &failure));
        QVERIFY2(!special.Waited(), "the load waited for something to write into the pipe");
        QCOMPARE(failure, mf::LoadFailure::NotOpened);
        QVERIFY2(error.startsWith("This is a "), qPrintable(error));
        // Both records are written out with everything in them, which compares all the stored
        // fields at once.
        QCOMPARE(mf::writeStream(record, ResultFileAll), mf::writeStream(knownRecord(), ResultFileAll));
    }

    // The load failure box tells a file that cannot be opened (missing, a folder, one the account may not read) or
    // whose name tells no kind as such; only a file that opened and did not read "may be corrupted". The suffixes
    // of the three kinds load in any case.
    void loadFailureIsToldForWhatItIs_data()
    {
        QTest::addColumn<QString>("name");
        // Tells the test how to prepare the path, and the texts under `told` have a %1 where that
        // path goes; it is known only when the row runs.
        QTest::addColumn<QString>("made"); // "file", "folder", "unreadable file" or "" for nothing
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("told"); // empty when the file loads
        const QByteArray kvx = fixtures::qCompressLayout(fullKvx());
        const QString noKind = "Loading file failed.\nThe kind of the file %1 is not known.\n\nThe name ends in none "
                               "of the suffixes .kvx, .pdt and .roi, which tell what a measurement file holds.";
        QTest::newRow("missing") << "gone.kvx"
                                 << "" << QByteArray() << "Loading file failed.\nThe file %1 does not exist.";
        QTest::newRow("folder") << "folder.kvx"
                                << "folder" << QByteArray()
                                << "Loading file failed.\nThe file %1 cannot be opened.\n\nThis is a folder, not a "
                                   "file.";
        QTest::newRow("no read permission")
            << "secret.kvx"
            << "unreadable file" << kvx
            << "Loading file failed.\nThe file %1 cannot be opened.\n\n" + qt_error_string(EACCES);
        // The content is a good measurement. Only the name is at fault, so the text must speak of
        // the name and not of damage.
        QTest::newRow("a measurement without a suffix") << "measurement"
                                                        << "file" << kvx << noKind;
        QTest::newRow("a measurement with another suffix") << "measurement.bak"
                                                           << "file" << kvx << noKind;
        QTest::newRow("not a measurement") << "text.kvx"
                                           << "file" << QByteArray("not a measurement")
                                           << "Loading file failed.\nThe file may be corrupted.\n\nThis is not a "
                                              "measurement file.";
        QTest::newRow("an upper-case suffix") << "upper.KVX"
                                              << "file" << kvx << "";
        // Saved as a ".pdt" in content too: the suffix decides the sections in whatever case it is
        // written, so the stream has to fit it.
        QTest::newRow("a mixed-case suffix")
            << "mixed.Pdt"
            << "file" << fixtures::qCompressLayout(pdtOf(fixtures::png(W, H, codes(0), true))) << "";
    }
    void loadFailureIsToldForWhatItIs()
    {
        QFETCH(QString, name);
        QFETCH(QString, made);
        QFETCH(QByteArray, content);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // An empty `made` creates nothing, which is the missing file. An unreadable file is first
        // written like any other and loses its permission afterwards.
        if (made == "folder")
            QVERIFY(QDir().mkpath(path));
        else if (!made.isEmpty())
            QVERIFY(fixtures::writeFile(path, content));
        if (made == "unreadable file") {
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
            // The system lets its owner read any file: the load runs as another account where the test can.
            QVERIFY(QFile::setPermissions(dir.path(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
            // The account is changed in a child process, because a process that has given up root
            // cannot take it back for the later tests.
            const pid_t child = fork();
            if (child == 0) {
                // The group goes first: once the user is no longer root, `setgid` would be
                // refused. If the test does not run as root, nothing is switched, and the missing
                // read permission already stops the owner.
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                    _exit(3);
                MeasurementRecord record;
                QString error;
                mf::LoadFailure failure = mf::LoadFailure::Damaged;
                const bool loaded = mf::load(path, &record, &error, &failure);
                // The child reports through its exit code: 0 for the expected text, 1 for anything
                // else, 3 if the account could not be changed. `_exit` skips destructors and exit
                // handlers, so the child neither removes the parent's temporary directory nor
                // prints test results of its own.
                _exit(!loaded && mf::loadFailureText(path, failure, error) == told.arg(path) ? 0 : 1);
            }
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            // False if a signal ended the child, in which case its exit code would mean nothing.
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
            return;
        }
        MeasurementRecord record;
        QString error;
        mf::LoadFailure failure = mf::LoadFailure::Damaged;
        const bool loaded = mf::load(path, &record, &error, &failure);
        QCOMPARE(loaded, told.isEmpty());
        if (!loaded)
            QCOMPARE(mf::loadFailureText(path, failure, error), told.arg(path));
    }

    void hugeFileIsNotRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.kvx");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The start of the file is a valid block, so the refusal is for the size and not for the
        // content.
        file.write(fixtures::qCompressLayout(fullKvx()));
        // 1 << 30 bytes is 1 GB.
        QVERIFY(file.resize(qint64(1) << 30)); // sparse: takes no room on disk
        file.close();
        MeasurementRecord record;
        QString error;
        QVERIFY(!mf::load(path, &record, &error));
        QCOMPARE(error, QStringLiteral("The file is too large to be a measurement file."));
    }

    void failedSaveKeepsThePreviousFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("keep.kvx");
        QFile previous(path);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write(QByteArray(100, 'k'));
        previous.close();

        MeasurementRecord record = knownRecord();
        QImage noise(600, 480, QImage::Format_Indexed8);
        // Gives the image a table of 256 entries, without which `setPixel` would drop the codes.
        noise.setColorCount(256);
        QRandomGenerator random(42);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.bounded(181));
        record.images.fill(noise);

        // Limit the size of written files so the save fails part-way, whoever runs the test.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered. The hard one stays, so the process may raise the soft
        // limit again without special rights.
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        QString error;
        const bool saved = mf::save(path, record, ResultFileAll, &error);
        // Restored before any check. A failing `QVERIFY` leaves the function at once, and the
        // later tests, or a log written to a file, would then run into the 4 KB limit.
        setrlimit(RLIMIT_FSIZE, &old);

        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        QVERIFY(previous.open(QIODevice::ReadOnly));
        QCOMPARE(previous.readAll(), QByteArray(100, 'k'));
        // The old file must be the only one left: a half-written file beside it would show up
        // here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.kvx"});
        // Directories that do not exist are not created; the save just fails.
        QVERIFY(!mf::save(dir.filePath("no/such/dir/x.kvx"), record, ResultFileAll, &error));
    }

    void saveNamesAndLabels_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("saved");
        QTest::newRow("plain") << "/d/sample" << 3 << "/d/sample.roi";
        QTest::newRow("has suffix") << "/d/sample.kvx" << 1 << "/d/sample.kvx";
        // On saving, the suffix counts only in its exact lower-case form, so ".KVX" gets another
        // ".kvx" after it. Loading, in contrast, ignores the case.
        QTest::newRow("upper case") << "/d/sample.KVX" << 1 << "/d/sample.KVX.kvx";
        QTest::newRow("other kind") << "/d/sample.kvx" << 2 << "/d/sample.kvx.pdt";
    }
    void saveNamesAndLabels()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QTEST(mf::withKindSuffix(typed, kind), "saved");
        // The two labels differ for a name with several dots: for saving just the suffix goes,
        // "a.b", while for loading only the part after the last remaining dot is kept, "b". Names
        // of 20 letters come through whole. These checks do not depend on the row and repeat for
        // each.
        QCOMPARE(mf::nameLabelForSave("/d/a.b.kvx"), QStringLiteral("a.b"));
        QCOMPARE(mf::nameLabelForLoad("/d/a.b.kvx"), QStringLiteral("b"));
        QCOMPARE(mf::nameLabelForLoad("/d/plain"), QStringLiteral("plain"));
        QCOMPARE(mf::nameLabelForSave("/d/abcdefghijklmnopqrst.kvx"), QStringLiteral("abcdefghijklmnopqrst"));
        QCOMPARE(mf::nameLabelForLoad("/d/abcdefghijklmnopqrst.kvx"), QStringLiteral("abcdefghijklmnopqrst"));
    }

    // The pictures decode as Qt's reader decodes them and toIndexed8 keeps them: the codes, the colour table, the
    // resolution, the offset and the colour space, down to the PNG file each writes; only the picture's texts,
    // which Qt's reader would keep, are not read. Pictures of every bit depth, colour type and interlacing a
    // result image may have, with the chunks other writers add; and pictures both refuse.
    void picturesDecodeAsQtsReaderDecodesThem_data()
    {
        QTest::addColumn<QByteArray>("png");
        QRandomGenerator random(7);
        // Makes a picture with random codes that fit the bit depth, 16 different ones for 4 bits.
        // The generator is shared by reference and has a fixed seed, so the pictures depend on the
        // order of the calls: a row added in the middle changes those after it.
        const auto layout = [&random](int width, int height, int bitDepth, int colourType, int codeLimit = 0) {
            fixtures::PngLayout l;
            l.width = width;
            l.height = height;
            l.bitDepth = bitDepth;
            l.colourType = colourType;
            const int limit = codeLimit > 0 ? codeLimit : 1 << bitDepth;
            for (int i = 0; i < width * height; ++i)
                l.codes.append(quint8(random.bounded(limit)));
            if (colourType == 3) {
                QByteArray table;
                for (int i = 0; i < qMin(256, 1 << bitDepth); ++i)
                    table.append(char(i)).append(char(255 - i)).append(char(i * 7));
                // The palette goes in first, so that a transparency chunk added later by `with`
                // comes after it, as PNG demands.
                l.before.append(fixtures::chunk("PLTE", table));
            }
            return l;
        };
        const auto encoded = [](const fixtures::PngLayout &l) { return fixtures::encodedPng(l); };
        const auto with = [](fixtures::PngLayout l, const char *type, const QByteArray &data) {
            l.before.append(fixtures::chunk(type, data));
            return fixtures::encodedPng(l);
        };
        const auto interlaced = [](fixtures::PngLayout l) {
            l.interlaced = true;
            return l;
        };

        QTest::newRow("grey, 8 bits") << encoded(layout(13, 7, 8, 0));
        QTest::newRow("grey, 4 bits") << encoded(layout(13, 7, 4, 0));
        // Five pixels of 2 bits are 10 bits, so a row takes two bytes with six bits to spare. The
        // unused bits must not turn into pixels.
        QTest::newRow("grey, 2 bits, odd width") << encoded(layout(5, 3, 2, 0));
        QTest::newRow("grey, 8 bits, a transparent level")
            << with(layout(13, 7, 8, 0), "tRNS", QByteArray("\0\x05", 2));
        QTest::newRow("grey, 4 bits, a transparent level")
            << with(layout(13, 7, 4, 0), "tRNS", QByteArray("\0\x03", 2));
        QTest::newRow("palette, 8 bits") << encoded(layout(13, 7, 8, 3));
        QTest::newRow("palette, 4 bits") << encoded(layout(13, 7, 4, 3));
        QTest::newRow("palette, 2 bits, odd width") << encoded(layout(7, 3, 2, 3));
        QTest::newRow("palette, 8 bits, transparent entries")
            << with(layout(13, 7, 8, 3), "tRNS", QByteArray("\x00\x40\x80", 3));
        fixtures::PngLayout shortPalette = layout(13, 7, 8, 3);
        // Replaces the full palette by one of 7 entries, 21 bytes, while the codes still run up to
        // 255.
        shortPalette.before = {fixtures::chunk("PLTE", QByteArray(7 * 3, '\x33'))};
        QTest::newRow("palette of 7 entries, codes beyond it") << encoded(shortPalette);
        QTest::newRow("interlaced grey, 8 bits") << encoded(interlaced(layout(21, 17, 8, 0)));
        QTest::newRow("interlaced palette, 4 bits") << encoded(interlaced(layout(13, 11, 4, 3)));
        QTest::newRow("interlaced grey, 2 bits, odd width") << encoded(interlaced(layout(9, 10, 2, 0)));
        // Interlacing spreads a picture over seven passes, and small pictures leave some empty.
        // The second pass starts at column 4 and the third at row 4, so 4 x 4 has neither, 5 x 5
        // has all seven, and 1 x 1 has only the first.
        for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(1, 9), QSize(9, 1), QSize(4, 4), QSize(5, 5)})
            QTest::addRow("interlaced, %d x %d", size.width(), size.height())
                << encoded(interlaced(layout(size.width(), size.height(), 8, 0)));
        fixtures::PngLayout pieces = layout(31, 9, 8, 3);
        // The compressed data is split over nine chunks, so the decoder has to carry on across
        // their borders.
        pieces.dataChunks = 9;
        QTest::newRow("data in nine chunks") << encoded(pieces);
        const fixtures::PngLayout grey = layout(13, 7, 8, 0);
        const fixtures::PngLayout palette = layout(13, 7, 8, 3);
        for (const auto &[name, l] : {std::pair{"grey", grey}, std::pair{"palette", palette}}) {
            QTest::addRow("%s, resolution in metres", name)
                << with(l, "pHYs", BigEndian().u32(5000).u32(6000).raw("\x01").bytes);
            QTest::addRow("%s, resolution without a unit", name)
                << with(l, "pHYs", BigEndian().u32(5000).u32(6000).raw(QByteArray(1, '\0')).bytes);
            QTest::addRow("%s, offset in pixels", name)
                << with(l, "oFFs", BigEndian().i32(3).i32(-4).raw(QByteArray(1, '\0')).bytes);
            QTest::addRow("%s, offset in micrometres", name)
                << with(l, "oFFs", BigEndian().i32(3).i32(4).raw("\x01").bytes);
            QTest::addRow("%s, gamma", name) << with(l, "gAMA", BigEndian().u32(45455).bytes);
            // Built as an array of one zero byte, since a literal "\0" would give an empty one.
            QTest::addRow("%s, sRGB", name) << with(l, "sRGB", QByteArray(1, '\0'));
            fixtures::PngLayout chromaticities = l;
            chromaticities.before.append(fixtures::chunk("gAMA", BigEndian().u32(45455).bytes));
            BigEndian points; // white, red, green and blue
            // Eight numbers, an x and a y for each point, in units of 1/100000: 31270 is 0.3127.
            for (quint32 v : {31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000})
                points.u32(v);
            QTest::addRow("%s, gamma and chromaticities", name) << with(chromaticities, "cHRM", points.bytes);
            const QByteArray profile = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
            // The profile's name ends in a zero byte, and a second one names the compression
            // method. The given length, 7 + 2 = 9, keeps both.
            QTest::addRow("%s, colour profile", name)
                << with(l, "iCCP", QByteArray("profile\0\0", 9) + fixtures::zlibCompress(profile));
            fixtures::PngLayout texts = l;
            texts.before.append(fixtures::chunk("tEXt", QByteArray("Title\0disc", 10)));
            texts.after.append(fixtures::chunk("zTXt", QByteArray("Comment\0\0", 9) + fixtures::zlibCompress("later")));
            // Five zero bytes follow the keyword: its end, the compression flag, the method, and
            // the ends of an empty language tag and an empty translated keyword. With "Author" and
            // "lab" this makes 14.
            texts.after.append(fixtures::chunk("iTXt", QByteArray("Author\0\0\0\0\0lab", 14)));
            QTest::addRow("%s, texts before and after the data", name) << encoded(texts);
            fixtures::PngLayout unknown = l;
            // The small first letter of the type marks the chunk as one a reader may skip when it
            // does not know it.
            unknown.after.append(fixtures::chunk("teSt", "anything"));
            QTest::addRow("%s, an unknown chunk", name) << encoded(unknown);
        }
        // A width of 97 is no multiple of 4, so each line in memory is padded to 100 bytes, and
        // reading the lines as one run would shift them.
        QImage written(97, 61, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < 256; ++i)
            table.append(qRgb(i, 255 - i, (i * 5) & 0xFF));
        written.setColorTable(table);
        for (int y = 0; y < written.height(); ++y)
            for (int x = 0; x < written.width(); ++x)
                written.setPixel(x, y, (x * y + random.bounded(3)) & 0xFF);
        QTest::newRow("palette picture written by Qt") << pngBytes(written);
        table.clear();
        for (int i = 0; i < 256; ++i)
            table.append(qRgb(i, i, i));
        // The codes stay as they are and only the table changes, so the same picture is now
        // written as grey levels.
        written.setColorTable(table);
        QTest::newRow("grey picture written by Qt") << pngBytes(written);

        // Refused by both.
        fixtures::PngLayout few = layout(13, 7, 8, 0);
        QTest::newRow("data ends before the last row")
            << fixtures::pngAround(few, fixtures::zlibCompress(fixtures::packedRows(few, 0, 1, 0, 1).chopped(14)));
        QByteArray badCrc = encoded(layout(13, 7, 8, 0));
        const qsizetype idat = badCrc.indexOf("IDAT");
        // Changes the third byte of the picture data and leaves the chunk's checksum as it was.
        badCrc[idat + 6] = char(badCrc[idat + 6] ^ 0x10);
        QTest::newRow("data fails its checksum") << badCrc;
    }
    void picturesDecodeAsQtsReaderDecodesThem()
    {
        QFETCH(QByteArray, png);
        // The reference: Qt's reader, followed by the same conversion that gives a result image
        // its codes and table. A picture Qt cannot read gives a null image here.
        const QImage qt = mf::toIndexed8(QImage::fromData(png, "PNG"));
        MeasurementRecord record;
        QString error;
        const bool loaded = mf::readStream(pdtOf(png), ".pdt", &record, &error);
        // Both must agree on refusing too. Once both have refused, there is nothing left to
        // compare.
        QCOMPARE(loaded, !qt.isNull());
        if (!loaded)
            return;
        const QImage &ours = record.images[0];
        QCOMPARE(ours.format(), qt.format());
        QCOMPARE(ours.size(), qt.size());
        QCOMPARE(ours.colorTable(), qt.colorTable());
        QCOMPARE(ours, qt);
        QCOMPARE(ours.dotsPerMeterX(), qt.dotsPerMeterX());
        QCOMPARE(ours.dotsPerMeterY(), qt.dotsPerMeterY());
        QCOMPARE(ours.offset(), qt.offset());
        QCOMPARE(ours.colorSpace(), qt.colorSpace());
        QCOMPARE(ours.devicePixelRatio(), qt.devicePixelRatio());
        QVERIFY(ours.textKeys().isEmpty());
        // With texts, Qt's image would write them into its file and ours would not, so the bytes
        // are compared only for pictures without any.
        if (qt.textKeys().isEmpty())
            QCOMPARE(pngBytes(ours), pngBytes(qt));
    }

    // A picture's rows decode without the data that follows them in its file: it is neither inflated nor needed.
    // Each of these six 64 x 48 pictures of zeros goes on for 4 GB of compressed zeros, in 4 MB, and its stream
    // never ends; inflating that took seconds, and the missing end then refused the picture.
    void rowsDecodeWithoutTheDataBeyondThem()
    {
        constexpr int width = 64;
        constexpr int height = 48;
        fixtures::PngLayout l;
        l.width = width;
        l.height = height;
        // The rows need (64 + 1) * 48 = 3120 bytes, as each row has a filter byte in front.
        // `qint64` is needed for the rest, since 4 << 30 does not fit an int.
        const QByteArray data = fixtures::zerosBeyondTheRows((width + 1) * height, qint64(4) << 30, false);
        QVERIFY(data.size() < 5 * 1024 * 1024);
        MeasurementRecord record;
        QString error;
        QVERIFY2(mf::readStream(pdtOf(fixtures::pngAround(l, data)), ".pdt", &record, &error), qPrintable(error));
        for (const QImage &image : record.images) {
            QCOMPARE(image.size(), QSize(width, height));
            QCOMPARE(image.format(), QImage::Format_Indexed8);
            for (int y = 0; y < height; ++y)
                QVERIFY(std::all_of(image.constScanLine(y), image.constScanLine(y) + width,
                                    [](uchar c) { return c == 0; }));
        }
    }

    // A file whose stream declares more than its pictures can need is refused before the rest is inflated: here
    // six 64 x 48 pictures, each with 256 MB of compressed zeros after its rows, in a file of a few kilobytes.
    // The same goes for a file that declares a stream shorter than it holds: its inflating stops at the declared
    // size.
    void fileLongerThanItsPicturesNeedIsRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        fixtures::PngLayout l;
        l.width = 64;
        l.height = 48;
        // The same 3120 bytes of rows, here followed by 256 MB of zeros.
        const QByteArray png = fixtures::pngAround(l, fixtures::zerosBeyondTheRows(65 * 48, qint64(256) << 20));
        const QByteArray file = fixtures::qCompressLayout(
            MeasurementStream().pictures(QList<QByteArray>(6, png)).region().tail().f64(0.5).f64(632.8).bytes);
        // The file stays this small because it is compressed twice: the zeros within each PNG, and
        // then the repetitive PNG data again in the block.
        QVERIFY(file.size() < 100 * 1024);
        QTest::newRow("pictures with data far beyond their rows")
            << file << "The file holds more data than its result images and settings can need.";
        QByteArray understated = file;
        // Declares the size of an ordinary measurement, which passes the check on the declared
        // size. The excess is noticed only while inflating, so the error is a different one.
        qToBigEndian(quint32(fullKvx().size()), understated.data());
        QTest::newRow("a stream longer than declared") << understated << "The file does not uncompress.";
    }
    void fileLongerThanItsPicturesNeedIsRefused()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath("long.kvx");
        QVERIFY(fixtures::writeFile(path, file));
        MeasurementRecord record;
        QString error;
        QVERIFY(!mf::load(path, &record, &error));
        QTEST(error, "reason");
        QVERIFY(record.images[0].isNull());
    }

    // The file's block uncompresses as qUncompress uncompresses it, and a stream of another size than the block
    // declares is refused as before.
    void blockUncompressesAsQUncompress_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("suffix");
        const QByteArray block = fixtures::qCompressLayout(fullKvx());
        // Copies the block and rewrites just the four bytes of declared size at its front; the
        // compressed data stays good.
        const auto declaring = [&block](qint64 size) {
            QByteArray lying = block;
            qToBigEndian(quint32(size), lying.data());
            return lying;
        };
        const qint64 size = fullKvx().size();
        QTest::newRow("whole") << block << ".kvx";
        QTest::newRow("declared one byte short") << declaring(size - 1) << ".kvx";
        QTest::newRow("declared one byte long") << declaring(size + 1) << ".kvx";
        QTest::newRow("declared a tenth") << declaring(size / 10) << ".kvx";
        QTest::newRow("bytes after the zlib stream") << block + "trailing"
                                                     << ".kvx";
        QByteArray checksum = block;
        // The block's last byte belongs to the checksum that closes a zlib stream, so the data
        // before it is intact and only the final check fails.
        checksum[checksum.size() - 1] = char(checksum.back() ^ 1);
        QTest::newRow("checksum wrong") << checksum << ".kvx";
        QTest::newRow("cut before the checksum") << block.chopped(4) << ".kvx";
        QByteArray corrupt = block;
        corrupt[block.size() / 2] = char(corrupt[block.size() / 2] ^ 0x40);
        QTest::newRow("corrupt in the middle") << corrupt << ".kvx";
        // The stream ends after its tail, without an angle, which is allowed.
        QTest::newRow("region file") << fixtures::qCompressLayout(MeasurementStream().region().tail().bytes) << ".roi";
        QTest::newRow("images file") << fixtures::qCompressLayout(pdtOf(fixtures::png(W, H, codes(0), true))) << ".pdt";
        // Uncompresses without trouble to the size declared, so the error must come from reading
        // the stream and not from the block.
        QTest::newRow("no measurement stream") << fixtures::qCompressLayout(QByteArray(5000, 'x')) << ".kvx";
        QTest::newRow("a damaged field after the magic")
            << fixtures::qCompressLayout(fullKvx().replace(24, 4, "\0\0\0\7")) << ".kvx";
    }
    void blockUncompressesAsQUncompress()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        const QString path = dir.filePath("block" + suffix);
        QVERIFY(fixtures::writeFile(path, file));
        const QByteArray stream = qUncompress(file);
        MeasurementRecord expected;
        QString expectedError;
        // `qUncompress` gives an empty array for a bad block, and its result can differ from the
        // declared size when only that number is wrong. Comparing the sizes covers both.
        const bool whole = stream.size() == qint64(qFromBigEndian<quint32>(file.constData()));
        // The stream is read only if it is whole. Otherwise `expectedError` stays empty, and the
        // general text about uncompressing is expected in its place.
        const bool expectedLoaded = whole && mf::readStream(stream, suffix, &expected, &expectedError);
        MeasurementRecord record;
        QString error;
        QCOMPARE(mf::load(path, &record, &error), expectedLoaded);
        if (expectedLoaded)
            QCOMPARE(mf::writeStream(record, ResultFileAll), mf::writeStream(expected, ResultFileAll));
        else
            QCOMPARE(error, whole ? expectedError : QStringLiteral("The file does not uncompress."));
    }
};

// QImage works without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(MeasurementFileTest)
#include "tst_measurementfile.moc"
