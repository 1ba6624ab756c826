#pragma once

// What the palette and glass-type forms add to the main form's building blocks: the read-only unit choice, the
// failure box and the file dialogs of these dialogs.

#include "forms/formhelpers.h"

#include <QBoxLayout>
#include <QSizePolicy>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QSpacerItem;
class QWidget;

namespace paletteforms
{

// The main form's building blocks serve these forms too; their nested layouts keep Qt's default spacing of 6.
using forms::addSpacer;
using forms::keepOwnFont;
using forms::makeWidget;
using forms::refill;
using forms::setSizeTypes;
inline QHBoxLayout *makeRow(const char *name)
{
    return forms::makeRow(name, 6);
}
inline QVBoxLayout *makeColumn(const char *name)
{
    return forms::makeColumn(name, 6);
}

// The caption of a choice shown read-only: one line high, at least 140 wide, with its own font.
QLabel *makeChoiceCaption(QWidget *parent, const char *name);
// A choice shown read-only (disabled), held at 280 pixels: its minimum width prevails over the smaller maximum.
QComboBox *makeFixedChoice(QWidget *parent, const char *name);

// A modal warning box over `parent` with one default button "Ok": how these dialogs report a failure.
void showFailure(QWidget *parent, const QString &caption, const QString &text);

// The text of a failed save, with the system's reason.
QString saveFailureText(const QString &reason);

// Asks for one existing file to open, or (save) for a name to save under, in a modal file dialog over `parent`
// that carries `objectName`. A save given `complete`, which turns the chosen name into the file that will be
// written, returns that file, and asks about replacing it when it exists. An empty string when the operator
// cancelled.
QString askFileName(QWidget *parent, bool save, const char *objectName, const QString &caption,
                    const QString &directory, const QString &filter,
                    const std::function<QString(const QString &)> &complete = {});

} // namespace paletteforms
