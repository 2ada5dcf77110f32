/*
 * Paints a rounded tile with a three-stop diagonal gradient, then a white symbol over it,
 * restoring the caller's pen, brush and hints in between.
 */
#include "Views3/Screens/Space/SpaceIconTile.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "Platform/Symbols.h"

#include <QLinearGradient>
#include <QPainter>

namespace SpaceIconTile
{

void paint(QPainter& painter, const QRectF& box, const QString& symbol, OV3::IconStyle style)
{
    const OV3::IconColors colors = OV3::colors(style);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, colors.light);
    fill.setColorAt(0.5, colors.main);
    fill.setColorAt(1, colors.dark);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Corner and symbol scale with the box width: a box 40 wide gets a radius of 11.2 and a symbol
    // of 16.8 points.
    painter.drawPath(OV3Shapes::continuousRect(box, box.width() * 0.28));
    painter.restore();
    const qreal points = box.width() * 0.42;
    Platform::Symbols::draw(painter, symbol, box, points, QFont::DemiBold, QColor(255, 255, 255));
}

} // namespace SpaceIconTile
