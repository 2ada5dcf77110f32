/*
 * Finds the theme a control is shown in, derives a ring colour from it and strokes the ring while
 * the control has focus. Themes are kept as a dynamic property on scope widgets and looked up at
 * each paint, so controls hold no copy of their own.
 */
#include "DesignSystem3/Focus/OV3FocusRing.h"

#include "DesignSystem3/Painting/OV3Shapes.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace
{

constexpr char kThemeProperty[] = "ov3FocusTheme";

// The widget a scaled scene's content is shown in; none outside a scene.
const QWidget* viewShowing(const QWidget& window)
{
    // A widget embedded in a graphics scene has no parent widget leading to the view, so the way
    // out goes through its proxy and the scene's first view.
    const QGraphicsProxyWidget* proxy = window.graphicsProxyWidget();
    if (!proxy || !proxy->scene())
        return nullptr;
    const auto views = proxy->scene()->views();
    return views.isEmpty() ? nullptr : views.first();
}

} // namespace

namespace OV3FocusRing
{

void setTheme(QWidget* scope, OV3::Theme theme)
{
    // This does not ask for a repaint; a control takes up the new theme when it next paints.
    scope->setProperty(kThemeProperty, int(theme));
}

OV3::Theme themeOf(const QWidget& control)
{
    for (const QWidget* widget = &control; widget;) {
        const QVariant theme = widget->property(kThemeProperty);
        // The walk goes outward from the control itself, so the nearest scope wins over those
        // round it.
        if (theme.isValid())
            return OV3::Theme(theme.toInt());
        widget = widget->isWindow() ? viewShowing(*widget) : widget->parentWidget();
    }
    return OV3::Theme::smart;
}

QColor color(OV3::Theme theme)
{
    const QColor a1 = OV3::a1(theme);
    const QColor a2 = OV3::a2(theme);
    // Each pass below multiplies the HSV value by 1.25, so a grey of lightness 0.4 goes to 0.5,
    // then 0.625, and stops.
    QColor ring = a1.lightnessF() >= a2.lightnessF() ? a1 : a2;
    // The settings' accents are dim greys: lifted, or the ring would vanish on dark glass.
    while (ring.lightnessF() < 0.6)
        ring = ring.lighter(125);
    return ring;
}

QColor colorFor(const QWidget& control)
{
    return color(themeOf(control));
}

void paint(QPainter& painter, const QWidget& control, const QPainterPath& shape)
{
    if (!control.hasFocus())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colorFor(control), kWidth));
    painter.drawPath(shape);
    painter.restore();
}

void paintInside(QPainter& painter, const QWidget& control, const QRectF& rect, qreal radius)
{
    // Half the pen's width comes off both rectangle and radius, so an outer radius of 8 is drawn
    // along a path of 6.75.
    const qreal half = kWidth / 2;
    paint(painter, control,
        OV3Shapes::continuousRect(
            rect.adjusted(half, half, -half, -half), std::max<qreal>(0, radius - half)));
}

} // namespace OV3FocusRing
