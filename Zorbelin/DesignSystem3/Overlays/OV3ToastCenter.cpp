/*
 * Moves toasts from the queue to the screen one at a time. An item is presented at once or queued;
 * its timed dismissal, or an earlier one, clears current_ and starts a short hand-over, after
 * which the next item is presented. handingOver_ covers that gap, and dismissTask_ holds the one
 * pending dismissal, so each new schedule first cancels the last.
 */
#include "DesignSystem3/Overlays/OV3ToastCenter.h"

#include <QPointer>

OV3ToastCenter::OV3ToastCenter(std::shared_ptr<OV3Scheduler> scheduler, QObject* parent)
    : QObject(parent)
    , scheduler_(std::move(scheduler))
{
}

void OV3ToastCenter::show(OV3ToastItem item)
{
    if (item.place.isEmpty())
        item.place = place_;
    else if (!item.application && item.place != place_)
        return;
    if (current_ || handingOver_) {
        queue_.push_back(std::move(item));
        return;
    }
    present(std::move(item));
}

void OV3ToastCenter::setPlace(const QString& place)
{
    if (place == place_)
        return;
    place_ = place;
    // The queue is cleared of other places before the dismissal, which would otherwise hand over
    // to an item that no longer belongs.
    std::erase_if(queue_, [&place](const OV3ToastItem& item) { return !belongsTo(item, place); });
    if (current_ && !belongsTo(*current_, place))
        dismiss();
}

bool OV3ToastCenter::belongsTo(const OV3ToastItem& item, const QString& place)
{
    return item.application || item.place == place;
}

void OV3ToastCenter::present(OV3ToastItem item)
{
    current_ = std::move(item);
    Q_EMIT currentChanged();
    scheduleDismiss(kShowSeconds);
}

void OV3ToastCenter::cancelDismiss()
{
    if (dismissTask_)
        dismissTask_->cancel();
}

void OV3ToastCenter::scheduleDismiss(double seconds)
{
    cancelDismiss();
    // The scheduler is shared and may outlive the centre, so the callback checks that the centre
    // still exists.
    QPointer<OV3ToastCenter> self(this);
    dismissTask_ = scheduler_->after(seconds, [self] {
        if (self)
            self->dismiss();
    });
}

void OV3ToastCenter::dismiss()
{
    cancelDismiss();
    // During a hand-over nothing is on screen; a second dismissal must not start another.
    if (handingOver_)
        return;
    if (current_) {
        current_.reset();
        Q_EMIT currentChanged();
    }
    if (queue_.empty())
        return;
    handingOver_ = true;
    // Held by pointer because the callback's captures are const: the item can still be moved out
    // of it when its turn comes.
    auto next = std::make_shared<OV3ToastItem>(std::move(queue_.front()));
    queue_.pop_front();
    QPointer<OV3ToastCenter> self(this);
    scheduler_->after(kHandOverSeconds, [self, next] {
        if (!self)
            return;
        // Cleared first, as dismiss returns at once while it is set.
        self->handingOver_ = false;
        // The screen changed during the hand-over: the next one in line follows instead.
        if (!belongsTo(*next, self->place_)) {
            self->dismiss();
            return;
        }
        self->present(std::move(*next));
    });
}

void OV3ToastCenter::setHovering(bool hovering)
{
    if (!current_)
        return;
    // Leaving starts a fresh 6 s whatever was left: a card hovered after 2 s goes 6 s after the
    // pointer leaves, not 18.
    if (hovering)
        cancelDismiss();
    else
        scheduleDismiss(kAfterHoverSeconds);
}

void OV3ToastCenter::triggerAction()
{
    if (!current_)
        return;
    if (current_->hasAction()) {
        // The action runs from a copy: it may show another toast or dismiss this one itself.
        const auto action = current_->action;
        action();
    }
    dismiss();
}
