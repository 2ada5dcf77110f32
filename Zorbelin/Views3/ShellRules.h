#pragma once

#include "Models/OV3Screen.h"
#include "Models/SmartCareResult.h"

#include <optional>

// The sidebar's and the title bar's decisions, apart from their drawing.
namespace ShellRules
{

// The check in progress and its results are marked as the home entry.
OV3Screen highlightedScreen(OV3Screen shown);
// The home entry leads to the running check instead of the home screen.
OV3Screen navigationTarget(OV3Screen requested, bool checkRunning);

// Used share of the disk, not clamped; 0 without a total.
double usageRatio(qint64 total, qint64 free);
enum class UsageBand {
    ok,
    high,
    critical,
};
// Above 0.9 critical, above 0.8 high, both strict.
UsageBand usageBand(double ratio);
// The bar's filled width: never below 4 points.
double usageBarWidth(double ratio, double trackWidth);

enum class BackLink {
    none,
    rescan,
    results,
    back,
};
BackLink backLink(
    OV3Screen shown, const SmartCareResult& result, std::optional<OV3Screen> previousScreen);
QString backLinkTitle(BackLink link);

} // namespace ShellRules
