#pragma once

// The workers' messages as the operator sees them: a modal QMessageBox without parent, with the caption, the
// text, the icon and one "Ok" button (the default) labelled as given, in the palette of the worker that shows it.
// The program installs one with setMessagePresenter at start-up.

#include "instrument/messagepresenter.h"

class MessageBoxPresenter : public MessagePresenter
{
public:
    void Show(Icon icon, const QString &caption, const QString &text, const QString &okText,
              const QPalette &palette) override;
};
