/*
 * Draws a switch whose state belongs to a binding; the button's checked flag and the knob's
 * position are copies of it. A click writes to the binding and animates the knob, while paintEvent
 * catches up with changes made elsewhere. Each step of the knob's transition triggers a repaint.
 */
#include "DesignSystem3/Controls/OV3Toggle.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"

#include "DesignSystem3/Controls/OV3SystemColors.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3ColorMix.h"
#include "DesignSystem3/Painting/OV3Shapes.h"

#include <QPainter>

OV3Toggle::OV3Toggle(OV3Binding<bool> isOn, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , isOn_(std::move(isOn))
    , knob_(isOn_.get() ? 1 : 0, this)
{
    setCheckable(true);
    setChecked(isOn_.get());
    setAccessibleName(label);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    connect(&knob_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
}

void OV3Toggle::nextCheckState()
{
    // The binding is read again after the write, so if it keeps its old value, the flag and the
    // knob follow what it holds, not what was asked.
    isOn_.set(!isOn_.get());
    setChecked(isOn_.get());
    knob_.change(isOn_.get() ? 1 : 0, OV3Motion::hover());
}

void OV3Toggle::paintEvent(QPaintEvent*)
{
    // The owner may have changed the value without a click.
    if (isChecked() != isOn_.get()) {
        setChecked(isOn_.get());
        // Jumps without animation, since no click led to this change.
        knob_.jumpTo(isOn_.get() ? 1 : 0);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, 38, 22);
    const qreal t = knob_.value();
    painter.fillPath(OV3Shapes::capsule(track),
        OV3::mix(OV3SystemColors::switchOff(), OV3SystemColors::accent(), t));
    const qreal diameter = 20;
    // The knob's left side runs from 1 to 1 + (38 - 20 - 2) = 17, leaving a point free at either
    // end.
    const QRectF knob(1 + t * (track.width() - diameter - 2), 1, diameter, diameter);
    QPainterPath circle;
    circle.addEllipse(knob);
    OV3Blur::drawShadow(painter, circle, QColor(0, 0, 0, 70), 2, QPointF(0, 0.5));
    painter.fillPath(circle, OV3SystemColors::knob());
    // An inset of 1.5 exceeds half the stroke, 1.25, so the ring is not clipped at the widget's
    // edge.
    OV3FocusRing::paint(painter, *this, OV3Shapes::capsule(track.adjusted(1.5, 1.5, -1.5, -1.5)));
}
