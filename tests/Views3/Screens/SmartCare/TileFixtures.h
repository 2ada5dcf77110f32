/*
 * Builds check results from short specs: makeTile() starts from the category's initial tile and
 * overwrites it with the spec, and makeResult() lines such tiles up in the given order, marks the
 * run as scanning or not and fills in the total.
 */
#pragma once

#include "Models/SmartCareResult.h"

#include <QStringList>

#include <optional>

// Tiles as a finished or running check leaves them, for the screens' tables.
struct TileSpec {
    SmartCareCategory category;
    TileStatus status = TileStatus::ready;
    std::optional<qint64> sizeBytes {};
    std::optional<int> count {};
    std::optional<int> detailCount {};
    std::optional<bool> healthWarning {};
    QStringList names {};
};

inline SmartCareTile makeTile(const TileSpec& spec)
{
    SmartCareTile tile = SmartCareTile::initial(spec.category);
    tile.status = spec.status;
    tile.sizeBytes = spec.sizeBytes;
    tile.count = spec.count;
    tile.detailCount = spec.detailCount;
    tile.healthWarning = spec.healthWarning;
    tile.names = spec.names;
    return tile;
}

inline SmartCareResult makeResult(std::initializer_list<TileSpec> specs, bool scanning = false)
{
    SmartCareResult result;
    for (const auto& spec : specs)
        result.tiles << makeTile(spec);
    result.isScanning = scanning;
    // Only ready smieci tiles with a size count toward the total; a negative size adds 0, so it
    // cannot lower the sum.
    qint64 total = 0;
    for (const auto& tile : result.tiles)
        if (tile.status == TileStatus::ready && tile.category == SmartCareCategory::smieci
            && tile.sizeBytes)
            total += std::max<qint64>(0, *tile.sizeBytes);
    result.totalReclaimable = total;
    return result;
}
