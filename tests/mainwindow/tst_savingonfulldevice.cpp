// The program's writers on a really full or read-only medium: each reports the failure, and the operator's
// earlier file is still there byte for byte with no temporary file beside it.

#include "app/settings.h"
#include "mainwindow/model/glasstypefile.h"
#include "mainwindow/model/measurementfile.h"
#include "mainwindow/resultdisplaysettings.h"
#include "results/graphdata.h"
#include "results/result.h"
#include "results/userpalettefile.h"
#include "tests/support/modaldriver.h"
#include "tests/support/operate.h"
#include "tests/support/settingsfolder.h"
#include "tests/support/smalldevice.h"
#include "tests/support/windowworkspace.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <cerrno>

using fixtures::readFile;
using fixtures::SmallDevice;

namespace
{

enum Writer { RoiFile, PaletteFile, GlassTypeFile, LineScanExport };

// Saves through the writer; the writers that give a reason put it in *error.
bool save(Writer writer, const QString &path, QString *error)
{
    switch (writer) {
    case RoiFile: {
        MeasurementRecord record;
        record.region.userPalette = QStringLiteral("step4_7_10");
        return measurementfile::save(path, record, ResultFileRoi, error);
    }
    case PaletteFile:
        return UserPaletteFile::Write(path, UserPaletteFile::NewTable(), 2, error);
    case GlassTypeFile:
        return glasstypefile::write(path, {{QStringLiteral("Float glass"), 0.05, 2.8}});
    case LineScanExport: {
        Result result;
        return result.WriteExportFile(GraphLineScan, path);
    }
    }
    return false;
}

QAction *menuItem(QMenuBar *bar, const QString &text)
{
    for (QAction *menu : bar->actions()) {
        for (QAction *item : menu->menu() ? menu->menu()->actions() : QList<QAction *>()) {
            if (item->text() == text)
                return item;
        }
    }
    return nullptr;
}

// Opens Properties, lets `edit` change the dialog's fields, presses "Set" and answers what follows; returns what
// followed, or "not set" when the dialog did not come.
QStringList pressSet(vindalo *window, const std::function<void(QWidget *)> &edit = {})
{
    ModalDriver properties;
    bool set = false;
    properties
        .act([&set, &edit](QWidget *w) {
            auto *dialog = qobject_cast<ResultDisplaySettings *>(w);
            if (!dialog)
                return false;
            if (edit)
                edit(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("_set")), Qt::LeftButton);
            set = true;
            return true;
        })
        .answer(QStringLiteral("Ok"));
    QAction *item = menuItem(window->MainMenuBar(), QStringLiteral("&Properties"));
    if (item)
        item->trigger();
    return set ? properties.seen : QStringList{QStringLiteral("not set")};
}

// Points the settings at a folder on the device; gives the settings file's path there.
QString settingsOn(const SmallDevice &device)
{
    fixtures::SettingsFolder::redirect(device.filePath(QStringLiteral("config")));
    return device.filePath(QStringLiteral("config/Korvex/Vindalo.ini"));
}

// Whether a Set told once that the settings could not be saved, the medium being full.
bool toldFullMedium(const QStringList &told)
{
    return told.size() == 1 && told[0].section(QLatin1Char('|'), 0, 0) == QLatin1String("box:Saving Settings Failed") &&
           told[0].contains(qt_error_string(ENOSPC));
}

// Starts the window on the settings as the file holds them, nothing told.
std::unique_ptr<vindalo> startWindow()
{
    settings() = Settings();
    ModalDriver quiet;
    quiet.answer(QStringLiteral("Ok"));
    auto window = std::make_unique<vindalo>(nullptr, "Vindalo");
    window->show();
    return quiet.seen.isEmpty() ? std::move(window) : nullptr;
}

} // namespace

class SavingOnFullDeviceTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{QDir::currentPath() + QStringLiteral("/device-XXXXXX")};
    fixtures::WindowWorkspace work;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid() && work.isValid()); }

    void failedSaveIsReportedAndKeepsTheEarlierFile_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("givesReason");
        QTest::newRow("region file, full") << int(RoiFile) << QStringLiteral("a.roi") << false << true;
        QTest::newRow("region file, read-only") << int(RoiFile) << QStringLiteral("a.roi") << true << true;
        QTest::newRow("palette, full") << int(PaletteFile) << QStringLiteral("a.pal") << false << true;
        QTest::newRow("glass types, full") << int(GlassTypeFile) << QStringLiteral("glasstypes.dat") << false << false;
        QTest::newRow("line scan, full") << int(LineScanExport) << QStringLiteral("a.ldt") << false << false;
    }

    void failedSaveIsReportedAndKeepsTheEarlierFile()
    {
        QFETCH(int, writer);
        QFETCH(QString, name);
        QFETCH(bool, readOnly);
        QFETCH(bool, givesReason);
        SmallDevice device(m_dir.filePath(QStringLiteral("device")));
        if (!device.isMounted())
            QSKIP(qPrintable(device.reason()));
        const QString path = device.filePath(name);
        const QByteArray earlier = "the operator's earlier file\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(earlier), earlier.size());
        }
        // The same save succeeds beside it while there is room: the failure below is the medium's.
        QVERIFY(save(Writer(writer), device.filePath(QStringLiteral("room.") + name), nullptr));
        QVERIFY(readOnly ? device.makeReadOnly() : device.fill());
        const QStringList entries = device.entries();

        QString error;
        QVERIFY(!save(Writer(writer), path, &error));
        if (givesReason)
            QVERIFY2(error.contains(readOnly ? QStringLiteral("not writable") : qt_error_string(ENOSPC)),
                     qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
        QCOMPARE(device.entries(), entries);
    }

    // The settings file on a medium with a page free beside the one its lock file takes, as the operator's older
    // program left it (some keys only): the window's start completes it and a "Set" in Properties keeps the
    // operator's values. On the medium full to the last page, a "Set" that changed a field tells, with the system's
    // reason, that the file could not be written, and the file stays as it was.
    void settingsFileOnANearlyFullMediumKeepsTheOperatorsValues()
    {
        work.reset();
        SmallDevice device(m_dir.filePath(QStringLiteral("settings")));
        if (!device.isMounted())
            QSKIP(qPrintable(device.reason()));
        const QString file = settingsOn(device);
        QVERIFY(QDir().mkpath(device.filePath(QStringLiteral("config/Korvex"))));
        {
            QFile settingsFile(file);
            QVERIFY(settingsFile.open(QIODevice::WriteOnly));
            QVERIFY(settingsFile.write("[vindalo]\ncalibration\\cal1=2.5\nlightsource\\lambda=546.1\n") > 0);
        }
        QVERIFY(device.fill(8192));

        // The program starts.
        std::unique_ptr<vindalo> window = startWindow();
        QVERIFY(window);
        QCOMPARE(Settings().GetCal1(), 2.5);
        QCOMPARE(Settings().GetLambda(), 546.1);

        QCOMPARE(pressSet(window.get()), QStringList());
        QCOMPARE(Settings().GetCal1(), 2.5);
        QCOMPARE(Settings().GetLambda(), 546.1);

        QVERIFY(device.fill());
        const QByteArray earlier = readFile(file);
        // A "Set" that changes nothing writes nothing: the changed cutoff is what meets the full medium.
        const QStringList told = pressSet(window.get(), [](QWidget *dialog) {
            fixtures::operate(dialog->findChild<QSpinBox *>(QStringLiteral("_intensity_cutoff_init")), "25");
        });
        QVERIFY2(toldFullMedium(told), qPrintable(told.join(QLatin1Char('\n'))));
        QVERIFY2(told.value(0).contains(QDir::toNativeSeparators(file)), qPrintable(told.value(0)));
        QCOMPARE(readFile(file), earlier);
        QCOMPARE(Settings().GetCal1(), 2.5);
        window.reset();
    }

    // One "Set" is one write of the settings file. Here the file fills a page to the last byte and the medium has
    // one page free beside the one the lock file takes: the new intensity cutoff alone would still fit, with the
    // longer magnitude cutoff the file needs a second page. The Set is told once, with the system's reason, and the
    // file holds the earlier values of both; once there is room, a Set stores both.
    void setReachesTheFileWholeOrNotAtAll()
    {
        work.reset();
        SmallDevice device(m_dir.filePath(QStringLiteral("settings")));
        if (!device.isMounted())
            QSKIP(qPrintable(device.reason()));
        const QString file = settingsOn(device);
        {
            Settings first;
            const QByteArray line = "recentFiles\\path0=/data/\n";
            first.AddRecentFile(QStringLiteral("/data/") + QString(4096 - readFile(file).size() - line.size(), 'x'));
        }
        const QByteArray earlier = readFile(file);
        QCOMPARE(earlier.size(), 4096);
        std::unique_ptr<vindalo> window = startWindow();
        QVERIFY(window);
        QVERIFY(device.fill(8192));

        const auto newCutoffs = [](QWidget *dialog) {
            fixtures::operate(dialog->findChild<QSpinBox *>(QStringLiteral("_intensity_cutoff_init")), "20");
            fixtures::operate(dialog->findChild<QSpinBox *>(QStringLiteral("_magnitude_cutoff_init")), "100");
        };
        const QStringList told = pressSet(window.get(), newCutoffs);
        QVERIFY2(toldFullMedium(told), qPrintable(told.join(QLatin1Char('\n'))));
        QCOMPARE(readFile(file), earlier);

        QVERIFY(QFile::remove(device.filePath(QStringLiteral("filler"))));
        QCOMPARE(pressSet(window.get(), newCutoffs), QStringList());
        const Settings stored;
        QCOMPARE(stored.GetIntensityCutoff(), 20);
        QCOMPARE(stored.GetMagnitudeCutoff(), 100);
        window.reset();
    }
};

QTEST_MAIN(SavingOnFullDeviceTest)

#include "tst_savingonfulldevice.moc"
