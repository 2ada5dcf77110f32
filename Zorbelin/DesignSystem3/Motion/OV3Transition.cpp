/*
 * Works out the value from the clock whenever it is asked, from the start value, the target, the
 * start time and the curve; the timer only tells listeners when to look again. Starting a motion
 * arms the timer for one frame, and each tick arms the next until the motion has ended, then
 * signals once more so the final value is drawn.
 */
#include "DesignSystem3/Motion/OV3Transition.h"

#include "DesignSystem3/Motion/OV3Motion.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace
{
constexpr qint64 kFrameMs = 16;
} // namespace

OV3Transition::OV3Transition(qreal value, QObject* parent)
    : QObject(parent)
    , clock_(systemClock())
    , from_(value)
    , to_(value)
{
    frames_.setSingleShot(true);
    connect(&frames_, &QTimer::timeout, this, &OV3Transition::tick);
}

OV3Transition::Clock OV3Transition::systemClock()
{
    return [] {
        static QElapsedTimer timer = [] {
            QElapsedTimer started;
            started.start();
            return started;
        }();
        return timer.elapsed();
    };
}

void OV3Transition::setClock(Clock clock)
{
    // The value has to be read on the old clock, since start_ means nothing on the new one. A
    // motion under way goes on from that value and takes its full duration again.
    const qreal now = value();
    clock_ = std::move(clock);
    from_ = now;
    start_ = clock_();
    if (!isRunning())
        from_ = to_;
}

qreal OV3Transition::value() const
{
    return valueAt(clock_() - start_);
}

qreal OV3Transition::valueAt(qint64 elapsed) const
{
    if (elapsed >= animation_.totalMs())
        return to_;
    return from_ + (to_ - from_) * animation_.progressAt(int(elapsed));
}

void OV3Transition::setStep(qreal step)
{
    step_ = std::max<qreal>(0, step);
}

qint64 OV3Transition::nextFrameIn() const
{
    if (!isRunning())
        return 0;
    const qint64 elapsed = clock_() - start_;
    const qint64 end = animation_.totalMs();
    const qreal now = valueAt(elapsed);
    // Frames keep to a 16 ms beat from the start; a beat where the value has not yet moved
    // by the step would only wake the process to draw what is already there.
    qint64 at = (std::max<qint64>(elapsed, 0) / kFrameMs + 1) * kFrameMs;
    // At 20 ms elapsed the first beat tried is 32, a wait of 12 ms. With a step of 0 the loop ends
    // at once.
    while (at < end && std::abs(valueAt(at) - now) < step_)
        at += kFrameMs;
    return std::max<qint64>(1, std::min(at, end) - elapsed);
}

bool OV3Transition::isRunning() const
{
    return clock_() - start_ < animation_.totalMs() && from_ != to_;
}

void OV3Transition::animateTo(qreal target, const OV3Animation& animation)
{
    // Read before the target, curve and start time are overwritten, as value() depends on them
    // all; this is what lets a motion turn round midway without a jump.
    from_ = value();
    to_ = target;
    animation_ = animation;
    start_ = clock_();
    if (isRunning())
        frames_.start(int(nextFrameIn()));
    else
        frames_.stop();
    Q_EMIT changed();
}

void OV3Transition::jumpTo(qreal target)
{
    from_ = target;
    to_ = target;
    animation_ = {};
    frames_.stop();
    Q_EMIT changed();
}

void OV3Transition::change(qreal target, const OV3Animation& animation)
{
    if (OV3Motion::reduceMotion())
        jumpTo(target);
    else
        animateTo(target, animation);
}

void OV3Transition::tick()
{
    // The timer is armed before the signal, so no member is touched after the slots have run.
    if (isRunning())
        frames_.start(int(nextFrameIn()));
    Q_EMIT changed();
}
