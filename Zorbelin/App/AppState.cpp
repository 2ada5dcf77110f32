/*
 * Holds the window's shared state and owns the stores behind its screens. Construction fills in
 * absent services, builds the stores, restores saved values and queues the update check. Setters
 * store the new value before they emit, so a listener reads the current state, and they emit a
 * general signal beside the specific ones. Update requests are forwarded to the checker, which
 * reaches back to the window through a small host object.
 */
#include "App/AppState.h"

#include "App/DupRemovalStore.h"
#include "App/DupScanStore.h"
#include "App/JunkCleanStore.h"
#include "App/LargeRemovalStore.h"
#include "App/LargeScanStore.h"
#include "App/MaintenanceStore.h"
#include "App/ShredStore.h"
#include "App/SpaceScanStore.h"
#include "App/UninstallRemovalStore.h"
#include "App/WynikiSkanow.h"
#include "Models/AppVersion.h"
#include "Models/OnboardingState.h"
#include "Platform/Settings.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/AppearanceApplier.h"
#include "Services/Core/PermissionsService.h"

#include <QPointer>

namespace
{

// Nothing here reads this setting; the constructor deletes it from the stored settings.
const QString kObsoleteThemeKey = QStringLiteral("orvelune.theme");
const QString kInfo = QStringLiteral("INFO");

} // namespace

// The update check sees the window only through this: whether the onboarding or another
// sheet is in the way, and how its own sheet is opened.
class AppState::UpdateHost : public UpdateChecker::Host
{
public:
    explicit UpdateHost(AppState& app)
        : app_(app)
    {
    }
    bool onboardingShown() const override { return app_.showOnboarding_; }
    bool sheetOpen() const override { return app_.activeSheet_.has_value(); }
    void presentUpdateSheet() override { app_.setActiveSheet(ActiveSheet::update); }

private:
    // A plain reference suffices because the AppState owns this host.
    AppState& app_;
};

AppState::AppState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    // Only absent services are replaced, so a caller can supply a clock of its own and still get
    // the default logger.
    const Services fallback = Services::defaults();
    if (!services_.clock)
        services_.clock = fallback.clock;
    if (!services_.logger)
        services_.logger = fallback.logger;

    // The nested services inherit the clock and logger settled above, which is why this comes
    // second. A supplied clock thus drives the update check and battery recorder too, unless they
    // were given their own.
    if (!services_.updates.clock)
        services_.updates.clock = services_.clock;
    if (!services_.updates.logger)
        services_.updates.logger = services_.logger;
    if (!services_.batteryRecorder.clock)
        services_.batteryRecorder.clock = services_.clock;

    showOnboarding_ = OnboardingState::needsOnboarding();
    spaceScan_ = std::make_unique<SpaceScanStore>();
    // Must exist before the duplicate and large-file stores below, which take it by reference.
    // Each scan store and its removal store thereby work on the same results object.
    wynikiSkanow_ = std::make_unique<WynikiSkanow>();
    DupScanStore::Services scanServices;
    scanServices.logger = services_.logger;
    dupScan_ = std::make_unique<DupScanStore>(*wynikiSkanow_, scanServices);
    DupRemovalStore::Services removalServices;
    removalServices.logger = services_.logger;
    dupRemoval_ = std::make_unique<DupRemovalStore>(*wynikiSkanow_, removalServices);
    LargeScanStore::Services largeScanServices;
    largeScanServices.logger = services_.logger;
    largeScan_ = std::make_unique<LargeScanStore>(*wynikiSkanow_, largeScanServices);
    LargeRemovalStore::Services largeRemovalServices;
    largeRemovalServices.logger = services_.logger;
    largeRemoval_ = std::make_unique<LargeRemovalStore>(*wynikiSkanow_, largeRemovalServices);
    UninstallRemovalStore::Services uninstallServices;
    uninstallServices.clock = services_.clock;
    uninstallServices.logger = services_.logger;
    uninstallRemoval_ = std::make_unique<UninstallRemovalStore>(uninstallServices);
    JunkCleanStore::Services junkServices;
    junkServices.logger = services_.logger;
    junkClean_ = std::make_unique<JunkCleanStore>(std::move(junkServices));
    ShredStore::Services shredServices;
    shredServices.logger = services_.logger;
    shredder_ = std::make_unique<ShredStore>(shredServices);
    maintenance_ = std::make_unique<MaintenanceStore>(MaintenanceStore::Engines::system());
    Platform::settings().remove(kObsoleteThemeKey);
    // With nothing stored, the path keeps its initial value.
    if (const auto stored = Platform::settings().value(lastScanPathKey))
        lastScanPath_ = stored->toString();
    hasFullDiskAccess_ = PermissionsService::hasFullDiskAccess();
    applyAppearance();
    // Applied once at once and once more 300 ms later.
    clock().after(std::chrono::milliseconds(300), this, [this] { applyAppearance(); });
    spaceScan_->refreshDiskFigures();
    // The task uses updates_, which is created only further down, so it must not run inside this
    // call.
    startStartupTask();
    batteryRecorder_ = std::make_unique<BatteryRecorder>(services_.batteryRecorder);
    // The host comes before the checker, which is handed a reference to it.
    updateHost_ = std::make_unique<UpdateHost>(*this);
    updates_ = std::make_unique<UpdateChecker>(services_.updates, *updateHost_);
    // A change in the checker is passed on as this object's own signals, so listeners need not
    // know the checker.
    connect(updates_.get(), &UpdateChecker::changed, this, [this] {
        Q_EMIT updateStateChanged();
        Q_EMIT changed();
    });
}

// Defined here because destroying the update host needs its full class, which only this source
// file has.
AppState::~AppState() = default;

void AppState::setScreen3(OV3Screen screen)
{
    // Emits even when the screen stays the same, and leaves the previous screen untouched; go()
    // adds both the check and the record.
    screen3_ = screen;
    Q_EMIT screenChanged();
    Q_EMIT changed();
}

void AppState::go(OV3Screen target)
{
    // Going to the current screen does nothing, so the previous screen is not overwritten with the
    // current one.
    if (target == screen3_)
        return;
    services_.logger->write(kInfo, QStringLiteral("nav"),
        QStringLiteral("go: ") + OV3Screens::rawValue(screen3_) + QStringLiteral(" -> ")
            + OV3Screens::rawValue(target));
    // Must be saved before setScreen3 replaces the current screen.
    previousScreen_ = screen3_;
    setScreen3(target);
}

void AppState::setActiveSheet(std::optional<ActiveSheet> sheet)
{
    activeSheet_ = sheet;
    Q_EMIT activeSheetChanged();
    Q_EMIT changed();
    // This value is a request rather than a lasting sheet. It is announced, then the nested call
    // clears it and announces again, and only then do the privacy settings open. The nested call
    // passes none, so it goes no deeper.
    if (sheet == ActiveSheet::fdaWarning) {
        setActiveSheet(std::nullopt);
        PermissionsService::openPrivacySettings();
    }
}

void AppState::setHasFullDiskAccess(bool granted)
{
    // Compared before the old value is overwritten. Setting false over false emits only the
    // general signal; false to true emits both, the general one first.
    const bool differs = granted != hasFullDiskAccess_;
    hasFullDiskAccess_ = granted;
    Q_EMIT changed();
    if (differs)
        Q_EMIT fullDiskAccessChanged();
}

void AppState::setLastScanPath(const QString& path)
{
    lastScanPath_ = path;
    // Saved at once, so the next AppState built from these settings starts with this path.
    Platform::settings().setValue(lastScanPathKey, path);
    Q_EMIT changed();
}

void AppState::setShowOnboarding(bool show)
{
    // Taken before the assignment, since afterwards the two values would always be equal.
    const bool differs = show != showOnboarding_;
    showOnboarding_ = show;
    Q_EMIT changed();
    if (differs)
        Q_EMIT showOnboardingChanged();
}

void AppState::setWhatsNewRelease(const std::optional<WhatsNewRelease>& release)
{
    whatsNewRelease_ = release;
    Q_EMIT changed();
}

void AppState::showWhatsNewManually()
{
    // The onboarding has precedence, so the request is dropped rather than kept for later.
    if (showOnboarding_)
        return;
    auto release = WhatsNewContent::release(AppVersion::shortVersion(), services_.releases);
    // When the running version has no notes of its own, the first release in the list stands in.
    // An empty list shows no sheet.
    if (!release && !services_.releases.isEmpty())
        release = services_.releases.first();
    if (!release)
        return;
    // Set before the sheet opens, so listeners to the sheet's signal already find the release.
    setWhatsNewRelease(release);
    setActiveSheet(ActiveSheet::whatsNew);
}

void AppState::applyAppearance()
{
    AppearanceApplier::shared().applyDark();
}

void AppState::startStartupTask()
{
    // Queued, so the task starts after the constructor has returned.
    QPointer<AppState> self(this);
    clock().after(std::chrono::milliseconds(0), this, [self] {
        // The check waits for the ping's callback. This object may be deleted in the meantime,
        // which turns the guarded pointer null and makes the callback do nothing.
        self->services_.ping([self] {
            if (self)
                self->updates_->runScheduledCheck();
        });
    });
}

void AppState::checkForUpdates(std::function<void()> done)
{
    // The callback is handed over to the checker; nothing here calls it.
    updates_->checkForUpdates(std::move(done));
}

void AppState::pokazPopupAktualizacji(const QString& version)
{
    updates_->pokazPopupAktualizacji(version);
}

void AppState::pokazZaleglaAktualizacjeJesliCzeka()
{
    updates_->pokazZaleglaAktualizacjeJesliCzeka();
}
