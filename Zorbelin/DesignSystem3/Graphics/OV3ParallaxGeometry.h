#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

// The pointer-to-tilt arithmetic of the parallax reader.
namespace OV3ParallaxGeometry
{

// The pointer position as −1…1 on each axis, (0, 0) at the centre; a zero extent counts as 1
// and a pointer dragged outside still gives a clamped value.
QPointF cursor(QPointF pointer, QSizeF area);

// The rotations in degrees about the horizontal (x) and vertical (y) axes for a cursor.
struct Tilt {
    double aboutX = 0;
    double aboutY = 0;
    bool operator==(const Tilt&) const = default;
};
Tilt tilt(QPointF cursor);

// The projective transform that turns an area of the given size by the tilt about its
// centre. Built by hand because the toolkit's axis rotation has a fixed camera distance;
// here the perspective follows the width, as 1200 / width.
QTransform transform(const Tilt& tilt, QSizeF area);

} // namespace OV3ParallaxGeometry
