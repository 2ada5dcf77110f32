/*
 * Reads the clock, compares and moves the mark under one lock, so two callers cannot both pass on
 * the same old mark.
 */
#include "Foundation/OV3ProgressThrottle.h"

OV3ProgressThrottle::OV3ProgressThrottle(double intervalSeconds, Clock clock)
    : interval_(intervalSeconds)
    , clock_(std::move(clock))
{
}

bool OV3ProgressThrottle::shouldEmit()
{
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    if (last_ && now - *last_ < interval_)
        return false;
    last_ = now;
    return true;
}
