// The result view driven by mouse, wheel and keys: which drag each press starts, what moves do, what releases
// report, and the zoom requests of the wheel and the keys.

#include "results/result.h"
#include "results/views/resultdisplay.h"
#include "tests/support/settingsfolder.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace
{

// Equal to a default QRect: the right and bottom edges lie one before the left and top, so width
// and height are 0. The corners still have coordinates, (0, 0) and (-1, -1), which is why an empty
// selection can still be caught by the mouse near the origin.
const QRect emptyRect(QPoint(0, 0), QPoint(-1, -1));

// An indexed image needs a colour table that covers its pixel codes, and QImage leaves new pixel
// memory uninitialised, so both are set here before the image is used.
QImage blankImage(int w, int h)
{
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorCount(256);
    image.fill(0);
    return image;
}

// A shown view of a 960 x 768 image; at widget width 960 and display width 960 a widget pixel is one logical unit.
struct View {
    // The two widths choose zoom and room to pan. View(480, 480) fits the 960 wide image, so a
    // widget pixel covers two logical units. View(480, 960) shows half the picture at one unit a
    // pixel, which lets a test set a pan. The constructor returns after the window is exposed or
    // the wait times out.
    explicit View(int widgetWidth = 960, int displayWidth = 960)
    {
        view.resize(widgetWidth, 100);
        view.SetDisplayWidth(widgetWidth);
        view.SetImage(blankImage(960, 768));
        view.SetDisplayWidth(displayWidth);
        view.Rescale(1.0, 0, 0);
        view.show();
        exposed = QTest::qWaitForWindowExposed(&view);
    }
    ResultDisplay view;
    bool exposed = false;
};

// Takes a QPointF, so a test can press within a screen pixel, which the QPoint of
// QTest::mousePress cannot express. The event is delivered synchronously, so the view's signals
// have been recorded by the time this returns.
void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPointF pos, Qt::KeyboardModifiers mods = {})
{
    // Qt's buttons() gives the state after the event: a pressed button is part of it, a released
    // one no longer is.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, mods);
    QApplication::sendEvent(w, &event);
}

// Moves go straight to the view: the platform drops a move to the position the cursor already has.
void moveTo(QWidget *w, QPoint pos)
{
    // The move carries no held button even in the middle of a drag. The drag tests therefore rely
    // on the view remembering what the press started, and the same helper serves for plain
    // hovering.
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Returns whether the event ended up accepted, which tells a wheel turn the view used from one it
// left to others. The delta is the vertical angle, 120 for one notch of an ordinary wheel.
bool sendWheel(QWidget *w, QPoint pos, int delta)
{
    QWheelEvent event(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
    return event.isAccepted();
}

} // namespace

// Qt Test runs the private slots in order and calls a test once for each row of the slot with the
// same name and _data. The tests build their own views, so no selection, pan or drag carries over.
// They follow one pattern: set a known state, attach spies, send events, then compare both the
// signals and the view's own state, because a press may report a value that the view itself has
// not taken over.
class TestResultDisplayInteraction : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the redirection is in place before a
    // ResultDisplay is built.
    void initTestCase()
    {
        fixtures::SettingsFolder::redirect(settingsDir.path());
        // QSignalSpy stores signal arguments as QVariants and relies on the meta-type system to
        // know their types.
        qRegisterMetaType<QMouseEvent *>();
    }

    void pressSetsThePointerOnTheShownPixel_data();
    void pressSetsThePointerOnTheShownPixel();
    void pressOnEveryColumnReadsThePixelShownThere_data();
    void pressOnEveryColumnReadsThePixelShownThere();
    void doubleClickSetsThePointerAndReports();
    void leftDragMovesThePointer();
    void rightDragDrawsTheRectangle_data();
    void rightDragDrawsTheRectangle();
    void rightClickClearsTheRectangle();
    void middleDragDrawsTheLineOnlyWhenEnabled();
    void middleClickGivesTheEmptyLine();
    void ctrlDragSetsThePolariserDirection_data();
    void ctrlDragSetsThePolariserDirection();
    void cornerDragResizesAndNormalises();
    void pressInsideTheRectangleMovesIt();
    void panDragMovesThePictureAndReportsOnRelease();
    void panModeChangesNoSelection_data();
    void panModeChangesNoSelection();
    void emptySelectionCornerStartsAResizeAtTheOrigin();
    void cursorFollowsWhatAPressWouldDo_data();
    void cursorFollowsWhatAPressWouldDo();
    void wheelZoomsAroundTheMouse();
    void wheelDoesNothingOnTheMeasurementView();
    void keysZoomAroundThePointer_data();
    void keysZoomAroundThePointer();
    void otherKeysAreConsumed();
    void escapeClosesOnlyAWindowOfItsOwn();
    void clearSelectionTellsTheListeners();

private:
    // Held as a member so that the folder outlives the tests that use it; QTemporaryDir removes it
    // when the test object is destroyed.
    QTemporaryDir settingsDir;
};

// The pan counts pixels of the zoomed picture, not logical units, so it is added to the mouse
// position before scaling.
void TestResultDisplayInteraction::pressSetsThePointerOnTheShownPixel_data()
{
    QTest::addColumn<int>("widgetWidth");
    QTest::addColumn<int>("displayWidth");
    QTest::addColumn<double>("panX");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QPoint>("logical");

    // Fitted, a screen pixel shows the image pixel under its middle: 107.5 x 960 / 214 = 482.2, and the row
    // 50.5 x 768 / 171 = 226.8.
    QTest::newRow("small view") << 214 << 214 << 0.0 << QPointF(107, 50) << QPoint(482, 226);
    // The picture is 610 x 488 here: 305.5 x 960 / 610 = 480.8 and 100.5 x 768 / 488 = 158.2, both
    // cut to whole units.
    QTest::newRow("magnified view") << 610 << 610 << 0.0 << QPointF(305, 100) << QPoint(480, 158);
    QTest::newRow("zoomed twice, panned") << 480 << 960 << 100.0 << QPointF(100, 30) << QPoint(200, 30);
    // (300 + 10.5) x 960 / 1000 = 298.1. Adding the pan after the scaling would give 310 instead.
    QTest::newRow("zoomed") << 214 << 1000 << 300.0 << QPointF(10, 10) << QPoint(298, 10);
    // The fraction of the position is dropped before the middle of the pixel is taken: 10.25 and
    // 0.75 become 10.5 and 0.5, and at two units a pixel that gives 21 and 1.
    QTest::newRow("within a screen pixel") << 480 << 480 << 0.0 << QPointF(10.25, 0.75) << QPoint(21, 1);
}

void TestResultDisplayInteraction::pressSetsThePointerOnTheShownPixel()
{
    QFETCH(int, widgetWidth);
    QFETCH(int, displayWidth);
    QFETCH(double, panX);
    QFETCH(QPointF, pos);
    QFETCH(QPoint, logical);
    View v(widgetWidth, displayWidth);
    v.view.SetPanX(panX);
    // Guards the precondition: the expected pixels hold at exactly this pan, so a limited pan
    // should fail here and not look like a wrong pointer.
    QCOMPARE(v.view.PanX(), panX);
    v.view.SetRect(2000, 2000, 2001, 2001); // keep the corner squares of the empty rectangle out of the way
    QSignalSpy pointer(&v.view, &ResultDisplay::signalPointer);
    sendMouse(&v.view, QEvent::MouseButtonPress, Qt::LeftButton, pos);
    QCOMPARE(pointer.count(), 1);
    QCOMPARE(pointer.at(0), (QVariantList{logical.x(), logical.y()}));
    QCOMPARE(v.view.PointerX(), 0); // the main window answers with SetPointer
}

// The far corner row uses the largest pans that still fill the view: 6099 - 610 = 5489 across, and
// 4879 - 488 = 4391 down. The other rows stop at odd places between, where rounding differences
// between drawing and reading would show.
void TestResultDisplayInteraction::pressOnEveryColumnReadsThePixelShownThere_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("widgetWidth");
    QTest::addColumn<int>("displayWidth");
    QTest::addColumn<QPoint>("pan");

    QTest::newRow("largest zoom of the magnified view, far corner")
        << QSize(960, 768) << 610 << 6099 << QPoint(5489, 4391);
    QTest::newRow("largest zoom of the magnified view, middle") << QSize(960, 768) << 610 << 6099 << QPoint(2711, 1733);
    // 2496 / 96 = 26 exactly, so the edges of image pixels fall on screen pixel edges, unlike in
    // the 6099 wide rows.
    QTest::newRow("26 screen pixels a pixel") << QSize(96, 72) << 250 << 2496 << QPoint(1200, 301);
    QTest::newRow("a pixel and a half a unit") << QSize(640, 512) << 610 << 6099 << QPoint(3001, 2001);
    QTest::newRow("fitted") << QSize(960, 768) << 214 << 214 << QPoint(0, 0);
}

// A press on any screen column, its first included, reads out the image pixel the view shows there: the pointer
// goes through the result's read-out of the intensity, which here is the pixel's code.
void TestResultDisplayInteraction::pressOnEveryColumnReadsThePixelShownThere()
{
    QFETCH(QSize, image);
    QFETCH(int, widgetWidth);
    QFETCH(int, displayWidth);
    QFETCH(QPoint, pan);
    QImage codes(image, QImage::Format_Indexed8);
    codes.setColorCount(256);
    // Neighbours differ by 7 along a row and by 3 down a column, so reading one pixel off changes
    // the code. The remainder keeps codes below 250, inside the colour table: x = 35 in row 0
    // gives 245, x = 36 gives 2.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            codes.setPixel(x, y, uint((x * 7 + y * 3) % 250));
    Result result;
    result.SetImage(codes, ImageIntensity);
    result.SetImage(codes, ImageDirection);

    ResultDisplay view;
    view.resize(widgetWidth, 100);
    view.SetDisplayWidth(widgetWidth);
    view.SetImage(codes);
    // Zoom and both pans are set in one call; the check after it confirms that the horizontal pan
    // was taken as given, even at the far edge.
    view.SetView(displayWidth, pan.x(), pan.y());
    QCOMPARE(view.PanX(), double(pan.x()));
    view.SetRect(5000, 5000, 5001, 5001); // keep the corner squares of the empty rectangle out of the way
    QSignalSpy pointer(&view, &ResultDisplay::signalPointer);
    // The expected code is read from the picture the view draws, not from a scaling formula
    // repeated in the test. A change to the drawing must therefore be matched in the mapping of
    // presses, or this test fails.
    const QImage &shown = view.ShownImage();
    // Columns are walked in full, rows are sampled at the top, middle and bottom. The offsets 0.0
    // and 0.99 press at the two edges of a screen pixel, where rounding the position instead of
    // cutting it would slip into the next one.
    for (int row : {0, shown.height() / 2, shown.height() - 1}) {
        for (int column = 0; column < shown.width(); ++column) {
            for (double within : {0.0, 0.5, 0.99}) {
                // Cleared for each press so that the count and index 0 below belong to this press
                // alone. The release ends the drag before the next press.
                pointer.clear();
                sendMouse(&view, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(column + within, row + within));
                sendMouse(&view, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(column + within, row + within));
                QCOMPARE(pointer.count(), 1);
                const int x = pointer.at(0).at(0).toInt(), y = pointer.at(0).at(1).toInt();
                // The codes are small whole numbers, which a double holds exactly, so the
                // comparison below needs no tolerance.
                const double read = result.GetValue(ImageIntensity, x, y, UnitNanometre, 0, 0, true).value;
                QVERIFY2(read == shown.pixelIndex(column, row),
                         qPrintable(QStringLiteral("screen %1, %2 shows %3, the pointer %4, %5 reads %6")
                                        .arg(column + within)
                                        .arg(row + within)
                                        .arg(shown.pixelIndex(column, row))
                                        .arg(x)
                                        .arg(y)
                                        .arg(read)));
            }
        }
    }
}

void TestResultDisplayInteraction::doubleClickSetsThePointerAndReports()
{
    View v(480, 480);
    QSignalSpy pointer(&v.view, &ResultDisplay::signalPointer);
    QSignalSpy doubleClick(&v.view, &ResultDisplay::signalDoubleClick);
    // Both signals write to one list, because two separate spies would show that each was sent but
    // not which came first. The pointer has to come first, so that a listener to the double click
    // already knows the new position.
    QList<int> order;
    connect(&v.view, &ResultDisplay::signalPointer, this, [&order] { order << 1; });
    connect(&v.view, &ResultDisplay::signalDoubleClick, this, [&order] { order << 2; });
    // Sent without a press before it, so the pointer report must come from the handling of the
    // double click itself.
    sendMouse(&v.view, QEvent::MouseButtonDblClick, Qt::LeftButton, QPointF(10.3, 20.8));
    QCOMPARE(pointer.count(), 1);
    // Screen pixel (10, 20) of the half-size picture shows image pixel (21, 41) under its middle.
    QCOMPARE(pointer.at(0), (QVariantList{21, 41}));
    QCOMPARE(doubleClick.count(), 1);
    QCOMPARE(doubleClick.at(0).at(0).value<ResultDisplay *>(), &v.view);
    QCOMPARE(order, (QList<int>{1, 2}));
}

void TestResultDisplayInteraction::leftDragMovesThePointer()
{
    View v;
    QSignalSpy pointer(&v.view, &ResultDisplay::signalPointer);
    QSignalSpy left(&v.view, &ResultDisplay::signalLeftButtonReleased);
    QSignalSpy right(&v.view, &ResultDisplay::signalRightButtonReleased);
    QTest::mousePress(&v.view, Qt::LeftButton, {}, QPoint(300, 200));
    moveTo(&v.view, QPoint(310, 215));
    // Unlike a press, which leaves the view's pointer alone and waits for an answer, the move
    // changes the view's own pointer at once.
    QCOMPARE(v.view.PointerX(), 310);
    QCOMPARE(v.view.PointerY(), 215);
    QTest::mouseRelease(&v.view, Qt::LeftButton, {}, QPoint(310, 215));
    // Press, move and release together make two pointer reports, the first from the press and the
    // last at the end position.
    QCOMPARE(pointer.count(), 2);
    QCOMPARE(pointer.at(1), (QVariantList{310, 215}));
    QCOMPARE(left.count(), 1);
    QCOMPARE(right.count(), 0);
    moveTo(&v.view, QPoint(400, 300)); // the drag has ended
    QCOMPARE(v.view.PointerX(), 310);
    QCOMPARE(pointer.count(), 2);
}

void TestResultDisplayInteraction::rightDragDrawsTheRectangle_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("down right") << QPoint(100, 100) << QPoint(200, 150);
    QTest::newRow("up left") << QPoint(200, 150) << QPoint(100, 100);
    QTest::newRow("down left") << QPoint(200, 100) << QPoint(100, 150);
}

// The start point may be any corner of the result: dragging from (200, 150) to (100, 100) must
// give the same rectangle as the reverse, with left below right and top below bottom.
void TestResultDisplayInteraction::rightDragDrawsTheRectangle()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    View v;
    QSignalSpy right(&v.view, &ResultDisplay::signalRightButtonReleased);
    // QRect built from two points includes both, so this one is 101 wide and 51 high, and the
    // mouse positions are its edge pixels.
    const QRect expected(QPoint(100, 100), QPoint(200, 150));
    QTest::mousePress(&v.view, Qt::RightButton, {}, from);
    moveTo(&v.view, to);
    QCOMPARE(v.view.Selection(), expected);
    // The selection follows the drag silently; listeners hear of it once, on release.
    QCOMPARE(right.count(), 0);
    QTest::mouseRelease(&v.view, Qt::RightButton, {}, to);
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toRect(), expected);
    QCOMPARE(v.view.Selection(), expected);
}

// A right press and release without a move in between drops the old rectangle and reports the
// empty one, rather than leaving a rectangle of one pixel at the click.
void TestResultDisplayInteraction::rightClickClearsTheRectangle()
{
    View v;
    v.view.SetRect(100, 100, 200, 150);
    QSignalSpy right(&v.view, &ResultDisplay::signalRightButtonReleased);
    QTest::mouseClick(&v.view, Qt::RightButton, {}, QPoint(500, 500));
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toRect(), emptyRect);
    QCOMPARE(v.view.Selection(), emptyRect);
}

// The same drag is made twice. While the line is disabled it must neither report nor touch the
// line, whose end stays at 0; once enabled, it draws and reports on release.
void TestResultDisplayInteraction::middleDragDrawsTheLineOnlyWhenEnabled()
{
    View v;
    QSignalSpy mid(&v.view, &ResultDisplay::signalMidButtonReleased);
    QTest::mousePress(&v.view, Qt::MiddleButton, {}, QPoint(10, 20));
    moveTo(&v.view, QPoint(300, 400));
    QTest::mouseRelease(&v.view, Qt::MiddleButton, {}, QPoint(300, 400));
    QCOMPARE(mid.count(), 0);
    QCOMPARE(v.view.Line().x2(), 0);

    v.view.SetMidButtonLineEnabled(true);
    // A drag sets the two ends of the line and must leave this width as it is, which the last
    // check confirms.
    v.view.SetLineWidth(3);
    QTest::mousePress(&v.view, Qt::MiddleButton, {}, QPoint(10, 20));
    moveTo(&v.view, QPoint(250, 350));
    QCOMPARE(v.view.Line().x2(), 250); // the line follows the drag
    moveTo(&v.view, QPoint(300, 400));
    QTest::mouseRelease(&v.view, Qt::MiddleButton, {}, QPoint(300, 400));
    QCOMPARE(mid.count(), 1);
    QCOMPARE(mid.at(0), (QVariantList{QPoint(10, 20), QPoint(300, 400)}));
    QCOMPARE(v.view.Line(), QLine(10, 20, 300, 400));
    QCOMPARE(v.view.LineWidth(), 3);
}

// A middle click without a move clears the line, and the ends reported are (0, 0) twice, not the
// clicked (77, 88).
void TestResultDisplayInteraction::middleClickGivesTheEmptyLine()
{
    View v;
    v.view.SetMidButtonLineEnabled(true);
    v.view.SetLine(1, 2, 3, 4, 1);
    QSignalSpy mid(&v.view, &ResultDisplay::signalMidButtonReleased);
    QTest::mouseClick(&v.view, Qt::MiddleButton, {}, QPoint(77, 88));
    QCOMPARE(mid.count(), 1);
    QCOMPARE(mid.at(0), (QVariantList{QPoint(0, 0), QPoint(0, 0)}));
    QCOMPARE(v.view.Line(), QLine(0, 0, 0, 0));
}

// The drags start at (100, 200), and the angle is measured from the vertical. A polariser
// direction has no sense along its axis, so dragging left gives the same quarter turn as dragging
// right. A click has no length to take a direction from and gives 0.
void TestResultDisplayInteraction::ctrlDragSetsThePolariserDirection_data()
{
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<double>("angle");
    QTest::newRow("up") << QPoint(100, 100) << 0.0;
    QTest::newRow("right") << QPoint(200, 200) << M_PI / 2;
    QTest::newRow("left") << QPoint(0, 200) << M_PI / 2;
    QTest::newRow("click") << QPoint(100, 200) << 0.0;
}

void TestResultDisplayInteraction::ctrlDragSetsThePolariserDirection()
{
    QFETCH(QPoint, end);
    QFETCH(double, angle);
    View v;
    v.view.SetRect(50, 150, 150, 250); // Ctrl wins even inside the rectangle
    QSignalSpy pol(&v.view, &ResultDisplay::signalPolDirChanged);
    QSignalSpy pointer(&v.view, &ResultDisplay::signalPointer);
    QSignalSpy right(&v.view, &ResultDisplay::signalRightButtonReleased);
    QTest::mousePress(&v.view, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 200));
    moveTo(&v.view, end);
    // The press lies inside the rectangle, where a plain left drag would move it; with Ctrl held
    // it stays put.
    QCOMPARE(v.view.Selection(), QRect(QPoint(50, 150), QPoint(150, 250)));
    QTest::mouseRelease(&v.view, Qt::LeftButton, Qt::ControlModifier, end);
    QCOMPARE(pol.count(), 1);
    QVERIFY(qAbs(pol.at(0).at(0).toDouble() - angle) < 1e-12);
    QVERIFY(qAbs(v.view.PolDirAngle() - angle) < 1e-12);
    // The gesture reports the angle alone, neither a pointer nor a rectangle, although it uses the
    // left button.
    QCOMPARE(pointer.count(), 0);
    QCOMPARE(right.count(), 0);
}

void TestResultDisplayInteraction::cornerDragResizesAndNormalises()
{
    View v;
    v.view.SetRect(100, 100, 200, 150);
    QSignalSpy right(&v.view, &ResultDisplay::signalRightButtonReleased);
    QSignalSpy left(&v.view, &ResultDisplay::signalLeftButtonReleased);
    QSignalSpy pointer(&v.view, &ResultDisplay::signalPointer);
    QTest::mousePress(&v.view, Qt::LeftButton, {}, QPoint(210, 160)); // 10 right of and 10 below the corner
    moveTo(&v.view, QPoint(250, 170));
    // The corner goes to the mouse position itself: the 10 pixels between the press and the corner
    // are not carried along, or the right edge would be 240 and not 250.
    QCOMPARE(v.view.Selection(), QRect(QPoint(100, 100), QPoint(250, 170)));
    moveTo(&v.view, QPoint(50, 60)); // past the kept corner: the sides swap
    QCOMPARE(v.view.Selection(), QRect(QPoint(50, 60), QPoint(100, 100)));
    QTest::mouseRelease(&v.view, Qt::LeftButton, {}, QPoint(50, 60));
    // A finished resize is reported through the rectangle's signal, signalRightButtonReleased,
    // even though the left button made it, and no left release is sent. Listeners must not read
    // the button from the signal's name.
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toRect(), QRect(QPoint(50, 60), QPoint(100, 100)));
    QCOMPARE(left.count(), 0);
    QCOMPARE(pointer.count(), 0);

    // A top-left drag keeps the bottom-right corner.
    QTest::mousePress(&v.view, Qt::LeftButton, {}, QPoint(30, 40));
    moveTo(&v.view, QPoint(20, 10));
    QTest::mouseRelease(&v.view, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(v.view.Selection(), QRect(QPoint(20, 10), QPoint(100, 100)));
}

// A press inside takes hold of the rectangle as a whole: the mouse goes 10 right and 5 down, and
// both corners shift by that amount. The view is zoomed and panned so that a mix-up of widget and
// logical positions, or a drag of the picture instead, would show.
void TestResultDisplayInteraction::pressInsideTheRectangleMovesIt()
{
    View v(480, 960);
    v.view.SetPanX(100);
    v.view.SetRect(300, 100, 400, 150); // widget x 200..300 at pan 100
    QSignalSpy right(&v.view, &ResultDisplay::signalRightButtonReleased);
    QSignalSpy left(&v.view, &ResultDisplay::signalLeftButtonReleased);
    QSignalSpy panned(&v.view, &ResultDisplay::signalPanned);
    QTest::mousePress(&v.view, Qt::LeftButton, {}, QPoint(250, 120));
    moveTo(&v.view, QPoint(260, 125));
    QTest::mouseRelease(&v.view, Qt::LeftButton, {}, QPoint(260, 125));
    const QRect moved(QPoint(310, 105), QPoint(410, 155));
    QCOMPARE(v.view.Selection(), moved);
    QCOMPARE(v.view.PanX(), 100.0);
    QCOMPARE(panned.count(), 0);
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toRect(), moved);
    // Unlike a corner drag, moving the rectangle sends the left release as well as the rectangle's
    // report.
    QCOMPARE(left.count(), 1);
}

void TestResultDisplayInteraction::panDragMovesThePictureAndReportsOnRelease()
{
    View v(480, 960);
    v.view.SetPanX(200);
    v.view.SetPanY(100);
    v.view.SetPanMode(true);
    QSignalSpy panned(&v.view, &ResultDisplay::signalPanned);
    QSignalSpy pointer(&v.view, &ResultDisplay::signalPointer);
    QTest::mousePress(&v.view, Qt::LeftButton, {}, QPoint(100, 100));
    moveTo(&v.view, QPoint(120, 95));
    moveTo(&v.view, QPoint(130, 90));
    // The two moves lie 20 and 30 right of the press, and the pan ends at 200 - 30 = 170. Taking
    // off the full distance at each move would give 150.
    QCOMPARE(v.view.PanX(), 170.0); // dragging right shows what lies further left
    QCOMPARE(v.view.PanY(), 110.0);
    QCOMPARE(panned.count(), 0);
    QTest::mouseRelease(&v.view, Qt::LeftButton, {}, QPoint(130, 90));
    QCOMPARE(panned.count(), 1);
    // The report is the old pan minus the new one over the whole drag: 200 - 170 = 30 and 100 -
    // 110 = -10.
    QCOMPARE(panned.at(0), (QVariantList{30.0, -10.0}));
    QCOMPARE(pointer.count(), 0);
}

// The test table carries these as int, like the buttons and modifiers, so that the columns need no
// meta-type of their own.
enum Gesture { Drag, Click, DoubleClick };

// In pan mode a plain or Shift left drag moves the picture wherever it starts, even where it would
// otherwise move or resize the rectangle. The order of the emitted counts must stay the same as in
// the list compared at the end of the test.
void TestResultDisplayInteraction::panModeChangesNoSelection_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("gesture");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QPointF>("pan");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QLine>("line");
    // Signals: panned, pointer, rectangle, line, polariser direction, double click.
    QTest::addColumn<QList<int>>("emitted");

    // Zoomed in twice over at pans (100, 100): the press at widget (200, 50) is logical (300, 150), the drag ends
    // 30 right and 10 down of it.
    const QRect covering(QPoint(50, 50), QPoint(700, 700));      // every edge out of sight
    const QRect cornerAtPress(QPoint(50, 50), QPoint(290, 140)); // the press lies in its bottom-right square
    const QRect away(QPoint(600, 600), QPoint(700, 700));
    // The pan after a drag of 30 right and 10 down: 100 - 30 and 100 - 10.
    const QPointF panned(70, 90);
    const QPointF still(100, 100);
    const QLine line(5, 6, 7, 8);
    const int left = Qt::LeftButton;
    QTest::newRow("drag inside the rectangle")
        << left << 0 << int(Drag) << covering << panned << covering << line << QList<int>{1, 0, 0, 0, 0, 0};
    QTest::newRow("Shift drag inside the rectangle") << left << int(Qt::ShiftModifier) << int(Drag) << covering
                                                     << panned << covering << line << QList<int>{1, 0, 0, 0, 0, 0};
    QTest::newRow("drag from a corner square")
        << left << 0 << int(Drag) << cornerAtPress << panned << cornerAtPress << line << QList<int>{1, 0, 0, 0, 0, 0};
    QTest::newRow("drag beside the rectangle")
        << left << 0 << int(Drag) << away << panned << away << line << QList<int>{1, 0, 0, 0, 0, 0};
    // A click still ends a pan drag, so one report goes out, with a shift of zero.
    QTest::newRow("click inside the rectangle")
        << left << 0 << int(Click) << covering << still << covering << line << QList<int>{1, 0, 0, 0, 0, 0};
    // Two releases happen but one pan report is expected: it belongs to the first press, and the
    // double click starts no second pan. No pointer is reported either, unlike a double click
    // outside pan mode.
    QTest::newRow("double click inside the rectangle")
        << left << 0 << int(DoubleClick) << covering << still << covering << line << QList<int>{1, 0, 0, 0, 0, 1};
    // The gestures of their own: the polariser direction, the rectangle and the line are drawn as they follow
    // the mouse.
    QTest::newRow("Ctrl drag draws the polariser direction")
        << left << int(Qt::ControlModifier) << int(Drag) << covering << still << covering << line
        << QList<int>{0, 0, 0, 0, 1, 0};
    QTest::newRow("right drag draws the rectangle")
        << int(Qt::RightButton) << 0 << int(Drag) << covering << still << QRect(QPoint(300, 150), QPoint(330, 160))
        << line << QList<int>{0, 0, 1, 0, 0, 0};
    QTest::newRow("middle drag draws the line")
        << int(Qt::MiddleButton) << 0 << int(Drag) << covering << still << covering << QLine(300, 150, 330, 160)
        << QList<int>{0, 0, 0, 1, 0, 0};
}

void TestResultDisplayInteraction::panModeChangesNoSelection()
{
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(int, gesture);
    QFETCH(QRect, rect);
    QFETCH(QPointF, pan);
    QFETCH(QRect, selection);
    QFETCH(QLine, line);
    QFETCH(QList<int>, emitted);
    View v(480, 960);
    v.view.SetPanX(100);
    v.view.SetPanY(100);
    v.view.SetRect(rect.left(), rect.top(), rect.right(), rect.bottom());
    v.view.SetLine(5, 6, 7, 8, 1);
    // A recognisable pointer, so that the check for (10, 20) below would notice a gesture that
    // moved it.
    v.view.SetPointer(10, 20);
    v.view.SetMidButtonLineEnabled(true);
    v.view.SetPanMode(true);
    QSignalSpy panned(&v.view, &ResultDisplay::signalPanned);
    QSignalSpy pointer(&v.view, &ResultDisplay::signalPointer);
    QSignalSpy right(&v.view, &ResultDisplay::signalRightButtonReleased);
    QSignalSpy mid(&v.view, &ResultDisplay::signalMidButtonReleased);
    QSignalSpy pol(&v.view, &ResultDisplay::signalPolDirChanged);
    QSignalSpy doubleClick(&v.view, &ResultDisplay::signalDoubleClick);

    const auto b = Qt::MouseButton(button);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    const QPoint press(200, 50);
    const QPoint end = gesture == Drag ? press + QPoint(30, 10) : press;
    moveTo(&v.view, press);
    // Hovering carries no button or modifier, so the cursor announces the plain left press and is
    // the same in the rows for Ctrl, right and middle drags.
    QCOMPARE(v.view.cursor().shape(), Qt::SizeAllCursor); // what the press will do
    sendMouse(&v.view, QEvent::MouseButtonPress, b, press, mods);
    if (gesture == Drag) {
        moveTo(&v.view, press + QPoint(10, 5));
        moveTo(&v.view, end);
    }
    sendMouse(&v.view, QEvent::MouseButtonRelease, b, end, mods);
    // Follows the order Qt delivers for a double click: press, release, double click, release.
    if (gesture == DoubleClick) {
        sendMouse(&v.view, QEvent::MouseButtonDblClick, b, press, mods);
        sendMouse(&v.view, QEvent::MouseButtonRelease, b, press, mods);
    }

    QCOMPARE(QPointF(v.view.PanX(), v.view.PanY()), pan);
    QCOMPARE(v.view.Selection(), selection);
    QCOMPARE(v.view.Line(), line);
    QCOMPARE(QPoint(v.view.PointerX(), v.view.PointerY()), QPoint(10, 20));
    QCOMPARE((QList<int>{int(panned.count()), int(pointer.count()), int(right.count()), int(mid.count()),
                         int(pol.count()), int(doubleClick.count())}),
             emitted);
    // The rows for Ctrl, right and middle drags expect no pan report, so there is nothing to read
    // there. Otherwise it is the old pan minus the new, (30, 10) for the drags and (0, 0) for the
    // clicks.
    if (!panned.isEmpty())
        QCOMPARE(panned.at(0), (QVariantList{100.0 - pan.x(), 100.0 - pan.y()}));
}

// The corners of the empty rectangle lie at the origin and still catch a press at (10, 10). It
// starts a resize instead of setting the pointer, and the kept corner (0, 0) becomes the top left
// of the new rectangle. Tests that press near the origin therefore park a rectangle far away
// first.
void TestResultDisplayInteraction::emptySelectionCornerStartsAResizeAtTheOrigin()
{
    View v;
    QCOMPARE(v.view.Selection(), emptyRect);
    QSignalSpy pointer(&v.view, &ResultDisplay::signalPointer);
    QSignalSpy right(&v.view, &ResultDisplay::signalRightButtonReleased);
    moveTo(&v.view, QPoint(10, 10));
    QCOMPARE(v.view.cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mousePress(&v.view, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(pointer.count(), 0);
    moveTo(&v.view, QPoint(50, 60));
    QTest::mouseRelease(&v.view, Qt::LeftButton, {}, QPoint(50, 60));
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toRect(), QRect(QPoint(0, 0), QPoint(50, 60)));
}

// The corner rows lie 15 outside the rectangle from (100, 100) to (200, 150), so the corner
// squares reach beyond its edges. Opposite corners share a diagonal and thus a cursor. In pan mode
// the pan cursor wins over both the corners and the inside.
void TestResultDisplayInteraction::cursorFollowsWhatAPressWouldDo_data()
{
    QTest::addColumn<bool>("panMode");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("shape");
    QTest::newRow("inside") << false << QPoint(150, 120) << int(Qt::PointingHandCursor);
    QTest::newRow("bottom-right") << false << QPoint(215, 165) << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-left") << false << QPoint(85, 85) << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-left") << false << QPoint(85, 165) << int(Qt::SizeBDiagCursor);
    QTest::newRow("top-right") << false << QPoint(215, 85) << int(Qt::SizeBDiagCursor);
    QTest::newRow("elsewhere") << false << QPoint(500, 500) << int(Qt::ArrowCursor);
    QTest::newRow("elsewhere, pan mode") << true << QPoint(500, 500) << int(Qt::SizeAllCursor);
    QTest::newRow("inside, pan mode") << true << QPoint(150, 120) << int(Qt::SizeAllCursor);
    QTest::newRow("bottom-right, pan mode") << true << QPoint(215, 165) << int(Qt::SizeAllCursor);
}

void TestResultDisplayInteraction::cursorFollowsWhatAPressWouldDo()
{
    QFETCH(bool, panMode);
    QFETCH(QPoint, pos);
    QFETCH(int, shape);
    View v;
    v.view.SetRect(100, 100, 200, 150);
    v.view.SetPanMode(panMode);
    moveTo(&v.view, pos);
    QCOMPARE(int(v.view.cursor().shape()), shape);
}

void TestResultDisplayInteraction::wheelZoomsAroundTheMouse()
{
    View v(480, 960);
    v.view.SetPanX(100);
    v.view.SetPanY(50);
    QSignalSpy resized(&v.view, &ResultDisplay::signalResize);
    QVERIFY(sendWheel(&v.view, QPoint(40, 30), 120));
    QCOMPARE(resized.count(), 1);
    // 960 / 0.95 = 1010.5 is cut to 1010. The centre is the mouse position plus the pan, 40 + 100
    // and 30 + 50, in pixels of the picture before the zoom.
    QCOMPARE(resized.at(0), (QVariantList{1010, 1.0 / 0.95, 140, 80}));
    QVERIFY(sendWheel(&v.view, QPoint(40, 30), -120));
    QCOMPARE(resized.count(), 2);
    // The second step starts from the width of the first, 1010 x 0.95 = 959.5, cut to 959, so a
    // notch up and one down do not quite return to 960. The centre is unchanged because nothing
    // here answers the signal with a new pan.
    QCOMPARE(resized.at(1), (QVariantList{959, 0.95, 140, 80}));
    sendWheel(&v.view, QPoint(40, 30), 0); // a touchpad's empty notch
    QCOMPARE(resized.count(), 2);
}

void TestResultDisplayInteraction::wheelDoesNothingOnTheMeasurementView()
{
    View v;
    v.view.SetMeasurementView(true);
    QSignalSpy resized(&v.view, &ResultDisplay::signalResize);
    // The event must stay unaccepted, so that Qt can offer it to a parent widget.
    QVERIFY(!sendWheel(&v.view, QPoint(40, 30), 120));
    QCOMPARE(resized.count(), 0);
    QCOMPARE(v.view.DisplayWidth(), 960);
}

// The pointer at logical (480, 240) lies at (240, 120) in a picture of two units a pixel. Plus
// asks for 480 / 0.95 = 505. Minus would give 456 but stops at 480, the width of the widget, with
// its factor unchanged. O passes -1.0, which is no possible scale, and the middle of the 480 x 384
// fitted picture instead of the pointer.
void TestResultDisplayInteraction::keysZoomAroundThePointer_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QVariantList>("emitted");
    QTest::newRow("plus") << int(Qt::Key_Plus) << 0 << QVariantList{505, 1.0 / 0.95, 240, 120};
    QTest::newRow("minus") << int(Qt::Key_Minus) << 0 << QVariantList{480, 0.95, 240, 120};
    QTest::newRow("O fits") << int(Qt::Key_O) << 0 << QVariantList{480, -1.0, 240, 192};
    QTest::newRow("Shift+O fits") << int(Qt::Key_O) << int(Qt::ShiftModifier) << QVariantList{480, -1.0, 240, 192};
}

void TestResultDisplayInteraction::keysZoomAroundThePointer()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QVariantList, emitted);
    View v(480, 480);
    v.view.SetPointer(480, 240);
    QSignalSpy resized(&v.view, &ResultDisplay::signalResize);
    QTest::keyClick(&v.view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized.at(0), emitted);
}

void TestResultDisplayInteraction::otherKeysAreConsumed()
{
    View v;
    QSignalSpy resized(&v.view, &ResultDisplay::signalResize);
    QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Key events start out accepted. Clearing the flag first means that an accepted event at the
    // end shows that the view took the key itself.
    event.ignore();
    QApplication::sendEvent(&v.view, &event);
    QVERIFY(event.isAccepted());
    QCOMPARE(resized.count(), 0);
}

void TestResultDisplayInteraction::escapeClosesOnlyAWindowOfItsOwn()
{
    QWidget form;
    form.resize(300, 300);
    // The form owns this view as its parent and deletes it; Escape there must leave it visible,
    // since it is a part of the form and not a window.
    auto *embedded = new ResultDisplay(&form, "_result_direction");
    embedded->resize(214, 160);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(embedded, Qt::Key_Escape);
    QVERIFY(embedded->isVisible());

    View enlarged;
    QVERIFY(enlarged.view.isWindow());
    QVERIFY(enlarged.view.isVisible());
    // The view is a member of a local object, so closing it may hide it but must not delete it.
    QTest::keyClick(&enlarged.view, Qt::Key_Escape);
    QVERIFY(!enlarged.view.isVisible());
}

void TestResultDisplayInteraction::clearSelectionTellsTheListeners()
{
    View v;
    v.view.SetRect(1, 2, 3, 4);
    v.view.SetLine(5, 6, 7, 8, 2);
    // Both listeners add to one list, so a single comparison checks the order, rectangle before
    // line, and that both were reported empty.
    QStringList order;
    connect(&v.view, &ResultDisplay::signalRightButtonReleased, this,
            [&order](QRect r) { order << QStringLiteral("rect %1").arg(r == emptyRect); });
    connect(&v.view, &ResultDisplay::signalMidButtonReleased, this, [&order](QPoint a, QPoint b) {
        order << QStringLiteral("line %1").arg(a == QPoint(0, 0) && b == QPoint(0, 0));
    });
    v.view.ClearSelection();
    QCOMPARE(order, (QStringList{QStringLiteral("rect 1"), QStringLiteral("line 1")}));
    QCOMPARE(v.view.Selection(), emptyRect);
    QCOMPARE(v.view.Line(), QLine(0, 0, 0, 0));
    // Clearing removes the line's ends but keeps its width for the next line.
    QCOMPARE(v.view.LineWidth(), 2);
}

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestResultDisplayInteraction)
#include "tst_resultdisplay_interaction.moc"
