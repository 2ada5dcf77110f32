/*
 * Asks the update service whether a newer version exists, stores the answer and decides how the
 * user learns of it. On-demand, periodic and wake checks meet in checkForUpdates, whose reply goes
 * through applyUpdateReply into the state fields and then, for an offered version, into
 * pokazAktualizacjeSamoczynnie. That step opens the sheet, sends a notification or leaves
 * pendingUpdateSheet_ set for pokazZaleglaAktualizacjeJesliCzeka to pick up later. The version
 * last shown is kept in the settings, so it survives a restart.
 */
#include "Services/Updates/UpdateChecker.h"

#include "Models/AppVersion.h"
#include "Platform/ScratchFolder.h"
#include "Platform/Settings.h"
#include "Platform/Workspace.h"
#include "Services/Core/AppLogger.h"
#include "Services/Updates/UpdateDownloadRules.h"

#include <QPointer>

// Only the clock, the logger and removeLeftDownloads may be left unset; the other callbacks are
// called without a test, and an empty std::function throws when called.
UpdateChecker::UpdateChecker(Services services, Host& host, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
    , host_(host)
{
    if (!services_.clock)
        services_.clock = &Clock::system();
    if (!services_.logger)
        services_.logger = &AppLogger::shared();
    // Must come after the clock default, since it starts the timer on services_.clock at once.
    startPeriodicChecks();
}

UpdateChecker::~UpdateChecker() = default;

void UpdateChecker::startPeriodicChecks()
{
    // This callback holds a bare this, unlike the wake observer below, so the timer must not fire
    // once the checker is gone; timer_ ties its handle to the checker's life.
    timer_ = services_.clock->start(updateInterval, true, [this] { runScheduledCheck(); });
    QPointer<UpdateChecker> self(this);
    wakeObserver_ = Platform::workspace().observeWake([self] {
        if (!self)
            return;
        // With no attempt yet the check runs. Otherwise 3600 seconds since the last attempt still
        // skips it and 3601 runs it.
        const auto& last = self->lastUpdateCheckAttempt_;
        if (last && last->secsTo(self->services_.clock->now()) <= wakeCheckAge.count())
            return;
        self->runScheduledCheck();
    });
}

void UpdateChecker::runScheduledCheck()
{
    QPointer<UpdateChecker> self(this);
    checkForUpdates([self] {
        if (self)
            self->services_.macStateChecks();
    });
}

void UpdateChecker::removeLeftDownloads()
{
    Platform::FileSystem::ScratchFolder::removeLeftBehind(UpdateDownloadRules::kPartialName);
}

void UpdateChecker::checkForUpdates(std::function<void()> done)
{
    if (services_.removeLeftDownloads)
        services_.removeLeftDownloads();
    // Stamped before the request goes out, so a check that fails or gets no reply still counts as
    // an attempt for the wake rule.
    lastUpdateCheckAttempt_ = services_.clock->now();
    Q_EMIT changed();
    QPointer<UpdateChecker> self(this);
    // The reply may come after the checker is destroyed; then neither the state nor done is
    // touched. Otherwise done runs on success and failure alike, which runScheduledCheck relies
    // on.
    services_.checkUpdate(AppVersion::shortVersion(),
        [self, done = std::move(done)](bool success, const std::optional<QJsonObject>& data) {
            if (!self)
                return;
            self->applyUpdateReply(success, data);
            if (done)
                done();
        });
}

void UpdateChecker::applyUpdateReply(bool success, const std::optional<QJsonObject>& data)
{
    const UpdateCheckOutcome outcome = UpdateCheckOutcome::fromReply(success, data);
    updateCheckFailed_ = false;
    updateConfigurationMissing_ = outcome.configurationMissing;
    updateCheckErrorMessage_.clear();
    // A failed or invalid reply leaves availableUpdate_ and pendingUpdateSheet_ as they were, so a
    // version offered earlier stays on offer through a network error. Only a clear "no update"
    // withdraws both.
    switch (outcome.kind) {
    case UpdateCheckOutcome::Kind::noUpdate:
        availableUpdate_.reset();
        pendingUpdateSheet_ = false;
        break;
    case UpdateCheckOutcome::Kind::update:
        availableUpdate_ = outcome.update;
        break;
    case UpdateCheckOutcome::Kind::invalidUpdate:
    case UpdateCheckOutcome::Kind::failed:
        updateCheckFailed_ = true;
        updateCheckErrorMessage_ = outcome.errorMessage();
        break;
    }
    // Announced before the sheet is considered, so listeners already know the new version when the
    // sheet opens.
    Q_EMIT changed();
    if (outcome.kind == UpdateCheckOutcome::Kind::update)
        pokazAktualizacjeSamoczynnie(outcome.update->latestVersion);
}

bool UpdateChecker::isDevelopmentBuild() const
{
    // Only the exact value counts: a build without a channel is treated as public here.
    return AppVersion::kanal() == QStringLiteral("dev");
}

void UpdateChecker::logUpdate(const QString& version, const QString& suffix)
{
    services_.logger->write(QStringLiteral("INFO"), QStringLiteral("update"),
        QStringLiteral("aktualizacja ") + version + suffix);
}

void UpdateChecker::pokazAktualizacjeSamoczynnie(const QString& version)
{
    if (isDevelopmentBuild()) {
        logUpdate(version, QStringLiteral(": build deweloperski, nie zapraszam sam"));
        return;
    }
    // The key holds one version, the last one shown: with "3.4.8" stored, an offer of 3.4.8 stops
    // here and 3.4.9 goes on.
    const auto shown = Platform::settings().value(autoShownUpdateKey);
    if (shown && shown->toString() == version) {
        logUpdate(version, QStringLiteral(": już pokazana, pomijam"));
        return;
    }
    // Nothing is stored on this path, so the next check that offers the version weighs it afresh.
    if (host_.onboardingShown()) {
        logUpdate(version, QStringLiteral(": trwa onboarding, odkładam"));
        return;
    }
    const bool onScreen = services_.windowOnScreen();
    const bool sheetOpen = host_.sheetOpen();
    logUpdate(version,
        QStringLiteral(": okno ")
            + (onScreen ? QStringLiteral("widoczne") : QStringLiteral("schowane"))
            + QStringLiteral(", inne okno nakładkowe: ")
            + (sheetOpen ? QStringLiteral("tak") : QStringLiteral("brak")));
    if (!onScreen) {
        logUpdate(version, QStringLiteral(": okno schowane, wysyłam powiadomienie systemowe"));
        services_.notifyUpdate(version);
        // The sheet is still owed after the notification; this flag lets it open once the window
        // is back.
        pendingUpdateSheet_ = true;
        Q_EMIT changed();
    } else if (!sheetOpen) {
        logUpdate(version, QStringLiteral(": otwieram popup od razu"));
        pokazPopupAktualizacji(version);
    } else {
        logUpdate(version, QStringLiteral(": czeka, aż zamknie się inne okno"));
        pendingUpdateSheet_ = true;
        Q_EMIT changed();
    }
}

void UpdateChecker::pokazPopupAktualizacji(const QString& version)
{
    // The version is recorded and the flag cleared before the signal, so a listener that calls
    // pokazZaleglaAktualizacjeJesliCzeka from changed() finds nothing waiting and cannot open the
    // sheet twice.
    Platform::settings().setValue(autoShownUpdateKey, version);
    pendingUpdateSheet_ = false;
    Q_EMIT changed();
    host_.presentUpdateSheet();
}

void UpdateChecker::pokazZaleglaAktualizacjeJesliCzeka()
{
    // Leaving early keeps the flag, so this can be called at every change of window or sheet until
    // all the conditions hold.
    if (!pendingUpdateSheet_ || !availableUpdate_ || host_.sheetOpen() || host_.onboardingShown()
        || !services_.windowOnScreen())
        return;
    pokazPopupAktualizacji(availableUpdate_->latestVersion);
}
