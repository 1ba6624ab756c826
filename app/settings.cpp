#include "app/settings.h"

#include "app/debugchannel.h"
#include "app/savefile.h"
#include "app/trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString topGroup = QStringLiteral("vindalo");

QString settingsFileName()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korvex"), QStringLiteral("Vindalo"))
        .fileName();
}

// A value as the INI file spells it: what a write must find again when the file is read back.
QString valueText(const QVariant &value)
{
    return value.userType() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char('\n'))
                                                      : value.toString();
}

QMap<QString, QString> allValues(const QSettings &store)
{
    QMap<QString, QString> values;
    for (const QString &key : store.allKeys())
        values.insert(key, valueText(store.value(key)));
    return values;
}

// A copy of the settings file in a scratch folder of its own, which Qt's settings class reads and changes. That
// class writes its files through a buffer whose failure on a full medium it does not report, and then puts the
// short file in place of the good one; so it never writes the settings file itself: the copy is checked to hold
// every value and then replaces the file whole through the program's whole-file saving.
class Draft
{
public:
    explicit Draft(const QString &file) : file(file)
    {
        if (!scratch.isValid()) {
            failure = scratch.errorString();
            return;
        }
        QFile original(file);
        if (original.exists()) {
            // A file that cannot be read must not be replaced by one made of defaults.
            if (!original.open(QIODevice::ReadOnly))
                failure = original.errorString();
            else if (!savefile::write(copyName(), original, &failure))
                failure = QCoreApplication::translate("Settings", "No copy of the settings could be made in %1: %2")
                              .arg(QDir::toNativeSeparators(scratch.path()), failure);
        }
        store = std::make_unique<QSettings>(copyName(), QSettings::IniFormat);
    }

    QSettings &settings() { return *store; }

    bool save(QString *error)
    {
        if (!failure.isEmpty()) {
            *error = failure;
            return false;
        }
        store->sync();
        // Read back from a second copy: a settings object for the copy itself would answer from its memory.
        QFile written(copyName());
        const QString check = scratch.filePath(QStringLiteral("check.ini"));
        if (!written.open(QIODevice::ReadOnly) || !savefile::write(check, written, error))
            return false;
        if (allValues(QSettings(check, QSettings::IniFormat)) != allValues(*store)) {
            *error = QCoreApplication::translate("Settings", "The settings could not be written in full in %1.")
                         .arg(QDir::toNativeSeparators(scratch.path()));
            return false;
        }
        written.seek(0);
        // On a first start the settings folder is made as well; where it cannot be, the save tells why.
        QDir().mkpath(QFileInfo(file).absolutePath());
        return savefile::write(file, written, error);
    }

private:
    QString copyName() const { return scratch.filePath(QStringLiteral("Vindalo.ini")); }

    QTemporaryDir scratch;
    QString file;
    QString failure;
    std::unique_ptr<QSettings> store;
};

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
    Draft draft(settingsFileName());
    QSettings &s = draft.settings();
    s.beginGroup(topGroup);

    // A key is written back only when the file lacks it or holds it in another form (a value that did not read,
    // now its default).
    auto keep = [this, &s](const QString &key, const QVariant &value) {
        if (!s.contains(key) || valueText(s.value(key)) != valueText(value))
            pending.insert(key, value);
    };
    auto intKey = [&](const char *key, int &field, int def) {
        field = readInt(s, key, def);
        keep(QLatin1String(key), field);
    };
    auto doubleKey = [&](const char *key, double &field, double def) {
        field = readDouble(s, key, def);
        keep(QLatin1String(key), field);
    };
    auto boolKey = [&](const char *key, bool &field, bool def) {
        field = readBool(s, key, def);
        keep(QLatin1String(key), field);
    };
    auto stringKey = [&](const char *key, QString &field, const QString &def) {
        field = readString(s, key, def);
        keep(QLatin1String(key), field);
    };

    analizator = readDeviceId(s, "ids/analizator", 1);
    keep(QStringLiteral("ids/analizator"), int(analizator - '0'));
    polarizator = readDeviceId(s, "ids/polarizator", 0);
    keep(QStringLiteral("ids/polarizator"), int(polarizator - '0'));

    intKey("resultdisplay/displayMode", displayMode, 0);
    intKey("resultdisplay/referenceMode", referenceMode, 0);
    intKey("resultdisplay/objectType", objectType, 0);
    intKey("resultdisplay/intensityCutoff", intensityCutoff, 10);
    intKey("resultdisplay/magnitudeCutoff", magnitudeCutoff, 10);
    doubleKey("resultdisplay/thickness", thickness, 3.5);
    boolKey("resultdisplay/thicknessFromImage", thicknessFromImage, false);
    doubleKey("resultdisplay/magnitudeLimit", magnitudeLimit, 20);
    intKey("resultdisplay/magnitudeLimitUnit", magnitudeLimitUnit, 0);
    boolKey("resultdisplay/keepROIMeasurement", keepROIMeasurement, true);
    boolKey("resultdisplay/keepROINewMeasurement", keepROINewMeasurement, true);

    intKey("palette/directionPalette", directionPalette, 0);
    intKey("palette/magnitudePalette", magnitudePalette, 0);
    intKey("palette/intensityPalette", intensityPalette, 0);
    stringKey("palette/userPalette", userPalette, QStringLiteral("black"));

    boolKey("io/keepROI", keepROI, false);
    stringKey("log/path", logPath, QString());
    stringKey("pdfreader/path", pdfReaderPath, defaultPdfReader);
    boolKey("units/inch", inch, false);

    lambda = usableWavelength(readDouble(s, "lightsource/lambda", defaultWavelength));
    keep(QStringLiteral("lightsource/lambda"), lambda);

    doubleKey("calibration/cal1", cal1, 1.38);
    doubleKey("calibration/cal2", cal2, 0);
    doubleKey("calibration/cal3", cal3, 0);

    // Only read: written when a crash log cannot be removed.
    keptCrashLog = readString(s, "crashlog/kept", QString());

    // The recent files are only read; they are written when a file is added.
    s.beginGroup(QStringLiteral("recentFiles"));
    const int count = int(s.childKeys().size());
    for (int i = 0; i < count; ++i)
        recentFiles.append(readString(s, QStringLiteral("path%1").arg(i).toLatin1().constData(), QString()));
    s.endGroup();
    s.endGroup();

    if (!pending.isEmpty())
        writePending();
}

void Settings::writePending()
{
    Draft draft(settingsFileName());
    for (auto i = pending.cbegin(); i != pending.cend(); ++i)
        draft.settings().setValue(topGroup + QLatin1Char('/') + i.key(), i.value());
    QString error;
    if (draft.save(&error))
        pending.clear();
    writeError = error;
}

QString Settings::FileName() const
{
    return settingsFileName();
}

void Settings::writeKey(const char *group, const char *key, const QVariant &value)
{
    pending.insert(QLatin1String(group) + QLatin1Char('/') + QLatin1String(key), value);
    writePending();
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

    for (int i = 0; i < recentFiles.size(); ++i)
        pending.insert(QStringLiteral("recentFiles/path%1").arg(i), recentFiles.at(i));
    writePending();
}

void Settings::SetKeptCrashLog(const QString &value)
{
    keptCrashLog = value;
    writeKey("crashlog", "kept", value);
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
