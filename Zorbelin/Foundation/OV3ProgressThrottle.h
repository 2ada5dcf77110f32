#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

// Lets a background progress callback pass at most one update per interval on to the main
// thread, however often its engine reports. Safe to ask from several threads at once: among
// concurrent callers at most one is allowed per interval.
//
// Time is read from a monotonic clock, so setting the wall clock back never freezes progress.
class OV3ProgressThrottle
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit OV3ProgressThrottle(
        double intervalSeconds, Clock clock = &std::chrono::steady_clock::now);

    // True when an update may be passed on now. The first call always passes; a call exactly
    // one interval after the last allowed one passes too. A refusal does not move the mark.
    bool shouldEmit();

private:
    const std::chrono::duration<double> interval_;
    const Clock clock_;
    std::optional<std::chrono::steady_clock::time_point> last_;
    std::mutex mutex_;
};
