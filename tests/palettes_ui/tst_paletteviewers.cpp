// The palette viewers and their forms: the forms' widgets, choices and buttons; the legends the viewers show at
// the size of their picture label (drawn by the legend functions, which have their own test); the combined
// viewer's largest magnitude and redraw; the JPEG export through the file dialog and its failure box; and the
// window that goes when it is closed.

#include "palettes_ui/showcombinedpalettes.h"
#include "palettes_ui/showdirpalettes.h"
#include "palettes_ui/showmagpalettes.h"
#include "results/paletteslegend.h"
#include "results/resultpalettes.h"

#include "tests/support/messagecapture.h"
#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace
{

// The three forms with their empty slots recording the clicks that reach them.
class RecordingDir : public ShowDirPalettesWdgt
{
public:
    using ShowDirPalettesWdgt::languageChange;
    // Counts the calls that reach the override, so a test can tell one click from none or from
    // two.
    int exports = 0;
    void slotExportPalette() override { ++exports; }
};

class RecordingMag : public ShowMagPalettesWdgt
{
public:
    using ShowMagPalettesWdgt::languageChange;
    int exports = 0;
    void slotExportPalette() override { ++exports; }
};

class RecordingCombined : public ShowCombinedPalettesWdgt
{
public:
    using ShowCombinedPalettesWdgt::languageChange;
    int exports = 0;
    int updates = 0;
    void slotExportPalette() override { ++exports; }

private:
    // Overrides the form's private virtual. Access is checked by name, not at dispatch, so a call
    // made inside the base form still lands here.
    void Update() override { ++updates; }
};

// The palette holder of a result view showing a built-in palette.
QImage paletteImage(int id)
{
    // The viewers are tested on the colour table, which they read through coloursOf(); the 10 x 10
    // size is arbitrary. The fill gives the pixels a defined value, since a new QImage holds
    // uninitialised data.
    QImage image(10, 10, QImage::Format_Indexed8);
    // The result is dereferenced unchecked, so the id must be one that builtInPalette() knows.
    image.setColorTable(resultpalettes::builtInPalette(id)->colors);
    image.fill(0);
    return image;
}

// A user-palette record: bands of magnitude 0-5, 5-10, 10-15 and everything up to 1e6, each over all directions.
UserPaletteData bandedPalette(int unit)
{
    UserPaletteData data;
    data.unit = unit;
    // Upper ends of the four bands. Each one is also the start of the next band, so they must stay
    // in rising order.
    const double ends[4] = {5, 10, 15, 1000000};
    // For i = 0 the band runs from 0 to ends[0] = 5; for i = 3 it runs from ends[2] = 15 to
    // 1000000. The first two values, 0 and 180, are the direction range.
    for (int i = 0; i < 4; ++i)
        data.ranges[i] = {0, 180, i == 0 ? 0 : ends[i - 1], ends[i], 0, 255};
    return data;
}

// Reads the entries in list order, so comparing with an expected list checks their number, order
// and exact text together.
QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Expected entries of the reference mode box on both the direction and the magnitude form. The
// position matters as well as the text, because the viewers are driven by index.
const QStringList referenceModes = {"Vertical plus - horizontal minus", "Vertical minus - horizontal plus",
                                    "Respect to vertical", "Respect to horizontal"};
// Expected unit entries, compared letter for letter with the forms. The index is the unit number
// used throughout the tests: 0 is MPa, 1 is nm and 7 is PSI. The palette's own unit box on the
// combined form has only the first seven.
const QStringList units = {
    "Stress (MPa)",           "Birefringent in nm",     "Biefringent as wavelenght",     "Rotation angle in degrees",
    "Phase shift in degrees", "Phase shift in radians", "Birefringent in natural units", "Stress (PSI)"};

// Selects the viewer in the data-driven tests. It travels through test data columns and therefore
// needs the metatype declaration below.
enum class Kind { Direction, Magnitude, Combined };

// One viewer of each kind with a palette and, for the combined one, a user palette.
struct Viewer {
    // A closed viewer deletes itself, and the QPointer then turns null. Tests use that to see the
    // deletion, and the destructor relies on it to avoid deleting twice.
    QPointer<QWidget> window;
    // The picture label belonging to the window. It is a plain pointer and isn't cleared when the
    // window goes, so shown() must not be called after the viewer has been closed.
    QLabel *picture = nullptr;

    // Builds the viewer without showing it. The tests decide when to show it, and some start
    // capturing messages only after that.
    explicit Viewer(Kind kind)
    {
        switch (kind) {
        case Kind::Direction: {
            auto *viewer = new ShowDirPalettes;
            viewer->SetPalette(paletteImage(0));
            window = viewer;
            picture = viewer->_palette;
            break;
        }
        case Kind::Magnitude: {
            // Unit, wavelength, thickness and Brewster constant are all set before the palette, so
            // the scale has its values when the palette is drawn.
            auto *viewer = new ShowMagPalettes;
            viewer->_display_mode->setCurrentIndex(1);
            viewer->SetWavelength(560);
            viewer->SetThickness(2);
            viewer->SetBrewsterConstant(2.8);
            viewer->SetPalette(paletteImage(100));
            window = viewer;
            picture = viewer->_palette;
            break;
        }
        case Kind::Combined: {
            // The colours must be given before the palette data: SetPaletteData() draws the
            // picture, while a later SetPalette() alone would leave the old one until Update is
            // clicked.
            auto *viewer = new ShowCombinedPalettes;
            viewer->SetPalette(paletteImage(2));
            viewer->SetPaletteData(bandedPalette(1));
            viewer->_palette_name->setText(QStringLiteral("step4_7_10"));
            window = viewer;
            picture = viewer->_palette;
            break;
        }
        }
    }
    // After the viewer has closed and deleted itself the pointer is null, and deleting null does
    // nothing.
    ~Viewer() { delete window; }

    void exportTo(const QString &filename)
    {
        // Calls the slot by name through the meta-object, so its access level doesn't matter. The
        // compiler can't check the name either: a renamed slot would only show up at run time, as
        // a warning and an export that does not happen. This overload takes the file name and asks
        // for none.
        QMetaObject::invokeMethod(window, "slotExportPalette", Q_ARG(QString, filename));
    }
    // The overload without argument opens the file dialog and returns once that is closed. A
    // ModalDriver must have its answer ready before this call, or the test would wait at the
    // dialog.
    void exportByDialog() { QMetaObject::invokeMethod(window, "slotExportPalette"); }
    QImage shown() const { return picture->pixmap().toImage(); }
};

// The legend of a viewer fills its label: a square of the smaller side; the bar as high or as wide as the label.
bool fillsLabel(Kind kind, const QImage &legend, QSize label)
{
    // A legend larger than its label would be cut off, so this fails for all kinds, before the
    // exact fit is looked at.
    if (legend.width() > label.width() || legend.height() > label.height())
        return false;
    // The bar keeps its proportions, so only one side has to reach the label's edge.
    if (kind == Kind::Magnitude)
        return legend.width() == label.width() || legend.height() == label.height();
    // In a label of 300 x 240, for example, the disk legend must be exactly 240 x 240.
    return legend.size() == QSize(1, 1) * qMin(label.width(), label.height());
}

} // namespace

// This macro specialises a Qt template and must stand at global scope, outside the anonymous
// namespace that holds Kind. QFETCH and addColumn need it.
Q_DECLARE_METATYPE(Kind)

class TestPaletteViewers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the others. A slot named like a test with _data added isn't a
    // test itself: it fills the table, and the test then runs once for each row.
    void initTestCase();

    void directionForm();
    void magnitudeForm();
    void combinedForm();
    void formObjectNames();
    void formsRefillTheirChoices();
    void formButtonsReachTheViewer();

    void directionViewerShowsDisk();
    void magnitudeViewerMarksTheShownUnit();
    void magnitudeViewerFollowsItsUnitAndThickness();
    void magnitudeViewerWithoutUnitKeepsPicture();
    void combinedViewerTakesPaletteData_data();
    void combinedViewerTakesPaletteData();
    void combinedViewerRedrawsOnUpdate();
    void legendFollowsTheWindowSize_data();
    void legendFollowsTheWindowSize();
    void exportThroughTheDialog_data();
    void exportThroughTheDialog();
    void failedExportIsShown_data();
    void failedExportIsShown();
    void closedViewerIsDeleted_data();
    void closedViewerIsDeleted();
    void escapeClosesTheViewer_data();
    void escapeClosesTheViewer();
    void screenshots();
};

void TestPaletteViewers::initTestCase()
{
    qRegisterMetaType<Kind>();
}

void TestPaletteViewers::directionForm()
{
    ShowDirPalettesWdgt form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Direction Palettes"));
    QCOMPARE(form.textLabel1->text(),
             QStringLiteral("<p align=\"center\"><font size=\"+1\"><b>Direction Palettes</b></font></p>"));
    QCOMPARE(form.textLabel1_4_3_3->text(), QStringLiteral("<i>Reference mode:</i>"));
    QCOMPARE(form.textLabel1_4_3_3_2->text(), QStringLiteral("<i>Palette type:</i>"));
    // The button has no text, so the tooltip is the only wording on it that can be checked.
    QVERIFY(form.pushButton39->text().isEmpty());
    QCOMPARE(form.pushButton39->toolTip(), QStringLiteral("Export Palette"));
    QCOMPARE(items(form._reference_mode), referenceModes);
    QCOMPARE(items(form._result1),
             (QStringList{"dir green - red", "dir red - green", "dir vertical green - horizontal red",
                          "dir horizontal green - vertical red", "dir orange blue", "dir normal", "dir overexposure",
                          "dir gray", "dir gray overexposure"}));
    QVERIFY(!form._reference_mode->isEnabled() && !form._result1->isEnabled());
    // The minimum hint depends on the fonts of the platform, so the designed size is only a lower
    // bound. With a hint of 510 x 400 the expected size would be 510 x 423.
    QCOMPARE(form.size(), QSize(498, 423).expandedTo(form.minimumSizeHint()));
    // The form must not be fixed at its starting width.
    QVERIFY(form.maximumSize().width() > 498);
    // The form is never shown here, so its layout has to be activated by hand before child
    // geometry means anything.
    form.layout()->activate();
    QCOMPARE(form._reference_mode->width(), 280);
    QCOMPARE(form._palette->alignment(), Qt::AlignCenter);
    // More room goes to the picture.
    const int pictureHeight = form._palette->height();
    // Taken before the resize, to show that the row of choices keeps its height while the picture
    // grows.
    const int rowHeight = form._result1->height();
    form.resize(form.width(), form.height() + 100);
    // A hidden widget gets its resize event only when it is shown, so the new rectangle is handed
    // to the layout directly.
    form.layout()->setGeometry(form.rect());
    // All 100 added pixels must go to the picture, none to the rows or the spacing.
    QCOMPARE(form._palette->height(), pictureHeight + 100);
    QCOMPARE(form._result1->height(), rowHeight);
}

void TestPaletteViewers::magnitudeForm()
{
    ShowMagPalettesWdgt form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Magnitude Palettes"));
    QCOMPARE(form.textLabel1->text(),
             QStringLiteral("<p align=\"center\"><font size=\"+1\"><b>Magnitude Palettes</b></font></p>"));
    QCOMPARE(form.textLabel1_4_3_2_3->text(), QStringLiteral("<i>Magnitude display:</i>"));
    QCOMPARE(form.pushButton47->toolTip(), QStringLiteral("Export Palette"));
    QCOMPARE(items(form._reference_mode), referenceModes);
    QCOMPARE(items(form._display_mode), units);
    QCOMPARE(items(form._result2),
             (QStringList{"magnitude normal", "magnitude overexposure", "magnitude bright 1", "magnitude bright 2"}));
    QVERIFY(!form._reference_mode->isEnabled() && !form._display_mode->isEnabled() && !form._result2->isEnabled());
    QCOMPARE(form.size(), QSize(502, 390).expandedTo(form.minimumSizeHint()));
    form.layout()->activate();
    QCOMPARE(form._reference_mode->width(), 280);
    QCOMPARE(form._display_mode->width(), 280);
    QCOMPARE(form._palette->minimumSize(), QSize(230, 200));
    // The stretch factors let the picture take the spare room in both directions, starting from
    // its minimum of 230 x 200.
    QCOMPARE(form._palette->sizePolicy().horizontalStretch(), 220);
    QCOMPARE(form._palette->sizePolicy().verticalStretch(), 200);
}

void TestPaletteViewers::combinedForm()
{
    ShowCombinedPalettesWdgt form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Combined Palettes"));
    QCOMPARE(form.textLabel1->text(),
             QStringLiteral("<p align=\"center\"><font size=\"+1\"><b>Combined User Palettes</b></font></p>"));
    QCOMPARE(form.textLabel1_2->text(), QStringLiteral("Unit of displayed magnitude:"));
    QCOMPARE(form.textLabel2->text(), QStringLiteral("Maximum of displayed magnitude:"));
    QCOMPARE(form.textLabel2_2->text(), QStringLiteral("The palette was defined in:"));
    QCOMPARE(form.textLabel2_2_2->text(), QStringLiteral("Palette:"));
    QCOMPARE(form.export_palette->toolTip(), QStringLiteral("Export Palette"));
    QCOMPARE(form._update->text(), QStringLiteral("Update"));
    QCOMPARE(form._update->toolTip(), QStringLiteral("Refresh Palette Image"));
    // The button text must not bring in a keyboard shortcut.
    QVERIFY(form._update->shortcut().isEmpty());
    QCOMPARE(form._palette_name->text(), QStringLiteral("?"));
    QVERIFY(form._palette_name->font().bold());
    QCOMPARE(items(form._display_mode), units);
    // Without the last entry, PSI: a palette can be shown in PSI but not defined in it.
    QCOMPARE(items(form._palette_display_mode), units.mid(0, 7));
    QVERIFY(!form._display_mode->isEnabled() && !form._palette_display_mode->isEnabled());
    QVERIFY(form._max_magnitude->isEnabled() && form._update->isEnabled());
    // This range also bounds what SetPaletteData() can set; combinedViewerTakesPaletteData expects
    // 1 and 1000 at its ends.
    QCOMPARE(form._max_magnitude->minimum(), 1);
    QCOMPARE(form._max_magnitude->maximum(), 1000);
    QCOMPARE(form._max_magnitude->value(), 100);
    QCOMPARE(form.size(), QSize(566, 449).expandedTo(form.minimumSizeHint()));

    // Much wider than the starting size, so that the widths checked below prove to be fixed and
    // not just what a narrow window leaves over.
    form.resize(1200, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form._update->width(), 60);
    QCOMPARE(form._display_mode->width(), 280);
    QCOMPARE(form._palette_display_mode->width(), 280);
    // The name row sits above the unit row.
    QVERIFY(form._palette_name->y() < form._palette_display_mode->y());
    // The keyboard reaches the export button, the maximum and the redraw button.
    form.export_palette->setFocus();
    QList<QWidget *> chain;
    // Each pass notes the focused widget before pressing Tab, so the first entry is the export
    // button itself. The third Tab moves on from the Update button, and where it leads is not
    // checked.
    for (int i = 0; i < 3; ++i) {
        chain << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(chain, (QList<QWidget *>{form.export_palette, form._max_magnitude, form._update}));
}

void TestPaletteViewers::formObjectNames()
{
    QCOMPARE(ShowDirPalettesWdgt().objectName(), QStringLiteral("ShowDirPalettesWdgt"));
    QCOMPARE(ShowMagPalettesWdgt().objectName(), QStringLiteral("ShowMagPalettesWdgt"));
    QCOMPARE(ShowCombinedPalettesWdgt().objectName(), QStringLiteral("ShowCombinedPalettesWdgt"));
    // A name given to the constructor replaces the default one.
    QCOMPARE(ShowDirPalettesWdgt(nullptr, "legend").objectName(), QStringLiteral("legend"));
}

// A second languageChange() leaves the listed items, the first one current, whatever was chosen.
void TestPaletteViewers::formsRefillTheirChoices()
{
    RecordingDir dir;
    // The choices are moved away from index 0 first; otherwise the return to the first entry could
    // not be seen.
    dir._reference_mode->setCurrentIndex(2);
    dir._result1->setCurrentIndex(5);
    dir.languageChange();
    // The count shows that the list was emptied before it was filled: appending would give 8
    // entries here and 18 in the palette box.
    QCOMPARE(dir._reference_mode->count(), 4);
    QCOMPARE(dir._result1->count(), 9);
    QCOMPARE(dir._reference_mode->currentIndex(), 0);
    QCOMPARE(dir._result1->currentIndex(), 0);

    RecordingMag mag;
    mag._display_mode->setCurrentIndex(7);
    // Guards the setup: the last unit must really be current before the refill takes it back.
    QCOMPARE(mag._display_mode->currentText(), QStringLiteral("Stress (PSI)"));
    mag._result2->setCurrentIndex(3);
    mag.languageChange();
    QCOMPARE(mag._display_mode->count(), 8);
    QCOMPARE(mag._display_mode->currentIndex(), 0);
    QCOMPARE(mag._result2->currentIndex(), 0);

    RecordingCombined combined;
    combined._palette_display_mode->setCurrentIndex(6);
    combined._palette_name->setText(QStringLiteral("step4_7_10"));
    combined.languageChange();
    QCOMPARE(combined._palette_display_mode->count(), 7);
    QCOMPARE(combined._palette_display_mode->currentIndex(), 0);
    // The palette name is reset along with the texts, so a name set earlier has to be set again
    // after a language change.
    QCOMPARE(combined._palette_name->text(), QStringLiteral("?"));
}

// The buttons reach the slots of a class derived from the form, the combined form's private Update() included.
void TestPaletteViewers::formButtonsReachTheViewer()
{
    RecordingDir dir;
    // click() also works on a widget that was never shown, as long as it is enabled.
    dir.pushButton39->click();
    RecordingMag mag;
    mag.pushButton47->click();
    RecordingCombined combined;
    combined.export_palette->click();
    combined._update->click();
    combined._update->click();
    // The differing counts, one export but two updates on the combined form, also show that its
    // two buttons aren't connected to each other's slots.
    QCOMPARE(dir.exports, 1);
    QCOMPARE(mag.exports, 1);
    QCOMPARE(combined.exports, 1);
    QCOMPARE(combined.updates, 2);
    // On the bare forms a click does nothing.
    ShowCombinedPalettesWdgt bare;
    bare._update->click();
    bare.export_palette->click();
    QVERIFY(bare._palette->pixmap().isNull());
}

// Never shown, the viewer lays itself out and fills its label with the legend; its bare disk is the 200 x 200
// picture without marks.
void TestPaletteViewers::directionViewerShowsDisk()
{
    // The constructor itself writes the messages, so the capture has to exist before the viewer
    // does.
    fixtures::MessageCapture capture;
    std::unique_ptr<ShowDirPalettes> viewer(new ShowDirPalettes);
    // The whole list is compared, so any further message during construction would fail the test.
    QCOMPARE(capture.lines(), (QStringList{"CONSTRUCTOR ShowDirPalettes", "CONSTRUCTOR ShowDirPalettes end"}));
    const QImage palette = paletteImage(0);
    viewer->SetPalette(palette);
    const QList<QRgb> colours = paletteslegend::coloursOf(palette);
    // GetPaletteImage() gives the bare picture at its own size, whereas the label holds the legend
    // with marks, drawn for the label's size.
    QCOMPARE(viewer->GetPaletteImage(), paletteslegend::directionPicture(colours));
    const QSize label = viewer->_palette->size();
    // The label must already have a useful size without a show event, because the legend is drawn
    // to fit it.
    QVERIFY(label.width() >= 240 && label.height() >= 240);
    QCOMPARE(viewer->_palette->pixmap().toImage(), paletteslegend::directionLegend(colours, label, RefVertical));
    // The marks name the directions in the reference mode the viewer shows.
    viewer->_reference_mode->setCurrentIndex(RefHorizontal);
    // Changing the mode is enough to redraw the legend; SetPalette() isn't called again.
    QCOMPARE(viewer->_palette->pixmap().toImage(), paletteslegend::directionLegend(colours, label, RefHorizontal));
}

// The scale is marked in the unit the window shows, from the wavelength, thickness and Brewster constant given.
void TestPaletteViewers::magnitudeViewerMarksTheShownUnit()
{
    std::unique_ptr<ShowMagPalettes> viewer(new ShowMagPalettes);
    // Index 7 is the PSI entry, and the scale expected below must carry the same number.
    viewer->_display_mode->setCurrentIndex(7);
    viewer->SetWavelength(600);
    viewer->SetThickness(3);
    viewer->SetBrewsterConstant(2.7);
    const QImage palette = paletteImage(101);
    viewer->SetPalette(palette);
    // Built from the values given to the setters instead of being read back from the viewer, so a
    // setter that stored something wrong would be noticed.
    paletteslegend::MagnitudeScale scale;
    scale.unit = 7;
    scale.wavelength = 600;
    scale.thickness = 3;
    scale.brewsterConstant = 2.7;
    const QImage expected =
        paletteslegend::magnitudeLegend(paletteslegend::coloursOf(palette), scale, viewer->_palette->size());
    QCOMPARE(viewer->_palette->pixmap().toImage(), expected);
    QVERIFY(fillsLabel(Kind::Magnitude, expected, viewer->_palette->size()));
}

// A scale drawn is drawn again for another unit or thickness: its marks never stand beside a unit or a thickness
// they were not computed for. At a thickness without values the marks say so.
void TestPaletteViewers::magnitudeViewerFollowsItsUnitAndThickness()
{
    std::unique_ptr<ShowMagPalettes> viewer(new ShowMagPalettes);
    viewer->_display_mode->setCurrentIndex(UnitNanometre);
    viewer->SetWavelength(600);
    viewer->SetThickness(3);
    viewer->SetBrewsterConstant(2.7);
    const QImage palette = paletteImage(100);
    viewer->SetPalette(palette);
    // Reads the viewer's values anew on each call, so after every change below the expected legend
    // follows what the window then states.
    auto shownScale = [&viewer] {
        paletteslegend::MagnitudeScale scale;
        scale.unit = viewer->_display_mode->currentIndex();
        scale.wavelength = viewer->wavelength();
        scale.thickness = viewer->thickness();
        scale.brewsterConstant = viewer->brewsterConstant();
        return scale;
    };
    // Draws the expected legend directly with the legend function, for the current scale and label
    // size. The palette stays the same throughout; only the scale changes.
    auto drawn = [&] {
        return paletteslegend::magnitudeLegend(paletteslegend::coloursOf(palette), shownScale(),
                                               viewer->_palette->size());
    };
    // From here on one value changes at a time, and each comparison proves that this change alone
    // caused a redraw, without another SetPalette().
    viewer->_display_mode->setCurrentIndex(UnitStressMPa);
    QCOMPARE(viewer->_palette->pixmap().toImage(), drawn());
    viewer->SetBrewsterConstant(3.1);
    QCOMPARE(viewer->_palette->pixmap().toImage(), drawn());
    viewer->SetWavelength(500);
    QCOMPARE(viewer->_palette->pixmap().toImage(), drawn());
    viewer->SetThickness(0);
    // Zero is accepted as a thickness: all five marks then read "no value" instead of holding
    // numbers left from the thickness of 3.
    QCOMPARE(paletteslegend::magnitudeMarks(shownScale()), QStringList(5, QStringLiteral("no value")));
    QCOMPARE(viewer->_palette->pixmap().toImage(), drawn());
    // LegendImage() must return the same image that the label shows.
    QCOMPARE(viewer->LegendImage(), drawn());
}

void TestPaletteViewers::magnitudeViewerWithoutUnitKeepsPicture()
{
    std::unique_ptr<ShowMagPalettes> viewer(new ShowMagPalettes);
    viewer->SetWavelength(560);
    viewer->SetPalette(paletteImage(100));
    // Drawn while a unit was still selected, so there is a real picture to keep.
    const QImage before = viewer->_palette->pixmap().toImage();
    // Index -1 leaves the box without a current entry, so there is no unit to mark the scale in.
    viewer->_display_mode->setCurrentIndex(-1);
    // A different palette is given, so a redraw would change the picture; the old one must stay
    // both after the unit is lost and after this call.
    viewer->SetPalette(paletteImage(103));
    QCOMPARE(viewer->_palette->pixmap().toImage(), before);
}

void TestPaletteViewers::combinedViewerTakesPaletteData_data()
{
    QTest::addColumn<QList<double>>("ends");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("suffix");
    // Built from the code point, so the expected suffix doesn't depend on the encoding of the
    // source.
    const QString deg(QChar(0x00B0));
    // The catch-all end of 1000000 must not set the maximum; otherwise the result would be the
    // limit of 1000, as in the rows that go beyond the spin box.
    QTest::newRow("bands to 15 and a catch-all") << QList<double>{5, 10, 15, 1000000} << 1 << 20 << " nm";
    QTest::newRow("a single band") << QList<double>{7} << 6 << 1 << " natural unit";
    QTest::newRow("beyond the spin box") << QList<double>{600, 2000, 5000} << 0 << 1000 << " MPa";
    // Converting a double this large to int is undefined in C++, so the value has to be limited to
    // the range before it is converted.
    QTest::newRow("beyond any int") << QList<double>{1e300, 1e301, 1e302} << 2 << 1000 << " wavelenght";
    // Rotation angle and phase shift in degrees are separate units, 3 and 4, that share the degree
    // suffix.
    QTest::newRow("rotation angle") << QList<double>{10, 20, 30} << 3 << 30 << " " + deg;
    QTest::newRow("phase degrees") << QList<double>{10, 20, 30} << 4 << 30 << " " + deg;
    QTest::newRow("phase radians") << QList<double>{1, 2, 3} << 5 << 3 << " rad";
}

// The record sets the palette's unit, the largest magnitude drawn (within the spin box's range) and the picture;
// the maximum is a magnitude of the palette, its number followed by the palette's unit. The unit the window shows
// is not the record's to set.
void TestPaletteViewers::combinedViewerTakesPaletteData()
{
    QFETCH(QList<double>, ends);
    QFETCH(int, unit);
    QFETCH(int, maximum);
    QFETCH(QString, suffix);
    UserPaletteData data;
    data.unit = unit;
    // Ranges past the row's last end keep their defaults. A row should hold no more than four
    // ends, the number that bandedPalette() fills.
    for (int i = 0; i < ends.size(); ++i)
        data.ranges[i] = {0, 180, 0, ends[i], 0, 255};
    std::unique_ptr<ShowCombinedPalettes> viewer(new ShowCombinedPalettes);
    const QImage palette = paletteImage(3);
    // PSI isn't the unit of any row, so the check below would notice if the record changed the
    // shown unit.
    viewer->_display_mode->setCurrentIndex(UnitStressPSI);
    // The colours go in first, because SetPaletteData() draws with those it finds.
    viewer->SetPalette(palette);
    viewer->SetPaletteData(data);
    QCOMPARE(viewer->_palette_display_mode->currentIndex(), unit);
    QCOMPARE(viewer->_display_mode->currentIndex(), int(UnitStressPSI));
    QCOMPARE(viewer->_max_magnitude->value(), maximum);
    QCOMPARE(viewer->_max_magnitude->suffix(), suffix);
    // The bare picture is compared first. The legend check that follows builds on it and adds only
    // the marks and the scaling to the label.
    QCOMPARE(viewer->GetPaletteImage(),
             paletteslegend::combinedPicture(paletteslegend::coloursOf(palette), data.ranges, maximum));
    QCOMPARE(viewer->_palette->pixmap().toImage(),
             paletteslegend::diskLegend(viewer->GetPaletteImage(), viewer->_palette->size(),
                                        paletteslegend::diskMarks(RefVertical)));
}

// A new maximum or new colours take effect with the Update button.
void TestPaletteViewers::combinedViewerRedrawsOnUpdate()
{
    std::unique_ptr<ShowCombinedPalettes> viewer(new ShowCombinedPalettes);
    const UserPaletteData data = bandedPalette(0);
    viewer->SetPalette(paletteImage(0));
    viewer->SetPaletteData(data);
    // The picture for palette 0 and the maximum that came with the record, kept to show that the
    // next two calls alone redraw nothing.
    const QImage before = viewer->GetPaletteImage();
    viewer->SetPalette(paletteImage(4));
    viewer->_max_magnitude->setValue(12);
    QCOMPARE(viewer->GetPaletteImage(), before);
    viewer->_update->click();
    // Both pending changes must arrive with the one click: the colours of palette 4 and the
    // maximum of 12, which cuts through the band from 10 to 15.
    QCOMPARE(viewer->GetPaletteImage(),
             paletteslegend::combinedPicture(paletteslegend::coloursOf(paletteImage(4)), data.ranges, 12));
}

void TestPaletteViewers::legendFollowsTheWindowSize_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("direction") << Kind::Direction;
    QTest::newRow("magnitude") << Kind::Magnitude;
    QTest::newRow("combined") << Kind::Combined;
}

void TestPaletteViewers::legendFollowsTheWindowSize()
{
    QFETCH(Kind, kind);
    Viewer viewer(kind);
    viewer.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer.window));
    QVERIFY(fillsLabel(kind, viewer.shown(), viewer.picture->size()));
    // The height serves all three kinds, since the window grows in both directions and each legend
    // keeps its proportions.
    const int height = viewer.shown().height();
    viewer.window->resize(viewer.window->width() + 200, viewer.window->height() + 150);
    // The new size reaches the label and the legend through events, so the check is repeated until
    // it holds or times out.
    QTRY_VERIFY(viewer.shown().height() > height);
    QVERIFY(fillsLabel(kind, viewer.shown(), viewer.picture->size()));
}

void TestPaletteViewers::exportThroughTheDialog_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // A name without suffix gets .jpg. The suffix test is case-sensitive, so "legend.JPG" becomes
    // "legend.JPG.jpg", while ".jpeg" counts as a suffix and is left alone.
    QTest::newRow("direction") << Kind::Direction << QStringLiteral("legend") << QStringLiteral("legend.jpg");
    QTest::newRow("magnitude, upper-case suffix")
        << Kind::Magnitude << QStringLiteral("legend.JPG") << QStringLiteral("legend.JPG.jpg");
    QTest::newRow("combined, .jpeg") << Kind::Combined << QStringLiteral("combined.jpeg")
                                     << QStringLiteral("combined.jpeg");
}

// The export asks in "./" and writes the picture as shown: it loads back at the legend's size.
void TestPaletteViewers::exportThroughTheDialog()
{
    QFETCH(Kind, kind);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Viewer viewer(kind);
    viewer.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer.window));
    ModalDriver driver;
    // The choice is prepared before the export, because exportByDialog() does not return while the
    // dialog is open. The path is absolute but lies in the current directory, where the relative
    // name is loaded below.
    driver.choose(QDir::current().absoluteFilePath(chosen));
    viewer.exportByDialog();
    QVERIFY(driver.done());
    // Exactly one dialog may appear, with this title and starting in the current directory.
    QCOMPARE(driver.seen, QStringList{QStringLiteral("file:save file dialog|") + QDir::currentPath()});
    QImage back;
    // Naming the format makes Qt read the content as JPEG instead of trying other formats.
    QVERIFY(back.load(written, "JPEG"));
    // JPEG is lossy, so the size can be compared exactly but the pixels can't.
    QCOMPARE(back.size(), viewer.shown().size());
    QVERIFY(fillsLabel(kind, back, viewer.picture->size()));
    // Clears up for the next run, and fails if the file isn't there under the expected name.
    QVERIFY(QFile::remove(written));
}

void TestPaletteViewers::failedExportIsShown_data()
{
    // Columns and rows go into the table of the test that is being prepared, so the list of kinds
    // can be shared by calling the other data slot.
    legendFollowsTheWindowSize_data();
}

// An export that cannot be written tells the operator, and leaves no file.
void TestPaletteViewers::failedExportIsShown()
{
    QFETCH(Kind, kind);
    Viewer viewer(kind);
    viewer.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer.window));
    ModalDriver driver;
    driver.answer(QStringLiteral("Ok"));
    // The write fails because the directory is missing; the test relies on no directory of that
    // name in the current one.
    const QString filename = QStringLiteral("missing/legend.jpg");
    viewer.exportTo(filename);
    QVERIFY(driver.done());
    QCOMPARE(driver.seen.size(), 1);
    // Only the beginning is compared, so the box may say more after the file name. A mismatch
    // prints the text that was seen.
    QVERIFY2(driver.seen[0].startsWith(QStringLiteral("box:Saving File Failed|Cannot write ") + filename),
             qPrintable(driver.seen[0]));
    QVERIFY(!QFile::exists(filename));
}

void TestPaletteViewers::closedViewerIsDeleted_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("direction") << Kind::Direction << QStringLiteral("ShowDirPalettes");
    QTest::newRow("magnitude") << Kind::Magnitude << QStringLiteral("ShowMagPalettes");
    QTest::newRow("combined") << Kind::Combined << QStringLiteral("ShowCombinedPalettes");
}

// A viewer is a modal window of its own whatever flags it is given, and goes with its window.
void TestPaletteViewers::closedViewerIsDeleted()
{
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    Viewer viewer(kind);
    QCOMPARE(viewer.window->windowType(), Qt::Dialog);
    QCOMPARE(viewer.window->windowModality(), Qt::ApplicationModal);
    viewer.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer.window));
    // Started only now, so that messages from construction and showing don't mix with those of the
    // destructor.
    fixtures::MessageCapture capture;
    QVERIFY(viewer.window->close());
    // Closing only schedules the deletion. Pending deletions wait for an event loop, which this
    // test doesn't return to, so they are delivered here explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window must really be gone, not just hidden. The Viewer's destructor then finds a null
    // pointer.
    QVERIFY(viewer.window.isNull());
    QCOMPARE(capture.lines(), (QStringList{"DESTRUCTOR " + name, "DESTRUCTOR " + name + " end"}));
}

void TestPaletteViewers::escapeClosesTheViewer_data()
{
    legendFollowsTheWindowSize_data();
}

// Escape closes a viewer, as it does a dialog, whichever of its widgets has the focus.
void TestPaletteViewers::escapeClosesTheViewer()
{
    QFETCH(Kind, kind);
    Viewer viewer(kind);
    viewer.window->show();
    // Waits for the active window, not just an exposed one, because a widget has the keyboard
    // focus only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(viewer.window));
    QWidget *focus = QApplication::focusWidget();
    // The key must go to a widget inside the viewer; without this check a null focus or one
    // elsewhere would make the test meaningless.
    QVERIFY(focus && viewer.window->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_Escape);
    // The viewer may be hidden and not yet deleted, or already gone. The null test comes first so
    // that a deleted window isn't asked for its visibility.
    QTRY_VERIFY(viewer.window.isNull() || !viewer.window->isVisible());
}

void TestPaletteViewers::screenshots()
{
    // The pictures go to the current directory and are not compared with anything; the test fails
    // only if a window isn't exposed or a file can't be saved.
    const struct {
        Kind kind;
        const char *file;
    } shots[] = {{Kind::Direction, "showdirpalettes.png"},
                 {Kind::Magnitude, "showmagpalettes.png"},
                 {Kind::Combined, "showcombinedpalettes.png"}};
    for (const auto &shot : shots) {
        // Created inside the loop, so each application-modal window is deleted before the next one
        // is shown.
        Viewer viewer(shot.kind);
        viewer.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(viewer.window));
        QVERIFY(viewer.window->grab().save(QString::fromLatin1(shot.file)));
    }
    // The magnitude scale in the widest unit text.
    auto *psi = new ShowMagPalettes;
    psi->_display_mode->setCurrentIndex(7);
    psi->SetWavelength(560);
    psi->SetThickness(0.5);
    psi->SetBrewsterConstant(2.7);
    psi->SetPalette(paletteImage(100));
    psi->show();
    QVERIFY(QTest::qWaitForWindowExposed(psi));
    QVERIFY(psi->grab().save(QStringLiteral("showmagpalettes_psi.png")));
    // The window was shown but never closed, so it hasn't deleted itself and is deleted here.
    delete psi;
}

// Creates the QApplication that the widgets need and runs the test slots. The moc file is included
// after it because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestPaletteViewers)
#include "tst_paletteviewers.moc"
