/*
 * Keeps a layer in front of its siblings: a helper object owned by the layer filters the parent's
 * events and raises the layer again whenever a child is added or polished.
 */
#include "DesignSystem3/Surfaces/OV3KeepOnTop.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace
{

class OnTop : public QObject
{
public:
    // The layer must already have a parent, which is dereferenced here.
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

void ov3KeepOnTop(QWidget* layer)
{
    new OnTop(layer);
}
