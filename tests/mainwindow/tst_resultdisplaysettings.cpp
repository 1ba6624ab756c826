// The Properties dialog driven headless: what its fields show of the three settings records, the records "Set"
// sends back (every stored value unchanged when the operator changed nothing, each changed field when one was),
// the ways out that send nothing, the browse buttons, and its texts laid out whole. The records are built byte by
// byte.

#include "mainwindow/resultdisplaysettings.h"
#include "results/views/floatspinbox.h"
#include "tests/support/bigendian.h"
#include "tests/support/modaldriver.h"
#include "tests/support/operate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using fixtures::BigEndian;

namespace
{

// The display-settings record: 13 fields.
struct DisplayFields {
    // The defaults are values the dialog can show exactly, so a row needs to set just the fields
    // it is about.
    qint32 displayMode = 0;
    qint32 referenceMode = 0;
    qint32 objectType = 0;
    qint32 intensityCutoff = 10;
    qint32 magnitudeCutoff = 10;
    // The thickness travels as two integers, whole millimetres and tenths: 3 and 5 are shown as
    // 3.5.
    qint32 mm = 3;
    qint32 tenths = 5;
    double limit = 20.0;
    qint32 limitUnit = 0;
    double wavelength = 625.0;
    // The two kinds of flag read odd numbers differently: 2 here still shows inch, while 2 in
    // keepOnLoad shows an unticked box.
    qint32 inch = 0;
    qint32 keepOnLoad = 1;
    qint32 keepOnNew = 1;

    // The order of these calls is the record's layout. The values carry no names or tags, so
    // swapping two of the same width would still give a readable record with the wrong meaning.
    QByteArray bytes() const
    {
        BigEndian out;
        out.i32(displayMode).i32(referenceMode).i32(objectType).i32(intensityCutoff).i32(magnitudeCutoff);
        out.i32(mm).i32(tenths).f64(limit).i32(limitUnit).f64(wavelength).i32(inch).i32(keepOnLoad).i32(keepOnNew);
        return out.bytes;
    }
};

// The three built-in palettes are stored as list positions, the user palette by name, because its
// list is supplied from outside and a position in it would not be stable.
struct PaletteFields {
    qint32 direction = 0;
    qint32 magnitude = 0;
    qint32 intensity = 0;
    QString user = QStringLiteral("black");

    QByteArray bytes() const { return BigEndian().i32(direction).i32(magnitude).i32(intensity).str(user).bytes; }
};

struct IOFields {
    qint32 keepROI = 0;
    // The ids are stored as character codes, not as numbers: '1' is 49, and the field shows the
    // digit.
    qint32 analizator = '1';
    qint32 polarizator = '0';
    QString pdf = QStringLiteral("/Program Files/Adobe/Reader 8.0/Reader/AcroRd32.exe");
    QString log;

    QByteArray bytes() const
    {
        return BigEndian().i32(keepROI).i32(analizator).i32(polarizator).str(pdf).str(log).bytes;
    }
};

// Takes the record by value, so the change lands on a copy and the caller's record can serve as
// the base for further rows. The record type is deduced, which lets one helper serve all three
// structs.
template <class Record, class Change> QByteArray with(Record record, Change change)
{
    change(record);
    return record.bytes();
}

// Deliberately not the texts built into the combo box: position 1 is "Soda lime" here and
// "Soda-lime glass" there, so a test can tell whether the list was replaced.
const QStringList glassTypes{"Lead free glass", "Soda lime", "Float"};
// "zz" sits at position 2, which the user palette row of changedFieldIsSent_data relies on.
const QStringList userPalettes{"black", "step4_7_10", "zz"};

// What a field shows: a spin box's or line edit's text, a combo box's current text, "on" or "off".
QString shown(QWidget *field)
{
    // The text is read rather than the integer value, because the spin boxes with decimals show
    // something like 3.5. The cast also accepts classes derived from QSpinBox.
    if (auto *spin = qobject_cast<QSpinBox *>(field))
        return spin->text();
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->currentText();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text();
    if (auto *check = qobject_cast<QCheckBox *>(field))
        return check->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    // Also reached for a null field, since qobject_cast passes null through. A misspelt name
    // therefore ends in a failed comparison and not in a crash here.
    return QString();
}

} // namespace

// Each test works on a freshly shown dialog: fill loads lists and records, field finds a widget by
// its object name, fixtures::operate plays the operator, and pressSet collects what the dialog
// sends. Expected records are compared as whole byte arrays, so a change to any other value in
// them fails the test too.
class ResultDisplaySettingsTest : public QObject
{
    Q_OBJECT

private:
    // Owned by the test object, created in init and destroyed in cleanup. Qt Test calls both
    // around every data row, so no row sees the edits of the one before.
    std::unique_ptr<ResultDisplaySettings> dialog;

    // Finds a child by object name and type, so the names used in the tests are part of what the
    // dialog has to keep. Returns null after a warning when nothing matches; callers that
    // dereference the result directly need the widget to exist.
    template <class W = QWidget> W *field(const char *name) const
    {
        W *found = dialog->findChild<W *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no field %s", name);
        return found;
    }

    // Fills the dialog as the main window does when it opens it.
    void fill(const QByteArray &display, const QByteArray &palettes, const QByteArray &io,
              const QStringList &objectTypes = glassTypes, const QStringList &users = userPalettes)
    {
        // The wavelength set here is a starting value; the one in the display record comes later
        // and is what the field shows, as the 632.8 row proves.
        dialog->setIllumination(625);
        // Both lists go in before the records that choose from them: the object type is a position
        // in one, the user palette a name in the other.
        dialog->setUserPalettes(users);
        dialog->setObjectTypes(objectTypes);
        dialog->setInitialSettings(display);
        dialog->setInitialPalettes(palettes);
        dialog->setInitialIO(io);
    }

    // Presses "Set" and returns the records sent, in the order sent.
    QList<QPair<int, QByteArray>> pressSet()
    {
        // The spy has to be connected before the click, or the signals would be gone by the time
        // it listens.
        QSignalSpy spy(dialog.get(), &ResultDisplaySettings::signalSet);
        // The click is delivered synchronously, so every signal sent while handling it is in the
        // spy when this call returns.
        QTest::mouseClick(field<QPushButton>("_set"), Qt::LeftButton);
        QList<QPair<int, QByteArray>> sent;
        // The first argument is the record's type, 1 for display, 2 for palettes and 3 for I/O;
        // the second is its bytes.
        for (const QList<QVariant> &args : spy)
            sent.append({args.at(0).toInt(), args.at(1).toByteArray()});
        return sent;
    }

private slots:
    void init()
    {
        dialog = std::make_unique<ResultDisplaySettings>(nullptr, nullptr, true);
        dialog->show();
        // Waits until the window system has shown the window, so that the simulated clicks and
        // keys that follow reach a live window.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Runs after a failed test as well, where the test function has returned early, so a dialog
    // left open cannot disturb the next one.
    void cleanup() { dialog.reset(); }

    void isTheNamedModalPropertiesDialog()
    {
        QCOMPARE(dialog->objectName(), QStringLiteral("ResultDisplaySettings"));
        // A name passed to the constructor replaces the default object name checked above.
        QCOMPARE(ResultDisplaySettings(nullptr, "Properties").objectName(), QStringLiteral("Properties"));
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Properties"));
        // QIcon gives back a pixmap no larger than its source and an empty one when it has no
        // picture, so the exact size shows that the icon was loaded.
        QCOMPARE(dialog->windowIcon().pixmap(232, 52).size(), QSize(232, 52));
        // Lower bounds only, so the test still passes where fonts make the layout need more room.
        QVERIFY(dialog->width() >= 649 && dialog->height() >= 761);
        QCOMPARE(field<QGroupBox>("_initial_values")->title(), QStringLiteral("Initial settings"));
        QCOMPARE(field<QGroupBox>("_initial_values_2")->title(), QStringLiteral("Initial palettes"));
        QCOMPARE(field<QGroupBox>("groupBox3")->title(), QStringLiteral("Initial I/O"));
        QCOMPARE(field<QGroupBox>("groupBox4")->title(), QStringLiteral("Hardware Ids"));
        QCOMPARE(field<QGroupBox>("groupBox5")->title(), QStringLiteral("Paths"));
        // Before any record: the initial values, the limit in thousandths.
        QCOMPARE(shown(field("magnitudeLimitFloatSpinBox")), QStringLiteral("0.000"));
        QCOMPARE(shown(field("thickness_spinbox")), QStringLiteral("0.0"));
        QCOMPARE(shown(field("_intensity_cutoff_init")), QStringLiteral("10"));
        QCOMPARE(shown(field("_magnitude_cutoff_init")), QStringLiteral("10"));
        // These fields are shown but closed to the operator, which is why none of them has a row
        // in changedFieldIsSent_data.
        for (const char *disabled :
             {"analizatorIdSpinbox", "polarizatorIdSpinbox", "_illumination", "logFilePathEdit", "logFileBrowseButton"})
            QVERIFY2(!field(disabled)->isEnabled(), disabled);
    }

    // The rows describe the lists before fill is called. Order matters as much as text, because
    // the records store positions in most of these lists.
    void listsHoldTheirItems_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("display mode") << "_display_mode_init" << QStringList{"Stress (MPa)",
                                                                             "Birefringent in nm",
                                                                             "Biefringent as wavelenght",
                                                                             "Rotation angle in degrees",
                                                                             "Phase shift in degrees",
                                                                             "Phase shift in radians",
                                                                             "Birefringent in natural units",
                                                                             "Stress (PSI)"};
        // Same texts as the display modes but in another order from position 4 on: 4 is natural
        // units here and phase shift in degrees there. A position from one list must not be used
        // in the other.
        QTest::newRow("magnitude limit unit") << "_magnitude_limit_unit"
                                              << QStringList{"Stress (MPa)",
                                                             "Birefringent in nm",
                                                             "Biefringent as wavelenght",
                                                             "Rotation angle in degrees",
                                                             "Birefringent in natural units",
                                                             "Phase shift in degrees",
                                                             "Phase shift in radians",
                                                             "Stress (PSI)"};
        QTest::newRow("reference mode") << "_reference_mode_init"
                                        << QStringList{"Vertical plus - horizontal minus",
                                                       "Vertical minus - horizontal plus", "Respect to vertical",
                                                       "Respect to horizontal"};
        // Stand-by items until setObjectTypes supplies the real list.
        QTest::newRow("object type") << "_object_type_init"
                                     << QStringList{"Lead free glass", "Soda-lime glass", "Borosilicat"};
        QTest::newRow("length unit") << "unitCombobox" << QStringList{"mm", "inch"};
        QTest::newRow("direction palette")
            << "_direction_palette_init" << QStringList{"dir green - red",          "dir red - green",
                                                        "dir green - red vertical", "dir red - green horizontal",
                                                        "dir orange blue",          "dir normal",
                                                        "dir overexposure",         "dir gray",
                                                        "dir gray overexposure"};
        QTest::newRow("magnitude palette")
            << "_magnitude_palette_init"
            << QStringList{"magnitude normal", "magnitude overexposure", "magnitude bright 1", "magnitude bright 2"};
        QTest::newRow("intensity palette")
            << "_intensity_palette_init"
            << QStringList{"intensity normal", "intensity overexposure", "intensity bright 1", "intensity bright 2"};
        // Replaced by setUserPalettes, after which "zz" is found at position 2.
        QTest::newRow("user palette") << "_user_palette_init" << QStringList{"magnitude over 10", "magnitude over 20"};
    }

    void listsHoldTheirItems()
    {
        QFETCH(QString, combo);
        QFETCH(QStringList, items);
        // The temporary byte array lives to the end of the statement, which covers the lookup that
        // reads its characters.
        auto *box = field<QComboBox>(combo.toLatin1().constData());
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        QCOMPARE(texts, items);
        QCOMPARE(box->currentIndex(), 0);
    }

    void fieldsShowTheRecords_data()
    {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("palettes");
        QTest::addColumn<QByteArray>("io");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The three base records. Each row changes at most one of them, so the field named in the
        // row depends on a single known difference.
        const QByteArray d = DisplayFields().bytes();
        const QByteArray p = PaletteFields().bytes();
        const QByteArray io = IOFields().bytes();
        QTest::newRow("thickness 3 and 5") << d << p << io << "thickness_spinbox"
                                           << "3.5";
        QTest::newRow("thickness 12 and 5")
            << with(DisplayFields(), [](DisplayFields &r) { r.mm = 12; }) << p << io << "thickness_spinbox"
            << "12.5";
        QTest::newRow("thickness 99 and 9") << with(DisplayFields(), [](DisplayFields &r) { r.mm = 99, r.tenths = 9; })
                                            << p << io << "thickness_spinbox"
                                            << "99.9";
        QTest::newRow("limit 20") << d << p << io << "magnitudeLimitFloatSpinBox"
                                  << "20.000";
        // The field stops at 1000, so a larger stored limit is shown as that maximum. The stored
        // 1234 is still what goes back, as onlySetSendsTheRecordsUnchanged checks.
        QTest::newRow("limit 1234") << with(DisplayFields(), [](DisplayFields &r) { r.limit = 1234; }) << p << io
                                    << "magnitudeLimitFloatSpinBox"
                                    << "1000.000";
        // 0.009 has no exact binary form and the field works in thousandths, so it must come out
        // as 9 of them and not drop to 8.
        QTest::newRow("limit 0.009") << with(DisplayFields(), [](DisplayFields &r) { r.limit = 0.009; }) << p << io
                                     << "magnitudeLimitFloatSpinBox"
                                     << "0.009";
        // Not-a-number fails every ordered comparison, so a plain range check does not catch it,
        // and converting it to an integer is undefined. The field has to show zero.
        QTest::newRow("limit not a number") << with(DisplayFields(), [](DisplayFields &r) { r.limit = std::nan(""); })
                                            << p << io << "magnitudeLimitFloatSpinBox"
                                            << "0.000";
        // The magnitude cutoff box holds what the main window's box holds, 0 to 180.
        QTest::newRow("magnitude cutoff 180")
            << with(DisplayFields(), [](DisplayFields &r) { r.magnitudeCutoff = 180; }) << p << io
            << "_magnitude_cutoff_init"
            << "180";
        QTest::newRow("magnitude cutoff 200 shown as the main box shows it")
            << with(DisplayFields(), [](DisplayFields &r) { r.magnitudeCutoff = 200; }) << p << io
            << "_magnitude_cutoff_init"
            << "180";
        QTest::newRow("limit unit position 4")
            << with(DisplayFields(), [](DisplayFields &r) { r.limitUnit = 4; }) << p << io << "_magnitude_limit_unit"
            << "Birefringent in natural units";
        // The fraction is cut, not rounded: rounding would show 633.
        QTest::newRow("wavelength 632.8")
            << with(DisplayFields(), [](DisplayFields &r) { r.wavelength = 632.8; }) << p << io << "_illumination"
            << "632";
        // Uses 2 instead of 1 to show that the unit is not tied to the exact value 1.
        QTest::newRow("inch") << with(DisplayFields(), [](DisplayFields &r) { r.inch = 2; }) << p << io
                              << "unitCombobox"
                              << "inch";
        QTest::newRow("keep on loading 2 is off")
            << with(DisplayFields(), [](DisplayFields &r) { r.keepOnLoad = 2; }) << p << io << "_keep_roi_measurement"
            << "off";
        // "Soda lime" comes from glassTypes; the built-in item would read "Soda-lime glass".
        QTest::newRow("object type") << with(DisplayFields(), [](DisplayFields &r) { r.objectType = 1; }) << p << io
                                     << "_object_type_init"
                                     << "Soda lime";
        QTest::newRow("user palette listed")
            << d << with(PaletteFields(), [](PaletteFields &r) { r.user = "zz"; }) << io << "_user_palette_init"
            << "zz";
        // A stored name that is missing from the list is still shown, so the operator sees what
        // the record holds and not another palette.
        QTest::newRow("user palette not listed")
            << d << with(PaletteFields(), [](PaletteFields &r) { r.user = "gone"; }) << io << "_user_palette_init"
            << "gone";
        QTest::newRow("direction palette")
            << d << with(PaletteFields(), [](PaletteFields &r) { r.direction = 7; }) << io << "_direction_palette_init"
            << "dir gray";
        // '9' is 57, and taking off '0', which is 48, leaves the 9 on display.
        QTest::newRow("analyser id") << d << p << with(IOFields(), [](IOFields &r) { r.analizator = '9'; })
                                     << "analizatorIdSpinbox"
                                     << "9";
        QTest::newRow("keep on export") << d << p << with(IOFields(), [](IOFields &r) { r.keepROI = 1; })
                                        << "_keep_roi_init"
                                        << "on";
        QTest::newRow("log folder") << d << p << with(IOFields(), [](IOFields &r) { r.log = "logs/"; })
                                    << "logFilePathEdit"
                                    << "logs/";
    }

    void fieldsShowTheRecords()
    {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, palettes);
        QFETCH(QByteArray, io);
        QFETCH(QString, name);
        QFETCH(QString, text);
        fill(display, palettes, io);
        QCOMPARE(shown(field(name.toLatin1().constData())), text);
    }

    // "Set" alone sends every record as it came, also where a field cannot show the stored value.
    void onlySetSendsTheRecordsUnchanged_data()
    {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("palettes");
        QTest::addColumn<QByteArray>("io");
        // Lists vary per row too, because an empty or shorter list leaves a stored choice with
        // nothing to point at.
        QTest::addColumn<QStringList>("objectTypes");
        QTest::addColumn<QStringList>("users");
        const QByteArray d = DisplayFields().bytes();
        const QByteArray p = PaletteFields().bytes();
        const QByteArray io = IOFields().bytes();
        // Shorthands that give a row the default record with one change applied. The generic
        // parameter lets each row pass its own lambda.
        auto display = [](auto change) { return with(DisplayFields(), change); };
        auto palettes = [](auto change) { return with(PaletteFields(), change); };
        auto inout = [](auto change) { return with(IOFields(), change); };
        QTest::newRow("the store's defaults") << d << p << io << glassTypes << userPalettes;
        QTest::newRow("thickness 12.5 mm")
            << display([](DisplayFields &r) { r.mm = 12; }) << p << io << glassTypes << userPalettes;
        QTest::newRow("thickness 99.9 mm")
            << display([](DisplayFields &r) { r.mm = 99, r.tenths = 9; }) << p << io << glassTypes << userPalettes;
        QTest::newRow("thickness 0") << display([](DisplayFields &r) { r.mm = 0, r.tenths = 0; }) << p << io
                                     << glassTypes << userPalettes;
        // The field shows 632, so building the record from the displayed text would lose the .8.
        QTest::newRow("wavelength with a fraction")
            << display([](DisplayFields &r) { r.wavelength = 632.8; }) << p << io << glassTypes << userPalettes;
        // Half a thousandth lies between two steps of the field, so the exact value survives only
        // if the stored number is sent while the field is untouched.
        QTest::newRow("limit finer than a thousandth")
            << display([](DisplayFields &r) { r.limit = 0.0005; }) << p << io << glassTypes << userPalettes;
        QTest::newRow("limit beyond the field")
            << display([](DisplayFields &r) { r.limit = 1234; }) << p << io << glassTypes << userPalettes;
        QTest::newRow("limit 0.009") << display([](DisplayFields &r) { r.limit = 0.009; }) << p << io << glassTypes
                                     << userPalettes;
        QTest::newRow("limit unit in natural units")
            << display([](DisplayFields &r) { r.limitUnit = 4; }) << p << io << glassTypes << userPalettes;
        // The list has positions 0 to 7, so 9 selects no item in it.
        QTest::newRow("limit unit beyond the list")
            << display([](DisplayFields &r) { r.limitUnit = 9; }) << p << io << glassTypes << userPalettes;
        QTest::newRow("modes, inch and flags")
            << display([](DisplayFields &r) { r.displayMode = 7, r.referenceMode = 3, r.inch = 1, r.keepOnNew = 0; })
            << p << io << glassTypes << userPalettes;
        // Both values must come back as 2. Rebuilding them from the widgets would give 1 for the
        // inch and 0 for the unticked box.
        QTest::newRow("inch written as 2, keep flag as 2")
            << display([](DisplayFields &r) { r.inch = 2, r.keepOnLoad = 2; }) << p << io << glassTypes << userPalettes;
        // The magnitude cutoff field starts at 0 and cannot hold -2, yet -2 has to be sent back.
        QTest::newRow("cutoffs beyond the fields")
            << display([](DisplayFields &r) { r.intensityCutoff = 300, r.magnitudeCutoff = -2; }) << p << io
            << glassTypes << userPalettes;
        QTest::newRow("object type beyond the list")
            << display([](DisplayFields &r) { r.objectType = 5; }) << p << io << glassTypes << userPalettes;
        // With no items at all there is no current entry to read a position from, yet the stored 2
        // has to survive.
        QTest::newRow("no glass types") << display([](DisplayFields &r) { r.objectType = 2; }) << p << io
                                        << QStringList() << userPalettes;
        QTest::newRow("no palette files") << d << p << io << glassTypes << QStringList();
        QTest::newRow("user palette not listed")
            << d << palettes([](PaletteFields &r) { r.user = "gone"; }) << io << glassTypes << userPalettes;
        QTest::newRow("no user palette name")
            << d << palettes([](PaletteFields &r) { r.user = QString(); }) << io << glassTypes << userPalettes;
        // One past the end in the first two lists: directions run from 0 to 8 and magnitudes from
        // 0 to 3. For intensity, -1 is the index a QComboBox uses for no selection.
        QTest::newRow("palette positions beyond the lists")
            << d << palettes([](PaletteFields &r) { r.direction = 9, r.magnitude = 4, r.intensity = -1; }) << io
            << glassTypes << userPalettes;
        QTest::newRow("ids 9 and 3") << d << p << inout([](IOFields &r) { r.analizator = '9', r.polarizator = '3'; })
                                     << glassTypes << userPalettes;
        // '0' + 180 is 228, and -56 is the same eight bits read as a signed number. Both have to
        // return as the full integers they came as, not shortened to a character.
        QTest::newRow("id beyond the field")
            << d << p << inout([](IOFields &r) { r.analizator = '0' + 180, r.polarizator = -56; }) << glassTypes
            << userPalettes;
        QTest::newRow("paths") << d << p << inout([](IOFields &r) { r.keepROI = 1, r.log = "logs/"; }) << glassTypes
                               << userPalettes;
        QTest::newRow("no paths") << d << p << inout([](IOFields &r) { r.pdf = QString(), r.log = QString(); })
                                  << glassTypes << userPalettes;
    }

    void onlySetSendsTheRecordsUnchanged()
    {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, palettes);
        QFETCH(QByteArray, io);
        QFETCH(QStringList, objectTypes);
        QFETCH(QStringList, users);
        fill(display, palettes, io, objectTypes, users);
        const QList<QPair<int, QByteArray>> sent = pressSet();
        // Set sends all three records even when nothing changed, and in this fixed order.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0], qMakePair(1, display));
        QCOMPARE(sent[1], qMakePair(2, palettes));
        QCOMPARE(sent[2], qMakePair(3, io));
        // Set also closes the dialog.
        QVERIFY(!dialog->isVisible());
    }

    // A field the operator changed goes out with its new value; every other value of the records as it came.
    void changedFieldIsSent_data()
    {
        // Name and input say which field is operated and how; type and record say which of the
        // three records must differ and what it must then hold. For a combo box the input is a
        // list position, for the spin boxes and the path it is the text to enter.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("record");
        // Stored values the fields cannot show exactly, so a field changed beside them shows whether they stay.
        const DisplayFields d = [] {
            // changedFieldIsSent builds the same starting record again. The two have to stay
            // equal, or the display rows would expect values that were never loaded.
            DisplayFields r;
            r.wavelength = 632.8;
            r.limit = 0.0005;
            r.mm = 12;
            return r;
        }();
        // Captures the base record by reference, which is fine because the lambda is used only
        // inside this function; with then changes a copy.
        auto display = [&d](auto change) { return with(d, change); };
        auto palettes = [](auto change) { return with(PaletteFields(), change); };
        auto inout = [](auto change) { return with(IOFields(), change); };
        QTest::newRow("display mode") << "_display_mode_init"
                                      << "7" << 1 << display([](DisplayFields &r) { r.displayMode = 7; });
        QTest::newRow("reference mode") << "_reference_mode_init"
                                        << "2" << 1 << display([](DisplayFields &r) { r.referenceMode = 2; });
        QTest::newRow("object type") << "_object_type_init"
                                     << "2" << 1 << display([](DisplayFields &r) { r.objectType = 2; });
        QTest::newRow("intensity cutoff") << "_intensity_cutoff_init"
                                          << "25" << 1 << display([](DisplayFields &r) { r.intensityCutoff = 25; });
        QTest::newRow("magnitude cutoff") << "_magnitude_cutoff_init"
                                          << "180" << 1 << display([](DisplayFields &r) { r.magnitudeCutoff = 180; });
        // Both halves of the thickness change together: the stored 12 and 5 become 4 and 2, while
        // the odd wavelength and limit beside them stay.
        QTest::newRow("thickness") << "thickness_spinbox"
                                   << "4.2" << 1 << display([](DisplayFields &r) { r.mm = 4, r.tenths = 2; });
        QTest::newRow("thickness beyond 9.9 mm")
            << "thickness_spinbox"
            << "57.3" << 1 << display([](DisplayFields &r) { r.mm = 57, r.tenths = 3; });
        // Once edited, the field's own value replaces the stored 0.0005, so the new limit goes out
        // as 35.5.
        QTest::newRow("magnitude limit") << "magnitudeLimitFloatSpinBox"
                                         << "35.5" << 1 << display([](DisplayFields &r) { r.limit = 35.5; });
        // A comma typed is the decimal point.
        QTest::newRow("thickness with a comma")
            << "thickness_spinbox"
            << "4,5" << 1 << display([](DisplayFields &r) { r.mm = 4, r.tenths = 5; });
        QTest::newRow("magnitude limit with a comma")
            << "magnitudeLimitFloatSpinBox"
            << "12,5" << 1 << display([](DisplayFields &r) { r.limit = 12.5; });
        QTest::newRow("magnitude limit unit") << "_magnitude_limit_unit"
                                              << "4" << 1 << display([](DisplayFields &r) { r.limitUnit = 4; });
        QTest::newRow("length unit") << "unitCombobox"
                                     << "1" << 1 << display([](DisplayFields &r) { r.inch = 1; });
        // An empty input flips a check box: the stored 1 becomes 0 here, and the keep ROI on
        // export row goes from 0 to 1.
        QTest::newRow("keep ROI on loading") << "_keep_roi_measurement"
                                             << "" << 1 << display([](DisplayFields &r) { r.keepOnLoad = 0; });
        QTest::newRow("keep ROI on new measurement") << "_keep_roi_new_measurement"
                                                     << "" << 1 << display([](DisplayFields &r) { r.keepOnNew = 0; });
        QTest::newRow("direction palette") << "_direction_palette_init"
                                           << "7" << 2 << palettes([](PaletteFields &r) { r.direction = 7; });
        QTest::newRow("magnitude palette") << "_magnitude_palette_init"
                                           << "2" << 2 << palettes([](PaletteFields &r) { r.magnitude = 2; });
        QTest::newRow("intensity palette") << "_intensity_palette_init"
                                           << "3" << 2 << palettes([](PaletteFields &r) { r.intensity = 3; });
        // The input is the position of "zz" in userPalettes, but the record gets the name.
        QTest::newRow("user palette") << "_user_palette_init"
                                      << "2" << 2 << palettes([](PaletteFields &r) { r.user = "zz"; });
        QTest::newRow("keep ROI on export") << "_keep_roi_init"
                                            << "" << 3 << inout([](IOFields &r) { r.keepROI = 1; });
        QTest::newRow("PDF reader") << "pdfReaderPathEdit"
                                    << "/usr/bin/reader" << 3 << inout([](IOFields &r) { r.pdf = "/usr/bin/reader"; });
    }

    void changedFieldIsSent()
    {
        QFETCH(QString, name);
        QFETCH(QString, input);
        QFETCH(int, type);
        QFETCH(QByteArray, record);
        DisplayFields d;
        d.wavelength = 632.8;
        d.limit = 0.0005;
        d.mm = 12;
        // Kept in sending order, so the record of type t is at index t - 1.
        const QList<QByteArray> arrived{d.bytes(), PaletteFields().bytes(), IOFields().bytes()};
        fill(arrived[0], arrived[1], arrived[2]);
        // Has to come after fill, which would overwrite the edit, and before Set, which reads it.
        fixtures::operate(field(name.toLatin1().constData()), input);
        const QList<QPair<int, QByteArray>> sent = pressSet();
        QCOMPARE(sent.size(), 3);
        // The record of the row's type must equal the expected one and the other two must equal
        // what arrived, so an edit that leaks into a second record is caught.
        for (int t = 1; t <= 3; ++t)
            QCOMPARE(sent[t - 1], qMakePair(t, t == type ? record : arrived[t - 1]));
    }

    // The settings records keep the limit's unit as a position in this list, whose order is not the units'.
    void limitUnitIsSentAsItsListPosition()
    {
        fill(DisplayFields().bytes(), PaletteFields().bytes(), IOFields().bytes());
        auto *units = field<QComboBox>("_magnitude_limit_unit");
        fixtures::operate(units, "4");
        QCOMPARE(units->currentText(), QStringLiteral("Birefringent in natural units"));
        // value(0) gives an empty pair when nothing was sent, so that case shows up as a failed
        // comparison and not as an out-of-range access.
        QCOMPARE(pressSet().value(0).second, with(DisplayFields(), [](DisplayFields &r) { r.limitUnit = 4; }));
    }

    // A record cut short fills nothing, and the records that did arrive go back whole.
    void aRecordCutShortFillsNothing()
    {
        // Complete records go in first, so there are known values that the short ones could
        // wrongly replace.
        fill(DisplayFields().bytes(), PaletteFields().bytes(), IOFields().bytes());
        DisplayFields changed;
        changed.mm = 7;
        // With four bytes per integer and eight per double, 40 bytes end right after the limit's
        // unit: 7 * 4 + 8 + 4. The changed thickness is inside the part that arrives, so a reader
        // that filled fields as it went would show 7.5.
        dialog->setInitialSettings(changed.bytes().left(40));
        // Just the last byte is missing, so the three positions before the name are complete and
        // still must not be applied.
        dialog->setInitialPalettes(with(PaletteFields(), [](PaletteFields &r) { r.user = "zz"; }).chopped(1));
        // An empty array counts as cut short too and must not reset the I/O fields.
        dialog->setInitialIO(QByteArray());
        QCOMPARE(shown(field("thickness_spinbox")), QStringLiteral("3.5"));
        QCOMPARE(shown(field("_user_palette_init")), QStringLiteral("black"));
        const QList<QPair<int, QByteArray>> sent = pressSet();
        // The record sent back is the earlier complete one, byte for byte, so a rejected record
        // must not replace the stored copy either.
        QCOMPARE(sent.value(0).second, DisplayFields().bytes());
        QCOMPARE(sent.value(1).second, PaletteFields().bytes());
        QCOMPARE(sent.value(2).second, IOFields().bytes());
    }

    void waysOutWithoutSetSendNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("window close button") << "close";
    }

    void waysOutWithoutSetSendNothing()
    {
        QFETCH(QString, how);
        fill(DisplayFields().bytes(), PaletteFields().bytes(), IOFields().bytes());
        // Leaves an unsaved edit in the dialog, so each way out is tried with something to
        // discard.
        fixtures::operate(field("thickness_spinbox"), "4.2");
        // Connected before the dialog is left, so it would catch a signal sent while closing.
        QSignalSpy spy(dialog.get(), &ResultDisplaySettings::signalSet);
        if (how == "Cancel")
            QTest::mouseClick(field<QPushButton>("_cancel"), Qt::LeftButton);
        else if (how == "Escape")
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->close();
        QCOMPARE(spy.count(), 0);
        QVERIFY(!dialog->isVisible());
    }

    void browseButtonsFillTheirPaths_data()
    {
        // The slot is called by name, and the dialog name is what the driver is expected to report
        // for the file dialog it meets.
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("dialogName");
        QTest::addColumn<QString>("edit");
        // True when a folder is to be chosen; otherwise the test creates a file to choose.
        QTest::addColumn<bool>("folder");
        QTest::newRow("PDF reader") << "pdfReaderBrowseButton_clicked"
                                    << "PDF Reader"
                                    << "pdfReaderPathEdit" << false;
        // The log folder's button is disabled in this form; its slot still works.
        QTest::newRow("log folder") << "logFileBrowseButton_clicked"
                                    << "Log File"
                                    << "logFilePathEdit" << true;
    }

    void browseButtonsFillTheirPaths()
    {
        QFETCH(QString, slot);
        QFETCH(QString, dialogName);
        QFETCH(QString, edit);
        QFETCH(bool, folder);
        // Removes itself and its contents at the end of the function, so it has to outlive both
        // runs of the file dialog.
        QTemporaryDir dir;
        QString chosen = dir.path();
        if (!folder) {
            chosen = dir.filePath("reader");
            // Opening for writing creates the file, so there is an existing one to choose. It
            // closes at the end of this block, before the dialog gets to see it.
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        fill(DisplayFields().bytes(), PaletteFields().bytes(), IOFields().bytes());
        auto *path = field<QLineEdit>(edit.toLatin1().constData());
        const QString before = path->text();
        {
            // The answer is prepared before the slot is invoked: invokeMethod calls it directly in
            // this thread, so the test gets control back only after the slot has returned.
            ModalDriver driver;
            driver.cancel();
            QMetaObject::invokeMethod(dialog.get(), slot.toLatin1().constData());
            QVERIFY(driver.done());
            // Comparing the whole list also shows that exactly one dialog appeared.
            QCOMPARE(driver.seen, QStringList{"file:" + dialogName + "|/"});
        }
        // Cancelling must keep the old path and not clear it.
        QCOMPARE(path->text(), before);
        {
            // A new driver in its own scope, so the cancel prepared for the first run has no part
            // in this one.
            ModalDriver driver;
            driver.choose(chosen);
            QMetaObject::invokeMethod(dialog.get(), slot.toLatin1().constData());
            QVERIFY(driver.done());
        }
        QCOMPARE(path->text(), chosen);
    }

    // Every text of the dialog shows whole at its opening size; the picture is kept for a look at the layout.
    void textsShowWhole()
    {
        // Position 4 is the longest text in the limit unit list, so the combo box is measured with
        // the widest entry selected.
        fill(with(DisplayFields(), [](DisplayFields &r) { r.limitUnit = 4, r.wavelength = 632.8; }),
             PaletteFields().bytes(), with(IOFields(), [](IOFields &r) { r.log = "logs/"; }));
        // Lets pending layout and resize events run, so the widths measured next are the final
        // ones.
        QApplication::processEvents();
        for (QWidget *widget : dialog->findChildren<QWidget *>()) {
            // Derived classes pass these casts too, so specialised spin boxes and buttons are
            // measured with the plain ones.
            const bool hasText = qobject_cast<QLabel *>(widget) || qobject_cast<QPushButton *>(widget) ||
                                 qobject_cast<QComboBox *>(widget) || qobject_cast<QSpinBox *>(widget);
            // Hidden widgets are skipped because their size need not have been set by a layout.
            if (hasText && widget->isVisible())
                QVERIFY2(widget->width() >= widget->sizeHint().width(), qPrintable(widget->objectName()));
        }
        // A group box counts its title in its minimum size hint, so this catches a title that is
        // cut off.
        for (QGroupBox *group : dialog->findChildren<QGroupBox *>())
            QVERIFY2(group->width() >= group->minimumSizeHint().width(), qPrintable(group->objectName()));
        // The relative name puts the picture in the working directory, so the test also fails
        // where that cannot be written.
        QVERIFY(dialog->grab().save(QStringLiteral("resultdisplaysettings.png")));
    }
};

// Creates a QApplication, which widgets need before the first of them is constructed.
QTEST_MAIN(ResultDisplaySettingsTest)
#include "tst_resultdisplaysettings.moc"
