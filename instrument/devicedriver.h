#pragma once

// The hardware behind the device objects. Izator and Grabimage keep the conventions the rest of the program
// relies on (relative moves of 1000 steps per turn, the carried step fraction, the light switched through
// the polariser's controller, 8-bit frames); a driver only talks to one controller or to the camera.
//
// The program uses the placeholder drivers, which answer with this build's fixed results. Tests install a
// factory of their own (the simulated instrument) before they create device objects.

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

// One rotator controller, addressed by its device id character.
class RotatorDriver
{
public:
    virtual ~RotatorDriver() = default;
    // Whether the controller answered when the driver was made.
    virtual bool Connected() const = 0;
    // The controller ids seen while looking for this one.
    virtual QList<char> FoundIds() const = 0;
    virtual bool IsOpen() = 0;
    // Relative move in motor steps; negative turns backwards. Returns a step result.
    virtual int Step(int steps) = 0;
    virtual int LaserOn() = 0;
    virtual int LaserOff() = 0;
};

// The camera.
class CameraDriver
{
public:
    virtual ~CameraDriver() = default;
    virtual bool Open() = 0;
    virtual int Init() = 0;
    // Captures one frame at the given output width; on success (a result other than 1) frame receives it as
    // an 8-bit indexed image whose pixel index is the intensity.
    virtual int Grab(int width, QImage &frame) = 0;
    // Exposure as a factor on the current exposure.
    virtual int SetShutter(double factor) = 0;
    virtual int AutoShutter() = 0;
    virtual int Close() = 0;
};

class DeviceDriverFactory
{
public:
    virtual ~DeviceDriverFactory() = default;
    // The port that serves the controller with this id.
    virtual QString PortName(char id) = 0;
    virtual std::unique_ptr<RotatorDriver> CreateRotator(char id) = 0;
    virtual std::unique_ptr<CameraDriver> CreateCamera() = 0;
};

// The factory the device objects use; the placeholder factory unless one was installed.
DeviceDriverFactory &deviceDriverFactory();
// Installs a factory (not owned; it must outlive the device objects made with it); nullptr restores the
// placeholder factory.
void setDeviceDriverFactory(DeviceDriverFactory *factory);

// This build's fixed results: the controllers are never connected, the camera never opens, and every move,
// light switch, capture and exposure setting reports an error.
class PlaceholderRotatorDriver : public RotatorDriver
{
public:
    bool Connected() const override { return false; }
    QList<char> FoundIds() const override { return {}; }
    bool IsOpen() override { return false; }
    int Step(int) override { return 1; }
    int LaserOn() override { return 1; }
    int LaserOff() override { return 1; }
};

class PlaceholderCameraDriver : public CameraDriver
{
public:
    bool Open() override { return false; }
    int Init() override { return 1; }
    int Grab(int, QImage &) override { return 1; }
    int SetShutter(double) override { return 1; }
    int AutoShutter() override { return 1; }
    int Close() override { return 0; }
};

class PlaceholderDriverFactory : public DeviceDriverFactory
{
public:
    QString PortName(char) override { return QString(); }
    std::unique_ptr<RotatorDriver> CreateRotator(char) override;
    std::unique_ptr<CameraDriver> CreateCamera() override;
};
