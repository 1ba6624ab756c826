#include "startup/debuglogbox.h"

#include "app/debugchannel.h"
#include "mainwindow/dialogs.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace
{

// How often a box waiting for a quiet moment looks again.
constexpr int quietCheckMs = 500;

bool quiet()
{
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
           QApplication::mouseButtons() == Qt::NoButton;
}

} // namespace

DebugLogBox::DebugLogBox(QWidget *window) : window(window)
{
    // The channel tells from whichever thread logged: the box is shown from the event loop of this one.
    setDebugLogProblemHandler([this](const QString &text) {
        QMetaObject::invokeMethod(
            this, [this, text] { tell(text); }, Qt::QueuedConnection);
    });
}

DebugLogBox::~DebugLogBox()
{
    setDebugLogProblemHandler({});
}

void DebugLogBox::tell(const QString &text)
{
    waiting = text;
    if (busy)
        return;
    busy = true;
    showWhenQuiet();
}

void DebugLogBox::showWhenQuiet()
{
    if (!window || waiting.isEmpty()) {
        busy = false;
        return;
    }
    if (!quiet()) {
        QTimer::singleShot(quietCheckMs, this, &DebugLogBox::showWhenQuiet);
        return;
    }
    const QString text = std::exchange(waiting, QString());
    dialogs::showWarning(window->palette(), QCoreApplication::translate("vindalo", "Writing Debug Log Failed"), text);
    // What was told while the box stood comes next, again at a quiet moment.
    showWhenQuiet();
}
