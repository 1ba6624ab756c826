// The palette viewers of the main window: the windows of the "&Settings" menu and the legends exported beside the
// result views and by "Export Images".

#include "mainwindow/model/exportnames.h"
#include "mainwindow/vindalo.h"
#include "palettes_ui/showcombinedpalettes.h"
#include "palettes_ui/showdirpalettes.h"
#include "palettes_ui/showmagpalettes.h"
#include "palettes_ui/userpalette.h"
#include "results/magnitudeunits.h"
#include "results/paletteslegend.h"
#include "results/result.h"
#include "results/userpalettefile.h"
#include "results/views/floatspinbox.h"
#include "results/views/resultdisplay.h"
#include "tests/support/modaldriver.h"
#include "tests/support/paletteeditor.h"
#include "tests/support/specialfiles.h"
#include "tests/support/windowworkspace.h"

#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <optional>

namespace
{

// Compares the text exactly, mnemonic ampersand included, so callers pass "Show &Dir Palettes" and
// not "Show Dir Palettes". Looks only at the menu's own actions, not inside submenus, and gives
// null when none matches.
QAction *menuItem(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The modal viewer the last menu choice opened.
template <class Viewer> Viewer *openViewer(vindalo *window, const QString &item)
{
    QAction *action = menuItem(window->SettingsMenu(), item);
    if (!action)
        return nullptr;
    // The trigger has to return while the viewer is still open, since the viewer is looked up
    // afterwards. A dialog that blocks until it is closed can't be fetched this way; a ModalDriver
    // set up beforehand handles those. A modal widget of another class makes the cast give null,
    // which the callers check.
    action->trigger();
    return qobject_cast<Viewer *>(QApplication::activeModalWidget());
}

// The unit of the user palette the result classified with last.
int userPaletteUnit(const Result *result)
{
    UserPaletteData data;
    // Read from the palette bytes the result holds, not from a combo box, so a test can compare
    // what a viewer shows with an independent source.
    UserPaletteData::FromByteArray(result->GetUserPaletteData(), &data);
    return data.unit;
}

// The format Qt's reader recognises for the file, or empty when it can't read an image there.
// Comparing it with "jpeg" therefore also fails on a missing or damaged file.
QByteArray formatOf(const QString &path)
{
    return QImageReader(path).format();
}

} // namespace

// Tests the viewers and legends through a real main window. Every data row gets its own window
// with a disc loaded by init(), and cleanup() takes it down even after a failed check, so no test
// relies on settings made in another window. Viewers are opened through the menu or a legend
// button, then compared with the window, its result or the legend images of its page.
class TestVindaloViewers : public QObject
{
    Q_OBJECT

    fixtures::WindowWorkspace work;
    // Owned by the fixture and deleted in cleanup(). A test may replace it, but must leave either
    // a live window or null here.
    vindalo *window = nullptr;

private slots:
    void initTestCase() { QVERIFY(work.isValid()); }

    void init()
    {
        work.reset();
        window = fixtures::openWindow();
        // Tests that load again do so under this same name, disc.kvx.
        window->Load(work.writeDisc(QStringLiteral("disc.kvx"), 96, 76), 1);
    }

    void cleanup()
    {
        // A failed check returns from the test at once and can leave a viewer open. Each is
        // deleted directly, as a deferred deletion would need an event loop, and before the window
        // that is its parent. Deleting one makes the next modal widget active, until none is left.
        while (QWidget *modal = QApplication::activeModalWidget())
            delete modal;
        delete window;
        // Keeps the pointer valid for the next round; a test that stopped after deleting the
        // window itself arrives here with null, which delete accepts.
        window = nullptr;
        // Pictures or pipes put there by a button picture row must not be found by the next window
        // at its start.
        QDir(work.filePath(QStringLiteral("images"))).removeRecursively();
    }

    // The empty kind is the control row with ordinary pictures, in which the icons must show. In
    // the other rows, the oversized picture and each special file kind, they must be missing.
    void buttonPictureThatIsNoFileIsLeftOut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("picture") << QString();
        QTest::newRow("picture far too large") << QStringLiteral("large");
        for (const QString &kind : fixtures::specialFileKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }

    // A pipe or a device in the place of a button's picture neither holds the start nor the opening of a viewer:
    // the window comes up, the button stays without a picture and the others keep theirs.
    void buttonPictureThatIsNoFileIsLeftOut()
    {
        QFETCH(QString, kind);
        // The window from init() has already read its pictures, so a new one is needed once the
        // files are in place.
        delete window;
        window = nullptr;
        QVERIFY(QDir().mkpath(work.filePath(QStringLiteral("images"))));
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        // This one is a good picture in every row. It supplies the bytes for the two pictures
        // under test and is itself never replaced.
        QVERIFY(picture.save(work.filePath(QStringLiteral("images/folder_picture.png"))));
        // Filled only in the special file rows, and declared out here so that the files outlast
        // the opening of the window and the viewer. Whether they are set later tells if the
        // waiting has to be checked.
        std::optional<fixtures::SpecialFile> folder, bullet;
        if (kind.isEmpty() || kind == QLatin1String("large")) {
            // A picture followed by megabytes of nothing still shows as the picture, were it read.
            QByteArray bytes = fixtures::readFile(work.filePath(QStringLiteral("images/folder_picture.png")));
            // A PNG decoder stops at the image's end chunk, so the 4194304 zero bytes after it do
            // no harm to the picture. Only the size can be the reason for leaving it out.
            if (!kind.isEmpty())
                bytes += QByteArray(4 * 1024 * 1024, '\0');
            for (const char *name : {"images/folder.png", "images/bullet_go.png"})
                QVERIFY(fixtures::writeFile(work.filePath(QString::fromLatin1(name)), bytes));
        } else {
            // Read with the others at the start (folder.png), and again for each viewer (bullet_go.png).
            folder.emplace(work.filePath(QStringLiteral("images/folder.png")), kind, std::chrono::seconds(5));
            bullet.emplace(work.filePath(QStringLiteral("images/bullet_go.png")), kind, std::chrono::seconds(5));
            // Where the system can't make such a file there is nothing to test, so the row is
            // skipped and not failed.
            if (!folder->Made() || !bullet->Made())
                QSKIP(folder->Why());
        }

        window = fixtures::openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // QPointer turns null when the viewer is deleted, so the checks never follow a dangling
        // pointer.
        QPointer<ShowDirPalettes> dir = openViewer<ShowDirPalettes>(window, QStringLiteral("Show &Dir Palettes"));
        QVERIFY(dir);
        if (folder) {
            QVERIFY(!folder->Waited());
            QVERIFY(!bullet->Waited());
        }
        // For the row "picture" the kind is empty, so isNull() must be false; for every other row
        // it must be true.
        QCOMPARE(window->_load_all->icon().isNull(), !kind.isEmpty());
        QCOMPARE(window->_export_all->icon().isNull(), !kind.isEmpty());
        QCOMPARE(dir->pushButton39->icon().isNull(), !kind.isEmpty());
        QVERIFY(!window->_load_data->icon().isNull());
    }

    void menuItemsOpenModalViewersOfTheChosenPalettes()
    {
        window->slotResult1Changed(7); // "dir gray"
        window->_display_mode->setCurrentIndex(7);
        QCOMPARE(window->_display_mode->currentText(), QStringLiteral("Stress (PSI)"));

        QPointer<ShowDirPalettes> dir = openViewer<ShowDirPalettes>(window, QStringLiteral("Show &Dir Palettes"));
        QVERIFY(dir);
        QCOMPARE(dir->windowTitle(), QStringLiteral("Direction Palettes"));
        QCOMPARE(dir->parentWidget(), window);
        QCOMPARE(dir->windowModality(), Qt::ApplicationModal);
        QCOMPARE(dir->_result1->currentIndex(), 7);
        const QImage disk = dir->GetPaletteImage();
        // A point straight above the centre, halfway to the top edge: in a 200 by 200 image it is
        // (100, 50). Equal red, green and blue there show that the disk is drawn with the gray
        // palette chosen above.
        const QRgb middleRing = disk.pixel(disk.width() / 2, disk.height() / 4);
        QCOMPARE(qRed(middleRing), qGreen(middleRing));
        QCOMPARE(qGreen(middleRing), qBlue(middleRing));
        dir->close();
        // Closing also deletes the viewer, but only once events are processed, hence the retrying
        // check. The next viewer is opened after this one is gone, so the lookup of the active
        // modal widget can't find the old one.
        QTRY_VERIFY(!dir);

        QPointer<ShowMagPalettes> mag = openViewer<ShowMagPalettes>(window, QStringLiteral("Show &Mag Palettes"));
        QVERIFY(mag);
        QCOMPARE(mag->windowTitle(), QStringLiteral("Magnitude Palettes"));
        QCOMPARE(mag->_display_mode->currentIndex(), 7);
        QCOMPARE(mag->wavelength(), window->ResultWorker()->GetWavelength());
        QCOMPARE(mag->thickness(), window->ResultWorker()->GetThickness());
        mag->close();
        QTRY_VERIFY(!mag);

        QPointer<ShowCombinedPalettes> combined =
            openViewer<ShowCombinedPalettes>(window, QStringLiteral("Show User &Palettes"));
        QVERIFY(combined);
        QCOMPARE(combined->windowTitle(), QStringLiteral("Combined Palettes"));
        QCOMPARE(combined->_palette_name->text(), window->_result4->currentText());
        combined->close();
        QTRY_VERIFY(!combined);
    }

    void viewersNameTheWindowsUnit_data()
    {
        QTest::addColumn<int>("unit");
        // The same number indexes the unit names here and the display mode combo box in the test,
        // so both must keep the same order.
        for (int unit = 0; unit < MagnitudeUnitCount; ++unit)
            QTest::newRow(magnitudeunits::names[unit]) << unit;
    }

    // Whatever unit the window shows, the magnitude and combined viewers name it as the unit of the magnitudes
    // shown; the combined viewer's maximum, a magnitude of the user palette, is followed by the palette's unit.
    void viewersNameTheWindowsUnit()
    {
        QFETCH(int, unit);
        window->_display_mode->setCurrentIndex(unit);
        const QString shown = window->_display_mode->currentText();

        QPointer<ShowMagPalettes> mag = openViewer<ShowMagPalettes>(window, QStringLiteral("Show &Mag Palettes"));
        QVERIFY(mag);
        QCOMPARE(mag->_display_mode->currentText(), shown);
        mag->close();
        QTRY_VERIFY(!mag);

        QPointer<ShowCombinedPalettes> combined =
            openViewer<ShowCombinedPalettes>(window, QStringLiteral("Show User &Palettes"));
        QVERIFY(combined);
        QCOMPARE(combined->_display_mode->currentText(), shown);
        // This second combo box follows the unit stored in the user palette, which needn't be the
        // one chosen in the window.
        QCOMPARE(combined->_palette_display_mode->currentIndex(), userPaletteUnit(window->ResultWorker()));
        // Checked first because every string ends with an empty one; with an empty suffix and an
        // empty unit the next check would pass without proving anything.
        QVERIFY(!combined->_max_magnitude->suffix().isEmpty());
        QVERIFY(combined->_max_magnitude->suffix().endsWith(
            paletteslegend::markUnit(combined->_palette_display_mode->currentIndex())));
        combined->close();
        QTRY_VERIFY(!combined);
    }

    void magnitudeViewerSaysNoValueWhereTheTitleDoes_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("tenths");
        QTest::newRow("MPa at thickness 0") << int(UnitStressMPa) << 0;
        QTest::newRow("PSI at thickness 0") << int(UnitStressPSI) << 0;
        QTest::newRow("natural units at thickness 0") << int(UnitNatural) << 0;
        QTest::newRow("nm at thickness 0") << int(UnitNanometre) << 0;
    }

    // Where the window's magnitude has no value, its viewer's scale says so as the title does: no infinity and
    // no not-a-number on screen or in the viewer's export.
    void magnitudeViewerSaysNoValueWhereTheTitleDoes()
    {
        QFETCH(int, unit);
        QFETCH(int, tenths);
        window->_display_mode->setCurrentIndex(unit);
        // The spin box counts in tenths: a value of 5 stands for a thickness of 0.5, and the 0
        // used by these rows for 0.
        window->thickness_spinbox->setValue(tenths);
        QCOMPARE(window->ResultWorker()->GetThickness(), tenths * 0.1);
        // Makes sure the window's own conversion has no value for this unit, the condition on
        // which the viewer checks below rest.
        QVERIFY(!window->ResultWorker()->ConvertMagnitude(90, unit, -1, -1).measured);

        QPointer<ShowMagPalettes> mag = openViewer<ShowMagPalettes>(window, QStringLiteral("Show &Mag Palettes"));
        QVERIFY(mag);
        // Built from the viewer's own settings, so the marks are those for what it shows. All five
        // must read "no value", not just the one at the end of the scale.
        paletteslegend::MagnitudeScale scale;
        scale.unit = mag->_display_mode->currentIndex();
        scale.wavelength = mag->wavelength();
        scale.thickness = mag->thickness();
        scale.brewsterConstant = mag->brewsterConstant();
        QCOMPARE(paletteslegend::magnitudeMarks(scale), QStringList(5, QStringLiteral("no value")));
        // The exported image equals the picture on screen, so what holds for the one holds for the
        // other.
        QCOMPARE(mag->LegendImage(), mag->_palette->pixmap().toImage());
        mag->close();
        QTRY_VERIFY(!mag);
    }

    // Switching the window to PSI must leave the legend pixel for pixel the same, while doubling
    // the wavelength must change it.
    void magnitudeLegendIsInPhaseDegreesAndFollowsTheWavelength()
    {
        const QImage degrees = window->Page().LegendImage(ExportMagnitude);
        QVERIFY(!degrees.isNull());
        window->_display_mode->setCurrentIndex(7);
        QCOMPARE(window->Page().LegendImage(ExportMagnitude), degrees);
        window->ResultWorker()->SetWavelength(window->ResultWorker()->GetWavelength() * 2);
        QVERIFY(window->Page().LegendImage(ExportMagnitude) != degrees);
    }

    void directionLegendIsNotTurnedWithThePolariser()
    {
        const QImage before = window->Page().LegendImage(ExportDirection);
        // Two null images compare equal, so without this the comparison below would pass even if
        // no legend were drawn.
        QVERIFY(!before.isNull());
        window->slotPolDirChanged(40.0);
        QCOMPARE(window->Page().LegendImage(ExportDirection), before);
    }

    void combinedLegendFollowsTheChosenUserPalette()
    {
        QByteArray blue =
            "vindalo\t1\t5\t13\t0\t\ndirstart\tdirend\tmagstart\tmagend\tintstart\tintend\tred\tgreen\tblue\t\n";
        // One blue band: directions 0 to 180, magnitudes 0 to 1000, intensities 0 to 255, colour
        // 0, 0, 255. The loop adds 255 rows of zeros, which makes 256 rows in all.
        blue += "0\t180\t0\t1000\t0\t255\t0\t0\t255\t\n";
        for (int i = 1; i < 256; ++i)
            blue += "0\t0\t0\t0\t0\t0\t0\t0\t0\t\n";
        fixtures::WindowWorkspace::write(QStringLiteral("palettes/blue.pal"), blue);
        // Called after the file is written and before the palette is chosen by its name, "blue"
        // for blue.pal.
        window->InitUserComboBox();
        const QImage before = window->Page().LegendImage(ExportCombined);
        window->slotResult4Changed(QStringLiteral("blue"));
        QVERIFY(window->Page().LegendImage(ExportCombined) != before);
    }

    // The legend beside the user view is drawn again when the user palette or its range table changes, or when its
    // label lost the picture; a load that keeps them keeps the picture as it is.
    void combinedLegendBesideTheViewIsDrawnWhenItChanges()
    {
        QLabel *legend = window->_combined_palette;
        const QPixmap first = legend->pixmap();
        QVERIFY(!first.isNull());
        window->Load(work.filePath(QStringLiteral("disc.kvx")), 1);
        // A pixmap that was drawn again gets a new cache key even if its pixels are the same.
        // Comparing images would miss a needless redraw.
        QCOMPARE(legend->pixmap().cacheKey(), first.cacheKey());

        QByteArray red =
            "vindalo\t1\t5\t13\t0\t\ndirstart\tdirend\tmagstart\tmagend\tintstart\tintend\tred\tgreen\tblue\t\n";
        red += "0\t180\t0\t1000\t0\t255\t255\t0\t0\t\n";
        for (int i = 1; i < 256; ++i)
            red += "0\t0\t0\t0\t0\t0\t0\t0\t0\t\n";
        fixtures::WindowWorkspace::write(QStringLiteral("palettes/red.pal"), red);
        window->InitUserComboBox();
        window->slotResult4Changed(QStringLiteral("red"));
        const QImage shown = legend->pixmap().toImage();
        QVERIFY(shown != first.toImage());
        // One band over every direction and magnitude: the disk is red wherever it is drawn.
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));

        // Palette and ranges stay as they were, so only the empty label can tell the next load
        // that the legend must be drawn.
        legend->clear();
        window->Load(work.filePath(QStringLiteral("disc.kvx")), 1);
        QVERIFY(!legend->pixmap().isNull());
    }

    // A palette in use that the editor saves anew is shown as saved when the editor closes: the combined view, the
    // magnified view, the legend and the classes all take the new file, and a later refresh keeps them together.
    void paletteInUseSavedInTheEditorIsShownAsSaved()
    {
        fixtures::WindowWorkspace::write(QStringLiteral("palettes/edited.pal"), fixtures::userPaletteFile());
        window->InitUserComboBox();
        window->slotResult4Changed(QStringLiteral("edited"));
        ResultDisplay *user = window->_result_user;
        ResultDisplay *magnified = window->result_magnified;
        const QPoint pixel(user->SourceImage().width() / 2, user->SourceImage().height() / 2);
        // Looks up the pixel's index in the image's colour table, so it needs an indexed image.
        // Both a wrong class and a stale colour table show up as a wrong colour.
        auto shown = [pixel](ResultDisplay *view) {
            return view->SourceImage().color(view->SourceImage().pixelIndex(pixel));
        };
        // The centre must not be blue yet, or the comparisons after the save would prove nothing.
        QVERIFY(shown(user) != qRgb(0, 0, 255));

        // One row over every direction, magnitude and intensity, blue, saved over the palette in use.
        ModalDriver fileDialog;
        // Both drivers are set up before the menu item is triggered, since the editor and its file
        // dialog have to be answered while that call runs. The name is given without .pal, and
        // "Yes" accepts replacing the existing file.
        fileDialog.choose(work.filePath(QStringLiteral("palettes/edited"))).answer(QStringLiteral("Yes"));
        ModalDriver driver;
        driver.act([](QWidget *w) {
            // For any widget but the palette editor the cast gives null and the step reports
            // false, leaving that widget alone.
            auto *editor = qobject_cast<UserPalette *>(w);
            if (!editor)
                return false;
            fixtures::saveOneBlueRow(editor);
            // The editor is left through Cancel after saving, so the window must take up the saved
            // file without the editor being accepted.
            QTest::mouseClick(editor->_cancel, Qt::LeftButton);
            return true;
        });
        menuItem(window->SettingsMenu(), QStringLiteral("Define &User Palettes"))->trigger();
        QVERIFY(driver.done());
        QVERIFY(fileDialog.done());
        // Checks the file first, so that a save that failed isn't mistaken for a view that wasn't
        // updated.
        QCOMPARE(UserPaletteFile::ReadColours(QStringLiteral("palettes/edited.pal")).value(0), qRgb(0, 0, 255));

        // The first pass looks at the state right after the editor closed, the second after a
        // refresh. The cutoff is raised by one because a spin box reports a change only when its
        // value differs.
        for (bool refreshed : {false, true}) {
            if (refreshed)
                window->_magnitude_cutoff->setValue(window->_magnitude_cutoff->value() + 1);
            QCOMPARE(shown(user), qRgb(0, 0, 255));
            QCOMPARE(shown(magnified), qRgb(0, 0, 255));
            const QImage legend = window->_combined_palette->pixmap().toImage();
            QCOMPARE(legend.pixel(legend.width() / 2, legend.height() / 2), qRgb(0, 0, 255));
        }
    }

    void legendButtonsExportThroughTheViewersDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("direction") << "pushButton46";
        QTest::newRow("magnitude") << "pushButton48";
        QTest::newRow("combined") << "pushButton41";
    }

    void legendButtonsExportThroughTheViewersDialog()
    {
        QFETCH(QString, button);
        auto *exportButton = window->findChild<QPushButton *>(button);
        QVERIFY(exportButton);
        QCOMPARE(exportButton->toolTip(), QStringLiteral("Export Palette"));
        // Counted before the first click, to find out later whether an export left a hidden viewer
        // behind.
        const int windows = QApplication::topLevelWidgets().size();

        ModalDriver cancelled;
        cancelled.cancel();
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QVERIFY(cancelled.done());
        // Cancelling must write nothing under any name that starts with "legend".
        QVERIFY(QDir(work.path()).entryList({QStringLiteral("legend*")}).isEmpty());

        ModalDriver driver;
        driver.choose(work.filePath(QStringLiteral("legend-") + button));
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QVERIFY(driver.done());
        // The name is chosen without a suffix and the export adds .jpg: "legend-pushButton46"
        // becomes "legend-pushButton46.jpg".
        const QString written = work.filePath(QStringLiteral("legend-") + button + QStringLiteral(".jpg"));
        QCOMPARE(formatOf(written), QByteArray("jpeg"));
        QTRY_COMPARE(QApplication::topLevelWidgets().size(), windows);
        // Otherwise the check after cancelling could find this file in the next row.
        QFile::remove(written);
    }

    void writtenLegendsTakeTheFormatTheirNameSays_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("direction png") << int(ExportDirection) << "l_dir_pal.png" << QByteArray("png");
        QTest::newRow("magnitude png") << int(ExportMagnitude) << "l_mag_pal.png" << QByteArray("png");
        QTest::newRow("combined png") << int(ExportCombined) << "l_cpi_pal.png" << QByteArray("png");
        // The direction legend again, now under another suffix: the name decides the format, not
        // the type of legend.
        QTest::newRow("direction jpg") << int(ExportDirection) << "l.jpg" << QByteArray("jpeg");
    }

    void writtenLegendsTakeTheFormatTheirNameSays()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        const QString path = work.filePath(name);
        QString error;
        QVERIFY2(window->Page().WriteLegend(type, path, &error), qPrintable(error));
        QCOMPARE(formatOf(path), format);
        // The file holds the legend at its own size, not scaled.
        QCOMPARE(QImage(path).size(), window->Page().LegendImage(type).size());
        QFile::remove(path);
    }

    void aLegendThatCannotBeWrittenGivesTheReason()
    {
        QString error;
        QVERIFY(!window->Page().WriteLegend(ExportDirection, work.filePath("no/such/folder/l.png"), &error));
        QVERIFY(!error.isEmpty());
        // The path itself can be written; it is the type that is refused, as intensity has no
        // legend to write. The refusal must not leave an empty file behind.
        QVERIFY(!window->Page().WriteLegend(ExportIntensity, work.filePath("l.png"), &error));
        QVERIFY(!QFile::exists(work.filePath("l.png")));
    }
};

// Supplies a main() with the QApplication that widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestVindaloViewers)
#include "tst_vindalo_viewers.moc"
