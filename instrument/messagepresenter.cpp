#include "instrument/messagepresenter.h"

#include <QMessageBox>
#include <QPushButton>

#include <atomic>

namespace {

class MessageBoxPresenter : public MessagePresenter
{
public:
    void Show(Icon icon, const QString &caption, const QString &text, const QString &okText,
              const QPalette &palette) override
    {
        static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                                  QMessageBox::Critical};
        QMessageBox box(icons[icon], caption, text, QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(okText);
        box.setPalette(palette);
        box.exec();
    }
};

std::atomic<MessagePresenter *> installedPresenter{nullptr};

} // namespace

MessagePresenter &messagePresenter()
{
    static MessageBoxPresenter messageBox;
    MessagePresenter *p = installedPresenter.load();
    return p ? *p : messageBox;
}

void setMessagePresenter(MessagePresenter *presenter)
{
    installedPresenter.store(presenter);
}
