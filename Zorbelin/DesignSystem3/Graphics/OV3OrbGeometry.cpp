/*
 * Computes the orb's and icon tile's measures from the size alone, then adds the pointer's shifts
 * when parallax is on.
 */
#include "DesignSystem3/Graphics/OV3OrbGeometry.h"

#include <algorithm>

OV3OrbGeometry OV3OrbGeometry::make(double size, QPointF parallax, bool parallaxOn)
{
    OV3OrbGeometry g;
    const bool large = size >= 150;
    // The floor holds below 50 points: size 40 gives 4.8, raised to 6.
    g.glowBlur = large ? 18 : std::max(0.12 * size, 6.0);
    g.glowDrop = large ? 30 : 0.16 * size;
    g.glowOpacity = large ? 0.9 : 0.7;
    g.travel = size >= 190 ? 14 : 8;
    g.lightCentre = QPointF(0.34, 0.28);
    if (!parallaxOn)
        return g;

    g.sphereOffset = g.travel * parallax;
    g.symbolOffset = -0.45 * g.travel * parallax;
    // Clamping keeps the light inside the sphere's square: x = 1 gives 0.72, but x = -1 gives
    // -0.04, raised to 0.08.
    g.lightCentre = QPointF(std::clamp(0.34 + 0.38 * parallax.x(), 0.08, 0.92),
        std::clamp(0.28 + 0.38 * parallax.y(), 0.06, 0.90));
    if (!parallax.isNull())
        g.counterShadeCentre = QPointF(0.5, 0.5) - 0.35 * parallax;
    return g;
}

OV3Icon3DGeometry OV3Icon3DGeometry::make(double size)
{
    return { 0.315 * size, std::max(6.0, 0.22 * size), std::max(3.0, 0.11 * size) };
}
