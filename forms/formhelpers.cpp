/*
 * Provides the shared steps from which the forms put their widgets together: creating them, fixing
 * sizes and fonts, laying out group boxes, filling combo boxes, building palettes and running a
 * save dialog. The functions keep nothing between calls; they change the widget or layout passed
 * in or return a new object. setupGroupBox has to run before setVerticalMargins and
 * fitMarginsToBox, because both use the box's layout without a null test.
 */
#include "forms/formhelpers.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>
#include <utility>

namespace forms
{

QPushButton *makeIconButton(QWidget *parent, const char *name, const QSize &minimum)
{
    auto *button = makeWidget<QPushButton>(parent, name);
    button->setMinimumSize(minimum);
    button->setMaximumSize(27, QWIDGETSIZE_MAX);
    return button;
}

void setSizeTypes(QWidget *widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical, int horizontalStretch,
                  int verticalStretch)
{
    QSizePolicy policy(horizontal, vertical);
    // A new QSizePolicy has height-for-width off; without carrying the flag over, a word-wrapped
    // label would lose the height that depends on its width.
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    policy.setHorizontalStretch(horizontalStretch);
    policy.setVerticalStretch(verticalStretch);
    widget->setSizePolicy(policy);
}

void setPointSize(QWidget *widget, int pointSize, bool bold)
{
    QFont font(widget->font());
    font.setPointSize(pointSize);
    // Written for false as well, which brings a group box on the bold tab widget back to normal
    // weight.
    font.setBold(bold);
    widget->setFont(font);
}

void keepOwnFont(QWidget *widget, bool bold)
{
    QFont font(widget->font());
    if (bold)
        font.setBold(true);
    widget->setFont(font);
}

template <class L> L *setupGroupBox(QGroupBox *box, int margin, int spacing, int pointSize)
{
    setPointSize(box, pointSize);
    // The outer layout carries the margins and is what box->layout() returns; the caller gets the
    // inner one for its widgets.
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(spacing);
    auto *inner = new L();
    outer->addLayout(inner);
    inner->setAlignment(Qt::AlignTop);
    return inner;
}

// The template body is visible to this translation unit alone, so a further layout kind needs a
// line here or the form will not link.
template QGridLayout *setupGroupBox<QGridLayout>(QGroupBox *, int, int, int);
template QHBoxLayout *setupGroupBox<QHBoxLayout>(QGroupBox *, int, int, int);
template QVBoxLayout *setupGroupBox<QVBoxLayout>(QGroupBox *, int, int, int);

void setVerticalMargins(QGroupBox *box, int margin)
{
    QMargins margins = box->layout()->contentsMargins();
    margins.setTop(margin);
    margins.setBottom(margin);
    box->layout()->setContentsMargins(margins);
}

template <class L> static L *makeBox(const char *name, int spacing)
{
    auto *layout = new L();
    layout->setObjectName(QString::fromLatin1(name));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout *makeRow(const char *name, int spacing)
{
    return makeBox<QHBoxLayout>(name, spacing);
}

QVBoxLayout *makeColumn(const char *name, int spacing)
{
    return makeBox<QVBoxLayout>(name, spacing);
}

QSpacerItem *addSpacer(QBoxLayout *layout, int width, int height, QSizePolicy::Policy horizontal,
                       QSizePolicy::Policy vertical)
{
    auto *spacer = new QSpacerItem(width, height, horizontal, vertical);
    layout->addItem(spacer);
    return spacer;
}

void setIconButtonTexts(QAbstractButton *button, const QString &toolTip, const QKeySequence &accelerator)
{
    // The text goes first: setText replaces the shortcut by the text's mnemonic and would wipe out
    // an accelerator set before it.
    button->setText(QString());
    button->setShortcut(accelerator);
    button->setToolTip(toolTip);
}

void refill(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(0);
}

QPalette paletteFromTable(const PaletteRow (&rows)[16])
{
    QPalette palette;
    for (const PaletteRow &row : rows) {
        palette.setColor(QPalette::Active, row.role, QColor::fromRgb(row.active));
        palette.setColor(QPalette::Inactive, row.role, QColor::fromRgb(row.inactive));
        palette.setColor(QPalette::Disabled, row.role, QColor::fromRgb(row.disabled));
    }
    return palette;
}

// The two margins of one direction, as designed or, when the room left beside the content is smaller, split from
// that room.
static std::pair<int, int> fittedMargins(int designed, int room)
{
    if (room >= 2 * designed)
        return {designed, designed};
    // With 11 designed and 15 left the margins become 7 and 8, which use up the room exactly; a
    // negative room gives 0 and 0.
    const int first = std::max(0, room) / 2;
    return {first, std::max(0, room) - first};
}

void fitMarginsToBox(QGroupBox *box, int designedMargin, const QSize &content)
{
    QLayout *layout = box->layout();
    // The layout's minimum includes its present margins, so they come off first. Box size and
    // content must be settled before the call, as nothing recomputes the result later.
    const QSize needed = layout->minimumSize().shrunkBy(layout->contentsMargins()).expandedTo(content);
    const QSize room = box->size().shrunkBy(box->contentsMargins()) - needed;
    const auto [left, right] = fittedMargins(designedMargin, room.width());
    const auto [top, bottom] = fittedMargins(designedMargin, room.height());
    layout->setContentsMargins(left, top, right, bottom);
}

QString askSaveName(QFileDialog &dialog, const std::function<QString(const QString &)> &complete,
                    const std::function<bool(const QString &)> &replace)
{
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog would ask about the chosen name, which may not be the file written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    while (dialog.exec() == QDialog::Accepted) {
        const QString directory = dialog.directory().absolutePath();
        // An empty selection reaches complete as an empty string. replace is asked about existing
        // files alone, so a new name is accepted at once.
        const QString name = complete(dialog.selectedFiles().value(0));
        if (!QFileInfo::exists(name) || replace(name))
            return name;
        dialog.setDirectory(directory);
    }
    return QString();
}

} // namespace forms
