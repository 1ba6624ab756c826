#include "results/views/floatspinbox.h"

#include "app/trace.h"
#include "results/graphdata.h"

#include <QDoubleValidator>
#include <QLocale>

#include <cmath>

FloatSpinBox::FloatSpinBox(QWidget *parent, const char *name) : QSpinBox(parent)
{
    setObjectName(QString::fromLatin1(name));
    trace::plain(QStringLiteral("CONSTRUCTOR FloatSpinBox start %1").arg(objectName()));
    m_validator = new QDoubleValidator(this);
    m_validator->setObjectName(QStringLiteral("doubleValidator"));
    // The text is read back with the C locale, so the validator must accept "." whatever the desktop locale. It
    // sees the text with a comma as the point (withDecimalPoint), so it never meets a group separator.
    m_validator->setLocale(QLocale::c());
    setDivisor(10);
    // The base class formatted the value before this class could: format it again, as "0.0".
    setPrefix(QString());
    trace::plain(QStringLiteral("CONSTRUCTOR FloatSpinBox end"));
}

FloatSpinBox::~FloatSpinBox()
{
    trace::plain(QStringLiteral("DESTRUCTOR FloatSpinBox %1").arg(objectName()));
    trace::plain(QStringLiteral("DESTRUCTOR FloatSpinBox end"));
}

void FloatSpinBox::setDivisor(int divisor)
{
    m_divisor = divisor;
}

int FloatSpinBox::decimalsFor(int divisor)
{
    if (divisor == 10)
        return 1;
    if (divisor <= 0)
        return 0;
    // Natural logarithms on purpose: log(1000)/log(10) falls just below 3, so divisor 1000 shows 3 decimals.
    return int(std::log(double(divisor)) / std::log(10.0) + 1.0);
}

QString FloatSpinBox::textForValue(int value, int divisor)
{
    const double shown = divisor != 0 ? double(value) / divisor : double(value);
    return QStringLiteral("%1").arg(shown, 0, 'f', decimalsFor(divisor));
}

namespace
{

// A typed number with a comma as its decimal point, as many operators type it, becomes one with a point: no field
// of this kind holds thousands, so a comma is never a group separator.
QString withDecimalPoint(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

int FloatSpinBox::valueForText(const QString &text, int divisor)
{
    const double t = withDecimalPoint(text.trimmed()).toDouble(); // 0 when the text is not a number
    // The validator takes any size of number ("1e30"): beyond the int range the value saturates, and the spin
    // box then bounds it to its range.
    if (divisor == 0)
        return SaturatingTrunc(t);
    return SaturatingTrunc((t + 0.5 / divisor) * divisor);
}

QString FloatSpinBox::textFromValue(int value) const
{
    return textForValue(value, m_divisor);
}

int FloatSpinBox::valueFromText(const QString &text) const
{
    return valueForText(text, m_divisor);
}

QValidator::State FloatSpinBox::validate(QString &text, int &pos) const
{
    QString number = withDecimalPoint(text);
    return m_validator->validate(number, pos);
}
