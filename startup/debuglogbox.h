#pragma once

// The operator learns that the debug log stopped (it cannot be opened, or a write failed) from a warning box,
// "Writing Debug Log Failed", with the debug channel's own words. The box comes at a quiet moment: when no other
// box or dialog is open, no menu is down and no mouse button is held, so that it neither breaks into what the
// operator is doing nor hides behind another box. One box at a time: what is told while one waits or stands comes
// in the next one, every text in the order told (the newest few dozen, where far more come before the operator
// can answer).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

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
    // The texts not yet shown, in the order told.
    QStringList waiting;
    // How many older texts gave way to newer ones before they could be shown.
    int dropped = 0;
    // A box waits for a quiet moment or stands.
    bool busy = false;
};
