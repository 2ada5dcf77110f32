#include "Services/LargeFiles/LargeFilesFinder.h"

#include "Foundation/CancellationToken.h"
#include "Foundation/WorkerPool.h"
#include "Services/Core/TCCPromptGuard.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/ParallelWalk.h"
#include "Services/FileWalk/TreeWalk.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <set>
#include <utility>

namespace
{

using FileWalk::WalkStep;

bool inTrash(QByteArrayView path)
{
    return path.contains("/.Trash/") || path.contains("/.Trashes/");
}

QString shown(QByteArrayView path)
{
    return QString::fromUtf8(path);
}

} // namespace

// What one call shares among the visits of its roots. Visits never overlap, also when the
// folders are walked side by side, so none of it needs a lock of its own.
struct LargeFilesFinder::Run {
    const LargeFilesFinder& finder;
    const ProgressCallback& onProgress;
    QList<LargeFilePtr> found;
    // Only files that passed the threshold, so the set stays small.
    std::set<std::pair<dev_t, ino_t>> seen;
    qint64 counted = 0;
    ScanReadIssues issues;
    bool stopped = false;

    void report(QByteArrayView path, LargeFilePtr file = {})
    {
        if (onProgress)
            onProgress({ counted, qint64(found.size()), shown(path), std::move(file) });
    }

    WalkStep visit(const FileWalk::WalkEntry& entry)
    {
        if (finder.token_->isCancelled() || (counted % pauseEvery == 0 && finder.pauseCheck())) {
            stopped = true;
            return WalkStep::stop;
        }
        const FileWalk::EntryFacts& facts = entry.facts;
        if (!facts.readable) {
            issues.record(shown(entry.path));
            return WalkStep::next;
        }
        if (facts.isSymlink || facts.isDirectory || inTrash(entry.path))
            return WalkStep::next;
        ++counted;
        if (counted == 1 || counted % reportEvery == 0)
            report(entry.path);
        const std::optional<qint64> size = listedSize(facts);
        if (!size || !seen.emplace(facts.device, facts.inode).second)
            return WalkStep::next;
        auto file = std::make_shared<LargeFile>(entry.rawPath(), *size, facts.modified());
        if (QThread* owner = finder.options_.ownerThread;
            owner && owner != QThread::currentThread())
            file->moveToThread(owner);
        found.append(file);
        report(entry.path, std::move(file));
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
    Run run { *this, onProgress, {}, {}, 0, {}, false };
    FileWalk::WalkOptions walkOptions;
    walkOptions.skipPackageContents = true;
    walkOptions.onUnreadable = [&run](const QByteArray& path) { run.issues.record(shown(path)); };
    walkOptions.leaveOut
        = [](QByteArrayView path) { return TCCPromptGuard::isProtected(shown(path)); };
    walkOptions.readFacts = options_.readFacts;
    const FileWalk::WalkVisitor visit
        = [&run](const FileWalk::WalkEntry& entry) { return run.visit(entry); };
    for (const QByteArray& root : roots) {
        const FileWalk::Descriptor folder = FileWalk::openFolder(root, FileWalk::RootLink::follow);
        if (!folder) {
            run.issues.record(shown(root));
            continue;
        }
        // Once cancelled, a root is only opened: its first entry would end it.
        if (run.stopped || token_->isCancelled())
            continue;
        if (options_.walkPool && options_.helpers > 0)
            FileWalk::walkBelowInParallel(
                folder.get(), root, walkOptions, visit, *options_.walkPool, options_.helpers);
        else
            FileWalk::walkBelow(folder.get(), root, walkOptions, visit);
    }
    std::stable_sort(run.found.begin(), run.found.end(),
        [](const LargeFilePtr& a, const LargeFilePtr& b) { return a->size() > b->size(); });
    readIssues_ = run.issues;
    return run.found;
}

ScanReadIssues LargeFilesFinder::readIssues() const
{
    const std::lock_guard lock(run_);
    return readIssues_;
}
