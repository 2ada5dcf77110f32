#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The small progress indicator of the space map, painted as a still three-quarter ring so
// that pictures of a running scan come out the same every time.
namespace SpaceSpinner
{

void paint(QPainter& painter, const QRectF& box, const QColor& tint);

} // namespace SpaceSpinner
