#pragma once

// The INI layout of Qt's settings class, read and written without it: the settings store parses the file as it is
// on disk at every write and replaces it whole, which that class cannot do (it keeps parsed files cached by path
// and may answer from a cache a same-sized file replaced within the same millisecond).
//
// Reading follows Qt's rules (sections, "\" between the parts of a key, "%XX" and "%UXXXX" escapes, quotes,
// backslash escapes, ";" comments, continued lines, the value of a duplicated key is the last one, a key is looked
// up in the section Qt looks it up in). Writing gives Qt's layout: the sections sorted by name, "[General]" first
// for keys outside any section, the keys of a section sorted, one blank line between sections. A value the
// program did not set is written back as the file spelled it, so what another writer put there is kept as it was.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

namespace inifile
{

class Document
{
public:
    explicit Document(const QByteArray &bytes = QByteArray());

    // The value under a key ("group/key"), as Qt's settings class reads it: a string, or a list of strings where
    // the file separates the value by unquoted commas; invalid when the key is missing, and also for the typed
    // values Qt writes as "@Variant(...)", "@Rect(...)" and the like, which the program never stores.
    QVariant value(const QString &key) const;
    bool contains(const QString &key) const { return value(key).isValid(); }
    // The keys directly below a group, without the group.
    QStringList childKeys(const QString &group) const;

    // Sets a key to a string, a whole number, a number or a truth value.
    void setValue(const QString &key, const QVariant &value);

    QByteArray bytes() const;

private:
    // The value of each key as the file spells it after "=", per section as the file names it ("" for the keys
    // outside any section, otherwise the section's name and "/").
    QMap<QString, QMap<QString, QByteArray>> sections;
};

} // namespace inifile
