// The worker events a result model answers: messages and pictures become its signals, a flag is taken and
// dropped.

#include "results/result.h"
#include "tests/support/settingsfolder.h"

#include "app/workerevents.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class ResultEventsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_config;

private slots:
    void initTestCase() { fixtures::SettingsFolder::redirect(m_config.path()); }

    void workerEvents()
    {
        Result r;
        QSignalSpy messages(&r, &Result::signalMessage);
        QSignalSpy images(&r, &Result::signalImageReady);
        MessageEvent message(2, QStringLiteral("text"));
        QVERIFY(QCoreApplication::sendEvent(&r, &message));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toInt(), 2);
        QCOMPARE(messages.at(0).at(1).toString(), QStringLiteral("text"));
        QImage picture(5, 3, QImage::Format_Indexed8);
        picture.setColorCount(256);
        picture.fill(1u);
        ImageEvent image(4, picture);
        QVERIFY(QCoreApplication::sendEvent(&r, &image));
        QCOMPARE(images.count(), 1);
        QCOMPARE(images.at(0).at(0).toInt(), 4);
        QCOMPARE(images.at(0).at(1).value<QPixmap>().size(), QSize(5, 3));
        FlagEvent flag('a', FlagOk);
        QVERIFY(QCoreApplication::sendEvent(&r, &flag));
        QCOMPARE(messages.count() + images.count(), 2);
    }
};

// A picture reaches the window as a pixmap, and Qt makes pixmaps only under a QGuiApplication: this test links no
// QtWidgets, so QTEST_MAIN starts one (and no QApplication). The rest of the model is tested without either.
QTEST_MAIN(ResultEventsTest)
#include "tst_resultevents.moc"
