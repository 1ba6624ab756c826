#pragma once

// Answers the modal dialogs and boxes a test provokes, in order, as an operator would: each step waits for the
// next modal widget, records what it showed and answers it. A modal widget that no living driver's next step takes
// is one no test expected (see unexpectedmodals.h).

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

class ModalDriver : public QObject
{
public:
    // What the driver saw, one entry per answered widget: "file:<object name>|<directory>" or
    // "box:<caption>|<text>".
    QStringList seen;
    // The symbol of each message box answered, in order.
    QList<QMessageBox::Icon> icons;

    ModalDriver()
    {
        connect(&timer, &QTimer::timeout, this, &ModalDriver::tick);
        timer.start(5);
        living().push_back(this);
    }
    ~ModalDriver() override
    {
        auto &drivers = living();
        drivers.erase(std::find(drivers.begin(), drivers.end(), this));
    }
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;

    // Picks a file in the next file dialog and accepts it.
    ModalDriver &choose(const QString &path)
    {
        steps.push_back([this, path](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return false;
            seen << QStringLiteral("file:%1|%2").arg(dialog->objectName(), dialog->directory().absolutePath());
            dialog->selectFile(path);
            // selectFile leaves a focused name field alone; type the name as the operator would.
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            QMetaObject::invokeMethod(dialog, "accept");
            return true;
        });
        return *this;
    }
    // Cancels the next file dialog.
    ModalDriver &cancel()
    {
        steps.push_back([this](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return false;
            seen << QStringLiteral("file:%1|%2").arg(dialog->objectName(), dialog->directory().absolutePath());
            dialog->reject();
            return true;
        });
        return *this;
    }
    // Clicks the button with this text in the next message box.
    ModalDriver &answer(const QString &buttonText)
    {
        steps.push_back([this, buttonText](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return false;
            seen << QStringLiteral("box:%1|%2").arg(box->windowTitle(), box->text());
            icons << box->icon();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == buttonText) {
                    button->click();
                    return true;
                }
            }
            box->reject();
            return true;
        });
        return *this;
    }
    // Hands the next modal widget to `step`, which answers it and returns true, or returns false to wait for
    // another.
    ModalDriver &act(std::function<bool(QWidget *)> step)
    {
        steps.push_back(std::move(step));
        return *this;
    }
    bool done() const { return steps.empty(); }

    // Whether a living driver will answer `modal`: one has a step left that has not yet turned it down.
    static bool answered(const QWidget *modal)
    {
        return std::any_of(living().begin(), living().end(),
                           [modal](const ModalDriver *d) { return !d->steps.empty() && d->refused != modal; });
    }

private:
    static std::vector<ModalDriver *> &living()
    {
        static std::vector<ModalDriver *> drivers;
        return drivers;
    }

    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || steps.empty() || !modal->isVisible())
            return;
        if (steps.front()(modal)) {
            steps.pop_front();
            refused = nullptr;
        } else {
            refused = modal;
        }
    }

    QTimer timer;
    std::deque<std::function<bool(QWidget *)>> steps;
    // The modal widget the next step turned down last, which it leaves standing.
    QPointer<QWidget> refused;
};
