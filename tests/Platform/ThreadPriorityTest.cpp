/*
 * Checks that lowering the priority touches just the thread that asks, and that it steps down by
 * ten from where that thread stands, stopping at 19. The values are taken inside worker threads
 * and compared after the join.
 */
#include "Platform/ThreadPriority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace
{

int niceness()
{
    // Linux keeps a nice value for each thread, and a thread id given here reads that thread's
    // own.
    return ::getpriority(PRIO_PROCESS, ::gettid());
}

} // namespace

TEST(ThreadPriorityTest, LowersOnlyTheCallingThread)
{
    const int before = niceness();
    if (before >= 19)
        GTEST_SKIP() << "the test runs at the lowest priority already";
    int lowered = before;
    int sibling = before;
    std::thread worker([&] {
        Platform::lowerCurrentThreadPriority();
        lowered = niceness();
    });
    worker.join();
    std::thread other([&] { sibling = niceness(); });
    other.join();
    EXPECT_GT(lowered, before);
    EXPECT_EQ(niceness(), before) << "the caller's thread keeps its priority";
    EXPECT_EQ(sibling, before) << "a new thread starts at the normal priority";
}

TEST(ThreadPriorityTest, ANicedThreadStepsDownFromWhereItStandsAndNeverClimbs)
{
    // The worker adds 2 first: from 17 it would stand at 19, the lowest, with no step left.
    if (niceness() >= 17)
        GTEST_SKIP() << "the test runs too near the lowest priority to see a step";
    int niced = 0;
    int lowered = 0;
    std::thread worker([&] {
        // A program started niced: its threads start below the normal priority.
        niced = niceness() + 2;
        ::setpriority(PRIO_PROCESS, ::gettid(), niced);
        Platform::lowerCurrentThreadPriority();
        lowered = niceness();
    });
    worker.join();
    // From 0 the worker is niced to 2 and ends at 12; from 10 it reaches 12 and stops at 19, not
    // 22.
    EXPECT_EQ(lowered, std::min(19, niced + 10));
}
