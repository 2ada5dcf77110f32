#pragma once

#include <QRectF>

class QPainter;

// The glass card under the space map's panels, painted flat: the glass fill with its
// hairline edge.
namespace SpaceGlass
{

void paint(QPainter& painter, const QRectF& rect, qreal radius);

} // namespace SpaceGlass
