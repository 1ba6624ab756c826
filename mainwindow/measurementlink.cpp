/*
 * Gives callers free functions around a Measurement they hold only as a pointer. The object from
 * create() must exist before connectWindow() wires it, and destroy() only deletes, so finish() is
 * a call of its own.
 */
#include "mainwindow/measurementlink.h"

#include "instrument/measurement.h"

#include <QPushButton>
#include <QSlider>

namespace measurementlink
{

Measurement *create()
{
    return new Measurement();
}

void destroy(Measurement *measurement)
{
    delete measurement;
}

void connectWindow(Measurement *measurement, QObject *window, QSlider *shutter, QPushButton *resetViewfinder)
{
    // sliderMoved comes only from dragging, so a value set by the program does not reach the
    // engine.
    if (shutter)
        QObject::connect(shutter, &QSlider::sliderMoved, measurement, &Measurement::slotShutterUserChanged);
    // The window's type is not visible here; its slots are found by their signatures.
    QObject::connect(measurement, SIGNAL(signalSetResultImage(QImage, int)), window,
                     SLOT(slotSetResultImage(QImage, int)));
    QObject::connect(measurement, SIGNAL(signalDisplayResultImage(int)), window, SLOT(slotDisplayResultImage(int)));
    QObject::connect(measurement, SIGNAL(signalSetMeasureDateTime(QDateTime)), window,
                     SLOT(slotSetMeasureDateTime(QDateTime)));
    if (resetViewfinder)
        QObject::connect(resetViewfinder, &QPushButton::clicked, measurement, &Measurement::slotResetViewFinder);
}

QObject *asObject(Measurement *measurement)
{
    // The conversion to the base class needs the full class definition, which this source
    // includes.
    return measurement;
}

void finish(Measurement *measurement)
{
    measurement->Finish();
}

} // namespace measurementlink
