/*
 * Checks how WelcomeTiles turns plain facts about a check, the disk, the sensors and the battery
 * into tiles, and how it computes heights, scale and columns. No home screen is opened: each test
 * fills a WelcomeFacts, asks for the tiles and compares ids, texts, tones and target screens.
 * finished() wraps a made-up result as the facts of a completed check, and byId() picks the one
 * tile a table row is about. The last two tests pass numbers and text widths straight to the
 * layout functions.
 */
#include "Views3/Screens/SmartCare/WelcomeTiles.h"

#include "Foundation/ByteCountText.h"
#include "TileFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using Cat = SmartCareCategory;
using S = TileStatus;
using Tone = OV3StatTile::Tone;

// The result is moved in first and hasResults() is then asked of the stored one, because the
// parameter must not be relied on after the move. Access is granted, so that no text about missing
// access hides what the result itself leads to.
WelcomeFacts finished(SmartCareResult result)
{
    WelcomeFacts facts;
    facts.result = std::move(result);
    facts.hasResults = facts.result.hasResults();
    facts.fullDiskAccess = true;
    return facts;
}

// Builds the whole list anew for each lookup. A missing id is recorded as a failure and yields a
// default tile, so the comparisons after it still run.
WelcomeTiles::Tile byId(const WelcomeFacts& facts, const QString& id)
{
    for (const auto& tile : WelcomeTiles::tiles(facts))
        if (tile.id == id)
            return tile;
    ADD_FAILURE() << "no tile " << id.toStdString();
    return {};
}

TEST(WelcomeTilesTest, NineToTwelveTilesBySandboxAndBattery)
{
    struct Case {
        bool sandboxed;
        bool battery;
        QStringList tail;
        qreal grid;
    };
    const QStringList fixed = { "smieci", "prywatnosc", "start", "duplikaty", "duze", "aplikacje",
        "foldery", "niszczarka", "konserwacja" };
    // Nine tiles make three rows, 3 * 96 + 2 * 18 = 324; ten, eleven and twelve each need a
    // fourth, 4 * 96 + 3 * 18 = 438. A sandbox drops dysk and zasoby, and the battery tile comes
    // last.
    const Case cases[] = {
        { true, false, {}, 324 },
        { true, true, { "bateria" }, 438 },
        { false, false, { "dysk", "zasoby" }, 438 },
        { false, true, { "dysk", "zasoby", "bateria" }, 438 },
    };
    for (const auto& c : cases) {
        WelcomeFacts facts;
        facts.sandboxed = c.sandboxed;
        facts.hasBattery = c.battery;
        QStringList ids;
        for (const auto& tile : WelcomeTiles::tiles(facts))
            ids << tile.id;
        EXPECT_EQ(ids, fixed + c.tail);
        EXPECT_EQ(WelcomeTiles::gridHeight(int(ids.size())), c.grid);
    }
    // No tiles mean no rows and no gaps; the plain formula would give -18 here.
    EXPECT_EQ(WelcomeTiles::gridHeight(0), 0);
}

TEST(WelcomeTilesTest, FixedTilesOpenTheirModulesAndReadTheirTitle)
{
    const std::pair<const char*, OV3Screen> opens[] = {
        { "smieci", OV3Screen::junk },
        { "prywatnosc", OV3Screen::privacy },
        { "start", OV3Screen::autoStart },
        { "duplikaty", OV3Screen::dup },
        { "duze", OV3Screen::large },
        { "aplikacje", OV3Screen::uninstaller },
        { "foldery", OV3Screen::space },
        { "niszczarka", OV3Screen::shredder },
        { "konserwacja", OV3Screen::maintenance },
        { "dysk", OV3Screen::health },
        { "zasoby", OV3Screen::temps },
        { "bateria", OV3Screen::battery },
    };
    WelcomeFacts facts;
    // Without a battery the last row of the table would find no tile.
    facts.hasBattery = true;
    for (const auto& [id, screen] : opens)
        EXPECT_EQ(byId(facts, QString::fromUtf8(id)).opens, screen) << id;
    const auto shredder = byId(facts, QStringLiteral("niszczarka"));
    // This tile is read out without its value, although it shows one; the computed tiles in the
    // next test add theirs after a colon.
    EXPECT_EQ(shredder.accessibility, QStringLiteral("Usuń trwale"));
    EXPECT_EQ(shredder.value, QStringLiteral("pliki znikają od razu\nz pominięciem Kosza"));
    EXPECT_EQ(byId(facts, QStringLiteral("smieci")).accessibility,
        QStringLiteral("Niepotrzebne pliki: jeszcze nie sprawdzone"));
}

struct ValueCase {
    const char* name;
    WelcomeFacts facts;
    const char* id;
    QString value;
    Tone tone;
};

TEST(WelcomeTilesTest, ComputedTilesValuesAndTones)
{
    WelcomeFacts idle;
    idle.fullDiskAccess = true;
    WelcomeFacts idleNoAccess;
    WelcomeFacts running = idle;
    // The braces list category, status, size in bytes, two counts and the disk warning; the last
    // argument says that the run is still going. Which count is shown depends on the tile: startup
    // takes the first, privacy the second.
    running.result = makeResult({ { Cat::smieci, S::scanning } }, true);
    WelcomeFacts runningNoAccess = running;
    runningNoAccess.fullDiskAccess = false;
    const WelcomeFacts junk = finished(makeResult({ { Cat::smieci, S::ready, 7'000'000 } }));
    const WelcomeFacts noJunk = finished(makeResult({ { Cat::smieci, S::empty } }));
    const WelcomeFacts junkUnread = finished(makeResult({ { Cat::smieci, S::error } }));
    const WelcomeFacts traces1000
        = finished(makeResult({ { Cat::prywatnosc, S::ready, 2'000'000, 4, 1000 } }));
    // One trace more than in the case above, which turns the tone from neutral to warn. The
    // missing size is shown like a size of zero.
    const WelcomeFacts traces1001
        = finished(makeResult({ { Cat::prywatnosc, S::ready, std::nullopt, 4, 1001 } }));
    // Ready with a count of zero has to read like an empty tile; nothingFound expects the same
    // text.
    const WelcomeFacts noTraces = finished(makeResult({ { Cat::prywatnosc, S::ready, 0, 0, 0 } }));
    const WelcomeFacts agents = finished(makeResult({ { Cat::autostart, S::ready, {}, 5, 2 } }));
    const WelcomeFacts noAgents = finished(makeResult({ { Cat::autostart, S::ready, {}, 5, 0 } }));
    const WelcomeFacts oneDaemon
        = finished(makeResult({ { Cat::autostart, S::ready, {}, 1, std::nullopt } }));
    // A source that found nothing is an empty tile without counts.
    const WelcomeFacts nothingFound
        = finished(makeResult({ { Cat::prywatnosc, S::empty }, { Cat::autostart, S::empty } }));
    const WelcomeFacts unreadable
        = finished(makeResult({ { Cat::prywatnosc, S::error }, { Cat::autostart, S::error } }));
    const WelcomeFacts diskUnread = finished(makeResult({ { Cat::kondycjaDysku, S::error } }));
    // The warning has three states: true warns, false says the disk has no warnings, and leaving
    // it out says the disk reports no state, which is not taken for healthy.
    const WelcomeFacts warn
        = finished(makeResult({ { Cat::kondycjaDysku, S::ready, {}, 1, {}, true } }));
    const WelcomeFacts healthy
        = finished(makeResult({ { Cat::kondycjaDysku, S::ready, {}, 1, {}, false } }));
    const WelcomeFacts unjudged = finished(makeResult({ { Cat::kondycjaDysku, S::ready, {}, 1 } }));
    // The run is unfinished and hasResults was not set, yet the disk tile shows its verdict as
    // soon as its own part is ready.
    WelcomeFacts diskWhileRunning = running;
    diskWhileRunning.result
        = makeResult({ { Cat::kondycjaDysku, S::ready, {}, 1, {}, true } }, true);
    WelcomeFacts sensors;
    // 52.5 is shown as 53 and 0.614 as 61 %, so both are rounded to whole numbers.
    sensors.cpuTemperature = 52.5;
    sensors.memoryUsed = 0.614;
    WelcomeFacts memoryOnly;
    // Zero is a reading and is shown as 0 %; an absent value leaves its line out.
    memoryOnly.memoryUsed = 0;
    // 79 warns and 80 does not. The two cases fill different fields, batteryPercent and
    // batteryReadPercent, and either one alone is enough to show a figure.
    WelcomeFacts battery79;
    battery79.hasBattery = true;
    battery79.batteryPercent = 79;
    WelcomeFacts battery80;
    battery80.hasBattery = true;
    battery80.batteryReadPercent = 80;
    WelcomeFacts noReading;
    noReading.hasBattery = true;

    const ValueCase cases[] = {
        { "junk before a check", idle, "smieci", "jeszcze nie sprawdzone", Tone::neutral },
        { "junk while running", running, "smieci", "sprawdzam…", Tone::neutral },
        { "junk found", junk, "smieci", OV3::Format::fileSize(7'000'000) + " do posprzątania",
            Tone::neutral },
        // As the hero's lead and the junk screen put it, also after a clean emptied it.
        { "no junk found", noJunk, "smieci", "nic do sprzątania", Tone::neutral },
        // A finished check that could not read a tile says so, not that it never looked.
        { "junk not read", junkUnread, "smieci",
            "nie udało się sprawdzić\nczęść folderów czeka na dostęp", Tone::neutral },
        { "privacy without access", idleNoAccess, "prywatnosc", "potrzebuje dostępu do dysku",
            Tone::neutral },
        { "privacy running without access", runningNoAccess, "prywatnosc", "sprawdzam…",
            Tone::neutral },
        { "privacy before a check", idle, "prywatnosc", "jeszcze nie sprawdzone", Tone::neutral },
        { "1000 traces", traces1000, "prywatnosc",
            "1\u00a0000 śladów aktywności\n" + OV3::Format::fileSize(2'000'000)
                + " · możesz wyczyścić",
            Tone::neutral },
        { "1001 traces", traces1001, "prywatnosc",
            "1\u00a0001 śladów aktywności\n" + OV3::Format::fileSize(0) + " · możesz wyczyścić",
            Tone::warn },
        { "no traces", noTraces, "prywatnosc", "brak śladów aktywności", Tone::neutral },
        { "agents", agents, "start",
            "5 programów startuje z Makiem\nsprawdź, które są Ci potrzebne", Tone::warn },
        // Items on that are not the user's own agents still start with the Mac, as the
        // startup screen counts them.
        { "no agents", noAgents, "start",
            "5 programów startuje z Makiem\nsprawdź, które są Ci potrzebne", Tone::warn },
        { "one daemon", oneDaemon, "start",
            "1 program startuje z Makiem\nsprawdź, które są Ci potrzebne", Tone::warn },
        { "startup while running", running, "start", "sprawdzam…", Tone::neutral },
        { "no traces found", nothingFound, "prywatnosc", "brak śladów aktywności", Tone::neutral },
        { "nothing starts", nothingFound, "start", "nic dodatkowego nie uruchamia się z Makiem",
            Tone::neutral },
        { "privacy not read", unreadable, "prywatnosc",
            "nie udało się sprawdzić\nczęść danych czeka na dostęp", Tone::neutral },
        { "startup not read", unreadable, "start",
            "nie udało się sprawdzić\nstan programów jest nieznany", Tone::neutral },
        { "disk warns", warn, "dysk", "dysk ostrzega\nzajrzyj do szczegółów", Tone::bad },
        { "disk healthy", healthy, "dysk", "dysk bez ostrzeżeń\ntemperatura i zużycie",
            Tone::neutral },
        { "disk cannot be judged", unjudged, "dysk",
            "dysk nie zgłasza stanu\nzajrzyj do szczegółów", Tone::neutral },
        { "disk does not wait for the run", diskWhileRunning, "dysk",
            "dysk ostrzega\nzajrzyj do szczegółów", Tone::bad },
        { "disk while running", running, "dysk", "sprawdzam dysk…", Tone::neutral },
        { "disk before a check", idle, "dysk", "jeszcze nie sprawdzony", Tone::neutral },
        { "disk not read", diskUnread, "dysk", "nie udało się sprawdzić\nzajrzyj do szczegółów",
            Tone::neutral },
        { "no sensors", idle, "zasoby", "temperatura, pamięć i obciążenie", Tone::neutral },
        { "sensors", sensors, "zasoby", "procesor 53 °C\npamięć 61 % zajęta", Tone::neutral },
        { "memory only", memoryOnly, "zasoby", "pamięć 0 % zajęta", Tone::neutral },
        { "battery 79", battery79, "bateria", "sprawność 79 %\npojemność i liczba ładowań",
            Tone::warn },
        { "battery read 80", battery80, "bateria", "sprawność 80 %\npojemność i liczba ładowań",
            Tone::neutral },
        { "no battery reading", noReading, "bateria", "pojemność i liczba ładowań", Tone::neutral },
    };
    for (const auto& c : cases) {
        const auto tile = byId(c.facts, QString::fromUtf8(c.id));
        EXPECT_EQ(tile.value, c.value) << c.name;
        EXPECT_EQ(tile.tone, c.tone) << c.name;
        // The value goes into the spoken text as it stands, line break included.
        EXPECT_EQ(tile.accessibility, tile.title + QStringLiteral(": ") + c.value) << c.name;
    }
}

// The scale is the area less 24, divided by the natural height and held between 0.62 and 1. Twelve
// tiles need 340 + 48 + 438 + 44 = 870: an area of 300 gives 276 / 870, about 0.32, raised to
// 0.62, while 2000 gives more than 2, cut to 1.
TEST(WelcomeTilesTest, ContentShrinksToFitButNeverBelowTheFloor)
{
    struct Case {
        const char* name;
        qreal area;
        qreal hero;
        int tiles;
        qreal scale;
    };
    // Natural height: max(hero, 340) + 48 + grid + 20 + 24.
    const Case cases[] = {
        { "tall window", 2000, 340, 12, 1 },
        { "exactly fits nine", 24 + 340 + 48 + 324 + 44, 340, 9, 1 },
        { "a measured hero counts", 24 + 756, 400, 9, 756.0 / 816 },
        { "hero below 340 counts as 340", 24 + 756, 200, 9, 1 },
        { "twelve tiles", 24 + 870 * 0.8, 340, 12, 0.8 },
        { "very low window", 300, 340, 12, 0.62 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(WelcomeTiles::scale(c.area,
                        WelcomeTiles::naturalHeight(c.hero, WelcomeTiles::gridHeight(c.tiles))),
            c.scale, 1e-9)
            << c.name;
    EXPECT_EQ(WelcomeTiles::scale(500, 1), 1) << "no division by a tiny natural height";
    // Plain division would give 0.5 / 0.5 = 1. Expecting 0.62 means that so small a height is not
    // the divisor as it stands: divided by 1, for example, the result is 0.5, which the floor
    // raises.
    EXPECT_EQ(WelcomeTiles::scale(24.5, 0.5), 0.62);
}

TEST(WelcomeTilesTest, ThreeColumnsWhileAColumnHoldsEveryTitleWhole)
{
    WelcomeFacts facts;
    const auto tiles = WelcomeTiles::tiles(facts);
    const qreal needed = WelcomeTiles::narrowestColumn(tiles);
    // The longest title decides, and it needs more than the orb-wide floor; the values
    // only widen the roomy column.
    qreal longest = 0;
    qreal widest = 0;
    for (const auto& tile : tiles) {
        longest = std::max(longest, OV3StatTile::widthForWholeText(tile.title, {}, tile.tone));
        widest
            = std::max(widest, OV3StatTile::widthForWholeText(tile.title, tile.value, tile.tone));
    }
    // Comparing these doubles exactly works because both sides come from the same width function.
    EXPECT_EQ(needed, longest);
    EXPECT_GT(needed, OV3StatTile::kNarrowestWidth);
    EXPECT_EQ(WelcomeTiles::roomyColumn(tiles), widest);
    EXPECT_GT(widest, longest);
    // A long title, and a value line longer than its title, each widen a tile.
    const auto neutral = OV3StatTile::Tone::neutral;
    const qreal zasoby = OV3StatTile::widthForWholeText(QStringLiteral("Zasoby"), {}, neutral);
    EXPECT_GT(
        OV3StatTile::widthForWholeText(QStringLiteral("Największe pliki"), {}, neutral), zasoby);
    // The long line is the second one, so each line of a value has to be measured, not just the
    // first.
    EXPECT_GT(OV3StatTile::widthForWholeText(QStringLiteral("Zasoby"),
                  QStringLiteral("krótko\ntemperatura, pamięć i obciążenie"), neutral),
        zasoby);

    const qreal fits = WelcomeTiles::threeColumnWidth(needed);
    // The limit is inclusive: exactly the computed width still holds three columns, and one less
    // gives two. Two columns remain even when there is no width at all.
    EXPECT_EQ(WelcomeTiles::columns(fits, needed), 3);
    EXPECT_EQ(WelcomeTiles::columns(fits - 1, needed), 2);
    EXPECT_DOUBLE_EQ(WelcomeTiles::columnWidth(fits, 3), needed);
    EXPECT_EQ(WelcomeTiles::columns(0, needed), 2);
    // The two gaps of 18 alone exceed a width of 10, so the remainder would be negative and is
    // held at 0.
    EXPECT_EQ(WelcomeTiles::columnWidth(10, 3), 0) << "never negative";
}

} // namespace
