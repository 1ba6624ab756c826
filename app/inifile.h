#pragma once

// The INI layout of Qt's settings class, read and written without it: the settings store parses the file as it is
// on disk at every write and replaces it whole, which that class cannot do (it keeps parsed files cached by path
// and may answer from a cache a same-sized file replaced within the same millisecond).
//
// Reading follows Qt's rules for the whole file (sections, "\" between the parts of a key, "%XX" and "%UXXXX"
// escapes, quotes, backslash escapes, ";" comments, continued lines): every key the file holds counts, whatever
// sections surround it; where the file spells one key more than once, the sections are taken in name order and
// the keys of a section in file order, and the last spelling wins. Writing gives Qt's layout: the sections sorted
// by name, "[General]" first for keys outside any section, the keys of a section sorted, one blank line between
// sections. A value the program did not set is written so that it reads back as it read before (spelled anew as
// Qt spells it, or as the file spelled it where Qt's spelling would change it); so is a section of another
// writer named "general" in a case other than "General", which Qt's writer renames.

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
    // Whether the file holds the key, whatever its value.
    bool contains(const QString &key) const { return keys.contains(key); }
    // The keys directly below a group, without the group, sorted.
    QStringList childKeys(const QString &group) const;

    // Sets a key to a string, a whole number, a number or a truth value.
    void setValue(const QString &key, const QVariant &value);
    // Removes a key, in whatever section and spelling the file holds it.
    void remove(const QString &key) { keys.remove(key); }

    QByteArray bytes() const;

private:
    // The value of each key ("group/key") as the file spells it after "=".
    QMap<QString, QByteArray> keys;
};

} // namespace inifile
