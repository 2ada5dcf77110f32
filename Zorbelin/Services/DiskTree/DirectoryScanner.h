#pragma once

#include "Foundation/ProgressThrottle.h"
#include "Services/DiskTree/AsyncSemaphore.h"
#include "Services/DiskTree/ScanCounter.h"
#include "Services/DiskTree/ScanResult.h"

#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CancellationToken;

// Walks a folder into a FileNode tree on a fixed pool of workers. The workers never touch
// nodes that are already attached: they hand their changes over in batches, which the
// owning thread applies in one step each, so no redraw ever sees half a batch.
class DirectoryScanner
{
public:
    using ProgressCallback = std::function<void(const ScanProgressInfo&)>;
    using FinishedCallback = std::function<void(ScanResult)>;

    struct Options {
        // 0 sizes the pool to the machine.
        int workers = 0;
        int batchIntervalMs = 16;
    };

    explicit DirectoryScanner(std::shared_ptr<CancellationToken> token);
    DirectoryScanner(std::shared_ptr<CancellationToken> token, Options options);
    // Stops a running walk; its late batches and reports are dropped.
    ~DirectoryScanner();
    DirectoryScanner(const DirectoryScanner&) = delete;
    DirectoryScanner& operator=(const DirectoryScanner&) = delete;

    // Called on a thread with an event loop, where the tree grows and onFinished runs.
    // onProgress runs on a worker; the last batch is applied before the final report is
    // made, and the final report before onFinished. Once the walk has ended, also cancelled
    // or abandoned, the tree is settled; a settled tree is never walked again.
    void scan(std::shared_ptr<FileNode> rootNode, ProgressCallback onProgress,
        FinishedCallback onFinished);
    void scan(const QString& root, ProgressCallback onProgress, FinishedCallback onFinished);

    // The same walk, applying the tree's changes on the calling thread, which needs no
    // event loop; for trees nobody watches while they grow.
    ScanResult scanBlocking(std::shared_ptr<FileNode> rootNode, ProgressCallback onProgress = {});
    ScanResult scanBlocking(const QString& root, ProgressCallback onProgress = {});

    AsyncSemaphore& semaphore() { return *semaphore_; }
    const ScanCounter& counter() const { return *counter_; }
    const ProgressThrottle& progressThrottle() const { return *throttle_; }
    // Filled at the start of each walk; empty unless the root is the whole disk.
    const QSet<QByteArray>& hardSkipPaths() const { return hardSkipPaths_; }
    // The folder opens of the last walk, each name on a way up or down counted: with few
    // descriptors to spare, what a deep tree costs.
    quint64 folderOpens() const { return folderOpens_->load(std::memory_order_relaxed); }

    class Walk;

private:
    std::shared_ptr<Walk> prepare(std::shared_ptr<FileNode> rootNode, ProgressCallback onProgress);

    std::shared_ptr<CancellationToken> token_;
    Options options_;
    std::shared_ptr<AsyncSemaphore> semaphore_;
    std::shared_ptr<ScanCounter> counter_;
    std::shared_ptr<ProgressThrottle> throttle_;
    QSet<QByteArray> hardSkipPaths_;
    std::shared_ptr<std::atomic<quint64>> folderOpens_;
    std::shared_ptr<Walk> walk_;
};
