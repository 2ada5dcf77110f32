/*
 * Fills a file tree with preview pictures made in the background. The files are listed on the
 * calling thread, a loop on a thread of its own hands them to a private pool, and each picture is
 * posted back to the main thread to be set. Cancelling stops new requests and drops pictures that
 * come back later, but onFinished is still posted once the pool has run dry.
 */
#include "Services/DiskTree/ThumbnailService.h"

#include "Foundation/CancellationToken.h"
#include "Foundation/MainThread.h"
#include "Foundation/WayOut.h"
#include "Models/FileTree.h"
#include "Platform/HandedOver.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

// Background tasks read only the path, taken beforehand; the node pointer is just carried back to
// the main thread.
struct Candidate {
    const FileNode* node;
    QString path;
};

void collectCandidates(const FileNode* node, std::vector<Candidate>& into)
{
    if (!node->isDirectory()) {
        into.push_back({ node, node->path() });
        return;
    }
    for (const FileNode* child : node->children())
        collectCandidates(child, into);
}

} // namespace

ThumbnailService::ThumbnailService(std::shared_ptr<Platform::Thumbnailer> thumbnailer)
    : thumbnailer_(std::move(thumbnailer))
{
}

void ThumbnailService::generate(std::shared_ptr<FileNode> root,
    std::shared_ptr<CancellationToken> token, ProgressCallback onProgress,
    std::function<void()> onFinished)
{
    auto candidates = std::make_shared<std::vector<Candidate>>();
    collectCandidates(root.get(), *candidates);
    const auto cancelled = [token] { return token && token->isCancelled(); };
    const int total = static_cast<int>(candidates->size());
    if (total == 0 || cancelled()) {
        onMainThread(std::move(onFinished));
        return;
    }

    // A loop of its own, so requests never queue behind other work of the shared pool.
    // Detached, so held for the way out, which waits for it to see the stop.
    std::thread([=, thumbnailer = thumbnailer_, size = thumbnailSize, limit = concurrency,
                    held = WayOut::hold()] {
        if (onProgress)
            onProgress(0, total);
        QThreadPool pool;
        pool.setMaxThreadCount(limit);
        std::mutex mutex;
        std::condition_variable slotFree;
        int running = 0;
        std::mutex reporting;
        int finished = 0;
        for (const Candidate& candidate : *candidates) {
            if (cancelled())
                break;
            {
                std::unique_lock lock(mutex);
                // With a limit of 8, the ninth file waits here until a task ends, so a cancel
                // finds at most 8 tasks to wind down.
                slotFree.wait(lock, [&] { return running < limit; });
                ++running;
            }
            pool.start(HandedOver([&, candidate] {
                if (!cancelled()) {
                    const std::optional<QImage> image
                        = thumbnailer->thumbnail(candidate.path, size, 2.0);
                    // A file that yields no picture still counts as done, so the count can reach
                    // total; a picture that arrives after a cancel is neither set nor counted.
                    if (!(image && cancelled())) {
                        if (image) {
                            // Holding root keeps the tree alive for the bare node pointer until
                            // this has run.
                            onMainThread([root, node = candidate.node, picture = *image] {
                                root->tree().setThumbnail(node, picture);
                                root->tree().commit();
                            });
                        }
                        // Counted and told under one lock: two pictures ending together
                        // would otherwise be told out of order, and the count would be
                        // seen to fall back from its end.
                        const std::lock_guard telling(reporting);
                        const int done = ++finished;
                        if (!cancelled() && onProgress)
                            onProgress(done, total);
                    }
                }
                {
                    std::lock_guard lock(mutex);
                    --running;
                }
                slotFree.notify_one();
            }));
        }
        // The tasks use this thread's mutexes and counters by reference, and those are destroyed
        // before the pool, so the wait must come first. It also puts every picture's post ahead of
        // onFinished.
        pool.waitForDone();
        onMainThread(onFinished);
    }).detach();
}
