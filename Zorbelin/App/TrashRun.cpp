#include "App/TrashRun.h"

#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/FileOperations.h"

#include <QDateTime>
#include <QDir>
#include <QUuid>

void TrashRun::Recorder::record(const QByteArray& original, const QByteArray& trashed) const
{
    record_->add(original, trashed);
}

std::optional<QByteArray> TrashRun::Recorder::move(const QByteArray& nativePath) const
{
    record_->aboutToMove(nativePath);
    const auto trashed = FileOperations::moveToTrashReturningURL(nativePath);
    if (trashed)
        record(nativePath, *trashed);
    return trashed;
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
    Q_EMIT changed();
    // Without a journal the moves are only gathered: there is no file to keep them beside.
    const QString folder = services_.journal ? services_.journal->folder() : QString();
    Recorder recorder;
    recorder.record_ = std::make_shared<CleanupInProgress>(
        folder, QUuid::createUuid(), QDateTime::currentDateTimeUtc(), module_);
    if (!services_.journal)
        recorder.record_->keepInMemory();
    return recorder;
}

void TrashRun::end()
{
    --running_;
    Q_EMIT changed();
}

TrashRun::Sinks TrashRun::sinks() const
{
    return { services_.logger, services_.journal, logCategory_ };
}

TrashRun::Moves TrashRun::finish(
    const Sinks& sinks, CleanupInProgress& record, const QList<Pair>& pairs, const Tally& tally)
{
    if (sinks.logger)
        for (const QString& line : tally.logLines)
            sinks.logger->write(QStringLiteral("INFO"), sinks.category, line);
    Moves moves;
    moves.pairs = pairs;
    if (sinks.journal)
        moves.entry = sinks.journal->appendFinished(record, tally.bytes, tally.count);
    else
        record.discard();
    return moves;
}
