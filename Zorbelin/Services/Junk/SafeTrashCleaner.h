#pragma once

#include "Models/SafeTrashCleanResult.h"
#include "Models/SafeTrashEstimate.h"
#include "Models/SafeTrashProgress.h"
#include "Services/Junk/JunkEnvironment.h"
#include "Services/Junk/SafeTrashPathStream.h"
#include "Services/Junk/SafeTrashTarget.h"

#include <QFuture>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The junk cleaner: one ordered table of cleaning targets, fixed when the cleaner is made,
// and the three operations that walk it: the estimate, the clean and the full path listing.
// The table is immutable, so every operation may run on any thread, also at the same time.
class SafeTrashCleaner
{
public:
    using Target = SafeTrashTarget;
    // The path as the file system spells it, valid during the call: decoding it is left to
    // the few reports that are shown.
    using ProgressCallback = std::function<void(qint64 bytesSoFar, QByteArrayView path)>;
    // The cleaner's way to the Trash for an item named by the file system's bytes.
    using TrashMove = std::function<Platform::TrashResult(const QByteArray& path)>;
    // Where the clean hands each item it would move to the Trash, with its own way there, the
    // estimate's files inside it and the bytes the clean counts as freed by it: the one who
    // asked makes the move (writing it down first) and answers as the move did; none to stop
    // the clean before its next move. Without one the cleaner moves by itself.
    using MoveCallback = std::function<std::optional<Platform::TrashResult>(
        const QByteArray& path, const TrashMove& moveToTrash, qint64 files, qint64 bytes)>;
    using CleanProgressCallback = std::function<void(const SafeTrashProgress&)>;

    SafeTrashCleaner();
    explicit SafeTrashCleaner(JunkEnvironment environment);

    const std::vector<Target>& targets() const;

    // Runs on the shared pool; onProgress is called there after every counted unit of the
    // modes that keep previews. The folders of a walked target are walked side by side on a
    // pool of the estimate's own; callbacks still come one at a time, the run's total never
    // going back, and every target's units before the next target's.
    QFuture<SafeTrashEstimate> estimate(ProgressCallback onProgress) const;
    SafeTrashEstimate estimateBlocking(const ProgressCallback& onProgress) const;

    // Cleans the targets whose id is in targetPaths, or every target when it is absent, and
    // tells what really left its place. Callbacks come on the cleaning thread.
    QFuture<SafeTrashCleanResult> clean(std::optional<QSet<QString>> targetPaths, MoveCallback move,
        CleanProgressCallback onProgress) const;
    SafeTrashCleanResult cleanBlocking(const std::optional<QSet<QString>>& targetPaths,
        const MoveCallback& move, const CleanProgressCallback& onProgress) const;

    // Every path the chosen targets' modes admit, delivered while a background thread walks.
    std::unique_ptr<SafeTrashPathStream> enumeratePaths(const QSet<QString>& targetPaths) const;

    // The table and what its operations read; defined in SafeTrashCleanerShared.h.
    struct Shared;

private:
    std::shared_ptr<const Shared> shared_;
};
