#include "DesignSystem3/Motion/OV3FrameTimer.h"

#include "DesignSystem3/Motion/OV3Motion.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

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
        if (!isTicking())
            return;
        // A tick that finds the same frame waits a frame longer for the next, up to the
        // slowest period; motion as fast as the clock keeps it at every frame.
        const int period = draw(false)
            ? framePeriodMs
            : std::min(timer_.interval() + framePeriodMs, slowestPeriodMs);
        if (period != timer_.interval())
            timer_.setInterval(period);
    });
}

qint64 OV3FrameTimer::turnStep(qreal degrees, qreal radius, qreal pixelRatio)
{
    const qreal pixelsPerDegree = std::numbers::pi * radius * pixelRatio / 180;
    return std::llround(std::fmod(degrees, 360) * pixelsPerDegree);
}

void OV3FrameTimer::setRunsUnderReducedMotion(bool runs)
{
    runsReduced_ = runs;
    refresh();
}

bool OV3FrameTimer::draw(bool forced)
{
    // The key is read even for a forced frame, so the next tick compares with what it drew.
    const bool changed = !keyChanged_ || keyChanged_();
    if (forced || changed)
        redraw_();
    return changed;
}

bool OV3FrameTimer::isTicking() const
{
    return timer_.isActive() && !waitingForMotion_;
}

void OV3FrameTimer::refresh()
{
    if (!view_->isVisible() || !moving_()) {
        // One last frame, so the view shows its still state.
        if (timer_.isActive())
            draw(true);
        timer_.stop();
        return;
    }
    const bool waiting = OV3Motion::reduceMotion() && !runsReduced_;
    if (!timer_.isActive() || waiting != waitingForMotion_) {
        waitingForMotion_ = waiting;
        timer_.start(waiting ? reducedCheckMs : framePeriodMs);
        draw(true);
    }
}

bool OV3FrameTimer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::Show)
        refresh();
    // A hidden view needs no frame, and asks nothing of the view: a window's QWidget
    // destructor hides it after the view's own destructor has run, so its callbacks would
    // reach members already gone.
    if (watched == view_ && event->type() == QEvent::Hide)
        timer_.stop();
    return QObject::eventFilter(watched, event);
}
