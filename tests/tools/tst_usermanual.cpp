// The user manual as the build typesets it: a PDF whose first page a common PDF renderer (pdftoppm) turns into
// an A4 picture with text on it.

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class UserManualTest : public QObject
{
    Q_OBJECT

private slots:
    void firstPageRendersAsAnA4PageWithText()
    {
        const QString pdf = QStringLiteral(VINDALO_MANUAL_PDF);
        QVERIFY2(QFileInfo(pdf).isFile(), qPrintable(pdf));
        const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        QVERIFY2(!renderer.isEmpty(), "pdftoppm (poppler-utils) is not installed: run tools/setup.sh");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString prefix = dir.filePath(QStringLiteral("page"));
        QProcess render;
        render.start(renderer, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                QStringLiteral("-singlefile"), pdf, prefix});
        QVERIFY(render.waitForFinished(60000));
        QVERIFY2(render.exitStatus() == QProcess::NormalExit && render.exitCode() == 0,
                 render.readAllStandardError().constData());

        const QImage page(prefix + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // A4 is 210 x 297 mm: at 50 dots per inch about 413 x 585 pixels.
        QVERIFY2(qAbs(page.width() - 413) <= 2 && qAbs(page.height() - 585) <= 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));

        // Text is dark on white: a page of it has many dark pixels, and a white margin all round.
        const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
        qsizetype dark = 0;
        for (int y = 0; y < grey.height(); ++y) {
            const uchar *line = grey.constScanLine(y);
            for (int x = 0; x < grey.width(); ++x)
                dark += line[x] < 128 ? 1 : 0;
        }
        QVERIFY2(dark > grey.width() * grey.height() / 100, qPrintable(QString::number(dark)));
        QCOMPARE(qGray(grey.pixel(5, 5)), 255);
    }
};

QTEST_GUILESS_MAIN(UserManualTest)
#include "tst_usermanual.moc"
