#include "results/numberformat.h"

#include <algorithm>

namespace numberformat
{

QString fixed(double value, int decimals)
{
    QString shown = QString::number(value, 'f', decimals);
    // Only a digit other than zero carries a sign.
    const auto zeroDigit = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); };
    if (shown.startsWith(QLatin1Char('-')) && std::all_of(shown.cbegin() + 1, shown.cend(), zeroDigit))
        shown.remove(0, 1);
    return shown;
}

} // namespace numberformat
