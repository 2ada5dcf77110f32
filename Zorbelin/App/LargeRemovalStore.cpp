/*
 * Moves chosen large files to the Trash on a worker thread and afterwards takes out of the results
 * store those that are gone from disk. The ids and paths are copied out first, and the worker
 * hands the paths one by one to the run's recorder and counts what happened. Three callbacks then
 * use that count: for the log line and totals, for trimming the store, and for the caller's
 * `done`.
 */
#include "App/LargeRemovalStore.h"

#include "App/WynikiSkanow.h"
#include "Foundation/ByteCountText.h"
#include "Models/LargeFile.h"
#include "Platform/FileSystem.h"
#include "Platform/HandedOver.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/FileOperations.h"
#include "Services/FileWalk/EntryFacts.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

// A plain copy for the worker, so that the shared LargeFile objects stay on the calling thread.
struct LargeAsked {
    QUuid id;
    QByteArray path;
};

} // namespace

LargeRemovalStore::LargeRemovalStore(WynikiSkanow& results, Services services, QObject* parent)
    : ResultsRemovalStore(results, services,
        { QStringLiteral("large"), QStringLiteral("largefiles"), QStringLiteral("largefiles"), 1 },
        parent)
{
}

void LargeRemovalStore::remove(const QList<std::shared_ptr<LargeFile>>& files, Done done)
{
    // A refused call returns without calling `done`.
    if (files.isEmpty() || removing())
        return;

    QList<LargeAsked> asked;
    for (const auto& file : files)
        asked.append({ file->id(), file->nativePath() });
    QPointer<WynikiSkanow> results(&results_);
    run_.start<Outcome>(
        [pool = services_.pool, asked](TrashRun::Recorder recorder) {
            return QtConcurrent::run(pool, HandedOver([asked, recorder] {
                Outcome worked;
                for (const LargeAsked& file : asked) {
                    // A missing file still enters `gone`, so it leaves the list although nothing
                    // was moved.
                    if (!Platform::FileSystem::resolves(file.path)) {
                        ++worked.missing;
                        worked.gone.insert(file.id);
                        continue;
                    }
                    // What the move frees is the space the file occupies, as the finder
                    // listed it, not its length: a sparse disk image occupies a fraction of
                    // what it claims.
                    const qint64 size = FileWalk::factsOf(file.path).itemSize();
                    if (recorder.move(file.path, size))
                        worked.bytes += size;
                    else
                        ++worked.failed;
                    // The disk decides, not the move's return value: a file that still resolves
                    // stays listed. With three files, one missing, one moved and one refused and
                    // still there, `missing` is 1, `failed` is 1 and `gone` holds two ids.
                    if (!Platform::FileSystem::resolves(file.path))
                        worked.gone.insert(file.id);
                }
                return worked;
            }));
        },
        [](const Outcome& worked, const QList<TrashRun::Pair>& pairs) {
            return TrashRun::Tally { worked.bytes, pairs.size(),
                { QStringLiteral("LargeScreen3: przeniesiono do Kosza ")
                    + QString::number(pairs.size()) + QStringLiteral(" plików (")
                    + OV3::Format::fileSize(worked.bytes) + QStringLiteral("), nieudane ")
                    + QString::number(worked.failed) } };
        },
        [results](const Outcome& worked, const TrashRun::Moves&) {
            if (!results)
                return;
            // The list is read now, not when the removal was asked for, so whatever the store
            // holds by this time is kept apart from the gone ids.
            QList<std::shared_ptr<LargeFile>> kept = results->duzePliki();
            const qsizetype before = kept.size();
            kept.removeIf([&](const auto& file) { return worked.gone.contains(file->id()); });
            if (kept.size() != before)
                results->setDuzePliki(kept);
        },
        [done](Outcome outcome, const TrashRun::Moves& moves) {
            // These three are known to the run, not to the worker, so they are filled in before
            // `done` sees the outcome.
            outcome.moved = moves.pairs;
            outcome.entry = moves.entry;
            outcome.notRecorded = moves.notRecorded;
            if (done)
                done(outcome);
        });
}
