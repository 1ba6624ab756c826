/*
 * Exercises the Result model: 8-bit images and display settings go in, and converted values,
 * cut-off images, class images, graph records and refresh signals are compared with worked-out
 * numbers. Qt Test runs the private slots in order, once per table row where a slot of the same
 * name ending in _data supplies rows. A Result is local to the test that builds it; palette tests
 * first write a .pal file, which ApplyUserPalette then loads by name. The redirected settings
 * folder and the message capture are shared, so initTestCase sets both up and init empties the
 * capture before each run.
 */
#include "results/result.h"
#include "tests/support/settingsfolder.h"

#include "results/graphdata.h"
#include "results/numberformat.h"

#include "tests/support/bigendian.h"
#include "tests/support/messagecapture.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

namespace
{

// An 8-bit indexed image filled with one value.
QImage filled(int w, int h, int value)
{
    // Rows of a QImage start on 32-bit boundaries, so a row of 3 pixels occupies 4 bytes. The
    // pixel helpers therefore go through a row pointer and do not compute y * width + x.
    QImage image(w, h, QImage::Format_Indexed8);
    // A new indexed image has no colour table. With 256 entries every byte from 0 to 255 is a
    // valid index, including the codes 253 to 255 that stand for pixels without a value.
    image.setColorCount(256);
    // For an indexed format the fill takes the index itself and not a colour, so every pixel byte
    // becomes the given value.
    image.fill(uint(value));
    return image;
}

// Writes the raw index of one pixel. The row pointer has no bounds check, so x and y must lie
// inside the image. scanLine detaches from shared pixel data first, so other QImage objects that
// shared it keep their bytes.
void setPixel(QImage &image, int x, int y, int value)
{
    image.scanLine(y)[x] = uchar(value);
}

// Reads the raw index of one pixel, so comparisons see the stored code and not a colour from the
// table. x and y must lie inside the image, and a null image has no row to read; tests that expect
// no image check isNull instead.
int pixel(const QImage &image, int x, int y)
{
    return image.constScanLine(y)[x];
}

// A result holding one measurement of w x h pixels, every image filled with its own value.
void storeUniform(Result &r, int w, int h, int magnitude, int direction, int intensity, int reference = 200)
{
    // With the default reference 200, an intensity of 100 and extinction 0.05, the absorption
    // thickness is ln(200 / 100) / 0.05 = 13.86 mm, a number many tests build on. Storing images
    // does not emit signalDisplayResultImage, so a test that counts refreshes may call this after
    // attaching its spy.
    r.SetImage(filled(w, h, magnitude), ImageMagnitude);
    r.SetImage(filled(w, h, 0), ImageMagnitudeError);
    r.SetImage(filled(w, h, direction), ImageDirection);
    r.SetImage(filled(w, h, 0), ImageDirectionError);
    r.SetImage(filled(w, h, intensity), ImageIntensity);
    r.SetImage(filled(w, h, reference), ImageReferenceIntensity);
}

// Big-endian fields appended by hand, so the record under test is not built by the code under test.
QByteArray displayRecord(int unit, int refMode, int objectType, int intCutoff, int magCutoff, int mm, int tenths,
                         double limit, int limitUnit)
{
    // Order and widths are the format itself: seven 32-bit integers, an 8-byte limit, its 4-byte
    // unit, an 8-byte wavelength and three more integers, 28 + 8 + 4 + 8 + 12 = 60 bytes. A change
    // of order here would describe another record.
    fixtures::BigEndian out;
    for (int v : {unit, refMode, objectType, intCutoff, magCutoff, mm, tenths})
        out.i32(v);
    // limitUnit is a position in the dialog's list and not a unit number: position 4, for example,
    // selects unit 6.
    out.f64(limit).i32(limitUnit);
    out.f64(560.0); // wavelength: not taken by the result model
    for (int v : {1, 1, 0})
        out.i32(v);
    return out.bytes;
}

// The %1 is replaced by the unit of the magnitude columns. The second line gives the order a row
// has to follow: both ends of direction, magnitude and intensity, then the colour.
const QByteArray paletteHeader = "vindalo\t1\t5\t13\t%1\t\ndirstart\tdirend\tmagstart\tmagend\tintstart\tintend\tred\t"
                                 "green\tblue\t\n";

// Writes ./palettes/<name>.pal with the given rows; every later row reads as the last one given, so callers
// end with a catch-nothing row ("0\t0\t...").
void writePalette(const QString &name, int unit, const QList<QByteArray> &rows)
{
    // The path is relative to the current directory. mkpath also succeeds when the folder exists,
    // so each palette test can call this without cleaning up first.
    QDir().mkpath(QStringLiteral("palettes"));
    QFile file(QStringLiteral("palettes/") + name + QStringLiteral(".pal"));
    // Truncating lets a data-driven test reuse one name for each of its rows, without lines of a
    // longer earlier palette staying behind. qFatal ends the whole run, because tests on a palette
    // that was never written would compare meaningless classes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write a palette fixture");
    QByteArray text = QByteArray(paletteHeader).replace("%1", QByteArray::number(unit));
    // Callers give the six range columns only; the three zeros fill red, green and blue, which
    // these tests do not look at.
    for (const QByteArray &row : rows)
        text += row + "\t0\t0\t0\t\n";
    // QFile closes and flushes in its destructor, so the palette is complete on disk when this
    // function returns and the caller applies it.
    file.write(text);
}

// These ranges hold only direction 0, magnitude 0 and intensity 0. A pixel of intensity 0 is at or
// below the default intensity cutoff of 5 and gets class 255 before the ranges are searched, so
// this row adds no class even when it is repeated to the end of the table.
const QByteArray noRow = "0\t0\t0\t0\t0\t0";

// One setter of the model, and whether the model then holds what it was given.
struct SetterCase {
    // Plain function pointers keep the struct copyable into a test table and accept only lambdas
    // without captures. The expected value therefore has to be written out in both lambdas of a
    // row.
    void (*set)(Result &);
    bool (*took)(const Result &);
};

} // namespace

// addColumn and QFETCH carry the struct in a QVariant, which needs this declaration. It has to
// stand at global scope, outside the unnamed namespace, whose names remain visible here.
Q_DECLARE_METATYPE(SetterCase)

class ResultTest : public QObject
{
    Q_OBJECT

private:
    // The folder is deleted from disk together with the test object, so it outlasts every test
    // that works with the redirected settings.
    QTemporaryDir m_config;
    std::unique_ptr<fixtures::MessageCapture> m_traces;

private slots:
    void initTestCase()
    {
        // The redirection comes before the first Result is built, since a new one takes its
        // wavelength from the settings and freshObject expects the default of 625 nm.
        fixtures::SettingsFolder::redirect(m_config.path());
        m_traces = std::make_unique<fixtures::MessageCapture>();
    }
    void cleanupTestCase() { m_traces.reset(); }

    // Qt Test calls this before each test function and before each data row, so trace counts start
    // from nothing and do not depend on which tests ran earlier.
    void init() { m_traces->clear(); }

    void freshObject()
    {
        {
            // The inner block ends the object's life before the traces are read, so that the two
            // destructor lines are part of the comparison.
            Result r;
            QCOMPARE(r.GetIntensityCutoff(), 5);
            QCOMPARE(r.GetMagnitudeCutoff(), 5);
            QCOMPARE(r.GetLimitIndex(), 255);
            QCOMPARE(r.GetThickness(), 2.0);
            QCOMPARE(r.GetBrewsterConstant(), 2.8);
            QCOMPARE(r.GetExtinction(), 0.05);
            QCOMPARE(r.GetFieldOfViewWidth(), 35);
            QCOMPARE(r.GetFieldOfViewHeight(), 28);
            QCOMPARE(r.GetReferenceMode(), 0);
            QCOMPARE(r.GetUnit(), 0);
            QCOMPARE(r.GetWavelength(), 625.0); // the settings default
            QVERIFY(r.GetImage(ImageMagnitude).isNull());
            QVERIFY(!r.GetMeasureDateTime().isValid());
        }
        // Only lines that mention Result are kept. The four must appear in this order and without
        // repeats, which also shows that one object was built and destroyed.
        const QStringList own = m_traces->lines().filter(QStringLiteral("Result"));
        QCOMPARE(own, (QStringList{"CONSTRUCTOR Result", "CONSTRUCTOR Result end", "DESTRUCTOR Result",
                                   "DESTRUCTOR Result end"}));
    }

    void objectTypeSetsBrewsterConstant_data()
    {
        // Types 1 and 2 have Brewster constants of their own; the numbers 0 and 7 have none and
        // fall back to 2.8.
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("brewster");
        QTest::newRow("lead free") << 1 << 2.4;
        QTest::newRow("soda-lime") << 2 << 2.9;
        QTest::newRow("0") << 0 << 2.8;
        QTest::newRow("7") << 7 << 2.8;
    }

    void objectTypeSetsBrewsterConstant()
    {
        QFETCH(int, type);
        QFETCH(double, brewster);
        Result r;
        // Unusual constants are set first, so that 2.8 and 0.05 afterwards prove an assignment and
        // not an untouched default. The spy is attached after this call and counts the refresh of
        // SetObjectType alone.
        r.SetGlassConstants(0.2, 9.0);
        QSignalSpy spy(&r, &Result::signalDisplayResultImage);
        r.SetObjectType(type);
        QCOMPARE(r.GetObjectType(), type);
        QCOMPARE(r.GetBrewsterConstant(), brewster);
        QCOMPARE(r.GetExtinction(), 0.05);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 0);
    }

    void imagesAreStoredByType()
    {
        Result r;
        QSignalSpy spy(&r, &Result::signalDisplayResultImage);
        storeUniform(r, 4, 3, 10, 20, 30);
        QImage error = filled(4, 3, 7);
        r.SetImage(error, ImageDirectionError);
        setPixel(error, 0, 0, 99); // a deep copy was stored
        QCOMPARE(pixel(r.GetImage(ImageDirectionError), 0, 0), 7);
        QCOMPARE(pixel(r.GetImage(ImageMagnitude), 0, 0), 10);
        QCOMPARE(pixel(r.GetImage(ImageDirection), 0, 0), 20);
        QCOMPARE(pixel(r.GetImage(ImageMagnitudeError), 0, 0), 0);
        // Type numbers without an image of their own read as the intensity image, type 6, so 0, 1,
        // 8 and 9 give 30 as well. GetValue is stricter: it answers 100000 for the types 0, 1 and
        // 9.
        for (int type : {0, 1, 6, 8, 9})
            QCOMPARE(pixel(r.GetImage(type), 0, 0), 30);
        // The class image is a result of ApplyUserPalette and cannot be set from outside: this
        // call is ignored and the image stays null.
        r.SetImage(filled(4, 3, 77), ImageUserClass);
        QVERIFY(r.GetImage(ImageUserClass).isNull());
        QCOMPARE(spy.count(), 0);
    }

    void imageOfAnotherDepthIsStoredAsEightBit()
    {
        Result r;
        QImage rgb(2, 2, QImage::Format_RGB32);
        rgb.fill(qRgb(90, 90, 90));
        // The conversion has to keep the grey level: 90 must be stored as byte 90, not as a place
        // in a reduced colour table, because the byte is the direction in degrees. Reference mode
        // 2 then returns it unchanged, and the final false selects image coordinates instead of
        // display coordinates.
        r.SetImage(rgb, ImageDirection);
        QCOMPARE(r.GetImage(ImageDirection).format(), QImage::Format_Indexed8);
        QCOMPARE(r.GetValue(ImageDirection, 1, 1, 0, 2, 0, false).value, 90.0);
    }

    // A glass type is chosen by its place in the list, never by its name: of entries that share a name, or whose
    // names differ in case only, the one at the index is in use. A place beyond the list takes the constants of a
    // glass type not in the list, 0.05 and 2.8, without a refresh of its own.
    void glassTypeChosenByIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("extinction");
        QTest::addColumn<double>("brewster");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("the first of a name") << 0 << 0.01 << 2.7 << 1;
        QTest::newRow("a name in another case") << 1 << 0.02 << 2.6 << 1;
        QTest::newRow("the second of a name") << 2 << 0.03 << 2.5 << 1;
        QTest::newRow("beyond the list") << 3 << 0.05 << 2.8 << 0;
        QTest::newRow("no place") << -1 << 0.05 << 2.8 << 0;
    }

    void glassTypeChosenByIndex()
    {
        QFETCH(int, index);
        QFETCH(double, extinction);
        QFETCH(double, brewster);
        QFETCH(int, refreshes);
        // Each entry has different constants, so the numbers found on the object tell which entry
        // was taken, even between the two with the same name.
        const QList<GlassType> list{{"BK7", 0.01, 2.7}, {"bk7", 0.02, 2.6}, {"BK7", 0.03, 2.5}};
        Result r;
        r.SetGlassConstants(0.2, 9.0);
        QSignalSpy spy(&r, &Result::signalDisplayResultImage);
        r.SelectGlassTypeIndex(index, list);
        // The index is kept as the object type even when the list has no such place. Code that
        // reads 3 or -1 back must not use it to address the list without a check.
        QCOMPARE(r.GetObjectType(), index);
        QCOMPARE(r.GetExtinction(), extinction);
        QCOMPARE(r.GetBrewsterConstant(), brewster);
        QCOMPARE(spy.count(), refreshes);
        // The static lookup follows the same rule, so the constants of a place can be asked for
        // without changing any Result.
        const GlassType at = Result::GlassTypeAt(index, list);
        QCOMPARE(at.extinction, extinction);
        QCOMPARE(at.brewsterConstant, brewster);
    }

    // The display choices that change every read-out ask for one refresh; the limit index, the date and the field
    // of view are taken without one.
    void settersRefreshWhenTheReadOutChanges_data()
    {
        QTest::addColumn<SetterCase>("setter");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("unit") << SetterCase{[](Result &r) { r.SetUnit(UnitPhaseRadians); },
                                            [](const Result &r) { return r.GetUnit() == UnitPhaseRadians; }}
                              << 1;
        QTest::newRow("reference mode") << SetterCase{
                                               [](Result &r) { r.SetReferenceMode(RefHorizontal); },
                                               [](const Result &r) { return r.GetReferenceMode() == RefHorizontal; }}
                                        << 1;
        QTest::newRow("intensity cutoff") << SetterCase{[](Result &r) { r.SetIntensityCutoff(17); },
                                                        [](const Result &r) { return r.GetIntensityCutoff() == 17; }}
                                          << 1;
        QTest::newRow("magnitude cutoff") << SetterCase{[](Result &r) { r.SetMagnitudeCutoff(9); },
                                                        [](const Result &r) { return r.GetMagnitudeCutoff() == 9; }}
                                          << 1;
        QTest::newRow("limit index") << SetterCase{[](Result &r) { r.SetLimitIndex(42); },
                                                   [](const Result &r) { return r.GetLimitIndex() == 42; }}
                                     << 0;
        QTest::newRow("date") << SetterCase{[](Result &r) {
                                                r.SetMeasureDateTime(QDateTime(QDate(2009, 3, 4), QTime(5, 6, 7)));
                                            },
                                            [](const Result &r) {
                                                return r.GetMeasureDateTime() ==
                                                       QDateTime(QDate(2009, 3, 4), QTime(5, 6, 7));
                                            }}
                              << 0;
        QTest::newRow("field of view") << SetterCase{[](Result &r) { r.SetFieldOfView(19, 15); },
                                                     [](const Result &r) {
                                                         return r.GetFieldOfViewWidth() == 19 &&
                                                                r.GetFieldOfViewHeight() == 15;
                                                     }}
                                       << 0;
    }

    void settersRefreshWhenTheReadOutChanges()
    {
        QFETCH(SetterCase, setter);
        Result r;
        QSignalSpy spy(&r, &Result::signalDisplayResultImage);
        setter.set(r);
        QVERIFY(setter.took(r));
        // QTEST compares with a column of exactly the same type, so the count is cast to the int
        // of the column.
        QTEST(int(spy.count()), "refreshes");
        for (const QList<QVariant> &emission : std::as_const(spy))
            QCOMPARE(emission.at(0).toInt(), 0);
    }

    void magnitudeLimitFromGraph()
    {
        Result r;
        // The graph hands over a double whose fraction is cut off: 37.9 becomes 37 and not 38.
        r.slotMagnitudeLimitChanged(37.9);
        QCOMPARE(r.GetLimitIndex(), 37);
        // Values that do not fit an int are refused and the last index stays. Converting NaN or
        // 1e300 to int would be undefined behaviour in C++.
        r.slotMagnitudeLimitChanged(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(r.GetLimitIndex(), 37);
        r.slotMagnitudeLimitChanged(1e300);
        QCOMPARE(r.GetLimitIndex(), 37);
    }

    void thicknessModes()
    {
        Result r;
        QSignalSpy spy(&r, &Result::signalDisplayResultImage);
        // While the thickness comes from the image, GetThickness answers 3.0 and SetThickness
        // changes only the nominal value. Switching back puts that stored 4.5 into use, so the
        // entry is not lost. Each of the three setter calls asks for one refresh.
        r.SetThicknessFromImage(true);
        QCOMPARE(r.GetThicknessMode(), 1);
        r.SetThickness(4.5);
        QCOMPARE(r.GetThickness(), 3.0);
        QCOMPARE(r.GetNominalThickness(), 4.5);
        r.SetThicknessFromImage(false);
        QCOMPARE(r.GetThickness(), 4.5);
        QCOMPARE(r.GetThicknessMode(), 0);
        QCOMPARE(spy.count(), 3);
    }

    // λ 625 nm, d 2 mm, K 2.8 unless a row says otherwise.
    void convertMagnitude_data()
    {
        // An index n stands for n * λ / 360, so 90 at 625 nm is 156.25 nm. Dividing by thickness
        // times Brewster constant, 2 * 2.8, gives 27.90 MPa, and by the thickness alone 78.125 in
        // the natural unit. Wavelengths, rotation and phase are scaled by 560 nm instead: 156.25 /
        // 560 = 0.279, times 180 is 50.22 and times 360 is 100.45.
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<double>("brewster");
        QTest::addColumn<double>("value");
        QTest::newRow("MPa") << 90 << 0 << 2.0 << 2.8 << 27.90178571428572;
        QTest::newRow("nm") << 90 << 1 << 2.0 << 2.8 << 156.25;
        QTest::newRow("wavelengths") << 90 << 2 << 2.0 << 2.8 << 0.27901785714285715;
        QTest::newRow("rotation") << 90 << 3 << 2.0 << 2.8 << 50.223214285714285;
        QTest::newRow("phase degrees") << 90 << 4 << 2.0 << 2.8 << 100.44642857142857;
        QTest::newRow("phase radians") << 90 << 5 << 2.0 << 2.8 << 1.7531208984374997;
        QTest::newRow("natural") << 90 << 6 << 2.0 << 2.8 << 78.125;
        QTest::newRow("PSI") << 90 << 7 << 2.0 << 2.8 << 4046.8118850936667;
        QTest::newRow("unknown unit as phase") << 90 << 12 << 2.0 << 2.8 << 100.44642857142857;
        QTest::newRow("negative index") << -180 << 1 << 2.0 << 2.8 << -312.5;
        // Indices above 180 are not measurements: 254 becomes 100002, 255 becomes 100001, and
        // others such as 200 and 253 become 100000. Negative indices are converted as they are, as
        // the row above shows.
        QTest::newRow("too dark") << 254 << 0 << 2.0 << 2.8 << 100002.0;
        QTest::newRow("overexposed") << 255 << 5 << 2.0 << 2.8 << 100001.0;
        QTest::newRow("undetermined 253") << 253 << 1 << 2.0 << 2.8 << 100000.0;
        QTest::newRow("undetermined 200") << 200 << 1 << 2.0 << 2.8 << 100000.0;
        // The thickness is checked before the code, so 255 on thin glass gives 100003 and not
        // 100001. A thickness of exactly 0.1 mm still counts as measurable, as the PSI row of the
        // later read-out test relies on.
        QTest::newRow("thin") << 90 << 1 << 0.05 << 2.8 << 100003.0;
        QTest::newRow("thin overrides code") << 255 << 1 << 0.05 << 2.8 << 100003.0;
        QTest::newRow("zero thickness") << 90 << 0 << 0.0 << 2.8 << 100003.0;
        // Only stress divides by the Brewster constant. A zero therefore makes MPa and PSI
        // undetermined, while nanometres keep their 156.25.
        QTest::newRow("zero Brewster MPa") << 90 << 0 << 2.0 << 0.0 << 100000.0;
        QTest::newRow("zero Brewster PSI") << 90 << 7 << 2.0 << 0.0 << 100000.0;
        QTest::newRow("zero Brewster nm") << 90 << 1 << 2.0 << 0.0 << 156.25;
    }

    void convertMagnitude()
    {
        QFETCH(int, n);
        QFETCH(int, unit);
        QFETCH(double, thickness);
        QFETCH(double, brewster);
        QFETCH(double, value);
        Result r;
        r.SetThickness(thickness);
        // The extinction is passed back unchanged, so that a row varies the Brewster constant
        // alone.
        r.SetGlassConstants(r.GetExtinction(), brewster);
        // The coordinates -1, -1 mean that no pixel is involved, so the thickness set on the
        // object applies.
        QCOMPARE(r.ConvertMagnitude(n, unit, -1, -1).value, value);
    }

    void magnitudeIndex_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("wavelength");
        QTest::addColumn<int>("index");
        // These rows go the opposite way to ConvertMagnitude, with the sign dropped and the
        // fraction cut off: 1 MPa is 360 * 2 * 2.8 / 625 = 3.23 and gives 3, and 1.6 rad is 91.67
        // degrees of phase and gives 91 at 560 nm.
        QTest::newRow("nm") << 156.25 << 1 << 625.0 << 90;
        QTest::newRow("negative nm") << -156.25 << 1 << 625.0 << 90;
        QTest::newRow("MPa") << 1.0 << 0 << 625.0 << 3;
        QTest::newRow("PSI") << 145.037737961757 << 7 << 625.0 << 3;
        QTest::newRow("wavelengths") << 0.25 << 2 << 560.0 << 90;
        QTest::newRow("rotation") << 45.0 << 3 << 560.0 << 90;
        QTest::newRow("phase degrees") << 90.0 << 4 << 560.0 << 90;
        QTest::newRow("phase radians") << 1.6 << 5 << 560.0 << 91;
        QTest::newRow("natural") << 156.25 << 6 << 625.0 << 180;
        // A value is a measurement, however large: a limit in rotation degrees or a stress of thin glass beyond the
        // special values' numbers has its index.
        QTest::newRow("beyond the special values' numbers") << 100001.0 << 3 << 625.0 << 179201;
        // 100002 * 360 * 2 * 2.8 / 625 = 322566.45, so the value goes through the normal formula.
        // The rotation row above works out as 100001 * 2 * 560 / 625 = 179201.79.
        QTest::newRow("negative beyond the special values' numbers") << -100002.0 << 0 << 625.0 << 322566;
        // Where no finite index within the int range exists, the answer is 100000. Besides the
        // zero divisor here this covers 99999 * 360 / 1e-6, about 3.6e13, in the last row.
        QTest::newRow("zero wavelength") << 1.0 << 1 << 0.0 << 100000;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1 << 625.0 << 100000;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1 << 625.0 << 100000;
        QTest::newRow("beyond int") << 99999.0 << 1 << 1e-6 << 100000;
    }

    void magnitudeIndex()
    {
        QFETCH(double, value);
        QFETCH(int, unit);
        QFETCH(double, wavelength);
        QFETCH(int, index);
        Result r;
        r.SetWavelength(wavelength);
        QCOMPARE(r.MagnitudeIndex(value, unit), index);
    }

    void convertDirection_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("direction");
        // Modes 1 and 3 count from the horizontal: the result is 90 - n, raised by 180 when
        // negative. So 91 gives -1 and then 179, and 180 gives -90 and then 90.
        for (int mode : {1, 3}) {
            const QByteArray m = QByteArray::number(mode);
            QTest::newRow("0 horizontal " + m) << 0 << mode << 90.0;
            QTest::newRow("30 horizontal " + m) << 30 << mode << 60.0;
            QTest::newRow("90 horizontal " + m) << 90 << mode << 0.0;
            QTest::newRow("91 horizontal " + m) << 91 << mode << 179.0;
            QTest::newRow("180 horizontal " + m) << 180 << mode << 90.0;
        }
        QTest::newRow("vertical 0") << 30 << 0 << 30.0;
        // 0 and 180 describe the same line, so 180 is folded to 0 here. The unknown mode 9 below
        // returns 91 unchanged, as the vertical modes do.
        QTest::newRow("vertical 180 is 0") << 180 << 2 << 0.0;
        QTest::newRow("unknown mode") << 91 << 9 << 91.0;
        QTest::newRow("too dark") << 254 << 1 << 100002.0;
        QTest::newRow("overexposed") << 255 << 0 << 100001.0;
        QTest::newRow("undetermined") << 253 << 3 << 100000.0;
        QTest::newRow("above 180") << 181 << 2 << 100000.0;
    }

    void convertDirection()
    {
        QFETCH(int, n);
        QFETCH(int, mode);
        QFETCH(double, direction);
        Result r;
        QCOMPARE(r.ConvertDirection(n, mode), direction);
        // The form with one argument takes the mode from the object, so the same expectation is
        // checked a second time after setting it.
        r.SetReferenceMode(mode);
        QCOMPARE(r.ConvertDirection(n), direction);
    }

    void signedMagnitude_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("direction");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("signedValue");
        // Mode 0 turns the sign for directions from 45 to 134. Mode 1 does the opposite and turns
        // it outside that range, which is why -3 and the code 254 come out negative there. Modes 2
        // and 3 leave the value unsigned.
        QTest::newRow("45 mode 0") << 5.0 << 45.0 << 0 << -5.0;
        QTest::newRow("44 mode 0") << 5.0 << 44.0 << 0 << 5.0;
        QTest::newRow("134 mode 0") << 5.0 << 134.0 << 0 << -5.0;
        QTest::newRow("135 mode 0") << 5.0 << 135.0 << 0 << 5.0;
        QTest::newRow("134 mode 1") << 5.0 << 134.0 << 1 << 5.0;
        QTest::newRow("135 mode 1") << 5.0 << 135.0 << 1 << -5.0;
        QTest::newRow("negative direction mode 1") << 5.0 << -3.0 << 1 << -5.0;
        QTest::newRow("code mode 1") << 5.0 << 254.0 << 1 << -5.0;
        QTest::newRow("mode 2") << 5.0 << 90.0 << 2 << 5.0;
        QTest::newRow("mode 3") << 5.0 << 10.0 << 3 << 5.0;
        // Thin glass makes stresses beyond the special values' numbers: they are signed like any other.
        QTest::newRow("measured beyond the special values' numbers") << 100002.0 << 90.0 << 0 << -100002.0;
    }

    void signedMagnitude()
    {
        QFETCH(double, value);
        QFETCH(double, direction);
        QFETCH(int, mode);
        QFETCH(double, signedValue);
        Result r;
        QCOMPARE(r.SignedMagnitude(value, direction, mode), signedValue);
        r.SetReferenceMode(mode);
        QCOMPARE(r.SignedMagnitude(value, direction), signedValue);
    }

    void thicknessAt_data()
    {
        QTest::addColumn<int>("intensity");
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("extinction");
        QTest::addColumn<double>("thickness");
        // The thickness follows from the light lost against the reference: ln(200 / 100) / 0.05 =
        // 13.86. Swapping the two levels only changes the sign, and mode 0 returns the intensity
        // level itself.
        QTest::newRow("absorption") << 100 << 200 << 1 << 0.05 << 13.862943611198904;
        QTest::newRow("overexposed") << 255 << 200 << 1 << 0.05 << 100001.0;
        // An overexposed reference is reported in mode 0 as well, although that mode does not
        // otherwise use the level of the reference.
        QTest::newRow("overexposed reference") << 100 << 255 << 0 << 0.05 << 100001.0;
        QTest::newRow("intensity level") << 100 << 200 << 0 << 0.05 << 100.0;
        QTest::newRow("brighter than reference") << 200 << 100 << 1 << 0.05 << -13.862943611198904;
        QTest::newRow("no light") << 0 << 200 << 1 << 0.05 << 100000.0;
        QTest::newRow("no reference") << 100 << 0 << 1 << 0.05 << 100000.0;
        QTest::newRow("no extinction") << 100 << 200 << 1 << 0.0 << 100000.0;
        // Equal levels without extinction would be ln(1) / 0, that is 0 / 0 and not a number. This
        // case reads as undetermined, like a level of 0, for which the logarithm is not finite.
        QTest::newRow("no extinction, equal") << 100 << 100 << 1 << 0.0 << 100000.0;
        QTest::newRow("unknown mode") << 100 << 200 << 2 << 0.05 << 100000.0;
    }

    void thicknessAt()
    {
        QFETCH(int, intensity);
        QFETCH(int, reference);
        QFETCH(int, mode);
        QFETCH(double, extinction);
        QFETCH(double, thickness);
        Result r;
        r.SetGlassConstants(extinction, 2.8);
        QCOMPARE(r.ThicknessAt(intensity, reference, mode), thickness);
    }

    void readOutScalesDisplayCoordinatesByWidth()
    {
        Result r;
        storeUniform(r, 600, 480, 50, 10, 100);
        QImage direction = filled(600, 480, 10);
        setPixel(direction, 300, 62, 77);
        r.SetImage(direction, ImageDirection);
        // Display coordinates count 960 units across the width of the image, and y uses the same
        // factor. With 600 / 960 = 0.625, x 480 lands on column 300 and y 100 on 62.5, cut off to
        // row 62, where the marked pixel lies.
        QCOMPARE(r.GetValue(ImageDirection, 480, 100, 0, 2, 0, true).value, 77.0);
        QCOMPARE(r.GetValue(ImageDirection, 300, 62, 0, 2, 0, false).value, 77.0);
        // The short form takes display coordinates and returns the plain number: 101 * 0.625 =
        // 63.125 is already the row below the marked pixel.
        QCOMPARE(r.GetValue(ImageDirection, 480, 101), 10.0); // row 63
        // 960 lands on column 600, one past the last, and 1000 on row 625 of 480. Such positions,
        // and negative ones, must read as undetermined instead of reaching memory outside the
        // image.
        QCOMPARE(r.GetValue(ImageDirection, 960, 0), 100000.0);
        QCOMPARE(r.GetValue(ImageDirection, 0, 1000), 100000.0);
        QCOMPARE(r.GetValue(ImageDirection, 600, 0, 0, 2, 0, false).value, 100000.0);
        QCOMPARE(r.GetValue(ImageDirection, 5, -5, 0, 2, 0, false).value, 100000.0);
    }

    void readOut_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("thicknessMode");
        QTest::addColumn<int>("magnitude");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("intensity");
        QTest::addColumn<double>("value");
        // One pixel: magnitude error 18, direction error 17, reference 200, unit nm, λ 625, d 2.
        QTest::newRow("magnitude mode 0 vertical") << 2 << 0 << 0 << 90 << 10 << 100 << 156.25;
        // In mode 0 a direction of 90 lies across the reference and turns 156.25 nm negative. Mode
        // 2 has no sign, and mode 1 turns it for the direction 10 instead.
        QTest::newRow("magnitude mode 0 horizontal") << 2 << 0 << 0 << 90 << 90 << 100 << -156.25;
        QTest::newRow("magnitude mode 2 horizontal") << 2 << 2 << 0 << 90 << 90 << 100 << 156.25;
        QTest::newRow("magnitude mode 1 vertical") << 2 << 1 << 0 << 90 << 10 << 100 << -156.25;
        QTest::newRow("magnitude undetermined") << 2 << 0 << 0 << 253 << 10 << 100 << 100000.0;
        QTest::newRow("magnitude too dark") << 2 << 0 << 0 << 254 << 10 << 100 << 100002.0;
        QTest::newRow("magnitude overexposed") << 2 << 0 << 0 << 255 << 10 << 100 << 100001.0;
        QTest::newRow("magnitude above 180") << 2 << 2 << 0 << 181 << 10 << 100 << 100000.0;
        // A magnitude error is converted like a magnitude, 18 * 625 / 360 = 31.25, but gets no
        // sign, although direction 90 in mode 0 would turn one. The direction error is stored in
        // tenths of a degree, so 17 reads as 1.7.
        QTest::newRow("magnitude error") << 3 << 0 << 0 << 90 << 90 << 100 << 31.25;
        QTest::newRow("direction") << 4 << 0 << 0 << 90 << 30 << 100 << 30.0;
        QTest::newRow("direction horizontal") << 4 << 1 << 0 << 90 << 30 << 100 << 60.0;
        QTest::newRow("direction overexposed") << 4 << 0 << 0 << 90 << 255 << 100 << 100001.0;
        QTest::newRow("direction error") << 5 << 0 << 0 << 90 << 30 << 100 << 1.7000000000000002;
        QTest::newRow("intensity") << 6 << 0 << 0 << 90 << 30 << 100 << 100.0;
        QTest::newRow("thickness") << 6 << 0 << 1 << 90 << 30 << 100 << 13.862943611198904;
        QTest::newRow("intensity overexposed") << 6 << 0 << 0 << 90 << 30 << 255 << 100001.0;
        QTest::newRow("type 0") << 0 << 0 << 0 << 90 << 30 << 100 << 100000.0;
        QTest::newRow("type 1") << 1 << 0 << 0 << 90 << 30 << 100 << 100000.0;
        QTest::newRow("type 9") << 9 << 0 << 0 << 90 << 30 << 100 << 100000.0;
        QTest::newRow("no class image yet") << 7 << 0 << 0 << 90 << 30 << 100 << 100000.0;
    }

    void readOut()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(int, thicknessMode);
        QFETCH(int, magnitude);
        QFETCH(int, direction);
        QFETCH(int, intensity);
        QFETCH(double, value);
        Result r;
        storeUniform(r, 3, 2, magnitude, direction, intensity);
        r.SetImage(filled(3, 2, 18), ImageMagnitudeError);
        r.SetImage(filled(3, 2, 17), ImageDirectionError);
        // The last pixel of a 3 x 2 image is read. With x and y swapped the position would lie
        // outside and read as 100000.
        QCOMPARE(r.GetValue(type, 2, 1, UnitNanometre, mode, thicknessMode, false).value, value);
    }

    // A magnitude read-out says whether it is a measurement by how it came about, never by its size: a stress in PSI
    // of thin glass beyond the special values' numbers is one, the value standing in for a pixel too thin, cut off,
    // or without the direction a signed mode needs (a direction image smaller than the magnitude's) is not.
    void magnitudeReadOutSaysWhetherItIsMeasured_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("magnitude");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("measured");
        QTest::newRow("MPa at 2 mm") << int(UnitStressMPa) << 2.0 << 2 << 90 << 0 << 90 * 625.0 / (360 * 2 * 2.8)
                                     << true;
        // 170 * 625 / (360 * 0.1 * 2.8) is 1054.07 MPa, and times 145.0377 it is 152879.56 PSI.
        // The table holds the rounded number, which is why the test accepts a difference below
        // 0.5.
        QTest::newRow("PSI at 0.1 mm beyond 100000") << int(UnitStressPSI) << 0.1 << 2 << 170 << 0 << 152880.0 << true;
        QTest::newRow("MPa at 0.05 mm") << int(UnitStressMPa) << 0.05 << 2 << 90 << 0 << 100003.0 << false;
        QTest::newRow("too dark") << int(UnitStressMPa) << 2.0 << 2 << 254 << 0 << 100002.0 << false;
        QTest::newRow("no direction, signed mode") << int(UnitNanometre) << 2.0 << 0 << 90 << 2 << 100000.0 << false;
        QTest::newRow("no direction, unsigned mode") << int(UnitNanometre) << 2.0 << 2 << 90 << 2 << 156.25 << true;
    }

    void magnitudeReadOutSaysWhetherItIsMeasured()
    {
        QFETCH(int, unit);
        QFETCH(double, thickness);
        QFETCH(int, mode);
        QFETCH(int, magnitude);
        QFETCH(int, row);
        QFETCH(double, value);
        QFETCH(bool, measured);
        Result r;
        r.SetWavelength(625);
        r.SetThickness(thickness);
        r.SetReferenceMode(mode);
        storeUniform(r, 3, 3, magnitude, 30, 100);
        // The direction image ends above row 2.
        r.SetImage(filled(3, 2, 30), ImageDirection);
        const Reading read = r.GetValue(ImageMagnitude, 1, row, unit, mode, 0, false);
        QVERIFY2(std::fabs(read.value - value) < 0.5, qPrintable(QString::number(read.value)));
        QCOMPARE(read.measured, measured);
        // GetShownValue takes the reference mode and thickness mode from the object. It agrees
        // with the call above only because the test set the same mode on the object beforehand.
        const Reading shown = r.GetShownValue(ImageMagnitude, 1, row, unit, false);
        QCOMPARE(shown.value, read.value);
        QCOMPARE(shown.measured, read.measured);
    }

    // A magnitude's error is a magnitude: in PSI of thin glass it passes the special values' numbers as a
    // measurement, while an error code stands in for one.
    void magnitudeErrorBeyondTheSpecialValuesNumbersIsMeasured()
    {
        Result r;
        r.SetWavelength(625);
        r.SetThickness(0.1);
        storeUniform(r, 2, 1, 90, 30, 100);
        QImage error = filled(2, 1, 170);
        // One image holds both cases. Column 0 converts to about 152880 PSI, more than the 100002
        // standing in for column 1, so a comparison by size could not tell them apart and only the
        // flag does.
        setPixel(error, 1, 0, PixelTooDark);
        r.SetImage(error, ImageMagnitudeError);
        const Reading measured = r.GetValue(ImageMagnitudeError, 0, 0, UnitStressPSI, 0, 0, false);
        QVERIFY2(std::fabs(measured.value - 152880) < 1, qPrintable(QString::number(measured.value)));
        QVERIFY(measured.measured);
        const Reading standIn = r.GetValue(ImageMagnitudeError, 1, 0, UnitStressPSI, 0, 0, false);
        QCOMPARE(standIn.value, double(ValueTooDark));
        QVERIFY(!standIn.measured);
    }

    void directionErrorCodesReadAsTheirOwnValues()
    {
        Result r;
        // The codes have to be recognised before the scaling by ten: 253 would otherwise read as a
        // plausible error of 25.3 degrees. 180 is an ordinary value and gives 18.0.
        for (auto [code, value] : {std::pair{253, 100000.0}, {254, 100002.0}, {255, 100001.0}, {180, 18.0}}) {
            r.SetImage(filled(1, 1, code), ImageDirectionError);
            QCOMPARE(r.GetValue(ImageDirectionError, 0, 0, 0, 0, 0, false).value, value);
        }
    }

    void directionReadOutTurnsByPolariserOffset()
    {
        Result r;
        storeUniform(r, 2, 2, 90, 30, 100);
        // The offset is in radians and is subtracted: 30 - 90 = -60, folded into the half turn as
        // 120.
        r.SetPolDirOffset(Result::Pi / 2);
        QCOMPARE(r.GetValue(ImageDirection, 0, 0, 0, 0, 0, false).value, 120.0);
        r.SetPolDirOffset(0.0);
        r.SetImage(filled(2, 2, 0), ImageDirection);
        QCOMPARE(r.GetValue(ImageDirection, 0, 0, 0, 0, 0, false).value, 0.0);
        // A stored 180 has to read like the 0 before it, since both describe the same line.
        r.SetImage(filled(2, 2, 180), ImageDirection);
        QCOMPARE(r.GetValue(ImageDirection, 0, 0, 0, 0, 0, false).value, 0.0);
    }

    // One pixel's direction, read in every reference mode at polariser directions of none, a fraction of a degree
    // and nearly 60 degrees: the title, the line scan at the pixel, the histogram bin it lands in, its user-palette
    // class and the sign of its magnitude all follow the one read-out.
    void directionReadsTheSameEverywhere_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("polariser");
        QTest::addColumn<int>("code");
        for (int mode = 0; mode < ReferenceModeCount; ++mode)
            for (double polariser : {0.0, 30.7, 59.9})
                for (int code : {0, 1, 29, 44, 45, 46, 60, 89, 90, 91, 105, 119, 134, 135, 136, 150, 179, 180})
                    QTest::addRow("mode %d, polariser %.1f, code %d", mode, polariser, code)
                        << mode << polariser << code;
    }

    void directionReadsTheSameEverywhere()
    {
        QFETCH(int, mode);
        QFETCH(double, polariser);
        QFETCH(int, code);
        // Row k holds the whole degree k, row 0 also 180 (as 0); a palette has no negative ends.
        QList<QByteArray> rows;
        // Each row reaches 0.4 to both sides of its degree, so neighbouring rows do not overlap
        // and the class number equals the degree. The 181 rows and the closing one fit the table
        // of 256.
        for (int k = 0; k <= 180; ++k)
            rows.append(QByteArray::number(std::max(k - 0.4, 0.0)) + '\t' + QByteArray::number(k + 0.4) +
                        "\t0\t1000000\t0\t255");
        rows.append(noRow);
        writePalette(QStringLiteral("degrees"), UnitNanometre, rows);

        Result r;
        // 40 is 40 * 625 / 360 = 69.44 nm. Magnitude 40 and intensity 200 both lie above the
        // default cutoffs of 5, so no cutoff replaces the pixel.
        storeUniform(r, 8, 8, 40, code, 200);
        r.SetUnit(UnitNanometre);
        r.SetReferenceMode(mode);
        r.SetPolDirOffset(polariser * Result::Pi / 180);
        r.ApplyCutoffs();
        const double direction = r.GetShownValue(ImageDirection, 0, 0);
        QVERIFY(!IsSpecialValue(direction));
        // The written text is turned back into a number, so the scan, the histogram and the class
        // are held to what the title shows and not to a rounding done in the test.
        const int title = numberformat::fixed(direction, 0).toInt();
        const double magnitude = r.GetShownValue(ImageMagnitude, 0, 0);
        QVERIFY(!IsSpecialValue(magnitude) && magnitude != 0);

        // Positive where the direction as read out lies nearer the reference than its perpendicular.
        if (IsSignedReference(mode)) {
            // In the horizontal-plus mode the title is 90 - d for a vertical direction d, without
            // a polariser offset. This shifts the limits by one: d = 45 reads 45 and stays
            // positive, d = 44 reads 46 and turns negative. Hence 46 to 135 there, against 45 to
            // 134 in the other signed mode.
            const bool across =
                mode == RefVerticalPlusHorizontalMinus ? title >= 45 && title <= 134 : title >= 46 && title <= 135;
            QCOMPARE(magnitude < 0, across);
        } else {
            QVERIFY(magnitude > 0);
        }

        QByteArray directionRecord, magnitudeRecord;
        // Display coordinates 0 to 959 span the whole width, so the scan crosses all eight
        // columns. The images are uniform, and the first value belongs to the pixel at 0, 0.
        r.ComputeLineScan(0, 0, 959, 0, directionRecord, magnitudeRecord, 1);
        GraphData scan, scanMagnitude;
        QVERIFY(GraphData::FromByteArray(directionRecord, scan));
        QVERIFY(GraphData::FromByteArray(magnitudeRecord, scanMagnitude));
        QVERIFY(!scan.values.isEmpty());
        QCOMPARE(scan.values.first(), double(title));
        QCOMPARE(scanMagnitude.values.first(), magnitude);

        r.ComputeHistogram(0, 0, 959, 767, directionRecord, magnitudeRecord);
        GraphData bins, magnitudeBins;
        QVERIFY(GraphData::FromByteArray(directionRecord, bins));
        QVERIFY(GraphData::FromByteArray(magnitudeRecord, magnitudeBins));
        // All pixels are equal, so both ends of the histogram must fall on the degree of the
        // title; a bin beside it would mean a different rounding.
        QCOMPARE(bins.xMin, double(title));
        QCOMPARE(bins.xMax, double(title));
        QCOMPARE(magnitudeBins.xMin, magnitude);
        QCOMPARE(magnitudeBins.xMax, magnitude);

        r.ApplyUserPalette(QStringLiteral("degrees"));
        // A title of 180 would belong to row 0, since a direction is also looked up 180 lower and
        // the first matching row wins. The remainder expresses that.
        QCOMPARE(r.GetValue(ImageUserClass, 0, 0), double(title % 180));
    }

    // The issue's own numbers: a pixel read "150 °" beside a line scan's 32, and "29 °" beside a negative magnitude.
    void directionReadOutAtAPolariserDirection_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("polariser");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("title");
        QTest::addColumn<bool>("negative");
        // The reference mode is applied first and the polariser direction subtracted afterwards:
        // 90 - 89 = 1, then 1 - 30.7 = -29.7, folded to 150.3. The opposite order would give 90 -
        // 58.3 = 31.7, the 32 of the scan.
        QTest::newRow("horizontal, 30.7") << int(RefHorizontal) << 30.7 << 89 << 150 << false;
        QTest::newRow("vertical plus, 59.9") << int(RefVerticalPlusHorizontalMinus) << 59.9 << 89 << 29 << false;
        QTest::newRow("vertical plus, 59.9, across")
            << int(RefVerticalPlusHorizontalMinus) << 59.9 << 150 << 90 << true;
        // 90 - 170 = -80 folds to 100, and 100 - 45 = 55 lies across the horizontal, so the
        // magnitude is negative. The next row gives 60 - 45 = 15, which lies along it.
        QTest::newRow("horizontal plus, 45") << int(RefVerticalMinusHorizontalPlus) << 45.0 << 170 << 55 << true;
        QTest::newRow("horizontal plus, 45, along") << int(RefVerticalMinusHorizontalPlus) << 45.0 << 30 << 15 << false;
    }

    void directionReadOutAtAPolariserDirection()
    {
        QFETCH(int, mode);
        QFETCH(double, polariser);
        QFETCH(int, code);
        Result r;
        storeUniform(r, 2, 2, 40, code, 200);
        r.SetReferenceMode(mode);
        r.SetPolDirOffset(polariser * Result::Pi / 180);
        QFETCH(int, title);
        QFETCH(bool, negative);
        QCOMPARE(numberformat::fixed(r.GetValue(ImageDirection, 0, 0), 0), QString::number(title));
        QCOMPARE(r.GetValue(ImageMagnitude, 0, 0) < 0, negative);
    }

    // The whole degree of a read-out is the number the read-out writes, halves included.
    void wholeDegreesAreWhatTheReadOutWrites()
    {
        for (int tenths = 0; tenths < 1800; ++tenths) {
            // Three values are tried per tenth: the tenth itself, the middle to the next one and
            // the closest double below it. The last catches rounding done by adding a half:
            // 0.49999999999999994 + 0.5 is exactly 1 in double arithmetic, although the number is
            // below one half.
            for (double v : {tenths / 10.0, tenths / 10.0 + 0.05, std::nextafter(tenths / 10.0, 0.0)}) {
                const double r = std::max(v, 0.0);
                QCOMPARE(QString::number(Result::WholeDegrees(r)), numberformat::fixed(r, 0));
            }
        }
    }

    void wavelengthIsStoredAndNoted_data()
    {
        QTest::addColumn<double>("nm");
        QTest::addColumn<QString>("line");
        // The trace keeps six significant digits and drops trailing zeros: 589.29345 is noted as
        // 589.293, and 1234567 needs an exponent. The stored wavelength keeps its full precision.
        QTest::newRow("whole") << 600.0 << "Lambda: 600";
        QTest::newRow("fraction") << 632.8 << "Lambda: 632.8";
        QTest::newRow("six digits") << 589.29345 << "Lambda: 589.293";
        QTest::newRow("exponent") << 1234567.0 << "Lambda: 1.23457e+06";
    }

    void wavelengthIsStoredAndNoted()
    {
        QFETCH(double, nm);
        QFETCH(QString, line);
        Result r;
        QSignalSpy spy(&r, &Result::signalDisplayResultImage);
        // The constructor leaves trace lines of its own. Clearing them after the object is built
        // makes the size check below count SetWavelength alone.
        m_traces->clear();
        r.SetWavelength(nm);
        QCOMPARE(r.GetWavelength(), nm);
        QCOMPARE(spy.count(), 0);
        const QStringList traced = m_traces->lines();
        QCOMPARE(traced.size(), 1);
        // Only the two ends of the line are compared, so whatever stands between the source name
        // and the message may change without affecting this test.
        QVERIFY2(traced.first().endsWith(QStringLiteral(": ") + line), qPrintable(traced.first()));
        QVERIFY(traced.first().startsWith(QStringLiteral("result.cpp ")));
    }

    // Images of one measurement loaded at different sizes: a pixel missing in one of them is undetermined.
    void readOutOfImagesOfDifferentSizes()
    {
        Result r;
        r.SetImage(filled(4, 4, 90), ImageMagnitude);
        r.SetImage(filled(2, 2, 90), ImageDirection);
        r.SetImage(filled(4, 4, 100), ImageIntensity);
        // A signed mode needs the direction for its sign, and the 2 x 2 direction image has no
        // pixel 3, 3. Mode 2 needs none and reads 90 * 625 / 360 from the same magnitude.
        QCOMPARE(r.GetValue(ImageMagnitude, 3, 3, 1, 0, 0, false).value, 100000.0);
        QCOMPARE(r.GetValue(ImageMagnitude, 3, 3, 1, 2, 0, false).value, 156.25);
        QCOMPARE(r.GetValue(ImageIntensity, 3, 3, 1, 0, 0, false).value, 100.0);    // no reference needed
        QCOMPARE(r.GetValue(ImageIntensity, 3, 3, 1, 0, 1, false).value, 100000.0); // thickness needs the reference
        r.SetThicknessFromImage(true);
        // The pixel has no reference: no thickness.
        QCOMPARE(r.ConvertMagnitude(90, UnitStressMPa, 3, 3).value, 100000.0);
        // With nanometres on display no pixel brings its own thickness, so the call that was
        // undetermined a moment ago falls back to the 3 mm in use: 56250 / 3024 = 18.60 MPa.
        r.SetUnit(UnitNanometre);
        QCOMPARE(r.ConvertMagnitude(90, UnitStressMPa, 3, 3).value, 90 * 625.0 / (360 * 3.0 * 2.8));
    }

    void perPixelThickness()
    {
        Result r;
        storeUniform(r, 2, 2, 90, 10, 100, 200);
        // A later SetImage replaces the whole earlier image: this 255 must have no effect on pixel
        // 0, 0 once the reference of 200 is stored.
        r.SetImage(filled(2, 2, 255), ImageReferenceIntensity);
        QImage reference = filled(2, 2, 200);
        setPixel(reference, 1, 1, 255);
        r.SetImage(reference, ImageReferenceIntensity);
        r.SetThicknessFromImage(true);
        const double d = 13.862943611198904;
        QCOMPARE(r.ConvertMagnitude(90, UnitStressMPa, 0, 0).value, 90 * 625.0 / (360 * d * 2.8));
        // Without a pixel there is no reference to derive a thickness from, so the 3 mm apply and
        // give 18.60 MPa, against 4.03 MPa at the 13.86 mm of pixel 0, 0.
        QCOMPARE(r.ConvertMagnitude(90, UnitStressMPa, -1, -1).value, 90 * 625.0 / (360 * 3.0 * 2.8));
        QCOMPARE(r.ConvertMagnitude(90, UnitStressMPa, 1, 1).value, 100001.0);
        // Only the display unit decides whether a pixel brings its own thickness.
        r.SetUnit(UnitNanometre);
        QCOMPARE(r.ConvertMagnitude(90, UnitStressMPa, 0, 0).value, 90 * 625.0 / (360 * 3.0 * 2.8));
    }

    // With a thickness per pixel, a pixel whose reference is overexposed or dark has no thickness: it reads as that
    // special value in the units that depend on the thickness and keeps its value in the others, in the read-out
    // and in the classification alike.
    void pixelWithoutThicknessIsSpecialOnlyInThicknessUnits_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("reference");
        QTest::addColumn<double>("value");
        // Stress and the natural unit divide by the thickness and so take over its special value,
        // 100001 for an overexposed reference and 100000 for one without light. The other units in
        // the table do not use the thickness and keep the normal value of index 90.
        QTest::newRow("MPa, overexposed reference") << 0 << 255 << 100001.0;
        QTest::newRow("natural, overexposed reference") << 6 << 255 << 100001.0;
        QTest::newRow("MPa, no reference light") << 0 << 0 << 100000.0;
        QTest::newRow("nm, overexposed reference") << 1 << 255 << 156.25;
        QTest::newRow("wavelengths, no reference light") << 2 << 0 << 0.27901785714285715;
        QTest::newRow("rotation, overexposed reference") << 3 << 255 << 50.223214285714285;
        QTest::newRow("phase degrees, no reference light") << 4 << 0 << 100.44642857142857;
        QTest::newRow("phase radians, overexposed reference") << 5 << 255 << 1.7531208984374997;
    }

    void pixelWithoutThicknessIsSpecialOnlyInThicknessUnits()
    {
        QFETCH(int, unit);
        QFETCH(int, reference);
        QFETCH(double, value);
        // Read out in MPa, so every pixel brings its own thickness.
        Result r;
        storeUniform(r, 2, 2, 90, 10, 100, reference);
        r.SetThicknessFromImage(true);
        QCOMPARE(r.ConvertMagnitude(90, unit, 1, 1).value, value);
        QCOMPARE(r.GetValue(ImageMagnitude, 1, 1, unit, RefVertical, 1, false).value, value);
        // A special value has no class, whatever range holds its number.
        writePalette(QStringLiteral("values"), unit,
                     {"0\t180\t0\t99999\t0\t255", "0\t180\t100000\t100003\t0\t255", noRow});
        r.ApplyUserPalette(QStringLiteral("values"));
        QCOMPARE(pixel(r.GetImage(ImageUserClass), 1, 1), IsSpecialValue(value) ? 255 : 0);
    }

    void correctedMagnitudeIndexNotesOncePerPass()
    {
        Result r;
        storeUniform(r, 2, 2, 90, 10, 100, 200);
        // An index is corrected only when each pixel has its own thickness and the unit shown
        // depends on it. One of the two conditions is missing in each of the first two calls, so
        // 90 comes back and nothing is noted.
        QCOMPARE(r.CorrectedMagnitudeIndex(90, 0, 0), 90);
        r.SetThicknessFromImage(true);
        r.SetUnit(UnitNanometre);
        QCOMPARE(r.CorrectedMagnitudeIndex(90, 0, 0), 90);
        QCOMPARE(m_traces->count(QStringLiteral("TORMAG ROSSZ")), 0);
        r.SetUnit(UnitStressMPa);
        r.BeginMagnitudeCorrectionPass();
        // 90 at 13.86 mm is 19.47 at the 3 mm in use.
        QCOMPARE(r.CorrectedMagnitudeIndex(90, 0, 0), 19);
        // A code comes back as its special value and not as an index, so callers must be ready for
        // numbers far above 255.
        QCOMPARE(r.CorrectedMagnitudeIndex(254, 1, 1), 100002);
        // Two corrections since the pass began leave one note. The number in the expected text is
        // part of the match and has to equal the one in the trace.
        QCOMPARE(m_traces->count(QStringLiteral("result.cpp 196: TORMAG ROSSZ")), 1);
        // A pass is opened explicitly, here once more by hand. Its first correction writes the
        // note and later ones stay silent, so the log grows by one line per pass and not by one
        // per pixel.
        r.BeginMagnitudeCorrectionPass();
        r.CorrectedMagnitudeIndex(90, 0, 0);
        QCOMPARE(m_traces->count(QStringLiteral("TORMAG ROSSZ")), 2);
        // A near-zero Brewster constant makes the value far larger than the special values, and still a measurement:
        // it comes back to the index at the thickness in use, without overflowing.
        r.SetGlassConstants(0.05, 1e-300);
        QCOMPARE(r.CorrectedMagnitudeIndex(90, 0, 0), 19);
    }

    void cutoffs_data()
    {
        QTest::addColumn<int>("intensity");
        QTest::addColumn<int>("magnitude");
        QTest::addColumn<int>("intensityCutoff");
        QTest::addColumn<int>("magnitudeShown");
        QTest::addColumn<int>("directionShown");
        // Both cutoffs are inclusive: intensity 5 at cutoff 5 is dark, and magnitude 5 at cutoff 5
        // has no direction. The intensity decides first and marks both images with 254 or 255. A
        // low magnitude alone keeps its own value and only turns the direction into 253.
        QTest::newRow("valid") << 100 << 50 << 5 << 50 << 30;
        // Overexposure is tested before the cutoff, so intensity 255 remains overexposed even at
        // cutoff 255, where the 200 of the next row counts as dark.
        QTest::newRow("overexposed at cutoff 255") << 255 << 50 << 255 << 255 << 255;
        QTest::newRow("dark at cutoff 255") << 200 << 50 << 255 << 254 << 254;
        QTest::newRow("no direction") << 100 << 3 << 5 << 3 << 253;
        QTest::newRow("at magnitude cutoff") << 100 << 5 << 5 << 5 << 253;
        QTest::newRow("dark") << 4 << 50 << 5 << 254 << 254;
        QTest::newRow("at intensity cutoff") << 5 << 50 << 5 << 254 << 254;
        QTest::newRow("dark and no direction") << 4 << 3 << 5 << 254 << 254;
        QTest::newRow("overexposed and no direction") << 255 << 3 << 5 << 255 << 255;
    }

    void cutoffs()
    {
        QFETCH(int, intensity);
        QFETCH(int, magnitude);
        QFETCH(int, intensityCutoff);
        QFETCH(int, magnitudeShown);
        QFETCH(int, directionShown);
        Result r;
        storeUniform(r, 3, 2, magnitude, 30, intensity);
        r.SetIntensityCutoff(intensityCutoff);
        QSignalSpy spy(&r, &Result::signalDisplayResultImage);
        r.ApplyCutoffs();
        QCOMPARE(pixel(r.GetImage(ImageMagnitude), 2, 1), magnitudeShown);
        QCOMPARE(pixel(r.GetImage(ImageDirection), 2, 1), directionShown);
        QCOMPARE(r.GetValue(ImageDirection, 2, 1, 0, 0, 0, false).value, 30.0); // read-out takes the delivered image
        QCOMPARE(spy.count(), 0);
    }

    void cutoffsKeepDeliveredImagesAndColourTable()
    {
        Result r;
        QImage magnitude = filled(3, 2, 3);
        // One colour is set before the image is delivered, because the display image made by
        // ApplyCutoffs has to carry the table over along with the pixels.
        magnitude.setColor(7, qRgb(1, 2, 3));
        r.SetImage(magnitude, ImageMagnitude);
        r.SetImage(filled(3, 2, 40), ImageDirection);
        r.SetImage(filled(3, 2, 100), ImageIntensity);
        QCOMPARE(pixel(r.GetImage(ImageDirection), 0, 0), 40); // shown as delivered until the cutoffs apply
        r.ApplyCutoffs();
        QCOMPARE(pixel(r.GetImage(ImageDirection), 0, 0), 253);
        QCOMPARE(r.GetImage(ImageMagnitude).color(7), qRgb(1, 2, 3));
        // Lowering the cutoff brings 40 back. That works only because the cutoffs start from the
        // delivered image each time and not from the display image, where 253 has already replaced
        // it.
        r.SetMagnitudeCutoff(2);
        r.ApplyCutoffs();
        QCOMPARE(pixel(r.GetImage(ImageDirection), 0, 0), 40);
    }

    void cutoffsOfImagesOfDifferentSizes()
    {
        Result r;
        r.SetImage(filled(4, 3, 50), ImageMagnitude);
        r.SetImage(filled(4, 3, 30), ImageDirection);
        // Beyond the 2 x 2 intensity image the light is unknown, so both display images get 253
        // there. The checked positions leave it once by column and once by row.
        r.SetImage(filled(2, 2, 100), ImageIntensity);
        r.ApplyCutoffs();
        const QImage magnitude = r.GetImage(ImageMagnitude);
        const QImage direction = r.GetImage(ImageDirection);
        QCOMPARE(pixel(magnitude, 1, 1), 50);
        QCOMPARE(pixel(direction, 1, 1), 30);
        QCOMPARE(pixel(magnitude, 2, 0), 253);
        QCOMPARE(pixel(direction, 0, 2), 253);

        // With nothing stored, the cutoffs have no pixels to work on and the display images must
        // stay null.
        Result empty;
        empty.ApplyCutoffs();
        QVERIFY(empty.GetImage(ImageMagnitude).isNull());
        QVERIFY(empty.GetImage(ImageDirection).isNull());
    }

    void classification_data()
    {
        QTest::addColumn<QList<QByteArray>>("rows");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("turn");
        QTest::addColumn<int>("magnitude");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("intensity");
        QTest::addColumn<int>("expected");
        const QList<QByteArray> everything{"0\t180\t0\t1000000\t0\t255", noRow};
        QTest::newRow("all in row 0") << everything << 0 << 0 << 90 << 30 << 100 << 0;
        QTest::newRow("dark") << everything << 0 << 0 << 90 << 30 << 4 << 255;
        QTest::newRow("at intensity cutoff") << everything << 0 << 0 << 90 << 30 << 5 << 255;
        // In the class image 255 means no class, and 254 a magnitude at or below its cutoff. The
        // intensity is tested first, so the next row, which fails both tests, gets 255.
        QTest::newRow("below magnitude cutoff") << everything << 0 << 0 << 3 << 30 << 100 << 254;
        QTest::newRow("dark and below magnitude cutoff") << everything << 0 << 0 << 3 << 30 << 4 << 255;
        const QList<QByteArray> turned{"20\t40\t0\t1000000\t0\t255", "100\t130\t0\t1000000\t0\t255", noRow};
        // The polariser direction is subtracted before the ranges are searched: 30 - 90 folds to
        // 120 and meets 100 to 130. Below, 10 - 170 folds to 20, the inclusive start of row 0, and
        // 30 - 45 to 165, which neither range holds.
        QTest::newRow("turned by 90") << turned << 0 << 90 << 90 << 30 << 100 << 1;
        QTest::newRow("not turned") << turned << 0 << 0 << 90 << 30 << 100 << 0;
        QTest::newRow("turned past 180") << turned << 0 << 170 << 90 << 10 << 100 << 0;
        QTest::newRow("turned, no row") << turned << 0 << 45 << 90 << 30 << 100 << 255;
        const QList<QByteArray> byNm{"0\t180\t0\t100\t0\t255", "0\t180\t110\t200\t0\t255",
                                     "0\t180\t200\t1000000\t0\t255", noRow};
        QTest::newRow("nm low") << byNm << 1 << 0 << 50 << 30 << 100 << 0;   // 86.8 nm
        QTest::newRow("nm mid") << byNm << 1 << 0 << 90 << 30 << 100 << 1;   // 156.25 nm
        QTest::newRow("nm gap") << byNm << 1 << 0 << 60 << 30 << 100 << 255; // 104.17 nm
        // A code above 180 stands in for a value: no range holds it, not even one that holds its number.
        QTest::newRow("nm code") << byNm << 1 << 0 << 255 << 30 << 100 << 255;
        QTest::newRow("nm undetermined") << byNm << 1 << 0 << 253 << 30 << 100 << 255;
        // The third range covers the first two as well, so the order of rows matters: intensity
        // 100 fits rows 1 and 2 and gets class 1, while 101 is left to row 2.
        const QList<QByteArray> byIntensity{"0\t180\t0\t1000000\t0\t99", "0\t180\t0\t1000000\t100\t100",
                                            "0\t180\t0\t1000000\t0\t255", noRow};
        QTest::newRow("intensity row 1") << byIntensity << 0 << 0 << 90 << 30 << 100 << 1;
        QTest::newRow("intensity row 0") << byIntensity << 0 << 0 << 90 << 30 << 99 << 0;
        QTest::newRow("first match wins") << byIntensity << 0 << 0 << 90 << 30 << 101 << 2;
        // A direction that reads "Overexposured" lies in no range of angles.
        QTest::newRow("direction code") << everything << 0 << 0 << 90 << 255 << 100 << 255;
    }

    void classification()
    {
        QFETCH(QList<QByteArray>, rows);
        QFETCH(int, unit);
        QFETCH(int, turn);
        QFETCH(int, magnitude);
        QFETCH(int, direction);
        QFETCH(int, intensity);
        QFETCH(int, expected);
        writePalette(QStringLiteral("case"), unit, rows);
        Result r;
        storeUniform(r, 3, 2, magnitude, direction, intensity);
        r.SetPolDirOffset(turn * Result::Pi / 180);
        r.ApplyUserPalette(QStringLiteral("case"));
        QCOMPARE(r.GetUserPaletteUnit(), unit);
        const QImage classes = r.GetImage(ImageUserClass);
        QCOMPARE(classes.size(), QSize(3, 2));
        QCOMPARE(pixel(classes, 2, 1), expected);
        QCOMPARE(r.GetValue(ImageUserClass, 2, 1, 0, 0, 0, false).value, double(expected));
    }

    // A palette's magnitude ranges tell a measured value from a special value by how it came about, as the read-out
    // does: a special value has no class even where a range holds its number, and a measured value beyond the special
    // values' numbers (a stress of nearly no Brewster constant) has the class its number falls in. Row 0 holds every
    // number below 100000, row 1 every number from 100000 to 10^7.
    void specialValuesHaveNoMagnitudeClass_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("magnitude");
        // 0: a thickness per pixel, from the intensity 190 (or 100) and the reference.
        QTest::addColumn<double>("thickness");
        QTest::addColumn<int>("reference");
        QTest::addColumn<double>("brewster");
        QTest::addColumn<int>("expected");
        QTest::newRow("stress") << 0 << 90 << 2.0 << 200 << 2.8 << 0;
        QTest::newRow("undetermined code, nm") << 1 << 253 << 2.0 << 200 << 2.8 << 255;
        QTest::newRow("too dark code, MPa") << 0 << 254 << 2.0 << 200 << 2.8 << 255;
        QTest::newRow("overexposed code, natural") << 6 << 255 << 2.0 << 200 << 2.8 << 255;
        QTest::newRow("thickness below 0.1 mm, nm") << 1 << 90 << 0.05 << 200 << 2.8 << 255;
        QTest::newRow("per pixel, no reference light") << 0 << 90 << 0.0 << 0 << 2.8 << 255;
        QTest::newRow("per pixel, overexposed reference") << 6 << 90 << 0.0 << 255 << 2.8 << 255;
        // Nanometres need no thickness, so the missing reference light does not matter and the
        // pixel keeps its class, unlike in the MPa row with the same images.
        QTest::newRow("per pixel, no reference light, nm") << 1 << 90 << 0.0 << 0 << 2.8 << 0;
        // 90 * 625 / (360 * 0.5 * 0.001) = 312500 MPa is a measurement and falls in row 1. In the
        // next row the thickness is ln(200 / 190) / 0.05 = 1.026 mm, which gives about 152310.
        QTest::newRow("stress beyond 100000") << 0 << 90 << 0.5 << 200 << 0.001 << 1;
        QTest::newRow("per pixel, stress beyond 100000") << 0 << 90 << 0.0 << 200 << 0.001 << 1;
    }

    void specialValuesHaveNoMagnitudeClass()
    {
        QFETCH(int, unit);
        QFETCH(int, magnitude);
        QFETCH(double, thickness);
        QFETCH(int, reference);
        QFETCH(double, brewster);
        QFETCH(int, expected);
        // The two ranges meet just below 100000, the lowest special value, so the class tells on
        // which side of it a measured number lies.
        writePalette(QStringLiteral("numbers"), unit,
                     {"0\t180\t0\t99999.99\t0\t255", "0\t180\t100000\t10000000\t0\t255", noRow});
        Result r;
        // 1.03 mm per pixel at the reference 200.
        storeUniform(r, 3, 2, magnitude, 30, 190, reference);
        r.SetGlassConstants(0.05, brewster);
        // Read out in MPa, so that with a thickness per pixel every pixel brings its own.
        if (thickness > 0)
            r.SetThickness(thickness);
        else
            r.SetThicknessFromImage(true);
        r.ApplyUserPalette(QStringLiteral("numbers"));
        QCOMPARE(pixel(r.GetImage(ImageUserClass), 2, 1), expected);
        // The read-out of the pixel in the palette's unit says the same.
        const Reading read = r.ConvertMagnitude(magnitude, unit, 2, 1);
        // Having no class and not being measured coincide here because nothing else can take the
        // class away: intensity 190 and magnitudes from 90 up pass both cutoffs, and the two
        // ranges cover the measured values used. A new row has to keep to these limits.
        QCOMPARE(read.measured, expected != 255);
        if (read.measured)
            QCOMPARE(read.value >= 100000, expected == 1);
    }

    void classificationOfImagesOfDifferentSizes()
    {
        writePalette(QStringLiteral("all"), 1, {"0\t180\t0\t1000000\t0\t255", noRow});
        Result r;
        r.SetImage(filled(4, 3, 30), ImageDirection);
        // The class image comes out at 4 x 3, the size of the direction image. The magnitude ends
        // after column 1 and the intensity after row 1, so each checked pixel lacks at most one of
        // them.
        r.SetImage(filled(2, 3, 90), ImageMagnitude);
        r.SetImage(filled(4, 2, 100), ImageIntensity);
        r.ApplyUserPalette(QStringLiteral("all"));
        const QImage classes = r.GetImage(ImageUserClass);
        QCOMPARE(classes.size(), QSize(4, 3));
        QCOMPARE(pixel(classes, 1, 1), 0);
        QCOMPARE(pixel(classes, 3, 1), 255); // no magnitude: no value, which no range holds
        QCOMPARE(pixel(classes, 1, 2), 255); // no intensity: no class
    }

    void emptyOrMissingPaletteClassifiesNothing()
    {
        Result r;
        storeUniform(r, 2, 2, 90, 30, 100);
        r.ApplyUserPalette(QString());
        QCOMPARE(r.GetUserPaletteUnit(), 0);
        QVERIFY(r.GetUserTable() == UserPaletteFile::Ranges{});
        QCOMPARE(pixel(r.GetImage(ImageUserClass), 1, 1), 255);
        // A name without a file is not an error: the palette unit becomes 4, phase in degrees, and
        // the pixel stays without a class.
        r.ApplyUserPalette(QStringLiteral("no such palette"));
        QCOMPARE(r.GetUserPaletteUnit(), 4);
        QCOMPARE(pixel(r.GetImage(ImageUserClass), 1, 1), 255);
    }

    // The class image against a plain reading of the rule (first row holding direction, magnitude and intensity),
    // over every pixel of a random measurement and a random palette, in both thickness modes.
    void classificationMatchesFirstMatchingRow_data()
    {
        QTest::addColumn<bool>("perPixel");
        QTest::addColumn<int>("unit");
        QTest::newRow("one thickness, MPa") << false << 0;
        QTest::newRow("one thickness, nm") << false << 1;
        QTest::newRow("thickness per pixel, MPa") << true << 0;
        QTest::newRow("thickness per pixel, natural") << true << 6;
        QTest::newRow("thickness per pixel, nm") << true << 1;
    }

    void classificationMatchesFirstMatchingRow()
    {
        QFETCH(bool, perPixel);
        QFETCH(int, unit);
        // The seed is fixed, so a failure can be repeated with the same build, and it differs for
        // each of the five rows.
        std::mt19937 random(perPixel ? 7 + unit : 11 + unit);
        auto uniform = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        QList<QByteArray> rows;
        for (int k = 0; k < 40; ++k) {
            // The upper ends are drawn at or above the lower ones, so no range is reversed. For
            // the magnitude, .25 at the start and .5 at the end keep the order even when both
            // draws are equal.
            const int d0 = uniform(0, 180), m0 = uniform(0, 60), i0 = uniform(0, 255);
            rows.append(QByteArray::number(d0) + '\t' + QByteArray::number(uniform(d0, 180)) + '\t' +
                        QByteArray::number(m0) + ".25\t" + QByteArray::number(uniform(m0, 80)) + ".5\t" +
                        QByteArray::number(i0) + '\t' + QByteArray::number(uniform(i0, 255)));
        }
        rows.append("0\t180\t100000\t100003\t0\t255"); // the special values' numbers, which hold no special value
        rows.append("0\t180\t0\t99999\t0\t255");       // every other measured value
        rows.append(noRow);
        writePalette(QStringLiteral("random"), unit, rows);

        const int w = 64, h = 48;
        QImage images[4] = {filled(w, h, 0), filled(w, h, 0), filled(w, h, 0), filled(w, h, 0)};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // About one pixel in ten gets a code from 253 to 255 and the others a valid index
                // up to 180, so codes meet ordinary values in the other images. The numbers 181 to
                // 252 do not occur.
                setPixel(images[0], x, y, uniform(0, 9) == 0 ? uniform(253, 255) : uniform(0, 180));
                setPixel(images[1], x, y, uniform(0, 9) == 0 ? uniform(253, 255) : uniform(0, 180));
                setPixel(images[2], x, y, uniform(0, 255));
                setPixel(images[3], x, y, uniform(0, 255));
            }
        }
        Result r;
        r.SetImage(images[0], ImageMagnitude);
        r.SetImage(images[1], ImageDirection);
        r.SetImage(images[2], ImageIntensity);
        r.SetImage(images[3], ImageReferenceIntensity);
        r.SetThickness(0.5);
        if (perPixel)
            r.SetThicknessFromImage(true);
        r.SetReferenceMode(RefHorizontal);
        r.SetPolDirOffset(37.4 * Result::Pi / 180);
        r.ApplyUserPalette(QStringLiteral("random"));
        const QImage classes = r.GetImage(ImageUserClass);
        const UserPaletteFile::Ranges &table = r.GetUserTable();
        // The expected classes below are computed from this table and not from the written text,
        // so the test first checks that the table starts with the first number written.
        QCOMPARE(table[0][0], rows[0].split('\t')[0].toDouble());

        int classified = 0;
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const int n = pixel(images[0], x, y), intensity = pixel(images[2], x, y);
                // The direction as the title reads it: whole degrees, or the value of a code.
                const double title = r.GetValue(ImageDirection, x, y, unit, RefHorizontal, 0, false).value;
                // Ranges are compared with whole degrees, so one that starts at 30 also takes
                // 29.6. The value of a code is left alone and lies outside the angle ranges, which
                // end at 180.
                const double turned = IsSpecialValue(title) ? title : std::round(title);
                const Reading v = r.ConvertMagnitude(n, unit, x, y);
                int expected = 255;
                // The order of these tests is the rule being checked: intensity cutoff, magnitude
                // cutoff, then the rows. The codes 253 to 255 lie above the magnitude cutoff and
                // reach the rows, where the measured flag keeps them out of every magnitude range.
                if (intensity <= r.GetIntensityCutoff())
                    expected = 255;
                else if (n <= r.GetMagnitudeCutoff())
                    expected = 254;
                else {
                    for (int k = 0; k < 256; ++k) {
                        const auto &row = table[k];
                        // A direction close to 180 is also close to 0, so it is tried a second
                        // time 180 lower: 180 also fits a row that starts at 0. Special values are
                        // not shifted.
                        const bool dir = (row[0] <= turned && turned <= row[1]) ||
                                         (!IsSpecialValue(turned) && row[0] <= turned - 180 && turned - 180 <= row[1]);
                        const bool magnitude = v.measured && row[2] <= v.value && v.value <= row[3];
                        if (dir && magnitude && row[4] <= intensity && intensity <= row[5]) {
                            expected = k;
                            break;
                        }
                    }
                }
                // 254 and 255 are the outcomes without a row, so only lower numbers count. The
                // check at the end asks for more than 64 * 48 / 10 = 307 of them, so that
                // agreement on unclassified pixels alone cannot pass.
                classified += expected < 254 ? 1 : 0;
                if (pixel(classes, x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2: class %3, expected %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(pixel(classes, x, y))
                                         .arg(expected)));
            }
        }
        QVERIFY(classified > w * h / 10); // the palette sorts a fair share of the pixels into classes
    }

    void userPaletteData()
    {
        writePalette(QStringLiteral("nmzero"), 1, {noRow});
        Result r;
        r.SetUnit(UnitNanometre);
        r.ApplyUserPalette(QStringLiteral("nmzero"));
        const QByteArray bytes = r.GetUserPaletteData();
        // The layout is 256 rows of six doubles, 256 * 6 * 8 = 12288 bytes, then the unit in 4
        // bytes and one more double in 8, all big-endian.
        QCOMPARE(bytes.size(), 12300);
        QCOMPARE(bytes.mid(12288, 4), QByteArray::fromHex("00000001"));
        QCOMPARE(bytes.left(12288), QByteArray(12288, '\0'));
        double last;
        // The eight bytes are brought into host order as an integer and then copied bit for bit
        // into the double. Reading the integer through a double pointer would break the aliasing
        // rules of C++.
        const quint64 bits = qFromBigEndian<quint64>(bytes.constData() + 12292);
        std::memcpy(&last, &bits, sizeof last);
        QCOMPARE(last, 98.95833333333333);
    }

    void settingsRecordLayout()
    {
        InitialSettingsRecord record;
        record.displayMode = 4;
        record.referenceMode = 1;
        record.objectType = 2;
        record.intensityCutoff = 6;
        record.magnitudeCutoff = 7;
        record.thicknessMm = 2;
        record.thicknessTenths = 5;
        record.magnitudeLimit = 156.25;
        record.magnitudeLimitUnit = 1;
        record.wavelength = 560.0;
        record.inch = 1;
        record.keepROIOnLoad = 1;
        const QByteArray bytes = displayRecord(4, 1, 2, 6, 7, 2, 5, 156.25, 1);
        QCOMPARE(bytes.size(), 60);
        QCOMPARE(record.ToByteArray(), bytes);
        InitialSettingsRecord read;
        QVERIFY(InitialSettingsRecord::FromByteArray(bytes, &read));
        QCOMPARE(read.ToByteArray(), bytes);
        // By default a record one byte short is refused. With 9 as third argument the first 44
        // bytes are enough, so the length required depends on that argument.
        QVERIFY(!InitialSettingsRecord::FromByteArray(bytes.left(59), &read));
        QVERIFY(InitialSettingsRecord::FromByteArray(bytes.left(44), &read, 9));
    }

    void applySettingsIgnoresOtherRecords_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("record");
        const QByteArray record = displayRecord(4, 1, 2, 6, 7, 2, 5, 156.25, 1);
        QTest::newRow("palette record") << 2 << record;
        QTest::newRow("input/output record") << 3 << record;
        QTest::newRow("empty") << 1 << QByteArray();
        // 36 bytes end right after the limit, so its unit is missing. The record has to be refused
        // as a whole: the fields that did arrive, such as unit 4 and mode 1, must not be applied
        // either.
        QTest::newRow("cut short") << 1 << record.left(36);
    }

    void applySettingsIgnoresOtherRecords()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, record);
        Result r;
        QSignalSpy spy(&r, &Result::signalDisplayResultImage);
        r.ApplySettings(type, record);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(r.GetUnit(), 0);
        QCOMPARE(r.GetReferenceMode(), 0);
        QCOMPARE(r.GetIntensityCutoff(), 5);
        QCOMPARE(r.GetThickness(), 2.0);
        QCOMPARE(r.GetLimitIndex(), 255);
    }

    void magnitudeLimitUnitIsAPositionInTheDialogList_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("unit");
        // The list has the natural unit, 6, at position 4, and the two phase units follow at 5 and
        // 6. Positions 4 to 6 therefore differ from the unit numbers, and positions outside the
        // list fall back to 0, MPa.
        const int units[] = {0, 1, 2, 3, 6, 4, 5, 7};
        for (int position = 0; position < 8; ++position)
            QTest::addRow("position %d", position) << position << units[position];
        QTest::newRow("beyond the list") << 8 << 0;
        QTest::newRow("negative") << -1 << 0;
    }

    void magnitudeLimitUnitIsAPositionInTheDialogList()
    {
        QFETCH(int, position);
        QFETCH(int, unit);
        Result r;
        r.ApplySettings(SettingsRecordDisplay, displayRecord(0, 0, 0, 5, 5, 2, 0, 0.5, position));
        QCOMPARE(r.GetMagnitudeLimitUnit(), unit);
        // The index has to be derived with the unit looked up. Taking the position itself as the
        // unit would convert 0.5 with the wrong factor for positions 4 to 6.
        QCOMPARE(r.GetLimitIndex(), r.LimitIndexOf(0.5, unit));
    }

    // The limit of the settings counts the values at or above it: its index is the first whose value reaches it,
    // at the thickness in use, and it reads in the unit shown as the limit set. A limit the histogram's marker or
    // a file sets is an index, read as that index's value.
    void magnitudeLimitCountsValuesAtOrAboveIt_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<int>("limitPosition");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("value");
        const double nmPerIndex = 625.0 / 360;
        const double mpaPerIndex = 625.0 / (360 * 2 * 2.8);
        // The index is rounded up: 50 * 360 / 625 = 28.8 gives 29, because index 28 is only 48.6
        // nm. 62.5 nm is exactly index 36 and is not raised.
        QTest::newRow("50 nm between two classes") << 50.0 << 1 << int(UnitNanometre) << 2.0 << 29 << 50.0;
        QTest::newRow("62.5 nm, a class") << 62.5 << 1 << int(UnitNanometre) << 2.0 << 36 << 62.5;
        QTest::newRow("0 nm") << 0.0 << 1 << int(UnitNanometre) << 2.0 << 0 << 0.0;
        // At 2 mm and a Brewster constant of 2.8, 5 MPa correspond to 5 * 5.6 = 28 nm. Index 16 is
        // 27.8 nm and falls short, so 17, which is 29.5 nm, is the first to reach the limit.
        QTest::newRow("5 MPa shown in nm")
            << 5.0 << 0 << int(UnitNanometre) << 2.0 << 17 << 5.0 / mpaPerIndex * nmPerIndex;
        // The limit is kept as 5 MPa and not as an index, so the thickness of 4 mm set afterwards
        // moves the index: 5 * 360 * 4 * 2.8 / 625 = 32.26, rounded up to 33.
        QTest::newRow("5 MPa at a thickness set after it") << 5.0 << 0 << int(UnitStressMPa) << 4.0 << 33 << 5.0;
    }

    void magnitudeLimitCountsValuesAtOrAboveIt()
    {
        QFETCH(double, limit);
        QFETCH(int, limitPosition);
        QFETCH(int, unit);
        QFETCH(double, thickness);
        QFETCH(int, index);
        QFETCH(double, value);
        Result r;
        r.SetWavelength(625);
        r.ApplySettings(SettingsRecordDisplay, displayRecord(unit, 2, 0, 5, 5, 2, 0, limit, limitPosition));
        r.SetThickness(thickness);
        QCOMPARE(r.GetLimitIndex(), index);
        QVERIFY2(std::abs(r.GetLimitValue() - value) < 1e-9, qPrintable(QString::number(r.GetLimitValue())));
        // Every index from the limit index on reaches the limit, the one below does not.
        const double shownLimit = r.GetLimitValue();
        QVERIFY(r.ConvertMagnitude(index, r.GetUnit(), -1, -1).value >= shownLimit - 1e-9);
        if (index > 0)
            QVERIFY(r.ConvertMagnitude(index - 1, r.GetUnit(), -1, -1).value < shownLimit);
        // The marker moved to an index: the limit reads as that index's value.
        r.slotMagnitudeLimitChanged(20);
        QCOMPARE(r.GetLimitIndex(), 20);
        QCOMPARE(r.GetLimitValue(), r.ConvertMagnitude(20, r.GetUnit(), -1, -1).value);
    }

    void applySettings()
    {
        Result r;
        storeUniform(r, 2, 2, 6, 30, 6);
        // Starting with the thickness taken from the image shows that the record ends that mode:
        // its 2 mm and 5 tenths become 2.5, with thickness mode 0.
        r.SetThicknessFromImage(true);
        r.SetLimitIndex(255);
        QList<int> limitAtEmission;
        // The connected function reads the model during the signal, so the list shows what a view
        // would find at each refresh, with the settings only partly applied. A receiver must not
        // take the limit index seen there as final.
        connect(&r, &Result::signalDisplayResultImage, this, [&] { limitAtEmission.append(r.GetLimitIndex()); });
        r.ApplySettings(SettingsRecordDisplay, displayRecord(4, 1, 2, 6, 7, 2, 5, 156.25, 1));
        QCOMPARE(r.GetUnit(), 4);
        QCOMPARE(r.GetReferenceMode(), 1);
        QCOMPARE(r.GetObjectType(), 2);
        QCOMPARE(r.GetBrewsterConstant(), 2.9);
        QCOMPARE(r.GetIntensityCutoff(), 6);
        QCOMPARE(r.GetMagnitudeCutoff(), 7);
        QCOMPARE(r.GetThickness(), 2.5);
        QCOMPARE(r.GetThicknessMode(), 0);
        QVERIFY(!r.GetThicknessFromImage());
        QCOMPARE(r.GetMagnitudeLimit(), 156.25);
        QCOMPARE(r.GetMagnitudeLimitUnit(), 1);
        // 156.25 nm at 625 nm is index 90. It is in place only after the last refresh, which still
        // saw 0.
        QCOMPARE(r.GetLimitIndex(), 90);
        // The record carries 560, so an unchanged 625 shows that its wavelength is not applied.
        QCOMPARE(r.GetWavelength(), 625.0);
        // Seven refreshes; the thickness-mode step still converts the old limit (0) before the record's is set.
        QCOMPARE(limitAtEmission, (QList<int>{255, 255, 255, 255, 255, 255, 0}));
        // Both cutoffs took effect in the display images.
        QCOMPARE(pixel(r.GetImage(ImageMagnitude), 0, 0), 254);
        // Intensity 6 is at its cutoff of 6 and magnitude 6 below its cutoff of 7. The intensity
        // takes precedence, so the direction shows 254 and not 253.
        QCOMPARE(pixel(r.GetImage(ImageDirection), 0, 0), 254);
    }
};

// A core application without a display is enough, because QImage works without a window system.
// The moc output is included below since the Q_OBJECT class is defined in a source file and not in
// a header.
QTEST_GUILESS_MAIN(ResultTest)
#include "tst_result.moc"
