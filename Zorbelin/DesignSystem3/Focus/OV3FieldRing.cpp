/*
 * Overlays a box with a child widget that draws a focus ring for a field inside it. Event filters
 * on both keep the layer in step: the box's resizes and new children adjust its size and stacking,
 * and the field's focus changes repaint it. Whether a ring appears is decided in
 * OV3FocusRing::paint, from the field's focus.
 */
#include "DesignSystem3/Focus/OV3FieldRing.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Painting/OV3Shapes.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

OV3FieldRing* OV3FieldRing::around(QWidget* box, QWidget* field, qreal radius)
{
    return new OV3FieldRing(box, field, radius);
}

OV3FieldRing::OV3FieldRing(QWidget* box, QWidget* field, qreal radius)
    : QWidget(box)
    , field_(field)
    , radius_(radius)
{
    setObjectName(QStringLiteral("field-ring"));
    // The layer covers the whole box, so without this it would take the clicks meant for the
    // field.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(box->rect());
    box->installEventFilter(this);
    field->installEventFilter(this);
    raise();
    show();
}

bool OV3FieldRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == parentWidget())
            setGeometry(parentWidget()->rect());
        break;
    case QEvent::ChildAdded:
        // Whatever the box gains later still lies under the ring.
        if (watched == parentWidget())
            raise();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == field_)
            update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void OV3FieldRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Half the stroke, 1.25, moves the path inward so that the outer edge meets the box's edge; a
    // radius of 14 becomes 12.75 on the path.
    const qreal inset = OV3FocusRing::kWidth / 2;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    OV3FocusRing::paint(
        painter, *field_, OV3Shapes::continuousRect(ring, std::max<qreal>(0, radius_ - inset)));
}
