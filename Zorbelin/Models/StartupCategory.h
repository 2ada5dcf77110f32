#pragma once

#include "Foundation/EnumNames.h"

// The launchd folder a startup item was found in, which also decides the launchd domain
// it is switched in.
enum class StartupCategory { userAgent, systemAgent, systemDaemon };

inline constexpr auto startupCategoryNames = enumNames<StartupCategory>({
    { StartupCategory::userAgent, "User Agent" },
    { StartupCategory::systemAgent, "System Agent" },
    { StartupCategory::systemDaemon, "System Daemon" },
});
