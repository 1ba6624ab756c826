#include "mainwindow/model/glasstypelist.h"

#include "app/filelock.h"
#include "app/savefile.h"
#include "mainwindow/model/glasstypefile.h"

#include <QDir>

#include <algorithm>
#include <chrono>

namespace glasstypelist
{

namespace
{

// How long a change waits for another copy that is changing the file. A change takes a moment: a lock held this
// long belongs to a copy that hangs or is stopped, and the change fails and is told.
constexpr std::chrono::milliseconds lockWait{3000};

QString asReadBack(const QString &name)
{
    return QString(name).replace(QLatin1Char('_'), QLatin1Char(' '));
}

bool alike(const GlassType &a, const GlassType &b)
{
    return a.name == b.name && a.extinction == b.extinction && a.brewsterConstant == b.brewsterConstant;
}

// How many entries alike entry `index` of `shown` stand before it.
qsizetype alikeBefore(const QList<GlassType> &shown, int index)
{
    const GlassType &chosen = shown[index];
    return std::count_if(shown.begin(), shown.begin() + index,
                         [&chosen](const GlassType &type) { return alike(type, chosen); });
}

// Of the entries alike `chosen`, the one that has `before` alike before it, or the last of them when there are
// fewer; -1 when there is none. `typeOf` gives an entry's glass type, or null.
template <class Entries, class TypeOf>
qsizetype findAlike(const Entries &entries, const GlassType &chosen, qsizetype before, TypeOf typeOf)
{
    qsizetype found = -1;
    qsizetype seen = 0;
    for (qsizetype i = 0; i < entries.size() && seen <= before; ++i) {
        const GlassType *type = typeOf(entries[i]);
        if (type && alike(*type, chosen)) {
            found = i;
            ++seen;
        }
    }
    return found;
}

Change failed(const QString &error)
{
    return {Outcome::WriteFailed, {}, error};
}

const FileLock::FailureTexts lockFailureTexts = {
    "glasstypelist", QT_TRANSLATE_NOOP("glasstypelist", "The glass-type list could not be locked: %1"),
    QT_TRANSLATE_NOOP("glasstypelist", "Another program (%1, process %2 on %3) is changing the glass-type list and "
                                       "did not finish within %4 seconds."),
    QT_TRANSLATE_NOOP("glasstypelist", "The glass-type list stayed locked for %1 seconds by the lock file %2, which "
                                       "names no program.")};

// Takes the lock, reads the file as it is now and hands its lines to `change`, which edits them and says whether
// there is anything to write; then writes the file whole.
template <class Edit> Change changeFile(const QString &path, Edit change)
{
    const FileLock lock(path + QStringLiteral(".lock"), lockWait);
    if (!lock.Held())
        return failed(lock.Failure(lockFailureTexts));
    QByteArray bytes;
    QString error;
    if (!glasstypefile::readBytes(path, &bytes, &error))
        return failed(error);
    QList<glasstypefile::Line> lines = glasstypefile::parse(bytes);
    const Outcome outcome = change(lines);
    if (outcome == Outcome::Written) {
        QByteArray changed;
        for (const glasstypefile::Line &line : std::as_const(lines))
            changed += line.bytes;
        if (!savefile::write(path, changed, &error))
            return failed(error);
    }
    return {outcome, glasstypefile::types(lines), QString()};
}

} // namespace

bool sameName(const QString &a, const QString &b)
{
    return asReadBack(a) == asReadBack(b);
}

Change add(const QString &path, const GlassType &type)
{
    if (!glasstypefile::canHold(type))
        return {Outcome::NotHeld, {}, QString()};
    return changeFile(path, [&type](QList<glasstypefile::Line> &lines) {
        // Two entries that read back alike could not be told apart in the object-type list.
        if (std::any_of(lines.begin(), lines.end(), [&type](const glasstypefile::Line &line) {
                return line.type && sameName(line.type->name, type.name);
            }))
            return Outcome::NameExists;
        // A last line without its line end gets one, so that the new line is a line of its own.
        if (!lines.isEmpty() && !lines.last().bytes.endsWith('\n'))
            lines.last().bytes += '\n';
        lines.append(glasstypefile::parse(glasstypefile::line(type)));
        return Outcome::Written;
    });
}

Change remove(const QString &path, const QList<GlassType> &shown, int index)
{
    if (index < 0 || index >= shown.size())
        return changeFile(path, [](QList<glasstypefile::Line> &) { return Outcome::NotListed; });
    const GlassType &chosen = shown[index];
    const qsizetype before = alikeBefore(shown, index);
    return changeFile(path, [&chosen, before](QList<glasstypefile::Line> &lines) {
        const qsizetype found = findAlike(
            lines, chosen, before, [](const glasstypefile::Line &line) { return line.type ? &*line.type : nullptr; });
        if (found < 0)
            return Outcome::NotListed;
        lines.removeAt(found);
        return Outcome::Written;
    });
}

int placeIn(const QList<GlassType> &types, const QList<GlassType> &shown, int index)
{
    if (index < 0 || index >= shown.size())
        return -1;
    return int(findAlike(types, shown[index], alikeBefore(shown, index), [](const GlassType &type) { return &type; }));
}

} // namespace glasstypelist
