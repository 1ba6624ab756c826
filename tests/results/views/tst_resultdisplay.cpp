// The result view's arithmetic (zoom, pan, clamps, logical coordinates), its rendering of the visible part
// against the pixel each zoomed pixel's middle lies in, and what its paint event draws.

#include "app/settings.h"
#include "results/views/resultdisplay.h"
#include "tests/support/settingsfolder.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <cmath>

using namespace resultview;

namespace
{

// An indexed image whose pixels differ from their neighbours, so a shifted mapping shows.
QImage patternImage(int w, int h)
{
    // Each pixel is one byte that indexes a table of 256 colours. The index is 31x + 17y + (x xor
    // y), kept to its low 8 bits: pixel (0,0) holds 0, (1,0) holds 32 and (0,1) holds 18, so a
    // mapping that is off by one column gives other bytes than one that is off by one row.
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorCount(256);
    // Red equals the index, so no two entries share a colour. Two pictures that differ in an index
    // therefore still differ after conversion to 32 bits, which thirtyTwoBitImagesRenderToo relies
    // on.
    for (int i = 0; i < 256; ++i)
        image.setColor(i, qRgb(i, 255 - i, (i * 7) & 0xff));
    for (int y = 0; y < h; ++y) {
        // Rows are fetched one by one because QImage pads each to a multiple of four bytes; the
        // pixel data is not one run of w * h bytes when w is no multiple of four.
        uchar *line = image.scanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = uchar((x * 31 + y * 17 + (x ^ y)) & 0xff);
    }
    return image;
}

// The part of `source` scaled to `zoomed` from `offset` and of size `shown` as a nearest-neighbour scaling takes it:
// each zoomed pixel the source pixel its middle lies in (index 0 outside the zoomed image).
QImage scaledByMiddles(const QImage &source, QSize zoomed, QPoint offset, QSize shown)
{
    // The expected picture is worked out pixel by pixel in floating point, independently of
    // renderVisible, so that the two can be checked against each other. It carries the source's
    // colour table, since equality of indexed images is about colours as well as size.
    QImage expected(shown, QImage::Format_Indexed8);
    expected.setColorTable(source.colorTable());
    // Adding 0.5 takes the middle of the zoomed pixel instead of its left edge. With 960 source
    // columns scaled to 610, z = 0 gives 0.79 and so column 0, and z = 1 gives 2.36 and so column
    // 2; column 1 is skipped. The -1 marks a position outside the zoomed image, tested before the
    // division so that the floor cannot fold it onto a real pixel.
    const auto sourceAt = [](int z, int sourceLength, int zoomedLength) {
        return z < 0 || z >= zoomedLength ? -1 : int(std::floor((z + 0.5) * sourceLength / zoomedLength));
    };
    for (int r = 0; r < shown.height(); ++r) {
        for (int c = 0; c < shown.width(); ++c) {
            const int x = sourceAt(offset.x() + c, source.width(), zoomed.width());
            const int y = sourceAt(offset.y() + r, source.height(), zoomed.height());
            // On an indexed image setPixel takes a table index, not a colour, so the 0 written for
            // an outside position is the same index that renderVisible has to leave there.
            expected.setPixel(c, r, x < 0 || y < 0 ? 0 : source.pixelIndex(x, y));
        }
    }
    return expected;
}

QImage uniformImage(int w, int h, uchar index)
{
    // The table is a grey ramp in which entry i has brightness i. What the view finally paints
    // also depends on the palette chosen with SetPalette, so these colours need not be the ones on
    // screen.
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        image.setColor(i, qRgb(i, i, i));
    image.fill(index);
    return image;
}

// A view of the given widget width showing a uniform image of index 0 through palette 100 (black at 0): the
// overlays drawn on it stand out.
struct BlackView {
    // The display width is set equal to the widget width before the image arrives, so the picture
    // starts fitted and one logical unit is widgetWidth / 960 pixels. The height of 100 is
    // provisional: SetImage gives the widget the height that suits the picture, 384 for a width of
    // 480 with the default image. Tests that need a zoom change the display width afterwards.
    explicit BlackView(int widgetWidth, int imageWidth = 960, int imageHeight = 768)
    {
        view.resize(widgetWidth, 100);
        view.SetDisplayWidth(widgetWidth);
        view.SetPalette(100);
        view.SetImage(uniformImage(imageWidth, imageHeight, 0));
    }
    // The conversion to RGB32 gives each pixel full alpha, so a value from pixel() can be compared
    // directly with one from qRgb().
    QImage grab() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    ResultDisplay view;
};

// A view that keeps what its paint events were asked to repaint.
class RegionSpyView : public ResultDisplay
{
public:
    // The union of the regions of all paint events since it was last emptied. A test has to reset
    // it after the first full paint, or that paint hides what a later change repainted.
    QRegion painted;

protected:
    // The region is recorded before the base class draws, and the event is passed on unchanged, so
    // the view behaves as it would without the spy.
    void paintEvent(QPaintEvent *event) override
    {
        painted += event->region();
        ResultDisplay::paintEvent(event);
    }
};

// Looks along the single row y and counts its pixels of exactly this colour; the comparison adds 0
// or 1. A thin vertical line gives 1, while a horizontal line lying on that row gives nearly the
// whole width.
int countColumnsWith(const QImage &image, int y, QRgb color)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixel(x, y) == color;
    return n;
}

} // namespace

// QtTest calls the private slots in the order they are declared, with initTestCase once before the
// rest. Most tests build their own view, so they share little beyond the settings, which
// gridStepFollowsFieldOfViewAndUnit changes and puts back.
class TestResultDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both calls have to come before anything reads or writes a setting. The default format
        // applies to QSettings objects that are created without naming one, and the temporary
        // folder is passed on so that SetInch in the grid test has somewhere of its own to write.
        fixtures::SettingsFolder::redirect(settingsDir.path());
        QSettings::setDefaultFormat(QSettings::IniFormat);
    }

    // A slot whose name ends in _data fills a table, and QtTest runs the slot of the same name
    // without the suffix once for each row. The two names must stay in step, and a column name
    // must match the QFETCH variable that reads it.
    void visiblePartIsThePixelUnderEachMiddle_data();
    void visiblePartIsThePixelUnderEachMiddle();
    void visiblePartOutsideTheImageIsIndexZero();
    void imagePixelsAndLogicalUnitsRoundTrip_data();
    void imagePixelsAndLogicalUnitsRoundTrip();
    void thirtyTwoBitImagesRenderToo();

    void zoomStepLimitsAndFits_data();
    void zoomStepLimitsAndFits();
    void panClampsFarEdgeThenZero_data();
    void panClampsFarEdgeThenZero();
    void panAfterZoomKeepsThePoint();
    void logicalToWidgetTruncates();
    void coordinatesFarOutsideSaturate_data();
    void coordinatesFarOutsideSaturate();
    void logicalCoordinates_data();
    void logicalCoordinates();
    void polDirAngleOfDrag_data();
    void polDirAngleOfDrag();
    void cornerSquares_data();
    void cornerSquares();

    void constructionAndDestructionAreTraced();
    void setImageFitsTheWidgetAndStaysIndexed();
    void shownPartIsAtMostTwoWidgetWidthsHigh_data();
    void shownPartIsAtMostTwoWidgetWidthsHigh();
    void stripOfOnePixelIsShownFromItsTopAndPannedToItsEnd();
    void setImageWithNullImageClearsTheView();
    void viewWithoutPictureIsPlainGrey_data();
    void viewWithoutPictureIsPlainGrey();
    void setImageKeepsZoomAndPan();
    void setViewShowsThatZoomAndPanOnce();
    void setViewAfterTheViewsOwnZoomStepShowsTheNewWidth();
    void zoomAtTheLimitPassesFactorOne();
    void zoomReportsTheShownCentre_data();
    void zoomReportsTheShownCentre();
    void rescaleMovesAndClampsThePan();
    void panMovesThePictureWithTheMouse();
    void clearImageFillsIndexZero();

    void pointerCrossIsDrawnAtItsWidgetPosition();
    void gridStepFollowsFieldOfViewAndUnit_data();
    void gridStepFollowsFieldOfViewAndUnit();
    void polDirLineRunsThroughTheCentre();
    void measurementViewDrawsTheCentreLine();
    void rectangleIsDrawnAndEmptyOneIsNot();
    void marksAtTheIntLimitsAreDrawnWhereTheyLie();
    void changesRepaintOnlyWhatTheyTouch_data();
    void changesRepaintOnlyWhatTheyTouch();

private:
    // The folder is deleted with its contents when this object is destroyed, so as a member it
    // lasts for the whole run; a local variable in initTestCase would be gone before the first
    // test.
    QTemporaryDir settingsDir;
};

void TestResultDisplay::visiblePartIsThePixelUnderEachMiddle_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("zoomed");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QSize>("shown");

    // Heights follow the aspect ratio: 610 * 768 / 960 is 488. Here the shown part is the whole
    // zoomed image, so the offset is zero.
    QTest::newRow("960x768 fitted into 610") << QSize(960, 768) << QSize(610, 488) << QPoint(0, 0) << QSize(610, 488);
    // 6099 is one short of ten times the widget width of 610. The offset is the zoomed size less
    // the shown size, 6099 - 610 = 5489 and 4879 - 488 = 4391, so the last shown pixel is the last
    // zoomed one, where a rounding error would step outside the source.
    QTest::newRow("960x768 at the largest zoom, far corner")
        << QSize(960, 768) << QSize(6099, 4879) << QPoint(5489, 4391) << QSize(610, 488);
    QTest::newRow("960x768 at the largest zoom, middle")
        << QSize(960, 768) << QSize(6099, 4879) << QPoint(2711, 1733) << QSize(610, 488);
    QTest::newRow("600x480 into a small view zoomed")
        << QSize(600, 480) << QSize(2139, 1711) << QPoint(977, 13) << QSize(214, 171);
    // 1013 / 288 is about 3.52, so source pixels take turns at being three and four zoomed pixels
    // wide, and a step that is added up with rounding would drift.
    QTest::newRow("288x230 odd zoom") << QSize(288, 230) << QSize(1013, 809) << QPoint(401, 333) << QSize(214, 171);
    QTest::newRow("same size") << QSize(214, 171) << QSize(214, 171) << QPoint(0, 0) << QSize(214, 171);
    // Each shown pixel stands for 4.8 source pixels. The middle of pixel 0 lies at 2.4 and that of
    // pixel 1 at 7.2, so columns 2 and 7 are taken and the ones between are dropped.
    QTest::newRow("shrinking") << QSize(960, 768) << QSize(200, 160) << QPoint(0, 0) << QSize(200, 160);
    // Four zoomed pixels make one source pixel, and the offset starts inside a block: zoomed
    // column 123 has its middle at 30.875, source column 30, and column 124 already belongs to
    // column 31. The first block is thus cut to a single column.
    QTest::newRow("exact multiple") << QSize(100, 80) << QSize(400, 320) << QPoint(123, 77) << QSize(150, 120);
    QTest::newRow("96x72 at 26 screen pixels a pixel")
        << QSize(96, 72) << QSize(2496, 1872) << QPoint(1200, 301) << QSize(250, 188);
    QTest::newRow("portrait view") << QSize(768, 960) << QSize(4559, 5699) << QPoint(1001, 3003) << QSize(456, 570);
}

void TestResultDisplay::visiblePartIsThePixelUnderEachMiddle()
{
    QFETCH(QSize, source);
    QFETCH(QSize, zoomed);
    QFETCH(QPoint, offset);
    QFETCH(QSize, shown);

    const QImage image = patternImage(source.width(), source.height());
    const QImage expected = scaledByMiddles(image, zoomed, offset, shown);
    const QImage rendered = renderVisible(image, zoomed, offset, shown);

    // The format is checked first because the byte comparison below counts on one byte a pixel.
    QCOMPARE(rendered.format(), QImage::Format_Indexed8);
    QCOMPARE(rendered.colorTable(), image.colorTable());
    QCOMPARE(rendered.size(), expected.size());
    // Only the first shown.width() bytes of a row are compared. A row 610 pixels wide takes 612
    // bytes, and the content of the two padding bytes is not defined.
    for (int y = 0; y < shown.height(); ++y)
        QVERIFY2(std::memcmp(rendered.constScanLine(y), expected.constScanLine(y), size_t(shown.width())) == 0,
                 qPrintable(QStringLiteral("row %1 differs").arg(y)));
}

void TestResultDisplay::imagePixelsAndLogicalUnitsRoundTrip_data()
{
    // The widths cover whole and uneven ratios: 96 gives ten units to a pixel, 181 gives about
    // 5.3, so spans differ in length, and 1920 gives two pixels to a unit, so every second pixel
    // has no unit of its own.
    QTest::addColumn<int>("imageWidth");
    QTest::newRow("960, a unit a pixel") << 960;
    QTest::newRow("640, a pixel and a half a unit") << 640;
    QTest::newRow("96") << 96;
    QTest::newRow("181") << 181;
    QTest::newRow("1920, pixels narrower than a unit") << 1920;
}

// Every logical unit lies in the span of its pixel, and each pixel's span gives back that pixel (a pixel narrower
// than a unit has none, and its span starts at the next unit's).
void TestResultDisplay::imagePixelsAndLogicalUnitsRoundTrip()
{
    QFETCH(int, imageWidth);
    // Goes from unit to pixel and back. At width 640, units 0 and 1 both fall on pixel 0 (0 and
    // 0.67) and unit 2 on pixel 1 (1.33), so the span of pixel 0 must hold 0 and 1. The product is
    // formed in 64 bits and the quotient cut to a whole number.
    for (int unit = 0; unit < logicalWidth; ++unit) {
        const int pixel = imagePixel(unit, imageWidth);
        QCOMPARE(pixel, int(qint64(unit) * imageWidth / logicalWidth));
        const LogicalSpan span = logicalSpanOfPixel(pixel, imageWidth);
        QVERIFY2(span.first <= unit && unit <= span.last, qPrintable(QString::number(unit)));
    }
    // Goes from pixel to units and back. The unit after a span must belong to the next pixel, so
    // that the spans join without gap or overlap; for the last pixel this gives imageWidth, which
    // shows that imagePixel does not clamp to the image.
    for (int pixel = 0; pixel < imageWidth; ++pixel) {
        const LogicalSpan span = logicalSpanOfPixel(pixel, imageWidth);
        if (imageWidth <= logicalWidth) {
            QVERIFY(span.first <= span.last);
            QCOMPARE(imagePixel(span.first, imageWidth), pixel);
            QCOMPARE(imagePixel(span.last, imageWidth), pixel);
            QCOMPARE(imagePixel(span.last + 1, imageWidth), pixel + 1);
        } else if (span.first > span.last) {
            QVERIFY(imagePixel(span.first, imageWidth) > pixel);
        }
        // nearest() pulls a unit into the span from either side. For an empty span both directions
        // give first, which is why the upper result is compared with the larger of the two ends.
        QCOMPARE(span.nearest(-5), span.first);
        QCOMPARE(span.nearest(INT_MAX), qMax(span.first, span.last));
    }
    // The division cuts towards zero: unit -1 gives -1 at width 960 and -2 at 1920, but 0 for the
    // narrower images. A negative unit is therefore not sure to give a negative pixel.
    QCOMPARE(imagePixel(-1, imageWidth), imageWidth >= logicalWidth ? -imageWidth / logicalWidth : 0);
    // At width 1920 the result would be twice INT_MAX and no longer fit an int, which is reported
    // as -1. At 960 it is INT_MAX itself, the largest that still fits.
    QCOMPARE(imagePixel(INT_MAX, imageWidth), imageWidth > logicalWidth ? -1 : int(qint64(INT_MAX) * imageWidth / 960));
    QCOMPARE(imagePixel(100, 0), -1);
}

void TestResultDisplay::visiblePartOutsideTheImageIsIndexZero()
{
    // The picture is shown at its own size from (90, 75), so of the 20 x 10 part only the first 10
    // columns and 5 rows lie on it. QImage::copy fills what lies outside its source with 0 and so
    // serves as the reference.
    const QImage image = uniformImage(100, 80, 7);
    const QImage rendered = renderVisible(image, QSize(100, 80), QPoint(90, 75), QSize(20, 10));
    const QImage expected = image.copy(QRect(90, 75, 20, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            QCOMPARE(rendered.pixelIndex(x, y), expected.pixelIndex(x, y));
    // (9, 4) is the last pixel still on the image, at source (99, 79); one step to the right or
    // one row further down must give index 0, not the 7 of the edge repeated.
    QCOMPARE(rendered.pixelIndex(9, 4), 7);
    QCOMPARE(rendered.pixelIndex(10, 4), 0);
    QCOMPARE(rendered.pixelIndex(5, 5), 0);
}

void TestResultDisplay::thirtyTwoBitImagesRenderToo()
{
    // Pictures that are not indexed (a camera frame, say) take the same pixel mapping.
    const QImage indexed = patternImage(96, 77);
    const QSize zoomed(500, 401);
    // Rendering and then converting must equal converting and then rendering, so the indexed path,
    // checked above against the plain calculation, vouches for the 32-bit one.
    const QImage expected =
        renderVisible(indexed, zoomed, QPoint(201, 99), QSize(80, 60)).convertToFormat(QImage::Format_RGB32);
    const QImage rgb = indexed.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(renderVisible(rgb, zoomed, QPoint(201, 99), QSize(80, 60)), expected);
}

void TestResultDisplay::zoomStepLimitsAndFits_data()
{
    QTest::addColumn<int>("displayWidth");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<double>("expectedFactor");

    // The new width is cut to a whole number, not rounded: 214 / 0.95 is 225.26 and gives 225, and
    // 2032 / 0.95 is 2138.95 and gives 2138.
    QTest::newRow("zoom in") << 214 << 1.0 / 0.95 << 225 << 1.0 / 0.95;
    QTest::newRow("zoom out") << 300 << 0.95 << 285 << 0.95;
    // 220 * 0.95 is 209, below the widget width of 214, so the width stops at 214. The factor is
    // still reported as 0.95, although the real change was smaller.
    QTest::newRow("zoom out never below the widget") << 220 << 0.95 << 214 << 0.95;
    QTest::newRow("just below ten widths") << 2032 << 1.0 / 0.95 << 2138 << 1.0 / 0.95;
    // The limit is ten widget widths, 2140. 2100 / 0.95 would be 2210, so the step is refused as a
    // whole: the width stays at 2100 instead of going up to 2140, and factor 1 tells the receiver
    // not to move its pan.
    QTest::newRow("at ten widths stops with factor 1") << 2100 << 1.0 / 0.95 << 2100 << 1.0;
    // A factor of zero or below is a request to fit. It is handed through unchanged, because
    // panAfterZoom recognises it too and answers with pan 0.
    QTest::newRow("fit") << 1500 << -1.0 << 214 << -1.0;
    QTest::newRow("fit with factor 0") << 1500 << 0.0 << 214 << 0.0;
}

void TestResultDisplay::zoomStepLimitsAndFits()
{
    QFETCH(int, displayWidth);
    QFETCH(double, factor);
    QFETCH(int, expectedWidth);
    QFETCH(double, expectedFactor);
    const ZoomStep step = zoomStep(displayWidth, 214, factor);
    QCOMPARE(step.displayWidth, expectedWidth);
    QCOMPARE(step.factor, expectedFactor);
}

void TestResultDisplay::panClampsFarEdgeThenZero_data()
{
    QTest::addColumn<double>("pan");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("zoomed");
    QTest::addColumn<double>("expected");

    // The largest useful pan is the zoomed length less the shown length, here 1000 - 214 = 786.
    QTest::newRow("inside") << 100.5 << 214 << 1000 << 100.5;
    QTest::newRow("negative") << -30.0 << 214 << 1000 << 0.0;
    QTest::newRow("beyond the far edge") << 900.0 << 214 << 1000 << 786.0;
    QTest::newRow("exactly at the far edge") << 786.0 << 214 << 1000 << 786.0;
    // The far edge is 200 - 214 = -14 here. Clamping to it first and to zero afterwards ends at 0;
    // in the other order the pan would end at -14 and the picture would start inside the view.
    QTest::newRow("zoomed narrower than shown") << 50.0 << 214 << 200 << 0.0;
    QTest::newRow("no number") << qQNaN() << 214 << 1000 << 0.0;
    QTest::newRow("infinite") << qInf() << 214 << 1000 << 786.0;
    QTest::newRow("minus infinite") << -qInf() << 214 << 1000 << 0.0;
}

void TestResultDisplay::panClampsFarEdgeThenZero()
{
    QFETCH(double, pan);
    QFETCH(int, shown);
    QFETCH(int, zoomed);
    QFETCH(double, expected);
    QCOMPARE(clampPan(pan, shown, zoomed), expected);
}

void TestResultDisplay::panAfterZoomKeepsThePoint()
{
    // The point, given in zoomed pixels before the step, has to stay where it is on screen. With
    // pan 10, point 100 is shown at 90; at factor 1.5 it moves to 150, so the pan must be 60. The
    // result is not clamped, as the -40 for factor 0.5 shows, so callers still have to pass it
    // through clampPan.
    QCOMPARE(panAfterZoom(10.0, 100, 1.5), 60.0);
    QCOMPARE(panAfterZoom(10.0, 100, 1.0), 10.0);
    QCOMPARE(panAfterZoom(10.0, 100, 0.5), -40.0);
    QCOMPARE(panAfterZoom(10.0, 100, 0.0), 0.0);
    QCOMPARE(panAfterZoom(10.0, 100, -1.0), 0.0);
}

void TestResultDisplay::logicalToWidgetTruncates()
{
    // The widget position is logical * displayWidth / 960 - pan: 480 * 1920 / 960 - 100 = 860. The
    // pan is subtracted before the fraction is cut off, as the fourth case shows with 58.04.
    QCOMPARE(logicalToWidget(480, 1920, 100.0), 860);
    QCOMPARE(logicalToWidget(480, 214, 0.0), 107);
    QCOMPARE(logicalToWidget(4, 214, 0.0), 0);    // 0.89
    QCOMPARE(logicalToWidget(100, 610, 5.5), 58); // 63.54 - 5.5
    QCOMPARE(logicalToWidget(-10, 960, 0.0), -10);
}

void TestResultDisplay::coordinatesFarOutsideSaturate_data()
{
    QTest::addColumn<int>("logical");
    QTest::addColumn<int>("displayWidth");
    QTest::addColumn<double>("pan");
    QTest::addColumn<int>("widget");

    const int limit = coordinateLimit;
    // 2147483647 * 6100 / 960 is about 13.6 thousand million, far more than an int holds, so the
    // value has to be limited before it is converted; converting an out-of-range double to int is
    // undefined in C++.
    QTest::newRow("largest int, largest zoom") << INT_MAX << 6100 << 0.0 << limit;
    QTest::newRow("smallest int, largest zoom") << INT_MIN << 6100 << 0.0 << -limit;
    // This product, about 1.27 thousand million, would fit an int and yet gives coordinateLimit.
    // The limit is thus well below INT_MAX, but it must stay at or above 6100 * 8192 = 49,971,200
    // for the strip rows below to hold.
    QTest::newRow("two billion, fitted") << 2000000000 << 610 << 0.0 << limit;
    QTest::newRow("minus two billion, fitted") << -2000000000 << 610 << 0.0 << -limit;
    QTest::newRow("pan far beyond") << 480 << 1920 << 1e300 << -limit;
    QTest::newRow("pan no number") << 480 << 1920 << qQNaN() << 0;
    // The far end of the tallest picture a file may hold, 960 x 8192 units, at the largest zoom: not saturated.
    QTest::newRow("foot of a one-pixel strip") << 960 * 8192 << 6100 << 0.0 << 6100 * 8192;
    QTest::newRow("and panned there") << 960 * 8192 << 6100 << 6100.0 * 8192 - 1220 << 1220;
}

void TestResultDisplay::coordinatesFarOutsideSaturate()
{
    QFETCH(int, logical);
    QFETCH(int, displayWidth);
    QFETCH(double, pan);
    QFETCH(int, widget);
    QCOMPARE(logicalToWidget(logical, displayWidth, pan), widget);
}

void TestResultDisplay::logicalCoordinates_data()
{
    QTest::addColumn<int>("displayWidth");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("pos");
    QTest::addColumn<int>("rounded");
    QTest::addColumn<int>("truncated");

    // The logical position is (pos + pan) * 960 / displayWidth, the reverse of logicalToWidget:
    // 107 * 960 / 214 = 480. The rounded and the truncated result part only where the fraction
    // reaches one half, as for 8.97, which gives 9 and 8.
    QTest::newRow("small view, centre") << 214 << 0.0 << 107.0 << 480 << 480;
    QTest::newRow("small view, rounding up") << 214 << 0.0 << 1.0 << 4 << 4; // 4.49
    QTest::newRow("small view, fraction") << 214 << 0.0 << 2.0 << 9 << 8;    // 8.97
    QTest::newRow("magnified view") << 610 << 0.0 << 305.0 << 480 << 480;
    QTest::newRow("half rounds away from zero") << 640 << 0.0 << 1.0 << 2 << 1; // 1.5
    QTest::newRow("negative half") << 640 << 0.0 << -1.0 << -2 << -1;           // -1.5
    QTest::newRow("zoomed and panned") << 1920 << 100.0 << 860.0 << 480 << 480;
    QTest::newRow("zoomed fraction") << 1920 << 100.5 << 860.0 << 480 << 480; // 480.25
    const int limit = coordinateLimit;
    QTest::newRow("pan far beyond") << 610 << 1e12 << 0.0 << limit << limit;
    QTest::newRow("pan far before") << 610 << -1e12 << 0.0 << -limit << -limit;
    QTest::newRow("pan no number") << 610 << qQNaN() << 0.0 << 0 << 0;
    // A display width of zero would mean dividing by zero; both functions answer 0 instead.
    QTest::newRow("no display width") << 0 << 100.0 << 5.0 << 0 << 0;
}

void TestResultDisplay::logicalCoordinates()
{
    QFETCH(int, displayWidth);
    QFETCH(double, pan);
    QFETCH(double, pos);
    QFETCH(int, rounded);
    QFETCH(int, truncated);
    QCOMPARE(widgetToLogicalRounded(pos, pan, displayWidth), rounded);
    QCOMPARE(widgetToLogicalTruncated(pos, pan, displayWidth), truncated);
}

void TestResultDisplay::polDirAngleOfDrag_data()
{
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<double>("angle");

    // The drag starts at (100, 200) and y grows downwards, so a smaller y is up. Angles are in
    // radians, run clockwise from the vertical and stay within 0 to pi.
    QTest::newRow("up") << QPoint(100, 100) << 0.0;
    QTest::newRow("right") << QPoint(200, 200) << M_PI / 2;
    QTest::newRow("left folds to the same direction") << QPoint(0, 200) << M_PI / 2;
    QTest::newRow("click") << QPoint(100, 200) << 0.0;
    QTest::newRow("up and right") << QPoint(200, 100) << M_PI / 4;
    QTest::newRow("down and right") << QPoint(200, 300) << 3 * M_PI / 4;
    // A drag straight down gives pi and not 0, though both name the same line. Code that compares
    // angles has to allow for the two values.
    QTest::newRow("down, the vertical again") << QPoint(100, 300) << M_PI;
}

void TestResultDisplay::polDirAngleOfDrag()
{
    QFETCH(QPoint, end);
    QFETCH(double, angle);
    // The namespace has to be written out: inside the class the plain name finds this test slot
    // first, which takes no arguments.
    QVERIFY(qAbs(resultview::polDirAngleOfDrag(QPoint(100, 200), end) - angle) < 1e-12);
}

void TestResultDisplay::cornerSquares_data()
{
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("corner");

    // Built from two points, both of which belong to the rectangle. The corner square at the
    // bottom right starts on the corner itself and is 30 pixels wide, so it reaches from 200 to
    // 229 across and from 150 to 179 down.
    const QRect rect(QPoint(100, 100), QPoint(200, 150));
    QTest::newRow("bottom-right") << rect << QPoint(210, 160) << int(BottomRight);
    QTest::newRow("bottom-right far end") << rect << QPoint(229, 179) << int(BottomRight);
    QTest::newRow("beyond bottom-right") << rect << QPoint(230, 179) << int(NoCorner);
    QTest::newRow("top-left") << rect << QPoint(70, 70) << int(TopLeft);
    QTest::newRow("bottom-left") << rect << QPoint(99, 150) << int(BottomLeft);
    QTest::newRow("top-right") << rect << QPoint(200, 99) << int(TopRight);
    QTest::newRow("beside an edge") << rect << QPoint(150, 160) << int(NoCorner);
    // An empty selection has its bottom-right point at (-1, -1), so the same 30-pixel square
    // covers -1 to 28. A press near the origin therefore counts as the bottom-right corner.
    const QRect empty(QPoint(0, 0), QPoint(-1, -1));
    QTest::newRow("empty selection at origin") << empty << QPoint(0, 0) << int(BottomRight);
    QTest::newRow("empty selection reaches 28") << empty << QPoint(28, 28) << int(BottomRight);
    QTest::newRow("empty selection ends at 29") << empty << QPoint(29, 5) << int(NoCorner);
    // Adding 29 to INT_MAX - 10 overflows an int, and so does the width of this rectangle. The hit
    // test has to get by without either sum in int; the row for the smallest int does the same for
    // the subtraction at the top left.
    const QRect huge(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX - 10, INT_MAX - 10));
    QTest::newRow("corner near the largest int") << huge << QPoint(INT_MAX, INT_MAX) << int(BottomRight);
    QTest::newRow("inside a rectangle of every int") << huge << QPoint(0, 0) << int(NoCorner);
    const QRect low(QPoint(INT_MIN + 5, INT_MIN + 5), QPoint(0, 0));
    QTest::newRow("corner near the smallest int") << low << QPoint(INT_MIN, INT_MIN) << int(TopLeft);
}

void TestResultDisplay::cornerSquares()
{
    QFETCH(QRect, selection);
    QFETCH(QPoint, point);
    QFETCH(int, corner);
    QCOMPARE(int(cornerAt(selection, point)), corner);
}

void TestResultDisplay::constructionAndDestructionAreTraced()
{
    // ignoreMessage also makes the test fail if a listed message never comes. That is why the view
    // is created with new and deleted inside the function: the destructor lines have to appear
    // before the test ends.
    for (const char *line : {"CONSTRUCTOR ResultDisplay", "CONSTRUCTOR ResultDisplay end", "DESTRUCTOR ResultDisplay",
                             "DESTRUCTOR ResultDisplay end"})
        QTest::ignoreMessage(QtDebugMsg, line);
    auto *view = new ResultDisplay(nullptr, "result_magnified");
    QCOMPARE(view->objectName(), QStringLiteral("result_magnified"));
    QVERIFY(view->hasMouseTracking());
    // With this attribute Qt does not clear the widget before a paint event, so paintEvent has to
    // cover each pixel it is asked for, also when there is no picture.
    QVERIFY(view->testAttribute(Qt::WA_OpaquePaintEvent));
    QCOMPARE(view->DisplayWidth(), view->width());
    QCOMPARE(view->Selection(), QRect(QPoint(0, 0), QPoint(-1, -1)));
    QCOMPARE(view->FieldOfViewWidth(), 35);
    QCOMPARE(view->FieldOfViewHeight(), 28);
    delete view;
}

void TestResultDisplay::setImageFitsTheWidgetAndStaysIndexed()
{
    ResultDisplay view;
    view.resize(214, 160);
    view.SetDisplayWidth(214);
    const QImage image = patternImage(960, 768);
    QVERIFY(view.SetImage(image));
    // The height is 214 * 768 / 960 = 171.2, rounded to 171, and replaces the 160 set above. Equal
    // minimum and maximum sizes keep a layout from stretching the widget away from that size.
    QCOMPARE(view.size(), QSize(214, 171));
    QCOMPARE(view.minimumSize(), view.maximumSize());
    const QImage &shown = view.ShownImage();
    QCOMPARE(shown.format(), QImage::Format_Indexed8);
    QCOMPARE(shown.colorCount(), 256);
    QCOMPARE(shown, scaledByMiddles(view.SourceImage(), QSize(214, 171), QPoint(0, 0), QSize(214, 171)));
}

void TestResultDisplay::shownPartIsAtMostTwoWidgetWidthsHigh_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("widgetWidth");
    QTest::addColumn<QSize>("shown");

    QTest::newRow("camera frame") << QSize(960, 768) << 610 << QSize(610, 488);
    // 610 * 960 / 768 is 762.5 and becomes 763, so heights are rounded, unlike the widths of a
    // zoom step.
    QTest::newRow("portrait frame, whole") << QSize(768, 960) << 610 << QSize(610, 763);
    QTest::newRow("exactly two widths high") << QSize(100, 200) << 610 << QSize(610, 1220);
    // 610 * 201 / 100 is 1226, above two widths, so the shown part is cut to 1220 and the rest is
    // reached by panning.
    QTest::newRow("a little taller") << QSize(100, 201) << 610 << QSize(610, 1220);
    QTest::newRow("strip one pixel wide") << QSize(1, 8192) << 610 << QSize(610, 1220);
    // The scaled height would be 0.07 of a pixel; it is raised to 1 so that the shown image never
    // has a height of zero, which QImage treats as null.
    QTest::newRow("strip one pixel high") << QSize(8192, 1) << 610 << QSize(610, 1);
    QTest::newRow("small view") << QSize(1, 8192) << 214 << QSize(214, 428);
}

void TestResultDisplay::shownPartIsAtMostTwoWidgetWidthsHigh()
{
    QFETCH(QSize, source);
    QFETCH(int, widgetWidth);
    QFETCH(QSize, shown);
    QCOMPARE(shownSize(source, widgetWidth), shown);

    ResultDisplay view;
    view.resize(widgetWidth, 100);
    view.SetDisplayWidth(widgetWidth);
    QVERIFY(view.SetImage(uniformImage(source.width(), source.height(), 5)));
    QCOMPARE(view.ShownImage().size(), shown);
    // The view is never lower than a 4:3 frame fitted to its width; a strip is shown from its top.
    const QSize viewSize(widgetWidth, qMax(shown.height(), widgetWidth * 3 / 4));
    // For the strip one pixel high the picture takes 1 row, but the widget is 610 * 3 / 4 = 457
    // high (the division drops the half).
    QCOMPARE(viewHeight(source, widgetWidth), viewSize.height());
    QCOMPARE(view.size(), viewSize);
}

void TestResultDisplay::stripOfOnePixelIsShownFromItsTopAndPannedToItsEnd()
{
    // Fitted to the width the strip would be 610 x 4,997,120 pixels; the view holds only what it shows.
    ResultDisplay view;
    view.resize(610, 456);
    view.SetDisplayWidth(610);
    QVERIFY(view.SetImage(patternImage(1, 8192)));
    const QSize fitted(610, 610 * 8192);
    QCOMPARE(scaledHeight(QSize(1, 8192), 610), fitted.height());
    // At a width of INT_MAX the height would be 8192 times that; it stops at INT_MAX instead of
    // wrapping to a negative number.
    QCOMPARE(scaledHeight(QSize(1, 8192), INT_MAX), INT_MAX);
    QCOMPARE(view.ShownImage(), renderVisible(view.SourceImage(), fitted, QPoint(0, 0), QSize(610, 1220)));

    // Any pan past the end lands on 4,997,120 - 1220 = 4,995,900, where the last row shown is the
    // last row of the zoomed strip.
    view.SetPanY(1e12);
    QCOMPARE(view.PanY(), double(fitted.height() - 1220));
    QCOMPARE(view.ShownImage(),
             renderVisible(view.SourceImage(), fitted, QPoint(0, fitted.height() - 1220), QSize(610, 1220)));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.grab().size(), QSize(610, 1220));
}

void TestResultDisplay::setImageWithNullImageClearsTheView()
{
    BlackView v(214);
    v.view.SetImage(uniformImage(96, 77, 200)); // white through palette 100
    const QSize size = v.view.size();
    // A null image makes SetImage return false and drops both the source and the rendered part,
    // but leaves the widget's size alone, so a surrounding layout does not jump.
    QVERIFY(!v.view.SetImage(QImage()));
    QVERIFY(v.view.SourceImage().isNull());
    QVERIFY(v.view.ShownImage().isNull());
    QCOMPARE(v.view.size(), size);
    // No pixel of the earlier picture stays on screen.
    QCOMPARE(countColumnsWith(v.grab(), 100, qRgb(255, 255, 255)), 0);

    ResultDisplay fresh;
    QVERIFY(!fresh.SetImage(QImage()));
    QVERIFY(fresh.SourceImage().isNull());
}

// A view without a picture paints one neutral grey of its own, not the window's colour, and none of the pointer,
// line, rectangle, grid or polariser marks, whatever was set on it.
void TestResultDisplay::viewWithoutPictureIsPlainGrey_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("fresh") << "fresh";
    QTest::newRow("marks and grid set") << "marks";
    QTest::newRow("picture taken away") << "taken away";
    QTest::newRow("measurement view") << "measurement";
}

void TestResultDisplay::viewWithoutPictureIsPlainGrey()
{
    QFETCH(QString, state);
    // A strong orange that is no grey, so a background taken from the widget's palette would be
    // told apart from one the view paints itself.
    const QColor window(255, 140, 0);
    ResultDisplay view;
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, window);
    view.setPalette(palette);
    view.resize(200, 160);
    view.SetDisplayWidth(200);
    view.SetPalette(100);
    if (state != "fresh") {
        view.SetPointer(480, 384);
        view.SetLine(0, 0, 960, 768, 3);
        view.SetRect(100, 100, 500, 500);
        view.SetGridVisible(true);
        view.SetPolDirAngle(0.3);
    }
    if (state == "taken away") {
        // The grab in between makes the view paint the picture and its marks once, so that
        // anything kept from that paint would show up after the picture is taken away.
        view.SetImage(uniformImage(96, 77, 200));
        view.grab();
        view.SetImage(QImage());
    }
    view.SetMeasurementView(state == "measurement");
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = shot.pixel(0, 0);
    QVERIFY2(qRed(background) == qGreen(background) && qGreen(background) == qBlue(background),
             qPrintable(QColor(background).name()));
    QVERIFY(background != window.rgb());
    // The top-left pixel sets the background, and each row must consist of that colour alone,
    // which rules out a mark anywhere in the view.
    for (int y = 0; y < shot.height(); ++y)
        QCOMPARE(countColumnsWith(shot, y, background), shot.width());
}

void TestResultDisplay::setImageKeepsZoomAndPan()
{
    ResultDisplay view;
    view.resize(214, 160);
    view.SetDisplayWidth(214);
    view.SetImage(patternImage(960, 768));
    view.SetDisplayWidth(1000);
    view.SetPanX(300);
    view.SetPanY(700); // clamped to 800 - 171
    QCOMPARE(view.PanY(), 629.0);
    // At width 1000 the new image is 625 high and its shown part 214 * 600 / 960 = 133.75, so 134.
    // The old pan of 629 would lie beyond the picture and is brought back to 625 - 134 = 491,
    // while the horizontal pan of 300 is still within range and stays.
    QVERIFY(view.SetImage(patternImage(960, 600))); // a lower image: the pan is clamped again
    QCOMPARE(view.DisplayWidth(), 1000);
    QCOMPARE(view.PanX(), 300.0);
    QCOMPARE(view.ShownImage().size(), QSize(214, 134));
    QCOMPARE(view.size(), QSize(214, 160)); // a 4:3 frame's height, plain below the picture
    QCOMPARE(view.PanY(), 625.0 - 134);
    QCOMPARE(view.ShownImage(), renderVisible(view.SourceImage(), QSize(1000, 625), QPoint(300, 491), QSize(214, 134)));
}

// The zoom and pan a view is given from outside are shown at once, clamped as any pan; the same again renders
// nothing.
void TestResultDisplay::setViewShowsThatZoomAndPanOnce()
{
    ResultDisplay view;
    view.resize(214, 160);
    view.SetDisplayWidth(214);
    view.SetImage(patternImage(960, 768));
    view.SetView(1000, 300, 700);
    QCOMPARE(view.DisplayWidth(), 1000);
    QCOMPARE(QPointF(view.PanX(), view.PanY()), QPointF(300, 800 - 171));
    QCOMPARE(view.ShownImage(), renderVisible(view.SourceImage(), QSize(1000, 800), QPoint(300, 629), QSize(214, 171)));
    // QImage gives new pixel data a new cache key, so an unchanged key proves that nothing was
    // rendered again. The second call passes 629, the clamped pan, since that is what the view now
    // holds.
    const qint64 shown = view.ShownImage().cacheKey();
    view.SetView(1000, 300, 629);
    QCOMPARE(view.ShownImage().cacheKey(), shown);
}

// A zoom step of the view's own takes its display width at once and reports it; the shared zoom then comes back
// through SetView. With the pans where they were, what it is handed is the width it already holds: the picture must
// still be shown at that width, not left as it was rendered before the step.
void TestResultDisplay::setViewAfterTheViewsOwnZoomStepShowsTheNewWidth()
{
    ResultDisplay view;
    view.resize(214, 160);
    view.SetDisplayWidth(214);
    view.SetImage(patternImage(960, 768));
    view.SetView(480, 0, 0);
    QCOMPARE(view.ShownImage(), renderVisible(view.SourceImage(), QSize(480, 384), QPoint(0, 0), QSize(214, 171)));
    // Factor -1 asks for a fit, and the coordinates -1, -1 say that no point was given.
    view.Zoom(-1, -1, -1);
    QCOMPARE(view.DisplayWidth(), 214);
    view.SetView(214, 0, 0);
    QCOMPARE(view.ShownImage(), renderVisible(view.SourceImage(), QSize(214, 171), QPoint(0, 0), QSize(214, 171)));
}

void TestResultDisplay::zoomAtTheLimitPassesFactorOne()
{
    ResultDisplay view;
    view.resize(214, 160);
    view.SetDisplayWidth(2100);
    // The signal carries the new display width, the factor and the point x and y. It is sent even
    // when the width stays as it is, so a receiver must cope with a step that changes nothing.
    QSignalSpy resized(&view, &ResultDisplay::signalResize);
    view.Zoom(1.0 / 0.95, 5, 6);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized.at(0), (QVariantList{2100, 1.0, 5, 6}));
    QCOMPARE(view.DisplayWidth(), 2100);
}

// A zoom without a point is about the middle of the shown part, in zoomed-image pixels: the pan plus half the
// shown size (214 x 171), to the nearest pixel.
void TestResultDisplay::zoomReportsTheShownCentre_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QPointF>("pan");
    QTest::addColumn<QVariantList>("emitted");
    // Half of 171 is 85.5, which rounds to 86.
    QTest::newRow("fit") << -1.0 << QPointF(0, 0) << QVariantList{214, -1.0, 107, 86};
    // The point is 100 + 107 = 207 and 50 + 85.5 = 135.5, rounded to 136. It is measured in the
    // zoomed image as it was before the step, the form panAfterZoom expects, while the width is
    // already the new one, 1000 / 0.95 = 1052.
    QTest::newRow("in, panned") << 1.0 / 0.95 << QPointF(100, 50) << QVariantList{1052, 1.0 / 0.95, 207, 136};
    QTest::newRow("out, panned") << 0.95 << QPointF(300.4, 20.6) << QVariantList{950, 0.95, 407, 106};
}

void TestResultDisplay::zoomReportsTheShownCentre()
{
    QFETCH(double, factor);
    QFETCH(QPointF, pan);
    ResultDisplay view;
    view.resize(214, 160);
    view.SetDisplayWidth(214);
    view.SetImage(patternImage(960, 768));
    view.SetView(1000, pan.x(), pan.y());
    QSignalSpy resized(&view, &ResultDisplay::signalResize);
    view.Zoom(factor, -1, -1);
    QCOMPARE(resized.count(), 1);
    QTEST(resized.at(0), "emitted");
    // The view has taken the new width itself by the time the signal is out; only the pan is left
    // to the receiver.
    QCOMPARE(view.DisplayWidth(), resized.at(0).at(0).toInt());
}

void TestResultDisplay::rescaleMovesAndClampsThePan()
{
    ResultDisplay view;
    view.resize(214, 160);
    view.SetDisplayWidth(214);
    const QImage image = patternImage(960, 768);
    view.SetImage(image);
    // The width is doubled first and slotResize then moves the pan: from 0 about point 107 at
    // factor 2 gives 107 * (2 - 1) = 107, and 85 likewise. The clamp needs the new width, as the
    // old one would allow no pan at all.
    view.SetDisplayWidth(428);
    view.slotResize(428, 2.0, 107, 85);
    QCOMPARE(view.PanX(), 107.0);
    QCOMPARE(view.PanY(), 85.0);
    QCOMPARE(view.ShownImage(), renderVisible(view.SourceImage(), QSize(428, 342), QPoint(107, 85), QSize(214, 171)));
    QCOMPARE(view.size(), QSize(214, 171)); // zooming never resizes the widget

    view.SetPanX(10000);
    QCOMPARE(view.PanX(), 428.0 - 214);
    view.SetPanY(-3);
    QCOMPARE(view.PanY(), 0.0);
    view.Rescale(0.0, 0, 0);
    QCOMPARE(view.PanX(), 0.0);

    // A display width below the widget's shows the zoomed picture from its left edge, never a negative pan.
    view.SetDisplayWidth(100);
    view.SetPanX(50);
    QCOMPARE(view.PanX(), 0.0);
}

void TestResultDisplay::panMovesThePictureWithTheMouse()
{
    ResultDisplay view;
    view.resize(214, 160);
    view.SetDisplayWidth(214);
    view.SetImage(patternImage(960, 768));
    view.SetDisplayWidth(1000);
    view.SetPanX(500.25);
    view.SetPanY(300);
    // The picture follows the mouse, so moving right by 10 lowers the pan by 10 and moving up by
    // 20 raises it by 20. The quarter pixel stays in the pan, although the picture is rendered
    // from the whole offset 490, so repeated small moves do not lose their fractions.
    view.Pan(10, -20);
    QCOMPARE(view.PanX(), 490.25);
    QCOMPARE(view.PanY(), 320.0);
    QCOMPARE(view.ShownImage(), renderVisible(view.SourceImage(), QSize(1000, 800), QPoint(490, 320), QSize(214, 171)));
}

void TestResultDisplay::clearImageFillsIndexZero()
{
    ResultDisplay view;
    view.resize(100, 100);
    view.SetDisplayWidth(100);
    view.SetImage(uniformImage(50, 50, 9));
    // Unlike SetImage with a null image, this keeps the picture and its size and sets the pixels
    // to index 0, in the source as well as in the rendered part.
    view.ClearImage();
    QCOMPARE(view.SourceImage().pixelIndex(10, 10), 0);
    QCOMPARE(view.ShownImage().pixelIndex(99, 99), 0);
}

void TestResultDisplay::pointerCrossIsDrawnAtItsWidgetPosition()
{
    BlackView v(960);
    // Twice the fitted width, so a logical unit is two pixels and the pointer at 480 is drawn at
    // 480 * 2 - 100 = 860.
    v.view.SetDisplayWidth(1920);
    v.view.SetPanX(100);
    v.view.SetPointer(480, 0);
    const QImage shot = v.grab();
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
    QCOMPARE(shot.pixel(860, 5), red);   // centre stroke in the mark colour
    QCOMPARE(shot.pixel(859, 5), green); // outline either side
    QCOMPARE(shot.pixel(861, 5), green);
    QCOMPARE(shot.pixel(870, 0), red); // horizontal arm ends 10 pixels out
    QCOMPARE(shot.pixel(871, 0), qRgb(0, 0, 0));
}

void TestResultDisplay::gridStepFollowsFieldOfViewAndUnit_data()
{
    QTest::addColumn<bool>("inch");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<QList<int>>("gaps");

    // The view is 700 pixels wide for a field of 35 mm, so a line falls on every 20th pixel.
    QTest::newRow("millimetres") << false << QList<int>{0, 20, 40, 300, 680} << QList<int>{1, 10, 21, 690};
    // A tenth of an inch is 2.54 mm or 50.8 pixels. The lines lie at 50.8, 101.6 and 152.4 cut to
    // whole pixels, and the thirteenth at 660.4. Each is worked out from its number: adding up a
    // step of 50 would put the third at 150. The gaps 51 and 102 rule out rounding.
    QTest::newRow("tenths of an inch") << true << QList<int>{0, 50, 101, 152, 660} << QList<int>{51, 100, 102, 153};
}

void TestResultDisplay::gridStepFollowsFieldOfViewAndUnit()
{
    QFETCH(bool, inch);
    QFETCH(QList<int>, lines);
    QFETCH(QList<int>, gaps);
    // The unit is a global setting that is read while the grid is drawn, so it has to be set
    // before the grab.
    settings().SetInch(inch);
    BlackView v(700);
    v.view.SetPolDirAngle(M_PI / 2); // keep the red direction line off the rows looked at
    v.view.SetGridVisible(true);
    const QImage shot = v.grab();
    // Put back before the checks, because a failing QVERIFY2 returns from the function at once and
    // would leave later tests with inches.
    settings().SetInch(false);
    const QRgb green = qRgb(0, 255, 0);
    // Row 33 lies between the horizontal grid lines; on one of them the gaps would be green as
    // well.
    for (int x : lines)
        QVERIFY2(shot.pixel(x, 33) == green, qPrintable(QString::number(x)));
    for (int x : gaps)
        QVERIFY2(shot.pixel(x, 33) != green, qPrintable(QString::number(x)));
}

void TestResultDisplay::polDirLineRunsThroughTheCentre()
{
    // A square image makes the view 200 x 200, so the centre is (100, 100) and a line at 45
    // degrees runs through the corners, which gives round numbers to check.
    BlackView v(200, 960, 960);
    QCOMPARE(v.view.size(), QSize(200, 200));
    const QRgb red = qRgb(255, 0, 0);
    QImage shot = v.grab();
    QCOMPARE(countColumnsWith(shot, 150, red), 1); // vertical at angle 0
    QCOMPARE(shot.pixel(100, 150), red);

    // The angle runs clockwise from the vertical, so pi / 4 leans to the right: the line passes
    // through points with x + y = 200 and misses the other diagonal.
    v.view.SetPolDirAngle(M_PI / 4);
    shot = v.grab();
    QCOMPARE(shot.pixel(100, 100), red);
    QCOMPARE(shot.pixel(150, 50), red); // top right
    QCOMPARE(shot.pixel(50, 150), red); // bottom left
    QVERIFY(shot.pixel(50, 50) != red);
    QVERIFY(shot.pixel(150, 150) != red);
}

void TestResultDisplay::measurementViewDrawsTheCentreLine()
{
    BlackView v(200, 960, 960);
    v.view.SetMeasurementView(true);
    // At this angle the polariser line would run along row 100 and turn most of it red. The single
    // red pixel counted there is the centre line crossing the row.
    v.view.SetPolDirAngle(M_PI / 2);
    v.view.SetLine(0, 0, 960, 960, 1);
    const QRgb red = qRgb(255, 0, 0);
    QImage shot = v.grab();
    QCOMPARE(shot.pixel(100, 150), red);           // the centre line
    QVERIFY(shot.pixel(150, 150) != red);          // not the stored diagonal line
    QCOMPARE(countColumnsWith(shot, 100, red), 1); // and no horizontal polariser line

    // Switches from the centre line to the stored one; the two are not drawn together, so (100,
    // 150) loses its red.
    v.view.SetShowMeasuringLine(true);
    shot = v.grab();
    QCOMPARE(shot.pixel(150, 150), red);
    QVERIFY(shot.pixel(100, 150) != red);

    v.view.SetLine(480, 480, 480, 480, 1); // a single point falls back to the centre line
    shot = v.grab();
    QCOMPARE(shot.pixel(100, 150), red);
}

void TestResultDisplay::rectangleIsDrawnAndEmptyOneIsNot()
{
    BlackView v(480);
    // Clears the rows that are looked at: the direction line is turned to horizontal, on row 192,
    // and the pointer and the line are moved out of the view to the left and above.
    v.view.SetPolDirAngle(M_PI / 2);
    v.view.SetPointer(-100, -100);
    v.view.SetLine(-100, -100, -100, -100, 1);
    const QRgb red = qRgb(255, 0, 0);
    // No rectangle has been set yet, so the selection is the empty one a new view starts with. Row
    // 300 is where the bottom edge is expected later, and it has to be free of red beforehand.
    QCOMPARE(countColumnsWith(v.grab(), 300, red), 0);
    v.view.SetRect(200, 200, 399, 599); // widget 100..200 across, 100..300 down
    const QImage shot = v.grab();
    QCOMPARE(shot.pixel(100, 150), red);
    QCOMPARE(shot.pixel(200, 150), red);
    QVERIFY(shot.pixel(150, 150) != red);
    QCOMPARE(shot.pixel(150, 300), red);
    QVERIFY(shot.pixel(150, 305) != red);
}

void TestResultDisplay::marksAtTheIntLimitsAreDrawnWhereTheyLie()
{
    BlackView v(480);
    // Ten times the widget width, the largest zoom, where logical coordinates grow the most on
    // their way to widget pixels.
    v.view.SetDisplayWidth(4800);
    v.view.SetPolDirAngle(M_PI / 2); // the direction line runs along row 192
    v.view.SetPointer(INT_MAX, INT_MAX);
    v.view.SetRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // Both ends have equal x and y, so the line must follow the diagonal x = y. Limiting one
    // coordinate of an end without the other would tilt it, and the pixels checked below would
    // miss it.
    v.view.SetLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1);
    const QImage shot = v.grab();
    const QRgb red = qRgb(255, 0, 0), black = qRgb(0, 0, 0);
    // Only the diagonal through the view shows: the ends, the cross and the rectangle's outline lie far outside.
    for (int x : {0, 100, 250, 383}) {
        QCOMPARE(shot.pixel(x, x), red);
        QCOMPARE(shot.pixel(x + 50, x), black);
    }
    // These two lie near the left and the right border, where the rectangle's outline would show
    // if its far corners were pulled to the edge of the view.
    QCOMPARE(shot.pixel(2, 300), black);
    QCOMPARE(shot.pixel(477, 10), black);

    // The zoom centre of a key press is the pointer in zoomed pixels.
    QSignalSpy resized(&v.view, &ResultDisplay::signalResize);
    // The display width is already at ten widget widths, so the step changes nothing, but the
    // signal still carries the point, limited as in logicalToWidget.
    QTest::keyClick(&v.view, Qt::Key_Plus);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized.at(0).at(2).toInt(), coordinateLimit);
    QCOMPARE(resized.at(0).at(3).toInt(), coordinateLimit);
}

// The places a change may repaint, in widget pixels of a 480-wide view of the 960-unit logical system (halves).
enum class Change { Pointer, Line, Rectangle, FieldOfView, PaletteWithoutRepaint };

void TestResultDisplay::changesRepaintOnlyWhatTheyTouch_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QRegion>("allowed");

    // The arms of the cross reach 10 pixels from its centre; two more on each side leave room for
    // the outline, which makes a square of 25.
    const auto cross = [](int x, int y) { return QRect(x - 12, y - 12, 25, 25); };
    // A frame about four pixels to either side of the edge. The inside is subtracted, so
    // repainting the whole rectangle for a change of its outline fails the test.
    const auto outline = [](const QRect &r) {
        return QRegion(r.adjusted(-4, -4, 5, 5)).subtracted(QRegion(r.adjusted(4, 4, -4, -4)));
    };
    // The new cross lands on the wide slanted measuring line and on the direction line.
    QTest::newRow("pointer") << Change::Pointer << QRegion(cross(240, 192)).united(cross(100, 75));
    // The old line runs from (50, 50) to (150, 100) and the new one from (300, 250) to (400, 350);
    // each bounding box has six pixels added around it for the pen and the outline.
    QTest::newRow("line") << Change::Line << QRegion(QRect(44, 44, 113, 63)).united(QRect(294, 244, 113, 113));
    QTest::newRow("rectangle") << Change::Rectangle
                               << outline(QRect(200, 50, 100, 100)).united(outline(QRect(200, 200, 100, 100)));
    // A new field of view spaces the grid anew over the whole view.
    QTest::newRow("field of view") << Change::FieldOfView << QRegion(0, 0, 480, 384);
    // State changed without a repaint (the outline and mark colours of another palette) is found at the next
    // paint, which then repaints everything.
    QTest::newRow("palette changed without a repaint") << Change::PaletteWithoutRepaint << QRegion(0, 0, 480, 384);
}

void TestResultDisplay::changesRepaintOnlyWhatTheyTouch()
{
    QFETCH(Change, change);
    QFETCH(QRegion, allowed);
    RegionSpyView view;
    view.resize(480, 100);
    view.SetDisplayWidth(480);
    view.SetPalette(1);
    view.SetImage(patternImage(960, 768));
    // All the marks and the grid are switched on, so that a partial repaint has to draw again
    // whatever else crosses the changed place.
    view.SetGridVisible(true);
    view.SetPolDirAngle(M_PI / 5);
    view.SetLine(100, 100, 300, 200, 3);
    view.SetRect(400, 100, 599, 299);
    view.SetPointer(480, 384);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The first full paint has to be over before the record is emptied; an event still waiting
    // would count as a repaint of the whole view.
    QCoreApplication::processEvents();
    view.painted = QRegion();

    switch (change) {
    case Change::Pointer:
        view.SetPointer(200, 150);
        break;
    case Change::Line:
        view.SetLine(600, 500, 800, 700, 3);
        break;
    case Change::Rectangle:
        view.SetRect(400, 400, 599, 599);
        break;
    case Change::FieldOfView:
        view.SetFieldOfView(20, 16);
        break;
    case Change::PaletteWithoutRepaint:
        // SetPalette asks for no repaint itself. The pointer move that follows brings the paint
        // event in which the view notices the other colours and asks for a full repaint.
        view.SetPalette(10);
        view.SetPointer(200, 150);
        break;
    }
    // The repaint asked for during a paint is posted and then painted: three rounds of events.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();

    QVERIFY(!view.painted.isEmpty());
    // Subtracting the allowed places leaves what was repainted for no reason. The region may be
    // smaller than allowed, which is why the check above insists that something was painted at
    // all.
    QVERIFY2(view.painted.subtracted(allowed).isEmpty(), "repainted outside the changed places");
    if (change == Change::FieldOfView || change == Change::PaletteWithoutRepaint)
        QCOMPARE(view.painted, QRegion(view.rect()));
    // What the window shows after the partial repaints is what a whole repaint draws.
    const QImage onScreen = view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    // Catches the opposite fault to the region check: too small a repaint would leave remains of
    // the old mark on screen, while grab() draws the entire view afresh.
    QCOMPARE(onScreen, view.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// Supplies main() with the application object that widgets need. The .moc file is included
// afterwards because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestResultDisplay)
#include "tst_resultdisplay.moc"
