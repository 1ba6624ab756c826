#pragma once

// Reading back a measured-data list as a test sees it: its lines, after the one byte-order mark that starts it.

#include <QFile>
#include <QString>
#include <QStringList>

namespace fixtures
{

// The lines of a list, less their line feeds; "(no file)" when there is none, "(no mark)" when the file does not
// start with the mark, "(mark inside)" when a second mark follows.
inline QStringList listLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no file)")};
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xFF\xFE"))
        return {QStringLiteral("(no mark)")};
    QString text;
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(uchar(bytes[i]) | uchar(bytes[i + 1]) << 8);
        if (unit == 0xFEFF)
            return {QStringLiteral("(mark inside)")};
        text += QChar(unit);
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    // Nothing follows the last line feed.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace fixtures
