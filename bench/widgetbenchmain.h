#pragma once

// The start of a benchmark of widgets: a QApplication on the offscreen platform (unless another one is asked
// for), with the debug lines muted because the widgets trace as they work and the figures must stay readable.

#include <QApplication>

#include <benchmark/benchmark.h>

// `beforeQuit` runs while the application still exists: windows a benchmark kept for all its runs go there.
inline int RunWidgetBenchmarks(int argc, char **argv, void (*beforeQuit)() = nullptr)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (beforeQuit)
        beforeQuit();
    benchmark::Shutdown();
    return 0;
}
