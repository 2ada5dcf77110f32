#pragma once

#include "DesignSystem3/Overlays/OV3Scheduler.h"
#include "DesignSystem3/Overlays/OVInstantTooltipCenter.h"

#include <QPointer>

// The pointer state of one tooltip source: the bubble shows 0.7 s after the pointer comes
// to rest, follows the source while visible and goes the moment the pointer leaves. The
// widget that carries the tooltip feeds it enter, leave and frame changes.
class OVInstantTooltipSource
{
public:
    static constexpr double kShowDelaySeconds = 0.7;

    OVInstantTooltipSource(QString title, std::optional<QString> message, double preferredWidth,
        std::shared_ptr<OV3Scheduler> scheduler = OV3Scheduler::mainThread());
    ~OVInstantTooltipSource();

    // The host of the source's window; none when the source has no host above it.
    void setCenter(OVInstantTooltipCenter* center) { center_ = center; }
    void setTexts(QString title, std::optional<QString> message);

    void pointerEntered();
    void pointerLeft();
    void frameChanged(const QRectF& frame);
    // The source went away or was hidden: its bubble must not stay behind.
    void sourceGone() { pointerLeft(); }

    const QString& title() const { return title_; }
    const std::optional<QString>& message() const { return message_; }
    double preferredWidth() const { return preferredWidth_; }
    bool isHovering() const { return isHovering_; }
    bool isTooltipVisible() const { return isTooltipVisible_; }
    const QUuid& id() const { return tooltipID_; }
    // The title, or "title. message" when there is a message.
    QString accessibilityText() const;

private:
    void scheduleShow();
    void publish();
    OVInstantTooltipPayload payload() const;

    QString title_;
    std::optional<QString> message_;
    double preferredWidth_;
    std::shared_ptr<OV3Scheduler> scheduler_;
    QPointer<OVInstantTooltipCenter> center_;
    QUuid tooltipID_ = QUuid::createUuid();
    QRectF sourceFrame_;
    bool isHovering_ = false;
    bool isTooltipVisible_ = false;
    std::shared_ptr<OV3ScheduledTask> hoverTask_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
