#pragma once

#include <QConicalGradient>
#include <QGradientStops>
#include <QPainterPath>
#include <QRectF>

// Arcs and angular gradients in the design's convention: angles grow clockwise from three
// o'clock, and a fraction of a circle is counted clockwise.
namespace OV3Arcs
{

// The part of the ellipse in rect from 12 o'clock clockwise over the clamped fraction: an
// empty path for 0 (or less, or not a number), the whole ellipse for 1 or more.
QPainterPath clockwiseFromTwelve(const QRectF& rect, double fraction);
// An angular gradient around centre whose stop locations run clockwise from startDegrees
// (clockwise from three o'clock), mapped onto Qt's anticlockwise convention.
QConicalGradient clockwiseConic(QPointF centre, qreal startDegrees, const QGradientStops& stops);

} // namespace OV3Arcs
