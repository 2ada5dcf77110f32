/*
 * Turns raw platform counters into load fractions. Processor load is the difference between two
 * tick samples, so the caller must keep the same baseline between calls; graphics load is read
 * directly as a percentage and needs no history.
 */
#include "Services/Monitor/LoadService.h"

#include <algorithm>
#include <utility>

namespace LoadService
{

std::optional<double> cpuUsage(TickBaseline& baseline, const Platform::HostStatistics& host)
{
    const auto ticks = host.cpuLoadTicks();
    if (!ticks)
        return std::nullopt;
    // Stored before the checks below, so even a rejected sample becomes the next starting point. A
    // failed read above leaves the old one.
    const auto previous = std::exchange(baseline.lastTicks, *ticks);
    if (!previous || ticks->user < previous->user || ticks->system < previous->system
        || ticks->idle < previous->idle || ticks->nice < previous->nice)
        return std::nullopt;
    const quint64 busy = (ticks->user - previous->user) + (ticks->system - previous->system)
        + (ticks->nice - previous->nice);
    // With 30 busy and 70 idle ticks since the last sample, the result is 30 / 100 = 0.3.
    const double total = double(busy) + double(ticks->idle - previous->idle);
    if (total <= 0)
        return std::nullopt;
    return std::clamp(double(busy) / total, 0.0, 1.0);
}

std::optional<double> gpuUsage(const Platform::GpuStatistics& gpus)
{
    const auto accelerators = gpus.accelerators();
    if (!accelerators)
        return std::nullopt;
    using Type = Platform::PlistValue::Type;
    for (const Platform::PlistValue& properties : *accelerators) {
        const Platform::PlistValue& statistics
            = properties[QStringLiteral("PerformanceStatistics")];
        if (statistics.type() != Type::dictionary || statistics.entries().empty())
            continue;
        // Tried in order; the first key holding a number wins, and 45 becomes 0.45.
        for (const char* name :
            { "Device Utilization %", "GPU Activity(%)", "Renderer Utilization %" }) {
            const Platform::PlistValue& value = statistics[QString::fromLatin1(name)];
            if (value.type() == Type::integer || value.type() == Type::real)
                return std::clamp(*value.toDouble() / 100.0, 0.0, 1.0);
        }
    }
    return std::nullopt;
}

} // namespace LoadService
