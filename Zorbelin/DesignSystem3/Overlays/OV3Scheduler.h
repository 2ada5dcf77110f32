#pragma once

#include <functional>
#include <memory>

// A delayed piece of main-thread work that can be called off. A cancelled task never runs;
// cancelling one that has run changes nothing.
class OV3ScheduledTask
{
public:
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

private:
    bool cancelled_ = false;
};

// Where the one-shot timers of the overlays (a toast's dismissal, a tooltip's delayed show)
// come from, so tests can run them on a clock of their own.
class OV3Scheduler
{
public:
    virtual ~OV3Scheduler() = default;

    // Runs action on the main thread after the given number of seconds unless the returned
    // task is cancelled first.
    virtual std::shared_ptr<OV3ScheduledTask> after(double seconds, std::function<void()> action)
        = 0;

    // The real timers: single-shot QTimers on the main thread, on a monotonic clock.
    static std::shared_ptr<OV3Scheduler> mainThread();
};
