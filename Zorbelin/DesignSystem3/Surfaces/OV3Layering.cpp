/*
 * Two widget helpers: one masks a widget to a continuous-corner outline of its current size, the
 * other keeps a layer above its siblings through an event filter on the parent that lives as long
 * as the layer.
 */
#include "DesignSystem3/Surfaces/OV3Layering.h"

#include "DesignSystem3/Painting/OV3Shapes.h"

#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace
{

class OnTop : public QObject
{
public:
    explicit OnTop(QWidget* layer)
        : QObject(layer)
        , layer_(layer)
    {
        layer->parentWidget()->installEventFilter(this);
        layer->raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (layer_ && watched == layer_->parentWidget()
            && (type == QEvent::ChildAdded || type == QEvent::ChildPolished))
            layer_->raise();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> layer_;
};

} // namespace

void ov3ClipToRoundedRect(QWidget* widget, qreal radius)
{
    // A radius of zero or less removes the mask, so the widget is a full rectangle again.
    if (radius <= 0) {
        widget->clearMask();
        return;
    }
    const QPainterPath outline = OV3Shapes::continuousRect(QRectF(widget->rect()), radius);
    widget->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void ov3KeepOnTop(QWidget* layer)
{
    new OnTop(layer);
}
