#include "Models/SmartCareResult.h"

#include <algorithm>

bool SmartCareResult::hasFinishedTiles() const
{
    return !isScanning && std::any_of(tiles.begin(), tiles.end(), [](const SmartCareTile& tile) {
        return tile.status != TileStatus::scanning;
    });
}
