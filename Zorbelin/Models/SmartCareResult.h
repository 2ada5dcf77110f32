#pragma once

#include <QList>
#include <QString>

enum class TileStatus {
    scanning,
    ready,
    empty,
    error,
};

// One tile of the one-click check.
struct SmartCareTile {
    QString category;
    QString title;
    TileStatus status = TileStatus::scanning;
    bool operator==(const SmartCareTile&) const = default;
};

// The tiles of a run in display order, what they can free, and whether the run goes on.
struct SmartCareResult {
    QList<SmartCareTile> tiles;
    qint64 totalReclaimable = 0;
    bool isScanning = false;
    bool operator==(const SmartCareResult&) const = default;

    // At least one tile has finished and the run is over.
    bool hasFinishedTiles() const;
};
