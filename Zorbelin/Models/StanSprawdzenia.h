#pragma once

#include "Foundation/EnumNames.h"

// The state of one row of the internet report, and of the report as a whole.
enum class StanSprawdzenia { ok, uwaga, zle, nieznany };

namespace StanySprawdzenia
{

inline constexpr auto names = enumNames<StanSprawdzenia>({
    { StanSprawdzenia::ok, "ok" },
    { StanSprawdzenia::uwaga, "uwaga" },
    { StanSprawdzenia::zle, "zle" },
    { StanSprawdzenia::nieznany, "nieznany" },
});

} // namespace StanySprawdzenia
