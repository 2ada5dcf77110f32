#include "Services/Monitor/TemperatureMonitor.h"

#include "Foundation/MainThread.h"
#include "Foundation/WorkerPool.h"
#include "Services/Core/ApplicationActivation.h"
#include "Services/Health/BatteryHealthService.h"
#include "Services/Health/DiskHealthService.h"
#include "Services/Monitor/LoadService.h"
#include "Services/Monitor/MemoryService.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace
{

using Kind = TemperatureService::Kind;

constexpr auto tickInterval = 2000ms;
constexpr qint64 diskFallbackSeconds = 30;

// One pass at a time, never awaited at exit.
QThreadPool& monitorPool()
{
    return WorkerPool::named(QStringLiteral("monitor"), { .maxThreads = 1 });
}

// `keep` of the previous value and `take` of the fresh one; either alone stands as it is.
std::optional<double> smoothed(
    std::optional<double> previous, std::optional<double> fresh, double keep, double take)
{
    if (!fresh)
        return previous;
    if (!previous)
        return fresh;
    return keep * *previous + take * *fresh;
}

void append(QList<TemperatureSample>& series, TemperatureSample sample)
{
    series.append(std::move(sample));
    if (series.size() > TemperatureMonitor::historyLimit)
        series.remove(0, series.size() - TemperatureMonitor::historyLimit);
}

} // namespace

// What the passes keep between them, owned by the monitor and shared with a pass still
// running when the monitor goes.
struct TemperatureMonitor::PassState {
    TemperatureService::KeyCache keys;
    LoadService::TickBaseline ticks;
};

struct TemperatureMonitor::Sample {
    TemperatureService::ControllerTemperatures controller;
    QList<FanReading> fans;
    std::optional<BatteryHealthInfo> battery;
    std::optional<double> disk;
    std::optional<MemoryReading> memory;
    LoadReading load;
};

TemperatureMonitor::Sources TemperatureMonitor::Sources::defaults()
{
    using namespace Platform;
    return { Seam<Smc>::current(), Seam<HostStatistics>::current(), Seam<GpuStatistics>::current(),
        Seam<SystemInfo>::current(), Seam<PowerSources>::current(), Seam<DiskTools>::current(),
        Seam<Settings>::current(), &Clock::system() };
}

TemperatureMonitor::TemperatureMonitor(Sources sources, QObject* parent)
    : QObject(parent)
    , sources_(std::move(sources))
    , passState_(std::make_shared<PassState>())
{
    reading_.time = sources_.clock->now();
    loadHistory_.insert(QStringLiteral("cpu"), {});
    loadHistory_.insert(QStringLiteral("gpu"), {});
    QPointer<TemperatureMonitor> self(this);
    timer_ = sources_.clock->start(tickInterval, true, [self] {
        onMainThread([self] {
            if (self)
                self->tick();
        });
    });
}

TemperatureMonitor::~TemperatureMonitor() = default;

TemperatureMonitor& TemperatureMonitor::shared()
{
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
    syncStatusItem();
    if (screenSubscribers_ >= 1 || panelVisible_)
        refresh();
    else if (menuBarTemps() && tickCount_ % 3 == 0)
        refresh();
}

void TemperatureMonitor::refresh()
{
    if (isReading_)
        return;
    isReading_ = true;
    Q_EMIT readingChanged();
    const std::optional<double> previousDisk = reading_.disk ? reading_.disk : diskFallback_;
    QPointer<TemperatureMonitor> self(this);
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
        onMainThread([self, sample = std::move(sample)] {
            if (self)
                self->publish(sample);
        });
    });
}

void TemperatureMonitor::publish(const Sample& sample)
{
    const QDateTime now = sources_.clock->now();
    memory_ = sample.memory;
    batteryInfo_ = sample.battery;
    fans_ = sample.fans;
    fansRead_ = true;

    load_.cpu = smoothed(load_.cpu, sample.load.cpu, 0.7, 0.3);
    load_.gpu = smoothed(load_.gpu, sample.load.gpu, 0.7, 0.3);
    for (const auto& [key, value] : { std::pair { QStringLiteral("cpu"), load_.cpu },
             std::pair { QStringLiteral("gpu"), load_.gpu } })
        if (value)
            append(loadHistory_[key], { now, *value * 100 });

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
    isReading_ = false;
    Q_EMIT readingChanged();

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
    DiskHealthService::scan(sources_.disks).then([self](const QList<DiskHealthInfo>& disks) {
        onMainThread([self, disks] {
            if (!self)
                return;
            if (disks.isEmpty()) {
                self->diskFallback_.reset();
                return;
            }
            self->diskFallback_ = disks.first().smartMetrics.temperatureCelsius;
            if (self->diskFallback_) {
                self->reading_.disk = self->diskFallback_;
                Q_EMIT self->readingChanged();
            }
        });
    });
}

void TemperatureMonitor::syncStatusItem()
{
    Q_EMIT statusItemSynced();
}

void TemperatureMonitor::showMainWindow()
{
    ApplicationActivation::shared().activate();
}
