/*
 * Turns angles into whole motor steps and passes these, together with light switching, to a driver
 * that the device factory creates for the id. Radians are converted to degrees, degrees to steps,
 * and the steps go to the driver under the mutex. The fraction lost in rounding is shared state
 * between rotations. The two tests are built from the same public calls.
 */
#include "instrument/izator.h"

#include "app/trace.h"
#include "instrument/devicedriver.h"
#include "instrument/workerevents.h"

#include <QMutexLocker>

#include <cmath>
#include <limits>

namespace
{
constexpr double pi = 3.14159265;
constexpr double stepsPerTurn = 1000.0;
} // namespace

Izator::Izator(char id)
{
    trace::plain(QStringLiteral("CONSTRUCTOR Izator"));
    portName = PortName(id);
    m_driver = deviceDriverFactory().CreateRotator(id);
    connected = m_driver->Connected();
    foundIds = m_driver->FoundIds();
    stepRemainder = 0.0;
    trace::plain(QStringLiteral("CONSTRUCTOR Izator end"));
}

Izator::~Izator()
{
    trace::plain(QStringLiteral("DESTRUCTOR Izator"));
    trace::plain(QStringLiteral("DESTRUCTOR Izator end"));
}

QString Izator::PortName(char id)
{
    return deviceDriverFactory().PortName(id);
}

bool Izator::IsOpen()
{
    QMutexLocker lock(&m_mutex);
    return m_driver->IsOpen();
}

int Izator::Step(int steps)
{
    QMutexLocker lock(&m_mutex);
    return m_driver->Step(steps);
}

int Izator::RotateDeg(double degrees)
{
    // The inner block frees the mutex before Step locks it again; QMutex is not recursive by
    // default, so holding it across the call would deadlock.
    int steps;
    {
        QMutexLocker lock(&m_mutex);
        // 30 degrees is 83.33 steps: 83 are sent and 0.33 is carried, so a second 30 gives 83.67,
        // sending 83 and carrying 0.67.
        const double s = degrees * stepsPerTurn / 360.0 + stepRemainder;
        // An angle that is no number, or a move beyond any motor count, is refused without moving.
        if (!(std::fabs(s) < std::numeric_limits<int>::max()))
            return StepError;
        steps = int(s); // toward zero, so the carried fraction keeps the sign of the move
        stepRemainder = s - steps;
    }
    return Step(steps);
}

int Izator::RotateRad(double radians)
{
    return RotateDeg(radians / pi * 180.0);
}

// A warning on the forward step still lets the back step run, so the motor is returned. Neither
// step touches the carried fraction.
int Izator::Check()
{
    trace::plain(QStringLiteral("check"));
    if (!IsOpen())
        return StepError;
    const int forward = Step(+1);
    if (forward == StepError)
        return StepError;
    const int back = Step(-1);
    if (back == StepError)
        return StepError;
    return (forward == StepWarning || back == StepWarning) ? StepWarning : StepOk;
}

int Izator::LaserOn()
{
    QMutexLocker lock(&m_mutex);
    return m_driver->LaserOn();
}

int Izator::LaserOff()
{
    QMutexLocker lock(&m_mutex);
    return m_driver->LaserOff();
}

// Each call locks separately, so another thread's command can fall between on and off.
int Izator::LaserCheck()
{
    if (!IsOpen())
        return StepError;
    int r = LaserOn();
    if (r == StepError || r == StepWarning)
        return r;
    r = LaserOff();
    if (r == StepError || r == StepWarning)
        return r;
    return StepOk;
}
