#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// Time and timers of the long-lived state objects, so that tests can drive every delay,
// repetition and "seconds since" rule with a fake clock. Main thread only.
class Clock
{
public:
    // A started timer; destroying it stops it.
    class Timer
    {
    public:
        virtual ~Timer() = default;
    };

    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;

    // Runs `action` once after `delay`, unless `context` is gone by then. Cannot be
    // withdrawn: the work is bound to the object it belongs to, not to a handle.
    virtual void after(
        std::chrono::milliseconds delay, QObject* context, std::function<void()> action)
        = 0;

    // Runs `action` after `delay`, and every `delay` again when `repeating`, until the
    // returned timer is destroyed.
    virtual std::unique_ptr<Timer> start(
        std::chrono::milliseconds delay, bool repeating, std::function<void()> action)
        = 0;

    // The real clock on Qt's timers.
    static Clock& system();
};
