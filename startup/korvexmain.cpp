/*
 * Ties a host window and the main window together: the child's signalClose closes the host, the
 * host's destructor closes a child that still exists, and Start reaches the child as a signal.
 */
#include "startup/korvexmain.h"

#include "app/korvexlogo.h"
#include "app/trace.h"
#include "mainwindow/vindalo.h"

#include <QLabel>
#include <QPixmap>

korvexmain::korvexmain() : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("vindalo"));
    // An accepted close() deletes this object, so it must be created with new, never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    TRACE_CONSTRUCTOR();
    setWindowIcon(QPixmap(korvexLogoXpm));

    label = new QLabel(this);
    label->setObjectName(QStringLiteral("messages"));
    label->setFocus();
    setCentralWidget(label);
    label->setAlignment(Qt::AlignCenter);
    label->setText(tr("Korvex Advenced Birefringence Measurement System is running"));
    resize(500, 50);

    window = new vindalo(this, "Vindalo");
    connect(window, &vindalo::signalClose, this, &QWidget::close);
    connect(this, &korvexmain::signalStart, window, &vindalo::slotStart);
    setPalette(window->palette());
    window->showFullScreen();
}

korvexmain::~korvexmain()
{
    TRACE_DESTRUCTOR();
    // The QPointer reads null if the main window was deleted first; otherwise it is closed here,
    // before the base destructor deletes it as a child.
    if (window) {
        // Stopping the main window announces itself through signalClose, which would close this window again
        // while it is being destroyed.
        disconnect(window, nullptr, this, nullptr);
        window->close();
    }
}

void korvexmain::Start()
{
    TRACE_FUNC("Start");
    emit signalStart();
}
