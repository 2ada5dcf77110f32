/*
 * Hands back the memory figures and processor ticks last stored by a test. One mutex covers both
 * values, so a thread that samples them can read while the test replaces them. Each starts empty
 * and stays so until its setter runs.
 */
#pragma once

#include "Platform/HostStatistics.h"

#include <mutex>

// Memory figures and processor ticks a test chooses; none of either reads as refused.
class FakeHostStatistics : public Platform::HostStatistics
{
public:
    void setVm(std::optional<Platform::VmStatistics> vm)
    {
        std::lock_guard lock(mutex_);
        vm_ = vm;
    }
    void setTicks(std::optional<Platform::CpuTicks> ticks)
    {
        std::lock_guard lock(mutex_);
        ticks_ = ticks;
    }
    std::optional<Platform::VmStatistics> vmStatistics() const override
    {
        std::lock_guard lock(mutex_);
        return vm_;
    }
    std::optional<Platform::CpuTicks> cpuLoadTicks() const override
    {
        std::lock_guard lock(mutex_);
        return ticks_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<Platform::VmStatistics> vm_;
    std::optional<Platform::CpuTicks> ticks_;
};
