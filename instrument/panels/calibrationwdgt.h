#pragma once

// The calibration panel of the Init page and the worker that runs the calibration sequence: a fast check of the
// filters' positions; when it asks for it, the analyser calibration, the polariser calibration and a second fast
// check; last the six base images, which go to the measurement engine through signalSetMeasurementBaseImages.
// Four rows of status pictures show the steps.
//
// The sequence runs on the calling (GUI) thread and reports through worker events posted to the panel itself;
// event() turns them into pictures, message boxes and signals while the sequence goes on. The steps are virtual so
// that the sequence can be driven by steps of a test's choosing; the arithmetic they decide by lives in
// instrument/calibrationsteps.h.

#include <QImage>
#include <QWidget>

#include <memory>

class Grabimage;
class Izator;
class QLabel;
class QPixmap;

class CalibrationWdgt : public QWidget
{
    Q_OBJECT

public:
    explicit CalibrationWdgt(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    ~CalibrationWdgt() override;

    // The next sequence begins with the fast check.
    void clearFastCheck();
    // Switches the light off and releases the devices. Called while a sequence runs (from an event handled inside
    // it), it stops the sequence and the devices go once the sequence has returned.
    void Finish();
    // Creates the analyser, the polariser and the camera and runs the sequence on the calling thread.
    void Initialization();
    // The sequence.
    void run();

    bool event(QEvent *e) override;
    // Puts the picture on the status row of a step letter ('5' to '8'); other letters change nothing.
    void SetFlag(char letter, const QPixmap &picture);
    // The box of a message type: 1 error, 2 warning, 10 and 12 information, 1000 the given text; others nothing.
    void Message(int type, const QString &text);

    // The steps, each returning a step result.
    // 10 passed, 11 calibration needed, 1 or 2.
    virtual int FastCheck();
    virtual int SetVerticalAnalizator();
    virtual int AnalizatorCalib();
    virtual int PolarizatorCalib();
    // One polariser scan from from to to in motor steps of stepp, the analyser turning in steps of stepa at each
    // position; leaves the polariser at the position of least spread.
    virtual int ToInitPosition(int from, int to, int stepp, int stepa);
    virtual int BaseImages();
    // Turns the polariser and the analyser by the angles and measures one frame's mean intensity; overexposed
    // tells whether a pixel was brighter than limit. The mean stays -1 when no frame was measured.
    virtual int GrabImageIntensity(double polDeg, double anaDeg, int limit, double *mean, bool *overexposed);
    // Turns the stage(s) the id selects through six positions 30 degrees apart and fits their phase (radians) and
    // normalised amplitude; the pre-scan first adapts the exposure over 200 degrees.
    virtual int FindPhase(char id, bool preScan, double *phase, double *amplitude);
    // A full turn of the selected stage(s) in steps of 10 degrees that stops at an overexposed frame.
    int SwapIntensities(char id);
    // Population standard deviation of values[0] to values[last].
    double Variance(const double *values, int last);
    // Index of the first smallest of values[0] to values[last].
    int WhereMinimum(const double *values, int last);

    int status() const { return m_status; }
    // The last sequence was stopped by Finish before its end: the filters stand wherever it left them.
    bool wasStopped() const { return m_stopped; }
    bool isRunning() const { return m_running; }
    bool fastCheckDone() const { return m_fastCheckDone; }

signals:
    void signalFinish();
    void signalImageReady(int screen, QImage image);
    void signalSetMeasurementBaseImages(QImage image, int anglenb);
    void signalSetBaseImage(int type, QImage image);
    void signalStatus(int status);

protected slots:
    virtual void languageChange();

protected:
    // The devices of a sequence, made in this order: analyser, polariser, camera.
    void CreateDevices();
    void SetRunning(bool running);
    // Set by every fast check at its end, whatever its outcome.
    void SetFastCheckDone(bool done);

private:
    void postAndProcess(QEvent *e);
    void post(QEvent *e);
    void postFlag(char letter, int flag);
    void ReleaseDevices();
    bool OpenCamera();
    void CloseCamera();

    bool m_fastCheckDone = false;
    bool m_running = true;
    int m_status = 0;
    // A sequence is under way; Finish then only stops it.
    bool m_inSequence = false;
    bool m_releaseAfterSequence = false;
    bool m_stopped = false;
    // Open succeeded and no Close followed: the camera is closed before it is released.
    bool m_cameraOpen = false;

    std::unique_ptr<Grabimage> m_camera;
    std::unique_ptr<Izator> m_polarizator;
    std::unique_ptr<Izator> m_analizator;

    QLabel *_fastcheck_status = nullptr;
    QLabel *_polarizatorcalib_status = nullptr;
    QLabel *_analizatorcalib_status = nullptr;
    QLabel *textLabel1_4 = nullptr;
    QLabel *_baseimages_status = nullptr;
    QLabel *textLabel1_3 = nullptr;
    QLabel *textLabel1 = nullptr;
    QLabel *textLabel1_2 = nullptr;
};
