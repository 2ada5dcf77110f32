/*
 * Paints parts into transparent premultiplied images and composites them back. make() is the base
 * of the rest: clipTo() builds its mask with it, blurred() its padded copy, and
 * drawSymbolWithShadow() the layer it hands to drawWithShadow(). Sizes and positions are in
 * points, and the image's pixel ratio turns them into pixels.
 */
#include "DesignSystem3/Painting/OV3OffscreenLayer.h"

#include "DesignSystem3/Painting/OV3Blur.h"
#include "Platform/Symbols.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace OV3OffscreenLayer
{

QImage make(QSizeF size, qreal ratio)
{
    // Rounding up keeps a partly covered last pixel: 10.2 points at ratio 2 are 20.4 pixels,
    // stored as 21.
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    // An empty size still gets one pixel, since a painter cannot begin on a null image.
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

void clipTo(QImage& layer, const QPainterPath& shape)
{
    // The mask covers the whole layer, so pixels outside the shape are cleared too.
    QImage mask = make(layer.deviceIndependentSize(), layer.devicePixelRatio());
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, Qt::black);
    }
    QPainter painter(&layer);
    // DestinationIn multiplies the layer by the mask's alpha, so the antialiased edge of the mask
    // becomes a soft edge of the layer.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(), mask);
}

qreal pixelRatio(const QPainter& painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

QImage blurred(const QImage& layer, qreal radius, QPointF* shift)
{
    const qreal ratio = layer.devicePixelRatio();
    const qreal reach = OV3Blur::shadowReach(radius);
    // The blur spreads outwards, so the layer gets a clear border of reach on all four sides;
    // shift then moves the image back by the same amount.
    const QSizeF size = layer.deviceIndependentSize() + QSizeF(2 * reach, 2 * reach);
    QImage padded = make(size, ratio);
    {
        QPainter painter(&padded);
        painter.drawImage(QPointF(reach, reach), layer);
    }
    if (shift)
        *shift = QPointF(-reach, -reach);
    // gaussian() takes its deviation in pixels while radius is in points, hence the factor ratio.
    return OV3Blur::gaussian(padded, OV3Blur::sigmaForRadius(radius) * ratio);
}

void drawWithShadow(QPainter& painter, QPointF topLeft, const QImage& layer,
    const QColor& shadowColor, qreal radius, QPointF offset)
{
    if (shadowColor.alpha() > 0) {
        QImage shape = layer;
        {
            QPainter tint(&shape);
            // SourceIn replaces the colour but keeps the layer's alpha, which leaves a silhouette
            // in the shadow colour.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(QRectF(QPointF(), layer.deviceIndependentSize()), shadowColor);
        }
        QPointF shift;
        // At radius 0 the silhouette is used unblurred and shift stays at zero.
        const QImage shadow = radius > 0 ? blurred(shape, radius, &shift) : shape;
        painter.drawImage(topLeft + shift + offset, shadow);
    }
    painter.drawImage(topLeft, layer);
}

void drawSymbolWithShadow(QPainter& painter, const QString& name, QPointF centre, qreal pointSize,
    QFont::Weight weight, const QColor& color, const QColor& shadowColor, qreal radius,
    QPointF offset)
{
    const QSizeF box = Platform::Symbols::size(pointSize);
    QImage layer = make(box, pixelRatio(painter));
    {
        QPainter symbol(&layer);
        symbol.setRenderHint(QPainter::Antialiasing);
        symbol.setRenderHint(QPainter::TextAntialiasing);
        Platform::Symbols::draw(symbol, name, QRectF(QPointF(), box), pointSize, weight, color);
    }
    const QPointF topLeft(centre.x() - box.width() / 2, centre.y() - box.height() / 2);
    drawWithShadow(painter, topLeft, layer, shadowColor, radius, offset);
}

} // namespace OV3OffscreenLayer
