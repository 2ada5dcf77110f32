#pragma once

#include "Foundation/EnumNames.h"

// How safe it is to switch a startup job off. `unknown` is only for jobs the built-in
// knowledge does not cover.
enum class StartupSafety { safe, caution, danger, unknown };

namespace StartupSafeties
{

inline constexpr auto names = enumNames<StartupSafety>({
    { StartupSafety::safe, "safe" },
    { StartupSafety::caution, "caution" },
    { StartupSafety::danger, "danger" },
    { StartupSafety::unknown, "unknown" },
});

} // namespace StartupSafeties
