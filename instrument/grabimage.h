#pragma once

// The camera. Frames are 8-bit indexed images whose pixel index is the intensity (0 to 255), delivered at the
// output width (960 after construction). Calls are serialised, so the GUI thread and the viewfinder thread
// may share one object.

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QObject>

#include <memory>

class CameraDriver;

// The width of a frame as the camera delivers it, before any scaling.
constexpr int fullFrameWidth = 960;

class Grabimage : public QObject
{
    Q_OBJECT

public:
    explicit Grabimage(QObject *receiver = nullptr, int value = 0);
    ~Grabimage() override;

    bool Open();
    int Init();
    // Captures one frame at the output width as the current frame.
    int Grab();
    QImage GetImage();
    // The current frame scaled to the width, aspect ratio kept.
    QImage GetImage(int width);
    // The current frame scaled to percent of its height, aspect ratio kept.
    QImage GetImageScaled(double percent);
    void SetWidth(int width);
    int Width();
    int SetShutter(double value);
    int AutoShutter();
    int Close();

    // Replaces isolated spikes (a pixel brighter or darker than both neighbours) by the mean of the two
    // neighbours, first against the rows above and below, then against the left and right columns. The
    // frame is width x height bytes, row by row.
    static QByteArray RemoveSpikes(const QByteArray &frame, int width, int height);

private:
    std::unique_ptr<CameraDriver> m_driver;
    QObject *m_receiver;
    int m_value;
    QMutex m_mutex;
    QImage m_frame;
    int m_width = fullFrameWidth;
};

// Scales an 8-bit indexed frame to a width, keeping it indexed with its pixel indexes and grey table.
QImage scaledFrameToWidth(const QImage &frame, int width);
