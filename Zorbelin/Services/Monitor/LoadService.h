#pragma once

#include "Platform/GpuStatistics.h"
#include "Platform/HostStatistics.h"

#include <optional>

// The processor and graphics load as fractions from 0 to 1. Blocking.
namespace LoadService
{

// The processor ticks of the previous sample. Not locked: one caller at a time, which the
// monitor's single pass guarantees.
struct TickBaseline {
    std::optional<Platform::CpuTicks> lastTicks;
};

// The share of processor time spent working since the previous call with this baseline;
// none on the first call, without statistics and when no time passed. A counter below the
// stored one (a wrapped counter) starts afresh as a first call does.
std::optional<double> cpuUsage(
    TickBaseline& baseline, const Platform::HostStatistics& host = Platform::hostStatistics());

// The utilisation of the first accelerator that reports one; any thread.
std::optional<double> gpuUsage(const Platform::GpuStatistics& gpus = Platform::gpuStatistics());

} // namespace LoadService
