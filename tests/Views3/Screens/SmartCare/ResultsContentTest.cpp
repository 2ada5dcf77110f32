/*
 * Pins the wording, numbers and click targets that ResultsContent derives from scan tiles, with no
 * window or screen involved. Most tests build a SmartCareResult, wrap it with the lookup helper,
 * and pass that function to hero, cards or manualRows; the startup row's texts take an optional
 * tile directly. The expectations sit in case tables that vary a tile's status, size, counts or
 * warning flag, with a missing tile as a state of its own. Size texts mostly come from the same
 * OV3::Format::fileSize the content is compared with, so the tests fix which number is shown
 * rather than how it is formatted.
 */
#include "Views3/Screens/SmartCare/ResultsContent.h"

#include "Foundation/ByteCountText.h"
#include "TileFixtures.h"

#include <gtest/gtest.h>

namespace
{

// The returned function holds its own copy of the result, so it stays usable when the argument was
// a temporary, as in lookup(makeResult(...)).
ResultsContent::TileLookup lookup(const SmartCareResult& result)
{
    return [result](SmartCareCategory category) -> std::optional<SmartCareTile> {
        // The first tile of the category wins. A category without a tile gives nullopt, which is
        // how the cases below express "not scanned at all".
        for (const auto& tile : result.tiles)
            if (tile.category == category)
                return tile;
        return std::nullopt;
    };
}

// junk is nullopt for a result that holds no tile; cleans tells whether the hero must offer the
// clean, and thereby which set of texts is expected.
struct HeroCase {
    const char* name;
    std::optional<TileSpec> junk;
    bool cleans;
};

TEST(ResultsContentTest, HeroOffersTheCleanOnlyForAReadyJunkTileWithBytes)
{
    // Size and status are varied separately. The error and scanning cases carry 9'000 bytes and
    // still must not offer the clean, so a positive size alone is not enough; the ready cases with
    // 0, no size and -3 show that the status alone is not enough either.
    const HeroCase cases[] = {
        { "ready with bytes", TileSpec { SmartCareCategory::smieci, TileStatus::ready, 5'000'000 },
            true },
        { "ready with 0 bytes", TileSpec { SmartCareCategory::smieci, TileStatus::ready, 0 },
            false },
        { "ready without a size", TileSpec { SmartCareCategory::smieci, TileStatus::ready },
            false },
        { "ready with a negative size",
            TileSpec { SmartCareCategory::smieci, TileStatus::ready, -3 }, false },
        { "error", TileSpec { SmartCareCategory::smieci, TileStatus::error, 9'000 }, false },
        { "scanning", TileSpec { SmartCareCategory::smieci, TileStatus::scanning, 9'000 }, false },
        { "no junk tile", std::nullopt, false },
    };
    for (const auto& c : cases) {
        SmartCareResult result;
        if (c.junk)
            result.tiles << makeTile(*c.junk);
        const auto hero = ResultsContent::hero(lookup(result));
        EXPECT_EQ(hero.showsClean, c.cleans) << c.name;
        if (c.cleans) {
            EXPECT_EQ(hero.eyebrow, QStringLiteral("GOTOWE DO SPRZĄTANIA")) << c.name;
            // The size is written out here because a single case has cleans set. A second such
            // case with another size would need its expected title moved into HeroCase.
            EXPECT_EQ(hero.title,
                OV3::Format::fileSize(5'000'000) + QStringLiteral(" można usunąć bezpiecznie"));
            EXPECT_EQ(hero.subtitle,
                QStringLiteral("Wszystko trafi do Kosza. Dokumenty, zdjęcia i hasła zostają "
                               "nietknięte."));
        } else {
            // Whatever the reason for not offering the clean, be it no tile, no bytes, a failed or
            // an unfinished scan, the same three texts are expected.
            EXPECT_EQ(hero.eyebrow, QStringLiteral("NIC DO SPRZĄTANIA")) << c.name;
            EXPECT_EQ(hero.title, QStringLiteral("Twój Mac jest czysty")) << c.name;
            EXPECT_EQ(hero.subtitle,
                QStringLiteral(
                    "Nie ma nic do sprzątania. Wróć za kilka dni albo przejrzyj moduły poniżej."))
                << c.name;
        }
    }
}

// One status and size feed both the junk and the privacy tile, while the expected texts are kept
// apart because the two cards word the same state differently. A status of nullopt means that
// neither tile exists, and size is then ignored.
struct CardCase {
    const char* name;
    std::optional<TileStatus> status;
    std::optional<qint64> size;
    QString junkStat;
    QString junkDetail;
    QString privacyStat;
    QString privacyDetail;
};

TEST(ResultsContentTest, JunkAndPrivacyCardsFollowTheirTilesState)
{
    // A scanning tile's size of 7 must not leak out: the card shows "-" just as without a tile. A
    // ready tile without a size counts as 0 bytes, and a negative size goes to the formatter
    // unchanged, so -5 is expected as fileSize(-5) and not clamped to 0.
    const CardCase cases[] = {
        { "no tile", std::nullopt, std::nullopt, "-", "nie sprawdzono", "-", "nie sprawdzono" },
        { "scanning", TileStatus::scanning, 7, "-", "nie sprawdzono", "-", "nie sprawdzono" },
        { "ready", TileStatus::ready, 1'234'567, OV3::Format::fileSize(1'234'567),
            "pliki tymczasowe · odbudują się same", OV3::Format::fileSize(1'234'567),
            "ślady Twojej aktywności na tym komputerze · hasła zostają, ale wylogujesz się ze "
            "stron" },
        { "ready without a size", TileStatus::ready, std::nullopt, OV3::Format::fileSize(0),
            "pliki tymczasowe · odbudują się same", OV3::Format::fileSize(0),
            "ślady Twojej aktywności na tym komputerze · hasła zostają, ale wylogujesz się ze "
            "stron" },
        { "ready with a negative size", TileStatus::ready, -5, OV3::Format::fileSize(-5),
            "pliki tymczasowe · odbudują się same", OV3::Format::fileSize(-5),
            "ślady Twojej aktywności na tym komputerze · hasła zostają, ale wylogujesz się ze "
            "stron" },
        { "empty", TileStatus::empty, std::nullopt, "0 B", "czysto · nic do usunięcia", "0 B",
            "brak śladów · czysto" },
        { "error", TileStatus::error, std::nullopt, "-", "część folderów czeka na dostęp", "-",
            "część danych czeka na dostęp" },
    };
    for (const auto& c : cases) {
        SmartCareResult result;
        if (c.status) {
            result.tiles << makeTile({ SmartCareCategory::smieci, *c.status, c.size });
            result.tiles << makeTile({ SmartCareCategory::prywatnosc, *c.status, c.size });
        }
        const auto cards = ResultsContent::cards(lookup(result));
        // Fatal on purpose: the lines below index up to cards[2], which would be out of range in a
        // shorter list.
        ASSERT_EQ(cards.size(), 3) << c.name;
        EXPECT_EQ(cards[0].stat, c.junkStat) << c.name;
        EXPECT_EQ(cards[0].detail, c.junkDetail) << c.name;
        EXPECT_EQ(cards[2].stat, c.privacyStat) << c.name;
        EXPECT_EQ(cards[2].detail, c.privacyDetail) << c.name;
        // The middle card is the duplicates card. No duplicates tile is ever put into the result,
        // so its texts must stay the same in all the cases.
        EXPECT_EQ(cards[1].stat, QStringLiteral("Sprawdź")) << c.name;
        EXPECT_EQ(cards[1].detail, QStringLiteral("porównanie plików · na życzenie")) << c.name;
    }
    // The empty tile's "0 B" is a fixed text, not what the formatter writes for nothing.
    EXPECT_NE(OV3::Format::fileSize(0), QStringLiteral("0 B"));
}

TEST(ResultsContentTest, CardsOpenTheirScreensAndReadAsTitleStatAndDetail)
{
    // Only a junk tile is given, and the list must still hold three cards in the fixed order junk,
    // duplicates, privacy.
    const auto cards = ResultsContent::cards(
        lookup(makeResult({ { SmartCareCategory::smieci, TileStatus::empty } })));
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0].opens, OV3Screen::junk);
    EXPECT_EQ(cards[1].opens, OV3Screen::dup);
    EXPECT_EQ(cards[2].opens, OV3Screen::privacy);
    EXPECT_EQ(cards[1].systemImage, QStringLiteral("square.on.square"));
    // The spoken form joins the parts as "title: stat, detail". The empty junk tile supplies "0 B"
    // and its detail.
    EXPECT_EQ(ResultsContent::cardAccessibility(cards[0]),
        QStringLiteral("Niepotrzebne pliki: 0 B, czysto · nic do usunięcia"));
}

// tile is nullopt when the startup scan has left no tile; title and detail are the full texts
// expected for the row.
struct StartupCase {
    const char* name;
    std::optional<TileSpec> tile;
    QString title;
    QString detail;
};

TEST(ResultsContentTest, StartupRowTitleAndDetail)
{
    const QStringList abc = { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };
    // TileSpec is filled by position: category, status, size, count, detail count, warning flag,
    // names. So "14, 5, {}, abc" means 14 programs, 5 agents and three names. The ellipsis appears
    // because 5 agents exceed the 3 names; with 3 agents the same names stand without it. The
    // counts also cover the Polish plural: 1 program, 3 and 22 programy, but 14 and 112 programów,
    // since numbers ending in 12 to 14 take the last form.
    const StartupCase cases[] = {
        { "no tile", std::nullopt, "Aplikacje przy starcie",
            "programy uruchamiane razem z Makiem" },
        { "five agents, three names",
            TileSpec { SmartCareCategory::autostart, TileStatus::ready, {}, 14, 5, {}, abc },
            "Aplikacje przy starcie - 14 programów",
            "A, B, C… - możesz je wyłączyć jednym kliknięciem" },
        { "three agents, three names",
            TileSpec { SmartCareCategory::autostart, TileStatus::ready, {}, 3, 3, {}, abc },
            "Aplikacje przy starcie - 3 programy",
            "A, B, C - możesz je wyłączyć jednym kliknięciem" },
        { "no agents", TileSpec { SmartCareCategory::autostart, TileStatus::ready, {}, 14, 0 },
            "Aplikacje przy starcie - 14 programów", "14 programów · nic dodatkowego" },
        { "no detail count", TileSpec { SmartCareCategory::autostart, TileStatus::ready, {}, 1 },
            "Aplikacje przy starcie - 1 program", "1 program · nic dodatkowego" },
        { "no count", TileSpec { SmartCareCategory::autostart, TileStatus::ready },
            "Aplikacje przy starcie", "0 programów · nic dodatkowego" },
        { "still scanning with a count",
            TileSpec { SmartCareCategory::autostart, TileStatus::scanning, {}, 22, 4 },
            "Aplikacje przy starcie - 22 programy", "programy uruchamiane razem z Makiem" },
        { "112 items", TileSpec { SmartCareCategory::autostart, TileStatus::ready, {}, 112 },
            "Aplikacje przy starcie - 112 programów", "112 programów · nic dodatkowego" },
        { "empty", TileSpec { SmartCareCategory::autostart, TileStatus::empty },
            "Aplikacje przy starcie", "programy uruchamiane razem z Makiem" },
        { "states not read", TileSpec { SmartCareCategory::autostart, TileStatus::error },
            "Aplikacje przy starcie", "nie udało się sprawdzić, które programy startują z Makiem" },
    };
    for (const auto& c : cases) {
        // The explicit std::optional gives both branches of the conditional a common type; a bare
        // tile beside std::nullopt would not compile.
        const auto tile = c.tile ? std::optional(makeTile(*c.tile)) : std::nullopt;
        EXPECT_EQ(ResultsContent::startupTitle(tile), c.title) << c.name;
        EXPECT_EQ(ResultsContent::startupDetail(tile), c.detail) << c.name;
    }
}

// warning has three states: true, false, and nullopt for a disk whose condition could not be told.
// Only true adds the third row.
struct RowsCase {
    const char* name;
    std::optional<bool> warning;
    int rows;
};

TEST(ResultsContentTest, DiskWarningRowAndDividersUnderAllButTheLastRow)
{
    const RowsCase cases[] = {
        { "warning", true, 3 },
        { "healthy", false, 2 },
        { "cannot be judged", std::nullopt, 2 },
    };
    for (const auto& c : cases) {
        // The flag is TileSpec's sixth value; the 1 before it is the count, and the empty braces
        // leave size and detail count unset.
        const auto rows = ResultsContent::manualRows(lookup(makeResult(
            { { SmartCareCategory::kondycjaDysku, TileStatus::ready, {}, 1, {}, c.warning } })));
        ASSERT_EQ(rows.size(), c.rows) << c.name;
        EXPECT_EQ(rows[0].title, QStringLiteral("Największe pliki")) << c.name;
        EXPECT_EQ(rows[0].opens, OV3Screen::large) << c.name;
        EXPECT_EQ(rows[1].opens, OV3Screen::autoStart) << c.name;
        // With three rows the dividers belong under rows 0 and 1, with two rows only under row 0.
        // The rule is tied to the list's length, so the warning row moves the last divider along.
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].showsDivider, i + 1 < rows.size()) << c.name << " row " << i;
        if (c.rows == 3) {
            EXPECT_EQ(rows[2].title, QStringLiteral("Stan dysku - ostrzeżenie"));
            EXPECT_EQ(rows[2].opens, OV3Screen::health);
        }
    }
    // Without any disk tile, as in a sandbox, the warning row is not there.
    EXPECT_EQ(ResultsContent::manualRows(lookup(SmartCareResult {})).size(), 2);
}

} // namespace
