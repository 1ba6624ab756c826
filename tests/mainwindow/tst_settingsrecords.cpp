// The palette and input/output settings records against records laid out byte by byte.

#include "mainwindow/model/settingsrecords.h"
#include "tests/support/bigendian.h"

#include <QTest>

using fixtures::BigEndian;

Q_DECLARE_METATYPE(InitialPalettesRecord)
Q_DECLARE_METATYPE(InitialIORecord)

namespace
{

InitialPalettesRecord palettes(qint32 direction, qint32 magnitude, qint32 intensity, const QString &user)
{
    InitialPalettesRecord r;
    r.directionPalette = direction;
    r.magnitudePalette = magnitude;
    r.intensityPalette = intensity;
    r.userPalette = user;
    return r;
}

InitialIORecord io(qint32 keepROI, qint32 analizator, qint32 polarizator, const QString &pdf, const QString &log)
{
    InitialIORecord r;
    r.keepROI = keepROI;
    r.analizatorId = analizator;
    r.polarizatorId = polarizator;
    r.pdfReaderPath = pdf;
    r.logPath = log;
    return r;
}

} // namespace

class SettingsRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void palettesRecordIsTheLaidOutBytes_data()
    {
        QTest::addColumn<InitialPalettesRecord>("record");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("stored palettes") << palettes(5, 1, 3, "step4_7_10")
                                         << BigEndian().i32(5).i32(1).i32(3).str("step4_7_10").bytes;
        QTest::newRow("no user palette yet")
            << palettes(0, 0, 0, QString()) << BigEndian().i32(0).i32(0).i32(0).u32(0xFFFFFFFFu).bytes;
        QTest::newRow("empty name") << palettes(0, 0, 0, "") << BigEndian().i32(0).i32(0).i32(0).u32(0).bytes;
        QTest::newRow("negative positions and a non-Latin name")
            << palettes(-1, -2, 0x7FFFFFFF, QString::fromUtf8("d\u00e9f\u0151"))
            << BigEndian().i32(-1).i32(-2).i32(0x7FFFFFFF).str(QString::fromUtf8("d\u00e9f\u0151")).bytes;
    }
    void palettesRecordIsTheLaidOutBytes()
    {
        QFETCH(InitialPalettesRecord, record);
        QFETCH(QByteArray, bytes);
        QCOMPARE(record.ToByteArray(), bytes);
        InitialPalettesRecord read = palettes(9, 9, 9, "before");
        QVERIFY(InitialPalettesRecord::FromByteArray(bytes, &read));
        QCOMPARE(read.directionPalette, record.directionPalette);
        QCOMPARE(read.magnitudePalette, record.magnitudePalette);
        QCOMPARE(read.intensityPalette, record.intensityPalette);
        QCOMPARE(read.userPalette, record.userPalette);
        QCOMPARE(read.userPalette.isNull(), record.userPalette.isNull());
    }

    void ioRecordIsTheLaidOutBytes_data()
    {
        QTest::addColumn<InitialIORecord>("record");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("defaults of a fresh store")
            << io(0, '1', '0', "/Program Files/Adobe/Reader 8.0/Reader/AcroRd32.exe", "")
            << BigEndian()
                   .i32(0)
                   .i32(49)
                   .i32(48)
                   .str("/Program Files/Adobe/Reader 8.0/Reader/AcroRd32.exe")
                   .u32(0)
                   .bytes;
        QTest::newRow("keep the region, null paths")
            << io(1, '9', '3', QString(), QString())
            << BigEndian().i32(1).i32(57).i32(51).u32(0xFFFFFFFFu).u32(0xFFFFFFFFu).bytes;
        // A character code above 127 is sign-extended from 8 bits.
        QTest::newRow("sign-extended id")
            << io(2, -56, 0, "a", "logs/") << BigEndian().i32(2).i32(-56).i32(0).str("a").str("logs/").bytes;
    }
    void ioRecordIsTheLaidOutBytes()
    {
        QFETCH(InitialIORecord, record);
        QFETCH(QByteArray, bytes);
        QCOMPARE(record.ToByteArray(), bytes);
        InitialIORecord read = io(7, 7, 7, "before", "before");
        QVERIFY(InitialIORecord::FromByteArray(bytes, &read));
        QCOMPARE(read.keepROI, record.keepROI);
        QCOMPARE(read.analizatorId, record.analizatorId);
        QCOMPARE(read.polarizatorId, record.polarizatorId);
        QCOMPARE(read.pdfReaderPath, record.pdfReaderPath);
        QCOMPARE(read.pdfReaderPath.isNull(), record.pdfReaderPath.isNull());
        QCOMPARE(read.logPath, record.logPath);
        QCOMPARE(read.logPath.isNull(), record.logPath.isNull());
    }

    // A record cut anywhere, even inside its last string, is refused and leaves the caller's record as it was.
    void truncatedRecordsAreRefusedUnchanged()
    {
        const QByteArray palettesBytes = BigEndian().i32(5).i32(1).i32(3).str("black").bytes;
        for (int size = 0; size < palettesBytes.size(); ++size) {
            InitialPalettesRecord read = palettes(9, 9, 9, "kept");
            QVERIFY2(!InitialPalettesRecord::FromByteArray(palettesBytes.left(size), &read),
                     qPrintable(QString::number(size)));
            QCOMPARE(read.directionPalette, 9);
            QCOMPARE(read.userPalette, QStringLiteral("kept"));
        }
        const QByteArray ioBytes = BigEndian().i32(1).i32(49).i32(48).str("pdf").str("log").bytes;
        for (int size = 0; size < ioBytes.size(); ++size) {
            InitialIORecord read = io(7, 7, 7, "kept", "kept");
            QVERIFY2(!InitialIORecord::FromByteArray(ioBytes.left(size), &read), qPrintable(QString::number(size)));
            QCOMPARE(read.keepROI, 7);
            QCOMPARE(read.logPath, QStringLiteral("kept"));
        }
    }
};

QTEST_GUILESS_MAIN(SettingsRecordsTest)
#include "tst_settingsrecords.moc"
