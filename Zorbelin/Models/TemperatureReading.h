#pragma once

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

// The memory figures of one sample, in bytes.
struct MemoryReading {
    qint64 total = 0;
    qint64 app = 0;
    qint64 wired = 0;
    qint64 compressed = 0;

    bool operator==(const MemoryReading&) const = default;
};
