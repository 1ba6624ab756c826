/*
 * Runs the device check in one pass: run() posts the idle pictures, calls the four checks in
 * order, combines their results into m_status and posts the message and finish events. The checks
 * do not touch the labels themselves. They post events to the panel, and event() sends these
 * through dispatchWorkerEvent to SetFlag, Message or a signal. Because postAndProcess delivers
 * events before it returns, handlers run in the middle of a check and see the members as they
 * stand at that moment.
 */
#include "instrument/panels/deviceswdgt.h"

#include "app/settings.h"
#include "app/trace.h"
#include "instrument/grabimage.h"
#include "instrument/izator.h"
#include "instrument/messagepresenter.h"
#include "instrument/panels/panelevents.h"
#include "instrument/panels/statusrows.h"
#include "instrument/workerevents.h"

#include <QApplication>
#include <QLabel>

#include <memory>

namespace
{

// A check answers 0, 1 or 2; any other answer is no defined state.
int knownResult(int result)
{
    return (result == StepOk || result == StepError || result == StepWarning) ? result : StepUndefined;
}

} // namespace

DevicesWdgt::DevicesWdgt(QWidget *parent, const char *name, Qt::WindowFlags fl) : QWidget(parent, fl)
{
    TRACE_CONSTRUCTOR();
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("DevicesWdgt"));

    // The helper fills the label pointers by reference, so it has to run before languageChange(),
    // which dereferences the four captions.
    buildStatusRows(this, {
                              {_polarizator_status, "_polarizator_status", textLabel1, "textLabel1"},
                              {_analizator_status, "_analizator_status", textLabel1_2, "textLabel1_2"},
                              {_laser_status, "_laser_status", textLabel1_3, "textLabel1_3"},
                              {_detector_status, "_detector_status", textLabel1_4, "textLabel1_4"},
                          });

    languageChange();
    // The child grid ends at 11 + 228 = 239 by 11 + 132 = 143, so 250 x 154 leaves an 11 pixel
    // border on the right and at the bottom too.
    resize(QSize(250, 154).expandedTo(minimumSizeHint()));
    m_status = 0;
    m_running = false;
}

DevicesWdgt::~DevicesWdgt()
{
    TRACE_DESTRUCTOR();
}

void DevicesWdgt::languageChange()
{
    TRACE_FUNC("languageChange");
    setWindowTitle(tr("Form8"));
    textLabel1->setText(tr("Polarizator"));
    textLabel1_2->setText(tr("Analizator"));
    textLabel1_3->setText(tr("Laser"));
    textLabel1_4->setText(tr("Detector"));
}

void DevicesWdgt::setApp(int value)
{
    TRACE_FUNC("setApp");
    m_app = value;
}

void DevicesWdgt::Initialization()
{
    TRACE_FUNC("Initialization");
    run();
}

void DevicesWdgt::Finish()
{
    TRACE_FUNC("Finish");
    // run() clears m_stopped when it starts, so a mark set here outlasts the check until the next
    // one begins.
    if (m_running)
        m_stopped = true;
}

void DevicesWdgt::postAndProcess(QEvent *e)
{
    // postEvent takes ownership, so e must come from new. The check holds the GUI thread, so
    // without processing the queue here the pictures would not change until it ended; other
    // pending events, such as button clicks, get in as well.
    QCoreApplication::postEvent(this, e);
    QCoreApplication::processEvents();
}

void DevicesWdgt::postFlag(char letter, int flag)
{
    postAndProcess(new FlagEvent(letter, StatusFlag(flag)));
}

void DevicesWdgt::run()
{
    TRACE_FUNC("run");
    m_running = true;
    m_stopped = false;

    const char polarizator = settings().GetPolarizatorId();
    const char analizator = settings().GetAnalizatorId();
    QCoreApplication::postEvent(this, new StatusEvent(StatusInitializing));
    for (char letter : {polarizator, analizator, char(::CheckLaser), char(::CheckDetector)})
        QCoreApplication::postEvent(this, new FlagEvent(letter, FlagIdle));
    QCoreApplication::processEvents();

    // A check that does not run counts as passed.
    const int polariser = CheckPolarizator();
    const int analyser = m_running ? CheckAnalizator() : StepOk;
    const int light = m_running ? CheckLaser() : StepOk;
    const int camera = m_running ? CheckDetector() : StepOk;

    const int combined = combineResults({polariser, analyser, light, camera});
    if (combined == StepError) {
        // Stored before posting, because slots directly connected to signalStatus run inside
        // postAndProcess and may read status().
        m_status = StepError;
        postAndProcess(new StatusEvent(StatusInitializationError));
    } else if (combined == StepWarning) {
        m_status = StepWarning;
        postAndProcess(new StatusEvent(StatusInitializationWarning));
    } else {
        m_status = StepOk;
    }
    // The step result doubles as the message type, and StepOk shows no box. While a modal box is
    // open this call does not return, so the finish event waits until the operator has closed it.
    postAndProcess(new MessageEvent(m_status, QString()));

    // Cleared first, so that a Finish() called from a slot of signalFinish no longer marks the
    // check as stopped.
    m_running = false;
    // The main window goes on from the end of the check (on to the calibration when it passed).
    postAndProcess(new FinishEvent);
}

int DevicesWdgt::CheckController(char id)
{
    postFlag(id, FlagBusy);
    auto rotator = std::make_unique<Izator>(id);
    // Stands when the controller is not connected: Check() is then skipped and the row shows the
    // error.
    int result = StepError;
    if (rotator->connected)
        result = knownResult(rotator->Check());
    postFlag(id, flagForResult(result));
    // Message() lists these ids in the error box. When both controllers fail, the analyser's list
    // replaces the polariser's.
    if (result == StepError)
        m_foundIds = rotator->foundIds;
    return result;
}

int DevicesWdgt::CheckPolarizator()
{
    TRACE_FUNC("CheckPolarizator");
    return CheckController(settings().GetPolarizatorId());
}

int DevicesWdgt::CheckAnalizator()
{
    TRACE_FUNC("CheckAnalizator");
    return CheckController(settings().GetAnalizatorId());
}

int DevicesWdgt::CheckLight(char id)
{
    // The flag goes to the laser's row, while id only names the controller. The :: is needed
    // because the member function CheckLaser hides the global letter.
    postFlag(::CheckLaser, FlagBusy);
    // The light is switched through the polariser's controller.
    auto rotator = std::make_unique<Izator>(id);
    int result = StepError;
    if (rotator->connected)
        result = knownResult(rotator->LaserCheck());
    postFlag(::CheckLaser, flagForResult(result));
    return result;
}

int DevicesWdgt::CheckLaser()
{
    TRACE_FUNC("CheckLaser");
    return CheckLight(settings().GetPolarizatorId());
}

int DevicesWdgt::CheckDetector()
{
    TRACE_FUNC("CheckDetector");
    postFlag(::CheckDetector, FlagBusy);
    auto camera = std::make_unique<Grabimage>(nullptr, 0);
    int result = StepError;
    const bool opened = camera->Open();
    if (!opened) {
        TRACE(QStringLiteral("detector open failed\n"));
    } else {
        result = camera->Init();
        TRACE(QStringLiteral("detector open succed\n"));
        if (result != StepError) {
            TRACE(QStringLiteral("detector capture init succed\n"));
            result = camera->Grab();
            if (result != StepError) {
                postAndProcess(new ImageEvent(ScreenLive, camera->GetImage(880)));
                TRACE(QStringLiteral("detector capture succed\n"));
            }
        }
    }
    // Mapped only after the stages, which test for StepError alone: a 7 from Init() still goes on
    // to Grab(), while a 7 from Grab() ends as StepUndefined.
    result = knownResult(result);
    postFlag(::CheckDetector, flagForResult(result));
    // An opened camera is closed whatever came after, so that the calibration finds it free.
    if (opened)
        camera->Close();
    return result;
}

bool DevicesWdgt::event(QEvent *e)
{
    // Tested before the trace, so ordinary widget events such as paints and mouse moves leave no
    // trace lines here.
    if (!isWorkerEvent(e))
        return QWidget::event(e);
    TRACE_FUNC("event");
    return dispatchWorkerEvent(*this, e);
}

void DevicesWdgt::SetFlag(char letter, const QPixmap &picture)
{
    TRACE_FUNC("SetFlag");
    // The analyser's id is looked at first: with equal ids the polariser's pictures land on the analyser's row.
    QLabel *label = nullptr;
    if (letter == settings().GetAnalizatorId())
        label = _analizator_status;
    else if (letter == settings().GetPolarizatorId())
        label = _polarizator_status;
    else if (letter == ::CheckLaser)
        label = _laser_status;
    else if (letter == ::CheckDetector)
        label = _detector_status;
    if (label)
        label->setPixmap(picture);
}

void DevicesWdgt::Message(int type, const QString &)
{
    TRACE_FUNC("Message");
    QString text;
    MessagePresenter::Icon icon;
    if (type == MessageError) {
        text = tr("An error occured during the verification of system devices!\nCheck the cable connections and "
                  "press the \"Test again\" button.\nIf the problem persists try to reset the system and call "
                  "service!\nThe deviceIds found are:");
        QStringList ids;
        // With 'A' and 'C' found, analyser 'B' and polariser 'A', the text ends in "A, C, while
        // searching for B, A": the analyser's id comes first.
        for (char id : m_foundIds)
            ids << QString(QChar::fromLatin1(id));
        text += ids.join(QStringLiteral(", "));
        text += QStringLiteral(", while searching for %1, %2")
                    .arg(QChar::fromLatin1(settings().GetAnalizatorId()))
                    .arg(QChar::fromLatin1(settings().GetPolarizatorId()));
        icon = MessagePresenter::Critical;
    } else if (type == MessageWarning) {
        text = tr("A warning occured during the verification of system devices!\nCheck the cable connections and "
                  "press the \"Test again\" button.\nIf the problem persists try to reset the system and call "
                  "service!\n\nYou may use the system, but no garantee for the measured data!\n\nTo continue with "
                  "calibration push the \"Recalibrate\" button!");
        icon = MessagePresenter::Warning;
    } else {
        return;
    }
    messagePresenter().Show(icon, tr("Korvex Advenced Birefringence Measurement System"), text, tr("Ok"), palette());
}
