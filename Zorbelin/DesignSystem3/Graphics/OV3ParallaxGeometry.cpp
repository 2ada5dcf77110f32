#include "DesignSystem3/Graphics/OV3ParallaxGeometry.h"

#include <QMatrix4x4>

#include <algorithm>

namespace OV3ParallaxGeometry
{

QPointF cursor(QPointF pointer, QSizeF area)
{
    const double w = std::max(1.0, area.width());
    const double h = std::max(1.0, area.height());
    return QPointF(std::clamp(2 * pointer.x() / w - 1, -1.0, 1.0),
        std::clamp(2 * pointer.y() / h - 1, -1.0, 1.0));
}

Tilt tilt(QPointF cursor)
{
    return { -3.5 * cursor.y(), 3.5 * cursor.x() };
}

QTransform transform(const Tilt& tilt, QSizeF area)
{
    const double w = std::max(1.0, area.width());
    const double perspective = 1200 / w;
    const QPointF centre(area.width() / 2, area.height() / 2);

    QMatrix4x4 m;
    m.translate(float(centre.x()), float(centre.y()));
    QMatrix4x4 projection;
    // A point at depth z is seen scaled by 1 / (1 − z · perspective / w); the plane itself
    // (anchor depth 0) keeps its size.
    projection(3, 2) = float(-perspective / w);
    m *= projection;
    m.rotate(float(tilt.aboutY), 0, 1, 0);
    m.rotate(float(tilt.aboutX), 1, 0, 0);
    m.translate(float(-centre.x()), float(-centre.y()));
    return m.toTransform(0);
}

} // namespace OV3ParallaxGeometry
