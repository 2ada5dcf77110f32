/*
 * Fills a continuous-cornered shape with translucent glass colour and strokes its edge, giving the
 * painter back in the state it came in.
 */
#include "Views3/Screens/Space/SpaceGlass.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>

namespace SpaceGlass
{

void paint(QPainter& painter, const QRectF& rect, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = OV3::Palette::glass();
    fill.setAlphaF(0.82f);
    painter.setBrush(fill);
    painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
    // insetForStroke adjusts the rectangle for the 1-wide pen before the outline is built.
    painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(rect, 1), radius));
    painter.restore();
}

} // namespace SpaceGlass
