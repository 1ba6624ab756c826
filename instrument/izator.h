#pragma once

// One motor-driven rotating polarising filter (polariser or analyser), addressed by its settings device id.
// The light source has no object of its own: it is switched through the polariser's controller.
// Calls are serialised, so the GUI thread and the viewfinder thread may share one object.

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>

class RotatorDriver;

class Izator : public QObject
{
    Q_OBJECT

public:
    explicit Izator(char id);
    ~Izator() override;

    static QString PortName(char id);

    bool IsOpen();
    // Relative move in motor steps (1000 per turn); negative turns backwards.
    int Step(int steps);
    // Relative rotation; the fraction of a step left over is carried into the next rotation.
    int RotateDeg(double degrees);
    int RotateRad(double radians);
    // Controller test: one step forward and back.
    int Check();
    int LaserOn();
    int LaserOff();
    // Light test: on, then off.
    int LaserCheck();

    bool connected = false;
    double stepRemainder = 0.0;
    QList<char> foundIds;

private:
    std::unique_ptr<RotatorDriver> m_driver;
    QString portName;
    QMutex m_mutex;
};
