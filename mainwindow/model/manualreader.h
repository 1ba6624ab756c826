#pragma once

// The PDF reader that F1 starts on the manual. The reader runs on its own: one that keeps running (a viewer the
// operator reads in) is left alone and outlives the program; one that ends with a failure (the desktop's opener
// that finds no application for PDF files, say) is told, with what it wrote on its error output and how it ended.

#include <QObject>
#include <QString>

#include <functional>

namespace manualreader
{

// Starts `reader` with the one argument `manual`, without a shell. Returns the system's reason when it cannot be
// started, else an empty string. Should the reader end with a failure later, `failed` gets the reader's own account
// (its error output, then its exit code or crash), on `context`'s thread and only while `context` lives.
QString start(const QString &reader, const QString &manual, QObject *context,
              std::function<void(const QString &account)> failed);

} // namespace manualreader
