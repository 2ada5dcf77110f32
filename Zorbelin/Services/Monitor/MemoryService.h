#pragma once

#include "Models/MemoryReading.h"
#include "Platform/HostStatistics.h"
#include "Platform/SystemInfo.h"

#include <optional>

// The machine's memory use. No state; blocking, any thread.
namespace MemoryService
{

// None when the system refuses its virtual-memory statistics.
std::optional<MemoryReading> read(const Platform::HostStatistics& host = Platform::hostStatistics(),
    const Platform::SystemInfo& system = Platform::systemInfo());

} // namespace MemoryService
