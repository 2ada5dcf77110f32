#include "App/DupRemovalStore.h"

#include "App/WynikiSkanow.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/MainThread.h"
#include "Foundation/OV3PluralForm.h"
#include "Foundation/WorkerPool.h"
#include "Platform/FileSystem.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/TrashedCollector.h"

#include <QDateTime>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

struct Worked {
    FileOperations::DuplicateDeletion deletion;
    QList<TrashedCollector::Pair> pairs;
    // Files of the snapshot no longer on disk, moved now or gone otherwise.
    QSet<QUuid> gone;
};

} // namespace

DupRemovalStore::DupRemovalStore(WynikiSkanow& results, Services services, QObject* parent)
    : QObject(parent)
    , results_(results)
    , services_(services)
{
    if (!services_.pool)
        services_.pool = &WorkerPool::named(QStringLiteral("duplicates"), { .maxThreads = 2 });
}

CleanupJournal& DupRemovalStore::journal() const
{
    return services_.journal ? *services_.journal : CleanupJournal::shared();
}

void DupRemovalStore::remove(const QList<DuplicateFilePtr>& files, Done done)
{
    if (files.isEmpty() || removing_)
        return;
    removing_ = true;
    Q_EMIT changed();

    QSet<QByteArray> selected;
    for (const DuplicateFilePtr& file : files)
        selected.insert(file->nativePath());
    // Groups of their own over the same files: the store's may be narrowed meanwhile, and
    // the worker reads only what never changes after a file is made.
    QList<DuplicateGroupPtr> snapshot;
    for (const DuplicateGroupPtr& group : results_.duplikaty())
        snapshot.append(std::make_shared<DuplicateGroup>(group->hash(), group->files()));

    QPointer<DupRemovalStore> self(this);
    QPointer<AppLogger> logger(services_.logger);
    QPointer<CleanupJournal> journal(&this->journal());
    const auto finish = [self, logger, journal, done](const Worked& worked) {
        const auto& deletion = worked.deletion;
        if (logger)
            logger->write(QStringLiteral("INFO"), QStringLiteral("duplicates"),
                QStringLiteral("Duplikaty 3.0: przeniesiono do Kosza ")
                    + QString::number(deletion.count) + u' '
                    + ov3PluralForm(deletion.count, QStringLiteral("plik"), QStringLiteral("pliki"),
                        QStringLiteral("plików"))
                    + QStringLiteral(" (") + OV3::Format::fileSize(deletion.bytesFreed) + u')');
        Outcome outcome;
        outcome.deletion = deletion;
        if (deletion.count >= 1) {
            CleanupEntry entry;
            entry.id = QUuid::createUuid();
            entry.date = QDateTime::currentDateTimeUtc();
            entry.module = QStringLiteral("dup");
            entry.bytes = deletion.bytesFreed;
            for (const TrashedCollector::Pair& pair : worked.pairs)
                entry.moved.append(CleanupEntry::Moved::fromNative(pair.original, pair.trashed));
            entry.count = deletion.count;
            if (journal)
                journal->append(entry);
            outcome.entry = entry;
        }
        if (self) {
            QList<DuplicateGroupPtr> kept;
            for (const DuplicateGroupPtr& group : self->results_.duplikaty()) {
                QList<DuplicateFilePtr> left = group->files();
                const qsizetype before = left.size();
                left.removeIf(
                    [&](const DuplicateFilePtr& file) { return worked.gone.contains(file->id()); });
                if (left.size() != before)
                    group->setFiles(left);
                if (left.size() > 1) {
                    kept.append(group);
                    outcome.keptGroupIDs.insert(group->id());
                }
            }
            self->results_.setDuplikaty(kept);
            self->removing_ = false;
            Q_EMIT self->changed();
        }
        if (done)
            done(outcome);
    };
    (void)QtConcurrent::run(services_.pool, [snapshot, selected] {
        Worked worked;
        TrashedCollector collector;
        worked.deletion = FileOperations::deleteDuplicates(
            snapshot, selected, [&collector](const DuplicateFile& file) {
                const auto trashed = FileOperations::moveToTrashReturningURL(file.nativePath());
                if (trashed)
                    collector.add(file.nativePath(), *trashed);
                return trashed.has_value();
            });
        worked.pairs = collector.pairs();
        for (const DuplicateGroupPtr& group : snapshot)
            for (const DuplicateFilePtr& file : group->files())
                if (!Platform::FileSystem::resolves(file->nativePath()))
                    worked.gone.insert(file->id());
        return worked;
    }).then([finish](Worked worked) {
        // Always posted: a continuation bound to a context runs at once, inside remove(),
        // when the moves have already ended, before the caller sees the removal under way.
        onMainThread([finish, worked = std::move(worked)] { finish(worked); });
    });
}
