#pragma once

#include "Platform/PropertyList.h"
#include "Platform/Seam.h"

#include <QList>
#include <QString>

#include <optional>

namespace Platform
{

// The graphics accelerators' registry properties, one dictionary per accelerator in the
// registry's order; none when the accelerators cannot be listed.
class GpuStatistics
{
public:
    virtual ~GpuStatistics() = default;
    virtual std::optional<QList<PlistValue>> accelerators() const = 0;
};

// /sys/class/drm: each card's device/gpu_busy_percent as a "PerformanceStatistics"
// dictionary with "Device Utilization %". Cards without the file (most drivers) give an
// empty dictionary, and connectors ("card0-HDMI-A-1") are no cards.
class LinuxGpuStatistics : public GpuStatistics
{
public:
    explicit LinuxGpuStatistics(QString drmRoot = QStringLiteral("/sys/class/drm"));
    std::optional<QList<PlistValue>> accelerators() const override;

private:
    QString drmRoot_;
};

inline GpuStatistics& gpuStatistics()
{
    return Seam<GpuStatistics>::get();
}

} // namespace Platform
