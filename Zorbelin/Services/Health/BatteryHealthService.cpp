/*
 * Turns the registry's battery properties into one reading. read() fetches them and hands them to
 * parse(), which insists on a design capacity and a current capacity above zero and lets the other
 * fields be missing. The helpers in front sort out values of the wrong kind or sign, so a negative
 * measurement ends as a missing field rather than as a wrong figure.
 */
#include "Services/Health/BatteryHealthService.h"

#include <cmath>

namespace
{

using Platform::BatteryProperties;
namespace Key = Platform::BatteryKey;

std::optional<qint64> integer(const BatteryProperties& properties, const QString& key)
{
    return properties.value(key).toInt64();
}

// A non-negative integer, or none.
std::optional<qint64> counted(const BatteryProperties& properties, const QString& key)
{
    const auto value = integer(properties, key);
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

std::optional<qint64> chargePercentOf(const BatteryProperties& properties)
{
    const auto current = counted(properties, Key::currentCapacity);
    const auto maximum = integer(properties, Key::maxCapacity);
    if (!current || !maximum || *maximum <= 0)
        return std::nullopt;
    // A maximum up to 100 is a scale, the current value already a per cent.
    if (*maximum <= 100)
        return std::min<qint64>(*current, 100);
    // 3000 of 4000 gives 75. Unlike the scale case above, the result is not capped, so 4100 of
    // 4000 gives 103.
    return std::llround(double(*current) / double(*maximum) * 100.0);
}

} // namespace

namespace BatteryHealthService
{

BatteryReadResult read(const Platform::PowerSources& sources)
{
    const auto properties = sources.smartBattery();
    // Without properties the power-source list decides: a battery it still names is unavailable,
    // otherwise there is none.
    if (!properties)
        return sources.hasInternalBattery() ? BatteryReadResult::unavailable()
                                            : BatteryReadResult::absent();
    return parse(*properties);
}

BatteryReadResult parse(const BatteryProperties& properties)
{
    const auto design = integer(properties, Key::designCapacity);
    if (!design || *design <= 0)
        return BatteryReadResult::unavailable();
    // A zero raw capacity is a reading of its own, not a reason to fall back.
    auto current = counted(properties, Key::appleRawMaxCapacity);
    // The nominal capacity stands in only for a raw one that is missing or negative; a raw zero
    // ends in unavailable below.
    if (!current)
        current = counted(properties, Key::nominalChargeCapacity);
    if (!current || *current == 0)
        return BatteryReadResult::unavailable();

    BatteryHealthInfo info;
    info.id = QUuid::createUuid();
    info.currentCapacitymAh = *current;
    info.designCapacitymAh = *design;
    // A stored 3050 becomes 30.5 degrees; a negative value leaves the field empty.
    if (const auto hundredths = counted(properties, Key::temperature))
        info.temperatureCelsius = double(*hundredths) / 100.0;
    if (const auto millivolts = counted(properties, Key::voltage))
        info.voltage = double(*millivolts) / 1000.0;
    info.cycleCount = counted(properties, Key::cycleCount);
    info.serialNumber = properties.value(Key::serial).toString();
    info.isCharging = properties.value(Key::isCharging).toBool();
    info.externalConnected = properties.value(Key::externalConnected).toBool();
    info.chargePercent = chargePercentOf(properties);
    return BatteryReadResult::available(info);
}

bool hasBattery(const Platform::PowerSources& sources)
{
    return sources.hasInternalBattery();
}

} // namespace BatteryHealthService
