#include "mainwindow/vindalo.h"

#include "app/trace.h"

vindalo::vindalo(QWidget *parent, const char *name) : QMainWindow(parent)
{
    TRACE_CONSTRUCTOR();
    setObjectName(QString::fromLatin1(name ? name : "Vindalo"));
    setWindowTitle(QStringLiteral("Korvex Advenced Birefringence Measurement System"));
}

vindalo::~vindalo()
{
    TRACE_DESTRUCTOR();
}

void vindalo::slotStart()
{
    TRACE_SLOT("slotStart");
}

void vindalo::close()
{
    TRACE_FUNC("close");
    emit signalClose();
}
