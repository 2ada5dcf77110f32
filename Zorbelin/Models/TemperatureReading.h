#pragma once

#include "Models/MemoryReading.h"

#include <QDateTime>

#include <optional>

// One sample of the machine's temperatures in degrees Celsius; each none when no sensor
// gives it.
struct TemperatureReading {
    std::optional<double> cpu;
    std::optional<double> gpu;
    std::optional<double> disk;
    std::optional<double> battery;
    QDateTime time;

    bool operator==(const TemperatureReading&) const = default;
};
