#pragma once

// The events the acquisition workers (device check, calibration, measurement engine) post to themselves, and
// the codes that travel in them and in every step result. The result model receives the same events, so the
// vocabulary lives here, below both; it needs no more than QtGui (the image event carries a QImage).
//
// Each worker posts its events with QCoreApplication::postEvent; the GUI thread delivers them to the worker's
// event(), which turns them into status pictures, message boxes or signals. A flag event carries the id of
// its status picture rather than the picture itself: the viewfinder posts from its own thread, and pixmaps
// may only be made on the GUI thread.

#include <QEvent>
#include <QImage>
#include <QString>

// Result of every device operation and every step.
enum StepResult {
    StepOk = 0,
    StepError = 1,
    StepWarning = 2,
    StepUndefined = 3,
    StepFastCheckPassed = 10, // calibration only: no calibration needed
    StepFastCheckFailed = 11  // calibration only: calibration needed
};

// The status pictures; FlagNone is the null picture of the viewfinder bar letters.
enum StatusFlag { FlagNone = -1, FlagIdle = 0, FlagBusy, FlagError, FlagWarning, FlagOk };

// Letters naming the status picture a flag event changes (the device ids '0' + n name the rotators).
enum DeviceCheck : char {
    CheckLaser = 'i',
    CheckDetector = 'j',
    CheckAnalizatorCalib = '5',
    CheckPolarizatorCalib = '6',
    CheckFastCheck = '7',
    CheckBaseImages = '8',
    CheckGettingImages = 'a',
    CheckCalculation = 'b',
    CheckDisplay = 'c',
    CheckNewBaseImages = 'd',
    CheckViewfinderMaximum = 0,
    CheckViewfinderMean = 1,
    CheckViewfinderReset = 3
};

enum MessageType {
    MessageInformation = 0,
    MessageError = 1,
    MessageWarning = 2,
    MessageCalibrationNotNeeded = 10,
    MessageCalibrated = 12,
    MessageOwnText = 1000
};

enum InitializationStatus {
    StatusUninitialized = 0,
    StatusInitializing = 1,
    StatusInitialized = 2,
    StatusInitializationError = 3,
    StatusInitializationWarning = 4
};

enum ImageScreen {
    ScreenLive = 0,
    ScreenMeasure = 1,
    ScreenMagnitude = 2,
    ScreenMagnitudeError = 3,
    ScreenDirection = 4,
    ScreenDirectionError = 5,
    ScreenIntensity = 6
};

enum WorkerEventType {
    FlagEventType = QEvent::User,        // 1000
    MessageEventType = QEvent::User + 1, // 1001
    ImageEventType = QEvent::User + 2,   // 1002
    StatusEventType = QEvent::User + 3,  // 1003
    FinishEventType = QEvent::User + 4   // 1004
};

// True for the five worker event types; a worker hands every other type to its base class.
inline bool isWorkerEvent(const QEvent *e)
{
    return e->type() >= QEvent::Type(FlagEventType) && e->type() <= QEvent::Type(FinishEventType);
}

class FlagEvent : public QEvent
{
public:
    FlagEvent(char devicecheck, StatusFlag flag, double percent = 0.0)
        : QEvent(QEvent::Type(FlagEventType)), devicecheck(devicecheck), flag(flag), percent(percent)
    {
    }
    char devicecheck;
    StatusFlag flag;
    double percent;
};

class MessageEvent : public QEvent
{
public:
    MessageEvent(int messagetype, const QString &message)
        : QEvent(QEvent::Type(MessageEventType)), messagetype(messagetype), message(message)
    {
    }
    int messagetype;
    QString message;
};

class ImageEvent : public QEvent
{
public:
    ImageEvent(int screen, const QImage &image) : QEvent(QEvent::Type(ImageEventType)), screen(screen), image(image) {}
    int screen;
    QImage image;
};

class StatusEvent : public QEvent
{
public:
    explicit StatusEvent(int status) : QEvent(QEvent::Type(StatusEventType)), status(status) {}
    int status;
};

// The end of a run; `run` tells which, for a worker that numbers its runs.
class FinishEvent : public QEvent
{
public:
    explicit FinishEvent(quint64 run = 0) : QEvent(QEvent::Type(FinishEventType)), run(run) {}
    quint64 run;
};
