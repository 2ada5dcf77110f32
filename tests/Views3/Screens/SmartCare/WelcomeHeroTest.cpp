/*
 * Checks the texts, buttons and tones of the home screen's hero as functions of WelcomeFacts, with
 * no window. The tests start from the finished check that checked() builds, change the few facts a
 * case is about and compare the exact Polish text. Limits such as free space or battery are driven
 * through facts.input, while tiles, sizes and dates sit in the other fields, so a case whose text
 * draws on both sets both by hand. Dates are read against the fixed kNow.
 */
#include "Views3/Screens/SmartCare/WelcomeHero.h"

#include "Foundation/ByteCountText.h"
#include "TileFixtures.h"

#include <gtest/gtest.h>

namespace
{

using Cat = SmartCareCategory;
using S = TileStatus;

// Fixed, so words such as today and yesterday do not depend on the day the tests run.
const QDateTime kNow(QDate(2026, 3, 2), QTime(14, 30));

// A finished check on a Mac with access, 50 % free and nothing to report.
WelcomeFacts checked(SmartCareResult result)
{
    WelcomeFacts facts;
    facts.result = std::move(result);
    facts.hasResults = facts.result.hasResults();
    // Access stands here and again in facts.input. The state test clears both; the lead test
    // clears only this one and still gets the text that asks for access.
    facts.fullDiskAccess = true;
    // The lead prints the free bytes from here but the percentage from input.freePercent. A case
    // that changes only the percentage therefore expects the text for 500'000'000'000 bytes beside
    // 9 %.
    facts.diskTotal = 1'000'000'000'000;
    facts.diskFree = 500'000'000'000;
    facts.lastScanDate = QDateTime(QDate(2026, 3, 2), QTime(9, 5));
    facts.now = kNow;
    facts.input.fullDiskAccess = true;
    facts.input.freePercent = 50;
    return facts;
}

// Joins the emphasised runs with a bar, so two bold parts a and b give a|b and cannot pass for a
// single part ab.
QString bold(const OV3TextRuns& runs)
{
    QStringList parts;
    for (const auto& run : runs)
        if (run.emphasised)
            parts << run.text;
    return parts.join(QLatin1Char('|'));
}

struct StateCase {
    const char* name;
    std::optional<Verdict> verdict;
    WelcomeFacts facts;
    QString eyebrow;
    QString title;
    WelcomeHero::Buttons buttons;
    QString footnote;
};

TEST(WelcomeHeroTest, EyebrowTitleButtonsAndFootnotePerState)
{
    WelcomeFacts noAccess = checked(makeResult({ { Cat::smieci, S::ready, 10 } }));
    noAccess.fullDiskAccess = false;
    noAccess.input.fullDiskAccess = false;
    // The junk tile is ready, yet a check still running gives no verdict and the texts of a Mac
    // not checked so far.
    WelcomeFacts running = checked(makeResult({ { Cat::smieci, S::ready, 10 } }, true));
    WelcomeFacts good = checked(makeResult({ { Cat::smieci, S::ready, 10 } }));
    WelcomeFacts lowSpace = good;
    // The percentage alone moves the verdict: 50 is all good, 9 asks for attention and 4 is
    // critical.
    lowSpace.input.freePercent = 9;
    WelcomeFacts full = good;
    full.input.freePercent = 4;
    WelcomeFacts neverStamped = good;
    // Without a date the eyebrow says not checked yet, while title, buttons and footnote follow
    // the verdict, which is still all good.
    neverStamped.lastScanDate.reset();
    const QString stamped = QStringLiteral("SPRAWDZONE DZIŚ O 9:05 · DYSK, MIEJSCE, PRYWATNOŚĆ");
    const QString review = QStringLiteral(
        "Najpierw zobaczysz listę plików. Nic nie zniknie bez Twojego kliknięcia.");
    const StateCase cases[] = {
        { "no access", Verdict::needsAccess, noAccess, "JEDNA ZGODA, RAZ",
            "Pozwól Zorbelin sprawdzić cały Mac.", WelcomeHero::Buttons::access,
            "Niczego nie usuwamy sami. Zgodę cofniesz w każdej chwili." },
        { "check running", std::nullopt, running, "JESZCZE NIE SPRAWDZONE", "Sprawdźmy Twój Mac.",
            WelcomeHero::Buttons::check,
            "Pierwszy skan niczego nie usunie. Sam zdecydujesz, co dalej." },
        { "all good", Verdict::allGood, good, stamped, "Twój Mac działa sprawnie.",
            WelcomeHero::Buttons::review, review },
        { "attention", Verdict::attention, lowSpace, stamped, "Twój Mac potrzebuje uwagi.",
            WelcomeHero::Buttons::review, review },
        { "critical", Verdict::critical, full, stamped, "Sprawdź swój Mac.",
            WelcomeHero::Buttons::review, review },
        { "a cancelled first check has no date", Verdict::allGood, neverStamped,
            "JESZCZE NIE SPRAWDZONE", "Twój Mac działa sprawnie.", WelcomeHero::Buttons::review,
            review },
    };
    for (const auto& c : cases) {
        // The calls below for title, buttons and footnote get only the verdict, so it is settled
        // first; a wrong one ends the test at that row.
        ASSERT_EQ(c.facts.verdict(), c.verdict) << c.name;
        EXPECT_EQ(WelcomeHero::eyebrow(c.facts), c.eyebrow) << c.name;
        EXPECT_EQ(WelcomeHero::title(c.verdict), c.title) << c.name;
        EXPECT_EQ(WelcomeHero::buttons(c.verdict), c.buttons) << c.name;
        EXPECT_EQ(WelcomeHero::footnote(c.verdict), c.footnote) << c.name;
    }
    EXPECT_EQ(WelcomeHero::eyebrowTone(Verdict::attention), WelcomeHero::EyebrowTone::warn);
    EXPECT_EQ(WelcomeHero::eyebrowTone(Verdict::critical), WelcomeHero::EyebrowTone::bad);
    EXPECT_EQ(WelcomeHero::eyebrowTone(Verdict::allGood), WelcomeHero::EyebrowTone::plain);
    EXPECT_EQ(WelcomeHero::eyebrowTone(std::nullopt), WelcomeHero::EyebrowTone::plain);
}

TEST(WelcomeHeroTest, EyebrowNamesTheDayAndTheBatteryWhenThereIsOne)
{
    struct Case {
        QDateTime date;
        std::optional<int> battery;
        QString eyebrow;
    };
    // Days are counted by the calendar from kNow, 2 March 14:30. 23:59 on 1 March is less than 15
    // hours back and still reads as yesterday; 27 February is three days back, as February 2026
    // has 28 days; 5 January is written out as a date. The hour carries no leading zero.
    const Case cases[] = {
        { QDateTime(QDate(2026, 3, 2), QTime(9, 5)), 91,
            "SPRAWDZONE DZIŚ O 9:05 · DYSK, MIEJSCE, PRYWATNOŚĆ, BATERIA" },
        { QDateTime(QDate(2026, 3, 1), QTime(23, 59)), std::nullopt,
            "SPRAWDZONE WCZORAJ O 23:59 · DYSK, MIEJSCE, PRYWATNOŚĆ" },
        { QDateTime(QDate(2026, 2, 27), QTime(7, 0)), std::nullopt,
            "SPRAWDZONE 3 DNI TEMU O 7:00 · DYSK, MIEJSCE, PRYWATNOŚĆ" },
        { QDateTime(QDate(2026, 1, 5), QTime(12, 0)), std::nullopt,
            "SPRAWDZONE 5.01.2026 O 12:00 · DYSK, MIEJSCE, PRYWATNOŚĆ" },
    };
    for (const auto& c : cases) {
        // An empty tile counts as read, and an area without a tile is named too, so disk, space
        // and privacy stand in each text.
        WelcomeFacts facts = checked(makeResult({ { Cat::smieci, S::empty } }));
        facts.lastScanDate = c.date;
        facts.batteryPercent = c.battery;
        EXPECT_EQ(WelcomeHero::eyebrow(facts), c.eyebrow);
    }
}

TEST(WelcomeHeroTest, EyebrowNamesOnlyTheAreasTheCheckRead)
{
    struct Case {
        const char* name;
        SmartCareResult result;
        QString eyebrow;
    };
    // An area drops out when its tiles failed, not when they are absent: the first row has no
    // privacy tile and still names privacy. A ready disk tile without a healthWarning counts as
    // unread. Space survives in the third row through one empty tile, and is lost in the last,
    // where all four of its tiles failed. With no area left the separating dot goes as well.
    const Case cases[] = {
        { "the disk reports no state",
            makeResult({ { Cat::smieci, S::empty }, { Cat::kondycjaDysku, S::ready } }),
            "SPRAWDZONE DZIŚ O 9:05 · MIEJSCE, PRYWATNOŚĆ" },
        { "the disk with its state, the privacy unread",
            makeResult({ { Cat::prywatnosc, S::error },
                { Cat::kondycjaDysku, S::ready, {}, {}, {}, false } }),
            "SPRAWDZONE DZIŚ O 9:05 · DYSK, MIEJSCE" },
        { "one space tile read is the space read",
            makeResult({ { Cat::smieci, S::error }, { Cat::duplikaty, S::empty } }),
            "SPRAWDZONE DZIŚ O 9:05 · DYSK, MIEJSCE, PRYWATNOŚĆ" },
        { "nothing read",
            makeResult({ { Cat::smieci, S::error }, { Cat::duplikaty, S::error },
                { Cat::duzePliki, S::error }, { Cat::analizaMiejsca, S::error },
                { Cat::prywatnosc, S::error }, { Cat::kondycjaDysku, S::error } }),
            "SPRAWDZONE DZIŚ O 9:05" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WelcomeHero::eyebrow(checked(c.result)), c.eyebrow) << c.name;
}

struct LeadCase {
    const char* name;
    WelcomeFacts facts;
    QString text;
    QString bold;
};

TEST(WelcomeHeroTest, LeadPerStateWithItsBoldParts)
{
    // Expected sizes go through the application's own formatter, so the rows do not fix its units
    // or separators.
    const QString junk = OV3::Format::fileSize(2'500'000'000);
    const QString free = OV3::Format::fileSize(500'000'000'000);
    const QStringList abc
        = { QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma") };

    WelcomeFacts before;
    before.fullDiskAccess = true;
    WelcomeFacts noAccess = checked(makeResult({ { Cat::smieci, S::ready, 2'500'000'000 } }));
    noAccess.fullDiskAccess = false;
    WelcomeFacts clean = checked(makeResult({ { Cat::smieci, S::ready, 0 } }));
    WelcomeFacts junkFound = checked(makeResult({ { Cat::smieci, S::ready, 2'500'000'000 } }));
    WelcomeFacts space = junkFound;
    space.input.freePercent = 9;
    WelcomeFacts battery = junkFound;
    // At 10 % free the lead no longer speaks of space, as it does at 9 %, and the battery at 79 %
    // gets its turn. The startup row has 80 % and its lead is about the agents instead.
    battery.input.freePercent = 10;
    battery.input.batteryPercent = 79;
    // In both startup rows the number in the text is the larger of count and detailCount: 7 of 7
    // and 5 here, 3 of 2 and 3 in startupAll. Five agents against three names put an ellipsis
    // after the names; three against three do not.
    const SmartCareResult agents = makeResult({ { Cat::smieci, S::ready, 2'500'000'000 },
        { Cat::autostart, S::ready, {}, 7, 5, {}, abc } });
    WelcomeFacts startup = checked(agents);
    startup.input.userAgentCount = 5;
    startup.input.batteryPercent = 80;
    WelcomeFacts startupAll
        = checked(makeResult({ { Cat::autostart, S::ready, {}, 2, 3, {}, abc } }));
    startupAll.input.userAgentCount = 3;
    WelcomeFacts traces = junkFound;
    // Large enough to need a thousands separator. The traces take the lead although 2.5 GB of junk
    // was found too.
    traces.input.privacyTraceCount = 1001;
    WelcomeFacts failing = junkFound;
    failing.input.diskHealthy = false;
    WelcomeFacts full = junkFound;
    full.input.freePercent = 4;

    const LeadCase cases[] = {
        { "before a check", before,
            "Skan i podgląd są zawsze darmowe. Nic nie zniknie bez Twojej zgody.", "" },
        { "no access", noAccess,
            "Kliknij przycisk, w oknie Ustawień włącz przełącznik obok Zorbelin i wróć. Wtedy "
            "sprawdzimy wszystko: Safari, Wiadomości i pliki.",
            "" },
        { "all good, nothing to clean", clean,
            "Nic do sprzątania. Twój Mac jest czysty - wróć za kilka dni.", "" },
        { "all good with junk", junkFound,
            "Zbiera się " + junk + " niepotrzebnych plików. Można je usunąć bezpiecznie.", junk },
        { "space", space,
            "Zostało " + free + " wolnego miejsca (9 %). Sprzątanie zwolni około " + junk + ".",
            free + " wolnego miejsca (9 %)" },
        { "battery", battery,
            "Bateria trzyma 79 % fabrycznej pojemności. Działa, ale krócej - warto zaplanować "
            "wymianę.",
            "79 %" },
        { "startup with more agents than names", startup,
            "Z Makiem startuje 7 programów (Alfa, Beta, Gamma…). Zobacz listę i wyłącz te, "
            "których nie potrzebujesz. Ty decydujesz.",
            "7 programów" },
        { "startup with every name", startupAll,
            "Z Makiem startuje 3 programy (Alfa, Beta, Gamma). Zobacz listę i wyłącz te, których "
            "nie potrzebujesz. Ty decydujesz.",
            "3 programy" },
        { "privacy traces", traces,
            "Zbiera się 1 001 śladów aktywności. Możesz je wyczyścić - hasła i zakładki zostają.",
            "1 001 śladów" },
        { "failing disk", failing,
            "Dysk zgłasza problem. Zrób dziś kopię zapasową w Time Machine, potem posprzątaj.",
            "" },
        { "volume nearly full", full,
            "Zostało tylko " + free
                + " (4 %) wolnego miejsca. Posprzątaj, żeby Mac znów działał "
                  "płynnie.",
            free + " (4 %)" },
    };
    // The rows write 1 001 with a plain space, while the hero groups thousands with a no-break
    // space, U+00A0; the expected texts are converted before comparing.
    for (const auto& c : cases) {
        const auto runs = WelcomeHero::lead(c.facts);
        EXPECT_EQ(ov3PlainText(runs),
            QString(c.text).replace(QStringLiteral("1 001"), QStringLiteral("1\u00a0001")))
            << c.name;
        EXPECT_EQ(bold(runs),
            QString(c.bold).replace(QStringLiteral("1 001"), QStringLiteral("1\u00a0001")))
            << c.name;
    }
}

// Nothing to report is all-clear only over what was read: a tile that could not be read is
// named, the title claims no more than was checked, and traces left are never "czysty".
TEST(WelcomeHeroTest, AllGoodClaimsNoMoreThanTheCheckRead)
{
    const QString junk = OV3::Format::fileSize(2'500'000'000);
    struct Case {
        const char* name;
        WelcomeFacts facts;
        QString title;
        QString lead;
    };
    // Each tile was read, the disk with its healthWarning set, so the unqualified title stands.
    // Twelve traces leave the verdict all good but still take the lead text.
    WelcomeFacts traces = checked(
        makeResult({ { Cat::smieci, S::empty }, { Cat::prywatnosc, S::ready, 11'700'000, 7, 12 },
            { Cat::autostart, S::empty }, { Cat::kondycjaDysku, S::ready, {}, 1, {}, false } }));
    traces.input.privacyTraceCount = 12;
    // The autostart tile failed and the disk tile is ready without a healthWarning, so both are
    // named as not read. The analizaMiejsca tile has no size either, and is not named.
    const WelcomeFacts unread = checked(makeResult(
        { { Cat::smieci, S::empty }, { Cat::prywatnosc, S::empty }, { Cat::autostart, S::error },
            { Cat::kondycjaDysku, S::ready, {}, 1 }, { Cat::analizaMiejsca, S::ready } }));
    WelcomeFacts tracesUnread = unread;
    // Index 1 is the prywatnosc tile, as makeResult() keeps the order of the specs. The count in
    // input is set to the same 3 by hand. The noun changes with the number: 3 takes ślady, 12
    // takes śladów.
    tracesUnread.result.tiles[1] = makeTile({ Cat::prywatnosc, S::ready, 5'000, 1, 3 });
    tracesUnread.input.privacyTraceCount = 3;
    const WelcomeFacts junkUnread = checked(
        makeResult({ { Cat::smieci, S::ready, 2'500'000'000 }, { Cat::kondycjaDysku, S::error } }));
    const Case cases[] = {
        { "traces left, all read", traces, "Twój Mac działa sprawnie.",
            "Zbiera się 12 śladów aktywności. Możesz je wyczyścić - hasła i zakładki zostają." },
        { "startup and disk not read", unread, "Bez problemów w tym, co udało się sprawdzić.",
            "Nie udało się sprawdzić: programów przy starcie, stanu dysku." },
        { "traces and an unread tile", tracesUnread, "Bez problemów w tym, co udało się sprawdzić.",
            "Zbiera się 3 ślady aktywności. Możesz je wyczyścić - hasła i zakładki zostają. Nie "
            "udało się sprawdzić: programów przy starcie, stanu dysku." },
        { "junk found, disk not read", junkUnread, "Bez problemów w tym, co udało się sprawdzić.",
            "Zbiera się " + junk
                + " niepotrzebnych plików. Można je usunąć bezpiecznie. Nie udało się sprawdzić: "
                  "stanu dysku." },
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.facts.verdict(), Verdict::allGood) << c.name;
        // This overload takes the facts, as the title depends on the tiles here; a verdict alone
        // does not tell what was left unread.
        EXPECT_EQ(WelcomeHero::title(c.facts), c.title) << c.name;
        EXPECT_EQ(ov3PlainText(WelcomeHero::lead(c.facts)), c.lead) << c.name;
    }
    // Another verdict keeps its own title whatever was not read.
    WelcomeFacts low = unread;
    low.input.freePercent = 9;
    EXPECT_EQ(WelcomeHero::title(low), QStringLiteral("Twój Mac potrzebuje uwagi."));
}

TEST(WelcomeHeroTest, NamesFromOutsideStayPlainText)
{
    // The name holds a tag and an entity. Both must come out letter for letter, neither stripped
    // nor decoded, and the loop below makes sure they stay outside the bold runs.
    WelcomeFacts facts = checked(makeResult(
        { { Cat::autostart, S::ready, {}, 1, 1, {}, { QStringLiteral("<b>Zły</b> &amp;") } } }));
    facts.input.userAgentCount = 1;
    const auto runs = WelcomeHero::lead(facts);
    EXPECT_TRUE(ov3PlainText(runs).contains(QStringLiteral("(<b>Zły</b> &amp;)")));
    for (const auto& run : runs) {
        if (run.text.contains(QStringLiteral("<b>"))) {
            EXPECT_FALSE(run.emphasised);
        }
    }
}

TEST(WelcomeHeroTest, CleanButtonNeedsJunkWithASize)
{
    struct Case {
        const char* name;
        std::optional<TileSpec> junk;
        bool enabled;
    };
    // The button needs a junk tile whose size is above 0: 4096 enables it and 0 does not. The last
    // row leaves the tile out altogether, unlike the one before it, which has a tile without a
    // size.
    const Case cases[] = {
        { "bytes", TileSpec { Cat::smieci, S::ready, 4096 }, true },
        { "zero", TileSpec { Cat::smieci, S::ready, 0 }, false },
        { "no size", TileSpec { Cat::smieci, S::empty }, false },
        { "no tile", std::nullopt, false },
    };
    for (const auto& c : cases) {
        SmartCareResult result;
        if (c.junk)
            result.tiles << makeTile(*c.junk);
        EXPECT_EQ(WelcomeHero::cleanEnabled(checked(result)), c.enabled) << c.name;
    }
}

TEST(WelcomeHeroTest, HistoryLineOnlyAfterSpaceWasReclaimed)
{
    // The line needs both a reclaimed total and a cleanup date. They are added one at a time, and
    // the first two states must give no line.
    WelcomeFacts facts = checked(SmartCareResult {});
    EXPECT_FALSE(WelcomeHero::historyLine(facts)) << "nothing reclaimed";
    facts.totalReclaimed = 3'000'000;
    EXPECT_FALSE(WelcomeHero::historyLine(facts)) << "no cleanup left that is not undone";
    // Only 20.5 hours before kNow, but on the calendar day before it, hence wczoraj in the text.
    facts.lastCleanup = QDateTime(QDate(2026, 3, 1), QTime(18, 0));
    const auto line = WelcomeHero::historyLine(facts);
    ASSERT_TRUE(line);
    EXPECT_EQ(ov3PlainText(*line),
        QStringLiteral("Od instalacji Zorbelin odzyskał dla Ciebie ")
            + OV3::Format::fileSize(3'000'000) + QStringLiteral(". Ostatnie sprzątanie: wczoraj."));
    EXPECT_EQ(bold(*line), OV3::Format::fileSize(3'000'000));
}

} // namespace
