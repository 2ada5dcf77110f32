#pragma once

#include "Models/ActiveSheet.h"
#include "Models/AppUpdateInfo.h"
#include "Models/OV3Screen.h"
#include "Foundation/Clock.h"
#include "Services/Updates/WhatsNewContent.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class AppLogger;
class CancellationToken;
class ScanState;

// The application's central state: navigation, the one open sheet, Full Disk Access, the
// onboarding flag, the release notes to show, the disk-scan state and the update state.
// One instance per process, created with the window's first content. Main thread only;
// every write is announced through changed().
class AppState : public QObject
{
    Q_OBJECT
public:
    // The reply of the web service as far as the update check reads it.
    using UpdateReply = std::function<void(bool success, const std::optional<QJsonObject>& data)>;

    // What the state calls out to; the defaults are the application's own services.
    struct Services {
        Clock* clock = nullptr;
        AppLogger* logger = nullptr;
        // The start-up heartbeat; done runs when the service answered (the answer is unused).
        std::function<void(std::function<void()> done)> ping;
        // One "check_update" exchange for the given version.
        std::function<void(const QString& version, UpdateReply reply)> checkUpdate;
        // The three Mac-state checks.
        std::function<void()> macStateChecks;
        // The system notification about a new version.
        std::function<void(const QString& version)> notifyUpdate;
        // Whether a real window of the application is on screen.
        std::function<bool()> windowOnScreen;
        QList<WhatsNewRelease> releases = WhatsNewContent::releases();

        static Services defaults();
    };

    static constexpr std::chrono::seconds updateInterval { 14400 };
    static constexpr std::chrono::seconds wakeCheckAge { 3600 };
    inline static const QString autoShownUpdateKey
        = QStringLiteral("orvelune.update.autoShownVersion");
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

    ScanState& scanState() const { return *scanState_; }
    const std::shared_ptr<CancellationToken>& scanToken() const { return scanToken_; }

    // Update state.
    const std::optional<AppUpdateInfo>& availableUpdate() const { return availableUpdate_; }
    bool updateCheckFailed() const { return updateCheckFailed_; }
    const std::optional<QDateTime>& lastUpdateCheckAttempt() const
    {
        return lastUpdateCheckAttempt_;
    }
    bool updateConfigurationMissing() const { return updateConfigurationMissing_; }
    const QString& updateCheckErrorMessage() const { return updateCheckErrorMessage_; }
    bool pendingUpdateSheet() const { return pendingUpdateSheet_; }

    // One update check; done runs after its outcome is written.
    void checkForUpdates(std::function<void()> done = {});
    void pokazPopupAktualizacji(const QString& version);
    void pokazZaleglaAktualizacjeJesliCzeka();

    const Services& services() const { return services_; }
    Clock& clock() const { return *services_.clock; }

Q_SIGNALS:
    void changed();
    void screenChanged();
    void activeSheetChanged();
    void fullDiskAccessChanged();
    void showOnboardingChanged();
    void updateStateChanged();

private:
    void applyAppearance();
    void startStartupTask();
    void startPeriodicUpdateChecks();
    void runScheduledCheck();
    void applyUpdateReply(bool success, const std::optional<QJsonObject>& data);
    void pokazAktualizacjeSamoczynnie(const QString& version);
    void logUpdate(const QString& version, const QString& suffix);
    bool isDevelopmentBuild() const;

    Services services_;
    std::optional<AppUpdateInfo> availableUpdate_;
    bool updateCheckFailed_ = false;
    std::optional<QDateTime> lastUpdateCheckAttempt_;
    bool updateConfigurationMissing_ = false;
    QString updateCheckErrorMessage_;
    std::unique_ptr<Clock::Timer> updateCheckTimer_;
    std::shared_ptr<void> wakeUpdateObserver_;
    std::optional<ActiveSheet> activeSheet_;
    OV3Screen screen3_ = OV3Screen::welcome;
    bool hasFullDiskAccess_ = false;
    std::optional<QString> lastScanPath_;
    bool showOnboarding_ = false;
    std::optional<WhatsNewRelease> whatsNewRelease_;
    std::unique_ptr<ScanState> scanState_;
    std::shared_ptr<CancellationToken> scanToken_;
    std::optional<OV3Screen> previousScreen_;
    bool pendingUpdateSheet_ = false;
};
