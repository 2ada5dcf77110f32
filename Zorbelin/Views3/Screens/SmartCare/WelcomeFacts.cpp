#include "Views3/Screens/SmartCare/WelcomeFacts.h"

std::optional<SmartCareTile> WelcomeFacts::tile(SmartCareCategory category) const
{
    return result.tile(category);
}

std::optional<Verdict> WelcomeFacts::verdict() const
{
    if (!fullDiskAccess)
        return Verdict::needsAccess;
    if (!scanned())
        return std::nullopt;
    return VerdictRule::evaluate(input);
}
