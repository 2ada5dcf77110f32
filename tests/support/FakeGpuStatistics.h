#pragma once

#include "Platform/GpuStatistics.h"

#include <mutex>

// Accelerators' registry properties a test chooses; none reads as no listing.
class FakeGpuStatistics : public Platform::GpuStatistics
{
public:
    void setAccelerators(std::optional<QList<Platform::PlistValue>> accelerators)
    {
        std::lock_guard lock(mutex_);
        accelerators_ = std::move(accelerators);
    }
    // One accelerator whose statistics hold these entries.
    static Platform::PlistValue accelerator(Platform::PlistValue::Dictionary statistics)
    {
        using Platform::PlistValue;
        return PlistValue::dictionary({ { QStringLiteral("PerformanceStatistics"),
            PlistValue::dictionary(std::move(statistics)) } });
    }
    std::optional<QList<Platform::PlistValue>> accelerators() const override
    {
        std::lock_guard lock(mutex_);
        return accelerators_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<QList<Platform::PlistValue>> accelerators_;
};
