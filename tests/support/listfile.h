#pragma once

// Reading back a measured-data list as a test sees it: the text of each block, block by block.

#include <QFile>
#include <QString>
#include <QStringList>

namespace fixtures
{

// The blocks of a list, each its text less the byte-order mark that starts it; "(no file)" when there is none,
// "(no mark)" when the file does not start with the mark.
inline QStringList listBlocks(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no file)")};
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xFF\xFE"))
        return {QStringLiteral("(no mark)")};
    QStringList found;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(uchar(bytes[i]) | uchar(bytes[i + 1]) << 8);
        if (unit == 0xFEFF)
            found << QString();
        else
            found.last() += QChar(unit);
    }
    return found;
}

} // namespace fixtures
