// The display and settings side of the main window as a user meets it, one path per test: the pointer read-out in every
// unit and reference mode, a line and a rectangle drawn with the mouse, the line scan's width, thickness, glass type,
// cutoffs and palettes, zoom, grid and pan, a user palette made in the editor and applied, glass types added and
// deleted, the Properties dialog with a restart, and the palette viewers. Each starts from a fresh window over a reset
// workspace with the disc measurement, and checks what the user sees: read-out texts, the colours of known pixels,
// files.

#include "app/settings.h"
#include "forms/readoutgroupbox.h"
#include "mainwindow/vindalo.h"
#include "palettes_ui/showdirpalettes.h"
#include "palettes_ui/userpalette.h"
#include "results/magnitudeunits.h"
#include "results/result.h"
#include "results/resultpalettes.h"
#include "results/views/floatspinbox.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"
#include "tests/support/inikeys.h"
#include "tests/support/modaldriver.h"
#include "tests/support/operate.h"
#include "tests/support/paletteeditor.h"
#include "tests/support/windowworkspace.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace
{

// The disc measurement is 96 x 72 pixels: ten logical units a pixel, 960 x 720 in all.
constexpr int DiscWidth = 96;
constexpr int DiscHeight = 72;
// The first glass type of the workspace ("A_b") and its Brewster constant, and the second ("C").
constexpr double BrewsterFirst = 2.8;
constexpr double BrewsterSecond = 3.0;

// The pixel codes of the disc's images in the file's order: direction, direction error, magnitude, magnitude error,
// intensity (the reference intensity is the intensity again).
enum Image { Direction, DirectionError, Magnitude, MagnitudeError, Intensity };

int codeAt(Image image, QPoint pixel)
{
    static const QImage images[] = {
        fixtures::discImage(DiscWidth, DiscHeight, 0), fixtures::discImage(DiscWidth, DiscHeight, 1),
        fixtures::discImage(DiscWidth, DiscHeight, 2), fixtures::discImage(DiscWidth, DiscHeight, 3),
        fixtures::discImage(DiscWidth, DiscHeight, 4)};
    return images[image].pixelIndex(pixel);
}

// A pixel whose codes are plain values everywhere and which lies where no mark of the loaded file is drawn: left
// of the file's rectangle and its corner handles, below its line, away from the pointer cross at the origin and the
// polariser line down the middle. `wanted` picks among them; the first from the bottom-left that it takes.
QPoint plainPixel(const std::function<bool(QPoint)> &wanted)
{
    for (int y = DiscHeight - 3; y >= 30; --y) {
        for (int x = 2; x <= 14; ++x) {
            const QPoint p(x, y);
            bool plain = true;
            for (Image image : {Direction, DirectionError, Magnitude, MagnitudeError, Intensity})
                plain = plain && codeAt(image, p) <= 180;
            if (plain && codeAt(Magnitude, p) > 10 && codeAt(Intensity, p) > 10 && wanted(p))
                return p;
        }
    }
    return QPoint(-1, -1);
}

bool nearHorizontal(int direction)
{
    return direction >= 45 && direction <= 134;
}

// The middle of an image pixel on a view, as the view shows the picture at its zoom and pan.
QPoint onView(const ResultDisplay *view, QPoint pixel)
{
    const double scale = double(view->DisplayWidth()) / DiscWidth;
    return QPoint(int((pixel.x() + 0.5) * scale - view->PanX()), int((pixel.y() + 0.5) * scale - view->PanY()));
}

QColor shownAt(ResultDisplay *view, QPoint pixel)
{
    return QColor(view->grab().toImage().pixel(onView(view, pixel)));
}

QColor paletteColour(int paletteId, int code)
{
    return QColor(resultpalettes::builtInPalette(paletteId)->colors.value(code));
}

// Whether the mark colour is drawn on a view within half an image pixel of the middle of a pixel.
bool markNear(ResultDisplay *view, QPoint pixel)
{
    const QImage shown = view->grab().toImage();
    const QPoint at = onView(view, pixel);
    const int reach = int(view->DisplayWidth() / (2.0 * DiscWidth)) + 1;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (shown.rect().contains(p) && QColor(shown.pixel(p)) == view->MarkColor())
                return true;
        }
    }
    return false;
}

// Changes a field as the user does; a combo box is named by the item's text here.
void operate(QWidget *field, const QString &input)
{
    auto *combo = qobject_cast<QComboBox *>(field);
    fixtures::operate(field, combo ? QString::number(combo->findText(input)) : input);
}

QStringList itemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

QAction *menuItem(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The pop-up menu on the screen, if any.
QMenu *shownPopup()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

// Clicks the item of the pop-up on the screen that has this text; false when there is no such item.
bool clickPopupItem(const QString &text)
{
    QMenu *menu = shownPopup();
    QAction *item = menu ? menuItem(menu, text) : nullptr;
    if (!item)
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
}

// The field on the row of the label with this text, in a dialog laid out in rows of label, gap and field.
template <class Field> Field *fieldBeside(QWidget *dialog, const QString &labelText)
{
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text() != labelText)
            continue;
        for (QBoxLayout *row : dialog->findChildren<QBoxLayout *>()) {
            const int at = row->indexOf(label);
            for (int i = at + 1; at >= 0 && i < row->count(); ++i) {
                if (QWidget *field = row->itemAt(i)->widget())
                    return qobject_cast<Field *>(field);
            }
        }
    }
    return nullptr;
}

// Clicks a widget through the window system, which holds clicks back from a window under a modal one.
void clickOnScreen(QWidget *widget)
{
    QWidget *top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
}

QPushButton *buttonWithText(QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QString iniValue(const QString &key)
{
    return fixtures::iniKeys(settings().FileName()).value(key);
}

} // namespace

class ScenarioDisplay : public QObject
{
    Q_OBJECT

    fixtures::WindowWorkspace work;
    vindalo *window = nullptr;

    void makeWindow()
    {
        delete window;
        window = fixtures::openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Opens the disc measurement with a file button of the Result page ("Load All" or "Load Images") and its file
    // dialog.
    void openDisc(QPushButton *button, const QString &toolTip)
    {
        QCOMPARE(button->toolTip(), toolTip);
        const QString path = work.writeDisc(QStringLiteral("disc.kvx"), DiscWidth, DiscHeight);
        ModalDriver driver;
        driver.choose(path);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(driver.done());
        QCOMPARE(window->_name->text(), QStringLiteral("disc"));
    }

    QList<ResultDisplay *> resultViews() const
    {
        return {window->_result_direction, window->_result_magnitude, window->_result_intensity, window->_result_user};
    }

    QList<GraphDisplay *> graphs() const
    {
        return {window->_linescan_direction, window->_linescan_magnitude, window->_histogram_direction,
                window->_histogram_magnitude};
    }

    // The menu-bar item of the "&Settings" menu with this text.
    QAction *settingsItem(const QString &text) const { return menuItem(window->SettingsMenu(), text); }

    // Presses a shortcut in the active main window.
    void pressKeys(const QKeySequence &keys)
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keySequence(window, keys);
    }

    // The magnitude read-out of a pixel in a unit: the unit table's value of its code at that thickness and
    // Brewster constant, with the sign the reference mode gives it at the pixel's direction.
    static double magnitudeOf(QPoint pixel, int unit, int referenceMode, double thickness, double brewster)
    {
        const double wavelength = fixtures::discRecord(DiscWidth, DiscHeight).wavelength;
        const double value =
            magnitudeunits::units[unit].value(codeAt(Magnitude, pixel), wavelength, thickness, brewster);
        const bool horizontal = nearHorizontal(codeAt(Direction, pixel));
        if (referenceMode == RefVerticalPlusHorizontalMinus)
            return horizontal ? -value : value;
        if (referenceMode == RefVerticalMinusHorizontalPlus)
            return horizontal ? value : -value;
        return value;
    }

private slots:
    void initTestCase() { QVERIFY(work.isValid()); }

    void init()
    {
        work.reset();
        makeWindow();
    }

    void cleanup()
    {
        while (QWidget *modal = QApplication::activeModalWidget())
            delete modal;
        if (QMenu *menu = shownPopup())
            menu->hide();
        delete window;
        window = nullptr;
        QFile::remove(work.filePath(QStringLiteral("palettes/zz.pal")));
    }

    // A click on a pixel reads out its direction, magnitude and intensity in the unit and the reference mode the
    // user chose.
    void pointerReadOutInEveryUnitAndReferenceMode_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("unitText");
        QTest::addColumn<int>("decimals");
        const QChar degree(0x00B0);
        QTest::newRow("Stress (MPa)") << 0 << "MPa" << 2;
        QTest::newRow("Birefringent in nm") << 1 << "nm" << 0;
        QTest::newRow("Biefringent as wavelenght") << 2 << "wavelenght" << 3;
        QTest::newRow("Rotation angle in degrees") << 3 << "" << 0;
        QTest::newRow("Phase shift in degrees") << 4 << QString(degree) + " - degree" << 0;
        QTest::newRow("Phase shift in radians") << 5 << "radian" << 2;
        QTest::newRow("Birefringent in natural units") << 6 << "natural unit" << 0;
        QTest::newRow("Stress (PSI)") << 7 << "PSI" << 0;
    }

    void pointerReadOutInEveryUnitAndReferenceMode()
    {
        QFETCH(int, unit);
        QFETCH(QString, unitText);
        QFETCH(int, decimals);
        openDisc(window->_load_all, QStringLiteral("Load All"));
        const MeasurementRegion region = fixtures::discRecord(DiscWidth, DiscHeight).region;
        const double thickness = region.thicknessWhole + region.thicknessTenths / 10.0;
        const QPoint across = plainPixel([](QPoint p) { return nearHorizontal(codeAt(Direction, p)); });
        const QPoint upright = plainPixel([](QPoint p) { return !nearHorizontal(codeAt(Direction, p)); });
        QVERIFY(across.x() >= 0 && upright.x() >= 0);

        operate(window->_display_mode, window->_display_mode->itemText(unit));
        QCOMPARE(window->_display_mode->currentText(), QString::fromLatin1(QTest::currentDataTag()));
        for (int mode = 0; mode < ReferenceModeCount; ++mode) {
            operate(window->_reference_mode, window->_reference_mode->itemText(mode));
            QCOMPARE(window->_reference_mode->currentIndex(), mode);
            for (const QPoint pixel : {across, upright}) {
                QTest::mouseClick(window->_result_magnitude, Qt::LeftButton, {},
                                  onView(window->_result_magnitude, pixel));
                const int code = codeAt(Direction, pixel);
                const int fromHorizontal = (90 - code + 180) % 180;
                const int direction = IsHorizontalReference(mode) ? fromHorizontal : code % 180;
                const QString where = QStringLiteral("mode %1, pixel %2, %3").arg(mode).arg(pixel.x()).arg(pixel.y());
                QVERIFY2(window->directionBox->ShownTitle() ==
                             QStringLiteral("Direction - %1 %2").arg(direction).arg(QChar(0x00B0)),
                         qPrintable(where + ": " + window->directionBox->ShownTitle()));
                const double m = magnitudeOf(pixel, unit, mode, thickness, BrewsterFirst);
                QVERIFY2(window->magnitudeBox->ShownTitle() ==
                             QStringLiteral("Magnitude - %1 %2").arg(QString::number(m, 'f', decimals), unitText),
                         qPrintable(where + ": " + window->magnitudeBox->ShownTitle()));
                QCOMPARE(
                    window->intensityBox->ShownTitle(),
                    QStringLiteral("Intensity - %1 ").arg(QString::number(codeAt(Intensity, pixel), 'f', decimals)));
            }
        }
    }

    // A line drawn with the middle button and a rectangle with the right button on result views fill the four
    // graphs, and every view draws both.
    void lineAndRectangleFillTheFourGraphs()
    {
        // The images alone: no line and no rectangle yet, so no line scan and histograms of no area.
        openDisc(window->_load_data, QStringLiteral("Load Images"));
        for (GraphDisplay *graph : {window->_linescan_direction, window->_linescan_magnitude})
            QVERIFY2(!graph->Model().HasData(), qPrintable(graph->objectName()));
        for (GraphDisplay *graph : {window->_histogram_direction, window->_histogram_magnitude})
            QCOMPARE(graph->Model().Total(), 0.0);
        for (ResultDisplay *view : resultViews() + QList{window->result_magnified})
            QVERIFY2(!markNear(view, QPoint(45, 30)) && !markNear(view, QPoint(45, 40)),
                     qPrintable(view->objectName()));

        ResultDisplay *magnitude = window->_result_magnitude;
        const QPoint from = onView(magnitude, QPoint(10, 30));
        const QPoint to = onView(magnitude, QPoint(80, 30));
        QTest::mousePress(magnitude, Qt::MiddleButton, {}, from);
        QTest::mouseMove(magnitude, to);
        QTest::mouseRelease(magnitude, Qt::MiddleButton, {}, to);

        ResultDisplay *intensity = window->_result_intensity;
        const QPoint corner = onView(intensity, QPoint(30, 40));
        const QPoint across = onView(intensity, QPoint(60, 60));
        QTest::mousePress(intensity, Qt::RightButton, {}, corner);
        QTest::mouseMove(intensity, across);
        QTest::mouseRelease(intensity, Qt::RightButton, {}, across);

        const QChar squared(0x00B2);
        QCOMPARE(window->_linescan_direction->Model().Title(), QStringLiteral("Direction linescan"));
        QCOMPARE(window->_linescan_magnitude->Model().Title(), QStringLiteral("Stress linescan (MPa)"));
        QCOMPARE(window->_histogram_direction->Model().Title(),
                 QStringLiteral("Direction histogram (mm%1)").arg(squared));
        QCOMPARE(window->_histogram_magnitude->Model().Title(), QStringLiteral("Stress histogram (mm%1)").arg(squared));
        for (GraphDisplay *graph : graphs())
            QVERIFY2(graph->Model().HasData(), qPrintable(graph->objectName()));
        // The histograms cover the rectangle's 31 x 21 pixels of the 35 mm wide picture (from pixel 30 to 60 across
        // and 40 to 60 down, both ends included), give or take the pixels of one side where the drag ends between
        // two.
        const double pixelMm = double(fixtures::discRecord(DiscWidth, DiscHeight).fieldOfViewWidth) / DiscWidth;
        for (GraphDisplay *graph : {window->_histogram_direction, window->_histogram_magnitude}) {
            const double area = graph->Model().Total();
            QVERIFY2(qAbs(area - 31 * 21 * pixelMm * pixelMm) <= 31 * pixelMm * pixelMm,
                     qPrintable(QString::number(area)));
        }

        // The line's middle and the middle of the rectangle's top edge, on each view at its own scale.
        for (ResultDisplay *view : resultViews() + QList{window->result_magnified}) {
            QVERIFY2(markNear(view, QPoint(45, 30)), qPrintable(view->objectName() + " line"));
            QVERIFY2(markNear(view, QPoint(45, 40)), qPrintable(view->objectName() + " rectangle"));
        }
    }

    // "Line avg" sets how wide the line scan averages across the line: its arrows step 3 to 5, then down to 1; every
    // view draws the measuring line that wide, and both line scans become the model's scan of that width along
    // the same line; the histograms stay.
    void lineAvgSetsTheWidthTheLineScanAverages()
    {
        openDisc(window->_load_all, QStringLiteral("Load All"));
        QSpinBox *lineAvg = window->lineAvgSpinner;
        QCOMPARE(lineAvg->value(), 3);
        const QLine line = window->_result_magnitude->Line();
        const QByteArray histograms =
            window->_histogram_direction->GetGraphData() + window->_histogram_magnitude->GetGraphData();
        QMap<int, QByteArray> scanned;
        for (int width : {5, 3, 1}) {
            lineAvg->setFocus();
            QTest::keyClick(lineAvg, width > lineAvg->value() ? Qt::Key_Up : Qt::Key_Down);
            QCOMPARE(lineAvg->value(), width);
            for (ResultDisplay *view : resultViews() + QList{window->result_magnified})
                QCOMPARE(view->LineWidth(), width);
            QByteArray direction;
            QByteArray magnitude;
            window->ResultWorker()->ComputeLineScan(line.x1(), line.y1(), line.x2(), line.y2(), direction, magnitude,
                                                    width);
            // What a graph of that kind shows of the model's records.
            GraphModel expected[2];
            expected[0].SetType(GraphLineScan, ImageDirection);
            expected[0].SetGraphData(direction);
            expected[1].SetType(GraphLineScan, ImageMagnitude);
            expected[1].SetGraphData(magnitude);
            QCOMPARE(window->_linescan_direction->GetGraphData(), expected[0].GetGraphData());
            QCOMPARE(window->_linescan_magnitude->GetGraphData(), expected[1].GetGraphData());
            scanned[width] = magnitude;
            QCOMPARE(window->_histogram_direction->GetGraphData() + window->_histogram_magnitude->GetGraphData(),
                     histograms);
        }
        // The width changes what the scan reads.
        QVERIFY(scanned[5] != scanned[3] && scanned[3] != scanned[1]);
    }

    // Thickness and glass type scale the stress read-out; a pixel at or under a cutoff shows the palette's colour
    // of that state; a palette chosen from a pop-up recolours its view.
    void thicknessGlassTypeCutoffsAndPalettesChangeWhatIsShown()
    {
        openDisc(window->_load_all, QStringLiteral("Load All"));
        // The pointer at one pixel; the colours are looked at on two others, away from its cross.
        const QPoint pointed = plainPixel([](QPoint) { return true; });
        auto apart = [pointed](QPoint p) { return qAbs(p.x() - pointed.x()) > 6 || qAbs(p.y() - pointed.y()) > 6; };
        const QPoint pixel = plainPixel(apart);
        const QPoint brighter =
            plainPixel([&](QPoint p) { return apart(p) && codeAt(Intensity, p) > codeAt(Intensity, pixel); });
        QVERIFY(pointed.x() >= 0 && pixel.x() >= 0 && brighter.x() >= 0);
        ResultDisplay *direction = window->_result_direction;
        ResultDisplay *magnitude = window->_result_magnitude;
        QTest::mouseClick(direction, Qt::LeftButton, {}, onView(direction, pointed));
        auto stress = [pointed](double thickness, double brewster) {
            return QStringLiteral("Magnitude - %1 MPa")
                .arg(magnitudeOf(pointed, UnitStressMPa, 0, thickness, brewster), 0, 'f', 2);
        };
        QCOMPARE(window->magnitudeBox->ShownTitle(), stress(3.5, BrewsterFirst));

        // Twice as thick: half the stress.
        operate(window->thickness_spinbox, QStringLiteral("7.0"));
        QCOMPARE(window->thickness_spinbox->text(), QStringLiteral("7.0"));
        QCOMPARE(window->magnitudeBox->ShownTitle(), stress(7.0, BrewsterFirst));
        operate(window->_object_type, QStringLiteral("C"));
        QCOMPARE(window->magnitudeBox->ShownTitle(), stress(7.0, BrewsterSecond));

        // The stored palettes: direction "dir green - red", magnitude "magnitude normal".
        QCOMPARE(shownAt(direction, pixel), paletteColour(5, codeAt(Direction, pixel)));
        QCOMPARE(shownAt(magnitude, pixel), paletteColour(100, codeAt(Magnitude, pixel)));
        operate(window->_intensity_cutoff, QString::number(codeAt(Intensity, pixel)));
        QCOMPARE(shownAt(direction, pixel), paletteColour(5, PixelTooDark));
        QCOMPARE(shownAt(magnitude, pixel), paletteColour(100, PixelTooDark));
        QCOMPARE(shownAt(direction, brighter), paletteColour(5, codeAt(Direction, brighter)));
        operate(window->_intensity_cutoff, QStringLiteral("10"));
        QCOMPARE(shownAt(direction, pixel), paletteColour(5, codeAt(Direction, pixel)));
        // A magnitude at or under its cutoff leaves the direction undetermined; the magnitude still shows.
        operate(window->_magnitude_cutoff, QString::number(codeAt(Magnitude, pixel)));
        QCOMPARE(shownAt(direction, pixel), paletteColour(5, PixelUndetermined));
        QCOMPARE(shownAt(magnitude, pixel), paletteColour(100, codeAt(Magnitude, pixel)));
        operate(window->_magnitude_cutoff, QStringLiteral("10"));

        const QList<std::tuple<QPushButton *, QString, ResultDisplay *, int, int>> choices{
            {window->palette1Button, "dir gray", direction, 10, codeAt(Direction, brighter)},
            {window->palette2Button, "magnitude bright 1", magnitude, 102, codeAt(Magnitude, brighter)},
            {window->palette3Button, "intensity bright 2", window->_result_intensity, 203, codeAt(Intensity, brighter)},
        };
        for (const auto &[button, item, view, id, code] : choices) {
            QCOMPARE(button->toolTip().left(9), QStringLiteral("Palette: "));
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY2(clickPopupItem(item), qPrintable(item));
            QTRY_VERIFY(!shownPopup());
            QCOMPARE(button->toolTip(), QStringLiteral("Palette: ") + item);
            QCOMPARE(shownAt(view, brighter), paletteColour(id, code));
        }
        const QColor grey = shownAt(direction, brighter);
        QVERIFY(grey.red() == grey.green() && grey.green() == grey.blue());
    }

    // The zoom buttons and keys zoom all views together, "Zoom Original" and O fit them again, the grid button
    // and G lay the grid over all views, and a drag in pan mode moves every picture.
    void zoomGridAndPanActOnAllViews()
    {
        openDisc(window->_load_all, QStringLiteral("Load All"));
        const QList<ResultDisplay *> small = resultViews();
        ResultDisplay *magnified = window->result_magnified;
        const QList<ResultDisplay *> all = small + QList{magnified};
        auto widthsAgree = [&](bool fitted) {
            for (ResultDisplay *view : small) {
                if (view->DisplayWidth() != window->_result_direction->DisplayWidth())
                    return false;
            }
            const double ratio = double(magnified->width()) / window->_result_direction->width();
            if (qAbs(magnified->DisplayWidth() - window->_result_direction->DisplayWidth() * ratio) > 1.5)
                return false;
            return fitted == (window->_result_direction->DisplayWidth() == window->_result_direction->width());
        };
        QVERIFY(widthsAgree(true));
        const QImage fitted = window->_result_direction->grab().toImage();

        // Each step is seen in every view: in twice, in by the key, out by the key, out by the button, fitted by O.
        QCOMPARE(window->button_zoom_in->toolTip(), QStringLiteral("Zoom In"));
        QCOMPARE(window->button_zoom_out->toolTip(), QStringLiteral("Zoom Out"));
        QCOMPARE(window->button_zoom_original->toolTip(), QStringLiteral("Zoom Original"));
        const std::function<void()> steps[] = {
            [&] { QTest::mouseClick(window->button_zoom_in, Qt::LeftButton); },
            [&] { QTest::mouseClick(window->button_zoom_in, Qt::LeftButton); },
            [&] { QTest::keyClick(window, Qt::Key_Plus); },
            [&] { QTest::keyClick(window, Qt::Key_Minus); },
            [&] { QTest::mouseClick(window->button_zoom_out, Qt::LeftButton); },
        };
        const int grows[] = {1, 1, 1, -1, -1};
        for (int i = 0; i < 5; ++i) {
            const int before = window->_result_direction->DisplayWidth();
            steps[i]();
            const int after = window->_result_direction->DisplayWidth();
            QVERIFY2(grows[i] > 0 ? after > before : after < before, qPrintable(QString::number(i)));
            QVERIFY2(widthsAgree(false), qPrintable(QString::number(i)));
        }
        QTest::keyClick(window, Qt::Key_O);
        QVERIFY(widthsAgree(true));
        QCOMPARE(window->_result_direction->grab().toImage(), fitted);
        QTest::mouseClick(window->button_zoom_in, Qt::LeftButton);
        QVERIFY(widthsAgree(false));
        QTest::mouseClick(window->button_zoom_original, Qt::LeftButton);
        QVERIFY(widthsAgree(true));
        QCOMPARE(window->_result_direction->grab().toImage(), fitted);

        // The grid's first line runs down the left edge, below the pointer cross at the origin.
        auto leftEdgeIsGrid = [](ResultDisplay *view) {
            const QImage shown = view->grab().toImage();
            for (int y = 15; y < shown.height(); ++y) {
                if (QColor(shown.pixel(0, y)) != view->OutlineColor())
                    return false;
            }
            return true;
        };
        for (ResultDisplay *view : all)
            QVERIFY2(!leftEdgeIsGrid(view), qPrintable(view->objectName()));
        QCOMPARE(window->button_grid->toolTip(), QStringLiteral("Toggle Grid"));
        QTest::mouseClick(window->button_grid, Qt::LeftButton);
        QVERIFY(window->button_grid->isChecked());
        for (ResultDisplay *view : all)
            QVERIFY2(leftEdgeIsGrid(view), qPrintable(view->objectName()));
        QTest::keyClick(window, Qt::Key_G);
        QVERIFY(!window->button_grid->isChecked());
        for (ResultDisplay *view : all)
            QVERIFY2(!leftEdgeIsGrid(view), qPrintable(view->objectName()));

        // Pan: zoomed in, a drag of 20 to the left and 10 up in the intensity view moves every picture with it.
        QCOMPARE(window->panButton->toolTip(), QStringLiteral("Pan Image"));
        QTest::mouseClick(window->panButton, Qt::LeftButton);
        QVERIFY(window->panButton->isChecked());
        QTest::mouseClick(window->button_zoom_in, Qt::LeftButton);
        QTest::mouseClick(window->button_zoom_in, Qt::LeftButton);
        ResultDisplay *intensity = window->_result_intensity;
        const QPointF pan(intensity->PanX(), intensity->PanY());
        QVERIFY(pan.x() >= 20 && pan.y() >= 10);
        QList<QImage> shown;
        for (ResultDisplay *view : small)
            shown << view->ShownImage();
        const QPoint press(15, intensity->height() - 15);
        const QPoint release = press + QPoint(-20, -10);
        QTest::mousePress(intensity, Qt::LeftButton, {}, press);
        QTest::mouseMove(intensity, press + QPoint(-10, -5));
        QTest::mouseMove(intensity, release);
        QTest::mouseRelease(intensity, Qt::LeftButton, {}, release);
        for (int i = 0; i < small.size(); ++i) {
            ResultDisplay *view = small[i];
            QCOMPARE(QPointF(view->PanX(), view->PanY()), pan + QPointF(20, 10));
            // What was 20 right and 10 down of a point now is at it.
            for (const QPoint p : {QPoint(5, 5), QPoint(100, 60), QPoint(150, 120)})
                QCOMPARE(view->ShownImage().pixelIndex(p), shown[i].pixelIndex(p + QPoint(20, 10)));
        }
        const double ratio = double(magnified->width()) / intensity->width();
        QCOMPARE(QPointF(magnified->PanX(), magnified->PanY()), (pan + QPointF(20, 10)) * ratio);
    }

    // A palette made in the editor is offered at once in the user palette's pop-up and in the Properties dialog,
    // and choosing it recolours the combined view.
    void userPaletteMadeInTheEditorIsOfferedAndApplied()
    {
        openDisc(window->_load_all, QStringLiteral("Load All"));
        const QPoint pixel = plainPixel([](QPoint) { return true; });
        QVERIFY(pixel.x() >= 0);
        QAction *define = settingsItem(QStringLiteral("Define &User Palettes"));
        QVERIFY(define);
        QCOMPARE(define->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));

        // Every class of direction, magnitude and intensity blue: one row of the new table.
        ModalDriver fileDialog;
        fileDialog.choose(work.filePath(QStringLiteral("palettes/zz")));
        ModalDriver editorDriver;
        QString savedName;
        editorDriver.act([&](QWidget *w) {
            auto *editor = qobject_cast<UserPalette *>(w);
            if (!editor)
                return false;
            fixtures::saveOneBlueRow(editor);
            savedName = editor->_name->text();
            QTest::mouseClick(editor->_cancel, Qt::LeftButton);
            return true;
        });
        pressKeys(QKeySequence(QStringLiteral("Ctrl+U")));
        QVERIFY(editorDriver.done());
        QVERIFY(fileDialog.done());
        QCOMPARE(savedName, QStringLiteral("zz"));
        QVERIFY(QFile::exists(work.filePath(QStringLiteral("palettes/zz.pal"))));

        QTest::mouseClick(window->palette4Button, Qt::LeftButton);
        QMenu *popup = shownPopup();
        QVERIFY(popup);
        QCOMPARE(actionTexts(popup), (QStringList{"black", "step4_7_10", "test", "zz"}));
        popup->hide();

        QStringList offered;
        ModalDriver properties;
        properties.act([&](QWidget *w) {
            if (w->windowTitle() != QStringLiteral("Properties"))
                return false;
            if (auto *user = fieldBeside<QComboBox>(w, QStringLiteral("User:")))
                offered = itemTexts(user);
            QTest::mouseClick(buttonWithText(w, QStringLiteral("Cancel")), Qt::LeftButton);
            return true;
        });
        pressKeys(QKeySequence(QStringLiteral("Ctrl+R")));
        QVERIFY(properties.done());
        QCOMPARE(offered, (QStringList{"black", "step4_7_10", "test", "zz"}));

        // "black" colours this pixel's stress red or green; "zz" colours it blue, in the user view and in the
        // magnified view, which shows the user view.
        const QColor before = shownAt(window->_result_user, pixel);
        QVERIFY(before == QColor(Qt::red) || before == QColor(Qt::green));
        QTest::mouseClick(window->palette4Button, Qt::LeftButton);
        QVERIFY(clickPopupItem(QStringLiteral("zz")));
        QCOMPARE(window->palette4Button->toolTip(), QStringLiteral("Palette: zz"));
        QCOMPARE(shownAt(window->_result_user, pixel), QColor(Qt::blue));
        QCOMPARE(shownAt(window->result_magnified, pixel), QColor(Qt::blue));
    }

    // "Add Glass Type" asks for the type in the "New Glass Type" dialog and writes it to the list; the same name
    // again is refused; "Delete Glass Type" removes the chosen type without asking.
    void glassTypeAddedRefusedAndDeleted()
    {
        const QByteArray before = fixtures::readFile(QStringLiteral("glasstypes.dat"));
        QCOMPARE(window->pushButton41_2->toolTip(), QStringLiteral("Add Glass Type"));
        QCOMPARE(window->pushButton44->toolTip(), QStringLiteral("Delete Glass Type"));
        // Adds "Test glass" through the button and the dialog; what the boxes after it said, or "(not answered)".
        auto addTestGlass = [this](bool refused) {
            ModalDriver driver;
            driver.act([](QWidget *w) {
                if (w->windowTitle() != QStringLiteral("New Glass Type"))
                    return false;
                auto *name = w->findChild<QLineEdit *>(QStringLiteral("nameField"));
                name->setFocus();
                QTest::keyClicks(name, QStringLiteral("Test glass"));
                QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("buttonOk")), Qt::LeftButton);
                return true;
            });
            if (refused)
                driver.answer(QStringLiteral("Ok"));
            QTest::mouseClick(window->pushButton41_2, Qt::LeftButton);
            return driver.done() ? driver.seen : QStringList{QStringLiteral("(not answered)")};
        };
        QCOMPARE(addTestGlass(false), QStringList());
        const QByteArray added = fixtures::readFile(QStringLiteral("glasstypes.dat"));
        QVERIFY2(added.startsWith(before), added.constData());
        const QByteArray line = added.mid(before.size());
        QVERIFY2(line.startsWith("Test_glass\t") && line.endsWith('\n') && line.count('\n') == 1, line.constData());
        QCOMPARE(itemTexts(window->_object_type), (QStringList{"A b", "C", "Test glass"}));

        QCOMPARE(addTestGlass(true), QStringList{QStringLiteral("box:Glass Type Name Exists|Glass type name already "
                                                                "exists. Could not create new glass type.")});
        QCOMPARE(fixtures::readFile(QStringLiteral("glasstypes.dat")), added);

        operate(window->_object_type, QStringLiteral("Test glass"));
        ModalDriver nothingAsked;
        nothingAsked.answer(QStringLiteral("Ok"));
        QTest::mouseClick(window->pushButton44, Qt::LeftButton);
        QVERIFY(nothingAsked.seen.isEmpty());
        QCOMPARE(fixtures::readFile(QStringLiteral("glasstypes.dat")), before);
        // The measurement keeps the constants of the type it used, named as not in the list.
        const QByteArray brewster = line.split('\t').value(2).trimmed();
        QCOMPARE(itemTexts(window->_object_type),
                 (QStringList{"A b", "C", QStringLiteral("Not in list: K ") + QString::fromLatin1(brewster)}));
    }

    // The Properties dialog: a length unit set shows at once and is kept; a change cancelled is not; a thickness
    // set is there after a restart.
    void propertiesSetCancelAndRestart()
    {
        settings().SetThickness(12.5);
        makeWindow();
        QCOMPARE(window->thickness_spinbox->text(), QStringLiteral("12.5"));
        const QString displayMode = window->_display_mode->currentText();
        QAction *item = settingsItem(QStringLiteral("&Properties"));
        QVERIFY(item);
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));

        // Opens the dialog with Ctrl+R and hands it to `act`, which answers it.
        auto inProperties = [this](const std::function<void(QWidget *)> &act) {
            ModalDriver driver;
            driver.act([&act](QWidget *w) {
                if (w->windowTitle() != QStringLiteral("Properties"))
                    return false;
                act(w);
                return true;
            });
            pressKeys(QKeySequence(QStringLiteral("Ctrl+R")));
            return driver.done();
        };
        auto press = [](QWidget *dialog, const QString &text) {
            QPushButton *button = buttonWithText(dialog, text);
            QVERIFY2(button, qPrintable(text));
            QTest::mouseClick(button, Qt::LeftButton);
        };

        QVERIFY(inProperties([&](QWidget *dialog) {
            auto *unit = fieldBeside<QComboBox>(dialog, QStringLiteral("Unit:"));
            QVERIFY(unit);
            QCOMPARE(unit->currentText(), QStringLiteral("mm"));
            operate(unit, QStringLiteral("inch"));
            press(dialog, QStringLiteral("Set"));
        }));
        for (GraphDisplay *graph : {window->_linescan_direction, window->_linescan_magnitude})
            QCOMPARE(graph->Model().XCaption(), QStringLiteral("0.1 inch"));
        QCOMPARE(iniValue(QStringLiteral("units/inch")), QStringLiteral("true"));
        QString unitShown;
        QString modeShown;
        QVERIFY(inProperties([&](QWidget *dialog) {
            unitShown = fieldBeside<QComboBox>(dialog, QStringLiteral("Unit:"))->currentText();
            auto *mode = fieldBeside<QComboBox>(dialog, QStringLiteral("Display mode:"));
            QVERIFY(mode);
            modeShown = mode->currentText();
            operate(mode, mode->itemText(mode->currentIndex() + 3));
            press(dialog, QStringLiteral("Cancel"));
        }));
        QCOMPARE(unitShown, QStringLiteral("inch"));
        QCOMPARE(modeShown, displayMode);
        QCOMPARE(window->_display_mode->currentText(), displayMode);
        QCOMPARE(iniValue(QStringLiteral("resultdisplay/displayMode")),
                 QString::number(window->_display_mode->currentIndex()));

        QVERIFY(inProperties([&](QWidget *dialog) {
            auto *mode = fieldBeside<QComboBox>(dialog, QStringLiteral("Display mode:"));
            QCOMPARE(mode->currentText(), displayMode);
            auto *thickness = fieldBeside<QSpinBox>(dialog, QStringLiteral("Tickness of the measured object (mm):"));
            QVERIFY(thickness);
            QCOMPARE(thickness->text(), QStringLiteral("12.5"));
            operate(thickness, QStringLiteral("3.5"));
            press(dialog, QStringLiteral("Set"));
        }));
        QCOMPARE(iniValue(QStringLiteral("resultdisplay/thickness")), QStringLiteral("3.5"));

        // A restart: the program reads its settings file again and opens a new window.
        delete window;
        window = nullptr;
        settings() = Settings();
        makeWindow();
        QCOMPARE(window->thickness_spinbox->text(), QStringLiteral("3.5"));
        QCOMPARE(window->_linescan_magnitude->Model().XCaption(), QStringLiteral("0.1 inch"));
    }

    // The palette viewers of the "&Settings" menu: each modal over the main window, the direction viewer's
    // export button writing a JPEG picture.
    void paletteViewersAreModalAndExport()
    {
        openDisc(window->_load_all, QStringLiteral("Load All"));
        const QList<std::tuple<QString, QString, QString>> viewers{
            {"Show &Dir Palettes", "Ctrl+D", "Direction Palettes"},
            {"Show &Mag Palettes", "Ctrl+M", "Magnitude Palettes"},
            {"Show User &Palettes", "Ctrl+P", "Combined Palettes"},
        };
        for (const auto &[text, keys, title] : viewers) {
            QAction *item = settingsItem(text);
            QVERIFY2(item, qPrintable(text));
            QCOMPARE(item->shortcut(), QKeySequence(keys));
            pressKeys(QKeySequence(keys));
            QPointer<QWidget> viewer = QApplication::activeModalWidget();
            QVERIFY2(viewer, qPrintable(text));
            QCOMPARE(viewer->windowTitle(), title);
            QCOMPARE(viewer->windowModality(), Qt::ApplicationModal);
            QVERIFY(viewer->isVisible());

            if (title == QStringLiteral("Direction Palettes")) {
                // The main window takes no click while the viewer stands.
                clickOnScreen(window->button_grid);
                QVERIFY(!window->button_grid->isChecked());
                auto *exportButton = viewer->findChild<QPushButton *>(QStringLiteral("pushButton39"));
                QVERIFY(exportButton);
                QCOMPARE(exportButton->toolTip(), QStringLiteral("Export Palette"));
                ModalDriver driver;
                driver.choose(work.filePath(QStringLiteral("directions")));
                QTest::mouseClick(exportButton, Qt::LeftButton);
                QVERIFY(driver.done());
                const QString written = work.filePath(QStringLiteral("directions.jpg"));
                QCOMPARE(QImageReader(written).format(), QByteArray("jpeg"));
                QCOMPARE(QImage(written).size(), qobject_cast<ShowDirPalettes *>(viewer.data())->LegendImage().size());
                QFile::remove(written);
            }
            viewer->close();
            QTRY_VERIFY(!viewer);
        }
        // Free again.
        clickOnScreen(window->button_grid);
        QVERIFY(window->button_grid->isChecked());
    }
};

QTEST_MAIN(ScenarioDisplay)
#include "tst_scenario_display.moc"
