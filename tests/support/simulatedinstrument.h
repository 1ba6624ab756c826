#pragma once

// A simulated polarimeter bench for tests: two rotators (polariser and analyser, 1000 steps per turn), the
// light switched through the polariser's controller, a fixed quarter-wave element, an optional birefringent
// object and a 960 x 768 camera. Frames are rendered from the Stokes model
//
//   source -> polariser (P) -> quarter-wave element (Q) -> object (retardance, axis) -> analyser (A)
//   intensity = exposure * I0 * 1/2 (S0 + S1 cos 2A + S2 sin 2A), rounded and clipped to 0..255,
//
// so a measurement has a known answer. The physical state lives here, shared by every device object made
// while the bench is installed, keyed by device id (equal ids share one rotator). Every call is logged, and
// any operation can be made to answer a chosen result at a chosen call.

#include "instrument/devicedriver.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct SimulatedCall {
    qint64 milliseconds;
    char id; // the controller id, or 'C' for the camera
    QString operation;
    QString arguments;
    int result;
};

// Retardance and fast-axis direction of the object at a pixel, in degrees.
struct Retarder {
    double retardance = 0.0;
    double axis = 0.0;
};

class SimulatedInstrument : public DeviceDriverFactory
{
public:
    static constexpr int sensorWidth = 960;
    static constexpr int sensorHeight = 768;
    static constexpr double degreesPerStep = 0.36;

    SimulatedInstrument();
    ~SimulatedInstrument() override; // uninstalls itself

    // Makes the device objects created from now on use this bench.
    void Install();

    // --- the bench as built -------------------------------------------------------------------------------
    double polarizatorZero = 45.0; // polariser angle at step 0, degrees (Q + 45: circular light)
    double analizatorZero = 0.0;   // analyser angle at step 0, degrees
    double quarterWave = 0.0;      // fast axis of the quarter-wave element, degrees
    // Source intensity I0 at a sensor pixel (default uniform 200).
    std::function<double(int x, int y)> source;
    // The object at a sensor pixel; none by default.
    std::function<Retarder(int x, int y)> object;
    // Brightest pixel that AutoShutter aims at; 0 leaves the exposure alone.
    double autoShutterTarget = 200.0;

    QSet<char> disconnectedIds; // controllers that do not answer
    QSet<char> closedIds;       // controllers whose port is not open
    QList<char> foundIds;       // what a controller search reports
    bool cameraOpens = true;

    // --- scripting ------------------------------------------------------------------------------------------
    // The call with this index (from 0, counted per operation over the whole bench) answers result instead.
    // Operations: Step, LaserOn, LaserOff, Open, Init, Grab, AutoShutter, SetShutter.
    void FailAt(const QString &operation, int callIndex, int result);
    // Grab number k (from 0) succeeds but delivers a null frame.
    void NullFrameAt(int grabIndex);
    // The next grabs deliver frames of these mean values, one per grab, before rendering resumes: uniform for a
    // whole number, a brighter strip on the right for the fraction.
    void ScriptMeans(const QList<double> &means);

    // Content changes invalidate the rendered scene; call after changing source, object or the optics.
    void SceneChanged();

    // --- state and log --------------------------------------------------------------------------------------
    int Steps(char id) const;
    double AngleDeg(char id, double zero) const;
    bool LightOn() const;
    double Exposure() const;
    int OpenCameras() const;
    QList<SimulatedCall> Calls() const;
    // The log as "id:Operation(arguments)=result" lines, optionally only one operation.
    QStringList CallLines(const QString &operation = QString()) const;
    int Count(const QString &operation) const;
    void ClearLog();

    // The frame the camera would deliver now at the sensor's full width.
    QImage RenderFrame();
    // The circular handedness of the light reaching the object: +1, -1 or 0 (not circular).
    int Handedness();

    // DeviceDriverFactory
    QString PortName(char id) override;
    std::unique_ptr<RotatorDriver> CreateRotator(char id) override;
    std::unique_ptr<CameraDriver> CreateCamera() override;

    // Used by the drivers.
    int Record(char id, const QString &operation, const QString &arguments, int result);
    int Scripted(const QString &operation, int normalResult);
    bool IdConnected(char id) const;
    bool IdOpen(char id) const;
    int DoStep(char id, int steps);
    int DoLight(char id, bool on);
    bool DoOpen();
    int DoInit();
    int DoGrab(int width, QImage &frame);
    int DoSetShutter(double factor);
    int DoAutoShutter();
    int DoClose();

private:
    void RenderSceneLocked();
    QImage RenderLocked();
    char PolarizatorIdLocked() const;
    char AnalizatorIdLocked() const;

    mutable QMutex m_mutex;
    QElapsedTimer m_clock;
    QHash<char, int> m_steps;
    bool m_light = false;
    double m_exposure = 1.0;
    int m_openCameras = 0;
    QHash<QString, QHash<int, int>> m_failures;
    QHash<QString, int> m_callCounts;
    QSet<int> m_nullFrames;
    QList<double> m_scriptedMeans;
    QList<SimulatedCall> m_log;
    // Per sensor pixel: exposure-free Stokes S0, S1, S2 after the object, for the polariser step below.
    std::vector<float> m_s0, m_s1, m_s2;
    int m_sceneSteps = 0;
    bool m_sceneValid = false;
};
