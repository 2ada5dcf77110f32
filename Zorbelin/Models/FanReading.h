#pragma once

#include <optional>

// One fan's speeds in revolutions per minute. `maxRPM` only when the controller reports a
// maximum above the current speed.
struct FanReading {
    int index = 0;
    double rpm = 0;
    std::optional<double> maxRPM;

    bool operator==(const FanReading&) const = default;
};
