/*
 * Checks an object that holds pointer, line, rectangle and display settings together with a zoom
 * and pan for two scales. Each test builds its own ResultPageState, drives it through the setters
 * and compares what the getters and signals give back. The tests that zoom, pan or restore set the
 * geometry first, then the starting zooms, then make one call, because the ratio between the
 * scales and the range of the pans come from the widget widths and the picture size. Expected
 * zooms are six numbers in one list, so a single comparison shows whether a change at one scale
 * reached the other.
 */
#include "mainwindow/model/resultpagestate.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using Frame = ResultPageState::Frame;
using Zoom = ResultPageState::Zoom;

namespace
{

// Both scales as one list: result views' width, pan x, pan y, then the magnified view's.
QList<double> both(const ResultPageState &state)
{
    const Zoom &r = state.ZoomOf(ResultPageState::ResultViews);
    const Zoom &m = state.ZoomOf(ResultPageState::Magnified);
    // The widths are cast because braces refuse an implicit narrowing from int to double.
    return {double(r.displayWidth), r.panX, r.panY, double(m.displayWidth), m.panX, m.panY};
}

// Takes the six numbers in the order both() returns them and sets each scale by itself, so a test
// can begin from any pair of zooms.
void start(ResultPageState &state, const QList<double> &zooms)
{
    state.SetZoom(ResultPageState::ResultViews, {int(zooms[0]), zooms[1], zooms[2]});
    state.SetZoom(ResultPageState::Magnified, {int(zooms[3]), zooms[4], zooms[5]});
}

// Result views 214 pixels wide and a magnified view 610 wide, showing a 960 x 768 picture: fitted, the views show
// 214 x 171 and 610 x 488 pixels of it.
void formGeometry(ResultPageState &state, QSize picture = QSize(960, 768))
{
    state.SetGeometry(ResultPageState::ResultViews, 214, picture);
    state.SetGeometry(ResultPageState::Magnified, 610, picture);
}

// Fitted means display width equal to widget width, which leaves no room to pan: 214 - 214 = 0 and
// 610 - 610 = 0.
const QList<double> fitted{214, 0, 0, 610, 0, 0};

// Sets a value twice: the first change is announced once, the same value again not at all.
template <typename Signal, typename Set> void announcedOnce(ResultPageState &state, Signal signal, Set set)
{
    // The spy must exist before the first set() to count it. The value set must also differ from
    // the one the state already holds, or the count would be 0.
    QSignalSpy spy(&state, signal);
    set();
    set();
    // A failed QCOMPARE returns from this helper alone, so the calling test still goes on to the
    // next signal.
    QCOMPARE(spy.count(), 1);
}

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills the rows for
// the slot it is named after, which then runs once per row.
class ResultPageStateTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithNothingDrawn()
    {
        const ResultPageState state;
        QCOMPARE(state.Pointer(), QPoint(0, 0));
        // The negative start is what keeps LineSet() false, since (0, 0) is a real point and would
        // count as a line.
        QCOMPARE(state.LineStart(), QPoint(-1, -1));
        QVERIFY(!state.LineSet());
        QVERIFY(state.Rect().isNull());
        QVERIFY(!state.RectSet());
        QCOMPARE(state.MagnifiedType(), 7);
        QCOMPARE(state.FieldOfView(), QSize(35, 28));
        QVERIFY(!state.GridOn());
    }

    void eachChangeIsAnnouncedOnce()
    {
        ResultPageState state;
        announcedOnce(state, &ResultPageState::signalPointerChanged, [&] { state.SetPointer(QPoint(3, 4)); });
        // Both ends change in one call, yet a single signal is expected.
        announcedOnce(state, &ResultPageState::signalLineChanged, [&] { state.SetLine({1, 2}, {3, 4}); });
        announcedOnce(state, &ResultPageState::signalLineWidthChanged, [&] { state.SetLineWidth(5); });
        announcedOnce(state, &ResultPageState::signalRectChanged, [&] { state.SetRect(QRect(1, 2, 3, 4)); });
        announcedOnce(state, &ResultPageState::signalPolariserDirectionChanged,
                      [&] { state.SetPolariserDirection(0.5); });
        announcedOnce(state, &ResultPageState::signalGridChanged, [&] { state.SetGridOn(true); });
        announcedOnce(state, &ResultPageState::signalPanModeChanged, [&] { state.SetPanMode(true); });
        announcedOnce(state, &ResultPageState::signalMagnifiedTypeChanged, [&] { state.SetMagnifiedType(4); });
        announcedOnce(state, &ResultPageState::signalObjectiveZoomChanged, [&] { state.SetObjectiveZoom(60); });
        announcedOnce(state, &ResultPageState::signalZoomChanged, [&] {
            state.SetZoom(ResultPageState::Magnified, {800, 0, 0});
        });
        QCOMPARE(state.Pointer(), QPoint(3, 4));
        QCOMPARE(state.LineEnd(), QPoint(3, 4));
        QCOMPARE(state.LineWidth(), 5);
        QCOMPARE(state.Rect(), QRect(1, 2, 3, 4));
        QCOMPARE(state.MagnifiedType(), 4);
        QCOMPARE(state.ZoomOf(ResultPageState::Magnified).displayWidth, 800);
    }

    void lineIsSetWhenNoCoordinateIsNegative_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<bool>("set");
        // Zero is still inside: the limit is below 0, not at it.
        QTest::newRow("one point at the origin") << QPoint(0, 0) << QPoint(0, 0) << true;
        QTest::newRow("across the picture") << QPoint(100, 100) << QPoint(301, 100) << true;
        // This row has a negative x at the start and the next a negative y at the end, so a check
        // of one end or one axis would not pass both.
        QTest::newRow("start before the picture") << QPoint(-1, 7) << QPoint(960, 720) << false;
        QTest::newRow("end above the picture") << QPoint(5, 5) << QPoint(5, -1) << false;
    }
    void lineIsSetWhenNoCoordinateIsNegative()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        ResultPageState state;
        state.SetLine(start, end);
        QTEST(state.LineSet(), "set");
    }

    void rectangleIsSetUnlessInverted_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("set");
        // QRect corners are inclusive, so equal corners make a rectangle 1 x 1 and not an empty
        // one.
        QTest::newRow("one point") << QRect(QPoint(5, 5), QPoint(5, 5)) << true;
        QTest::newRow("corners in order") << QRect(QPoint(5, 6), QPoint(7, 8)) << true;
        QTest::newRow("the null rectangle") << QRect(QPoint(0, 0), QPoint(-1, -1)) << false;
        // Width is 7 - 9 + 1 = -1 here, and height is 8 - 9 + 1 = 0 in the next row. Neither
        // rectangle is null, so testing isNull() would not be enough.
        QTest::newRow("inverted across") << QRect(QPoint(9, 6), QPoint(7, 8)) << false;
        QTest::newRow("inverted down") << QRect(QPoint(5, 9), QPoint(7, 8)) << false;
    }
    void rectangleIsSetUnlessInverted()
    {
        QFETCH(QRect, rect);
        ResultPageState state;
        state.SetRect(rect);
        QTEST(state.RectSet(), "set");
    }

    void objectiveZoomGivesTheFieldOfView_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("field");
        QTest::newRow("10") << 10 << QSize(35, 28);
        QTest::newRow("60") << 60 << QSize(9, 7);
    }
    void objectiveZoomGivesTheFieldOfView()
    {
        QFETCH(int, zoom);
        ResultPageState state;
        // A new state already has the field of 10, so going to 60 first makes the row for 10 a
        // real change. In the row for 60 the second call repeats the value and the field must
        // stay.
        state.SetObjectiveZoom(60);
        state.SetObjectiveZoom(zoom);
        QTEST(state.FieldOfView(), "field");
    }

    void zoomAtOneScaleReachesTheOther_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QList<double>>("after");
        const QSize picture(960, 768);
        // Factor 2 moves point 107 to 214, and a pan of 107 brings it back under the centre. The
        // other scale follows by 610 / 214: 428 becomes 1220, 107 becomes 305, and 80 becomes
        // 228.04, kept as 228.
        QTest::newRow("result views to the magnified view")
            << picture << fitted << int(ResultPageState::ResultViews) << 428 << 2.0 << QPoint(107, 80)
            << QList<double>{428, 107, 80, 1220, 305, 228};
        // 228 x 214 / 610 = 79.99 is truncated.
        QTest::newRow("magnified view to the result views")
            << picture << fitted << int(ResultPageState::Magnified) << 1220 << 2.0 << QPoint(305, 228)
            << QList<double>{428, 107, 79, 1220, 305, 228};
        // A pan of 300 is past the range, which is picture shown less view: 428 - 214 = 214 across
        // and 342 - 171 = 171 down, or 610 and 488 magnified.
        QTest::newRow("pans stop at the far edge")
            << picture << fitted << int(ResultPageState::ResultViews) << 428 << 2.0 << QPoint(300, 300)
            << QList<double>{428, 214, 171, 1220, 610, 488};
        // The fit comes with -1.0 as its factor. At width 214 the pan range is 0, so both scales
        // return to the origin whatever the centre.
        QTest::newRow("a fit pans back to the origin")
            << picture << QList<double>{428, 107, 80, 1220, 305, 228} << int(ResultPageState::ResultViews) << 214
            << -1.0 << QPoint(107, 85) << fitted;
        // An empty QSize gives no height to limit pans by. The widths still double and keep their
        // ratio, 856 x 610 / 214 = 2440, while the centre has no effect.
        QTest::newRow("without a picture the pans stay")
            << QSize() << QList<double>{428, 50, 40, 1220, 100, 90} << int(ResultPageState::ResultViews) << 856 << 2.0
            << QPoint(10, 10) << QList<double>{856, 50, 40, 2440, 100, 90};
    }
    void zoomAtOneScaleReachesTheOther()
    {
        QFETCH(QSize, picture);
        QFETCH(QList<double>, before);
        QFETCH(int, frame);
        QFETCH(int, width);
        QFETCH(double, factor);
        QFETCH(QPoint, centre);
        ResultPageState state;
        formGeometry(state, picture);
        start(state, before);
        // Created after the set-up so that its signals are not counted. Each row changes both
        // scales, hence one signal for each.
        QSignalSpy changed(&state, &ResultPageState::signalZoomChanged);
        state.ZoomFrom(Frame(frame), width, factor, centre.x(), centre.y());
        QTEST(both(state), "after");
        QCOMPARE(changed.count(), 2);
    }

    // A magnified view twice as wide as the result views.
    void panAtOneScaleReachesTheOther_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<QList<double>>("after");
        QTest::newRow("result views to the magnified view")
            << int(ResultPageState::ResultViews) << QPointF(100, 50) << QList<double>{610, 100, 50, 1220, 200, 100};
        QTest::newRow("magnified view to the result views")
            << int(ResultPageState::Magnified) << QPointF(100, 60) << QList<double>{610, 50, 30, 1220, 100, 60};
        // 400 is held to 610 - 305 = 305, and the magnified pan to 1220 - 610 = 610 rather than
        // 800.
        QTest::newRow("each scale within its picture")
            << int(ResultPageState::ResultViews) << QPointF(400, 0) << QList<double>{610, 305, 0, 1220, 610, 0};
    }
    void panAtOneScaleReachesTheOther()
    {
        QFETCH(int, frame);
        QFETCH(QPointF, pan);
        ResultPageState state;
        state.SetGeometry(ResultPageState::ResultViews, 305, QSize(960, 768));
        state.SetGeometry(ResultPageState::Magnified, 610, QSize(960, 768));
        // Both scales start at twice their widget width, since at a fitted width every pan would
        // be held at 0.
        start(state, {610, 0, 0, 1220, 0, 0});
        state.PanFrom(Frame(frame), pan.x(), pan.y());
        QTEST(both(state), "after");
    }

    void restoredZoomIsBoundedAndShownAtBothScales_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QPoint>("pan");
        QTest::addColumn<QList<double>>("after");
        // The width carries over to the magnified view but the pan does not: 12 x 610 / 214 would
        // be 34, and 0 is expected.
        QTest::newRow("as kept") << 428 << QPoint(12, 3) << QList<double>{428, 12, 3, 1220, 0, 0};
        // The width stops at 10 x 214 = 2140, with 6100 magnified. The pans then stop at 2140 -
        // 214 = 1926 and 1712 - 171 = 1541.
        QTest::newRow("beyond ten widths") << 5000 << QPoint(3000, 3000) << QList<double>{2140, 1926, 1541, 6100, 0, 0};
        QTest::newRow("below the widget width") << 100 << QPoint(-5, 9) << fitted;
    }
    void restoredZoomIsBoundedAndShownAtBothScales()
    {
        QFETCH(int, width);
        QFETCH(QPoint, pan);
        ResultPageState state;
        formGeometry(state);
        start(state, fitted);
        state.RestoreZoom(width, pan.x(), pan.y());
        QTEST(both(state), "after");
    }

    void aNewPictureBringsThePansInside()
    {
        ResultPageState state;
        // No geometry is known yet, so pans of 400 and 300 are kept as given; the limits apply
        // once formGeometry() supplies a picture.
        state.SetZoom(ResultPageState::ResultViews, {428, 400, 300});
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(both(state).mid(0, 3), (QList<double>{428, 400, 300}));
        QSignalSpy changed(&state, &ResultPageState::signalZoomChanged);
        formGeometry(state);
        QCOMPARE(both(state).mid(0, 3), (QList<double>{428, 214, 171}));
        // Only the result views had pans to pull in, so setting the magnified geometry must
        // announce nothing. The signal's first argument names the scale that changed.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<Frame>(), ResultPageState::ResultViews);
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ResultPageStateTest)
#include "tst_resultpagestate.moc"
