// The palette and input/output settings records against records laid out byte by byte.

#include "app/settings.h"
#include "mainwindow/model/settingsrecords.h"
#include "results/resulttypes.h"
#include "tests/support/bigendian.h"
#include "tests/support/inikeys.h"
#include "tests/support/settingsfolder.h"

#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using fixtures::BigEndian;
using fixtures::iniKeys;

// Checks how settings records travel between their byte form and the INI file, in both directions.
// Rows in the _data functions supply a record type number (1 display, 2 palettes, 3 input/output),
// bytes and the INI keys expected to differ afterwards; the test bodies pass the bytes to
// settingsrecords::Store and compare the whole file, so a stray write fails as surely as a missing
// one. A second group checks the palettes and input/output records alone, against big-endian bytes
// built by hand. The cases share the redirected settings folder, which has to be in place before a
// Settings object is made.
Q_DECLARE_METATYPE(InitialPalettesRecord)
Q_DECLARE_METATYPE(InitialIORecord)

namespace
{

InitialPalettesRecord palettes(qint32 direction, qint32 magnitude, qint32 intensity, const QString &user)
{
    InitialPalettesRecord r;
    r.directionPalette = direction;
    r.magnitudePalette = magnitude;
    r.intensityPalette = intensity;
    r.userPalette = user;
    return r;
}

// Both ids are passed as character codes widened to 32 bits, not as numbers: '9' goes in as 57.
// The type is qint32 so that rows can also pass codes that are no digit, such as 128 or -56.
InitialIORecord io(qint32 keepROI, qint32 analizator, qint32 polarizator, const QString &pdf, const QString &log)
{
    InitialIORecord r;
    r.keepROI = keepROI;
    r.analizatorId = analizator;
    r.polarizatorId = polarizator;
    r.pdfReaderPath = pdf;
    r.logPath = log;
    return r;
}

// Lays out a display record without using the record class, so the expected layout does not depend
// on the code under test. The four literals are, in order, reference mode 2, object type 1,
// intensity cutoff 25 and magnitude cutoff 30, and the rows below expect these values. Eleven
// 32-bit fields and two doubles make 60 bytes, a size the cut-short row relies on.
QByteArray display(qint32 mode, qint32 mm, qint32 tenths, double limit, qint32 limitUnit, double wavelength,
                   qint32 inch, qint32 keepOnLoad, qint32 keepOnNew)
{
    return BigEndian()
        .i32(mode)
        .i32(2)
        .i32(1)
        .i32(25)
        .i32(30)
        .i32(mm)
        .i32(tenths)
        .f64(limit)
        .i32(limitUnit)
        .f64(wavelength)
        .i32(inch)
        .i32(keepOnLoad)
        .i32(keepOnNew)
        .bytes;
}

using Keys = QMap<QString, QString>;

// The records the Properties dialog is opened with over a store of defaults.
InitialSettingsRecord defaultDisplay()
{
    // Fields not assigned here keep the initial values the record type gives them. The default
    // thickness of 3.5 mm is split over two fields, 3 whole millimetres and 5 tenths, and the
    // thickness rows build on both.
    InitialSettingsRecord r;
    r.intensityCutoff = 10;
    r.magnitudeCutoff = 10;
    r.thicknessMm = 3;
    r.thicknessTenths = 5;
    r.magnitudeLimit = 20;
    r.wavelength = 625;
    r.keepROIOnLoad = 1;
    r.keepROIOnNew = 1;
    return r;
}

// Another copy of the program setting a key of its own to a value no record below holds, by key.
const QMap<QString, std::function<void(Settings &)>> otherCopysChange{
    {"resultdisplay/displayMode", [](Settings &s) { s.SetDisplayMode(5); }},
    {"resultdisplay/referenceMode", [](Settings &s) { s.SetReferenceMode(3); }},
    {"resultdisplay/objectType", [](Settings &s) { s.SetObjectType(2); }},
    {"resultdisplay/intensityCutoff", [](Settings &s) { s.SetIntensityCutoff(40); }},
    {"resultdisplay/magnitudeCutoff", [](Settings &s) { s.SetMagnitudeCutoff(50); }},
    {"resultdisplay/thickness", [](Settings &s) { s.SetThickness(8.8); }},
    {"resultdisplay/magnitudeLimit", [](Settings &s) { s.SetMagnitudeLimit(33); }},
    {"resultdisplay/magnitudeLimitUnit", [](Settings &s) { s.SetMagnitudeLimitUnit(2); }},
    {"lightsource/lambda", [](Settings &s) { s.SetLambda(500); }},
    {"units/inch", [](Settings &s) { s.SetInch(true); }},
    {"resultdisplay/keepROIMeasurement", [](Settings &s) { s.SetKeepROIMeasurement(false); }},
    {"resultdisplay/keepROINewMeasurement", [](Settings &s) { s.SetKeepROINewMeasurement(false); }},
    {"palette/directionPalette", [](Settings &s) { s.SetDirectionPalette(6); }},
    {"palette/magnitudePalette", [](Settings &s) { s.SetMagnitudePalette(3); }},
    {"palette/intensityPalette", [](Settings &s) { s.SetIntensityPalette(2); }},
    {"palette/userPalette", [](Settings &s) { s.SetUserPalette("theirs"); }},
    {"io/keepROI", [](Settings &s) { s.SetKeepROI(true); }},
    {"ids/analizator", [](Settings &s) { s.SetAnalizatorId('8'); }},
    {"ids/polarizator", [](Settings &s) { s.SetPolarizatorId('6'); }},
    {"pdfreader/path", [](Settings &s) { s.SetPdfReaderPath("/their/reader"); }},
    {"log/path", [](Settings &s) { s.SetLogPath("their/"); }}};

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope. The alias is needed too: the comma in QMap<QString, QString> would split
// the macro's argument in two.
Q_DECLARE_METATYPE(Keys)

class SettingsRecordsTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can replace it for each data row; destroying a QTemporaryDir
    // removes its folder with the INI file in it.
    std::unique_ptr<QTemporaryDir> config;

private slots:
    // Each case starts from an INI file of defaults in a folder of its own.
    void init()
    {
        // The new folder is created before the assignment destroys the previous one, so the two
        // cannot share a path and no settings carry over from the row before.
        config = std::make_unique<QTemporaryDir>();
        QVERIFY(config->isValid());
        // Has to come before a test makes its first Settings object, or that object would not work
        // on this row's folder.
        fixtures::SettingsFolder::redirect(config->path());
    }

    // Storing a record writes each of its keys; every other key keeps its value.
    void storeWritesTheRecordsKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("record");
        // Lists just the keys whose value differs from the defaults after the store. A field that
        // is written with its default value is left out of the list, as the untouched keys are.
        QTest::addColumn<Keys>("changed");
        // Thickness joins two fields into one key: 2 mm and 3 tenths are stored as 2.3. The two
        // keep flags differ, 1 and 0, so a swap of the two would show.
        QTest::newRow("display") << 1 << display(7, 2, 3, 0.25, 4, 632.8, 1, 1, 0)
                                 << Keys{{"resultdisplay/displayMode", "7"},
                                         {"resultdisplay/referenceMode", "2"},
                                         {"resultdisplay/objectType", "1"},
                                         {"resultdisplay/intensityCutoff", "25"},
                                         {"resultdisplay/magnitudeCutoff", "30"},
                                         {"resultdisplay/thickness", "2.3"},
                                         {"resultdisplay/magnitudeLimit", "0.25"},
                                         {"resultdisplay/magnitudeLimitUnit", "4"},
                                         {"lightsource/lambda", "632.8"},
                                         {"units/inch", "true"},
                                         {"resultdisplay/keepROIMeasurement", "true"},
                                         {"resultdisplay/keepROINewMeasurement", "false"}};
        // Any length unit but 0 is inch; a keep flag is on only at 1.
        QTest::newRow("display, fields of 2") << 1 << display(0, 0, 0, 20, 0, 625, 2, 2, 2)
                                              << Keys{{"resultdisplay/referenceMode", "2"},
                                                      {"resultdisplay/objectType", "1"},
                                                      {"resultdisplay/intensityCutoff", "25"},
                                                      {"resultdisplay/magnitudeCutoff", "30"},
                                                      {"resultdisplay/thickness", "0"},
                                                      {"units/inch", "true"},
                                                      {"resultdisplay/keepROIMeasurement", "false"},
                                                      {"resultdisplay/keepROINewMeasurement", "false"}};
        // The three positions are all different, so a palette stored under a neighbour's key fails
        // the comparison.
        QTest::newRow("palettes") << 2 << palettes(7, 2, 3, "zz").ToByteArray()
                                  << Keys{{"palette/directionPalette", "7"},
                                          {"palette/magnitudePalette", "2"},
                                          {"palette/intensityPalette", "3"},
                                          {"palette/userPalette", "zz"}};
        QTest::newRow("input/output") << 3 << io(1, '9', '3', "/usr/bin/reader", "logs/").ToByteArray()
                                      << Keys{{"io/keepROI", "true"},
                                              {"ids/analizator", "9"},
                                              {"ids/polarizator", "3"},
                                              {"pdfreader/path", "/usr/bin/reader"},
                                              {"log/path", "logs/"}};
        // The store keeps one digit per device id: a code that is no digit leaves the stored id.
        QTest::newRow("input/output, ids that are no digit")
            << 3 << io(2, '0' + 80, -56, "/usr/bin/reader", "").ToByteArray()
            << Keys{{"pdfreader/path", "/usr/bin/reader"}};
    }

    void storeWritesTheRecordsKeys()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, record);
        QFETCH(Keys, changed);
        Settings store;
        // The snapshot is taken once the Settings object exists and before anything is stored.
        // Laying the changed keys over it gives the complete file expected, including the keys
        // that must stay.
        Keys expected = iniKeys(store.FileName());
        for (auto it = changed.begin(); it != changed.end(); ++it)
            expected[it.key()] = it.value();
        // Without a shown record there is nothing to compare against, so the fields are stored
        // whether or not they differ from what the file holds.
        QVERIFY(settingsrecords::Store(store, type, record));
        QCOMPARE(iniKeys(store.FileName()), expected);
        // What the store holds is what the file holds.
        QCOMPARE(Settings().GetThickness(), store.GetThickness());
        // A newly made Settings reads the file, while store answers from the object the record
        // went through; the two must agree.
        QCOMPARE(Settings().GetUserPalette(), store.GetUserPalette());
        QCOMPARE(Settings().GetAnalizatorId(), store.GetAnalizatorId());
    }

    // With the record the dialog was opened with, only the field the operator changed is stored. Another copy of
    // the program changed every other key meanwhile (all but the changed one, which it leaves as this copy's
    // dialog showed it): they all stay as it set them.
    void storeWithTheShownRecordWritesOnlyTheChangedField_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("shown");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<Keys>("changed");
        const InitialSettingsRecord d = defaultDisplay();
        // Builds a row from two records that differ in what change() touches. Both go through
        // ToByteArray, so a difference in the bytes comes from that one field.
        const auto displayRow = [&d](const char *name, auto change, Keys changed) {
            InitialSettingsRecord sent = d;
            change(sent);
            QTest::newRow(name) << 1 << d.ToByteArray() << sent.ToByteArray() << changed;
        };
        using R = InitialSettingsRecord &;
        // Sent equals shown, so nothing may be written, even though the other copy has by then
        // changed all the keys in its table.
        displayRow(
            "display, nothing changed", [](R) {}, Keys{});
        displayRow(
            "display mode", [](R r) { r.displayMode = 7; }, Keys{{"resultdisplay/displayMode", "7"}});
        displayRow(
            "reference mode", [](R r) { r.referenceMode = 1; }, Keys{{"resultdisplay/referenceMode", "1"}});
        displayRow(
            "object type", [](R r) { r.objectType = 1; }, Keys{{"resultdisplay/objectType", "1"}});
        displayRow(
            "intensity cutoff", [](R r) { r.intensityCutoff = 25; }, Keys{{"resultdisplay/intensityCutoff", "25"}});
        displayRow(
            "magnitude cutoff", [](R r) { r.magnitudeCutoff = 30; }, Keys{{"resultdisplay/magnitudeCutoff", "30"}});
        // Two fields share the thickness key, so changing one rewrites the value with the other as
        // shown: 12 mm with the untouched 5 tenths gives 12.5.
        displayRow(
            "thickness, whole millimetres", [](R r) { r.thicknessMm = 12; }, Keys{{"resultdisplay/thickness", "12.5"}});
        // The reverse case: the tenths drop to 0 beside the untouched 3 mm, and the key reads 3
        // with no decimals.
        displayRow(
            "thickness, tenths", [](R r) { r.thicknessTenths = 0; }, Keys{{"resultdisplay/thickness", "3"}});
        displayRow(
            "magnitude limit", [](R r) { r.magnitudeLimit = 0.25; }, Keys{{"resultdisplay/magnitudeLimit", "0.25"}});
        displayRow(
            "magnitude limit unit", [](R r) { r.magnitudeLimitUnit = 4; },
            Keys{{"resultdisplay/magnitudeLimitUnit", "4"}});
        displayRow(
            "wavelength", [](R r) { r.wavelength = 632.8; }, Keys{{"lightsource/lambda", "632.8"}});
        displayRow(
            "length unit", [](R r) { r.inch = 1; }, Keys{{"units/inch", "true"}});
        // The keep flags start at 1 in the shown record, so the change to test is switching them
        // off.
        displayRow(
            "keep ROI on loading", [](R r) { r.keepROIOnLoad = 0; },
            Keys{{"resultdisplay/keepROIMeasurement", "false"}});
        displayRow(
            "keep ROI on a new measurement", [](R r) { r.keepROIOnNew = 0; },
            Keys{{"resultdisplay/keepROINewMeasurement", "false"}});

        // Serves as the shown record for all palette rows; each sent record repeats its values
        // except in the one field under test.
        const InitialPalettesRecord p = palettes(0, 0, 0, "black");
        QTest::newRow("palettes, nothing changed") << 2 << p.ToByteArray() << p.ToByteArray() << Keys{};
        QTest::newRow("direction palette") << 2 << p.ToByteArray() << palettes(7, 0, 0, "black").ToByteArray()
                                           << Keys{{"palette/directionPalette", "7"}};
        QTest::newRow("magnitude palette") << 2 << p.ToByteArray() << palettes(0, 2, 0, "black").ToByteArray()
                                           << Keys{{"palette/magnitudePalette", "2"}};
        QTest::newRow("intensity palette") << 2 << p.ToByteArray() << palettes(0, 0, 1, "black").ToByteArray()
                                           << Keys{{"palette/intensityPalette", "1"}};
        QTest::newRow("user palette") << 2 << p.ToByteArray() << palettes(0, 0, 0, "test").ToByteArray()
                                      << Keys{{"palette/userPalette", "test"}};

        const InitialIORecord i = io(0, '1', '0', "xdg-open", "");
        QTest::newRow("input/output, nothing changed") << 3 << i.ToByteArray() << i.ToByteArray() << Keys{};
        QTest::newRow("keep ROI on export")
            << 3 << i.ToByteArray() << io(1, '1', '0', "xdg-open", "").ToByteArray() << Keys{{"io/keepROI", "true"}};
        QTest::newRow("analizator id") << 3 << i.ToByteArray() << io(0, '4', '0', "xdg-open", "").ToByteArray()
                                       << Keys{{"ids/analizator", "4"}};
        QTest::newRow("polarizator id") << 3 << i.ToByteArray() << io(0, '1', '7', "xdg-open", "").ToByteArray()
                                        << Keys{{"ids/polarizator", "7"}};
        QTest::newRow("PDF reader") << 3 << i.ToByteArray() << io(0, '1', '0', "/usr/bin/reader", "").ToByteArray()
                                    << Keys{{"pdfreader/path", "/usr/bin/reader"}};
        QTest::newRow("log path") << 3 << i.ToByteArray() << io(0, '1', '0', "xdg-open", "logs/").ToByteArray()
                                  << Keys{{"log/path", "logs/"}};
    }

    void storeWithTheShownRecordWritesOnlyTheChangedField()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, shown);
        QFETCH(QByteArray, sent);
        QFETCH(Keys, changed);
        // Made before the other copy writes, like a program that was already running when its
        // settings file changed underneath it.
        Settings store;
        {
            Settings otherCopy;
            // Declared after otherCopy and therefore destroyed first, so the batch ends while the
            // object it refers to still exists. The closing brace ends both before the file is
            // read for the expected keys.
            const Settings::Batch oneWrite(otherCopy);
            for (auto it = otherCopysChange.cbegin(); it != otherCopysChange.cend(); ++it) {
                // Skips the key under test, which must still hold the value the dialog showed. In
                // the "thickness, tenths" row SetThickness(8.8) is left out and the setters for
                // the other 20 keys run, those of the other record types included.
                if (!changed.contains(it.key()))
                    it.value()(otherCopy);
            }
        }
        // Read after the other copy has finished, so the expectation holds its values. If Store
        // wrote the whole record, an intensity cutoff of 40 set by the other copy would fall back
        // to 10 and fail here.
        Keys expected = iniKeys(store.FileName());
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            expected[it.key()] = it.value();
        QVERIFY(settingsrecords::Store(store, type, sent, shown));
        QCOMPARE(iniKeys(store.FileName()), expected);
    }

    void storeRefusesWhatIsNoRecord_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("record");
        const QByteArray d = display(7, 12, 5, 0.5, 4, 632.8, 1, 1, 0);
        // The bytes are a complete display record, so the refusal has to come from the type
        // number.
        QTest::newRow("another type") << 4 << d;
        // One byte short of the full 60: the cut falls inside the last field, the flag for keeping
        // the region on a new measurement.
        QTest::newRow("display cut short") << 1 << d.left(59);
        QTest::newRow("palettes cut short") << 2 << palettes(7, 2, 3, "zz").ToByteArray().chopped(1);
        // Twelve bytes hold exactly the three numbers, so both strings are missing entirely, their
        // lengths included.
        QTest::newRow("input/output cut short") << 3 << io(1, '9', '3', "a", "b").ToByteArray().left(12);
        QTest::newRow("no record") << 1 << QByteArray();
    }

    void storeRefusesWhatIsNoRecord()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, record);
        Settings store;
        const Keys before = iniKeys(store.FileName());
        // A refusal means two things: Store returns false, and the file is left as it was, with no
        // fields stored from the readable front part of the record.
        QVERIFY(!settingsrecords::Store(store, type, record));
        QCOMPARE(iniKeys(store.FileName()), before);
    }

    void everyThicknessComesBackAsItsTwoFields()
    {
        // Goes through all 1000 pairs because tenths have no exact binary form. In double
        // arithmetic 2.3 - 2 comes out slightly below 0.3, so cutting ten times that down to a
        // whole number would give 2 instead of 3.
        for (int mm = 0; mm <= 99; ++mm) {
            for (int tenths = 0; tenths <= 9; ++tenths) {
                // Both start at -1, a value no pair contains, so an output that is never written
                // fails the comparison.
                qint32 whole = -1;
                qint32 digit = -1;
                settingsrecords::ThicknessFields(settingsrecords::ThicknessMm(mm, tenths), &whole, &digit);
                QCOMPARE(whole, mm);
                QCOMPARE(digit, tenths);
            }
        }
    }

    void palettesRecordIsTheLaidOutBytes_data()
    {
        QTest::addColumn<InitialPalettesRecord>("record");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("stored palettes") << palettes(5, 1, 3, "step4_7_10")
                                         << BigEndian().i32(5).i32(1).i32(3).str("step4_7_10").bytes;
        // A null string is written as a length of 0xFFFFFFFF with nothing after it, an empty one
        // as a length of 0. The next row covers the empty name, and reading has to tell the two
        // apart.
        QTest::newRow("no user palette yet")
            << palettes(0, 0, 0, QString()) << BigEndian().i32(0).i32(0).i32(0).u32(0xFFFFFFFFu).bytes;
        QTest::newRow("empty name") << palettes(0, 0, 0, "") << BigEndian().i32(0).i32(0).i32(0).u32(0).bytes;
        // The positions are carried as plain signed 32-bit values, with no range check in the
        // record itself. The character U+0151 does not fit into Latin-1, so a conversion to 8-bit
        // Latin text would lose it.
        QTest::newRow("negative positions and a non-Latin name")
            << palettes(-1, -2, 0x7FFFFFFF, QString::fromUtf8("d\u00e9f\u0151"))
            << BigEndian().i32(-1).i32(-2).i32(0x7FFFFFFF).str(QString::fromUtf8("d\u00e9f\u0151")).bytes;
    }
    void palettesRecordIsTheLaidOutBytes()
    {
        QFETCH(InitialPalettesRecord, record);
        QFETCH(QByteArray, bytes);
        QCOMPARE(record.ToByteArray(), bytes);
        // Starts from values that no row uses, so a field the reader forgets to set is noticed.
        InitialPalettesRecord read = palettes(9, 9, 9, "before");
        QVERIFY(InitialPalettesRecord::FromByteArray(bytes, &read));
        QCOMPARE(read.directionPalette, record.directionPalette);
        QCOMPARE(read.magnitudePalette, record.magnitudePalette);
        QCOMPARE(read.intensityPalette, record.intensityPalette);
        QCOMPARE(read.userPalette, record.userPalette);
        // QString treats null and empty as equal, so the comparison of the names above cannot see
        // one turned into the other.
        QCOMPARE(read.userPalette.isNull(), record.userPalette.isNull());
    }

    // Ids appear in the bytes as 32-bit character codes, '1' as 49 and '0' as 48. A negative id is
    // legal here: code 200 held in a signed 8-bit character is 200 - 256 = -56, and widening keeps
    // that value.
    void ioRecordIsTheLaidOutBytes_data()
    {
        QTest::addColumn<InitialIORecord>("record");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("defaults of a fresh store")
            << io(0, '1', '0', "/Program Files/Adobe/Reader 8.0/Reader/AcroRd32.exe", "")
            << BigEndian()
                   .i32(0)
                   .i32(49)
                   .i32(48)
                   .str("/Program Files/Adobe/Reader 8.0/Reader/AcroRd32.exe")
                   .u32(0)
                   .bytes;
        QTest::newRow("keep the region, null paths")
            << io(1, '9', '3', QString(), QString())
            << BigEndian().i32(1).i32(57).i32(51).u32(0xFFFFFFFFu).u32(0xFFFFFFFFu).bytes;
        // A character code above 127 is sign-extended from 8 bits.
        QTest::newRow("sign-extended id")
            << io(2, -56, 0, "a", "logs/") << BigEndian().i32(2).i32(-56).i32(0).str("a").str("logs/").bytes;
    }
    void ioRecordIsTheLaidOutBytes()
    {
        QFETCH(InitialIORecord, record);
        QFETCH(QByteArray, bytes);
        QCOMPARE(record.ToByteArray(), bytes);
        InitialIORecord read = io(7, 7, 7, "before", "before");
        QVERIFY(InitialIORecord::FromByteArray(bytes, &read));
        QCOMPARE(read.keepROI, record.keepROI);
        QCOMPARE(read.analizatorId, record.analizatorId);
        QCOMPARE(read.polarizatorId, record.polarizatorId);
        QCOMPARE(read.pdfReaderPath, record.pdfReaderPath);
        QCOMPARE(read.pdfReaderPath.isNull(), record.pdfReaderPath.isNull());
        QCOMPARE(read.logPath, record.logPath);
        QCOMPARE(read.logPath.isNull(), record.logPath.isNull());
    }

    // A record cut anywhere, even inside its last string, is refused and leaves the caller's record as it was.
    void truncatedRecordsAreRefusedUnchanged()
    {
        const QByteArray palettesBytes = BigEndian().i32(5).i32(1).i32(3).str("black").bytes;
        // Runs from no bytes at all to one byte short of the complete record, so cuts fall inside
        // the numbers, between fields and inside the string. The size goes into the failure
        // message to show which cut was accepted.
        for (int size = 0; size < palettesBytes.size(); ++size) {
            InitialPalettesRecord read = palettes(9, 9, 9, "kept");
            QVERIFY2(!InitialPalettesRecord::FromByteArray(palettesBytes.left(size), &read),
                     qPrintable(QString::number(size)));
            // The first and the last field are checked because a reader that filled the caller's
            // record as it went would already have put 5 here once four bytes were available.
            // Decoding has to finish before anything is handed over.
            QCOMPARE(read.directionPalette, 9);
            QCOMPARE(read.userPalette, QStringLiteral("kept"));
        }
        // With two strings, some cuts leave the first one complete and the second missing or
        // partial; these must be refused as well.
        const QByteArray ioBytes = BigEndian().i32(1).i32(49).i32(48).str("pdf").str("log").bytes;
        for (int size = 0; size < ioBytes.size(); ++size) {
            InitialIORecord read = io(7, 7, 7, "kept", "kept");
            QVERIFY2(!InitialIORecord::FromByteArray(ioBytes.left(size), &read), qPrintable(QString::number(size)));
            QCOMPARE(read.keepROI, 7);
            QCOMPARE(read.logPath, QStringLiteral("kept"));
        }
    }
};

// Runs the tests with a QCoreApplication and no GUI, so no display is needed. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SettingsRecordsTest)
#include "tst_settingsrecords.moc"
