#include "App/TrashRun.h"

#include "Foundation/Clock.h"
#include "Foundation/WorkerPool.h"
#include "Platform/HandedOver.h"
#include "Platform/SystemErrorText.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/FileOperations.h"

#include <QDateTime>
#include <QDir>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <utility>

namespace
{

// Set from the main thread, read by the runs' workers.
std::atomic<bool> processWindingDown { false };
// Main thread only.
int liveRuns = 0;
std::function<void()> afterWindDown;

} // namespace

std::optional<Platform::TrashResult> TrashRun::Recorder::moveThrough(const QByteArray& nativePath,
    const TrashMove& trash, qint64 counted, std::optional<qint64> freed) const
{
    if (stopped() || !record_->aboutToMove(nativePath, counted, freed))
        return std::nullopt;
    Platform::TrashResult moved = trash(nativePath);
    if (moved.location && !moved.nativeLocation)
        moved.nativeLocation = QFile::encodeName(*moved.location);
    // A line that could not follow the move stops the run; the announcement finds the item.
    if (moved.nativeLocation)
        record_->add(nativePath, *moved.nativeLocation, counted, freed);
    return moved;
}

std::optional<QByteArray> TrashRun::Recorder::move(
    const QByteArray& nativePath, std::optional<qint64> freed) const
{
    const auto moved = moveThrough(nativePath, &FileOperations::moveToTrash, 1, freed);
    return moved ? moved->nativeLocation : std::nullopt;
}

QFuture<bool> TrashRun::Recorder::moveOffMainThread(
    const QByteArray& nativePath, TrashMove trash) const
{
    return QtConcurrent::run(
        pool_, HandedOver([recorder = *this, nativePath, trash = std::move(trash)] {
            const std::optional<Platform::TrashResult> moved
                = recorder.moveThrough(nativePath, trash);
            return moved && moved->location.has_value();
        }));
}

bool TrashRun::Recorder::stopped() const
{
    return processWindingDown.load() || record_->failure().has_value();
}

void TrashRun::windDownThen(std::function<void()> then)
{
    processWindingDown.store(true);
    if (liveRuns == 0) {
        CleanupJournal::thenWhenSaved(std::move(then));
        return;
    }
    afterWindDown = std::move(then);
}

bool TrashRun::windingDown()
{
    return processWindingDown.load();
}

void TrashRun::runEnded()
{
    if (--liveRuns > 0 || !processWindingDown.load() || !afterWindDown)
        return;
    CleanupJournal::thenWhenSaved(std::exchange(afterWindDown, {}));
}

QDateTime TrashRun::nowOf(const Clock* clock)
{
    return clock ? clock->now().toUTC() : QDateTime::currentDateTimeUtc();
}

TrashRun::TrashRun(QString module, QString logCategory, Services services, QObject* parent)
    : QObject(parent)
    , module_(std::move(module))
    , logCategory_(std::move(logCategory))
    , services_(services)
{
}

TrashRun::Recorder TrashRun::begin()
{
    ++running_;
    ++liveRuns;
    Q_EMIT changed();
    // Without a journal the moves are only gathered: there is no file to keep them beside.
    const QString folder = services_.journal ? services_.journal->folder() : QString();
    Recorder recorder;
    // The side file keeps when the run began; the entry says when it finished.
    recorder.record_ = std::make_shared<CleanupInProgress>(
        folder, QUuid::createUuid(), nowOf(services_.clock), module_);
    if (!services_.journal)
        recorder.record_->keepInMemory();
    // A move here may wait for a person: never behind the global pool's walks.
    recorder.pool_
        = services_.pool ? services_.pool : &WorkerPool::named(QStringLiteral("trash-moves"), {});
    return recorder;
}

void TrashRun::end()
{
    --running_;
    Q_EMIT changed();
}

TrashRun::Sinks TrashRun::sinks() const
{
    return { services_.logger, services_.journal, logCategory_, services_.clock };
}

void TrashRun::finish(const Sinks& sinks, const std::shared_ptr<CleanupInProgress>& record,
    const QList<Pair>& pairs, const Tally& tally, std::function<void(const Moves&)> then)
{
    if (sinks.logger)
        for (const QString& line : tally.logLines)
            sinks.logger->write(QStringLiteral("INFO"), sinks.category, line);
    Moves moves;
    moves.pairs = pairs;
    if (const std::optional<int> failure = record->failure()) {
        moves.notRecorded = Platform::systemErrorText(*failure);
        if (sinks.logger)
            sinks.logger->write(QStringLiteral("ERROR"), sinks.category,
                QStringLiteral("cleanup record failed, run stopped: ")
                    + Platform::systemErrorLogText(*failure));
    }
    if (!sinks.journal) {
        record->discard();
        then(moves);
        return;
    }
    sinks.journal->appendFinished(record, tally.bytes, tally.count, nowOf(sinks.clock),
        [moves, sinks, then = std::move(then)](const CleanupJournal::Finished& finished) mutable {
            moves.entry = finished.entry;
            // The entry stays in the list and its record beside it, for the next start; the
            // screen says the clean could not be written down for an undo.
            if (finished.notSaved) {
                if (!moves.notRecorded)
                    moves.notRecorded = Platform::systemErrorText(*finished.notSaved);
                if (sinks.logger)
                    sinks.logger->write(QStringLiteral("ERROR"), sinks.category,
                        QStringLiteral("cleanup journal not saved: ")
                            + Platform::systemErrorLogText(*finished.notSaved));
            }
            then(moves);
        });
}
