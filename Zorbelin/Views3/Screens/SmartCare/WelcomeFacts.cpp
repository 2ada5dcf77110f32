/*
 * Answers the home screen's questions about one snapshot by asking its check result and the
 * verdict rule; nothing is cached, so each call works from the fields as they stand.
 */
#include "Views3/Screens/SmartCare/WelcomeFacts.h"

std::optional<SmartCareTile> WelcomeFacts::tile(SmartCareCategory category) const
{
    return result.tile(category);
}

std::optional<Verdict> WelcomeFacts::verdict() const
{
    return VerdictRule::homeVerdict(fullDiskAccess, scanned(), input);
}

QList<SmartCareCategory> WelcomeFacts::unknownCategories() const
{
    QList<SmartCareCategory> unknown;
    for (const SmartCareTile& tile : result.tiles)
        if (tile.isUnknown())
            unknown << tile.category;
    return unknown;
}
