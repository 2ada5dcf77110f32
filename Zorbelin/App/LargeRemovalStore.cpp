#include "App/LargeRemovalStore.h"

#include "App/WynikiSkanow.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/MainThread.h"
#include "Foundation/OV3PluralForm.h"
#include "Foundation/WorkerPool.h"
#include "Models/LargeFile.h"
#include "Platform/FileSystem.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/FileOperations.h"
#include "Services/FileWalk/EntryFacts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

struct Asked {
    QUuid id;
    QByteArray path;
};

} // namespace

LargeRemovalStore::LargeRemovalStore(WynikiSkanow& results, Services services, QObject* parent)
    : QObject(parent)
    , results_(results)
    , services_(services)
{
    if (!services_.pool)
        services_.pool = &WorkerPool::named(QStringLiteral("largefiles"), { .maxThreads = 1 });
}

CleanupJournal& LargeRemovalStore::journal() const
{
    return services_.journal ? *services_.journal : CleanupJournal::shared();
}

void LargeRemovalStore::remove(const QList<std::shared_ptr<LargeFile>>& files, Done done)
{
    if (files.isEmpty() || removing_)
        return;
    removing_ = true;
    Q_EMIT changed();

    QList<Asked> asked;
    for (const auto& file : files)
        asked.append({ file->id(), file->nativePath() });
    QPointer<LargeRemovalStore> self(this);
    QPointer<WynikiSkanow> results(&results_);
    QPointer<AppLogger> logger(services_.logger);
    QPointer<CleanupJournal> journal(&this->journal());
    const auto finish = [self, results, logger, journal, done](Outcome outcome) {
        if (logger)
            logger->write(QStringLiteral("INFO"), QStringLiteral("largefiles"),
                QStringLiteral("LargeScreen3: przeniesiono do Kosza ")
                    + QString::number(outcome.moved.size()) + u' '
                    + ov3PluralForm(outcome.moved.size(), QStringLiteral("plik"),
                        QStringLiteral("pliki"), QStringLiteral("plików"))
                    + QStringLiteral(" (") + OV3::Format::fileSize(outcome.bytes)
                    + QStringLiteral("), nieudane ") + QString::number(outcome.failed));
        if (results) {
            QList<std::shared_ptr<LargeFile>> kept = results->duzePliki();
            const qsizetype before = kept.size();
            kept.removeIf([&](const auto& file) { return outcome.gone.contains(file->id()); });
            if (kept.size() != before)
                results->setDuzePliki(kept);
        }
        if (!outcome.moved.isEmpty()) {
            CleanupEntry entry;
            entry.id = QUuid::createUuid();
            entry.date = QDateTime::currentDateTimeUtc();
            entry.module = QStringLiteral("large");
            entry.bytes = outcome.bytes;
            for (const TrashedCollector::Pair& pair : outcome.moved)
                entry.moved.append(CleanupEntry::Moved::fromNative(pair.original, pair.trashed));
            entry.count = outcome.moved.size();
            if (journal)
                journal->append(entry);
            outcome.entry = entry;
        }
        if (self) {
            self->removing_ = false;
            Q_EMIT self->changed();
        }
        if (done)
            done(outcome);
    };
    (void)QtConcurrent::run(services_.pool, [asked] {
        Outcome worked;
        TrashedCollector collector;
        for (const Asked& file : asked) {
            // What the move frees is the space the file occupies, as the finder listed it,
            // not its length: a sparse disk image occupies a fraction of what it claims.
            const qint64 size = FileWalk::factsOf(file.path).itemSize();
            const auto trashed = FileOperations::moveToTrashReturningURL(file.path);
            if (!trashed) {
                ++worked.failed;
            } else {
                collector.add(file.path, *trashed);
                worked.bytes += size;
            }
            if (!Platform::FileSystem::resolves(file.path))
                worked.gone.insert(file.id);
        }
        worked.moved = collector.pairs();
        return worked;
    }).then([finish](Outcome worked) {
        // Always posted: a continuation bound to a context runs at once, inside remove(),
        // when the moves have already ended, before the caller sees the removal under way.
        onMainThread([finish, worked = std::move(worked)]() mutable { finish(std::move(worked)); });
    });
}
