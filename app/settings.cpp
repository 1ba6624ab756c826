#include "app/settings.h"

#include "app/debugchannel.h"
#include "app/inifile.h"
#include "app/savefile.h"
#include "app/trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

const QString topGroup = QStringLiteral("vindalo");

QString settingsFileName()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korvex"), QStringLiteral("Vindalo"))
        .fileName();
}

// The settings file's bytes; a missing file reads as an empty one. False, with the reason, when the file is there
// but cannot be read: it must not be replaced by one made of defaults.
bool readSettingsFile(const QString &file, QByteArray *bytes, QString *error)
{
    QFile in(file);
    if (!in.exists())
        return true;
    if (in.open(QIODevice::ReadOnly)) {
        *bytes = in.readAll();
        if (in.error() == QFileDevice::NoError)
            return true;
    }
    *error = QCoreApplication::translate("Settings", "The settings could not be read: %1").arg(in.errorString());
    return false;
}

// The settings folder locked against the other copies of the program while a write reads the file and replaces
// it, so that neither loses the keys the other wrote. The lock goes with the process, also when it crashes.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder)
        : fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd >= 0) {
            while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int fd;
};

constexpr double defaultWavelength = 625;

// Qt's own conversions turn "abc" into 0 and "maybe" into true; a value that does not parse must read as
// the key's default instead.
int readInt(const QVariant &value, int defaultValue)
{
    bool ok = false;
    const int parsed = value.toString().trimmed().toInt(&ok);
    return value.isValid() && ok ? parsed : defaultValue;
}

double readDouble(const QVariant &value, double defaultValue)
{
    bool ok = false;
    const double parsed = value.toString().trimmed().toDouble(&ok);
    return value.isValid() && ok && qIsFinite(parsed) ? parsed : defaultValue;
}

bool readBool(const QVariant &value, bool defaultValue)
{
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return defaultValue;
}

// A device id is one digit: anything else (which '0' + n would turn into another character, or overflow) reads
// as the default id.
char readDeviceId(const QVariant &value, int defaultValue)
{
    const int n = readInt(value, defaultValue);
    return char('0' + (n >= 0 && n <= 9 ? n : defaultValue));
}

// A wavelength that is not a positive length would be saved into every measurement file, which the loader then
// refuses.
double usableWavelength(double nm)
{
    return qIsFinite(nm) && nm > 0 ? nm : defaultWavelength;
}

QString readString(const QVariant &value, const QString &defaultValue)
{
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
    QByteArray bytes;
    const bool read = readSettingsFile(settingsFileName(), &bytes, &writeError);
    readError = writeError;
    const inifile::Document ini(bytes);
    const auto at = [&ini](const QString &key) { return ini.value(topGroup + QLatin1Char('/') + key); };

    // A key is written only when the file lacks it: one the file holds, in whatever section and spelling, stays as
    // the operator left it, also where its value does not read and the program runs on the default.
    auto keep = [&](const QString &key, const QVariant &value) {
        if (!ini.contains(topGroup + QLatin1Char('/') + key))
            pending.insert(key, value);
    };
    auto intKey = [&](const char *key, int &field, int def) {
        field = readInt(at(QLatin1String(key)), def);
        keep(QLatin1String(key), field);
    };
    auto doubleKey = [&](const char *key, double &field, double def) {
        field = readDouble(at(QLatin1String(key)), def);
        keep(QLatin1String(key), field);
    };
    auto boolKey = [&](const char *key, bool &field, bool def) {
        field = readBool(at(QLatin1String(key)), def);
        keep(QLatin1String(key), field);
    };
    auto stringKey = [&](const char *key, QString &field, const QString &def) {
        field = readString(at(QLatin1String(key)), def);
        keep(QLatin1String(key), field);
    };

    analizator = readDeviceId(at(QStringLiteral("ids/analizator")), 1);
    keep(QStringLiteral("ids/analizator"), int(analizator - '0'));
    polarizator = readDeviceId(at(QStringLiteral("ids/polarizator")), 0);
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

    lambda = usableWavelength(readDouble(at(QStringLiteral("lightsource/lambda")), defaultWavelength));
    keep(QStringLiteral("lightsource/lambda"), lambda);

    doubleKey("calibration/cal1", cal1, 1.38);
    doubleKey("calibration/cal2", cal2, 0);
    doubleKey("calibration/cal3", cal3, 0);

    // Only read: written when a crash log cannot be removed.
    keptCrashLog = readString(at(QStringLiteral("crashlog/kept")), QString());

    // The recent files are only read; they are written when a file is added.
    const int count = int(ini.childKeys(topGroup + QStringLiteral("/recentFiles")).size());
    for (int i = 0; i < count; ++i)
        recentFiles.append(readString(at(QStringLiteral("recentFiles/path%1").arg(i)), QString()));

    // A file that could not be read keeps what it holds: only what the operator sets is written into it, once it
    // reads again.
    if (!read)
        pending.clear();
    else if (!pending.isEmpty())
        writePending();
}

void Settings::writePending()
{
    if (batchDepth > 0)
        return;
    // On a first start the settings folder is made as well; where it cannot be, the save tells why.
    const QString file = settingsFileName();
    const QString folder = QFileInfo(file).absolutePath();
    QDir().mkpath(folder);
    // What another copy of the program wrote since this one read the file stays: the keys this copy changed go
    // into the file as it is now.
    const FolderLock lock(folder);
    QByteArray onDisk;
    QString error;
    if (readSettingsFile(file, &onDisk, &error)) {
        inifile::Document ini(onDisk);
        for (auto i = pending.cbegin(); i != pending.cend(); ++i)
            ini.setValue(topGroup + QLatin1Char('/') + i.key(), i.value());
        if (savefile::write(file, ini.bytes(), &error))
            pending.clear();
    }
    writeError = error;
}

Settings::Batch::Batch(Settings &store) : store(store)
{
    ++store.batchDepth;
}

Settings::Batch::~Batch()
{
    if (--store.batchDepth == 0 && !store.pending.isEmpty())
        store.writePending();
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
