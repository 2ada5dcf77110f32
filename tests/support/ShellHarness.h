#pragma once

#include "App/AppState.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/AppearanceApplier.h"
#include "Services/Monitor/TemperatureMonitor.h"
#include "support/FakeBundleInfo.h"
#include "support/FakeClock.h"
#include "support/FakeDiskTools.h"
#include "support/FakeGpuStatistics.h"
#include "support/FakeHostStatistics.h"
#include "support/FakePowerSources.h"
#include "support/FakePrivacyGate.h"
#include "support/FakeProcessTable.h"
#include "support/FakeSmc.h"
#include "support/FakeStatusBar.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeVolumes.h"
#include "support/FakeWholeDisk.h"
#include "support/FakeWorkspace.h"
#include "support/HeldSmartCareScans.h"
#include "support/ScopedTestSettings.h"

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>

// Everything the application state, its update check and the main window call out to, faked:
// the clock, the settings, the workspace, the privacy gate, the volumes, the bundle's channel,
// the power sources, the log, the live monitor's readings, and a web service whose replies the
// test releases one by one. Every outside call is recorded in `calls`, in order.
class ShellHarness
{
public:
    ShellHarness();
    ~ShellHarness();

    // Onboarding done, so the main window's rules apply.
    void completeOnboarding();
    void setChannel(const QString& channel);
    // What the system volume reports from now on.
    void setDisk(qint64 total, qint64 free);
    // What a laptop's sensors read from now on: processor, graphics, one fan, a battery on
    // the adapter and busy memory.
    void setLaptopReadings();

    std::unique_ptr<AppState> makeState();
    AppState::Services services();
    // The update check's part of services(), for a check built on its own.
    UpdateChecker::Services updateServices();

    // Answers the oldest unanswered update check.
    void replyToCheck(bool success, const std::optional<QJsonObject>& data);
    void replyNoUpdate();
    void replyUpdate(const QString& version);
    // Answers the oldest unanswered heartbeat.
    void replyToPing();
    int pendingChecks() const { return int(checks_.size()); }
    int pendingPings() const { return int(pings_.size()); }

    // Every line written to the log so far, without the time stamp.
    QStringList logLines();
    QStringList logLines(const QString& category);
    AppLogger& logger() { return *logger_; }

    FakeClock clock;
    bool windowOnScreen = true;
    QStringList calls;
    int appearanceApplied = 0;
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FakePrivacyGate> gate
        = std::make_shared<FakePrivacyGate>(FakePrivacyGate::State::denied);
    std::shared_ptr<FakeVolumes> volumes = std::make_shared<FakeVolumes>();
    std::shared_ptr<FakeBundleInfo> bundle = std::make_shared<FakeBundleInfo>();
    // An empty folder of the harness's own, so a whole-disk scan never walks the machine.
    std::shared_ptr<FakeWholeDisk> wholeDisk = std::make_shared<FakeWholeDisk>();
    // No battery unless a test gives one.
    std::shared_ptr<FakePowerSources> power = std::make_shared<FakePowerSources>();
    ScopedTestSettings settings;
    // The window's one-click check answers only when a test says so.
    HeldSmartCareScans smartCare;
    // What the live monitor reads: no sensor, no process, no tray button until a test
    // gives one. It samples only on the harness's clock.
    std::shared_ptr<FakeSmc> smc = std::make_shared<FakeSmc>();
    std::shared_ptr<FakeHostStatistics> host = std::make_shared<FakeHostStatistics>();
    std::shared_ptr<FakeGpuStatistics> gpus = std::make_shared<FakeGpuStatistics>();
    std::shared_ptr<FakeDiskTools> disks = std::make_shared<FakeDiskTools>();
    std::shared_ptr<FakeProcessTable> processes = std::make_shared<FakeProcessTable>();
    std::shared_ptr<FakeStatusBar> tray = std::make_shared<FakeStatusBar>();
    // Made with the first state or on first use, and kept as long as the harness, so it
    // outlives every state; its 2-second tick runs on the harness's clock from then on.
    TemperatureMonitor& monitor();

private:
    class CountingAppearance;

    QTemporaryDir logFolder_;
    QTemporaryDir wholeDiskFolder_;
    std::unique_ptr<AppLogger> logger_;
    std::deque<UpdateChecker::Reply> checks_;
    std::deque<std::function<void()>> pings_;
    Platform::ScopedSeam<Platform::Workspace> workspaceSeam_;
    Platform::ScopedSeam<Platform::PrivacyGate> gateSeam_;
    Platform::ScopedSeam<Platform::Volumes> volumesSeam_;
    Platform::ScopedSeam<Platform::BundleInfo> bundleSeam_;
    Platform::ScopedSeam<AppearanceApplier> appearanceSeam_;
    Platform::ScopedSeam<Platform::WholeDisk> wholeDiskSeam_;
    Platform::ScopedSeam<Platform::PowerSources> powerSeam_;
    std::unique_ptr<TemperatureMonitor> monitor_;
};
