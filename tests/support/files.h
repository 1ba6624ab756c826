#pragma once

// Reading and writing whole files in tests, outside the program's own savers and readers.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace fixtures
{

// What readFile gives for a file that is missing or cannot be read, told apart from an empty file.
inline const QByteArray noFile = QByteArrayLiteral("(no file)");

// A file's bytes; noFile when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : noFile;
}

// Replaces the file with `content`; false when it could not be written whole.
[[nodiscard]] inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace fixtures
