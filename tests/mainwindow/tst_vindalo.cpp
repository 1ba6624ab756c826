/*
 * Opens a real main window for each test case and works it as an operator would, through signals,
 * keys, menus and dialogs, then compares its widgets, its result model and the files it writes.
 * The byte streams come from a few builders that write a measurement field by field, so an
 * expected value can be traced back to the place in the stream where it was put. A case usually
 * prepares the settings or files first, then makes or loads into the window, because stored
 * settings are taken up while the window is being built. Message boxes and file dialogs block
 * their caller, so their answers are queued before the step that opens them. The window pointer,
 * the temporary folder and the global settings are shared by the cases and set up anew by init().
 */
#include "app/debugchannel.h"
#include "app/settings.h"
#include "forms/readoutgroupbox.h"
#include "instrument/measurement.h"
#include "mainwindow/vindalo.h"
#include "results/result.h"
#include "results/views/floatspinbox.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"
#include "tests/support/filefixtures.h"
#include "tests/support/graphtexts.h"
#include "tests/support/measurementstream.h"
#include "tests/support/messagecapture.h"
#include "tests/support/modaldriver.h"
#include "tests/support/operate.h"
#include "tests/support/settingsfolder.h"
#include "tests/support/specialfiles.h"
#include "tests/support/windowworkspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

using fixtures::BigEndian;
using fixtures::readFile;
using fixtures::writeFile;

namespace
{

// The small default picture. Views and pointers work in units that span 960 x 720, so one of these
// pixels is 120 units wide and 120 high: pixel (3, 0) covers the units 360 to 479 across, and the
// tests point at its middle with 420.
const int W = 8;
const int H = 6;

// Makes the pixel codes of one test picture, row by row. The shift makes the six pictures of a
// stream differ, so a picture stored under the wrong type shows up in a comparison. Each seventh
// pixel from index 3 on is a plain value of 40 + shift, the rest walk through the six listed
// codes: codes(4)[0] is values[4], 254, and codes(4)[3] is 44. A count other than 48 serves
// pictures of another size.
QList<quint8> codes(int shift, int count = W * H)
{
    static const quint8 values[] = {0, 90, 180, 253, 254, 255};
    QList<quint8> pixels;
    for (int i = 0; i < count; ++i)
        pixels.append(i % 7 == 3 ? quint8(40 + shift) : values[(i + shift) % 6]);
    return pixels;
}

// The fields of a region record that tests vary; the rest is fixed in region(). The order of the
// members matters, since tests fill them by position: Region{1, 99} sets the display mode to 1 and
// the object type to 99 and leaves the other members at their defaults.
struct Region {
    int displayMode = 1;
    int objectType = 1;
    int directionPalette = 5;
    QString user = QStringLiteral("black");
    // Pointer x, y, line start x, y, end x, y and the rectangle's left, top, right, bottom.
    QList<int> coordinates{10, 20, 100, 100, 301, 100, 5, 6, 7, 8};
};

// Appends a region record in the order the loader reads it. With the user palette "black" it takes
// 114 bytes: ten coordinates (40), twelve numbers (48), the text (a length of 4 bytes and 2 bytes
// a character, 14) and three numbers (12). A field added or moved here also shifts the sizes and
// offsets that the save tests state.
void region(BigEndian &out, const Region &r = {})
{
    for (int c : r.coordinates)
        out.i32(c);
    // After the display mode come the reference mode 2, the intensity cutoff 10 and the magnitude
    // cutoff 12, which the load tests expect back from the model.
    out.i32(r.displayMode).i32(2).i32(10).i32(12);
    // The thickness is held as two numbers, 3 whole millimetres and 5 tenths, and has to arrive as
    // 3.5 mm, or 35 in the spin box. The 20 is the limit index.
    out.i32(3).i32(5).i32(0).i32(20).i32(r.objectType);
    out.i32(r.directionPalette).i32(0).i32(1).str(r.user);
    // The zoomed width of the direction view's picture and its pan to the right and down, in whole
    // pixels. Saving writes the same three numbers at this place.
    out.i32(214).i32(12).i32(3);
}

// The six images of a file: their size and the stream places (0 to 5) that hold the null marker instead.
struct Images {
    int width = W;
    int height = H;
    QList<int> missing;
};

// Builds the uncompressed bytes of a measurement file. Images and region can be left out
// separately, which gives the contents of the three kinds: both for .kvx, images alone for .pdt,
// the region alone for .roi. The loader learns from the file's suffix what to expect, as the
// stream itself holds no flag for it, so a test has to pair the flags with a matching file name.
QByteArray stream(bool images, bool withRegion, int zoom = 10, const Region &r = {}, const Images &set = {})
{
    BigEndian out;
    // The magic text and three numbers make a header of 24 bytes; the first image or the region
    // follows at offset 24.
    out.magic().i32(1).i32(5).i32(13);
    if (images) {
        // Six images in a fixed order; place 1 is the direction error, 3 the magnitude error, 4
        // the intensity and 5 the reference intensity. A present image is the number 1 followed by
        // a PNG, a null one is the number 0 alone. The last argument of png() alternates, so that
        // one load meets both kinds of picture that helper makes.
        for (int i = 0; i < 6; ++i) {
            if (set.missing.contains(i))
                out.i32(0);
            else
                out.i32(1).raw(fixtures::png(set.width, set.height, codes(i, set.width * set.height), i % 2 == 0));
        }
    }
    if (withRegion)
        region(out, r);
    // The time of the measurement as a Julian day number and milliseconds since midnight: 0x257579
    // is day 2454905 and 0x2932E05 is 43200005 ms, which the window shows as 2009-03-14 12:00:00.
    // The field of view stays 35 x 28 whatever the zoom, so a test that expects another field
    // proves that it was derived from the zoom.
    out.u32(0x00257579).u32(0x02932E05).i32(35).i32(28).i32(zoom);
    out.f64(0.5);
    // The wavelength is stored with images only; in a region file the polariser direction of 0.5
    // is the last value. With both, the date, time, field of view, zoom, direction and wavelength
    // fill the last 36 bytes, and the zoom starts 20 bytes before the end.
    if (images)
        out.f64(632.8);
    return out.bytes;
}

// Unpacks a saved file with zlib itself rather than with Qt, so the compressed layout is checked
// independently: a length of four bytes, high byte first, and then a zlib stream. A block too
// short for the length, or one that zlib refuses, gives an empty array.
QByteArray uncompress(const QByteArray &block)
{
    if (block.size() < 4)
        return QByteArray();
    uLongf size = qFromBigEndian<quint32>(block.constData());
    QByteArray raw(int(size), '\0');
    // The leading colons pick zlib's function; without them the name would refer to this function,
    // which hides it.
    if (::uncompress(reinterpret_cast<Bytef *>(raw.data()), &size,
                     reinterpret_cast<const Bytef *>(block.constData() + 4), uLong(block.size() - 4)) != Z_OK)
        return QByteArray();
    return raw;
}

// Finds a menu entry by the number stored in it, not by its text or position. An entry without
// data reads as 0, so an id of 0 could match a separator. Callers use the result without a check
// and so must ask for an id that exists.
QAction *actionWithData(QMenu *menu, int id)
{
    for (QAction *action : menu->actions()) {
        if (action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

// What a failed load must leave as it was.
struct Snapshot {
    int pointerX, pointerY, displayMode, thickness, objectType;
    QString name, user;
    QRect rect;
    bool hasImage;
    QStringList recent;
    // Compares field by field. A field added to the struct has to be added here too, or a change
    // in it goes unnoticed.
    bool operator==(const Snapshot &o) const
    {
        return pointerX == o.pointerX && pointerY == o.pointerY && displayMode == o.displayMode &&
               thickness == o.thickness && objectType == o.objectType && name == o.name && user == o.user &&
               rect == o.rect && hasImage == o.hasImage && recent == o.recent;
    }
};

// Reads the state from where the user would see it, the widgets, as well as from the shared page
// state, the model and the settings. The values are listed in the order of the struct's members;
// two neighbouring ints exchanged would still compile.
Snapshot snapshot(vindalo *w)
{
    return {w->Page().State().Pointer().x(),
            w->Page().State().Pointer().y(),
            w->_display_mode->currentIndex(),
            w->thickness_spinbox->value(),
            w->_object_type->currentIndex(),
            w->_name->text(),
            w->_result4->currentText(),
            w->Page().State().Rect(),
            !w->ResultWorker()->GetImage(ImageIntensity).isNull(),
            settings().GetRecentFiles()};
}

// The first view whose picture is not the model's image of its type (the same pixel codes, or no picture on both
// sides), or an empty text.
QString viewDisagreeingWithTheModel(vindalo *w)
{
    // Pairs each view with the model type it must show. The magnified view has no fixed type, so
    // its partner is asked from the page state at the time of the call.
    const QList<QPair<ResultDisplay *, int>> views{{w->_result_direction, ImageDirection},
                                                   {w->_result_magnitude, ImageMagnitude},
                                                   {w->_result_intensity, ImageIntensity},
                                                   {w->_result_user, ImageUserClass},
                                                   {w->result_magnified, w->Page().State().MagnifiedType()}};
    for (const auto &[view, type] : views) {
        const QImage shown = view->SourceImage();
        const QImage held = w->ResultWorker()->GetImage(type);
        // Null on both sides counts as agreement. The scaled picture must be null exactly when the
        // source is, or a view would go on painting an old picture after its source was taken
        // away.
        bool same = shown.isNull() == held.isNull() && shown.size() == held.size() &&
                    view->ShownImage().isNull() == shown.isNull();
        // Compares one byte a pixel over the width alone, because the scan lines of an image are
        // padded to four bytes and the padding may differ. The loop stops at the first row that
        // disagrees, and a null image has no rows to compare.
        for (int y = 0; same && y < shown.height(); ++y)
            same = std::memcmp(shown.constScanLine(y), held.constScanLine(y), size_t(shown.width())) == 0;
        if (!same)
            return view->objectName();
    }
    return QString();
}

// Counts the enlarged graphs on the screen. The four graphs of the main window are child widgets
// and so are not among the top-level ones, and a closed window that still waits for its deletion
// is left out by the visibility check.
int graphWindowCount()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(std::count_if(windows.begin(), windows.end(),
                             [](QWidget *w) { return qobject_cast<GraphDisplay *>(w) && w->isVisible(); }));
}

// The pointer read-out of a graph: the text above its plot, right of its title.
QString graphReadout(const GraphDisplay *graph)
{
    // The title starts at the left edge and the axis texts lie below the top margin, so the
    // position and the word " at " together single out the read-out. An empty string means that
    // the graph shows none.
    for (const GraphDisplay::Text &t : graph->TextLayout()) {
        if (t.rect.bottom() < fixtures::graphMargin && t.rect.left() > 2 && t.text.contains(QStringLiteral(" at ")))
            return t.text;
    }
    return QString();
}

// The number of captured lines that end with the text (a trace's entry line, not its "END" line).
int tracedCount(const fixtures::MessageCapture &capture, const QString &ending)
{
    const QStringList lines = capture.lines();
    return int(std::count_if(lines.begin(), lines.end(), [&](const QString &l) { return l.endsWith(ending); }));
}

} // namespace

// The private slots are the test cases; Qt Test runs them in the order of their declaration and
// calls a slot named like a case with "_data" added to get its rows. initTestCase() runs once,
// init() and cleanup() around each row. Most members of the window are read directly, without
// going through the mouse, so renaming one of them breaks the build here.
class VindaloTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all cases and removed with the object. Files of an earlier case may still lie in
    // it, so a test that needs a file to be absent removes it first.
    QTemporaryDir work;
    // Owned by this class. It is null between the cases, and a case that lets the window delete
    // itself has to set it to null.
    vindalo *window = nullptr;

    // Writes a raw stream in the compressed layout of a measurement file and returns its path. An
    // existing file of that name is replaced. The name matters: its suffix decides what Load()
    // takes from the file, and the part before the suffix becomes the name shown in the window.
    QString fixture(const QString &name, const QByteArray &raw)
    {
        const QString path = work.filePath(name);
        // QVERIFY returns without a value and cannot be used in a function that returns a path.
        // qFail() marks the case as failed, but the case goes on with the path.
        if (!writeFile(path, fixtures::qCompressLayout(raw)))
            QTest::qFail("the fixture could not be written", __FILE__, __LINE__);
        return path;
    }

    // Opens "&File" and then "&Recent Files" with the Right key; true when the submenu reached the screen. Both
    // are closed again.
    bool recentFilesShown()
    {
        QMenu *file = window->FileMenu();
        QMenu *recent = window->RecentFilesMenu();
        // Goes through the menu bar's active action, the way a keyboard user gets there, instead
        // of calling popup() on the submenu, which would show it even if its entry could not be
        // opened.
        window->MainMenuBar()->setActiveAction(file->menuAction());
        if (!QTest::qWaitFor([file] { return file->isVisible(); }))
            return false;
        file->setActiveAction(recent->menuAction());
        QTest::keyClick(file, Qt::Key_Right);
        // Asks for the native window as well, since a menu can count as visible before anything is
        // on the screen. The short limit is for the case that expects no submenu and has to wait
        // it out in full.
        const bool shown = QTest::qWaitFor(
            [recent] { return recent->isVisible() && recent->windowHandle() && recent->windowHandle()->isVisible(); },
            500);
        recent->hide();
        file->hide();
        return shown;
    }

    // What the window's views share.
    const ResultPageState &shared() const { return window->Page().State(); }

    // Replaces the window. Tests call it after changing settings or files, as these are read
    // during construction. The old window goes first, so that two of them do not share the
    // settings and the trace lines at the same time.
    void makeWindow()
    {
        delete window;
        window = fixtures::openWindow();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        // Palettes and glass types are looked up by relative paths, so the working folder has to
        // be the temporary one before the first window is made.
        QDir::setCurrent(work.path());
        QDir().mkdir("palettes");
        for (const char *name : {"palettes/black.pal", "palettes/step4_7_10.pal", "palettes/test.pal"})
            QVERIFY(writeFile(name, fixtures::userPaletteFile()));
        vindalo::SetCrashLogPath(work.filePath("lastcrash.log"));
    }

    // Every case starts from a settings store of defaults (with a stored thickness of 12.5 mm and no recent
    // file), the two glass types, no crash log and a window of its own.
    void init()
    {
        // The redirection has to come before the store is touched; otherwise the lines below would
        // delete and overwrite the settings of the person who runs the tests.
        fixtures::SettingsFolder::redirect(work.filePath("config"));
        QFile::remove(settings().FileName());
        // Resets the values in memory too. The file alone is not enough, since the settings object
        // outlives the cases and would carry over what the previous one set.
        settings() = Settings();
        settings().SetThickness(12.5);
        // Name, extinction and Brewster constant, separated by tabs. An underscore in the name
        // stands for a space, so the first entry appears as "A b". The list has the indices 0 and
        // 1, which the default region's object type of 1 depends on.
        QVERIFY(writeFile("glasstypes.dat", "A_b\t0.05\t2.8\nC\t0.1\t3\n"));
        // A crash log found at the start makes the window ask a modal question, and a case without
        // a driver would hang in it.
        QFile::remove(vindalo::CrashLogPath());
        makeWindow();
    }

    // Runs after a failed case as well, so the next one does not inherit a window. Deleting a null
    // pointer does nothing, which covers the case that closes the window itself.
    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    void startsWithItsDocumentedState()
    {
        QCOMPARE(window->objectName(), QStringLiteral("Vindalo"));
        // Type 7 is the user class picture, the one a fresh window magnifies. A line at (-1, -1)
        // means that no line has been drawn.
        QCOMPARE(shared().MagnifiedType(), 7);
        QCOMPARE(shared().LineStart(), QPoint(-1, -1));
        QCOMPARE(shared().LineEnd(), QPoint(-1, -1));
        QVERIFY(shared().Rect().isNull());
        QCOMPARE(shared().Pointer().x(), 0);
        QVERIFY(!window->_tab->isTabEnabled(0));
        QVERIFY(!window->_tab->isTabEnabled(1));
        // The four palette combo boxes hold the chosen palette and stay hidden; the operator
        // chooses through the palette menus, which set them.
        for (QComboBox *combo : {window->_result1, window->_result2, window->_result3, window->_result4})
            QVERIFY(combo->isHidden());
        for (ResultDisplay *view : {window->_result_direction, window->_result_magnitude, window->_result_intensity,
                                    window->_result_user, window->result_magnified})
            QVERIFY(view->MidButtonLineEnabled());
        QCOMPARE(window->_object_type->count(), 2);
        QCOMPARE(window->_object_type->itemText(0), QStringLiteral("A b"));
        QCOMPARE(window->_object_type->itemText(1), QStringLiteral("C"));
        QCOMPARE(window->_result4->currentText(), QStringLiteral("black"));
        QStringList menus;
        for (QAction *action : window->MainMenuBar()->actions())
            menus << action->text();
        QCOMPARE(menus, (QStringList{"&File", "&Settings", "&Help"}));
        QCOMPARE(window->palette1Button->toolTip(), QStringLiteral("Palette: dir green - red")); // the stored palette 0
    }

    // The spin box counts tenths of a millimetre: 12.5 mm is 125, and its end of 999 is 99.9 mm. A
    // smaller range would cut a stored thickness of two digits before the point without a word.
    void storedThicknessOfTenMillimetresOrMoreIsKept()
    {
        QCOMPARE(window->thickness_spinbox->maximum(), 999);
        QCOMPARE(window->thickness_spinbox->value(), 125);
        QCOMPARE(window->ResultWorker()->GetThickness(), 12.5);
    }

    // Converting a double outside the range of int is undefined in C++, so the value has to be
    // limited before it becomes a number of tenths. The two rows try that on both sides.
    void storedThicknessBeyondTheRangeTakesItsEnd_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("spin");
        QTest::newRow("huge") << 1e300 << 999;
        QTest::newRow("negative") << -1e300 << 0;
    }
    void storedThicknessBeyondTheRangeTakesItsEnd()
    {
        QFETCH(double, stored);
        settings().SetThickness(stored);
        makeWindow();
        QTEST(window->thickness_spinbox->value(), "spin");
        // The model has to take the limited value and not the stored one, or the results would be
        // computed for a thickness other than the one shown: 999 in the box goes with 99.9 mm in
        // the model.
        QCOMPARE(window->ResultWorker()->GetThickness(), window->thickness_spinbox->value() * 0.1);
    }

    // The display list has the indices 0 to 7 and the reference list 0 to 3, so 8 and 4 are the
    // first values outside. Such a value falls back to entry 0 and is not moved to the nearest
    // end. Box and model are compared with the same number, because they could fall back
    // separately.
    void storedModesOutsideTheirListsTakeTheFirst_data()
    {
        QTest::addColumn<int>("storedDisplay");
        QTest::addColumn<int>("storedReference");
        QTest::addColumn<int>("display");
        QTest::addColumn<int>("reference");
        QTest::newRow("within the lists") << 5 << 3 << 5 << 3;
        QTest::newRow("one past the lists") << 8 << 4 << 0 << 0;
        QTest::newRow("negative") << -1 << -1 << 0 << 0;
        QTest::newRow("largest int") << INT_MAX << INT_MAX << 0 << 0;
    }
    void storedModesOutsideTheirListsTakeTheFirst()
    {
        QFETCH(int, storedDisplay);
        QFETCH(int, storedReference);
        QFETCH(int, display);
        QFETCH(int, reference);
        settings().SetDisplayMode(storedDisplay);
        settings().SetReferenceMode(storedReference);
        makeWindow();
        QCOMPARE(window->_display_mode->currentIndex(), display);
        QCOMPARE(window->ResultWorker()->GetUnit(), display);
        QCOMPARE(window->_reference_mode->currentIndex(), reference);
        QCOMPARE(window->ResultWorker()->GetReferenceMode(), reference);
    }

    // The palette and input/output records built from the store are the laid-out bytes, and reach the widgets.
    void storedPaletteAndInputOutputSettingsReachTheWindow()
    {
        settings().SetDirectionPalette(2);
        settings().SetMagnitudePalette(1);
        settings().SetIntensityPalette(3);
        settings().SetUserPalette("test");
        settings().SetKeepROI(true);
        settings().SetAnalizatorId('3');
        settings().SetPolarizatorId('4');
        settings().SetPdfReaderPath("viewer");
        settings().SetLogPath("logs/");
        makeWindow();
        QCOMPARE(window->InitialPalettes(), BigEndian().i32(2).i32(1).i32(3).str("test").bytes);
        // The two ids are characters and are stored as their codes, 51 and 52, not as the numbers
        // 3 and 4. The setting to keep the region is written as 1.
        QCOMPARE(window->InitialIO(), BigEndian().i32(1).i32('3').i32('4').str("viewer").str("logs/").bytes);
        QCOMPARE(window->_result1->currentIndex(), 2);
        QCOMPARE(window->_result2->currentIndex(), 1);
        QCOMPARE(window->_result3->currentIndex(), 3);
        QCOMPARE(window->_result4->currentText(), QStringLiteral("test"));
        QVERIFY(window->_keep_roi->isChecked());
    }

    void unwritableSettingsAreReportedOnce()
    {
        // A file where the settings folder belongs: the next write cannot reach the settings file.
        QVERIFY(QDir(work.path()).mkdir("blocked"));
        QVERIFY(writeFile(work.filePath("blocked/Korvex"), ""));
        fixtures::SettingsFolder::redirect(work.filePath("blocked"));
        settings() = Settings();
        settings().SetThickness(12.5);
        // The driver answers modal dialogs in the order queued and notes each in "seen" as
        // "box:title|text" or, for a file dialog, "file:...". It has to be prepared before the
        // step that opens the dialog, because that step does not return until the dialog is
        // closed.
        ModalDriver driver;
        driver.answer("Ok");
        makeWindow();
        // The store is pointed back before the checks: the second half needs a folder that can be
        // written, and a failed check leaves the function at once.
        fixtures::SettingsFolder::redirect(work.filePath("config"));
        settings() = Settings();
        settings().SetThickness(12.5);
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.value(0).section('|', 0, 0), QStringLiteral("box:Saving Settings Failed"));
        QVERIFY(driver.seen.value(0).endsWith(
            QStringLiteral("written into the file with the next change that can be saved.")));
        QVERIFY(driver.seen.value(0).contains(QStringLiteral("blocked")));

        // Writable again: no box.
        ModalDriver quiet;
        // No box is expected, yet an answer is queued: a box that came up by mistake would be
        // closed and found in "seen" instead of blocking the run.
        quiet.answer("Ok");
        makeWindow();
        QVERIFY(quiet.seen.isEmpty());
    }

    void glassTypeLinesWithoutUsableConstantsAreSkippedAndReported()
    {
        QVERIFY(writeFile("glasstypes.dat", "A_b\t0.05\t2.8\nX\tnan\t2.8\nY\t1e400\t1\nC\t0.1\t3\nZ\t0\t-1\n"));
        ModalDriver driver;
        driver.answer("Ok");
        makeWindow();
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.value(0).section('|', 0, 0), QStringLiteral("box:Glass Types Skipped"));
        QVERIFY(driver.seen.value(0).contains(QStringLiteral("glasstypes.dat")));
        QVERIFY2(
            driver.seen.value(0).endsWith(QStringLiteral(":\nline 2: the extinction nan is not a number\n"
                                                         "line 3: the extinction 1e400 is not within 0.00001 to 1000\n"
                                                         "line 5: the extinction 0 is not within 0.00001 to 1000")),
            qPrintable(driver.seen.value(0)));
        QCOMPARE(window->_object_type->count(), 2);
        QCOMPARE(window->_object_type->itemText(1), QStringLiteral("C"));
        QCOMPARE(window->GlassTypes().value(1).brewsterConstant, 3.0);
    }

    // The id in the menu is the index of the combo box, not the palette id of the view: entry 5
    // shows palette 0 and entry 2 shows palette 3. Code that passes one for the other picks a
    // wrong palette without an error.
    void directionPopupPassesItsId()
    {
        actionWithData(window->DirectionPaletteMenu(), 5)->trigger();
        QCOMPARE(window->_result1->currentIndex(), 5);
        QCOMPARE(window->_result_direction->PaletteId(), 0);
        actionWithData(window->DirectionPaletteMenu(), 2)->trigger();
        QCOMPARE(window->_result_direction->PaletteId(), 3);
        QCOMPARE(window->palette1Button->toolTip(), QStringLiteral("Palette: dir green - red vertical"));
        QCOMPARE(window->_result1->currentText(), QStringLiteral("dir vertical green - horizontal red"));
        // An index beyond the list leaves the view with palette 3, while the tip is left without a
        // palette name.
        window->slotResult1Changed(9);
        QCOMPARE(window->_result_direction->PaletteId(), 3);
        QCOMPARE(window->palette1Button->toolTip(), QStringLiteral("Palette: "));
    }

    // The question has to come before signalClose, which stops the workers; after a "No" the
    // signal must not have been sent, or the window would stay open with its measurement stopped.
    void quitAsksAndNoKeepsTheWindow()
    {
        ModalDriver driver;
        driver.answer("No");
        QSignalSpy closed(window, &vindalo::signalClose);
        QAction *quit = nullptr;
        for (QAction *action : window->FileMenu()->actions()) {
            if (action->text() == "&Quit")
                quit = action;
        }
        QVERIFY(quit);
        QCOMPARE(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        quit->trigger();
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.value(0),
                 QStringLiteral("box:Korvex Advenced Birefringence Measurement System|Do you really want to quit?"));
        QVERIFY(window->isVisible());
        QCOMPARE(closed.count(), 0);
    }

    // Escape sends signalClose without closing the window, so a receiver must not take the signal
    // to mean that the window is about to go.
    void escapeStopsTheWorkersButKeepsTheWindow()
    {
        QSignalSpy closed(window, &vindalo::signalClose);
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        QVERIFY(window->isVisible());
    }

    void lineScanGraphPointerMovesTheImagePointer()
    {
        // Pictures of 96 x 72 make a pixel 10 units wide, so the expected place of 200 is exactly
        // the left edge of pixel 20. With the default 8 x 6 pictures a pixel would be 120 units
        // wide, too coarse for a line of this length.
        window->Load(fixture("line.kvx", stream(true, true, 10, {}, Images{96, 72, {}})), 1);
        window->slotLineScan(QPoint(100, 100), QPoint(301, 100));
        // The graph's axis runs to 10000 whatever the length of the line, so 5000 is its middle,
        // and the middle of 100 to 301 is 200. The pointer set in the magnitude graph has to show
        // in the direction graph and in the magnified view too.
        emit window->_linescan_magnitude->signalPointer(5000, 40);
        QCOMPARE(shared().Pointer(), QPoint(200, 100));
        QCOMPARE(window->_linescan_direction->Model().PointerX(), 5000);
        QCOMPARE(window->result_magnified->PointerX(), 200);
        // A place on a histogram is a value and not a place in the picture, so the image pointer
        // stays at 200.
        emit window->_histogram_direction->signalPointer(9000, 40);
        QCOMPARE(shared().Pointer().x(), 200);
    }

    // A line drawn beyond the picture is scanned up to its edge. A place on the line-scan graph puts the pointer on
    // the pixel the graph reads there: the title reads the graph's value, and the cross lies on the scanned line.
    void clippedLineScanPlaceReadsWhatTheGraphReads()
    {
        // Needs the environment variable VINDALO_SOURCE_DIR to name the source folder, as the
        // sample is read from there and not from the temporary folder.
        window->Load(qEnvironmentVariable("VINDALO_SOURCE_DIR") + QStringLiteral("/data/samples/stressed-disc.kvx"),
                     ResultFileAll);
        // Setting the index from code emits no activated(), which is kept for choices by the user,
        // so the slot is called as well to be certain that the unit reaches the model.
        window->_display_mode->setCurrentIndex(UnitNanometre);
        window->slotDisplayMode(UnitNanometre);
        window->_tab->setCurrentWidget(window->_tab_result);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // One pixel a sample, as the title reads one.
        window->lineAvgSpinner->setValue(1);
        window->slotLineWidth(1);
        // From the middle of the disc's left half to the right, 60 % of it beyond the picture's edge.
        const QPoint start(240, 300), end(2400, 300);
        window->slotLineScan(start, end);
        GraphDisplay *graph = window->_linescan_magnitude;
        // The picture ends at 960, so from 240 at most about 720 samples can be read. An unclipped
        // line would give about 2160, and places on the graph would then be mapped to points
        // outside the picture.
        const int samples = graph->Model().Values().size();
        QVERIFY(samples > 0 && samples < 960 - 240 + 2);
        // Places near both ends and in between. An error in the scale grows along the axis and
        // would show at 9990 even if it is too small to notice at 500.
        for (const int x : {500, 2500, 5000, 7500, 9990}) {
            emit graph->signalPointer(x, 5000);
            const QString graphText = graphReadout(graph);
            // The title of the magnitude box reads the pixel under the image pointer, the graph
            // reads its own sample. The part before " at " has to be the same value and unit in
            // both, which fails as soon as the pointer is on a neighbouring pixel with another
            // value.
            const QString title = window->magnitudeBox->ShownTitle();
            const QString where = QStringLiteral("graph at %1: \"%2\", title \"%3\", pointer %4, %5")
                                      .arg(x)
                                      .arg(graphText, title)
                                      .arg(shared().Pointer().x())
                                      .arg(shared().Pointer().y());
            QVERIFY2(graphText.contains(QStringLiteral(" at ")), qPrintable(where));
            QVERIFY2(title == QStringLiteral("Magnitude - ") + graphText.section(QStringLiteral(" at "), 0, 0),
                     qPrintable(where));
            // The sample's place along the scanned line: one pixel a sample, from the line's start.
            const int sample = std::clamp(int(samples / 10000.0 * x), 0, samples - 1);
            QVERIFY2(std::abs(shared().Pointer().x() - (start.x() + sample)) <= 1 && shared().Pointer().y() == 300,
                     qPrintable(where));
            QCOMPARE(window->result_magnified->PointerX(), shared().Pointer().x());
        }
    }

    void rectanglesOnEveryResultViewReachTheHistogram()
    {
        // The corners of a QRect belong to it, so this is a rectangle of one pixel and not an
        // empty one. It has to be taken as a selection like a larger one.
        const QRect first(QPoint(5, 5), QPoint(5, 5));
        emit window->_result_user->signalRightButtonReleased(first);
        QCOMPARE(shared().Rect(), first);
        const QRect second(QPoint(10, 20), QPoint(30, 40));
        emit window->result_magnified->signalRightButtonReleased(second);
        QCOMPARE(shared().Rect(), second);
        QCOMPARE(window->_result_direction->Selection(), second);
    }

    void handBuiltKvxLoadsIntoModelAndWidgets()
    {
        // The kind 1 takes both images and region. The checks that follow can be read against the
        // stream: what region() and stream() wrote has to come back from the model, the page state
        // and the widgets.
        window->Load(fixture("hand.kvx", stream(true, true)), 1);
        Result *result = window->ResultWorker();
        const QImage error = result->GetImage(ImageDirectionError);
        QCOMPARE(error.format(), QImage::Format_Indexed8);
        // The codes are compared as palette indices and not as colours, because the codes are the
        // measured data; a loader that converted the picture to colours could look right and still
        // fail here.
        const QList<quint8> expected = codes(1);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                QCOMPARE(error.pixelIndex(x, y), int(expected[y * W + x]));
        QCOMPARE(result->GetImage(ImageMagnitudeError).pixelIndex(3, 0), int(codes(3)[3]));
        QCOMPARE(result->GetImage(ImageIntensity).pixelIndex(3, 0), int(codes(4)[3]));
        // The whole millimetres and the tenths of the stream are joined: 3 and 5 become 35 steps
        // in the box and 3.5 mm in the model.
        QCOMPARE(window->thickness_spinbox->value(), 35);
        QCOMPARE(result->GetThickness(), 3.5);
        QCOMPARE(window->_display_mode->currentIndex(), 1);
        QCOMPARE(result->GetUnit(), 1);
        QCOMPARE(result->GetReferenceMode(), 2);
        QCOMPARE(window->_object_type->currentIndex(), 1);
        QCOMPARE(result->GetBrewsterConstant(), 3.0);
        QCOMPARE(result->GetLimitIndex(), 20);
        QCOMPARE(window->_name->text(), QStringLiteral("hand"));
        QCOMPARE(window->_measure_datetime_label->text(), QStringLiteral("2009-03-14 12:00:00"));
        QCOMPARE(shared().LineEnd(), QPoint(301, 100));
        QCOMPARE(shared().Rect(), QRect(QPoint(5, 6), QPoint(7, 8)));
        QCOMPARE(shared().Pointer(), QPoint(10, 20));
        QCOMPARE(result->GetWavelength(), 632.8);
        QCOMPARE(result->GetPolDirOffset(), 0.5);
        for (ResultDisplay *view : {window->_result_direction, window->_result_user, window->result_magnified})
            QCOMPARE(view->PolDirAngle(), 0.5);
        QVERIFY(!window->_result_direction->SourceImage().isNull());
        // The stream carries a pan of 12 and 3, but a load fits the picture to the view and starts
        // without a pan.
        QCOMPARE(window->_result_direction->DisplayWidth(), window->_result_direction->width());
        QVERIFY(window->_result_direction->PanX() == 0.0);
    }

    // An empty "shown" leaves the text open, because the font decides how much of a long name
    // fits; the layout is then judged by the rules in readsTheName alone. A break after 15
    // characters is the one fixed layout.
    void fileNameIsReadWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown"); // empty: whatever the label's room gives
        QTest::newRow("short") << "disc"
                               << "disc";
        QTest::newRow("broken after 15 characters") << "abcdefghijklmnopqrst"
                                                    << "abcdefghijklmno\npqrst";
        QTest::newRow("long") << "a_very_long_measurement_name_for_testing_the_label" << QString();
        QTest::newRow("longer than the label holds") << QString(60, QLatin1Char('m')) + "_end_of_the_name" << QString();
        QTest::newRow("words") << "bottle 12 of the long series measured on a tuesday" << QString();
        QTest::newRow("markup is spelt out") << "<i>italic"
                                             << "<i>italic";
    }

    // The "_name" label shows a file's name whole where its room holds it, or its start and end with its middle
    // left out and the whole name in its tip; every line fits the label. Another text in the label (the
    // acquisition's "unnamed") drops the name's tip.
    void fileNameIsReadWhole()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        window->Load(fixture(name + ".kvx", stream(true, true)), 1);
        QLabel *label = window->_name;
        QCOMPARE(window->Page().FileName(), name);
        if (!shown.isEmpty())
            QCOMPARE(label->text(), shown);
        // With automatic detection a name such as "<i>italic" would be taken for markup and lose
        // its first characters.
        QCOMPARE(label->textFormat(), Qt::PlainText);

        // Judges the label by what a reader needs. Every line has to fit the given room, and with
        // the line breaks taken out the text has to be the name itself, without a tip, or a start
        // and an end of the name around an ellipsis, with the whole name as the tip. A gap at
        // position 0 would leave no start and is refused.
        auto readsTheName = [&](QSize room) {
            const QFontMetrics metrics(label->font(), label);
            const QStringList lines = label->text().split(QLatin1Char('\n'));
            if (int(lines.size()) * metrics.lineSpacing() > room.height())
                return false;
            for (const QString &line : lines) {
                if (metrics.horizontalAdvance(line) > room.width())
                    return false;
            }
            const QString joined = QString(label->text()).remove(QLatin1Char('\n'));
            if (joined == name)
                return label->toolTip().isEmpty();
            const qsizetype gap = joined.indexOf(QChar(0x2026));
            return gap > 0 && name.startsWith(joined.left(gap)) && name.endsWith(joined.mid(gap + 1)) &&
                   label->toolTip() == name;
        };
        QVERIFY2(readsTheName(label->contentsRect().size()), qPrintable(label->text()));
        // Another room, another layout.
        label->resize(label->width() * 2, label->height());
        QVERIFY2(readsTheName(label->contentsRect().size()), qPrintable(label->text()));
        // The width was doubled before, so this makes two thirds of the first width, a room in
        // which a name that fitted at first may have to be shortened.
        label->resize(label->width() / 3, label->height());
        QVERIFY2(readsTheName(label->contentsRect().size()), qPrintable(label->text()));

        label->setText(QStringLiteral("unnamed"));
        // The event that Qt sends when the mouse rests on a widget. By the time a tip would be
        // shown, the one of the former file name has to be gone.
        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), label->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(label, &tip);
        QVERIFY(label->toolTip().isEmpty());
    }

    // A comma typed into Thickness is the decimal point, whatever the locale the window started in: the field
    // shows the number with a point, and the model and the read-out take that thickness.
    void decimalCommaTypedIntoThicknessIsThePoint_data()
    {
        QTest::addColumn<QLocale>("locale");
        // Two locales with a decimal point and two with a decimal comma. In the first two a comma
        // is commonly the group separator, which could make "2,5" read as 25.
        for (const QLocale &locale :
             {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
              QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Hungarian, QLocale::Hungary)})
            QTest::newRow(qPrintable(locale.name())) << locale;
    }
    void decimalCommaTypedIntoThicknessIsThePoint()
    {
        QFETCH(QLocale, locale);
        const QLocale before;
        // The default locale is changed just while the window is built and put back before the
        // first check, since a failed check returns at once and would leave the changed locale to
        // the cases after it.
        QLocale::setDefault(locale);
        makeWindow();
        QLocale::setDefault(before);
        window->Load(fixture("hand.kvx", stream(true, true)), 1);
        fixtures::operate(window->_display_mode, QString::number(UnitStressMPa));
        window->slotSetPointer(420, 60); // pixel (3, 0), which has a magnitude
        // The typed text is taken up with Return, as for an operator; the model would otherwise
        // not be certain to have it yet.
        auto type = [this](const QString &text) {
            fixtures::operate(window->thickness_spinbox, text);
            QTest::keyClick(window->thickness_spinbox, Qt::Key_Return);
        };
        type(QStringLiteral("2.5"));
        const QString atPoint = window->magnitudeBox->ShownTitle();
        // The step to 7.5 is what gives the comparison its force: if "2,5" were ignored
        // afterwards, the title would still read the value for 7.5 and not the one noted for 2.5.
        type(QStringLiteral("7.5"));
        QVERIFY2(window->magnitudeBox->ShownTitle() != atPoint, qPrintable(atPoint));
        type(QStringLiteral("2,5"));
        QCOMPARE(window->thickness_spinbox->text(), QStringLiteral("2.5"));
        QCOMPARE(window->ResultWorker()->GetThickness(), 2.5);
        QCOMPARE(window->magnitudeBox->ShownTitle(), atPoint);
    }

    // The enlarged copy of a graph shows the same record, kind and quantity as the graph, limit marker included.
    void enlargedGraphShowsWhatTheGraphShows()
    {
        window->Load(fixture("enlarged.kvx", stream(true, true)), 1);
        GraphDisplay *graph = window->_histogram_magnitude;
        QVERIFY(graph->Model().HasData());
        // The limit marker is set on the original by hand, so that the copy cannot match by both
        // having their starting value.
        graph->SetLimitPointer(5000, 0);
        emit graph->signalDoubleClick(graph, nullptr);
        GraphDisplay *enlarged = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *candidate = qobject_cast<GraphDisplay *>(w); candidate && candidate->isVisible())
                enlarged = candidate;
        }
        QVERIFY(enlarged);
        QCOMPARE(enlarged->Model().Kind(), GraphHistogram);
        QCOMPARE(enlarged->Model().Type(), ImageMagnitude);
        QCOMPARE(enlarged->Model().Title(), graph->Model().Title());
        QCOMPARE(enlarged->Model().LimitIndex(), graph->Model().LimitIndex());
        QCOMPARE(enlarged->Model().GetGraphData(), graph->Model().GetGraphData());
        enlarged->close();
        // Waits until the copy is off the screen, so that a later search for a visible graph
        // window does not find this one.
        QTRY_COMPARE(graphWindowCount(), 0);
    }

    // The enlarged copy measures its length axis with the field of view of the objective the file was taken with.
    void enlargedGraphTakesTheLoadedFieldOfView_data()
    {
        // The stream stores 35 x 28 for all three rows. The fields 19 x 15 and 9 x 7 therefore
        // have to come from the objective zoom, and the stored pair is not what counts.
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("field");
        QTest::newRow("zoom 10") << 10 << QSize(35, 28);
        QTest::newRow("zoom 20") << 20 << QSize(19, 15);
        QTest::newRow("zoom 60") << 60 << QSize(9, 7);
    }

    void enlargedGraphTakesTheLoadedFieldOfView()
    {
        QFETCH(int, zoom);
        QFETCH(QSize, field);
        window->Load(fixture("objective.kvx", stream(true, true, zoom)), 1);
        // One line scan and one histogram, since a copy of either kind takes the field of view.
        // The copy is closed before the next turn, as the search would otherwise find two
        // candidates.
        for (GraphDisplay *graph : {window->_linescan_magnitude, window->_histogram_direction}) {
            emit graph->signalDoubleClick(graph, nullptr);
            GraphDisplay *enlarged = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *candidate = qobject_cast<GraphDisplay *>(w); candidate && candidate->isVisible())
                    enlarged = candidate;
            }
            QVERIFY(enlarged);
            const GraphModel &copy = enlarged->Model();
            QCOMPARE(QSize(copy.FieldOfViewWidth(), copy.FieldOfViewHeight()), field);
            QCOMPARE(copy.XMin(), graph->Model().XMin());
            QCOMPARE(copy.XMax(), graph->Model().XMax());
            enlarged->close();
            QTRY_COMPARE(graphWindowCount(), 0);
        }
    }

    void stripOfOnePixelLoadsIntoViewsOfTheirOwnSize()
    {
        // Each side within what a file may hold; fitted to a view's width the picture is millions of pixels high.
        window->Load(fixture("strip.kvx", stream(true, true, 10, {}, Images{1, 8192, {}})), 1);
        QCOMPARE(window->ResultWorker()->GetImage(ImageDirection).size(), QSize(1, 8192));
        for (ResultDisplay *view : {window->_result_direction, window->_result_magnitude, window->_result_intensity,
                                    window->_result_user, window->result_magnified}) {
            QCOMPARE(view->SourceImage().size(), QSize(1, 8192));
            // Fitted to a view 214 pixels wide, each pixel of the strip would be 214 high and the
            // whole picture 1753088 high. The scaled picture is limited to twice the view's width,
            // 428 here, and the view takes that size.
            QCOMPARE(view->ShownImage().size(), QSize(view->width(), 2 * view->width()));
            QCOMPARE(view->size(), view->ShownImage().size());
        }
    }

    // A measurement of one row or one column is shown in every view: each keeps at least the size a camera frame
    // takes in it, with the picture's pixels in their palette's colours and the rest plain.
    void measurementOfOneRowOrColumnIsShownInEveryView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("960 x 1") << QSize(960, 1);
        QTest::newRow("1 x 960") << QSize(1, 960);
    }
    void measurementOfOneRowOrColumnIsShownInEveryView()
    {
        QFETCH(QSize, size);
        window->_tab->setCurrentWidget(window->_tab_result);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->Load(fixture("thin.kvx", stream(true, true, 10, {}, Images{size.width(), size.height(), {}})), 1);
        QCOMPARE(window->ResultWorker()->GetImage(ImageDirection).size(), size);
        // Lets the layout that follows the load take place, so the sizes and the grabbed pictures
        // below belong to the new measurement.
        QCoreApplication::processEvents();
        for (ResultDisplay *view : {window->_result_direction, window->_result_magnitude, window->_result_intensity,
                                    window->_result_user, window->result_magnified}) {
            const QString name = view->objectName();
            // A camera frame has the ratio 4 to 3. Without this lower limit a picture of one row
            // would shrink its view to a strip of less than a pixel or so, with no room for the
            // pointer or the mouse.
            QVERIFY2(view->height() >= view->width() * 3 / 4, qPrintable(name));
            const QImage shown = view->grab().toImage();
            // Three quarters across, away from the marks: the top row shows the picture's pixel there in the view's
            // colours; a row of pixels leaves the view plain below it.
            const int x = view->width() * 3 / 4;
            // The middle of the screen pixel is scaled back to the picture, hence the 0.5. In a
            // view 610 wide x is 457, and 457.5 * 960 / 610 gives pixel 720.
            const QColor pixel = view->SourceImage().pixelColor(int((x + 0.5) * size.width() / view->width()), 0);
            QVERIFY2(QColor(shown.pixel(x, 0)) == pixel, qPrintable(name));
            const QColor bottom(shown.pixel(x, view->height() - 1));
            if (size.height() == 1) {
                QVERIFY2(bottom == QColor(0x60, 0x60, 0x60), qPrintable(name));
            } else {
                // A column of pixels fills the view, each pixel as tall as the view is wide.
                const int row = int((view->height() - 0.5) / view->width());
                QVERIFY2(bottom == view->SourceImage().pixelColor(0, row), qPrintable(name));
            }
        }
    }

    void regionAtTheIntLimitsLoadsClampedIntoTheWindowAndEveryView()
    {
        Region far;
        // Pointer, line start, line end and rectangle in the order of the record. Arithmetic on
        // such values, a width from INT_MIN to INT_MAX for example, overflows an int, so they have
        // to be limited before anything is computed from them.
        far.coordinates = {INT_MAX, INT_MIN, INT_MIN, 7, INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        window->Load(fixture("far.kvx", stream(true, true, 10, far)), 1);
        // The 8 x 6 pictures span 960 x 720 units.
        QCOMPARE(shared().Pointer(), QPoint(960, -1));
        QCOMPARE(shared().LineStart(), QPoint(-1, 7));
        QCOMPARE(shared().LineEnd(), QPoint(960, 720));
        QCOMPARE(shared().Rect(), QRect(QPoint(-1, -1), QPoint(960, 720)));
        // Every view paints its marks at nearly the largest zoom.
        window->_result_direction->Zoom(9.9, -1, -1);
        QVERIFY(window->result_magnified->DisplayWidth() > 9 * window->result_magnified->width());
        for (ResultDisplay *view : {window->_result_direction, window->_result_magnitude, window->_result_intensity,
                                    window->_result_user, window->result_magnified}) {
            QCOMPARE(view->PointerX(), 960);
            QCOMPARE(view->Selection(), shared().Rect());
            QVERIFY(!view->grab().isNull());
        }
    }

    void everyViewShowsWhatTheModelHoldsAfterALoad_data()
    {
        QTest::addColumn<QList<int>>("missing"); // stream places of the images that are null
        QTest::addColumn<bool>("loads");
        // Images come as a set: six null ones are a file without a measurement and load, while a
        // file with some of them is refused as a whole. Taking part of a set would leave pictures
        // of two measurements beside each other.
        QTest::newRow("no images at all") << QList<int>{0, 1, 2, 3, 4, 5} << true;
        QTest::newRow("no direction") << QList<int>{0} << false;
        QTest::newRow("no reference intensity") << QList<int>{5} << false;
        QTest::newRow("the direction alone") << QList<int>{1, 2, 3, 4, 5} << false;
    }
    void everyViewShowsWhatTheModelHoldsAfterALoad()
    {
        QFETCH(QList<int>, missing);
        QFETCH(bool, loads);
        window->Load(fixture("full.kvx", stream(true, true)), 1);
        QVERIFY(!window->_result_direction->SourceImage().isNull());
        QCOMPARE(viewDisagreeingWithTheModel(window), QString());

        ModalDriver driver;
        // The answer is queued only where a box is expected. With nothing queued done() has
        // nothing to wait for and holds.
        if (!loads)
            driver.answer("Ok");
        window->Load(fixture("part.kvx", stream(true, true, 10, {}, Images{W, H, missing})), 1);
        QVERIFY(driver.done());
        if (!loads)
            QVERIFY(driver.seen.value(0).startsWith(QStringLiteral("box:Loading File Failed|")));
        // After a load without pictures the model has to be empty, after a refused one it has to
        // keep the pictures of the first file. So the images are null exactly where the load
        // succeeds.
        for (int type : {ImageMagnitude, ImageMagnitudeError, ImageDirection, ImageDirectionError, ImageIntensity})
            QCOMPARE(window->ResultWorker()->GetImage(type).isNull(), loads);
        QCOMPARE(window->_name->text(), loads ? QStringLiteral("part") : QStringLiteral("full"));
        QCOMPARE(viewDisagreeingWithTheModel(window), QString());
    }

    // A zoom outside 10 to 60 is moved to the nearer end and the file still loads. The field of
    // view then belongs to the zoom in use, 35 x 28 for 10 and 9 x 7 for 60, and it has to reach
    // the model, the views and the graphs alike.
    void objectiveZoomIsBoundedAndSetsTheFieldOfView_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("field");
        QTest::newRow("5 reads as 10") << 5 << QSize(35, 28);
        QTest::newRow("75 reads as 60") << 75 << QSize(9, 7);
    }
    void objectiveZoomIsBoundedAndSetsTheFieldOfView()
    {
        QFETCH(int, zoom);
        QFETCH(QSize, field);
        window->Load(fixture("zoom.kvx", stream(true, true, zoom)), 1);
        QCOMPARE(QSize(window->ResultWorker()->GetFieldOfViewWidth(), window->ResultWorker()->GetFieldOfViewHeight()),
                 field);
        QCOMPARE(window->result_magnified->FieldOfViewWidth(), field.width());
        QCOMPARE(window->_histogram_magnitude->Model().FieldOfViewHeight(), field.height());
    }

    // The kinds are 1 for everything, 2 for images and 3 for the region. What is applied is what
    // was asked for and what the suffix says the file holds: a .pdt asked for its region changes
    // nothing and opens no box, and a .roi asked for everything gives its region. The suffix
    // counts in capitals too.
    void kindAndSuffixDecideWhatIsApplied_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("images");
        QTest::addColumn<bool>("withRegion");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("imagesTaken");
        QTest::addColumn<bool>("regionTaken");
        QTest::newRow("kvx as images") << "k.kvx" << true << true << 2 << true << false;
        QTest::newRow("kvx as region") << "k.kvx" << true << true << 3 << false << true;
        QTest::newRow("pdt as region") << "p.pdt" << true << false << 3 << false << false;
        QTest::newRow("pdt as all") << "p.pdt" << true << false << 1 << true << false;
        QTest::newRow("roi as region") << "r.roi" << false << true << 3 << false << true;
        QTest::newRow("roi as all") << "r.roi" << false << true << 1 << false << true;
        QTest::newRow("upper-case KVX") << "u.KVX" << true << true << 1 << true << true;
    }
    void kindAndSuffixDecideWhatIsApplied()
    {
        QFETCH(QString, file);
        QFETCH(bool, images);
        QFETCH(bool, withRegion);
        QFETCH(int, kind);
        QFETCH(bool, imagesTaken);
        QFETCH(bool, regionTaken);
        // The measurement shown: measured on another day, at objective zoom 20, polariser direction and light
        // source of its own.
        fixtures::TailFields measured;
        measured.julianDay = quint32(QDate(2021, 6, 1).toJulianDay());
        measured.objectiveZoom = 20;
        // The pictures are shifted by one against those of the file loaded next, so the intensity
        // differs between the two and its comparison can tell whether it was replaced. The two
        // added numbers are the polariser direction and the wavelength.
        window->Load(fixture("measured.kvx",
                             fixtures::MeasurementStream()
                                 .pictures(fixtures::alternatingPictures(W, H, [](int i) { return codes(i + 1); }))
                                 .region()
                                 .tail(measured)
                                 .f64(1.0)
                                 .f64(546.1)
                                 .bytes),
                     1);
        const QImage intensity = window->ResultWorker()->GetImage(ImageIntensity);
        // Sets the mode and the pointer to values other than those in the file, 3 and 10, so that
        // an untouched value can be told from a loaded one.
        window->_display_mode->setCurrentIndex(0);
        window->slotSetPointer(77, 66);
        window->Load(fixture(file, stream(images, withRegion, 10, Region{3})), unsigned(kind));
        QCOMPARE(window->ResultWorker()->GetImage(ImageIntensity) != intensity, imagesTaken);
        QCOMPARE(window->_display_mode->currentIndex(), regionTaken ? 3 : 0);
        QCOMPARE(shared().Pointer().x(), regionTaken ? 10 : 77);
        // Date, objective zoom (the field of view), polariser direction and wavelength come with the images.
        QCOMPARE(window->_measure_datetime_label->text(),
                 imagesTaken ? QStringLiteral("2009-03-14 12:00:00") : QStringLiteral("2021-06-01 12:00:00"));
        QCOMPARE(shared().ObjectiveZoom(), imagesTaken ? 10 : 20);
        QCOMPARE(window->ResultWorker()->GetFieldOfViewWidth(), imagesTaken ? 35 : 19);
        QCOMPARE(window->ResultWorker()->GetPolDirOffset(), imagesTaken ? 0.5 : 1.0);
        QCOMPARE(window->ResultWorker()->GetWavelength(), imagesTaken ? 632.8 : 546.1);
    }

    // Load ROI of a template taken on another day at another zoom: the pointer, line and rectangle move, and
    // Save All then writes the measurement's own date, field of view, objective zoom, polariser direction and
    // wavelength, and lengths and areas are still read out on its field of view.
    void regionFileLeavesTheMeasurementItsOwn()
    {
        fixtures::TailFields measured;
        measured.julianDay = quint32(QDate(2021, 6, 1).toJulianDay());
        measured.objectiveZoom = 20;
        window->Load(
            fixture("measured.kvx", fixtures::MeasurementStream()
                                        .pictures(fixtures::alternatingPictures(W, H, [](int i) { return codes(i); }))
                                        .region()
                                        .tail(measured)
                                        .f64(1.0)
                                        .f64(546.1)
                                        .bytes),
            1);
        // Saved before the region is loaded, as the reference for the bytes the region must not
        // change.
        QVERIFY(window->SaveFile(work.filePath("before.kvx"), 1));

        fixtures::RegionFields moved;
        // Every coordinate differs from the default region except the line's start, so the
        // pointer, the line's end and the rectangle can be seen to move.
        moved.coordinates = {400, 300, 100, 100, 700, 500, 120, 110, 840, 600};
        window->Load(fixture("template.roi", fixtures::MeasurementStream().region(moved).tail().f64(0.5).bytes), 3);
        QCOMPARE(shared().Pointer(), QPoint(400, 300));
        QCOMPARE(shared().LineEnd(), QPoint(700, 500));
        QCOMPARE(window->_measure_datetime_label->text(), QStringLiteral("2021-06-01 12:00:00"));
        QVERIFY(window->SaveFile(work.filePath("after.kvx"), 1));
        const QByteArray before = uncompress(readFile(work.filePath("before.kvx")));
        const QByteArray after = uncompress(readFile(work.filePath("after.kvx")));
        QVERIFY(!before.isEmpty());
        // Date, field of view, objective zoom, polariser direction and wavelength: the last 36 bytes.
        QCOMPARE(after.right(36), before.right(36));
        QCOMPARE(qFromBigEndian<qint32>(after.constData() + after.size() - 20), 20);
        // The front part has to differ, since the region moved. Without this check a region load
        // that did nothing would pass.
        QVERIFY(after.left(after.size() - 36) != before.left(before.size() - 36));
        // The lengths and areas are read out on the measurement's field of view.
        QCOMPARE(window->ResultWorker()->GetFieldOfViewWidth(), 19);
        QCOMPARE(window->_histogram_magnitude->Model().FieldOfViewHeight(), 15);
    }

    // Without a measurement, whatever region a file brings, the four graphs stay as they are before any load: their
    // default titles and axes and no values, not a line of no length or a histogram of no area. A measurement
    // opened then fills them.
    void graphsShowNothingWithoutAMeasurement_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<bool>("measuredBefore");
        QTest::newRow("roi as region") << "r.roi" << 3 << false << false;
        QTest::newRow("roi as all") << "r.roi" << 1 << false << false;
        QTest::newRow("kvx whose pictures are all missing") << "n.kvx" << 1 << true << false;
        QTest::newRow("kvx whose pictures are all missing, after a measurement") << "n.kvx" << 1 << true << true;
    }
    void graphsShowNothingWithoutAMeasurement()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(bool, pictures);
        QFETCH(bool, measuredBefore);
        const QList<GraphDisplay *> graphs{window->_linescan_magnitude, window->_linescan_direction,
                                           window->_histogram_magnitude, window->_histogram_direction};
        // Collects what the graphs say, the number of values and each text with its description,
        // so a failed comparison names the graph and the text that changed.
        auto shown = [&graphs] {
            QStringList texts;
            for (GraphDisplay *graph : graphs) {
                texts << QStringLiteral("%1: %2 values").arg(graph->objectName()).arg(graph->Model().Values().size());
                for (const GraphDisplay::Text &text : graph->TextLayout())
                    texts << fixtures::describedText(text);
            }
            return texts;
        };
        auto painted = [&graphs] {
            QList<QImage> images;
            for (GraphDisplay *graph : graphs)
                images << graph->grab().toImage();
            return images;
        };
        // Noted from the untouched window. Both the texts and the pictures are needed: a flat
        // curve or a marker changes no text.
        const QStringList before = shown();
        const QList<QImage> beforePainted = painted();
        const QString measurement = fixture("measured.kvx", stream(true, true));
        if (measuredBefore) {
            window->Load(measurement, 1);
            // Shows that a measurement does change the texts, so that their return to the first
            // state below means something.
            QVERIFY(shown() != before);
        }
        window->Load(fixture(file, stream(pictures, true, 10, Region{}, Images{W, H, {0, 1, 2, 3, 4, 5}})),
                     unsigned(kind));
        QVERIFY(window->ResultWorker()->GetImage(ImageDirection).isNull());
        QCOMPARE(shown(), before);
        QVERIFY(painted() == beforePainted);

        window->Load(measurement, 1);
        for (GraphDisplay *graph : graphs)
            QVERIFY2(graph->Model().HasData() && !graph->Model().Values().isEmpty(), qPrintable(graph->objectName()));
    }

    // The combo box names no glass type of the list, whose constants would not be those in use.
    void objectTypeBeyondTheListTakesDefaultsAndSaysSo()
    {
        // Starts from entry 1, so that the box has to move away from a valid glass type. The
        // file's 99 then shows as an entry of its own behind the two of the list, at index 2.
        window->_object_type->setCurrentIndex(1);
        window->Load(fixture("far.roi", stream(false, true, 10, Region{1, 99})), 3);
        QCOMPARE(window->_object_type->currentIndex(), 2);
        QCOMPARE(window->_object_type->currentText(), QStringLiteral("Not in list: K 2.8"));
        QCOMPARE(window->ResultWorker()->GetBrewsterConstant(), 2.8);
        QCOMPARE(window->ResultWorker()->GetExtinction(), 0.05);
        // The file's number is kept apart from the box's index, which no longer tells it.
        QCOMPARE(window->Page().UnlistedGlassType(), 99);
    }

    void missingUserPaletteFallsBack()
    {
        // A null name in place of the palette's is valid in the stream and selects the fallback
        // palette; unlike a name that looks like a path, it does not make the file fail.
        window->Load(fixture("nullname.roi", stream(false, true, 10, Region{1, 0, 5, QString()})), 3);
        QCOMPARE(window->_result4->currentText(), QStringLiteral("step4_7_10"));
        QCOMPARE(window->palette4Button->toolTip(), QStringLiteral("Palette: step4_7_10"));
    }

    void loadRefreshesTheDisplayOnce()
    {
        // The file is written before the capture starts, so that the captured lines belong to the
        // load alone.
        const QString path = fixture("once.kvx", stream(true, true));
        fixtures::MessageCapture capture;
        window->Load(path, 1);
        QCOMPARE(tracedCount(capture, "SLOT slotDisplayResultImage"), 1);
        // The result model notes the file's wavelength as it takes it.
        QCOMPARE(tracedCount(capture, ": Lambda: 632.8"), 1);
    }

    // The file's values reach the model from the page alone, not a second time from the spin boxes that show them,
    // and the thickness of 3.5 mm arrives whole, never as 3 mm first.
    void loadedValuesReachTheModelOnce()
    {
        QList<double> seen;
        // The receiver's lifetime bounds the connection. It is declared after the list and so
        // destroyed before it, which means the lambda cannot write into a list that is gone. The
        // lambda runs inside the emission and so sees the model's thickness as it is at that
        // moment.
        QObject listener;
        Result *model = window->ResultWorker();
        connect(model, &Result::signalDisplayResultImage, &listener, [&] { seen << model->GetThickness(); });
        fixtures::MessageCapture capture;
        window->Load(fixture("thickness.kvx", stream(true, true)), 1);
        QVERIFY(!seen.contains(3.0));
        // A spin box emits its change signal when code sets it as well. Had these slots run, the
        // file's values would have gone to the model a second time from the boxes, so filling the
        // boxes must not reach the slots.
        for (const char *slot : {"SLOT slotThicknessChanged", "SLOT slotIntensityCutoff", "SLOT slotMagnitudeCutoff"})
            QCOMPARE(tracedCount(capture, slot), 0);
        QCOMPARE(window->thickness_spinbox->value(), 35);
        QCOMPARE(model->GetIntensityCutoff(), 10);
        QCOMPARE(model->GetMagnitudeCutoff(), 12);
    }

    // All views share one pointer, and setting it in each of them could send further pointer
    // signals. One entry line shows that the signal of one view does not come back from the
    // others.
    void onePointerSignalReadsOutOnce()
    {
        fixtures::MessageCapture capture;
        emit window->_result_user->signalPointer(123, 45);
        QCOMPARE(tracedCount(capture, "SLOT slotSetPointer 123, 45"), 1);
        QCOMPARE(window->_result_direction->PointerX(), 123);
    }

    void refreshKeepsTheMagnifiedZoomAndBothRefreshesAgree()
    {
        window->Load(fixture("zoomed.kvx", stream(true, true)), 1);
        ResultDisplay *m = window->result_magnified;
        // A zoom and a pan unlike those of a fresh fit. A refresh after new results must not throw
        // the operator back to the whole picture.
        m->Zoom(2.0, -1, -1);
        m->SetPanX(40);
        const int width = m->DisplayWidth();
        const double pan = m->PanX();
        QVERIFY(width > m->width());
        window->slotDisplayResultImage(0);
        const QString titles = window->magnitudeBox->ShownTitle() + window->directionBox->ShownTitle();
        const QImage shown = window->_result_direction->ShownImage();
        QCOMPARE(m->DisplayWidth(), width);
        QCOMPARE(m->PanX(), pan);
        // Both arguments, 0 and -1, have to end with the same titles, picture and zoom. Only the
        // first part of the case has a state to compare with, so the order of the two calls
        // matters.
        window->slotDisplayResultImage(-1);
        QCOMPARE(window->magnitudeBox->ShownTitle() + window->directionBox->ShownTitle(), titles);
        QCOMPARE(window->_result_direction->ShownImage(), shown);
        QCOMPARE(m->DisplayWidth(), width);
    }

    void zoomSpreadsToEveryViewInWholePixels()
    {
        window->Load(fixture("spread.kvx", stream(true, true)), 1);
        // Fixed widths make the expected numbers independent of the screen and the layout. The
        // layout applies them later, hence the waiting checks below.
        for (ResultDisplay *view :
             {window->_result_direction, window->_result_magnitude, window->_result_intensity, window->_result_user})
            view->setFixedWidth(214);
        window->result_magnified->setFixedWidth(610);
        QTRY_COMPARE(window->result_magnified->width(), 610);
        QTRY_COMPARE(window->_result_direction->width(), 214);
        window->Zoom(-1);
        // The small views are zoomed to 428, twice their 214, so the magnified view goes to twice
        // its 610, 1220. The next call goes the other way: 1220 * 214 / 610 is 428 again.
        window->slotResultDisplayResize(428, 2.0, 107, 80);
        QCOMPARE(window->result_magnified->DisplayWidth(), 1220);
        QCOMPARE(window->_result_user->DisplayWidth(), 428);
        window->slotMagnifiedResultDisplayResize(1220, 1.0, 305, 228);
        QCOMPARE(window->_result_magnitude->DisplayWidth(), 428);
        // A fit resets every pan.
        window->buttonZoomOriginal();
        QCOMPARE(window->result_magnified->DisplayWidth(), 610);
        QCOMPARE(window->_result_direction->PanX(), 0.0);
        // Four zoom steps per press: 214 -> 225 -> 236 -> 248 -> 261.
        window->buttonZoomIn();
        QCOMPARE(window->_result_direction->DisplayWidth(), 261);
        // Whole numbers throughout: 261 * 610 / 214 is 743.9 and is cut to 743. Multiplying first
        // keeps the precision; dividing 610 by 214 first would give 2 and a width of 522.
        QCOMPARE(window->result_magnified->DisplayWidth(), 261 * 610 / 214);
    }

    // The Zoom In button and the window's + key zoom about the middle of what each view shows: the picture point
    // there stays within a few screen pixels of it, however often the operator presses.
    void zoomInKeepsTheMiddleOfTheShownPicture_data()
    {
        QTest::addColumn<bool>("key");
        QTest::newRow("Zoom In button") << false;
        QTest::newRow("+ key of the window") << true;
    }
    void zoomInKeepsTheMiddleOfTheShownPicture()
    {
        QFETCH(bool, key);
        window->Load(fixture("middle.kvx", stream(true, true)), 1);
        const QList<ResultDisplay *> views{window->_result_direction, window->result_magnified};
        QTest::keyClick(window, Qt::Key_O);
        // The picture points in the middle of each view, as fractions of the zoomed picture's width.
        QList<QPointF> middles;
        for (ResultDisplay *view : views) {
            QVERIFY(view->width() > 0 && view->height() > 0);
            // Height is divided by the width as well. The zoom keeps the ratio of the sides, so
            // one measure serves both directions.
            middles << QPointF(view->PanX() + view->width() / 2.0, view->PanY() + view->height() / 2.0) /
                           view->DisplayWidth();
        }
        for (int press = 1; press <= 8; ++press) {
            if (key)
                QTest::keyClick(window, Qt::Key_Plus);
            else
                window->button_zoom_in->click();
            for (int i = 0; i < views.size(); ++i) {
                ResultDisplay *view = views[i];
                // Where the picture point that was in the middle at the start now lies in the
                // view. It is compared with the first state and not with the previous press, so
                // that small errors adding up over eight presses are found.
                const QPointF at = middles[i] * view->DisplayWidth() - QPointF(view->PanX(), view->PanY());
                const QPointF drift = at - QPointF(view->width() / 2.0, view->height() / 2.0);
                QVERIFY2(std::abs(drift.x()) <= 3 && std::abs(drift.y()) <= 3,
                         qPrintable(QStringLiteral("%1 after press %2: the middle moved by (%3, %4) pixels")
                                        .arg(view->objectName())
                                        .arg(press)
                                        .arg(drift.x())
                                        .arg(drift.y())));
            }
        }
        // One press zooms by about 1.22 (214 to 261), eight by nearly 5. The check makes certain
        // that the presses did zoom, as a picture that stays as it is would keep its middle too.
        QVERIFY(views[0]->DisplayWidth() > 3 * views[0]->width());
    }

    // A pan drag that ends in one view moves the others with it, the magnified view in proportion to its width.
    void panInOneViewReachesTheOthers()
    {
        window->Load(fixture("pan.kvx", stream(true, true)), 1);
        window->panButton->click();
        const QList<ResultDisplay *> small{window->_result_direction, window->_result_magnitude,
                                           window->_result_intensity, window->_result_user};
        for (ResultDisplay *view : small + QList{window->result_magnified})
            QVERIFY(view->PanMode());
        // Zoomed in first, so that the picture is wider than the view and there is something to
        // pan.
        window->buttonZoomIn();
        ResultDisplay *m = window->result_magnified;
        const double ratio = double(m->width()) / window->_result_direction->width();
        // The view that is dragged moves its own picture and then sends the signal, so the test
        // sets the pan first and emits afterwards. The signal's numbers have the opposite sign,
        // since dragging to the left shows what lies further right.
        window->_result_intensity->SetPanX(40);
        window->_result_intensity->SetPanY(20);
        emit window->_result_intensity->signalPanned(-40, -20);
        for (ResultDisplay *view : small)
            QCOMPARE(QPointF(view->PanX(), view->PanY()), QPointF(40, 20));
        QCOMPARE(QPointF(m->PanX(), m->PanY()), QPointF(40 * ratio, 20 * ratio));
        // The signal carries zeros here and the others still follow to 100 / ratio, so the new
        // place is taken from the sender's pan and not from the signal's arguments. Between views
        // of 610 and 214 pixels the ratio is about 2.85.
        m->SetPanX(100);
        emit m->signalPanned(0, 0);
        for (ResultDisplay *view : small)
            QCOMPARE(view->PanX(), 100 / ratio);
        QCOMPARE(shared().ZoomOf(ResultPageState::ResultViews).panX, 100 / ratio);
    }

    // The G key and the grid button switch the grid of every view together, and the button shows the state.
    void gridKeyAndButtonAgree()
    {
        const QList<ResultDisplay *> views{window->_result_direction, window->_result_magnitude,
                                           window->_result_intensity, window->_result_user, window->result_magnified};
        // The key works with and without Ctrl. The test switches in turn by key and by button,
        // which finds a state kept twice: a button out of step would need two clicks.
        QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(window->button_grid->isChecked());
        for (ResultDisplay *view : views)
            QVERIFY(view->GridVisible());
        window->button_grid->click();
        QVERIFY(!shared().GridOn());
        for (ResultDisplay *view : views)
            QVERIFY(!view->GridVisible());
        QTest::keyClick(window, Qt::Key_G);
        QTest::keyClick(window, Qt::Key_G);
        QVERIFY(!window->button_grid->isChecked());
        QVERIFY(!window->_result_user->GridVisible());
    }

    // Type 4 is the direction and 7 the user class. The magnified view has to take over the
    // palette together with the type, as palette ids and user palette names belong to different
    // modes, 1 and 0; a picture shown in the former mode would have wrong colours.
    void doubleClickChoosesTheMagnifiedResult()
    {
        emit window->_result_direction->signalDoubleClick(window->_result_direction, nullptr);
        QCOMPARE(shared().MagnifiedType(), 4);
        QCOMPARE(window->result_magnified->PaletteMode(), 1);
        QCOMPARE(window->result_magnified->PaletteId(), window->_result_direction->PaletteId());
        emit window->_result_user->signalDoubleClick(window->_result_user, nullptr);
        QCOMPARE(shared().MagnifiedType(), 7);
        QCOMPARE(window->result_magnified->PaletteMode(), 0);
        QCOMPARE(window->result_magnified->UserPaletteName(), window->_result_user->UserPaletteName());
        QCOMPARE(window->result_magnified->SourceImage().size(), window->ResultWorker()->GetImage(7).size());
    }

    void badFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray full = stream(true, true);
        // The single "-" is a sign to the test that no file is to be written, not a content. An
        // empty array, in contrast, makes an empty file.
        QTest::newRow("missing") << QByteArray("-");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not zlib") << QByteArray("plain text, not a measurement");
        QTest::newRow("zlib of nothing") << fixtures::qCompressLayout(QByteArray());
        QTest::newRow("cut in an image") << fixtures::qCompressLayout(full.left(200));
        // Takes away the 36 bytes of the tail and the last 34 of the region's 114, so the images
        // are complete and the error is found late. What was read up to there must not have been
        // applied yet.
        QTest::newRow("cut in the region") << fixtures::qCompressLayout(full.left(full.size() - 70));
        QTest::newRow("wrong magic") << fixtures::qCompressLayout(QByteArray(full).replace(4, 3, "VIN"));
        // These streams are complete but hold a value out of range: there are eight display modes,
        // and a palette name must not lead to another folder.
        QTest::newRow("display mode 12") << fixtures::qCompressLayout(stream(true, true, 10, Region{12}));
        QTest::newRow("path-like palette")
            << fixtures::qCompressLayout(stream(true, true, 10, Region{1, 0, 5, "../x"}));
        BigEndian sizes;
        sizes.magic().i32(1).i32(5).i32(13);
        // The third picture has one row more, 7 rows or 56 codes against 48 in the others. Each
        // PNG is valid by itself, and it is the comparison between them that has to fail.
        for (int i = 0; i < 6; ++i)
            sizes.i32(1).raw(
                fixtures::png(W, i == 2 ? H + 1 : H, i == 2 ? codes(0) + codes(0).mid(0, W) : codes(i), true));
        region(sizes);
        sizes.u32(0).u32(0).i32(35).i32(28).i32(10);
        QTest::newRow("images of two sizes") << fixtures::qCompressLayout(sizes.bytes);
        // A cutoff its box cannot show.
        fixtures::RegionFields cutoff;
        cutoff.intensityCutoff = 300;
        QTest::newRow("intensity cutoff 300") << fixtures::qCompressLayout(
            fixtures::MeasurementStream()
                .pictures(fixtures::alternatingPictures(W, H, [](int i) { return codes(i); }))
                .region(cutoff)
                .tail()
                .f64(0.5)
                .f64(632.8)
                .bytes);
    }
    void badFilesChangeNothing()
    {
        QFETCH(QByteArray, content);
        // Moves the pointer off its starting place, so a load that reset the window before failing
        // would show in the snapshot.
        window->slotSetPointer(33, 44);
        const Snapshot before = snapshot(window);
        const QString path = work.filePath("bad.kvx");
        QFile::remove(path);
        if (content != "-")
            QVERIFY(writeFile(path, content));
        ModalDriver driver;
        driver.answer("Ok");
        window->Load(path, 1);
        QVERIFY(driver.done());
        // A missing file is told as missing, any other as perhaps corrupted.
        const QString told = content == "-" ? QStringLiteral("The file %1 does not exist.").arg(path)
                                            : QStringLiteral("The file may be corrupted.");
        QVERIFY2(
            driver.seen.value(0).startsWith(QStringLiteral("box:Loading File Failed|Loading file failed.\n") + told),
            qPrintable(driver.seen.value(0)));
        QVERIFY(snapshot(window) == before);
    }

    void savedRoiMatchesTheLayout()
    {
        window->Load(fixture("state.kvx", stream(true, true)), 1);
        // Gives the direction view a zoom other than its fit, so that the width in the file can be
        // told from a fixed number.
        window->slotResultDisplayResize(428, 1.0, 0, 0);
        // The operator drags the direction view's picture to these offsets.
        window->_result_direction->SetPanX(12.9);
        window->_result_direction->SetPanY(3.2);
        emit window->_result_direction->signalPanned(-12.9, -3.2);
        const QString saved = work.filePath("golden");
        // The name has no suffix; the kind 3 completes it with ".roi", and the recent files list
        // gets the completed name.
        QVERIFY(window->SaveFile(saved, 3));
        const QByteArray raw = uncompress(readFile(saved + ".roi"));
        BigEndian expected;
        expected.magic().i32(1).i32(5).i32(13);
        expected.i32(10).i32(20).i32(100).i32(100).i32(301).i32(100).i32(5).i32(6).i32(7).i32(8);
        expected.i32(1).i32(2).i32(10).i32(12).i32(3).i32(5).i32(0).i32(20).i32(1).i32(5).i32(0).i32(1).str("black");
        // The pan is cut to whole pixels and not rounded: 12.9 is written as 12 and 3.2 as 3.
        expected.i32(window->_result_direction->DisplayWidth()).i32(12).i32(3);
        expected.u32(0x00257579).u32(0x02932E05).i32(35).i32(28).i32(10).f64(0.5);
        // 24 bytes of header, 114 of region with the palette "black", 20 of date, time, field and
        // zoom, and 8 for the polariser direction. A region file ends there, without a wavelength.
        QCOMPARE(raw.size(), 166);
        QCOMPARE(raw, expected.bytes);
        QCOMPARE(settings().GetRecentFiles().last(), saved + ".roi");
    }

    // A file opened and saved again keeps the wavelength it was measured with, whatever light source the settings
    // name; a new measurement's result takes the settings' wavelength.
    void savedImagesCarryTheIntensityTwiceAndTheWavelengthOfTheResult()
    {
        // A wavelength unlike the file's 632.8, so that the saved number shows which of the two
        // was used.
        settings().SetLambda(600.0);
        window->Load(fixture("state.kvx", stream(true, true)), 1);
        QCOMPARE(window->ResultWorker()->GetWavelength(), 632.8);
        const QString saved = work.filePath("images.pdt");
        QVERIFY(window->SaveFile(saved, 2));
        const QByteArray raw = uncompress(readFile(saved));
        // The eight bytes are 632.8 as a double with the high byte first. The length is given
        // because the array is meant as bytes and not as text.
        QCOMPARE(raw.right(8), QByteArray("\x40\x83\xC6\x66\x66\x66\x66\x66", 8));
        QCOMPARE(qFromBigEndian<qint32>(raw.constData() + raw.size() - 20), 10); // objective zoom
        // The last two images are both the intensity.
        QList<QImage> images;
        // Starts behind the 24 bytes of header. A PNG ends with the letters IEND and a checksum of
        // four bytes, so its end is 8 bytes after the start of that word; the 4 skipped in front
        // are the number that marks the image as present.
        qsizetype at = 24;
        for (int i = 0; i < 6; ++i) {
            const qsizetype end = raw.indexOf("IEND", at) + 8;
            images << QImage::fromData(raw.mid(at + 4, end - at - 4), "PNG");
            at = end;
        }
        // The loaded file held different codes in the places 4 and 5. The last place is therefore
        // written from the intensity and not carried over from the file.
        QCOMPARE(images[5], images[4]);
        QCOMPARE(images[4].width(), W);

        // An image that arrives this way is a new measurement, so from here on the wavelength is
        // the one of the settings.
        window->slotSetResultImage(images[4], ImageIntensity);
        QCOMPARE(window->ResultWorker()->GetWavelength(), 600.0);
    }

    // Compares the first saved file with the second and not with the fixture, since the fixture's
    // last image is replaced by the intensity in a save. After one pass through the window nothing
    // may change any more. The unpacked bytes are compared, so the compression plays no part.
    void saveLoadSaveGivesTheSameStream()
    {
        window->Load(fixture("state.kvx", stream(true, true)), 1);
        const QString first = work.filePath("first.kvx");
        const QString second = work.filePath("second.kvx");
        QVERIFY(window->SaveFile(first, 1));
        window->Load(first, 1);
        QVERIFY(window->SaveFile(second, 1));
        QCOMPARE(uncompress(readFile(second)), uncompress(readFile(first)));
        QCOMPARE(window->_name->text(), QStringLiteral("second"));
    }

    // The zoom is saved as it was loaded. It stands before the two doubles that end a file with
    // images, 20 bytes from the end.
    void loadedObjectiveZoomIsSavedAgain()
    {
        window->Load(fixture("sixty.kvx", stream(true, true, 60)), 1);
        const QString saved = work.filePath("sixty-again.kvx");
        QVERIFY(window->SaveFile(saved, 1));
        const QByteArray raw = uncompress(readFile(saved));
        QCOMPARE(qFromBigEndian<qint32>(raw.constData() + raw.size() - 20), 60);
    }

    void saveAsksForTheNameAndCompletesIt()
    {
        ModalDriver driver;
        driver.choose(work.filePath("asked"));
        window->Save(1);
        QVERIFY(driver.done());
        QVERIFY(
            driver.seen.value(0).startsWith(QStringLiteral("file:save file dialog Choose a filename to save under")));
        QVERIFY(QFile::exists(work.filePath("asked.kvx")));
        QCOMPARE(window->_name->text(), QStringLiteral("asked"));

        // A cancelled dialog must leave the list of recent files as the successful save above made
        // it.
        const QStringList recent = settings().GetRecentFiles();
        ModalDriver cancelled;
        cancelled.cancel();
        window->Save(3);
        QVERIFY(cancelled.done());
        QCOMPARE(settings().GetRecentFiles(), recent);
    }

    // With the region not kept, loading images by dialog clears the selection even if the dialog
    // is cancelled, and the line then starts at (0, 0), not at the (-1, -1) of a fresh window.
    // Compare the next case, where a file is chosen and fails.
    void cancelledImageLoadStillClearsTheSelectionWhenNotKept()
    {
        settings().SetKeepROIMeasurement(false);
        window->slotHistogram(QRect(QPoint(10, 10), QPoint(50, 50)));
        ModalDriver driver;
        driver.cancel();
        window->Load(2);
        QVERIFY(driver.done());
        QVERIFY(driver.seen.value(0).startsWith(QStringLiteral("file:open file dialog Choose a file to open")));
        QVERIFY(shared().Rect().isNull());
        QCOMPARE(shared().LineStart(), QPoint(0, 0));
    }

    void failedImageLoadKeepsTheSelection()
    {
        settings().SetKeepROIMeasurement(false);
        window->slotHistogram(QRect(QPoint(10, 10), QPoint(50, 50)));
        const QString path = work.filePath("broken.pdt");
        QVERIFY(writeFile(path, "not a measurement file"));
        ModalDriver driver;
        // Two dialogs follow each other, the file dialog and the box about the failure, so the box
        // is the second entry in "seen".
        driver.choose(path).answer("Ok");
        window->Load(2);
        QVERIFY(driver.done());
        QVERIFY(driver.seen.value(1).startsWith(QStringLiteral("box:Loading File Failed|")));
        QCOMPARE(shared().Rect(), QRect(QPoint(10, 10), QPoint(50, 50)));
    }

    // The operator opens "&File" from the menu bar and "&Recent Files" in it with the keyboard.
    void recentFilesOpenAfterAStartWithNoEntry()
    {
        QVERIFY(settings().GetRecentFiles().isEmpty());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(!recentFilesShown()); // an empty list has nothing to show
        // Saving adds the file to the list, and the menu has to follow without being built again
        // by the test.
        QVERIFY(window->SaveFile(work.filePath("first"), 3));
        QVERIFY(recentFilesShown());
        QCOMPARE(window->RecentFilesMenu()->actions().size(), 1);
        QCOMPARE(window->RecentFilesMenu()->actions().value(0)->text(), work.filePath("first.roi"));
    }

    // An "&" of a path shows as written, and choosing the entry opens that path.
    void recentFileWithAnAmpersandShowsAndLoadsAsWritten()
    {
        const QString path = fixture("R&D.kvx", stream(true, true));
        // The older entry comes first in the menu, so the file in question is at index 1. It is
        // placed second so that the handler has to open the entry chosen and not simply the first.
        settings().AddRecentFile(work.filePath("other.roi"));
        settings().AddRecentFile(path);
        window->InitRecentFilesMenu();
        QAction *entry = window->RecentFilesMenu()->actions().value(1);
        QVERIFY(entry);
        // Qt takes a single "&" in a menu text as the mark of the shortcut letter and hides it;
        // doubled, it is shown. The path is therefore kept in the entry's data, since the text is
        // no longer a valid path.
        QCOMPARE(entry->text(), QString(path).replace("&", "&&"));
        QCOMPARE(entry->data().toString(), path);
        entry->trigger();
        QCOMPARE(window->_name->text(), QStringLiteral("R&D"));
        QVERIFY(!window->ResultWorker()->GetImage(ImageIntensity).isNull());
    }

    // A recent file that was moved or deleted since is told as missing; a file that is there but cannot be read is
    // still told as perhaps corrupted.
    void recentFileThatIsGoneSaysSo_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("told");
        QTest::newRow("gone") << false << "Loading file failed.\nThe file %1 does not exist.";
        QTest::newRow("corrupted") << true << "Loading file failed.\nThe file may be corrupted.\n\n";
    }
    void recentFileThatIsGoneSaysSo()
    {
        QFETCH(bool, exists);
        QFETCH(QString, told);
        const QString path = work.filePath(QStringLiteral("moved.kvx"));
        QFile::remove(path);
        if (exists)
            QVERIFY(writeFile(path, "not a measurement"));
        settings().AddRecentFile(path);
        window->InitRecentFilesMenu();
        const Snapshot before = snapshot(window);
        ModalDriver driver;
        driver.answer("Ok");
        window->RecentFilesMenu()->actions().value(0)->trigger();
        QVERIFY(driver.done());
        const QString box = driver.seen.value(0);
        // The path is filled in only where the text has a place for it; QString::arg() warns when
        // there is none.
        const QString text = exists ? told : told.arg(QDir::toNativeSeparators(path));
        QVERIFY2(box.startsWith(QStringLiteral("box:Loading File Failed|") + text), qPrintable(box));
        QCOMPARE(box.contains(QStringLiteral("corrupted")), exists);
        QVERIFY(snapshot(window) == before);
    }

    // A file chosen in "Load All" (its path typed into the dialog) or in "Recent Files" that cannot be opened is
    // told as such at once, and not as perhaps corrupted: a pipe is not waited on, the zero device is not read, a
    // folder is named a folder. Nor is a measurement whose name ends in no measurement suffix read as a damaged
    // one. Nothing of the window changes.
    void fileThatCannotBeOpenedIsToldAsSuch_data()
    {
        QTest::addColumn<bool>("recent");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told");
        const QString notOpened = QStringLiteral("Loading file failed.\nThe file %1 cannot be opened.\n\n");
        const QString pipe = notOpened + "This is a pipe, not a regular file.";
        const QString device = notOpened + "This is a device, not a regular file.";
        const QString noKind = QStringLiteral("Loading file failed.\nThe kind of the file %1 is not known.\n\nThe "
                                              "name ends in none of the suffixes .kvx, .pdt and .roi, which tell "
                                              "what a measurement file holds.");
        for (const bool recent : {false, true}) {
            const char *how = recent ? "Recent Files" : "Load All";
            QTest::addRow("%s, pipe without a writer", how) << recent << "pipe without a writer"
                                                            << "pipe.kvx" << pipe;
            QTest::addRow("%s, pipe with a writer that never writes", how)
                << recent << "pipe with a writer that never writes"
                << "silent.kvx" << pipe;
            QTest::addRow("%s, /dev/zero", how) << recent << "link to /dev/zero"
                                                << "zero.kvx" << device;
            QTest::addRow("%s, a measurement without a suffix", how) << recent << "measurement"
                                                                     << "measurement" << noKind;
        }
        // The file dialog opens a folder whose path is typed rather than choose it.
        QTest::newRow("Recent Files, folder") << true << "folder"
                                              << "folder.kvx" << notOpened + "This is a folder, not a file.";
    }
    void fileThatCannotBeOpenedIsToldAsSuch()
    {
        QFETCH(bool, recent);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, told);
        const QString path = work.filePath(name);
        if (recent) {
            settings().AddRecentFile(path);
            window->InitRecentFilesMenu();
        }
        const Snapshot before = snapshot(window);
        // Lives until the end of the function, so the other end of a pipe exists during the whole
        // load. It stays empty for the ordinary measurement, which is why later uses ask for it
        // first.
        std::optional<fixtures::SpecialFile> special;
        if (kind == QLatin1String("measurement")) {
            QVERIFY(writeFile(path, fixtures::qCompressLayout(stream(true, true))));
        } else {
            special.emplace(path, kind);
            // Not every system can make such a file. The row is then skipped with the reason and
            // does not count as failed.
            if (!special->Made())
                QSKIP(special->Why());
        }
        ModalDriver driver;
        if (!recent)
            driver.choose(path);
        driver.answer("Ok");
        if (recent)
            window->RecentFilesMenu()->actions().value(0)->trigger();
        else
            window->Load(ResultFileAll);
        // Opening a pipe for reading waits until someone writes. The check separates a load that
        // recognised the pipe from one that gave up after waiting.
        QVERIFY2(!special || !special->Waited(), "the load waited for something to write into the pipe");
        QVERIFY(driver.done());
        // From the recent files the box is the first dialog, through "Load All" the file dialog
        // comes before it.
        QCOMPARE(driver.seen.value(recent ? 0 : 1),
                 QStringLiteral("box:Loading File Failed|") + told.arg(QDir::toNativeSeparators(path)));
        QVERIFY(snapshot(window) == before);
        // The folder is shared by the rows, and the next one may need another kind of file under
        // the same name.
        QFile::remove(path);
    }

    // Where the window is smaller than its form (a laptop's 1366 x 768 screen), the form scrolls and every control
    // can be brought into view; at the form's own size nothing scrolls.
    void everyControlIsReachableInASmallWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1280 x 740") << QSize(1280, 740) << true;
        QTest::newRow("640 x 480") << QSize(640, 480) << true;
        QTest::newRow("the form's own size") << QSize(1280, 992) << false;
    }
    void everyControlIsReachableInASmallWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, scrolls);
        window->_tab->setCurrentWidget(window->_tab_result);
        window->resize(size);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The window system may change the size asked for or apply it later, so the size is
        // awaited before anything is judged by it.
        QTRY_COMPARE(window->size(), size);
        auto *scroll = qobject_cast<QScrollArea *>(window->centralWidget());
        QVERIFY(scroll);
        QTRY_COMPARE(scroll->verticalScrollBar()->isVisible(), scrolls);
        if (!scrolls)
            QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        // Controls from different parts of the form, with the two large graphs and the magnified
        // view, which can be bigger than a small window.
        const QList<QWidget *> controls{window->pushButton39,         window->noteEditor,
                                        window->_histogram_direction, window->_histogram_magnitude,
                                        window->result_magnified,     window->lineAvgSpinner,
                                        window->_tab->tabBar()};
        for (QWidget *control : controls) {
            // Its far corner, then its near one: a control larger than the view shows from its top left.
            // (ensureWidgetVisible() would bring only a line edit's cursor into view.)
            const QRect inForm(control->mapTo(scroll->widget(), QPoint(0, 0)), control->size());
            scroll->ensureVisible(inForm.right(), inForm.bottom(), 1, 1);
            scroll->ensureVisible(inForm.left(), inForm.top(), 0, 0);
            QCoreApplication::processEvents();
            const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
            // A control larger than the window shows as much of it as fits, from its top left.
            const QRect fits = shown.intersected(scroll->viewport()->rect());
            // The top left corner has to be in view for every control. The rest may be cut off
            // only where the control is wider or higher than the view itself, so a control that
            // would fit but stays partly hidden fails.
            QVERIFY2(fits.topLeft() == shown.topLeft() &&
                         (fits == shown || control->width() > scroll->viewport()->width() ||
                          control->height() > scroll->viewport()->height()),
                     qPrintable(QStringLiteral("%1 at %2, %3 of a %4 x %5 view")
                                    .arg(control->objectName())
                                    .arg(shown.x())
                                    .arg(shown.y())
                                    .arg(scroll->viewport()->width())
                                    .arg(scroll->viewport()->height())));
        }
    }

    // The target folder does not exist, so the file cannot be made. The name and the recent files
    // are set after a successful write; otherwise the window would name a file that is not there.
    void failedSaveReportsAndRecordsNothing()
    {
        const QStringList recent = settings().GetRecentFiles();
        const QString name = window->_name->text();
        ModalDriver driver;
        driver.answer("Ok");
        QVERIFY(!window->SaveFile(work.filePath("no/such/folder/x"), 1));
        QVERIFY(driver.seen.value(0).startsWith(QStringLiteral("box:Saving File Failed|Saving file failed.")));
        QCOMPARE(settings().GetRecentFiles(), recent);
        QCOMPARE(window->_name->text(), name);
    }

    // One row for each of the eight display modes, with the text behind the number and the
    // decimals. The texts are compared as the window writes them, so the leading space belongs to
    // them, and the rotation has a space alone.
    void pointerReadOutInEveryUnit_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("unitText");
        QTest::addColumn<int>("decimals");
        QTest::newRow("MPa") << 0 << " MPa" << 2;
        QTest::newRow("nm") << 1 << " nm" << 0;
        QTest::newRow("wavelengths") << 2 << " wavelenght" << 3;
        QTest::newRow("rotation") << 3 << " " << 0;
        QTest::newRow("phase degrees") << 4 << QString(" %1 - degree").arg(QChar(0x00B0)) << 0;
        QTest::newRow("radians") << 5 << " radian" << 2;
        QTest::newRow("natural") << 6 << " natural unit" << 0;
        QTest::newRow("PSI") << 7 << " PSI" << 0;
    }
    void pointerReadOutInEveryUnit()
    {
        QFETCH(int, mode);
        QFETCH(QString, unitText);
        QFETCH(int, decimals);
        window->Load(fixture("readout.kvx", stream(true, true)), 1);
        window->_display_mode->setCurrentIndex(mode);
        window->slotDisplayMode(mode);
        // Pixel (3, 0) of the 8-pixel-wide images is a plain value in every image; 120 display units per pixel.
        window->slotSetPointer(3 * 120 + 60, 0);
        const double m = window->ResultWorker()->GetValue(ImageMagnitude, 420, 0);
        // Makes certain that the pixel has an ordinary value, as the title is compared with this
        // number written out.
        QVERIFY(m < 100000);
        QCOMPARE(window->magnitudeBox->ShownTitle(), "Magnitude - " + QString::number(m, 'f', decimals) + unitText);
        const double v = window->ResultWorker()->GetValue(ImageIntensity, 420, 0);
        // The intensity has no unit, but it is written with the decimals of the chosen display
        // mode.
        QCOMPARE(window->intensityBox->ShownTitle(), "Intensity - " + QString::number(v, 'f', decimals) + " ");
        QVERIFY(window->directionBox->ShownTitle().startsWith(QStringLiteral("Direction - ")));
    }

    // The read-out and the crosses repaint only their own places; what the window then shows is what a whole
    // repaint draws.
    void pointerMoveLeavesTheWindowAsAWholeRepaintDrawsIt()
    {
        window->Load(fixture("readout.kvx", stream(true, true)), 1);
        window->_tab->setCurrentWidget(window->_tab_result);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        // Three places far apart, so that each move has to clear the former cross as well as draw
        // the new one.
        for (const QPoint p : {QPoint(420, 0), QPoint(60, 0), QPoint(900, 0)}) {
            emit window->_result_direction->signalPointer(p.x(), p.y());
            // A repaint can cause further updates, which are queued for the next pass of the event
            // loop. Several passes let these finish before the screen is read.
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
        }
        QVERIFY(window->magnitudeBox->ShownTitle().startsWith(QStringLiteral("Magnitude - ")));
        // Reads back what is on the screen, the sum of all partial repaints, and compares it with
        // a full drawing of the same state. Both are converted to one format, since images of
        // different formats are not compared by colour alone.
        const QImage onScreen =
            window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen, window->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    void measurementResultsReachTheResultPage()
    {
        // The worker's signals are sent by name, so no measurement has to run; what is tested is
        // their connection to the result page. A renamed signal is noticed at run time, when
        // invokeMethod() returns false.
        QObject *engine = window->MeasurementWorker();
        const QDateTime when(QDate(2008, 3, 5), QTime(14, 7, 9));
        QVERIFY(QMetaObject::invokeMethod(engine, "signalSetMeasureDateTime", Q_ARG(QDateTime, when)));
        QCOMPARE(window->_measure_datetime_label->text(), QStringLiteral("2008-03-05 14:07:09"));
        QImage intensity(W, H, QImage::Format_Indexed8);
        // Without a colour table of 256 entries the code 77 would be outside the picture's valid
        // indices.
        intensity.setColorCount(256);
        intensity.fill(77);
        QVERIFY(QMetaObject::invokeMethod(engine, "signalSetResultImage", Q_ARG(QImage, intensity), Q_ARG(int, 6)));
        QCOMPARE(window->ResultWorker()->GetImage(ImageIntensity).pixelIndex(2, 2), 77);
        // The image reaches the model first and the view with this separate signal, so a worker
        // has to send the display signal after its images.
        QVERIFY(QMetaObject::invokeMethod(engine, "signalDisplayResultImage", Q_ARG(int, -1)));
        QCOMPARE(window->_result_intensity->SourceImage().pixelIndex(2, 2), 77);
        // A date that is not valid is shown as zeros and not as an empty text.
        window->slotSetMeasureDateTime(QDateTime());
        QCOMPARE(window->_measure_datetime_label->text(), QStringLiteral("0000-00-00 00:00:00"));
    }

    void saveLogWritesTheDebugLines()
    {
        {
            // The block ends the lock before the log is saved, because saving has to read the same
            // lines.
            QMutexLocker lock(&debugLinesMutex);
            debugLines = QStringList{"2026-01-01 00:00:00.000 Debug: one", "2026-01-01 00:00:00.001 Debug: two"};
        }
        QVERIFY(writeFile(work.filePath("old.log"), "previous content that is longer than the log"));
        ModalDriver driver;
        // The chosen file exists, so the question whether to replace it follows the dialog and
        // needs an answer of its own.
        driver.choose(work.filePath("old.log")).answer("Yes");
        QAction *saveLog = nullptr;
        for (QAction *action : window->FileMenu()->actions()) {
            if (action->text() == "&Save Log")
                saveLog = action;
        }
        saveLog->trigger();
        QVERIFY(driver.done());
        QCOMPARE(readFile(work.filePath("old.log")),
                 QByteArray("2026-01-01 00:00:00.000 Debug: one\n2026-01-01 00:00:00.001 Debug: two\n"));
    }

    void saveLogReportsAFileThatCannotBeWritten()
    {
        // The path is passed directly, so no file dialog comes first and the box about the failure
        // is the first entry in "seen".
        const QString path = work.filePath("no/such/folder/x.log");
        ModalDriver driver;
        driver.answer("Ok");
        QVERIFY(!window->SaveLog(path));
        QVERIFY(driver.done());
        QVERIFY(driver.seen.value(0).startsWith(QStringLiteral("box:Saving File Failed|Saving file failed.")));
        QVERIFY(!QFile::exists(path));
    }

    void aboutShowsTheVersion()
    {
        ModalDriver driver;
        driver.answer("OK");
        QAction *about = nullptr;
        for (QAction *action : window->HelpMenu()->actions()) {
            if (action->text() == "&About")
                about = action;
        }
        about->trigger();
        QVERIFY(driver.done());
        // The space at the end belongs to the comparison: it keeps a build such as 130 from
        // passing as 13.
        QVERIFY(driver.seen.value(0).contains(QStringLiteral("Version: 1.5 Build: 13 ")));
    }

    void crashLogOffer_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<bool>("kept");
        // The log is gone afterwards whichever way the operator answers, so the question for one
        // crash is asked once. An empty second answer stands for cancelling the file dialog.
        QTest::newRow("cancel") << QStringList{"Cancel"} << false << false;
        QTest::newRow("ok, dialog cancelled") << QStringList{"Ok", ""} << false << false;
        QTest::newRow("ok with a name") << QStringList{"Ok", "saved-crash.log"} << true << false;
    }
    void crashLogOffer()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, copied);
        QFETCH(bool, kept);
        // Holds a zero byte and one that is not valid UTF-8, so a copy made through a text would
        // differ. The length is given because the zero byte would otherwise end the literal.
        const QByteArray content("crash\x00\xFF log\n", 12);
        QVERIFY(writeFile(vindalo::CrashLogPath(), content));
        QFile::remove(work.filePath("saved-crash.log"));
        ModalDriver driver;
        driver.answer(answers[0]);
        if (answers.size() > 1) {
            if (answers[1].isEmpty())
                driver.cancel();
            else
                driver.choose(work.filePath(answers[1]));
        }
        // The question comes up while the window is being made, so log and answers have to be
        // ready before this line.
        makeWindow();
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.value(0).section('|', 0, 0), QStringLiteral("box:Vindalo Crash Detected"));
        QCOMPARE(QFile::exists(vindalo::CrashLogPath()), kept);
        QCOMPARE(readFile(work.filePath("saved-crash.log")), copied ? content : fixtures::noFile);
    }

    void noCrashLogNoQuestion()
    {
        QFile::remove(vindalo::CrashLogPath());
        ModalDriver driver;
        driver.answer("Ok");
        makeWindow();
        QVERIFY(driver.seen.isEmpty());
    }

    void closingDeletesTheResultModelOnce()
    {
        // Turns null when the model is deleted, while the spy counts the deletions. Two owners
        // that both deleted the model would give more than one signal or a crash.
        QPointer<Result> result = window->ResultWorker();
        QSignalSpy destroyed(window->ResultWorker(), &QObject::destroyed);
        // An enlarged graph is a window of its own and would keep the program running; it has to
        // go with the main window.
        emit window->_histogram_magnitude->signalDoubleClick(window->_histogram_magnitude, nullptr);
        QCOMPARE(graphWindowCount(), 1);
        ModalDriver driver;
        driver.answer("Yes");
        QPointer<vindalo> closing = window;
        // Calls QWidget's close() by name, the one that returns whether the close was accepted.
        // The question it raises is answered with "Yes" above.
        QVERIFY(window->QWidget::close());
        // The window deletes itself from here on, so the pointer is given up before the wait;
        // cleanup() would otherwise delete it a second time.
        window = nullptr;
        QTRY_VERIFY(closing.isNull());
        QCOMPARE(destroyed.count(), 1);
        QVERIFY(result.isNull());
        QTRY_COMPARE(graphWindowCount(), 0);
    }
};

// Supplies main() with an application object for widgets. The moc file has to be included at the
// end, since the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(VindaloTest)
#include "tst_vindalo.moc"
