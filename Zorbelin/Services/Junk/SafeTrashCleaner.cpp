/*
 * Runs the estimate over the table of targets. Each target is probed, then walked by the shared
 * JunkSelection, whose visits feed one EstimateRun that keeps the run's totals next to the current
 * target's figures. Targets are taken strictly in table order; only the folders within one are
 * walked in parallel. Cleaner copies share one constant table, which lets a background run outlive
 * the object that started it.
 */
#include "Services/Junk/SafeTrashCleaner.h"

#include "Foundation/WorkerPool.h"
#include "Platform/HandedOver.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/Junk/JunkFileSystem.h"
#include "Services/Junk/SafeTrashCleanerShared.h"
#include "Services/Junk/TempJunkPattern.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <set>

namespace
{

// Both limits apply at once: a first target with 30 files keeps 20 previews of its own and puts 30
// in the run's list, leaving room for 20 more from later targets.
constexpr qsizetype runPreviewLimit = 50;
constexpr qsizetype targetPreviewLimit = 20;

// For these two kinds the estimate skips progress reports as well as previews; sizes and counts
// are still added.
bool keepsPreviews(CleanMode::Kind kind)
{
    return kind != CleanMode::Kind::staleCopiesLevelTwo
        && kind != CleanMode::Kind::cachesInsideContainers;
}

// The figures of one run, and of the target being walked.
struct EstimateRun {
    const SafeTrashCleaner::ProgressCallback& onProgress;
    qint64 bytes = 0;
    int count = 0;
    QStringList previews;
    std::set<QString> unreadable;

    SafeTrashTargetEstimate current;

    void count_(const JunkUnit& unit, bool previewsAndProgress)
    {
        // A whole item arrives without a size and is measured here, during the visit.
        const qint64 size = unit.whole ? JunkListings::sizeOf(unit.path.toByteArray()) : unit.size;
        bytes += size;
        current.sizeBytes += size;
        ++count;
        ++current.fileCount;
        // Recorded before the early return, so matches are kept even for kinds without previews.
        if (unit.pattern != nullptr)
            current.matchedItems.append({ FileWalk::RawPath::display(unit.path.toByteArray()),
                unit.pattern->displayName, unit.pattern->description, unit.pattern->risk, size });
        if (!previewsAndProgress)
            return;
        const bool runPreview = previews.size() < runPreviewLimit;
        const bool targetPreview = current.previewFiles.size() < targetPreviewLimit;
        // Once both lists are full and nobody listens, decoding the path would be wasted work.
        if (!runPreview && !targetPreview && !onProgress)
            return;
        if (runPreview || targetPreview) {
            const QString shown = QString::fromUtf8(unit.path);
            if (runPreview)
                previews.append(shown);
            if (targetPreview)
                current.previewFiles.append(shown);
        }
        if (onProgress)
            onProgress(bytes, unit.path);
    }
};

// The walks' helpers; the thread that runs an estimate walks beside them.
QThreadPool& estimatePool()
{
    WorkerPool::Options options;
    // One thread is left out for the caller: 4 cores give 3 helpers, 16 give 7, and a single core
    // still gives 1.
    options.maxThreads = std::clamp(QThread::idealThreadCount(), 2, 8) - 1;
    return WorkerPool::named(QStringLiteral("junk-estimate"), options);
}

SafeTrashTargetEstimate emptyEstimateOf(const SafeTrashTarget& target)
{
    SafeTrashTargetEstimate e;
    e.id = target.id();
    e.title = target.title;
    e.subtitle = target.subtitle;
    e.icon = target.icon;
    e.path = target.url;
    e.risk = target.risk;
    e.category = target.category;
    e.hardDelete = target.hardDelete;
    e.requiresFullDiskAccess = target.requiresFullDiskAccess;
    e.availableUnderSandbox = target.availableUnderSandbox;
    e.parentGroup = target.parentGroup;
    e.defaultSelected = target.defaultSelected;
    return e;
}

} // namespace

SafeTrashCleaner::SafeTrashCleaner()
    : SafeTrashCleaner(JunkEnvironment::standard())
{
}

SafeTrashCleaner::SafeTrashCleaner(JunkEnvironment environment)
    : shared_(std::make_shared<const Shared>(std::move(environment)))
{
}

const std::vector<SafeTrashCleaner::Target>& SafeTrashCleaner::targets() const
{
    return shared_->targets;
}

QFuture<SafeTrashEstimate> SafeTrashCleaner::estimate(ProgressCallback onProgress) const
{
    // The lambda holds its own copy of the cleaner, and with it the shared table, so the caller
    // may drop the original before the run ends.
    return QtConcurrent::run(HandedOver([cleaner = *this, onProgress = std::move(onProgress)] {
        return cleaner.estimateBlocking(onProgress);
    }));
}

SafeTrashEstimate SafeTrashCleaner::estimateBlocking(const ProgressCallback& onProgress) const
{
    EstimateRun run { onProgress, 0, 0, {}, {}, {} };
    SafeTrashEstimate result;
    JunkSelection::Options options;
    // The set sorts the paths and keeps one entry when several targets meet the same unreadable
    // folder.
    options.onUnreadable = [&run](const QByteArray& path) {
        run.unreadable.insert(FileWalk::RawPath::display(path));
    };
    options.pool = &estimatePool();
    options.helpers = options.pool->maxThreadCount();

    for (const Target& target : shared_->targets) {
        // Added before the probe, so missing and unreadable targets are listed here too, though
        // they get no estimate.
        result.targets.append(target.url);
        switch (JunkFileSystem::probe(FileWalk::RawPath::fromText(target.url))) {
        case JunkFileSystem::ProbeResult::missing:
            continue;
        case JunkFileSystem::ProbeResult::unreadable:
            run.unreadable.insert(target.url);
            continue;
        case JunkFileSystem::ProbeResult::exists:
            break;
        }
        run.current = emptyEstimateOf(target);
        const bool previews = keepsPreviews(target.cleanMode.kind);
        const bool reported = shared_->selection.forEachUnit(
            target, options, [&](const JunkUnit& unit) { run.count_(unit, previews); });
        // An empty target is dropped only when it belongs to a group; an ungrouped one stays,
        // showing zero files.
        if (!reported || (run.current.fileCount == 0 && target.parentGroup))
            continue;
        result.targetEstimates.append(run.current);
    }
    result.sizeBytes = run.bytes;
    result.fileCount = run.count;
    result.previewFiles = run.previews;
    for (const QString& path : run.unreadable)
        result.unreadablePaths.append(path);
    return result;
}
