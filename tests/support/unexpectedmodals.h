#pragma once

// Fails the running test when a dialog or message box that no test step answers holds it: such a box runs an event
// loop of its own, and the test would wait in it until ctest ends the whole run. The watcher writes the box's texts
// into the failure, closes the box as its Escape key would, and the test goes on to its end.

#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace fixtures
{

class UnexpectedModals : public QObject
{
public:
    // Watches while `parent` lives.
    explicit UnexpectedModals(QObject *parent) : QObject(parent)
    {
        connect(&timer, &QTimer::timeout, this, &UnexpectedModals::look);
        timer.start(50);
    }

    // What each unexpected dialog or box showed, in order: "<class>:<caption>|<text>".
    const QStringList &found() const { return seen; }

private:
    void look()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Only a dialog in an event loop of its own holds the test; a modal window the test opened and looks at
        // (a palette viewer) leaves the test's own code running, outside any event loop.
        if (!dialog || !dialog->isVisible() || QThread::currentThread()->loopLevel() == 0 ||
            ModalDriver::answered(dialog))
            return;
        QString text;
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            text = QStringList{box->text(), box->informativeText()}.join(QLatin1Char(' ')).trimmed();
        seen << QStringLiteral("%1:%2|%3")
                    .arg(QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle(), text);
        QTest::qFail(qPrintable(QStringLiteral("no test step answers the modal %1").arg(seen.last())), __FILE__,
                     __LINE__);
        // Closed as its Escape key closes it; one that Escape leaves standing is rejected.
        dialog->close();
        if (dialog->isVisible())
            dialog->reject();
    }

    QTimer timer;
    QStringList seen;
};

} // namespace fixtures
