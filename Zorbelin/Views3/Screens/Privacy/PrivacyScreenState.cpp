/*
 * Keeps the data behind the privacy page and runs its work: scanning, cleaning, and removing Wi-Fi
 * networks and Bluetooth devices. Slow work gets its answer in a callback, which first checks that
 * this object still exists, then stores the result and emits signals the screen redraws from. The
 * choice of sources lives in the items themselves; the selected counts and bytes are cached here,
 * so recalcSelection() has to follow a change of choice before changed() goes out. A clean ends in
 * a new scan, which replaces the items. The Wi-Fi and Bluetooth choices are separate sets, matched
 * against the lists currently held.
 */
#include "Views3/Screens/Privacy/PrivacyScreenState.h"

#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"
#include "Foundation/OutsideName.h"
#include "Foundation/ThenOnMainThread.h"
#include "Foundation/WorkerPool.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/PermissionsService.h"
#include "Services/Privacy/NestedLocations.h"
#include "Views3/Components/FlowSinks.h"
#include "Views3/Screens/Privacy/PrivacyCardTexts.h"
#include "Views3/Screens/Privacy/PrivacyDetailSelection.h"
#include "Views3/Screens/Privacy/PrivacyRow3.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace
{

const QString kInfo = QStringLiteral("INFO");
const QString kPrivacy = QStringLiteral("privacy");

// The genitive after "z" has two forms only: z 1 źródła, but z 3 źródeł and z 5 źródeł.
QString sourcesWord(qsizetype n)
{
    return n == 1 ? QStringLiteral("źródła") : QStringLiteral("źródeł");
}

// A location that stayed is said to have stayed: a clean that moved nothing is no success.
OV3ToastItem cleanedToast(const PrivacyCleaner::CleanResult& result, qsizetype stayed)
{
    // Empty when nothing stayed, which the code below uses to choose its wording. The genitive
    // makes the last two forms equal: 1 elementu, 2 elementów, 5 elementów.
    const QString notMoved = stayed < 1 ? QString()
                                        : QStringLiteral("Nie udało się przenieść do Kosza ")
            + ov3Plural(stayed, QStringLiteral("elementu"), QStringLiteral("elementów"),
                QStringLiteral("elementów"))
            + u'.';
    // Asked before the success text. With 5 locations asked for and 0 moved this is a failure
    // naming 5; with 3 moved it is a success that also says 2 stayed.
    if (result.deleted < 1)
        return OV3ToastItem::failure(QStringLiteral("Nic nie zostało przeniesione."),
            notMoved.isEmpty() ? QStringLiteral("Nie było czego przenieść.") : notMoved);
    return OV3ToastItem(
        QStringLiteral("Gotowe. Zwolniono ") + OV3::Format::fileSize(result.freed) + u'.',
        notMoved.isEmpty()
            ? QStringLiteral("Pliki są w Koszu - jeśli czegoś zabraknie, przywrócisz je stamtąd.")
            : notMoved
                + QStringLiteral(" Pozostałe pliki są w Koszu - jeśli czegoś zabraknie, "
                                 "przywrócisz je stamtąd."));
}

} // namespace

// One thread, so two reads asked for in quick succession run one after the other and not side by
// side.
QThreadPool& PrivacyScreenState::bluetoothPool()
{
    return WorkerPool::named(QStringLiteral("bluetooth"), { .maxThreads = 1 });
}

// Sets only the two objects the caller owns. The functions stay empty, which leaves room for the
// caller to put in its own before the constructor fills the rest.
PrivacyScreenState::Services PrivacyScreenState::Services::standard(
    OV3ToastCenter& toasts, AppLogger& logger)
{
    Services services;
    services.toasts = &toasts;
    services.logger = &logger;
    return services;
}

PrivacyScreenState::PrivacyScreenState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
    , cleanRun_(QStringLiteral("privacy"), kPrivacy, { services_.logger, nullptr })
{
    // Passes the run's own changes on, because canRescan() and canClean() depend on whether a
    // clean is running.
    connect(&cleanRun_, &TrashRun::changed, this, &PrivacyScreenState::changed);
    // From here on each function left empty gets the real service, and one that was given is kept.
    // The methods below can therefore call them without asking whether they are set.
    if (!services_.list)
        services_.list = [] { return PrivacyCleaner::listing(); };
    if (!services_.clean)
        services_.clean = [](QList<QByteArray> paths, PrivacyCleaner::Move move) {
            return PrivacyCleaner::clean(paths, std::move(move));
        };
    if (!services_.rememberedWiFi)
        services_.rememberedWiFi = [] { return WiFiNetworks::remembered(); };
    if (!services_.removeWiFi)
        services_.removeWiFi = [](QStringList ssids) { return WiFiNetworks::remove(ssids); };
    if (!services_.wifiDates)
        services_.wifiDates = [] { return WiFiNetworks::dates(); };
    if (!services_.pairedBluetooth)
        services_.pairedBluetooth = [] { return BluetoothDevices::paired(); };
    if (!services_.unpair)
        services_.unpair
            = [](QSet<QString> addresses) { return BluetoothDevices::unpair(addresses); };
}

PrivacyScreenState::~PrivacyScreenState() = default;

// Filtered from items_ on each call, in the order of the scan, so there is no second list to keep
// in step when the items are replaced.
QList<PrivacyItemPtr> PrivacyScreenState::safeItems() const
{
    QList<PrivacyItemPtr> found;
    for (const PrivacyItemPtr& item : items_)
        if (item->isClearableTrace())
            found << item;
    return found;
}

// A warning text is what makes a source a danger source; scan() and finishDetail() use the same
// test.
QList<PrivacyItemPtr> PrivacyScreenState::dangerItems() const
{
    QList<PrivacyItemPtr> found;
    for (const PrivacyItemPtr& item : items_)
        if (item->dangerWarning())
            found << item;
    return found;
}

// The first such item, or null when there is none, which callers have to check.
PrivacyItemPtr PrivacyScreenState::downloadsItem() const
{
    for (const PrivacyItemPtr& item : items_)
        if (item->category() == PrivacyCategory::downloads)
            return item;
    return nullptr;
}

// Leaves out downloads just as recalcSelection() does, so both numbers of the footer count the
// same things: ten items with downloads among them read "0 z 9".
int PrivacyScreenState::selectableCount() const
{
    return int(std::count_if(items_.begin(), items_.end(),
        [](const PrivacyItemPtr& item) { return item->category() != PrivacyCategory::downloads; }));
}

// Without sources the line depends first on a running scan, then on whether some profile could not
// be read, since "Brak śladów" alone would claim too much in that case.
QString PrivacyScreenState::headLine() const
{
    if (!hasSources())
        return scanning_ ? QStringLiteral("Szukam historii przeglądania i danych stron…")
            : passedOver_.isEmpty() ? QStringLiteral("Brak śladów. Twój Mac jest czysty.")
                                    : QStringLiteral("Brak śladów w tym, co udało się odczytać.");
    const QList<PrivacyItemPtr> safe = safeItems();
    // Adds the full sizes of the ordinary sources, whatever is selected; danger sources and the
    // user's choice show up in the footer's figures.
    qint64 bytes = 0;
    for (const PrivacyItemPtr& item : safe)
        bytes += item->sizeBytes();
    return OV3::Format::fileSize(bytes) + QStringLiteral(" historii i danych stron z ")
        + OV3::Format::count(safe.size()) + u' ' + sourcesWord(safe.size())
        + QStringLiteral(". Hasła, zakładki i konta zostają.");
}

QString PrivacyScreenState::passedOverLine() const
{
    // During a scan the names are still those of the previous list, so nothing is said until the
    // new one is in.
    if (passedOver_.isEmpty() || scanning_)
        return {};
    QStringList names;
    // A profile name is outside text. A raw direction control in it would reorder the sentence
    // around it, so it is made visible first.
    for (const QString& name : passedOver_)
        names << OutsideName::withVisibleDirectionControls(name);
    if (names.size() == 1)
        return QStringLiteral("Nie udało się odczytać profilu ") + names.first()
            + QStringLiteral(", więc jego śladów tu nie ma.");
    return QStringLiteral("Nie udało się odczytać ") + OV3::Format::count(names.size())
        + QStringLiteral(" profili przeglądarek (") + names.join(QStringLiteral(", "))
        + QStringLiteral("), więc ich śladów tu nie ma.");
}

// Reads the cached totals, so it is right only after recalcSelection() has seen the last change.
QString PrivacyScreenState::footerLine() const
{
    const int selectable = selectableCount();
    return QStringLiteral("Wybrano ") + OV3::Format::count(selectedCount_) + QStringLiteral(" z ")
        + OV3::Format::count(selectable) + u' ' + sourcesWord(selectable) + QStringLiteral(" · ")
        + OV3::Format::fileSize(selectedBytes_);
}

bool PrivacyScreenState::canRescan() const
{
    return !scanning_ && !cleaning();
}

// A scan is about to replace the items and their selection, and a clean already has its paths, so
// neither may be joined by another clean.
bool PrivacyScreenState::canClean() const
{
    return selectedCount_ > 0 && !scanning_ && !cleaning();
}

// Either reason is enough: a source in the list that the system keeps closed, or, outside the
// sandbox, full disk access not being granted, which holds even before the first scan. In the
// sandbox only a blocked source brings the banner.
bool PrivacyScreenState::showsBanner() const
{
    const bool anyBlocked = std::any_of(items_.begin(), items_.end(),
        [](const PrivacyItemPtr& item) { return item->blockedByFDA(); });
    return anyBlocked
        || (!PermissionsService::isSandboxed() && !PermissionsService::hasFullDiskAccess());
}

OVConfirmCopy::Copy PrivacyScreenState::confirmCopy() const
{
    // Counted as the footer counts: the chosen sources and the bytes their clean moves. A
    // location is no file, and one may be empty or lie inside another that goes.
    return { QStringLiteral("Przenieść do Kosza ślady z ") + OV3::Format::count(selectedCount_)
            + u' ' + sourcesWord(selectedCount_) + QStringLiteral(" (")
            + OV3::Format::fileSize(selectedBytes_) + QStringLiteral(")?"),
        QStringLiteral("Pliki trafią do Kosza - można je przywrócić."),
        QStringLiteral("Przenieś do Kosza") };
}

// Uses only the short name: for "Slack (pliki tymczasowe)" the question is about „Slack”. Without
// a pending item the title is empty.
QString PrivacyScreenState::dangerTitle() const
{
    if (!pendingDanger_)
        return {};
    return QStringLiteral("Zaznaczyć „")
        + PrivacyRow3::splitSourceName(pendingDanger_->name()).title + QStringLiteral("”?");
}

QString PrivacyScreenState::dangerMessage() const
{
    if (pendingDanger_ && pendingDanger_->dangerWarning())
        return *pendingDanger_->dangerWarning();
    return QStringLiteral("Tej operacji nie można cofnąć.");
}

// The one source of truth for what a clean takes; recalcSelection() sums over the same list, so
// the size shown and the files moved agree. Each path appears once, in the order first met, even
// if two sources share it.
QList<QByteArray> PrivacyScreenState::cleanPaths() const
{
    QList<QByteArray> paths;
    QSet<QByteArray> seen;
    const auto add = [&](const QByteArray& path) {
        if (!seen.contains(path)) {
            seen.insert(path);
            paths << path;
        }
    };
    for (const PrivacyItemPtr& item : items_) {
        if (!item->selected())
            continue;
        QList<QByteArray> chosen;
        for (const PrivacyDetailPtr& detail : PrivacyDetailSelection::readable(*item))
            if (detail->selected())
                chosen << detail->rawPath();
        // No chosen detail means the whole source. With locations A, B and C, choosing B in the
        // sheet gives B alone, and choosing none gives all three.
        for (const QByteArray& path : chosen.isEmpty() ? item->rawPaths() : chosen)
            add(path);
    }
    return paths;
}

// Rebuilds the cached totals from the items' flags. It emits nothing, so callers do that once
// their own fields are settled.
void PrivacyScreenState::recalcSelection()
{
    int count = 0;
    int paths = 0;
    for (const PrivacyItemPtr& item : items_) {
        if (!item->selected() || item->category() == PrivacyCategory::downloads)
            continue;
        ++count;
        // Counts all locations of a selected source, whatever was chosen in its sheet; the bytes
        // below do follow the sheet.
        paths += int(item->rawPaths().size());
    }
    selectedCount_ = count;
    selectedPathsCount_ = paths;
    // What the clean will move: the details chosen in the sheet, each location once. A
    // location is measured without the other sources' locations inside it, which stay
    // where they are unless chosen themselves.
    QHash<QByteArray, qint64> sizes;
    // One size for each readable path. If two sources list the same path as 40 and 50 bytes, 50 is
    // kept, and as cleanPaths() names the path once, the total grows by 50 and not by 90.
    for (const PrivacyItemPtr& item : items_)
        for (const PrivacyDetailPtr& detail : item->details())
            if (!detail->blocked())
                sizes.insert(detail->rawPath(),
                    std::max(sizes.value(detail->rawPath()), detail->sizeBytes()));
    qint64 bytes = 0;
    // A path with no readable detail has no entry and adds 0.
    for (const QByteArray& path : cleanPaths())
        bytes += sizes.value(path);
    selectedBytes_ = bytes;
}

void PrivacyScreenState::appeared()
{
    // On a first visit the cards wait until the sources are in. If items are there, or a scan is
    // already running, they are read at once.
    if (items_.isEmpty() && !scanning_)
        scan([this] { readCards(); });
    else
        readCards();
}

// Only a grant can open more sources, so losing access leaves the list as it is.
void PrivacyScreenState::fullDiskAccessChanged(bool granted)
{
    if (granted && !scanning_)
        startScan();
}

void PrivacyScreenState::startScan()
{
    scan({});
}

// `then` runs once the new list is in place and announced; it may be empty.
void PrivacyScreenState::scan(std::function<void()> then)
{
    // Set and announced before the service is called, so the rescan and clean buttons are off
    // while the list is being made.
    scanning_ = true;
    Q_EMIT changed();
    const QPointer<AppLogger> logger = services_.logger;
    thenOnMainThread(services_.list(),
        [guard = QPointer<PrivacyScreenState>(this), this, logger, then](
            PrivacyCleaner::Listing result) {
            // The scan can outlast this object. `this` is captured to reach the members, but may
            // be used only behind this check.
            if (!guard)
                return;
            items_ = std::move(result.items);
            passedOver_ = std::move(result.passedOver);
            // Danger sources must be chosen through their dialog and downloads not at all, so any
            // selection they arrive with is dropped. cleanPaths() has no test of its own for
            // downloads and relies on this.
            for (const PrivacyItemPtr& item : items_)
                if (item->dangerWarning() || item->category() == PrivacyCategory::downloads)
                    item->setSelected(false);
            scanning_ = false;
            recalcSelection();
            // Sent after the flag and the totals are settled, as the slots read them at once, and
            // before changed(): the screen first makes rows for the new items, then refreshes
            // figures on those instead of on rows of the old list.
            Q_EMIT itemsChanged();
            Q_EMIT changed();
            if (logger)
                logger->write(kInfo, kPrivacy,
                    QStringLiteral("Prywatność 3.0: skan znalazł ") + QString::number(items_.size())
                        + QStringLiteral(" źródeł śladów"));
            if (then)
                then();
        });
}

void PrivacyScreenState::readCards()
{
    // Networks already held mean the cards were read, so coming back to the screen reads nothing
    // again. An empty answer is not remembered, and the next visit asks once more, for Bluetooth
    // too.
    if (!wifiNetworks_.isEmpty())
        return;
    wifiNetworks_ = services_.rememberedWiFi();
    // The networks come back directly and are announced before the devices are asked for, so the
    // Wi-Fi card does not wait for Bluetooth.
    Q_EMIT cardsChanged();
    Q_EMIT changed();
    reloadBluetooth();
}

// Reads the devices on the Bluetooth pool and takes the answer on the main thread, where the
// members may be changed and signals reach the widgets.
void PrivacyScreenState::reloadBluetooth()
{
    thenOnMainThread(QtConcurrent::run(&bluetoothPool(), services_.pairedBluetooth),
        [guard = QPointer<PrivacyScreenState>(this), this](QList<BluetoothDevice> devices) {
            if (!guard)
                return;
            bluetoothDevices_ = std::move(devices);
            // A device connected or gone since it was chosen is no longer choosable, so it
            // neither counts nor is unpaired.
            selectedBluetooth_.keepOnly(removableAddresses());
            Q_EMIT cardsChanged();
            Q_EMIT changed();
        });
}

// Call after an item's own flag has changed; the totals are made new here.
void PrivacyScreenState::selectionChanged()
{
    recalcSelection();
    Q_EMIT changed();
}

// Selects nothing yet. The item waits in pendingDanger_ until confirmDanger() or dismissDanger().
void PrivacyScreenState::requestDangerSelection(const PrivacyItemPtr& item)
{
    pendingDanger_ = item;
    Q_EMIT changed();
}

// Takes the pointer by value on purpose of the reset below: a reference to pendingDanger_ itself
// would be null by the time the item is selected.
void PrivacyScreenState::confirmDanger(PrivacyItemPtr item)
{
    if (!item)
        return;
    // Clears only its own request, so a question about another item stays open.
    if (pendingDanger_ == item)
        pendingDanger_.reset();
    item->setSelected(true);
    recalcSelection();
    Q_EMIT changed();
}

void PrivacyScreenState::dismissDanger()
{
    // A repeated dismissal ends here without a signal, and so without another refresh.
    if (!pendingDanger_)
        return;
    pendingDanger_.reset();
    Q_EMIT changed();
}

void PrivacyScreenState::openDetail(const PrivacyItemPtr& item)
{
    // A blocked source has nothing to read and one without details would give an empty sheet, so
    // neither opens.
    if (!item || item->blockedByFDA() || item->details().isEmpty())
        return;
    detailItem_ = item;
    Q_EMIT changed();
}

// Leaves the source's own selection as it was. The totals are still counted anew, since details
// ticked in the sheet change what a selected source will move.
void PrivacyScreenState::closeDetail()
{
    if (!detailItem_)
        return;
    detailItem_.reset();
    recalcSelection();
    Q_EMIT changed();
}

void PrivacyScreenState::finishDetail()
{
    if (!detailItem_)
        return;
    // Taken out of the member first, so the sheet is no longer due when changed() goes out.
    const PrivacyItemPtr item = std::exchange(detailItem_, nullptr);
    // One chosen detail selects the source and none unselects it. An unselected danger source
    // waits for its dialog instead; if that is dismissed, its ticked details stay without effect,
    // because cleanPaths() skips unselected sources. One that was selected before is not asked
    // about again.
    const bool any = PrivacyDetailSelection::selectedCount(*item) > 0;
    // Selecting what cannot be undone always goes through its own confirmation.
    if (any && !item->selected() && item->dangerWarning())
        pendingDanger_ = item;
    else
        item->setSelected(any);
    recalcSelection();
    Q_EMIT changed();
}

void PrivacyScreenState::setConfirmClean(bool shown)
{
    if (confirmClean_ == shown)
        return;
    confirmClean_ = shown;
    Q_EMIT changed();
}

void PrivacyScreenState::clean()
{
    // Collected before the wait: a list replaced meanwhile does not change what moves. A
    // source left out keeps its files also where they lie inside a chosen one's folder.
    QList<QByteArray> locations;
    // Takes the locations of unselected sources as well, since those are the ones that must be
    // recognised inside a chosen folder.
    for (const PrivacyItemPtr& item : items_)
        locations += item->rawPaths();
    const QList<QByteArray> paths = NestedLocations::pathsToMove(cleanPaths(), locations);
    const FlowSinks sinks { services_.toasts, services_.logger, kPrivacy };
    QPointer<PrivacyScreenState> self(this);
    cleanRun_.start<PrivacyCleaner::CleanResult>(
        [clean = services_.clean, paths](TrashRun::Recorder recorder) {
            // Each location moves through the run, which stops it when the process ends.
            return clean(paths, [recorder](const QByteArray& path) {
                // Two levels of result: the outer optional is empty when the run was stopped and
                // no move was tried, the inner one is what the move itself returned.
                return recorder.stopped()
                    ? std::nullopt
                    : std::optional<std::optional<QByteArray>>(recorder.move(path));
            });
        },
        [](const PrivacyCleaner::CleanResult& result, const QList<TrashRun::Pair>&) {
            return TrashRun::Tally { result.freed, result.deleted,
                { QStringLiteral("Prywatność 3.0: wyczyszczono ") + QString::number(result.deleted)
                    + QStringLiteral(" elementów, zwolniono ")
                    + OV3::Format::fileSize(result.freed) } };
        },
        {},
        [self, sinks, asked = paths.size()](
            const PrivacyCleaner::CleanResult& result, const TrashRun::Moves&) {
            // `asked` was fixed at the start: 5 asked and 3 moved leave 2 that stayed. The toast
            // uses its own sinks and appears even if the screen has been closed; only the new scan
            // needs this object.
            sinks.toast(cleanedToast(result, asked - result.deleted));
            if (self)
                self->startScan();
        });
}

// Expansion is kept here and not in the card, because cardsChanged() makes the screen build its
// cards from nothing.
void PrivacyScreenState::setWiFiExpanded(bool expanded)
{
    wifiExpanded_ = expanded;
    Q_EMIT cardsChanged();
    Q_EMIT changed();
}

void PrivacyScreenState::setSSIDSelected(const QString& ssid, bool selected)
{
    selectedSSIDs_.set(ssid, selected);
    Q_EMIT cardsChanged();
    Q_EMIT changed();
}

QList<QString> PrivacyScreenState::listedSSIDs() const
{
    QList<QString> ssids;
    for (const WiFiNetwork& network : wifiNetworks_)
        ssids << network.ssid;
    return ssids;
}

// Matched against the networks listed now, not simply the size of the chosen set.
qsizetype PrivacyScreenState::chosenWiFiCount() const
{
    return selectedSSIDs_.chosenAmong(listedSSIDs());
}

void PrivacyScreenState::toggleAllWiFi()
{
    selectedSSIDs_.toggleAll(listedSSIDs(), IdSelection<QString>::Unlisted::dropped);
    Q_EMIT cardsChanged();
    Q_EMIT changed();
}

// A running removal blocks a second one until its answer is in.
bool PrivacyScreenState::canRemoveWiFi() const
{
    return !selectedSSIDs_.isEmpty() && !removingWiFi_;
}

// Does not test canRemoveWiFi() itself, so that is left to the caller. The old message goes at
// once, so it cannot be read as the outcome of this removal.
void PrivacyScreenState::removeSelectedWiFi()
{
    removingWiFi_ = true;
    wifiMessage_.reset();
    Q_EMIT cardsChanged();
    Q_EMIT changed();
    // A copy of the choice, so later ticks do not alter the removal under way.
    const QStringList names(selectedSSIDs_.ids().begin(), selectedSSIDs_.ids().end());
    thenOnMainThread(services_.removeWiFi(names),
        [guard = QPointer<PrivacyScreenState>(this), this](WiFiRemovalResult result) {
            if (!guard)
                return;
            removingWiFi_ = false;
            const std::optional<QString> message = PrivacyCardTexts::wifiRemovalMessage(result);
            // Something was removed, wholly or in part, so the choice is cleared and the networks
            // are read again, directly, because readCards() stops when it already holds some. Any
            // other outcome keeps the choice for another try and shows a message if there is one.
            if (std::holds_alternative<WiFiRemovalResult::Removed>(result.value)
                || std::holds_alternative<WiFiRemovalResult::Partial>(result.value)) {
                wifiMessage_ = message;
                selectedSSIDs_.clear();
                wifiNetworks_ = services_.rememberedWiFi();
            } else if (message) {
                wifiMessage_ = message;
            }
            Q_EMIT cardsChanged();
            Q_EMIT changed();
        });
}

void PrivacyScreenState::loadWifiDates()
{
    loadingWifiDates_ = true;
    Q_EMIT cardsChanged();
    Q_EMIT changed();
    thenOnMainThread(services_.wifiDates(),
        [guard = QPointer<PrivacyScreenState>(this), this](std::optional<WiFiDates> dates) {
            if (!guard)
                return;
            // No answer is stored as empty dates, so the result of an earlier read does not
            // linger.
            wifiDates_ = dates.value_or(WiFiDates {});
            loadingWifiDates_ = false;
            Q_EMIT cardsChanged();
            Q_EMIT changed();
        });
}

// Connected devices are left out; choosing, counting and "toggle all" go by this list.
QList<BluetoothDevice> PrivacyScreenState::removableBluetooth() const
{
    QList<BluetoothDevice> found;
    for (const BluetoothDevice& device : bluetoothDevices_)
        if (!device.isConnected)
            found << device;
    return found;
}

// A connected device counts although it may have no last date: with two undated devices, one of
// them connected, the answer is true.
bool PrivacyScreenState::bluetoothHasDates() const
{
    return std::any_of(
        bluetoothDevices_.begin(), bluetoothDevices_.end(), [](const BluetoothDevice& device) {
            return device.lastConnectedAt.has_value() || device.isConnected;
        });
}

void PrivacyScreenState::setBluetoothExpanded(bool expanded)
{
    bluetoothExpanded_ = expanded;
    Q_EMIT cardsChanged();
    Q_EMIT changed();
}

void PrivacyScreenState::setDeviceSelected(const QString& address, bool selected)
{
    const QList<BluetoothDevice> removable = removableBluetooth();
    const bool canChoose = std::any_of(removable.begin(), removable.end(),
        [&](const BluetoothDevice& device) { return device.address == address; });
    // Only choosing is refused, silently, for a connected or unknown device. Taking one out of the
    // choice works whatever its state.
    if (selected && !canChoose)
        return;
    selectedBluetooth_.set(address, selected);
    Q_EMIT cardsChanged();
    Q_EMIT changed();
}

QList<QString> PrivacyScreenState::removableAddresses() const
{
    QList<QString> addresses;
    for (const BluetoothDevice& device : removableBluetooth())
        addresses << device.address;
    return addresses;
}

qsizetype PrivacyScreenState::chosenBluetoothCount() const
{
    return selectedBluetooth_.chosenAmong(removableAddresses());
}

void PrivacyScreenState::toggleAllBluetooth()
{
    // A device connected since it was chosen is no longer choosable: it leaves the choice.
    selectedBluetooth_.toggleAll(removableAddresses(), IdSelection<QString>::Unlisted::dropped);
    Q_EMIT cardsChanged();
    Q_EMIT changed();
}

// Needs no flag for a removal under way, unlike Wi-Fi, because unpairing returns its result within
// the call.
bool PrivacyScreenState::canRemoveBluetooth() const
{
    return !selectedBluetooth_.isEmpty();
}

// The message and the cleared choice are announced first, still with the old device list. The list
// itself is not edited here: reloadBluetooth() reads which devices remain and announces them
// later.
void PrivacyScreenState::removeSelectedBluetooth()
{
    const BluetoothDevices::UnpairResult result = services_.unpair(selectedBluetooth_.ids());
    bluetoothMessage_ = PrivacyCardTexts::bluetoothRemovalMessage(result);
    selectedBluetooth_.clear();
    Q_EMIT cardsChanged();
    Q_EMIT changed();
    reloadBluetooth();
}
