#include "Views3/Screens/Junk/FullFileListLoader.h"

#include "Foundation/MainThread.h"
#include "Foundation/WorkerPool.h"
#include "Platform/ThreadPriority.h"
#include "Services/Junk/SafeTrashPathStream.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <atomic>

struct FullFileListLoader::Control {
    std::atomic<bool> stopped { false };
    std::weak_ptr<SafeTrashPathStream> stream;
    QPointer<QObject> receiver;
    Handlers handlers;

    // Runs `job` on the main thread unless the loading has been stopped by then.
    void post(const std::shared_ptr<Control>& self, std::function<void(Control&)> job)
    {
        postTo(QCoreApplication::instance(), [self, job = std::move(job)] {
            if (!self->stopped.load() && self->receiver)
                job(*self);
        });
    }
};

namespace
{

// A consumer waits on its listing for as long as the walk takes; it must not hold one of the
// few threads of the global pool, which the estimates and cleans run on.
QThreadPool& listingPool()
{
    return WorkerPool::named(QStringLiteral("file-listing"), { .maxThreads = 4 });
}

} // namespace

FullFileListLoader::FullFileListLoader(
    std::unique_ptr<SafeTrashPathStream> stream, QObject* receiver, Handlers handlers)
    : control_(std::make_shared<Control>())
{
    std::shared_ptr<SafeTrashPathStream> owned = std::move(stream);
    control_->stream = owned;
    control_->receiver = receiver;
    control_->handlers = std::move(handlers);
    listingPool().start([control = control_, owned]() mutable {
        // The listing walks whole folders while the sheet draws; the drawing comes first.
        Platform::lowerCurrentThreadPriority();
        QStringList batch;
        batch.reserve(batchSize);
        while (!control->stopped.load()) {
            const QStringList more = owned->nextBatch(std::size_t(batchSize - batch.size()));
            if (more.isEmpty())
                break;
            batch.append(more);
            if (batch.size() < batchSize)
                continue;
            control->post(control, [full = batch](Control& c) { c.handlers.batch(full); });
            batch.clear();
            batch.reserve(batchSize);
        }
        control->post(control, [rest = batch](Control& c) {
            if (!rest.isEmpty())
                c.handlers.batch(rest);
            c.handlers.finished();
        });
        // The stream ends here, off the main thread: its walker is joined on this thread.
        owned.reset();
    });
}

FullFileListLoader::~FullFileListLoader()
{
    stop();
}

void FullFileListLoader::stop()
{
    control_->stopped.store(true);
    if (const auto stream = control_->stream.lock())
        stream->cancel();
}
