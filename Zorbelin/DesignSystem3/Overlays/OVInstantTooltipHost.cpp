/*
 * Lays a layer over a window's root that lets the mouse through, and keeps its bubble in step with
 * the centre. A change of the current tooltip and a resize of the root both end in placeBubble,
 * which makes, updates or deletes the bubble. Sources find the layer through a property set on the
 * root.
 */
#include "DesignSystem3/Overlays/OVInstantTooltipHost.h"

#include "DesignSystem3/Overlays/OVInstantTooltipBubble.h"

#include <QEvent>

namespace
{
constexpr const char* kHostProperty = "ovInstantTooltipHost";
} // namespace

OVInstantTooltipHost::OVInstantTooltipHost(QWidget* root)
    : QWidget(root)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    root->setProperty(kHostProperty, QVariant::fromValue<QObject*>(this));
    root->installEventFilter(this);
    connect(&center_, &OVInstantTooltipCenter::currentChanged, this,
        &OVInstantTooltipHost::placeBubble);
    followRoot();
    show();
}

// Climbs from the widget and stops after looking at its window, so a dialog does not pick up the
// host of the window behind it.
OVInstantTooltipHost* OVInstantTooltipHost::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* host
            = qobject_cast<OVInstantTooltipHost*>(w->property(kHostProperty).value<QObject*>()))
            return host;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool OVInstantTooltipHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
            // The layer takes its new size first, since placeBubble reckons width and offset from
            // it.
            followRoot();
            placeBubble();
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildPolished:
            // A screen added later must not cover the bubble.
            raise();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OVInstantTooltipHost::followRoot()
{
    setGeometry(parentWidget()->rect());
    raise();
}

void OVInstantTooltipHost::placeBubble()
{
    const auto& current = center_.current();
    if (!current) {
        delete bubble_;
        bubble_ = nullptr;
        return;
    }
    if (!bubble_) {
        bubble_ = new OVInstantTooltipBubble(this);
        bubble_->show();
    }
    const double width
        = OVInstantTooltipCenter::bubbleWidth(current->preferredWidth, this->width());
    bubble_->setTooltip(*current, width);
    const QPointF offset = OVInstantTooltipCenter::offset(*current, width, size());
    // The offset is meant for the visible body; bodyOrigin moves the widget further up and left by
    // the shadow's margin.
    bubble_->move(bubble_->bodyOrigin(offset.toPoint()));
    raise();
}
