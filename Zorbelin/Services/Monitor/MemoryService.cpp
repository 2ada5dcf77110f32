/*
 * Reads one snapshot of the system's memory counters and sorts it into application, wired and
 * compressed bytes beside the physical total.
 */
#include "Services/Monitor/MemoryService.h"

#include <algorithm>

namespace MemoryService
{

std::optional<MemoryReading> read(
    const Platform::HostStatistics& host, const Platform::SystemInfo& system)
{
    const auto statistics = host.vmStatistics();
    if (!statistics)
        return std::nullopt;
    MemoryReading reading;
    // Subtracted as signed numbers, so purgeable memory above internal gives zero, not a huge
    // value.
    reading.app = std::max<qint64>(
        0, qint64(statistics->internalBytes) - qint64(statistics->purgeableBytes));
    reading.wired = qint64(statistics->wiredBytes);
    reading.compressed = qint64(statistics->compressorBytes);
    reading.total = qint64(system.physicalMemory());
    return reading;
}

} // namespace MemoryService
