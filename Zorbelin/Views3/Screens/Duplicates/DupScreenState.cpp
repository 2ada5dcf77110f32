/*
 * Works out what the duplicates screen shows and carries out its actions. Results, scan progress
 * and removal state are read from the stores in `services_`; the checked groups, the filter, the
 * keep rule and the chosen folders are held here. Texts and sums are computed anew on each call,
 * and `changed` tells listeners to read them again. A scan goes from startScan into DupScanStore,
 * whose `finished` clears the checks. A removal takes the list from selectedFiles, where
 * spareCopies leaves one file out of each group, and its callback reports the outcome, trims the
 * checks and may offer an undo that scans again.
 */
#include "Views3/Screens/Duplicates/DupScreenState.h"

#include "App/DupRemovalStore.h"
#include "App/DupScanStore.h"
#include "App/WynikiSkanow.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"
#include "Platform/Settings.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Duplicates/DupScanScope.h"
#include "Views3/Components/NotRecordedToast.h"
#include "Views3/Components/RestoredToast.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace
{

const QString kOriginalsStay = QStringLiteral("Oryginały zostają na miejscu.");

// Built on the first call and returned by reference to the same object each time, so an iterator
// from one call may be compared with end() from another, as folderLabel does.
const QHash<QString, QString>& knownFolders()
{
    static const QHash<QString, QString> folders = {
        { QStringLiteral("Downloads"), QStringLiteral("Pobrane") },
        { QStringLiteral("Desktop"), QStringLiteral("Pulpit") },
        { QStringLiteral("Documents"), QStringLiteral("Dokumenty") },
        { QStringLiteral("Movies"), QStringLiteral("Filmy") },
        { QStringLiteral("Pictures"), QStringLiteral("Zdjęcia") },
        { QStringLiteral("Music"), QStringLiteral("Muzyka") },
        { QStringLiteral("Library"), QStringLiteral("Biblioteka") },
        { QStringLiteral("Applications"), QStringLiteral("Aplikacje") },
        { QStringLiteral("Public"), QStringLiteral("Publiczny") },
    };
    return folders;
}

// Works on the text alone and never touches the disk: "/a/b" gives "/a", and a path without a
// slash gives an empty string.
QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    // For "/a" the slash is at 0, and left(0) would give an empty string instead of the root.
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// The copies of one checked group that go: all but the newest, or all but the first.
QList<DuplicateFilePtr> spareCopies(const DuplicateGroup& group, bool smartSelect)
{
    const QList<DuplicateFilePtr> files = group.files();
    // A group with fewer than two files has nothing to spare; this also keeps first() below from
    // running on an empty list.
    if (files.size() < 2)
        return {};
    if (!smartSelect)
        return files.mid(1);
    // A missing date is the distant past; on a tie the earlier file stays.
    DuplicateFilePtr kept = files.first();
    for (const DuplicateFilePtr& file : files) {
        const auto date = file->modificationDate();
        const auto keptDate = kept->modificationDate();
        // Only a strictly later date replaces the kept file. With dates none, 1 March, 5 March and
        // 5 March, the third file stays and the other three are spare.
        if (date && (!keptDate || *date > *keptDate))
            kept = file;
    }
    QList<DuplicateFilePtr> spare;
    // The kept file is left out by id and the rest keep their order in the group. Ids must
    // therefore differ within a group, or a second file with the kept one's id would be left out
    // too.
    for (const DuplicateFilePtr& file : files)
        if (file->id() != kept->id())
            spare.append(file);
    return spare;
}

} // namespace

// `services` has been moved from by the time the body runs, so the body must use `services_`. The
// results, scan and removal stores are dereferenced without a check throughout and must outlive
// this object's use of them; `toasts` may be null.
DupScreenState::DupScreenState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
    , extraFolders_(DupScanScope::loadFolders())
    , scanHome_(DupScanScope::loadScanHome())
{
    connect(services_.results, &WynikiSkanow::duplikatyChanged, this, &DupScreenState::changed);
    connect(services_.scan, &DupScanStore::changed, this, &DupScreenState::changed);
    connect(services_.removal, &DupRemovalStore::changed, this, &DupScreenState::changed);
    // startScan already clears the checks, but groups can be checked while a scan runs; clearing
    // again here keeps those checks from carrying over into the final results. The clear comes
    // before the signal so that listeners read an empty selection.
    connect(services_.scan, &DupScanStore::finished, this, [this] {
        checkedGroupIDs_.clear();
        Q_EMIT changed();
    });
}

const QList<DuplicateGroupPtr>& DupScreenState::groups() const
{
    return services_.results->duplikaty();
}

bool DupScreenState::scanned() const
{
    return services_.results->duplikatySkanowane();
}

bool DupScreenState::scanning() const
{
    return services_.scan->scanning();
}

bool DupScreenState::removing() const
{
    return services_.removal->removing();
}

bool DupScreenState::scanCancelled() const
{
    return services_.scan->scanCancelled();
}

const ScanReadIssues& DupScreenState::readIssues() const
{
    return services_.scan->readIssues();
}

const std::optional<DuplicateProgress>& DupScreenState::progress() const
{
    return services_.scan->progress();
}

// The filter affects just this list. The totals and the selection go through groups(), so a
// checked group that the filter hides still counts and is still removed.
QList<DuplicateGroupPtr> DupScreenState::filteredGroups() const
{
    QList<DuplicateGroupPtr> shown;
    for (const DuplicateGroupPtr& group : groups())
        if (DupFilters::passes(filter_, *group))
            shown.append(group);
    return shown;
}

qint64 DupScreenState::totalCopies() const
{
    qint64 copies = 0;
    for (const DuplicateGroupPtr& group : groups())
        copies += std::max<qint64>(0, group->files().size() - 1);
    return copies;
}

// One file per group is taken as the original: three files of 10 MB count as 20 MB wasted.
qint64 DupScreenState::totalWasted() const
{
    qint64 bytes = 0;
    for (const DuplicateGroupPtr& group : groups())
        bytes += (qint64(group->files().size()) - 1) * group->size();
    return bytes;
}

// The single source for the selection's size, its counts and the removal itself. It walks the
// current groups, so a checked id that no longer has a group adds nothing.
QList<DuplicateFilePtr> DupScreenState::selectedFiles() const
{
    QList<DuplicateFilePtr> selected;
    for (const DuplicateGroupPtr& group : groups())
        if (checkedGroupIDs_.contains(group->id()))
            selected.append(spareCopies(*group, smartSelect_));
    return selected;
}

qint64 DupScreenState::selectedBytes() const
{
    qint64 bytes = 0;
    for (const DuplicateFilePtr& file : selectedFiles())
        bytes += file->size();
    return bytes;
}

// Counts names rather than files: a file with two other names adds 3. The confirmation uses this
// number while the footer counts files, so the two can differ for the same selection.
qint64 DupScreenState::selectedNames() const
{
    qint64 names = 0;
    for (const DuplicateFilePtr& file : selectedFiles())
        names += 1 + file->otherNames().size();
    return names;
}

OVConfirmCopy::Copy DupScreenState::confirmCopy() const
{
    return OVConfirmCopy::make(selectedNames(), selectedBytes(), false, false);
}

// False as soon as the first scan starts, before there are results, so that its progress can be
// shown in place of the introduction.
bool DupScreenState::showIntro() const
{
    return !scanned() && !scanning();
}

QString DupScreenState::headTitle() const
{
    // Tested before the groups, since groups may already be present while a scan is running.
    if (scanning())
        return QStringLiteral("Porównuję zdjęcia i dokumenty…");
    if (!groups().isEmpty())
        return OV3::Format::fileSize(totalWasted()) + QStringLiteral(" w ")
            + ov3Plural(totalCopies(), QStringLiteral("kopii"), QStringLiteral("kopiach"),
                QStringLiteral("kopiach"))
            + QStringLiteral(". ") + kOriginalsStay;
    return QStringLiteral("Identyczne kopie o tej samej zawartości. ") + kOriginalsStay;
}

bool DupScreenState::isChecked(const DuplicateGroup& group) const
{
    return checkedGroupIDs_.contains(group.id());
}

// Labels the folder that holds `path`. With home "/Users/me", a file in "/Users/me/Downloads"
// gives "Pobrane", one in "/Users/me/Downloads/a" gives "~/Downloads/a", one directly in home
// gives "~", and one in "/Volumes/D" gives "/Volumes/D". `home` must come without a trailing
// slash, or the comparisons fail.
QString DupScreenState::folderLabel(const QString& path, const QString& home)
{
    const QString parent = parentOf(path);
    if (parentOf(parent) == home) {
        const auto known = knownFolders().find(parent.section(u'/', -1));
        if (known != knownFolders().end())
            return *known;
    }
    // The added slash keeps "/Users/me2" from passing as a folder inside "/Users/me".
    if (parent == home || parent.startsWith(home + u'/')) {
        QString label = QStringLiteral("~");
        label.append(QStringView(parent).sliced(home.size()));
        return label;
    }
    return parent;
}

QString DupScreenState::locationSummary(const DuplicateGroup& group) const
{
    QStringList labels;
    for (const DuplicateFilePtr& file : group.files()) {
        // Repeats are dropped by label, so two copies in one folder name it once. Four different
        // labels show the first three and an ellipsis.
        const QString label = folderLabel(file->url(), services_.home);
        if (!labels.contains(label))
            labels.append(label);
    }
    QString summary = labels.mid(0, 3).join(QStringLiteral(", "));
    if (labels.size() > 3)
        summary.append(u'…');
    return summary;
}

QString DupScreenState::otherNamesSummary(const DuplicateGroup& group) const
{
    // Counts the names, while `labels` collects distinct folders: three extra names in one folder
    // give a count of 3 and a single label.
    qint64 count = 0;
    QStringList labels;
    for (const DuplicateFilePtr& file : group.files())
        for (const QByteArray& name : file->otherNames()) {
            ++count;
            // The names are raw bytes as the file system gives them and must be decoded before
            // they can be handled as a path.
            const QString label = folderLabel(QFile::decodeName(name), services_.home);
            if (!labels.contains(label))
                labels.append(label);
        }
    if (count == 0)
        return {};
    QString summary = ov3Plural(count, QStringLiteral("dodatkowa nazwa"),
                          QStringLiteral("dodatkowe nazwy"), QStringLiteral("dodatkowych nazw"))
        + QStringLiteral(" (") + labels.mid(0, 2).join(QStringLiteral(", "));
    if (labels.size() > 2)
        summary.append(u'…');
    summary.append(u')');
    return summary;
}

QString DupScreenState::formatCount(qint64 value)
{
    return OV3::Format::count(value);
}

std::optional<double> DupScreenState::hashFraction() const
{
    return hashFraction(progress());
}

std::optional<double> DupScreenState::hashFraction(const std::optional<DuplicateProgress>& p)
{
    // No fraction outside the hashing step or without a positive total, which also rules out a
    // division by zero.
    if (!p || p->step != DuplicateProgress::Step::hashing || !p->total || *p->total <= 0)
        return std::nullopt;
    // 30 of 120 gives 0.25. The clamp holds the result at 1.0 should the scanned count pass the
    // total.
    return std::clamp(double(p->scanned) / double(*p->total), 0.0, 1.0);
}

QString DupScreenState::scanStatus() const
{
    return scanStatus(progress(), groups().size());
}

// Takes all it needs as arguments, so it can be called without stores. The number of groups found
// is left out while it is zero.
QString DupScreenState::scanStatus(const std::optional<DuplicateProgress>& p, qsizetype groupsFound)
{
    if (!p)
        return QStringLiteral("Przygotowuję sprawdzanie…");
    const QString found = groupsFound == 0 ? QString()
                                           : QStringLiteral(" · znaleziono ")
            + ov3Plural(groupsFound, QStringLiteral("grupę"), QStringLiteral("grupy"),
                QStringLiteral("grup"));
    switch (p->step) {
    case DuplicateProgress::Step::scanning:
        return QStringLiteral("Krok 1 z 2: przeglądam pliki (") + formatCount(p->scanned) + u')'
            + found;
    case DuplicateProgress::Step::hashing:
        // With a total the text counts down: 30 of 120 scanned reads as 90 left of 120, never
        // below zero. Without one it falls back to the plain count.
        if (p->total && *p->total > 0)
            return QStringLiteral("Krok 2 z 2: porównuję zawartość, zostało ")
                + formatCount(std::max<qint64>(0, *p->total - p->scanned)) + QStringLiteral(" z ")
                + formatCount(*p->total) + found;
        return QStringLiteral("Krok 2 z 2: porównuję zawartość (") + formatCount(p->scanned) + u')'
            + found;
    case DuplicateProgress::Step::done:
        return QStringLiteral("Porządkuję wyniki…");
    }
    return {};
}

DupScreenState::EmptyPanel DupScreenState::emptyPanel() const
{
    return emptyPanel(readIssues().count, cleanedUp_, scanCancelled());
}

// The order of the tests is the priority. Unreadable folders come first, so an incomplete result
// is not presented as a finished cleanup or as a Mac without duplicates; a cleanup in turn
// outranks a cancelled scan.
DupScreenState::EmptyPanel DupScreenState::emptyPanel(
    qint64 readIssues, bool cleanedUp, bool scanCancelled)
{
    if (readIssues > 0)
        return { QStringLiteral("exclamationmark.triangle"),
            QStringLiteral("Nie udało się sprawdzić wszystkich plików"),
            QStringLiteral("Nie udało się zajrzeć do części folderów, więc wynik jest niepełny. "
                           "Włącz pełny dostęp do dysku i sprawdź Maca jeszcze raz.") };
    if (cleanedUp)
        return { QStringLiteral("checkmark"), QStringLiteral("Gotowe - duplikaty są w Koszu"),
            QStringLiteral("Usunięte kopie trafiły do Kosza - możesz je stamtąd przywrócić.") };
    if (scanCancelled)
        return { QStringLiteral("pause.fill"), QStringLiteral("Skanowanie przerwane"),
            QStringLiteral("Wyniki mogą być niepełne. Kliknij „Skanuj ponownie”, aby dokończyć "
                           "analizę.") };
    return { QStringLiteral("doc.on.doc"), QStringLiteral("Nie znaleziono duplikatów"),
        QStringLiteral("Nie znaleziono identycznych kopii wśród dostępnych plików powyżej 1 MB w "
                       "wybranych lokalizacjach.") };
}

QString DupScreenState::footerHeadline() const
{
    const QList<DuplicateFilePtr> selected = selectedFiles();
    if (selected.isEmpty())
        return QStringLiteral("Nic nie zaznaczono");
    return QStringLiteral("Zaznaczono ") + OV3::Format::fileSize(selectedBytes())
        + QStringLiteral(" · ")
        + ov3Plural(selected.size(), QStringLiteral("kopia"), QStringLiteral("kopie"),
            QStringLiteral("kopii"));
}

QString DupScreenState::footerNote() const
{
    if (selectedFiles().isEmpty())
        return QStringLiteral("Zaznacz grupy, z których chcesz usunąć kopie. Oryginał zawsze "
                              "zostaje.");
    // Both texts describe the rule in spareCopies and must change together with it.
    return smartSelect_ ? QStringLiteral("Z każdej grupy zostaje najnowsza kopia. Reszta trafi do "
                                         "Kosza - możesz ją przywrócić.")
                        : QStringLiteral("Z każdej grupy zostaje pierwsza kopia. Reszta trafi do "
                                         "Kosza - możesz ją przywrócić.");
}

bool DupScreenState::canRemove() const
{
    return !removing() && !selectedFiles().isEmpty();
}

bool DupScreenState::canRescan() const
{
    return !removing() && !scanning();
}

// At least one place to look is needed: the home folder or an added one. A running scan is not
// tested here, since startScan refuses that itself.
bool DupScreenState::canStartFromIntro() const
{
    return (scanHome_ || !extraFolders_.isEmpty()) && !removing();
}

QString DupScreenState::addFolderLinkTitle() const
{
    return extraFolders_.isEmpty() ? QStringLiteral("Chcę sprawdzić też inny folder…")
                                   : QStringLiteral("Dodaj kolejny folder…");
}

void DupScreenState::setChecked(const DuplicateGroup& group, bool checked)
{
    // An unchanged value sends no signal, here and in the setters below, so a control that writes
    // back the value it was just given does not set off another refresh.
    if (checked == checkedGroupIDs_.contains(group.id()))
        return;
    if (checked)
        checkedGroupIDs_.insert(group.id());
    else
        checkedGroupIDs_.remove(group.id());
    Q_EMIT changed();
}

void DupScreenState::setSmartSelect(bool on)
{
    if (smartSelect_ == on)
        return;
    smartSelect_ = on;
    Q_EMIT changed();
}

void DupScreenState::setFilter(DupFilter filter)
{
    if (filter_ == filter)
        return;
    filter_ = filter;
    Q_EMIT changed();
}

void DupScreenState::setConfirmDelete(bool shown)
{
    if (confirmDelete_ == shown)
        return;
    confirmDelete_ = shown;
    Q_EMIT changed();
}

// Sets the member and the stored setting together so that they agree at the next launch. It emits
// nothing; that is left to the callers.
void DupScreenState::setScanHomeStored(bool on)
{
    scanHome_ = on;
    Platform::settings().setValue(DupScanScope::scanHomeKey, on);
}

// Starts the first scan by itself when there are no results yet and none is under way. The home
// folder is switched on first, and stored so, which means this scan covers it whatever the setting
// was before.
void DupScreenState::appeared()
{
    if (!groups().isEmpty() || scanning() || !showIntro())
        return;
    setScanHomeStored(true);
    startScan();
}

void DupScreenState::startScan()
{
    // The scan lives beside the store: one runs at a time, and none over a removal.
    if (scanning() || removing())
        return;
    // Reset before the scan, or an empty result would still show the panel saying the duplicates
    // are in the Trash.
    cleanedUp_ = false;
    checkedGroupIDs_.clear();
    services_.scan->start(services_.home, scanHome_, extraFolders_);
    Q_EMIT changed();
}

void DupScreenState::stopScan()
{
    services_.scan->stop();
}

void DupScreenState::startFromIntro()
{
    if (!canStartFromIntro())
        return;
    // With no added folders the guard above has already required `scanHome_`, so this stores the
    // value in use rather than changing it.
    if (extraFolders_.isEmpty())
        setScanHomeStored(true);
    startScan();
}

void DupScreenState::toggleScanHome()
{
    setScanHomeStored(!scanHome_);
    Q_EMIT changed();
}

void DupScreenState::addFolder()
{
    const auto folder = DupScanScope::pickFolder();
    // No folder picked, or one already listed, leaves the list and the setting as they were. The
    // comparison is by exact path, so a folder inside a listed one is still accepted.
    if (!folder || extraFolders_.contains(*folder))
        return;
    extraFolders_.append(*folder);
    DupScanScope::saveFolders(extraFolders_);
    Q_EMIT changed();
}

void DupScreenState::removeFolder(const QString& folder)
{
    extraFolders_.removeAll(folder);
    DupScanScope::saveFolders(extraFolders_);
    Q_EMIT changed();
}

// The selection is gathered once, and that same list is both tested and handed over. canRemove
// applies the same two conditions to the button; they are repeated here for calls that come
// another way.
void DupScreenState::deleteSelected()
{
    const QList<DuplicateFilePtr> selected = selectedFiles();
    if (selected.isEmpty() || removing())
        return;
    // The callback, and the undo it creates, may run after these objects are gone. Guarded
    // pointers turn null then, and each is tested before use.
    QPointer<DupScreenState> self(this);
    QPointer<OV3ToastCenter> toasts(services_.toasts);
    QPointer<CleanupJournal> journal(&services_.removal->journal());
    services_.removal->remove(
        selected, [self, toasts, journal](const DupRemovalStore::Outcome& outcome) {
            const auto& deletion = outcome.deletion;
            // At most one of these two toasts appears, and neither comes together with the success
            // toast: the first requires that there is no entry, the second that nothing was moved.
            // With no entry, a count of 0 and 3 skipped, the failure text is shown.
            if (toasts && !outcome.entry && outcome.notRecorded)
                toasts->show(NotRecordedToast::item(*outcome.notRecorded));
            else if (toasts && deletion.count == 0 && deletion.skipped > 0)
                toasts->show(OV3ToastItem::failure(QStringLiteral("Nie przeniesiono plików."),
                    QStringLiteral("Zmieniła się zawartość albo brakuje zachowanej kopii. Uruchom "
                                   "skan ponownie.")));
            if (toasts && outcome.entry) {
                const QString message = deletion.skipped == 0
                    ? QStringLiteral("Kopie są w Koszu. Oryginały zostały na miejscu.")
                    : QStringLiteral("Kopie są w Koszu. ")
                        + ov3Plural(deletion.skipped, OV3Nouns::filesGenitive)
                        + QStringLiteral(
                            " pominięto - zmieniła się zawartość albo brakuje oryginału.");
                // The id is copied because `outcome` is just a reference passed to the callback,
                // while the undo runs later, when the toast's action is used.
                const auto undo = [self, toasts, journal, id = outcome.entry->id] {
                    // Undo must run before undoProblem is asked about the same entry. If the
                    // journal is gone, the toast gets 0 restored and an empty problem.
                    const int restored = journal ? journal->undo(id) : 0;
                    if (toasts)
                        toasts->show(RestoredToast::afterUndo(restored,
                            journal ? journal->undoProblem(id) : QString(),
                            QStringLiteral("Kopie wróciły na swoje miejsce.")));
                    // The copies put back are duplicates again: the screen looks anew
                    // rather than keep saying they are in the Trash.
                    if (self)
                        self->startScan();
                };
                // A removal that could not be fully recorded shows its own toast in place of the
                // freed space, but still carries the undo.
                toasts->show(outcome.notRecorded
                        ? NotRecordedToast::item(*outcome.notRecorded, undo)
                        : OV3ToastItem(QStringLiteral("Gotowe. Zwolniono ")
                                + OV3::Format::fileSize(deletion.bytesFreed) + u'.',
                            message, QStringLiteral("Cofnij"), undo));
            }
            // Tested after the toasts, so the user learns the outcome even when this state has
            // been destroyed meanwhile.
            if (!self)
                return;
            // Checks survive just for groups the outcome lists as kept: with 1 and 2 checked and 2
            // and 3 kept, 2 stays checked. An empty kept set is what marks the screen as cleaned
            // up for emptyPanel.
            self->checkedGroupIDs_.intersect(outcome.keptGroupIDs);
            if (outcome.keptGroupIDs.isEmpty())
                self->cleanedUp_ = true;
            Q_EMIT self->changed();
        });
}
