#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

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

} // namespace

// Each test case gets an empty configuration folder, so the store starts as on a first start.
class SettingsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_config;

    static QSettings ini()
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korvex"),
                         QStringLiteral("Vindalo"));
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
        QVERIFY(!s.WriteFailed());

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
        QSettings stored = ini();
        stored.beginGroup(QStringLiteral("vindalo"));
        QMap<QString, QString> written;
        for (const QString &key : stored.allKeys())
            written.insert(key, stored.value(key).toString());
        QCOMPARE(written, expected);
    }

    void setterWritesAtOnce()
    {
        Settings s;
        s.SetLambda(546.1);
        s.SetUserPalette(QStringLiteral("step4_7_10"));
        s.SetKeepROINewMeasurement(false);
        QCOMPARE(ini().value(QStringLiteral("vindalo/lightsource/lambda")).toDouble(), 546.1);
        Settings next;
        QCOMPARE(next.GetLambda(), 546.1);
        QCOMPARE(next.GetUserPalette(), QStringLiteral("step4_7_10"));
        QCOMPARE(next.GetKeepROINewMeasurement(), false);
    }

    void corruptValueReadsAsDefaultAndIsRewritten_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("int word") << "resultdisplay/displayMode" << "word" << "0";
        QTest::newRow("cutoff") << "resultdisplay/intensityCutoff" << "abc" << "10";
        QTest::newRow("double") << "resultdisplay/thickness" << "x" << "3.5";
        QTest::newRow("bool") << "io/keepROI" << "maybe" << "false";
        QTest::newRow("bool default true") << "resultdisplay/keepROIMeasurement" << "perhaps" << "true";
        QTest::newRow("device id") << "ids/analizator" << "x" << "1";
        QTest::newRow("double word") << "lightsource/lambda" << "red" << "625";
        QTest::newRow("empty double") << "calibration/cal1" << "" << "1.38";
        QTest::newRow("int with fraction") << "palette/magnitudePalette" << "1.5" << "0";
        QTest::newRow("not a number") << "resultdisplay/magnitudeLimit" << "nan" << "20";
        // A device id is one digit; '0' + n would overflow or name another character.
        QTest::newRow("device id beyond any int") << "ids/analizator" << "2147483647" << "1";
        QTest::newRow("device id 255") << "ids/analizator" << "255" << "1";
        QTest::newRow("device id 256") << "ids/analizator" << "256" << "1";
        QTest::newRow("negative device id") << "ids/analizator" << "-1" << "1";
        QTest::newRow("two-digit polariser id") << "ids/polarizator" << "99" << "0";
        QTest::newRow("polariser id 10") << "ids/polarizator" << "10" << "0";
        // Every measurement file saved with it would be refused by the loader.
        QTest::newRow("zero wavelength") << "lightsource/lambda" << "0" << "625";
        QTest::newRow("negative wavelength") << "lightsource/lambda" << "-546.1" << "625";
        QTest::newRow("infinite wavelength") << "lightsource/lambda" << "inf" << "625";
    }

    void corruptValueReadsAsDefaultAndIsRewritten()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, rewritten);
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
        QCOMPARE(ini().value(QStringLiteral("vindalo/") + key).toString(), rewritten);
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
        QCOMPARE(ini().value(QStringLiteral("vindalo/ids/analizator")).toInt(), 4);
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
        QCOMPARE(ini().value(QStringLiteral("vindalo/lightsource/lambda")).toDouble(), kept);
    }

    void unwritableFileIsNoted()
    {
        // A file where the settings folder belongs: nothing can be written below it, whoever runs the program.
        QFile blocker(m_config->filePath(QStringLiteral("Korvex")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Settings s;
        QVERIFY(s.WriteFailed());
        QCOMPARE(s.GetLambda(), 625.0);
        s.SetLambda(546.1);
        QVERIFY(s.WriteFailed());
        QCOMPARE(s.GetLambda(), 546.1);
        s.AddRecentFile(QStringLiteral("a.kvx"));
        QVERIFY(s.WriteFailed());

        QVERIFY(blocker.remove());
        s.SetLambda(632.8);
        QVERIFY(!s.WriteFailed());
        QCOMPARE(Settings().GetLambda(), 632.8);
        QCOMPARE(QFileInfo(s.FileName()).fileName(), QStringLiteral("Vindalo.ini"));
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
