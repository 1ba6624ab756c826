#pragma once

// The one application object of a fuzz target whose reader's output ends in widgets: on the offscreen platform
// unless another is chosen, with the settings store kept in the scratch folder. It lives until the process ends
// and is never destroyed: at exit Qt's own globals, which a shown window fills, are gone before it.

#include "fuzzsupport.h"

#include <QApplication>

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
}

} // namespace fuzz
