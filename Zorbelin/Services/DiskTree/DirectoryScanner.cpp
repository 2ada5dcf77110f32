/*
 * Sets up a walk, starts its workers and brings their changes into the tree on the owning thread.
 * prepare resets the shared counters and builds the Walk; scan then applies batches from a timer,
 * while scanBlocking applies them in its own loop. Beginning another walk marks the previous one
 * aborted, and its later batches are left unapplied.
 */
#include "Services/DiskTree/DirectoryScanner.h"

#include "Foundation/CancellationToken.h"
#include "Foundation/MainThread.h"
#include "Models/FileTree.h"
#include "Platform/Paths.h"
#include "Platform/WholeDisk.h"
#include "Services/Core/ScanLogger.h"
#include "Services/DiskTree/DirectoryWalk.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace
{

// One core is left to the main thread: with every core walking, the window went without a
// frame for a quarter of a second at a time while a large disk was read.
int defaultWorkers()
{
    // 16 threads give 15 workers and 64 give 32; a single thread, or a count reported as 0 because
    // it is unknown, gives 2.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 2, 32);
}

} // namespace

DirectoryScanner::DirectoryScanner(std::shared_ptr<CancellationToken> token)
    : DirectoryScanner(std::move(token), Options {})
{
}

DirectoryScanner::DirectoryScanner(std::shared_ptr<CancellationToken> token, Options options)
    : token_(std::move(token))
    , options_(options)
    , semaphore_(std::make_shared<AsyncSemaphore>())
    , counter_(std::make_shared<ScanCounter>())
    , throttle_(std::make_shared<ProgressThrottle>())
    , folderOpens_(std::make_shared<std::atomic<quint64>>(0))
{
}

DirectoryScanner::~DirectoryScanner()
{
    // The workers share ownership of the walk, so it can outlive the scanner; the flag is how they
    // learn to stop.
    if (walk_)
        walk_->aborted = true;
}

std::shared_ptr<DirectoryScanner::Walk> DirectoryScanner::prepare(
    std::shared_ptr<FileNode> rootNode, ProgressCallback onProgress)
{
    if (walk_)
        walk_->aborted = true;
    // Readers of a settled tree rely on it never changing again.
    Q_ASSERT(!rootNode->tree().isSettled());
    const QString rootPath = rootNode->path();
    ScanLogger::shared().log(QStringLiteral("scan start: ") + rootPath);
    counter_->reset();
    semaphore_->reset();
    throttle_->reset();
    hardSkipPaths_.clear();
    Platform::WholeDisk& wholeDisk = Platform::wholeDisk();
    // For any other root the set stays empty, so a folder left out of a whole-disk walk can still
    // be scanned when it is chosen itself.
    if (rootPath == wholeDisk.rootPath()) {
        for (const QString& folder : wholeDisk.skippedFolders())
            hardSkipPaths_.insert(folder.toUtf8());
    }

    auto walk = std::make_shared<Walk>();
    walk->rootHolder = std::move(rootNode);
    walk->token = token_;
    walk->semaphore = semaphore_;
    walk->counter = counter_;
    walk->throttle = throttle_;
    // The walk's own copy: workers read it without a lock while a later prepare may clear and
    // refill the scanner's set.
    walk->skip = hardSkipPaths_;
    walk->onProgress = std::move(onProgress);
    walk->paths = Platform::Seam<Platform::Paths>::current();
    // Brought to the same form as the denied paths that countDenial compares with it.
    walk->home = walk->paths->withoutSystemRoot(walk->paths->home());
    walk->workers = options_.workers > 0 ? options_.workers : defaultWorkers();
    // Its own, so a walk still winding down after a new one began counts only to itself.
    folderOpens_ = std::make_shared<std::atomic<quint64>>(0);
    walk->folderOpens = folderOpens_;
    walk_ = walk;
    return walk;
}

void DirectoryScanner::scan(
    std::shared_ptr<FileNode> rootNode, ProgressCallback onProgress, FinishedCallback onFinished)
{
    auto walk = prepare(std::move(rootNode), std::move(onProgress));
    // Lives on this thread; the walk's jobs go through it and it goes with the walk.
    auto* receiver = new QObject;
    auto* timer = new QTimer(receiver);
    QObject::connect(timer, &QTimer::timeout, receiver, [walk] {
        if (!walk->aborted) {
            auto events = walk->takeBatch();
            walk->apply(events);
        }
    });
    timer->start(options_.batchIntervalMs);
    // A strong pointer here would make the walk own itself through its callback and never be
    // freed. The finishing worker still holds the walk when it calls this, so the lock succeeds.
    walk->onWalkDone = [walk = std::weak_ptr<Walk>(walk), receiver, done = std::move(onFinished)] {
        auto self = walk.lock();
        if (!self)
            return;
        postTo(receiver, [self, receiver] {
            if (!self->aborted) {
                auto events = self->takeBatch();
                self->apply(events);
            }
            // Cancelled or abandoned, the walk writes nothing more into its tree either.
            self->rootHolder->tree().markSettled();
            delete receiver->findChild<QTimer*>();
        });
        self->reportFinal();
        // The abort flag is looked at again, since the owning thread may have begun another walk
        // or destroyed the scanner after the first post ran.
        postTo(receiver, [self, receiver, done] {
            receiver->deleteLater();
            if (!self->aborted && done)
                done(self->result());
        });
    };
    // Comes last because a small walk can end, and call onWalkDone, before start returns.
    walk->start();
}

void DirectoryScanner::scan(
    const QString& root, ProgressCallback onProgress, FinishedCallback onFinished)
{
    scan(FileTree::create(root), std::move(onProgress), std::move(onFinished));
}

ScanResult DirectoryScanner::scanBlocking(
    std::shared_ptr<FileNode> rootNode, ProgressCallback onProgress)
{
    auto walk = prepare(std::move(rootNode), std::move(onProgress));
    walk->start();
    const auto interval = std::chrono::milliseconds(options_.batchIntervalMs);
    // False means the time ran out with the walk still going, so the tree grows about every 16 ms
    // by default.
    while (!walk->waitForBatch(interval)) {
        auto events = walk->takeBatch();
        walk->apply(events);
    }
    // Picks up events pushed between the last turn of the loop and the end of the walk.
    auto events = walk->takeBatch();
    walk->apply(events);
    walk->rootHolder->tree().markSettled();
    walk->reportFinal();
    ScanResult result = walk->result();
    walk_.reset();
    return result;
}

ScanResult DirectoryScanner::scanBlocking(const QString& root, ProgressCallback onProgress)
{
    return scanBlocking(FileTree::create(root), std::move(onProgress));
}
