#pragma once

#include <QtGlobal>

#include <atomic>

// Lets one progress report through per interval for a whole walk, by the uptime clock.
class ProgressThrottle
{
public:
    static constexpr quint64 defaultIntervalNs = 200'000'000;

    explicit ProgressThrottle(quint64 intervalNs = defaultIntervalNs)
        : intervalNs_(intervalNs)
    {
    }

    // Nanoseconds since boot, not counting suspension.
    static quint64 uptimeNs();

    // A clock that went backwards is taken as the new reference without a report.
    bool shouldReport(quint64 nowNs);
    bool shouldReport() { return shouldReport(uptimeNs()); }

    quint64 lastProgressAt() const { return last_.load(std::memory_order_relaxed); }
    void reset() { last_.store(0, std::memory_order_relaxed); }

private:
    const quint64 intervalNs_;
    std::atomic<quint64> last_ { 0 };
};
