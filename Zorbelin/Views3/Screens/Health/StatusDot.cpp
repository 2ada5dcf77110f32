/*
 * Paints a filled circle in the middle of a widget whose fixed size leaves room for the optional
 * glow.
 */
#include "Views3/Screens/Health/StatusDot.h"

#include <QPainter>
#include <QRadialGradient>

namespace
{
// How far the glow reaches beyond the dot's edge, on each side.
constexpr qreal kGlow = 5;
}

StatusDot::StatusDot(qreal diameter, const QColor& color, bool glows, QWidget* parent)
    : QWidget(parent)
    , diameter_(diameter)
    , color_(color)
    , glows_(glows)
{
    setFixedSize(sizeHint());
}

QSize StatusDot::sizeHint() const
{
    // Rounded up so that a fractional diameter is not cut off; a glowing dot of 8 needs 18.
    const int side = int(std::ceil(diameter_ + (glows_ ? 2 * kGlow : 0)));
    return { side, side };
}

void StatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(Qt::NoPen);
    if (glows_) {
        QRadialGradient glow(centre, diameter_ / 2 + kGlow);
        QColor inner = color_;
        inner.setAlphaF(0.55);
        QColor outer = color_;
        outer.setAlphaF(0);
        // The fade starts at the dot's edge, given as a share of the glow's radius: for a diameter
        // of 8 that is 4 of 9, or about 0.44.
        glow.setColorAt(diameter_ / (diameter_ + 2 * kGlow), inner);
        glow.setColorAt(1, outer);
        painter.setBrush(glow);
        painter.drawEllipse(centre, diameter_ / 2 + kGlow, diameter_ / 2 + kGlow);
    }
    // Painted last, so the solid dot covers the middle of the glow.
    painter.setBrush(color_);
    painter.drawEllipse(centre, diameter_ / 2, diameter_ / 2);
}
