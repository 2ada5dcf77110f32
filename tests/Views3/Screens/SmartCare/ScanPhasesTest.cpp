/*
 * Checks the calculations and texts behind the scan screen without showing it. The functions under
 * test take a result, a tile or plain numbers, and give the ring's percentage, the byte counter's
 * target and its easing, the active phase, the row texts and marks, and the pulse animation. Time
 * enters only as a step number or as seconds, so animation values can be compared exactly or
 * within a tiny tolerance, with no waiting.
 */
#include "Views3/Screens/SmartCare/ScanPhases.h"

#include "TileFixtures.h"

#include <gtest/gtest.h>

namespace
{

using Cat = SmartCareCategory;
using S = TileStatus;

// ring is the text read aloud for the progress ring, so a case covers both the fraction and its
// conversion to whole per cent.
struct ProgressCase {
    const char* name;
    SmartCareResult result;
    QString ring;
};

TEST(ScanPhasesTest, RingCountsFinishedTilesInWholePerCent)
{
    // Finished means no longer scanning, so failed and empty tiles count too: 2 of 5 gives 40, and
    // 1 of 3 gives 33. A result without tiles must give 0 instead of dividing by zero. The flag
    // after the tile list tells whether the run is still open.
    const ProgressCase cases[] = {
        { "five tiles, two finished",
            makeResult({ { Cat::smieci, S::ready }, { Cat::prywatnosc, S::error },
                           { Cat::autostart, S::scanning }, { Cat::kondycjaDysku, S::scanning },
                           { Cat::analizaMiejsca, S::scanning } },
                true),
            "40 procent" },
        { "three tiles, one finished",
            makeResult({ { Cat::smieci, S::empty }, { Cat::prywatnosc, S::scanning },
                           { Cat::autostart, S::scanning } },
                true),
            "33 procent" },
        { "no tiles", SmartCareResult {}, "0 procent" },
        { "all finished", makeResult({ { Cat::smieci, S::ready }, { Cat::autostart, S::empty } }),
            "100 procent" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanPhases::ringAccessibleValue(ScanPhases::progress(c.result)), c.ring)
            << c.name;
}

TEST(ScanPhasesTest, CounterTargetAddsReadyTilesButTheUsedSpace)
{
    // Only 1000 and 250 are added. The startup tile is ready but has no size, the disk tile's 77
    // is dropped because it failed, and the 999'999 of analizaMiejsca is used space, not something
    // found.
    const auto result = makeResult({ { Cat::smieci, S::ready, 1000 },
        { Cat::prywatnosc, S::ready, 250 }, { Cat::autostart, S::ready },
        { Cat::kondycjaDysku, S::error, 77 }, { Cat::analizaMiejsca, S::ready, 999'999 } });
    EXPECT_EQ(ScanPhases::targetBytes(result), 1250.0);
    // A size on a tile that is still scanning does not count yet.
    EXPECT_EQ(ScanPhases::targetBytes(makeResult({ { Cat::smieci, S::scanning, 5 } })), 0.0);
}

// active holds the title of the phase being worked on, or nullopt when no phase may be shown as
// active.
struct SubtitleCase {
    const char* name;
    SmartCareResult result;
    std::optional<QString> active;
    QString subtitle;
};

TEST(ScanPhasesTest, ActivePhaseAndSubtitle)
{
    // The first scanning tile in list order is the active one, even when several are scanning.
    // With none left, the open run says it is finishing. Once the run is over it wins over the
    // tiles: a tile still marked scanning, as in the last case, no longer makes a phase active.
    const SubtitleCase cases[] = {
        { "first scanning tile in order",
            makeResult({ { Cat::smieci, S::ready }, { Cat::prywatnosc, S::scanning },
                           { Cat::autostart, S::scanning } },
                true),
            QStringLiteral("Wyczyść ślady"),
            QStringLiteral("znalezione do tej pory · historia i dane stron…") },
        { "disk",
            makeResult({ { Cat::smieci, S::ready }, { Cat::kondycjaDysku, S::scanning } }, true),
            QStringLiteral("Stan dysku i baterii"),
            QStringLiteral("znalezione do tej pory · sprawdzam, jak czuje się dysk…") },
        { "all finished while still running",
            makeResult({ { Cat::smieci, S::ready }, { Cat::analizaMiejsca, S::ready } }, true),
            std::nullopt, QStringLiteral("znalezione do tej pory · kończę…") },
        { "run over with tiles still scanning",
            makeResult({ { Cat::smieci, S::ready }, { Cat::prywatnosc, S::scanning } }, false),
            std::nullopt, QStringLiteral("gotowe · przygotowuję wyniki") },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScanPhases::activeCategory(c.result), c.active) << c.name;
        EXPECT_EQ(ScanPhases::subtitle(c.result), c.subtitle) << c.name;
    }
}

// active is the flag passed in by the caller. It matters only for a scanning tile, where it
// separates "w toku" from "oczekuje".
struct RowCase {
    const char* name;
    TileSpec tile;
    bool active;
    QString value;
};

TEST(ScanPhasesTest, RowsReadTheirStateAndValueAloud)
{
    // A ready disk tile without a warning flag reads as unknown, although it has a count; with the
    // flag set to false it reads as free of warnings. The last case passes active as true for a
    // finished tile and still expects the finished text.
    const RowCase cases[] = {
        { "finished with a value", { Cat::autostart, S::ready, {}, 3 }, false,
            QStringLiteral("gotowe, 3 programy") },
        { "failed is of unknown state", { Cat::smieci, S::error }, false,
            QStringLiteral("stan nieznany, nie udało się sprawdzić") },
        { "a disk that tells no state", { Cat::kondycjaDysku, S::ready, {}, 1 }, false,
            QStringLiteral("stan nieznany, nie udało się sprawdzić") },
        { "clean", { Cat::prywatnosc, S::empty }, false, QStringLiteral("gotowe, czysto") },
        { "active", { Cat::smieci, S::scanning }, true, QStringLiteral("w toku") },
        { "waiting", { Cat::analizaMiejsca, S::scanning }, false, QStringLiteral("oczekuje") },
        { "a finished tile is never active", { Cat::kondycjaDysku, S::ready, {}, 1, {}, false },
            true, QStringLiteral("gotowe, bez ostrzeżeń") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanPhases::accessibleValue(makeTile(c.tile), c.active), c.value) << c.name;
}

// Only a tile that was read and found well carries the check mark; one that failed or whose
// disk tells no state gets the neutral mark.
TEST(ScanPhasesTest, OnlyAReadTileIsMarkedFinished)
{
    using M = ScanPhases::Mark;
    // A disk with a warning still counts as finished, since its state was read; what matters is
    // that the flag is set at all. mark is called with active as false throughout, so the scanning
    // tile comes out as waiting.
    const std::pair<TileSpec, M> cases[] = {
        { { Cat::smieci, S::ready, 10 }, M::finished },
        { { Cat::prywatnosc, S::empty }, M::finished },
        { { Cat::kondycjaDysku, S::ready, {}, 1, {}, false }, M::finished },
        { { Cat::kondycjaDysku, S::ready, {}, 1, {}, true }, M::finished },
        { { Cat::kondycjaDysku, S::ready, {}, 1 }, M::unknown },
        { { Cat::autostart, S::error }, M::unknown },
        { { Cat::smieci, S::error }, M::unknown },
        { { Cat::autostart, S::scanning }, M::waiting },
    };
    for (const auto& [spec, mark] : cases)
        EXPECT_EQ(ScanPhases::mark(makeTile(spec), false), mark)
            << SmartCareCategories::rawValue(spec.category).toStdString() << int(spec.status);
}

TEST(ScanPhasesTest, EveryCategoryHasItsPhaseTitleAndText)
{
    // The loop walks only this table, so a new category needs its own line here. Duplicates and
    // largest files are included although the scan runs in these tests do not use them.
    const std::pair<Cat, std::pair<const char*, const char*>> table[] = {
        { Cat::smieci, { "Niepotrzebne pliki", "sprawdzam pliki tymczasowe i dzienniki…" } },
        { Cat::duplikaty, { "Duplikaty plików", "porównuję zdjęcia i dokumenty…" } },
        { Cat::duzePliki, { "Największe pliki", "szukam plików ponad 500 MB…" } },
        { Cat::prywatnosc, { "Wyczyść ślady", "historia i dane stron…" } },
        { Cat::autostart, { "Aplikacje przy starcie", "programy uruchamiane przy starcie…" } },
        { Cat::kondycjaDysku, { "Stan dysku i baterii", "sprawdzam, jak czuje się dysk…" } },
        { Cat::analizaMiejsca, { "Wolne miejsce", "liczę wolne miejsce…" } },
    };
    for (const auto& [category, texts] : table) {
        EXPECT_EQ(ScanPhases::title(category), QString::fromUtf8(texts.first));
        EXPECT_EQ(ScanPhases::text(category), QString::fromUtf8(texts.second));
    }
}

TEST(ScanPhasesTest, CounterEasesOutAndLandsOnTheTargetEitherWay)
{
    // The arguments are start, target, step and number of steps. From 0 to 1000 in 24 steps the
    // values are about 89 at step 1, 782 at step 12 and 999 at step 23, so the second stretch
    // gains about 217 against 693 in the first.
    const double up[] = { ScanPhases::counterAt(0, 1000, 1, 24),
        ScanPhases::counterAt(0, 1000, 12, 24), ScanPhases::counterAt(0, 1000, 23, 24) };
    // 1 − (1 − i/24)^2.2 at i = 1, 12 and 23.
    EXPECT_NEAR(up[0], 1000 * (1 - std::pow(23.0 / 24, 2.2)), 1e-9);
    EXPECT_NEAR(up[1], 1000 * (1 - std::pow(0.5, 2.2)), 1e-9);
    EXPECT_LT(up[2] - up[1], up[1] - up[0]) << "slows towards the end";
    // The final step is compared exactly, not within a tolerance: the counter must rest on the
    // target itself, going up or down.
    EXPECT_EQ(ScanPhases::counterAt(0, 1000, 24, 24), 1000.0);
    EXPECT_EQ(ScanPhases::counterAt(800, 0, 24, 24), 0.0);
    // After one step down from 800 about 728 is left, as the same curve has covered some 9 per
    // cent of the way.
    EXPECT_GT(ScanPhases::counterAt(800, 0, 1, 24), 700.0) << "counts down as well";
    EXPECT_EQ(ScanPhases::counterAt(5, 900, 1, 1), 900.0) << "one step under Reduce Motion";
}

TEST(ScanPhasesTest, PulsesGrowAndFadeThreeQuartersOfASecondApart)
{
    struct Case {
        double seconds;
        int ring;
        double scale;
        double opacity;
    };
    // A cycle lasts 2.2 s and ring n starts 0.75 s times n later. At 1.1 s ring 0 is halfway,
    // where 0.5 cubed leaves 0.125: scale 1.46875 and opacity 0.0875. At 2.2 s it is back at the
    // start values. Ring 2 begins at 1.5 s, so at 0.2 s it still holds the start values, and at
    // 2.6 s it is halfway.
    const Case cases[] = {
        { 0, 0, 0.9, 0.7 },
        { 1.1, 0, 0.9 + 0.65 * (1 - 0.125), 0.7 * 0.125 },
        { 2.2, 0, 0.9, 0.7 },
        { 0.75, 1, 0.9, 0.7 },
        { 0.2, 2, 0.9, 0.7 },
        { 1.5 + 1.1, 2, 0.9 + 0.65 * (1 - 0.125), 0.7 * 0.125 },
    };
    for (const auto& c : cases) {
        const auto pulse = ScanPhases::pulse(c.seconds, c.ring);
        EXPECT_NEAR(pulse.scale, c.scale, 1e-9) << c.seconds << " ring " << c.ring;
        EXPECT_NEAR(pulse.opacity, c.opacity, 1e-9) << c.seconds << " ring " << c.ring;
    }
}

} // namespace
