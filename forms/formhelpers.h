#pragma once

// Small building blocks shared by the hand-written designer forms: they keep each widget's set-up to one line
// and the Qt 3 form conventions (icon buttons, group-box layouts, colour tables) in one place.

#include <QBoxLayout>
#include <QColor>
#include <QGridLayout>
#include <QKeySequence>
#include <QPalette>
#include <QSize>
#include <QSizePolicy>

#include <functional>

class QAbstractButton;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QPushButton;
class QWidget;

namespace forms
{

// Creates a widget of a plain Qt class with its parent and object name.
template <class W> W *makeWidget(QWidget *parent, const char *name)
{
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A blank push button whose width is held at 27 pixels, at least as large as `minimum`; the main window puts a
// picture on it.
QPushButton *makeIconButton(QWidget *parent, const char *name, const QSize &minimum = QSize(27, 27));

// Sets both size types, keeping the widget's own height-for-width flag; stretch factors as given.
void setSizeTypes(QWidget *widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical,
                  int horizontalStretch = 0, int verticalStretch = 0);

// Gives the widget a copy of its inherited font with this point size and weight.
void setPointSize(QWidget *widget, int pointSize, bool bold = false);

// Sets the inherited font on the widget explicitly, unchanged or made bold, so later changes of its parent's font
// pass it by.
void keepOwnFont(QWidget *widget, bool bold = false);

// The designer's group box set-up: its font at the given size and normal weight, a vertical layout with the given
// margin and spacing, and inside it a layout of kind L aligned to the top that takes the group's content.
template <class L> L *setupGroupBox(QGroupBox *box, int margin = 11, int spacing = 6, int pointSize = 10);

// Qt 6 draws a group box's title above the frame, where Qt 3 drew it into the frame line, so a box of its Qt 3
// height keeps less room for its content; a low box gets the room back from the margins above and below it.
void setVerticalMargins(QGroupBox *box, int margin);

// A content layout created without a parent widget: margin 0 and the given spacing.
QHBoxLayout *makeRow(const char *name, int spacing);
QVBoxLayout *makeColumn(const char *name, int spacing);

// Appends a spacer of the given size hint and size types to the layout and returns it.
QSpacerItem *addSpacer(QBoxLayout *layout, int width, int height, QSizePolicy::Policy horizontal,
                       QSizePolicy::Policy vertical);

// Texts of an icon button: no caption, the accelerator (none by default), then the tooltip naming its action.
void setIconButtonTexts(QAbstractButton *button, const QString &toolTip, const QKeySequence &accelerator = {});

// Empties the combo box, inserts the items and makes item 0 current; none of this emits activated().
void refill(QComboBox *combo, const QStringList &items);

// One colour role of a palette in the active, inactive and disabled groups.
struct PaletteRow {
    QPalette::ColorRole role;
    QRgb active;
    QRgb inactive;
    QRgb disabled;
};

// Builds a palette from the 16 classic colour roles.
QPalette paletteFromTable(const PaletteRow (&rows)[16]);

// Qt 3 counted a group box's layout margin from the box's edge and let the title share it; Qt 6's styles set the
// frame and the title aside first and add the margin inside them. Where the box's content would not fit that way,
// the margins of the short direction shrink, evenly and just enough; a box whose content fits keeps the designed
// margin. `content` is the least room to keep for content the window fills in later (a label still empty).
void fitMarginsToBox(QGroupBox *box, int designedMargin = 11, const QSize &content = QSize(0, 0));

// Runs `dialog` as a save dialog until the operator cancels or settles on a file. `complete` turns the chosen name
// into the path that will be written (a suffix added), and the question about an existing file is asked about that
// path: `replace` asks it and is true for overwriting; after a No the dialog comes again in the same folder. The
// completed path, or an empty string when the operator cancelled.
QString askSaveName(QFileDialog &dialog, const std::function<QString(const QString &)> &complete,
                    const std::function<bool(const QString &)> &replace);

} // namespace forms
