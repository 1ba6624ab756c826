// The settings store reading an INI file: the input is the file, the store is built from it as at start-up.
// Device ids must be single digits and the wavelength a finite positive number, whatever the file says; a
// plainly written id beyond 0 to 9 and a wavelength that is no positive number read as their defaults. (The
// display and reference modes are held to their lists where the main window makes its settings record of them,
// not in the store.) The store reads every key as Qt's settings class reads the whole file, and writes only the keys
// the file lacks; a setter's write succeeds whatever else the file holds. After the writes, Qt reads every key the
// program did not set as it read it before, and the set one as set; a store built from that file must read the same
// values, or a setting would change from one start to the next.

#include "fuzzsupport.h"

#include "app/settings.h"
#include "tests/support/inikeys.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace
{

QString iniFileIn(const QString &folder)
{
    return folder + QStringLiteral("/Korvex/Vindalo.ini");
}

// A new folder for each store, so that no store reads another input's file.
QString freshFolder()
{
    static int count = 0;
    const QString folder = fuzz::scratchFolder() + QStringLiteral("/%1").arg(count++);
    QDir().mkpath(folder + QStringLiteral("/Korvex"));
    return folder;
}

bool isDigit(char id)
{
    return id >= '0' && id <= '9';
}

using Values = QMap<QString, QVariant>;

// The text of a key as the store's own reads see it; null when the key is missing.
QString rawValue(const Values &file, const char *key)
{
    const QVariant value = file.value(QLatin1String(key));
    return value.isValid() ? value.toString().trimmed() : QString();
}

// The id a plainly written whole number must give (the digit itself, else the default); 0 when the text is not
// plain enough for every reading of it to agree.
char expectedId(const QString &text, char defaultId)
{
    static const QRegularExpression plain(QStringLiteral("^(0|-?[1-9][0-9]{0,20})$"));
    if (text.isNull())
        return defaultId;
    if (!plain.match(text).hasMatch())
        return 0;
    return text.size() == 1 ? text[0].toLatin1() : defaultId;
}

// The wavelength a plainly written number must give; 0 when the text is not plain enough.
double expectedLambda(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^(-?[0-9]{1,12}(\\.[0-9]{1,12})?|nan|-?inf)$"));
    constexpr double defaultLambda = 625;
    if (text.isNull())
        return defaultLambda;
    if (!plain.match(text).hasMatch())
        return 0;
    const double value = text.toDouble();
    return std::isfinite(value) && value > 0 ? value : defaultLambda;
}

// What a store built from the file must hold, taken from the file as given, before the store rewrites it.
struct Expected {
    char analizator;
    char polarizator;
    double lambda;
};

Expected expectedOf(const Values &file)
{
    return {expectedId(rawValue(file, "vindalo/ids/analizator"), '1'),
            expectedId(rawValue(file, "vindalo/ids/polarizator"), '0'),
            expectedLambda(rawValue(file, "vindalo/lightsource/lambda"))};
}

// The keys the store writes where the file lacks them.
const QStringList storeKeys = {
    "vindalo/ids/analizator",
    "vindalo/ids/polarizator",
    "vindalo/resultdisplay/displayMode",
    "vindalo/resultdisplay/referenceMode",
    "vindalo/resultdisplay/objectType",
    "vindalo/resultdisplay/intensityCutoff",
    "vindalo/resultdisplay/magnitudeCutoff",
    "vindalo/resultdisplay/thickness",
    "vindalo/resultdisplay/thicknessFromImage",
    "vindalo/resultdisplay/magnitudeLimit",
    "vindalo/resultdisplay/magnitudeLimitUnit",
    "vindalo/resultdisplay/keepROIMeasurement",
    "vindalo/resultdisplay/keepROINewMeasurement",
    "vindalo/palette/directionPalette",
    "vindalo/palette/magnitudePalette",
    "vindalo/palette/intensityPalette",
    "vindalo/palette/userPalette",
    "vindalo/io/keepROI",
    "vindalo/log/path",
    "vindalo/pdfreader/path",
    "vindalo/units/inch",
    "vindalo/lightsource/lambda",
    "vindalo/calibration/cal1",
    "vindalo/calibration/cal2",
    "vindalo/calibration/cal3",
};

// The same value, also where it holds a number that is not a number (which is not equal to itself).
bool same(const QVariant &a, const QVariant &b)
{
    return a == b || (a.userType() == b.userType() && a.toString() == b.toString());
}

// After the start and the setter of the wavelength: every key the file held reads as it did, but for the wavelength,
// which reads as set; a key the file lacked is one of the store's own (its default, checked by reading it again).
void checkRoundTrip(const Values &before, const Values &after, double lambda)
{
    const QString wavelength = QStringLiteral("vindalo/lightsource/lambda");
    for (auto key = before.cbegin(); key != before.cend(); ++key) {
        if (key.key() != wavelength)
            FUZZ_CHECK(after.contains(key.key()) && same(after.value(key.key()), key.value()));
    }
    FUZZ_CHECK(after.value(wavelength).toString().toDouble() == lambda);
    for (auto key = after.cbegin(); key != after.cend(); ++key)
        FUZZ_CHECK(before.contains(key.key()) || storeKeys.contains(key.key()));
}

void checkRead(const Settings &read, const Expected &expected)
{
    FUZZ_CHECK(isDigit(read.GetAnalizatorId()) && isDigit(read.GetPolarizatorId()));
    FUZZ_CHECK(expected.analizator == 0 || read.GetAnalizatorId() == expected.analizator);
    FUZZ_CHECK(expected.polarizator == 0 || read.GetPolarizatorId() == expected.polarizator);
    FUZZ_CHECK(std::isfinite(read.GetLambda()) && read.GetLambda() > 0);
    FUZZ_CHECK(expected.lambda == 0 || read.GetLambda() == expected.lambda);
    FUZZ_CHECK(std::isfinite(read.GetThickness()) && std::isfinite(read.GetMagnitudeLimit()));
    FUZZ_CHECK(read.GetRecentFiles().size() <= 10);
}

void checkSame(const Settings &a, const Settings &b)
{
    FUZZ_CHECK(a.GetDisplayMode() == b.GetDisplayMode());
    FUZZ_CHECK(a.GetReferenceMode() == b.GetReferenceMode());
    FUZZ_CHECK(a.GetObjectType() == b.GetObjectType());
    FUZZ_CHECK(a.GetIntensityCutoff() == b.GetIntensityCutoff());
    FUZZ_CHECK(a.GetMagnitudeCutoff() == b.GetMagnitudeCutoff());
    FUZZ_CHECK(a.GetThickness() == b.GetThickness());
    FUZZ_CHECK(a.GetThicknessFromImage() == b.GetThicknessFromImage());
    FUZZ_CHECK(a.GetMagnitudeLimit() == b.GetMagnitudeLimit());
    FUZZ_CHECK(a.GetMagnitudeLimitUnit() == b.GetMagnitudeLimitUnit());
    FUZZ_CHECK(a.GetDirectionPalette() == b.GetDirectionPalette());
    FUZZ_CHECK(a.GetMagnitudePalette() == b.GetMagnitudePalette());
    FUZZ_CHECK(a.GetIntensityPalette() == b.GetIntensityPalette());
    FUZZ_CHECK(a.GetUserPalette() == b.GetUserPalette());
    FUZZ_CHECK(a.GetKeepROI() == b.GetKeepROI());
    FUZZ_CHECK(a.GetKeepROIMeasurement() == b.GetKeepROIMeasurement());
    FUZZ_CHECK(a.GetKeepROINewMeasurement() == b.GetKeepROINewMeasurement());
    FUZZ_CHECK(a.GetAnalizatorId() == b.GetAnalizatorId());
    FUZZ_CHECK(a.GetPolarizatorId() == b.GetPolarizatorId());
    FUZZ_CHECK(a.GetInch() == b.GetInch());
    FUZZ_CHECK(a.GetLambda() == b.GetLambda());
    FUZZ_CHECK(a.GetLogPath() == b.GetLogPath());
    FUZZ_CHECK(a.GetPdfReaderPath() == b.GetPdfReaderPath());
    FUZZ_CHECK(a.GetCal1() == b.GetCal1());
    FUZZ_CHECK(a.GetCal2() == b.GetCal2());
    FUZZ_CHECK(a.GetCal3() == b.GetCal3());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString first = freshFolder();
    QFile file(iniFileIn(first));
    if (!file.open(QIODevice::WriteOnly) || file.write(fuzz::bytes(data, size)) != qint64(size))
        fuzz::fail("the INI file can be written", __FILE__, __LINE__);
    file.close();

    const Values before = fixtures::iniValues(fuzz::bytes(data, size));
    const Expected expected = expectedOf(before);
    fuzz::redirectSettings(first);
    Settings read;
    checkRead(read, expected);
    // Whatever else the file holds, the program's own keys can be written into it.
    read.SetLambda(read.GetLambda());
    FUZZ_CHECK(read.WriteError().isEmpty());
    QFile written(iniFileIn(first));
    if (!written.open(QIODevice::ReadOnly))
        fuzz::fail("the written INI file can be read", __FILE__, __LINE__);
    checkRoundTrip(before, fixtures::iniValues(written.readAll()), read.GetLambda());

    const QString second = freshFolder();
    if (!QFile::copy(iniFileIn(first), iniFileIn(second)))
        fuzz::fail("the written INI file can be copied", __FILE__, __LINE__);
    fuzz::redirectSettings(second);
    const Settings reread;
    checkSame(read, reread);

    QDir(first).removeRecursively();
    QDir(second).removeRecursively();
    return 0;
}
