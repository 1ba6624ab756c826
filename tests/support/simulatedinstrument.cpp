/*
 * Simulates a polarimeter bench in memory: driver calls change shared state, and camera frames are
 * computed from that state with Stokes vectors. The driver objects hold only a reference to the
 * bench and forward to its Do methods, which ask Scripted for the result, change the state unless
 * that result is 1, and log the call through Record. One non-recursive mutex guards the state, so
 * methods with Locked in their name do not take it, and a Do method releases it before calling
 * Record. Rendering has two stages: a cached scene that depends on the polariser, and a cheap pass
 * per frame for analyser and exposure.
 */
#include "simulatedinstrument.h"

#include "app/settings.h"
#include "instrument/grabimage.h"
#include "tests/support/greyimage.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace
{

constexpr double degToRad = M_PI / 180.0;

// Keeps no position or light state of its own, so a second object for the same id continues where
// the first left off.
class SimulatedRotator : public RotatorDriver
{
public:
    SimulatedRotator(SimulatedInstrument &bench, char id) : m_bench(bench), m_id(id) {}
    bool Connected() const override { return m_bench.IdConnected(m_id); }
    QList<char> FoundIds() const override { return m_bench.foundIds; }
    bool IsOpen() override
    {
        // This query is logged but not passed through Scripted, so FailAt cannot change it. The
        // log shows 1 for open here, whereas a successful Open is logged as 0.
        const bool open = m_bench.IdOpen(m_id);
        m_bench.Record(m_id, QStringLiteral("IsOpen"), QString(), open ? 1 : 0);
        return open;
    }
    int Step(int steps) override { return m_bench.DoStep(m_id, steps); }
    int LaserOn() override { return m_bench.DoLight(m_id, true); }
    int LaserOff() override { return m_bench.DoLight(m_id, false); }

private:
    SimulatedInstrument &m_bench;
    char m_id;
};

class SimulatedCamera : public CameraDriver
{
public:
    explicit SimulatedCamera(SimulatedInstrument &bench) : m_bench(bench) {}
    bool Open() override { return m_bench.DoOpen(); }
    int Init() override { return m_bench.DoInit(); }
    int Grab(int width, QImage &frame) override { return m_bench.DoGrab(width, frame); }
    int SetShutter(double factor) override { return m_bench.DoSetShutter(factor); }
    int AutoShutter() override { return m_bench.DoAutoShutter(); }
    int Close() override { return m_bench.DoClose(); }

private:
    SimulatedInstrument &m_bench;
};

// Mueller matrix of a linear retarder applied to (s1, s2, s3).
void retard(double retardanceDeg, double axisDeg, double &s1, double &s2, double &s3)
{
    // Stokes space doubles angles, hence the factor 2 on the axis but not on the retardance. For
    // example, 90 degrees of retardance at axis 0 turns (0, 1, 0) into (0, 0, -1), linear light
    // into circular.
    const double c = std::cos(2.0 * axisDeg * degToRad), s = std::sin(2.0 * axisDeg * degToRad);
    const double cd = std::cos(retardanceDeg * degToRad), sd = std::sin(retardanceDeg * degToRad);
    const double n1 = (c * c + s * s * cd) * s1 + c * s * (1.0 - cd) * s2 - s * sd * s3;
    const double n2 = c * s * (1.0 - cd) * s1 + (s * s + c * c * cd) * s2 + c * sd * s3;
    const double n3 = s * sd * s1 - c * sd * s2 + cd * s3;
    // The inputs are references, so they are overwritten only after all three results have been
    // computed from the old values.
    s1 = n1;
    s2 = n2;
    s3 = n3;
}

QImage uniformFrame(int width, int height, int value)
{
    return fixtures::greyImage(width, height, std::clamp(value, 0, 255));
}

// A frame whose mean is the given value: uniform for a whole number, otherwise the columns on the right one grey
// level brighter, as many as the fraction asks for. The split keeps its share when the frame is scaled.
QImage meanFrame(int width, int height, double mean)
{
    // For a mean of 100.25 at width 960 the base is 100 and the 240 rightmost columns become 101.
    // A mean of 255 leaves no fraction, so base + 1 stays within a byte.
    const double clamped = std::clamp(mean, 0.0, 255.0);
    const int base = int(std::floor(clamped));
    QImage frame = uniformFrame(width, height, base);
    const int brighter = int(std::lround((clamped - base) * width));
    if (brighter > 0) {
        for (int y = 0; y < height; ++y)
            std::fill_n(frame.scanLine(y) + (width - brighter), brighter, uchar(base + 1));
    }
    return frame;
}

} // namespace

SimulatedInstrument::SimulatedInstrument()
{
    // Log times count from the construction of the bench; ClearLog does not restart them.
    m_clock.start();
}

SimulatedInstrument::~SimulatedInstrument()
{
    // Another bench may have been installed since, and its registration must survive the end of
    // this one.
    if (&deviceDriverFactory() == this)
        setDeviceDriverFactory(nullptr);
}

void SimulatedInstrument::Install()
{
    setDeviceDriverFactory(this);
}

// Setting the same operation and index again replaces the earlier result. A result of 1 suppresses
// the effect of the call; with any other value the state still changes.
void SimulatedInstrument::FailAt(const QString &operation, int callIndex, int result)
{
    QMutexLocker lock(&m_mutex);
    m_failures[operation][callIndex] = result;
}

void SimulatedInstrument::NullFrameAt(int grabIndex)
{
    QMutexLocker lock(&m_mutex);
    m_nullFrames.insert(grabIndex);
}

// Appends to means still waiting. A grab that answers 1 or delivers a null frame does not use one
// up, and scripted frames ignore light and exposure.
void SimulatedInstrument::ScriptMeans(const QList<double> &means)
{
    QMutexLocker lock(&m_mutex);
    m_scriptedMeans += means;
}

// Needed because the cache notices only a changed polariser step count. Analyser angle and
// exposure enter after the cache and need no call.
void SimulatedInstrument::SceneChanged()
{
    QMutexLocker lock(&m_mutex);
    m_sceneValid = false;
}

int SimulatedInstrument::Steps(char id) const
{
    QMutexLocker lock(&m_mutex);
    return m_steps.value(id);
}

// The angle is not wrapped: 250 steps with a zero of 45 give 135 degrees, and 1000 steps give 405.
double SimulatedInstrument::AngleDeg(char id, double zero) const
{
    return Steps(id) * degreesPerStep + zero;
}

bool SimulatedInstrument::LightOn() const
{
    QMutexLocker lock(&m_mutex);
    return m_light;
}

double SimulatedInstrument::Exposure() const
{
    QMutexLocker lock(&m_mutex);
    return m_exposure;
}

int SimulatedInstrument::OpenCameras() const
{
    QMutexLocker lock(&m_mutex);
    return m_openCameras;
}

QList<SimulatedCall> SimulatedInstrument::Calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

QStringList SimulatedInstrument::CallLines(const QString &operation) const
{
    QStringList lines;
    for (const SimulatedCall &c : Calls())
        if (operation.isEmpty() || c.operation == operation)
            lines << QStringLiteral("%1:%2(%3)=%4").arg(QChar(c.id), c.operation, c.arguments).arg(c.result);
    return lines;
}

int SimulatedInstrument::Count(const QString &operation) const
{
    return CallLines(operation).size();
}

// Only the log is emptied. The call counts behind FailAt and NullFrameAt run on, as do positions,
// light and exposure.
void SimulatedInstrument::ClearLog()
{
    QMutexLocker lock(&m_mutex);
    m_log.clear();
}

QString SimulatedInstrument::PortName(char id)
{
    return QStringLiteral("sim%1").arg(QChar(id));
}

// The driver refers to this bench, so the bench must outlive it.
std::unique_ptr<RotatorDriver> SimulatedInstrument::CreateRotator(char id)
{
    return std::make_unique<SimulatedRotator>(*this, id);
}

std::unique_ptr<CameraDriver> SimulatedInstrument::CreateCamera()
{
    return std::make_unique<SimulatedCamera>(*this);
}

// The time is read under the lock, so entries stand in time order. The result is handed back so
// that callers can log and return in one statement.
int SimulatedInstrument::Record(char id, const QString &operation, const QString &arguments, int result)
{
    QMutexLocker lock(&m_mutex);
    m_log.append({m_clock.elapsed(), id, operation, arguments, result});
    return result;
}

// The count advances on every call, whether or not a result was scripted for it, so indices refer
// to attempts and not to successes.
int SimulatedInstrument::Scripted(const QString &operation, int normalResult)
{
    QMutexLocker lock(&m_mutex);
    const int index = m_callCounts[operation]++;
    return m_failures.value(operation).value(index, normalResult);
}

bool SimulatedInstrument::IdConnected(char id) const
{
    QMutexLocker lock(&m_mutex);
    return !disconnectedIds.contains(id);
}

bool SimulatedInstrument::IdOpen(char id) const
{
    QMutexLocker lock(&m_mutex);
    return !disconnectedIds.contains(id) && !closedIds.contains(id);
}

// Read from the settings at each use, so a changed id moves the role to another rotator at once.
char SimulatedInstrument::PolarizatorIdLocked() const
{
    return settings().GetPolarizatorId();
}

char SimulatedInstrument::AnalizatorIdLocked() const
{
    return settings().GetAnalizatorId();
}

int SimulatedInstrument::DoStep(char id, int steps)
{
    // IdOpen takes the mutex itself and so must run before the lock below. A closed or
    // disconnected controller answers 1 and the rotator stays put, unless a scripted result
    // overrides that.
    const int result = Scripted(QStringLiteral("Step"), IdOpen(id) ? 0 : 1);
    if (result != 1) {
        QMutexLocker lock(&m_mutex);
        m_steps[id] += steps;
    }
    return Record(id, QStringLiteral("Step"), QString::number(steps), result);
}

int SimulatedInstrument::DoLight(char id, bool on)
{
    const QString operation = on ? QStringLiteral("LaserOn") : QStringLiteral("LaserOff");
    const int result = Scripted(operation, IdOpen(id) ? 0 : 1);
    if (result != 1) {
        QMutexLocker lock(&m_mutex);
        // The light hangs on the polariser's controller only.
        if (id == PolarizatorIdLocked())
            m_light = on;
    }
    return Record(id, operation, QString(), result);
}

bool SimulatedInstrument::DoOpen()
{
    const int result = Scripted(QStringLiteral("Open"), cameraOpens ? 0 : 1);
    if (result != 1) {
        QMutexLocker lock(&m_mutex);
        ++m_openCameras;
    }
    Record('C', QStringLiteral("Open"), QString(), result);
    return result != 1;
}

int SimulatedInstrument::DoInit()
{
    return Record('C', QStringLiteral("Init"), QString(), Scripted(QStringLiteral("Init"), 0));
}

int SimulatedInstrument::DoGrab(int width, QImage &frame)
{
    // The index has to be read before Scripted advances the count, so that it matches the
    // numbering of NullFrameAt. A grab answering 1 leaves the caller's frame untouched.
    const int index = [this] {
        QMutexLocker lock(&m_mutex);
        return m_callCounts.value(QStringLiteral("Grab"));
    }();
    const int result = Scripted(QStringLiteral("Grab"), 0);
    if (result != 1) {
        QMutexLocker lock(&m_mutex);
        if (m_nullFrames.contains(index)) {
            frame = QImage();
        } else {
            QImage full;
            if (!m_scriptedMeans.isEmpty())
                full = meanFrame(sensorWidth, sensorHeight, m_scriptedMeans.takeFirst());
            else
                full = RenderLocked();
            frame = width == sensorWidth ? full : scaledFrameToWidth(full, width);
        }
    }
    return Record('C', QStringLiteral("Grab"), QString::number(width), result);
}

int SimulatedInstrument::DoSetShutter(double factor)
{
    const int result = Scripted(QStringLiteral("SetShutter"), 0);
    // The factor is relative to the current exposure: 2 and then 0.5 lead back to the start. A
    // factor of zero or below changes nothing, yet the call is logged with its normal result.
    if (result != 1 && factor > 0.0) {
        QMutexLocker lock(&m_mutex);
        m_exposure *= factor;
    }
    return Record('C', QStringLiteral("SetShutter"), QString::number(factor), result);
}

int SimulatedInstrument::DoAutoShutter()
{
    const int result = Scripted(QStringLiteral("AutoShutter"), 0);
    if (result != 1 && autoShutterTarget > 0.0) {
        QMutexLocker lock(&m_mutex);
        // Measuring at exposure 1 makes the outcome independent of earlier shutter changes. With
        // the default optics at step 0 and a source of 200 the brightest pixel is 100, so a target
        // of 200 gives exposure 2.
        m_exposure = 1.0;
        const QImage frame = RenderLocked();
        int brightest = 0;
        for (int y = 0; y < frame.height(); ++y) {
            const uchar *line = frame.constScanLine(y);
            brightest = std::max(brightest, int(*std::max_element(line, line + frame.width())));
        }
        // A black frame, as with the light off, would divide by zero; the exposure then stays at
        // 1.
        if (brightest > 0)
            m_exposure = autoShutterTarget / brightest;
    }
    return Record('C', QStringLiteral("AutoShutter"), QString(), result);
}

int SimulatedInstrument::DoClose()
{
    {
        QMutexLocker lock(&m_mutex);
        // Only this call lowers the count, so a camera object destroyed without Close still shows
        // in OpenCameras. Extra closes stop at zero.
        m_openCameras = std::max(0, m_openCameras - 1);
    }
    return Record('C', QStringLiteral("Close"), QString(), 0);
}

// Leaves no trace in the log or the call counts and skips scripted means.
QImage SimulatedInstrument::RenderFrame()
{
    QMutexLocker lock(&m_mutex);
    return RenderLocked();
}

int SimulatedInstrument::Handedness()
{
    QMutexLocker lock(&m_mutex);
    const double p = m_steps.value(PolarizatorIdLocked()) * degreesPerStep + polarizatorZero;
    double s1 = std::cos(2.0 * p * degToRad), s2 = std::sin(2.0 * p * degToRad), s3 = 0.0;
    retard(90.0, quarterWave, s1, s2, s3);
    // With the default optics, step 0 gives -1 and step 250 gives +1. The threshold tolerates 3
    // steps either side of the exact angle, but not 4. The light switch plays no part.
    if (s3 > 0.999)
        return 1;
    if (s3 < -0.999)
        return -1;
    return 0;
}

void SimulatedInstrument::RenderSceneLocked()
{
    const int steps = m_steps.value(PolarizatorIdLocked());
    // Comparing steps is enough for a moving polariser, while changed optics, source or object
    // need SceneChanged. On a miss, source and object are called with the mutex held, so they must
    // not call bench methods that lock it.
    if (m_sceneValid && steps == m_sceneSteps)
        return;
    const double p = steps * degreesPerStep + polarizatorZero;
    // After the polariser and the quarter-wave element the light is the same at every pixel.
    double l1 = std::cos(2.0 * p * degToRad), l2 = std::sin(2.0 * p * degToRad), l3 = 0.0;
    retard(90.0, quarterWave, l1, l2, l3);
    const size_t n = size_t(sensorWidth) * sensorHeight;
    m_s0.assign(n, 0.0f);
    m_s1.assign(n, 0.0f);
    m_s2.assign(n, 0.0f);
    for (int y = 0; y < sensorHeight; ++y) {
        for (int x = 0; x < sensorWidth; ++x) {
            const double i0 = source ? source(x, y) : 200.0;
            double s1 = l1, s2 = l2, s3 = l3;
            if (object) {
                const Retarder r = object(x, y);
                retard(r.retardance, r.axis, s1, s2, s3);
            }
            const size_t k = size_t(y) * sensorWidth + x;
            // The factor one half is already folded in here. S3 is not stored because a linear
            // analyser does not respond to it.
            m_s0[k] = float(0.5 * i0);
            m_s1[k] = float(0.5 * i0 * s1);
            m_s2[k] = float(0.5 * i0 * s2);
        }
    }
    m_sceneSteps = steps;
    m_sceneValid = true;
}

QImage SimulatedInstrument::RenderLocked()
{
    if (!m_light)
        return uniformFrame(sensorWidth, sensorHeight, 0);
    RenderSceneLocked();
    const double a = m_steps.value(AnalizatorIdLocked()) * degreesPerStep + analizatorZero;
    // Exposure is multiplied into the three coefficients once, leaving three products per pixel.
    const float c = float(std::cos(2.0 * a * degToRad) * m_exposure);
    const float s = float(std::sin(2.0 * a * degToRad) * m_exposure);
    const float g = float(m_exposure);
    QImage frame = uniformFrame(sensorWidth, sensorHeight, 0);
    for (int y = 0; y < sensorHeight; ++y) {
        uchar *line = frame.scanLine(y);
        const size_t row = size_t(y) * sensorWidth;
        for (int x = 0; x < sensorWidth; ++x) {
            const float v = g * m_s0[row + x] + c * m_s1[row + x] + s * m_s2[row + x];
            // Rounded half away from zero and clipped, as lround and a clamp would, but without a library call
            // per pixel (the sum of a float and 0.5 is exact in double).
            const double r = double(v) + 0.5;
            // The negated comparison also sends negative values and NaN to 0. A value of 99.5
            // becomes 100, and 255.5 or more is clipped to 255.
            line[x] = uchar(!(r >= 1.0) ? 0 : r >= 256.0 ? 255 : int(r));
        }
    }
    return frame;
}
