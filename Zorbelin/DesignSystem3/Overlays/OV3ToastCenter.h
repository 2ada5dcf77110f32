#pragma once

#include "DesignSystem3/Overlays/OV3Scheduler.h"
#include "DesignSystem3/Overlays/OV3ToastItem.h"

#include <QObject>

#include <deque>
#include <memory>
#include <optional>

// The application-wide queue of toasts: one card on screen at a time, the rest waiting in
// order. A card goes by itself after 20 s; hovering holds it, and leaving gives it a fresh
// 6 s. After a dismissal the next queued item follows 0.4 s later. Main thread only.
class OV3ToastCenter : public QObject
{
    Q_OBJECT
public:
    static constexpr double kShowSeconds = 20.0;
    static constexpr double kAfterHoverSeconds = 6.0;
    static constexpr double kHandOverSeconds = 0.4;

    explicit OV3ToastCenter(std::shared_ptr<OV3Scheduler> scheduler = OV3Scheduler::mainThread(),
        QObject* parent = nullptr);

    const std::optional<OV3ToastItem>& current() const { return current_; }
    int queuedCount() const { return int(queue_.size()); }

    // Shows the item at once when nothing is on screen or being handed over; queues it
    // otherwise. Never replaces the card on screen and never merges items; an item of
    // another place than the current one is dropped, as it would tell of a screen left
    // (the application's own items belong everywhere).
    void show(OV3ToastItem item);
    // The place on screen now. A change drops the card and the queued items of other places:
    // a screen's notice does not follow the user to the next screen, while the
    // application's own stay.
    void setPlace(const QString& place);
    const QString& place() const { return place_; }
    // Removes the card on screen and hands over to the next queued item.
    void dismiss();
    // Calls off the pending dismissal and schedules one after the given seconds.
    void scheduleDismiss(double seconds);
    // The pointer over the card holds it; leaving schedules the dismissal after 6 s.
    void setHovering(bool hovering);
    // Runs the current item's action, then dismisses it.
    void triggerAction();

Q_SIGNALS:
    void currentChanged();

private:
    static bool belongsTo(const OV3ToastItem& item, const QString& place);
    void present(OV3ToastItem item);
    void cancelDismiss();

    std::shared_ptr<OV3Scheduler> scheduler_;
    std::optional<OV3ToastItem> current_;
    std::deque<OV3ToastItem> queue_;
    std::shared_ptr<OV3ScheduledTask> dismissTask_;
    // True from a dismissal until the next item is presented: the centre counts as showing
    // then, so an item shown meanwhile waits behind the one being handed over.
    bool handingOver_ = false;
    QString place_;
};
