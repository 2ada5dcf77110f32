#include "FuzzSupport.h"

#include "Models/BatteryPoint.h"
#include "Services/Health/BatteryHistoryFile.h"

// The battery history the program keeps in its data folder, which may have been cut short
// or written by another version (or another program).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = FuzzSupport::freshFolder();
    const QString path = FuzzSupport::place(
        folder, QStringLiteral("battery-history.json"), FuzzSupport::bytes(data, size));
    if (const auto points = BatteryHistoryFile::read(path)) {
        const QList<BatteryPoint> ordered = BatteryHistoryFile::inTimeOrder(*points);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        (void)BatteryHistoryFile::within(ordered, now, std::chrono::hours(24 * 30));
        for (const BatteryPoint& point : ordered)
            (void)BatteryPoint::fromJson(point.toJson());
    }
    return 0;
}
