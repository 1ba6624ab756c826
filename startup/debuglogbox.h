#pragma once

// The operator learns that the debug log stopped (it cannot be opened, or a write failed) from a warning box,
// "Writing Debug Log Failed", with the debug channel's own words. The box comes at a quiet moment: when no other
// box or dialog is open, no menu is down and no mouse button is held, so that it neither breaks into what the
// operator is doing nor hides behind another box. One box at a time: of what is told while one waits or stands,
// the latest comes after it.

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

class DebugLogBox : public QObject
{
public:
    // Takes over the debug channel's problems for as long as it lives, also those told before; its boxes take the
    // palette of `window`, and none comes once the window is gone.
    explicit DebugLogBox(QWidget *window);
    ~DebugLogBox() override;
    DebugLogBox(const DebugLogBox &) = delete;
    DebugLogBox &operator=(const DebugLogBox &) = delete;

private:
    void tell(const QString &text);
    void showWhenQuiet();

    QPointer<QWidget> window;
    // The latest text not yet shown.
    QString waiting;
    // A box waits for a quiet moment or stands.
    bool busy = false;
};
