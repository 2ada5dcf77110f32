/*
 * Turns enter, leave and frame changes into a delayed tooltip at the centre. Entering starts a
 * task that marks the tooltip visible and publishes it; from then on new texts or frames publish
 * again under the same id, until pointerLeft cancels, resets and hides.
 */
#include "DesignSystem3/Overlays/OVInstantTooltipSource.h"

OVInstantTooltipSource::OVInstantTooltipSource(QString title, std::optional<QString> message,
    double preferredWidth, std::shared_ptr<OV3Scheduler> scheduler)
    : title_(std::move(title))
    , message_(std::move(message))
    , preferredWidth_(preferredWidth)
    , scheduler_(std::move(scheduler))
{
}

OVInstantTooltipSource::~OVInstantTooltipSource()
{
    *alive_ = false;
    sourceGone();
}

void OVInstantTooltipSource::setTexts(QString title, std::optional<QString> message)
{
    title_ = std::move(title);
    message_ = std::move(message);
    if (isHovering_ && isTooltipVisible_)
        publish();
}

QString OVInstantTooltipSource::accessibilityText() const
{
    if (message_ && !message_->isEmpty())
        return title_ + QStringLiteral(". ") + *message_;
    return title_;
}

OVInstantTooltipPayload OVInstantTooltipSource::payload() const
{
    return { tooltipID_, title_, message_, sourceFrame_, preferredWidth_ };
}

// With an empty frame nothing is published, but a bubble already up is not taken down either; that
// is left to pointerLeft.
void OVInstantTooltipSource::publish()
{
    if (center_ && !sourceFrame_.isEmpty())
        center_->setCurrent(payload());
}

void OVInstantTooltipSource::pointerEntered()
{
    isHovering_ = true;
    scheduleShow();
}

void OVInstantTooltipSource::pointerLeft()
{
    isHovering_ = false;
    if (hoverTask_)
        hoverTask_->cancel();
    hoverTask_.reset();
    isTooltipVisible_ = false;
    if (center_)
        center_->hide(tooltipID_);
}

void OVInstantTooltipSource::frameChanged(const QRectF& frame)
{
    sourceFrame_ = frame;
    if (isHovering_ && isTooltipVisible_)
        publish();
}

void OVInstantTooltipSource::scheduleShow()
{
    // Entering again starts the delay anew: a second enter at 0.5 s brings the bubble at 1.2 s.
    if (hoverTask_)
        hoverTask_->cancel();
    // The task holds a bare this, so it checks the flag before it touches a member, in case it
    // runs after the source is destroyed.
    std::weak_ptr<bool> alive = alive_;
    hoverTask_ = scheduler_->after(kShowDelaySeconds, [this, alive] {
        const auto stillAlive = alive.lock();
        if (!stillAlive || !*stillAlive || !isHovering_)
            return;
        isTooltipVisible_ = true;
        publish();
    });
}
