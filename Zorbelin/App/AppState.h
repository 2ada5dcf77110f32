#pragma once

#include "Foundation/Clock.h"
#include "Models/ActiveSheet.h"
#include "Models/AppUpdateInfo.h"
#include "Models/OV3Screen.h"
#include "Services/Health/BatteryRecorder.h"
#include "Services/SmartCare/SmartCareEngines.h"
#include "Services/Updates/UpdateChecker.h"
#include "Services/Updates/WhatsNewContent.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class AppLogger;
class TemperatureMonitor;
class DupRemovalStore;
class DupScanStore;
class JunkCleanStore;
class LargeRemovalStore;
class MaintenanceStore;
class ShredStore;
class LargeScanStore;
class SpaceScanStore;
class UninstallRemovalStore;
class WynikiSkanow;

// The application's central state: navigation, the one open sheet, Full Disk Access, the
// onboarding flag and the release notes to show. It holds the stores that outlive screens
// (the space map's scan), the update check and the battery's recorder. One instance per process,
// created with the window's first content. Main thread only; every write is announced through
// changed().
class AppState : public QObject
{
    Q_OBJECT
public:
    // What the state calls out to; the defaults are the application's own services.
    struct Services {
        Clock* clock = nullptr;
        AppLogger* logger = nullptr;
        // The start-up heartbeat; done runs when the service answered (the answer is unused).
        std::function<void(std::function<void()> done)> ping;
        // Its clock and log default to the two above.
        UpdateChecker::Services updates;
        QList<WhatsNewRelease> releases = WhatsNewContent::releases();
        // The engines of each window's one-click check.
        SmartCareSetup smartCare;
        // Where the battery's history is kept while the application runs; its clock defaults
        // to the one above.
        BatteryRecorder::Services batteryRecorder;
        // The live monitor of the home screen, the resources screen and the menu-bar panel,
        // which outlives them all.
        TemperatureMonitor* monitor = nullptr;

        static Services defaults();
    };

    inline static const QString lastScanPathKey = QStringLiteral("orvelune.lastScanPath");

    explicit AppState(Services services = Services::defaults(), QObject* parent = nullptr);
    ~AppState() override;

    OV3Screen screen3() const { return screen3_; }
    // A direct write: no log line, previousScreen unchanged (the disk-health screen's link).
    void setScreen3(OV3Screen screen);
    std::optional<OV3Screen> previousScreen() const { return previousScreen_; }
    void go(OV3Screen target);

    std::optional<ActiveSheet> activeSheet() const { return activeSheet_; }
    void setActiveSheet(std::optional<ActiveSheet> sheet);

    bool hasFullDiskAccess() const { return hasFullDiskAccess_; }
    // Written on every pass of its writers; announced as a change only when it differs.
    void setHasFullDiskAccess(bool granted);

    const std::optional<QString>& lastScanPath() const { return lastScanPath_; }
    void setLastScanPath(const QString& path);

    bool showOnboarding() const { return showOnboarding_; }
    void setShowOnboarding(bool show);

    const std::optional<WhatsNewRelease>& whatsNewRelease() const { return whatsNewRelease_; }
    void setWhatsNewRelease(const std::optional<WhatsNewRelease>& release);
    void showWhatsNewManually();

    SpaceScanStore& spaceScan() const { return *spaceScan_; }

    // The update check's state; its changes are announced as updateStateChanged().
    UpdateChecker& updates() const { return *updates_; }
    const std::optional<AppUpdateInfo>& availableUpdate() const
    {
        return updates_->availableUpdate();
    }
    bool updateCheckFailed() const { return updates_->updateCheckFailed(); }
    const std::optional<QDateTime>& lastUpdateCheckAttempt() const
    {
        return updates_->lastUpdateCheckAttempt();
    }
    bool updateConfigurationMissing() const { return updates_->updateConfigurationMissing(); }
    const QString& updateCheckErrorMessage() const { return updates_->updateCheckErrorMessage(); }
    bool pendingUpdateSheet() const { return updates_->pendingUpdateSheet(); }

    // One update check; done runs after its outcome is written.
    void checkForUpdates(std::function<void()> done = {});
    void pokazPopupAktualizacji(const QString& version);
    void pokazZaleglaAktualizacjeJesliCzeka();

    const Services& services() const { return services_; }
    Clock& clock() const { return *services_.clock; }
    TemperatureMonitor& monitor() const { return *services_.monitor; }

    // The duplicate and large-file results, and the duplicate scan and removal that write
    // them, made with the state and kept as long as it lives.
    WynikiSkanow& wynikiSkanow() const { return *wynikiSkanow_; }
    DupScanStore& dupScan() const { return *dupScan_; }
    DupRemovalStore& dupRemoval() const { return *dupRemoval_; }
    // The large-file scan and removal beside the same results.
    LargeScanStore& largeScan() const { return *largeScan_; }
    LargeRemovalStore& largeRemoval() const { return *largeRemoval_; }
    UninstallRemovalStore& uninstallRemoval() const { return *uninstallRemoval_; }
    // The junk clean, which goes on when its screen is left.
    JunkCleanStore& junkClean() const { return *junkClean_; }
    // The shredder's run, which goes on when its screen is left.
    ShredStore& shredder() const { return *shredder_; }
    // The maintenance tasks and the internet check and repair, which go on when their
    // screen is left.
    MaintenanceStore& maintenance() const { return *maintenance_; }

Q_SIGNALS:
    void changed();
    void screenChanged();
    void activeSheetChanged();
    void fullDiskAccessChanged();
    void showOnboardingChanged();
    void updateStateChanged();

private:
    class UpdateHost;

    void applyAppearance();
    void startStartupTask();

    Services services_;
    std::optional<ActiveSheet> activeSheet_;
    OV3Screen screen3_ = OV3Screen::welcome;
    bool hasFullDiskAccess_ = false;
    std::optional<QString> lastScanPath_;
    bool showOnboarding_ = false;
    std::optional<WhatsNewRelease> whatsNewRelease_;
    std::optional<OV3Screen> previousScreen_;
    std::unique_ptr<SpaceScanStore> spaceScan_;
    std::unique_ptr<UpdateHost> updateHost_;
    std::unique_ptr<UpdateChecker> updates_;
    std::unique_ptr<WynikiSkanow> wynikiSkanow_;
    std::unique_ptr<DupScanStore> dupScan_;
    std::unique_ptr<DupRemovalStore> dupRemoval_;
    std::unique_ptr<LargeScanStore> largeScan_;
    std::unique_ptr<LargeRemovalStore> largeRemoval_;
    std::unique_ptr<UninstallRemovalStore> uninstallRemoval_;
    std::unique_ptr<JunkCleanStore> junkClean_;
    std::unique_ptr<ShredStore> shredder_;
    std::unique_ptr<MaintenanceStore> maintenance_;
    std::unique_ptr<BatteryRecorder> batteryRecorder_;
};
