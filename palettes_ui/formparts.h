#pragma once

// The few building blocks the palette and glass-type forms share: one line per widget set-up, the designer-form
// conventions (size types with the height-for-width flag kept, an explicit own font, layouts without a parent
// widget, combo boxes refilled by languageChange()), and the failure box of these dialogs.

#include <QBoxLayout>
#include <QSizePolicy>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QSpacerItem;
class QWidget;

namespace paletteforms
{

// Creates a widget of a plain Qt class with its parent and object name.
template <class W> W *makeWidget(QWidget *parent, const char *name)
{
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Sets both size types, keeping the widget's own height-for-width flag; stretch factors as given.
void setSizeTypes(QWidget *widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical,
                  int horizontalStretch = 0, int verticalStretch = 0);

// Sets the inherited font on the widget explicitly, unchanged, or made bold.
void keepOwnFont(QWidget *widget, bool bold = false);

// A nested layout created without a parent widget: margin 0, spacing 6.
QHBoxLayout *makeRow(const char *name);
QVBoxLayout *makeColumn(const char *name);

// Appends a spacer of the given size hint and size types to the layout and returns it.
QSpacerItem *addSpacer(QBoxLayout *layout, int width, int height, QSizePolicy::Policy horizontal,
                       QSizePolicy::Policy vertical);

// The caption of a choice shown read-only: one line high, at least 140 wide, with its own font.
QLabel *makeChoiceCaption(QWidget *parent, const char *name);
// A choice shown read-only (disabled), held at 280 pixels: its minimum width prevails over the smaller maximum.
QComboBox *makeFixedChoice(QWidget *parent, const char *name);

// Empties the combo box, inserts the items and makes item 0 current; none of this emits activated().
void refill(QComboBox *combo, const QStringList &items);

// A modal warning box over `parent` with one default button "Ok": how these dialogs report a failure.
void showFailure(QWidget *parent, const QString &caption, const QString &text);

// The text of a failed save, with the system's reason.
QString saveFailureText(const QString &reason);

// Asks for one existing file to open, or (save) for a name to save under, in a modal file dialog over `parent`
// that carries `objectName`. An empty string when the operator cancelled.
QString askFileName(QWidget *parent, bool save, const char *objectName, const QString &caption,
                    const QString &directory, const QString &filter);

} // namespace paletteforms
