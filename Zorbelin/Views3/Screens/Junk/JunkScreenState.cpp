/*
 * Measures the junk, keeps the selection as a set of target ids, moves selected targets to the
 * Trash and empties Trash folders for good. A scan starts in runEstimate and lands in
 * applyEstimate; rows, sums and the confirmation are worked out anew from that estimate and the
 * ids at each call. A clean, an emptying and an undo end by starting another scan that keeps the
 * selection, so the numbers follow the disk. Their callbacks can run after the screen is gone, so
 * they reach it through a guarded pointer.
 */
#include "Views3/Screens/Junk/JunkScreenState.h"

#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Plural.h"
#include "Foundation/ProgressRelay.h"
#include "Foundation/ThenOnMainThread.h"
#include "Platform/Paths.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/TrashFailureText.h"
#include "Services/FileWalk/RawPath.h"
#include "Views3/Components/FlowSinks.h"
#include "Views3/Components/NotRecordedToast.h"
#include "Views3/Components/RestoredToast.h"
#include "Views3/Screens/Junk/JunkDisplayRows.h"

#include <QTimer>

namespace
{

const QString kTrash = QStringLiteral("trash");

// The path stays bytes until a report is shown: most reports are replaced unseen.
struct EstimateProgress {
    qint64 bytes = 0;
    QByteArray path;
};

// The genitive after a negated verb: "nie udało się przenieść 1 elementu, 2 elementów".
QString failedCountText(qint64 n)
{
    return ov3Plural(
        n, QStringLiteral("elementu"), QStringLiteral("elementów"), QStringLiteral("elementów"));
}

// The cause, when known, stands between what failed and what the user may do about the rest.
QString withCause(const QString& cause)
{
    // Brings its own leading space, so a caller can join it after a full stop and an unknown cause
    // leaves no gap.
    return cause.isEmpty() ? QString() : u' ' + cause;
}

QString notMovedText(qint64 n, const QString& cause)
{
    return QStringLiteral("Nie udało się przenieść ") + failedCountText(n) + u'.' + withCause(cause)
        + QStringLiteral(" Pozostałe pliki są w Koszu - jeśli czegoś zabraknie, przywrócisz je "
                         "stamtąd.");
}

QString notDeletedText(qint64 n, const QString& cause)
{
    return QStringLiteral("Nie udało się usunąć ") + failedCountText(n) + u'.' + withCause(cause);
}

QString causeText(const SafeTrashCleanResult& result)
{
    // An unknown cause becomes an empty string, which withCause drops and clean() replaces with a
    // general explanation.
    return result.knownCause ? TrashFailureText::describe(*result.knownCause) : QString();
}

// The callbacks below hold the result by value, so they can tell an outcome without going through
// this object.
FlowSinks sinksOf(const JunkScreenState::Services& services)
{
    return { services.toasts, services.logger, kTrash };
}

} // namespace

// Leaves `estimate` and `clean` unset; the constructor fills them from the cleaner.
JunkScreenState::Services JunkScreenState::Services::standard(
    JunkCleanStore& cleanStore, OV3ToastCenter& toasts, AppLogger& logger)
{
    Services services;
    services.journal = &CleanupJournal::shared();
    services.cleanStore = &cleanStore;
    services.toasts = &toasts;
    services.logger = &logger;
    services.homeTrashPath = Platform::paths().inHome(QStringLiteral(".Trash"));
    return services;
}

JunkScreenState::JunkScreenState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    // The functions below capture this copy instead of the object, so work they start does not
    // depend on the object's lifetime. A function the caller has already supplied is kept.
    const SafeTrashCleaner cleaner = services_.cleaner;
    if (!services_.estimate)
        services_.estimate = [cleaner](SafeTrashCleaner::ProgressCallback onProgress) {
            return cleaner.estimate(std::move(onProgress));
        };
    if (!services_.clean)
        services_.clean = [cleaner](QSet<QString> targets, SafeTrashCleaner::MoveCallback move,
                              SafeTrashCleaner::CleanProgressCallback onProgress) {
            return cleaner.clean(std::move(targets), std::move(move), std::move(onProgress));
        };
    // Must follow the lines above, because the store is handed `clean` as it stands here. A store
    // made here gets this object as its parent; one passed in is left to its owner.
    if (!services_.cleanStore)
        services_.cleanStore = new JunkCleanStore(
            { services_.clean, services_.cleaner, services_.journal, services_.logger }, this);
    // The store's changes are passed on as this object's own, so the screen has one signal to
    // watch.
    connect(services_.cleanStore, &JunkCleanStore::changed, this, &JunkScreenState::changed);
}

JunkScreenState::~JunkScreenState() = default;

QList<JunkDisplayRow> JunkScreenState::displayRows() const
{
    return estimate_ ? JunkDisplayRows::build(*estimate_) : QList<JunkDisplayRow> {};
}

// Here this means rows whose content is not deleted for good. It is a different test from
// isSafeByDefault, which decides what selectSafe ticks and what safeSizeBytes adds up.
QList<JunkDisplayRow> JunkScreenState::safeRows() const
{
    QList<JunkDisplayRow> rows = displayRows();
    rows.removeIf([](const JunkDisplayRow& row) { return row.hardDelete; });
    return rows;
}

QList<JunkDisplayRow> JunkScreenState::trashRows() const
{
    QList<JunkDisplayRow> rows = displayRows();
    rows.removeIf([](const JunkDisplayRow& row) { return !row.hardDelete; });
    return rows;
}

// Walks the estimate rather than the ids, so the result keeps the estimate's order and an id the
// estimate lacks adds nothing. The counts and sums below build on this.
QList<SafeTrashTargetEstimate> JunkScreenState::selectedTargetEstimates() const
{
    QList<SafeTrashTargetEstimate> selected;
    if (!estimate_)
        return selected;
    for (const SafeTrashTargetEstimate& target : estimate_->targetEstimates)
        if (selectedTargetIDs_.contains(target.id))
            selected.append(target);
    return selected;
}

bool JunkScreenState::selectsAnythingListed() const
{
    const auto selected = selectedTargetEstimates();
    return std::any_of(selected.begin(), selected.end(), [](const SafeTrashTargetEstimate& target) {
        return target.sizeBytes > 0 || target.fileCount > 0;
    });
}

int JunkScreenState::selectedFileCount() const
{
    int count = 0;
    for (const SafeTrashTargetEstimate& target : selectedTargetEstimates())
        count += target.fileCount;
    return count;
}

qint64 JunkScreenState::selectedSizeBytes() const
{
    qint64 bytes = 0;
    for (const SafeTrashTargetEstimate& target : selectedTargetEstimates())
        bytes += target.sizeBytes;
    return bytes;
}

bool JunkScreenState::hardDeleteSelected() const
{
    const auto selected = selectedTargetEstimates();
    return std::any_of(selected.begin(), selected.end(),
        [](const SafeTrashTargetEstimate& target) { return target.hardDelete; });
}

int JunkScreenState::selectedRowCount() const
{
    const auto rows = safeRows();
    return int(std::count_if(rows.begin(), rows.end(),
        [this](const JunkDisplayRow& row) { return isRowSelected(row); }));
}

OVConfirmCopy::Copy JunkScreenState::confirmCopy() const
{
    const auto selected = selectedTargetEstimates();
    const auto permanent = [](const SafeTrashTargetEstimate& target) { return target.hardDelete; };
    const bool all
        = !selected.isEmpty() && std::all_of(selected.begin(), selected.end(), permanent);
    const bool some = std::any_of(selected.begin(), selected.end(), permanent);
    // True only for a blend: with one permanent target of three, `all` is false and this is true;
    // with three of three it is the reverse; with none both are false.
    const bool mixed = some && !std::all_of(selected.begin(), selected.end(), permanent);
    return OVConfirmCopy::make(selectedFileCount(), selectedSizeBytes(), all, mixed);
}

// Ignores the selection, so the headline's figure stays put while rows are ticked.
qint64 JunkScreenState::safeSizeBytes() const
{
    qint64 bytes = 0;
    if (estimate_)
        for (const SafeTrashTargetEstimate& target : estimate_->targetEstimates)
            if (JunkDisplayRows::isSafeByDefault(target))
                bytes += target.sizeBytes;
    return bytes;
}

bool JunkScreenState::isHomeTrash(const JunkDisplayRow& row) const
{
    return row.paths.contains(services_.homeTrashPath);
}

bool JunkScreenState::isRowSelected(const JunkDisplayRow& row) const
{
    // The set test asks for the whole row: one with targets A and B is selected only when both
    // are. A row without ids is ruled out first, since any set contains the empty set.
    return !row.targetIDs.isEmpty() && selectedTargetIDs_.contains(row.targetIDs);
}

void JunkScreenState::setRowSelected(const JunkDisplayRow& row, bool selected)
{
    // Edits a copy, so that setSelection can compare it with the current set and stay silent when
    // nothing changed.
    QSet<QString> selection = selectedTargetIDs_;
    if (selected)
        selection.unite(row.targetIDs);
    else
        selection.subtract(row.targetIDs);
    setSelection(std::move(selection));
}

void JunkScreenState::appeared()
{
    // Coming back to the screen keeps the estimate it already has; only a first visit with no scan
    // running starts one.
    if (!estimate_ && !scanning_)
        runEstimate(true);
}

void JunkScreenState::fullDiskAccessChanged(bool granted)
{
    // Newly granted access can reveal more, so the disk is measured again with the ticks kept. A
    // scan already under way is left to finish.
    if (granted && !scanning_)
        runEstimate(false);
}

void JunkScreenState::rescan()
{
    // Drops the selection once the result arrives. A scan still running is not waited for; the new
    // one supersedes it.
    runEstimate(true);
}

void JunkScreenState::selectSafe()
{
    // Starts from an empty set, so this replaces the selection: a target ticked by hand that is
    // not safe by default loses its tick.
    QSet<QString> selection;
    if (estimate_)
        for (const SafeTrashTargetEstimate& target : estimate_->targetEstimates)
            if (JunkDisplayRows::isSafeByDefault(target))
                selection.insert(target.id);
    setSelection(std::move(selection));
}

void JunkScreenState::deselectAll()
{
    setSelection({});
}

void JunkScreenState::setConfirmClean(bool shown)
{
    if (confirmClean_ == shown)
        return;
    confirmClean_ = shown;
    Q_EMIT changed();
}

void JunkScreenState::setShowFullFileList(bool shown)
{
    if (showFullFileList_ == shown)
        return;
    showFullFileList_ = shown;
    Q_EMIT changed();
}

void JunkScreenState::openRow(const JunkDisplayRow& row)
{
    if (!row.opensFileList())
        return;
    detailRow_ = row;
    Q_EMIT changed();
}

void JunkScreenState::closeDetailRow()
{
    if (!detailRow_)
        return;
    detailRow_.reset();
    Q_EMIT changed();
}

void JunkScreenState::setTrashToEmpty(const std::optional<JunkDisplayRow>& row)
{
    if (trashToEmpty_ == row)
        return;
    trashToEmpty_ = row;
    Q_EMIT changed();
}

// Selection changes made by the user pass through here. applyEstimate writes the set directly
// instead, because it announces estimate and selection together.
void JunkScreenState::setSelection(QSet<QString> selection)
{
    if (selection == selectedTargetIDs_)
        return;
    selectedTargetIDs_ = std::move(selection);
    Q_EMIT changed();
}

// Starts a scan without clearing the old estimate, so the earlier rows remain readable until
// applyEstimate replaces them. `resetSelection` takes effect only then, too.
void JunkScreenState::runEstimate(bool resetSelection)
{
    scanning_ = true;
    estimateProgressBytes_ = 0;
    currentScanPath_.clear();
    completedMessage_.reset();
    // Marks earlier scans as stale. If scan 4 is running when scan 5 starts, both the progress and
    // the result tagged 4 are ignored, and scan 5 alone ends the scanning state.
    const quint64 generation = ++estimateGeneration_;
    Q_EMIT changed();

    auto relay = std::make_shared<ProgressRelay<EstimateProgress>>(
        this,
        [this, generation](const EstimateProgress& progress) {
            if (generation != estimateGeneration_)
                return;
            estimateProgressBytes_ = progress.bytes;
            currentScanPath_ = FileWalk::RawPath::display(progress.path);
            Q_EMIT changed();
        },
        0.1, services_.clock);
    QPointer<JunkScreenState> self(this);
    QFuture<SafeTrashEstimate> estimated
        = services_.estimate([relay](qint64 bytes, QByteArrayView path) {
              // The path arrives as a view, so its bytes are copied into the report, which is read
              // after this callback has returned.
              relay->report({ bytes, path.toByteArray() });
          });
    thenOnMainThread(
        std::move(estimated), [self, relay, generation, resetSelection](SafeTrashEstimate result) {
            // The pointer is tested first because the generation is read through it.
            if (!self || generation != self->estimateGeneration_)
                return;
            relay->finish();
            self->applyEstimate(std::move(result), resetSelection);
        });
}

void JunkScreenState::applyEstimate(SafeTrashEstimate result, bool resetSelection)
{
    QSet<QString> selection;
    if (!resetSelection) {
        QSet<QString> ids;
        for (const SafeTrashTargetEstimate& target : result.targetEstimates)
            ids.insert(target.id);
        // Keeps only ids that still exist: with a, b and c selected and b, c and d found, b and c
        // stay selected and d is left unticked.
        selection = selectedTargetIDs_ & ids;
    }
    // The result is moved from here on, so its ids have to be gathered above. Estimate, selection
    // and flag are all set before the signal, so no listener sees new rows with the old selection.
    estimate_ = std::move(result);
    selectedTargetIDs_ = std::move(selection);
    scanning_ = false;
    Q_EMIT changed();
    Q_EMIT estimateApplied();
}

// Moves the selection to the Trash through the clean store, then tells the outcome in one toast
// and scans again. A call during a running clean does nothing.
void JunkScreenState::clean()
{
    if (cleaning())
        return;
    cleanProgress_ = {};
    completedMessage_.reset();

    const FlowSinks sinks = sinksOf(services_);
    // The log's lines keep their fixed words whatever the count, as every reader of the log
    // (and its searches) knows them.
    sinks.log(QStringLiteral("junk3: start czyszczenia - %1 kategorii, %2 plików")
                  .arg(selectedTargetIDs_.size())
                  .arg(selectedFileCount()));

    QSet<QString> targets = selectedTargetIDs_;
    // Targets of Trash rows are taken out even if selected: this path moves files, and emptying a
    // Trash goes through emptyTrash.
    for (const JunkDisplayRow& row : trashRows())
        targets.subtract(row.targetIDs);

    auto relay = std::make_shared<ProgressRelay<SafeTrashProgress>>(
        this,
        [this](const SafeTrashProgress& progress) {
            // The total is at least 1, so a clean that reports 0 items gives the progress bar a
            // range of 1 instead of an empty one.
            cleanProgress_ = { progress.deletedCount, progress.total < 2 ? 1 : progress.total };
            Q_EMIT changed();
        },
        0.1, services_.clock);
    QPointer<JunkScreenState> self(this);
    // The journal is guarded apart from the screen, because the toast's undo can be pressed when
    // either is gone.
    QPointer<CleanupJournal> journal(&services_.cleanStore->journal());
    services_.cleanStore->clean(
        targets, [relay](const SafeTrashProgress& progress) { relay->report(progress); },
        [self, sinks, relay, journal](const JunkCleanStore::Outcome& outcome) {
            relay->finish();
            const SafeTrashCleanResult& result = outcome.result;
            const QString cause = causeText(result);
            // A plain success needs something removed and a journal entry, whose id the undo works
            // on. When one is lacking, a notRecorded reason is told ahead of the general failure.
            if ((result.removed < 1 || !outcome.entry) && outcome.notRecorded) {
                sinks.toast(NotRecordedToast::item(*outcome.notRecorded));
            } else if (result.removed < 1 || !outcome.entry) {
                sinks.toast(OV3ToastItem::failure(QStringLiteral("Nic nie zostało przeniesione."),
                    !cause.isEmpty() ? cause
                                     : QStringLiteral("Pliki mogły zniknąć między skanem a "
                                                      "sprzątaniem. Uruchom skan ponownie.")));
            } else {
                // The id and the file counts are copied, since `outcome` is only a reference and
                // the undo runs long after this callback.
                const auto undo = [sinks, self, journal, id = outcome.entry->id,
                                      filesByTrashed = result.filesByTrashed] {
                    // Told where it was asked for: on another screen by then, it is not told.
                    const QString place = sinks.toasts ? sinks.toasts->place() : QString();
                    const auto restoredAll = [sinks, self, journal, id, filesByTrashed, place](
                                                 const QList<CleanupEntry::Moved>& back) {
                        qint64 restored = 0;
                        // Adds up files, not moved items: a folder moved as one item and recorded
                        // with 40 files counts as 40, and a path without a record counts as 0.
                        for (const CleanupEntry::Moved& item : back)
                            restored += filesByTrashed.value(item.trashedPath());
                        OV3ToastItem told = RestoredToast::afterUndo(
                            restored, journal ? journal->undoProblem(id) : QString());
                        told.place = place;
                        sinks.toast(std::move(told));
                        // The zero timer lets the current call return before the scan starts. With
                        // the screen as its context, the timer does not fire if the screen is
                        // destroyed first.
                        if (self)
                            QTimer::singleShot(0, self, [self] { self->runEstimate(false); });
                    };
                    // An undo already running tells its own outcome when it ends.
                    if (!journal || journal->isUndoing(id))
                        return;
                    // On false the same callback is run with an empty list, so the user hears of 0
                    // restored files along with the problem the journal gives.
                    if (!journal->undoInBackground(id, restoredAll))
                        restoredAll({});
                };
                // Both toasts carry the same undo; this one puts the recording problem ahead of
                // the freed size.
                if (outcome.notRecorded)
                    sinks.toast(NotRecordedToast::item(*outcome.notRecorded, undo));
                else
                    sinks.toast(OV3ToastItem(QStringLiteral("Gotowe. Zwolniono ")
                            + OV3::Format::fileSize(result.bytes) + u'.',
                        result.failed > 0 ? notMovedText(result.failed, cause)
                                          : QStringLiteral("Pliki są w Koszu - jeśli czegoś "
                                                           "zabraknie, przywrócisz je stamtąd."),
                        QStringLiteral("Cofnij"), undo));
            }
            // Runs after failures as well, because files may have vanished or moved in part and
            // the listed sizes would be out of date.
            if (self)
                self->runEstimate(false);
        });
}

// Deletes the row's targets permanently. It calls the clean function directly instead of the clean
// store, and its toast offers no undo. canEmptyTrash holds the rule for when the button may lead
// here.
void JunkScreenState::emptyTrash(const JunkDisplayRow& row)
{
    emptyingTrash_ = true;
    Q_EMIT changed();

    const FlowSinks sinks = sinksOf(services_);
    // Worked out now and captured with the title, since `row` is a reference that may not last
    // until the deletion ends.
    const bool home = isHomeTrash(row);
    QPointer<JunkScreenState> self(this);
    // Passes an empty move callback and ignores progress, so the screen shows only the
    // emptyingTrash flag while this runs.
    thenOnMainThread(services_.clean(row.targetIDs, {}, [](const SafeTrashProgress&) {}),
        [self, sinks, home, title = row.title](SafeTrashCleanResult result) {
            const int removed = result.removed;
            // Only the flag and the later scan need the screen. The log lines and the toast go out
            // even when it has been closed.
            if (self) {
                self->emptyingTrash_ = false;
                Q_EMIT self->changed();
            }
            // Joined, not arg()-filled: a title read from disk may hold "%2".
            sinks.log(QStringLiteral("junk3: ") + title + QStringLiteral(" opróżniony - ")
                + QString::number(removed) + QStringLiteral(" elementów na stałe"));
            if (result.failed > 0)
                sinks.log(JunkCleanStore::failedLine(QStringLiteral("usunięto"), result));
            const QString gone = home ? QStringLiteral("Nie ma ich w Koszu.")
                                      : QStringLiteral("Nie ma ich już w koszu tego dysku.");
            // The toast counts files while the log line counts removed items, so the two numbers
            // can differ. On failure the cause takes the place of the closing sentence.
            sinks.toast(OV3ToastItem(QStringLiteral("Usunięto ")
                    + ov3Plural(result.files, OV3Nouns::files) + QStringLiteral(" na stałe."),
                result.failed > 0 ? notDeletedText(result.failed, causeText(result)) : gone));
            if (self)
                self->runEstimate(false);
        });
}
