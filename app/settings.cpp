#include "app/settings.h"

#include "app/debugchannel.h"
#include "app/filelock.h"
#include "app/inifile.h"
#include "app/regularfile.h"
#include "app/savefile.h"
#include "app/trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <chrono>

namespace
{

const QString topGroup = QStringLiteral("vindalo");

const QString organization = QStringLiteral("Korvex");

// Where Qt's settings class keeps the program's INI file for this user: "Korvex/Vindalo.ini" in the user's
// configuration folder, made absolute against the working folder. Found by Qt's own rule rather than asked of a
// settings object, which opens, reads and parses whole, as it is built, every file it falls back on (the
// organisation's common Korvex.ini, the system-wide ones), which the program never uses, and which may be of any
// size, or a pipe that never ends. The folder follows XDG_CONFIG_HOME, not QSettings::setPath.
QString settingsFileName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Qt always names a folder here (the home folder's ".config" at the least); an empty one would leave the name
    // below the working folder.
    const QString name = organization + QStringLiteral("/Vindalo.ini");
    return QFileInfo(folder.isEmpty() ? name : folder + QLatin1Char('/') + name).absoluteFilePath();
}

// The most a settings file may hold: thousands of times what the program writes, so only something that is no
// settings file of the program's is refused.
constexpr qint64 maxSettingsFileSize = 16 * 1024 * 1024;

// The settings file's bytes; a missing file reads as an empty one. False, with the reason, when the file is there
// but cannot be read: it must not be replaced by one made of defaults. Only a regular file is read, also where the
// name is a link: a pipe would hold the start until something writes into it, and a write through a link to a
// device or a pipe would replace that with a regular file. A link that names nothing is not followed either.
bool readSettingsFile(const QString &file, QByteArray *bytes, QString *error)
{
    QString reason;
    switch (regularfile::read(file, maxSettingsFileSize, bytes, &reason)) {
    case regularfile::Outcome::Read:
    case regularfile::Outcome::Missing:
        return true;
    case regularfile::Outcome::NotRegular:
        *error = QCoreApplication::translate("Settings", "The settings could not be read: the settings file is not "
                                                         "a regular file, nor a link to one.");
        return false;
    case regularfile::Outcome::Unreadable:
    case regularfile::Outcome::TooLarge:
        break;
    }
    *error = QCoreApplication::translate("Settings", "The settings could not be read: %1").arg(reason);
    return false;
}

// How long a write waits for another copy of the program that is writing the settings. A write takes a moment, so
// a lock held this long belongs to a copy that hangs or is stopped: the write fails and is told, and its values
// wait in memory for the next write.
constexpr std::chrono::milliseconds lockWait{3000};

// The settings file locked against the other copies of the program (and Qt's own settings class, which takes the
// same lock file) while a write reads the file and replaces it, so that neither loses the keys the other wrote.
// The lock is a file beside the settings file: making it needs the right to write the folder, as replacing the
// settings file does, so no account that may only read the folder can hold the program up; and its exclusive
// creation holds also where the system offers no locks (a share without a lock service). A copy stopped while
// writing keeps its lock until it goes on or ends: meanwhile every write fails and is told. A lock that no running
// program holds (a copy killed while writing leaves one) is taken over; what cannot be (a pipe in its place, say)
// is told with what to remove. The complete new file a write killed before its renaming leaves beside the settings
// file ("Vindalo.ini.AbCdEf") stays: nothing tells it from a copy the operator made under such a name, and it harms
// nothing.
const FileLock::FailureTexts lockFailureTexts = {
    "Settings", QT_TRANSLATE_NOOP("Settings", "The settings could not be locked: %1"),
    QT_TRANSLATE_NOOP("Settings", "Another program (%1, process %2 on %3) is writing the settings and did not finish "
                                  "within %4 seconds."),
    QT_TRANSLATE_NOOP("Settings", "The settings stayed locked for %1 seconds by the lock file %2, which names no "
                                  "running program.")};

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

// The recent-file list: "path0" (the oldest), "path1"... in the group; at most this many are read and kept.
const QString recentGroup = topGroup + QStringLiteral("/recentFiles");
constexpr int maxRecentFiles = 10;

QString recentKey(int position)
{
    return recentGroup + QStringLiteral("/path%1").arg(position);
}

// The list as the file holds it: as many entries as its group holds keys, whatever their names, up to the cap.
QStringList recentFilesIn(const inifile::Document &ini)
{
    const int count = int(qMin<qsizetype>(ini.childKeys(recentGroup).size(), maxRecentFiles));
    QStringList files;
    for (int i = 0; i < count; ++i)
        files.append(readString(ini.value(recentKey(i)), QString()));
    return files;
}

// Adds files to the list held in the file and puts the list back, with no other key in its group, so that the
// file holds what the list shows. A file already listed keeps its place; the oldest go beyond the cap.
QStringList addRecentFiles(inifile::Document &ini, const QStringList &added)
{
    QStringList files = recentFilesIn(ini);
    for (const QString &file : added) {
        if (files.contains(file))
            continue;
        while (files.size() >= maxRecentFiles)
            files.removeFirst();
        files.append(file);
    }
    for (const QString &key : ini.childKeys(recentGroup))
        ini.remove(recentGroup + QLatin1Char('/') + key);
    for (int i = 0; i < files.size(); ++i)
        ini.setValue(recentKey(i), files.at(i));
    return files;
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

Settings::Settings() : file(settingsFileName())
{
    QByteArray bytes;
    const bool read = readSettingsFile(file, &bytes, &writeError);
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
    recentFiles = recentFilesIn(ini);

    // A file that could not be read keeps what it holds: only what the operator sets is written into it, once it
    // reads again.
    if (!read) {
        pending.clear();
    } else if (!pending.isEmpty()) {
        startDefaults = QSet<QString>(pending.keyBegin(), pending.keyEnd());
        writePending();
    }
}

bool Settings::writePending()
{
    if (batchDepth > 0)
        return true;
    // On a first start the settings folder is made as well; where it cannot be, the lock tells why.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // What another copy of the program wrote since this one read the file stays: the keys this copy changed go
    // into the file as it is now.
    const FileLock lock(file + QStringLiteral(".lock"), lockWait);
    // Said once for the whole wait: the lock is looked at every few milliseconds.
    if (lock.FoundTimeAhead())
        qInfo("The lock file %s bears a time ahead of this computer's clock.",
              qUtf8Printable(QDir::toNativeSeparators(lock.FileName())));
    QByteArray onDisk;
    QString error = lock.Failure(lockFailureTexts);
    if (error.isEmpty() && readSettingsFile(file, &onDisk, &error)) {
        inifile::Document ini(onDisk);
        for (auto i = pending.begin(); i != pending.end();) {
            const QString key = topGroup + QLatin1Char('/') + i.key();
            // A default the start writes for a key the file lacked gives way to the value another copy wrote since.
            if (startDefaults.contains(i.key()) && ini.contains(key)) {
                i = pending.erase(i);
                continue;
            }
            ini.setValue(key, i.value());
            ++i;
        }
        const QStringList recent = recentAdded.isEmpty() ? recentFiles : addRecentFiles(ini, recentAdded);
        if (savefile::write(file, ini.bytes(), &error)) {
            pending.clear();
            startDefaults.clear();
            recentFiles = recent;
            recentAdded.clear();
        }
    }
    writeError = error;
    return error.isEmpty();
}

Settings::Batch::Batch(Settings &store) : store(store)
{
    ++store.batchDepth;
}

Settings::Batch::~Batch()
{
    if (--store.batchDepth == 0 && !(store.pending.isEmpty() && store.recentAdded.isEmpty()))
        store.writePending();
}

QString Settings::FileName() const
{
    return file;
}

void Settings::writeKey(const char *group, const char *key, const QVariant &value)
{
    const QString name = QLatin1String(group) + QLatin1Char('/') + QLatin1String(key);
    pending.insert(name, value);
    startDefaults.remove(name);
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

bool Settings::AddRecentFile(const QString &file)
{
    // Listed at once; the file's own list takes it at the write.
    if (recentFiles.contains(file)) {
        // Opening a listed file again is no reason to write (to wait for the lock, replace the whole file and flush
        // it): a look at the file's own list, without the lock, tells whether it holds the file already. It may not,
        // where another copy pushed the file out of it or an earlier write failed: then the file is written.
        QByteArray onDisk;
        QString unread;
        if (readSettingsFile(this->file, &onDisk, &unread) && recentFilesIn(inifile::Document(onDisk)).contains(file))
            return true;
    } else {
        while (recentFiles.size() >= maxRecentFiles)
            recentFiles.removeFirst();
        recentFiles.append(file);
    }
    if (!recentAdded.contains(file))
        recentAdded.append(file);
    return writePending();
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
