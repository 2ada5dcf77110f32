#include "DesignSystem3/Painting/OV3Shapes.h"

#include <QTransform>

#include <algorithm>

namespace OV3Shapes
{

namespace
{

constexpr qreal reach = continuousCornerReach;

// The top-right corner of a rectangle spanning (0,0)-(w,h), with radius r, starting on the
// top edge and ending on the right edge. Other corners are this one mirrored.
void topRightCorner(QPainterPath& path, qreal w, qreal r)
{
    path.lineTo(w - reach * r, 0);
    path.cubicTo(w - 1.08849323 * r, 0, w - 0.86840689 * r, 0, w - 0.63149399 * r, 0.07491100 * r);
    path.cubicTo(w - 0.37282392 * r, 0.16905899 * r, w - 0.16905899 * r, 0.37282392 * r,
        w - 0.07491100 * r, 0.63149399 * r);
    path.cubicTo(w, 0.86840689 * r, w, 1.08849323 * r, w, reach * r);
}

} // namespace

QPainterPath continuousRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const qreal shorter = std::min(rect.width(), rect.height());
    radius = std::clamp(radius, qreal(0), shorter / 2);
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    if (reach * radius > shorter / 2) {
        path.addRoundedRect(rect, radius, radius);
        return path;
    }
    // Build the top-right corner once and turn it for the other three, each in a frame
    // where that corner is at the top right.
    const qreal w = rect.width();
    const qreal h = rect.height();
    struct Frame {
        qreal angle;
        qreal across;
        QPointF origin;
    };
    const Frame frames[] = {
        { 0, w, { 0, 0 } },
        { 90, h, { w, 0 } },
        { 180, w, { w, h } },
        { 270, h, { 0, h } },
    };
    path.moveTo(reach * radius, 0);
    for (const Frame& frame : frames) {
        QPainterPath corner;
        corner.moveTo(reach * radius, 0);
        topRightCorner(corner, frame.across, radius);
        QTransform toRect;
        toRect.translate(frame.origin.x(), frame.origin.y());
        toRect.rotate(frame.angle);
        const QPainterPath placed = toRect.map(corner);
        for (int i = 1; i < placed.elementCount(); ++i) {
            const auto e = placed.elementAt(i);
            if (e.type == QPainterPath::LineToElement) {
                path.lineTo(e.x, e.y);
            } else if (e.type == QPainterPath::CurveToElement) {
                const auto c2 = placed.elementAt(i + 1);
                const auto end = placed.elementAt(i + 2);
                path.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
                i += 2;
            }
        }
    }
    path.closeSubpath();
    path.translate(rect.topLeft());
    return path;
}

QPainterPath capsule(const QRectF& rect)
{
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QRectF insetForStroke(const QRectF& rect, qreal lineWidth)
{
    const qreal half = lineWidth / 2;
    return rect.adjusted(half, half, -half, -half);
}

} // namespace OV3Shapes
