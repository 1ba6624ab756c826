#pragma once

// Closed-form fit of v(t) = offset + amplitude * cos(2 (t - phase)) through samples taken at fixed analyser
// angles. The curve repeats every half turn. One object serves any number of fits; Fit allocates nothing.

#include <QObject>

#include <cmath>

class Sinusfit : public QObject
{
    Q_OBJECT

public:
    static constexpr int capacity = 18;

    // Angles in degrees; n from 3 to 18. Fewer angles cannot determine the curve: that is a programming error
    // and ends the process with a non-zero exit code.
    Sinusfit(const double *anglesDeg, int n);
    ~Sinusfit() override;

    static double DegToRad(double deg) { return deg * 3.14159265 / 180.0; }

    int Count() const { return m_n; }
    // Whether the angles are the six standard analyser steps 0, 30, ..., 150 degrees in this order.
    bool IsStandard() const { return m_standard; }

    // values holds n samples, values[i] taken at angle i. The phase lies in [0, 3.14159265); the error is the
    // root of the summed squared residuals over n, in percent of the amplitude (not a number for a flat curve).
    inline bool Fit(const double *values, double &amplitude, double &phase, double &offset, double &error) const;

private:
    int m_n = 0;
    double m_angles[capacity] = {};
    // cos 2t and sin 2t of every angle, exact for the standard analyser steps of 30 degrees so that equal
    // samples cancel exactly.
    double m_cos2[capacity] = {};
    double m_sin2[capacity] = {};
    // The six standard analyser steps 0, 30, ..., 150 degrees in this order.
    bool m_standard = false;
};

inline bool Sinusfit::Fit(const double *values, double &amplitude, double &phase, double &offset, double &error) const
{
    double x = 0.0, y = 0.0, s = 0.0;
    if (m_standard) {
        // The steps of 30 degrees pair up (0 with 90, 30 with 150 and 60 with 120), so equal samples cancel
        // exactly before any rounding.
        const double *v = values;
        x = (v[0] - v[3]) + 0.5 * ((v[1] - v[2]) + (v[5] - v[4]));
        y = m_sin2[1] * ((v[1] + v[2]) - (v[4] + v[5]));
        s = v[0] + v[1] + v[2] + v[3] + v[4] + v[5];
    } else {
        for (int i = 0; i < m_n; ++i) {
            x += values[i] * m_cos2[i];
            y += values[i] * m_sin2[i];
            s += values[i];
        }
    }
    const double norm = std::sqrt(x * x + y * y);
    amplitude = 2.0 * norm / m_n;
    offset = s / m_n;
    phase = 0.5 * std::atan2(y, x);
    if (phase < 0.0)
        phase += 3.14159265;
    // cos 2(t - phase) expanded with cos 2phase = x / norm and sin 2phase = y / norm: no trigonometry per
    // sample. A flat curve has phase 0.
    const double c = norm > 0.0 ? x / norm : 1.0;
    const double sn = norm > 0.0 ? y / norm : 0.0;
    double sum = 0.0;
    for (int i = 0; i < m_n; ++i) {
        const double r = values[i] - (amplitude * (m_cos2[i] * c + m_sin2[i] * sn) + offset);
        sum += r * r;
    }
    error = std::sqrt(sum) / m_n / amplitude * 100.0;
    return true;
}
