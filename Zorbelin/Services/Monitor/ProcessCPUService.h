#pragma once

#include "Models/ProcessEntries.h"
#include "Platform/ProcessTable.h"

#include <QHash>
#include <QList>

#include <chrono>
#include <mutex>
#include <optional>

// The applications that used the most processor time since the previous sample. Blocking,
// any thread.
namespace ProcessCPUService
{

using Instant = std::chrono::steady_clock::time_point;

// The previous sample: each process's processor time, by pid and start time so that a
// reused pid starts afresh. The monitor owns the one its passes share.
struct Baseline {
    std::mutex lock;
    QHash<QPair<qint32, quint64>, quint64> lastCPUTimes;
    std::optional<Instant> lastSampleAt;
};

// The processors online now, not only those this process may run on.
int onlineProcessorCount();

// At most `limit` entries, busiest first; empty on the first call and within 0.5 s of the
// previous one, which still becomes the new baseline. Shares divide by the processors
// online.
QList<ProcessCPUEntry> topApps(int limit, Baseline& baseline, Instant now,
    const Platform::ProcessTable& table = Platform::processTable(),
    int onlineProcessors = onlineProcessorCount());
// The same over a listing already read, which the memory list may share.
QList<ProcessCPUEntry> topApps(int limit, Baseline& baseline, Instant now,
    const QList<Platform::ProcessEntry>& processes, int onlineProcessors = onlineProcessorCount());

} // namespace ProcessCPUService
