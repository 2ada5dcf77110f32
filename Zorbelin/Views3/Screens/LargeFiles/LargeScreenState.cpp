/*
 * Holds what the large-files screen knows and may do: the filter, the selection, the chosen folder
 * and the read problems of the last scan. The files, the scan's progress and the removal live in
 * shared stores; their signals are passed on as changed, and texts and flags are worked out from
 * the stores at each call rather than kept. startScan() drops the selection and the read problems
 * before it hands the folder to the scan store. deleteSelected() hands the selected files to the
 * removal store and turns the outcome into a toast, with an undo where something was moved.
 */
#include "Views3/Screens/LargeFiles/LargeScreenState.h"

#include "App/BugReportState.h"
#include "App/LargeRemovalStore.h"
#include "App/LargeScanStore.h"
#include "App/WynikiSkanow.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/HomeTilde.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"
#include "Models/LargeFile.h"
#include "Models/ScanState.h"
#include "Platform/FileDialogs.h"
#include "Services/Core/CleanupJournal.h"
#include "Views3/Components/NotRecordedToast.h"
#include "Views3/Components/RestoredToast.h"

#include <QCoreApplication>

#include <algorithm>

namespace
{

const QString kChooseFiles = QStringLiteral("Sam wybierasz, co trafi do Kosza.");

} // namespace

// `results`, `scan` and `removal` are required, as they are used unchecked. `disk` may be null,
// and so may `toasts`, in which case removals report nothing.
LargeScreenState::LargeScreenState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    connect(services_.results, &WynikiSkanow::duzePlikiChanged, this, &LargeScreenState::changed);
    connect(services_.scan, &LargeScanStore::changed, this, &LargeScreenState::changed);
    connect(services_.removal, &LargeRemovalStore::changed, this, &LargeScreenState::changed);
    // The read problems come with the end of the scan and are not asked for again, so they are
    // kept here for the notice and the empty card.
    connect(services_.scan, &LargeScanStore::finished, this, [this](const ScanReadIssues& issues) {
        readIssues_ = issues;
        Q_EMIT changed();
    });
    // A new scan can also be asked for through the store. The undo in deleteSelected() does so,
    // since its toast can outlive this object.
    connect(services_.scan, &LargeScanStore::rescanRequested, this, &LargeScreenState::startScan);
    if (services_.disk)
        connect(services_.disk, &ScanState::changed, this, &LargeScreenState::changed);
}

// A scan does not go on for a screen that has been closed.
LargeScreenState::~LargeScreenState()
{
    if (services_.scan->scanning())
        services_.scan->stop();
}

const QList<std::shared_ptr<LargeFile>>& LargeScreenState::files() const
{
    return services_.results->duzePliki();
}

bool LargeScreenState::scanned() const
{
    return services_.results->duzePlikiSkanowane();
}

bool LargeScreenState::scanning() const
{
    return services_.scan->scanning();
}

bool LargeScreenState::removing() const
{
    return services_.removal->removing();
}

qint64 LargeScreenState::scannedCount() const
{
    return services_.scan->scannedCount();
}

qint64 LargeScreenState::foundCount() const
{
    return services_.scan->foundCount();
}

QDateTime LargeScreenState::now() const
{
    return services_.now ? services_.now() : QDateTime::currentDateTime();
}

QList<std::shared_ptr<LargeFile>> LargeScreenState::filteredFiles() const
{
    // Taken once, so that every file is measured against the same moment.
    const QDateTime at = now();
    QList<std::shared_ptr<LargeFile>> kept;
    for (const auto& file : files())
        if (LargeFileFilters::matches(filter_, *file, at))
            kept.append(file);
    // Largest first. The stable sort keeps files of equal size in the order of the result, so they
    // do not change places between two calls, which would make the screen rebuild its rows.
    std::stable_sort(kept.begin(), kept.end(),
        [](const auto& a, const auto& b) { return a->size() > b->size(); });
    return kept;
}

qint64 LargeScreenState::totalBytes() const
{
    qint64 bytes = 0;
    for (const auto& file : files())
        bytes += file->size();
    return bytes;
}

// Goes through the files rather than the IDs, so an ID whose file has left the result no longer
// counts. The filter plays no part: a selected file hidden by it is still counted in the footer
// and moved with the rest.
QList<std::shared_ptr<LargeFile>> LargeScreenState::selectedFiles() const
{
    QList<std::shared_ptr<LargeFile>> selected;
    for (const auto& file : files())
        if (selectedIDs_.contains(file->id()))
            selected.append(file);
    return selected;
}

qint64 LargeScreenState::selectedBytes() const
{
    qint64 bytes = 0;
    for (const auto& file : selectedFiles())
        bytes += file->size();
    return bytes;
}

bool LargeScreenState::isSelected(const LargeFile& file) const
{
    return selectedIDs_.contains(file.id());
}

double LargeScreenState::meterFraction(const LargeFile& file) const
{
    qint64 largest = 0;
    for (const auto& each : files())
        largest = std::max(largest, each->size());
    // With no files, or with empty ones alone, there is nothing to divide by. Otherwise a 1 GB
    // file next to a largest one of 4 GB gives 0.25.
    if (largest < 1)
        return 0;
    return double(file.size()) / double(largest);
}

bool LargeScreenState::showIntro() const
{
    return !scanned() && !scanning();
}

QString LargeScreenState::headTitle() const
{
    if (scanning())
        return QStringLiteral("Szukam plików ponad 500 MB…");
    if (!files().isEmpty())
        return OV3::Format::fileSize(totalBytes()) + QStringLiteral(" w ")
            + ov3Plural(files().size(), QStringLiteral("pliku"), QStringLiteral("plikach"),
                QStringLiteral("plikach"))
            + QStringLiteral(" ponad 500 MB. ") + kChooseFiles;
    return QStringLiteral("Filmy, archiwa i obrazy dysków ponad 500 MB. ") + kChooseFiles;
}

LargeScreenState::FolderButton LargeScreenState::folderButton() const
{
    if (wskazanyFolder_)
        return { QStringLiteral("Cały dom"), QStringLiteral("house") };
    return { QStringLiteral("Inny folder…"), QStringLiteral("folder") };
}

// With an empty result the notice stays away, because emptyCard() then tells of the unread folders
// itself.
bool LargeScreenState::showsPartialNotice() const
{
    return !scanning() && readIssues_.count >= 1 && !files().isEmpty();
}

// The order of the checks matters. A running scan comes first, so an empty list is not called a
// final result too early; then a finished scan without files. What remains is files that the
// filter hides, or a time before the first scan, when the introduction covers this part.
LargeScreenState::Result LargeScreenState::result() const
{
    const bool listed = !filteredFiles().isEmpty();
    if (scanning())
        return listed ? Result::list : Result::nothing;
    if (files().isEmpty() && scanned())
        return Result::emptyCard;
    if (listed)
        return Result::list;
    return Result::filterNotice;
}

LargeScreenState::Card LargeScreenState::emptyCard() const
{
    return emptyCard(readIssues_.count);
}

LargeScreenState::Card LargeScreenState::emptyCard(qint64 readIssues)
{
    if (readIssues < 1)
        return { QStringLiteral("Brak dużych plików"),
            QStringLiteral("Nie znaleziono plików większych niż 500 MB w katalogu domowym.") };
    return { QStringLiteral("Nie udało się sprawdzić wszystkich plików"),
        QStringLiteral("Nie udało się zajrzeć do części folderów, więc wynik jest niepełny. "
                       "Włącz pełny dostęp do dysku i sprawdź Maca jeszcze raz.") };
}

QString LargeScreenState::scannedText(qint64 scanned)
{
    // 999 is written in full, 1000 becomes "1.0 tys." and 12 345 becomes "12.3 tys.".
    if (scanned < 1000)
        return QString::number(scanned) + QStringLiteral(" plików");
    // The C locale's full stop, whatever the user's locale.
    return QString::asprintf("%.1f tys.", double(scanned) / 1000.0) + QStringLiteral(" plików");
}

QString LargeScreenState::foundText(qint64 found)
{
    return OV3::Format::count(found) + QStringLiteral(" znalezionych");
}

std::optional<QString> LargeScreenState::scanPath() const
{
    return scanPath(services_.scan->currentPath(), services_.home);
}

std::optional<QString> LargeScreenState::scanPath(const QString& currentPath, const QString& home)
{
    if (currentPath.isEmpty())
        return std::nullopt;
    return withHomeAsTilde(currentPath, home);
}

QList<QUuid> LargeScreenState::listedIDs() const
{
    QList<QUuid> ids;
    for (const auto& file : filteredFiles())
        ids << file->id();
    return ids;
}

bool LargeScreenState::allListedSelected() const
{
    const QList<QUuid> listed = listedIDs();
    // An empty list does not count as fully selected, so the screen then offers to select, not to
    // unselect.
    return !listed.isEmpty() && selectedIDs_.allChosen(listed);
}

QString LargeScreenState::listCountText() const
{
    return ov3Plural(filteredFiles().size(), OV3Nouns::files) + QStringLiteral(" na liście");
}

QString LargeScreenState::footerHeadline() const
{
    const auto selected = selectedFiles();
    if (selected.isEmpty())
        return QStringLiteral("Nic nie zaznaczono");
    return QStringLiteral("Zaznaczono ") + OV3::Format::fileSize(selectedBytes())
        + QStringLiteral(" · ") + ov3Plural(selected.size(), OV3Nouns::files);
}

QString LargeScreenState::footerNote() const
{
    if (selectedFiles().isEmpty())
        return QStringLiteral("Zaznacz pliki, które chcesz przenieść do Kosza. Sam decydujesz.");
    return QStringLiteral("Pliki trafią do Kosza - możesz je przywrócić.");
}

// The same two conditions as in startScan(), so the button is disabled whenever a click would do
// nothing.
bool LargeScreenState::canRescan() const
{
    return !scanning() && !removing();
}

bool LargeScreenState::canRemove() const
{
    return !scanning() && !removing() && !selectedFiles().isEmpty();
}

OVConfirmCopy::Copy LargeScreenState::confirmCopy() const
{
    return OVConfirmCopy::make(selectedFiles().size(), selectedBytes(), false, false);
}

// A total of zero means that the size is not known yet, and the screen shows its waiting line.
bool LargeScreenState::hasDiskFigures() const
{
    return services_.disk && services_.disk->diskTotal() >= 1;
}

OV3StorageSegments LargeScreenState::diskSegments() const
{
    if (!services_.disk)
        return {};
    return diskSegments(
        services_.disk->diskTotal(), services_.disk->diskUsed(), services_.disk->diskFree());
}

OV3StorageSegments LargeScreenState::diskSegments(qint64 total, qint64 used, qint64 free)
{
    if (total < 1)
        return {};
    // Capped at 1, and the free part is what remains of it, so the two shares fill the bar even if
    // used and free do not add up to the total. 400 of 500 gives 0.8 and 0.2; 600 of 500 gives 1.0
    // and 0. The labels keep the figures as they were passed in.
    const double usedFraction = std::min(double(used) / double(total), 1.0);
    return {
        { usedFraction, QColor(240, 140, 0), QStringLiteral("zajęte"),
            OV3::Format::fileSize(used) },
        { std::max(1.0 - usedFraction, 0.0),
            QColor::fromRgbF(120 / 255.0, 120 / 255.0, 128 / 255.0, 0.18), QStringLiteral("wolne"),
            OV3::Format::fileSize(free) },
    };
}

QString LargeScreenState::diskUsedText() const
{
    return QStringLiteral("zajęte: ")
        + OV3::Format::fileSize(services_.disk ? services_.disk->diskUsed() : 0);
}

QString LargeScreenState::diskFreeText() const
{
    const qint64 free = services_.disk ? services_.disk->diskFree() : 0;
    const qint64 total = services_.disk ? services_.disk->diskTotal() : 0;
    return OV3::Format::fileSize(free) + QStringLiteral(" wolne z ") + OV3::Format::fileSize(total);
}

QString LargeScreenState::removedTitle(qint64 bytes)
{
    return QStringLiteral("Gotowe. Zwolniono ") + OV3::Format::fileSize(bytes) + u'.';
}

// Used when at least part of the files was moved. Failed and missing files each add a sentence of
// their own, so with both counts above zero the message has three.
QString LargeScreenState::removedMessage(qint64 failed, qint64 missing)
{
    if (failed == 0 && missing == 0)
        return QStringLiteral("Pliki są w Koszu. Jeśli czegoś zabraknie, przywrócisz je stamtąd.");
    QString message = QStringLiteral("Pliki są w Koszu.");
    if (failed > 0)
        message += u' ' + ov3Plural(failed, OV3Nouns::filesGenitive)
            + QStringLiteral(" nie udało się przenieść.");
    if (missing > 0)
        message += u' ' + missingText(missing);
    return message;
}

QString LargeScreenState::missingText(qint64 missing)
{
    return ov3Plural(missing, OV3Nouns::filesGenitive) + QStringLiteral(" już nie było na dysku.");
}

QString LargeScreenState::restoredTitle(int restored)
{
    return RestoredToast::title(restored);
}

QString LargeScreenState::failedMessage(const QString& supportEmail)
{
    QString message = QStringLiteral("Sprawdź, czy pliki nie są otwarte, i spróbuj ponownie. "
                                     "Nadal nie działa? Napisz: ");
    message.append(supportEmail);
    return message;
}

void LargeScreenState::setSelected(const LargeFile& file, bool selected)
{
    // The signal is sent when set() returns true, which spares the screen a refresh otherwise.
    if (selectedIDs_.set(file.id(), selected))
        Q_EMIT changed();
}

void LargeScreenState::toggleAllListed()
{
    const QList<QUuid> listed = listedIDs();
    if (listed.isEmpty())
        return;
    // Files that the filter hides keep their selection as it was; just the listed ones are
    // switched.
    selectedIDs_.toggleAll(listed, IdSelection<QUuid>::Unlisted::kept);
    Q_EMIT changed();
}

void LargeScreenState::setFilter(LargeFileFilter filter)
{
    if (filter_ == filter)
        return;
    filter_ = filter;
    Q_EMIT changed();
}

// The dialog follows this flag: the signal makes the screen refresh, and that brings the
// confirmation in line.
void LargeScreenState::setConfirmDelete(bool shown)
{
    if (confirmDelete_ == shown)
        return;
    confirmDelete_ = shown;
    Q_EMIT changed();
}

// The first visit starts a scan by itself. A scan that ended without finding a file is not
// repeated on the next visit, as scanned() is true by then and showIntro() false.
void LargeScreenState::appeared()
{
    if (files().isEmpty() && !scanning() && showIntro())
        startScan();
}

void LargeScreenState::startScan()
{
    // Also a scan that a screen left earlier is still winding down: it ends first. Nor does
    // one start over a removal, whose files it would list again under new identities.
    if (scanning() || removing())
        return;
    // Both belong to the previous result. Selected IDs would match nothing among files that get
    // new identities.
    readIssues_ = {};
    selectedIDs_.clear();
    // The chosen folder if there is one, otherwise the home folder.
    services_.scan->start(wskazanyFolder_.value_or(services_.home));
    Q_EMIT changed();
}

void LargeScreenState::stopScan()
{
    services_.scan->stop();
}

void LargeScreenState::wybierzFolder()
{
    Platform::OpenPanelRequest request;
    request.title = QStringLiteral("Wybierz folder do sprawdzenia");
    request.message = QStringLiteral("Zorbelin poszuka największych plików tylko w tym folderze.");
    request.prompt = QStringLiteral("Sprawdź");
    request.startFolder = services_.home;
    request.chooseFolders = true;
    request.chooseFiles = false;
    request.allowsMultipleSelection = false;
    const auto chosen = Platform::fileDialogs().open(request);
    // A cancelled dialog changes nothing: the earlier folder and the current result stay.
    if (!chosen || chosen->isEmpty())
        return;
    wskazanyFolder_ = chosen->first();
    Q_EMIT changed();
    QPointer<LargeScreenState> self(this);
    // Queued, so the scan starts from the event loop after this call has returned, and not inside
    // the click that opened the dialog. If the object is destroyed before that, the call is
    // dropped.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->startScan();
        },
        Qt::QueuedConnection);
}

// Serves both folder buttons. With no folder set it asks for one, and the scan follows from
// wybierzFolder(); with one set it forgets it and scans the home folder.
void LargeScreenState::folderAction()
{
    if (!wskazanyFolder_) {
        wybierzFolder();
        return;
    }
    wskazanyFolder_.reset();
    Q_EMIT changed();
    startScan();
}

void LargeScreenState::deleteSelected()
{
    const auto selected = selectedFiles();
    if (selected.isEmpty() || removing())
        return;
    // The removal may finish after the screen is closed. Each object the callback needs is held by
    // a guarded pointer that turns null when the object is destroyed, so the toast can still
    // appear without this state.
    QPointer<LargeScreenState> self(this);
    QPointer<OV3ToastCenter> toasts(services_.toasts);
    QPointer<CleanupJournal> journal(&services_.removal->journal());
    QPointer<LargeScanStore> scan(services_.scan);
    services_.removal->remove(
        selected, [self, toasts, journal, scan](const LargeRemovalStore::Outcome& outcome) {
            if (self) {
                // Cleared whatever the outcome was, so files that could not be moved lose their
                // selection too.
                self->selectedIDs_.clear();
                Q_EMIT self->changed();
            }
            if (!toasts)
                return;
            // From here on the cases go from the special to the general, and each one returns.
            // Without an entry there is nothing to undo, so the three toasts up to the last return
            // offer no way back.
            if (!outcome.entry && outcome.notRecorded) {
                toasts->show(NotRecordedToast::item(*outcome.notRecorded));
                return;
            }
            if (!outcome.entry && outcome.failed == 0 && outcome.missing > 0) {
                // Nothing to advise: the files were deleted before they could be moved.
                toasts->show(OV3ToastItem::failure(
                    QStringLiteral("Tych plików już nie ma."), missingText(outcome.missing)));
                return;
            }
            // Reached when some files failed, perhaps with others missing. With two failed and one
            // missing, the sentence on the missing file comes first and the advice after it.
            if (!outcome.entry) {
                toasts->show(OV3ToastItem::failure(
                    QStringLiteral("Nie udało się przenieść plików do Kosza."),
                    (outcome.missing > 0 ? missingText(outcome.missing) + u' ' : QString())
                        + failedMessage(BugReportState::supportEmail())));
                return;
            }
            // The entry's ID is copied, because `outcome` is a reference and the undo runs much
            // later, when the toast's button is pressed.
            const auto undo = [toasts, journal, scan, id = outcome.entry->id] {
                const int restored = journal ? journal->undo(id) : 0;
                if (toasts)
                    toasts->show(RestoredToast::afterUndo(
                        restored, journal ? journal->undoProblem(id) : QString()));
                // The files put back are not in the current result; a new scan finds them again.
                if (scan)
                    scan->requestRescan();
            };
            // Files were moved in both cases, so both toasts carry the undo. A problem with the
            // record takes the place of the usual message.
            toasts->show(outcome.notRecorded ? NotRecordedToast::item(*outcome.notRecorded, undo)
                                             : OV3ToastItem(removedTitle(outcome.bytes),
                                                 removedMessage(outcome.failed, outcome.missing),
                                                 QStringLiteral("Cofnij"), undo));
        });
}
