#pragma once

// The measurement engine. While initialised it owns the camera and the two rotators; it records base images,
// takes the six-image measurement and hands the images to the per-pixel computation, and runs the live
// stress viewfinder on its own thread.
//
// Progress flags, messages, previews and the end of every run travel as worker events posted to itself,
// which event() turns into signals on the GUI thread. Result images, the measurement time and the display
// request are emitted directly. Apart from the viewfinder loop everything runs on the calling (GUI) thread.

#include "instrument/birefringence.h"
#include "instrument/viewfinder.h"

#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QThread>

#include <array>
#include <atomic>
#include <memory>

class Grabimage;
class Izator;
class Sinusfit;

class Measurement : public QThread
{
    Q_OBJECT

public:
    Measurement();
    ~Measurement() override;

    // Creates the rotators and the camera and tests them; returns a step result. A running viewfinder is
    // stopped and devices held from an earlier call are released first.
    int Initialization();
    // Stops the viewfinder, switches the light off and releases the devices. Safe to call again. The engine is no
    // longer initialised: a measurement refuses until the next Initialization.
    void Finish();

    // Measures at the width: 600 standard, 960 high quality, 288 fast. Ends with signalFinish. Both runs wait up to
    // 3 s for a viewfinder still ending and fail, driving no device, if it has not ended by then.
    void StartMeasurement(int width);
    // Records new base images. Ends with signalFinish. True when a complete set replaced the base images; false
    // when the recording failed, or while the viewfinder runs, when nothing is recorded and no run ends.
    bool NewBaseImages();
    // Switches the live viewfinder on or off. Switching on waits up to 3 s for a viewfinder still ending; if it
    // has not ended by then the viewfinder stays off (IsLive is false).
    void LiveImage(bool on);

    // Keeps a deep copy as raw base image anglenb (0 to 5); the next measurement rescales the base images.
    void SetMeasurementBaseImage(const QImage &image, int anglenb);
    // Keeps a deep copy as base image of type 1, 2 or 3; other types are ignored.
    void SetBaseImage(int type, const QImage &image);
    // Turns the viewfinder direction by 90 degrees (tensile/compressive choice), and the analyser with it.
    void ShiftDirection90();

    bool IsInitialised() const { return m_initialised; }
    bool IsLive() const { return m_live.load(); }
    // The stress direction of the viewfinder in degrees, 0 to below 180.
    double ViewfinderOffset();
    // The shutter control's last value.
    double UserShutter() const { return m_userShutter; }

    // The steps of the runs, each returning a step result.
    int GetImages();
    int RecordBaseImages();
    int BaseIntensityImage();
    int CalculateBirefringence();
    int DisplayResults();
    void Measure();

    // Evaluates a viewfinder frame within the region of interest and posts both levels to the bars.
    StressLevels StressViewfinder(const QImage &frame);

    static QImage CopyImage(const QImage &image) { return image.copy(); }

    bool event(QEvent *e) override;

public slots:
    void slotLine(QPoint a, QPoint b);
    void slotRect(QRect rect);
    void slotResetViewFinder();
    void slotShutterUserChanged(int value);

signals:
    void signalImageReady(int screen, QImage image);
    void signalMessage(int messagetype, QString message);
    void signalSetFlag(char devicecheck, QPixmap flagimage, double percent);
    void signalSetResultImage(QImage image, int type);
    void signalDisplayResultImage(int type);
    // The end of the run started last; the end of an earlier one arriving later is not told.
    void signalFinish();
    void signalSetMeasureDateTime(QDateTime dt);

protected:
    void run() override;

private:
    void postFlag(char letter, int flagOrResult, bool isResult);
    void postAndProcess(QEvent *e);
    bool RescaleBaseImages(int width);
    void StoreWidth(int width);
    // Requires the device lock.
    void ReleaseDevices();
    // Ends a running viewfinder and waits for its thread, so that its devices may go.
    void StopViewfinder();
    PixelRange MeasurementRange(int w, int h);
    void ViewfinderLoop();
    // Sets the viewfinder direction and turns the analyser by the change; nothing while no analyser is held.
    void TurnViewfinderDirection(double offset);
    // Device calls that answer an error when the engine does not hold the device (before the set-up, after
    // Finish, or the camera that is not made when the analyser fails). Finish may run from an event handled
    // in the middle of a run, so a run never reaches a released device. Each takes the device lock.
    int CameraGrab();
    QImage CameraImage(int width = 0);
    int RotateAnalizator(double degrees);
    int RotatePolarizator(double degrees);
    int SwitchLight(bool on);
    // The six analyser steps of 30 degrees shared by measurement and base images: at each step two grabs (after
    // a failed grab no further grab is tried), the second frame kept, a preview on the measurement view and
    // the turn to the next step; then the analyser back to its start and the light off. Returns the camera
    // result.
    int TakeSixImages(SixImages &images, int camera, int &analyser, int &light, bool previewCameraFrame);

    std::unique_ptr<Sinusfit> m_fit;
    SixImages m_baseImages;
    SixImages m_rawBaseImages;
    SixImages m_measurementImages;
    BirefringenceImages m_results;
    QImage m_referenceIntensity;
    std::array<QImage, 3> m_baseImagesByType;

    bool m_initialised = false;
    std::atomic<bool> m_live{false};
    bool m_baseImagesRequested = false;
    bool m_baseImagesRecorded = false;
    // A run on the GUI thread goes on while set; Finish clears it. The viewfinder's thread goes on while live.
    std::atomic<bool> m_running{false};
    // The runs started so far, on the GUI thread: a run's end is told only while no later run has started.
    quint64 m_runs = 0;
    quint64 m_viewfinderRun = 0;
    bool m_baseImagesChanged = false;
    double m_userShutter = 50.0;

    // The state lock: the region of interest, read by the viewfinder's thread, and the measurement width, which
    // the GUI thread stores also while the viewfinder runs.
    QMutex m_mutex;
    int m_x0 = 0, m_y0 = 0, m_x1 = -1, m_y1 = -1;
    bool m_widthChanged = false;
    int m_width = 0;

    // The device lock: every device call of either thread goes through it, so the viewfinder's thread and the
    // GUI thread never drive a rotator or the camera at once. It also guards the devices held and the
    // viewfinder direction, which tells where the analyser stands. The devices are made and released only on
    // the GUI thread, after the viewfinder has stopped.
    QMutex m_deviceMutex;
    std::unique_ptr<Grabimage> m_camera;
    std::unique_ptr<Izator> m_analizator;
    std::unique_ptr<Izator> m_polarizator;
    double m_offset = 0.0;
};
