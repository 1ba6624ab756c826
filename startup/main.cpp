#include "app/debugchannel.h"
#include "app/logarchiver.h"
#include "app/options.h"
#include "app/savefile.h"
#include "app/settings.h"
#include "app/trace.h"
#include "instrument/panels/messageboxpresenter.h"
#include "mainwindow/vindalo.h"
#include "startup/debuglogbox.h"

#include <QApplication>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace
{

QStringList argumentVector(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void configureLevelLog(const Options &options)
{
    LogArchiver &log = logArchiver();
    log.threshold = options.threshold;
    log.SetScreen(options.screen);
    log.SetTextFile(options.textFileName);
    log.textMaxSize = options.textMaxSize;
    log.EnableText(options.textLog);
    log.SetBinaryFile(options.binaryFileName);
    log.binaryMaxSize = options.binaryMaxSize;
    log.EnableBinary(options.binaryLog);
}

// What is said before the debug log can take it: the settings store, built first as it names the log, may speak while
// it reads and writes its file (a lock file from the future, say). The debug channel cannot take those messages yet,
// as it asks the very store being built for the log's name: they go to standard error at once, as before any
// handler, and are kept to reach the log once it has started.
struct EarlyMessage {
    QtMsgType type;
    QString text;
};
std::mutex earlyMutex;
std::vector<EarlyMessage> earlyMessages;

void keepEarlyMessage(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
    std::fflush(stderr);
    if (type == QtFatalMsg)
        std::abort();
    std::lock_guard<std::mutex> lock(earlyMutex);
    earlyMessages.push_back({type, msg});
}

// Hands what was said before the debug log started to it, in order.
void logEarlyMessages()
{
    std::vector<EarlyMessage> messages;
    {
        std::lock_guard<std::mutex> lock(earlyMutex);
        messages = std::exchange(earlyMessages, {});
    }
    for (const EarlyMessage &message : messages)
        MessageHandler(message.type, QMessageLogContext(), message.text);
}

} // namespace

int main(int argc, char **argv)
{
    // A file-size limit makes a save fail with its reason, told as any failed save is; the earlier file stays.
    savefile::ignoreFileSizeSignal();

    // "-help" only prints: it needs no display and touches neither the settings nor the log.
    if (parseOptions(argumentVector(argc, argv)).help) {
        const QByteArray help = optionHelp();
        std::fwrite(help.constData(), 1, size_t(help.size()), stdout);
        std::fflush(stdout);
        return 0;
    }

    // The settings and the level log exist before anything else uses them.
    qInstallMessageHandler(keepEarlyMessage);
    settings();
    logArchiver();
    qInstallMessageHandler(nullptr);

    // The toolkit takes its own options out of the vector first.
    QApplication app(argc, argv);
    qInstallMessageHandler(MessageHandler);
    const DebugLogStart log = startDebugLog();
    TRACE(QStringLiteral("START"));
    TRACE(QStringLiteral("Version %1.%2.%3")
              .arg(Settings::GetVersionMajor())
              .arg(Settings::GetVersionMinor())
              .arg(Settings::GetVersionBuild()));
    if (!log.note.isEmpty())
        TRACE(log.note);
    logEarlyMessages();

    const Options options = parseOptions(argumentVector(argc, argv));

    QTranslator translator;
    if (!translator.load(QStringLiteral("src_hu.qm"), QStringLiteral(".")))
        logArchiver().Log(WARNING, QStringLiteral("Translation file is not available"));
    QCoreApplication::installTranslator(&translator);

    configureLevelLog(options);

    // In the program the workers' messages are message boxes for the operator.
    MessageBoxPresenter messageBoxes;
    setMessagePresenter(&messageBoxes);

    auto *window = new vindalo(nullptr, "Vindalo");
    window->showMaximized();
    // From here on, and for what the start already met, a debug log that stops is told in a box over the window.
    DebugLogBox logBox(window);
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    const int result = app.exec();
    setMessagePresenter(nullptr);
    TRACE(QStringLiteral("END"));
    return result;
}
