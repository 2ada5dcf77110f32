#pragma once

#include "Foundation/Clock.h"
#include "Models/AppUpdateInfo.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppLogger;
class HubClient;

// The application's update check: one on demand, one every four hours and one on wake when
// the last attempt is over an hour old; the outcome of each reply; and whether a newly
// offered version opens its sheet at once, waits for the window or for another sheet, or is
// announced by a system notification. Main thread only; every write is announced through
// changed().
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    // The reply of the web service as far as the check reads it.
    using Reply = std::function<void(bool success, const std::optional<QJsonObject>& data)>;

    // What the check reads of the window and asks of it. The application state answers, so
    // the check needs to know nothing of sheets or screens.
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual bool onboardingShown() const = 0;
        virtual bool sheetOpen() const = 0;
        // Called after the version was recorded as shown and the wait was cleared.
        virtual void presentUpdateSheet() = 0;
    };

    // What the check calls out to; the defaults are the application's own services.
    struct Services {
        Clock* clock = nullptr;
        AppLogger* logger = nullptr;
        // One "check_update" exchange for the given version.
        std::function<void(const QString& version, Reply reply)> checkUpdate;
        // The three Mac-state checks, run after every scheduled check.
        std::function<void()> macStateChecks;
        // The system notification about a new version.
        std::function<void(const QString& version)> notifyUpdate;
        // Whether a real window of the application is on screen.
        std::function<bool()> windowOnScreen;
        // Clears what killed update downloads left in the temporary folder, at every check.
        std::function<void()> removeLeftDownloads;

        static Services defaults();
        // The same, with the update check asking the given client, which outlives them.
        static Services defaults(HubClient& hub);
    };

    static constexpr std::chrono::seconds updateInterval { 14400 };
    static constexpr std::chrono::seconds wakeCheckAge { 3600 };
    inline static const QString autoShownUpdateKey
        = QStringLiteral("orvelune.update.autoShownVersion");

    // Removes the partial update downloads that a kill left in the temporary folder; a
    // download under way in any copy of the program stays.
    static void removeLeftDownloads();

    // Starts the periodic and the wake checks; the first check is the caller's to ask for.
    UpdateChecker(Services services, Host& host, QObject* parent = nullptr);
    ~UpdateChecker() override;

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
    // A check followed by the Mac-state checks, whatever its outcome.
    void runScheduledCheck();
    void pokazPopupAktualizacji(const QString& version);
    void pokazZaleglaAktualizacjeJesliCzeka();

Q_SIGNALS:
    void changed();

private:
    void startPeriodicChecks();
    void applyUpdateReply(bool success, const std::optional<QJsonObject>& data);
    void pokazAktualizacjeSamoczynnie(const QString& version);
    void logUpdate(const QString& version, const QString& suffix);
    bool isDevelopmentBuild() const;

    Services services_;
    Host& host_;
    std::optional<AppUpdateInfo> availableUpdate_;
    bool updateCheckFailed_ = false;
    std::optional<QDateTime> lastUpdateCheckAttempt_;
    bool updateConfigurationMissing_ = false;
    QString updateCheckErrorMessage_;
    bool pendingUpdateSheet_ = false;
    std::unique_ptr<Clock::Timer> timer_;
    std::shared_ptr<void> wakeObserver_;
};
