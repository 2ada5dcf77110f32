/*
 * Runs a scan from its start to its end and mirrors its progress into a ScanState. A start passes
 * the gate, begin resets the state and launches the scanner, and the scanner's result is handled
 * on the main thread, with a thumbnail stage if asked for. Both end and close finish by leaving
 * the gate; a path that skipped this while the state lives would leave later starts waiting.
 * Callbacks that touch the state test first that it still exists, since it can be destroyed during
 * a scan.
 */
#include "Services/DiskTree/ScanOrchestrator.h"

#include "Foundation/CancellationToken.h"
#include "Foundation/MainThread.h"
#include "Models/FileTree.h"
#include "Models/ScanState.h"
#include "Services/Core/DiskSpaceService.h"
#include "Services/Core/ScanLogger.h"
#include "Services/DiskTree/DirectoryScanner.h"
#include "Services/DiskTree/ThumbnailService.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <deque>

namespace
{

// Lets one scan of a state run at a time; later starts wait their turn in order.
class ScanGate : public QObject
{
public:
    using QObject::QObject;

    static ScanGate& of(ScanState* state)
    {
        auto* gate = state->findChild<ScanGate*>(QString(), Qt::FindDirectChildrenOnly);
        // The state becomes the new gate's parent, so Qt deletes the gate, along with any starts
        // still waiting in it, when the state is destroyed.
        return gate ? *gate : *new ScanGate(state);
    }

    void enter(std::function<void()> start)
    {
        // No lock guards busy_ or waiting_, so enter and leave have to be called on the same
        // thread.
        if (busy_) {
            waiting_.push_back(std::move(start));
            return;
        }
        busy_ = true;
        start();
    }

    void leave()
    {
        if (waiting_.empty()) {
            busy_ = false;
            return;
        }
        // busy_ stays true while the turn passes on, so a new start can't overtake those waiting.
        // If A runs while B and C wait, A's leave starts B and keeps C queued. The entry is
        // removed before it is called, because the call may come back into the gate.
        auto next = std::move(waiting_.front());
        waiting_.pop_front();
        next();
    }

private:
    bool busy_ = false;
    std::deque<std::function<void()>> waiting_;
};

} // namespace

// Builds the object straight into a shared_ptr, which shared_from_this in startScan, begin and end
// depends on.
std::shared_ptr<ScanOrchestrator> ScanOrchestrator::create(
    ScanState* state, std::shared_ptr<CancellationToken> token, Services services)
{
    return std::shared_ptr<ScanOrchestrator>(
        new ScanOrchestrator(state, std::move(token), std::move(services)));
}

ScanOrchestrator::ScanOrchestrator(
    ScanState* state, std::shared_ptr<CancellationToken> token, Services services)
    : state_(state)
    , token_(std::move(token))
    , services_(std::move(services))
{
    // Destroying the state cancels the scan. The lambda holds just the token, and with this object
    // as context the connection ends when the orchestrator does.
    connect(state, &QObject::destroyed, this, [token = token_] { token->cancel(); });
}

// More than a test: when the state is gone it also closes the log session. Callers then return at
// once, without calling onFinished or leaving the gate, which was the state's child.
bool ScanOrchestrator::abandoned()
{
    if (state_)
        return false;
    ScanLogger::shared().endSession();
    return true;
}

void ScanOrchestrator::startScan(const QString& rootPath, bool generateThumbnails,
    std::function<void(const QStringList&)> onPermissionDenied, std::function<void()> onFinished)
{
    // The stored start holds a shared pointer to this orchestrator, so it stays alive while it
    // waits its turn, even if the caller lets go of it.
    ScanGate::of(state_).enter(
        [self = shared_from_this(), rootPath, generateThumbnails,
            denied = std::move(onPermissionDenied), done = std::move(onFinished)] {
            self->begin(rootPath, generateThumbnails, denied, done);
        });
}

void ScanOrchestrator::begin(const QString& rootPath, bool generateThumbnails,
    std::function<void(const QStringList&)> onPermissionDenied, std::function<void()> onFinished)
{
    // Done when the turn comes, not in startScan: an earlier reset could lift the cancellation of
    // a scan still running on the same token.
    token_->reset();
    state_->reset();
    state_->setIsScanning(true);
    state_->setPhase({ ScanPhase::Kind::scanning });
    state_->setSourcePath(rootPath);
    const DiskSpaceInfo disk = services_.readDisk ? services_.readDisk() : DiskSpaceService::get();
    state_->setDiskFigures(disk.total, disk.used, disk.free);
    ScanLogger::shared().startSession();
    ScanLogger::shared().log(QStringLiteral("scan root=") + rootPath);

    std::shared_ptr<FileNode> root = FileTree::create(rootPath);
    FileTree::ensureChildrenList(root.get());
    state_->setRootNode(root);
    state_->setSelectedFolder(root);
    state_->setBreadcrumb({ root });

    // The scanner keeps its walk, and the walk the callback below, which keeps this
    // orchestrator: the scanner is let go as soon as the scan's end is handled, else the
    // scanner, the walk and its whole tree would stay alive for ever, one more tree each scan.
    scanner_ = std::make_shared<DirectoryScanner>(token_);
    std::weak_ptr<ScanOrchestrator> weak = weak_from_this();
    // Progress holds the orchestrator weakly, so a late update doesn't prolong its life and is
    // dropped once it or the state is gone.
    auto progress = [weak](const ScanProgressInfo& info) {
        onMainThread([weak, info] {
            auto self = weak.lock();
            if (!self || !self->state_)
                return;
            self->state_->setFilesProcessed(info.scanned);
            self->state_->setBytesProcessed(info.scannedBytes);
            self->state_->setFoldersProcessed(info.foldersProcessed);
            self->state_->setCurrentPath(info.currentPath);
        });
    };
    scanner_->scan(root, progress,
        [self = shared_from_this(), generateThumbnails, denied = std::move(onPermissionDenied),
            done = std::move(onFinished)](ScanResult result) mutable {
            // The walk's last progress job was queued ahead of this one; let it land first.
            onMainThread([self, generateThumbnails, denied, done, result] {
                self->scanner_.reset();
                if (self->abandoned())
                    return;
                // A cancelled walk reports no denials and makes no thumbnails; it goes straight to
                // close.
                if (result.cancelled) {
                    self->state_->setPhase({ ScanPhase::Kind::cancelled });
                    self->state_->setIsScanning(false);
                    self->close(done);
                    return;
                }
                // The callback hears of denials only if at least one is actionable. System and
                // unknown ones alone are merely logged.
                if (result.actionablePermissionDenials > 0) {
                    ScanLogger::shared().log(
                        QStringLiteral("permission denied on %1 actionable paths")
                            .arg(result.permissionDenials));
                    if (denied)
                        denied(result.deniedPaths);
                } else if (result.ignoredSystemDenials > 0 || result.unknownPermissionDenials > 0) {
                    ScanLogger::shared().log(
                        QStringLiteral("permission denials ignored: system=%1 unknown=%2")
                            .arg(result.ignoredSystemDenials)
                            .arg(result.unknownPermissionDenials));
                }
                // Without a thumbnail stage both figures are set to zero and the scan ends here.
                if (!generateThumbnails) {
                    self->state_->setThumbnailsDone(0);
                    self->state_->setThumbnailsTotal(0);
                    self->end(done);
                    return;
                }
                self->state_->setPhase({ ScanPhase::Kind::thumbnails });
                auto service = std::make_shared<ThumbnailService>();
                std::weak_ptr<ScanOrchestrator> weak = self;
                service->generate(
                    result.root, self->token_,
                    [weak](int doneCount, int total) {
                        onMainThread([weak, doneCount, total] {
                            auto alive = weak.lock();
                            if (!alive || !alive->state_)
                                return;
                            alive->state_->setThumbnailsDone(doneCount);
                            // Tested again in case the setter above led to the state being
                            // destroyed.
                            if (alive->state_)
                                alive->state_->setThumbnailsTotal(total);
                        });
                    },
                    [self, service, done] { self->end(done); });
            });
        });
}

void ScanOrchestrator::end(std::function<void()> onFinished)
{
    if (abandoned())
        return;
    // The token is read again because a cancel may arrive during the thumbnail stage, after the
    // walk itself completed. Such a scan ends as cancelled and logs no scan_complete event.
    if (token_->isCancelled()) {
        state_->setPhase({ ScanPhase::Kind::cancelled });
        state_->setIsScanning(false);
        close(std::move(onFinished));
        return;
    }
    state_->setPhase({ ScanPhase::Kind::done });
    state_->setIsScanning(false);
    ScanLogger::shared().log(QStringLiteral("scan done: files=%1 folders=%2")
                                 .arg(state_->filesProcessed())
                                 .arg(state_->foldersProcessed()));
    ScanLogger::shared().endSession();
    // Taken now: a scan waiting at the gate starts below and resets the state.
    const QVariantMap data { { QStringLiteral("files"), state_->filesProcessed() },
        { QStringLiteral("bytes"), state_->bytesProcessed() } };
    onMainThread([self = shared_from_this(), data] {
        if (self->services_.logEvent)
            self->services_.logEvent(QStringLiteral("scan_complete"), data);
    });
    // Called before the gate is left, so the caller can still read this scan's figures; leave may
    // run the next scan's begin at once, which resets the state.
    if (onFinished)
        onFinished();
    // The callback may have destroyed the state, and the gate with it.
    if (state_)
        ScanGate::of(state_).leave();
}

// The ending for cancelled scans. The caller sets the phase and the scanning flag beforehand; this
// closes the log session, then keeps the same order as end, callback first and gate last.
void ScanOrchestrator::close(std::function<void()> onFinished)
{
    ScanLogger::shared().endSession();
    if (onFinished)
        onFinished();
    if (state_)
        ScanGate::of(state_).leave();
}
