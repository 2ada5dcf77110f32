/*
 * Checks the monitor that samples the machine, keeps histories and lists, and drives the menu bar
 * item. A test sets the fakes, starts a pass by refresh or by moving the fake clock, and waits for
 * it. The pass reads on a worker pool and publishes through the main thread's event loop, so
 * results appear after settle. Disk scans run on a pool of their own and need a second wait. The
 * passes also count towards smoothing, baselines and the turn of the memory list, so their number
 * and order matter in most tests.
 */
#include "Services/Monitor/TemperatureMonitor.h"

#include "Services/Monitor/ProcessCPUService.h"

#include "support/ChildProcess.h"
#include "support/FakeMenuBarPanel.h"
#include "support/FakeProcessRunner.h"
#include "support/LoggedLines.h"
#include "support/MonitorFakes.h"

#include "Foundation/WorkerPool.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using namespace std::chrono_literals;

namespace
{

using Kind = TemperatureService::Kind;
namespace Key = Platform::BatteryKey;

// The fakes come from the base class, so they exist before the constructor makes the monitor and
// outlive it.
class TemperatureMonitorTest : public testing::Test, protected MonitorFakes
{
protected:
    TemperatureMonitorTest() { makeMonitor(); }

    void makeMonitor() { monitor = newMonitor(); }
    // Needs an existing item, because the pointer is dereferenced; tests make one with
    // syncStatusItem first.
    FakeStatusBar::Item& item() const
    {
        return dynamic_cast<FakeStatusBar::Item&>(*monitor->statusItem());
    }
    // Hidden rows come back in brackets, so a single comparison covers both text and visibility.
    QStringList rows() const
    {
        QStringList titles;
        for (const auto& row : item().rows)
            titles << (row.visible ? row.title
                                   : QStringLiteral("(") + row.title + QStringLiteral(")"));
        return titles;
    }

    // One pass's worth of readings: controller passes open the controller twice.
    int passes() const { return smc->opens() / 2; }

    // Events are handled before the wait so that queued work can start, and after it so that what
    // the pass left in the queue is delivered. A failed ASSERT here leaves this helper but not the
    // calling test.
    void settle()
    {
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor->isReading(); }, 60000));
        QCoreApplication::processEvents();
    }
    // One beat of the monitor's own timer. Whether it causes a pass depends on who is watching.
    void tick()
    {
        clock.advance(2s);
        settle();
    }
    // Forces a pass whoever is watching and leaves the clock where it is.
    void pass()
    {
        monitor->refresh();
        settle();
    }
    // A screen shows the memory list over two passes: node holds 900 bytes at the first,
    // which reads the list, and 100 at the second, which does not.
    void showMemoryListThroughTwoPasses()
    {
        monitor->addScreenSubscriber();
        monitor->setWantsMemoryApps(true);
        processes->set({ FakeProcessTable::entry(300, "/usr/bin/node", 0, 900) });
        pass();
        processes->set({ FakeProcessTable::entry(300, "/usr/bin/node", 0, 100) });
        pass();
    }
    void setProcessor(float celsius) { smc->table.addFloat("TC0P", celsius); }
    // The battery gives hundredths of a degree: 3125 stands for 31.25. The charge is set first
    // because the battery is then read back, given its temperature and stored again.
    void setBatteryTemperature(qint64 hundredths)
    {
        power->setCharge(80, true);
        auto battery = *power->smartBattery();
        battery.insert(Key::temperature, Platform::PlistValue::integer(hundredths));
        power->setBattery(battery);
    }
    // The recorded Apple-silicon Mac, whose internal disk is at 35.85 degrees.
    void answerDisks()
    {
        const auto answer = [&](const QString& line, const QString& file) {
            disks->answer(line, FakeProcessRunner::fixture(file));
        };
        // The scan first lists the disks, then asks for each one and for two kinds of hardware
        // report; these are the answers recorded for disks 0 to 5.
        answer(QStringLiteral("/usr/sbin/diskutil list -plist"),
            QStringLiteral("diskutil/list-apple-silicon.plist"));
        for (int i = 0; i <= 5; ++i)
            answer(QStringLiteral("/usr/sbin/diskutil info -plist disk%1").arg(i),
                QStringLiteral("diskutil/info-apple-silicon-disk%1.plist").arg(i));
        for (const char* type : { "SPNVMeDataType", "SPSerialATADataType" })
            answer(QStringLiteral("/usr/sbin/system_profiler %1 -json").arg(type),
                QStringLiteral("system_profiler/%1-apple-silicon.json").arg(type));
    }
    // Lets a disk scan the pass started end and bring its result in.
    void settleDisks()
    {
        // The pool is found by its name, which must match the one the scan uses. Call this after
        // the pass has settled, since the pass is what starts the scan.
        WorkerPool::named(QStringLiteral("DiskHealthScan"), {}).waitForDone();
        QCoreApplication::processEvents();
    }
    // Each scan asks for the disk list once, so this number is the number of scans.
    int diskListings() const
    {
        int count = 0;
        for (const auto& question : disks->questions())
            count += question.line == QStringLiteral("/usr/sbin/diskutil list -plist");
        return count;
    }

    std::shared_ptr<FakeMenuBarPanel> panel = std::make_shared<FakeMenuBarPanel>();
    Platform::ScopedSeam<MenuBarPanelAccess> panelSeam { panel };
    // Declared last, so it is destroyed first, while the panel and its seam are still there.
    std::unique_ptr<TemperatureMonitor> monitor;
};

Platform::ProcessEntry monitorProcess(qint32 pid, const char* exe, quint64 cpuNs, qint64 footprint)
{
    return FakeProcessTable::entry(pid, exe, cpuNs, footprint);
}

// The memory list's sizes, largest first, as one text per pass.
QString monitorMemorySizes(const TemperatureMonitor& monitor)
{
    QStringList sizes;
    for (const auto& entry : monitor.topMemoryApps())
        sizes << QString::number(entry.bytes);
    return sizes.join(QLatin1Char(','));
}

// Waits until the child runs its program, so that what it ignores is in place, and gives
// the entry of the memory list it would have.
ProcessMemoryEntry monitorEntryFor(const ChildProcess& child)
{
    // The child changes its program some time after it is created, so the path is polled. The
    // start time is read afterwards, since quitting compares it with the live process.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto started = Platform::LinuxProcessTable().process(child.pid());
            return started && started->executable && started->executable->endsWith("/sleep");
        },
        60000));
    const auto listed = Platform::LinuxProcessTable().process(child.pid());
    return { QStringLiteral("bin-sleep"), QStringLiteral("sleep"), 4096, std::nullopt, 1,
        { child.pid() }, { listed ? listed->startTime : 0 }, true };
}

TEST_F(TemperatureMonitorTest, SamplingFollowsWhoIsWatching)
{
    struct Case {
        const char* watcher;
        std::function<void(TemperatureMonitor&, Platform::Settings&)> watch;
        QList<int> passesAfterEachTick;
    };
    const Case cases[] = {
        { "nobody", [](auto&, auto&) {}, { 0, 0, 0, 0, 0, 0 } },
        { "menu bar", [](auto&, auto& s) { s.setValue(TemperatureMonitor::menuBarTempsKey, true); },
            // The first tick makes the item, which reads at once; then every third tick.
            { 1, 1, 2, 2, 2, 3 } },
        { "screen", [](auto& m, auto&) { m.addScreenSubscriber(); }, { 1, 2, 3, 4, 5, 6 } },
        { "panel", [](auto& m, auto&) { m.setPanelVisible(true); }, { 1, 2, 3, 4, 5, 6 } },
    };
    for (const Case& c : cases) {
        // Setting and controller outlive a single case, so the setting is cleared and a fresh
        // controller brings the count back to 0. The controller is replaced before the monitor is
        // made so that the new monitor reads from it.
        settings->remove(TemperatureMonitor::menuBarTempsKey);
        smc = std::make_shared<FakeSmc>();
        makeMonitor();
        c.watch(*monitor, *settings);
        QList<int> seen;
        for (int i = 0; i < 6; ++i) {
            tick();
            seen << passes();
        }
        EXPECT_EQ(seen, c.passesAfterEachTick) << c.watcher;
    }
}

TEST_F(TemperatureMonitorTest, ARefreshDuringAPassIsDropped)
{
    monitor->refresh();
    EXPECT_TRUE(monitor->isReading());
    // Asked for while the first pass runs, this request is neither run beside it nor queued: the
    // count stays at 1 after settling.
    monitor->refresh();
    settle();
    EXPECT_EQ(passes(), 1);
    pass();
    EXPECT_EQ(passes(), 2);
}

TEST_F(TemperatureMonitorTest, TheFirstValuesStandAndLaterOnesAreSmoothed)
{
    host->setTicks(Platform::CpuTicks { 0, 0, 0, 0 });
    setProcessor(50);
    pass();
    // No load yet: the first tick count only sets the baseline.
    EXPECT_EQ(monitor->load().cpu, std::nullopt);
    EXPECT_EQ(monitor->reading().cpu, 50.0);

    // 20 busy ticks of 100 give the first load, which stands as it is. The temperature already has
    // a value, so 60 is averaged with 50 to 55.
    host->setTicks(Platform::CpuTicks { 20, 0, 80, 0 });
    setProcessor(60);
    pass();
    EXPECT_DOUBLE_EQ(*monitor->load().cpu, 0.20);
    EXPECT_EQ(monitor->reading().cpu, 55.0);

    // 60 busy ticks of 100 are a raw load of 0.6, which moves the shown one by three tenths of the
    // gap: 0.2 + 0.3 * 0.4 = 0.32. The temperature moves by half: from 55 towards 60 is 57.5.
    host->setTicks(Platform::CpuTicks { 80, 0, 120, 0 });
    pass();
    EXPECT_DOUBLE_EQ(*monitor->load().cpu, 0.32);
    const auto& loads = monitor->loadHistory()[QStringLiteral("cpu")];
    // Three passes but two loads, since the first pass had none to record. The load history is in
    // percent, so 0.32 is stored as 32.
    ASSERT_EQ(loads.size(), 2);
    EXPECT_DOUBLE_EQ(loads.last().value, 32);
    EXPECT_TRUE(monitor->loadHistory()[QStringLiteral("gpu")].isEmpty());
    const QList<double> temperatures { 50, 55, 57.5 };
    QList<double> recorded;
    for (const auto& sample : monitor->history().at(Kind::cpu))
        recorded << sample.value;
    EXPECT_EQ(recorded, temperatures);
}

TEST_F(TemperatureMonitorTest, ALostSensorKeepsItsLastValueInTheHistory)
{
    setProcessor(50);
    pass();
    // The monitor treats 130 as no reading: the last good value stays and is recorded again on
    // both passes, which makes 3 samples. Graphics had no value at all, so it has no series.
    setProcessor(130);
    pass();
    pass();
    EXPECT_EQ(monitor->reading().cpu, 50.0);
    EXPECT_EQ(monitor->history().at(Kind::cpu).size(), 3);
    EXPECT_FALSE(monitor->history().contains(Kind::gpu));
}

TEST_F(TemperatureMonitorTest, HistoriesKeepTheLast150Samples)
{
    host->setTicks(Platform::CpuTicks { 0, 0, 0, 0 });
    for (int i = 0; i < 152; ++i) {
        setProcessor(float(10 + i % 100));
        // One busy and one idle tick per pass, so that each pass after the first has a load to
        // record.
        host->setTicks(Platform::CpuTicks { quint64(i), 0, quint64(i), 0 });
        clock.advance(1s);
        pass();
    }
    const auto& series = monitor->history().at(Kind::cpu);
    // 152 temperatures and 151 loads are both cut to 150. The newest sample is dated now and they
    // lie one second apart, so the oldest kept is 149 s back.
    ASSERT_EQ(series.size(), 150);
    EXPECT_EQ(series.first().date, clock.now().addSecs(-149));
    EXPECT_EQ(monitor->loadHistory()[QStringLiteral("cpu")].size(), 150);
}

TEST_F(TemperatureMonitorTest, UnavailableOnlyWithoutAnyTemperature)
{
    // Nothing is known yet, but the fans count as read once a pass is published, even if there are
    // none.
    pass();
    EXPECT_TRUE(monitor->unavailable());
    EXPECT_TRUE(monitor->fansRead());
    EXPECT_TRUE(monitor->fans().isEmpty());
    // The battery's temperature alone is enough for the monitor to count as available.
    setBatteryTemperature(3125);
    pass();
    EXPECT_FALSE(monitor->unavailable());
    EXPECT_EQ(monitor->reading().battery, 31.25);
    ASSERT_TRUE(monitor->batteryInfo().has_value());
    EXPECT_EQ(monitor->batteryInfo()->chargePercent, 80);
}

TEST_F(TemperatureMonitorTest, WithoutADiskSensorTheDiskHealthFillsInAtMostTwiceAMinute)
{
    answerDisks();
    setProcessor(50);
    pass();
    settleDisks();
    EXPECT_EQ(diskListings(), 1);
    ASSERT_TRUE(monitor->reading().disk.has_value());
    // The recorded health report gives 309 kelvin, hence 35.85 degrees.
    EXPECT_NEAR(*monitor->reading().disk, 309 - 273.15, 1e-9);

    // Exactly 30 s after the first scan is still too early for a second one; the extra second
    // below makes it due.
    clock.advance(30s);
    pass();
    settleDisks();
    // Carried forward into the next reading and its history, without a new scan.
    EXPECT_EQ(diskListings(), 1);
    EXPECT_NEAR(*monitor->reading().disk, 309 - 273.15, 1e-9);
    // Two passes, one sample: the scan's result came after the first pass had written its history,
    // so it is recorded from the second pass on.
    EXPECT_EQ(monitor->history().at(Kind::disk).size(), 1);

    clock.advance(1s);
    pass();
    settleDisks();
    EXPECT_EQ(diskListings(), 2);
}

TEST_F(TemperatureMonitorTest, AControllerDiskSensorNeedsNoScan)
{
    answerDisks();
    // A disk temperature from the controller leaves no gap to fill, so the slower scan is not
    // started.
    smc->table.addFloat("TH0a", 40);
    pass();
    settleDisks();
    EXPECT_EQ(monitor->reading().disk, 40.0);
    EXPECT_EQ(diskListings(), 0);
}

TEST_F(TemperatureMonitorTest, SubscribersNeverGoBelowZero)
{
    monitor->addScreenSubscriber();
    monitor->removeScreenSubscriber();
    // One removal too many. If the count went to -1, the next subscriber would bring it to 0 and
    // not be counted.
    monitor->removeScreenSubscriber();
    EXPECT_EQ(monitor->screenSubscribers(), 0);
    monitor->addScreenSubscriber();
    EXPECT_EQ(monitor->screenSubscribers(), 1);
}

TEST_F(TemperatureMonitorTest, APassOutlivingItsMonitorPublishesNothing)
{
    setProcessor(50);
    monitor->refresh();
    // The monitor is destroyed while its pass may still be running on the pool; the two controller
    // opens show that the reading was carried through.
    monitor.reset();
    // The pass still reads, and its publish finds no monitor.
    WorkerPool::named(QStringLiteral("monitor"), {}).waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(smc->opens(), 2);
}

TEST_F(TemperatureMonitorTest, TheSettingCreatesAndRemovesTheItemAndLogsEachChange)
{
    // With the setting absent this makes no item, but it logs its decision, which is the first of
    // the lines compared at the end.
    monitor->syncStatusItem();
    EXPECT_EQ(monitor->statusItem(), nullptr);
    settings->setValue(TemperatureMonitor::menuBarTempsKey, true);
    monitor->syncStatusItem();
    ASSERT_NE(monitor->statusItem(), nullptr);
    EXPECT_EQ(tray->names, QStringList { "pl.orvelune.zorbelin.menubar-temps" });
    EXPECT_EQ(settings->value(QStringLiteral(
                  "NSStatusItem Preferred Position pl.orvelune.zorbelin.menubar-temps")),
        QVariant(360));
    EXPECT_EQ(item().symbol, QStringLiteral("thermometer.medium|Temperatury"));
    // Before the pass it started is published: nothing known, the fan row hidden.
    EXPECT_EQ(monitor->statusTitle(), QStringLiteral(" -°"));
    EXPECT_EQ(item().toolTip, QStringLiteral("Zorbelin"));
    EXPECT_EQ(rows(),
        (QStringList { "Procesor: — · brak odczytu", "Grafika: — · brak odczytu",
            "Dysk: — · brak odczytu", "(Bateria: — · brak odczytu)", "(Wentylatory: brak odczytu)",
            "---", "Otwórz Zorbelin", "Ukryj z paska menu" }));
    EXPECT_TRUE(monitor->isReading());
    settle();
    monitor->syncStatusItem();

    // "Ukryj z paska menu" turns the setting off and takes the item away.
    panel->shown = true;
    // Row 7 is the last, counting from 0 with the separator included. Its action removes the item
    // the row belongs to, so the checks after it ask the monitor and no longer use item().
    item().rows[7].action();
    EXPECT_EQ(monitor->statusItem(), nullptr);
    EXPECT_FALSE(panel->shown);
    EXPECT_EQ(settings->value(TemperatureMonitor::menuBarTempsKey), QVariant(false));
    monitor->syncStatusItem();
    // Four calls of syncStatusItem are written out above and the hide action makes a fifth, the
    // one that finds the item present but unwanted. The log also records when the item is created
    // and when it is removed.
    EXPECT_EQ(loggedLines(logger),
        (QStringList {
            "[INFO] [menubar] pasek menu: chciany=false przelacznik=false istnieje=false",
            "[INFO] [menubar] pasek menu: chciany=true przelacznik=true istnieje=false",
            "[INFO] [menubar] pasek menu: ikona utworzona, widoczna=true ramka=1200,0 24x24 tytul= "
            "-°",
            "[INFO] [menubar] pasek menu: chciany=true przelacznik=true istnieje=true",
            "[INFO] [menubar] pasek menu: chciany=false przelacznik=false istnieje=true",
            "[INFO] [menubar] pasek menu: usuwam ikonę (niechciana)",
            "[INFO] [menubar] pasek menu: chciany=false przelacznik=false istnieje=false" }));
}

TEST_F(TemperatureMonitorTest, APublishedPassRedrawsTheItem)
{
    smc->table.addFloat("TC0P", 52.5f);
    smc->table.addFloat("TG0P", 47.49f);
    // The fan count is a single byte, here 2; the actual speeds of fans 0 and 1 follow.
    smc->table.add("FNum", "ui8 ", QByteArray(1, '\x02'));
    smc->table.addFloat("F0Ac", 1799.9f);
    smc->table.addFloat("F1Ac", 1200.0f);
    setBatteryTemperature(3050);
    settings->setValue(TemperatureMonitor::menuBarTempsKey, true);
    monitor->syncStatusItem();
    settle();
    // The title gives the first fan alone, while the fan row below lists both. The text starts
    // with a space, which sets it off from the symbol.
    EXPECT_EQ(monitor->statusTitle(), QStringLiteral(" 53° · 47° · 1799 obr · 80%"));
    EXPECT_EQ(item().toolTip,
        QStringLiteral("Zorbelin - Procesor 53°C, Grafika 47°C, Wentylator 1799 obr./min, "
                       "Bateria 80 % (zasilacz)"));
    // 3050 hundredths are 30.5 degrees, rounded to 31. The disk row stays visible without a
    // reading.
    EXPECT_EQ(rows().mid(0, 5),
        (QStringList { "Procesor: 53 °C · chłodno", "Grafika: 47 °C · chłodno",
            "Dysk: — · brak odczytu", "Bateria: 31 °C · chłodno",
            "Wentylatory: 1799 · 1200 obr./min" }));
}

TEST_F(TemperatureMonitorTest, APlainClickTogglesThePanelAndAContextClickOpensTheMenu)
{
    settings->setValue(TemperatureMonitor::menuBarTempsKey, true);
    monitor->syncStatusItem();
    ASSERT_TRUE(item().onClick);
    item().onClick(Platform::StatusItem::Click::trigger, false);
    EXPECT_TRUE(panel->shown);
    EXPECT_EQ(panel->anchors, QList<QRect> { QRect(1200, 0, 24, 24) });
    // The menu closes the open panel first and never toggles it.
    item().onClick(Platform::StatusItem::Click::trigger, true);
    EXPECT_FALSE(panel->shown);
    EXPECT_EQ(item().menusShown, 1);
    item().onClick(Platform::StatusItem::Click::context, false);
    EXPECT_EQ(item().menusShown, 2);
    // Still the one anchor from the first click, so neither menu click opened the panel. The two
    // plain clicks that follow open it and close it again.
    EXPECT_EQ(panel->anchors.size(), 1);
    item().onClick(Platform::StatusItem::Click::trigger, false);
    item().onClick(Platform::StatusItem::Click::trigger, false);
    EXPECT_FALSE(panel->shown);
}

TEST_F(TemperatureMonitorTest, WithoutATrayHostTheItemHasNoButton)
{
    tray->trayHost = false;
    settings->setValue(TemperatureMonitor::menuBarTempsKey, true);
    monitor->syncStatusItem();
    ASSERT_NE(monitor->statusItem(), nullptr);
    // Called directly because there is no button to click. Without a place on screen to anchor to,
    // the panel stays closed.
    monitor->statusButtonClicked(Platform::StatusItem::Click::trigger, false);
    EXPECT_FALSE(panel->shown);
    EXPECT_TRUE(loggedLines(logger).contains(
        "[INFO] [menubar] pasek menu: ikona utworzona, widoczna=false ramka=0,0 0x0 tytul=-"));
}

TEST_F(TemperatureMonitorTest, OnlyTheBatteryRowHidesWithoutABattery)
{
    settings->setValue(TemperatureMonitor::menuBarTempsKey, true);
    monitor->syncStatusItem();
    settle();
    // Row 3 is the battery and row 4 the fans, the two rows that are hidden before the first pass
    // is published.
    EXPECT_FALSE(item().rows[3].visible);
    // Once a pass is published, no fans reads as such.
    EXPECT_TRUE(item().rows[4].visible);
    EXPECT_EQ(item().rows[4].title, QStringLiteral("Wentylatory: brak odczytu"));
}

TEST_F(TemperatureMonitorTest, TheMemoryListIsReadEveryThirdPassWhileAScreenShowsIt)
{
    using Detail = Platform::ProcessTable::Detail;
    struct Case {
        const char* what;
        bool screen;
        bool listOpen;
        // The footprint each pass finds; 0 leaves the list empty.
        QList<qint64> footprints;
        QStringList shown;
    };
    // A list that is shown is read on passes 1, 4 and 7 and stands in between. When the first two
    // find nothing, pass 3 reads again, yet pass 4 is still due: the turn follows the count of
    // passes, not the moment something was found.
    const Case cases[] = {
        { "nobody looking", false, false, { 1, 2, 3 }, { "", "", "" } },
        // The footprints are the costly reading: a screen with its list closed reads none.
        { "screen shown, list closed", true, false, { 1, 2, 3 }, { "", "", "" } },
        { "list shown", true, true, { 1, 2, 3, 4, 5, 6, 7 },
            { "1", "1", "1", "4", "4", "4", "7" } },
        // An empty list is read again on every pass until something is found.
        { "nothing found yet", true, true, { 0, 0, 3, 4, 5, 6, 7 },
            { "", "", "3", "4", "4", "4", "7" } },
    };
    for (const Case& c : cases) {
        makeMonitor();
        // The process table is shared by the cases, so just the listings added from here on are
        // looked at.
        const qsizetype before = processes->listings().size();
        if (c.screen)
            monitor->addScreenSubscriber();
        monitor->setWantsMemoryApps(c.listOpen);
        QStringList shown;
        for (const qint64 footprint : c.footprints) {
            processes->set({ monitorProcess(300, "/usr/bin/node", 0, footprint) });
            pass();
            shown << monitorMemorySizes(*monitor);
        }
        EXPECT_EQ(shown, c.shown) << c.what;
        // The count goes up on each pass, whether or not the list is read or shown.
        EXPECT_EQ(monitor->memoryAppsTick(), c.footprints.size()) << c.what;
        EXPECT_EQ(processes->listings().mid(before).contains(Detail::footprint), c.listOpen)
            << c.what;
    }
}

TEST_F(TemperatureMonitorTest, AMemoryListOpenedIsReadByTheNextPassAndClosedStopsReading)
{
    showMemoryListThroughTwoPasses();
    EXPECT_EQ(monitorMemorySizes(*monitor), QStringLiteral("900")) << "not due on this pass";

    monitor->setWantsMemoryApps(false);
    pass();
    EXPECT_EQ(monitorMemorySizes(*monitor), QStringLiteral("900")) << "a closed list is not read";
    // Opened again, the list is read at once, wherever the count stood.
    monitor->setWantsMemoryApps(true);
    pass();
    EXPECT_EQ(monitorMemorySizes(*monitor), QStringLiteral("100"));
    // The tick of 1 shows that opening the list set the count back; by the old count this fourth
    // pass would have been due as well.
    EXPECT_EQ(monitor->memoryAppsTick(), 1);
}

TEST_F(TemperatureMonitorTest, TheProcessorListIsMeasuredBetweenPassesOnTheMonitorsClock)
{
    // Processor time the whole machine offers in one second, so the shares come out the same on a
    // machine with any number of processors.
    const quint64 onlineNs = quint64(ProcessCPUService::onlineProcessorCount()) * 1'000'000'000;
    const auto busy = [&](quint64 seconds) {
        // Over each 2 s step node uses a fifth of the machine and ssh a tenth.
        processes->set({ monitorProcess(300, "/usr/bin/node", seconds * onlineNs / 5, 1),
            monitorProcess(301, "/usr/bin/ssh", seconds * onlineNs / 10, 1) });
    };
    // The list is not wanted yet, so this pass must not set a baseline either: the next pass is
    // still empty.
    busy(0);
    pass();
    EXPECT_TRUE(monitor->topCPUApps().isEmpty());

    monitor->setWantsCPUApps(true);
    pass();
    // The first measured pass only sets the baseline.
    EXPECT_TRUE(monitor->topCPUApps().isEmpty());
    clock.advance(2s);
    busy(2);
    pass();
    ASSERT_EQ(monitor->topCPUApps().size(), 2);
    EXPECT_EQ(monitor->topCPUApps()[0].id, QStringLiteral("bin-node"));
    // 2 * onlineNs / 5 of the 2 * onlineNs on offer is 0.2. The division is in whole nanoseconds,
    // hence the small tolerance.
    EXPECT_NEAR(monitor->topCPUApps()[0].fraction, 0.2, 1e-9);
    EXPECT_NEAR(monitor->topCPUApps()[1].fraction, 0.1, 1e-9);

    // Nothing used the processor since: the last list stays.
    clock.advance(2s);
    pass();
    EXPECT_EQ(monitor->topCPUApps().size(), 2);

    // A list closed is no longer measured, and what was measured stays.
    monitor->setWantsCPUApps(false);
    clock.advance(2s);
    // 98 more seconds of work within 2 s would change the shares plainly if the list were still
    // measured.
    busy(100);
    pass();
    EXPECT_NEAR(monitor->topCPUApps()[0].fraction, 0.2, 1e-9);
}

TEST_F(TemperatureMonitorTest, AListOpenedWhileAPassReadsTheSensorsIsFilledByThatPass)
{
    processes->set({ monitorProcess(300, "/usr/bin/node", 0, 1) });
    monitor->refresh();
    // The pass asks which lists it reads only after the sensors: the main thread has not
    // been back to its events yet.
    monitor->addScreenSubscriber();
    monitor->setWantsMemoryApps(true);
    // Waiting here lets the main thread handle events, and by then both wishes are set, so the
    // running pass picks them up.
    settle();
    EXPECT_EQ(monitorMemorySizes(*monitor), QStringLiteral("1"));
}

TEST_F(TemperatureMonitorTest, AQuitFromTheMemoryListReadsTheListAgainTwoSecondsLater)
{
    showMemoryListThroughTwoPasses();
    EXPECT_EQ(monitorMemorySizes(*monitor), QStringLiteral("900"));

    ChildProcess child("/bin/sleep", { "30" });
    EXPECT_TRUE(monitor->quitMemoryApp(monitorEntryFor(child)));
    EXPECT_EQ(child.reap(), SIGTERM);
    // One millisecond short of the 2 s that the ended process is given to disappear from the list.
    clock.advance(1999ms);
    EXPECT_FALSE(monitor->isReading());
    clock.advance(1ms);
    EXPECT_TRUE(monitor->isReading());
    settle();
    // By the count this third pass would not read the list, so the new size and a tick of 1 show
    // that the quit made it due again.
    EXPECT_EQ(monitorMemorySizes(*monitor), QStringLiteral("100"));
    EXPECT_EQ(monitor->memoryAppsTick(), 1);
}

TEST_F(TemperatureMonitorTest, ARefusedQuitStillReadsTheListAgain)
{
    monitor->addScreenSubscriber();
    ChildProcess child("/bin/sleep", { "30" });
    ProcessMemoryEntry entry = monitorEntryFor(child);
    // The row may not be quit, so the call gives false and the child must survive, but the list is
    // brought up to date all the same.
    entry.canQuit = false;
    EXPECT_FALSE(monitor->quitMemoryApp(entry));
    clock.advance(2s);
    EXPECT_TRUE(monitor->isReading());
    settle();
    EXPECT_FALSE(child.hasExited());
}

TEST_F(TemperatureMonitorTest, AQuitFromTheProcessorListEndsTheMeasuredProcessesAndMeasuresAgain)
{
    ChildProcess child("/bin/sleep", { "30" });
    const ProcessMemoryEntry measured = monitorEntryFor(child);
    ProcessCPUEntry entry { measured.id, measured.name, 0.4, std::nullopt, measured.pids,
        measured.startTimes, false };
    // A refused quit still starts a pass at once, without the 2 s the memory list waits. It is
    // settled before the next quit, as a refresh during a pass would be dropped.
    monitor->quitCPUApp(entry);
    EXPECT_TRUE(monitor->isReading());
    settle();
    EXPECT_FALSE(child.hasExited());

    entry.canQuit = true;
    monitor->quitCPUApp(entry);
    EXPECT_TRUE(monitor->isReading());
    EXPECT_EQ(child.reap(), SIGTERM);
    settle();

    // Measured on a pid that another process has taken since: nobody is signalled. A start
    // time is kept in clock ticks, and the successor may have started in the child's own
    // tick, so the one measured is set before the successor's.
    ChildProcess successor("/bin/sleep", { "30" });
    const ProcessMemoryEntry taken = monitorEntryFor(successor);
    // A start time of 0 would mean that the process could not be read, and subtracting 1 from it
    // would wrap round to a huge number.
    ASSERT_GT(taken.startTimes.value(0), 0u);
    entry.pids = taken.pids;
    entry.startTimes = { taken.startTimes.value(0) - 1 };
    monitor->quitCPUApp(entry);
    settle();
    // Longer than the 3 s after which SIGKILL would follow, so a delayed signal would show as
    // well.
    clock.advance(5s);
    EXPECT_FALSE(successor.hasExited());
}

TEST_F(TemperatureMonitorTest, OneListingServesBothListsAndFootprintsAreReadOnlyForTheMemoryList)
{
    using Detail = Platform::ProcessTable::Detail;
    processes->set({ monitorProcess(300, "/usr/bin/node", 0, 900) });
    monitor->addScreenSubscriber();
    monitor->setWantsMemoryApps(true);
    monitor->setWantsCPUApps(true);
    pass();
    // Both lists are due on this pass, and the one detailed listing serves them together.
    EXPECT_EQ(processes->listings(), QList<Detail> { Detail::footprint });
    EXPECT_EQ(monitorMemorySizes(*monitor), QStringLiteral("900"));
    // The memory list is not due on the next pass: the processor list alone needs no
    // footprints.
    pass();
    EXPECT_EQ(processes->listings(), (QList<Detail> { Detail::footprint, Detail::basic }));
    monitor->setWantsCPUApps(false);
    // The third pass comes before the memory list's next turn on the fourth, and the processor
    // list is closed, so the process table is not asked at all.
    pass();
    EXPECT_EQ(processes->listings().size(), 2) << "neither list is due";
}

} // namespace
