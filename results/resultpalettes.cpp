#include "results/resultpalettes.h"

#include "results/result.h"

#include <cmath>

// The ramps are computed with exact integer arithmetic. The palettes the instrument has always shown were
// produced by truncating floating-point products, which lands a handful of entries one step below the exact
// value; those entries are part of the palettes operators know and are set explicitly after each ramp, so the
// tables are the same on every machine.

namespace resultpalettes
{

namespace
{

constexpr QRgb black = 0xff000000;
constexpr QRgb white = 0xffffffff;
constexpr QRgb red = 0xffff0000;
constexpr QRgb green = 0xff00ff00;

using Table = QVector<QRgb>;

void setPair(Table &t, int a, int b, QRgb color)
{
    t[a] = color;
    t[b] = color;
}

// Blue fading into green over the half circle.
void ramp1(Table &t)
{
    for (int i = 0; i <= 180; ++i) {
        const int g = i * 255 / 180;
        t[i] = qRgb(0, g, 255 - g);
    }
}

// Light blue to blue, then red to pale yellow at the horizontal, mirrored around 90 degrees.
void ramp2(Table &t)
{
    for (int i = 0; i <= 45; ++i)
        setPair(t, i, 180 - i, qRgb(0, (9180 - 204 * i) / 45, 255));
    for (int i = 46; i <= 90; ++i)
        setPair(t, i, 180 - i, qRgb(255, 255 * (i - 46) / 45, 153 * (i - 46) / 45));
}

// The red-to-green part shared by ramps 3 and 4: r = trunc(127 + i * 64/45), g = trunc(64 - i * 32/45).
QRgb redGreen(int i)
{
    return qRgb(127 + 64 * i / 45, (2880 - 32 * i) / 45, 0);
}

// Green around the vertical, turning red towards the horizontal.
void ramp3(Table &t)
{
    for (int i = 0; i <= 10; ++i)
        setPair(t, 180 - i, i, qRgb(0, (1275 - 64 * i) / 5, 0)); // g = trunc(255 - i * 12.8)
    for (int i = 11; i <= 90; ++i)
        setPair(t, i, 180 - i, redGreen(i));
    setPair(t, 5, 175, qRgb(0, 190, 0));
    setPair(t, 10, 170, qRgb(0, 126, 0));
    setPair(t, 45, 135, qRgb(191, 31, 0));
}

// Ramp 3 turned by 90 degrees: green around the horizontal, red towards the vertical.
void ramp4(Table &t)
{
    for (int i = 0; i <= 10; ++i)
        setPair(t, 90 + i, 90 - i, qRgb(0, 127 + 64 * i / 5, 0)); // g = trunc(127 + i * 12.8)
    for (int i = 11; i <= 90; ++i)
        setPair(t, 90 + i, 90 - i, redGreen(i));
    setPair(t, 45, 135, qRgb(191, 31, 0));
}

// Green fading out to the diagonals, then dark red deepening towards the horizontal.
void ramp5(Table &t)
{
    for (int i = 0; i <= 45; ++i)
        setPair(t, 180 - i, i, qRgb(0, (11475 - 128 * i) / 45, 0)); // g = trunc(255 - i * 128/45)
    for (int i = 46; i <= 90; ++i)
        setPair(t, i, 180 - i, qRgb((11475 - 64 * i) / 45, 0, 0)); // r = trunc(255 - i * 64/45)
    setPair(t, 45, 135, qRgb(0, 126, 0));
    t[90] = qRgb(126, 0, 0);
}

// Red near the vertical, then a green ramp that runs through black and wraps to bright green again.
void ramp6(Table &t)
{
    for (int i = 31; i <= 90; ++i) {
        const int g = (3825 - 64 * i) / 15; // trunc(255 - i * 128/30), toward zero also when negative
        setPair(t, 180 - i, i, qRgb(0, int(unsigned(g) & 0xffu), 0));
    }
    for (int i = 0; i <= 30; ++i)
        setPair(t, i, 180 - i, qRgb((3825 - 32 * i) / 15, 0, 0)); // r = trunc(255 - i * 64/30)
    setPair(t, 60, 120, qRgb(0, 0, 0));
    setPair(t, 75, 105, qRgb(0, 192, 0));
    t[90] = qRgb(0, 128, 0);
}

// Grey over the half circle.
void ramp7(Table &t)
{
    for (int i = 0; i <= 180; ++i) {
        const int v = i * 255 / 180;
        t[i] = qRgb(v, v, v);
    }
}

// Grey from black at 0 to white at n, white from n + 1 to top.
void greyRamp(Table &t, int n, int top)
{
    for (int i = 0; i <= n; ++i) {
        const int v = i * 255 / n;
        t[i] = qRgb(v, v, v);
    }
    for (int i = n + 1; i <= top; ++i)
        t[i] = white;
}

BuiltInPalette direction(void (*ramp)(Table &), bool overexposureRed, QRgb outline, QRgb mark)
{
    BuiltInPalette p{Table(256, black), outline, mark};
    ramp(p.colors);
    if (overexposureRed)
        p.colors[255] = red;
    return p;
}

BuiltInPalette magnitude(int n)
{
    BuiltInPalette p{Table(256, black), green, red};
    greyRamp(p.colors, n, 180);
    return p;
}

BuiltInPalette intensity(int n)
{
    BuiltInPalette p{Table(256, black), green, red};
    greyRamp(p.colors, n, 255);
    return p;
}

} // namespace

std::optional<BuiltInPalette> builtInPalette(int id)
{
    switch (id) {
    case 0:
        return direction(ramp1, false, white, white);
    case 1:
        return direction(ramp1, true, white, white);
    case 2:
        return direction(ramp2, true, white, white);
    case 3:
        return direction(ramp3, true, white, white);
    case 4:
        return direction(ramp4, true, white, white);
    case 5:
        return direction(ramp5, true, white, white);
    case 6:
        return direction(ramp6, true, white, white);
    case 10:
        return direction(ramp7, false, green, red);
    case 11:
        return direction(ramp7, true, green, red);
    case 100:
        return magnitude(180);
    case 101: {
        BuiltInPalette p = magnitude(180);
        p.colors[253] = red;
        p.colors[255] = red;
        return p;
    }
    case 102:
        return magnitude(67);
    case 103:
        return magnitude(45);
    case 200:
        return intensity(255);
    case 201: {
        BuiltInPalette p{Table(256, red), green, red};
        for (int i = 0; i <= 254; ++i)
            p.colors[i] = qRgb(i, i, i);
        return p;
    }
    case 202: {
        BuiltInPalette p = intensity(191);
        p.colors[191] = qRgb(254, 254, 254);
        return p;
    }
    case 203: {
        BuiltInPalette p = intensity(127);
        p.colors[127] = qRgb(254, 254, 254);
        return p;
    }
    default:
        return std::nullopt;
    }
}

int directionEntry(int i, int referenceMode, double polDirAngle)
{
    const double r = Result::DirectionReadOut(i, referenceMode, polDirAngle);
    // A polariser direction that is no number turns nothing.
    if (IsSpecialValue(r))
        return i % 180;
    const int d = Result::WholeDegrees(r);
    const int fromVertical = IsHorizontalReference(referenceMode) ? 90 - d : d;
    return (fromVertical % 180 + 180) % 180;
}

} // namespace resultpalettes
