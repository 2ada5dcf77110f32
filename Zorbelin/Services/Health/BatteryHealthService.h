#pragma once

#include "Models/BatteryHealthInfo.h"
#include "Platform/PowerSources.h"

// Readings of the internal battery. No state: every call reads the power sources afresh,
// touches no file of its own, starts no process; any thread.
namespace BatteryHealthService
{

// One complete reading; every problem becomes absent, unavailable or a missing field.
BatteryReadResult read(const Platform::PowerSources& sources = Platform::powerSources());

// The rules of a reading over the registry's properties. A key counts only with its kind:
// integers for the capacities, counts and measurements, text for the serial number,
// booleans for the two power flags.
BatteryReadResult parse(const Platform::BatteryProperties& properties);

// Whether the power-source list names an internal battery.
bool hasBattery(const Platform::PowerSources& sources = Platform::powerSources());

} // namespace BatteryHealthService
