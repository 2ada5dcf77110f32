/*
 * Builds the tiles of the check and answers questions about them. Both tile factories start from
 * one blank tile, whose fixed fields come from a single table, and then set the status and texts.
 * Readers go by the status first and look at the optional figures only afterwards. The functions
 * of the whole result walk its tile list and change nothing.
 */
#include "Models/SmartCareResult.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Plural.h"

#include <algorithm>

namespace
{

struct CategoryFacts {
    const char* title;
    const char* icon;
};

// In the order of the enumeration.
const CategoryFacts& facts(SmartCareCategory category)
{
    // The enum value is the row index, so a category added or moved needs its row at the same
    // place: duzePliki has the value 2 and takes the third row.
    static const CategoryFacts table[] = {
        { "Śmieci", "trash" },
        { "Duplikaty", "doc.on.doc" },
        { "Duże pliki", "archivebox" },
        { "Ślady prywatności", "shield" },
        { "Autostart aplikacji", "bolt" },
        { "Kondycja dysku", "heart.text.square" },
        { "Analiza miejsca", "chart.bar" },
    };
    return table[static_cast<std::size_t>(category)];
}

SmartCareTile blankTile(SmartCareCategory category)
{
    SmartCareTile tile;
    tile.id = SmartCareCategories::rawValue(category);
    tile.category = category;
    tile.title = SmartCareCategories::title(category);
    tile.icon = SmartCareCategories::icon(category);
    return tile;
}

} // namespace

QString SmartCareCategories::title(SmartCareCategory category)
{
    return QString::fromUtf8(facts(category).title);
}

QString SmartCareCategories::icon(SmartCareCategory category)
{
    return QString::fromLatin1(facts(category).icon);
}

SmartCareTile SmartCareTile::initial(SmartCareCategory category)
{
    SmartCareTile tile = blankTile(category);
    tile.summary = QStringLiteral("Skanowanie…");
    tile.status = TileStatus::scanning;
    tile.actionLabel = QStringLiteral("Przejrzyj");
    return tile;
}

SmartCareTile SmartCareTile::cancelled(SmartCareCategory category)
{
    SmartCareTile tile = blankTile(category);
    tile.summary = QStringLiteral("Przerwano");
    tile.status = TileStatus::error;
    tile.actionLabel = QStringLiteral("Spróbuj ponownie");
    return tile;
}

bool SmartCareTile::isUnknown() const
{
    if (status == TileStatus::error)
        return true;
    // A ready disk tile without a verdict counts as unknown, while one whose verdict is false does
    // not.
    return status == TileStatus::ready && category == SmartCareCategory::kondycjaDysku
        && !healthWarning;
}

QString SmartCareTile::phaseValue3() const
{
    if (status == TileStatus::empty)
        return QStringLiteral("czysto");
    if (isUnknown())
        return QStringLiteral("nie udało się sprawdzić");
    // Only a scanning tile leaves here, since empty and error ones have returned above.
    if (status != TileStatus::ready)
        return {};
    switch (category) {
    case SmartCareCategory::smieci:
    case SmartCareCategory::prywatnosc:
    case SmartCareCategory::duplikaty:
    case SmartCareCategory::duzePliki:
        // A missing size gives no text rather than a zero.
        return sizeBytes ? OV3::Format::fileSize(*sizeBytes) : QString();
    case SmartCareCategory::autostart:
        return count ? ov3Plural(*count, QStringLiteral("program"), QStringLiteral("programy"),
                   QStringLiteral("programów"))
                     : QString();
    case SmartCareCategory::kondycjaDysku:
        // The verdict is present here: isUnknown() has already turned away a ready disk tile
        // without one.
        return *healthWarning ? QStringLiteral("ostrzega") : QStringLiteral("bez ostrzeżeń");
    case SmartCareCategory::analizaMiejsca:
        return {};
    }
    return {};
}

SmartCareResult SmartCareResult::initial()
{
    SmartCareResult result;
    // Duplicates and large files get no tile, so tile() finds none for them in this value.
    for (const SmartCareCategory category :
        { SmartCareCategory::smieci, SmartCareCategory::prywatnosc, SmartCareCategory::autostart,
            SmartCareCategory::kondycjaDysku, SmartCareCategory::analizaMiejsca })
        result.tiles.append(SmartCareTile::initial(category));
    return result;
}

qint64 SmartCareResult::reclaimableOf(const QList<SmartCareTile>& tiles)
{
    qint64 total = 0;
    for (const SmartCareTile& tile : tiles) {
        // A ready junk tile of 500 bytes beside a ready privacy tile of 300 gives 500; a junk size
        // of -5 adds 0.
        if (tile.status == TileStatus::ready && tile.category == SmartCareCategory::smieci
            && tile.sizeBytes)
            total += std::max<qint64>(*tile.sizeBytes, 0);
    }
    return total;
}

bool SmartCareResult::hasResults() const
{
    // Failed and cancelled tiles count as well; an empty list gives false.
    return std::any_of(tiles.begin(), tiles.end(),
        [](const SmartCareTile& tile) { return tile.status != TileStatus::scanning; });
}

bool SmartCareResult::hasFinishedTiles() const
{
    // Both tests are needed: the value from initial() has isScanning false, yet none of its tiles
    // has returned.
    return !isScanning && hasResults();
}

std::optional<SmartCareTile> SmartCareResult::tile(SmartCareCategory category) const
{
    const auto found = std::find_if(tiles.begin(), tiles.end(),
        [category](const SmartCareTile& tile) { return tile.category == category; });
    if (found == tiles.end())
        return std::nullopt;
    // A copy, so changing it leaves the list as it was.
    return *found;
}
