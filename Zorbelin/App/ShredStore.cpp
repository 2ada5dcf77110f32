/*
 * Runs a shred on a worker pool while the state that screens read stays on the main thread.
 * shred() copies the targets, marks the run as under way and starts the engine; progress comes
 * back through a relay, and the end is posted to the main thread, where the log lines, the result
 * and the signals follow in that order. A counter shared by all stores lets thenWhenShredsEnded()
 * wait for the runs of the whole process.
 */
#include "App/ShredStore.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/MainThread.h"
#include "Foundation/ProgressRelay.h"
#include "Foundation/RunsUnderWay.h"
#include "Foundation/WayOut.h"
#include "Foundation/WorkerPool.h"
#include "Platform/FileSystem.h"
#include "Platform/HandedOver.h"
#include "Services/Core/AppLogger.h"
#include "Services/FileWalk/RawPath.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>
#include <vector>

namespace
{

// The shreds of every store.
RunsUnderWay shreds;

} // namespace

void ShredStore::thenWhenShredsEnded(std::function<void()> then)
{
    shreds.thenWhenNone(std::move(then));
}

ShredStore::ShredStore(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    if (!services_.pool)
        services_.pool = &WorkerPool::named(QStringLiteral("shredder"), { .maxThreads = 1 });
}

AppLogger& ShredStore::logger() const
{
    return services_.logger ? *services_.logger : AppLogger::shared();
}

bool ShredStore::shred(const QList<ShredItemPtr>& items)
{
    if (items.isEmpty() || shredding_)
        return false;
    // The run reads copies: the items themselves belong to the main thread.
    std::vector<ShredTarget> targets;
    targets.reserve(std::size_t(items.size()));
    for (const ShredItemPtr& item : items)
        targets.push_back(item->target());
    shredding_ = true;
    items_ = items;
    // Three items start as 0 of 3, with no name and no bytes yet.
    progress_ = { 0, int(targets.size()), QString(), 0 };
    lastResult_.reset();
    Q_EMIT changed();
    Q_EMIT progressChanged();

    auto relay
        = std::make_shared<ProgressRelay<ShredProgress>>(this, [this](const ShredProgress& p) {
              progress_ = p;
              Q_EMIT progressChanged();
          });
    FileShredder::RunOptions options;
    options.logger = &logger();
    options.beforeRemoval = services_.beforeRemoval;
    QPointer<ShredStore> self(this);
    // Watched apart from the store, so the summary is still written when the store is gone but the
    // log is not.
    QPointer<AppLogger> log(&logger());
    // The targets are moved into the worker, so their paths are kept separately for the check at
    // the end.
    auto paths = std::make_shared<QList<QByteArray>>();
    for (const ShredTarget& target : targets)
        paths->append(target.nativePath);
    // Counted before the work is handed to the pool, so a quit asked for from here on waits for
    // this run.
    shreds.begin();
    (void)QtConcurrent::run(
        services_.pool, HandedOver([targets = std::move(targets), relay, options] {
            return FileShredder::shred(
                targets, [relay](const ShredProgress& p) { relay->report(p); }, options);
        }))
        .then([self, relay, log, paths](FileShredder::Result result) {
            // Always posted: bound to a context, a continuation of a run that has already
            // ended would run inside shred(), before its caller sees the run under way.
            onMainThread([self, relay, log, paths, result] {
                relay->finish();
                if (log)
                    log->write(QStringLiteral("INFO"), QStringLiteral("shredder"),
                        QStringLiteral("Niszczarka 3.0: zniszczono ")
                            + QString::number(result.shredded)
                            + QStringLiteral(", rozmiar usuniętych danych: ")
                            + OV3::Format::fileSize(result.bytesFreed));
                // Cut short by the quit: what stays is named, for whoever looks after the restart.
                if (log && WayOut::begun())
                    for (const QByteArray& left : *paths)
                        if (Platform::FileSystem::exists(left))
                            log->write(QStringLiteral("INFO"), QStringLiteral("shredder"),
                                QStringLiteral(
                                    "Niszczarka 3.0: przerwano przy zamykaniu, zostaje '")
                                    + FileWalk::RawPath::display(left) + u'\'');
                if (self) {
                    // The flag and the result are set before the signals, so a slot of changed()
                    // already sees the run ended and its outcome.
                    self->shredding_ = false;
                    self->lastResult_ = result;
                    Q_EMIT self->changed();
                    Q_EMIT self->finished(result);
                }
                // Stands outside the check of the store: a run whose store is gone must be counted
                // off too, or the quit would wait for ever. It comes last so that those waiting go
                // on after the log lines are written.
                shreds.end();
            });
        });
    return true;
}
