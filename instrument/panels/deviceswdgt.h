#pragma once

// The device-check panel of the Init page: one status picture per device (polariser, analyser, light source,
// camera), and the worker that checks them one after the other. The check runs on the calling (GUI) thread and
// reports through worker events posted to the panel itself; event() turns them into pictures, message boxes and
// signals. The combined result of the last check stays in status() for the main window, and the check ends with
// signalFinish so that the main window can go on to the calibration.

#include <QImage>
#include <QList>
#include <QWidget>

class QLabel;
class QPixmap;

class DevicesWdgt : public QWidget
{
    Q_OBJECT

public:
    explicit DevicesWdgt(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    ~DevicesWdgt() override;

    // Runs the check on the calling thread and returns when it is over.
    void Initialization();
    // Nothing outlives a check: the devices are made and released by each check. Called during a check (the window
    // stopping its workers), it marks the check as stopped.
    void Finish();
    // The check: the four devices, their combined status, the error or warning box and the finish event.
    void run();

    bool event(QEvent *e) override;
    // Puts the picture on the status label of a device letter; unknown letters change nothing.
    void SetFlag(char letter, const QPixmap &picture);
    // The error box (type 1) or the warning box (type 2); other types show nothing.
    void Message(int type, const QString &text);

    // Each check returns a step result: 0, 1, 2, or 3 for an answer the check does not know.
    int CheckPolarizator();
    int CheckAnalizator();
    int CheckLaser();
    int CheckDetector();

    void setApp(int value);

    // Combined result of the last check: 0, 1 or 2.
    int status() const { return m_status; }
    // Finish was called while the last check ran: nothing is to follow it.
    bool wasStopped() const { return m_stopped; }

signals:
    void signalImageReady(int screen, QImage image);
    void signalFinish();
    void signalStatus(int status);

protected slots:
    virtual void languageChange();

private:
    void postAndProcess(QEvent *e);
    void postFlag(char letter, int flag);
    int CheckController(char id);
    int CheckLight(char id);

    int m_status = 0;
    bool m_running = false;
    bool m_stopped = false;
    QList<char> m_foundIds;
    int m_app = 0;

    QLabel *_polarizator_status = nullptr;
    QLabel *_analizator_status = nullptr;
    QLabel *_laser_status = nullptr;
    QLabel *_detector_status = nullptr;
    QLabel *textLabel1 = nullptr;
    QLabel *textLabel1_2 = nullptr;
    QLabel *textLabel1_3 = nullptr;
    QLabel *textLabel1_4 = nullptr;
};
