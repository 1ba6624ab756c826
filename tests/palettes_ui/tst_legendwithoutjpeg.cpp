// A legend export where Qt's JPEG image plugin cannot be found: the export says why it failed and leaves no file.
// The program's plugin folders are hidden from this test before the application starts.

#include "results/paletteslegend.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

class TestLegendWithoutJpeg : public QObject
{
    Q_OBJECT

private slots:
    void exportSaysJpegIsMissing();
};

void TestLegendWithoutJpeg::exportSaysJpegIsMissing()
{
    QVERIFY(!QImageWriter::supportedImageFormats().contains("jpeg"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("legend.jpg"));
    QImage legend(240, 240, QImage::Format_RGB32);
    legend.fill(Qt::white);
    QString error;
    QVERIFY(!paletteslegend::writeJpeg(legend, path, &error));
    QVERIFY2(error.contains(QLatin1String("JPEG")), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

int main(int argc, char *argv[])
{
    QTemporaryDir noPlugins;
    QCoreApplication::setLibraryPaths({noPlugins.path()});
    QCoreApplication app(argc, argv);
    TestLegendWithoutJpeg test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_legendwithoutjpeg.moc"
