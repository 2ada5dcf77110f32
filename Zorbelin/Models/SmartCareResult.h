#pragma once

#include "Foundation/EnumNames.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the one-click check can cover. The raw values equal the case names and are matched
// exactly, letter case included.
enum class SmartCareCategory {
    smieci,
    duplikaty,
    duzePliki,
    prywatnosc,
    autostart,
    kondycjaDysku,
    analizaMiejsca,
};

namespace SmartCareCategories
{

inline constexpr auto names = enumNames<SmartCareCategory>({
    { SmartCareCategory::smieci, "smieci" },
    { SmartCareCategory::duplikaty, "duplikaty" },
    { SmartCareCategory::duzePliki, "duzePliki" },
    { SmartCareCategory::prywatnosc, "prywatnosc" },
    { SmartCareCategory::autostart, "autostart" },
    { SmartCareCategory::kondycjaDysku, "kondycjaDysku" },
    { SmartCareCategory::analizaMiejsca, "analizaMiejsca" },
});

inline constexpr auto all = names.values();

inline QString rawValue(SmartCareCategory category)
{
    return names.rawValue(category);
}

inline std::optional<SmartCareCategory> fromRaw(QStringView raw)
{
    return names.fromRaw(raw);
}

// The tile's title and the symbol shown with it; the same for every tile of the category.
QString title(SmartCareCategory category);
QString icon(SmartCareCategory category);

} // namespace SmartCareCategories

enum class TileStatus {
    // The scan has not returned yet.
    scanning,
    // Something to show: a size, a count, a disk verdict.
    ready,
    // Nothing to do.
    empty,
    // The data was unreadable, or the scan was cancelled.
    error,
};

// One tile of the one-click check. The id, category, title and icon never change after the
// tile is made; the rest is what its scan found.
struct SmartCareTile {
    QString id;
    SmartCareCategory category = SmartCareCategory::smieci;
    QString title;
    QString icon;
    // Junk: reclaimable bytes; privacy: readable bytes; space: used bytes.
    std::optional<qint64> sizeBytes;
    // Junk: files; privacy: readable sources; startup: enabled items; disk health: disks
    // found; space: used per cent of the volume.
    std::optional<int> count;
    QString summary;
    TileStatus status = TileStatus::scanning;
    QString actionLabel;
    // Privacy: readable traces; startup: enabled user agents not marked dangerous.
    std::optional<int> detailCount;
    // Disk health: whether the disk needs attention; absent when it cannot be judged.
    std::optional<bool> healthWarning;
    // Startup: up to three of the counted agents.
    QStringList names;

    bool operator==(const SmartCareTile&) const = default;

    // The category's tile before its scan returns.
    static SmartCareTile initial(SmartCareCategory category);
    // The category's tile of a scan that saw its run cancelled.
    static SmartCareTile cancelled(SmartCareCategory category);

    // The scan returned without a reading: it failed, or the disk cannot tell its state.
    // Such a tile is never shown as checked and well.
    bool isUnknown() const;

    // What the scan screen shows at the right of the tile's row.
    QString phaseValue3() const;
};

// The tiles of a run in the order the run made them, what they can free, and whether the
// run goes on.
struct SmartCareResult {
    QList<SmartCareTile> tiles;
    qint64 totalReclaimable = 0;
    bool isScanning = false;
    bool operator==(const SmartCareResult&) const = default;

    // A new orchestrator's value: the five scanning tiles of a full run, disk health
    // included whatever the machine.
    static SmartCareResult initial();

    // The reclaimable bytes of the tiles: the ready junk tile's size only, never below 0.
    static qint64 reclaimableOf(const QList<SmartCareTile>& tiles);

    // At least one tile's scan returned.
    bool hasResults() const;
    // At least one tile has finished and the run is over.
    bool hasFinishedTiles() const;
    // The first tile of the category, if the run has one.
    std::optional<SmartCareTile> tile(SmartCareCategory category) const;
};
