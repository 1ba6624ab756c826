/*
 * Checks the text and geometry helpers of the readout model against fixed expected values. For the
 * titles, a number first becomes a reading, which decides between a formatted value and a message,
 * and readout::title then joins the caption to it. The magnitude rows reach their format through
 * unitOfDisplayMode, so they pin down that mapping as well. The remaining tests call pointOnLine
 * and fieldOfView directly with ordinary, out-of-range and extreme input. No state is shared
 * between tests, so they can run in any order.
 */
#include "mainwindow/model/readout.h"

#include <QTest>

#include <limits>

namespace
{
// Built from the code point, so the expected texts do not depend on the encoding of the source
// file.
const QString deg = QString(QChar(0x00B0));
}

class ReadoutTest : public QObject
{
    Q_OBJECT

private slots:
    void magnitudeTitles_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("error");
        // Tells a real measurement from a status code: with false, a value such as 100002 selects
        // a message, with true it is printed as a number.
        QTest::addColumn<bool>("measured");
        QTest::addColumn<QString>("title");
        QTest::newRow("MPa rounds up") << 0 << 12.3456 << 1.0 << true << "Magnitude - 12.35 MPa";
        QTest::newRow("MPa rounds down") << 0 << 12.3449 << 1.0 << true << "Magnitude - 12.34 MPa";
        QTest::newRow("negative") << 0 << -12.5 << 1.0 << true << "Magnitude - -12.50 MPa";
        QTest::newRow("nm") << 1 << 41.6 << 1.0 << true << "Magnitude - 42 nm";
        QTest::newRow("wavelengths") << 2 << -3.2101 << 1.0 << true << "Magnitude - -3.210 wavelenght";
        QTest::newRow("rotation has no unit") << 3 << 7.6 << 1.0 << true << "Magnitude - 8 ";
        QTest::newRow("phase degrees") << 4 << 120.0 << 1.0 << true << "Magnitude - 120 " + deg + " - degree";
        QTest::newRow("radians") << 5 << 1.2345 << 1.0 << true << "Magnitude - 1.23 radian";
        QTest::newRow("natural") << 6 << 3.0 << 1.0 << true << "Magnitude - 3 natural unit";
        QTest::newRow("PSI") << 7 << 1450.4 << 1.0 << true << "Magnitude - 1450 PSI";
        // -0.004 rounds to zero at two decimals, and the minus sign must go with it. The row with
        // -0.005001 is the other side of that border: it rounds to -0.01 and keeps its sign.
        QTest::newRow("MPa rounding to zero has no sign") << 0 << -0.004 << 1.0 << true << "Magnitude - 0.00 MPa";
        QTest::newRow("nm rounding to zero has no sign") << 1 << -0.4 << 1.0 << true << "Magnitude - 0 nm";
        QTest::newRow("smallest shown negative keeps its sign")
            << 0 << -0.005001 << 1.0 << true << "Magnitude - -0.01 MPa";
        // A mode outside the list formats like the rotation row: a whole number, then the
        // separating space with no unit after it.
        QTest::newRow("no mode") << -1 << 7.6 << 1.0 << true << "Magnitude - 8 ";
        QTest::newRow("too thin") << 0 << 100003.0 << 1.0 << false << "Magnitude - no value";
        QTest::newRow("undetermined") << 0 << 100000.0 << 1.0 << false << "Magnitude - no value";
        QTest::newRow("too dark") << 0 << 100002.0 << 1.0 << false << "Magnitude - Undetermined: too dark";
        QTest::newRow("overexposed") << 0 << 100001.0 << 1.0 << false << "Magnitude - Overexposured";
        QTest::newRow("PSI of thin glass beyond the special values' numbers")
            << 7 << -110612.9 << 1.0 << true << "Magnitude - -110613 PSI";
        QTest::newRow("measured at a special value's number")
            << 7 << 100002.0 << 1.0 << true << "Magnitude - 100002 PSI";
        // The value itself is good here; the code 100002 in the error argument is what replaces it
        // with a message.
        QTest::newRow("high error") << 0 << 5.0 << 100002.0 << true << "Magnitude - Undetermined: too high error";
    }
    void magnitudeTitles()
    {
        QFETCH(int, mode);
        QFETCH(double, value);
        QFETCH(double, error);
        QFETCH(bool, measured);
        QTEST(readout::title("Magnitude", readout::magnitudeReading(Reading{value, measured}, error,
                                                                    readout::unitOfDisplayMode(mode))),
              "title");
    }

    void directionAndIntensityTitles()
    {
        QCOMPARE(readout::title("Direction", readout::directionReading(45.2, 3)), "Direction - 45 " + deg);
        QCOMPARE(readout::title("Direction", readout::directionReading(-0.3, 3)), "Direction - 0 " + deg);
        QCOMPARE(readout::title("Direction", readout::directionReading(37, 100002)),
                 QStringLiteral("Direction - Undetermined: too high error"));
        // Value and error both carry 100002, and the value's message wins over the error's.
        QCOMPARE(readout::title("Direction", readout::directionReading(100002, 100002)),
                 QStringLiteral("Direction - Undetermined: too dark"));
        QCOMPARE(readout::title("Direction", readout::directionReading(100000, 0)),
                 QStringLiteral("Direction - no value"));
        const readout::Unit wavelengths = readout::unitOfDisplayMode(2);
        // Intensity takes its three decimals from the wavelength unit but not the unit's name, so
        // the title ends in a space.
        QCOMPARE(readout::title("Intensity", readout::intensityReading(200, wavelengths)),
                 QStringLiteral("Intensity - 200.000 "));
        QCOMPARE(readout::title("Intensity", readout::intensityReading(-0.0001, wavelengths)),
                 QStringLiteral("Intensity - 0.000 "));
        QCOMPARE(readout::title("Intensity", readout::intensityReading(100001, wavelengths)),
                 QStringLiteral("Intensity - Overexposured"));
        // For a dark intensity the title is the bare caption, without even the dash.
        QCOMPARE(readout::title("Intensity", readout::intensityReading(100002, wavelengths)),
                 QStringLiteral("Intensity"));
    }

    void graphPositionOnTheLine_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<QPoint>("point");
        // x counts ten-thousandths of the way along the line: 201 * 5000 / 10000 is 100.5, cut to
        // 100, and added to the start at 100 gives 200.
        QTest::newRow("middle truncates 100.5") << 5000 << QPoint(200, 100);
        QTest::newRow("beyond the end") << 12000 << QPoint(301, 100);
        QTest::newRow("before the start") << -5 << QPoint(100, 100);
    }
    void graphPositionOnTheLine()
    {
        QFETCH(int, x);
        QTEST(readout::pointOnLine(x, QPoint(100, 100), QPoint(301, 100)), "point");
    }

    void graphPositionOnALineAcrossTheWholeIntRange()
    {
        // The distance from low to high is 4294967295, which does not fit an int even before it is
        // scaled by x.
        const int low = std::numeric_limits<int>::min();
        const int high = std::numeric_limits<int>::max();
        QCOMPARE(readout::pointOnLine(10000, QPoint(low, high), QPoint(high, low)), QPoint(high, low));
        // Half of 4294967295 is cut to 2147483647, and low plus that is -1.
        QCOMPARE(readout::pointOnLine(5000, QPoint(low, 0), QPoint(high, 0)), QPoint(-1, 0));
    }

    void fieldOfViewFollowsTheObjectiveZoom_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("field");
        QTest::newRow("10") << 10 << QSize(35, 28);
        QTest::newRow("20") << 20 << QSize(19, 15);
        QTest::newRow("40") << 40 << QSize(12, 9);
        QTest::newRow("60") << 60 << QSize(9, 7);
        // Zero and negative zooms fall back to the field of the 10 objective.
        QTest::newRow("0 is no objective") << 0 << QSize(35, 28);
        QTest::newRow("negative") << -20 << QSize(35, 28);
    }
    void fieldOfViewFollowsTheObjectiveZoom()
    {
        QFETCH(int, zoom);
        QTEST(readout::fieldOfView(zoom), "field");
    }
};

QTEST_GUILESS_MAIN(ReadoutTest)
#include "tst_readout.moc"
