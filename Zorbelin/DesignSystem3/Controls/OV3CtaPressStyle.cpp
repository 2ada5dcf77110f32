/*
 * Eases a scale factor down while its button is held and back on release, and passes each step on
 * as changed so that the owner can repaint.
 */
#include "DesignSystem3/Controls/OV3CtaPressStyle.h"

#include "DesignSystem3/Motion/OV3Motion.h"

#include <QAbstractButton>
#include <QPainter>

OV3CtaPressStyle::OV3CtaPressStyle(QAbstractButton* button)
    : QObject(button)
    , scale_(1, this)
{
    connect(button, &QAbstractButton::pressed, this,
        [this] { scale_.change(0.98, OV3Motion::press()); });
    connect(
        button, &QAbstractButton::released, this, [this] { scale_.change(1, OV3Motion::press()); });
    connect(&scale_, &OV3Transition::changed, this, &OV3CtaPressStyle::changed);
}

// Content 100 wide at 0.98 runs from 1 to 99. The painter stays scaled afterwards.
void OV3CtaPressStyle::apply(QPainter& painter, const QRectF& content) const
{
    const qreal s = scale();
    if (s == 1)
        return;
    const QPointF centre = content.center();
    painter.translate(centre);
    painter.scale(s, s);
    painter.translate(-centre);
}
