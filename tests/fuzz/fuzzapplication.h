#pragma once

// The one application object of a fuzz target whose reader's output ends in widgets: on the offscreen platform
// unless another is chosen, with the settings store kept in the scratch folder. It is destroyed at exit.

#include "fuzzsupport.h"

#include <QApplication>

#include <cstdlib>

namespace fuzz
{

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    redirectSettings(scratchFolder());
    new QApplication(argc, argv);
    std::atexit([] { delete QCoreApplication::instance(); });
}

} // namespace fuzz
