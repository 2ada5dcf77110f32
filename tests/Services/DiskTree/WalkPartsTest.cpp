/*
 * Checks three small helpers of a disk walk: a semaphore that hands permits to waiters in arrival
 * order, a throttle that spaces progress reports, and a counter that sorts permission denials by
 * kind. The semaphore cases first use up all permits through fillAndQueue, so that later tickets
 * must wait, then drive it with release() and reset(). No threads or real clock are involved:
 * grants are read off the tickets and times are passed in as numbers.
 */
#include "Foundation/ProgressThrottle.h"
#include "Services/DiskTree/AsyncSemaphore.h"
#include "Services/DiskTree/ScanCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Fills every permit, then queues waiters behind them.
std::vector<std::shared_ptr<AsyncSemaphore::Ticket>> fillAndQueue(
    AsyncSemaphore& semaphore, int waiters)
{
    for (int i = 0; i < semaphore.limit(); ++i)
        EXPECT_TRUE(semaphore.enqueue()->granted());
    std::vector<std::shared_ptr<AsyncSemaphore::Ticket>> queued;
    for (int i = 0; i < waiters; ++i)
        queued.push_back(semaphore.enqueue());
    return queued;
}

} // namespace

TEST(AsyncSemaphoreTest, ServesWaitersInArrivalOrderOnePerRelease)
{
    AsyncSemaphore semaphore;
    auto queued = fillAndQueue(semaphore, 2);
    EXPECT_FALSE(queued[0]->granted());
    EXPECT_FALSE(queued[1]->granted());

    semaphore.release();
    EXPECT_TRUE(queued[0]->granted());
    EXPECT_FALSE(queued[1]->granted());
    // The freed permit passes straight to the first waiter, so the count stays at the full 100.
    // Only the third release, with no waiter left, lowers it to 99.
    EXPECT_EQ(semaphore.count(), 100);

    semaphore.release();
    EXPECT_TRUE(queued[1]->granted());
    semaphore.release();
    EXPECT_EQ(semaphore.count(), 99);
}

TEST(AsyncSemaphoreTest, ResetWakesEveryWaiterAndForgetsPermits)
{
    AsyncSemaphore semaphore;
    auto queued = fillAndQueue(semaphore, 3);
    semaphore.release();
    semaphore.reset();
    for (const auto& ticket : queued)
        EXPECT_TRUE(ticket->granted());
    EXPECT_EQ(semaphore.count(), 0);
    EXPECT_EQ(semaphore.queueLength(), 0u);
    // A holder from before the reset may still release; the count must stay at 0 and not go
    // negative.
    semaphore.release();
    EXPECT_EQ(semaphore.count(), 0);
}

TEST(AsyncSemaphoreTest, CompactsOnlyAfter256ServedWhoAreMoreThanHalfTheList)
{
    AsyncSemaphore semaphore(1);
    auto queued = fillAndQueue(semaphore, 600);
    for (int i = 0; i < 300; ++i)
        semaphore.release();
    // After 300 served out of 600 nothing has been compacted yet: served == half.
    EXPECT_EQ(semaphore.queueLength(), 600u);
    EXPECT_EQ(semaphore.queueHead(), 300u);
    // 301 served is above 256 and above half of 600, so the served entries are dropped: 299 remain
    // and the head returns to 0.
    semaphore.release();
    EXPECT_EQ(semaphore.queueLength(), 299u);
    EXPECT_EQ(semaphore.queueHead(), 0u);
    for (int i = 0; i < 301; ++i)
        EXPECT_TRUE(queued[i]->granted()) << i;
    // Ticket 301 must still be next after the compaction, neither skipped nor granted early.
    EXPECT_FALSE(queued[301]->granted());
    semaphore.release();
    EXPECT_TRUE(queued[301]->granted());
}

TEST(ProgressThrottleTest, LetsOneReportThroughPerIntervalAndRestartsAfterAClockJump)
{
    ProgressThrottle throttle;
    const quint64 ms = 1'000'000;
    // The interval is 200 ms: 1199 is 199 after the report at 1000 and is held back, 1200 passes.
    // After the jump 500 is the reference, so 650 waits and 700 passes.
    const struct {
        quint64 now;
        bool reported;
    } steps[] = {
        { 1000 * ms, true },
        { 1100 * ms, false },
        { 1199 * ms, false },
        { 1200 * ms, true },
        { 500 * ms, false }, // backwards: new reference, no report
        { 650 * ms, false },
        { 700 * ms, true },
    };
    for (const auto& step : steps)
        EXPECT_EQ(throttle.shouldReport(step.now), step.reported) << step.now / ms;
    EXPECT_EQ(throttle.lastProgressAt(), 700 * ms);
}

TEST(ScanCounterTest, KeepsTheFirstFiveActionablePathsAndCountsEveryKind)
{
    ScanCounter counter;
    for (int i = 0; i < 7; ++i)
        counter.addDenial(PermissionDenialKind::actionable, QStringLiteral("/a%1").arg(i));
    counter.addDenial(PermissionDenialKind::unknown, QStringLiteral("/u"));
    counter.addDenial(PermissionDenialKind::ignoredSystem, QStringLiteral("/s"));
    const ScanCounter::Denials denials = counter.denials();
    // Counting goes on after the path list is full: seven denials, five paths.
    EXPECT_EQ(denials.actionable, 7);
    EXPECT_EQ(denials.unknown, 1);
    EXPECT_EQ(denials.ignoredSystem, 1);
    EXPECT_EQ(denials.paths, QStringList({ "/a0", "/a1", "/a2", "/a3", "/a4" }));
    counter.reset();
    EXPECT_TRUE(counter.denials().paths.isEmpty());
}
