#pragma once

// The Properties dialog of a main window, opened from its Settings menu as the operator opens it.

#include "mainwindow/resultdisplaysettings.h"
#include "mainwindow/vindalo.h"
#include "tests/support/modaldriver.h"

#include <QMenu>

#include <functional>

namespace fixtures
{

// Opens the dialog and hands it, running, to `act`, which answers it; false when the menu has no such item or the
// dialog never came.
inline bool inProperties(vindalo *window, const std::function<void(ResultDisplaySettings *)> &act)
{
    ModalDriver driver;
    driver.act([&act](QWidget *w) {
        auto *dialog = qobject_cast<ResultDisplaySettings *>(w);
        if (!dialog)
            return false;
        act(dialog);
        return true;
    });
    for (QAction *item : window->SettingsMenu()->actions()) {
        if (item->text() == QStringLiteral("&Properties")) {
            item->trigger();
            return driver.done();
        }
    }
    return false;
}

} // namespace fixtures
