#pragma once

// The simulated bench in use, for tests of the acquisition: while it lives the devices made are the bench's, and
// the waits of the acquisition workers go to the recording sleeper instead of the clock. Made in a test's init()
// and dropped in its cleanup(), it gives every case a bench as built and an empty record of waits.

#include "instrument/sleeper.h"
#include "simulatedinstrument.h"
#include "tests/support/recordingsleeper.h"
#include "tests/support/settingsfolder.h"

namespace fixtures
{

class BenchInUse
{
public:
    BenchInUse()
    {
        bench.Install();
        setSleeper(&sleeper);
    }
    ~BenchInUse() { setSleeper(nullptr); }
    BenchInUse(const BenchInUse &) = delete;
    BenchInUse &operator=(const BenchInUse &) = delete;

    SimulatedInstrument bench;
    RecordingSleeper sleeper;
};

// The bench in use with a settings store of defaults in a folder of its own, as the measurement engine's tests
// start from.
class EngineBench : public BenchInUse
{
public:
    SettingsFolder config;
};

} // namespace fixtures
