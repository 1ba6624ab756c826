#include "instrument/sinusfit.h"

#include "app/logarchiver.h"
#include "app/trace.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace
{

// The analyser steps every caller uses: 0, 30, ..., 150 degrees. Their cos 2t and sin 2t are taken exactly,
// so that six equal samples give sums of exactly zero.
bool standardAngle(double deg, double &cos2, double &sin2)
{
    static const double s = std::sqrt(3.0) / 2.0;
    static const double cosTable[6] = {1.0, 0.5, -0.5, -1.0, -0.5, 0.5};
    static const double sinTable[6] = {0.0, s, s, 0.0, -s, -s};
    for (int k = 0; k < 6; ++k) {
        if (deg == 30.0 * k) {
            cos2 = cosTable[k];
            sin2 = sinTable[k];
            return true;
        }
    }
    return false;
}

} // namespace

Sinusfit::Sinusfit(const double *anglesDeg, int n)
{
    trace::plain(QStringLiteral("CONSTRUCTOR Sinusfit"));
    if (n < 3 || n > capacity) {
        // A fit needs at least three angles; every caller passes six. Misuse must not look like success.
        const char *message = n < 3 ? "at least 3 angles is needed" : "at most 18 angles are supported";
        logArchiver().Log(CRITICAL_ERROR, QString::fromLatin1(message));
        std::fprintf(stderr, "%s\n", message);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    m_n = n;
    m_standard = n == 6;
    for (int i = 0; i < n; ++i) {
        m_standard = m_standard && anglesDeg[i] == 30.0 * i;
        m_angles[i] = DegToRad(anglesDeg[i]);
        if (!standardAngle(anglesDeg[i], m_cos2[i], m_sin2[i])) {
            m_cos2[i] = std::cos(2.0 * m_angles[i]);
            m_sin2[i] = std::sin(2.0 * m_angles[i]);
        }
    }
    trace::plain(QStringLiteral("CONSTRUCTOR Sinusfit end"));
}

Sinusfit::~Sinusfit()
{
    trace::plain(QStringLiteral("DESTRUCTOR Sinusfit"));
    trace::plain(QStringLiteral("DESTRUCTOR Sinusfit end"));
}
