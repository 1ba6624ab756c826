#include "app/inifile.h"
#include "app/settings.h"
#include "tests/support/files.h"
#include "tests/support/smalldevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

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

} // namespace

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
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config->path());
    }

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

    // A nearly full medium: with one page free the settings file is replaced by a complete one; with no room for
    // a new settings file the file stays byte for byte, at start and at every setter, and the store tells why. A
    // complete file is not written at start at all. Once there is room, the next write brings everything the file
    // missed.
    void settingsFileSurvivesAFullMedium_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::addColumn<qint64>("spare");
        QTest::addColumn<bool>("startWrites");
        QTest::newRow("complete file, one page free") << completeFile << qint64(4096) << false;
        QTest::newRow("keys missing, one page free") << sparseFile << qint64(4096) << true;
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
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Korvex")));
        const QString file = folder + QStringLiteral("/Korvex/Vindalo.ini");
        QVERIFY(writeFile(file, earlier));
        QVERIFY(device.fill(spare));
        // A new settings file fits in one page.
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
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
