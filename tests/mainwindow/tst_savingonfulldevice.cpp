// The program's writers on a really full or read-only medium: each reports the failure, and the operator's
// earlier file is still there byte for byte with no temporary file beside it.

#include "mainwindow/model/glasstypefile.h"
#include "mainwindow/model/measurementfile.h"
#include "results/graphdata.h"
#include "results/result.h"
#include "results/userpalettefile.h"
#include "tests/support/smalldevice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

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

} // namespace

class SavingOnFullDeviceTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{QDir::currentPath() + QStringLiteral("/device-XXXXXX")};

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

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
};

QTEST_GUILESS_MAIN(SavingOnFullDeviceTest)

#include "tst_savingonfulldevice.moc"
