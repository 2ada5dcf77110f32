/*
 * Gates reports from several threads through one atomic timestamp instead of a lock: the thread
 * that swaps in its own time may report.
 */
#include "Foundation/ProgressThrottle.h"

#include <time.h>

quint64 ProgressThrottle::uptimeNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<quint64>(now.tv_sec) * 1'000'000'000u + static_cast<quint64>(now.tv_nsec);
}

bool ProgressThrottle::shouldReport(quint64 nowNs)
{
    quint64 last = last_.load(std::memory_order_relaxed);
    while (true) {
        const bool report = nowNs >= last && nowNs - last >= intervalNs_;
        if (!report && nowNs >= last)
            return false;
        // A failed swap reloads last, so a thread that lost the race judges the interval afresh.
        if (last_.compare_exchange_weak(last, nowNs, std::memory_order_relaxed))
            return report;
    }
}
