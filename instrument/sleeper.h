#pragma once

// The waits of the acquisition workers (the viewfinder's pause between frames, the settling time after the
// viewfinder is switched on or off) go through one sleeper, so tests can replace the real waits.

class Sleeper
{
public:
    virtual ~Sleeper() = default;
    virtual void Sleep(int milliseconds) = 0;
};

// The process-wide sleeper: QThread::msleep unless another was installed.
Sleeper &sleeper();
// Installs a sleeper (not owned); nullptr restores the real one.
void setSleeper(Sleeper *s);
