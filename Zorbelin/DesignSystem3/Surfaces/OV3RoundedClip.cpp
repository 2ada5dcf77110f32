/*
 * Masks a widget to a rounded outline and computes the band of pixels such an outline can touch,
 * as the whole rectangle minus a cross-shaped interior.
 */
#include "DesignSystem3/Surfaces/OV3RoundedClip.h"

#include "DesignSystem3/Painting/OV3Shapes.h"

#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>

void ov3ClipToRoundedRect(QWidget* widget, qreal radius)
{
    if (radius <= 0) {
        widget->clearMask();
        return;
    }
    const QPainterPath outline = OV3Shapes::continuousRect(QRectF(widget->rect()), radius);
    widget->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

QRegion ov3OutlineBand(const QSize& size, qreal radius, int width)
{
    const QRect whole(QPoint(), size);
    // A continuous corner leaves the straight edge this far from the corner.
    const int corner
        = std::max(width, int(std::ceil(OV3Shapes::continuousCornerReach * radius)) + width);
    // Two overlapping rectangles form the cross: for a size of 100 by 50, width 1 and corner 10
    // they are 80 by 48 and 98 by 30.
    QRegion inside(whole.adjusted(corner, width, -corner, -width));
    inside += whole.adjusted(width, corner, -width, -corner);
    return QRegion(whole) - inside;
}
