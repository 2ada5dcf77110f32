/*
 * Pins the Polish wording and the look derived from startup items: head title, subtitle, footer,
 * row detail, badge, tooltip, tile colour and symbol. Items are built in memory by the make,
 * verdict and switched helpers, handed to the functions and compared with whole strings, so a
 * changed space or full stop already fails. The table rows each fix one rule or show which of two
 * rules wins when both apply. Some checks also change an item after the list is built, since the
 * texts must follow the items' present state.
 */
#include "Views3/Screens/Startup/AutoStartupTexts.h"

#include "Platform/Symbols.h"

#include "support/StartupItems.h"

#include <gtest/gtest.h>

namespace
{

namespace T = AutoStartupTexts;
using StartupItems::make;
using StartupItems::verdict;

TEST(AutoStartupTextsTest, TheHeadTitleCountsEveryItemOfTheListWithThePolishForm)
{
    // The last two digits choose the form. 1 alone takes the singular; endings 2 to 4 take
    // "pozycje" with a plural verb, as in 2, 22 and 1234; everything else takes "pozycji". Endings
    // 12 to 14 belong to that last group, so 112 goes with 12 and not with 2. A rule that looked
    // at the last digit only would fail on 12, 14 and 112.
    const std::pair<int, const char*> cases[] = {
        { 0, "0 pozycji uruchamia się z Makiem" },
        { 1, "1 pozycja uruchamia się z Makiem" },
        { 2, "2 pozycje uruchamiają się z Makiem" },
        { 5, "5 pozycji uruchamia się z Makiem" },
        { 12, "12 pozycji uruchamia się z Makiem" },
        { 14, "14 pozycji uruchamia się z Makiem" },
        { 22, "22 pozycje uruchamiają się z Makiem" },
        { 112, "112 pozycji uruchamia się z Makiem" },
        // Grouped as every count on screen is, with a space that does not break.
        { 1234, "1\u00a0234 pozycje uruchamiają się z Makiem" },
    };
    for (const auto& [count, title] : cases) {
        // Switched on or off, every item the list shows is counted.
        for (const int off : { 0, 3 }) {
            // A list of 0, 1 or 2 items cannot hold three that are off: count - off would be
            // negative.
            if (off > count)
                continue;
            // The items switched on come first and those switched off after them. The checks
            // further down that flip one item by its index depend on this order.
            const StartupManager::Items items = StartupItems::switched(count - off, off);
            EXPECT_EQ(T::headTitle(items, false), QString::fromUtf8(title)) << count << " " << off;
            // A listing under way keeps counting the list it replaces.
            if (!items.isEmpty()) {
                // The empty list is left out here because a listing with nothing to replace has a
                // title of its own, checked after the loop.
                EXPECT_EQ(T::headTitle(items, true), QString::fromUtf8(title)) << count;
            }
        }
    }
    // With no earlier list to count, a listing under way gets the checking text instead of the
    // form for zero. That title ends in an ellipsis, so the subtitle goes straight on to the next
    // sentence without adding a full stop.
    EXPECT_EQ(T::headTitle({}, true), QStringLiteral("Sprawdzanie autostartu…"));
    EXPECT_EQ(T::subtitle(T::headTitle({}, true)),
        QStringLiteral("Sprawdzanie autostartu… Wyłączenie nie usuwa programu, tylko przestaje "
                       "go uruchamiać z Makiem."));

    // A switch changes the footer's split, never the head's count of the list.
    const StartupManager::Items items = StartupItems::switched(0, 3);
    // The list is const, but it holds pointers to items that can still change, so the switch acts
    // on the list's own item: 0 on and 3 off becomes 1 and 2, while the head stays at 3.
    items[2]->setEnabled(true);
    EXPECT_EQ(T::headTitle(items, false), QStringLiteral("3 pozycje uruchamiają się z Makiem"));
    EXPECT_EQ(T::footerSummary(items), QStringLiteral("1 pozycja włączona · 2 wyłączone"));
}

TEST(AutoStartupTextsTest, TheFooterCountsTheItemsSwitchedOnAndOff)
{
    // Each number picks its own form, so the halves of one line may differ: 0 on takes
    // "włączonych" while 23 off takes "wyłączone". Zero is declined like 5 and is written out, not
    // dropped.
    const std::tuple<int, int, const char*> cases[] = {
        { 3, 2, "3 pozycje włączone · 2 wyłączone" },
        { 1, 1, "1 pozycja włączona · 1 wyłączona" },
        { 5, 0, "5 pozycji włączonych · 0 wyłączonych" },
        { 0, 12, "0 pozycji włączonych · 12 wyłączonych" },
        { 22, 23, "22 pozycje włączone · 23 wyłączone" },
    };
    for (const auto& [on, off, summary] : cases)
        EXPECT_EQ(T::footerSummary(StartupItems::switched(on, off)), QString::fromUtf8(summary))
            << on << " " << off;

    // Counted from the items as they are now.
    const StartupManager::Items items = StartupItems::switched(1, 1);
    // The second item starts switched off, so 1 and 1 becomes 2 and 0. Counts remembered from when
    // the list was made would fail here.
    items[1]->setEnabled(true);
    EXPECT_EQ(T::footerSummary(items), QStringLiteral("2 pozycje włączone · 0 wyłączonych"));
}

TEST(AutoStartupTextsTest, TheTileColourFollowsTheCategorysBytesAndIsGreyWhenUnknown)
{
    // Unknown safety gives grey even for a known category, and an empty category gives grey
    // whatever the safety. Otherwise the sum of the category's UTF-8 bytes, modulo 7, picks the
    // style. The accented names tell bytes from characters: "ń" is the two bytes 197 + 132 = 329,
    // which brings the sum to 1719 and remainder 4, blue. Its code point 324 would give 1714,
    // remainder 6, cyan.
    const std::tuple<StartupSafety, const char*, OV3::IconStyle> cases[] = {
        { StartupSafety::unknown, "Bezpieczeństwo", OV3::IconStyle::grey },
        { StartupSafety::safe, "", OV3::IconStyle::grey },
        { StartupSafety::caution, "", OV3::IconStyle::grey },
        // 608 mod 7 = 6, 1719 mod 7 = 4, 1561 mod 7 = 0.
        { StartupSafety::safe, "Chmura", OV3::IconStyle::cyan },
        { StartupSafety::caution, "Bezpieczeństwo", OV3::IconStyle::blue },
        { StartupSafety::danger, "Zdalny dostęp", OV3::IconStyle::green },
        // "VPN" is 86 + 80 + 78 = 244, 244 mod 7 = 6; "System" 645 mod 7 = 1.
        { StartupSafety::safe, "VPN", OV3::IconStyle::cyan },
        { StartupSafety::danger, "System", OV3::IconStyle::teal },
    };
    for (const auto& [safety, category, style] : cases) {
        const auto item = make({ .safety = safety, .category = QString::fromUtf8(category) });
        EXPECT_EQ(T::iconStyle(*item), style) << category << " " << int(safety);
    }
}

TEST(AutoStartupTextsTest, EveryCategoryHasItsSymbolAndEverySymbolIsDrawn)
{
    // An empty category has its own symbol, and a name outside the known set falls back to the
    // bolt. The last two rows differ from "Chmura" only by case and by a trailing space, so
    // trimming or folding case would break them.
    const std::pair<const char*, const char*> table[] = {
        { "Aktualizacje", "arrow.triangle.2.circlepath" },
        { "Chmura", "cloud.fill" },
        { "Deweloperskie", "hammer.fill" },
        { "Bezpieczeństwo", "shield.fill" },
        { "Komunikacja", "bubble.left.and.bubble.right.fill" },
        { "Zdalny dostęp", "display" },
        { "System", "gearshape.fill" },
        { "VPN", "lock.shield.fill" },
        { "Kopie zapasowe", "externaldrive.fill" },
        { "Narzędzia", "wrench.and.screwdriver.fill" },
        { "Peryferia", "keyboard.fill" },
        { "Google", "app.badge" },
        { "Microsoft", "app.badge" },
        { "Adobe", "app.badge" },
        { "", "questionmark" },
        // Exact comparison only.
        { "Starsza kopia", "bolt.fill" },
        { "chmura", "bolt.fill" },
        { "Chmura ", "bolt.fill" },
    };
    for (const auto& [category, symbol] : table) {
        const auto item = make({ .safety = StartupSafety::safe, .category = category });
        EXPECT_EQ(T::iconSymbol(*item), QString::fromUtf8(symbol)) << category;
        // A misspelt name present both in the table and in the code would pass the comparison
        // above; only asking the platform for the symbol catches it.
        EXPECT_TRUE(Platform::Symbols::resolves(T::iconSymbol(*item))) << symbol;
    }
}

TEST(AutoStartupTextsTest, TheDetailPutsTheFirstTwoFindingsOfAFlaggedVerdictBeforeTheDescription)
{
    const QString description = QStringLiteral("Synchronizuje pliki z chmurą.");
    struct Case {
        const char* what;
        QString category;
        std::optional<OcenaPersystencji> ocena;
        QString detail;
        std::optional<T::VerdictBadge> badge;
    };
    // Findings count only when the verdict is flagged and has some; otherwise the detail is the
    // plain description and there is no badge. The detail takes at most two findings, so "Trzeci."
    // is dropped, while the badge names just the first. The verdict's level sets the badge's kind.
    // An empty category also leaves out the " · " before it.
    const Case cases[] = {
        { "no verdict", "Chmura", std::nullopt, description + " · Chmura", std::nullopt },
        { "no category, no verdict", "", std::nullopt, description, std::nullopt },
        { "a clean verdict with findings", "Chmura",
            verdict(PoziomUwagi::czysty, { "Mała uwaga." }), description + " · Chmura",
            std::nullopt },
        { "a flagged verdict without findings", "Chmura", verdict(PoziomUwagi::podejrzane, {}),
            description + " · Chmura", std::nullopt },
        { "one finding", "Chmura", verdict(PoziomUwagi::doSprawdzenia, { "Program w /tmp." }),
            "Program w /tmp. " + description + " · Chmura",
            T::VerdictBadge { "Znak: Program w /tmp.", OV3BadgeKind::warn } },
        { "three findings", "",
            verdict(PoziomUwagi::podejrzane, { "Pierwszy.", "Drugi.", "Trzeci." }),
            "Pierwszy. Drugi. " + description,
            T::VerdictBadge { "Znak: Pierwszy.", OV3BadgeKind::impactHigh } },
    };
    for (const Case& c : cases) {
        const auto item = make({ .description = description,
            .safety = StartupSafety::safe,
            .category = c.category,
            .ocena = c.ocena });
        EXPECT_EQ(T::detailText(*item), c.detail) << c.what;
        EXPECT_EQ(T::verdictBadge(*item), c.badge) << c.what;
    }
}

TEST(AutoStartupTextsTest, TheTooltipTellsWhatSwitchingDoesFirstMatchingLineFirst)
{
    // The rows show precedence. An item that is off gets the switching-on line before its safety
    // or category is looked at. For one that is on, unknown safety beats the security category,
    // and that category beats danger.
    const std::tuple<bool, StartupSafety, const char*, const char*> cases[] = {
        { false, StartupSafety::unknown, "Bezpieczeństwo",
            "Dropbox znów będzie uruchamiać się razem z Makiem." },
        { false, StartupSafety::danger, "System",
            "Dropbox znów będzie uruchamiać się razem z Makiem." },
        { true, StartupSafety::unknown, "Bezpieczeństwo",
            "Nie wiemy, co ten program robi w tle. Wyłączaj ostrożnie." },
        { true, StartupSafety::danger, "Bezpieczeństwo",
            "To ochrona Maca. Wyłączenie może ją ograniczyć." },
        { true, StartupSafety::safe, "Aktualizacje",
            "Program przestanie sam sprawdzać aktualizacje." },
        { true, StartupSafety::caution, "Zdalny dostęp",
            "Nikt nie połączy się z tym Makiem zdalnie." },
        { true, StartupSafety::caution, "Chmura",
            "Program przestanie działać w tle. Nadal otworzysz go ręcznie." },
        { true, StartupSafety::danger, "System",
            "To część systemu. Wyłączenie może zakłócić pracę Maca." },
        { true, StartupSafety::safe, "Narzędzia",
            "Program przestanie uruchamiać się razem z Makiem. Nadal otworzysz go ręcznie." },
    };
    for (const auto& [enabled, safety, category, text] : cases) {
        const auto item = make({ .displayName = QStringLiteral("Dropbox"),
            .safety = safety,
            .category = category,
            .enabled = enabled });
        EXPECT_EQ(T::tooltipOpis(*item), QString::fromUtf8(text)) << category << " " << enabled;
        EXPECT_EQ(
            T::tooltipTitle(*item), enabled ? QStringLiteral("Wyłącz") : QStringLiteral("Włącz"));
        EXPECT_EQ(T::statusText(*item),
            enabled ? QStringLiteral("Autostart włączony") : QStringLiteral("Autostart wyłączony"));
    }
}

} // namespace

// Items whose state is unknown form a third group. The head counts them with the rest but says the
// items may start, and the footer adds a third part for them.
TEST(AutoStartupTextsTest, StatesLaunchdCouldNotTellAreNeitherOnNorOffAnywhere)
{
    // Two items of unknown state, one of them set by its file to start, beside one known on
    // and one known off.
    StartupManager::Items items {
        make({ .name = "a", .enabledKnown = false, .startsByItself = true }),
        make({ .name = "b", .enabledKnown = false }),
        make({ .name = "c", .enabled = true }),
        make({ .name = "d" }),
    };
    // Four items in all: 1 on + 1 off + 2 unknown. A single unknown one is enough to change the
    // verb from "uruchamiają się" to "mogą uruchamiać się".
    EXPECT_EQ(T::headTitle(items, false), QStringLiteral("4 pozycje mogą uruchamiać się z Makiem"));
    EXPECT_EQ(T::subtitle(T::headTitle(items, false), T::stateUnknown(items) > 0),
        QStringLiteral("4 pozycje mogą uruchamiać się z Makiem. Nie udało się odczytać, które "
                       "pozycje są wyłączone. Wyłączenie nie usuwa programu, tylko przestaje go "
                       "uruchamiać z Makiem."));
    EXPECT_EQ(T::footerSummary(items),
        QStringLiteral("1 pozycja włączona · 1 wyłączona · 2 o nieznanym stanie"));
    // What the file says is shown only as a hint beside the unknown state; it does not make the
    // item count as switched on.
    EXPECT_EQ(T::statusText(*items[0]), QStringLiteral("Stan nieznany, w pliku: start z Makiem"));
    EXPECT_EQ(T::statusText(*items[1]), QStringLiteral("Stan nieznany"));
    EXPECT_EQ(T::statusText(*items[3]), QStringLiteral("Autostart wyłączony"));

    // Only unknown ones, none set to start: the head still counts the row, and nothing is off.
    const StartupManager::Items unknown { make({ .name = "x", .enabledKnown = false }) };
    EXPECT_EQ(
        T::headTitle(unknown, false), QStringLiteral("1 pozycja może uruchamiać się z Makiem"));
    EXPECT_EQ(T::footerSummary(unknown),
        QStringLiteral("0 pozycji włączonych · 0 wyłączonych · 1 o nieznanym stanie"));
}
