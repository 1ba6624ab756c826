#pragma once

// A small start-up window that hosts the main window: it shows that the system is running, shows the main
// window full screen as its child and closes (and deletes) itself when the main window has stopped.

#include <QMainWindow>
#include <QPointer>

class QLabel;
class vindalo;

class korvexmain : public QMainWindow
{
    Q_OBJECT

public:
    korvexmain();
    ~korvexmain() override;

public slots:
    void Start();

signals:
    void signalStart();

private:
    QLabel *label = nullptr;
    QPointer<vindalo> window;
};
