#include "results/magnitudeunits.h"

#include <QCoreApplication>
#include <QLatin1String>

#include <algorithm>

namespace magnitudeunits
{

QString text(const Text &text, const char *context, QChar sign)
{
    if (!text.source)
        return QString();
    const QString shown =
        text.translated ? QCoreApplication::translate(context, text.source) : QString::fromLatin1(text.source);
    return shown.contains(QLatin1String("%1")) ? shown.arg(sign) : shown;
}

QString fixed(double value, int decimals)
{
    QString shown = QString::number(value, 'f', decimals);
    // Only a digit other than zero carries a sign.
    const auto zeroDigit = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); };
    if (shown.startsWith(QLatin1Char('-')) && std::all_of(shown.cbegin() + 1, shown.cend(), zeroDigit))
        shown.remove(0, 1);
    return shown;
}

QStringList unitList(const char *context)
{
    QStringList list;
    for (const char *name : names)
        list << QCoreApplication::translate(context, name);
    return list;
}

} // namespace magnitudeunits
