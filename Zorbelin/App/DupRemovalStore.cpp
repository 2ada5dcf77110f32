#include "App/DupRemovalStore.h"

#include "App/WynikiSkanow.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3PluralForm.h"
#include "Platform/FileSystem.h"
#include "Platform/HandedOver.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

struct DupWork {
    FileOperations::DuplicateDeletion deletion;
    // Files of the snapshot no longer on disk, moved now or gone otherwise, and those the
    // removal found no longer alike: none of them is a duplicate to list any more.
    QSet<QUuid> gone;
};

} // namespace

DupRemovalStore::DupRemovalStore(WynikiSkanow& results, Services services, QObject* parent)
    : ResultsRemovalStore(results, services,
        { QStringLiteral("dup"), QStringLiteral("duplicates"), QStringLiteral("duplicates"), 2 },
        parent)
{
}

void DupRemovalStore::remove(const QList<DuplicateFilePtr>& files, Done done)
{
    if (files.isEmpty() || removing())
        return;

    QSet<QByteArray> selected;
    for (const DuplicateFilePtr& file : files)
        selected.insert(file->nativePath());
    // Groups of their own over the same files: the store's may be narrowed meanwhile, and
    // the worker reads only what never changes after a file is made.
    QList<DuplicateGroupPtr> snapshot;
    for (const DuplicateGroupPtr& group : results_.duplikaty())
        snapshot.append(std::make_shared<DuplicateGroup>(group->hash(), group->files()));

    QPointer<DupRemovalStore> self(this);
    auto outcome = std::make_shared<Outcome>();
    run_.start<DupWork>(
        [pool = services_.pool, snapshot, selected](TrashRun::Recorder recorder) {
            return QtConcurrent::run(pool, HandedOver([snapshot, selected, recorder] {
                DupWork worked;
                worked.deletion = FileOperations::deleteDuplicates(
                    snapshot, selected, [&recorder](const QByteArray& nativePath, qint64 freed) {
                        return recorder.move(nativePath, freed).has_value();
                    });
                for (const DuplicateGroupPtr& group : snapshot)
                    for (const DuplicateFilePtr& file : group->files())
                        if (!Platform::FileSystem::resolves(file->nativePath())
                            || worked.deletion.noLongerDuplicates.contains(file->nativePath()))
                            worked.gone.insert(file->id());
                return worked;
            }));
        },
        [](const DupWork& worked, const QList<TrashRun::Pair>& pairs) {
            const auto& deletion = worked.deletion;
            // Every name moved, a copy's other names with it: what the confirmation counted
            // and what an undo puts back.
            const qsizetype names = pairs.size();
            return TrashRun::Tally { deletion.bytesFreed, names,
                { QStringLiteral("Duplikaty 3.0: przeniesiono do Kosza ") + QString::number(names)
                    + u' ' + ov3PluralForm(names, OV3Nouns::files) + QStringLiteral(" (")
                    + OV3::Format::fileSize(deletion.bytesFreed) + u')' } };
        },
        [self, outcome](const DupWork& worked, const TrashRun::Moves& moves) {
            outcome->deletion = worked.deletion;
            outcome->entry = moves.entry;
            outcome->notRecorded = moves.notRecorded;
            if (!self)
                return;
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
                    outcome->keptGroupIDs.insert(group->id());
                }
            }
            self->results_.setDuplikaty(kept);
        },
        [outcome, done](const DupWork&, const TrashRun::Moves&) {
            if (done)
                done(*outcome);
        });
}
