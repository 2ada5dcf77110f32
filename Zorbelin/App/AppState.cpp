#include "App/AppState.h"

#include "Models/AppVersion.h"
#include "Models/OnboardingState.h"
#include "Models/ScanState.h"
#include "Platform/Settings.h"
#include "Platform/Workspace.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/AppearanceApplier.h"
#include "Foundation/CancellationToken.h"
#include "Services/Core/DiskSpaceService.h"
#include "Services/Core/PermissionsService.h"

#include <QPointer>

namespace
{

const QString kObsoleteThemeKey = QStringLiteral("orvelune.theme");
const QString kInfo = QStringLiteral("INFO");

} // namespace

AppState::AppState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    const Services fallback = Services::defaults();
    if (!services_.clock)
        services_.clock = fallback.clock;
    if (!services_.logger)
        services_.logger = fallback.logger;

    showOnboarding_ = OnboardingState::needsOnboarding();
    scanState_ = std::make_unique<ScanState>();
    scanToken_ = std::make_shared<CancellationToken>();
    Platform::settings().remove(kObsoleteThemeKey);
    if (const auto stored = Platform::settings().value(lastScanPathKey))
        lastScanPath_ = stored->toString();
    hasFullDiskAccess_ = PermissionsService::hasFullDiskAccess();
    applyAppearance();
    clock().after(std::chrono::milliseconds(300), this, [this] { applyAppearance(); });
    const DiskSpaceInfo disk = DiskSpaceService::get();
    scanState_->setDiskFigures(disk.total, disk.used, disk.free);
    startStartupTask();
    startPeriodicUpdateChecks();
}

AppState::~AppState() = default;

void AppState::setScreen3(OV3Screen screen)
{
    screen3_ = screen;
    Q_EMIT screenChanged();
    Q_EMIT changed();
}

void AppState::go(OV3Screen target)
{
    if (target == screen3_)
        return;
    services_.logger->write(kInfo, QStringLiteral("nav"),
        QStringLiteral("go: ") + OV3Screens::rawValue(screen3_) + QStringLiteral(" -> ")
            + OV3Screens::rawValue(target));
    previousScreen_ = screen3_;
    setScreen3(target);
}

void AppState::setActiveSheet(std::optional<ActiveSheet> sheet)
{
    activeSheet_ = sheet;
    Q_EMIT activeSheetChanged();
    Q_EMIT changed();
    if (sheet == ActiveSheet::fdaWarning) {
        setActiveSheet(std::nullopt);
        PermissionsService::openPrivacySettings();
    }
}

void AppState::setHasFullDiskAccess(bool granted)
{
    const bool differs = granted != hasFullDiskAccess_;
    hasFullDiskAccess_ = granted;
    Q_EMIT changed();
    if (differs)
        Q_EMIT fullDiskAccessChanged();
}

void AppState::setLastScanPath(const QString& path)
{
    lastScanPath_ = path;
    Platform::settings().setValue(lastScanPathKey, path);
    Q_EMIT changed();
}

void AppState::setShowOnboarding(bool show)
{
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
    if (showOnboarding_)
        return;
    auto release = WhatsNewContent::release(AppVersion::shortVersion(), services_.releases);
    if (!release && !services_.releases.isEmpty())
        release = services_.releases.first();
    if (!release)
        return;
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
        self->services_.ping([self] {
            if (!self)
                return;
            self->checkForUpdates([self] {
                if (self)
                    self->services_.macStateChecks();
            });
        });
    });
}

void AppState::startPeriodicUpdateChecks()
{
    updateCheckTimer_.reset();
    updateCheckTimer_ = clock().start(updateInterval, true, [this] { runScheduledCheck(); });
    wakeUpdateObserver_.reset();
    QPointer<AppState> self(this);
    wakeUpdateObserver_ = Platform::workspace().observeWake([self] {
        if (!self)
            return;
        const auto& last = self->lastUpdateCheckAttempt_;
        if (last && last->secsTo(self->clock().now()) <= wakeCheckAge.count())
            return;
        self->runScheduledCheck();
    });
}

void AppState::runScheduledCheck()
{
    QPointer<AppState> self(this);
    checkForUpdates([self] {
        if (self)
            self->services_.macStateChecks();
    });
}

void AppState::checkForUpdates(std::function<void()> done)
{
    lastUpdateCheckAttempt_ = clock().now();
    Q_EMIT updateStateChanged();
    Q_EMIT changed();
    QPointer<AppState> self(this);
    services_.checkUpdate(AppVersion::shortVersion(),
        [self, done = std::move(done)](bool success, const std::optional<QJsonObject>& data) {
            if (!self)
                return;
            self->applyUpdateReply(success, data);
            if (done)
                done();
        });
}

void AppState::applyUpdateReply(bool success, const std::optional<QJsonObject>& data)
{
    const UpdateCheckOutcome outcome = UpdateCheckOutcome::fromReply(success, data);
    updateCheckFailed_ = false;
    updateConfigurationMissing_ = outcome.configurationMissing;
    updateCheckErrorMessage_.clear();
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
    Q_EMIT updateStateChanged();
    Q_EMIT changed();
    if (outcome.kind == UpdateCheckOutcome::Kind::update)
        pokazAktualizacjeSamoczynnie(outcome.update->latestVersion);
}

bool AppState::isDevelopmentBuild() const
{
    // Only the exact value counts: a build without a channel is treated as public here.
    return AppVersion::kanal() == QStringLiteral("dev");
}

void AppState::logUpdate(const QString& version, const QString& suffix)
{
    services_.logger->write(
        kInfo, QStringLiteral("update"), QStringLiteral("aktualizacja ") + version + suffix);
}

void AppState::pokazAktualizacjeSamoczynnie(const QString& version)
{
    if (isDevelopmentBuild()) {
        logUpdate(version, QStringLiteral(": build deweloperski, nie zapraszam sam"));
        return;
    }
    const auto shown = Platform::settings().value(autoShownUpdateKey);
    if (shown && shown->toString() == version) {
        logUpdate(version, QStringLiteral(": już pokazana, pomijam"));
        return;
    }
    if (showOnboarding_) {
        logUpdate(version, QStringLiteral(": trwa onboarding, odkładam"));
        return;
    }
    const bool onScreen = services_.windowOnScreen();
    logUpdate(version,
        QStringLiteral(": okno ")
            + (onScreen ? QStringLiteral("widoczne") : QStringLiteral("schowane"))
            + QStringLiteral(", inne okno nakładkowe: ")
            + (activeSheet_ ? QStringLiteral("tak") : QStringLiteral("brak")));
    if (!onScreen) {
        logUpdate(version, QStringLiteral(": okno schowane, wysyłam powiadomienie systemowe"));
        services_.notifyUpdate(version);
        pendingUpdateSheet_ = true;
        Q_EMIT updateStateChanged();
        Q_EMIT changed();
    } else if (!activeSheet_) {
        logUpdate(version, QStringLiteral(": otwieram popup od razu"));
        pokazPopupAktualizacji(version);
    } else {
        logUpdate(version, QStringLiteral(": czeka, aż zamknie się inne okno"));
        pendingUpdateSheet_ = true;
        Q_EMIT updateStateChanged();
        Q_EMIT changed();
    }
}

void AppState::pokazPopupAktualizacji(const QString& version)
{
    Platform::settings().setValue(autoShownUpdateKey, version);
    pendingUpdateSheet_ = false;
    Q_EMIT updateStateChanged();
    setActiveSheet(ActiveSheet::update);
}

void AppState::pokazZaleglaAktualizacjeJesliCzeka()
{
    if (!pendingUpdateSheet_ || !availableUpdate_ || activeSheet_ || showOnboarding_
        || !services_.windowOnScreen())
        return;
    pokazPopupAktualizacji(availableUpdate_->latestVersion);
}
