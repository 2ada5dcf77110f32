#pragma once

#include "Platform/Seam.h"

#include <QByteArray>
#include <QList>

#include <optional>

#include <sys/types.h>

namespace Platform
{

// One process as the kernel lists it. Every field is read through the same open
// /proc/<pid> folder, so a pid that ends and is reused while it is read never mixes two
// processes into one entry.
struct ProcessEntry {
    qint32 pid = 0;
    // Clock ticks from boot to the start, which tells a pid's successive owners apart.
    quint64 startTime = 0;
    uid_t user = 0;
    // The resolved path of the program, as the kernel gives its bytes; none when it cannot
    // be read (another user's process, a kernel thread).
    std::optional<QByteArray> executable;
    // User and system time so far, in nanoseconds.
    quint64 cpuTimeNs = 0;
    // The memory the process alone holds, in bytes: its share of the anonymous pages and of
    // the swapped ones. Read only when asked for; none when it cannot be read.
    std::optional<qint64> footprint;
    // The process that answers for this one (an application for its helper), where the
    // system tells; Linux does not.
    std::optional<qint32> responsible;

    bool operator==(const ProcessEntry&) const = default;
};

class ProcessTable
{
public:
    // What a listing reads besides the basics: the footprint costs a walk of each
    // process's memory map in the kernel.
    enum class Detail { basic, footprint };

    virtual ~ProcessTable() = default;
    // Every process that could be read, in the order of the listing.
    virtual QList<ProcessEntry> processes(Detail detail = Detail::basic) const = 0;
    // One process; none when it is gone or cannot be read.
    virtual std::optional<ProcessEntry> process(qint32 pid) const = 0;
};

// Reads /proc, or another folder of the same shape that a test builds.
class LinuxProcessTable : public ProcessTable
{
public:
    explicit LinuxProcessTable(QByteArray root = QByteArrayLiteral("/proc"));
    QList<ProcessEntry> processes(Detail detail = Detail::basic) const override;
    std::optional<ProcessEntry> process(qint32 pid) const override;

private:
    QByteArray root_;
};

inline ProcessTable& processTable()
{
    return Seam<ProcessTable>::get();
}

} // namespace Platform
