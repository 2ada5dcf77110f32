#pragma once

#include "Platform/PropertyList.h"
#include "Platform/Seam.h"

#include <QMap>
#include <QString>

#include <optional>

namespace Platform
{

// The smart battery's registry properties, by the registry's own key names. A key the
// battery does not give is left out.
using BatteryProperties = QMap<QString, PlistValue>;

namespace BatteryKey
{
inline const QString designCapacity = QStringLiteral("DesignCapacity");
inline const QString appleRawMaxCapacity = QStringLiteral("AppleRawMaxCapacity");
inline const QString nominalChargeCapacity = QStringLiteral("NominalChargeCapacity");
inline const QString cycleCount = QStringLiteral("CycleCount");
inline const QString temperature = QStringLiteral("Temperature");
inline const QString voltage = QStringLiteral("Voltage");
inline const QString serial = QStringLiteral("Serial");
inline const QString isCharging = QStringLiteral("IsCharging");
inline const QString currentCapacity = QStringLiteral("CurrentCapacity");
inline const QString maxCapacity = QStringLiteral("MaxCapacity");
inline const QString externalConnected = QStringLiteral("ExternalConnected");
} // namespace BatteryKey

// The machine's power sources: the internal battery's registry entry and whether the
// power-source list names an internal battery. Every call reads afresh; safe from any
// thread and cheap enough to call while a screen draws.
class PowerSources
{
public:
    virtual ~PowerSources() = default;
    // None when there is no smart-battery entry. Integers in the registry's units: mAh,
    // hundredths of a degree Celsius, millivolts.
    virtual std::optional<BatteryProperties> smartBattery() const = 0;
    virtual bool hasInternalBattery() const = 0;
};

// /sys/class/power_supply: each supply's `type` and `uevent`, nothing else. The internal
// battery is a supply of type Battery whose scope is absent or System (a mouse's battery is
// a Device); one that is not present has no entry. Capacities come from the charge figures,
// else from the energy figures over the minimum design voltage, as most laptops give only
// energy; external power from the Mains and USB supplies.
class LinuxPowerSources : public PowerSources
{
public:
    explicit LinuxPowerSources(QString root = QStringLiteral("/sys/class/power_supply"));
    std::optional<BatteryProperties> smartBattery() const override;
    bool hasInternalBattery() const override;

private:
    QString root_;
};

inline PowerSources& powerSources()
{
    return Seam<PowerSources>::get();
}

} // namespace Platform
