// The live stress viewfinder of the measurement engine and its controls.

#include "instrument/viewfinder.h"

#include "app/trace.h"
#include "instrument/grabimage.h"
#include "instrument/izator.h"
#include "instrument/measurement.h"
#include "instrument/sleeper.h"
#include "instrument/workerevents.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

constexpr double pi = 3.14159265;
constexpr double degreesPerRadian = 57.29577957855229; // 180 / 3.14159265
// While live the analyser stands this far from its rest position, plus the stress direction.
constexpr double viewfinderAnalizatorAngle = 45.0;
constexpr int framePause = 250;
constexpr int brightestCount = 15;

} // namespace

StressLevels stressLevels(const QImage &frame, const PixelRange &range)
{
    StressLevels levels;
    const qint64 pixels = qint64(range.xe - range.xs) * (range.ye - range.ys);
    if (frame.isNull() || frame.depth() != 8 || pixels <= 0 || range.xs < 0 || range.ys < 0 ||
        range.xe > frame.width() || range.ye > frame.height())
        return levels;

    // A histogram of the region gives both the sum and the fifteen brightest pixels, counted down from 255;
    // when the region holds fewer than fifteen pixels the missing ones count as 0.
    std::array<qint64, 256> counts{};
    for (int y = range.ys; y < range.ye; ++y) {
        const uchar *line = frame.constScanLine(y);
        for (int x = range.xs; x < range.xe; ++x)
            ++counts[line[x]];
    }
    qint64 sum = 0;
    for (int v = 1; v < 256; ++v)
        sum += counts[v] * v;
    qint64 brightest = 0;
    qint64 taken = 0;
    for (int v = 255; v > 0 && taken < brightestCount; --v) {
        const qint64 n = std::min<qint64>(counts[v], brightestCount - taken);
        brightest += n * v;
        taken += n;
    }
    levels.mean = double(sum) / (double(pixels) * 2.55);
    levels.maximum = double(brightest) / brightestCount / 2.55;
    return levels;
}

StressLevels Measurement::StressViewfinder(const QImage &frame)
{
    TRACE_FUNC_LC("StressViewfinder");
    PixelRange range;
    {
        QMutexLocker lock(&m_mutex);
        range = mapRegion(m_x0, m_y0, m_x1, m_y1, frame.width(), frame.height(), viewfinderScale);
    }
    const StressLevels levels = stressLevels(frame, range);
    QCoreApplication::postEvent(this, new FlagEvent(CheckViewfinderMaximum, FlagNone, levels.maximum));
    QCoreApplication::postEvent(this, new FlagEvent(CheckViewfinderMean, FlagNone, levels.mean));
    return levels;
}

void Measurement::ViewfinderLoop()
{
    // The loop looks at no device result: a failed grab leaves the camera's current frame, possibly none,
    // and a frame without pixels shows 0 on both bars.
    {
        QMutexLocker devices(&m_deviceMutex);
        if (m_camera)
            m_camera->SetWidth(viewfinderWidth);
        if (m_analizator)
            m_analizator->RotateDeg(viewfinderAnalizatorAngle + m_offset);
        if (m_polarizator)
            m_polarizator->LaserOn();
    }
    while (m_live) {
        CameraGrab();
        // A picture for the measurement view: the GUI thread makes its pixmap.
        const QImage frame = CameraImage(viewfinderWidth);
        QCoreApplication::postEvent(this, new ImageEvent(ScreenMeasure, frame));
        StressViewfinder(frame);
        sleeper().Sleep(framePause);
    }
    {
        // The direction may have changed while live: turning back by the current one brings the analyser to
        // its rest position (modulo half a turn).
        QMutexLocker devices(&m_deviceMutex);
        if (m_polarizator)
            m_polarizator->LaserOff();
        if (m_analizator)
            m_analizator->RotateDeg(-viewfinderAnalizatorAngle - m_offset);
    }
}

double Measurement::ViewfinderOffset()
{
    QMutexLocker devices(&m_deviceMutex);
    return m_offset;
}

void Measurement::TurnViewfinderDirection(double offset)
{
    // Offset and analyser change together, so a viewfinder starting or ending at the same moment turns by the
    // direction the analyser really has.
    QMutexLocker devices(&m_deviceMutex);
    if (!m_analizator)
        return; // no analyser before the set-up, nor after Finish
    const double turn = offset - m_offset;
    m_offset = offset;
    m_analizator->RotateDeg(turn);
}

void Measurement::slotLine(QPoint a, QPoint b)
{
    // A line switched off arrives as (0, 0)-(0, 0) and turns the direction back to 0.
    double offset = 0.0;
    if (!a.isNull() || !b.isNull()) {
        // 0 for a line pointing up the screen, turning toward +x; a line and its reverse give one direction.
        double angle = std::atan2(double(b.x() - a.x()), double(a.y() - b.y()));
        if (angle < 0.0)
            angle += pi;
        offset = angle * degreesPerRadian;
    }
    TurnViewfinderDirection(offset);
}

void Measurement::ShiftDirection90()
{
    QMutexLocker devices(&m_deviceMutex);
    if (!m_analizator)
        return;
    m_offset -= 90.0;
    if (m_offset < 0.0)
        m_offset += 180.0;
    m_analizator->RotateDeg(-90.0);
}

void Measurement::slotResetViewFinder()
{
    QCoreApplication::postEvent(this, new FlagEvent(CheckViewfinderReset, FlagNone, 0.0));
    QCoreApplication::processEvents();
}

void Measurement::slotShutterUserChanged(int value)
{
    const int n = value > 0 ? value : 1;
    {
        // The camera takes the exposure as a factor: the previous control value over the new one.
        QMutexLocker devices(&m_deviceMutex);
        if (m_camera)
            m_camera->SetShutter(m_userShutter / n);
    }
    m_userShutter = n;
}
