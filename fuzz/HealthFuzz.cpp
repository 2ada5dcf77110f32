/*
 * One input byte chooses among seven readers and the rest becomes their content. Cases 0, 1 and 3
 * parse it as a property list and go on only if that succeeds, case 2 takes it as JSON, and the
 * remaining cases unpack it into a fresh folder that stands for a system tree. Battery properties
 * reach the same parse by two ways, straight from a list and through the power supply files.
 */
#include "FuzzSupport.h"

#include "Platform/GpuStatistics.h"
#include "Platform/PowerSources.h"
#include "Platform/PropertyList.h"
#include "Platform/Smc.h"
#include "Services/Health/BatteryHealthService.h"
#include "Services/Health/DiskHealthService.h"
#include "Services/Health/DiskHealthValues.h"
#include "Services/Health/ProfilerDiskDetails.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// What the health tools print and the sensors show: the disk utility's and the system
// profiler's lists, the battery's properties, and the trees of power supplies, temperature
// sensors and graphics cards (a tree of files, see FuzzSupport::placeTree).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Platform;
    // The choice is the first byte modulo seven: a byte of 9 gives 2, the JSON case, and an empty
    // input gives 0.
    const FuzzSupport::Input input = FuzzSupport::split(data, size, 7);
    switch (input.choice) {
    case 0:
        // The same list is read under both status words, so one input covers either verdict.
        if (const auto value = PropertyList::fromBytes(input.content)) {
            (void)DiskHealthService::smartMetrics(*value, QStringLiteral("Verified"));
            (void)DiskHealthService::smartMetrics(*value, QStringLiteral("Failing"));
        }
        break;
    case 1:
        if (const auto value = PropertyList::fromBytes(input.content)) {
            ProfilerDetailsMap details;
            ProfilerDetails::merge(*value, details);
        }
        break;
    case 2: {
        // Text that does not parse gives an empty document, which is passed on as an empty object.
        const QJsonDocument document = QJsonDocument::fromJson(input.content);
        ProfilerDetailsMap details;
        ProfilerDetails::merge(
            DiskHealthValues::fromJson(
                document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object())),
            details);
        break;
    }
    case 3:
        if (const auto value = PropertyList::fromBytes(input.content)) {
            // The list's entries are copied one by one into the map type that the battery parse
            // takes.
            BatteryProperties properties;
            for (const auto& [key, entry] : value->entries())
                properties.insert(key, entry);
            (void)BatteryHealthService::parse(properties);
        }
        break;
    case 4: {
        const QString folder = FuzzSupport::freshFolder();
        FuzzSupport::placeTree(folder, input.content);
        const LinuxPowerSources sources(folder);
        (void)sources.hasInternalBattery();
        if (const auto properties = sources.smartBattery())
            (void)BatteryHealthService::parse(*properties);
        break;
    }
    case 5: {
        const QString folder = FuzzSupport::freshFolder();
        // The reader gets two subfolders of the tree, so only records whose names begin with
        // hwmon/ or thermal/ land where it is pointed.
        FuzzSupport::placeTree(folder, input.content);
        (void)LinuxSmc::readTable(
            folder + QStringLiteral("/hwmon"), folder + QStringLiteral("/thermal"));
        break;
    }
    default: {
        const QString folder = FuzzSupport::freshFolder();
        FuzzSupport::placeTree(folder, input.content);
        (void)LinuxGpuStatistics(folder).accelerators();
        break;
    }
    }
    return 0;
}
