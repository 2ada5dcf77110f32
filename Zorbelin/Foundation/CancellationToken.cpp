/*
 * Shared stop and pause flags: writers take the lock, while the stop flag is read as an atomic and
 * joined with the process's way out.
 */
#include "Foundation/CancellationToken.h"

#include "Foundation/WayOut.h"

#include <thread>

bool CancellationToken::isCancelled() const
{
    // At the way out every run stops, whoever holds its token.
    return cancelled_.load(std::memory_order_acquire) || WayOut::begun();
}

bool CancellationToken::isPaused() const
{
    std::lock_guard lock(mutex_);
    return paused_;
}

void CancellationToken::cancel()
{
    std::lock_guard lock(mutex_);
    cancelled_ = true;
}

void CancellationToken::setPaused(bool paused)
{
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void CancellationToken::reset()
{
    std::lock_guard lock(mutex_);
    cancelled_ = false;
    paused_ = false;
}

bool CancellationToken::waitWhilePaused() const
{
    // Cancelling ends the wait even if the pause flag stays set, noticed after at most one sleep
    // of 200 ms.
    while (isPaused() && !isCancelled())
        std::this_thread::sleep_for(pausePollInterval);
    return isCancelled();
}
