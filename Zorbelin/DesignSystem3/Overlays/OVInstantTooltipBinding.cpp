#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"

#include "DesignSystem3/Overlays/OVInstantTooltipHost.h"

#include <QCursor>
#include <QEvent>

OVInstantTooltipBinding::OVInstantTooltipBinding(QWidget* source, QString title,
    std::optional<QString> message, double preferredWidth, std::shared_ptr<OV3Scheduler> scheduler)
    : QObject(source)
    , widget_(source)
    , source_(std::move(title), std::move(message), preferredWidth, std::move(scheduler))
{
    // Hovering anywhere in the rectangle counts, also over a child or a transparent part.
    source->setAttribute(Qt::WA_Hover);
    source->setAccessibleDescription(source_.accessibilityText());
    watchAncestors();
    reportFrame();
}

void OVInstantTooltipBinding::setTexts(QString title, std::optional<QString> message)
{
    source_.setTexts(std::move(title), std::move(message));
    widget_->setAccessibleDescription(source_.accessibilityText());
}

void OVInstantTooltipBinding::watchAncestors()
{
    for (const auto& w : watched_) {
        if (w)
            w->removeEventFilter(this);
    }
    watched_.clear();
    for (QWidget* w = widget_; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        watched_.emplace_back(w);
        if (w->isWindow())
            break;
    }
    auto* host = OVInstantTooltipHost::of(widget_);
    source_.setCenter(host ? &host->center() : nullptr);
}

void OVInstantTooltipBinding::reportFrame()
{
    const QWidget* root = widget_->window();
    if (auto* host = OVInstantTooltipHost::of(widget_))
        root = host->parentWidget();
    const QPoint origin = widget_->mapTo(root, QPoint(0, 0));
    // Moved out from under a pointer that stays still (a list scrolled by the wheel, rows laid
    // anew), the source hears no Leave: its tooltip would follow it away from the pointer.
    if (source_.isHovering() && widget_->isVisible()
        && !widget_->rect().contains(widget_->mapFromGlobal(QCursor::pos()))) {
        source_.pointerLeft();
    }
    source_.frameChanged(widget_->isVisible() ? QRectF(origin, widget_->size()) : QRectF());
}

bool OVInstantTooltipBinding::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == widget_) {
        if (type == QEvent::Enter) {
            // The host may have come after the source was made.
            auto* host = OVInstantTooltipHost::of(widget_);
            source_.setCenter(host ? &host->center() : nullptr);
            source_.pointerEntered();
        } else if (type == QEvent::Leave)
            source_.pointerLeft();
        else if (type == QEvent::Hide)
            source_.sourceGone();
    }
    switch (type) {
    case QEvent::ParentChange:
        watchAncestors();
        reportFrame();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        reportFrame();
        break;
    case QEvent::Hide:
        // An ancestor hidden takes the source off screen as well.
        if (watched != widget_)
            source_.sourceGone();
        break;
    case QEvent::Leave:
        // The pointer left the window: the source may not hear of it itself (entered before
        // a sheet came over it, say), and its tooltip must not outstay the pointer.
        if (watched != widget_ && static_cast<QWidget*>(watched)->isWindow())
            source_.pointerLeft();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

OVInstantTooltipBinding* ovInstantTooltip(
    QWidget* source, const QString& title, const std::optional<QString>& message, double width)
{
    return new OVInstantTooltipBinding(source, title, message, width);
}
