#pragma once

#include "Foundation/Clock.h"
#include "Models/BatteryHealthInfo.h"
#include "Models/FanReading.h"
#include "Models/LoadReading.h"
#include "Models/ProcessEntries.h"
#include "Models/TemperatureReading.h"
#include "Models/TemperatureSample.h"
#include "Platform/DiskTools.h"
#include "Platform/GpuStatistics.h"
#include "Platform/HostStatistics.h"
#include "Platform/PowerSources.h"
#include "Platform/ProcessTable.h"
#include "Platform/Settings.h"
#include "Platform/Smc.h"
#include "Platform/StatusItem.h"
#include "Platform/SystemInfo.h"
#include "Platform/Workspace.h"
#include "Services/Monitor/TemperatureService.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

// The live system monitor: temperatures, fans, load, memory and battery, sampled on a
// 2-second tick only while somebody looks: every tick while a temperatures screen is shown
// or the menu-bar panel is open, every third tick while only the menu-bar temperatures are
// on, never otherwise. A pass reads on the monitor's own thread and publishes on the main
// thread. Its menu-bar panel opens screens of the main window through ScreenNavigator,
// which the application registers. Main thread only.
class AppLogger;

class TemperatureMonitor : public QObject
{
    Q_OBJECT
public:
    struct Sources {
        std::shared_ptr<const Platform::Smc> smc;
        std::shared_ptr<const Platform::HostStatistics> host;
        std::shared_ptr<const Platform::GpuStatistics> gpus;
        std::shared_ptr<const Platform::SystemInfo> system;
        std::shared_ptr<const Platform::PowerSources> power;
        std::shared_ptr<const Platform::DiskTools> disks;
        std::shared_ptr<Platform::Settings> settings;
        std::shared_ptr<Platform::StatusBar> statusBar;
        AppLogger* logger = nullptr;
        // Names the status item's place in the menu bar.
        QString bundleIdentifier;
        Clock* clock = nullptr;
        // The application lists and quitting.
        std::shared_ptr<const Platform::ProcessTable> processes;
        std::shared_ptr<Platform::Workspace> workspace;

        static Sources defaults();
    };

    static inline const QString menuBarTempsKey = QStringLiteral("orvelune.menuBarTemps");
    static constexpr int historyLimit = 150;

    // Starts the tick.
    explicit TemperatureMonitor(Sources sources, QObject* parent = nullptr);
    ~TemperatureMonitor() override;

    static TemperatureMonitor& shared();

    const TemperatureReading& reading() const { return reading_; }
    bool isReading() const { return isReading_; }
    // The running pass is the tick's own, which nobody has asked for since it began: a view
    // may leave its "reading" look off for it until it has run long enough to be seen.
    bool isRoutinePass() const { return isReading_ && routinePass_; }
    // The last pass found no temperature at all.
    bool unavailable() const { return unavailable_; }
    const std::optional<MemoryReading>& memory() const { return memory_; }
    const std::optional<BatteryHealthInfo>& batteryInfo() const { return batteryInfo_; }
    const LoadReading& load() const { return load_; }
    const QList<FanReading>& fans() const { return fans_; }
    // A pass has been published, so empty fans mean that the machine has none readable.
    bool fansRead() const { return fansRead_; }
    // The last pass read the controller's fan count, so empty fans mean that the machine has
    // none; a controller that gives no count (Linux without fan sensors) leaves this false.
    bool fansCounted() const { return fansCounted_; }
    // Per cent, under "cpu" and "gpu".
    const QHash<QString, QList<TemperatureSample>>& loadHistory() const { return loadHistory_; }
    // Degrees Celsius; a kind appears with its first sample.
    const std::map<TemperatureService::Kind, QList<TemperatureSample>>& history() const
    {
        return history_;
    }

    int screenSubscribers() const { return screenSubscribers_; }
    void addScreenSubscriber() { ++screenSubscribers_; }
    // Never below 0.
    void removeScreenSubscriber() { screenSubscribers_ = std::max(0, screenSubscribers_ - 1); }
    bool panelVisible() const { return panelVisible_; }
    void setPanelVisible(bool visible) { panelVisible_ = visible; }
    bool menuBarTemps() const;
    // Stores the user's setting and applies it to the status item at once.
    void setMenuBarTemps(bool on);

    // The applications using most processor time, read by every pass while wantsCPUApps()
    // holds; a pass that measures nothing keeps the last list.
    const QList<ProcessCPUEntry>& topCPUApps() const { return topCPUApps_; }
    bool wantsCPUApps() const { return wantsCPUApps_; }
    void setWantsCPUApps(bool wanted) { wantsCPUApps_ = wanted; }
    // The applications holding most memory, read while a screen shows the list: on every
    // third pass counted by memoryAppsTick(), and on every pass while the list is empty.
    // Their footprints are the costliest reading of all, so a closed list reads none.
    const QList<ProcessMemoryEntry>& topMemoryApps() const { return topMemoryApps_; }
    qint64 memoryAppsTick() const { return memoryAppsTick_; }
    bool wantsMemoryApps() const { return wantsMemoryApps_; }
    // A list opened is read by the next pass, however old the counter.
    void setWantsMemoryApps(bool wanted);
    // Quits an application of the memory list, and 2 s later reads that list anew so that
    // it shows what was freed. The later signals and the new reading belong to the monitor,
    // so they happen also when the screen that asked is gone. False when nothing could be
    // started.
    bool quitMemoryApp(const ProcessMemoryEntry& entry);
    // Quits an application of the processor list when it may be quit, then measures anew.
    void quitCPUApp(const ProcessCPUEntry& entry);

    // Starts one pass; dropped, not queued, while one runs (which then counts as asked for).
    void refresh();
    void tick();
    // Shows, updates or removes the menu-bar temperatures by the user's setting, and logs
    // their state when it changed.
    void syncStatusItem();
    void showMainWindow();

    // The status item while the setting keeps it; its menu's rows are 0 to 4 (four sensors
    // and the fans), then a separator, "Otwórz Zorbelin" and "Ukryj z paska menu".
    Platform::StatusItem* statusItem() const { return statusItem_.get(); }
    // The compact title, kept and logged: the tray shows no text beside its icon.
    const QString& statusTitle() const { return statusTitle_; }
    void statusButtonClicked(Platform::StatusItem::Click click, bool control);
    void hideFromMenuBar();

Q_SIGNALS:
    void statusItemSynced();
    // Any of the readings, the histories, the application lists or isReading() changed.
    void readingChanged();

private:
    struct PassState;
    struct Sample;
    struct ListsWanted;

    // Main thread, asked by a running pass.
    ListsWanted nextLists();
    // A running pass's question to the main thread; none wanted once the monitor is gone.
    static ListsWanted askForLists(const std::shared_ptr<PassState>& state);
    void startPass(bool routine);
    void publish(const Sample& sample);
    void record(TemperatureService::Kind kind, std::optional<double> value, const QDateTime& at);
    void startDiskFallback();
    void makeStatusItem();
    void updateStatusItem();
    void showFallbackMenu();
    void log(const QString& message);

    Sources sources_;
    std::shared_ptr<PassState> passState_;
    std::unique_ptr<Clock::Timer> timer_;

    TemperatureReading reading_;
    bool isReading_ = false;
    bool routinePass_ = false;
    bool unavailable_ = false;
    std::optional<MemoryReading> memory_;
    std::optional<BatteryHealthInfo> batteryInfo_;
    LoadReading load_;
    QList<FanReading> fans_;
    bool fansRead_ = false;
    bool fansCounted_ = false;
    QList<ProcessCPUEntry> topCPUApps_;
    bool wantsCPUApps_ = false;
    QList<ProcessMemoryEntry> topMemoryApps_;
    qint64 memoryAppsTick_ = 0;
    bool wantsMemoryApps_ = false;
    QHash<QString, QList<TemperatureSample>> loadHistory_;
    std::map<TemperatureService::Kind, QList<TemperatureSample>> history_;
    std::optional<QDateTime> lastDiskRead_;
    std::optional<double> diskFallback_;
    int screenSubscribers_ = 0;
    bool panelVisible_ = false;
    qint64 tickCount_ = 0;
    QString ostatniStanPaska_;
    std::unique_ptr<Platform::StatusItem> statusItem_;
    QStringList statusRows_;
    QString statusTitle_;
};
