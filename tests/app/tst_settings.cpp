#include "app/settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
        QCOMPARE(s.GetAnalizatorId(), '1');
        QCOMPARE(s.GetPolarizatorId(), '0');
        QCOMPARE(s.GetIntensityCutoff(), 10);
        QCOMPARE(s.GetThickness(), 3.5);
        QCOMPARE(s.GetUserPalette(), QStringLiteral("black"));
        QCOMPARE(s.GetLambda(), 625.0);
        QCOMPARE(s.GetCal1(), 1.38);

        QSettings stored = ini();
        stored.beginGroup(QStringLiteral("vindalo"));
        QCOMPARE(stored.allKeys().size(), 25);
        QCOMPARE(stored.value(QStringLiteral("ids/analizator")).toInt(), 1);
        QCOMPARE(stored.value(QStringLiteral("resultdisplay/keepROIMeasurement")).toBool(), true);
        QVERIFY(stored.childGroups().contains(QStringLiteral("pdfreader")));
        QVERIFY(!stored.childGroups().contains(QStringLiteral("recentFiles")));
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
        QCOMPARE(ini().value(QStringLiteral("vindalo/") + key).toString(), rewritten);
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
            s.setValue(QStringLiteral("vindalo/ids/polarizator"), 12);
        }
        QCOMPARE(Settings().GetPolarizatorId(), '<');
    }

    void recentFilesKeepTheTenNewest()
    {
        Settings s;
        for (int i = 0; i < 10; ++i)
            s.AddRecentFile(QStringLiteral("f%1.kvx").arg(i));
        s.AddRecentFile(QStringLiteral("f3.kvx"));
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
