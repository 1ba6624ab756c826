#include "app/savefile.h"
#include "tests/support/smalldevice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using fixtures::SmallDevice;

namespace
{

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

} // namespace

class SaveFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{QDir::currentPath() + QStringLiteral("/savefile-XXXXXX")};

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void savedFileReplacesTheEarlierOneWhole()
    {
        const QString path = m_dir.filePath(QStringLiteral("whole.dat"));
        QVERIFY(writeFile(path, QByteArray(100000, 'x')));
        const QByteArray content = pattern(40000);
        QString error = QStringLiteral("untouched");
        QVERIFY(savefile::write(path, content, &error));
        QCOMPARE(readFile(path), content);
        QCOMPARE(error, QStringLiteral("untouched"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("whole.dat")});
    }

    // A save that cannot be completed reports it with the system's reason, leaves the earlier file byte for byte
    // and leaves no temporary file. Small contents stay below the write buffer of a file device: that is where a
    // full medium used to go unnoticed and an empty file replaced the earlier one.
    void failedSaveKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QString>("medium");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("reason");
        const QString full = qt_error_string(ENOSPC);
        QTest::newRow("full, a few bytes") << QStringLiteral("full") << 300 << full;
        QTest::newRow("full, below the write buffer") << QStringLiteral("full") << 12000 << full;
        QTest::newRow("part of it fits") << QStringLiteral("nearly full") << 120000 << full;
        QTest::newRow("read-only") << QStringLiteral("read-only") << 300 << QStringLiteral("not writable");
        QTest::newRow("folder is a file") << QStringLiteral("under a file") << 300 << qt_error_string(ENOTDIR);
    }

    void failedSaveKeepsTheEarlierFile()
    {
        QFETCH(QString, medium);
        QFETCH(int, size);
        QFETCH(QString, reason);
        const QByteArray earlier = pattern(2000).toBase64();
        const QByteArray content = pattern(size);
        QString error;

        if (medium == QLatin1String("under a file")) {
            const QString file = m_dir.filePath(QStringLiteral("plain"));
            QVERIFY(writeFile(file, earlier));
            QVERIFY(!savefile::write(file + QStringLiteral("/x.dat"), content, &error));
            QVERIFY2(error.contains(reason), qPrintable(error));
            QCOMPARE(readFile(file), earlier);
            return;
        }

        SmallDevice device(m_dir.filePath(QStringLiteral("device")));
        if (!device.isMounted())
            QSKIP(qPrintable(device.reason()));
        const QString path = device.filePath(QStringLiteral("target.dat"));
        QVERIFY(writeFile(path, earlier));
        if (medium == QLatin1String("read-only"))
            QVERIFY(device.makeReadOnly());
        else
            QVERIFY(device.fill(medium == QLatin1String("full") ? 0 : 64 * 1024));
        const QStringList entries = device.entries();

        QVERIFY(!savefile::write(path, content, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(readFile(path), earlier);
        QCOMPARE(device.entries(), entries);
    }
};

QTEST_GUILESS_MAIN(SaveFileTest)

#include "tst_savefile.moc"
