#include "DesignSystem3/Painting/OV3Arcs.h"

#include "DesignSystem3/Painting/OV3Fraction.h"

#include <algorithm>

namespace OV3Arcs
{

QPainterPath clockwiseFromTwelve(const QRectF& rect, double fraction)
{
    const double f = ov3ClampFraction(fraction);
    QPainterPath path;
    if (f <= 0)
        return path;
    // Qt counts angles anticlockwise from three o'clock: 12 o'clock is 90°, and a clockwise
    // sweep is negative.
    path.arcMoveTo(rect, 90);
    path.arcTo(rect, 90, -360.0 * f);
    return path;
}

QConicalGradient clockwiseConic(QPointF centre, qreal startDegrees, const QGradientStops& stops)
{
    // Qt's stop p lies at the anticlockwise angle start + 360·p; the clockwise location s
    // from the clockwise angle a is the anticlockwise angle −a + 360·(1 − s).
    QConicalGradient gradient(centre, -startDegrees);
    QGradientStops mapped;
    for (const auto& stop : stops)
        mapped.append({ 1.0 - stop.first, stop.second });
    std::sort(mapped.begin(), mapped.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    gradient.setStops(mapped);
    return gradient;
}

} // namespace OV3Arcs
