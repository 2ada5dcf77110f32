/*
 * Checks the texts, colours, geometry and behaviour of the menu bar panel. The first tests hand
 * literal readings to the functions in Rules, and one hands rectangles to the window's placement
 * function, so they need no widgets. The view tests build a real panel over a ShellHarness:
 * readings are set on its power, host and smc sources, pass() lets the monitor take them in, and
 * cards are then looked up by object name. Clicks do not open screens, because the callback given
 * to the panel only records what was asked for. The last two tests show the panel through its
 * window and cover focus, closing and the panel's lifetime.
 */
#include "Views3/MenuBarPanel3.h"

#include "App/MenuBarPanelModel.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Focus/OV3DefaultButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Views3/MenuBarBar3.h"
#include "Views3/MenuBarCard3.h"
#include "Views3/MenuBarIconButton3.h"
#include "Views3/MenuBarPanelRules.h"
#include "Views3/MenuBarPanelWindow3.h"
#include "support/Screenshots.h"
#include "support/ShellHarness.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace
{

namespace Rules = MenuBarPanelRules;
namespace Palette = OV3::Palette;

// The cast comes before the shift, so products such as 1000 * gib are worked out in 64 bits and do
// not overflow an int.
constexpr qint64 gib = qint64(1) << 30;

// Builds a model that has a battery. A total of 0 skips setDisk and leaves the disk unread, which
// is not the same as a full disk. The used part is derived, so 1000 GiB with 40 free is passed on
// as 960 used.
std::unique_ptr<MenuBarPanelModel> diskModel(qint64 total, qint64 free)
{
    auto model = std::make_unique<MenuBarPanelModel>(true);
    if (total > 0)
        model->setDisk({ total, total - free, free });
    return model;
}

// The defaults describe a healthy battery, 4800 of 5000 mAh or 96 % with 100 cycles, so a case
// names only what it varies: 3950 gives 79 %, 4000 gives 80 %. An empty optional stands for a
// value that could not be read.
BatteryHealthInfo battery(std::optional<qint64> charge, std::optional<bool> charging,
    qint64 current = 4800, std::optional<qint64> cycles = 100)
{
    BatteryHealthInfo info;
    info.currentCapacitymAh = current;
    info.designCapacitymAh = 5000;
    info.cycleCount = cycles;
    info.chargePercent = charge;
    info.isCharging = charging;
    return info;
}

// Shares of a round total, so that 0.85 used is exactly 0.85.
MemoryReading memory(double used, double compressed)
{
    // The compressed share is part of `used`, not added to it: memory(0.9, 0.3) makes 600,000,000
    // plus 300,000,000 compressed bytes, together 0.9 of the total. Rounding keeps a product just
    // below a whole number from losing a byte.
    const qint64 total = 1'000'000'000;
    const qint64 compressedBytes = std::llround(double(total) * compressed);
    return { total, std::llround(double(total) * used) - compressedBytes, 0, compressedBytes };
}

// Several rows hold more than one problem at once, and the expected text shows which one wins: the
// disk, then the battery, then memory, then the processor. When adding a problem, add a row where
// it competes with its neighbours in that order.
TEST(MenuBarPanelRulesTest, TheStatusShowsTheFirstProblemAndANearlyFullDiskOutranksAll)
{
    struct Case {
        const char* name;
        qint64 freeGib; // of 1000 GiB; 0 total when negative
        std::optional<BatteryHealthInfo> battery;
        std::optional<MemoryReading> memory;
        std::optional<double> cpu;
        const char* text;
        QColor color;
    };
    const auto low = battery(10, false);
    const auto good = battery(80, false);
    const auto calm = memory(0.5, 0);
    // The disk limits work on the rounded percentage: 45 of 1000 GiB is 4.5 %, taken as 5, so it
    // only warns, while 4 is bad and 10 is fine. The first row passes a low battery, full memory
    // and 99 degrees as well, to show that the disk still comes first.
    const Case cases[] = {
        { "4 % free outranks a hot processor", 40, low, memory(0.9, 0), 99.0,
            "Bardzo mało miejsca na dysku", Palette::vBad() },
        { "4.5 % rounds to 5", 45, std::nullopt, std::nullopt, std::nullopt,
            "Mało miejsca na dysku", Palette::vWarn() },
        { "9 % before the battery", 90, low, std::nullopt, std::nullopt, "Mało miejsca na dysku",
            Palette::vWarn() },
        { "10 % is no problem", 100, good, calm, 50.0, "Wszystko w porządku", Palette::vOK() },
        { "low and not charging", 500, low, memory(0.9, 0), 99.0, "Bateria prawie rozładowana",
            Palette::vWarn() },
        { "low but charging", 500, battery(10, true), calm, 50.0, "Wszystko w porządku",
            Palette::vOK() },
        { "charge unknown is never low", 500, battery(std::nullopt, false), calm, 50.0,
            "Wszystko w porządku", Palette::vOK() },
        { "worn below 80 %", 500, battery(50, false, 3950), std::nullopt, std::nullopt,
            "Bateria zużyta", Palette::vWarn() },
        { "cycles alone do not count", 500, battery(50, false, 4000, 1001), calm, 50.0,
            "Wszystko w porządku", Palette::vOK() },
        { "memory at 85 %", 500, std::nullopt, memory(0.85, 0.1), 99.0, "Mało wolnej pamięci",
            Palette::vWarn() },
        { "much of it packed", 500, good, memory(0.9, 0.3), 50.0, "Wszystko w porządku",
            Palette::vOK() },
        { "processor at 95", 500, std::nullopt, memory(0.5, 0), 95.0, "Procesor jest gorący",
            Palette::vWarn() },
        { "processor at 94.9", 500, good, calm, 94.9, "Wszystko w porządku", Palette::vOK() },
        // What was not read is not summed as fine.
        { "nothing read", -1, std::nullopt, std::nullopt, std::nullopt,
            "Nie udało się odczytać stanu Maca", Palette::ink2() },
        { "no sensor", 500, good, calm, std::nullopt, "Bez problemów w tym, co odczytano",
            Palette::ink2() },
        { "no memory reading", 500, good, std::nullopt, 50.0, "Bez problemów w tym, co odczytano",
            Palette::ink2() },
        { "a memory reading of no total", 500, good, MemoryReading {}, 50.0,
            "Bez problemów w tym, co odczytano", Palette::ink2() },
        { "battery not read", 500, std::nullopt, calm, 50.0, "Bez problemów w tym, co odczytano",
            Palette::ink2() },
        { "disk not read", -1, good, calm, 50.0, "Bez problemów w tym, co odczytano",
            Palette::ink2() },
    };
    for (const Case& c : cases) {
        // A negative freeGib turns into a total of 0, so diskModel leaves the disk unread and the
        // negative free amount is not used.
        const auto model = diskModel(c.freeGib < 0 ? 0 : 1000 * gib, c.freeGib * gib);
        // The final true says that the monitor's first pass is over, so an empty optional now
        // means a failed reading and not one still to come. Tinted stands in parentheses because
        // the preprocessor would otherwise split the macro's arguments at the comma inside its
        // braces.
        EXPECT_EQ(Rules::status(*model, c.battery, c.memory, c.cpu, true),
            (Rules::Tinted { QString::fromUtf8(c.text), c.color }))
            << c.name;
    }
    // A Mac without a battery has nothing to read there.
    const MenuBarPanelModel noBattery(false);
    // diskModel cannot serve here, since its models have a battery. With false, the missing
    // battery reading no longer turns the verdict into the cautious one that the "battery not
    // read" row expects.
    const auto batteryless = [] {
        auto model = std::make_unique<MenuBarPanelModel>(false);
        model->setDisk({ 1000 * gib, 500 * gib, 500 * gib });
        return model;
    }();
    EXPECT_EQ(Rules::status(*batteryless, std::nullopt, memory(0.5, 0), 50.0, true),
        (Rules::Tinted { QStringLiteral("Wszystko w porządku"), Palette::vOK() }));
    // Before the monitor's first pass nothing is known yet, which is no failure to read.
    EXPECT_EQ(Rules::status(noBattery, std::nullopt, std::nullopt, std::nullopt, false),
        (Rules::Tinted { QStringLiteral("sprawdzam…"), Palette::ink2() }));
}

TEST(MenuBarPanelRulesTest, DiskFiguresToneAndBarColours)
{
    // An unread disk reports 100 % free and nothing used, so those figures alone look like an
    // empty disk. The detail text is what has to tell the two apart.
    const MenuBarPanelModel unread(false);
    EXPECT_EQ(unread.freePercent(), 100);
    EXPECT_EQ(unread.usedFraction(), 0);
    EXPECT_EQ(Rules::diskDetail(unread),
        (Rules::Tinted { QStringLiteral("sprawdzam…"), Palette::ink2() }));

    const auto nearlyFull = diskModel(1000 * gib, 40 * gib);
    // The expected text is put together from the program's own formatter, so this pins the wording
    // around the sizes and leaves their number format to that function.
    const auto [free, total] = OV3::Format::fileSizes(40 * gib, 1000 * gib);
    EXPECT_EQ(Rules::diskDetail(*nearlyFull).text, free + QStringLiteral(" wolne z ") + total);
    EXPECT_EQ(Rules::diskDetail(*nearlyFull).color, Palette::vBad());
    EXPECT_EQ(Rules::diskDetail(*diskModel(1000 * gib, 90 * gib)).color, Palette::vWarn());
    EXPECT_EQ(Rules::diskDetail(*diskModel(1000 * gib, 100 * gib)).color, Palette::ink2());
    // The fraction for the bar stays unrounded, while the free percentage is a whole number: 4.5
    // becomes 5.
    EXPECT_DOUBLE_EQ(diskModel(1000 * gib, 100 * gib)->usedFraction(), 0.9);
    EXPECT_EQ(diskModel(1000 * gib, 45 * gib)->freePercent(), 5);

    // The bar changes colour only above a limit: 0.8 still has the normal colours and 0.9 still
    // the yellow ones. The text has limits of its own, so at 10 % free it is neutral while the bar
    // at 0.9 is already yellow to amber.
    const struct {
        double used;
        QList<QColor> colors;
    } bars[] = {
        { 0.95, { Palette::amber(), Palette::red() } },
        { 0.9, { Palette::yellow(), Palette::amber() } },
        { 0.81, { Palette::yellow(), Palette::amber() } },
        { 0.8, { Palette::diskOk1(), Palette::diskOk2() } },
    };
    for (const auto& bar : bars)
        EXPECT_EQ(Rules::diskBarColors(bar.used), bar.colors) << bar.used;
}

TEST(MenuBarPanelRulesTest, MemoryWordsToneAndBarColours)
{
    // Words and bar are chosen separately. The bar goes by the used share alone, so 0.9 is amber
    // to red even when a large compressed part keeps the text neutral. The limits 0.7 and 0.85
    // belong to the higher step. A reading with a total of 0 must give 0 % and not divide by zero.
    const struct {
        std::optional<MemoryReading> memory;
        const char* detail;
        QColor tone;
        QList<QColor> bar;
    } cases[] = {
        { std::nullopt, "sprawdzam…", Palette::ink2(), {} },
        { memory(0.5, 0), "zajęte 50 % · w normie", Palette::ink2(),
            { Palette::indigo(), Palette::blue() } },
        { memory(0.7, 0), "zajęte 70 % · spore zużycie", Palette::ink2(),
            { Palette::yellow(), Palette::amber() } },
        { memory(0.85, 0), "zajęte 85 % · mało wolnej", Palette::vWarn(),
            { Palette::amber(), Palette::red() } },
        { memory(0.9, 0.3), "zajęte 90 % · część spakowana", Palette::ink2(),
            { Palette::amber(), Palette::red() } },
        { MemoryReading {}, "zajęte 0 % · w normie", Palette::ink2(),
            { Palette::indigo(), Palette::blue() } },
    };
    for (const auto& c : cases) {
        const auto detail = Rules::memoryDetail(c.memory);
        EXPECT_EQ(detail.text, QString::fromUtf8(c.detail));
        EXPECT_EQ(detail.color, c.tone) << c.detail;
        // memoryBarColors takes a reading and not an optional, so the empty colour list of the
        // unread row is not compared.
        if (c.memory) {
            EXPECT_EQ(Rules::memoryBarColors(*c.memory), c.bar) << c.detail;
        }
    }
}

TEST(MenuBarPanelRulesTest, ProcessorLinesAndTones)
{
    // The word follows the raw temperature and the number is rounded for display. That is why 59.9
    // and 60.0 both read 60 °C with different words, and 94.9 reads 95 °C but is not yet hot. The
    // load goes on a second line, or stands alone when there is no temperature.
    const struct {
        std::optional<double> celsius;
        std::optional<double> load;
        const char* text;
        QColor tone;
    } cases[] = {
        { 59.9, std::nullopt, "60 °C · chłodno", Palette::ink2() },
        { 60.0, 0.123, "60 °C · w normie\nobciążenie 12 %", Palette::ink2() },
        { 94.9, std::nullopt, "95 °C · ciepło", Palette::vWarn() },
        { 95.0, std::nullopt, "95 °C · gorąco", Palette::vBad() },
        { std::nullopt, 0.5, "obciążenie 50 %", Palette::ink2() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::processorDetail(c.celsius, c.load),
            (Rules::Tinted { QString::fromUtf8(c.text), c.tone }));
}

TEST(MenuBarPanelRulesTest, FanSpeedsAreTruncatedAndGrouped)
{
    // The second number is the current speed. 1200.7 is cut to 1200, and 0.9 is cut to 0, so a
    // pair at 0.9 and 0 counts as standing still. As soon as one fan turns, both speeds are
    // listed, the zero included.
    const QList<FanReading> one { { 0, 1200.7, 6000 } };
    const QList<FanReading> two { { 0, 1200.7, 6000 }, { 1, 0, 6000 } };
    EXPECT_EQ(Rules::fanTitle(one), QStringLiteral("Wentylator"));
    EXPECT_EQ(Rules::fanTitle(two), QStringLiteral("Wentylatory"));
    EXPECT_EQ(Rules::fanDetail(one), QStringLiteral("1\u00a0200 obr./min"));
    EXPECT_EQ(Rules::fanDetail(two), QStringLiteral("1\u00a0200 obr./min · 0 obr./min"));
    EXPECT_EQ(Rules::fanDetail({ { 0, 0.9, 6000 }, { 1, 0, 6000 } }),
        QStringLiteral("stoją, Mac jest chłodny"));
}

TEST(MenuBarPanelRulesTest, BatteryDetailVerdictAndTone)
{
    auto plugged = battery(80, false);
    plugged.externalConnected = true;
    auto unplugged = battery(std::nullopt, std::nullopt);
    unplugged.externalConnected = false;
    // With no design capacity there is nothing to divide by; the health then has to read 0 % and
    // ask for a replacement.
    auto broken = battery(50, false);
    broken.designCapacitymAh = 0;
    // Charge and health are independent lines: with no charge known the health is still given.
    // Here 1001 cycles make a battery at 80 % count as worn, although status() reports no problem
    // for the same figures. The tone warns for a low charge as well as for a worn battery.
    const struct {
        const char* name;
        std::optional<BatteryHealthInfo> info;
        const char* detail;
        const char* health;
        QColor tone;
    } cases[] = {
        { "unread", std::nullopt, "sprawdzam…", "", Palette::ink2() },
        { "charging", battery(55, true), "55 % · ładowanie", "sprawność 96 % · dobra",
            Palette::ink2() },
        { "on the adapter", plugged, "80 % · zasilacz podłączony", "sprawność 96 % · dobra",
            Palette::ink2() },
        { "no charge known", unplugged, "na baterii", "sprawność 96 % · dobra", Palette::ink2() },
        { "nothing known", battery(std::nullopt, std::nullopt), "sprawdzam…",
            "sprawność 96 % · dobra", Palette::ink2() },
        { "low", battery(10, false), "10 %", "sprawność 96 % · dobra", Palette::vWarn() },
        { "80 % and 1001 cycles", battery(60, false, 4000, 1001), "60 %", "sprawność 80 % · zużyta",
            Palette::vWarn() },
        { "79 %", battery(60, false, 3950), "60 %", "sprawność 79 % · zużyta", Palette::vWarn() },
        { "49 %", battery(60, false, 2450), "60 %", "sprawność 49 % · do wymiany",
            Palette::vWarn() },
        { "no design capacity", broken, "50 %", "sprawność 0 % · do wymiany", Palette::vWarn() },
    };
    for (const auto& c : cases) {
        const auto lines = Rules::batteryLines(c.info);
        EXPECT_EQ(lines.detail.text, QString::fromUtf8(c.detail)) << c.name;
        EXPECT_EQ(lines.health, QString::fromUtf8(c.health)) << c.name;
        EXPECT_EQ(lines.detail.color, c.tone) << c.name;
    }
}

TEST(MenuBarPanelRulesTest, ABarFillsItsShareWithinTheTrackAndKeepsAStub)
{
    // The stub of 4 also covers a negative share, and a share above 1 is held to the track: 1.2 of
    // 300 gives 300, not 360.
    EXPECT_EQ(Rules::barFillWidth(300, 0), 4);
    EXPECT_EQ(Rules::barFillWidth(300, -1), 4);
    EXPECT_EQ(Rules::barFillWidth(300, 0.5), 150);
    EXPECT_EQ(Rules::barFillWidth(300, 1.2), 300);
}

TEST(MenuBarPanelWindowTest, ThePanelHangsUnderItsItemWithinTheScreen)
{
    const QRect area(0, 0, 1360, 850);
    const QSize size(360, 500);
    // For the first row, QRect puts the centre of 600 to 623 at 611, and less half of 360 that is
    // 431; the top is 24 plus a gap of 6. The same gap holds at the edges: 1360 - 360 - 6 is 994
    // on the right, and 826 - 500 - 6 is 320 above a tray at the bottom.
    const struct {
        QRect anchor;
        QPoint at;
    } cases[] = {
        { { 600, 0, 24, 24 }, { 431, 30 } },
        // Near the right edge the panel keeps off the edge instead of running past it.
        { { 1330, 0, 24, 24 }, { 994, 30 } },
        { { 2, 0, 24, 24 }, { 6, 30 } },
        // A tray at the bottom has the panel stand above it.
        { { 600, 826, 24, 24 }, { 431, 320 } },
        // No place from the tray: the top right.
        { {}, { 994, 6 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuBarPanelWindow3::placement(c.anchor, size, area), c.at) << c.anchor.x();
}

class MenuBarPanelViewTest : public ::testing::Test
{
protected:
    // Makes the model before the panel, which is given a reference to it. Call this before card()
    // or text(), since both go through `panel`. Requests to open a screen end up in `opened`,
    // where a test can compare them.
    MenuBarPanel3& show(bool hasBattery = true)
    {
        model = std::make_unique<MenuBarPanelModel>(hasBattery);
        panel = std::make_unique<MenuBarPanel3>(
            shell.monitor(), *model, [this](std::optional<OV3Screen> to) { opened << to; });
        panel->show();
        return *panel;
    }
    MenuBarCard3* card(const char* name) const
    {
        return panel->findChild<MenuBarCard3*>(QString::fromLatin1(name));
    }
    // Both lookups are dereferenced unchecked, so the card and its part must exist under these
    // object names. A hidden card is still found.
    QString text(const char* cardName, const char* part) const
    {
        return card(cardName)->findChild<OV3TextBlock*>(QString::fromLatin1(part))->text();
    }
    // Runs one full reading: starts it, waits up to ten seconds for the monitor to finish, then
    // handles queued events so that the cards have taken over the values. ASSERT_TRUE leaves only
    // this helper, so after a timeout the test is marked as failed but its body goes on.
    void pass()
    {
        shell.monitor().refresh();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.monitor().isReading(); }, 10000));
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the panel goes before the model and the monitor
    // it follows. Keep `panel` declared after both.
    ShellHarness shell;
    std::unique_ptr<MenuBarPanelModel> model;
    std::unique_ptr<MenuBarPanel3> panel;
    // Requests in the order they were made. An empty optional is a request that names no screen,
    // as the menubar-open button makes.
    QList<std::optional<OV3Screen>> opened;
};

TEST_F(MenuBarPanelViewTest, BeforeAnyReadingTheCardsSayTheyAreChecking)
{
    MenuBarPanel3& p = show();
    EXPECT_EQ(p.width(), MenuBarPanel3::panelWidth);
    EXPECT_EQ(text("menubar-disk", "detail"), QStringLiteral("sprawdzam…"));
    EXPECT_TRUE(card("menubar-disk")->findChild<MenuBarBar3*>()->isHidden());
    EXPECT_EQ(text("menubar-memory", "detail"), QStringLiteral("sprawdzam…"));
    // Processor and fans stay hidden until there is something to show, while the battery card
    // depends on the model's flag and so already appears with its waiting text.
    EXPECT_TRUE(card("menubar-cpu")->isHidden());
    EXPECT_TRUE(card("menubar-fans")->isHidden());
    EXPECT_FALSE(card("menubar-battery")->isHidden());
    EXPECT_EQ(text("menubar-battery", "detail"), QStringLiteral("sprawdzam…"));
    // Nothing read yet is no sign that all is well.
    EXPECT_EQ(card("menubar-header")->accessibleName(), QStringLiteral("Zorbelin, sprawdzam…"));
}

TEST_F(MenuBarPanelViewTest, CardsFollowTheModelAndTheMonitorAsTheyChange)
{
    shell.power->setCharge(9, false);
    shell.host->setVm(Platform::VmStatistics { 4ll << 30, 0, 1ll << 30, 0 });
    // Describes one fan, whose speed is then read from F0Ac. 1799.6 is chosen because rounding
    // would give 1800 while the card has to show 1799. The type code has four characters, hence
    // the trailing space.
    shell.smc->table.add("FNum", "ui8 ", QByteArray(1, '\x01'));
    shell.smc->table.addFloat("F0Ac", 1799.6f);
    show(false);
    // Set after show() and before any pass, so the disk card has to follow the model's change by
    // itself; 960 of 1000 gives the fraction 0.96.
    model->setDisk({ 1000 * gib, 960 * gib, 40 * gib });
    EXPECT_EQ(card("menubar-disk")->accessibleName(),
        QStringLiteral("Miejsce na dysku: ") + text("menubar-disk", "detail"));
    EXPECT_TRUE(card("menubar-disk")->findChild<MenuBarBar3*>()->isVisibleTo(panel.get()));
    EXPECT_DOUBLE_EQ(card("menubar-disk")->findChild<MenuBarBar3*>()->fraction(), 0.96);

    pass();
    EXPECT_FALSE(card("menubar-fans")->isHidden());
    EXPECT_EQ(text("menubar-fans", "title"), QStringLiteral("Wentylator"));
    EXPECT_EQ(text("menubar-fans", "detail"), QStringLiteral("1\u00a0799 obr./min"));
    // The accessible name keeps the plural even for a single fan, unlike the visible title.
    EXPECT_EQ(
        card("menubar-fans")->accessibleName(), QStringLiteral("Wentylatory: 1\u00a0799 obr./min"));
    EXPECT_TRUE(text("menubar-memory", "detail").startsWith(QStringLiteral("zajęte ")));
    // The Mac has no battery by the model, so the card stays away whatever the monitor read.
    ASSERT_TRUE(shell.monitor().batteryInfo().has_value());
    EXPECT_TRUE(card("menubar-battery")->isHidden());
    EXPECT_EQ(card("menubar-header")->accessibleName(),
        QStringLiteral("Zorbelin, Bardzo mało miejsca na dysku"));
}

TEST_F(MenuBarPanelViewTest, EveryCardAndButtonOpensItsScreen)
{
    // Processor load comes from the difference between two tick counts, so one pass runs at zero
    // and a second one after the counts have grown.
    shell.host->setTicks(Platform::CpuTicks { 0, 0, 0, 0 });
    shell.smc->table.add("FNum", "ui8 ", QByteArray(1, '\x01'));
    shell.smc->table.addFloat("F0Ac", 1200.0f);
    show();
    pass();
    shell.host->setTicks(Platform::CpuTicks { 20, 0, 80, 0 });
    pass();
    ASSERT_FALSE(card("menubar-cpu")->isHidden());
    EXPECT_EQ(text("menubar-cpu", "detail"),
        QStringLiteral("obciążenie ") + OV3::Format::percent(*shell.monitor().load().cpu));

    // The disk and memory cards are not clickable themselves but hold a button; the processor, fan
    // and battery cards are the buttons. QAbstractButton is the base they share, which lets one
    // table click them all.
    const auto buttonIn = [this](const char* name) { return card(name)->findChild<OV3Button*>(); };
    const struct {
        QAbstractButton* button;
        std::optional<OV3Screen> screen;
    } cases[] = {
        { buttonIn("menubar-disk"), OV3Screen::junk },
        { buttonIn("menubar-memory"), OV3Screen::temps },
        { card("menubar-cpu"), OV3Screen::temps },
        { card("menubar-fans"), OV3Screen::temps },
        { card("menubar-battery"), OV3Screen::battery },
        { panel->findChild<MenuBarIconButton3*>(QStringLiteral("menubar-settings")),
            OV3Screen::settings },
        { panel->findChild<OV3Button*>(QStringLiteral("menubar-open")), std::nullopt },
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.button, nullptr);
        // The list is emptied before each click and compared as a whole, so a click that asks
        // twice fails as well as one that asks for the wrong screen.
        opened.clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(opened, QList<std::optional<OV3Screen>> { c.screen }) << c.button->objectName();
    }
    // Header, disk and memory are surfaces, not buttons.
    opened.clear();
    for (const char* name : { "menubar-header", "menubar-disk", "menubar-memory" }) {
        EXPECT_FALSE(card(name)->hasAction());
        EXPECT_EQ(card(name)->focusPolicy(), Qt::NoFocus);
        // The click lands near the corner to miss the button inside the card, which would open a
        // screen.
        QTest::mouseClick(card(name), Qt::LeftButton, {}, QPoint(4, 4));
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(
        OV3DefaultButton::in(*panel), panel->findChild<OV3Button*>(QStringLiteral("menubar-open")));
}

} // namespace

namespace
{

// Opened, the panel held no focus: Tab and Return reached none of its cards and buttons. The
// keyboard starts on its first card and Tab goes on through the rest.
TEST_F(MenuBarPanelViewTest, TheKeyboardStartsOnThePanelsFirstCardAndTabWalksOn)
{
    // show() is not called here: the window makes its own panel, and the fixture's `panel`, card()
    // and text() stay unusable.
    pass();
    MenuBarPanelModel desk(false);
    MenuBarPanelWindow3 window;
    QList<std::optional<OV3Screen>> asked;
    window.show({}, shell.monitor(), desk, [&](std::optional<OV3Screen> to) { asked << to; });
    // Qt reports a focus widget only for the active window, so the wait has to come before the
    // first look at the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(window.panel()->isAncestorOf(first));
    QTest::keyClick(first, Qt::Key_Tab);
    QWidget* second = QApplication::focusWidget();
    EXPECT_NE(second, first);
    EXPECT_TRUE(window.panel()->isAncestorOf(second));
    // Space presses the focused control, which shows that the second stop really works. Only the
    // number of requests is checked, so the test does not depend on which card comes second.
    QTest::keyClick(second, Qt::Key_Space);
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(MenuBarPanelViewTest, TheWindowStaysOnTopWithoutAFrameAndGetsANewPanelAtEveryShow)
{
    shell.setLaptopReadings();
    pass();
    MenuBarPanelModel laptop(true);
    laptop.setDisk({ 494 * gib, 380 * gib, 114 * gib });

    // Declared after the model it is given, so the window is destroyed first when the test ends.
    MenuBarPanelWindow3 window;
    int closeRequests = 0;
    // The handler only counts and does not hide the window; the check that it is still shown after
    // close() relies on that.
    window.closeRequested = [&] { ++closeRequests; };
    QList<std::optional<OV3Screen>> asked;
    window.show({}, shell.monitor(), laptop, [&](std::optional<OV3Screen> to) { asked << to; });
    ASSERT_TRUE(window.isShown());
    QWidget* frame = window.window();
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(frame->width(), MenuBarPanel3::panelWidth);
    // Every card shown still fits the smallest screen the program supports.
    EXPECT_LE(frame->height(), 700);
    EXPECT_FALSE(
        window.panel()->findChild<MenuBarCard3*>(QStringLiteral("menubar-cpu"))->isHidden());
    Screenshots::grab(*frame, QStringLiteral("menubar-panel-laptop"));

    auto* card = window.panel()->findChild<MenuBarCard3*>(QStringLiteral("menubar-battery"));
    // holds() accepts a widget or a native window: a card deep inside the panel and the frame's
    // own handle both belong to it, an unrelated widget does not.
    EXPECT_TRUE(window.holds(card));
    EXPECT_TRUE(window.holds(frame->windowHandle()));
    QWidget elsewhere;
    EXPECT_FALSE(window.holds(&elsewhere));
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(asked, QList<std::optional<OV3Screen>> { OV3Screen::battery });

    // The window system's close goes to the owner; the window stays until it is hidden.
    frame->close();
    EXPECT_EQ(closeRequests, 1);
    EXPECT_TRUE(window.isShown());
    window.hide();
    // QPointer turns null when its object is deleted, so the check after dropView() proves that
    // the panel is gone at once and not merely hidden or left for a later deletion.
    QPointer<MenuBarPanel3> first = window.panel();
    window.dropView();
    EXPECT_TRUE(first.isNull());
    window.show({}, shell.monitor(), laptop, {});
    EXPECT_NE(window.panel(), nullptr);
    EXPECT_EQ(window.window(), frame) << "the window is kept from one show to the next";
}

} // namespace
