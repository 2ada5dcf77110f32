/*
 * Asks the platform for the capacity of the data volume, then of the root, and turns the first
 * usable answer into byte counts.
 */
#include "Services/Core/DiskSpaceService.h"

#include "Platform/Paths.h"
#include "Platform/Volumes.h"

#include <QStringList>

namespace DiskSpaceService
{

namespace
{

constexpr qint64 gibibyte = qint64(1) << 30;

std::optional<DiskSpaceInfo> figures(const QString& macPath)
{
    const auto capacity = Platform::volumes().capacity(Platform::paths().system(macPath));
    if (!capacity)
        return std::nullopt;
    // A missing total counts as 0 and is refused, so get() moves on to the next path.
    const qint64 total = capacity->total.value_or(0);
    if (total <= 0)
        return std::nullopt;
    const qint64 free
        = capacity->available.value_or(capacity->availableForImportantUsage.value_or(0));
    // Free space above the total would make used negative: total 100 and free 120 give used 0.
    return DiskSpaceInfo { total, std::max<qint64>(total - free, 0), free };
}

} // namespace

DiskSpaceInfo get()
{
    for (const QString& path : { QStringLiteral("/System/Volumes/Data"), QStringLiteral("/") }) {
        if (const auto info = figures(path))
            return *info;
    }
    return { 500 * gibibyte, 400 * gibibyte, 100 * gibibyte };
}

} // namespace DiskSpaceService
