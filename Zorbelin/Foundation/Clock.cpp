/*
 * Backs the clock interface with Qt: a one-shot delay goes to QTimer::singleShot, and a started
 * timer is an object that owns its QTimer.
 */
#include "Foundation/Clock.h"

#include <QTimer>

namespace
{

class QtTimer : public Clock::Timer
{
public:
    QtTimer(std::chrono::milliseconds delay, bool repeating, std::function<void()> action)
    {
        // Long periods (the four-hour check) may drift by minutes; short ones stay exact.
        timer_.setTimerType(
            delay >= std::chrono::minutes(10) ? Qt::VeryCoarseTimer : Qt::PreciseTimer);
        timer_.setSingleShot(!repeating);
        timer_.setInterval(delay);
        // The timer is its own context, so the connection goes with it and the action cannot fire
        // once this object is destroyed.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(action));
        timer_.start();
    }

private:
    QTimer timer_;
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }

    void after(
        std::chrono::milliseconds delay, QObject* context, std::function<void()> action) override
    {
        // Qt drops the shot if the context is destroyed first, which keeps the promise made for
        // after().
        QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(action));
    }

    std::unique_ptr<Timer> start(
        std::chrono::milliseconds delay, bool repeating, std::function<void()> action) override
    {
        return std::make_unique<QtTimer>(delay, repeating, std::move(action));
    }
};

} // namespace

Clock& Clock::system()
{
    // Built on the first call and shared by every caller.
    static SystemClock clock;
    return clock;
}
