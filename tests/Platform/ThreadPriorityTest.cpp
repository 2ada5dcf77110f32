#include "Platform/ThreadPriority.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace
{

int niceness()
{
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
