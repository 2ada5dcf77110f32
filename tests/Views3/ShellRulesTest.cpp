/*
 * Exercises the shell's display rules as plain function calls on fixed inputs: which navigation
 * entry is highlighted and where it leads, how disk figures become a band and a bar width, and
 * which back link a screen offers. The tests share no state and can run in any order. Disk and
 * back link rules are driven by case tables, where each row pairs inputs with the expected
 * outcome.
 */
#include "Views3/ShellRules.h"

#include <gtest/gtest.h>

namespace
{

using namespace ShellRules;

TEST(ShellRulesTest, HomeEntryStandsForTheCheckAndItsResults)
{
    // Walking the whole list means a newly listed screen must highlight itself unless it is added
    // to the home group here.
    for (OV3Screen shown : allScreens) {
        const bool home = shown == OV3Screen::welcome || shown == OV3Screen::scan
            || shown == OV3Screen::results;
        EXPECT_EQ(highlightedScreen(shown), home ? OV3Screen::welcome : shown);
    }
    // The flag redirects only the welcome entry in these cases; junk keeps its own target even
    // when it is true.
    EXPECT_EQ(navigationTarget(OV3Screen::welcome, true), OV3Screen::scan);
    EXPECT_EQ(navigationTarget(OV3Screen::welcome, false), OV3Screen::welcome);
    EXPECT_EQ(navigationTarget(OV3Screen::junk, true), OV3Screen::junk);
}

TEST(ShellRulesTest, DiskBandsAreStrictAndTheBarKeepsItsMinimum)
{
    struct Case {
        qint64 total;
        qint64 free;
        UsageBand band;
    };
    const Case cases[] = {
        { 100, 10, UsageBand::high }, // exactly 0.9
        { 100, 9, UsageBand::critical }, // 0.91
        { 100, 20, UsageBand::ok }, // exactly 0.8
        { 100, 19, UsageBand::high }, { 500, 100, UsageBand::ok }, // the fixed fallback figures
        { 0, 0, UsageBand::ok }, { 100, 150, UsageBand::ok }, // negative ratio
    };
    // The ratio is the used share, so 100 total with 9 free gives 0.91, above the 0.9 limit.
    for (const Case& c : cases)
        EXPECT_EQ(usageBand(usageRatio(c.total, c.free)), c.band) << c.total << " " << c.free;
    EXPECT_EQ(usageRatio(0, 10), 0.0);
    // The ratio itself is not clamped: 150 free of 100 gives -0.5, and the bar width then falls
    // back to its minimum of 4.
    EXPECT_LT(usageRatio(100, 150), 0.0);
    EXPECT_EQ(usageBarWidth(0, 200), 4.0);
    EXPECT_EQ(usageBarWidth(-0.5, 200), 4.0);
    EXPECT_EQ(usageBarWidth(0.5, 200), 100.0);
}

TEST(ShellRulesTest, BackLinkByScreenResultAndWhereTheScreenWasOpenedFrom)
{
    const auto tileOf = [](SmartCareCategory category, TileStatus status) {
        SmartCareTile tile = SmartCareTile::initial(category);
        tile.status = status;
        return tile;
    };
    const SmartCareResult none;
    // The trailing true outweighs the ready tile: junk opened from results gets back, not results.
    const SmartCareResult running { { tileOf(SmartCareCategory::smieci, TileStatus::ready) }, 0,
        true };
    const SmartCareResult stillScanning {
        { tileOf(SmartCareCategory::smieci, TileStatus::scanning) }, 0, false
    };
    // Differs from stillScanning by the error tile, which is enough to offer the results link
    // while another tile is scanning.
    const SmartCareResult finished {
        { tileOf(SmartCareCategory::smieci, TileStatus::scanning),
            tileOf(SmartCareCategory::analizaMiejsca, TileStatus::error) },
        0, false
    };
    struct Case {
        OV3Screen shown;
        // Held by reference, so the results above must outlive the table.
        const SmartCareResult& result;
        std::optional<OV3Screen> previous;
        BackLink link;
    };
    const Case cases[] = {
        { OV3Screen::welcome, finished, OV3Screen::results, BackLink::none },
        { OV3Screen::scan, finished, OV3Screen::results, BackLink::none },
        { OV3Screen::settings, finished, OV3Screen::results, BackLink::none },
        { OV3Screen::results, running, std::nullopt, BackLink::rescan },
        { OV3Screen::junk, finished, OV3Screen::results, BackLink::results },
        // Opened from the sidebar or the home, the results are not where the user came from.
        { OV3Screen::junk, finished, OV3Screen::welcome, BackLink::back },
        { OV3Screen::privacy, finished, OV3Screen::junk, BackLink::back },
        { OV3Screen::dup, finished, std::nullopt, BackLink::none },
        { OV3Screen::junk, running, OV3Screen::results, BackLink::back },
        { OV3Screen::ochrona, stillScanning, OV3Screen::results, BackLink::back },
        { OV3Screen::dup, none, OV3Screen::welcome, BackLink::back },
        { OV3Screen::dup, none, std::nullopt, BackLink::none },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(backLink(c.shown, c.result, c.previous), c.link)
            << OV3Screens::rawValue(c.shown).toStdString();
    }
    EXPECT_EQ(backLinkTitle(BackLink::rescan), QStringLiteral("Skanuj ponownie"));
    EXPECT_EQ(backLinkTitle(BackLink::results), QStringLiteral("Wyniki skanowania"));
    EXPECT_EQ(backLinkTitle(BackLink::back), QStringLiteral("Wróć"));
}

} // namespace
