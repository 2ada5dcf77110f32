#pragma once

#include "Foundation/EnumNames.h"

#include <QString>

// What the space map's next scan measures.
enum class SpaceScanScope { folder, wholeDisk };

namespace SpaceScanScopes
{

inline constexpr auto names = enumNames<SpaceScanScope>({
    { SpaceScanScope::folder, "folder" },
    { SpaceScanScope::wholeDisk, "wholeDisk" },
});

inline constexpr auto allCases = names.values();

inline QString rawValue(SpaceScanScope scope)
{
    return names.rawValue(scope);
}

} // namespace SpaceScanScopes
