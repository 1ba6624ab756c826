// The live stress viewfinder of the measurement engine and its controls.

#include "instrument/measurement.h"

#include "instrument/workerevents.h"

void Measurement::ViewfinderLoop()
{
    // The viewfinder's frame loop arrives with the viewfinder itself; until then a switched-on viewfinder
    // ends at once, with the finish event every run posts.
}

void Measurement::slotLine(QPoint, QPoint) {}

void Measurement::ShiftDirection90() {}

void Measurement::slotResetViewFinder() {}

void Measurement::slotShutterUserChanged(int) {}
