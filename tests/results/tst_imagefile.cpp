// The picture writer of the exports: what it writes decodes back to the picture in the asked format, and a
// picture it cannot write is refused with a reason, the file as it was.

#include "results/imagefile.h"
#include "tests/support/files.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using fixtures::readFile;

namespace
{

// An indexed picture whose colour table is no grey ramp, with every index used.
QImage indexedPicture()
{
    // Scan lines of a QImage are aligned to 4 bytes, so a 37-pixel row takes 40 bytes; a writer
    // that took the rows as contiguous would shift the picture.
    QImage image(37, 21, QImage::Format_Indexed8);
    QList<QRgb> colours(256);
    // Red rises while green falls, so no two entries are equal: entry 100 is (100, 155, 188), as
    // 700 % 256 is 188.
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(i, 255 - i, (i * 7) % 256);
    image.setColorTable(colours);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.scanLine(y)[x] = uchar((x * 13 + y * 29) % 256);
    return image;
}

} // namespace

class ImageFileTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the test functions, hence a file name of its own in each; the folder goes with the
    // test object.
    QTemporaryDir dir;

private slots:
    void pngKeepsTheIndexesAndTheColourTable()
    {
        const QImage picture = indexedPicture();
        const QString path = dir.filePath("indexed.png");
        QString error;
        QVERIFY2(imagefile::writeImage(picture, path, "png", &error), qPrintable(error));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage back = reader.read();
        // QCOMPARE leaves the function at its first mismatch, so a failure here tells a converted
        // picture from a changed table or changed pixels.
        QCOMPARE(back.format(), QImage::Format_Indexed8);
        QCOMPARE(back.colorTable(), picture.colorTable());
        QCOMPARE(back, picture);
    }

    void jpegHasThePictureSize()
    {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(qRgb(200, 40, 40));
        const QString path = dir.filePath("shown.jpg");
        QString error;
        // The format is asked for in capitals, while the reader below names it in lower case.
        QVERIFY2(imagefile::writeImage(picture, path, "JPEG", &error), qPrintable(error));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage back = reader.read();
        QCOMPARE(back.size(), picture.size());
        // JPEG is lossy, so the red at the centre need only lie between 191 and 209.
        QVERIFY(qAbs(qRed(back.pixel(32, 24)) - 200) < 10);
    }

    void refusedPictureKeepsTheEarlierFile_data()
    {
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("reason");
        // PNG is a format the writer knows, so only the null picture can cause this refusal.
        QTest::newRow("no picture") << false << QByteArray("png") << "There is no picture to write.";
        QTest::newRow("no writer for the format")
            << true << QByteArray("xyz")
            << "This installation cannot write XYZ pictures: Qt's XYZ image plugin is "
               "missing.";
    }
    void refusedPictureKeepsTheEarlierFile()
    {
        QFETCH(bool, withPicture);
        QFETCH(QByteArray, format);
        const QString path = dir.filePath("earlier.png");
        const QByteArray earlier = "the operator's earlier picture";
        {
            // The scope closes the file, so the buffered bytes are on disk before the writer is
            // called on the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        QString error;
        // The path ends in .png in both rows, so "xyz" is refused for the format argument, not for
        // the suffix.
        QVERIFY(!imagefile::writeImage(withPicture ? indexedPicture() : QImage(), path, format.constData(), &error));
        QTEST(error, "reason");
        QCOMPARE(readFile(path), earlier);
    }

    // An export's pictures encoded together: each gets, in its own place, the bytes it writes alone, and one that
    // cannot be encoded its reason without holding up the others; a picture without a format is left alone.
    void picturesEncodedTogetherAreEachAsWrittenAlone()
    {
        QImage shown(64, 48, QImage::Format_RGB32);
        shown.fill(qRgb(200, 40, 40));
        QImage large(960, 768, QImage::Format_Indexed8);
        large.setColorTable(indexedPicture().colorTable());
        // The cast keeps the low 8 bits: at (959, 767) the sum is 320 + 109 = 429, stored as 173.
        for (int y = 0; y < large.height(); ++y)
            for (int x = 0; x < large.width(); ++x)
                large.scanLine(y)[x] = uchar((x ^ y) + y / 7);
        std::vector<imagefile::Picture> pictures{
            {indexedPicture(), "png"}, {shown, "jpeg"}, {QImage(), "png"}, {large, "png"}, {large, "xyz"}, {large, ""}};
        // encode() fills in the entries in place, so the expected results are made from a copy
        // taken before it.
        const std::vector<imagefile::Picture> given = pictures;
        imagefile::encode(pictures);
        for (size_t i = 0; i < given.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("alone%1").arg(i));
            QString alone;
            // An empty format stops before writeImage(), so that entry must stay unencoded, with
            // no error and no bytes.
            const bool written = !given[i].format.isEmpty() &&
                                 imagefile::writeImage(given[i].image, path, given[i].format.constData(), &alone);
            QCOMPARE(pictures[i].encoded, written);
            QCOMPARE(pictures[i].error, alone);
            QCOMPARE(pictures[i].bytes, written ? readFile(path) : QByteArray());
        }
    }

    void unwritablePathGivesTheSystemsReason()
    {
        // Neither folder exists, and the writer must not create them. The reason's wording depends
        // on the platform, so it is only checked not to be empty.
        const QString path = dir.filePath("missing/folder/a.png");
        QString error;
        QVERIFY(!imagefile::writeImage(indexedPicture(), path, "png", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(ImageFileTest)

#include "tst_imagefile.moc"
