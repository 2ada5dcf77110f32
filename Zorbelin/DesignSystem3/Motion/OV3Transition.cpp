#include "DesignSystem3/Motion/OV3Transition.h"

#include "DesignSystem3/Motion/OV3Motion.h"

#include <QElapsedTimer>

OV3Transition::OV3Transition(qreal value, QObject* parent)
    : QObject(parent)
    , clock_(systemClock())
    , from_(value)
    , to_(value)
{
    frames_.setInterval(16);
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
    const qreal now = value();
    clock_ = std::move(clock);
    from_ = now;
    start_ = clock_();
    if (!isRunning())
        from_ = to_;
}

qreal OV3Transition::value() const
{
    const qint64 elapsed = clock_() - start_;
    if (elapsed >= animation_.totalMs())
        return to_;
    return from_ + (to_ - from_) * animation_.progressAt(int(elapsed));
}

bool OV3Transition::isRunning() const
{
    return clock_() - start_ < animation_.totalMs() && from_ != to_;
}

void OV3Transition::animateTo(qreal target, const OV3Animation& animation)
{
    from_ = value();
    to_ = target;
    animation_ = animation;
    start_ = clock_();
    frames_.start();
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
    if (!isRunning())
        frames_.stop();
    Q_EMIT changed();
}
