/*
 * Checks the computation that turns six grey images, one for each analyser step, into images of
 * direction, magnitude, their errors and intensity. The helpers at the top make measurement sets
 * and hold plainPixel, a second, straightforward computation of one pixel; firstDifference
 * compares whole results with it byte for byte. The tests go from single pixels with results known
 * by hand to sweeps and random images, then set serial against parallel runs and one instruction
 * set against another. Pseudo-random data come from fixed seeds, so a failure repeats. m_fit,
 * built for the standard steps, is shared by the tests.
 */
#include "instrument/birefringence.h"
#include "instrument/sinusfit.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace
{

// Analyser steps of 30 degrees over half a turn. The intensity follows twice the angle, so these
// six cover one full period; plainPixel is written for exactly this order.
const double standardAngles[6] = {0.0, 30.0, 60.0, 90.0, 120.0, 150.0};

QImage uniform(int w, int h, int value)
{
    QImage image = newGreyImage(w, h);
    image.fill(uint(value));
    return image;
}

SixImages uniformSet(int w, int h, const int values[6])
{
    SixImages set;
    for (int i = 0; i < 6; ++i)
        set[i] = uniform(w, h, values[i]);
    return set;
}

// Six measurement images of one pixel value each, sampled from offset * (1 + k cos 2(t - phase)).
SixImages cosineSet(int w, int h, double offset, double k, double phaseDeg)
{
    // Nothing clamps the values, so offset * (1 + k) has to stay within a byte: an offset of 120
    // with k = 0.5 runs from 60 to 180.
    int values[6];
    for (int i = 0; i < 6; ++i)
        values[i] =
            int(std::lround(offset * (1.0 + k * std::cos(2.0 * (standardAngles[i] - phaseDeg) * M_PI / 180.0))));
    return uniformSet(w, h, values);
}

int pixel(const QImage &image, int x, int y)
{
    return image.constScanLine(y)[x];
}

// All the bytes of an image, the padding at the row ends included.
QByteArray bytesOf(const QImage &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
}

// The computation of one pixel written out plainly with the library functions, for the standard analyser
// steps: the pixel loop, however it is arranged, must give exactly these bytes.
struct PlainPixel {
    int direction = 0, directionError = 0, magnitude = 0, magnitudeError = 0, intensity = 0;
    bool operator==(const PlainPixel &o) const
    {
        return direction == o.direction && directionError == o.directionError && magnitude == o.magnitude &&
               magnitudeError == o.magnitudeError && intensity == o.intensity;
    }
};

int plainValue(double v)
{
    // Not a number, infinity and anything from 0 down become 0; the rest is cut to whole numbers
    // and held at 252: 41.4 gives 41, 270 gives 252. The values above stay free for codes such as
    // PixelUndetermined, 253, and PixelOverexposed, 255.
    if (!std::isfinite(v) || v <= 0.0)
        return 0;
    return v >= 252.0 ? 252 : int(v);
}

PlainPixel plainPixel(const int m[6], int r, double cal1)
{
    // The digits of pi, and of its quarter further down, are part of the expected bytes: a
    // different last digit can move a value across a whole degree, where it is truncated.
    const double pi = 3.14159265;
    const double degrees = 180.0 / pi;
    PlainPixel out;
    const int sum = m[0] + m[1] + m[2] + m[3] + m[4] + m[5];
    out.intensity = sum / 6;
    if (r == 0)
        return out;
    // xi is twice the sum of the values times cos 2t; dy times the root of 3 is the same with sin
    // 2t. So p stays a whole number and sqrt(p) / sum is amplitude over offset. For 150, 125, 75,
    // 50, 75, 125: xi = 200 + 50 + 50 = 300, dy = 200 - 200 = 0, p = 90000, and 300 / 600 gives
    // 0.5.
    const int xi = 2 * (m[0] - m[3]) + (m[1] - m[2]) + (m[5] - m[4]);
    const int dy = (m[1] + m[2]) - (m[4] + m[5]);
    const int p = xi * xi + 3 * dy * dy;
    int squares = 0;
    for (int i = 0; i < 6; ++i)
        squares += m[i] * m[i];
    // Twelve times the squared deviation from the fitted curve, in whole numbers so that a perfect
    // fit gives exactly 0: with the values above, squares = 67500 and t = 810000 - 720000 - 90000
    // = 0. For a flat pixel p is 0 as well; the quotient is then not a number and plainValue
    // stores 0.
    const int t = 12 * squares - 2 * sum * sum - p;
    const double errorFraction = std::sqrt(double(t) / (12.0 * p));
    out.directionError = out.magnitudeError = plainValue(errorFraction * 100.0);
    // atan2 gives twice the angle, between -180 and 180 degrees. Half of it, moved up by 180 where
    // negative, lies between 0 and 180.
    double phase = 0.5 * std::atan2(std::sqrt(3.0) * dy, double(xi));
    if (phase < 0.0)
        phase += pi;
    // Takes off 45 degrees and wraps again: a maximum at 30.5 degrees becomes -14.5 and then
    // 165.5, stored as 165.
    double d = phase - 0.7853981625;
    if (d < 0.0)
        d += pi;
    out.direction = plainValue(d / pi * 180.0);
    const double sumSquared = double(sum) * sum;
    // The arcsine exists up to amplitude = offset. Comparing the squared whole numbers keeps the
    // limit itself exact, without the rounding of a root.
    if (p <= sumSquared) {
        // All six values are 0 here; the next step would divide 0 by 0.
        if (sum == 0)
            return out;
        out.magnitude = plainValue(std::asin(std::sqrt(double(p)) / sum) * degrees * cal1);
        // Replaces the percentage set above by an error in degrees, which grows with the reference
        // r. If p is 0 or equal to sumSquared the divisor is 0, and the result, infinite or not a
        // number, is stored as 0.
        out.magnitudeError = plainValue(6.0 * r * std::sqrt(double(t) / (12.0 * p * (sumSquared - p))) * degrees);
    } else if (sum * (errorFraction + 1.0) <= std::sqrt(double(p))) {
        // Reached when the amplitude exceeds the offset by at least the margin of the fit error.
        // Between the two conditions neither branch writes: the magnitude stays 0 and the
        // magnitude error keeps the percentage.
        out.magnitude = PixelUndetermined;
        out.magnitudeError = PixelOverexposed;
    }
    return out;
}

// The first pixel where the computed images differ from the plain computation (zeros outside the range), or
// an empty text.
QString firstDifference(const SixImages &measurement, const QImage &reference, const PixelRange &range, double cal1,
                        const BirefringenceImages &out)
{
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            int m[6];
            for (int i = 0; i < 6; ++i)
                m[i] = pixel(measurement[i], x, y);
            const bool inside = x >= range.xs && x < range.xe && y >= range.ys && y < range.ye;
            const PlainPixel expected = inside ? plainPixel(m, pixel(reference, x, y), cal1) : PlainPixel();
            PlainPixel got;
            got.direction = pixel(out.direction, x, y);
            got.directionError = pixel(out.directionError, x, y);
            got.magnitude = pixel(out.magnitude, x, y);
            got.magnitudeError = pixel(out.magnitudeError, x, y);
            got.intensity = pixel(out.intensity, x, y);
            // arg() fills the lowest marker left, so the values have to follow in the order of the
            // text: column, row, six measurements, reference, five computed and five expected
            // values.
            if (!(got == expected))
                return QStringLiteral("(%1,%2) values %3 %4 %5 %6 %7 %8 reference %9: got %10 %11 %12 %13 %14, "
                                      "expected %15 %16 %17 %18 %19")
                    .arg(x)
                    .arg(y)
                    .arg(m[0])
                    .arg(m[1])
                    .arg(m[2])
                    .arg(m[3])
                    .arg(m[4])
                    .arg(m[5])
                    .arg(pixel(reference, x, y))
                    .arg(got.direction)
                    .arg(got.directionError)
                    .arg(got.magnitude)
                    .arg(got.magnitudeError)
                    .arg(got.intensity)
                    .arg(expected.direction)
                    .arg(expected.directionError)
                    .arg(expected.magnitude)
                    .arg(expected.magnitudeError)
                    .arg(expected.intensity);
        }
    }
    return QString();
}

// Six images whose pixels run through every direction the whole values can take: column and row give the
// cosine and sine sums xi and dy, with |xi| + |dy| <= 1020 and xi, dy of one parity; the remaining freedom
// (the mean level) follows a pseudo-random sequence, so that magnitudes and errors vary too.
SixImages directionSweep(quint32 seed)
{
    // xi reaches from -1020 to 1020 and dy from -510 to 510, hence 2041 columns and 1021 rows.
    constexpr int w = 2041, h = 1021;
    SixImages set;
    for (QImage &image : set)
        image = newGreyImage(w, h);
    // The generator relies on unsigned arithmetic wrapping on overflow. The shift drops the low
    // bits, which repeat after a short period.
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    // Two bytes with the sum 300 differ by at most 255 - 45 = 210 = 510 - 300; up to a sum of 255
    // one of them can be 0.
    auto reach = [](int level) { return std::min(level, 510 - level); }; // |a - b| where a + b = level
    for (int y = 0; y < h; ++y) {
        const int dy = y - 510;
        // Places the two levels evenly around 255, where reach is widest, with u - v = dy: dy =
        // 100 gives k = 205, u = 305 and v = 205, both with a reach of 205.
        const int k = (510 - std::abs(dy)) / 2;
        const int u = std::max(dy, 0) + k, v = std::max(-dy, 0) + k; // m1 + m2 and m4 + m5
        for (int x = 0; x < w; ++x) {
            // Clears the lowest bit and takes that of dy, so xi changes at every second column. An
            // xi of the other parity cannot come from whole values, since 2 * (m0 - m3) is even
            // and the rest has the parity of dy.
            const int xi = ((x - 1020) & ~1) | (dy & 1); // of the parity of dy
            // The difference nearest to target that two whole values with the sum level can have.
            // It needs the parity of that sum, or (level + e) / 2 would lose a half; a mismatch is
            // mended by one step towards zero, or to 1 from zero itself.
            auto split = [](int target, int level, int limit) {
                int e = std::clamp(target, -limit, limit);
                if ((e - level) % 2 != 0)
                    e -= e > 0 ? 1 : -1;
                return e;
            };
            // The pair m1, m2 takes as much of xi as it can, m5, m4 the next part and m0, m3 the
            // rest, which is even by now and counts double. For y = 610, x = 1320: dy = 100, xi =
            // 300, e1 = 205, e2 = 95, d = 0. In the corners with |xi| + |dy| above 1020 the rest
            // is cut to what fits.
            const int e1 = split(xi, u, reach(u));
            const int e2 = split(xi - e1, v, reach(v));
            const int d = std::clamp((xi - e1 - e2) / 2, -255, 255);
            // The free common level of m0 and m3. It stays below 256 - |d|, so that the larger of
            // the two fits a byte; with |d| at most 255 the divisor is at least 1.
            const int b = int(next() % quint32(256 - std::abs(d)));
            // The example gives b, 255, 50, b, 55, 150: m1 + m2 = 305, m4 + m5 = 205, so dy = 100,
            // and xi = 205 + 95 = 300.
            const int m[6] = {std::max(d, 0) + b,  (u + e1) / 2, (u - e1) / 2,
                              std::max(-d, 0) + b, (v - e2) / 2, (v + e2) / 2};
            for (int i = 0; i < 6; ++i)
                set[i].scanLine(y)[x] = uchar(m[i]);
        }
    }
    return set;
}

// Reference intensities for the pixels: mostly mid-grey, some dark (0) and some overexposed (255).
QImage referenceFor(int w, int h, quint32 seed)
{
    QImage reference = newGreyImage(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const quint32 r = seed >> 24;
            // Of the 256 values of the top byte, 8 give a dark and 8 an overexposed pixel. The
            // rest fall on 1 to 220, the highest reference not counted as overexposed.
            reference.scanLine(y)[x] = uchar(r < 8 ? 0 : r < 16 ? 255 : 1 + r % 220);
        }
    }
    return reference;
}

SixImages randomSet(int w, int h, quint32 seed)
{
    SixImages set;
    for (QImage &image : set) {
        image = newGreyImage(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.scanLine(y)[x] = uchar((seed = seed * 1664525u + 1013904223u) >> 24);
    }
    // the first row: flat, dark, overexposed, amplitude equal to the offset, and half amplitude
    const int special[][6] = {{0, 0, 0, 0, 0, 0},          {255, 255, 255, 255, 255, 255},
                              {77, 77, 77, 77, 77, 77},    {200, 150, 50, 0, 50, 150},
                              {150, 125, 75, 50, 75, 125}, {0, 0, 0, 1, 0, 0},
                              {255, 0, 0, 0, 0, 0},        {1, 0, 0, 0, 0, 0},
                              {0, 255, 255, 0, 0, 0}};
    for (int x = 0; x < int(std::size(special)) && x < w; ++x)
        for (int i = 0; i < 6; ++i)
            set[i].scanLine(0)[x] = uchar(special[x][i]);
    return set;
}

} // namespace

class BirefringenceTest : public QObject
{
    Q_OBJECT

private:
    Sinusfit m_fit{standardAngles, 6};

private slots:
    void regionMapping_data()
    {
        // The region is left, top, right, bottom in display units, the range xs, ys, xe, ye in
        // pixels. With the scale 0.625 the values are truncated: 100 gives 62 from 62.5, 479 gives
        // 299 from 299.375.
        QTest::addColumn<QList<int>>("region");
        QTest::addColumn<QList<int>>("range");
        QTest::newRow("empty region: whole image") << QList<int>{0, 0, -1, -1} << QList<int>{0, 0, 600, 480};
        QTest::newRow("rectangle") << QList<int>{100, 100, 479, 383} << QList<int>{62, 62, 299, 239};
        // 5 * 0.625 = 3.125 puts both edges on pixel 3, and a range without a pixel turns into the
        // whole image.
        QTest::newRow("one display unit: whole image") << QList<int>{5, 5, 5, 5} << QList<int>{0, 0, 600, 480};
        QTest::newRow("negative left edge") << QList<int>{-10, 100, 479, 383} << QList<int>{0, 62, 299, 239};
        QTest::newRow("inverted: whole image") << QList<int>{479, 383, 100, 100} << QList<int>{0, 0, 600, 480};
        QTest::newRow("right edge beyond the image") << QList<int>{100, 100, 2000, 383} << QList<int>{62, 62, 600, 239};
        QTest::newRow("beyond the bottom: empty rows, whole image")
            << QList<int>{100, 900, 479, 950} << QList<int>{0, 0, 600, 480};
    }
    void regionMapping()
    {
        QFETCH(QList<int>, region);
        QFETCH(QList<int>, range);
        const PixelRange r = mapRegion(region[0], region[1], region[2], region[3], 600, 480, 0.625);
        QCOMPARE((QList<int>{r.xs, r.ys, r.xe, r.ye}), range);
    }

    void referenceIntensity_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("expected");
        QTest::newRow("all 221: overexposed") << QList<int>{221, 221, 221, 221, 221, 221} << 255;
        QTest::newRow("all 220") << QList<int>{220, 220, 220, 220, 220, 220} << 220;
        // The highest value decides, not the mean: 271 / 6 is just 45.
        QTest::newRow("one above 220") << QList<int>{10, 10, 10, 10, 10, 221} << 255;
        // 605 / 6 = 100.83 is cut to 100.
        QTest::newRow("mean truncated") << QList<int>{100, 101, 101, 101, 101, 101} << 100;
        QTest::newRow("dark") << QList<int>{0, 0, 0, 0, 0, 0} << 0;
    }
    void referenceIntensity()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, expected);
        // The slot has the same name as the function under test, hence the leading ::.
        const QImage r = ::referenceIntensity(uniformSet(7, 5, values.constData()));
        QCOMPARE(r.size(), QSize(7, 5));
        QCOMPARE(r.format(), QImage::Format_Indexed8);
        // The last pixel, in an image whose 7-byte rows are padded to 8: a wrong row length can
        // show here.
        QCOMPARE(pixel(r, 6, 4), expected);
        QCOMPARE(pixel(r, 0, 0), expected);
    }

    void referenceOfIncompleteBaseImagesIsRefused()
    {
        const int values[6] = {1, 2, 3, 4, 5, 6};
        SixImages set = uniformSet(8, 6, values);
        set[3] = QImage();
        QVERIFY(::referenceIntensity(set).isNull());
        set[3] = uniform(8, 7, 4);
        QVERIFY(::referenceIntensity(set).isNull());
    }

    void cosinePixel_data()
    {
        QTest::addColumn<double>("k");
        QTest::addColumn<double>("phaseDeg");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("magnitude");
        // phases off whole degrees: a whole-degree phase may truncate to the degree below
        QTest::newRow("k 0.5, phase 30.5") << 0.5 << 30.5 << 165 << 41;
        // 90.5 - 45 = 45.5 gives 45. The arcsine of 0.5 is 30 degrees, times 1.38 gives 41.4 and
        // so 41.
        QTest::newRow("k 0.5, phase 90.5") << 0.5 << 90.5 << 45 << 41;
        QTest::newRow("k 0.25, phase 140.5") << 0.25 << 140.5 << 95 << 19;
        QTest::newRow("k 0.1, phase 45.5") << 0.1 << 45.5 << 0 << 7;
    }
    void cosinePixel()
    {
        QFETCH(double, k);
        QFETCH(double, phaseDeg);
        QFETCH(int, direction);
        QFETCH(int, magnitude);
        const int base[6] = {100, 100, 100, 100, 100, 100};
        const QImage reference = ::referenceIntensity(uniformSet(4, 3, base));
        const BirefringenceImages out =
            computeBirefringence(cosineSet(4, 3, 120.0, k, phaseDeg), reference, {0, 0, 4, 3}, 1.38, m_fit);
        // The measured values were rounded to whole numbers before the fit, so a result may land
        // one step beside the ideal one.
        QVERIFY(std::abs(pixel(out.direction, 2, 1) - direction) <= 1);
        QVERIFY(std::abs(pixel(out.magnitude, 2, 1) - magnitude) <= 1);
        QVERIFY(std::abs(pixel(out.intensity, 2, 1) - 120) <= 1);
        QVERIFY(pixel(out.directionError, 2, 1) <= 1);
    }

    void exactHalfAmplitudeGivesMagnitude41()
    {
        // Ratios 1.0 +- 0.5 exactly: base 100, measurement values 150, 125, 75, 50, 75, 125.
        const int base[6] = {100, 100, 100, 100, 100, 100};
        const int values[6] = {150, 125, 75, 50, 75, 125};
        const BirefringenceImages out = computeBirefringence(
            uniformSet(3, 3, values), ::referenceIntensity(uniformSet(3, 3, base)), {0, 0, 3, 3}, 1.38, m_fit);
        QCOMPARE(pixel(out.magnitude, 1, 1), 41);
        QCOMPARE(pixel(out.direction, 1, 1), 135); // maximum at 0 degrees
        QCOMPARE(pixel(out.directionError, 1, 1), 0);
        QCOMPARE(pixel(out.intensity, 1, 1), 100);
    }

    void flatPixelIsDeterministic()
    {
        const int base[6] = {90, 90, 90, 90, 90, 90};
        const int values[6] = {77, 77, 77, 77, 77, 77};
        const BirefringenceImages out = computeBirefringence(
            uniformSet(2, 2, values), ::referenceIntensity(uniformSet(2, 2, base)), {0, 0, 2, 2}, 1.38, m_fit);
        // In the terms of plainPixel, atan2(0, 0) gives 0, and 0 - 45 + 180 = 135.
        QCOMPARE(pixel(out.direction, 0, 0), 135);
        QCOMPARE(pixel(out.magnitude, 0, 0), 0);
        QCOMPARE(pixel(out.directionError, 0, 0), 0); // the error is not a number
        QCOMPARE(pixel(out.magnitudeError, 0, 0), 0);
        QCOMPARE(pixel(out.intensity, 0, 0), 77);
    }

    void darkReferenceGivesZerosButKeepsTheIntensity()
    {
        const int base[6] = {0, 0, 0, 0, 0, 0};
        const int values[6] = {150, 125, 75, 50, 75, 125};
        const BirefringenceImages out = computeBirefringence(
            uniformSet(2, 2, values), ::referenceIntensity(uniformSet(2, 2, base)), {0, 0, 2, 2}, 1.38, m_fit);
        for (const QImage *image : {&out.direction, &out.directionError, &out.magnitude, &out.magnitudeError})
            QCOMPARE(pixel(*image, 1, 1), 0);
        QCOMPARE(pixel(out.intensity, 1, 1), 100);
    }

    void amplitudeAboveOffset_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("magnitude");
        QTest::addColumn<int>("magnitudeError");
        // amplitude far above the offset: undetermined
        QTest::newRow("beyond the error margin") << QList<int>{200, 50, 0, 0, 0, 50} << 253 << 255;
        // amplitude just above the offset, inside the fit error: magnitude 0, the error in percent stays
        QTest::newRow("within the error margin") << QList<int>{248, 120, 33, 20, 43, 68} << 0 << 16;
    }
    void amplitudeAboveOffset()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, magnitude);
        QFETCH(int, magnitudeError);
        const int base[6] = {100, 100, 100, 100, 100, 100};
        const BirefringenceImages out =
            computeBirefringence(uniformSet(1, 1, values.constData()), ::referenceIntensity(uniformSet(1, 1, base)),
                                 {0, 0, 1, 1}, 1.38, m_fit);
        // The fit of the ratios confirms the premise of both rows, an amplitude above the offset,
        // independently of the image computation.
        double ratio[6];
        for (int i = 0; i < 6; ++i)
            ratio[i] = values[i] / 100.0;
        double a, phase, o, e;
        m_fit.Fit(ratio, a, phase, o, e);
        QVERIFY(a > o);
        QCOMPARE(pixel(out.magnitude, 0, 0), magnitude);
        QCOMPARE(pixel(out.magnitudeError, 0, 0), magnitudeError);
        // In the second row sqrt(p) = 572.6 exceeds sum = 532 but not 532 * 1.169 = 621.9, so no
        // code is written and the fit error of 16.9 percent stays as 16.
        if (magnitude == 0)
            QCOMPARE(magnitudeError, int(e));
    }

    void largeValuesAreClampedBelowThePixelCodes()
    {
        // a magnitude of 90 degrees times 3.0 would be 270
        const int base[6] = {100, 100, 100, 100, 100, 100};
        // xi and sum are both 600: the amplitude equals the offset and the arcsine is 90 degrees.
        const int values[6] = {200, 150, 50, 0, 50, 150};
        const BirefringenceImages out = computeBirefringence(
            uniformSet(1, 1, values), ::referenceIntensity(uniformSet(1, 1, base)), {0, 0, 1, 1}, 3.0, m_fit);
        QCOMPARE(pixel(out.magnitude, 0, 0), 252);
        QCOMPARE(pixel(out.magnitudeError, 0, 0), 0); // infinite at amplitude = offset: stored as 0
    }

    void onlyTheRegionIsComputed()
    {
        const int base[6] = {100, 100, 100, 100, 100, 100};
        const BirefringenceImages out = computeBirefringence(
            cosineSet(600, 480, 120.0, 0.5, 30.5), ::referenceIntensity(uniformSet(600, 480, base)),
            mapRegion(100, 100, 479, 383, 600, 480, 0.625), 1.38, m_fit);
        // The two error images are left out, as they may hold 0 inside the region too; these three
        // expect about 165, 41 and 120 there.
        for (const QImage *image : {&out.direction, &out.magnitude, &out.intensity}) {
            // The computed columns are 62 to 298 and the rows 62 to 238; the probes sit on both
            // sides of these limits.
            QCOMPARE(pixel(*image, 61, 100), 0);
            QVERIFY(pixel(*image, 62, 62) != 0);
            QVERIFY(pixel(*image, 298, 238) != 0);
            QCOMPARE(pixel(*image, 299, 100), 0);
            QCOMPARE(pixel(*image, 100, 61), 0);
            QCOMPARE(pixel(*image, 100, 239), 0);
        }
        QCOMPARE(out.direction.colorTable().size(), 256);
        QCOMPARE(out.direction.colorTable().at(200), qRgb(200, 200, 200));
    }

    void parallelRowsGiveTheSameBytes()
    {
        // a noisy scene, so that every pixel differs
        SixImages measurement;
        SixImages base;
        quint32 seed = 12345;
        auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 24; };
        for (int i = 0; i < 6; ++i) {
            // 83 rows cannot be shared out evenly among several threads, and 97 columns leave
            // padding at the row ends.
            measurement[i] = newGreyImage(97, 83);
            base[i] = newGreyImage(97, 83);
            for (int y = 0; y < 83; ++y)
                for (int x = 0; x < 97; ++x) {
                    measurement[i].scanLine(y)[x] = uchar(next());
                    base[i].scanLine(y)[x] = uchar(next());
                }
        }
        const QImage serialReference = ::referenceIntensity(base, false);
        QCOMPARE(::referenceIntensity(base, true), serialReference);
        const PixelRange all{0, 0, 97, 83};
        const BirefringenceImages serial = computeBirefringence(measurement, serialReference, all, 1.38, m_fit, false);
        const BirefringenceImages parallel = computeBirefringence(measurement, serialReference, all, 1.38, m_fit, true);
        QCOMPARE(parallel.direction, serial.direction);
        QCOMPARE(parallel.directionError, serial.directionError);
        QCOMPARE(parallel.magnitude, serial.magnitude);
        QCOMPARE(parallel.magnitudeError, serial.magnitudeError);
        QCOMPARE(parallel.intensity, serial.intensity);
    }

    void everyDirectionGivesThePlainBytes_data()
    {
        QTest::addColumn<double>("cal1");
        QTest::newRow("cal1 1.38") << 1.38;
        // 2.9 brings angles above 86.9 degrees to the limit of 252; 1.38 ends at 124.
        QTest::newRow("cal1 2.9") << 2.9;
    }
    void everyDirectionGivesThePlainBytes()
    {
        QFETCH(double, cal1);
        const SixImages measurement = directionSweep(cal1 > 2.0 ? 7u : 3u);
        const QImage reference = referenceFor(measurement[0].width(), measurement[0].height(), 11);
        const PixelRange all{0, 0, reference.width(), reference.height()};
        const BirefringenceImages out = computeBirefringence(measurement, reference, all, cal1, m_fit, false);
        const QString difference = firstDifference(measurement, reference, all, cal1, out);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void randomPixelsGiveThePlainBytes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("cal1");
        QTest::addColumn<QList<int>>("range");
        QTest::newRow("cal1 1.38, whole image") << 211 << 1.38 << QList<int>{0, 0, 211, 157};
        QTest::newRow("cal1 0.7, odd columns") << 211 << 0.7 << QList<int>{3, 0, 206, 150};
        // A negative factor makes the magnitudes negative, and these are stored as 0; the range is
        // just three columns wide.
        QTest::newRow("cal1 -1.5, narrow") << 211 << -1.5 << QList<int>{5, 2, 8, 157};
        QTest::newRow("cal1 60, whole image") << 211 << 60.0 << QList<int>{0, 0, 211, 157};
        QTest::newRow("cal1 2e6") << 211 << 2e6 << QList<int>{0, 0, 211, 157};
        QTest::newRow("cal1 not a number") << 211 << qQNaN() << QList<int>{1, 1, 210, 156};
        // rows longer than the working stretch of the pixel passes, starting off its alignment
        QTest::newRow("cal1 1.38, odd columns of long rows") << 700 << 1.38 << QList<int>{5, 0, 691, 40};
    }
    void randomPixelsGiveThePlainBytes()
    {
        QFETCH(int, width);
        QFETCH(double, cal1);
        QFETCH(QList<int>, range);
        const SixImages measurement = randomSet(width, 157, 4242);
        const QImage reference = referenceFor(width, 157, 17);
        const PixelRange r{range[0], range[1], range[2], range[3]};
        const BirefringenceImages out = computeBirefringence(measurement, reference, r, cal1, m_fit, false);
        const QString difference = firstDifference(measurement, reference, r, cal1, out);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Each wider instruction set the pixel passes are built for gives the bytes of the plain path: on every
    // direction, and on random pixels also with a calibration factor that widens the magnitude's margin. The
    // tests above hold the widest path to the plain computation.
    void everyPixelPathGivesThePlainPathsBytes_data()
    {
        QTest::addColumn<PixelPath>("path");
        QTest::newRow("avx2") << PixelPath::Avx2;
        QTest::newRow("avx512") << PixelPath::Avx512;
    }
    void everyPixelPathGivesThePlainPathsBytes()
    {
        QFETCH(PixelPath, path);
        if (!pixelPathRuns(path))
            QSKIP(qPrintable(QStringLiteral("this processor does not run the %1 path").arg(QTest::currentDataTag())));
        const SixImages sweep = directionSweep(5u);
        const SixImages random = randomSet(700, 157, 4242);
        const std::pair<const SixImages *, double> cases[] = {{&sweep, 1.38}, {&random, 1.38}, {&random, 60.0}};
        for (const auto &[measurement, cal1] : cases) {
            const QImage reference = referenceFor(measurement->at(0).width(), measurement->at(0).height(), 13);
            const PixelRange all{0, 0, reference.width(), reference.height()};
            const BirefringenceImages out =
                computeBirefringence(*measurement, reference, all, cal1, m_fit, false, path);
            const BirefringenceImages plain =
                computeBirefringence(*measurement, reference, all, cal1, m_fit, false, PixelPath::Plain);
            // The wider path ran: a fall-back to the plain one would compare the plain path with itself.
            QCOMPARE(out.path, path);
            QCOMPARE(plain.path, PixelPath::Plain);
            // Compared with the padding, which the == of QImage leaves out, so a write past the
            // end of a row can show.
            QCOMPARE(bytesOf(out.direction), bytesOf(plain.direction));
            QCOMPARE(bytesOf(out.directionError), bytesOf(plain.directionError));
            QCOMPARE(bytesOf(out.magnitude), bytesOf(plain.magnitude));
            QCOMPARE(bytesOf(out.magnitudeError), bytesOf(plain.magnitudeError));
            QCOMPARE(bytesOf(out.intensity), bytesOf(plain.intensity));
        }
    }

    void randomBaseImagesGiveThePlainReference()
    {
        const SixImages base = randomSet(203, 61, 555);
        const QImage reference = ::referenceIntensity(base, false);
        for (int y = 0; y < 61; ++y) {
            for (int x = 0; x < 203; ++x) {
                int sum = 0, highest = 0;
                for (const QImage &image : base) {
                    sum += pixel(image, x, y);
                    highest = std::max(highest, pixel(image, x, y));
                }
                QCOMPARE(pixel(reference, x, y), highest > 220 ? 255 : sum / 6);
            }
        }
    }

    void wholeValueFitAgreesWithTheRatioFit()
    {
        // The standard analyser steps take the exact whole-value route; 180 instead of 0 degrees is the same
        // step but goes through the fit of the ratios. Both must tell the same story for every pixel.
        const double shifted[6] = {180.0, 30.0, 60.0, 90.0, 120.0, 150.0};
        const Sinusfit ratioFit(shifted, 6);
        QVERIFY(m_fit.IsStandard());
        QVERIFY(!ratioFit.IsStandard());
        SixImages measurement;
        quint32 seed = 99;
        auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 24; };
        for (int i = 0; i < 6; ++i) {
            measurement[i] = newGreyImage(64, 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    measurement[i].scanLine(y)[x] = uchar(next());
        }
        QImage reference = newGreyImage(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                reference.scanLine(y)[x] = uchar(1 + next() % 220);
        const PixelRange all{0, 0, 64, 64};
        const BirefringenceImages exact = computeBirefringence(measurement, reference, all, 1.38, m_fit, false);
        const BirefringenceImages ratio = computeBirefringence(measurement, reference, all, 1.38, ratioFit, false);
        QCOMPARE(exact.intensity, ratio.intensity);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Directions close in a circle of 180: 179 and 0 differ by 179 here, but min(179,
                // 1) = 1 counts them as neighbours.
                const int dirDiff = std::abs(pixel(exact.direction, x, y) - pixel(ratio.direction, x, y));
                QVERIFY2(std::min(dirDiff, 180 - dirDiff) <= 1, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                QVERIFY(std::abs(pixel(exact.magnitude, x, y) - pixel(ratio.magnitude, x, y)) <= 1);
                QVERIFY(std::abs(pixel(exact.directionError, x, y) - pixel(ratio.directionError, x, y)) <= 1);
                QVERIFY(std::abs(pixel(exact.magnitudeError, x, y) - pixel(ratio.magnitudeError, x, y)) <= 1);
            }
        }
    }

    void mismatchedImagesAreRefused()
    {
        const int base[6] = {100, 100, 100, 100, 100, 100};
        // The reference is complete in itself, at 8 by 7; what does not fit is its size beside
        // measurements of 8 by 6.
        const BirefringenceImages out = computeBirefringence(
            cosineSet(8, 6, 100, 0.5, 10.5), ::referenceIntensity(uniformSet(8, 7, base)), {0, 0, 8, 6}, 1.38, m_fit);
        QVERIFY(out.direction.isNull());
    }
};

// QImage needs no display or widgets, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(BirefringenceTest)
#include "tst_birefringence.moc"
