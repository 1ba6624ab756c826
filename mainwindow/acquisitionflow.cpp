#include "mainwindow/acquisitionflow.h"

#include "app/logarchiver.h"
#include "app/settings.h"
#include "app/trace.h"
#include "forms/vindalodlghoriz.h"
#include "instrument/measurement.h"
#include "instrument/panels/calibrationwdgt.h"
#include "instrument/panels/deviceswdgt.h"
#include "instrument/panels/smartfinder.h"
#include "instrument/workerevents.h"
#include "mainwindow/dialogs.h"
#include "results/views/resultdisplay.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{

const char *const systemCaption =
    QT_TRANSLATE_NOOP("AcquisitionFlow", "Korvex Advenced Birefringence Measurement System");

// A level in percent as a whole number toward zero; a level that is no number reads as 0.
int wholePercent(double percent)
{
    return std::isnan(percent) ? 0 : int(std::clamp(percent, -1e9, 1e9));
}

} // namespace

AcquisitionFlow::AcquisitionFlow(VindaloDlgHoriz &form, Measurement &engine, QObject *parent)
    : QObject(parent), m_form(form), m_engine(engine)
{
}

auto AcquisitionFlow::runUnderWay()
{
    ++m_runsUnderWay;
    return qScopeGuard([this] {
        if (--m_runsUnderWay == 0)
            emit signalRunsEnded();
    });
}

bool AcquisitionFlow::showBox(QMessageBox::Icon icon, const QString &caption, const QString &text, bool withCancel)
{
    QMessageBox box(QMessageBox::Information, caption, text,
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, nullptr);
    box.setDefaultButton(QMessageBox::Ok);
    box.setIcon(icon);
    box.button(QMessageBox::Ok)->setText(tr("Ok"));
    if (withCancel) {
        box.setEscapeButton(QMessageBox::Cancel);
        box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    }
    box.setPalette(m_form.palette());
    box.setWindowIcon(QIcon(dialogs::windowLogo()));
    return box.exec() == QMessageBox::Ok;
}

// ---- Viewfinder and measurement start

void AcquisitionFlow::SetAllEnabled(bool on)
{
    TRACE_FUNC("SetAllEnabled");
    for (QPushButton *button :
         {m_form._calibration_button, m_form._Test_button, m_form._button_live, m_form._rebase_images,
          m_form._start_measure_HQ, m_form._start_measure_fast, m_form._start_measure})
        button->setEnabled(on);
}

void AcquisitionFlow::setViewfinderControlsEnabled(bool on)
{
    for (QAbstractButton *control :
         std::initializer_list<QAbstractButton *>{m_form._pressing, m_form._pulling, m_form._set_alfabase})
        control->setEnabled(on);
}

void AcquisitionFlow::showViewfinderState(const QString &text, const char *colour)
{
    QPushButton *button = m_form._button_live;
    button->setText(text);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, QColor(QLatin1String(colour)));
    button->setPalette(palette);
}

void AcquisitionFlow::slotLiveImage()
{
    TRACE_SLOT("slotLiveImage");
    m_live = !m_live;
    if (m_live) {
        setViewfinderControlsEnabled(true);
        m_form._image_measure->SetMidButtonLineEnabled(true);
        SetAllEnabled(false);
        m_form._button_live->setEnabled(false);
        showViewfinderState(tr("STOP Viewfinder"), "#EE0000");
        m_engine.LiveImage(true);
        m_form._button_live->setEnabled(true);
        // A viewfinder still ending from its switch-off that does not end in time keeps the new one from
        // starting: the controls then say it is off.
        if (m_engine.IsLive())
            return;
    }
    StopLiveImage();
    SetAllEnabled(true);
}

void AcquisitionFlow::StopLiveImage()
{
    TRACE_FUNC("StopLiveImage");
    setViewfinderControlsEnabled(false);
    m_live = false;
    m_form._image_measure->SetMidButtonLineEnabled(false);
    m_form._button_live->setEnabled(false);
    m_engine.LiveImage(false);
    showViewfinderState(tr("START &Viewfinder"), "#008B00");
    m_form._button_live->setEnabled(true);
}

void AcquisitionFlow::InitMeasurement()
{
    TRACE_FUNC("InitMeasurement");
    SetAllEnabled(false);
    m_form._name->setText(QStringLiteral("unnamed"));
    StopLiveImage();
    // All seven buttons stay disabled until the run has ended.
    m_form._button_live->setEnabled(false);
    const QPixmap logo = dialogs::windowLogo();
    for (QLabel *thumbnail :
         {m_form._image_magnitudeerror, m_form._image_magnitude, m_form._image_directionerror, m_form._image_direction})
        thumbnail->setPixmap(logo);
    for (ResultDisplay *view :
         {m_form._result_direction, m_form._result_magnitude, m_form._result_intensity, m_form._result_user})
        view->ClearImage();
}

void AcquisitionFlow::StartMeasurement(int width)
{
    const auto run = runUnderWay();
    InitMeasurement();
    m_engine.StartMeasurement(width);
}

void AcquisitionFlow::slotMeasurementReady()
{
    TRACE_SLOT("slotMeasurementReady");
    emit signalFitResultViews(m_form._result_direction->DisplayWidth(), 1.0, 0, 0);
    if (m_live && !m_engine.IsLive()) {
        // The viewfinder ended without its switch (Escape stops the workers): its controls say it is off.
        m_live = false;
        setViewfinderControlsEnabled(false);
        m_form._image_measure->SetMidButtonLineEnabled(false);
        showViewfinderState(tr("START &Viewfinder"), "#008B00");
    }
    SetAllEnabled(true);
    if (!settings().GetKeepROINewMeasurement())
        m_form._result_direction->ClearSelection();
}

void AcquisitionFlow::slotMeasureLine(QPoint start, QPoint end)
{
    TRACE_SLOT("slotMeasureLine");
    m_lineStart = start;
    m_lineEnd = end;
    if (m_form._set_alfabase->isChecked())
        m_engine.slotLine(start, end);
}

void AcquisitionFlow::slotMeasureRect(QRect rect)
{
    TRACE_SLOT("slotMeasureRect");
    m_rect = rect.normalized();
    if (m_form._measure_roi->isChecked())
        m_engine.slotRect(m_rect);
}

void AcquisitionFlow::slotMeasureLineChecked(bool on)
{
    TRACE_SLOT("slotMeasureLineChecked");
    if (on)
        m_engine.slotLine(m_lineStart, m_lineEnd);
    else
        m_engine.slotLine(QPoint(0, 0), QPoint(0, 0));
    m_form._image_measure->SetShowMeasuringLine(on);
}

void AcquisitionFlow::slotMeasureRectChecked(bool on)
{
    TRACE_SLOT("slotMeasureRectChecked");
    m_engine.slotRect(on ? m_rect : QRect());
}

void AcquisitionFlow::PullingPressingSelect(int)
{
    TRACE_FUNC("PullingPressingSelect");
    m_engine.ShiftDirection90();
}

// ---- Worker feedback

void AcquisitionFlow::slotImageReady(int screen, QImage image)
{
    TRACE_SLOT("slotImageReady");
    switch (screen) {
    case ScreenLive:
        m_form._image_live->setPixmap(QPixmap::fromImage(image));
        break;
    case ScreenMeasure:
    case ScreenIntensity:
        m_form._image_measure->SetImage(image);
        break;
    case ScreenMagnitude:
        m_form._image_magnitude->setPixmap(QPixmap::fromImage(image));
        break;
    case ScreenMagnitudeError:
        m_form._image_magnitudeerror->setPixmap(QPixmap::fromImage(image));
        break;
    case ScreenDirection:
        m_form._image_direction->setPixmap(QPixmap::fromImage(image));
        break;
    case ScreenDirectionError:
        m_form._image_directionerror->setPixmap(QPixmap::fromImage(image));
        break;
    default:
        break;
    }
    emit signalImageShown();
}

void AcquisitionFlow::slotSetFlag(char devicecheck, QPixmap flagimage, double percent)
{
    TRACE_SLOT("slotSetFlag");
    switch (devicecheck) {
    case CheckGettingImages:
        m_form._gettingimages_status->setPixmap(flagimage);
        break;
    case CheckCalculation:
        m_form._calculation_status->setPixmap(flagimage);
        break;
    case CheckDisplay:
        m_form._display_status->setPixmap(flagimage);
        break;
    case CheckNewBaseImages:
        m_form._newbaseimages_status->setPixmap(flagimage);
        break;
    case CheckViewfinderMaximum:
        m_form._max_progress->SetLevel(percent);
        m_form._max_percent->setText(QStringLiteral("%1%").arg(wholePercent(percent)));
        break;
    case CheckViewfinderMean:
        m_form._av_progress->SetLevel(percent);
        m_form._av_percent->setText(QStringLiteral("%1%").arg(wholePercent(percent)));
        break;
    case CheckViewfinderReset:
        m_form._max_progress->ResetLevel();
        m_form._av_progress->ResetLevel();
        break;
    default:
        break;
    }
}

void AcquisitionFlow::slotMessage(int messagetype, QString message)
{
    TRACE_SLOT("slotMessage");
    QMessageBox::Icon icon = QMessageBox::Information;
    if (messagetype == MessageError)
        icon = QMessageBox::Critical;
    else if (messagetype == MessageWarning)
        icon = QMessageBox::Warning;
    showBox(icon, tr(systemCaption), message);
}

void AcquisitionFlow::slotSetMeasurementBaseImages(QImage image, int anglenb)
{
    TRACE_SLOT("slotSetMeasurementBaseImages");
    m_engine.SetMeasurementBaseImage(image, anglenb);
}

void AcquisitionFlow::slotSetBaseImage(int type, QImage image)
{
    TRACE_SLOT("slotSetBaseImage");
    m_engine.SetBaseImage(type, image);
}

void AcquisitionFlow::slotStatus(int status)
{
    TRACE_SLOT("slotStatus");
    struct Shown {
        const char *text;
        StatusFlag flag;
    };
    static const Shown shown[] = {{QT_TR_NOOP("Uninitialized"), FlagIdle},
                                  {QT_TR_NOOP("Initializing ..."), FlagBusy},
                                  {QT_TR_NOOP("Initialized"), FlagOk},
                                  {QT_TR_NOOP("Initialization Error"), FlagError},
                                  {QT_TR_NOOP("Initialization Warning"), FlagWarning}};
    const Shown s =
        status >= 0 && status < int(std::size(shown)) ? shown[status] : Shown{QT_TR_NOOP("Unknown Status"), FlagIdle};
    m_form.statusLabel->setText(tr(s.text));
    m_form.statusIconLabel->setPixmap(statusPixmap(s.flag, FlagStyle::Measurement));
}

// ---- Initialisation and calibration

void AcquisitionFlow::slotStart()
{
    TRACE_SLOT("slotStart");
    // "Test again" after a failed check; its end leads on to the calibration when it passes, or offers the test
    // again. The engine gives up any devices first, so the check opens no controller or camera that is still held.
    const auto run = runUnderWay();
    m_form._Test_button->setEnabled(false);
    m_engine.Finish();
    m_form._devices->Initialization();
}

void AcquisitionFlow::slotDevicesFinishedFastCheck()
{
    TRACE_SLOT("slotDevicesFinishedFastCheck");
    // A check stopped on its way (Escape, or the window closing) leads on to no calibration.
    if (m_form._devices->status() != StepOk || m_form._devices->wasStopped()) {
        // The engine gave up its devices for the check: without them it can neither show the viewfinder nor record or
        // measure, so only the check is offered again.
        SetAllEnabled(false);
        m_form._Test_button->setEnabled(true);
        return;
    }
    calibrate(true);
}

void AcquisitionFlow::slotDevicesFinished()
{
    TRACE_SLOT("slotDevicesFinished");
    calibrate(false);
}

void AcquisitionFlow::calibrate(bool fastCheckFirst)
{
    const auto run = runUnderWay();
    SetAllEnabled(false);
    // The engine releases its rotators and camera before the calibration panel opens the same devices.
    m_engine.Finish();
    if (fastCheckFirst)
        m_form._calibration->clearFastCheck();
    m_form._calibration->Initialization();
    m_form._calibration->Finish();
    if (m_form._calibration->wasStopped()) {
        // Stopped on its way (Escape, or the window closing), the calibration left the filters anywhere: the engine
        // is not set up on them, so a measurement asks for a recalibration instead of measuring wrongly.
        m_form._calibration_button->setEnabled(true);
        m_form._Test_button->setEnabled(true);
        return;
    }
    slotInitMeasurement();
}

void AcquisitionFlow::slotStartCalibration()
{
    TRACE_SLOT("slotStartCalibration");
    if (showBox(QMessageBox::Information, tr(systemCaption),
                tr("Make sure, that object is not in the measurement path!"), true))
        slotDevicesFinished();
}

void AcquisitionFlow::slotInitMeasurement()
{
    TRACE_SLOT("slotInitMeasurement");
    const int result = m_engine.Initialization();
    if (result != StepError) {
        SetAllEnabled(true);
        if (result == StepWarning)
            logArchiver().Log(WARNING, QStringLiteral("Warning occured during initialization of the measurement!"));
        return;
    }
    // Without its devices the engine can neither show the viewfinder nor record or measure: only a new calibration
    // or device check is offered, and the operator learns why.
    SetAllEnabled(false);
    m_form._calibration_button->setEnabled(true);
    m_form._Test_button->setEnabled(true);
    logArchiver().Log(ERROR, QStringLiteral("Cannot initialize measurement!"));
    showBox(QMessageBox::Critical, tr(systemCaption), tr("Cannot initialize measurement!"));
}

void AcquisitionFlow::slotNewBaseImages()
{
    TRACE_SLOT("slotNewBaseImages");
    showBox(QMessageBox::Information, tr("Vindalo"),
            tr("Please make sure that no object is in the measurement path except for the immersion."));
    // While the viewfinder runs the engine records nothing and ends no run: its controls stay as they are.
    const bool recording = !m_engine.IsLive();
    if (recording)
        SetAllEnabled(false);
    const auto run = runUnderWay();
    const bool recorded = m_engine.NewBaseImages();
    if (recorded)
        showBox(QMessageBox::Information, tr("Vindalo"), tr("Base images have been recorded."));
}
