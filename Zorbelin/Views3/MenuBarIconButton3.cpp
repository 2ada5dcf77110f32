/*
 * Draws a fixed-size button made of a rounded plate with a symbol in its middle. Entering and
 * leaving move a hover value between 0 and 1, which brightens the plate, while the press style is
 * applied to the painter before the plate is drawn. Both signal their changes as repaints, so
 * painting only reads their current state.
 */
#include "Views3/MenuBarIconButton3.h"

#include "DesignSystem3/Controls/OV3CtaPressStyle.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"

#include <QPainter>

MenuBarIconButton3::MenuBarIconButton3(
    const QString& systemImage, const QString& label, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , systemImage_(systemImage)
    , press_(new OV3CtaPressStyle(this))
{
    setFixedSize(42, 42);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setToolTip(OV3DisplayName::toolTip(label));
    connect(press_, &OV3CtaPressStyle::changed, this, qOverload<>(&QWidget::update));
    connect(&hover_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
    // The action is called unchecked on a click, so it must not be an empty function.
    connect(this, &QAbstractButton::clicked, this, std::move(action));
}

void MenuBarIconButton3::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hover_.change(1, OV3Motion::hover());
}

void MenuBarIconButton3::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hover_.change(0, OV3Motion::hover());
}

void MenuBarIconButton3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a point in on each side keeps the 1-point outline whole inside the widget.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    press_->apply(painter, body);
    const QPainterPath shape = OV3Shapes::continuousRect(body, 12);
    painter.setPen(QPen(OV3::rgb(255, 255, 255, 0.156), 1));
    // White goes from 0.088 opaque at rest to 0.136 under the pointer; halfway through the hover
    // it is 0.112.
    painter.setBrush(OV3::rgb(255, 255, 255, 0.088 + (0.136 - 0.088) * hover_.value()));
    painter.drawPath(shape);
    const QSizeF box = Platform::Symbols::size(14);
    QRectF area(QPointF(0, 0), box);
    area.moveCenter(body.center());
    Platform::Symbols::draw(painter, systemImage_, area, 14, QFont::Bold, OV3::Palette::ink());
    OV3FocusRing::paint(painter, *this, shape);
}
