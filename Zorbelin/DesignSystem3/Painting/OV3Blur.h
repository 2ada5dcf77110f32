#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

class QPainter;

// Gaussian blur and the drop shadows built on it; never a graphics effect, so painting stays
// in the component's own paint event.
namespace OV3Blur
{

// The image blurred by a separable Gaussian of the given standard deviation (in pixels),
// as premultiplied ARGB32.
QImage gaussian(const QImage& image, qreal sigma);
// The standard deviation of a shadow of the given blur radius.
qreal sigmaForRadius(qreal radius);
// The margin a shadow of the given radius needs on every side of its shape.
qreal shadowReach(qreal radius);
// The shadow of a filled shape: cached by shape, colour, radius and pixel ratio. Its image
// covers the shape's bounds grown by shadowReach; topLeft() tells where it goes.
struct Shadow {
    QImage image;
    QPointF topLeft;
};
Shadow shadow(const QPainterPath& shape, const QColor& color, qreal radius, qreal pixelRatio);
// Draws the shadow of a shape shifted by offset; nothing for a clear colour.
void drawShadow(QPainter& painter, const QPainterPath& shape, const QColor& color, qreal radius,
    QPointF offset = {});
// The same for a continuous rounded rectangle, drawn from the shadow of a small one whose
// straight middle is stretched: any size of card costs one small blur per radius.
void drawRoundedRectShadow(QPainter& painter, const QRectF& rect, qreal cornerRadius,
    const QColor& color, qreal radius, QPointF offset = {});

} // namespace OV3Blur
