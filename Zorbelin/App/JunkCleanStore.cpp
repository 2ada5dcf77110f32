/*
 * Runs the junk clean as a TrashRun, which supplies the recorder and the journal entry. clean()
 * gives the cleaner a move callback that goes through that recorder, then turns the cleaner's
 * result into the run's totals and log lines. The caller's done gets that result together with the
 * journal entry, or the reason the moves were not recorded.
 */
#include "App/JunkCleanStore.h"

#include "Foundation/OV3PluralForm.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"

namespace
{

JunkCleanStore::Services junkServicesWithDefaults(JunkCleanStore::Services services)
{
    if (!services.journal)
        services.journal = &CleanupJournal::shared();
    if (!services.logger)
        services.logger = &AppLogger::shared();
    // The closure keeps its own copy of the cleaner. When the caller supplies clean,
    // services.cleaner is not used here.
    if (!services.clean)
        services.clean = [cleaner = services.cleaner](QSet<QString> targets,
                             SafeTrashCleaner::MoveCallback move,
                             SafeTrashCleaner::CleanProgressCallback onProgress) {
            return cleaner.clean(std::move(targets), std::move(move), std::move(onProgress));
        };
    return services;
}

} // namespace

// run_ takes its logger and journal from services_, where the defaults are already filled in; the
// parameter has been moved from by then.
JunkCleanStore::JunkCleanStore(Services services, QObject* parent)
    : QObject(parent)
    , services_(junkServicesWithDefaults(std::move(services)))
    , run_(QStringLiteral("junk"), QStringLiteral("trash"), { services_.logger, services_.journal })
{
    connect(&run_, &TrashRun::changed, this, &JunkCleanStore::changed);
}

// With the verb "przeniesiono", three failures and a known cause X, the line reads "junk3: nie
// przeniesiono 3 elementów - X"; without a known cause it ends after the noun.
QString JunkCleanStore::failedLine(const QString& verb, const SafeTrashCleanResult& result)
{
    // Joined, not arg()-filled: a path may hold "%1".
    // The genitive after a negated verb: "nie przeniesiono 1 elementu, 2 elementów".
    return QStringLiteral("junk3: nie ") + verb + u' ' + QString::number(result.failed) + u' '
        + ov3PluralForm(result.failed, QStringLiteral("elementu"), QStringLiteral("elementów"),
            QStringLiteral("elementów"))
        + (result.knownCause ? QStringLiteral(" - ") + result.knownCause->error : QString());
}

bool JunkCleanStore::clean(
    QSet<QString> targets, SafeTrashCleaner::CleanProgressCallback onProgress, Done done)
{
    // The closures hold copies of what they need and never the store itself. The result is the
    // run's own answer, passed on unchanged.
    return run_.start<SafeTrashCleanResult>(
        [clean = services_.clean, targets = std::move(targets), onProgress = std::move(onProgress)](
            TrashRun::Recorder recorder) {
            // The cleaner decides how an item is moved and passes that in as moveToTrash; the
            // recorder takes it with the file and byte counts, so no move bypasses the record.
            return clean(
                targets,
                [recorder](const QByteArray& item, const SafeTrashCleaner::TrashMove& moveToTrash,
                    qint64 files,
                    qint64 bytes) { return recorder.moveThrough(item, moveToTrash, files, bytes); },
                onProgress);
        },
        [](const SafeTrashCleanResult& result, const QList<TrashRun::Pair>&) {
            TrashRun::Tally tally;
            // What moved, never the estimate's figure: an item that stayed freed nothing.
            tally.bytes = result.bytes;
            // The estimate's files inside what moved, as the confirmation and the undo's toast
            // count them; the log line below still counts the items moved.
            tally.count = result.files;
            // A folder moved whole with 40 counted files adds 1 to this line and 40 to
            // tally.count.
            tally.logLines.append(
                QStringLiteral("junk3: zakończono - przeniesiono do Kosza %1 elementów")
                    .arg(result.removed));
            // Failures get a line of their own after the summary, and none when everything moved.
            if (result.failed > 0)
                tally.logLines.append(failedLine(QStringLiteral("przeniesiono"), result));
            return tally;
        },
        {},
        [done = std::move(done)](const SafeTrashCleanResult& result, const TrashRun::Moves& moves) {
            // done may be empty. Partial failures reach it too, inside result.
            if (done)
                done({ result, moves.entry, moves.notRecorded });
        });
}
