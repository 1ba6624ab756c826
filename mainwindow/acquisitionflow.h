#pragma once

// The acquisition workflow of the Init and Measure pages: what follows the device check (calibration and the
// set-up of the measurement engine), recalibration, new base images, the live stress viewfinder with its measuring
// line, region and tensile/compressive choice, the start of a measurement at its width, and everything the
// workers send back while they work (camera and viewfinder pictures, progress flags, level bars, messages).
//
// The device check, the calibration, base-image recording and a measurement run on the GUI thread and process
// events while they work, so the workflow buttons are disabled for as long as each of them runs. Every run of
// the engine ends with its finish signal; the finish of a viewfinder loop stopped to make way for a measurement
// or a base-image recording arrives while that run is under way and is not taken for its end.

#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

class Measurement;
class VindaloDlgHoriz;

class AcquisitionFlow : public QObject
{
    Q_OBJECT

public:
    // The widgets are the form's; the engine belongs to the window. Both outlive the workflow.
    AcquisitionFlow(VindaloDlgHoriz &form, Measurement &engine, QObject *parent = nullptr);

    // The seven workflow buttons: recalibrate, test again, viewfinder, new base images and the three starts.
    void SetAllEnabled(bool on);
    void StopLiveImage();
    void InitMeasurement();
    // A measurement at the width of the camera images: 600 standard, 960 high quality, 288 fast.
    void StartMeasurement(int width);
    // A device check, calibration, base-image recording or measurement is under way on the GUI thread: it returns
    // into the window's widgets and the engine, which must outlive it. signalRunsEnded follows its end.
    bool RunUnderWay() const { return m_runsUnderWay > 0; }

public slots:
    // Viewfinder and measurement start.
    void slotLiveImage();
    void slotMeasurementReady();
    void slotMeasureLine(QPoint start, QPoint end);
    void slotMeasureRect(QRect rect);
    void slotMeasureLineChecked(bool on);
    void slotMeasureRectChecked(bool on);
    void PullingPressingSelect(int type);

    // Worker feedback.
    void slotImageReady(int screen, QImage image);
    void slotSetFlag(char devicecheck, QPixmap flagimage, double percent);
    void slotMessage(int messagetype, QString message);
    void slotSetMeasurementBaseImages(QImage image, int anglenb);
    void slotSetBaseImage(int type, QImage image);
    void slotStatus(int status);

    // Initialisation and calibration.
    void slotStart();
    void slotDevicesFinishedFastCheck();
    void slotDevicesFinished();
    void slotStartCalibration();
    void slotInitMeasurement();
    void slotNewBaseImages();

signals:
    // The end of a run brings the result views back to their whole picture at this display width.
    void signalFitResultViews(int displaywidth, double zoom, int x, int y);
    // A picture reached a view: the grid is to be given to every view again.
    void signalImageShown();
    // The last run under way on the GUI thread has returned.
    void signalRunsEnded();

private:
    // Counts a run on the GUI thread until the guard returned goes.
    auto runUnderWay();
    // The calibration sequence after a clean device check (with the fast check first) or on a recalibration.
    void calibrate(bool fastCheckFirst);
    void showViewfinderState(const QString &text, const char *colour);
    void setViewfinderControlsEnabled(bool on);
    // A modal box of the window: no parent, the window's palette and logo; "Ok" alone or with "Cancel". True for
    // "Ok".
    bool showBox(QMessageBox::Icon icon, const QString &caption, const QString &text, bool withCancel = false);

    VindaloDlgHoriz &m_form;
    Measurement &m_engine;
    // The viewfinder runs (as far as the operator's switch goes).
    bool m_live = false;
    int m_runsUnderWay = 0;
    // The last measuring line and rectangle drawn on the measurement view, in display coordinates.
    QPoint m_lineStart;
    QPoint m_lineEnd;
    QRect m_rect;
};
