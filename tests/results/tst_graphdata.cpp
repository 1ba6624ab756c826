// The graph record's byte layout, built here byte by byte.

#include "results/graphdata.h"
#include "tests/support/bigendian.h"

#include <QtTest>

#include <cfloat>
#include <climits>
#include <cmath>

namespace
{

// Lays out a record by hand, without ToByteArray or FromByteArray, so an error shared by both
// still shows. Fields must come in the order xMin, xMax, yMin, yMax, xStep, areaPerPixel, total.
// The count is passed apart from the values so that a record can claim more or fewer than it
// holds.
QByteArray Record(qint32 unit, const QVector<double> &fields, qint32 undetermined, qint32 limit, qint32 count,
                  const QVector<double> &values)
{
    fixtures::BigEndian out;
    out.i32(unit);
    for (double f : fields)
        out.f64(f);
    out.i32(undetermined).i32(limit).i32(count);
    for (double v : values)
        out.f64(v);
    return out.bytes;
}

// Each field has its own value, so two fields swapped in the layout change the bytes.
GraphData Sample()
{
    GraphData data;
    data.unit = 7;
    data.xMin = -1.5;
    data.xMax = 35;
    data.yMin = 0.25;
    data.yMax = 180;
    data.xStep = 0.125;
    data.areaPerPixel = 0.0034027777777777776;
    data.total = 976.3284027777779;
    data.undetermined = 12;
    data.limitIndex = 255;
    data.values = {1, 2, 3};
    return data;
}

} // namespace

// Writing and reading are each held against Record's bytes; the remaining slots cover refused
// input, extreme numbers and the conversion to int.
class TestGraphData : public QObject
{
    Q_OBJECT

private slots:
    void writesTheBigEndianLayout()
    {
        const GraphData data = Sample();
        const QByteArray expected =
            Record(7, {-1.5, 35, 0.25, 180, 0.125, 0.0034027777777777776, 976.3284027777779}, 12, 255, 3, {1, 2, 3});
        const QByteArray written = data.ToByteArray();
        // 4 bytes of unit, 7 * 8 of doubles and 3 * 4 of integers make a header of 72; three
        // values add 24.
        QCOMPARE(written.size(), 96);
        // The count sits at 4 + 56 + 8 = 68. The explicit length is needed because a plain C
        // string would end at its first zero byte.
        QCOMPARE(written.mid(68, 4), QByteArray("\x00\x00\x00\x03", 4));
        QCOMPARE(written, expected);
    }

    void readsWhatItWasGiven()
    {
        // 100000 lies far above the yMax of 27.9 and is still read: samples are not held to the y
        // range here.
        const QByteArray bytes = Record(2, {0, 35, -27.9, 27.9, 1, 1, 600}, 0, 37, 2, {100000, -3.25});
        GraphData data;
        QVERIFY(GraphData::FromByteArray(bytes, data));
        QCOMPARE(data.unit, 2);
        QCOMPARE(data.xMax, 35.0);
        QCOMPARE(data.yMin, -27.9);
        QCOMPARE(data.total, 600.0);
        QCOMPARE(data.limitIndex, 37);
        QCOMPARE(data.values, QVector<double>({100000, -3.25}));
        // Covers the fields not compared above, and bit for bit, where QCOMPARE on doubles allows
        // a small difference.
        QCOMPARE(data.ToByteArray(), bytes);
    }

    void rejectsMalformedRecords_data()
    {
        QTest::addColumn<QByteArray>("record");
        const QByteArray good = Record(0, {0, 1, 2, 3, 4, 5, 6}, 0, 0, 2, {1, 2});
        QTest::newRow("null") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        // 70 bytes end inside the count, which takes bytes 68 to 71.
        QTest::newRow("header cut short") << good.left(70);
        QTest::newRow("values cut short") << good.left(good.size() - 1);
        QTest::newRow("negative count") << Record(0, {0, 1, 2, 3, 4, 5, 6}, 0, 0, -1, {});
        // Eight bytes times this count overflows 32 bits, and only one value follows.
        QTest::newRow("huge count") << Record(0, {0, 1, 2, 3, 4, 5, 6}, 0, 0, 0x7fffffff, {1});
        // Every number of a record is finite; a sample or count that is not has no place on a scale.
        QTest::newRow("sample not a number") << Record(0, {0, 1, 2, 3, 4, 5, 6}, 0, 0, 2, {1, std::nan("")});
        QTest::newRow("infinite count") << Record(0, {0, 1, 2, 3, 4, 5, 6}, 0, 0, 2, {HUGE_VAL, 2});
        QTest::newRow("minus infinity") << Record(0, {0, 1, 2, 3, 4, 5, 6}, 0, 0, 1, {-HUGE_VAL});
        QTest::newRow("step not a number") << Record(0, {0, 1, 2, 3, std::nan(""), 5, 6}, 0, 0, 1, {1});
        QTest::newRow("infinite area") << Record(0, {0, 1, 2, 3, 4, 5, HUGE_VAL}, 0, 0, 1, {1});
    }

    void rejectsMalformedRecords()
    {
        QFETCH(QByteArray, record);
        GraphData data = Sample();
        QVERIFY(!GraphData::FromByteArray(record, data));
        // The target started as Sample(), so equal bytes show that a refused record leaves it
        // untouched.
        QCOMPARE(data.ToByteArray(), Sample().ToByteArray());
    }

    void truncationStaysDefined_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("truncated");
        QTest::newRow("toward zero") << 2.9 << 2;
        // Rounding down would give -3 here.
        QTest::newRow("negative toward zero") << -2.9 << -2;
        QTest::newRow("not a number") << std::nan("") << 0;
        QTest::newRow("above the range") << 1e300 << INT_MAX;
        QTest::newRow("below the range") << -1e300 << INT_MIN;
        QTest::newRow("infinity") << HUGE_VAL << INT_MAX;
    }

    void truncationStaysDefined()
    {
        QFETCH(double, value);
        // A plain cast of NaN or an out-of-range double to int is undefined in C++, hence the
        // fixed results.
        QTEST(SaturatingTrunc(value), "truncated");
    }

    void readsExtremeFiniteValues()
    {
        const QVector<double> extremes{1e300, -1e300, DBL_MAX, -DBL_MAX, DBL_MIN};
        GraphData data;
        // yMax - yMin overflows to infinity here, yet the record is accepted because each number
        // is finite by itself.
        QVERIFY(GraphData::FromByteArray(Record(0, {0, 1, -DBL_MAX, DBL_MAX, 4, 1e300, 6}, 0, 0, 5, extremes), data));
        QCOMPARE(data.values, extremes);
    }

    void readsAnEmptyLineScan()
    {
        // Starts with three values, so the check below also proves that a count of 0 clears old
        // ones.
        GraphData data = Sample();
        QVERIFY(GraphData::FromByteArray(Record(0, {0, 0, 0, 180, 1, 1, 0}, 0, 0, 0, {}), data));
        QVERIFY(data.values.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGraphData)
#include "tst_graphdata.moc"
