/*
 * Drives what the main window does on its own: timers, sheets and toasts, without touching
 * widgets. Showing the content installs the navigator and the notice for failed openings, then
 * starts the access demand, the access probe and the disk-figure loop; removing it stops them. The
 * demand and the probe carry a generation number, and a change of access restarts both under a new
 * one. The application state holds the active sheet and the access flag, and its signals lead back
 * here.
 */
#include "App/MainWindowState.h"

#include "App/AppState.h"
#include "App/AppStateNavigator.h"
#include "App/SpaceScanStore.h"
#include "Models/AppVersion.h"
#include "Models/OnboardingState.h"
#include "Platform/Settings.h"
#include "Services/Core/PermissionsService.h"
#include "Services/Monitor/TemperatureMonitor.h"
#include "Services/Updates/WhatsNewContent.h"

#include "Services/Core/WorkspaceOpening.h"

#include <QPointer>

namespace
{

// A failed opening becomes a toast of the window content that is on screen; once that
// content is gone, nothing is shown.
class ToastNotice : public OpenFailureNotice
{
public:
    explicit ToastNotice(MainWindowState& state)
        : state_(&state)
    {
    }

    void tell(const QString& title, const QString& message) override
    {
        if (state_)
            Q_EMIT state_->toastRequested({ title, message, std::nullopt, {}, true });
    }

    void confirm(const QString& title, const QString& message) override
    {
        if (state_)
            Q_EMIT state_->toastRequested({ title, message, std::nullopt, {}, false });
    }

private:
    // The notice is handed out as a shared object and may outlive the window content, hence the
    // guarded pointer.
    QPointer<MainWindowState> state_;
};

} // namespace

// `sheetWasNone_` starts from the sheet open now, so closing a sheet opened before this object
// existed still counts as a closing.
MainWindowState::MainWindowState(AppState& app, QObject* parent)
    : QObject(parent)
    , app_(app)
    , orchestrator_(std::make_unique<SmartCareOrchestrator>(app.services().smartCare, app.clock()))
    , sheetWasNone_(!app.activeSheet())
{
    connect(&app_, &AppState::activeSheetChanged, this, &MainWindowState::onActiveSheetChanged);
    connect(
        &app_, &AppState::fullDiskAccessChanged, this, &MainWindowState::onFullDiskAccessChanged);
}

MainWindowState::~MainWindowState() = default;

// `shown_` must be set before restartKeyedTasks(), which otherwise starts nothing. The release
// notes come before it too: if their sheet is still open when the demand's delay ends, the demand
// gives way.
void MainWindowState::contentShown()
{
    shown_ = true;
    Platform::Seam<ScreenNavigator>::set(std::make_shared<AppStateNavigator>(app_));
    Platform::Seam<OpenFailureNotice>::set(std::make_shared<ToastNotice>(*this));
    app_.monitor().syncStatusItem();
    updateDiskInfo();
    maybeShowWhatsNew();
    restartKeyedTasks();
    diskTask_ = app_.clock().start(diskInterval, true, [this] { updateDiskInfo(); });
}

void MainWindowState::contentRemoved()
{
    shown_ = false;
    // A tick of an older generation that still comes finds another number and does nothing.
    ++keyGeneration_;
    demandTask_.reset();
    reprobeTask_.reset();
    diskTask_.reset();
}

void MainWindowState::updateDiskInfo()
{
    app_.spaceScan().refreshDiskFigures();
}

void MainWindowState::refreshDiskInfoLater()
{
    // Bound to the store it writes, not to this window content.
    SpaceScanStore* store = &app_.spaceScan();
    app_.clock().after(
        std::chrono::milliseconds(0), store, [store] { store->refreshDiskFigures(); });
}

void MainWindowState::maybeShowWhatsNew()
{
    // The release is looked up only when its sheet could open at once.
    if (OnboardingState::needsOnboarding() || app_.activeSheet())
        return;
    const auto release = WhatsNewService::releaseToAutoShow(
        AppVersion::shortVersion(), Platform::settings(), app_.services().releases);
    if (!release)
        return;
    // Set before the sheet opens, so the release is already there for anything that reacts to the
    // new sheet.
    app_.setWhatsNewRelease(release);
    app_.setActiveSheet(ActiveSheet::whatsNew);
}

// Retires both timers and, while the content is shown, starts those still needed. If the probe's
// tick carries key 4 and finds access, the signal leads here and the generation becomes 5; a later
// tick with key 4 returns at its first check.
void MainWindowState::restartKeyedTasks()
{
    ++keyGeneration_;
    retired_.push_back(std::move(demandTask_));
    retired_.push_back(std::move(reprobeTask_));
    app_.clock().after(std::chrono::milliseconds(0), this, [this] { retired_.clear(); });
    if (!shown_)
        return;
    startDemandTask();
    startReprobeTask();
}

void MainWindowState::startDemandTask()
{
    if (app_.showOnboarding() || app_.hasFullDiskAccess())
        return;
    demandTask_ = app_.clock().start(demandDelay, false, [this, key = keyGeneration_] {
        if (key != keyGeneration_)
            return;
        // Asked again because things may have changed during the delay. The timer fires once, so a
        // demand held back by an open sheet is left to applicationActivated().
        if (!app_.hasFullDiskAccess() && !app_.showOnboarding() && !app_.activeSheet())
            demand();
    });
}

void MainWindowState::startReprobeTask()
{
    // With access there is nothing to probe; if access is lost, the change signal leads to a
    // restart and the probe begins again.
    if (app_.hasFullDiskAccess())
        return;
    reprobeTask_ = app_.clock().start(reprobeInterval, true, [this, key = keyGeneration_] {
        if (key != keyGeneration_)
            return;
        // Written on every pass; a grant changes the key and restarts both tasks.
        app_.setHasFullDiskAccess(PermissionsService::hasFullDiskAccess());
    });
}

// Both ways of asking come through here, so the wait before the next demand counts from whichever
// asked last.
void MainWindowState::demand()
{
    app_.setActiveSheet(ActiveSheet::fdaDemand);
    ostatniePytanieFDA_ = app_.clock().now();
}

void MainWindowState::applicationActivated()
{
    // Goes first: if it opens a sheet, the demand below is skipped.
    app_.pokazZaleglaAktualizacjeJesliCzeka();
    // No earlier demand counts as long ago. After one at 12:00:00, an activation at 12:02:59 gives
    // 179 s and stays quiet, while one at 12:03:00 gives 180 s and may ask.
    const bool longAgo = !ostatniePytanieFDA_
        || ostatniePytanieFDA_->secsTo(app_.clock().now()) >= demandRepeatAfter.count();
    if (!app_.hasFullDiskAccess() && !app_.showOnboarding() && !app_.activeSheet() && longAgo)
        demand();
    refreshDiskInfoLater();
}

void MainWindowState::journalCountChanged()
{
    refreshDiskInfoLater();
}

void MainWindowState::journalChanged()
{
    // Only the junk category is read again; the rest of the check keeps its figures.
    orchestrator_->refresh(SmartCareCategory::smieci);
}

void MainWindowState::onActiveSheetChanged()
{
    // Only the step from some sheet to none counts as a closing; opening a sheet or swapping one
    // for another does not.
    const bool none = !app_.activeSheet();
    const bool closed = none && !sheetWasNone_;
    sheetWasNone_ = none;
    if (!closed)
        return;
    // Bound to the application state, so a window content gone meanwhile changes nothing.
    QPointer<AppState> app(&app_);
    app_.clock().after(
        postponedCheckDelay, &app_, [app] { app->pokazZaleglaAktualizacjeJesliCzeka(); });
}

void MainWindowState::onFullDiskAccessChanged()
{
    // Runs for a loss of access as well as a grant; only a grant goes on to the sheet and the
    // toast.
    restartKeyedTasks();
    if (!app_.hasFullDiskAccess())
        return;
    const auto sheet = app_.activeSheet();
    // Only the two sheets that ask for access are closed; another sheet stays open.
    if (sheet == ActiveSheet::fdaWarning || sheet == ActiveSheet::fdaDemand)
        app_.setActiveSheet(std::nullopt);
    Q_EMIT toastRequested({ QStringLiteral("Dostęp przyznany."),
        QStringLiteral("Zorbelin widzi już cały dysk. Możesz sprawdzić Maca jeszcze raz."),
        std::nullopt, {}, false });
}

void MainWindowState::runtimeHintChanged(bool present, std::function<void()> openReport)
{
    if (!present)
        return;
    Q_EMIT toastRequested({ QStringLiteral("Zorbelin napotkał błąd."),
        QStringLiteral(
            "Możesz wysłać nam zgłoszenie z dziennikiem aplikacji. To pomaga naprawić problem."),
        QStringLiteral("Zgłoś błąd"), std::move(openReport), true });
}

void MainWindowState::setSidebarCollapsed(bool collapsed)
{
    sidebarCollapsed_ = collapsed;
    Q_EMIT sidebarCollapsedChanged(collapsed);
}

void MainWindowState::rescan()
{
    // The old check is cancelled before the new one starts, and the screen changes last.
    orchestrator_->cancel();
    orchestrator_->scanAll();
    app_.go(OV3Screen::scan);
}
