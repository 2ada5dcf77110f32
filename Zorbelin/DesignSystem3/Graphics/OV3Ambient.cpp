/*
 * Paints a window background of a base colour and three soft elliptical glows, and cross-fades it
 * when the theme changes. The colours shown are always a mix of from_ and to_ at the progress of
 * fade_, whose changes request repaints. The painted result is kept as an image and made again
 * only when the pixel size, the pixel ratio or the mixed colours differ.
 */
#include "DesignSystem3/Graphics/OV3Ambient.h"

#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3OffscreenLayer.h"

#include <QPainter>

namespace
{

struct Glow {
    // A pointer to member, so the table names which colour to use and each paint reads it from the
    // mix of that moment.
    OV3AmbientColors::Rgb OV3AmbientColors::*color;
    // The opacity is that at the centre, and fade is the share of the radius where it reaches
    // zero; x and y are shares of the widget's size, so 0.16 of a width of 1000 is 160.
    double opacity, fade, rx, ry, x, y;
};

// Radii are fixed points; only the centres follow the window.
constexpr Glow glows[] = {
    { &OV3AmbientColors::a1, 0.34, 0.62, 475, 320, 0.16, 0.06 },
    { &OV3AmbientColors::a2, 0.28, 0.64, 525, 360, 0.86, 0.96 },
    { &OV3AmbientColors::a3, 0.18, 0.66, 360, 260, 0.78, 0.14 },
};

} // namespace

OV3Ambient::OV3Ambient(OV3::Theme theme, QWidget* parent)
    : QWidget(parent)
    , theme_(theme)
    , from_(theme)
    , to_(theme)
    , fade_(1, this)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    connect(&fade_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
}

void OV3Ambient::setClock(OV3Transition::Clock clock)
{
    fade_.setClock(std::move(clock));
}

void OV3Ambient::setTheme(OV3::Theme theme)
{
    if (theme == theme_)
        return;
    theme_ = theme;
    // A change during a cross-fade starts from the colours shown now.
    from_ = colors();
    // colors() reads to_ and the fade's progress, so both may change only after the mix has been
    // saved in from_; otherwise the background would jump.
    to_ = OV3AmbientColors(theme);
    fade_.jumpTo(0);
    fade_.change(1, OV3Motion::ambient());
}

OV3AmbientColors OV3Ambient::colors() const
{
    return OV3AmbientColors::interpolated(from_, to_, fade_.value());
}

void OV3Ambient::paintLayer(QPainter& painter, QSizeF size, const OV3AmbientColors& colors)
{
    painter.fillRect(QRectF(QPointF(), size), OV3AmbientColors::color(colors.base));
    painter.setPen(Qt::NoPen);
    for (const Glow& glow : glows) {
        const OV3AmbientColors::Rgb& rgb = colors.*glow.color;
        QRadialGradient gradient(QPointF(), glow.rx);
        gradient.setStops({ { 0, OV3AmbientColors::color(rgb, glow.opacity) },
            { glow.fade, OV3AmbientColors::color(rgb, 0) },
            { 1, OV3AmbientColors::color(rgb, 0) } });
        painter.save();
        painter.translate(size.width() * glow.x, size.height() * glow.y);
        // The gradient is a circle of radius rx, squashed into an ellipse: with 475 and 320 the
        // square of 950 drawn below ends up 640 high.
        painter.scale(1, glow.ry / glow.rx);
        painter.setBrush(gradient);
        painter.drawRect(QRectF(-glow.rx, -glow.rx, 2 * glow.rx, 2 * glow.rx));
        painter.restore();
    }
}

void OV3Ambient::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const OV3AmbientColors now = colors();
    const qreal ratio = OV3OffscreenLayer::pixelRatio(painter);
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // During a cross-fade the colours differ from step to step, so the layer is redrawn; once
    // settled, repaints just copy the image.
    if (cached_.size() != pixels || cachedColors_ != now || cached_.devicePixelRatio() != ratio) {
        cached_ = OV3OffscreenLayer::make(QSizeF(size()), ratio);
        QPainter layer(&cached_);
        paintLayer(layer, QSizeF(size()), now);
        cachedColors_ = now;
    }
    painter.drawImage(QPointF(), cached_);
}
