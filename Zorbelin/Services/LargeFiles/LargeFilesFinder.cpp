#include "Services/LargeFiles/LargeFilesFinder.h"

#include "Foundation/CancellationToken.h"
#include "Foundation/WorkerPool.h"
#include "Services/Core/TCCPromptGuard.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/ParallelWalk.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeWalk.h"
#include "Services/LargeFiles/CountMilestones.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <set>
#include <utility>

namespace
{

using FileWalk::WalkStep;

QString shown(QByteArrayView path)
{
    return QString::fromUtf8(path);
}

} // namespace

// What one call shares among the visits of its roots. Visits overlap when the folders are
// walked side by side: the count is atomic and the rest, touched only by reports, listed files
// and unreadable entries, is kept under one lock that an ordinary entry never takes.
struct LargeFilesFinder::Run {
    struct Found {
        std::size_t root;
        std::vector<std::uint64_t> order;
        LargeFilePtr file;
    };

    Run(const LargeFilesFinder& finder, const ProgressCallback& onProgress)
        : finder(finder)
        , onProgress(onProgress)
    {
    }

    const LargeFilesFinder& finder;
    const ProgressCallback& onProgress;
    std::mutex mutex;
    std::vector<Found> found;
    // Only files that passed the threshold, so the set stays small.
    std::set<std::pair<dev_t, ino_t>> seen;
    std::atomic<qint64> counted { 0 };
    CountMilestones milestones { LargeFilesFinder::reportEvery };
    ScanReadIssues issues;
    std::atomic<bool> stopped { false };
    std::size_t root = 0;
    const FileWalk::WalkOrder* order = nullptr;

    void report(qint64 count, QByteArrayView path, LargeFilePtr file = {})
    {
        if (onProgress)
            onProgress({ count, qint64(found.size()), shown(path), std::move(file) });
    }

    // Under the lock: a count is taken before it and reported after, so a walker beside may
    // have reported a higher one in between.
    void reportMilestones(qint64 reached, QByteArrayView path)
    {
        milestones.reportUpTo(reached, [&](qint64 count) { report(count, path); });
    }

    WalkStep visit(const FileWalk::WalkEntry& entry, const FileWalk::WalkPlace& place)
    {
        if (finder.token_->isCancelled()
            || (counted.load(std::memory_order_relaxed) % pauseEvery == 0 && finder.pauseCheck())) {
            stopped = true;
            return WalkStep::stop;
        }
        const FileWalk::EntryFacts& facts = entry.facts;
        if (!facts.readable) {
            const std::lock_guard lock(mutex);
            issues.record(shown(entry.path));
            return WalkStep::next;
        }
        if (facts.isSymlink || facts.isDirectory || FileWalk::RawPath::insideTrash(entry.path))
            return WalkStep::next;
        const qint64 count = counted.fetch_add(1, std::memory_order_relaxed) + 1;
        const std::optional<qint64> size = listedSize(facts);
        if (!size) {
            if (CountMilestones::isMilestone(count, reportEvery)) {
                const std::lock_guard lock(mutex);
                reportMilestones(count, entry.path);
            }
            return WalkStep::next;
        }
        const std::lock_guard lock(mutex);
        reportMilestones(count, entry.path);
        if (!seen.emplace(facts.device, facts.inode).second)
            return WalkStep::next;
        auto file = std::make_shared<LargeFile>(entry.rawPath(), *size, facts.modified());
        if (QThread* owner = finder.options_.ownerThread;
            owner && owner != QThread::currentThread())
            file->moveToThread(owner);
        found.push_back(
            { root, order ? order->keyOf(place) : std::vector<std::uint64_t> {}, file });
        // The count as it stands now rather than as this visit left it: another thread may
        // have reported a higher one meanwhile, and the counts a caller sees never fall. A
        // milestone it passes is reported first, so none comes after it lower.
        const qint64 now = counted.load(std::memory_order_relaxed);
        reportMilestones(now, entry.path);
        report(now, entry.path, std::move(file));
        return WalkStep::next;
    }
};

LargeFilesFinder::Options LargeFilesFinder::Options::standard()
{
    Options options;
    const int threads = std::clamp(QThread::idealThreadCount() - 1, 1, 3);
    options.walkPool = &WorkerPool::named(QStringLiteral("large-files-walk"),
        { .maxThreads = threads, .priority = QThread::LowPriority });
    options.helpers = threads;
    if (QCoreApplication* application = QCoreApplication::instance())
        options.ownerThread = application->thread();
    return options;
}

LargeFilesFinder::LargeFilesFinder(std::shared_ptr<CancellationToken> token)
    : LargeFilesFinder(std::move(token), Options {})
{
}

LargeFilesFinder::LargeFilesFinder(std::shared_ptr<CancellationToken> token, Options options)
    : token_(std::move(token))
    , options_(std::move(options))
{
}

std::optional<qint64> LargeFilesFinder::listedSize(const FileWalk::EntryFacts& facts)
{
    if (!facts.readable || !facts.isRegular || facts.allocatedSize < threshold)
        return std::nullopt;
    return facts.allocatedSize;
}

bool LargeFilesFinder::pauseCheck() const
{
    return options_.waitWhilePaused ? options_.waitWhilePaused(*token_) : token_->waitWhilePaused();
}

QList<LargeFilePtr> LargeFilesFinder::find(
    const QList<QByteArray>& roots, const ProgressCallback& onProgress)
{
    const std::lock_guard lock(run_);
    Run run(*this, onProgress);
    FileWalk::WalkOptions walkOptions;
    walkOptions.skipPackageContents = true;
    // Every folder is entered but packages, which the walk tells by name, and links are
    // never listed.
    walkOptions.openFoldersToDescribe = true;
    walkOptions.passOverLinks = true;
    walkOptions.onUnreadable = [&run](const QByteArray& path) {
        const std::lock_guard lock(run.mutex);
        run.issues.record(shown(path));
    };
    walkOptions.readFacts = options_.readFacts;
    const FileWalk::PlacedVisitor visit
        = [&run](const FileWalk::WalkEntry& entry, const FileWalk::WalkPlace& place) {
              return run.visit(entry, place);
          };
    for (std::size_t r = 0; r < std::size_t(roots.size()); ++r) {
        const QByteArray& root = roots[qsizetype(r)];
        const FileWalk::Descriptor folder = FileWalk::openFolder(root, FileWalk::RootLink::follow);
        if (!folder) {
            run.issues.record(shown(root));
            continue;
        }
        // Once cancelled, a root is only opened: its first entry would end it.
        if (run.stopped || token_->isCancelled())
            continue;
        const TCCPromptGuard::ProtectedBelow guarded(root);
        walkOptions.leaveOut = [&guarded](QByteArrayView path) { return guarded.contains(path); };
        run.root = r;
        if (options_.walkPool && options_.helpers > 0) {
            FileWalk::WalkOrder order;
            run.order = &order;
            FileWalk::walkBelowSideBySide(folder.get(), root, walkOptions, visit,
                *options_.walkPool, options_.helpers, &order);
            run.order = nullptr;
        } else {
            FileWalk::walkBelow(folder.get(), root, walkOptions,
                [&visit](const FileWalk::WalkEntry& entry) { return visit(entry, {}); });
        }
    }
    // Equal sizes keep the order one thread walking alone would have found them in.
    std::stable_sort(
        run.found.begin(), run.found.end(), [](const Run::Found& a, const Run::Found& b) {
            return a.root != b.root ? a.root < b.root : a.order < b.order;
        });
    QList<LargeFilePtr> files;
    files.reserve(qsizetype(run.found.size()));
    for (Run::Found& found : run.found)
        files.append(std::move(found.file));
    std::stable_sort(files.begin(), files.end(),
        [](const LargeFilePtr& a, const LargeFilePtr& b) { return a->size() > b->size(); });
    readIssues_ = run.issues;
    return files;
}

ScanReadIssues LargeFilesFinder::readIssues() const
{
    const std::lock_guard lock(run_);
    return readIssues_;
}
