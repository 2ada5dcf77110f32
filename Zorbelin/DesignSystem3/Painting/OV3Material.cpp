/*
 * Builds a frosted fill by repainting the widget's ancestors into an image, blurring that image
 * and laying a translucent tint over it, all clipped to the given shape.
 */
#include "DesignSystem3/Painting/OV3Material.h"

#include "DesignSystem3/Painting/OV3Blur.h"

#include <QPainter>
#include <QWidget>

namespace OV3Material
{

namespace
{
constexpr qreal blurRadius = 30;
}

QColor regularTint()
{
    QColor tint(28, 28, 30);
    tint.setAlphaF(0.72f);
    return tint;
}

QImage behind(const QWidget* widget)
{
    QList<QWidget*> ancestors;
    // Prepending puts the outermost ancestor first, so nearer ones paint over it; the walk ends at
    // the window.
    for (QWidget* w = widget->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        ancestors.prepend(w);
    const qreal ratio = widget->devicePixelRatioF();
    QImage image(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (QWidget* ancestor : ancestors) {
        const QRect area(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
        // Passing only DrawWindowBackground leaves out DrawChildren, without which the widget
        // would be rendered into its own backdrop.
        ancestor->render(&painter, QPoint(0, 0), QRegion(area), QWidget::DrawWindowBackground);
    }
    return image;
}

void paintRegular(QPainter& painter, const QWidget* widget, const QPainterPath& shape)
{
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    const QImage image = behind(widget);
    painter.drawImage(
        QRectF(widget->rect()), OV3Blur::gaussian(image, OV3Blur::sigmaForRadius(blurRadius)));
    painter.fillPath(shape, regularTint());
    painter.restore();
}

} // namespace OV3Material
