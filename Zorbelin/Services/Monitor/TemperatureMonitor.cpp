/*
 * Runs the monitor's cycle: a clock tick decides on the main thread whether a pass is due, the
 * pass reads the sensors on a single worker thread, and its sample is posted back and published.
 * The monitor's own members are touched on the main thread only; a pass works on copies and on
 * PassState, which it shares with the monitor. Midway the pass stops to ask the main thread which
 * application lists are wanted, so the main thread must never block waiting for a pass. Publishing
 * smooths the values, extends the histories, announces the change and refreshes the status item,
 * which tick creates or removes to follow the stored setting.
 */
#include "Services/Monitor/TemperatureMonitor.h"

#include "Foundation/MainThread.h"
#include "Foundation/ThenOnMainThread.h"
#include "Foundation/WorkerPool.h"
#include "Platform/BundleInfo.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/ApplicationActivation.h"
#include "Services/Health/BatteryHealthService.h"
#include "Services/Health/DiskHealthService.h"
#include "Services/Monitor/LoadService.h"
#include "Services/Monitor/MemoryService.h"
#include "Services/Monitor/MenuBarPanelAccess.h"
#include "Services/Monitor/ProcessCPUService.h"
#include "Services/Monitor/ProcessMemoryService.h"
#include "Services/Monitor/StatusItemTexts.h"

#include <QPointer>

#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;

namespace
{

using Kind = TemperatureService::Kind;

constexpr auto tickInterval = 2000ms;
constexpr qint64 diskFallbackSeconds = 30;
constexpr int appListLimit = 30;
// Long enough for a quit application to have let its memory go.
constexpr auto afterQuitReading = 2000ms;

// One pass at a time, never awaited at exit.
QThreadPool& monitorPool()
{
    return WorkerPool::named(QStringLiteral("monitor"), { .maxThreads = 1 });
}

// `keep` of the previous value and `take` of the fresh one; either alone stands as it is.
std::optional<double> smoothed(
    std::optional<double> previous, std::optional<double> fresh, double keep, double take)
{
    // A reading that fails keeps the last value instead of clearing it. With 0.7 and 0.3, a
    // previous 40 and a fresh 60 give 46.
    if (!fresh)
        return previous;
    if (!previous)
        return fresh;
    return keep * *previous + take * *fresh;
}

void append(QList<TemperatureSample>& series, TemperatureSample sample)
{
    series.append(std::move(sample));
    // Drops the oldest samples. At one pass per 2 s tick, 150 samples cover five minutes.
    if (series.size() > TemperatureMonitor::historyLimit)
        series.remove(0, series.size() - TemperatureMonitor::historyLimit);
}

} // namespace

struct TemperatureMonitor::ListsWanted {
    bool memoryApps = false;
    bool cpuApps = false;
    QDateTime at;
};

// What the passes keep between them, owned by the monitor and shared with a pass still
// running when the monitor goes.
struct TemperatureMonitor::PassState {
    // These three carry over from one pass to the next without a lock, because only the pass uses
    // them and two passes never overlap.
    TemperatureService::KeyCache keys;
    LoadService::TickBaseline ticks;
    ProcessCPUService::Baseline cpuTimes;

    // A pass asks its monitor only while the monitor is there, under this lock, and the
    // monitor's end wakes every pass still waiting: so a question is never posted to a
    // monitor already gone, and no pass waits for an answer that will not come.
    std::mutex askMutex;
    std::condition_variable answered;
    // Null once the monitor is gone. Read and written under askMutex after construction.
    TemperatureMonitor* monitor = nullptr;
};

// The optional lists and fans tell "not read in this pass" from "read and empty", which publish
// treats differently.
struct TemperatureMonitor::Sample {
    TemperatureService::ControllerTemperatures controller;
    std::optional<QList<FanReading>> fans;
    std::optional<BatteryHealthInfo> battery;
    std::optional<double> disk;
    std::optional<MemoryReading> memory;
    LoadReading load;
    std::optional<QList<ProcessMemoryEntry>> memoryApps;
    std::optional<QList<ProcessCPUEntry>> cpuApps;
};

TemperatureMonitor::Sources TemperatureMonitor::Sources::defaults()
{
    using namespace Platform;
    return { Seam<Smc>::current(), Seam<HostStatistics>::current(), Seam<GpuStatistics>::current(),
        Seam<SystemInfo>::current(), Seam<PowerSources>::current(), Seam<DiskTools>::current(),
        Seam<Settings>::current(), Seam<StatusBar>::current(), &AppLogger::shared(),
        bundleInfo().bundleIdentifier(), &Clock::system(), Seam<ProcessTable>::current(),
        Seam<Workspace>::current() };
}

TemperatureMonitor::TemperatureMonitor(Sources sources, QObject* parent)
    : QObject(parent)
    , sources_(std::move(sources))
    , passState_(std::make_shared<PassState>())
{
    // Set before the timer starts, so the first pass already finds its monitor.
    passState_->monitor = this;
    reading_.time = sources_.clock->now();
    loadHistory_.insert(QStringLiteral("cpu"), {});
    loadHistory_.insert(QStringLiteral("gpu"), {});
    QPointer<TemperatureMonitor> self(this);
    timer_ = sources_.clock->start(tickInterval, true, [self] {
        // The tick is handed to the main thread, and the guarded pointer is tested there, where
        // the monitor may have been deleted in the meantime.
        onMainThread([self] {
            if (self)
                self->tick();
        });
    });
}

TemperatureMonitor::~TemperatureMonitor()
{
    // Taking the lock means a pass has either already posted its question and is waiting, or will
    // find the pointer null. Without the wake-up, a waiting pass would hold the only worker thread
    // for good.
    const std::lock_guard guard(passState_->askMutex);
    passState_->monitor = nullptr;
    passState_->answered.notify_all();
}

TemperatureMonitor::ListsWanted TemperatureMonitor::askForLists(
    const std::shared_ptr<PassState>& state)
{
    // Held from reading the pointer until the wait releases it, so the monitor cannot finish its
    // destructor between the check and the post. Must not run on the main thread, which has to be
    // free to answer.
    std::unique_lock lock(state->askMutex);
    TemperatureMonitor* monitor = state->monitor;
    if (!monitor)
        return {};
    // Shared with the posted call, which may still write its answer after this function has
    // returned.
    auto answer = std::make_shared<std::optional<ListsWanted>>();
    // Delivered only while the monitor lives, which makes the pointer safe to use there.
    postTo(monitor, [monitor, state, answer] {
        const ListsWanted next = monitor->nextLists();
        const std::lock_guard guard(state->askMutex);
        *answer = next;
        state->answered.notify_all();
    });
    // Ends on an answer or on the monitor's end; in the second case no list is wanted.
    state->answered.wait(lock, [&] { return answer->has_value() || !state->monitor; });
    return answer->value_or(ListsWanted {});
}

TemperatureMonitor& TemperatureMonitor::shared()
{
    // Allocated once and never deleted, so its destructor does not run at exit.
    static TemperatureMonitor* monitor = new TemperatureMonitor(Sources::defaults());
    return *monitor;
}

bool TemperatureMonitor::menuBarTemps() const
{
    return sources_.settings->boolValue(menuBarTempsKey, false);
}

void TemperatureMonitor::tick()
{
    ++tickCount_;
    // Comes before the choice of a pass. When it creates the item it starts a pass itself, and the
    // startPass below is then dropped.
    syncStatusItem();
    // A screen or the panel gets a pass on each tick, 2 s apart; the menu bar alone gets one on
    // every third tick, 6 s apart.
    if (screenSubscribers_ >= 1 || panelVisible_)
        startPass(true);
    else if (menuBarTemps() && tickCount_ % 3 == 0)
        startPass(true);
}

void TemperatureMonitor::refresh()
{
    startPass(false);
}

void TemperatureMonitor::startPass(bool routine)
{
    if (isReading_) {
        // Somebody now waits for the pass the tick began.
        if (!routine && routinePass_) {
            routinePass_ = false;
            Q_EMIT readingChanged();
        }
        return;
    }
    isReading_ = true;
    routinePass_ = routine;
    Q_EMIT readingChanged();
    // Read here on the main thread, since the worker must not touch reading_. The pass carries
    // this value on when the controller gives no disk temperature.
    const std::optional<double> previousDisk = reading_.disk ? reading_.disk : diskFallback_;
    QPointer<TemperatureMonitor> self(this);
    // The sources and the pass state are captured by value, so their shared pointers keep them
    // alive if the monitor goes during the pass.
    monitorPool().start([self, state = passState_, sources = sources_, previousDisk] {
        Sample sample;
        sample.controller = TemperatureService::readSMC(*sources.smc, state->keys);
        sample.fans = TemperatureService::readFans(*sources.smc);
        const BatteryReadResult battery = BatteryHealthService::read(*sources.power);
        if (battery.kind == BatteryReadResult::Kind::available)
            sample.battery = battery.info;
        sample.disk = sample.controller.ssd ? sample.controller.ssd : previousDisk;
        sample.memory = MemoryService::read(*sources.host, *sources.system);
        sample.load.cpu = LoadService::cpuUsage(state->ticks, *sources.host);
        sample.load.gpu = LoadService::gpuUsage(*sources.gpus);

        // The main thread says which lists this pass reads, asked only now so that a list
        // opened while the sensors were read is filled by this very pass.
        const ListsWanted wanted = askForLists(state);
        // One listing serves both lists; the footprints, the costly part, only when the
        // memory list is read.
        if (wanted.memoryApps || wanted.cpuApps) {
            const QList<Platform::ProcessEntry> listing = sources.processes->processes(
                wanted.memoryApps ? Platform::ProcessTable::Detail::footprint
                                  : Platform::ProcessTable::Detail::basic);
            if (wanted.memoryApps)
                sample.memoryApps = ProcessMemoryService::topApps(appListLimit, listing);
            if (wanted.cpuApps)
                sample.cpuApps = ProcessCPUService::topApps(appListLimit, state->cpuTimes,
                    ProcessCPUService::Instant(
                        std::chrono::milliseconds(wanted.at.toMSecsSinceEpoch())),
                    listing);
        }
        // Posted rather than called, as publish changes members that belong to the main thread. A
        // sample whose monitor is gone is discarded.
        onMainThread([self, sample = std::move(sample)] {
            if (self)
                self->publish(sample);
        });
    });
}

TemperatureMonitor::ListsWanted TemperatureMonitor::nextLists()
{
    ++memoryAppsTick_;
    // The counter was just raised, so after a reset to 0 the first pass sees 1 and reads the list,
    // then those at 4 and 7. An empty list is read on each pass regardless.
    return { screenSubscribers_ > 0 && wantsMemoryApps_
            && (memoryAppsTick_ % 3 == 1 || topMemoryApps_.isEmpty()),
        wantsCPUApps_, sources_.clock->now() };
}

void TemperatureMonitor::setWantsMemoryApps(bool wanted)
{
    // Only the change from unwanted to wanted resets the counter; repeating the call with true
    // would otherwise make each pass a costly one.
    if (wanted && !wantsMemoryApps_)
        memoryAppsTick_ = 0;
    wantsMemoryApps_ = wanted;
}

void TemperatureMonitor::publish(const Sample& sample)
{
    const QDateTime now = sources_.clock->now();
    memory_ = sample.memory;
    batteryInfo_ = sample.battery;
    fans_ = sample.fans.value_or(QList<FanReading> {});
    fansRead_ = true;
    fansCounted_ = sample.fans.has_value();

    load_.cpu = smoothed(load_.cpu, sample.load.cpu, 0.7, 0.3);
    load_.gpu = smoothed(load_.gpu, sample.load.gpu, 0.7, 0.3);
    // Histories take the smoothed load as per cent, so 0.46 is stored as 46. A load not yet known
    // adds no sample.
    for (const auto& [key, value] : { std::pair { QStringLiteral("cpu"), load_.cpu },
             std::pair { QStringLiteral("gpu"), load_.gpu } })
        if (value)
            append(loadHistory_[key], { now, *value * 100 });
    if (sample.memoryApps)
        topMemoryApps_ = *sample.memoryApps;
    // An empty processor list is ignored and the last one stays, whereas an empty memory list
    // above does replace the old one.
    if (sample.cpuApps && !sample.cpuApps->isEmpty())
        topCPUApps_ = *sample.cpuApps;

    // Built beside the old reading, because the smoothing still needs the old values. Processor
    // and graphics take the mean of old and new (50 and 60 give 55); disk and battery are taken as
    // read.
    TemperatureReading next;
    next.cpu = smoothed(reading_.cpu, sample.controller.cpu, 0.5, 0.5);
    next.gpu = smoothed(reading_.gpu, sample.controller.gpu, 0.5, 0.5);
    next.disk = sample.disk;
    next.battery = sample.battery ? sample.battery->temperatureCelsius : std::nullopt;
    next.time = now;
    reading_ = next;
    record(Kind::cpu, reading_.cpu, now);
    record(Kind::gpu, reading_.gpu, now);
    record(Kind::disk, reading_.disk, now);
    record(Kind::battery, reading_.battery, now);

    unavailable_ = !reading_.cpu && !reading_.gpu && !reading_.disk && !reading_.battery;
    // Cleared before the signal, so a listener that calls refresh in response can start a new
    // pass.
    isReading_ = false;
    routinePass_ = false;
    Q_EMIT readingChanged();
    updateStatusItem();

    // The slower disk scan runs only when the controller has no disk sensor. The time is stored
    // before the scan begins, so the passes that follow do not start another. Exactly 30 s is not
    // enough: with passes every 2 s the next scan comes at 32 s.
    if (!sample.controller.ssd
        && (!lastDiskRead_ || lastDiskRead_->secsTo(now) > diskFallbackSeconds)) {
        lastDiskRead_ = now;
        startDiskFallback();
    }
}

void TemperatureMonitor::record(Kind kind, std::optional<double> value, const QDateTime& at)
{
    if (value)
        append(history_[kind], { at, *value });
}

void TemperatureMonitor::startDiskFallback()
{
    QPointer<TemperatureMonitor> self(this);
    // The scan may have ended before the continuation is attached; either way the result
    // comes to the main thread as posted work.
    thenOnMainThread(
        DiskHealthService::scan(sources_.disks), [self](const QList<DiskHealthInfo>& disks) {
            if (!self)
                return;
            if (disks.isEmpty()) {
                self->diskFallback_.reset();
                return;
            }
            // Only the first disk of the scan counts. Its value is shown at once and also kept for
            // later passes.
            self->diskFallback_ = disks.first().smartMetrics.temperatureCelsius;
            if (self->diskFallback_) {
                self->reading_.disk = self->diskFallback_;
                Q_EMIT self->readingChanged();
            }
        });
}

void TemperatureMonitor::log(const QString& message)
{
    sources_.logger->write(QStringLiteral("INFO"), QStringLiteral("menubar"), message);
}

void TemperatureMonitor::syncStatusItem()
{
    const auto text
        = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    const bool wanted = menuBarTemps();
    // Describes the item as it was before this call. Creating it is therefore logged first with
    // istnieje=false, and with istnieje=true on the next call.
    const QString state = QStringLiteral("chciany=") + text(wanted)
        + QStringLiteral(" przelacznik=") + text(menuBarTemps()) + QStringLiteral(" istnieje=")
        + text(statusItem_ != nullptr);
    // This runs on each tick, so an unchanged state is not logged again.
    if (state != ostatniStanPaska_) {
        ostatniStanPaska_ = state;
        log(QStringLiteral("pasek menu: ") + state);
    }

    if (wanted && statusItem_) {
        updateStatusItem();
    } else if (wanted) {
        // The new item is filled at once with the values already held; the pass started by refresh
        // updates it again when it publishes.
        makeStatusItem();
        refresh();
        updateStatusItem();
        const QRect frame = statusItem_->geometry();
        log(QStringLiteral("pasek menu: ikona utworzona, widoczna=%1 ramka=%2,%3 %4x%5 tytul=%6")
                .arg(text(statusItem_->isVisible()))
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height())
                .arg(statusItem_->hasButton() ? statusTitle_ : QStringLiteral("-")));
    } else if (statusItem_) {
        log(QStringLiteral("pasek menu: usuwam ikonę (niechciana)"));
        // The panel is placed by the item's geometry, so it is closed before the item goes.
        if (MenuBarPanelAccess::shared().isShown())
            MenuBarPanelAccess::shared().close();
        statusItem_.reset();
        statusRows_.clear();
        statusTitle_.clear();
    }
    Q_EMIT statusItemSynced();
}

void TemperatureMonitor::makeStatusItem()
{
    const QString autosaveName = sources_.bundleIdentifier + QStringLiteral(".menubar-temps");
    const QString positionKey = QStringLiteral("NSStatusItem Preferred Position ") + autosaveName;
    // The default position is written before the item is made, and only when none is stored, so a
    // place already saved is kept.
    if (!sources_.settings->contains(positionKey))
        sources_.settings->setValue(positionKey, 360);
    statusItem_ = sources_.statusBar->makeItem(autosaveName);

    // sensorRow keeps what stands before the colon, so these first texts supply the labels for
    // good. Their order must match the sensors in updateStatusItem, with the fans last.
    statusRows_ = { QStringLiteral("Procesor: -"), QStringLiteral("Grafika: -"),
        QStringLiteral("Dysk: -"), QStringLiteral("Bateria: -"), QStringLiteral("Wentylatory: -") };
    QPointer<TemperatureMonitor> self(this);
    QList<Platform::StatusMenuEntry> entries;
    for (const QString& row : std::as_const(statusRows_))
        entries.append({ row, [] {} });
    entries.append({ {}, {}, true });
    entries.append({ QStringLiteral("Otwórz Zorbelin"), [self] {
                        if (self)
                            self->showMainWindow();
                    } });
    entries.append({ QStringLiteral("Ukryj z paska menu"), [self] {
                        if (self)
                            self->hideFromMenuBar();
                    } });
    statusItem_->setMenu(entries);
    statusItem_->onMenuAboutToShow = [] {
        if (MenuBarPanelAccess::shared().isShown())
            MenuBarPanelAccess::shared().close();
    };
    // Without a button the menu is still in place, but there is no symbol or click handler to set.
    if (!statusItem_->hasButton())
        return;
    statusItem_->setSymbol(QStringLiteral("thermometer.medium"), QStringLiteral("Temperatury"));
    statusItem_->onClick = [self](Platform::StatusItem::Click click, bool control) {
        if (self)
            self->statusButtonClicked(click, control);
    };
}

void TemperatureMonitor::updateStatusItem()
{
    if (!statusItem_)
        return;
    if (statusItem_->hasButton()) {
        statusTitle_
            = QLatin1Char(' ') + StatusItemTexts::menuBarTitle(reading_, fans_, batteryInfo_);
        statusItem_->setToolTip(StatusItemTexts::menuBarToolTip(reading_, fans_, batteryInfo_));
    }
    // The position in this array is also the index of the menu row.
    const std::pair<Kind, std::optional<double>> sensors[]
        = { { Kind::cpu, reading_.cpu }, { Kind::gpu, reading_.gpu }, { Kind::disk, reading_.disk },
              { Kind::battery, reading_.battery } };
    const bool hasBattery = BatteryHealthService::hasBattery(*sources_.power);
    for (int i = 0; i < 4; ++i) {
        const auto& [kind, value] = sensors[i];
        statusRows_[i] = StatusItemTexts::sensorRow(statusRows_[i], kind, value);
        // The battery row is hidden on a machine without a battery; the other sensors stay visible
        // even without a value.
        statusItem_->setMenuRow(i, statusRows_[i], kind != Kind::battery || hasBattery);
    }
    statusRows_[4] = StatusItemTexts::fanRow(fans_);
    // Before the first published pass, empty fans could simply mean "not read yet", so the row
    // waits for that pass.
    statusItem_->setMenuRow(4, statusRows_[4], !fans_.isEmpty() || fansRead_);
}

void TemperatureMonitor::statusButtonClicked(Platform::StatusItem::Click click, bool control)
{
    if (!statusItem_ || !statusItem_->hasButton())
        return;
    // A click with Control held counts as a context click and opens the menu in place of the
    // panel.
    if (click == Platform::StatusItem::Click::context || control)
        showFallbackMenu();
    else
        MenuBarPanelAccess::shared().toggle(statusItem_->geometry());
}

void TemperatureMonitor::showFallbackMenu()
{
    if (MenuBarPanelAccess::shared().isShown())
        MenuBarPanelAccess::shared().close();
    statusItem_->showMenu();
}

void TemperatureMonitor::setMenuBarTemps(bool on)
{
    // Stored first, because syncStatusItem reads the setting back to decide what to do.
    sources_.settings->setValue(menuBarTempsKey, on);
    syncStatusItem();
}

void TemperatureMonitor::hideFromMenuBar()
{
    setMenuBarTemps(false);
}

bool TemperatureMonitor::quitMemoryApp(const ProcessMemoryEntry& entry)
{
    const bool started
        = ProcessMemoryService::quit(entry, *sources_.workspace, *sources_.clock, this);
    // Scheduled whatever the result of the quit. Resetting the counter makes the next pass that
    // asks read the memory list, even if this refresh is dropped because a pass is running.
    sources_.clock->after(afterQuitReading, this, [this] {
        memoryAppsTick_ = 0;
        refresh();
    });
    return started;
}

void TemperatureMonitor::quitCPUApp(const ProcessCPUEntry& entry)
{
    // Wraps the processor entry as a memory entry so that both lists quit the same way. The byte
    // count of 0 does no harm, since quit does not look at it, and the final true repeats the test
    // just made.
    if (entry.canQuit)
        ProcessMemoryService::quit({ entry.id, entry.name, 0, entry.iconPath,
                                       int(entry.pids.size()), entry.pids, entry.startTimes, true },
            *sources_.workspace, *sources_.clock, this);
    refresh();
}

void TemperatureMonitor::showMainWindow()
{
    ApplicationActivation::shared().activate();
}
