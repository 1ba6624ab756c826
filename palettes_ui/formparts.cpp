/*
 * Builds widgets and modal boxes that the palette and glass-type dialogs share. The boxes and the
 * file dialog live on the stack and run their own event loop, so a caller waits until the operator
 * has answered. A save given a completion function leaves through forms::askSaveName() with a
 * callback for the replace question; other requests run the dialog here.
 */
#include "palettes_ui/formparts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace paletteforms
{

// The zero in the minimum size sets no minimum height, so the label's size hint decides the
// height, up to the limit of 20.
QLabel *makeChoiceCaption(QWidget *parent, const char *name)
{
    auto *label = makeWidget<QLabel>(parent, name);
    setSizeTypes(label, QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setMinimumSize(140, 0);
    label->setMaximumSize(QWIDGETSIZE_MAX, 20);
    keepOwnFont(label);
    return label;
}

QComboBox *makeFixedChoice(QWidget *parent, const char *name)
{
    auto *combo = makeWidget<QComboBox>(parent, name);
    combo->setEnabled(false);
    setSizeTypes(combo, QSizePolicy::Fixed, QSizePolicy::Fixed);
    combo->setMinimumSize(280, 0);
    combo->setMaximumSize(200, QWIDGETSIZE_MAX);
    keepOwnFont(combo);
    return combo;
}

void showFailure(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, parent);
    QPushButton *ok = box.addButton(QCoreApplication::translate("paletteforms", "Ok"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Escape and the close button of the box count as Ok, so the box can be dismissed without the
    // mouse.
    box.setEscapeButton(ok);
    box.exec();
}

QString saveFailureText(const QString &reason)
{
    // The reason is joined on after a blank line, outside the translated text, so it appears just
    // as the caller passed it.
    return QCoreApplication::translate("paletteforms", "Saving file failed.\nCheck that the device is not write "
                                                       "protected and there is enough space on it.") +
           QStringLiteral("\n\n") + reason;
}

QString askFileName(QWidget *parent, bool save, const char *objectName, const QString &caption,
                    const QString &directory, const QString &filter,
                    const std::function<QString(const QString &)> &complete)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setObjectName(QString::fromLatin1(objectName));
    // The file dialog knows only the name as chosen. If completion turns "disk" into "disk.jpg",
    // that is another file, so the replace question has to be asked for the completed name.
    if (save && complete) {
        const auto replace = [parent](const QString &path) {
            QMessageBox box(QMessageBox::Question, QCoreApplication::translate("paletteforms", "Overwrite File?"),
                            QCoreApplication::translate("paletteforms", "A file called %1 already exists.\nDo "
                                                                        "you want to overwrite it?")
                                .arg(path),
                            QMessageBox::NoButton, parent);
            QPushButton *yes = box.addButton(QCoreApplication::translate("paletteforms", "Yes"), QMessageBox::YesRole);
            QPushButton *no = box.addButton(QCoreApplication::translate("paletteforms", "No"), QMessageBox::NoRole);
            // Enter keeps the palette: replacing one takes a deliberate "Yes".
            box.setDefaultButton(no);
            box.setEscapeButton(no);
            box.exec();
            // Escape yields the "No" button here, so only a press of "Yes" returns true.
            return box.clickedButton() == yes;
        };
        return forms::askSaveName(dialog, complete, replace);
    }
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list, where indexing would be out of range.
    return dialog.selectedFiles().value(0);
}

} // namespace paletteforms
