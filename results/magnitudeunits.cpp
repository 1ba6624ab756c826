/*
 * Resolves unit texts at call time, translating them in the caller's context unless marked as
 * untranslated.
 */
#include "results/magnitudeunits.h"

#include <QCoreApplication>
#include <QLatin1String>

namespace magnitudeunits
{

QString text(const Text &text, const char *context, QChar sign)
{
    if (!text.source)
        return QString();
    const QString shown =
        text.translated ? QCoreApplication::translate(context, text.source) : QString::fromLatin1(text.source);
    // QString::arg() warns when no place marker is left, so only texts with %1 take the sign.
    return shown.contains(QLatin1String("%1")) ? shown.arg(sign) : shown;
}

QStringList unitList(const char *context)
{
    QStringList list;
    for (const char *name : names)
        list << QCoreApplication::translate(context, name);
    return list;
}

} // namespace magnitudeunits
