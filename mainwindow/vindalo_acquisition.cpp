// The acquisition workflow of the Init and Measure pages: the window's slots hand over to AcquisitionFlow.

#include "mainwindow/vindalo.h"

#include "mainwindow/acquisitionflow.h"

// The measurement worker must exist before this runs, because it is dereferenced here. Every other
// function in this file uses the acquisition pointer without a check, so this has to run before
// any of those slots can be reached.
void vindalo::createAcquisitionFlow()
{
    acquisition = new AcquisitionFlow(*this, *measurementWorker, this);
    // The acquisition flow asks for a fit through a signal; the window's slot passes the request
    // on to the Result page, so the flow needs no call to the page here.
    connect(acquisition, &AcquisitionFlow::signalFitResultViews, this, &vindalo::slotResultDisplayResize);
    // The grid state is read when the signal arrives, not when it is connected, so a shown image
    // gets the setting in force at that moment. Grid(bool) also updates the grid of the measure
    // image through GridBase.
    connect(acquisition, &AcquisitionFlow::signalImageShown, this, [this] { Grid(page->State().GridOn()); });
}

void vindalo::SetAllEnabled(bool on)
{
    acquisition->SetAllEnabled(on);
}

void vindalo::StopLiveImage()
{
    acquisition->StopLiveImage();
}

void vindalo::InitMeasurement()
{
    acquisition->InitMeasurement();
}

void vindalo::slotLiveImage()
{
    acquisition->slotLiveImage();
}

void vindalo::slotStartMeasurement()
{
    // The three start slots take the same path and differ only in this number: 288 for the fast
    // run, 600 here and 960 for the HQ run.
    acquisition->StartMeasurement(600);
}

void vindalo::slotStartMeasurementHQ()
{
    acquisition->StartMeasurement(960);
}

void vindalo::slotStartMeasurementFast()
{
    acquisition->StartMeasurement(288);
}

void vindalo::slotMeasurementReady()
{
    acquisition->slotMeasurementReady();
}

void vindalo::slotMeasureLine(QPoint start, QPoint end)
{
    acquisition->slotMeasureLine(start, end);
}

void vindalo::slotMeasureRect(QRect rect)
{
    acquisition->slotMeasureRect(rect);
}

void vindalo::slotMeasureLineChecked(bool on)
{
    acquisition->slotMeasureLineChecked(on);
}

void vindalo::slotMeasureRectChecked(bool on)
{
    acquisition->slotMeasureRectChecked(on);
}

void vindalo::PullingPressingSelect(int type)
{
    acquisition->PullingPressingSelect(type);
}

void vindalo::slotImageReady(int screen, QImage image)
{
    acquisition->slotImageReady(screen, image);
}

void vindalo::slotSetFlag(char devicecheck, QPixmap flagimage, double percent)
{
    acquisition->slotSetFlag(devicecheck, flagimage, percent);
}

void vindalo::slotSetFlag(char devicecheck, QPixmap flagimage)
{
    // This overload has no percentage to report and passes 0.0, so both forms of the slot end in
    // the same function of the flow.
    acquisition->slotSetFlag(devicecheck, flagimage, 0.0);
}

void vindalo::slotMessage(int messagetype, QString message)
{
    acquisition->slotMessage(messagetype, message);
}

void vindalo::slotSetMeasurementBaseImages(QImage image, int anglenb)
{
    acquisition->slotSetMeasurementBaseImages(image, anglenb);
}

void vindalo::slotSetBaseImage(int type, QImage image)
{
    acquisition->slotSetBaseImage(type, image);
}

void vindalo::slotStatus(int status)
{
    acquisition->slotStatus(status);
}

void vindalo::slotStart()
{
    acquisition->slotStart();
}

void vindalo::slotDevicesFinishedFastCheck()
{
    acquisition->slotDevicesFinishedFastCheck();
}

void vindalo::slotDevicesFinished()
{
    acquisition->slotDevicesFinished();
}

void vindalo::slotStartCalibration()
{
    acquisition->slotStartCalibration();
}

void vindalo::slotInitMeasurement()
{
    acquisition->slotInitMeasurement();
}

void vindalo::slotNewBaseImages()
{
    acquisition->slotNewBaseImages();
}
