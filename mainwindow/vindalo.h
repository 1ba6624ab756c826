#pragma once

#include <QMainWindow>

// The application window.
class vindalo : public QMainWindow
{
    Q_OBJECT

public:
    explicit vindalo(QWidget *parent = nullptr, const char *name = nullptr);
    ~vindalo() override;

public slots:
    void slotStart();
    // Stops the workers; does not close the window itself.
    void close();

signals:
    void signalClose();
};
