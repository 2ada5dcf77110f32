/*
 * A capsule button that shows whether it is active but never changes that itself: a click just
 * runs the action, and setActive is for the caller. Enter and leave events start the hover motion,
 * each step of which repaints the chip with colours mixed for the current value.
 */
#include "DesignSystem3/Controls/OV3Chip.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"

#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3ColorMix.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>
#include <QtMath>

namespace
{

constexpr qreal chipVerticalPadding = 7;
constexpr qreal chipHorizontalPadding = 14;

} // namespace

OV3Chip::OV3Chip(const QString& title, bool isActive, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , active_(isActive)
    , hover_(0, this)
{
    setText(title);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Calling an empty std::function throws, so without an action nothing is connected.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    connect(&hover_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
}

void OV3Chip::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    // The active title is bolder and may be wider, so the layout has to measure the chip again.
    updateGeometry();
    update();
}

// sizeHint and paintEvent both take the font from here, so the title is drawn in the weight it was
// measured in.
OV3Font OV3Chip::font() const
{
    return OV3Fonts::system(12.5, active_ ? QFont::Bold : QFont::DemiBold);
}

QSize OV3Chip::sizeHint() const
{
    const QSizeF label = OV3Text::size(font(), text());
    // A label 40.3 by 15 gives 68.3 by 29; the width is rounded up to 69 so the title is not cut.
    return { qCeil(label.width() + 2 * chipHorizontalPadding),
        qRound(label.height() + 2 * chipVerticalPadding) };
}

void OV3Chip::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void OV3Chip::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void OV3Chip::setHovered(bool hovered)
{
    // A repeated enter or leave does not start the motion again.
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    hover_.change(hovered ? 1 : 0, OV3Motion::hover());
}

void OV3Chip::paintEvent(QPaintEvent*)
{
    using namespace OV3;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(rect());
    const qreal h = hover_.value();
    const QPainterPath capsule = OV3Shapes::capsule(body);
    QColor ink;
    // An active chip looks the same hovered or not; the hover value is used in the other branch
    // alone.
    if (active_) {
        painter.fillPath(capsule, Palette::ink());
        ink = rgb(17, 17, 20);
    } else {
        painter.fillPath(capsule, OV3::mix(rgb(255, 255, 255, 0.08), rgb(255, 255, 255, 0.136), h));
        // The stroke is laid inside the body, since the widget's edge would cut off its outer
        // half.
        painter.strokePath(OV3Shapes::capsule(OV3Shapes::insetForStroke(body, 1)),
            QPen(rgb(255, 255, 255, 0.13), 1));
        ink = OV3::mix(Palette::ink2(), Palette::ink(), h);
    }
    painter.setPen(ink);
    OV3Text::draw(painter, body, Qt::AlignCenter, font(), text());
    // Inside the chip: a row of chips leaves no room around them.
    OV3FocusRing::paint(
        painter, *this, OV3Shapes::capsule(body.adjusted(1.25, 1.25, -1.25, -1.25)));
}
