/*
 * Checks the worker events and the helpers that go with them, from the numeric event types to the
 * signals a Measurement emits. The first cases look at plain values: event types, the combining of
 * result codes, and the picture chosen for a code. The later ones hand events to an engine, first
 * by calling event() directly, then through Qt's event queue, and finally from a second thread.
 * The data-driven cases take their rows from the function of the same name ending in _data.
 */
#include "instrument/measurement.h"
#include "instrument/workerevents.h"
#include "tests/support/settingsfolder.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class WorkerEventsTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the folder the settings are redirected to exists
    // through every case and is removed afterwards.
    QTemporaryDir m_config;

private slots:
    void initTestCase() { fixtures::SettingsFolder::redirect(m_config.path()); }

    void eventTypesAreTheFirstUserTypes()
    {
        // 1000 is QEvent::User, the first number Qt leaves to applications. The types are pinned
        // as numbers, so reordering them fails here.
        QCOMPARE(int(FlagEvent('a', FlagIdle).type()), 1000);
        QCOMPARE(int(MessageEvent(0, QString()).type()), 1001);
        QCOMPARE(int(ImageEvent(1, QImage()).type()), 1002);
        QCOMPARE(int(StatusEvent(2).type()), 1003);
        QCOMPARE(int(FinishEvent().type()), 1004);
    }

    void combination_data()
    {
        QTest::addColumn<QList<int>>("parts");
        QTest::addColumn<int>("combined");
        QTest::newRow("ok and undefined") << QList<int>{0, 3} << 0;
        // Severity is not numeric order: error 1 outranks warning 2, so taking the maximum would
        // give the wrong answer.
        QTest::newRow("warning and error") << QList<int>{2, 1} << 1;
        QTest::newRow("warning beats fast-check codes") << QList<int>{2, 10, 11} << 2;
        QTest::newRow("fast-check codes count as ok") << QList<int>{10, 11, 3} << 0;
        QTest::newRow("nothing") << QList<int>{} << 0;
    }
    void combination()
    {
        QFETCH(QList<int>, parts);
        QFETCH(int, combined);
        int result = 0;
        // A braced list has its length fixed in the source, so each row size needs its own call. A
        // row of a new size needs a new case, or result stays 0 without combineResults being
        // called.
        switch (parts.size()) {
        case 0:
            result = combineResults({});
            break;
        case 2:
            result = combineResults({parts[0], parts[1]});
            break;
        case 3:
            result = combineResults({parts[0], parts[1], parts[2]});
            break;
        }
        QCOMPARE(result, combined);
    }

    void flagPictureForResult_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("flag");
        QTest::newRow("0") << 0 << int(FlagOk);
        QTest::newRow("10") << 10 << int(FlagOk);
        QTest::newRow("1") << 1 << int(FlagError);
        QTest::newRow("2") << 2 << int(FlagWarning);
        // Code 11 gets the warning picture, although combineResults counts it as ok.
        QTest::newRow("11") << 11 << int(FlagWarning);
        QTest::newRow("3") << 3 << int(FlagIdle);
        QTest::newRow("7") << 7 << int(FlagIdle);
        QTest::newRow("-1") << -1 << int(FlagIdle);
    }
    void flagPictureForResult()
    {
        QFETCH(int, result);
        QFETCH(int, flag);
        QCOMPARE(int(flagForResult(result)), flag);
    }

    void statusPicturesAreSixteenPixelsAndTheEngineWarnsWithItsOwn()
    {
        for (StatusFlag f : {FlagIdle, FlagBusy, FlagError, FlagWarning, FlagOk}) {
            const QPixmap p = statusPixmap(f, FlagStyle::Panel);
            QCOMPARE(p.size(), QSize(16, 16));
            QVERIFY(p.toImage().hasAlphaChannel());
        }
        // FlagNone has no picture; the level-bar event further down relies on this null pixmap.
        QVERIFY(statusPixmap(FlagNone, FlagStyle::Panel).isNull());
        const QImage panel = statusPixmap(FlagWarning, FlagStyle::Panel).toImage();
        const QImage engine = statusPixmap(FlagWarning, FlagStyle::Measurement).toImage();
        QVERIFY(panel != engine);
        QCOMPARE(statusPixmap(FlagOk, FlagStyle::Panel).toImage(),
                 statusPixmap(FlagOk, FlagStyle::Measurement).toImage());
    }

    void engineTurnsEventsIntoSignals()
    {
        Measurement engine;
        QSignalSpy flags(&engine, &Measurement::signalSetFlag);
        QSignalSpy messages(&engine, &Measurement::signalMessage);
        QSignalSpy images(&engine, &Measurement::signalImageReady);
        QSignalSpy finished(&engine, &Measurement::signalFinish);

        QImage picture(4, 3, QImage::Format_Indexed8);
        picture.fill(7);
        ImageEvent image(ScreenMeasure, picture);
        // Called directly, event() delivers at once and does not take ownership, so the events can
        // live on the stack and the spies can be read on the next line.
        QVERIFY(engine.event(&image));
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0][0].toInt(), 1);
        QCOMPARE(images[0][1].value<QImage>(), picture);

        MessageEvent message(MessageError, QStringLiteral("text"));
        QVERIFY(engine.event(&message));
        QCOMPARE(messages[0][0].toInt(), 1);
        QCOMPARE(messages[0][1].toString(), QStringLiteral("text"));

        FlagEvent flag(CheckCalculation, FlagOk);
        QVERIFY(engine.event(&flag));
        QCOMPARE(flags[0][0].value<char>(), 'b');
        QCOMPARE(flags[0][1].value<QPixmap>().size(), QSize(16, 16));
        QCOMPARE(flags[0][2].toDouble(), 0.0);

        // A level bar's reading: no picture, only a percentage. The spy keeps earlier emissions,
        // so this one is at index 1.
        FlagEvent bar(CheckViewfinderMean, FlagNone, 42.5);
        QVERIFY(engine.event(&bar));
        QCOMPARE(flags[1][0].value<char>(), char(1));
        QVERIFY(flags[1][1].value<QPixmap>().isNull());
        QCOMPARE(flags[1][2].toDouble(), 42.5);

        FinishEvent finish;
        QVERIFY(engine.event(&finish));
        QCOMPARE(finished.size(), 1);
    }

    void engineLeavesStatusEventsAlone()
    {
        Measurement engine;
        QSignalSpy flags(&engine, &Measurement::signalSetFlag);
        QSignalSpy finished(&engine, &Measurement::signalFinish);
        StatusEvent status(StatusInitialized);
        // False tells the caller that the engine did not recognise the event.
        QVERIFY(!engine.event(&status));
        QCOMPARE(flags.size() + finished.size(), 0);
    }

    void engineStillHandlesQtsOwnEvents()
    {
        // Queued calls and deferred deletion travel as Qt events of their own; the engine must pass them on.
        auto *engine = new Measurement;
        bool called = false;
        QMetaObject::invokeMethod(
            engine, [&] { called = true; }, Qt::QueuedConnection);
        // Becomes null once the engine is destroyed. The call was queued before the deletion, so
        // it is delivered first; an engine already gone would have dropped it.
        QPointer<Measurement> watch(engine);
        engine->deleteLater();
        QTRY_VERIFY(called);
        QTRY_VERIFY(watch.isNull());
    }

    void eventPostedFromAnotherThreadArrivesOnTheApplicationThread()
    {
        Measurement engine;
        QThread *seenOn = nullptr;
        // A direct connection runs the lambda on whichever thread emits, so seenOn records where
        // the event was handled. A queued one would run on the engine's thread regardless and
        // prove nothing.
        connect(
            &engine, &Measurement::signalFinish, &engine, [&] { seenOn = QThread::currentThread(); },
            Qt::DirectConnection);
        // A posted event must come from the heap, because the queue takes ownership and deletes it
        // after delivery.
        QThread *poster = QThread::create([&] { QCoreApplication::postEvent(&engine, new FinishEvent); });
        poster->start();
        // The poster has ended before the event loop turns again, so the event is still handled
        // after its thread is gone.
        poster->wait();
        delete poster;
        QTRY_VERIFY(seenOn != nullptr);
        QCOMPARE(seenOn, QCoreApplication::instance()->thread());
    }
};

// The engine's flag signal carries status pictures, and Qt makes pixmaps only under a QGuiApplication: this
// test links no QtWidgets, so QTEST_MAIN starts one (and no QApplication).
QTEST_MAIN(WorkerEventsTest)
#include "tst_workerevents.moc"
