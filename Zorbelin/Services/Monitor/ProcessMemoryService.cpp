/*
 * Adds up a process listing into one memory total per application, and ends the processes behind
 * such an entry. The grouping key from ProcessGrouping decides which processes are summed
 * together, and each entry keeps their pids and start times as two lists of equal order. Quitting
 * works from those stored lists, not from a new listing, so it must be given the entry as it was
 * measured. Running applications found under the entry's icon path are asked to terminate first,
 * and signals follow on the clock; without such a match, the signals start at once.
 */
#include "Services/Monitor/ProcessMemoryService.h"

#include "Platform/ProcessHandle.h"
#include "Services/Monitor/ProcessGrouping.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <csignal>

#include <unistd.h>

using namespace std::chrono_literals;

namespace ProcessMemoryService
{

namespace
{

// A pid alone can be reused by the system once its process ends, so the start time travels with it
// as proof of identity.
struct Target {
    qint32 pid;
    quint64 startTime;
};

// Signals each target that is still the process it was; true when one signal arrived.
bool signalAll(const QList<Target>& targets, int number)
{
    bool delivered = false;
    // The call to signal stands left of the `||`, so each target is signalled even after an
    // earlier one succeeded.
    for (const Target& target : targets)
        if (const auto handle = Platform::ProcessHandle::open(target.pid, target.startTime))
            delivered = handle->signal(number) || delivered;
    return delivered;
}

} // namespace

QList<ProcessMemoryEntry> topApps(int limit, const Platform::ProcessTable& table)
{
    return topApps(limit, table.processes(Platform::ProcessTable::Detail::footprint));
}

QList<ProcessMemoryEntry> topApps(int limit, const QList<Platform::ProcessEntry>& processes)
{
    // Collected in a pass of its own, because a helper may be listed before the process that
    // answers for it.
    QHash<qint32, QString> paths;
    for (const Platform::ProcessEntry& process : processes)
        paths.insert(
            process.pid, process.executable ? QFile::decodeName(*process.executable) : QString());

    QList<ProcessMemoryEntry> entries;
    QHash<QString, qsizetype> byKey;
    for (const Platform::ProcessEntry& process : processes) {
        if (!process.footprint || *process.footprint == 0)
            continue;
        QString path = paths.value(process.pid);
        // A helper takes over the path of its responsible process only if that path lies in a
        // bundle; otherwise it is grouped by its own program.
        if (process.responsible && *process.responsible >= 1
            && *process.responsible != process.pid) {
            const QString answering = paths.value(*process.responsible);
            if (answering.contains(QLatin1String(".app/")))
                path = answering;
        }
        const auto description
            = ProcessGrouping::describe(path, process.pid, ProcessGrouping::List::memory);
        // The hash holds positions in `entries`, not pointers, since appending may move the
        // elements.
        auto at = byKey.constFind(description.key);
        if (at == byKey.cend()) {
            at = byKey.insert(description.key, entries.size());
            entries.append({ description.key, description.name, 0, description.iconPath, 0, {}, {},
                ProcessGrouping::canQuit(description.key) });
        }
        ProcessMemoryEntry& entry = entries[*at];
        entry.bytes += *process.footprint;
        ++entry.processCount;
        entry.pids.append(process.pid);
        entry.startTimes.append(process.startTime);
        if (!entry.iconPath)
            entry.iconPath = description.iconPath;
    }
    // Stable, so entries with equal totals keep the order in which the listing first named them.
    std::stable_sort(entries.begin(), entries.end(),
        [](const ProcessMemoryEntry& a, const ProcessMemoryEntry& b) { return a.bytes > b.bytes; });
    // A negative limit returns the whole list.
    if (limit >= 0 && entries.size() > limit)
        entries.resize(limit);
    return entries;
}

bool quit(
    const ProcessMemoryEntry& entry, Platform::Workspace& workspace, Clock& clock, QObject* context)
{
    if (!entry.canQuit)
        return false;
    const qint32 own = qint32(::getpid());
    QList<Target> targets;
    // Pids 0 and 1 belong to the system and are left out, as is this process. The shorter list
    // sets the bound.
    for (qsizetype i = 0; i < entry.pids.size() && i < entry.startTimes.size(); ++i)
        if (entry.pids[i] >= 2 && entry.pids[i] != own)
            targets.append({ entry.pids[i], entry.startTimes[i] });

    QList<Platform::RunningApplication> picked;
    if (entry.iconPath) {
        for (const auto& application : workspace.runningApplications()) {
            if (application.pid == own)
                continue;
            if (QFile::decodeName(application.bundlePath) == *entry.iconPath)
                picked.append(application);
        }
    }

    // The targets are copied into the timer, but the clock is held by reference and must outlive
    // it.
    const auto killLater = [&clock, context](QList<Target> still) {
        clock.after(3000ms, context, [still] { signalAll(still, SIGKILL); });
    };
    if (!picked.isEmpty()) {
        bool accepted = false;
        for (const auto& application : picked)
            accepted = workspace.terminate(application) || accepted;
        // Counted from the request, SIGTERM comes at 2.5 s and SIGKILL at 5.5 s. Each stage opens
        // its targets again by start time, so those that have quit by then are skipped.
        if (!targets.isEmpty())
            clock.after(2500ms, context, [targets, killLater] {
                signalAll(targets, SIGTERM);
                killLater(targets);
            });
        return accepted;
    }
    if (targets.isEmpty())
        return false;
    if (!signalAll(targets, SIGTERM))
        return false;
    killLater(targets);
    return true;
}

} // namespace ProcessMemoryService
