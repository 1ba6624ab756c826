#pragma once

// The process-wide debug channel: every debug, warning and fatal message becomes one timestamped line in
// the in-memory list, on standard output and appended to the debug log file "<log path>log.txt".

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Every line since start, in arrival order, without line ends. Hold debugLinesMutex while reading it.
extern QStringList debugLines;
extern QMutex debugLinesMutex;

// The handler main installs right after creating the application.
void MessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

// The debug log file name for the current log path setting.
QString debugLogFileName();
