// A setter of the settings store: the whole write the operator waits for when a control changes a setting (the
// lock beside the settings file taken and given back, the file read, merged and replaced), on a settings file as
// the store leaves it after a start.

#include "app/settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

void BM_SetterWritesAChangedField(benchmark::State &state)
{
    Settings store;
    int cutoff = 0;
    for (auto _ : state)
        store.SetIntensityCutoff(++cutoff % 100);
    if (!store.WriteError().isEmpty())
        state.SkipWithError(qPrintable(store.WriteError()));
}
BENCHMARK(BM_SetterWritesAChangedField)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The operator's settings stay untouched: the store's file lives in a scratch folder.
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.path()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
