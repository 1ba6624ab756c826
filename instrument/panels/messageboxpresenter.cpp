/*
 * Shows a worker's message in a box and blocks the caller in exec() until the operator closes it.
 */
#include "instrument/panels/messageboxpresenter.h"

#include <QMessageBox>
#include <QPushButton>

void MessageBoxPresenter::Show(Icon icon, const QString &caption, const QString &text, const QString &okText,
                               const QPalette &palette)
{
    // Indexed by the Icon value, so the order must follow that enum.
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical};
    QMessageBox box(icons[icon], caption, text, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(okText);
    box.setPalette(palette);
    box.exec();
}
