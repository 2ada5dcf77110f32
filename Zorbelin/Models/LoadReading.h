#pragma once

#include <optional>

// The processor and graphics load as fractions from 0 to 1; none without a measurement.
struct LoadReading {
    std::optional<double> cpu;
    std::optional<double> gpu;

    bool operator==(const LoadReading&) const = default;
};
