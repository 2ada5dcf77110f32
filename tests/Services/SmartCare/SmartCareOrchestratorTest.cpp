/*
 * Drives SmartCareOrchestrator through whole runs, stops and refreshes, and checks the tiles,
 * total, date, battery and verdict it shows. Most tests replace the scans with held ones: scanAll
 * starts five, and each returns once the test gives it an answer, so the test decides the order of
 * events. The others run the real scans on engines that answer from memory. Work is done on a
 * thread pool and its results come back through the event loop, so a test waits with waitFor
 * before it looks at them. The last test checks the gate that hands out a limited number of slots.
 */
#include "Services/SmartCare/SmartCareOrchestrator.h"

#include "Foundation/ByteCountText.h"
#include "Services/SmartCare/ConcurrencyGate.h"

#include "support/FakeClock.h"
#include "support/HeldSmartCareScans.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using namespace std::chrono_literals;

namespace
{

using C = SmartCareCategory;

// Engines that answer at once: no junk, no traces, no startup items, no disks, a volume
// of 500 GB with 100 GB free, no battery, not sandboxed.
SmartCareEngines quietEngines()
{
    SmartCareEngines engines;
    engines.junkEstimate = [] { return SafeTrashEstimate {}; };
    engines.privacyList = [] { return QList<PrivacyItemPtr> {}; };
    engines.startupList = [] { return QList<std::shared_ptr<StartupItem>> {}; };
    engines.diskScan = [] { return QList<DiskHealthInfo> {}; };
    engines.diskSpace = [] {
        // Total, used and free bytes. 400 of 500 GB in use is the 80 percent that the disk space
        // tile shows in a later test.
        return DiskSpaceInfo { 500'000'000'000, 400'000'000'000, 100'000'000'000 };
    };
    engines.battery = [] { return BatteryReadResult::absent(); };
    engines.isSandboxed = [] { return false; };
    return engines;
}

// The percentage follows from the two capacities: 4500 of 5000 is 90.
BatteryReadResult batteryOf(qint64 current, qint64 design)
{
    BatteryHealthInfo info;
    info.currentCapacitymAh = current;
    info.designCapacitymAh = design;
    return BatteryReadResult::available(info);
}

// Keeps the order of the tiles, so comparing with a list checks the order as well as the presence.
QStringList idsOf(const SmartCareResult& result)
{
    QStringList ids;
    for (const SmartCareTile& tile : result.tiles)
        ids << tile.id;
    return ids;
}

const QStringList fullRun { "smieci", "prywatnosc", "autostart", "kondycjaDysku",
    "analizaMiejsca" };

// The same five categories in the order of fullRun, for tests that answer a complete run.
QList<SmartCareCategory> fullRunCategories()
{
    return { C::smieci, C::prywatnosc, C::autostart, C::kondycjaDysku, C::analizaMiejsca };
}

// Owns everything the scans reach into: the engines, the clock, the held scans and the promise
// behind the junk estimate. Each test changes the engines first and then calls make(), which hands
// them over.
class SmartCareOrchestratorTest : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, so no pool thread is left using the scans or the
    // promise.
    ~SmartCareOrchestratorTest() override { settle(); }

    std::unique_ptr<SmartCareOrchestrator> make(bool withOverride = true)
    {
        SmartCareSetup setup;
        // The engines are taken as they are now, so a change made to the member after this call
        // has no effect on the orchestrator.
        setup.engines = engines;
        // Without the override the orchestrator scans by itself, using the engines.
        if (withOverride)
            setup.scanOverride = scans.scanOverride();
        auto care = std::make_unique<SmartCareOrchestrator>(setup, clock);
        // The lambda holds a plain pointer, which is enough because the connection ends with the
        // sender. It also uses the fixture, so the orchestrator must not outlive it; the tests
        // keep it in a local variable.
        QObject::connect(care.get(), &SmartCareOrchestrator::resultChanged, [this, c = care.get()] {
            for (const SmartCareTile& tile : c->result().tiles) {
                // Each finished summary is noted once, in the order of appearance. Two tiles with
                // the same text give one entry, so the size of the list is a number of tiles only
                // where the texts differ.
                if (tile.status != TileStatus::scanning && !applied.contains(tile.summary))
                    applied << tile.summary;
            }
        });
        QObject::connect(care.get(), &SmartCareOrchestrator::scanFinished, [this] { ++finished; });
        return care;
    }

    // Every scan answered and returned, and everything it posted delivered.
    void settle()
    {
        // The order matters. Waiting for the pool before the scans and the junk estimate are
        // released would never end, and delivering events before the pool is idle could miss the
        // last ones.
        scans.releaseAll();
        releaseJunk();
        SmartCareOrchestrator::tilePool().waitForDone();
        QCoreApplication::sendPostedEvents();
    }

    void releaseJunk()
    {
        // The exchange lets only the first call set the promise; a second set_value would throw.
        // settle() always calls this, often after the test has done so.
        if (!junkReleased.exchange(true))
            junkGate.set_value();
    }

    // The junk estimate waits until releaseJunk().
    void holdJunk()
    {
        // The future is shared so that the function can be copied and can wait more than once. A
        // promise gives out its future a single time, so a test may call this once, and it has to
        // do so before make().
        engines.junkEstimate = [released = junkGate.get_future().share()] {
            released.wait();
            SafeTrashEstimate estimate;
            SafeTrashTargetEstimate target;
            target.sizeBytes = 7'000'000;
            target.fileCount = 3;
            target.defaultSelected = true;
            estimate.targetEstimates = { target };
            return estimate;
        };
    }

    static bool waitFor(const std::function<bool()>& condition)
    {
        // Runs the event loop while it waits, which is what delivers the results from the pool.
        // Gives false after ten seconds.
        return QTest::qWaitFor(condition, 10'000);
    }

    FakeClock clock;
    SmartCareEngines engines = quietEngines();
    HeldSmartCareScans scans;
    std::promise<void> junkGate;
    // Atomic, so that the test of whether the promise was set and the marking of it are one step.
    std::atomic<bool> junkReleased = false;
    QStringList applied;
    // Counts scanFinished signals from orchestrators built by make(). Stopped runs are expected to
    // leave it unchanged.
    int finished = 0;
};

TEST_F(SmartCareOrchestratorTest, TilesAppearAsTheyFinishAndTheRunEndsWhenAllHave)
{
    auto care = make();
    EXPECT_EQ(care->result(), SmartCareResult::initial());
    EXPECT_FALSE(care->hasResults());
    care->scanAll();
    EXPECT_TRUE(care->isScanning());
    // All five tiles are there from the start, still scanning, so later answers fill places and do
    // not add tiles.
    EXPECT_EQ(idsOf(care->result()), fullRun);

    scans.answer(readyTile(C::analizaMiejsca, "miejsce", 400));
    ASSERT_TRUE(waitFor([&] { return care->hasResults(); }));
    EXPECT_EQ(care->tile(C::analizaMiejsca)->summary, QStringLiteral("miejsce"));
    EXPECT_EQ(care->tile(C::smieci)->status, TileStatus::scanning);
    // The 400 bytes of the disk space tile are not something that can be reclaimed, so the total
    // stays at 0.
    EXPECT_EQ(care->result().totalReclaimable, 0);

    scans.answer(readyTile(C::smieci, "śmieci", 9'000));
    ASSERT_TRUE(waitFor([&] { return care->result().totalReclaimable == 9'000; }));
    EXPECT_TRUE(care->isScanning());
    // The 50,000 bytes of the privacy tile do not count either: the final total below is still the
    // 9,000 of the junk tile.
    scans.answer(readyTile(C::prywatnosc, "prywatność", 50'000));
    scans.answer(readyTile(C::autostart, "autostart"));
    // The clock moves while the run is still going, so the date checked below is that of the end
    // and not of the start.
    clock.advance(90s);
    scans.answer(readyTile(C::kondycjaDysku, "dysk"));
    ASSERT_TRUE(waitFor([&] { return !care->isScanning(); }));

    // Only the first two have a certain order, because the test waited for each of them. The other
    // three may arrive in any order and are only counted.
    EXPECT_EQ(applied.mid(0, 2), (QStringList { "miejsce", "śmieci" }));
    EXPECT_EQ(applied.size(), 5);
    EXPECT_EQ(idsOf(care->result()), fullRun);
    EXPECT_EQ(care->result().totalReclaimable, 9'000);
    EXPECT_EQ(care->lastScanDate(), clock.now());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(scans.calls(), 5);
}

TEST_F(SmartCareOrchestratorTest, StartingDuringARunChangesNothing)
{
    auto care = make();
    int starts = 0;
    QObject::connect(care.get(), &SmartCareOrchestrator::scanStarted, [&] { ++starts; });
    care->scanAll();
    scans.answer(readyTile(C::smieci, "śmieci", 10));
    ASSERT_TRUE(waitFor([&] { return care->hasResults(); }));
    // Kept with one tile done, so a second start that cleared the tiles would show as a
    // difference.
    const SmartCareResult during = care->result();

    care->scanAll();
    EXPECT_EQ(care->result(), during);
    EXPECT_EQ(starts, 1);
    for (const C category : { C::prywatnosc, C::autostart, C::kondycjaDysku, C::analizaMiejsca })
        scans.answer(readyTile(category, "raz"));
    ASSERT_TRUE(waitFor([&] { return !care->isScanning(); }));
    // Lets any scan that should not have been started return, so that the two counts below would
    // include it.
    settle();
    EXPECT_EQ(scans.calls(), 5);
    EXPECT_EQ(finished, 1);
}

TEST_F(SmartCareOrchestratorTest, ACancelledRunsLateTilesNeverReachTheNextRun)
{
    engines.battery = [] { return batteryOf(4'500, 5'000); };
    auto care = make();
    // A first, finished run gives a date and a battery to keep.
    care->scanAll();
    for (const C category : fullRunCategories())
        scans.answer(readyTile(category, "pierwszy"));
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    const auto firstDate = care->lastScanDate();
    // Moves time on, so that the date of the first run can be told from a later one.
    clock.advance(1h);

    care->scanAll();
    scans.answer(readyTile(C::smieci, "drugi", 500));
    // The total of 500 shows that this answer has been applied before the run is stopped.
    ASSERT_TRUE(waitFor([&] { return care->result().totalReclaimable == 500; }));
    // Answers go to the scans in the order they started: this run's all have.
    ASSERT_TRUE(waitFor([&] { return scans.calls() == 10; }));
    int cancels = 0;
    QObject::connect(care.get(), &SmartCareOrchestrator::cancelled, [&] { ++cancels; });
    // Stopping takes effect at once: the signal has been sent and isScanning is false when the
    // call returns. The finished tile keeps its result and the others stay as scanning.
    care->cancel();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(care->isScanning());
    EXPECT_EQ(care->tile(C::smieci)->summary, QStringLiteral("drugi"));
    EXPECT_EQ(care->tile(C::prywatnosc)->status, TileStatus::scanning);
    EXPECT_EQ(care->result().totalReclaimable, 500);

    care->scanAll();
    EXPECT_TRUE(care->isScanning());
    // The new run starts from blank tiles, even though four scans of the stopped run have not
    // returned.
    EXPECT_EQ(care->result().tiles, SmartCareResult::initial().tiles);
    // The stopped run's four scans return first, then the new run's five.
    for (const C category : { C::prywatnosc, C::autostart, C::kondycjaDysku, C::analizaMiejsca })
        scans.answer(readyTile(category, "spóźniony", 1));
    // Five scans from each of three runs, so the four late answers have been claimed by the
    // stopped run.
    ASSERT_TRUE(waitFor([&] { return scans.calls() == 15; }));
    // Neither the stopped run nor its late answers may touch the date or the battery; 90 is still
    // 4500 of 5000 from the first run.
    EXPECT_EQ(care->lastScanDate(), firstDate);
    EXPECT_EQ(care->batteryPercent(), 90);
    for (const C category : fullRunCategories())
        scans.answer(readyTile(category, "trzeci", 30));
    ASSERT_TRUE(waitFor([&] { return finished == 2; }));
    // Delivers whatever is still on its way, so a late tile would have its chance to overwrite the
    // new ones.
    settle();

    for (const SmartCareTile& tile : care->result().tiles)
        EXPECT_EQ(tile.summary, QStringLiteral("trzeci")) << tile.id.toStdString();
    // Looks at the whole history, so a late tile that showed only for a moment is caught too.
    EXPECT_FALSE(applied.contains(QStringLiteral("spóźniony")));
    EXPECT_EQ(care->result().totalReclaimable, 30);
    EXPECT_EQ(care->lastScanDate(), clock.now());
    EXPECT_NE(care->lastScanDate(), firstDate);
    EXPECT_EQ(finished, 2);
}

TEST_F(SmartCareOrchestratorTest, CancellingWhileIdleMarksTheIdleTokenAndTheNextRunIsNormal)
{
    auto care = make();
    care->scanAll();
    for (const C category : fullRunCategories())
        scans.answer(readyTile(category, "raz"));
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    const SmartCareResult done = care->result();
    int changes = 0;
    int cancels = 0;
    QObject::connect(care.get(), &SmartCareOrchestrator::resultChanged, [&] { ++changes; });
    QObject::connect(care.get(), &SmartCareOrchestrator::cancelled, [&] { ++cancels; });

    care->cancel();
    // The stop marks the token last given to the scans although no run is going, but it changes no
    // tile and sends no signal.
    EXPECT_TRUE(scans.tokens().back()->isCancelled());
    EXPECT_EQ(care->result(), done);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(cancels, 0);

    care->scanAll();
    ASSERT_TRUE(waitFor([&] { return scans.calls() == 10; }));
    // The next run must get a token that is not marked, otherwise its scans would look cancelled
    // from the start.
    EXPECT_FALSE(scans.tokens().back()->isCancelled());
    for (const C category : fullRunCategories())
        scans.answer(readyTile(category, "dwa"));
    ASSERT_TRUE(waitFor([&] { return finished == 2; }));
    EXPECT_EQ(care->tile(C::autostart)->summary, QStringLiteral("dwa"));
}

TEST_F(SmartCareOrchestratorTest, ASandboxRunShowsFourTilesAndDropsAnOverridesDiskTile)
{
    engines.isSandboxed = [] { return true; };
    auto care = make();
    care->scanAll();
    EXPECT_EQ(idsOf(care->result()),
        (QStringList { "smieci", "prywatnosc", "autostart", "analizaMiejsca" }));
    // The disk tile is absent in a sandbox, which differs from a tile that is still scanning.
    EXPECT_EQ(care->tile(C::kondycjaDysku), std::nullopt);
    // The override is asked for all five all the same.
    ASSERT_TRUE(waitFor([&] { return scans.calls() == 5; }));
    EXPECT_EQ(scans.calls(C::kondycjaDysku), 1);

    scans.answer(readyTile(C::smieci, "śmieci", 1'234));
    // This answer has no tile to go to. It must not add one, yet the run has to end normally.
    scans.answer(readyTile(C::kondycjaDysku, "dysk"));
    for (const C category : { C::prywatnosc, C::autostart, C::analizaMiejsca })
        scans.answer(readyTile(category, "reszta", 99));
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_EQ(idsOf(care->result()),
        (QStringList { "smieci", "prywatnosc", "autostart", "analizaMiejsca" }));
    EXPECT_FALSE(applied.contains(QStringLiteral("dysk")));
    // Only the junk tile counts; the three answers of 99 bytes do not.
    EXPECT_EQ(care->result().totalReclaimable, 1'234);
    EXPECT_EQ(care->verdictInput(true, 10, 100).diskHealthy, std::nullopt);
}

TEST_F(SmartCareOrchestratorTest, FinishingStampsTheTimeAndReadsTheBatteryOnce)
{
    // 3975 of 5000 is 79.5 and rounds up to 80, while 3970 is 79.4 and gives 79. A battery above
    // its design capacity is not cut to 100. The runs without a reading follow runs that had one,
    // so an old value that was kept would show.
    const struct {
        BatteryReadResult battery;
        std::optional<int> percent;
    } cases[] = {
        { batteryOf(3'975, 5'000), 80 },
        { batteryOf(3'970, 5'000), 79 },
        { batteryOf(5'200, 5'000), 104 },
        { BatteryReadResult::absent(), std::nullopt },
        { batteryOf(4'000, 5'000), 80 },
        { BatteryReadResult::unavailable(), std::nullopt },
    };
    // Shared with the engine, because the orchestrator holds its own copy of the function.
    // Changing the value here is how each run gets another battery.
    auto current = std::make_shared<BatteryReadResult>();
    auto reads = std::make_shared<std::atomic<int>>(0);
    engines.battery = [current, reads] {
        ++*reads;
        return *current;
    };
    auto care = make();
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(run);
        *current = c.battery;
        clock.advance(10min);
        care->scanAll();
        // No new reading at the start of a run. The count goes up by one only when the run has
        // finished.
        EXPECT_EQ(*reads, run);
        for (const C category : fullRunCategories())
            scans.answer(readyTile(category, "x"));
        ++run;
        ASSERT_TRUE(waitFor([&] { return finished == run; }));
        EXPECT_EQ(care->batteryPercent(), c.percent);
        EXPECT_EQ(care->lastScanDate(), clock.now());
        EXPECT_EQ(*reads, run);
    }
}

TEST_F(SmartCareOrchestratorTest, AFastTileShowsWhileTheJunkWalkGoesOn)
{
    holdJunk();
    auto care = make(false);
    care->scanAll();
    // The four quick tiles have different summaries, so four entries mean that all of them are
    // done while the junk estimate still waits.
    ASSERT_TRUE(waitFor([&] { return applied.size() == 4; }));
    EXPECT_EQ(care->tile(C::smieci)->status, TileStatus::scanning);
    EXPECT_EQ(care->tile(C::prywatnosc)->summary, QStringLiteral("Brak śladów do wyczyszczenia"));
    EXPECT_EQ(care->tile(C::autostart)->summary, QStringLiteral("Brak aktywnych pozycji"));
    EXPECT_EQ(care->tile(C::kondycjaDysku)->summary, QStringLiteral("Nie odczytano stanu dysku"));
    EXPECT_EQ(care->tile(C::analizaMiejsca)->count, 80);
    EXPECT_TRUE(care->isScanning());

    releaseJunk();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    // The single target is selected by default, so its 7,000,000 bytes are both the size of the
    // tile and the total.
    EXPECT_EQ(care->tile(C::smieci)->sizeBytes, 7'000'000);
    EXPECT_EQ(care->result().totalReclaimable, 7'000'000);
}

TEST_F(SmartCareOrchestratorTest, AStoppedWalkIsNotAwaitedAndItsTileIsDropped)
{
    holdJunk();
    auto care = make(false);
    care->scanAll();
    ASSERT_TRUE(waitFor([&] { return applied.size() == 4; }));
    // Returns while the junk estimate is still blocked; if it waited for the estimate, the test
    // would hang here, because the release comes later.
    care->cancel();
    EXPECT_FALSE(care->isScanning());
    releaseJunk();
    // Lets the estimate finish and delivers its tile, so the checks below show that it was dropped
    // and not just late.
    settle();
    EXPECT_EQ(care->tile(C::smieci), SmartCareTile::initial(C::smieci));
    EXPECT_EQ(care->lastScanDate(), std::nullopt);
    EXPECT_EQ(finished, 0);
}

TEST_F(SmartCareOrchestratorTest, GoingAwayStopsTheRunWithoutWaitingForIt)
{
    auto care = make();
    care->scanAll();
    // All five scans are running before the orchestrator goes, so each of them holds a token to be
    // marked.
    ASSERT_TRUE(waitFor([&] { return scans.calls() == 5; }));
    // The scans have no answers yet, so a destructor that waited for them would not return.
    care.reset();
    for (const auto& token : scans.tokens())
        EXPECT_TRUE(token->isCancelled());
    // What the scans still post finds no orchestrator.
    for (const C category : fullRunCategories())
        scans.answer(readyTile(category, "po"));
    // Delivers the events posted after the orchestrator was destroyed; one that still reached it
    // would use freed memory.
    settle();
}

TEST_F(SmartCareOrchestratorTest, ARefreshReadsOneSourceAgainEvenDuringOrAfterAStoppedRun)
{
    // Each estimate finds a million bytes more than the one before, so the total tells
    // which estimate is shown.
    auto estimates = std::make_shared<std::atomic<int>>(0);
    // Called on pool threads, hence the atomic counter. The size grows with each call: the third
    // gives 3,000,000.
    engines.junkEstimate = [estimates] {
        SafeTrashTargetEstimate target;
        target.sizeBytes = qint64(++*estimates) * 1'000'000;
        target.fileCount = 10;
        target.defaultSelected = true;
        SafeTrashEstimate estimate;
        estimate.targetEstimates = { target };
        return estimate;
    };
    auto care = make(false);
    care->refresh(C::smieci);
    // Gives a wrongly started estimate time to run, so a count of 0 means that none was started.
    settle();
    EXPECT_EQ(estimates->load(), 0) << "nothing before a check has made the tile";

    care->scanAll();
    ASSERT_TRUE(waitFor([&] { return !care->isScanning(); }));
    EXPECT_EQ(care->result().totalReclaimable, 1'000'000);
    // Kept to show that refreshing the junk tile leaves its neighbour alone.
    const auto privacy = care->tile(C::prywatnosc);

    // After a clean: only the junk tile is read again, with no run.
    care->refresh(C::smieci);
    EXPECT_FALSE(care->isScanning());
    ASSERT_TRUE(waitFor([&] { return care->result().totalReclaimable == 2'000'000; }));
    EXPECT_EQ(care->tile(C::smieci)->summary, OV3::Format::fileSize(2'000'000) + " do odzyskania");
    EXPECT_EQ(care->tile(C::prywatnosc), privacy);
    EXPECT_EQ(finished, 1);

    // During a run the tile may already be done: it is read again once the run has ended.
    care->scanAll();
    // The run itself makes the third estimate and the refresh the fourth. The total therefore
    // settles at 4,000,000, even if the run's own tile was finished first.
    care->refresh(C::smieci);
    ASSERT_TRUE(waitFor([&] { return !care->isScanning(); }));
    ASSERT_TRUE(waitFor([&] { return care->result().totalReclaimable == 4'000'000; }));
    EXPECT_EQ(estimates->load(), 4);

    // A stop while idle raises the flag, yet a refresh still reads the source.
    care->cancel();
    care->refresh(C::smieci);
    ASSERT_TRUE(waitFor([&] { return care->result().totalReclaimable == 5'000'000; }));
    EXPECT_EQ(care->tile(C::smieci)->status, TileStatus::ready);
}

TEST_F(SmartCareOrchestratorTest, TheVerdictInputReadsTheFinishedTilesOnly)
{
    engines.battery = [] { return batteryOf(3'900, 5'000); };
    auto care = make();
    // With a total of 0 there is nothing to divide by, and the free space counts as 100 percent.
    // The fields are the access, the disk health, the battery, the free space in percent, and the
    // counts of the startup and privacy tiles.
    EXPECT_EQ(care->verdictInput(false, 30, 0),
        (VerdictInput { false, std::nullopt, std::nullopt, 100, 0, 0 }));

    care->scanAll();
    SmartCareTile startup = readyTile(C::autostart, "autostart");
    startup.detailCount = 2;
    SmartCareTile privacy = readyTile(C::prywatnosc, "prywatność");
    privacy.detailCount = 1'500;
    SmartCareTile disk = readyTile(C::kondycjaDysku, "dysk");
    // A warning on the disk tile becomes diskHealthy = false in the verdict input.
    disk.healthWarning = true;
    scans.answer(startup);
    scans.answer(privacy);
    // All five scans must have started before the stop, so that three are left waiting to take the
    // late answers. The two summaries show that the finished tiles are in place.
    ASSERT_TRUE(waitFor([&] { return applied.size() == 2 && scans.calls() == 5; }));
    // A run stopped half way: the unfinished tiles count as absent.
    care->cancel();
    // 45 of 1,000 is 4.5 percent and rounds up to 5. The disk and the battery have no value,
    // because the stopped run had neither a disk tile nor a battery reading.
    EXPECT_EQ(care->verdictInput(true, 45, 1'000),
        (VerdictInput { true, std::nullopt, std::nullopt, 5, 2, 1'500 }));

    // The stopped run's three other scans return late; then the next run's five.
    for (const C category : { C::smieci, C::kondycjaDysku, C::analizaMiejsca })
        scans.answer(readyTile(category, "spóźniony"));
    care->scanAll();
    scans.answer(disk);
    for (const C category : { C::smieci, C::prywatnosc, C::autostart, C::analizaMiejsca })
        scans.answer(readyTile(category, "x"));
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    // 44 of 1,000 is 4.4 percent and rounds down to 4. The battery is 3900 of 5000, or 78 percent.
    // The counts are back to 0 because the new startup and privacy tiles carry none, so nothing is
    // left from the stopped run.
    EXPECT_EQ(care->verdictInput(true, 44, 1'000), (VerdictInput { true, false, 78, 4, 0, 0 }));
    EXPECT_EQ(VerdictRule::evaluate(care->verdictInput(true, 44, 1'000)), Verdict::critical);
}

TEST_F(SmartCareOrchestratorTest, TheHomeVerdictWaitsForAFinishedCheckUnlessAccessIsMissing)
{
    auto care = make();
    // Asks for both verdicts at the same state: first without access and then with it, each with 2
    // of 100 bytes free.
    const auto verdicts = [&] {
        return std::pair { care->verdict(false, 2, 100), care->verdict(true, 2, 100) };
    };
    EXPECT_EQ(
        verdicts(), std::pair(std::optional(Verdict::needsAccess), std::optional<Verdict> {}));
    care->scanAll();
    scans.answer(readyTile(C::smieci, "śmieci", 1));
    ASSERT_TRUE(waitFor([&] { return care->hasResults(); }));
    // One finished tile is not enough. With access there is still no verdict until the whole run
    // has ended.
    EXPECT_EQ(
        verdicts(), std::pair(std::optional(Verdict::needsAccess), std::optional<Verdict> {}));
    for (const C category : { C::prywatnosc, C::autostart, C::kondycjaDysku, C::analizaMiejsca })
        scans.answer(readyTile(category, "x"));
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_EQ(verdicts(),
        std::pair(std::optional(Verdict::needsAccess), std::optional(Verdict::critical)));
    // The same finished check with half of the space free: the free space is passed in for every
    // question and is not remembered from the run.
    EXPECT_EQ(care->verdict(true, 50, 100), Verdict::allGood);
}

TEST(ConcurrencyGateTest, SlotsPassToTheOldestWaiterFirst)
{
    ConcurrencyGate gate(2);
    QStringList granted;
    // The name is captured by value because the callback may run long after ask() has returned;
    // the list is shared by reference.
    const auto ask = [&](const QString& who) { gate.acquire([&granted, who] { granted << who; }); };
    ask("a");
    ask("b");
    // With a free slot the callback runs inside acquire, so no event loop is needed here.
    EXPECT_EQ(granted, (QStringList { "a", "b" }));
    EXPECT_EQ(gate.inUse(), 2);
    ask("c");
    ask("d");
    ask("e");
    EXPECT_EQ(gate.waiting(), 3);
    EXPECT_EQ(granted.size(), 2);

    const QStringList after[]
        = { { "a", "b", "c" }, { "a", "b", "c", "d" }, { "a", "b", "c", "d", "e" } };
    // Each release passes the slot straight to the oldest waiter. The number in use therefore
    // stays at 2 while the queue of three empties in the order c, d, e.
    for (const QStringList& expected : after) {
        gate.release();
        EXPECT_EQ(granted, expected);
        EXPECT_EQ(gate.inUse(), 2);
    }
    // Nobody waits any more, so from here on a release really lowers the number.
    gate.release();
    EXPECT_EQ(gate.inUse(), 1);
    gate.release();
    // One release more than there are slots in use; the count must stop at 0.
    gate.release();
    EXPECT_EQ(gate.inUse(), 0);
    ask("f");
    EXPECT_EQ(granted.back(), QStringLiteral("f"));
    // Had the extra release taken the count to -1, this would be 0, and the gate would let in one
    // too many.
    EXPECT_EQ(gate.inUse(), 1);
}

} // namespace
