/*
 * A checkbox that takes its state from the binding instead of keeping its own. A click asks the
 * binding for a change, and both click and paint then bring the button's checked flag into line
 * with what the binding returns. Painting goes through paintCheck to the static paintBox, which
 * row-painting lists can also call without a widget.
 */
#include "DesignSystem3/Controls/OV3Check.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"

#include "DesignSystem3/Controls/OV3SystemColors.h"
#include "DesignSystem3/Painting/OV3OffscreenLayer.h"
#include "DesignSystem3/Painting/OV3Shapes.h"

#include <QPainter>

OV3Check::OV3Check(OV3Binding<bool> isOn, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , isOn_(std::move(isOn))
{
    // Without this setChecked has no effect, and the checked flag could not follow the binding.
    setCheckable(true);
    setChecked(isOn_.get());
    setAccessibleName(label);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

QRectF OV3Check::boxIn(const QRectF& area)
{
    // In the widget's own 44 × 36 area the centre is (22, 18), so the box starts at (15, 11).
    constexpr qreal side = 14;
    return { area.center().x() - side / 2, area.center().y() - side / 2, side, side };
}

void OV3Check::setOpacity(qreal opacity)
{
    if (qFuzzyCompare(opacity, opacity_))
        return;
    opacity_ = opacity;
    update();
}

void OV3Check::nextCheckState()
{
    isOn_.set(!isOn_.get());
    // The owner's answer decides, not the click.
    setChecked(isOn_.get());
    update();
}

void OV3Check::paintEvent(QPaintEvent*)
{
    // The owner may have changed the value without a click. The test also stops the repainting,
    // since setChecked asks for another paint when the flag changes.
    if (isChecked() != isOn_.get())
        setChecked(isOn_.get());
    QPainter painter(this);
    if (opacity_ >= 1) {
        paintCheck(painter);
        return;
    }
    // Faded as one picture: the tick must not show the box through it.
    QImage layer = OV3OffscreenLayer::make(QSizeF(size()), OV3OffscreenLayer::pixelRatio(painter));
    {
        // The painter must end before the layer is drawn, hence the block.
        QPainter inLayer(&layer);
        paintCheck(inLayer);
    }
    painter.setOpacity(opacity_);
    painter.drawImage(QPointF(0, 0), layer);
}

void OV3Check::paintCheck(QPainter& painter) const
{
    paintBox(painter, rect(), isOn_.get());
    const QRectF box = boxIn(rect());
    const qreal gap = OV3FocusRing::kGap;
    OV3FocusRing::paint(
        painter, *this, OV3Shapes::continuousRect(box.adjusted(-gap, -gap, gap, gap), 3.5 + gap));
}

void OV3Check::paintBox(QPainter& painter, const QRectF& area, bool on)
{
    // The painter may belong to a list that goes on painting, so its state is put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxIn(area);
    const QPainterPath shape = OV3Shapes::continuousRect(box, 3.5);
    if (on) {
        painter.fillPath(shape, OV3SystemColors::accent());
        QPainterPath tick;
        // Measured from the box's top left corner, the tick runs from (3.5, 7.2) down to (6, 10.4)
        // and up to (10.8, 3.6).
        tick.moveTo(box.left() + 3.5, box.center().y() + 0.2);
        tick.lineTo(box.left() + 6, box.bottom() - 3.6);
        tick.lineTo(box.right() - 3.2, box.top() + 3.6);
        painter.strokePath(tick, QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        painter.fillPath(shape, OV3SystemColors::controlFill());
        painter.strokePath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(box, 1), 3),
            QPen(OV3SystemColors::controlBorder(), 1));
    }
    painter.restore();
}
