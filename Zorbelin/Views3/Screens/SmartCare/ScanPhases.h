#pragma once

#include "Models/SmartCareResult.h"

#include <QString>

#include <optional>

// What the scan screen derives from a run's result: progress, the bytes found so far, the
// phase being examined and the texts of its rows.
namespace ScanPhases
{

// The share of the tiles that have finished; 0 without tiles.
double progress(const SmartCareResult& result);
// Bytes found by the finished tiles, the used space left out.
double targetBytes(const SmartCareResult& result);
// The first tile still scanning, while the run is on.
std::optional<SmartCareTile> activeTile(const SmartCareResult& result);
std::optional<QString> activeCategory(const SmartCareResult& result);

QString title(SmartCareCategory category);
QString text(SmartCareCategory category);
QString subtitle(const SmartCareResult& result);

// A tile that returned without a reading is marked apart from one checked and well.
enum class Mark { finished, unknown, active, waiting };
Mark mark(const SmartCareTile& tile, bool isActive);
// What assistive technology hears for a row after its title.
QString accessibleValue(const SmartCareTile& tile, bool isActive);
// The ring's spoken value: whole per cent.
QString ringAccessibleValue(double progress);

// The counter after step `step` of `steps` from start towards target, slowing at the end.
double counterAt(double start, double target, int step, int steps);
constexpr int kCounterSteps = 24;
constexpr int kCounterStepMs = 33;

// One pulse ring at a wall-clock time: its scale about the centre and its opacity.
struct Pulse {
    double scale;
    double opacity;
};
Pulse pulse(double seconds, int ring);

} // namespace ScanPhases
