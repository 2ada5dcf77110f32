#pragma once

#include <QPainterPath>
#include <QRectF>

// Outlines shared by every component.
namespace OV3Shapes
{

// A rounded rectangle with continuous ("squircle") corners, whose curvature eases into the
// straight edges; where the sides are too short for it, circular corners of the same radius.
QPainterPath continuousRect(const QRectF& rect, qreal radius);
// How far a continuous corner of radius 1 runs along each edge before the edge is straight.
inline constexpr qreal continuousCornerReach = 1.52866483;
// A rounded rectangle whose corner radius is half its shorter side.
QPainterPath capsule(const QRectF& rect);
// The rectangle inset by half a line width, so a stroke of that width lies inside it.
QRectF insetForStroke(const QRectF& rect, qreal lineWidth);

} // namespace OV3Shapes
