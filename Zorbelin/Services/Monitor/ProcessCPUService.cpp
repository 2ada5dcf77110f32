/*
 * Ranks applications by processor time used between two samples. Each call compares the process
 * listing with the baseline, replaces the baseline, and then folds the processes that gained time
 * into one entry per application key from ProcessGrouping. The caller must pass the same baseline
 * each time and a steady clock reading.
 */
#include "Services/Monitor/ProcessCPUService.h"

#include "Services/Monitor/ProcessGrouping.h"

#include <QFile>

#include <algorithm>

#include <unistd.h>

namespace ProcessCPUService
{

int onlineProcessorCount()
{
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? int(online) : 1;
}

QList<ProcessCPUEntry> topApps(int limit, Baseline& baseline, Instant now,
    const Platform::ProcessTable& table, int onlineProcessors)
{
    return topApps(limit, baseline, now, table.processes(), onlineProcessors);
}

QList<ProcessCPUEntry> topApps(int limit, Baseline& baseline, Instant now,
    const QList<Platform::ProcessEntry>& processes, int onlineProcessors)
{
    // Held to the end, so concurrent calls cannot mix one sample's times with another's instant.
    std::lock_guard hold(baseline.lock);
    struct Busy {
        // Points into the caller's listing, which must stay unchanged during the call.
        const Platform::ProcessEntry* process;
        quint64 ns;
    };
    QHash<QPair<qint32, quint64>, quint64> current;
    QList<Busy> busy;
    for (const Platform::ProcessEntry& process : processes) {
        const QPair<qint32, quint64> id { process.pid, process.startTime };
        current.insert(id, process.cpuTimeNs);
        const auto previous = baseline.lastCPUTimes.constFind(id);
        // A process not in the previous sample is left out this time, since its total may cover
        // time before the interval.
        if (previous != baseline.lastCPUTimes.cend() && process.cpuTimeNs > *previous)
            busy.append({ &process, process.cpuTimeNs - *previous });
    }
    const double elapsed = baseline.lastSampleAt
        ? std::chrono::duration<double>(now - *baseline.lastSampleAt).count()
        : 0;
    // Replaced whole, which also forgets processes that have ended.
    baseline.lastCPUTimes = std::move(current);
    baseline.lastSampleAt = now;
    if (elapsed <= 0.5)
        return {};

    QList<ProcessCPUEntry> entries;
    QHash<QString, qsizetype> byKey;
    QList<double> ns;
    for (const Busy& item : busy) {
        const QString path
            = item.process->executable ? QFile::decodeName(*item.process->executable) : QString();
        const auto description
            = ProcessGrouping::describe(path, item.process->pid, ProcessGrouping::List::processor);
        // The map holds positions in entries, and ns runs parallel to it; neither may be reordered
        // before the shares are computed.
        auto at = byKey.constFind(description.key);
        if (at == byKey.cend()) {
            at = byKey.insert(description.key, entries.size());
            entries.append({ description.key, description.name, 0, description.iconPath, {}, {},
                ProcessGrouping::canQuit(description.key) });
            ns.append(0);
        }
        ProcessCPUEntry& entry = entries[*at];
        ns[*at] += double(item.ns);
        if (!entry.iconPath)
            entry.iconPath = description.iconPath;
        // Keeps pids and startTimes in step: the same position describes the same process.
        if (!entry.pids.contains(item.process->pid)) {
            entry.pids.append(item.process->pid);
            entry.startTimes.append(item.process->startTime);
        }
    }
    // With 2 s elapsed and 8 processors, 4e9 ns of work gives 4 / 16 = 0.25.
    for (qsizetype i = 0; i < entries.size(); ++i)
        entries[i].fraction
            = std::min(1.0, ns[i] / (elapsed * 1e9 * double(std::max(1, onlineProcessors))));
    entries.removeIf([](const ProcessCPUEntry& entry) { return entry.fraction < 0.001; });
    std::stable_sort(entries.begin(), entries.end(),
        [](const ProcessCPUEntry& a, const ProcessCPUEntry& b) { return a.fraction > b.fraction; });
    // A negative limit returns every entry left.
    if (limit >= 0 && entries.size() > limit)
        entries.resize(limit);
    return entries;
}

} // namespace ProcessCPUService
