#pragma once

// The pointer read-out of the main window: the texts written into the titles of the direction, magnitude and
// intensity boxes, and the mapping of a line-scan graph position onto the line. Widget-free.

#include "results/resultcodes.h"

#include <QPoint>
#include <QSize>
#include <QString>

namespace readout
{

// Unit text and decimals of the magnitude read-out for a display mode (a MagnitudeUnit; anything else gives
// no text and no decimals).
struct Unit {
    QString text;
    int decimals = 0;
};
Unit unitOfDisplayMode(int displayMode);

// The reading of a direction d with error e ("45 °", the special words, or "no value").
QString directionReading(double d, double e);
// The reading of a magnitude m with error me in the unit: a number where m is a measurement, however large, and
// the special value's words where it stands in for one.
QString magnitudeReading(const Reading &m, double me, const Unit &unit);
// The reading of an intensity (or per-pixel thickness) with the magnitude's decimals and no unit.
QString intensityReading(double v, const Unit &unit);
// "Word" alone without a reading, else "Word - reading".
QString title(const QString &word, const QString &reading);

// The point of the line start..end at graph position x (0..10000 across the plot; clamped).
QPoint pointOnLine(int x, QPoint start, QPoint end);

// Field of view in whole millimetres at an objective zoom (35 x 28 at 10; a zoom of 0 or below gives that of 10).
QSize fieldOfView(int objectiveZoom);

} // namespace readout
