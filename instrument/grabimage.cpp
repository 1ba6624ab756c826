/*
 * Passes camera calls on to one driver and keeps the last good frame. One mutex guards the driver,
 * the frame and the width, so a call made during a capture waits until it ends. Grab stores the
 * frame, GetImage returns it, and scaling runs on that returned image after the lock is released.
 */
#include "instrument/grabimage.h"

#include "instrument/devicedriver.h"

#include <QMutexLocker>

#include <limits>

// The driver comes from the factory in force at this moment; installing another one later does not
// change this object.
Grabimage::Grabimage(QObject *receiver, int value)
    : m_driver(deviceDriverFactory().CreateCamera()), m_receiver(receiver), m_value(value)
{
}

Grabimage::~Grabimage() = default;

bool Grabimage::Open()
{
    QMutexLocker lock(&m_mutex);
    return m_driver->Open();
}

int Grabimage::Init()
{
    QMutexLocker lock(&m_mutex);
    return m_driver->Init();
}

int Grabimage::Grab()
{
    QMutexLocker lock(&m_mutex);
    QImage frame;
    const int result = m_driver->Grab(m_width, frame);
    // A failed capture leaves the previous frame in place.
    if (result != 1)
        m_frame = frame;
    return result;
}

QImage Grabimage::GetImage()
{
    QMutexLocker lock(&m_mutex);
    return m_frame;
}

QImage Grabimage::GetImage(int width)
{
    return scaledFrameToWidth(GetImage(), width);
}

QImage Grabimage::GetImageScaled(double percent)
{
    const QImage frame = GetImage();
    // 480 rows at 50 percent give 240; a NaN percentage fails both comparisons below.
    const double height = frame.height() * percent / 100.0;
    // A percentage that leaves no whole row, or no number at all, gives no image.
    if (frame.isNull() || !(height >= 1.0 && height <= std::numeric_limits<int>::max()))
        return QImage();
    return frame.scaledToHeight(int(height), Qt::FastTransformation);
}

void Grabimage::SetWidth(int width)
{
    QMutexLocker lock(&m_mutex);
    m_width = width;
}

int Grabimage::Width()
{
    QMutexLocker lock(&m_mutex);
    return m_width;
}

int Grabimage::SetShutter(double value)
{
    QMutexLocker lock(&m_mutex);
    return m_driver->SetShutter(value);
}

int Grabimage::AutoShutter()
{
    QMutexLocker lock(&m_mutex);
    return m_driver->AutoShutter();
}

int Grabimage::Close()
{
    QMutexLocker lock(&m_mutex);
    return m_driver->Close();
}

QByteArray Grabimage::RemoveSpikes(const QByteArray &frame, int width, int height)
{
    QByteArray result = frame;
    if (width <= 0 || height <= 0 || frame.size() < qsizetype(width) * height)
        return result;
    const auto *in = reinterpret_cast<const unsigned char *>(frame.constData());
    // data() detaches result from the bytes it shares with frame, so in keeps showing the
    // unfiltered pixels while out is written.
    auto *out = reinterpret_cast<unsigned char *>(result.data());
    // Replaces a pixel that lies outside its two neighbours by their mean: 200 between 10 and 20
    // becomes 15, while 12 stays. A pixel equal to the larger neighbour is replaced too, one equal
    // to just the smaller is not.
    auto replace = [&](int index, int e, int f) {
        const int d = in[index];
        if ((d < e && d < f) || (d >= e && d >= f))
            out[index] = static_cast<unsigned char>((e + f) / 2);
    };
    // Odd rows are compared with the rows above and below; the first and last row have no such
    // pair and are skipped.
    for (int y = 1; y < height - 1; y += 2)
        for (int x = 0; x < width; ++x)
            replace(y * width + x, in[(y - 1) * width + x], in[(y + 1) * width + x]);
    // Odd columns are compared with their left and right neighbours, again from the unfiltered
    // input, so where both passes replace a pixel this one wins.
    for (int y = 0; y < height; ++y)
        for (int x = 1; x < width - 1; x += 2)
            replace(y * width + x, in[y * width + x - 1], in[y * width + x + 1]);
    return result;
}

QImage scaledFrameToWidth(const QImage &frame, int width)
{
    if (frame.isNull() || width <= 0)
        return QImage();
    QImage scaled = frame.scaledToWidth(width, Qt::FastTransformation);
    // Scaling may change the format; converting back with the frame's own colour table keeps the
    // result indexed like its source.
    if (scaled.format() != QImage::Format_Indexed8 && frame.format() == QImage::Format_Indexed8)
        scaled = scaled.convertToFormat(QImage::Format_Indexed8, frame.colorTable());
    return scaled;
}
