#include "Services/Junk/SafeTrashCleaner.h"

#include "Platform/HandedOver.h"
#include "Platform/Trash.h"
#include "Services/FileWalk/EntryFacts.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeMeasure.h"
#include "Services/Junk/JunkFileSystem.h"
#include "Services/Junk/SafeTrashCleanerShared.h"
#include "Services/Junk/TrashFolderDeletion.h"

#include <QtConcurrent/QtConcurrentRun>

namespace
{

struct WorkItem {
    const SafeTrashTarget* target;
    QList<QByteArray> items;
    // The estimate's units (files, or whole items) inside each item, by the item's path.
    QHash<QByteArray, qint64> unitsIn;
};

// Counts the target's units as the estimate does and gives each to the item that holds it,
// so a clean tells its files in the estimate's unit whatever it moves whole.
QHash<QByteArray, qint64> unitsPerItem(
    const JunkSelection& selection, const SafeTrashTarget& target, const QList<QByteArray>& items)
{
    QHash<QByteArray, qint64> counts;
    for (const QByteArray& item : items)
        counts.insert(item, 0);
    selection.forEachUnit(target, {}, [&counts](const JunkUnit& unit) {
        QByteArray path = unit.path.toByteArray();
        for (;;) {
            if (const auto found = counts.find(path); found != counts.end()) {
                ++*found;
                return;
            }
            const qsizetype slash = path.lastIndexOf('/');
            if (slash <= 0)
                return;
            path.truncate(slash);
        }
    });
    return counts;
}

void logRefusedHardDelete(const JunkEnvironment& environment, const QString& url)
{
    environment.logError(
        QStringLiteral("fail-safe: hardDelete na nieprawidłowej ścieżce, target pominięty: ")
        + url);
}

// A Trash folder not emptied because it may not be used tells the user why.
void noteRefusedTrash(SafeTrashCleanResult& result, const QString& url)
{
    const Platform::TrashFolderProblem problem = Platform::trashFolderProblem(url);
    if (problem == Platform::TrashFolderProblem::none)
        return;
    Platform::TrashResult refused { std::nullopt, Platform::trashFolderRefusal(url) };
    refused.failure = Platform::TrashFailure::trashFolderRefused;
    refused.folderProblem = problem;
    refused.folder = url;
    result.noteFailure(refused);
}

} // namespace

QFuture<SafeTrashCleanResult> SafeTrashCleaner::clean(std::optional<QSet<QString>> targetPaths,
    MoveCallback move, CleanProgressCallback onProgress) const
{
    return QtConcurrent::run(
        HandedOver([cleaner = *this, targetPaths = std::move(targetPaths), move = std::move(move),
                       onProgress = std::move(onProgress)] {
            return cleaner.cleanBlocking(targetPaths, move, onProgress);
        }));
}

SafeTrashCleanResult SafeTrashCleaner::cleanBlocking(
    const std::optional<QSet<QString>>& targetPaths, const MoveCallback& move,
    const CleanProgressCallback& onProgress) const
{
    const JunkEnvironment& environment = shared_->environment;
    // The whole work list is read before anything is removed, so the total is known from
    // the first report.
    std::vector<WorkItem> work;
    int total = 0;
    SafeTrashCleanResult result;
    for (const Target& target : shared_->targets) {
        if (targetPaths && !targetPaths->contains(target.id()))
            continue;
        const QByteArray url = FileWalk::RawPath::fromText(target.url);
        if (JunkFileSystem::probe(url) != JunkFileSystem::ProbeResult::exists) {
            // A Trash folder swapped for a link could name any folder: refused aloud, as
            // any other folder that is no Trash.
            if (target.hardDelete && FileWalk::factsOf(url).isSymlink) {
                logRefusedHardDelete(environment, target.url);
                noteRefusedTrash(result, target.url);
            }
            continue;
        }
        QList<QByteArray> items = shared_->selection.itemsToRemove(target);
        QHash<QByteArray, qint64> unitsIn = unitsPerItem(shared_->selection, target, items);
        work.push_back({ &target, std::move(items), std::move(unitsIn) });
        total += int(work.back().items.size());
    }

    const auto report = [&](const QByteArray& path) {
        if (onProgress)
            onProgress({ result.removed, total, FileWalk::RawPath::display(path) });
    };
    for (const WorkItem& entry : work) {
        const Target& target = *entry.target;
        if (result.stopped)
            break;
        if (!target.hardDelete) {
            for (const QByteArray& item : entry.items) {
                const qint64 files = entry.unitsIn.value(item);
                // Measured as it is about to move: what moves, not what the listing saw, and
                // written down with the move.
                const qint64 bytes = FileWalk::measure(item).bytes;
                const std::optional<Platform::TrashResult> answer = move
                    ? move(item, environment.moveToTrash, files, bytes)
                    : environment.moveToTrash(item);
                // What stays unmoved counts as failed below.
                if (!answer) {
                    result.stopped = true;
                    break;
                }
                const Platform::TrashResult& moved = *answer;
                if (const std::optional<QByteArray>& trashed = moved.nativeLocation) {
                    result.bytes += bytes;
                    result.files += files;
                    result.filesByTrashed.insert(*trashed, files);
                    ++result.removed;
                } else {
                    result.noteFailure(moved);
                }
                report(item);
            }
            continue;
        }
        const QString root = JunkFileSystem::resolved(target.url);
        const bool isTrash
            = shared_->builders.isUserTrash(root) || shared_->builders.isExternalVolumeTrash(root);
        if (!isTrash) {
            logRefusedHardDelete(environment, target.url);
            noteRefusedTrash(result, target.url);
            continue;
        }
        // A folder that cannot be opened as the one approved deletes nothing, silently.
        const std::optional<TrashFolderDeletion> deletion
            = TrashFolderDeletion::open(target.url, root);
        for (const QByteArray& item : entry.items) {
            const qint64 bytes = deletion ? deletion->sizeOf(item) : 0;
            if (deletion && deletion->remove(item)) {
                result.bytes += bytes;
                result.files += entry.unitsIn.value(item);
                ++result.removed;
            }
            report(item);
        }
    }
    result.failed = total - result.removed;
    return result;
}

std::unique_ptr<SafeTrashPathStream> SafeTrashCleaner::enumeratePaths(
    const QSet<QString>& targetPaths) const
{
    std::vector<Target> plan;
    for (const Target& target : shared_->targets)
        if (targetPaths.contains(target.id()))
            plan.push_back(target);
    return std::make_unique<SafeTrashPathStream>(
        [shared = shared_, plan = std::move(plan)](
            const std::function<bool(const QString&)>& yield) {
            bool consumerGone = false;
            JunkSelection::Options options;
            options.enterPackages = true;
            options.stopRequested = [&consumerGone] { return consumerGone; };
            for (const Target& target : plan) {
                if (consumerGone)
                    return;
                if (!JunkFileSystem::factsOf(FileWalk::RawPath::fromText(target.url)).readable)
                    continue;
                shared->selection.forEachUnit(target, options, [&](const JunkUnit& unit) {
                    if (!consumerGone && !yield(QString::fromUtf8(unit.path)))
                        consumerGone = true;
                });
            }
        });
}
