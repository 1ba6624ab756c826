#include "mainwindow/model/manualreader.h"

#include <QCoreApplication>
#include <QProcess>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace manualreader
{

namespace
{
// The end of the error output kept for the account: a reader that chatters for hours fills no memory.
constexpr qsizetype keptErrorOutput = 4096;
} // namespace

QString start(const QString &reader, const QString &manual, QObject *context,
              std::function<void(const QString &account)> failed)
{
    // Deleted only once the reader has ended: deleting a QProcess ends its program, and the reader is to outlive
    // the window and the program.
    auto *process = new QProcess;
    process->setProgram(reader);
    process->setArguments({manual});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    // A session of its own, as a detached program has, so that the terminal the program was started from takes
    // the reader with it neither when it closes; and a write to the error output once the program has ended
    // fails instead of ending the reader.
    process->setChildProcessModifier([] {
        ::setsid();
        ::signal(SIGPIPE, SIG_IGN);
    });
#endif
    process->start();
    if (!process->waitForStarted()) {
        const QString reason = process->errorString();
        delete process;
        return reason;
    }
    auto errorOutput = std::make_shared<QByteArray>();
    QObject::connect(process, &QProcess::readyReadStandardError, process, [process, errorOutput] {
        *errorOutput += process->readAllStandardError();
        if (errorOutput->size() > keptErrorOutput)
            *errorOutput = errorOutput->right(keptErrorOutput);
    });
    QObject::connect(
        process, &QProcess::finished, context,
        [process, errorOutput, failed](int exitCode, QProcess::ExitStatus status) {
            if (status == QProcess::NormalExit && exitCode == 0)
                return;
            *errorOutput += process->readAllStandardError();
            QString account = QString::fromLocal8Bit(*errorOutput).trimmed();
            if (!account.isEmpty())
                account += QLatin1Char('\n');
            account +=
                status == QProcess::CrashExit
                    ? QCoreApplication::translate("manualreader", "The reader crashed.")
                    : QCoreApplication::translate("manualreader", "The reader ended with exit code %1.").arg(exitCode);
            failed(account);
        });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return QString();
}

} // namespace manualreader
