#pragma once

// A spin box that holds an integer and shows it as a decimal number: the shown value is the integer divided by
// the divisor (10 for tenths of a millimetre, 100 for glass constants, 1000 for the magnitude limit). Range,
// step and value stay integers.

#include <QSpinBox>

class QDoubleValidator;

class FloatSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit FloatSpinBox(QWidget *parent = nullptr, const char *name = nullptr);
    ~FloatSpinBox() override;

    // Stores the divisor; the text follows the next time the spin box formats its value.
    void setDivisor(int divisor);
    int divisor() const { return m_divisor; }

    // The decimals shown for a divisor: 1 for 10, otherwise trunc(log(divisor) / log(10) + 1).
    static int decimalsFor(int divisor);
    // value / divisor in fixed notation with decimalsFor(divisor) decimals.
    static QString textForValue(int value, int divisor);
    // trunc((t + 0.5 / divisor) * divisor) for the number t in the text, t = 0 when it is not a number. A comma is
    // the decimal point as a point is ("7,5" is 7.5), whatever the locale; nothing is a group separator.
    static int valueForText(const QString &text, int divisor);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;

private:
    QDoubleValidator *m_validator;
    int m_divisor = 10;
};
