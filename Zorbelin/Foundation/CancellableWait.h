#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A pause on a worker that its owner can end early: a repair lets the network settle for a
// few seconds, and an application quitting meanwhile must not wait for it. Thread-safe.
class CancellableWait
{
public:
    // Waits for `duration` or until cancel(); at once once cancelled. True when cancelled.
    bool wait(std::chrono::milliseconds duration)
    {
        std::unique_lock lock(mutex_);
        return woken_.wait_for(lock, duration, [this] { return cancelled_; });
    }

    void cancel()
    {
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        woken_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool cancelled_ = false;
};
