#pragma once

// A glass disc under diametral compression for the simulated bench: radius 320 sensor pixels, centred on the
// 960 x 768 sensor, squeezed between point loads at the top and the bottom of its vertical diameter. The stresses
// are the closed form of two radial point-load fields and a uniform tension of 2P / (pi D); the retardance is
// proportional to the principal stress difference, 30 degrees of phase at the centre, and the fast axis lies
// along the major (tensile) principal stress. The glass passes 85 % of the light; around it there is no
// retardance. tools/makesample/makesample.cpp gives the answer a measurement of it reads out.

#include "simulatedinstrument.h"

#include <algorithm>
#include <cmath>

namespace fixtures
{

namespace stresseddisc
{

constexpr double centreX = 480.0;
constexpr double centreY = 384.0;
constexpr double radius = 320.0;
constexpr double centreRetardance = 30.0; // degrees of phase
constexpr double transmission = 0.85;

// The retardance and fast axis at a sensor pixel. Coordinates in radii from the centre, y downwards; the field is
// symmetric about the horizontal diameter, so the formulas hold with y pointing either way. With the load per
// unit thickness P = pi, the principal stress difference at the centre is 4.
inline Retarder at(int px, int py)
{
    const double x = (px - centreX) / radius;
    const double y = (py - centreY) / radius;
    if (x * x + y * y > 1.0)
        return {};
    // Squared distances from the two load points, kept off zero at the loads themselves.
    const double r1 = std::max(x * x + (1.0 - y) * (1.0 - y), 1e-9);
    const double r2 = std::max(x * x + (1.0 + y) * (1.0 + y), 1e-9);
    const double q1 = 1.0 / (r1 * r1), q2 = 1.0 / (r2 * r2);
    const double sx = -2.0 * (x * x * (1.0 - y) * q1 + x * x * (1.0 + y) * q2) + 1.0;
    const double sy = -2.0 * (std::pow(1.0 - y, 3) * q1 + std::pow(1.0 + y, 3) * q2) + 1.0;
    const double txy = 2.0 * (x * (1.0 - y) * (1.0 - y) * q1 - x * (1.0 + y) * (1.0 + y) * q2);
    double axis = 0.5 * std::atan2(2.0 * txy, sx - sy) * 180.0 / M_PI;
    if (axis < 0.0)
        axis += 180.0;
    return {centreRetardance * std::hypot(sx - sy, 2.0 * txy) / 4.0, axis};
}

// The light the bench's source gives at a sensor pixel once the disc is in the path (the base images are recorded
// without it, at 200).
inline double source(int px, int py)
{
    return std::hypot(px - centreX, py - centreY) <= radius ? 200.0 * transmission : 200.0;
}

// Puts the disc into the bench's light path.
inline void place(SimulatedInstrument &bench)
{
    bench.object = at;
    bench.source = source;
    bench.SceneChanged();
}

} // namespace stresseddisc

} // namespace fixtures
