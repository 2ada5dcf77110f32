#pragma once

#include <QString>

// What the shell needs of the battery readings: whether the machine has a battery at all.
namespace BatteryHealthService
{

// Whether the power sources list an internal battery: on Linux a power supply of type
// "Battery" that belongs to the system (not a mouse or a phone). False when the list cannot
// be read.
bool hasBattery(const QString& powerSupplyFolder = QStringLiteral("/sys/class/power_supply"));

} // namespace BatteryHealthService
