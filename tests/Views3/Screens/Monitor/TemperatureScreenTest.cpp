/*
 * Checks the monitor screen in two layers. The first tests call the rule functions and
 * FanTile::barWidth directly with chosen inputs, so they need no screen and no pass. The later
 * ones use the fixture: they set the fakes, run a pass, then read texts, geometry and visibility
 * from the widgets. A fake must be changed before the pass that should bring its value, and what
 * is asserted between a request for a pass and settle() is the state of a running pass.
 */
#include "Views3/Screens/Monitor/TemperatureScreen3.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Toggle.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Platform/Settings.h"
#include "Services/Core/AppLogger.h"
#include "Services/Monitor/TemperatureMonitor.h"
#include "Views3/Screens/Monitor/AppListPill.h"
#include "Views3/Screens/Monitor/FanTile.h"
#include "Views3/Screens/Monitor/LoadTile.h"
#include "Views3/Screens/Monitor/MemoryCard.h"
#include "Views3/Screens/Monitor/TemperatureScreenRules.h"
#include "Views3/Screens/Monitor/TemperatureTile.h"

#include "TemperatureScreenFixture.h"

#include "support/FakeClock.h"
#include "support/FakeDiskTools.h"
#include "support/FakeGpuStatistics.h"
#include "support/FakeHostStatistics.h"
#include "support/FakePowerSources.h"
#include "support/FakeProcessTable.h"
#include "support/FakeSmc.h"
#include "support/FakeStatusBar.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeWorkspace.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <QAccessible>

#include <gtest/gtest.h>

namespace
{

namespace Rules = TemperatureScreenRules;

// A limit belongs to the band above it: 0.29 is still calm while 0.3 already works, and 0.69 works
// while 0.7 is heavy. No reading has its own word and a dash, so it is not mistaken for a load of
// 0.
TEST(TemperatureScreenRulesTest, LoadWordsChangeAtThirtyAndSeventyPerCent)
{
    struct Case {
        std::optional<double> load;
        const char* value;
        const char* word;
    };
    // A null value means the expected text is the formatter's own percentage of the load. The row
    // without a load must therefore name its value, or the check below would dereference an empty
    // optional.
    const Case cases[] = {
        { std::nullopt, "-", "brak odczytu" },
        { 0.0, nullptr, "spokojnie" },
        { 0.29, nullptr, "spokojnie" },
        { 0.3, nullptr, "pracuje" },
        { 0.69, nullptr, "pracuje" },
        { 0.7, nullptr, "mocno obciążony" },
        { 1.0, nullptr, "mocno obciążony" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::loadStatus(c.load), QString::fromUtf8(c.word)) << c.load.value_or(-1);
        EXPECT_EQ(Rules::loadValue(c.load),
            c.value ? QString::fromUtf8(c.value) : OV3::Format::percent(*c.load));
    }
    EXPECT_EQ(Rules::loadAccessibleName(QStringLiteral("Grafika"), std::nullopt),
        QStringLiteral("Obciążenie Grafika: brak danych"));
}

// The label and tooltip follow the highest share of a maximum, the value the highest speed. With
// 2000 of 2500 and 3000 of 6000 rpm the shares are 0.8 and 0.5, so the tile writes 3000 but says
// it is loud.
TEST(TemperatureScreenRulesTest, FansAreJudgedByTheFastestShareOfItsMaximum)
{
    const QString calm = QStringLiteral(
        "Obroty na minutę. Przy zwykłej pracy wentylator często stoi albo kręci się wolno.");
    const QString loud = QStringLiteral(
        "Obroty na minutę. Im wyższe, tym Mac głośniejszy. Sprawdź, co obciąża procesor.");
    struct Case {
        const char* name;
        QList<FanReading> fans;
        std::optional<double> ratio;
        const char* title;
        const char* value;
        const char* label;
        QString tooltip;
    };
    // A missing maximum and a maximum of 0 both count as 6000: 1200 / 6000 gives 0.2, with no
    // division by zero. 7000 of 6000 is cut to 1.0. At 49 rpm the share is above 0, yet the label
    // says the fan stands, as it does for no fans at all, where the share is empty rather than 0.
    const Case cases[] = {
        { "none", {}, std::nullopt, "Wentylator", "brak", "stoi, Mac jest chłodny", calm },
        { "still", { { 0, 0, 6000 } }, 0.0, "Wentylator", "0 obr./min", "stoi, Mac jest chłodny",
            calm },
        { "49 rpm stands", { { 0, 49, 6000 } }, 49.0 / 6000, "Wentylator", "49 obr./min",
            "stoi, Mac jest chłodny", calm },
        { "no maximum", { { 0, 1200, std::nullopt } }, 0.2, "Wentylator", "1200 obr./min",
            "cicho, zwykła praca", calm },
        { "a maximum of 0", { { 0, 1200, 0.0 } }, 0.2, "Wentylator", "1200 obr./min",
            "cicho, zwykła praca", calm },
        { "half", { { 0, 3000, 6000 } }, 0.5, "Wentylator", "3000 obr./min",
            "słychać, chłodzi przy obciążeniu", loud },
        { "three quarters", { { 0, 4500, 6000 } }, 0.75, "Wentylator", "4500 obr./min",
            "głośno, sprawdź co obciąża procesor", loud },
        { "beyond its maximum", { { 0, 7000, 6000 } }, 1.0, "Wentylator", "7000 obr./min",
            "głośno, sprawdź co obciąża procesor", loud },
        { "two", { { 0, 1799.5, 6000 }, { 1, 2600, 5200 } }, 0.5, "Wentylatory", "2600 obr./min",
            "słychać, chłodzi przy obciążeniu", loud },
        { "the faster is not the louder", { { 0, 2000, 2500 }, { 1, 3000, 6000 } }, 0.8,
            "Wentylatory", "3000 obr./min", "głośno, sprawdź co obciąża procesor", loud },
    };
    for (const Case& c : cases) {
        const auto ratio = Rules::highestFanRatio(c.fans);
        ASSERT_EQ(ratio.has_value(), c.ratio.has_value()) << c.name;
        if (ratio) {
            EXPECT_DOUBLE_EQ(*ratio, *c.ratio) << c.name;
        }
        EXPECT_EQ(Rules::fanTitle(c.fans), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(Rules::fanValue(c.fans), QString::fromUtf8(c.value)) << c.name;
        EXPECT_EQ(Rules::fanLabel(c.fans), QString::fromUtf8(c.label)) << c.name;
        EXPECT_EQ(Rules::fanTooltip(c.fans), c.tooltip) << c.name;
    }
    EXPECT_EQ(Rules::rpm(1799.5), QStringLiteral("1800"));
    EXPECT_EQ(Rules::rpm(12345.4), QStringLiteral("12345"));
}

TEST(TemperatureScreenRulesTest, AFanBarShowsAtLeastItsHeightAndNeverBeyondItsTrack)
{
    // The share of 200 is 0.2, below the bar's height, so the height is used. On a track of 4 the
    // cap wins over that minimum: 0.4 would be raised to the height, but the bar stays at 4.
    EXPECT_EQ(FanTile::barWidth(200, 0.001), FanTile::kBarHeight);
    EXPECT_EQ(FanTile::barWidth(200, 0.5), 100);
    EXPECT_EQ(FanTile::barWidth(200, 1), 200);
    EXPECT_EQ(FanTile::barWidth(4, 0.1), 4);
}

// Used memory is the sum of the three amounts after the total: 60 + 20 + 5 of 100 gives 85 and
// warns, 84 does not. When they exceed the total, the share goes on past 1 (115 of 100 is 1.15)
// but free stops at 0. A total of 0 gives a share of 0 and no warning.
TEST(TemperatureScreenRulesTest, UsedMemoryWarnsFromEightyFivePerCentAndFreeIsNeverNegative)
{
    struct Case {
        MemoryReading memory;
        qint64 used;
        qint64 free;
        double share;
        bool warns;
    };
    const Case cases[] = {
        { { 100, 60, 20, 5 }, 85, 15, 0.85, true },
        { { 100, 60, 20, 4 }, 84, 16, 0.84, false },
        { { 100, 90, 20, 5 }, 115, 0, 1.15, true },
        { { 0, 10, 0, 0 }, 10, 0, 0, false },
    };
    for (const Case& c : cases) {
        const auto figures = Rules::memoryFigures(c.memory);
        EXPECT_EQ(figures.used, c.used);
        EXPECT_EQ(figures.free, c.free);
        EXPECT_DOUBLE_EQ(figures.usedShare, c.share);
        EXPECT_EQ(figures.warns, c.warns) << c.used;
    }
    // The parts add up to 18 of 16 billion bytes, so the free segment stays in the list with a
    // fraction of 0. The first segment is still measured against the total: 12 / 16 is 0.75.
    const MemoryReading full { 16'000'000'000, 12'000'000'000, 4'000'000'000, 2'000'000'000 };
    const auto segments = Rules::memorySegments(full);
    ASSERT_EQ(segments.size(), 4);
    EXPECT_EQ(segments[0].label, QStringLiteral("Aplikacje"));
    EXPECT_DOUBLE_EQ(segments[0].fraction, 0.75);
    EXPECT_EQ(segments[2].label, QStringLiteral("Spakowana"));
    EXPECT_EQ(segments[3].label, QStringLiteral("Wolna"));
    EXPECT_EQ(segments[3].amount, OV3::Format::fileSize(0));
    EXPECT_DOUBLE_EQ(segments[3].fraction, 0);
}

TEST(TemperatureScreenRulesTest, TheSubtitleGivesTheTimeOnceAnyTemperatureWasRead)
{
    const QDateTime at(QDate(2026, 3, 2), QTime(9, 5));
    // A battery temperature alone is enough for the time to appear, even with the second argument
    // true. That argument chooses the text once nothing was read: true says that reading is under
    // way, false that there are no readings.
    TemperatureReading batteryOnly;
    batteryOnly.battery = 31;
    batteryOnly.time = at;
    EXPECT_EQ(Rules::subtitle(batteryOnly, true),
        QStringLiteral(
            "Odczyt na żywo z czujników Maca, odświeżany co 2 sekundy. Ostatnio: 9:05."));
    EXPECT_EQ(Rules::subtitle({}, true), QStringLiteral("Odczytuję czujniki…"));
    EXPECT_EQ(Rules::subtitle({}, false), QStringLiteral("Brak odczytu z czujników."));
    EXPECT_FALSE(Rules::showsSensorNotice(true, true));
    EXPECT_TRUE(Rules::showsSensorNotice(true, false));
    EXPECT_FALSE(Rules::showsSensorNotice(false, false));
}

// The screen holds one subscription to the monitor while it is shown and must give it back exactly
// once, whether it is hidden, hidden twice or destroyed. One left behind would keep the count up
// after the screen is gone; one given back twice would take away more than was added.
TEST_F(TemperatureScreenTest, EachShowingCountsOnceUntilItEndsAndAsksForAReading)
{
    TemperatureScreen3& s = show();
    EXPECT_EQ(monitor->screenSubscribers(), 1);
    EXPECT_TRUE(monitor->isReading()) << "shown, the screen asks for a pass at once";
    settle();
    s.hide();
    s.hide();
    EXPECT_EQ(monitor->screenSubscribers(), 0);
    s.show();
    EXPECT_EQ(monitor->screenSubscribers(), 1);
    settle();
    screen.reset();
    EXPECT_EQ(monitor->screenSubscribers(), 0) << "destroyed while shown";

    show();
    screen->hide();
    screen.reset();
    EXPECT_EQ(monitor->screenSubscribers(), 0) << "hidden and destroyed takes one only";
}

TEST_F(TemperatureScreenTest, APassOnAMachineWithoutSensorsLeavesTheCardsWhereTheyAre)
{
    TemperatureScreen3& s = show();
    settle();
    ASSERT_FALSE(s.sensorNotice()->isHidden());
    QCoreApplication::processEvents();
    const QRect tile = s.sensorTiles()[0]->geometry();
    const QRect memory = s.memory()->geometry();

    // A pass asked for hides the notice while it runs, and keeps its place.
    monitor->refresh();
    ASSERT_TRUE(monitor->isReading());
    EXPECT_TRUE(s.sensorNotice()->isHidden());
    // Without running events here a queued layout would not have happened yet, and the positions
    // would match even if hiding the notice moved the cards.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.sensorTiles()[0]->geometry(), tile);
    EXPECT_EQ(s.memory()->geometry(), memory);
    settle();
    EXPECT_FALSE(s.sensorNotice()->isHidden());
    EXPECT_EQ(s.sensorTiles()[0]->geometry(), tile);
}

TEST_F(TemperatureScreenTest, TheNoticeWaitsForTheFirstPassAndLeavesWhileARetryRuns)
{
    // Until settle() runs, the first pass is still in progress: an empty reading then means not
    // read yet, so the button is disabled and no notice is shown.
    TemperatureScreen3& s = show();
    EXPECT_EQ(s.head()->subtitleText()->text(), QStringLiteral("Odczytuję czujniki…"));
    EXPECT_TRUE(s.sensorNotice()->isHidden());
    EXPECT_FALSE(s.refreshButton()->isEnabled());
    settle();
    EXPECT_FALSE(s.sensorNotice()->isHidden());
    // No sensor answered: the notice says the computer offers none, not that a store's
    // version chose not to read them.
    EXPECT_EQ(s.sensorNotice()->messageText()->text(),
        QStringLiteral("Ten komputer nie udostępnia żadnego czujnika temperatury, który dałoby się "
                       "odczytać."));
    EXPECT_EQ(s.head()->subtitleText()->text(), QStringLiteral("Brak odczytu z czujników."));
    EXPECT_TRUE(s.refreshButton()->isEnabled());

    // Only the battery answers this time, which is enough to read.
    battery = true;
    power->setCharge(80, true);
    // The fake's facts are copied, given a temperature and set again, so the others stay as they
    // were. The raw value is in hundredths of a degree: 3100 becomes the 31 °C expected below.
    auto facts = *power->smartBattery();
    facts.insert(Platform::BatteryKey::temperature, Platform::PlistValue::integer(3100));
    power->setBattery(facts);
    s.sensorNotice()->actionButton()->click();
    EXPECT_TRUE(monitor->isReading());
    EXPECT_TRUE(s.sensorNotice()->isHidden());
    settle();
    EXPECT_TRUE(s.sensorNotice()->isHidden());
    EXPECT_TRUE(s.head()->subtitleText()->text().endsWith(
        OV3::Format::time(monitor->reading().time) + QLatin1Char('.')));
    EXPECT_EQ(s.sensorTiles()[3]->valueText(), QStringLiteral("31 °C"));
    // Neither tile has a reading, so both must show the same placeholder, whatever its text is.
    EXPECT_EQ(s.sensorTiles()[0]->valueText(), s.sensorTiles()[1]->valueText()) << "unread";
}

TEST_F(TemperatureScreenTest, TheBatteryTileShowsOnlyOnAMacWithABattery)
{
    show();
    settle();
    EXPECT_EQ(visibleTiles(), 3);
    battery = true;
    pass();
    EXPECT_EQ(visibleTiles(), 4);
    EXPECT_TRUE(screen->sensorTiles()[3]->isVisible());
}

// A controller that gives no fan count (Linux without fan sensors, a virtual machine) says
// nothing of the fans: the tile never calls such a machine fanless.
TEST_F(TemperatureScreenTest, AMachineThatCannotCountItsFansShowsNoFanTile)
{
    TemperatureScreen3& s = show();
    settle();
    EXPECT_TRUE(s.fans()->isHidden());
    EXPECT_FALSE(monitor->fansCounted());

    // FNum holds the number of fans in one byte and F0Ac the speed of the first, numbered from 0.
    // A count that cannot be read hides the tile; a count of 0 does not.
    smc->table.add("FNum", "ui8 ", QByteArray(1, '\x01'));
    smc->table.addFloat("F0Ac", 1500.0f);
    pass();
    EXPECT_FALSE(s.fans()->isHidden());
    EXPECT_EQ(s.fans()->valueText(), QStringLiteral("1500 obr./min"));
}

TEST_F(TemperatureScreenTest, LoadsFansAndMemoryFollowThePublishedReadings)
{
    // Processor load is the change in ticks between two passes. These zeros must be set before
    // show(), which starts the first pass, and serve as the baseline: that pass has nothing to
    // compare with and leaves the dash checked below.
    host->setTicks(Platform::CpuTicks { 0, 0, 0, 0 });
    // A fanless Mac's controller counts its fans: none.
    smc->table.add("FNum", "ui8 ", QByteArray(1, '\x00'));
    TemperatureScreen3& s = show();
    EXPECT_TRUE(s.fans()->isHidden()) << "fans not read yet";
    EXPECT_TRUE(s.memory()->isHidden()) << "no memory reading yet";
    settle();
    EXPECT_FALSE(s.fans()->isHidden());
    EXPECT_EQ(s.fans()->titleText(), QStringLiteral("Wentylator"));
    EXPECT_EQ(s.fans()->valueText(), QStringLiteral("brak"));
    EXPECT_EQ(s.fans()->fanlessText(),
        QStringLiteral("Ten Mac chłodzi się bez wentylatora i pracuje bezgłośnie."));
    EXPECT_EQ(s.cpuLoad()->valueText(), QStringLiteral("-"));
    EXPECT_FALSE(s.memory()->isHidden());
    EXPECT_EQ(s.memory()->headerText(), Rules::memoryHeader(*monitor->memory()));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(s.memory())->text(QAccessible::Description),
        QStringLiteral("Kliknij, żeby zobaczyć, które aplikacje zużywają najwięcej pamięci"));

    // Against the zeros 100 ticks have passed, 20 of them busy, so the load is 0.2.
    host->setTicks(Platform::CpuTicks { 20, 0, 80, 0 });
    smc->table.add("FNum", "ui8 ", QByteArray(1, '\x02'));
    smc->table.addFloat("F0Ac", 1799.6f);
    smc->table.addFloat("F1Ac", 1200.0f);
    pass();
    EXPECT_EQ(s.cpuLoad()->valueText(), OV3::Format::percent(0.2));
    EXPECT_EQ(s.cpuLoad()->statusText(), QStringLiteral("spokojnie"));
    EXPECT_EQ(s.cpuLoad()->history(), monitor->loadHistory().value(QStringLiteral("cpu")));
    EXPECT_EQ(s.gpuLoad()->valueText(), QStringLiteral("-"));
    EXPECT_EQ(s.gpuLoad()->statusText(), QStringLiteral("brak odczytu"));
    EXPECT_EQ(s.gpuLoad()->accessibleName(), QStringLiteral("Obciążenie Grafika: brak danych"));
    EXPECT_EQ(s.fans()->titleText(), QStringLiteral("Wentylatory"));
    EXPECT_EQ(s.fans()->valueText(), QStringLiteral("1800 obr./min"));
    // The rows are read once their motion is over. No maximum was set for these fans, so 6000 is
    // assumed: 1200 / 6000 is 0.2.
    animate(600);
    const auto rows = s.fans()->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].number, QStringLiteral("1"));
    EXPECT_EQ(rows[1].number, QStringLiteral("2"));
    EXPECT_EQ(rows[1].speed, QStringLiteral("1200"));
    EXPECT_DOUBLE_EQ(rows[1].ratio, 0.2);
    EXPECT_TRUE(s.fans()->fanlessText().isEmpty());
}

TEST_F(TemperatureScreenTest, TheSwitchAppliesTheSettingToTheStatusItemAtOnce)
{
    TemperatureScreen3& s = show();
    settle();
    EXPECT_FALSE(s.menuBarSwitch()->isOn());
    EXPECT_EQ(monitor->statusItem(), nullptr);
    s.menuBarSwitch()->click();
    // The default passed is the opposite of the expected value, here and after switching off, so a
    // key that was not stored cannot pass as the right answer.
    EXPECT_TRUE(settings->boolValue(TemperatureMonitor::menuBarTempsKey, false));
    EXPECT_NE(monitor->statusItem(), nullptr) << "without waiting for a tick";
    settle();
    // The status item's own menu switches it off; the switch follows the stored value.
    monitor->hideFromMenuBar();
    EXPECT_EQ(monitor->statusItem(), nullptr);
    EXPECT_FALSE(s.menuBarSwitch()->isOn());
    s.menuBarSwitch()->click();
    s.menuBarSwitch()->click();
    EXPECT_EQ(monitor->statusItem(), nullptr);
    EXPECT_FALSE(settings->boolValue(TemperatureMonitor::menuBarTempsKey, true));
}

// A fan's bar slides to its new share and a fan coming or going fades its row in or out,
// over 0.6 s on the screen's clock; under Reduce Motion the rows are as they end at once.
TEST_F(TemperatureScreenTest, ChangesOfTheFansMoveOverSixTenthsOfASecondOnTheScreensClock)
{
    // Sets the count, then a speed and a maximum of 6000 for each fan, and runs a pass. Keys of a
    // fan that has gone are not removed: the count alone leaves it out. The motion clock stands
    // still during the pass, so rows read straight after it are at the start of their motion.
    auto fans = [&](QList<float> rpms) {
        smc->table.add("FNum", "ui8 ", QByteArray(1, char(rpms.size())));
        for (int i = 0; i < rpms.size(); ++i) {
            smc->table.addFloat("F" + QByteArray::number(i) + "Ac", rpms[i]);
            smc->table.addFloat("F" + QByteArray::number(i) + "Mx", 6000);
        }
        pass();
    };
    TemperatureScreen3& s = show();
    settle();
    fans({ 1200 });
    animate(600);
    ASSERT_EQ(s.fans()->rows().size(), 1);
    EXPECT_DOUBLE_EQ(s.fans()->rows()[0].ratio, 0.2);

    // The shares become 4200 / 6000 = 0.7 and 3000 / 6000 = 0.5. The first bar slides there from
    // 0.2, so half way it stands at 0.45; the new row changes only in how far it is shown.
    fans({ 4200, 3000 });
    auto rows = s.fans()->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0].ratio, 0.2) << "the bar starts where it was";
    EXPECT_EQ(rows[0].speed, QStringLiteral("4200")) << "the speed is written at once";
    EXPECT_EQ(rows[1].shown, 0) << "the new row starts unseen";
    EXPECT_DOUBLE_EQ(rows[1].ratio, 0.5) << "with its share from the start";
    animate(300);
    rows = s.fans()->rows();
    EXPECT_NEAR(rows[0].ratio, 0.45, 0.01) << "half way on an ease in and out";
    EXPECT_NEAR(rows[1].shown, 0.5, 0.01);
    EXPECT_GT(s.fans()->rows()[1].number.size(), 0);
    // One millisecond before the end the bar is still short of its share, and the last one brings
    // it there: the two checks hold the length to 600 ms.
    animate(299);
    EXPECT_LT(s.fans()->rows()[0].ratio, 0.7);
    animate(1);
    rows = s.fans()->rows();
    EXPECT_DOUBLE_EQ(rows[0].ratio, 0.7);
    EXPECT_EQ(rows[1].shown, 1);

    // The second fan goes while the first slows: its row fades before it leaves.
    fans({ 600 });
    // The share goes from 0.7 to 600 / 6000 = 0.1, so 0.4 is half way. Two rows are still listed
    // although one fan is counted now.
    animate(300);
    rows = s.fans()->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_NEAR(rows[0].ratio, 0.4, 0.01);
    EXPECT_NEAR(rows[1].shown, 0.5, 0.01);
    // It comes back half way: it fades in again from where it is.
    fans({ 600, 3000 });
    EXPECT_NEAR(s.fans()->rows()[1].shown, 0.5, 0.01);
    animate(600);
    EXPECT_EQ(s.fans()->rows()[1].shown, 1);
    fans({ 600 });
    animate(600);
    rows = s.fans()->rows();
    ASSERT_EQ(rows.size(), 1) << "a gone fan's row leaves once faded";
    EXPECT_DOUBLE_EQ(rows[0].ratio, 0.1);
    EXPECT_TRUE(rows[0].number.isEmpty());

    // No animate() follows from here on: the new share, the full row and the removal must be there
    // as soon as each pass ends.
    accessibility->reduce = true;
    fans({ 3000, 1200 });
    rows = s.fans()->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0].ratio, 0.5);
    EXPECT_EQ(rows[1].shown, 1);
    fans({ 3000 });
    EXPECT_EQ(s.fans()->rows().size(), 1);
}

// In a narrow window the load tiles' bottom-right elements go under their word: the list
// pill stays whole, and the graphics note wraps between words, within its tile.
TEST_F(TemperatureScreenTest, ALoadTilesNoteGoesUnderItsWordAndBreaksOnlyBetweenWords)
{
    TemperatureScreen3& s = show();
    settle();
    const QString note = QStringLiteral("zwykle: gry, wideo, przeglądarka");
    OV3TextBlock* usual = nullptr;
    for (auto* block : s.gpuLoad()->findChildren<OV3TextBlock*>())
        if (block->text() == note)
            usual = block;
    ASSERT_NE(usual, nullptr);
    const QStringList words = note.split(QLatin1Char(' '));
    // The widest value a tile shows beside its title.
    s.cpuLoad()->setLoad(1.0, {});
    // The loads are set on the tiles directly. The fake clock is not moved, so no tick's pass
    // replaces them while the widths are tried.
    s.gpuLoad()->setLoad(1.0, {});
    for (int width : { 1100, 860, 754, 700 }) {
        s.resize(width, 800);
        QCoreApplication::processEvents();
        SCOPED_TRACE(width);
        for (auto [tile, part] : { std::pair<QWidget*, QWidget*> { s.gpuLoad(), usual },
                 std::pair<QWidget*, QWidget*> { s.cpuLoad(), s.cpuListPill() } }) {
            // The part may sit deeper inside the tile, so its corner is translated into the tile's
            // coordinates before the rectangles are compared.
            const QRect inTile(part->mapTo(tile, QPoint()), part->size());
            EXPECT_TRUE(tile->rect().contains(inTile)) << width;
        }
        EXPECT_GE(usual->height(), usual->heightForWidth(usual->width())) << "no line cut off";
        QStringList shown;
        // Splitting each line at its spaces gives back the note's words if lines break between
        // them. A break inside a word would list its two pieces as separate entries, and the lists
        // would differ.
        for (const QString& line : usual->lines())
            shown += line.split(QLatin1Char(' '));
        EXPECT_EQ(shown, words) << usual->lines().join(QLatin1Char('|')).toStdString();
        EXPECT_GE(s.cpuListPill()->width(), s.cpuListPill()->sizeHint().width()) << "a whole pill";
        // The titles too: the value beside a title goes under it before the title would
        // have to break inside a word.
        for (QWidget* tile :
            { static_cast<QWidget*>(s.cpuLoad()), static_cast<QWidget*>(s.gpuLoad()) })
            for (auto* block : tile->findChildren<OV3TextBlock*>()) {
                if (!block->text().startsWith(QStringLiteral("Obciążenie: ")))
                    continue;
                QStringList titleWords;
                for (const QString& line : block->lines())
                    titleWords += line.split(QLatin1Char(' '));
                EXPECT_EQ(titleWords, block->text().split(QLatin1Char(' ')))
                    << block->lines().join(QLatin1Char('|')).toStdString();
                // Unbroken words are not enough: the title's whole rectangle must also stay inside
                // the tile.
                const QRect inTile(block->mapTo(tile, QPoint()), block->size());
                EXPECT_TRUE(tile->rect().contains(inTile));
            }
    }
}

} // namespace
