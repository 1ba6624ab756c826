#pragma once

// The workers' modal message boxes go through one presenter, so tests can record them instead of opening a
// box that waits for the operator.

#include <QPalette>
#include <QString>

class MessagePresenter
{
public:
    enum Icon { Information, Warning, Critical };

    virtual ~MessagePresenter() = default;
    // Shows a modal box with one "Ok" button and returns when it is closed.
    virtual void Show(Icon icon, const QString &caption, const QString &text, const QString &okText,
                      const QPalette &palette) = 0;
};

// The process-wide presenter: a QMessageBox without parent unless another was installed.
MessagePresenter &messagePresenter();
// Installs a presenter (not owned); nullptr restores the message box.
void setMessagePresenter(MessagePresenter *presenter);
