#include "mainwindow/model/glasstypelist.h"

#include "mainwindow/model/glasstypefile.h"

#include <algorithm>

namespace glasstypelist
{

namespace
{

QString asReadBack(const QString &name)
{
    return QString(name).replace(QLatin1Char('_'), QLatin1Char(' '));
}

Change unchanged(Outcome outcome, const QList<GlassType> &types, const QString &error = QString())
{
    return {outcome, types, error};
}

Change rewrite(const QString &path, const QList<GlassType> &before, const QList<GlassType> &after)
{
    QString error;
    if (!glasstypefile::write(path, after, &error))
        return unchanged(Outcome::WriteFailed, before, error);
    return {Outcome::Written, glasstypefile::read(path), QString()};
}

} // namespace

bool sameName(const QString &a, const QString &b)
{
    return asReadBack(a) == asReadBack(b);
}

Change add(const QString &path, const QList<GlassType> &types, const GlassType &type)
{
    if (!glasstypefile::canHold(type))
        return unchanged(Outcome::NotHeld, types);
    // Two entries that read back alike could not be told apart in the object-type list.
    if (std::any_of(types.begin(), types.end(), [&type](const GlassType &g) { return sameName(g.name, type.name); }))
        return unchanged(Outcome::NameExists, types);
    QList<GlassType> changed = types;
    changed.append(type);
    return rewrite(path, types, changed);
}

Change remove(const QString &path, const QList<GlassType> &types, const QString &name)
{
    QList<GlassType> changed = types;
    const auto found =
        std::find_if(changed.begin(), changed.end(), [&name](const GlassType &g) { return g.name == name; });
    if (found != changed.end())
        changed.erase(found);
    return rewrite(path, types, changed);
}

} // namespace glasstypelist
