#pragma once

// What Qt's settings class reads from an INI file, as the reference the program's own INI code is held to. It reads
// the file's bytes as they are now, from a file of their own: that class keeps a parsed file cached by its path and
// may answer from the cache for a file replaced within the same tick of the file clock at the same size. The whole
// file is read (allKeys() at the top level) before any value is asked for: a single key asked for first is looked
// up only in the last section, in name order, at or before it.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QTemporaryFile>
#include <QVariant>

namespace fixtures
{

// Every key ("group/key") the bytes hold, with its value.
inline QMap<QString, QVariant> iniValues(const QByteArray &bytes)
{
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        qFatal("the INI bytes cannot be written to a file of their own");
    QSettings qt(file.fileName(), QSettings::IniFormat);
    QMap<QString, QVariant> values;
    for (const QString &key : qt.allKeys())
        values.insert(key, qt.value(key));
    return values;
}

// The keys of the INI file below `group`, without the group, with their texts.
inline QMap<QString, QString> iniKeys(const QString &path, const QString &group = QStringLiteral("vindalo"))
{
    QFile in(path);
    const QMap<QString, QVariant> values = iniValues(in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
    const QString prefix = group + QLatin1Char('/');
    QMap<QString, QString> keys;
    for (auto entry = values.lowerBound(prefix); entry != values.cend() && entry.key().startsWith(prefix); ++entry)
        keys.insert(entry.key().mid(prefix.size()), entry.value().toString());
    return keys;
}

} // namespace fixtures
