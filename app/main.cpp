/*
 * Brings up the application: settings first, then the message handler and a fresh debug log, then
 * the main window and event loop until the last window closes.
 */
#include "app/debugchannel.h"
#include "app/settings.h"
#include "app/trace.h"
#include "mainwindow/vindalo.h"

#include <QApplication>
#include <QFile>

int main(int argc, char **argv)
{
    settings();
    QApplication app(argc, argv);
    qInstallMessageHandler(MessageHandler);
    // Done before the first TRACE, so removing the file loses no START line.
    QFile::remove(debugLogFileName());
    TRACE(QStringLiteral("START"));
    TRACE(QStringLiteral("Version %1.%2.%3")
              .arg(Settings::GetVersionMajor())
              .arg(Settings::GetVersionMinor())
              .arg(Settings::GetVersionBuild()));

    auto *window = new vindalo(nullptr, "Vindalo");
    window->showMaximized();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    const int result = app.exec();
    TRACE(QStringLiteral("END"));
    return result;
}
