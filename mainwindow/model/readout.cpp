#include "mainwindow/model/readout.h"

#include "results/magnitudeunits.h"
#include "results/numberformat.h"

#include <QChar>

#include <algorithm>
#include <cmath>

namespace readout
{

namespace
{

const QChar degree(0x00B0);

// The shared rule of direction and magnitude: the special words first, then the value; any other special value
// says "no value", as the graphs do.
QString reading(double value, double error, const QString &valueText)
{
    if (value == ValueTooDark)
        return QStringLiteral("Undetermined: too dark");
    if (value == ValueOverexposed)
        return QStringLiteral("Overexposured");
    if (error == ValueTooDark)
        return QStringLiteral("Undetermined: too high error");
    if (value < ValueUndetermined)
        return valueText;
    return QStringLiteral("no value");
}

} // namespace

Unit unitOfDisplayMode(int displayMode)
{
    const magnitudeunits::Unit *unit = magnitudeunits::find(displayMode);
    if (!unit)
        return {};
    return {magnitudeunits::text(unit->readout, "vindalo", degree), unit->readoutDecimals};
}

QString directionReading(double d, double e)
{
    return reading(d, e, QStringLiteral("%1 %2").arg(numberformat::fixed(d, 0), degree));
}

QString magnitudeReading(const Reading &m, double me, const Unit &unit)
{
    const QString text = QStringLiteral("%1 %2").arg(numberformat::fixed(m.value, unit.decimals), unit.text);
    // A measured magnitude is a number however large thin glass makes it; the special values' words are for
    // pixels without one.
    if (m.measured)
        return me == ValueTooDark ? QStringLiteral("Undetermined: too high error") : text;
    return reading(m.value, me, text);
}

QString intensityReading(double v, const Unit &unit)
{
    if (v == ValueOverexposed)
        return QStringLiteral("Overexposured");
    if (v < ValueUndetermined)
        return numberformat::fixed(v, unit.decimals) + QLatin1Char(' ');
    return QString();
}

QString title(const QString &word, const QString &reading)
{
    return reading.isEmpty() ? word : word + QStringLiteral(" - ") + reading;
}

QPoint pointOnLine(int x, QPoint start, QPoint end)
{
    const double t = std::clamp(x, 0, 10000) / 10000.0;
    // The distance along each axis may exceed an int (a line read from a file); the point itself lies between the
    // end points and fits.
    auto along = [t](int from, int to) { return int(from + qint64(std::trunc((double(to) - from) * t))); };
    return QPoint(along(start.x(), end.x()), along(start.y(), end.y()));
}

QSize fieldOfView(int objectiveZoom)
{
    // A zoom of 0 or below names no objective (and 0 would divide by zero): it reads as the smallest one, 10.
    const double z = objectiveZoom > 0 ? objectiveZoom : 10;
    return QSize(int(304.88 / z + 4.51 + 0.1), int(243.904 / z + 3.608 + 0.1));
}

} // namespace readout
