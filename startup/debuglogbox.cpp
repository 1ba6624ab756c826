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
// The most texts one box holds: the channel tells each problem once, so only a log that fails again and again while
// the operator is away comes near it.
constexpr int waitingLimit = 20;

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
    waiting.append(text);
    if (waiting.size() > waitingLimit) {
        waiting.removeFirst();
        ++dropped;
    }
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
    QStringList texts = std::exchange(waiting, QStringList());
    if (const int earlier = std::exchange(dropped, 0)) {
        texts.prepend(earlier == 1 ? QCoreApplication::translate("vindalo", "An earlier problem with the debug log is "
                                                                            "in the lines kept in memory (\"Save Log\") "
                                                                            "only.")
                                   : QCoreApplication::translate("vindalo", "%1 earlier problems with the debug log are "
                                                                            "in the lines kept in memory (\"Save "
                                                                            "Log\") only.")
                                         .arg(earlier));
    }
    dialogs::showWarning(window->palette(), QCoreApplication::translate("vindalo", "Writing Debug Log Failed"),
                         texts.join(QStringLiteral("\n\n")));
    // What was told while the box stood comes next, again at a quiet moment.
    showWhenQuiet();
}
