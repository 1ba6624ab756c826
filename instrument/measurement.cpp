#include "instrument/measurement.h"

#include "app/settings.h"
#include "app/trace.h"
#include "instrument/grabimage.h"
#include "instrument/izator.h"
#include "instrument/sinusfit.h"
#include "instrument/sleeper.h"
#include "instrument/workerevents.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>

namespace
{

constexpr int previewWidth = 280;
constexpr double displayWidth = 960.0;
const double analyserAngles[6] = {0.0, 30.0, 60.0, 90.0, 120.0, 150.0};

bool onApplicationThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

Measurement::Measurement()
{
    trace::plain(QStringLiteral("CONSTRUCTOR Measurement"));
    m_fit = std::make_unique<Sinusfit>(analyserAngles, 6);
    trace::plain(QStringLiteral("CONSTRUCTOR Measurement end"));
}

Measurement::~Measurement()
{
    trace::plain(QStringLiteral("DESTRUCTOR Measurement"));
    Finish();
    m_fit.reset();
    trace::plain(QStringLiteral("DESTRUCTOR Measurement end"));
}

void Measurement::postAndProcess(QEvent *e)
{
    QCoreApplication::postEvent(this, e);
    if (onApplicationThread())
        QCoreApplication::processEvents();
}

void Measurement::postFlag(char letter, int flagOrResult, bool isResult)
{
    const StatusFlag flag = isResult ? flagForResult(flagOrResult) : StatusFlag(flagOrResult);
    postAndProcess(new FlagEvent(letter, flag));
}

bool Measurement::event(QEvent *e)
{
    if (!isWorkerEvent(e))
        return QThread::event(e);
    TRACE_FUNC_LC("event");
    switch (int(e->type())) {
    case FlagEventType: {
        const auto *f = static_cast<FlagEvent *>(e);
        trace::plain(QStringLiteral("setflagevent1"));
        emit signalSetFlag(f->devicecheck, statusPixmap(f->flag, FlagStyle::Measurement), f->percent);
        return true;
    }
    case MessageEventType: {
        const auto *m = static_cast<MessageEvent *>(e);
        emit signalMessage(m->messagetype, m->message);
        return true;
    }
    case ImageEventType: {
        const auto *i = static_cast<ImageEvent *>(e);
        emit signalImageReady(i->screen, i->image);
        return true;
    }
    case FinishEventType:
        // The end of a run that a newer one has followed (a viewfinder's last pass ending after the next run has
        // begun) says nothing about the run under way.
        if (static_cast<FinishEvent *>(e)->run == m_runs)
            emit signalFinish();
        else
            trace::plain(QStringLiteral("Measurement: end of an earlier run ignored"));
        return true;
    default:
        return false; // status events belong to the panels
    }
}

void Measurement::ReleaseDevices()
{
    if (m_polarizator)
        m_polarizator->LaserOff();
    m_polarizator.reset();
    m_analizator.reset();
    m_camera.reset();
}

int Measurement::Initialization()
{
    // A recalibration ends here again: a running viewfinder stops, and the devices of the previous set-up give
    // up their ports first.
    StopViewfinder();
    QMutexLocker devices(&m_deviceMutex);
    ReleaseDevices();
    m_analizator = std::make_unique<Izator>(settings().GetAnalizatorId());
    m_polarizator = std::make_unique<Izator>(settings().GetPolarizatorId());

    const int analyser = (m_analizator->connected && m_analizator->IsOpen()) ? StepOk : StepError;

    int light = StepError;
    bool lightOffPending = false;
    if (m_polarizator->connected && m_polarizator->IsOpen()) {
        if (m_polarizator->LaserOn() == StepError)
            m_polarizator->LaserOff();
        else
            lightOffPending = true;
    } else {
        m_polarizator->LaserOff();
    }

    int camera = StepOk;
    if (analyser != StepError) {
        m_camera = std::make_unique<Grabimage>(nullptr, 0);
        camera = StepError;
        if (m_camera->Open())
            camera = m_camera->Init();
    }
    if (lightOffPending)
        light = m_polarizator->LaserOff();

    m_initialised = true;
    return combineResults({camera, analyser, light});
}

void Measurement::Finish()
{
    StopViewfinder();
    QMutexLocker devices(&m_deviceMutex);
    ReleaseDevices();
    // Without its devices the engine cannot measure: a later start says so instead of running on nothing.
    m_initialised = false;
}

void Measurement::StopViewfinder()
{
    m_live = false;
    m_running = false;
    // The viewfinder ends after its current pass. Its devices may only go once it has: should a grab hang
    // beyond the usual wait, keep waiting rather than pull the camera from under it.
    if (!wait(QDeadlineTimer(3000)))
        wait();
}

int Measurement::CameraGrab()
{
    QMutexLocker devices(&m_deviceMutex);
    return m_camera ? m_camera->Grab() : StepError;
}

QImage Measurement::CameraImage(int width)
{
    QMutexLocker devices(&m_deviceMutex);
    if (!m_camera)
        return QImage();
    return width > 0 ? m_camera->GetImage(width) : m_camera->GetImage();
}

int Measurement::RotateAnalizator(double degrees)
{
    QMutexLocker devices(&m_deviceMutex);
    return m_analizator ? m_analizator->RotateDeg(degrees) : StepError;
}

int Measurement::RotatePolarizator(double degrees)
{
    QMutexLocker devices(&m_deviceMutex);
    return m_polarizator ? m_polarizator->RotateDeg(degrees) : StepError;
}

int Measurement::SwitchLight(bool on)
{
    QMutexLocker devices(&m_deviceMutex);
    if (!m_polarizator)
        return StepError;
    return on ? m_polarizator->LaserOn() : m_polarizator->LaserOff();
}

void Measurement::SetMeasurementBaseImage(const QImage &image, int anglenb)
{
    if (anglenb < 0 || anglenb > 5)
        return;
    m_rawBaseImages[anglenb] = CopyImage(image);
    // A recalibration at the same measurement width must not leave the previous base images in use.
    m_baseImagesChanged = true;
}

void Measurement::SetBaseImage(int type, const QImage &image)
{
    if (type >= 1 && type <= 3)
        m_baseImagesByType[type - 1] = CopyImage(image);
}

int Measurement::GetImages()
{
    TRACE(QStringLiteral("Measurement: Getting images for measurements."));
    postFlag(CheckGettingImages, FlagBusy, false);

    // A device the engine does not hold counts as one that failed.
    int light = SwitchLight(true);
    int analyser = m_analizator ? StepOk : StepError;
    int camera = m_camera ? StepOk : StepError;
    // The preview shows the image kept for the step, the previous one when nothing new was grabbed.
    camera = TakeSixImages(m_measurementImages, camera, analyser, light, false);

    const int result = combineResults({analyser, light, camera});
    postFlag(CheckGettingImages, result, true);
    return result;
}

int Measurement::TakeSixImages(SixImages &images, int camera, int &analyser, int &light, bool previewCameraFrame)
{
    for (int i = 0; i < 6; ++i) {
        if (camera != StepError)
            camera = CameraGrab();
        if (camera != StepError)
            camera = CameraGrab(); // the first frame after a move is thrown away
        if (camera != StepError)
            images[i] = CopyImage(CameraImage());
        const QImage preview =
            previewCameraFrame ? CameraImage(previewWidth) : scaledFrameToWidth(images[i], previewWidth);
        postAndProcess(new ImageEvent(ScreenMeasure, preview));
        if (analyser != StepError)
            analyser = RotateAnalizator(30.0);
    }
    if (analyser != StepError)
        analyser = RotateAnalizator(-180.0); // back to where the steps started
    if (light != StepError)
        light = SwitchLight(false);
    return camera;
}

int Measurement::RecordBaseImages()
{
    TRACE(QStringLiteral("Calibration: Baseimages started."));
    postFlag(CheckNewBaseImages, FlagBusy, false);

    int result = StepError;
    SixImages recorded;
    // While a viewfinder's last pass still drives the devices nothing is recorded.
    if (!isRunning()) {
        int light = SwitchLight(true);
        if (light != StepError)
            light = RotatePolarizator(-45.0);
        int camera = StepOk;
        {
            QMutexLocker devices(&m_deviceMutex);
            // Whole frames, as the calibration records them: a measurement or the viewfinder may have left the
            // camera at a smaller width, and base images scaled up from a fast measurement's frames match no
            // frame of a larger width.
            if (m_camera)
                m_camera->SetWidth(fullFrameWidth);
            camera = m_camera ? m_camera->AutoShutter() : StepError; // exposure set with the polariser at -45 degrees
        }
        // A polariser that did not turn back would give base images, and every measurement after them, in linear
        // light: such a set is not taken.
        int polariser = StepOk;
        if (light != StepError)
            polariser = RotatePolarizator(45.0);

        int analyser = m_analizator ? StepOk : StepError;
        camera = TakeSixImages(recorded, camera, analyser, light, true);
        result = combineResults({analyser, camera, light, polariser});
    }
    // Only a complete set replaces the base images in use; a failed recording keeps the previous set.
    if (result != StepError && !sameSizeIndexed(recorded))
        result = StepError;
    postFlag(CheckNewBaseImages, result, true);
    m_baseImagesRequested = false;
    if (result != StepError) {
        m_rawBaseImages = recorded;
        m_baseImagesChanged = true;
    }
    m_baseImagesRecorded = result != StepError;
    return result;
}

bool Measurement::RescaleBaseImages(int width)
{
    if (!sameSizeIndexed(m_rawBaseImages) || width <= 0)
        return false;
    for (int i = 0; i < 6; ++i)
        m_baseImages[i] = CopyImage(scaledFrameToWidth(m_rawBaseImages[i], width));
    BaseIntensityImage();
    m_baseImagesChanged = false;
    return true;
}

PixelRange Measurement::MeasurementRange(int w, int h)
{
    QMutexLocker lock(&m_mutex);
    return mapRegion(m_x0, m_y0, m_x1, m_y1, w, h, w / displayWidth);
}

int Measurement::BaseIntensityImage()
{
    const int w = m_baseImages[0].width();
    const int h = m_baseImages[0].height();
    trace::plain(QStringLiteral("w %1, h %2").arg(w).arg(h));
    // Sent with the results it belongs to: a measurement that fails after the rescaling leaves the window the
    // reference of the results it shows.
    m_referenceIntensity = referenceIntensity(m_baseImages);
    if (m_referenceIntensity.isNull())
        return StepError;
    TRACE(QStringLiteral("Measurement: Intensity base image average ready"));
    return StepOk;
}

int Measurement::CalculateBirefringence()
{
    TRACE(QStringLiteral("Measurement: Calculating Birefringence parameters."));
    postFlag(CheckCalculation, FlagBusy, false);
    int result = StepOk;
    // Measurement images, base images and reference intensity must agree in size; anything else cannot be
    // fitted pixel by pixel.
    if (!sameSizeIndexed(m_measurementImages, &m_referenceIntensity)) {
        TRACE(QStringLiteral("Measurement: cannot fit cosine"));
        result = StepError;
    } else {
        const int w = m_measurementImages[0].width();
        const int h = m_measurementImages[0].height();
        m_results = computeBirefringence(m_measurementImages, m_referenceIntensity, MeasurementRange(w, h),
                                         settings().GetCal1(), *m_fit);
    }
    postFlag(CheckCalculation, result, true);
    return result;
}

int Measurement::DisplayResults()
{
    TRACE(QStringLiteral("Measurement: Displaying Birefringence parameters."));
    postFlag(CheckDisplay, FlagBusy, false);
    // With every set of results: a file opened since the last measurement brought a reference of its own. Shared,
    // not copied: the engine only ever replaces its reference, never paints into it.
    emit signalSetResultImage(m_referenceIntensity, ImageReferenceIntensity);
    emit signalSetMeasureDateTime(QDateTime::currentDateTime());

    const std::pair<const QImage *, int> sent[5] = {{&m_results.direction, ImageDirection},
                                                    {&m_results.directionError, ImageDirectionError},
                                                    {&m_results.magnitude, ImageMagnitude},
                                                    {&m_results.magnitudeError, ImageMagnitudeError},
                                                    {&m_results.intensity, ImageIntensity}};
    for (const auto &[image, type] : sent)
        emit signalSetResultImage(image->copy(), type);
    // The result image types double as the numbers of the thumbnail screens.
    for (const auto &[image, type] : sent)
        QCoreApplication::postEvent(this, new ImageEvent(type, scaledFrameToWidth(*image, 240)));
    if (onApplicationThread())
        QCoreApplication::processEvents();
    emit signalDisplayResultImage(-1);
    postFlag(CheckDisplay, StepOk, true);
    return StepOk;
}

void Measurement::Measure()
{
    QString text = tr("measurement finished");
    int type = MessageInformation;
    int imageResult = StepOk;
    int calculationResult = StepOk;
    TRACE(QStringLiteral("Measurement: measurement started"));
    for (char letter : {CheckGettingImages, CheckCalculation, CheckDisplay})
        QCoreApplication::postEvent(this, new FlagEvent(letter, FlagIdle));
    if (onApplicationThread())
        QCoreApplication::processEvents();

    // A run stopped on its way (Finish) has not done its work.
    const auto unlessStopped = [this](int result) { return m_running ? result : StepError; };
    // Nothing is measured while a viewfinder's last pass still drives the devices (see run).
    if (!m_initialised || m_live || isRunning()) {
        imageResult = StepError;
    } else {
        int width;
        bool widthChanged;
        {
            QMutexLocker lock(&m_mutex);
            width = m_width;
            widthChanged = m_widthChanged;
        }
        {
            QMutexLocker devices(&m_deviceMutex);
            if (m_camera)
                m_camera->SetWidth(width);
        }
        // Without a complete set of base images there is nothing to measure against. A width stored while the
        // viewfinder ran also needs base images of that width.
        const bool rescale = widthChanged || m_baseImagesChanged || m_baseImages[0].width() != width;
        if (rescale && !RescaleBaseImages(width))
            imageResult = StepError;
        if (imageResult != StepError) {
            CameraGrab();
            CameraGrab();
            imageResult = unlessStopped(GetImages());
            if (imageResult != StepError) {
                calculationResult = unlessStopped(CalculateBirefringence());
                if (calculationResult != StepError)
                    DisplayResults();
            }
        }
    }

    if (imageResult == StepError || calculationResult == StepError) {
        type = MessageError;
        text = tr("An error was occured during the measurement!\nRecalibrate the system and restart the measurement!");
    } else if (imageResult == StepWarning || calculationResult == StepWarning) {
        type = MessageWarning;
        text = tr("A warning was occured during the measurement!");
    }
    postAndProcess(new MessageEvent(type, text));
    TRACE(QStringLiteral("Measurement: measurement finished"));
}

void Measurement::StartMeasurement(int width)
{
    if (m_live) {
        // The viewfinder keeps running; the width is kept for the next measurement.
        StoreWidth(width);
        return;
    }
    StoreWidth(width);
    run();
}

void Measurement::StoreWidth(int width)
{
    QMutexLocker lock(&m_mutex);
    m_widthChanged = width != m_width;
    m_width = width;
}

bool Measurement::NewBaseImages()
{
    if (m_live)
        return false;
    m_baseImagesRequested = true;
    m_baseImagesRecorded = false;
    run();
    return m_baseImagesRecorded;
}

void Measurement::LiveImage(bool on)
{
    TRACE_FUNC_LC("LiveImage");
    if (!on) {
        m_live = false;
    } else if (!m_live || !isRunning()) {
        // A viewfinder switched off a moment ago may still be on its last pass, or past it turning the analyser
        // back; its thread cannot start again before it has ended. Live stays clear meanwhile, so a last pass
        // does not go on as the new viewfinder. Should it not end within as long as a switch-off gives it, the
        // viewfinder stays off and IsLive says so.
        m_live = false;
        if (wait(QDeadlineTimer(3000))) {
            m_live = true;
            m_viewfinderRun = ++m_runs;
            start();
        }
    }
    sleeper().Sleep(3000);
}

void Measurement::run()
{
    TRACE_FUNC_LC("run");
    // The engine's own thread is started for the viewfinder only. It takes that branch even when the viewfinder
    // was switched off before the thread got here, so that a measurement never runs away from the GUI thread.
    if (QThread::currentThread() == this) {
        ViewfinderLoop();
        QCoreApplication::postEvent(this, new FinishEvent(m_viewfinderRun));
        return;
    }
    const quint64 thisRun = ++m_runs;
    // A viewfinder switched off may still be on its last pass (slow rotators), driving the devices: the run begins
    // once that has ended. Should it not end within as long as a switch-off gives it, the run fails at once.
    wait(QDeadlineTimer(3000));
    m_running = true;
    if (m_baseImagesRequested)
        RecordBaseImages();
    else
        Measure();
    m_running = false;
    QCoreApplication::postEvent(this, new FinishEvent(thisRun));
}

void Measurement::slotRect(QRect rect)
{
    TRACE_SLOT_LC("slotRect");
    QMutexLocker lock(&m_mutex);
    m_x0 = rect.left();
    m_y0 = rect.top();
    m_x1 = rect.right();
    m_y1 = rect.bottom();
}
