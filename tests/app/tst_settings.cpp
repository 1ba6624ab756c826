#include "app/inifile.h"
#include "app/settings.h"
#include "tests/support/childprocess.h"
#include "tests/support/files.h"
#include "tests/support/messagecapture.h"
#include "tests/support/pipeunblocker.h"
#include "tests/support/settingsfolder.h"
#include "tests/support/smalldevice.h"
#include "tests/support/specialfiles.h"
#include "tests/support/syscallfilter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using fixtures::kindOf;

// What opens the manual on a first start: Windows names its reader's program, the other desktops their opener.
#if defined(Q_OS_WIN)
const QString defaultReader = QStringLiteral("/Program Files/Adobe/Reader 8.0/Reader/AcroRd32.exe");
#elif defined(Q_OS_MACOS)
const QString defaultReader = QStringLiteral("open");
#else
const QString defaultReader = QStringLiteral("xdg-open");
#endif

// An operator's settings file as the program keeps it, every key present: another calibration factor, another
// wavelength and analyser, and a recent file.
const QByteArray completeFile = "[vindalo]\n"
                                "calibration\\cal1=2.5\n"
                                "calibration\\cal2=0\n"
                                "calibration\\cal3=0\n"
                                "ids\\analizator=4\n"
                                "ids\\polarizator=0\n"
                                "io\\keepROI=false\n"
                                "lightsource\\lambda=632.8\n"
                                "log\\path=\n"
                                "palette\\directionPalette=0\n"
                                "palette\\intensityPalette=0\n"
                                "palette\\magnitudePalette=0\n"
                                "palette\\userPalette=black\n"
                                "pdfreader\\path=" +
                                defaultReader.toUtf8() +
                                "\n"
                                "recentFiles\\path0=/data/disc.kvx\n"
                                "resultdisplay\\displayMode=0\n"
                                "resultdisplay\\intensityCutoff=10\n"
                                "resultdisplay\\keepROIMeasurement=true\n"
                                "resultdisplay\\keepROINewMeasurement=true\n"
                                "resultdisplay\\magnitudeCutoff=10\n"
                                "resultdisplay\\magnitudeLimit=20\n"
                                "resultdisplay\\magnitudeLimitUnit=0\n"
                                "resultdisplay\\objectType=0\n"
                                "resultdisplay\\referenceMode=0\n"
                                "resultdisplay\\thickness=3.5\n"
                                "resultdisplay\\thicknessFromImage=false\n"
                                "units\\inch=false\n";

// The same operator's file from an older program that wrote only what the operator changed.
const QByteArray sparseFile = "[vindalo]\n"
                              "calibration\\cal1=2.5\n"
                              "ids\\analizator=4\n"
                              "lightsource\\lambda=632.8\n"
                              "recentFiles\\path0=/data/disc.kvx\n";

// The argument on which the test program only names the settings file (see main).
const char *const namesArgument = "--settings-file-names";

// The account a child process takes when the test runs as root, whom folder permissions do not stop.
constexpr uid_t nobody = 65534;

// Turns the calling (child) process into another account where it can (the test runs as root); true when it did.
bool becomeAnotherAccount()
{
    return geteuid() == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}

// Runs `act` in a child process, as another account where the test can when asked; how it ended, as
// fixtures::inChildProcess tells it.
int inChildProcess(bool anotherAccount, const std::function<int()> &act)
{
    return fixtures::inChildProcess([&] {
        if (anotherAccount)
            becomeAnotherAccount();
        return act();
    });
}

// Sets a file's times `seconds` into the past, as if it had been there that long.
bool age(const QString &path, int seconds)
{
    const timespec then{std::time(nullptr) - seconds, 0};
    const timespec times[2] = {then, then};
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// The bytes read by this process so far.
qint64 bytesRead()
{
    const QList<QByteArray> lines = fixtures::readFile(QStringLiteral("/proc/self/io")).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// What tells one file from another under the same name: a write replaces the file by a new one, of another inode.
ino_t inodeOf(const QString &path)
{
    struct stat entry = {};
    return stat(QFile::encodeName(path).constData(), &entry) == 0 ? entry.st_ino : ino_t(0);
}

// Makes `path` a file of `size` bytes that starts with `start`; the rest is a hole that reads as zeros.
bool fileWithHole(const QString &path, const QByteArray &start, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(start) == start.size() && file.resize(size);
}

} // namespace

using fixtures::PipeUnblocker;
using fixtures::readFile;
using fixtures::SmallDevice;
using fixtures::writeFile;

// Each test case gets an empty configuration folder, so the store starts as on a first start.
class SettingsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_config;

    int m_reads = 0;

    static QSettings ini()
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korvex"),
                         QStringLiteral("Vindalo"));
    }

    // The settings file as it is now, read through a copy of its own: Qt keeps a parsed INI file cached by its path
    // and does not notice a file replaced within the same tick of the file clock at the same size.
    QSettings inFile()
    {
        const QString copy = m_config->filePath(QStringLiteral("read%1.ini").arg(m_reads++));
        QFile::copy(ini().fileName(), copy);
        return QSettings(copy, QSettings::IniFormat);
    }

private slots:
    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        QVERIFY(m_config->isValid());
        fixtures::SettingsFolder::redirect(m_config->path());
    }

    QString iniFile() const { return m_config->filePath(QStringLiteral("Korvex/Vindalo.ini")); }
    QString settingsFolder() const { return m_config->filePath(QStringLiteral("Korvex")); }

    void firstStartWritesEveryKeyWithItsDefault()
    {
        Settings s;
        QCOMPARE(s.GetDisplayMode(), 0);
        QCOMPARE(s.GetReferenceMode(), 0);
        QCOMPARE(s.GetObjectType(), 0);
        QCOMPARE(s.GetIntensityCutoff(), 10);
        QCOMPARE(s.GetMagnitudeCutoff(), 10);
        QCOMPARE(s.GetThickness(), 3.5);
        QCOMPARE(s.GetThicknessFromImage(), false);
        QCOMPARE(s.GetMagnitudeLimit(), 20.0);
        QCOMPARE(s.GetMagnitudeLimitUnit(), 0);
        QCOMPARE(s.GetDirectionPalette(), 0);
        QCOMPARE(s.GetMagnitudePalette(), 0);
        QCOMPARE(s.GetIntensityPalette(), 0);
        QCOMPARE(s.GetUserPalette(), QStringLiteral("black"));
        QCOMPARE(s.GetKeepROI(), false);
        QCOMPARE(s.GetKeepROIMeasurement(), true);
        QCOMPARE(s.GetKeepROINewMeasurement(), true);
        QCOMPARE(s.GetAnalizatorId(), '1');
        QCOMPARE(s.GetPolarizatorId(), '0');
        QCOMPARE(s.GetInch(), false);
        QCOMPARE(s.GetLambda(), 625.0);
        QVERIFY(s.GetLogPath().isEmpty());
        QCOMPARE(s.GetPdfReaderPath(), defaultReader);
        QCOMPARE(s.GetCal1(), 1.38);
        QCOMPARE(s.GetCal2(), 0.0);
        QCOMPARE(s.GetCal3(), 0.0);
        QVERIFY(s.GetRecentFiles().isEmpty());
        QVERIFY(s.WriteError().isEmpty());

        const QMap<QString, QString> expected = {
            {"ids/analizator", "1"},
            {"ids/polarizator", "0"},
            {"resultdisplay/displayMode", "0"},
            {"resultdisplay/referenceMode", "0"},
            {"resultdisplay/objectType", "0"},
            {"resultdisplay/intensityCutoff", "10"},
            {"resultdisplay/magnitudeCutoff", "10"},
            {"resultdisplay/thickness", "3.5"},
            {"resultdisplay/thicknessFromImage", "false"},
            {"resultdisplay/magnitudeLimit", "20"},
            {"resultdisplay/magnitudeLimitUnit", "0"},
            {"resultdisplay/keepROIMeasurement", "true"},
            {"resultdisplay/keepROINewMeasurement", "true"},
            {"palette/directionPalette", "0"},
            {"palette/magnitudePalette", "0"},
            {"palette/intensityPalette", "0"},
            {"palette/userPalette", "black"},
            {"io/keepROI", "false"},
            {"log/path", ""},
            {"pdfreader/path", defaultReader},
            {"units/inch", "false"},
            {"lightsource/lambda", "625"},
            {"calibration/cal1", "1.38"},
            {"calibration/cal2", "0"},
            {"calibration/cal3", "0"},
        };
        QSettings file = inFile();
        file.beginGroup(QStringLiteral("vindalo"));
        QMap<QString, QString> written;
        for (const QString &key : file.allKeys())
            written.insert(key, file.value(key).toString());
        QCOMPARE(written, expected);
    }

    void setterWritesAtOnce()
    {
        Settings s;
        s.SetLambda(546.1);
        s.SetUserPalette(QStringLiteral("step4_7_10"));
        s.SetKeepROINewMeasurement(false);
        QCOMPARE(inFile().value(QStringLiteral("vindalo/lightsource/lambda")).toDouble(), 546.1);
        Settings next;
        QCOMPARE(next.GetLambda(), 546.1);
        QCOMPARE(next.GetUserPalette(), QStringLiteral("step4_7_10"));
        QCOMPARE(next.GetKeepROINewMeasurement(), false);
    }

    void corruptValueReadsAsDefaultAndStays_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("int word") << "resultdisplay/displayMode"
                                  << "word";
        QTest::newRow("cutoff") << "resultdisplay/intensityCutoff"
                                << "abc";
        QTest::newRow("double") << "resultdisplay/thickness"
                                << "x";
        QTest::newRow("bool") << "io/keepROI"
                              << "maybe";
        QTest::newRow("bool default true") << "resultdisplay/keepROIMeasurement"
                                           << "perhaps";
        QTest::newRow("device id") << "ids/analizator"
                                   << "x";
        QTest::newRow("double word") << "lightsource/lambda"
                                     << "red";
        QTest::newRow("empty double") << "calibration/cal1"
                                      << "";
        QTest::newRow("int with fraction") << "palette/magnitudePalette"
                                           << "1.5";
        QTest::newRow("not a number") << "resultdisplay/magnitudeLimit"
                                      << "nan";
        // A device id is one digit; '0' + n would overflow or name another character.
        QTest::newRow("device id beyond any int") << "ids/analizator"
                                                  << "2147483647";
        QTest::newRow("device id 255") << "ids/analizator"
                                       << "255";
        QTest::newRow("device id 256") << "ids/analizator"
                                       << "256";
        QTest::newRow("negative device id") << "ids/analizator"
                                            << "-1";
        QTest::newRow("two-digit polariser id") << "ids/polarizator"
                                                << "99";
        QTest::newRow("polariser id 10") << "ids/polarizator"
                                         << "10";
        // Every measurement file saved with it would be refused by the loader.
        QTest::newRow("zero wavelength") << "lightsource/lambda"
                                         << "0";
        QTest::newRow("negative wavelength") << "lightsource/lambda"
                                             << "-546.1";
        QTest::newRow("infinite wavelength") << "lightsource/lambda"
                                             << "inf";
    }

    void corruptValueReadsAsDefaultAndStays()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        {
            QSettings s = ini();
            s.setValue(QStringLiteral("vindalo/") + key, stored);
        }
        Settings s;
        QCOMPARE(s.GetDisplayMode(), 0);
        QCOMPARE(s.GetIntensityCutoff(), 10);
        QCOMPARE(s.GetThickness(), 3.5);
        QCOMPARE(s.GetKeepROI(), false);
        QCOMPARE(s.GetKeepROIMeasurement(), true);
        QCOMPARE(s.GetAnalizatorId(), '1');
        QCOMPARE(s.GetPolarizatorId(), '0');
        QCOMPARE(s.GetLambda(), 625.0);
        QCOMPARE(s.GetCal1(), 1.38);
        QCOMPARE(s.GetMagnitudePalette(), 0);
        QCOMPARE(s.GetMagnitudeLimit(), 20.0);
        // The operator's text stays in the file, to be corrected there.
        QCOMPARE(inFile().value(QStringLiteral("vindalo/") + key).toString(), stored);
    }

    void handEditedPathWithCommaKeepsItsText()
    {
        QVERIFY(QDir().mkpath(m_config->filePath(QStringLiteral("Korvex"))));
        QFile file(ini().fileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[vindalo]\npdfreader\\path=/opt/reader, viewer/bin/show\n");
        file.close();
        QCOMPARE(Settings().GetPdfReaderPath(), QStringLiteral("/opt/reader, viewer/bin/show"));
        QCOMPARE(Settings().GetPdfReaderPath(), QStringLiteral("/opt/reader, viewer/bin/show"));
    }

    void deviceIdIsStoredAsNumber()
    {
        {
            Settings s;
            s.SetAnalizatorId('4');
        }
        QCOMPARE(inFile().value(QStringLiteral("vindalo/ids/analizator")).toInt(), 4);
        QCOMPARE(Settings().GetAnalizatorId(), '4');
        {
            QSettings s = ini();
            s.setValue(QStringLiteral("vindalo/ids/polarizator"), 9);
        }
        QCOMPARE(Settings().GetPolarizatorId(), '9');
    }

    void wavelengthThatIsNoLengthFallsBack_data()
    {
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("kept");
        QTest::newRow("zero") << 0.0 << 625.0;
        QTest::newRow("negative") << -632.8 << 625.0;
        QTest::newRow("not a number") << std::nan("") << 625.0;
        QTest::newRow("infinite") << HUGE_VAL << 625.0;
        QTest::newRow("a wavelength") << 546.1 << 546.1;
    }

    void wavelengthThatIsNoLengthFallsBack()
    {
        QFETCH(double, set);
        QFETCH(double, kept);
        Settings s;
        s.SetLambda(set);
        QCOMPARE(s.GetLambda(), kept);
        QCOMPARE(inFile().value(QStringLiteral("vindalo/lightsource/lambda")).toDouble(), kept);
    }

    void unwritableFileIsNoted()
    {
        // A file where the settings folder belongs: nothing can be written below it, whoever runs the program.
        QFile blocker(m_config->filePath(QStringLiteral("Korvex")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Settings s;
        QVERIFY2(s.WriteError().contains(qt_error_string(ENOTDIR)), qPrintable(s.WriteError()));
        QCOMPARE(s.GetLambda(), 625.0);
        s.SetLambda(546.1);
        QVERIFY2(s.WriteError().contains(qt_error_string(ENOTDIR)), qPrintable(s.WriteError()));
        QCOMPARE(s.GetLambda(), 546.1);
        s.AddRecentFile(QStringLiteral("a.kvx"));
        QVERIFY2(s.WriteError().contains(qt_error_string(ENOTDIR)), qPrintable(s.WriteError()));

        QVERIFY(blocker.remove());
        s.SetLambda(632.8);
        QVERIFY(s.WriteError().isEmpty());
        QCOMPARE(Settings().GetLambda(), 632.8);
        QCOMPARE(QFileInfo(s.FileName()).fileName(), QStringLiteral("Vindalo.ini"));
    }

    // A nearly full medium: with two pages free (the lock file's and the new file's) the settings file is replaced
    // by a complete one; with no room for
    // a new settings file the file stays byte for byte, at start and at every setter, and the store tells why. A
    // complete file is not written at start at all. Once there is room, the next write brings everything the file
    // missed.
    void settingsFileSurvivesAFullMedium_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::addColumn<qint64>("spare");
        QTest::addColumn<bool>("startWrites");
        QTest::newRow("complete file, two pages free") << completeFile << qint64(8192) << false;
        QTest::newRow("keys missing, two pages free") << sparseFile << qint64(8192) << true;
        QTest::newRow("complete file, no room") << completeFile << qint64(0) << false;
        QTest::newRow("keys missing, no room") << sparseFile << qint64(0) << true;
    }

    void settingsFileSurvivesAFullMedium()
    {
        QFETCH(QByteArray, earlier);
        QFETCH(qint64, spare);
        QFETCH(bool, startWrites);
        SmallDevice device(m_config->filePath(QStringLiteral("device")));
        if (!device.isMounted())
            QSKIP(qPrintable(device.reason()));
        const QString folder = device.filePath(QStringLiteral("config"));
        fixtures::SettingsFolder::redirect(folder);
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Korvex")));
        const QString file = folder + QStringLiteral("/Korvex/Vindalo.ini");
        QVERIFY(writeFile(file, earlier));
        QVERIFY(device.fill(spare));
        // The lock file and a new settings file fit in a page each.
        const bool fits = spare > 0;
        const auto failedAsExpected = [&](const QString &error, bool written) {
            return written && !fits ? error.contains(qt_error_string(ENOSPC)) : error.isEmpty();
        };

        Settings s;
        QCOMPARE(s.GetCal1(), 2.5);
        QCOMPARE(s.GetAnalizatorId(), '4');
        QCOMPARE(s.GetLambda(), 632.8);
        QCOMPARE(s.GetRecentFiles(), QStringList{QStringLiteral("/data/disc.kvx")});
        QVERIFY2(failedAsExpected(s.WriteError(), startWrites), qPrintable(s.WriteError()));
        if (!fits || !startWrites)
            QCOMPARE(readFile(file), earlier);

        s.SetLambda(546.1);
        QVERIFY2(failedAsExpected(s.WriteError(), true), qPrintable(s.WriteError()));
        QCOMPARE(s.GetLambda(), 546.1);
        if (!fits)
            QCOMPARE(readFile(file), earlier);
        QCOMPARE(QDir(folder + QStringLiteral("/Korvex")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Vindalo.ini")});

        QVERIFY(QFile::remove(device.filePath(QStringLiteral("filler"))));
        s.SetInch(true);
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        const Settings next;
        QCOMPARE(next.GetCal1(), 2.5);
        QCOMPARE(next.GetAnalizatorId(), '4');
        QCOMPARE(next.GetLambda(), 546.1);
        QCOMPARE(next.GetInch(), true);
        QCOMPARE(next.GetRecentFiles(), QStringList{QStringLiteral("/data/disc.kvx")});
        QCOMPARE(inFile().allKeys().size(), 26);
    }

    // The system's temporary folder has no say in the settings: with TMPDIR naming a plain file, a read-only or a
    // full medium, the store reads the operator's values and its writes succeed.
    void temporaryFolderDecidesNothing_data()
    {
        QTest::addColumn<QString>("tmpdir");
        QTest::newRow("a plain file") << "file";
        QTest::newRow("read-only medium") << "read-only";
        QTest::newRow("full medium") << "full";
    }

    void temporaryFolderDecidesNothing()
    {
        QFETCH(QString, tmpdir);
        QVERIFY(QDir().mkpath(m_config->filePath(QStringLiteral("Korvex"))));
        QVERIFY(writeFile(ini().fileName(), completeFile));
        std::unique_ptr<SmallDevice> device;
        const QString temporary = m_config->filePath(QStringLiteral("tmp"));
        if (tmpdir == QLatin1String("file")) {
            QVERIFY(writeFile(temporary, "not a folder"));
        } else {
            device = std::make_unique<SmallDevice>(temporary);
            if (!device->isMounted())
                QSKIP(qPrintable(device->reason()));
            QVERIFY(tmpdir == QLatin1String("full") ? device->fill() : device->makeReadOnly());
        }
        const QByteArray earlier = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary));
        const auto restore = qScopeGuard([&earlier] { qputenv("TMPDIR", earlier); });

        Settings s;
        QCOMPARE(s.GetCal1(), 2.5);
        QCOMPARE(s.GetAnalizatorId(), '4');
        QCOMPARE(s.GetLambda(), 632.8);
        QCOMPARE(s.GetRecentFiles(), QStringList{QStringLiteral("/data/disc.kvx")});
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        s.SetPolarizatorId('7');
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));

        qputenv("TMPDIR", earlier);
        device.reset();
        s.SetInch(true);
        const Settings next;
        QCOMPARE(next.GetCal1(), 2.5);
        QCOMPARE(next.GetAnalizatorId(), '4');
        QCOMPARE(next.GetPolarizatorId(), '7');
        QCOMPARE(next.GetLambda(), 632.8);
        QCOMPARE(next.GetInch(), true);
        QCOMPARE(next.GetRecentFiles(), QStringList{QStringLiteral("/data/disc.kvx")});
    }

    // A settings file that is there but cannot be read (here a folder in its place) is not replaced by one made of
    // defaults: the store tells why, and once the operator's file reads again only what was set goes into it.
    void unreadableFileIsNeverReplacedByDefaults()
    {
        QVERIFY(QDir().mkpath(ini().fileName()));
        Settings s;
        QCOMPARE(s.GetCal1(), 1.38);
        QVERIFY(!s.WriteError().isEmpty());
        s.SetLambda(546.1);
        QVERIFY2(!s.WriteError().isEmpty(), qPrintable(s.WriteError()));

        QVERIFY(QDir().rmdir(ini().fileName()));
        QVERIFY(writeFile(ini().fileName(), completeFile));
        s.SetInch(true);
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        const Settings next;
        QCOMPARE(next.GetCal1(), 2.5);
        QCOMPARE(next.GetAnalizatorId(), '4');
        QCOMPARE(next.GetRecentFiles(), QStringList{QStringLiteral("/data/disc.kvx")});
        QCOMPARE(next.GetLambda(), 546.1);
        QCOMPARE(next.GetInch(), true);
    }

    // Keys and sections that Qt's settings class does not write back as they were read are another writer's
    // business: every write of the program's own keys succeeds.
    void keysQtDoesNotWriteBackAlikeDoNotStopWrites_data()
    {
        QTest::addColumn<QByteArray>("foreign");
        QTest::newRow("key ending in a slash") << QByteArray("[vindalo]\nx/=1\n");
        QTest::newRow("section named slash") << QByteArray("[/]\na=1\n");
        QTest::newRow("section named backslash") << QByteArray("[\\\\]\nb=2\n");
        QTest::newRow("escaped lone surrogate") << QByteArray("[other]\nv=\"\\xd800\"\n");
    }

    void keysQtDoesNotWriteBackAlikeDoNotStopWrites()
    {
        QFETCH(QByteArray, foreign);
        QVERIFY(QDir().mkpath(m_config->filePath(QStringLiteral("Korvex"))));
        QVERIFY(writeFile(ini().fileName(), foreign + "\n" + sparseFile));
        Settings s;
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        s.SetLambda(546.1);
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        const Settings next;
        QCOMPARE(next.GetLambda(), 546.1);
        QCOMPARE(next.GetCal1(), 2.5);
    }

    // The file is written in the layout Qt's settings class gives it: the same bytes as that class writes for the
    // same file and the same change.
    void writtenFileHasQtsLayout_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("first start") << QByteArray() << "vindalo/ids/analizator" << QVariant(1);
        QTest::newRow("key added") << sparseFile << "vindalo/units/inch" << QVariant(false);
        QTest::newRow("key changed") << completeFile << "vindalo/lightsource/lambda" << QVariant(546.1);
        QTest::newRow("shortest number") << sparseFile << "vindalo/resultdisplay/thickness" << QVariant(1.0 / 3);
        QTest::newRow("comma and spaces") << sparseFile << "vindalo/log/path" << QVariant(" /a b, c; d=e ");
        QTest::newRow("quotes, tab, backslash")
            << sparseFile << "vindalo/pdfreader/path" << QVariant(QStringLiteral("\"C:\\x\"\tq"));
        QTest::newRow("at sign, other letters")
            << sparseFile << "vindalo/palette/userPalette" << QVariant(QString::fromUtf8("@gr\xc3\xbcn \xe2\x82\xac"));
        QTest::newRow("control characters")
            << sparseFile << "vindalo/crashlog/kept" << QVariant(QString::fromLatin1("a\001b\n\0371"));
        QTest::newRow("comments, duplicates, other sections")
            << QByteArray("; a comment\n[zeta]\nk = v \n[vindalo]\nids\\analizator=3\nids\\analizator=4\n"
                          "[General]\ntop=1\n[%General]\ng=2\n[vindalo/lightsource]\nlambda=500\n")
            << "vindalo/recentFiles/path0" << QVariant(QStringLiteral("/data/b.kvx"));
    }

    void writtenFileHasQtsLayout()
    {
        QFETCH(QByteArray, earlier);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        inifile::Document document(earlier);
        document.setValue(key, value);

        const QString path = m_config->filePath(QStringLiteral("qt.ini"));
        QVERIFY(earlier.isNull() || writeFile(path, earlier));
        {
            QSettings qt(path, QSettings::IniFormat);
            qt.setValue(key, value);
        }
        QCOMPARE(document.bytes(), readFile(path));
        QCOMPARE(inifile::Document(document.bytes()).value(key).toString(), value.toString());
    }

    // Two copies of the program writing at once keep each other's keys: a write puts this copy's changes into
    // the file as the other left it.
    void twoCopiesKeepEachOthersKeys()
    {
        for (int round = 0; round < 10; ++round) {
            QVERIFY(!QFile::exists(ini().fileName()) || QFile::remove(ini().fileName()));
            const pid_t child = fork();
            QVERIFY(child >= 0);
            Settings s;
            for (int i = 1; i <= 10; ++i) {
                if (child == 0)
                    s.SetMagnitudeCutoff(round * 10 + i);
                else
                    s.SetIntensityCutoff(round * 10 + i);
                if (!s.WriteError().isEmpty())
                    break;
            }
            if (child == 0)
                _exit(s.WriteError().isEmpty() ? 0 : 1);
            QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            const Settings both;
            QCOMPARE(both.GetIntensityCutoff(), round * 10 + 10);
            QCOMPARE(both.GetMagnitudeCutoff(), round * 10 + 10);
        }
    }

    // The other copy's write falls between this copy's reading of the file and its replacing it (held there at
    // its replacing): it waits for this copy's write to end and puts its key into the file this copy wrote, so
    // that neither key is lost.
    void writeInAnotherCopysWriteWaitsForIt()
    {
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(writeFile(iniFile(), completeFile));
        int held[2];
        QVERIFY(pipe(held) == 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            close(held[0]);
            std::unique_ptr<fixtures::RenameHold> hold;
            std::mutex made;
            std::condition_variable ready;
            bool written = false;
            std::thread writer([&] {
                {
                    const std::lock_guard<std::mutex> guard(made);
                    hold = std::make_unique<fixtures::RenameHold>();
                }
                ready.notify_all();
                Settings s;
                s.SetMagnitudeCutoff(7);
                written = s.WriteError().isEmpty();
            });
            {
                std::unique_lock<std::mutex> guard(made);
                ready.wait(guard, [&] { return hold != nullptr; });
            }
            if (hold->Valid()) {
                const auto call = hold->Next();
                // The other copy writes now; this one goes on a moment later.
                const char now = 'h';
                if (call == 0 || write(held[1], &now, 1) != 1)
                    _exit(3);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                hold->Release(call);
            }
            writer.join();
            _exit(hold->Valid() ? (written ? 0 : 1) : 2);
        }
        close(held[1]);
        char now = 0;
        pollfd holding{held[0], POLLIN, 0};
        QCOMPARE(poll(&holding, 1, 30000), 1);
        const bool childHeld = read(held[0], &now, 1) == 1;
        close(held[0]);
        Settings s;
        if (childHeld)
            s.SetIntensityCutoff(5);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2)
            QSKIP("the system call filter cannot be installed here");
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        const Settings both;
        QCOMPARE(both.GetMagnitudeCutoff(), 7);
        QCOMPARE(both.GetIntensityCutoff(), 5);
        QCOMPARE(both.GetCal1(), 2.5);
    }

    // A write cut short (here by the file size limit, as a medium filling up part way would) keeps the earlier
    // file whole and tells the system's reason; the keys set together stay together in memory and all reach the
    // file with the next write.
    void cutShortWriteKeepsTheWholeEarlierFile()
    {
        QVERIFY(QDir().mkpath(m_config->filePath(QStringLiteral("Korvex"))));
        QVERIFY(writeFile(ini().fileName(), completeFile));
        Settings s;
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        {
            rlimit unlimited{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
            const auto restore = qScopeGuard([&unlimited] {
                setrlimit(RLIMIT_FSIZE, &unlimited);
                signal(SIGXFSZ, SIG_DFL);
            });
            signal(SIGXFSZ, SIG_IGN);
            const rlimit cut{200, unlimited.rlim_max};
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &cut), 0);
            const Settings::Batch together(s);
            s.SetLambda(546.1);
            s.SetAnalizatorId('7');
            s.SetInch(true);
        }
        QVERIFY2(s.WriteError().contains(qt_error_string(EFBIG)), qPrintable(s.WriteError()));
        QCOMPARE(readFile(ini().fileName()), completeFile);
        QCOMPARE(QDir(m_config->filePath(QStringLiteral("Korvex"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Vindalo.ini")});

        s.SetThickness(4.5);
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        const Settings next;
        QCOMPARE(next.GetLambda(), 546.1);
        QCOMPARE(next.GetAnalizatorId(), '7');
        QCOMPARE(next.GetInch(), true);
        QCOMPARE(next.GetThickness(), 4.5);
        QCOMPARE(next.GetCal1(), 2.5);
    }

    // Setters called in a batch reach the file together at its end, in one write: until then the file is the one
    // the store started with, also at the end of an inner batch.
    void batchWritesOnceAtItsEnd()
    {
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(writeFile(iniFile(), completeFile));
        const auto inode = [this] {
            struct stat entry = {};
            return stat(QFile::encodeName(iniFile()).constData(), &entry) == 0 ? entry.st_ino : ino_t(0);
        };
        const ino_t fileId = inode();
        Settings s;
        {
            const Settings::Batch outer(s);
            s.SetLambda(546.1);
            {
                const Settings::Batch inner(s);
                s.SetAnalizatorId('7');
            }
            s.SetInch(true);
            QCOMPARE(inode(), fileId);
            QCOMPARE(readFile(iniFile()), completeFile);
        }
        QVERIFY(inode() != fileId);
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        const Settings next;
        QCOMPARE(next.GetLambda(), 546.1);
        QCOMPARE(next.GetAnalizatorId(), '7');
        QCOMPARE(next.GetInch(), true);
    }

    // A store writes the file it was built on, wherever Qt's settings class looks later on.
    void storeKeepsTheFileItWasBuiltOn()
    {
        Settings s;
        QTemporaryDir elsewhere;
        fixtures::SettingsFolder::redirect(elsewhere.path());
        s.SetLambda(546.1);
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        QCOMPARE(s.FileName(), iniFile());
        QVERIFY(!QFile::exists(elsewhere.filePath(QStringLiteral("Korvex/Vindalo.ini"))));
        QCOMPARE(QSettings(iniFile(), QSettings::IniFormat).value(QStringLiteral("vindalo/lightsource/lambda")),
                 QVariant(QStringLiteral("546.1")));
    }

    // Another copy holding the settings' lock, also one stopped while writing, holds a write up for a bounded wait
    // only: the write then fails, is told, and the values reach the file with the next write once the lock is free,
    // also the keys a start found missing, unless the other copy wrote them meanwhile. A lock whose time lies ahead
    // (a clock set back) is said so once for a write, not at every look. A lock file that names no program is taken
    // over once it is older than a couple of seconds: one just made (the lock of a copy killed between making it
    // and writing its name into it) holds the write up for that long only.
    void writeWaitsForTheLockABoundedTime_data()
    {
        QTest::addColumn<QByteArray>("holder");
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("told");
        const QString process = QStringLiteral("process %1 ").arg(QCoreApplication::applicationPid());
        QTest::newRow("copy writing") << QByteArray("copy") << 0 << process;
        QTest::newRow("copy stopped for a minute") << QByteArray("copy") << 60 << process;
        QTest::newRow("copy writing, its lock's time ahead") << QByteArray("copy") << -3600 << process;
        QTest::newRow("garbage just made") << QByteArray("\x01\x02 no holder") << 0 << QString();
        QTest::newRow("garbage for a minute") << QByteArray("\x01\x02 no holder") << 60 << QString();
        QTest::newRow("empty just made") << QByteArray() << 0 << QString();
        QTest::newRow("empty for ten seconds") << QByteArray() << 10 << QString();
    }

    void writeWaitsForTheLockABoundedTime()
    {
        QFETCH(QByteArray, holder);
        QFETCH(int, age);
        QFETCH(QString, told);
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(writeFile(iniFile(), sparseFile));
        const QString lockName = iniFile() + QStringLiteral(".lock");
        QLockFile copy(lockName);
        QVERIFY(holder == "copy" ? copy.tryLock(0) : writeFile(lockName, holder));
        QVERIFY(::age(lockName, age));

        fixtures::MessageCapture capture;
        Settings s;
        if (!told.isEmpty()) {
            QVERIFY2(s.WriteError().contains(told), qPrintable(s.WriteError()));
            s.SetLambda(546.1);
            QVERIFY2(s.WriteError().contains(told), qPrintable(s.WriteError()));
            QCOMPARE(readFile(iniFile()), sparseFile);
            // The copy holding the lock writes a key this store's start found missing: that value stays.
            QVERIFY(writeFile(iniFile(), sparseFile + "resultdisplay\\thickness=9.5\n"));
            copy.unlock();
        } else {
            QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
            s.SetLambda(546.1);
        }
        QCOMPARE(capture.count(QStringLiteral("Vindalo.ini.lock")), age < 0 ? 2 : 0);
        s.SetInch(true);
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        QVERIFY(!QFile::exists(lockName));
        const Settings next;
        QCOMPARE(next.GetLambda(), 546.1);
        QCOMPARE(next.GetInch(), true);
        QCOMPARE(next.GetCal1(), 2.5);
        QCOMPARE(next.GetThickness(), told.isEmpty() ? 3.5 : 9.5);
        QCOMPARE(inFile().allKeys().size(), 26);
    }

    // A lock that no running program holds is taken over, whatever stands in its place: an empty folder, a link
    // (never followed: what it names stays), the lock of a copy that ended while the lock guarding its removal was
    // left empty by another copy killed while removing it, and, on a share without the system's file locks, the
    // lock of a copy that ended.
    void lockNoRunningProgramHoldsIsTakenOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty folder") << "folder";
        QTest::newRow("link to nothing") << "link to nothing";
        QTest::newRow("link to a pipe") << "link to a pipe";
        QTest::newRow("ended copy, the lock on its removal left empty") << "ended copy, removal";
        QTest::newRow("ended copy, on a share without file locks") << "ended copy, no file locks";
    }

    void lockNoRunningProgramHoldsIsTakenOver()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(writeFile(iniFile(), completeFile));
        const QString lockName = iniFile() + QStringLiteral(".lock");
        const QByteArray lockPath = QFile::encodeName(lockName);
        const QString pipe = m_config->filePath(QStringLiteral("pipe"));
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // A copy killed while it held the lock.
        const auto endedCopy = [&] {
            return inChildProcess(false, [&] {
                QLockFile lock(lockName);
                _exit(lock.tryLock(0) ? 0 : 1);
                return 1;
            });
        };
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(lockName));
        } else if (kind == QLatin1String("link to nothing")) {
            QCOMPARE(symlink("gone", lockPath.constData()), 0);
        } else if (kind == QLatin1String("link to a pipe")) {
            QCOMPARE(symlink(QFile::encodeName(pipe).constData(), lockPath.constData()), 0);
        } else {
            QCOMPARE(endedCopy(), 0);
        }
        const bool withoutFileLocks = kind.endsWith(QLatin1String("no file locks"));
        if (kind == QLatin1String("ended copy, removal")) {
            QVERIFY(writeFile(lockName + QStringLiteral(".rmlock"), QByteArray()));
            QVERIFY(age(lockName + QStringLiteral(".rmlock"), 10));
        }
        // The ended copy's lock is as new as can be where the share has no file locks: nothing waits for it to age.
        QVERIFY(withoutFileLocks || age(lockName, 10));

        const auto write = [this] {
            Settings s;
            s.SetLambda(546.1);
            return s.WriteError();
        };
        if (withoutFileLocks) {
            // The write runs on a thread of its own, which alone finds no file locks.
            QString error = QStringLiteral("the system call filter cannot be installed here");
            std::thread writer([&] {
                if (fixtures::withoutSystemLocks())
                    error = write();
            });
            writer.join();
            QVERIFY2(error.isEmpty(), qPrintable(error));
        } else {
            fixtures::PipeUnblocker unblocker({pipe}, std::chrono::seconds(10));
            const QString error = write();
            unblocker.stop();
            QVERIFY2(!unblocker.Unblocked(), "the write waited for something to write into the pipe");
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        QCOMPARE(kindOf(pipe), 'p');
        QCOMPARE(kindOf(lockName), '-');
        QCOMPARE(kindOf(lockName + QStringLiteral(".rmlock")), '-');
        QCOMPARE(Settings().GetLambda(), 546.1);
    }

    // What stands in the lock's place (or in that of the lock guarding a removal) and can never be taken over is
    // neither waited for nor removed: the write fails at once and says what to remove, never naming a process that
    // has ended as one writing the settings. Once it is gone, the next write brings every value.
    void lockThatCannotBeTakenOverSaysWhatToRemove_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("inTheWay");
        QTest::newRow("pipe as the lock") << "pipe"
                                          << "Vindalo.ini.lock";
        QTest::newRow("pipe guarding the removal of an ended copy's lock") << "pipe"
                                                                           << "Vindalo.ini.lock.rmlock";
        QTest::newRow("folder holding files as the lock") << "folder"
                                                          << "Vindalo.ini.lock";
    }

    void lockThatCannotBeTakenOverSaysWhatToRemove()
    {
        QFETCH(QString, kind);
        QFETCH(QString, inTheWay);
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(writeFile(iniFile(), completeFile));
        const QString lockName = iniFile() + QStringLiteral(".lock");
        const QString obstacle = m_config->filePath(QStringLiteral("Korvex/") + inTheWay);
        if (obstacle != lockName) {
            QCOMPARE(inChildProcess(false,
                                    [&] {
                                        QLockFile lock(lockName);
                                        _exit(lock.tryLock(0) ? 0 : 1);
                                        return 1;
                                    }),
                     0);
        }
        if (kind == QLatin1String("pipe")) {
            QCOMPARE(mkfifo(QFile::encodeName(obstacle).constData(), 0600), 0);
        } else {
            QVERIFY(QDir().mkdir(obstacle));
            QVERIFY(writeFile(obstacle + QStringLiteral("/kept"), "kept"));
        }
        QVERIFY(age(obstacle, 60));

        PipeUnblocker unblocker({obstacle}, std::chrono::seconds(10));
        Settings s;
        s.SetLambda(546.1);
        unblocker.stop();
        QVERIFY2(!unblocker.Unblocked(), "the write waited for something to write into the pipe");
        const QString error = s.WriteError();
        QVERIFY2(error.contains(QDir::toNativeSeparators(obstacle) + QLatin1Char(' ')), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("remove it")), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("process")), qPrintable(error));
        QCOMPARE(readFile(iniFile()), completeFile);
        QVERIFY(QFileInfo::exists(obstacle));

        QVERIFY(kind == QLatin1String("pipe") ? QFile::remove(obstacle) : QDir(obstacle).removeRecursively());
        s.SetInch(true);
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        const Settings next;
        QCOMPARE(next.GetLambda(), 546.1);
        QCOMPARE(next.GetInch(), true);
    }

    // A write reads of a lock no more than its holder's lines, whatever its size: a huge one (a sparse file here)
    // left in the lock's place costs no more than a small one, and is taken over.
    void hugeLockIsReadInPartOnly()
    {
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(writeFile(iniFile(), completeFile));
        const QString lockName = iniFile() + QStringLiteral(".lock");
        {
            QFile huge(lockName);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(300 * 1024 * 1024));
        }
        QVERIFY(age(lockName, 60));
        Settings s;
        const qint64 before = bytesRead();
        s.SetLambda(546.1);
        const qint64 read = bytesRead() - before;
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        QVERIFY2(read < 1024 * 1024, qPrintable(QString::number(read)));
        QCOMPARE(Settings().GetLambda(), 546.1);
    }

    // A settings file far larger than any the program writes (a sparse one of 17 MB here) is not read into memory:
    // the start tells why and runs on its defaults, and no write replaces the file with one made of them.
    void settingsFileFarTooLargeIsNotRead()
    {
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(writeFile(iniFile(), completeFile));
        QVERIFY(QFile::resize(iniFile(), 17 * 1024 * 1024));
        Settings s;
        const QString told =
            QStringLiteral("The settings could not be read: The file is larger than 16 MiB, far larger than any file "
                           "of its kind.");
        QCOMPARE(s.ReadError(), told);
        QCOMPARE(s.GetCal1(), 1.38);
        s.SetLambda(546.1);
        QCOMPARE(s.WriteError(), told);
        QCOMPARE(QFileInfo(iniFile()).size(), qint64(17 * 1024 * 1024));
        QVERIFY(readFile(iniFile()).startsWith(completeFile));
    }

    // An account that may only read the settings folder cannot hold the program up: while it holds the folder
    // locked (and tries the lock file beside the settings file), a setter writes at once.
    void readerOfTheFolderCannotHoldWritesUp()
    {
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(writeFile(iniFile(), completeFile));
        QVERIFY(QFile::setPermissions(m_config->path(), QFileDevice::Permissions(0x7755)));
        Settings s;
        int ready[2];
        int done[2];
        QVERIFY(pipe(ready) == 0 && pipe(done) == 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            close(done[1]);
            // Another account holds what it can: the folder's own lock, and the lock file where it may make one.
            const bool another = becomeAnotherAccount();
            const int folder = open(QFile::encodeName(settingsFolder()).constData(), O_RDONLY | O_DIRECTORY);
            QLockFile lockFile(iniFile() + QStringLiteral(".lock"));
            const char held =
                char((folder >= 0 && flock(folder, LOCK_EX) == 0 ? 1 : 0) | (another && lockFile.tryLock(0) ? 2 : 0));
            if (write(ready[1], &held, 1) != 1)
                _exit(1);
            pollfd parent{done[0], POLLIN, 0};
            poll(&parent, 1, 10000);
            _exit(0);
        }
        close(ready[1]);
        close(done[0]);
        char held = 0;
        QCOMPARE(read(ready[0], &held, 1), ssize_t(1));
        close(ready[0]);
        QCOMPARE(held, char(1));

        s.SetLambda(546.1);
        const bool stillHolding = waitpid(child, nullptr, WNOHANG) == 0;
        close(done[1]);
        QVERIFY(!stillHolding || waitpid(child, nullptr, 0) == child);
        QVERIFY2(stillHolding, "the setter waited until the other account let go");
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        QCOMPARE(Settings().GetLambda(), 546.1);
    }

    // A folder the settings cannot be locked in is told, not written unlocked: one that cannot be listed (the
    // folder's own lock would need that) while a copy is writing, and one without the right to write it.
    void folderThatCannotBeLockedIsTold_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("told");
        QTest::newRow("folder cannot be listed") << 0300 << "did not finish";
        QTest::newRow("no right to write the folder") << 0500 << qt_error_string(EACCES);
    }

    void folderThatCannotBeLockedIsTold()
    {
        QFETCH(int, mode);
        QFETCH(QString, told);
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(writeFile(iniFile(), completeFile));
        QVERIFY(QFile::setPermissions(m_config->path(), QFileDevice::Permissions(0x7755)));
        const auto restore = qScopeGuard([this] { chmod(QFile::encodeName(settingsFolder()).constData(), 0700); });
        if (geteuid() == 0)
            QCOMPARE(chown(QFile::encodeName(settingsFolder()).constData(), nobody, nobody), 0);
        QCOMPARE(chmod(QFile::encodeName(settingsFolder()).constData(), mode_t(mode)), 0);

        const int result = inChildProcess(true, [&] {
            Settings s;
            QLockFile copy(iniFile() + QStringLiteral(".lock"));
            if (!s.WriteError().isEmpty() || (mode == 0300 && !copy.tryLock(0)))
                return 2;
            s.SetLambda(546.1);
            return s.WriteError().contains(told) ? 0 : 1;
        });
        QCOMPARE(result, 0);
        QCOMPARE(readFile(iniFile()), completeFile);
    }

    // A write killed before it renamed its complete new file over the settings file leaves that file and its lock
    // behind: the next write takes the lock over and leaves every file beside the settings file as it is, also the
    // copies the operator made right after the crash under names such a new file may have.
    void filesBesideTheSettingsAreNeverRemoved()
    {
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(writeFile(iniFile(), completeFile));
        const QString leftOver = iniFile() + QStringLiteral(".AbCdEf");
        const int killed = inChildProcess(false, [&] {
            // Ends at once: nothing is unlocked or removed on the way out.
            QLockFile lock(iniFile() + QStringLiteral(".lock"));
            _exit(lock.tryLock(0) && writeFile(leftOver, completeFile) ? 0 : 1);
            return 1;
        });
        QCOMPARE(killed, 0);
        QVERIFY(QFile::exists(iniFile() + QStringLiteral(".lock")));
        const QStringList copies = {QStringLiteral("Vindalo.ini.backup"), QStringLiteral("Vindalo.ini.before")};
        for (const QString &copy : copies)
            QVERIFY(writeFile(m_config->filePath(QStringLiteral("Korvex/") + copy), sparseFile));

        Settings s;
        s.SetLambda(546.1);
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        QCOMPARE(QDir(settingsFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("Vindalo.ini"), QStringLiteral("Vindalo.ini.AbCdEf"), copies.at(0),
                              copies.at(1)}));
        for (const QString &copy : copies)
            QCOMPARE(readFile(m_config->filePath(QStringLiteral("Korvex/") + copy)), sparseFile);
        QCOMPARE(readFile(leftOver), completeFile);
        QCOMPARE(Settings().GetLambda(), 546.1);
    }

    // The settings are read and written through a regular file only, also where the file's name is a link to one.
    // A pipe (which would hold the start until something writes into it), a link to a pipe or a device, or a link
    // to nothing is neither read nor replaced: the start and every write tell that it is no regular file.
    void onlyARegularFileHoldsTheSettings_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<char>("kind");
        QTest::addColumn<bool>("linked");
        QTest::newRow("pipe") << QString() << 'p' << false;
        QTest::newRow("link to a pipe") << "pipe" << 'p' << true;
        QTest::newRow("link to a device") << "device" << 'c' << true;
        QTest::newRow("link to nothing") << "gone" << '-' << true;
        QTest::newRow("link to a regular file") << "kept.ini" << 'f' << true;
    }

    void onlyARegularFileHoldsTheSettings()
    {
        QFETCH(QString, target);
        QFETCH(char, kind);
        QFETCH(bool, linked);
        QVERIFY(QDir().mkpath(settingsFolder()));
        const QString entry = linked ? m_config->filePath(target) : iniFile();
        const QByteArray name = QFile::encodeName(entry);
        if (kind == 'p')
            QCOMPARE(mkfifo(name.constData(), 0600), 0);
        else if (kind == 'f')
            QVERIFY(writeFile(entry, sparseFile));
        // A device of its own, as the null device is: reading it gives nothing, replacing it would break it.
        else if (kind == 'c' && mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device needs root");
        if (linked)
            QCOMPARE(symlink(name.constData(), QFile::encodeName(iniFile()).constData()), 0);
        const char named = kindOf(iniFile());

        PipeUnblocker unblocker({entry}, std::chrono::seconds(10));
        Settings s;
        s.SetThickness(4.5);
        unblocker.stop();
        QVERIFY2(!unblocker.Unblocked(), "the store waited for something to write into the pipe");
        QCOMPARE(kindOf(iniFile()), named);
        QCOMPARE(kindOf(entry), kind);
        if (kind == 'f') {
            QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
            QCOMPARE(s.GetCal1(), 2.5);
            QCOMPARE(Settings().GetThickness(), 4.5);
            QCOMPARE(QDir(settingsFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("Vindalo.ini")});
        } else {
            QVERIFY2(s.WriteError().contains(QStringLiteral("not a regular file")), qPrintable(s.WriteError()));
            QCOMPARE(s.GetThickness(), 4.5);
            QCOMPARE(Settings().WriteError(), s.WriteError());
        }
    }

    void recentFilesKeepTheTenNewest()
    {
        Settings s;
        for (int i = 0; i < 10; ++i)
            s.AddRecentFile(QStringLiteral("f%1.kvx").arg(i));
        QFile file(ini().fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        s.AddRecentFile(QStringLiteral("f3.kvx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(s.GetRecentFiles().size(), 10);
        QCOMPARE(s.GetRecentFiles().last(), QStringLiteral("f9.kvx"));

        s.AddRecentFile(QStringLiteral("new.kvx"));
        const QStringList expected = {"f1.kvx", "f2.kvx", "f3.kvx", "f4.kvx", "f5.kvx",
                                      "f6.kvx", "f7.kvx", "f8.kvx", "f9.kvx", "new.kvx"};
        QCOMPARE(s.GetRecentFiles(), expected);
        QCOMPARE(Settings().GetRecentFiles(), expected);
    }

    void recentFilesWithGapsReadByPosition()
    {
        {
            QSettings s = ini();
            s.setValue(QStringLiteral("vindalo/recentFiles/path0"), QStringLiteral("a.kvx"));
            s.setValue(QStringLiteral("vindalo/recentFiles/path5"), QStringLiteral("b.kvx"));
        }
        const QStringList files = Settings().GetRecentFiles();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0), QStringLiteral("a.kvx"));
        QVERIFY(files.at(1).isEmpty());
    }

    // Two copies of the program, each with the list it read at start, add a file each: the later write adds its file
    // to the list as the earlier one left it in the file, and takes that list for its menu.
    void recentFilesOfTwoCopiesAreKept()
    {
        QStringList earlier;
        for (int i = 0; i < 9; ++i)
            earlier.append(QStringLiteral("/data/f%1.kvx").arg(i));
        {
            Settings first;
            for (const QString &file : earlier)
                first.AddRecentFile(file);
        }
        Settings one;
        Settings other;
        one.AddRecentFile(QStringLiteral("/data/one.kvx"));
        other.AddRecentFile(QStringLiteral("/data/other.kvx"));
        QVERIFY2(other.WriteError().isEmpty(), qPrintable(other.WriteError()));
        const QStringList expected = earlier.mid(1) + QStringList{"/data/one.kvx", "/data/other.kvx"};
        QCOMPARE(other.GetRecentFiles(), expected);
        QCOMPARE(Settings().GetRecentFiles(), expected);
        // A file the other copy pushed out of the file's list goes back in when added again here.
        one.AddRecentFile(earlier.first());
        QCOMPARE(one.GetRecentFiles(), expected.mid(1) + QStringList{earlier.first()});
        QCOMPARE(Settings().GetRecentFiles(), one.GetRecentFiles());
    }

    // A list longer than its cap (an older version, another program, a hand edit) is read up to the cap, and the
    // write of an added file leaves the group with the keys of the list alone: file and menu then agree.
    void recentFileListIsKeptToItsCap_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QStringList>("read");
        QStringList tenOldest;
        QByteArray five00;
        for (int i = 0; i < 500; ++i)
            five00 += QStringLiteral("path%1=/data/f%1.kvx\n").arg(i).toUtf8();
        for (int i = 0; i < 10; ++i)
            tenOldest.append(QStringLiteral("/data/f%1.kvx").arg(i));
        QTest::newRow("500 entries") << five00 << tenOldest;
        QByteArray eleven;
        for (int i = 0; i < 11; ++i)
            eleven += QStringLiteral("path%1=/data/f%1.kvx\n").arg(i).toUtf8();
        QTest::newRow("11 entries") << eleven << tenOldest;
        QTest::newRow("a key of another name") << QByteArray("note=x\npath0=/data/f0.kvx\npath1=/data/f1.kvx\n")
                                               << QStringList{"/data/f0.kvx", "/data/f1.kvx", QString()};
    }
    void recentFileListIsKeptToItsCap()
    {
        QFETCH(QByteArray, group);
        QFETCH(QStringList, read);
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(writeFile(iniFile(), completeFile + "[vindalo/recentFiles]\n" + group));
        Settings s;
        QCOMPARE(s.GetRecentFiles(), read);
        s.AddRecentFile(QStringLiteral("/data/new.kvx"));
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        const QStringList expected = (read + QStringList{"/data/new.kvx"}).mid(read.size() == 10 ? 1 : 0);
        QCOMPARE(s.GetRecentFiles(), expected);
        QSettings file = inFile();
        file.beginGroup(QStringLiteral("vindalo/recentFiles"));
        QStringList keys;
        for (int i = 0; i < expected.size(); ++i)
            keys.append(QStringLiteral("path%1").arg(i));
        QCOMPARE(file.childKeys(), keys);
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(file.value(keys[i]).toString(), expected[i]);
        QCOMPARE(Settings().GetRecentFiles(), expected);
    }

    // Adding a file the settings file lists already writes nothing: the file stays the same file, and a copy that
    // holds the lock meanwhile holds nothing up. A file this copy lists but the file does not, an earlier write of
    // it having failed, is written.
    void addingAListedFileWritesNothing_data()
    {
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("failedBefore");
        QTest::newRow("listed at start") << "/data/disc.kvx" << false;
        QTest::newRow("added in this run") << "/data/new.kvx" << false;
        QTest::newRow("its earlier write failed") << "/data/new.kvx" << true;
    }
    void addingAListedFileWritesNothing()
    {
        QFETCH(QString, added);
        QFETCH(bool, failedBefore);
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(writeFile(iniFile(), completeFile));
        Settings s;
        if (failedBefore) {
            // A folder in the file's place for a moment: the write of the added file fails, the file stays listed.
            QVERIFY(QFile::rename(iniFile(), iniFile() + QStringLiteral(".away")));
            QVERIFY(QDir().mkdir(iniFile()));
            QVERIFY(!s.AddRecentFile(added));
            QVERIFY(QDir().rmdir(iniFile()));
            QVERIFY(QFile::rename(iniFile() + QStringLiteral(".away"), iniFile()));
        } else if (added != QLatin1String("/data/disc.kvx")) {
            QVERIFY(s.AddRecentFile(added));
        }
        const QStringList listed = s.GetRecentFiles();
        QVERIFY(listed.contains(added));
        const QByteArray before = readFile(iniFile());
        const ino_t file = inodeOf(iniFile());

        QVERIFY(s.AddRecentFile(added));
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        QCOMPARE(s.GetRecentFiles(), listed);
        QCOMPARE(Settings().GetRecentFiles(), listed);
        if (failedBefore) {
            QVERIFY(inodeOf(iniFile()) != file);
            return;
        }
        QCOMPARE(inodeOf(iniFile()), file);
        QCOMPARE(readFile(iniFile()), before);

        QLockFile copy(iniFile() + QStringLiteral(".lock"));
        QVERIFY(copy.tryLock(0));
        QVERIFY(s.AddRecentFile(added));
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        QCOMPARE(inodeOf(iniFile()), file);
    }

    // Qt's settings class names the file where it keeps the program's settings; the store finds the same file
    // without Qt's settings class opening one, wherever the settings folder was put.
    // The store finds its file by the rule Qt's settings class keeps it by, without asking one (which reads files
    // as it is built): a fresh process (Qt's settings class fixes the folder at its first use) with the
    // configuration folder of each row names the file both ways and makes it. An unset (or empty) folder is
    // ".config" in the home folder.
    void settingsFileIsWhereQtKeepsIt_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("a folder") << "config";
        QTest::newRow("a folder named with a slash at its end") << "config/";
        QTest::newRow("spaces and accents") << QStringLiteral("r\u00e9glages du poste");
        QTest::newRow("through a link") << "link";
        QTest::newRow("relative to the working folder") << "relative";
        QTest::newRow("none set") << QString();
        QTest::newRow("empty") << "";
    }
    void settingsFileIsWhereQtKeepsIt()
    {
        QFETCH(QString, folder);
        QVERIFY(QDir(m_config->path()).mkpath(QStringLiteral("config")));
        QVERIFY(QDir(m_config->path()).mkpath(QStringLiteral("home")));
        QVERIFY(QFile::link(m_config->filePath(QStringLiteral("config")), m_config->filePath(QStringLiteral("link"))));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_config->filePath(QStringLiteral("home")));
        if (folder.isNull())
            environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        else
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                               folder == QLatin1String("relative") || folder.isEmpty() ? folder
                                                                                       : m_config->filePath(folder));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(m_config->path());
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(namesArgument)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QStringList names = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
        QCOMPARE(names.size(), 3);
        const QString &store = names[0];
        const QString &qt = names[1];
        QCOMPARE(store, qt);
        QVERIFY2(store.startsWith(m_config->path() + QLatin1Char('/')), qPrintable(store));
        QVERIFY2(store.endsWith(QStringLiteral("/Korvex/Vindalo.ini")), qPrintable(store));
        QVERIFY2(QFileInfo(store).isFile(), qPrintable(store));
    }

    // A folder in the settings file's place, with a pipe in it under a name Qt's settings class would read below the
    // program's name: the start opens nothing below that name and tells that the file cannot be read.
    void pipeBelowAFolderNamedLikeTheSettingsFileIsNotOpened()
    {
        QVERIFY(QDir().mkpath(iniFile()));
        const QString pipe = iniFile() + QStringLiteral("/.ini");
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        PipeUnblocker unblocker({pipe}, std::chrono::seconds(5));
        const Settings s;
        unblocker.stop();
        QVERIFY2(!unblocker.Unblocked(), "the start waited for something to write into the pipe");
        QCOMPARE(s.FileName(), iniFile());
        QVERIFY(!s.ReadError().isEmpty());
    }

    // The organisation's common settings file, which the program never uses, is not even opened: neither a huge
    // one (a hole here, that reads as zeros) nor a pipe holds the start up.
    void commonFileOfTheOrganisationIsNotRead_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("256 MiB") << false;
        QTest::newRow("a pipe") << true;
    }
    void commonFileOfTheOrganisationIsNotRead()
    {
        QFETCH(bool, pipe);
        const QString common = m_config->filePath(QStringLiteral("Korvex.ini"));
        if (pipe)
            QCOMPARE(mkfifo(QFile::encodeName(common).constData(), 0600), 0);
        else
            QVERIFY(fileWithHole(common, "[General]\nkey=value\n", 256 * 1024 * 1024));
        PipeUnblocker unblocker({common}, std::chrono::seconds(5));
        const qint64 before = bytesRead();
        const Settings s;
        const qint64 read = bytesRead() - before;
        unblocker.stop();
        QVERIFY2(!unblocker.Unblocked(), "the start waited for something to write into the pipe");
        QVERIFY2(read < 1024 * 1024, qPrintable(QString::number(read)));
        QCOMPARE(s.FileName(), iniFile());
        QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
    }

    // A settings file is read up to a bound far beyond any the program writes. One larger is refused as an
    // unreadable one is: unread, the store on its defaults, the reason told at start and at every write, the file
    // left as it is. Below the bound a file is read as ever, also a large one of 12.7 MB, and written.
    void settingsFileBeyondTheBoundIsNotRead_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        const qint64 bound = 16 * 1024 * 1024;
        QTest::newRow("12.7 MB") << qint64(12700000) << true;
        QTest::newRow("16 MiB, the bound") << bound << true;
        QTest::newRow("one byte beyond the bound") << bound + 1 << false;
        QTest::newRow("1 GiB") << 64 * bound << false;
    }
    void settingsFileBeyondTheBoundIsNotRead()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        QVERIFY(QDir().mkpath(settingsFolder()));
        // The operator's keys, then a note that fills the file; where it is not to be read, a hole.
        const QByteArray start = completeFile + "[notes]\nnote=";
        if (read) {
            QVERIFY(writeFile(iniFile(), start + QByteArray(size - start.size() - 1, 'x') + '\n'));
        } else {
            QVERIFY(fileWithHole(iniFile(), start, size));
        }
        const ino_t file = inodeOf(iniFile());
        const qint64 before = bytesRead();
        Settings s;
        if (read) {
            QVERIFY2(s.ReadError().isEmpty(), qPrintable(s.ReadError()));
            QCOMPARE(s.GetCal1(), 2.5);
            if (size < 16 * 1024 * 1024) {
                s.SetLambda(546.1);
                QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
                const Settings next;
                QCOMPARE(next.GetLambda(), 546.1);
                QCOMPARE(next.GetCal1(), 2.5);
            }
            return;
        }
        s.SetLambda(546.1);
        const qint64 readHere = bytesRead() - before;
        QVERIFY2(readHere < 1024 * 1024, qPrintable(QString::number(readHere)));
        QVERIFY2(s.ReadError().contains(QStringLiteral("larger than 16 MiB")), qPrintable(s.ReadError()));
        QVERIFY2(s.WriteError().contains(QStringLiteral("larger than 16 MiB")), qPrintable(s.WriteError()));
        QCOMPARE(s.GetCal1(), 1.38);
        QCOMPARE(s.GetLambda(), 546.1);
        QCOMPARE(inodeOf(iniFile()), file);
        QCOMPARE(QFileInfo(iniFile()).size(), size);
    }
};

// Run with namesArgument, prints the settings file's name as the store finds it and as Qt's settings class does, a
// line each, and makes the file.
int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], namesArgument) == 0) {
        QCoreApplication application(argc, argv);
        const Settings store;
        const QString qt =
            QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korvex"), QStringLiteral("Vindalo"))
                .fileName();
        std::printf("%s\n%s\n", store.FileName().toUtf8().constData(), qt.toUtf8().constData());
        return store.WriteError().isEmpty() ? 0 : 1;
    }
    QCoreApplication application(argc, argv);
    SettingsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settings.moc"
