#include "app/settings.h"

#include "app/debugchannel.h"
#include "app/trace.h"

#include <QFile>
#include <QSettings>

#include <memory>

namespace {

std::unique_ptr<QSettings> openStore()
{
    auto store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korvex"),
                                             QStringLiteral("Vindalo"));
    store->beginGroup(QStringLiteral("vindalo"));
    return store;
}

constexpr double defaultWavelength = 625;

// Qt's own conversions turn "abc" into 0 and "maybe" into true; a value that does not parse must read as
// the key's default instead.
int readInt(QSettings &store, const char *key, int defaultValue)
{
    const QVariant value = store.value(QLatin1String(key));
    bool ok = false;
    const int parsed = value.toString().trimmed().toInt(&ok);
    return value.isValid() && ok ? parsed : defaultValue;
}

double readDouble(QSettings &store, const char *key, double defaultValue)
{
    const QVariant value = store.value(QLatin1String(key));
    bool ok = false;
    const double parsed = value.toString().trimmed().toDouble(&ok);
    return value.isValid() && ok && qIsFinite(parsed) ? parsed : defaultValue;
}

bool readBool(QSettings &store, const char *key, bool defaultValue)
{
    const QString text = store.value(QLatin1String(key)).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return defaultValue;
}

// A device id is one digit: anything else (which '0' + n would turn into another character, or overflow) reads
// as the default id.
char readDeviceId(QSettings &store, const char *key, int defaultValue)
{
    const int n = readInt(store, key, defaultValue);
    return char('0' + (n >= 0 && n <= 9 ? n : defaultValue));
}

// A wavelength that is not a positive length would be saved into every measurement file, which the loader then
// refuses.
double usableWavelength(double nm)
{
    return qIsFinite(nm) && nm > 0 ? nm : defaultWavelength;
}

QString readString(QSettings &store, const char *key, const QString &defaultValue)
{
    const QVariant value = store.value(QLatin1String(key));
    // A hand-edited entry with an unquoted comma comes back from the INI reader as a list: keep its text.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.isValid() ? value.toString() : defaultValue;
}

// The program that opens the manual when no reader is set: on Windows the reader's own program; elsewhere the
// desktop's opener, which hands the PDF to whatever viewer the user has chosen.
#if defined(Q_OS_WIN)
const QString defaultPdfReader = QStringLiteral("/Program Files/Adobe/Reader 8.0/Reader/AcroRd32.exe");
#elif defined(Q_OS_MACOS)
const QString defaultPdfReader = QStringLiteral("open");
#else
const QString defaultPdfReader = QStringLiteral("xdg-open");
#endif

} // namespace

Settings::Settings()
{
    auto store = openStore();
    QSettings &s = *store;

    // Read each key with its default and write it straight back, group by group in this order.
    s.beginGroup(QStringLiteral("ids"));
    analizator = readDeviceId(s, "analizator", 1);
    s.setValue(QStringLiteral("analizator"), int(analizator - '0'));
    polarizator = readDeviceId(s, "polarizator", 0);
    s.setValue(QStringLiteral("polarizator"), int(polarizator - '0'));
    s.endGroup();

    s.beginGroup(QStringLiteral("resultdisplay"));
    auto intKey = [&s](const char *key, int &field, int def) {
        field = readInt(s, key, def);
        s.setValue(QLatin1String(key), field);
    };
    auto doubleKey = [&s](const char *key, double &field, double def) {
        field = readDouble(s, key, def);
        s.setValue(QLatin1String(key), field);
    };
    auto boolKey = [&s](const char *key, bool &field, bool def) {
        field = readBool(s, key, def);
        s.setValue(QLatin1String(key), field);
    };
    auto stringKey = [&s](const char *key, QString &field, const QString &def) {
        field = readString(s, key, def);
        s.setValue(QLatin1String(key), field);
    };
    intKey("displayMode", displayMode, 0);
    intKey("referenceMode", referenceMode, 0);
    intKey("objectType", objectType, 0);
    intKey("intensityCutoff", intensityCutoff, 10);
    intKey("magnitudeCutoff", magnitudeCutoff, 10);
    doubleKey("thickness", thickness, 3.5);
    boolKey("thicknessFromImage", thicknessFromImage, false);
    doubleKey("magnitudeLimit", magnitudeLimit, 20);
    intKey("magnitudeLimitUnit", magnitudeLimitUnit, 0);
    boolKey("keepROIMeasurement", keepROIMeasurement, true);
    boolKey("keepROINewMeasurement", keepROINewMeasurement, true);
    s.endGroup();

    s.beginGroup(QStringLiteral("palette"));
    intKey("directionPalette", directionPalette, 0);
    intKey("magnitudePalette", magnitudePalette, 0);
    intKey("intensityPalette", intensityPalette, 0);
    stringKey("userPalette", userPalette, QStringLiteral("black"));
    s.endGroup();

    s.beginGroup(QStringLiteral("io"));
    boolKey("keepROI", keepROI, false);
    s.endGroup();

    s.beginGroup(QStringLiteral("log"));
    stringKey("path", logPath, QString());
    s.endGroup();

    s.beginGroup(QStringLiteral("pdfreader"));
    stringKey("path", pdfReaderPath, defaultPdfReader);
    s.endGroup();

    s.beginGroup(QStringLiteral("units"));
    boolKey("inch", inch, false);
    s.endGroup();

    s.beginGroup(QStringLiteral("lightsource"));
    lambda = usableWavelength(readDouble(s, "lambda", defaultWavelength));
    s.setValue(QStringLiteral("lambda"), lambda);
    s.endGroup();

    s.beginGroup(QStringLiteral("calibration"));
    doubleKey("cal1", cal1, 1.38);
    doubleKey("cal2", cal2, 0);
    doubleKey("cal3", cal3, 0);
    s.endGroup();

    // The recent files are only read; they are written when a file is added.
    s.beginGroup(QStringLiteral("recentFiles"));
    const int count = int(s.childKeys().size());
    for (int i = 0; i < count; ++i)
        recentFiles.append(readString(s, QStringLiteral("path%1").arg(i).toLatin1().constData(), QString()));
    s.endGroup();

    noteWrite(s);
}

void Settings::noteWrite(QSettings &store)
{
    store.sync();
    // A malformed line of a hand-edited file is a format error; only an access error means nothing was kept.
    writeFailed = store.status() == QSettings::AccessError;
}

QString Settings::FileName() const
{
    return openStore()->fileName();
}

void Settings::writeKey(const char *group, const char *key, const QVariant &value)
{
    auto store = openStore();
    store->beginGroup(QLatin1String(group));
    store->setValue(QLatin1String(key), value);
    store->endGroup();
    noteWrite(*store);
}

void Settings::SetDisplayMode(int value)
{
    displayMode = value;
    writeKey("resultdisplay", "displayMode", value);
}

void Settings::SetReferenceMode(int value)
{
    referenceMode = value;
    writeKey("resultdisplay", "referenceMode", value);
}

void Settings::SetObjectType(int value)
{
    objectType = value;
    writeKey("resultdisplay", "objectType", value);
}

void Settings::SetIntensityCutoff(int value)
{
    intensityCutoff = value;
    writeKey("resultdisplay", "intensityCutoff", value);
}

void Settings::SetMagnitudeCutoff(int value)
{
    magnitudeCutoff = value;
    writeKey("resultdisplay", "magnitudeCutoff", value);
}

void Settings::SetThickness(double value)
{
    thickness = value;
    writeKey("resultdisplay", "thickness", value);
}

void Settings::SetThicknessFromImage(bool value)
{
    thicknessFromImage = value;
    writeKey("resultdisplay", "thicknessFromImage", value);
}

void Settings::SetMagnitudeLimit(double value)
{
    magnitudeLimit = value;
    writeKey("resultdisplay", "magnitudeLimit", value);
}

void Settings::SetMagnitudeLimitUnit(int value)
{
    magnitudeLimitUnit = value;
    writeKey("resultdisplay", "magnitudeLimitUnit", value);
}

void Settings::SetDirectionPalette(int value)
{
    directionPalette = value;
    writeKey("palette", "directionPalette", value);
}

void Settings::SetMagnitudePalette(int value)
{
    magnitudePalette = value;
    writeKey("palette", "magnitudePalette", value);
}

void Settings::SetIntensityPalette(int value)
{
    intensityPalette = value;
    writeKey("palette", "intensityPalette", value);
}

void Settings::SetUserPalette(const QString &value)
{
    userPalette = value;
    writeKey("palette", "userPalette", value);
}

void Settings::SetKeepROI(bool value)
{
    keepROI = value;
    writeKey("io", "keepROI", value);
}

void Settings::SetKeepROIMeasurement(bool value)
{
    keepROIMeasurement = value;
    writeKey("resultdisplay", "keepROIMeasurement", value);
}

void Settings::SetKeepROINewMeasurement(bool value)
{
    keepROINewMeasurement = value;
    writeKey("resultdisplay", "keepROINewMeasurement", value);
}

void Settings::SetAnalizatorId(char value)
{
    analizator = value;
    writeKey("ids", "analizator", int(value - '0'));
}

void Settings::SetPolarizatorId(char value)
{
    polarizator = value;
    writeKey("ids", "polarizator", int(value - '0'));
}

void Settings::SetInch(bool value)
{
    inch = value;
    writeKey("units", "inch", value);
}

void Settings::SetLambda(double value)
{
    lambda = usableWavelength(value);
    writeKey("lightsource", "lambda", lambda);
}

void Settings::SetLogPath(const QString &value)
{
    {
        // The debug channel reads the log path for every message, also on the viewfinder thread.
        QMutexLocker locker(&debugLinesMutex);
        logPath = value;
    }
    writeKey("log", "path", value);
}

void Settings::SetPdfReaderPath(const QString &value)
{
    pdfReaderPath = value;
    writeKey("pdfreader", "path", value);
}

void Settings::AddRecentFile(const QString &file)
{
    if (recentFiles.contains(file))
        return;
    while (recentFiles.size() > 9)
        recentFiles.removeFirst();
    recentFiles.append(file);

    auto store = openStore();
    store->beginGroup(QStringLiteral("recentFiles"));
    for (int i = 0; i < recentFiles.size(); ++i)
        store->setValue(QStringLiteral("path%1").arg(i), recentFiles.at(i));
    store->endGroup();
    noteWrite(*store);
}

Settings &settings()
{
    static Settings instance;
    return instance;
}

QString RemovableMediaPath()
{
    QFile mtab(QStringLiteral("/media/.hal-mtab"));
    if (mtab.size() != 0 && mtab.open(QIODevice::ReadOnly)) {
        const QString line = QString::fromLocal8Bit(mtab.readLine(1001));
        mtab.close();
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString path = fields.size() > 5 ? fields.at(5).trimmed() : QString();
        TRACE(path);
        return path;
    }
    return QStringLiteral("/media/removable");
}
