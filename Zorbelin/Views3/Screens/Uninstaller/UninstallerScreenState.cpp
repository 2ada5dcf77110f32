/*
 * Holds the uninstaller's data and turns the user's actions into background work and a removal
 * plan. The scan and the leftover searches run on a pool and touch the members only in a lambda
 * posted back to the main thread, which is why there are no locks. Ticks are kept as ids and
 * leftovers in a cache per application; the batch, its size and its texts are derived from these
 * on each call, so they cannot go stale. A removal is handed to the store, whose signals then
 * shrink the cache and the list and supply the outcome text. The changed signal tells the screen
 * to read everything again.
 */
#include "Views3/Screens/Uninstaller/UninstallerScreenState.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/MainThread.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3PluralForm.h"
#include "Foundation/WorkerPool.h"
#include "Platform/Settings.h"
#include "Services/Core/AppLogger.h"
#include "Services/Uninstaller/AppLeftoverFinder.h"
#include "Services/Uninstaller/AppRegistry.h"

#include <QPointer>
#include <QThreadPool>

// Replaces absent services with the real ones, except the removal store: it has no fallback and is
// dereferenced without a test, so the caller must supply it.
UninstallerScreenState::UninstallerScreenState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    if (!services_.logger)
        services_.logger = &AppLogger::shared();
    if (!services_.scanApps)
        services_.scanApps = [] { return AppRegistry::scanInstalledApps(); };
    if (!services_.findLeftovers)
        services_.findLeftovers
            = [](const InstalledApp& app) { return AppLeftoverFinder::findLeftovers(app); };
    // A stored value that names no known order falls back to largest, the same order that applies
    // when nothing is stored.
    if (const auto stored = Platform::settings().value(sortKey))
        sortOrder_
            = installedAppSortFromRawValue(stored->toString()).value_or(InstalledAppSort::largest);
    UninstallRemovalStore* removal = services_.removal;
    connect(removal, &UninstallRemovalStore::changed, this, [this] {
        // A change during the run is just passed on; the waiting scan starts at the first change
        // that finds the run over. The flag is lowered first so that later changes do not start
        // the scan again.
        if (scanAfterRemoval_ && !services_.removal->removing()) {
            scanAfterRemoval_ = false;
            startScan();
        }
        Q_EMIT changed();
    });
    connect(removal, &UninstallRemovalStore::appHandled, this,
        [this](const UninstallRemovalStore::AppOutcome& outcome) {
            // The store is shared and may be finishing a run started by an earlier screen. This
            // state holds no batch for such a run, so it ignores the outcomes.
            if (runOwned_)
                applyOutcome(outcome);
        });
    connect(removal, &UninstallRemovalStore::finished, this,
        [this](const UninstallRemovalStore::RunOutcome& outcome) {
            if (runOwned_)
                finishRun(outcome);
        });
}

// On the default pool at most two jobs run at once; when several applications are ticked quickly,
// the remaining searches queue.
QThreadPool& UninstallerScreenState::pool() const
{
    return services_.pool ? *services_.pool
                          : WorkerPool::named(QStringLiteral("uninstaller"), { .maxThreads = 2 });
}

void UninstallerScreenState::setSortOrder(InstalledAppSort order)
{
    sortOrder_ = order;
    Platform::settings().setValue(sortKey, rawValue(order));
    Q_EMIT changed();
}

void UninstallerScreenState::setSearch(const QString& search)
{
    if (search == search_)
        return;
    search_ = search;
    Q_EMIT changed();
}

// Works on a copy, so apps_ keeps the order of the scan. A search of spaces alone trims to nothing
// and shows every application; " saf " is trimmed to "saf" and finds Safari.
QList<InstalledAppPtr> UninstallerScreenState::filteredApps() const
{
    const QString needle = search_.trimmed();
    QList<InstalledAppPtr> shown;
    for (const InstalledAppPtr& app : apps_)
        if (needle.isEmpty() || app->name.contains(needle, Qt::CaseInsensitive))
            shown.append(app);
    return sorted(sortOrder_, std::move(shown));
}

// The noun agrees with the total, not with the number of matches: 5 applications read "5
// aplikacji", and a search matching 2 of them reads "2 z 5 aplikacji".
QString UninstallerScreenState::appsCountLabel() const
{
    const qsizetype total = apps_.size();
    const QString noun = ov3PluralForm(total, QStringLiteral("aplikacja"),
        QStringLiteral("aplikacje"), QStringLiteral("aplikacji"));
    if (search_.trimmed().isEmpty())
        return OV3::Format::count(total) + u' ' + noun;
    return OV3::Format::count(filteredApps().size()) + QStringLiteral(" z ")
        + OV3::Format::count(total) + u' ' + noun;
}

void UninstallerScreenState::setConfirmUninstall(bool shown)
{
    if (shown == confirmUninstall_)
        return;
    confirmUninstall_ = shown;
    Q_EMIT changed();
}

// No value means that no search has finished for this application; an empty list means that one
// has and there is nothing to offer.
std::optional<QList<AppLeftoverPtr>> UninstallerScreenState::cachedLeftovers(const QUuid& app) const
{
    const auto found = cachedLeftovers_.constFind(app);
    if (found == cachedLeftovers_.constEnd())
        return std::nullopt;
    return *found;
}

bool UninstallerScreenState::uninstalling() const
{
    return services_.removal->removing();
}

QString UninstallerScreenState::uninstallProgress() const
{
    return services_.removal->progress();
}

void UninstallerScreenState::startScan()
{
    // A scan that found nothing leaves the list empty, so the next call scans again.
    if (!apps_.isEmpty() || scanning_)
        return;
    // The run of an earlier visit is still moving bundles this scan would list.
    if (services_.removal->removing()) {
        scanAfterRemoval_ = true;
        return;
    }
    scanning_ = true;
    Q_EMIT changed();
    QPointer<UninstallerScreenState> self(this);
    // The scan function is copied into the job so that the worker never reads the state, which may
    // be destroyed meanwhile. The guarded pointer is tested only on the main thread, where the
    // state lives.
    pool().start([self, scan = services_.scanApps] {
        QList<InstalledAppPtr> apps = scan();
        onMainThread([self, apps = std::move(apps)] {
            if (!self)
                return;
            self->apps_ = apps;
            self->scanning_ = false;
            self->services_.logger->write(QStringLiteral("INFO"), QStringLiteral("Uninstaller"),
                QStringLiteral("Deinstalator 3.0: znaleziono %1 aplikacji").arg(apps.size()));
            Q_EMIT self->changed();
        });
    });
}

// Shows the application and starts its leftover search when needed. Apple's system applications
// are shown without a search, and a cached result is used at once. If A is picked, then B, then A
// again while A's first search still runs, no second one starts: the first fills the column when
// it ends.
void UninstallerScreenState::selectApp(const InstalledAppPtr& app)
{
    if (uninstalling() || !app)
        return;
    selectedApp_ = app;
    resultMessage_.reset();
    leftovers_ = cachedLeftovers_.value(app->id);
    loadingLeftovers_ = false;
    if (app->isAppleSystem || cachedLeftovers_.contains(app->id)) {
        Q_EMIT changed();
        return;
    }
    loadingLeftovers_ = true;
    // Has to be read before the insert below, after which the id would be found every time and no
    // search would start.
    const bool running = loadingIDs_.contains(app->id);
    loadingIDs_.insert(app->id);
    Q_EMIT changed();
    if (running)
        return;
    QPointer<UninstallerScreenState> self(this);
    pool().start([self, app, find = services_.findLeftovers] {
        QList<AppLeftoverPtr> found = find(*app);
        onMainThread([self, app, found = std::move(found)] {
            if (!self)
                return;
            self->cachedLeftovers_.insert(app->id, found);
            self->loadingIDs_.remove(app->id);
            // A search that ends after another application was picked fills the cache only.
            if (self->selectedApp_ && self->selectedApp_->id == app->id) {
                self->leftovers_ = found;
                self->loadingLeftovers_ = false;
            }
            Q_EMIT self->changed();
        });
    });
}

void UninstallerScreenState::setChecked(const InstalledAppPtr& app, bool checked)
{
    if (!app || app->isAppleSystem)
        return;
    if (checked) {
        // Inserted before selectApp, which may emit changed, so that the refresh it causes already
        // sees the tick. Selecting also starts the leftover search, without which the batch would
        // hold the bundle alone.
        checkedApps_.insert(app->id);
        selectApp(app);
    } else {
        // Unticking keeps the cache and the choices made among the leftovers, so ticking again
        // brings back the same batch.
        checkedApps_.remove(app->id);
    }
    resultMessage_.reset();
    Q_EMIT changed();
}

void UninstallerScreenState::setLeftoverSelected(const AppLeftoverPtr& leftover, bool selected)
{
    // The cache and the shown list hold pointers to the same item, so this one write changes both.
    // Clearing a leftover's tick does not untick its application.
    leftover->selected = selected;
    if (selected && selectedApp_ && !selectedApp_->isAppleSystem)
        checkedApps_.insert(selectedApp_->id);
    resultMessage_.reset();
    Q_EMIT changed();
}

// Follows the order of the scan. A ticked id that is no longer in the list is passed over.
QList<InstalledAppPtr> UninstallerScreenState::targetApps() const
{
    QList<InstalledAppPtr> targets;
    for (const InstalledAppPtr& app : apps_)
        if (checkedApps_.contains(app->id) && !app->isAppleSystem)
            targets.append(app);
    return targets;
}

bool UninstallerScreenState::canUninstall() const
{
    if (uninstalling() || targetApps().isEmpty())
        return false;
    // Only searches of ticked applications block: with A and B ticked, a running search for B
    // holds the removal back, one for an unticked C does not. Otherwise B would go without its
    // leftovers.
    return !checkedApps_.intersects(loadingIDs_);
}

QList<AppLeftoverPtr> UninstallerScreenState::batchLeftovers() const
{
    QList<AppLeftoverPtr> batch;
    // Two applications can list the same path; it is counted once, so a shared 10 MB folder adds
    // 10 MB to the batch and not 20.
    QSet<QByteArray> seen;
    for (const InstalledAppPtr& app : targetApps())
        for (const AppLeftoverPtr& leftover : cachedLeftovers_.value(app->id))
            if (leftover->selected && !seen.contains(leftover->path)) {
                seen.insert(leftover->path);
                batch.append(leftover);
            }
    return batch;
}

qint64 UninstallerScreenState::batchBytes() const
{
    qint64 bytes = 0;
    // A bundle already in the Trash from an earlier run no longer counts: with a moved 300 MB
    // bundle and one 5 MB leftover still to go, the sum is 5 MB.
    for (const InstalledAppPtr& app : targetApps())
        if (!movedBundles_.contains(app->id))
            bytes += app->size;
    for (const AppLeftoverPtr& leftover : batchLeftovers())
        bytes += leftover->size;
    return bytes;
}

// Counts items to move, not applications: two applications, one with its bundle already moved, and
// three ticked leftovers make 3 + 1 = 4.
OVConfirmCopy::Copy UninstallerScreenState::confirmCopy() const
{
    qint64 count = batchLeftovers().size();
    for (const InstalledAppPtr& app : targetApps())
        count += movedBundles_.contains(app->id) ? 0 : 1;
    return OVConfirmCopy::make(count, batchBytes(), false, false);
}

QString UninstallerScreenState::confirmMessage() const
{
    QStringList names;
    for (const InstalledAppPtr& app : targetApps())
        names << app->name;
    return names.join(QStringLiteral(", ")) + QStringLiteral("\n\n") + confirmCopy().message;
}

// Walks the list once per kind, which keeps the found order inside a section. A kind absent from
// the table below would not be shown at all, so a new one must be added there.
QList<UninstallerScreenState::LeftoverSection> UninstallerScreenState::groupedLeftovers() const
{
    // Not the declaration order: the user's data first, the small and regenerated items last.
    static constexpr LeftoverKind order[] = { LeftoverKind::applicationSupport,
        LeftoverKind::containers, LeftoverKind::webData, LeftoverKind::appScripts,
        LeftoverKind::preferences, LeftoverKind::caches, LeftoverKind::logs,
        LeftoverKind::savedState, LeftoverKind::launchAgents, LeftoverKind::cookies };
    QList<LeftoverSection> sections;
    for (LeftoverKind kind : order) {
        LeftoverSection section { kind, {} };
        for (const AppLeftoverPtr& leftover : leftovers_)
            if (leftover->kind == kind)
                section.items.append(leftover);
        if (!section.items.isEmpty())
            sections.append(std::move(section));
    }
    return sections;
}

void UninstallerScreenState::performUninstall()
{
    // Tested again because the state may have changed since the button was enabled.
    if (!canUninstall())
        return;
    QList<UninstallRemovalStore::PlanItem> plan;
    for (const InstalledAppPtr& app : targetApps()) {
        UninstallRemovalStore::PlanItem item { app, {} };
        for (const AppLeftoverPtr& leftover : cachedLeftovers_.value(app->id))
            if (leftover->selected)
                item.leftovers.append(leftover);
        plan.append(std::move(item));
    }
    resultMessage_.reset();
    // Set before the call, so that an outcome reported while remove is still executing is accepted
    // as this state's own.
    runOwned_ = true;
    services_.removal->remove(std::move(plan), movedBundles_);
    Q_EMIT changed();
}

// Handles one application. If the bundle stayed, the leftovers that moved are dropped and the
// application remains ticked. If the bundle moved but some leftovers failed, it stays listed with
// those alone, ready for another try. If everything moved, it leaves the ticks, the list and the
// detail.
void UninstallerScreenState::applyOutcome(const UninstallRemovalStore::AppOutcome& outcome)
{
    if (!outcome.bundleMoved) {
        // The leftovers go before the bundle: those already in the Trash are no longer
        // offered, the application and the rest stay.
        if (outcome.movedLeftovers.isEmpty())
            return;
        QList<AppLeftoverPtr> remaining = cachedLeftovers_.value(outcome.app);
        remaining.removeIf([&outcome](const AppLeftoverPtr& leftover) {
            return outcome.movedLeftovers.contains(leftover->path);
        });
        cachedLeftovers_.insert(outcome.app, remaining);
        if (selectedApp_ && selectedApp_->id == outcome.app)
            leftovers_ = remaining;
        Q_EMIT changed();
        return;
    }
    // Remembered so that a second run, for leftovers that failed, neither counts this bundle nor
    // adds its size; the set is also passed to the store.
    movedBundles_.insert(outcome.app);
    QList<AppLeftoverPtr> remaining;
    // Keeps the failed leftovers only; those that were never ticked disappear from the offer as
    // well.
    for (const AppLeftoverPtr& leftover : cachedLeftovers_.value(outcome.app))
        if (outcome.failedLeftovers.contains(leftover->path))
            remaining.append(leftover);
    cachedLeftovers_.insert(outcome.app, remaining);
    const bool shown = selectedApp_ && selectedApp_->id == outcome.app;
    if (!outcome.failedLeftovers.isEmpty()) {
        if (shown)
            leftovers_ = remaining;
    } else {
        checkedApps_.remove(outcome.app);
        apps_.removeIf([&outcome](const InstalledAppPtr& app) { return app->id == outcome.app; });
        if (shown) {
            // Without this the detail would go on showing an application that the list no longer
            // has.
            selectedApp_.reset();
            leftovers_.clear();
        }
    }
    Q_EMIT changed();
}

// Chooses between three texts: nothing left behind is a success, 3 moved with 1 name left behind
// is a partial removal, and 0 moved with names left behind is a failure. The partial case also
// counts as failed, so the screen shows the names.
void UninstallerScreenState::finishRun(const UninstallRemovalStore::RunOutcome& outcome)
{
    runOwned_ = false;
    const qsizetype notMoved = outcome.notMovedNames.size();
    resultFailed_ = notMoved > 0;
    failedAppsSummary_ = QStringLiteral("Nie przeniesiono: %1. Elementy pozostają zaznaczone.")
                             .arg(outcome.notMovedNames.join(QStringLiteral(", ")));
    const QString size = OV3::Format::fileSize(outcome.movedBytes);
    if (notMoved == 0)
        resultMessage_ = QStringLiteral("Przeniesiono do Kosza: %1.").arg(size);
    else if (outcome.movedCount > 0)
        resultMessage_ = QStringLiteral("Usuwanie częściowe. Przeniesiono do Kosza: %1.").arg(size);
    else
        resultMessage_ = QStringLiteral(
            "Nie udało się przenieść aplikacji do Kosza. Żadne pliki nie zostały usunięte.");
    Q_EMIT changed();
}
