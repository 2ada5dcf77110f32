/*
 * Checks the category names, the tiles and the figures derived from them. Most cases are tables: a
 * tile is built from its category's initial form, given a status and perhaps a size or count, and
 * handed to the function under test. Raw category names are compared letter by letter, and the
 * texts shown to the user are compared in full. Totals and phase values depend on both status and
 * category, so the tables vary the two together.
 */
#include "Models/SmartCareResult.h"

#include <gtest/gtest.h>

namespace
{

// Starts from the category's initial tile, so id, title and icon stay right for the category. Size
// and count are assigned even when left out: an omitted one becomes nullopt, meaning no figure,
// which the tests keep apart from a figure of 0.
SmartCareTile tileOf(SmartCareCategory category, TileStatus status,
    std::optional<qint64> size = std::nullopt, std::optional<int> count = std::nullopt)
{
    SmartCareTile tile = SmartCareTile::initial(category);
    tile.status = status;
    tile.sizeBytes = size;
    tile.count = count;
    return tile;
}

TEST(SmartCareResultTest, CategoriesKeepTheirOrderAndExactRawValues)
{
    const QStringList raw { "smieci", "duplikaty", "duzePliki", "prywatnosc", "autostart",
        "kondycjaDysku", "analizaMiejsca" };
    // The loop indexes both lists with the same i, so a difference in length has to stop the test
    // before it reads past the end of raw.
    ASSERT_EQ(qsizetype(SmartCareCategories::all.size()), raw.size());
    for (std::size_t i = 0; i < SmartCareCategories::all.size(); ++i) {
        const SmartCareCategory category = SmartCareCategories::all[i];
        EXPECT_EQ(SmartCareCategories::rawValue(category), raw[qsizetype(i)]);
        EXPECT_EQ(SmartCareCategories::fromRaw(raw[qsizetype(i)]), category);
    }
    // The lookup is exact: a capital first letter, a missing capital inside the name and an empty
    // name each give no category.
    EXPECT_EQ(SmartCareCategories::fromRaw(u"Smieci"), std::nullopt);
    EXPECT_EQ(SmartCareCategories::fromRaw(u"duzepliki"), std::nullopt);
    EXPECT_EQ(SmartCareCategories::fromRaw(u""), std::nullopt);
}

TEST(SmartCareResultTest, InitialAndCancelledTilesCarryTheCategorysIdentity)
{
    const struct {
        SmartCareCategory category;
        const char* title;
        const char* icon;
    } cases[] = {
        { SmartCareCategory::smieci, "Śmieci", "trash" },
        { SmartCareCategory::duplikaty, "Duplikaty", "doc.on.doc" },
        { SmartCareCategory::duzePliki, "Duże pliki", "archivebox" },
        { SmartCareCategory::prywatnosc, "Ślady prywatności", "shield" },
        { SmartCareCategory::autostart, "Autostart aplikacji", "bolt" },
        { SmartCareCategory::kondycjaDysku, "Kondycja dysku", "heart.text.square" },
        { SmartCareCategory::analizaMiejsca, "Analiza miejsca", "chart.bar" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        // Starts from a default tile and sets only the fields named here. As whole tiles are
        // compared, a size, count or other field that initial() filled in unasked would fail the
        // test too.
        SmartCareTile expected;
        expected.id = SmartCareCategories::rawValue(c.category);
        expected.category = c.category;
        expected.title = QString::fromUtf8(c.title);
        expected.icon = QString::fromLatin1(c.icon);
        expected.summary = QStringLiteral("Skanowanie\u2026");
        expected.status = TileStatus::scanning;
        expected.actionLabel = QStringLiteral("Przejrzyj");
        EXPECT_EQ(SmartCareTile::initial(c.category), expected);

        // The same expected tile is reused: id, category, title and icon carry over, and a
        // cancelled tile differs from the initial one only in these three fields.
        expected.summary = QStringLiteral("Przerwano");
        expected.status = TileStatus::error;
        expected.actionLabel = QStringLiteral("Spróbuj ponownie");
        EXPECT_EQ(SmartCareTile::cancelled(c.category), expected);
    }
}

TEST(SmartCareResultTest, InitialResultHoldsFiveScanningTilesWithDiskHealth)
{
    const SmartCareResult initial = SmartCareResult::initial();
    QStringList ids;
    for (const SmartCareTile& tile : initial.tiles) {
        ids << tile.id;
        EXPECT_EQ(tile, SmartCareTile::initial(tile.category));
    }
    // Five of the seven categories, in display order. The duplicates and large files tiles are
    // left out, which is why the lookup of duplikaty below finds nothing.
    EXPECT_EQ(ids,
        (QStringList { "smieci", "prywatnosc", "autostart", "kondycjaDysku", "analizaMiejsca" }));
    EXPECT_EQ(initial.totalReclaimable, 0);
    EXPECT_FALSE(initial.isScanning);
    EXPECT_FALSE(initial.hasResults());
    EXPECT_FALSE(initial.hasFinishedTiles());
    EXPECT_EQ(initial.tile(SmartCareCategory::duplikaty), std::nullopt);
    EXPECT_EQ(initial.tile(SmartCareCategory::kondycjaDysku)->id, QStringLiteral("kondycjaDysku"));
}

TEST(SmartCareResultTest, OnlyAReadyJunkTileCountsTowardsTheTotal)
{
    using C = SmartCareCategory;
    using S = TileStatus;
    // A tile adds its size only when it is junk, ready and above zero. In the last case 10, 300
    // and 9'000 bytes are all ready, yet the total is 10, because the other two belong to other
    // categories.
    const struct {
        const char* name;
        QList<SmartCareTile> tiles;
        qint64 total;
    } cases[] = {
        { "ready junk", { tileOf(C::smieci, S::ready, 5'000) }, 5'000 },
        { "ready junk of 0 bytes", { tileOf(C::smieci, S::ready, 0) }, 0 },
        { "empty junk", { tileOf(C::smieci, S::empty, 5'000) }, 0 },
        { "junk in error", { tileOf(C::smieci, S::error, 5'000) }, 0 },
        { "still scanning", { tileOf(C::smieci, S::scanning, 5'000) }, 0 },
        { "negative junk", { tileOf(C::smieci, S::ready, -7) }, 0 },
        { "junk without a size", { tileOf(C::smieci, S::ready) }, 0 },
        { "privacy and space are never added",
            { tileOf(C::smieci, S::ready, 10), tileOf(C::prywatnosc, S::ready, 300),
                tileOf(C::analizaMiejsca, S::ready, 9'000) },
            10 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmartCareResult::reclaimableOf(c.tiles), c.total) << c.name;
}

TEST(SmartCareResultTest, ResultsNeedOneReturnedTileAndFinishedOnesAlsoAnEndedRun)
{
    SmartCareResult result = SmartCareResult::initial();
    result.isScanning = true;
    // Index 2 is the autostart tile's place in the initial result. An error counts as a returned
    // tile, so this one is enough for results while the other four still scan; finished tiles also
    // need isScanning to be false.
    result.tiles[2] = tileOf(SmartCareCategory::autostart, TileStatus::error);
    EXPECT_TRUE(result.hasResults());
    EXPECT_FALSE(result.hasFinishedTiles());
    result.isScanning = false;
    EXPECT_TRUE(result.hasFinishedTiles());
}

TEST(SmartCareResultTest, PhaseValueByStatusAndCategory)
{
    using C = SmartCareCategory;
    using S = TileStatus;
    // The warning has three states: true, false and not known. A helper sets it because tileOf has
    // no parameter for it.
    auto disk = [](std::optional<bool> warning) {
        SmartCareTile tile = tileOf(C::kondycjaDysku, S::ready);
        tile.healthWarning = warning;
        return tile;
    };
    // Status is looked at before figures: an empty tile reads "czysto" even with 5'000'000 bytes,
    // and a scanning one stays blank. Sizes use decimal units, so 5'000'000 bytes give "5 MB".
    // Counts follow Polish plurals: 3 and 22 take "programy", but 12 takes "programów".
    const struct {
        SmartCareTile tile;
        QString value;
    } cases[] = {
        { tileOf(C::smieci, S::empty, 5'000'000), "czysto" },
        { tileOf(C::analizaMiejsca, S::empty), "czysto" },
        { tileOf(C::smieci, S::ready, 5'000'000), "5 MB" },
        { tileOf(C::prywatnosc, S::ready, 2'000'000'000), "2 GB" },
        { tileOf(C::duplikaty, S::ready, 3'000), "3 KB" },
        { tileOf(C::duzePliki, S::ready, 4'000'000'000'000), "4 TB" },
        { tileOf(C::smieci, S::ready), "" },
        { tileOf(C::autostart, S::ready, std::nullopt, 1), "1 program" },
        { tileOf(C::autostart, S::ready, std::nullopt, 3), "3 programy" },
        { tileOf(C::autostart, S::ready, std::nullopt, 12), "12 programów" },
        { tileOf(C::autostart, S::ready, std::nullopt, 22), "22 programy" },
        { tileOf(C::autostart, S::ready), "" },
        { disk(true), "ostrzega" },
        { disk(false), "bez ostrzeżeń" },
        // A disk that cannot tell its state is not one without warnings.
        { disk(std::nullopt), "nie udało się sprawdzić" },
        { tileOf(C::analizaMiejsca, S::ready, 9'000, 40), "" },
        { tileOf(C::smieci, S::scanning, 5'000'000), "" },
        { tileOf(C::autostart, S::error, std::nullopt, 3), "nie udało się sprawdzić" },
        { tileOf(C::smieci, S::error), "nie udało się sprawdzić" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.tile.phaseValue3(), c.value)
            << c.tile.id.toStdString() << " " << int(c.tile.status);
    }
}

} // namespace
