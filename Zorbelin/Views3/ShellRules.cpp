#include "Views3/ShellRules.h"

#include <algorithm>

namespace ShellRules
{

OV3Screen highlightedScreen(OV3Screen shown)
{
    return shown == OV3Screen::scan || shown == OV3Screen::results ? OV3Screen::welcome : shown;
}

OV3Screen navigationTarget(OV3Screen requested, bool checkRunning)
{
    return requested == OV3Screen::welcome && checkRunning ? OV3Screen::scan : requested;
}

double usageRatio(qint64 total, qint64 free)
{
    if (total <= 0)
        return 0;
    return double(total - free) / double(total);
}

UsageBand usageBand(double ratio)
{
    if (ratio > 0.9)
        return UsageBand::critical;
    if (ratio > 0.8)
        return UsageBand::high;
    return UsageBand::ok;
}

double usageBarWidth(double ratio, double trackWidth)
{
    return std::max(4.0, ratio * trackWidth);
}

BackLink backLink(
    OV3Screen shown, const SmartCareResult& result, std::optional<OV3Screen> previousScreen)
{
    switch (shown) {
    case OV3Screen::welcome:
    case OV3Screen::scan:
    case OV3Screen::settings:
        return BackLink::none;
    case OV3Screen::results:
        return BackLink::rescan;
    default:
        break;
    }
    // The results are somewhere to go back to only for a screen opened from them: a screen
    // reached from the sidebar or the home leads back to where the user was.
    if (previousScreen == OV3Screen::results && result.hasFinishedTiles())
        return BackLink::results;
    return previousScreen ? BackLink::back : BackLink::none;
}

QString backLinkTitle(BackLink link)
{
    switch (link) {
    case BackLink::rescan:
        return QStringLiteral("Skanuj ponownie");
    case BackLink::results:
        return QStringLiteral("Wyniki skanowania");
    case BackLink::back:
        return QStringLiteral("Wróć");
    case BackLink::none:
        break;
    }
    return {};
}

} // namespace ShellRules
