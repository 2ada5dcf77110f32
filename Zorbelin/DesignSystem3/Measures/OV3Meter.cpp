/*
 * Paints a rounded track and, over its leading part, a gradient fill for the current share. The
 * share is kept as given and clamped only when painted, so fraction() may return a value outside
 * the drawn range.
 */
#include "DesignSystem3/Measures/OV3Meter.h"

#include "DesignSystem3/Painting/OV3Fraction.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QLinearGradient>
#include <QPainter>

namespace
{
constexpr qreal meterHeight = 6;
constexpr qreal radius = 3;
} // namespace

OV3Meter::OV3Meter(double fraction, OV3::Theme theme, QWidget* parent)
    : QWidget(parent)
    , fraction_(fraction)
    , theme_(theme)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void OV3Meter::setFraction(double fraction)
{
    fraction_ = fraction;
    update();
}

void OV3Meter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), meterHeight);
    painter.fillPath(OV3Shapes::continuousRect(track, radius), OV3::rgb(120, 120, 128, 0.18));
    // At a width of 120, a share of 0.25 fills 30; at zero only the track is left.
    const qreal w = track.width() * ov3ClampFraction(fraction_);
    if (w <= 0)
        return;
    const QRectF fill(0, 0, w, meterHeight);
    // The gradient spans the fill and not the track, so both accent colours show at any share.
    QLinearGradient gradient(fill.topLeft(), fill.topRight());
    gradient.setColorAt(0, OV3::a2(theme_));
    gradient.setColorAt(1, OV3::a1(theme_));
    painter.fillPath(OV3Shapes::continuousRect(fill, radius), gradient);
}
