#include "instrument/panels/smartfinder.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>

namespace
{

const QRgb blue = qRgb(0, 0, 255);
const QRgb red = qRgb(0xEE, 0, 0);

QRgb colourAt(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// The red pixels in a row counted from one edge inwards.
int redRun(const QImage &image, int y, bool fromLeft)
{
    int n = 0;
    while (n < image.width() && colourAt(image, fromLeft ? n : image.width() - 1 - n, y) == (red & 0xFFFFFF))
        ++n;
    return n;
}

} // namespace

class SmartFinderTest : public QObject
{
    Q_OBJECT

private slots:
    void barShowsLevelAndPeak_data()
    {
        QTest::addColumn<QList<double>>("levels");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("levelRow"); // first blue row; the height for an empty bar
        QTest::addColumn<int>("peakRow");  // the mark's middle row, possibly beyond the widget
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("peak");

        QTest::newRow("the mark stays at the higher level")
            << QList<double>{40.0, 20.0} << false << 100 << 80 << 60 << 20.0 << 40.0;
        QTest::newRow("beyond full scale: full bar, the mark above the top")
            << QList<double>{150.0} << false << 100 << 0 << -50 << 150.0 << 150.0;
        QTest::newRow("far beyond full scale") << QList<double>{1e300} << false << 100 << 0 << -4 << 1e300 << 1e300;
        QTest::newRow("below zero: empty bar, the peak kept")
            << QList<double>{30.0, -5.0} << false << 100 << 100 << 70 << -5.0 << 30.0;
        QTest::newRow("reset: empty bar, the mark on the bottom edge")
            << QList<double>{50.0} << true << 100 << 100 << 100 << 0.0 << 0.0;
        QTest::newRow("a taller bar after a resize")
            << QList<double>{40.0, 20.0} << false << 200 << 160 << 120 << 20.0 << 40.0;
    }
    void barShowsLevelAndPeak()
    {
        QFETCH(QList<double>, levels);
        QFETCH(bool, reset);
        QFETCH(int, height);
        QFETCH(int, levelRow);
        QFETCH(int, peakRow);
        QFETCH(double, value);
        QFETCH(double, peak);

        SmartFinder bar(nullptr, "_max_progress");
        bar.resize(60, 100);
        for (double level : levels)
            bar.SetLevel(level);
        if (reset)
            bar.ResetLevel();
        bar.resize(60, height);
        QCOMPARE(bar.Level(), value);
        QCOMPARE(bar.Peak(), peak);

        const QImage image = bar.grab().toImage();
        QCOMPARE(image.size(), QSize(60, height));
        const QRgb background = bar.palette().color(bar.backgroundRole()).rgb() & 0xFFFFFF;
        // down the middle, clear of the mark: background above the level, blue from it
        for (int y = 0; y < height; ++y) {
            const QRgb expected = y >= levelRow ? blue : background;
            QVERIFY2(colourAt(image, 30, y) == (expected & 0xFFFFFF),
                     qPrintable(QStringLiteral("row %1: %2").arg(y).arg(colourAt(image, 30, y), 6, 16)));
        }
        // the mark: a wedge at each edge, 2 pixels shorter per row away from its middle; a line includes its
        // end point, so the left one is a pixel longer
        for (int y = 0; y < height; ++y) {
            const int distance = std::abs(y - peakRow);
            const int right = distance <= 3 ? 20 - 2 * distance : 0;
            const int left = distance <= 3 ? 21 - 2 * distance : 0;
            QVERIFY2(redRun(image, y, false) == right, qPrintable(QStringLiteral("row %1 right").arg(y)));
            QVERIFY2(redRun(image, y, true) == left, qPrintable(QStringLiteral("row %1 left").arg(y)));
        }
    }
};

QTEST_MAIN(SmartFinderTest)
#include "tst_smartfinder.moc"
