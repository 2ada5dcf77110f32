#pragma once

#include <QString>

#include <array>

// What the space map's next scan measures.
enum class SpaceScanScope { folder, wholeDisk };

namespace SpaceScanScopes
{

inline constexpr std::array<SpaceScanScope, 2> allCases { SpaceScanScope::folder,
    SpaceScanScope::wholeDisk };

inline QString rawValue(SpaceScanScope scope)
{
    return scope == SpaceScanScope::folder ? QStringLiteral("folder") : QStringLiteral("wholeDisk");
}

} // namespace SpaceScanScopes
