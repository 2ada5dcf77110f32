#include "Services/Health/BatteryRecorder.h"

#include "Foundation/SerialQueue.h"
#include "Platform/FileSystem.h"
#include "Services/Core/UnreadableFile.h"
#include "Services/Health/BatteryHealthService.h"
#include "Services/Health/BatteryHistory.h"
#include "Services/Health/BatteryHistoryFile.h"

#include <algorithm>

namespace
{

// A reading as a sample: the charge and the power source, when both are known. Charging
// means external power even where the source itself is not reported.
std::optional<BatteryPoint> sampleOf(const BatteryReadResult& reading, const QDateTime& now)
{
    if (!reading.info || !reading.info->chargePercent)
        return std::nullopt;
    const BatteryHealthInfo& info = *reading.info;
    std::optional<bool> onPower = info.externalConnected;
    if (!onPower && info.isCharging == true)
        onPower = true;
    if (!onPower)
        return std::nullopt;
    return BatteryPoint { now, std::clamp<qint64>(*info.chargePercent, 0, 100), *onPower };
}

} // namespace

// What the recorder's thread keeps between looks; touched only there.
struct BatteryRecorder::Book {
    QString plik;
    std::shared_ptr<const Platform::PowerSources> sources;
    bool opened = false;
    // The file there at the start could not be read: it is kept aside before the first
    // write, so the recorder never destroys what it cannot understand.
    bool keepAside = false;
    // In time order, newest last.
    QList<BatteryPoint> samples;

    void look(const QDateTime& now)
    {
        if (!opened) {
            opened = true;
            if (auto stored = BatteryHistoryFile::read(plik))
                samples = BatteryHistoryFile::inTimeOrder(std::move(*stored));
            else
                keepAside = Platform::FileSystem::exists(plik);
        }
        // A clock set back leaves samples dated after now: they go, or none would be taken
        // until the clock caught up with them.
        samples = BatteryHistoryFile::within(samples, now, BatteryHistory::okno);
        if (!samples.isEmpty()
            && samples.last().czas.msecsTo(now)
                < std::chrono::milliseconds(BatteryHistory::minimalnyOdstep).count())
            return;
        const auto sample = sampleOf(BatteryHealthService::read(*sources), now);
        if (!sample)
            return;
        samples.append(*sample);
        if (keepAside && !UnreadableFile::keepAside(plik))
            return;
        keepAside = false;
        BatteryHistoryFile::write(plik, samples);
    }
};

BatteryRecorder::BatteryRecorder(Services services, QObject* parent)
    : QObject(parent)
    , clock_(services.clock ? services.clock : &Clock::system())
    , book_(std::make_shared<Book>())
    , queue_(std::make_unique<SerialQueue>())
{
    book_->plik = services.plik.isEmpty() ? BatteryHistoryFile::standard() : services.plik;
    book_->sources = std::move(services.sources);
    if (!book_->sources)
        book_->sources = Platform::Seam<Platform::PowerSources>::current();
    clock_->after(std::chrono::milliseconds(0), this, [this] { look(); });
    timer_ = clock_->start(interval, true, [this] { look(); });
}

BatteryRecorder::~BatteryRecorder() = default;

void BatteryRecorder::flush()
{
    queue_->flush();
}

void BatteryRecorder::look()
{
    queue_->post([book = book_, now = clock_->now()] { book->look(now); });
}
