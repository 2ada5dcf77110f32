#pragma once

#include "Platform/Seam.h"

#include <QString>

#include <optional>

namespace Platform
{

// The host's virtual-memory figures, in bytes.
struct VmStatistics {
    quint64 internalBytes = 0;
    quint64 purgeableBytes = 0;
    quint64 wiredBytes = 0;
    // What the compressor itself occupies, not the data it stands for.
    quint64 compressorBytes = 0;

    bool operator==(const VmStatistics&) const = default;
};

// The processors' cumulative ticks in each state since boot.
struct CpuTicks {
    quint64 user = 0;
    quint64 system = 0;
    quint64 idle = 0;
    quint64 nice = 0;

    bool operator==(const CpuTicks&) const = default;
};

// The host's memory and processor statistics. Every call reads afresh; any thread.
class HostStatistics
{
public:
    virtual ~HostStatistics() = default;
    // None when the system refuses them.
    virtual std::optional<VmStatistics> vmStatistics() const = 0;
    virtual std::optional<CpuTicks> cpuLoadTicks() const = 0;
};

// /proc/meminfo and /proc/stat. Internal memory is the anonymous pages; nothing is
// purgeable; wired is the kernel's unreclaimable slabs, stacks and page tables; the
// compressor is zswap's pool plus the memory each zram device uses. Ticks: user, nice,
// system with interrupts, idle with waiting for input and output.
class LinuxHostStatistics : public HostStatistics
{
public:
    explicit LinuxHostStatistics(QString procRoot = QStringLiteral("/proc"),
        QString blockRoot = QStringLiteral("/sys/block"));
    std::optional<VmStatistics> vmStatistics() const override;
    std::optional<CpuTicks> cpuLoadTicks() const override;

private:
    QString procRoot_;
    QString blockRoot_;
};

inline HostStatistics& hostStatistics()
{
    return Seam<HostStatistics>::get();
}

} // namespace Platform
