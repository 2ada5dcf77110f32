/*
 * Tests a gate that lets a progress report through at most once per interval. The first two tests
 * drive it with a hand-moved clock, so they need no sleeping and can hit the edge of an interval
 * exactly; the last uses the real clock and many threads.
 */
#include "Foundation/OV3ProgressThrottle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono;

struct FakeClock {
    steady_clock::time_point now = steady_clock::time_point(seconds(1000));
    OV3ProgressThrottle::Clock function()
    {
        // The returned function holds a pointer to this object, so the clock has to outlive the
        // throttle and stay in place. The tests declare it first for that reason.
        return [this] { return now; };
    }
    void advance(double secondsToAdd)
    {
        now += duration_cast<steady_clock::duration>(duration<double>(secondsToAdd));
    }
};

} // namespace

TEST(OV3ProgressThrottle, PassesTheFirstCallThenOncePerInterval)
{
    FakeClock clock;
    OV3ProgressThrottle throttle(0.1, clock.function());
    // Calls every 40 ms: 0, 120, 240 ms pass; 40 and 80 ms after a pass do not.
    std::vector<int> passed;
    // Time moves after each call, so the calls fall at 0 to 320 ms. The pass at 120 moves the
    // mark, which makes 240 the next one and not 200.
    for (int i = 0; i < 9; ++i) {
        if (throttle.shouldEmit())
            passed.push_back(i * 40);
        clock.advance(0.04);
    }
    EXPECT_EQ(passed, (std::vector<int> { 0, 120, 240 }));
}

TEST(OV3ProgressThrottle, ExactlyOneIntervalLaterPasses)
{
    FakeClock clock;
    OV3ProgressThrottle throttle(0.5, clock.function());
    ASSERT_TRUE(throttle.shouldEmit());
    clock.advance(0.5);
    EXPECT_TRUE(throttle.shouldEmit());
    clock.advance(0.499);
    EXPECT_FALSE(throttle.shouldEmit());
    // The refusal did not move the mark: 1 ms later the interval since the last pass is full.
    clock.advance(0.001);
    EXPECT_TRUE(throttle.shouldEmit());
}

TEST(OV3ProgressThrottle, ConcurrentCallersGetOnePassPerInterval)
{
    // With an hour as the interval, all 8000 calls fall within the first one, so a second pass can
    // only come from two threads both taking the same turn.
    OV3ProgressThrottle throttle(3600.0);
    std::atomic<int> passes = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i)
                if (throttle.shouldEmit())
                    ++passes;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(passes.load(), 1);
}
