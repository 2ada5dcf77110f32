#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

// The stop and pause flags that a long operation and the screen that started it share
// (through a std::shared_ptr). The owner writes them from the main thread; the operation
// polls them from its worker threads between items. Each access holds the lock for one read
// or write only and never calls out under it, so the token cannot join a deadlock. The stop
// flag is read without the lock: walks look at it before every entry, from several threads.
class CancellationToken
{
public:
    // How long a paused operation sleeps between two looks at the flags.
    static constexpr std::chrono::milliseconds pausePollInterval { 200 };

    CancellationToken() = default;
    CancellationToken(const CancellationToken&) = delete;
    CancellationToken& operator=(const CancellationToken&) = delete;

    // Also true once the process's way out has begun (WayOut).
    bool isCancelled() const;
    bool isPaused() const;

    void cancel();
    void setPaused(bool paused);
    // Clears both flags at once; owners that reuse a token call it at the start of each run,
    // so a new run never starts already cancelled or paused.
    void reset();

    // For engines that honour the pause: sleeps while the token is paused and not
    // cancelled, then answers isCancelled().
    bool waitWhilePaused() const;

private:
    mutable std::mutex mutex_;
    std::atomic<bool> cancelled_ { false };
    bool paused_ = false;
};
