#include "DesignSystem3/Motion/OV3FrameTimer.h"

#include "DesignSystem3/Motion/OV3Motion.h"

#include <QEvent>
#include <QWidget>

OV3FrameTimer::OV3FrameTimer(
    QWidget* view, std::function<bool()> moving, std::function<void()> redraw)
    : QObject(view)
    , view_(view)
    , moving_(std::move(moving))
    , redraw_(std::move(redraw))
{
    if (!redraw_)
        redraw_ = [view] { view->update(); };
    view_->installEventFilter(this);
    connect(&timer_, &QTimer::timeout, this, [this] {
        refresh();
        if (isTicking())
            redraw_();
    });
}

bool OV3FrameTimer::isTicking() const
{
    return timer_.isActive() && timer_.interval() == framePeriodMs;
}

void OV3FrameTimer::refresh()
{
    if (!view_->isVisible() || !moving_()) {
        // One last frame, so the view shows its still state.
        if (timer_.isActive())
            redraw_();
        timer_.stop();
        return;
    }
    const int interval = OV3Motion::reduceMotion() ? reducedCheckMs : framePeriodMs;
    if (!timer_.isActive() || timer_.interval() != interval) {
        timer_.start(interval);
        redraw_();
    }
}

bool OV3FrameTimer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        refresh();
    return QObject::eventFilter(watched, event);
}
