#pragma once

// The workers' modal message boxes go through one presenter, so that the workers need no widgets and tests can
// record the messages instead of opening a box that waits for the operator. The program installs the presenter
// that shows message boxes at start-up (instrument/panels/messageboxpresenter.h); until then a message is only
// traced.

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

// The process-wide presenter: the installed one, or one that traces the message when none is installed.
MessagePresenter &messagePresenter();
// Installs a presenter (not owned); nullptr restores the tracing one.
void setMessagePresenter(MessagePresenter *presenter);
