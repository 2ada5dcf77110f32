/*
 * Paints a grey rounded shape centred in the widget, at its fixed height and at the given width
 * or, when there is none, at the widget's full width.
 */
#include "DesignSystem3/Surfaces/OV3SkeletonBlock.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>

#include <cmath>

OV3SkeletonBlock::OV3SkeletonBlock(
    std::optional<qreal> width, qreal height, qreal radius, QWidget* parent)
    : QWidget(parent)
    , width_(width)
    , height_(height)
    , radius_(radius)
{
    setSizePolicy(width_ ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor OV3SkeletonBlock::fill()
{
    return OV3::rgb(120, 120, 128, 0.14);
}

QSize OV3SkeletonBlock::sizeHint() const
{
    // Rounded up so that a fractional size is not cut: 99.2 asks for 100. Without a width the hint
    // is 0 and the expanding policy takes the offered space.
    return { int(std::ceil(width_.value_or(0))), int(std::ceil(height_)) };
}

void OV3SkeletonBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width_.value_or(width());
    const QRectF shape((width() - w) / 2, (height() - height_) / 2, w, height_);
    painter.fillPath(OV3Shapes::continuousRect(shape, radius_), fill());
}
