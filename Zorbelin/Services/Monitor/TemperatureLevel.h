#pragma once

#include "Services/Monitor/TemperatureService.h"

#include <QString>

#include <optional>

// How warm a sensor is, by its kind's thresholds: processor and graphics 60, 80 and 95
// degrees, disk 45, 55 and 65, battery 35, 40 and 45. The menu rows, the sensor tile and the
// panel's card share it.
namespace TemperatureLevel
{

enum class Level { cool, normal, warm, hot };

Level of(TemperatureService::Kind kind, double celsius);
// "chłodno", "w normie", "ciepło", "gorąco".
QString word(Level level);
// The level's word, or "brak odczytu" without a value.
QString word(TemperatureService::Kind kind, std::optional<double> celsius);

} // namespace TemperatureLevel
