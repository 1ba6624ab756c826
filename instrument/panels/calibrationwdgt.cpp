/*
 * Aligns two motorised filters in front of a camera by turning them in relative steps, measuring
 * frame brightness and choosing the next turn from it. Initialization() makes the devices and
 * run() chains the steps, whose result codes decide which step follows. Steps report by posting
 * events and pumping the queue, so closing the window can re-enter the object in mid-step:
 * m_running then holds back further moves and m_inSequence delays the release of the devices.
 * AnalizatorCalib() leaves the camera open for PolarizatorCalib() and the second FastCheck().
 * BaseImages() has to come last because it releases the devices.
 */
#include "instrument/panels/calibrationwdgt.h"

#include "app/logarchiver.h"
#include "app/settings.h"
#include "app/trace.h"
#include "instrument/calibrationsteps.h"
#include "instrument/grabimage.h"
#include "instrument/izator.h"
#include "instrument/messagepresenter.h"
#include "instrument/panels/panelevents.h"
#include "instrument/panels/statusrows.h"
#include "instrument/workerevents.h"

#include <QCoreApplication>
#include <QLabel>

#include <array>

namespace
{

constexpr double pi = 3.14159265;
// Width asked of GetImage for frames that are shown; the scans measure intensity on these same
// frames. The base images are fetched without it.
constexpr int liveWidth = 880;
// The polariser scan keeps at most this many samples per position and this many positions.
constexpr int scanCapacity = 132;

} // namespace

CalibrationWdgt::CalibrationWdgt(QWidget *parent, const char *name, Qt::WindowFlags fl) : QWidget(parent, fl)
{
    TRACE_CONSTRUCTOR();
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("CalibrationWdgt"));

    // The names of the first two status labels are crossed against their rows: the analyser calibration shows on
    // _polarizatorcalib_status in the row captioned "Analizator", the polariser calibration the other way round.
    buildStatusRows(this, {
                              {_polarizatorcalib_status, "_polarizatorcalib_status", textLabel1, "textLabel1"},
                              {_analizatorcalib_status, "_analizatorcalib_status", textLabel1_2, "textLabel1_2"},
                              {_fastcheck_status, "_fastcheck_status", textLabel1_3, "textLabel1_3"},
                              {_baseimages_status, "_baseimages_status", textLabel1_4, "textLabel1_4"},
                          });

    // Needs the labels, so it has to follow buildStatusRows; the resize comes after it because
    // minimumSizeHint() depends on the texts.
    languageChange();
    resize(QSize(250, 154).expandedTo(minimumSizeHint()));
    m_status = 0;
    m_running = true;
    m_fastCheckDone = false;
}

CalibrationWdgt::~CalibrationWdgt()
{
    TRACE_DESTRUCTOR();
    m_running = false;
    Finish();
}

void CalibrationWdgt::languageChange()
{
    TRACE_FUNC("languageChange");
    setWindowTitle(tr("Form"));
    textLabel1->setText(tr("Analizator"));
    textLabel1_2->setText(tr("Polarizator"));
    textLabel1_3->setText(tr("Fast check"));
    textLabel1_4->setText(tr("Base images"));
}

void CalibrationWdgt::clearFastCheck()
{
    TRACE_FUNC("clearFastCheck");
    m_fastCheckDone = false;
}

void CalibrationWdgt::SetRunning(bool running)
{
    m_running = running;
}

void CalibrationWdgt::SetFastCheckDone(bool done)
{
    m_fastCheckDone = done;
}

// The event must come from new: Qt takes ownership of a posted event and deletes it after
// delivery.
void CalibrationWdgt::post(QEvent *e)
{
    QCoreApplication::postEvent(this, e);
}

// Lets the panel repaint and handle input while a step blocks the thread. Other pending events run
// here too, among them one that calls Finish(), so a caller has to read m_running again afterwards
// before it moves a filter.
void CalibrationWdgt::postAndProcess(QEvent *e)
{
    post(e);
    QCoreApplication::processEvents();
}

void CalibrationWdgt::postFlag(char letter, int flag)
{
    postAndProcess(new FlagEvent(letter, StatusFlag(flag)));
}

// The ids given here are the ones FindPhase() and SwapIntensities() compare their argument with to
// choose the stage to turn. The steps dereference all three pointers without a check, so this has
// to run before run().
void CalibrationWdgt::CreateDevices()
{
    m_analizator = std::make_unique<Izator>(settings().GetAnalizatorId());
    m_polarizator = std::make_unique<Izator>(settings().GetPolarizatorId());
    m_camera = std::make_unique<Grabimage>(nullptr, 0);
}

// May be called again when nothing is held: each pointer is tested and reset. That matters because
// BaseImages() releases at its end and Finish() or the next Initialization() does so once more.
void CalibrationWdgt::ReleaseDevices()
{
    // A camera left open by a step that failed half-way is closed, so that the next user finds it free.
    if (m_camera && m_cameraOpen)
        m_camera->Close();
    m_cameraOpen = false;
    m_camera.reset();
    // The light goes off while the polariser object still exists, since it is the one that
    // switches it.
    if (m_polarizator)
        m_polarizator->LaserOff();
    m_polarizator.reset();
    m_analizator.reset();
}

bool CalibrationWdgt::OpenCamera()
{
    const bool opened = m_camera->Open();
    // A failed second Open does not clear the flag, so a camera that an earlier step opened is
    // still closed by ReleaseDevices().
    m_cameraOpen = m_cameraOpen || opened;
    return opened;
}

// Needs a camera object but does not ask whether it is open; it has to be called before
// ReleaseDevices(), which resets the pointer.
void CalibrationWdgt::CloseCamera()
{
    m_camera->Close();
    m_cameraOpen = false;
}

void CalibrationWdgt::Finish()
{
    TRACE_FUNC("Finish");
    if (m_inSequence) {
        // The window closes during a sequence: from now on every step leaves out its moves, and the devices the
        // sequence still holds go once it has returned.
        m_running = false;
        // run() reads this after its last step. Releasing at once would destroy the devices while
        // a step further up the call stack is still using them.
        m_releaseAfterSequence = true;
        return;
    }
    ReleaseDevices();
}

// Leaves m_fastCheckDone as it is. A second start without clearFastCheck() therefore skips the
// first fast check and goes straight to the full calibration.
void CalibrationWdgt::Initialization()
{
    TRACE_FUNC("Initialization");
    // A start from an event handled inside a running sequence would pull its devices from under it.
    if (m_inSequence)
        return;
    m_running = false;
    ReleaseDevices();
    CreateDevices();
    run();
}

// Results narrow the path: a passed check leads to the base images alone, a failed one to both
// calibrations and a second check, and an error ends the chain. The devices are released by
// BaseImages(); when the chain ends before it, they stay held until Finish() or the next
// Initialization().
void CalibrationWdgt::run()
{
    TRACE_FUNC("run");
    m_inSequence = true;
    m_running = true;
    // The starting value also stands for a check that is skipped because m_fastCheckDone is set:
    // it selects the full calibration below.
    int fastCheck = StepFastCheckFailed;
    int analizatorCalib = StepOk;
    int polarizatorCalib = StepOk;
    int baseImages = StepOk;

    // All four rows are reset before the queue is processed, so that no picture of an earlier
    // sequence stays beside the new ones.
    for (char letter : {CheckAnalizatorCalib, CheckPolarizatorCalib, CheckFastCheck, CheckBaseImages})
        post(new FlagEvent(letter, FlagIdle));
    QCoreApplication::processEvents();

    if (!m_fastCheckDone && m_running)
        fastCheck = FastCheck();

    // StepError enters neither branch: without working devices there is nothing to calibrate, and
    // only the closing report below follows.
    if (fastCheck != StepFastCheckFailed && fastCheck != StepError) {
        // In place (perhaps with a warning): only the base images are needed.
        if (m_running)
            baseImages = BaseImages();
        if (baseImages == StepOk && m_running)
            post(new MessageEvent(MessageCalibrationNotNeeded, QString()));
        QCoreApplication::processEvents();
    } else if (fastCheck == StepFastCheckFailed) {
        postFlag(CheckAnalizatorCalib, FlagBusy);
        if (m_running)
            analizatorCalib = AnalizatorCalib();
        postFlag(CheckAnalizatorCalib, flagForResult(analizatorCalib));
        // A warning lets the sequence go on; only an error stops it here and after the polariser
        // calibration.
        if (analizatorCalib != StepError) {
            postFlag(CheckPolarizatorCalib, FlagBusy);
            if (m_running)
                polarizatorCalib = PolarizatorCalib();
            postFlag(CheckPolarizatorCalib, flagForResult(polarizatorCalib));
            if (polarizatorCalib != StepError) {
                // m_fastCheckDone is set by now, so this second check skips the device tests and
                // uses the camera that AnalizatorCalib() left open.
                if (m_running)
                    fastCheck = FastCheck();
                if (fastCheck != StepError) {
                    // Still out of position after the calibration: usable, with a warning.
                    if (fastCheck == StepFastCheckFailed)
                        fastCheck = StepWarning;
                    if (m_running)
                        baseImages = BaseImages();
                    if (baseImages == StepOk && m_running)
                        post(new MessageEvent(MessageCalibrated, QString()));
                    QCoreApplication::processEvents();
                }
            }
        }
    }

    // A sequence stopped by Finish has calibrated nothing and tells nothing: the window is closing.
    const bool stopped = !m_running;
    // Taken before m_running is cleared below, because afterwards a stopped sequence could not be
    // told from a finished one.
    m_stopped = stopped;
    const int combined = combineResults({fastCheck, analizatorCalib, polarizatorCalib, baseImages});
    m_status = combined;
    if (!stopped) {
        if (combined == StepError)
            postAndProcess(new StatusEvent(StatusInitializationError));
        else if (combined == StepWarning)
            postAndProcess(new StatusEvent(StatusInitializationWarning));
        postAndProcess(new MessageEvent(m_status, QString()));
    }
    // Cleared before the last status is posted, so that its handler already sees isRunning() as
    // false. m_inSequence is still set at that point: a Finish() from the handler is deferred and
    // an Initialization() is ignored.
    m_running = false;
    if (!stopped && m_status == StepOk)
        post(new StatusEvent(StatusInitialized));
    QCoreApplication::processEvents();

    m_inSequence = false;
    // Carries out the release that Finish() put off; no step is on the call stack any more.
    if (m_releaseAfterSequence) {
        m_releaseAfterSequence = false;
        ReleaseDevices();
    }
}

// Both angles are relative to where the filters stand, so successive calls add up. When the
// sequence has been stopped the turns are left out but a frame is still measured. A failed turn of
// either filter gives StepError without a frame, and *mean stays -1.
int CalibrationWdgt::GrabImageIntensity(double polDeg, double anaDeg, int limit, double *mean, bool *overexposed)
{
    TRACE_FUNC("GrabImageIntensity");
    *overexposed = false;
    *mean = -1.0;
    // Every sample switches the light on; the polariser moves only when that worked.
    int polariser = m_polarizator->LaserOn();
    if (polariser != StepError && m_running)
        polariser = m_polarizator->RotateDeg(polDeg);
    int analyser = StepOk;
    if (m_running)
        analyser = m_analizator->RotateDeg(anaDeg);

    int result = StepError;
    if (polariser != StepError && analyser != StepError) {
        m_camera->Grab(); // the first frame after a move is thrown away
        result = m_camera->Grab();
        if (result != StepError) {
            const QImage frame = m_camera->GetImage(liveWidth);
            // A grab can succeed and still yield no picture; without this test an empty image
            // would be measured as if it were a sample.
            if (frame.isNull()) {
                result = StepError;
            } else {
                postAndProcess(new ImageEvent(ScreenLive, frame));
                const calibration::FrameIntensity intensity = calibration::frameIntensity(frame, limit);
                *mean = intensity.mean;
                *overexposed = intensity.overexposed;
            }
        }
    }
    // A warning from a filter only lowers a good result; it must not hide a StepError from the
    // camera.
    if (result != StepError && polariser == StepWarning)
        result = StepWarning;
    if (result != StepError && analyser == StepWarning)
        result = StepWarning;
    return result;
}

// The phase counts from the position of the first of the six samples, and the stage is back there
// on success. The pre-scan is not turned back: entered at 0 degrees, it ends at 200, the samples
// lie at 200, 230, 260, 290, 320 and 350, and the last turn returns to 200.
int CalibrationWdgt::FindPhase(char id, bool preScan, double *phase, double *amplitude)
{
    TRACE_FUNC("FindPhase");
    *phase = 0.0;
    int sample = StepOk;
    // Kept apart from sample, which each grab overwrites: one overexposed frame must still show in
    // the result after later good ones.
    int overexposure = StepOk;
    const bool polariser = id == settings().GetPolarizatorId();
    const bool analyser = id == settings().GetAnalizatorId();
    std::array<double, 12> values{};
    bool overexposed = false;

    if (preScan) {
        // Ten steps of 20 degrees, lowering the exposure wherever the brighter part of the curve overexposes.
        for (int angle = 0; angle < 200; angle += 20) {
            overexposed = false;
            // values[0] only serves as scratch space here; the first real sample below overwrites
            // it.
            sample = GrabImageIntensity(polariser ? 20.0 : 0.0, analyser ? 20.0 : 0.0, calibration::preScanLimit,
                                        &values[0], &overexposed);
            if (sample == StepError)
                break;
            if (overexposed && m_running)
                m_camera->AutoShutter();
        }
    }
    if (sample != StepError) {
        // No turn for the first sample. The five that follow turn by 30 degrees each, which makes
        // the 150 degrees taken back at the end.
        sample = GrabImageIntensity(0.0, 0.0, calibration::overexposureLimit, &values[0], &overexposed);
        if (overexposed)
            overexposure = StepWarning;
    }
    if (sample != StepError) {
        for (int i = 1; i < 6; ++i) {
            overexposed = false;
            sample = GrabImageIntensity(polariser ? 30.0 : 0.0, analyser ? 30.0 : 0.0, calibration::overexposureLimit,
                                        &values[i], &overexposed);
            if (overexposed)
                overexposure = StepWarning;
            if (sample == StepError)
                break;
        }
    }
    if (overexposure == StepWarning)
        logArchiver().Log(
            WARNING,
            QStringLiteral("Calibration: izator %1, overexposure during FindPhase").arg(QChar::fromLatin1(id)));

    // *amplitude is written only when the fit succeeds, with or without a warning. After a failure
    // it still holds what the caller put in, so the return value has to be tested before the
    // amplitude is used.
    if (sample != StepError) {
        const calibration::PhaseScan scan = calibration::phaseOfSamples(values.data());
        *phase = scan.phase;
        if (scan.result == StepWarning) {
            overexposure = StepWarning;
            *amplitude = scan.amplitude;
        } else if (scan.result == StepError) {
            // A dark scan has no amplitude: the caller keeps its own, and the step fails.
            sample = StepError;
        } else {
            *amplitude = scan.amplitude;
        }
        logArchiver().Log(DEBUG_2, QStringLiteral("Calibration: phase of izator %1 is %2 radian with error %3%%")
                                       .arg(QChar::fromLatin1(id))
                                       .arg(*phase)
                                       .arg(scan.fitError));
        logArchiver().Log(DEBUG_2, QStringLiteral("Calibration: normailized amplitude of izator %1 is %2")
                                       .arg(QChar::fromLatin1(id))
                                       .arg(*amplitude));
        // Back by the five sample steps, to where the scan began.
        if (polariser && m_running)
            m_polarizator->RotateDeg(-150.0);
        if (analyser && m_running)
            m_analizator->RotateDeg(-150.0);
    }
    return combineResults({sample, overexposure});
}

// 36 turns of 10 degrees make 360, so a completed run ends where it began. An overexposed frame
// returns StepError and leaves the stage at the angle where it happened.
int CalibrationWdgt::SwapIntensities(char id)
{
    TRACE_FUNC("SwapIntensities");
    const bool polariser = id == settings().GetPolarizatorId();
    const bool analyser = id == settings().GetAnalizatorId();
    if (polariser)
        TRACE(QStringLiteral("Polarizator:"));
    if (analyser)
        TRACE(QStringLiteral("Analizator:"));
    double mean = 0.0;
    bool overexposed = false;
    GrabImageIntensity(0.0, 0.0, calibration::overexposureLimit, &mean, &overexposed);
    if (overexposed)
        TRACE(QStringLiteral("overexposure"));
    int result = StepOk;
    for (int i = 1; i <= 36; ++i) {
        overexposed = false;
        result = GrabImageIntensity(polariser ? 10.0 : 0.0, analyser ? 10.0 : 0.0, calibration::overexposureLimit,
                                    &mean, &overexposed);
        if (overexposed) {
            TRACE(QStringLiteral("overexposure"));
            result = StepError;
            break;
        }
    }
    return result;
}

// Finds the analyser angle of greatest brightness, turns 45 degrees beyond it and sets the
// exposure from the fitted amplitude. Camera and light stay on at the end because
// PolarizatorCalib() goes on measuring with them.
int CalibrationWdgt::AnalizatorCalib()
{
    TRACE_FUNC("AnalizatorCalib");
    logArchiver().Log(DEBUG_2, QStringLiteral("Calibration: Analizatorcalib started."));
    double phase = 0.0;
    double amplitude = 1.0;
    int phaseResult = StepOk;
    const int light = m_polarizator->LaserOn();

    int camera = StepOk;
    if (m_running) {
        // Pessimistic until Init and AutoShutter have answered: a camera that does not open leaves
        // the error standing and skips everything below.
        camera = StepError;
        if (OpenCamera()) {
            camera = m_camera->Init();
            if (camera != StepError)
                camera = m_camera->AutoShutter();
        }
    }
    // Two grabs in a row, the first only to clear out a frame taken before the exposure was
    // adjusted.
    if (camera != StepError)
        camera = m_camera->Grab();
    if (camera != StepError)
        camera = m_camera->Grab();
    if (camera != StepError) {
        if (m_running) {
            // FindPhase() brings the analyser back to its first sample, which is why its phase can
            // be used directly as a relative turn.
            phaseResult = FindPhase(settings().GetAnalizatorId(), true, &phase, &amplitude);
            // 45 degrees past the maximum the fit found.
            if (phaseResult != StepError && m_running)
                m_analizator->RotateRad(0.7853981625 + phase);
        }
        if (phaseResult != StepError) {
            logArchiver().Log(DEBUG_2, QStringLiteral("Calibration: analizator maximum intensity was found at phase "
                                                      "%1. Moved to max position")
                                           .arg(phase / pi * 180.0));
            if (m_running)
                camera = m_camera->AutoShutter();
            // Comes after AutoShutter so that the exposure derived from the amplitude is the one
            // set last; the two grabs that follow use up frames from before the change.
            if (camera != StepError)
                m_camera->SetShutter(calibration::shutterForAmplitude(amplitude));
            logArchiver().Log(INFO, QStringLiteral("Calibration: Analizatorcalib, shutter is set properly."));
            m_camera->Grab();
            m_camera->Grab();
        }
    }
    return combineResults({light, camera, phaseResult});
}

// Each pass calls ToInitPosition() with a step as large as the range, which gives three positions:
// for 125 they are -125, 0 and +125 steps from the current one. The closing scan from -2 to 2 by
// single steps looks at five neighbours of the best position. An error ends the search.
int CalibrationWdgt::PolarizatorCalib()
{
    TRACE_FUNC("PolarizatorCalib");
    logArchiver().Log(DEBUG_2, QStringLiteral("Calibration: Polarizatorcalib started."));
    // Each scan is centred on the best position of the one before, the range halving from 125 steps down to 1.
    int range = 250;
    int scan = StepOk;
    do {
        range = calibration::nextSearchRange(range);
        if (m_running)
            scan = ToInitPosition(-range, range, range, 50);
        TRACE(QStringLiteral("toinitposition: %1").arg(scan));
        TRACE(QStringLiteral("Range %1").arg(range));
    } while (range > 1 && scan != StepError);
    if (scan != StepError && m_running)
        scan = ToInitPosition(-2, 2, 1, 50);
    // ToInitPosition() can be overridden; a code other than the three expected ones is passed on
    // as StepUndefined.
    return (scan == StepOk || scan == StepError || scan == StepWarning) ? scan : StepUndefined;
}

// Looks for the polariser position at which the brightness changes least while the analyser turns.
// At each position the analyser advances in steps of stepa, and the spread of those samples is
// kept; the polariser then returns to the position of the smallest spread.
int CalibrationWdgt::ToInitPosition(int from, int to, int stepp, int stepa)
{
    TRACE_FUNC("ToInitPosition");
    TRACE(QStringLiteral("from %1 , to %2 , stepp %3 , stepa %4").arg(from).arg(to).arg(stepp).arg(stepa));
    // A scan that runs backwards, stands still or does not fit its tables is refused before anything moves.
    if (stepp < 1 || stepa < 1 || from > to || (qint64(to) - from) / stepp + 1 > scanCapacity ||
        499 / stepa + 1 > scanCapacity)
        return StepError;

    int result = StepOk;
    int positions = 0;
    std::array<double, scanCapacity> samples{};
    std::array<double, scanCapacity> spreads{};

    int polariser = m_polarizator->LaserOn();
    if (polariser == StepError)
        result = StepError;
    if (result != StepError && m_running) {
        // Moves to the start of the scan; from is relative to the position at entry and usually
        // negative.
        polariser = m_polarizator->Step(from);
        if (polariser == StepError)
            result = StepError;
    }
    if (result != StepError) {
        for (int p = from; p <= to; p += stepp) {
            // The analyser is not turned back between positions: each one starts where the
            // previous one left it, with stepa 50 a further 500 steps on.
            int count = 0;
            for (int offset = 0; offset <= 499; offset += stepa) {
                m_camera->Grab(); // the first frame after a move is thrown away
                QImage frame;
                if (m_camera->Grab() != StepError)
                    frame = m_camera->GetImage(liveWidth);
                // A missing frame ends the scan. The spread stored for this unfinished position is
                // not used, since an error skips the search for the minimum.
                if (frame.isNull()) {
                    result = StepError;
                    break;
                }
                postAndProcess(new ImageEvent(ScreenLive, frame));
                samples[count] = calibration::frameIntensity(frame, calibration::overexposureLimit).mean;
                TRACE(QStringLiteral("%1 Intensity= %2").arg(count).arg(samples[count]));
                ++count;
                if (m_running)
                    m_analizator->Step(stepa);
            }
            spreads[positions] = Variance(samples.data(), count - 1);
            TRACE(QStringLiteral("%1 Variance= %2").arg(positions).arg(spreads[positions]));
            ++positions;
            // Also runs after the last position, so the polariser ends one step too far; the step
            // back after the loop corrects that.
            if (m_running)
                m_polarizator->Step(stepp);
            if (result == StepError)
                break;
        }
        // Back to the last position scanned.
        if (m_running)
            m_polarizator->Step(-stepp);
    }
    // Has to stand before the final move, which overwrites polariser and with it a warning from
    // LaserOn.
    if (result != StepError && polariser == StepWarning)
        result = StepWarning;
    if (result != StepError && m_running) {
        const int m = WhereMinimum(spreads.data(), positions - 1);
        // The polariser stands at index positions - 1, so the way to index m is (m - (positions -
        // 1)) steps. With three positions, stepp 125 and m = 1 that is (1 + 1 - 3) * 125 = -125,
        // from +125 back to 0; for m = 2 it is 0.
        polariser = m_polarizator->Step((m + 1 - positions) * stepp);
    }
    if (polariser == StepError)
        result = StepError;
    else if (polariser == StepWarning && result == StepOk)
        result = StepWarning;
    return result;
}

// last is an index, not a count, hence the + 1 for spread(); ten samples are passed as last = 9.
double CalibrationWdgt::Variance(const double *values, int last)
{
    TRACE_FUNC("Variance");
    TRACE(QStringLiteral("nbOf I= %1").arg(last));
    return calibration::spread(values, last + 1);
}

// Takes the last index like Variance(). At least one value is required, because the trace reads
// values[where].
int CalibrationWdgt::WhereMinimum(const double *values, int last)
{
    TRACE_FUNC("WhereMinimum");
    const int where = calibration::firstMinimum(values, last + 1);
    TRACE(QStringLiteral("minimum= %1 , where= %2 , from %3").arg(values[where]).arg(where).arg(last));
    return where;
}

// Takes one image per analyser angle, 30 degrees apart, and emits them only as a full set.
// Afterwards the analyser is turned back, the light switched off and the devices released, so no
// step may follow it without a new CreateDevices().
int CalibrationWdgt::BaseImages()
{
    TRACE_FUNC("BaseImages");
    logArchiver().Log(DEBUG_2, QStringLiteral("Calibration: Baseimages started."));
    int analyser = StepOk;
    postFlag(CheckBaseImages, FlagBusy);

    int camera = StepError;
    if (OpenCamera())
        camera = m_camera->Init();
    int light = m_polarizator->LaserOn();

    // The six images are kept back until all of them were taken, each at its own analyser angle: a partial or
    // misaligned set would silently spoil every measurement against it.
    std::array<QImage, 6> images;
    bool complete = true;
    for (int anglenb = 0; anglenb < 6; ++anglenb) {
        if (camera != StepError)
            camera = m_camera->Grab();
        if (camera != StepError)
            camera = m_camera->Grab(); // the first frame after a move is thrown away
        if (camera != StepError)
            images[anglenb] = m_camera->GetImage();
        complete = complete && !images[anglenb].isNull();
        postAndProcess(new ImageEvent(ScreenLive, m_camera->GetImage(liveWidth)));
        // Stays false once the sequence was stopped or an earlier turn failed; complete then
        // becomes false, because the next image would be taken at the old angle.
        const bool turned = m_running && analyser != StepError;
        if (turned)
            analyser = m_analizator->RotateDeg(30.0);
        // The last turn comes after the last image.
        if (anglenb < 5)
            complete = complete && turned && analyser != StepError;
    }
    // Emitted in order from 0 to 5, where image n belongs to n * 30 degrees from the starting
    // angle.
    if (complete) {
        for (int anglenb = 0; anglenb < 6; ++anglenb)
            emit signalSetMeasurementBaseImages(images[anglenb], anglenb);
    }
    // Six turns of 30 degrees were made, one after each image, so -180 restores the starting
    // angle.
    if (m_running && analyser != StepError)
        analyser = m_analizator->RotateDeg(-180.0);
    if (light != StepError)
        light = m_polarizator->LaserOff();

    // complete can be false although no device reported an error, for example after Finish() or
    // when GetImage gave an empty image. The result is then forced to StepError, so that run()
    // does not announce success without a base image set.
    int result = combineResults({analyser, camera, light});
    if (!complete)
        result = StepError;
    postFlag(CheckBaseImages, flagForResult(result));

    CloseCamera();
    ReleaseDevices();
    return result;
}

// Samples the analyser curve without a pre-scan and judges the position by the amplitude of the
// fit. The first check also tests the connections and opens the camera; a later one, with
// m_fastCheckDone set, relies on the camera being open already. The camera is closed at the end
// either way, and BaseImages() or AnalizatorCalib() opens it again.
int CalibrationWdgt::FastCheck()
{
    TRACE_FUNC("FastCheck");
    logArchiver().Log(DEBUG_2, QStringLiteral("Calibration: fastcheck started."));
    int analyser = StepOk;
    int polariser = StepOk;
    int camera = StepOk;
    int phaseResult = StepOk;
    int vertical = StepOk;
    int outcome = StepFastCheckFailed;
    double phase = 0.0;
    double amplitude = 1.0;
    postFlag(CheckFastCheck, FlagBusy);

    if (!m_fastCheckDone) {
        // Only the first check tests the connections. Later ones keep the StepOk set above and go
        // straight to LaserOn.
        analyser = (m_analizator->connected && m_analizator->IsOpen()) ? StepOk : StepError;
        polariser = StepError;
        if (m_polarizator->connected && m_polarizator->IsOpen())
            polariser = m_polarizator->LaserOn();
    }
    if (polariser != StepError && analyser != StepError) {
        polariser = m_polarizator->LaserOn();
        bool cameraReady = true;
        if (!m_fastCheckDone) {
            camera = StepError;
            if (OpenCamera())
                camera = m_camera->Init();
            cameraReady = camera != StepError;
        }
        if (cameraReady) {
            if (m_running)
                camera = m_camera->AutoShutter();
            // Set after AutoShutter, so that this fixed value is requested last, before the
            // samples are taken. The two grabs use up frames from before the change.
            m_camera->SetShutter(2.0);
            m_camera->Grab();
            m_camera->Grab();
            phaseResult = FindPhase(settings().GetAnalizatorId(), false, &phase, &amplitude);
            // The phase result is tested first: when the fit fails, amplitude still holds its
            // starting 1.0, which says nothing about the filters.
            if (phaseResult == StepError || !calibration::fastCheckPassed(amplitude)) {
                outcome = StepFastCheckFailed;
                logArchiver().Log(
                    WARNING,
                    QStringLiteral("Calibration: fast check of polaizator failed. Amplitude: %1, need calibration.")
                        .arg(amplitude));
            } else {
                outcome = StepFastCheckPassed;
                logArchiver().Log(
                    INFO, QStringLiteral(
                              "Calibration: fast check of polarizator is passed. Amplitude: %1, no need calibration.")
                              .arg(amplitude));
                // The filters are moved to their measuring position only after a pass; after a
                // failure the calibrations move them anyway.
                if (m_running)
                    vertical = SetVerticalAnalizator();
            }
        }
    }
    // Set even after a failure: a repeated run() then begins with the full calibration until
    // clearFastCheck() is called.
    SetFastCheckDone(true);

    const int result = calibration::fastCheckResult({analyser, polariser, camera, phaseResult, vertical}, outcome);
    postFlag(CheckFastCheck, flagForResult(result));
    CloseCamera();
    return result;
}

// Works out the analyser angle from brightness at four polariser positions, then tries the four
// combinations of that angle and its mirror image to settle which one is meant. It makes the
// filters parallel and finally turns the polariser by 45 degrees. It needs an open camera and
// leaves it open.
int CalibrationWdgt::SetVerticalAnalizator()
{
    TRACE_FUNC("SetVerticalAnalizator");
    logArchiver().Log(DEBUG_2, QStringLiteral("Calibration: SetVerticalAnalizator"));
    int overexposure = StepOk;
    int analyser = StepOk;
    int sample = StepOk;
    double phi = 0.0;
    int light = m_polarizator->LaserOn();
    if (m_running)
        analyser = m_analizator->RotateDeg(30.0);

    // One sample with the given turns; after a failed one no further sample is taken.
    auto take = [&](double polDeg, double anaDeg, double &value) {
        if (sample == StepError)
            return;
        bool overexposed = false;
        sample = GrabImageIntensity(polDeg, anaDeg, calibration::overexposureLimit, &value, &overexposed);
        if (overexposed)
            overexposure = StepWarning;
    };
    // The polariser at p0, p0 - 90, p0 - 45 and p0 + 45, then back to p0; the angle of the analyser from them.
    std::array<double, 4> i{};
    auto orthogonalAndDiagonal = [&]() {
        take(0.0, 0.0, i[0]);
        take(-90.0, 0.0, i[1]);
        take(45.0, 0.0, i[2]);
        take(90.0, 0.0, i[3]);
        if (m_running && light != StepError)
            light = m_polarizator->RotateDeg(-45.0);
        // Starts out invalid with lookAgain false, so a failed sample does not set off the second
        // round.
        calibration::VerticalAngle angle{false, 0.0, 0.0, false};
        if (sample != StepError) {
            angle = calibration::verticalAngle(i[0], i[1], i[2], i[3]);
            // Dark orthogonal samples give no angle to turn by: the step fails as with a failed sample.
            if (!angle.valid)
                sample = StepError;
            phi = angle.degrees;
        }
        return angle;
    };
    // One repeat at most, with the analyser 60 degrees further on; it replaces phi and the
    // readings, and a lookAgain from the second round is not followed.
    if (orthogonalAndDiagonal().lookAgain) {
        if (m_running && analyser != StepError)
            analyser = m_analizator->RotateDeg(60.0);
        orthogonalAndDiagonal();
    }

    std::array<double, 4> j{};
    // The turns add up to four combinations around polariser p0 and analyser a0. For phi = 20 they
    // are (+45, +20), (+45, -20), (-45, -20) and (-45, +20). finalMove() has to count from the
    // last of them, where the filters now stand.
    take(45.0, phi, j[0]);
    take(0.0, -2.0 * phi, j[1]);
    take(-90.0, 0.0, j[2]);
    take(0.0, 2.0 * phi, j[3]);

    if (m_running && sample != StepError) {
        // The darkest sample is where the two are crossed; parallel is 90 degrees of polariser away from it.
        const calibration::Turns turns = calibration::finalMove(WhereMinimum(j.data(), 3), phi);
        if (turns.polariser != 0.0 && light != StepError)
            light = m_polarizator->RotateDeg(turns.polariser);
        if (turns.analyser != 0.0 && analyser != StepError)
            analyser = m_analizator->RotateDeg(turns.analyser);
    }

    if (light != StepError) {
        if (sample != StepError)
            logArchiver().Log(INFO, QStringLiteral("Calibration: analizator maximum intensity was found at phase %1. "
                                                   "Moved to max position (which is vertical or horizontal).")
                                        .arg(phi));
        if (sample != StepError) {
            double parallel = -1.0;
            // Measures again without turning, to check that the final move really left the pair
            // bright.
            take(0.0, 0.0, parallel);
            TRACE(QStringLiteral("intensity: %1").arg(parallel));
            // Still dark: the pair is crossed after all.
            if (sample != StepError && parallel <= calibration::darkIntensity && m_running)
                m_polarizator->RotateDeg(90.0);
        }
        if (m_running) {
            if (sample != StepError)
                sample = m_camera->AutoShutter();
            // The offset of 45 degrees from parallel comes last, because the darkness test above
            // makes sense only while the filters are meant to be parallel.
            if (m_running && light != StepError)
                light = m_polarizator->RotateDeg(45.0);
        }
        if (sample != StepError) {
            sample = m_camera->Grab();
            if (sample != StepError)
                sample = m_camera->Grab();
        }
        postAndProcess(new ImageEvent(ScreenLive, m_camera->GetImage(liveWidth)));
    }
    return combineResults({overexposure, light, analyser, sample});
}

// Worker events posted by the steps arrive here from processEvents(), so their handlers run nested
// inside run() on the same thread. All other events must reach QWidget, or the panel would stop
// painting and reacting.
bool CalibrationWdgt::event(QEvent *e)
{
    if (!isWorkerEvent(e))
        return QWidget::event(e);
    TRACE_FUNC("event");
    return dispatchWorkerEvent(*this, e);
}

// The first two cases have to agree with the crossed rows set up in the constructor; changing only
// one of the two places would show each calibration in the other's row.
void CalibrationWdgt::SetFlag(char letter, const QPixmap &picture)
{
    TRACE_FUNC("SetFlag");
    QLabel *label = nullptr;
    switch (letter) {
    case CheckAnalizatorCalib:
        label = _polarizatorcalib_status;
        break;
    case CheckPolarizatorCalib:
        label = _analizatorcalib_status;
        break;
    case CheckFastCheck:
        label = _fastcheck_status;
        break;
    case CheckBaseImages:
        label = _baseimages_status;
        break;
    default:
        break;
    }
    if (label)
        label->setPixmap(picture);
}

// With a presenter that opens a box, Show returns only when it is closed, so the sequence that
// pumped the event waits for the operator. The text argument counts only for MessageOwnText.
void CalibrationWdgt::Message(int type, const QString &text)
{
    TRACE_FUNC("Message");
    MessagePresenter::Icon icon = MessagePresenter::Information;
    QString shown;
    switch (type) {
    case MessageError:
        icon = MessagePresenter::Critical;
        shown = tr("An error occured during the calibration of the system!\nWait 30 seconds and restart the "
                   "system.\nIf the problem persists call service!");
        break;
    case MessageWarning:
        icon = MessagePresenter::Warning;
        shown = tr("A warning occured during the calibration of the system!\nClean the surface of the oil tank!\nWait "
                   "30 seconds and restart the system!\nYou may use the system, but no garantee for the measured "
                   "data!");
        break;
    case MessageCalibrationNotNeeded:
        shown = tr("The system is calibrated and ready for use.\nNo need for Analizator and Polarizator calibration.");
        break;
    case MessageCalibrated:
        shown = tr("The system is calibrated and ready for use.");
        break;
    case MessageOwnText:
        shown = text;
        break;
    // run() posts its combined status as a message type without filtering, so a value that has no
    // box must end here without showing anything.
    default:
        return;
    }
    messagePresenter().Show(icon, tr("Korvex Advenced Birefringence Measurement System"), shown, tr("Ok"), palette());
}
