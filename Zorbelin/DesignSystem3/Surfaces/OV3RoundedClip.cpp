#include "DesignSystem3/Surfaces/OV3RoundedClip.h"

#include "DesignSystem3/Painting/OV3Shapes.h"

#include <QRegion>
#include <QWidget>

void ov3ClipToRoundedRect(QWidget* widget, qreal radius)
{
    if (radius <= 0) {
        widget->clearMask();
        return;
    }
    const QPainterPath outline = OV3Shapes::continuousRect(QRectF(widget->rect()), radius);
    widget->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}
