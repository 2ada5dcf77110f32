/*
 * Checks how MaintenanceStore runs maintenance tasks, snapshot listings and internet checks and
 * repairs in the background. The engines are fakes, but they run on a real thread pool. Closed
 * gates hold a worker in place so a test can look at the store while work is under way. After a
 * gate is opened, settle() waits for the workers and then delivers their results through the event
 * loop. What a fake should return is set before the work that reads it is started.
 */
#include "App/MaintenanceStore.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>

namespace
{

using T = MaintenanceTask;
using K = KrokNaprawy;

// Holds a worker until the test lets it go.
class MaintenanceStoreGate
{
public:
    // Waits on a shared future, so several workers can wait at once, and after open() each later
    // wait returns immediately.
    void wait() const { opened_.wait(); }
    // Call it once for each gate: a promise takes its value only once and a second set_value
    // throws.
    void open() { open_.set_value(); }

private:
    std::promise<void> open_;
    // Made from open_, so it must stay declared after it.
    std::shared_future<void> opened_ = open_.get_future().share();
};

// The service and device set here are the ones a repair is later expected to receive.
DiagnozaInternetu diagnosis(const QString& summary)
{
    DiagnozaInternetu d;
    d.podsumowanie = summary;
    d.kroki = { K::pamiecAdresow, K::nowyAdres };
    d.nazwaUslugi = "Wi-Fi";
    d.urzadzenie = "en0";
    return d;
}

class MaintenanceStoreTest : public ::testing::Test
{
protected:
    // These functions capture the fixture and run on pool threads. Lists are therefore touched
    // under the mutex, and counters are atomic.
    MaintenanceStore::Engines engines()
    {
        MaintenanceStore::Engines e;
        e.run = [this](const QList<T>& tasks) {
            // Waits before taking the mutex, so a held run does not block a repair that wants to
            // record itself.
            runGate.wait();
            std::lock_guard lock(mutex);
            runs.append(tasks);
            return runResult;
        };
        e.listSnapshots = [this] {
            listGate.wait();
            ++listings;
            return QList<TimeMachineSnapshot> { { "com.apple.TimeMachine.x.local", std::nullopt } };
        };
        e.toolPresent = [](T) { return true; };
        e.diagnoza = [this] {
            checkGate.wait();
            // Numbers the checks, so a test can tell from the summary which one the store is
            // showing.
            return diagnosis(QString("check %1").arg(++checks));
        };
        e.napraw = [this](const QList<K>& kroki, const std::optional<QString>& usluga,
                       const std::optional<QString>& urzadzenie,
                       const MaintenanceStore::Czekaj& czekaj) {
            {
                // The lock ends with this block. Otherwise the mutex would stay taken through the
                // long pause below.
                std::lock_guard lock(mutex);
                repairs.append({ kroki, usluga, urzadzenie });
            }
            // The pause is the store's own function, which lets the store cut it short. A plain
            // sleep here could not be ended from outside.
            if (waitsLong)
                czekaj(std::chrono::hours(1));
            return repairResult;
        };
        // One pool for both kinds of work, so settle() has a single place to wait on.
        e.maintenancePool = &pool;
        e.internetPool = &pool;
        e.now = [] { return QDateTime(QDate(2024, 5, 6), QTime(14, 5)); };
        return e;
    }

    // Waits for the workers first, because only then are their results queued for this thread. A
    // gate that still holds a worker must be opened before, or the wait never ends. Where a
    // delivered result starts more work, as a run does with the listing, a second call is needed.
    void settle()
    {
        pool.waitForDone();
        QCoreApplication::processEvents();
    }

    struct Repair {
        QList<K> kroki;
        std::optional<QString> usluga;
        std::optional<QString> urzadzenie;
    };

    QThreadPool pool;
    MaintenanceStoreGate runGate;
    MaintenanceStoreGate listGate;
    MaintenanceStoreGate checkGate;
    std::mutex mutex;
    QList<QList<T>> runs;
    QList<Repair> repairs;
    std::atomic<int> listings = 0;
    std::atomic<int> checks = 0;
    std::atomic<bool> waitsLong = false;
    MaintenanceService::RunResult runResult;
    WynikNaprawy repairResult;
};

TEST_F(MaintenanceStoreTest, ARunClearsItsRowsAllowsNoSecondAndListsTheSnapshotsAfter)
{
    listGate.open();
    MaintenanceStore store(engines());
    // Opening the screen asks for the first listing, which makes the later count of two mean one
    // more after the run.
    store.screenOpened();
    settle();
    ASSERT_EQ(listings, 1);
    ASSERT_TRUE(store.snapshotsLoaded());

    runResult.outcomes = { { T::snapshots, MaintenanceOutcome::success("usunięto 1 migawkę") },
        { T::periodic, MaintenanceOutcome::failed("Nie udało się.") } };
    // The run gate is still closed, so the run stays under way for the refusals below.
    ASSERT_TRUE(store.run({ T::snapshots, T::periodic }));
    EXPECT_EQ(store.running(), (QList<T> { T::snapshots, T::periodic }));
    EXPECT_FALSE(store.run({ T::memory }));
    EXPECT_FALSE(store.run({}));
    runGate.open();
    settle();
    // The first call delivers the outcomes and with them starts the listing. This one finishes
    // that listing.
    settle();

    EXPECT_TRUE(store.running().isEmpty());
    const QDateTime at(QDate(2024, 5, 6), QTime(14, 5));
    EXPECT_EQ(store.outcomes(),
        (QMap<T, MaintenanceStore::RowOutcome> {
            { T::snapshots, { MaintenanceOutcome::success("usunięto 1 migawkę"), at } },
            { T::periodic, { MaintenanceOutcome::failed("Nie udało się."), at } } }));
    // The refused calls never reached the engine.
    EXPECT_EQ(runs, (QList<QList<T>> { { T::snapshots, T::periodic } }));
    EXPECT_EQ(listings, 2);

    store.dismissOutcome(T::periodic);
    EXPECT_EQ(store.outcomes().keys(), (QList<T> { T::snapshots }));
}

TEST_F(MaintenanceStoreTest, ACancelledRunLeavesItsRowsEmptyAndTheOthersAsTheyWere)
{
    listGate.open();
    runGate.open();
    MaintenanceStore store(engines());
    runResult.outcomes = { { T::memory, MaintenanceOutcome::success("pamięć zwolniona") },
        { T::periodic, MaintenanceOutcome::success("porządki systemowe wykonane") } };
    store.run({ T::memory, T::periodic });
    settle();
    ASSERT_EQ(store.outcomes().size(), 2);

    // The leading true marks the run as cancelled, and it brings no outcomes. The periodic row was
    // cleared when this run began and stays empty, while the memory row was not part of it and is
    // kept.
    runResult = { true, {} };
    store.run({ T::periodic, T::snapshots });
    settle();
    settle();
    EXPECT_EQ(store.outcomes().keys(), (QList<T> { T::memory }));
    EXPECT_TRUE(store.running().isEmpty());
    // The snapshots are read again also after a dismissed prompt.
    EXPECT_EQ(listings, 1);
}

TEST_F(MaintenanceStoreTest, AScreenOpenedMidRunShowsItAndReceivesItsOutcome)
{
    listGate.open();
    checkGate.open();
    MaintenanceStore store(engines());
    // Finished before the run begins, so there is a report that reopening the screen could lose.
    store.sprawdzInternet();
    settle();
    runResult.outcomes = { { T::memory, MaintenanceOutcome::success("pamięć zwolniona") } };
    store.run({ T::memory });

    // The screen was left and opened again while the task runs.
    store.screenOpened();
    EXPECT_EQ(store.running(), QList<T> { T::memory });
    EXPECT_TRUE(store.diagnoza().has_value());
    EXPECT_FALSE(store.run({ T::periodic }));
    runGate.open();
    settle();
    EXPECT_EQ(
        store.outcomes().value(T::memory).outcome, MaintenanceOutcome::success("pamięć zwolniona"));

    // With nothing under way a new screen starts from nothing.
    store.screenOpened();
    EXPECT_TRUE(store.outcomes().isEmpty());
    EXPECT_FALSE(store.diagnoza().has_value());
    // The new listing has been asked for, but its result arrives only through the event loop.
    EXPECT_FALSE(store.snapshotsLoaded());
    settle();
    EXPECT_TRUE(store.snapshotsLoaded());
}

TEST_F(MaintenanceStoreTest, AListingAskedForWhileOneRunsFollowsIt)
{
    MaintenanceStore store(engines());
    // The first request starts a worker that waits at the gate. The two after it merge into one
    // follow-up, so there are two listings and not three.
    store.loadSnapshots();
    store.loadSnapshots();
    store.loadSnapshots();
    EXPECT_TRUE(store.listingSnapshots());
    listGate.open();
    settle();
    settle();
    EXPECT_EQ(listings, 2);
    EXPECT_FALSE(store.listingSnapshots());
}

TEST_F(MaintenanceStoreTest, ACheckKeepsTheEarlierReportAndClearsTheRepairResult)
{
    MaintenanceStore store(engines());
    checkGate.open();
    ASSERT_TRUE(store.sprawdzInternet());
    // Refused even if the worker has already finished, because the store stays busy until the
    // event loop delivers the result.
    EXPECT_FALSE(store.sprawdzInternet());
    EXPECT_FALSE(store.naprawInternet({ K::nowyAdres }));
    settle();
    repairResult = { false, { K::nowyAdres }, {}, "działa", true };
    ASSERT_TRUE(store.naprawInternet({ K::nowyAdres }));
    settle();
    ASSERT_TRUE(store.wynikNaprawy().has_value());

    ASSERT_TRUE(store.sprawdzInternet());
    EXPECT_TRUE(store.sprawdzamInternet());
    EXPECT_FALSE(store.wynikNaprawy().has_value());
    // Check 1 was asked for above and check 2 followed the repair. Its report stays in view until
    // check 3 replaces it, while the repair result is dropped at once.
    EXPECT_EQ(store.diagnoza()->podsumowanie, "check 2");
    settle();
    EXPECT_EQ(store.diagnoza()->podsumowanie, "check 3");
    EXPECT_FALSE(store.sprawdzamInternet());
}

TEST_F(MaintenanceStoreTest, ARepairRunsOnTheShownConnectionAndIsFollowedByANewCheck)
{
    MaintenanceStore store(engines());
    // No check has been made, so there is no shown connection to repair.
    EXPECT_FALSE(store.naprawInternet({ K::nowyAdres }));
    checkGate.open();
    store.sprawdzInternet();
    settle();
    EXPECT_FALSE(store.naprawInternet({}));

    repairResult = { false, { K::pamiecAdresow }, { K::nowyAdres }, "nie działa", false };
    ASSERT_TRUE(store.naprawInternet(store.diagnoza()->kroki));
    EXPECT_TRUE(store.naprawiamInternet());
    EXPECT_FALSE(store.sprawdzInternet());
    EXPECT_FALSE(store.naprawInternet({ K::nowyAdres }));
    settle();

    ASSERT_EQ(repairs.size(), 1);
    EXPECT_EQ(repairs[0].kroki, (QList<K> { K::pamiecAdresow, K::nowyAdres }));
    EXPECT_EQ(repairs[0].usluga, "Wi-Fi");
    EXPECT_EQ(repairs[0].urzadzenie, "en0");
    EXPECT_EQ(store.wynikNaprawy(), repairResult);
    // One settle() brings both the result of the repair and the check that follows it.
    EXPECT_EQ(store.diagnoza()->podsumowanie, "check 2");
    EXPECT_FALSE(store.naprawiamInternet());
}

TEST_F(MaintenanceStoreTest, ACancelledRepairChangesNothingAndChecksNothing)
{
    MaintenanceStore store(engines());
    checkGate.open();
    store.sprawdzInternet();
    settle();
    repairResult = { false, { K::nowyAdres }, {}, "działa", true };
    store.naprawInternet({ K::nowyAdres });
    settle();
    // Kept for comparison. By now two checks have run, the one asked for and the one after this
    // repair.
    const std::optional<WynikNaprawy> earlier = store.wynikNaprawy();

    // Cancelled, so neither the earlier result nor the report may change, and the count of checks
    // stays at two.
    repairResult = { true, {}, {}, QString(), false };
    store.naprawInternet({ K::pamiecAdresow });
    settle();
    EXPECT_EQ(store.wynikNaprawy(), earlier);
    EXPECT_EQ(store.diagnoza()->podsumowanie, "check 2");
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(store.naprawiamInternet());
}

TEST_F(MaintenanceStoreTest, TheSettlingPauseEndsWhenTheStoreGoes)
{
    auto store = std::make_unique<MaintenanceStore>(engines());
    checkGate.open();
    store->sprawdzInternet();
    settle();
    waitsLong = true;
    ASSERT_TRUE(store->naprawInternet({ K::nowyAdres }));
    // The application quits during the pause: the worker must not keep it waiting an hour.
    store.reset();
    // Limited to a minute, so a pause that does not end fails the test instead of hanging it.
    EXPECT_TRUE(pool.waitForDone(60000));
    // Anything the worker posted is delivered now, when the store no longer exists.
    QCoreApplication::processEvents();
}

} // namespace
