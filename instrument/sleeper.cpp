/*
 * Holds the replaceable sleeper as an atomic pointer, where null selects the built-in one.
 */
#include "instrument/sleeper.h"

#include <QThread>

#include <atomic>

namespace
{

class ThreadSleeper : public Sleeper
{
public:
    void Sleep(int milliseconds) override { QThread::msleep(static_cast<unsigned long>(milliseconds)); }
};

std::atomic<Sleeper *> installedSleeper{nullptr};

} // namespace

Sleeper &sleeper()
{
    static ThreadSleeper real;
    // Loaded once, so test and result use the same pointer.
    Sleeper *s = installedSleeper.load();
    return s ? *s : real;
}

void setSleeper(Sleeper *s)
{
    installedSleeper.store(s);
}
