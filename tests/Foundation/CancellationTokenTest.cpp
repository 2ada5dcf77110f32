/*
 * Pins down a token that carries two flags between threads, cancelled and paused. The first tests
 * set the flags on one thread and show that only reset lowers a cancel. The later ones put
 * waitWhilePaused and the flag reads on other threads, where a worker must leave its wait on
 * resume or cancel and learn from the return value which it was.
 */
#include "Foundation/CancellationToken.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

TEST(CancellationToken, CancelStaysUntilResetAndRepeatsHarmlessly)
{
    CancellationToken token;
    EXPECT_FALSE(token.isCancelled());
    EXPECT_FALSE(token.isPaused());

    token.cancel();
    token.cancel();
    EXPECT_TRUE(token.isCancelled());
    // A reused token that was not reset stops the next run at its first check.
    EXPECT_TRUE(token.waitWhilePaused());

    token.reset();
    EXPECT_FALSE(token.isCancelled());
    EXPECT_FALSE(token.waitWhilePaused());
}

// Neither flag may be derived from the other: a worker that is paused and then cancelled has both
// set, and lifting one must leave the other alone.
TEST(CancellationToken, PauseAndCancelAreSeparateFlagsThatResetClearsTogether)
{
    CancellationToken token;
    token.setPaused(true);
    EXPECT_TRUE(token.isPaused());
    EXPECT_FALSE(token.isCancelled());

    token.cancel();
    token.setPaused(false);
    EXPECT_TRUE(token.isCancelled()) << "lifting the pause must not lift a cancel";

    token.setPaused(true);
    token.reset();
    EXPECT_FALSE(token.isCancelled());
    EXPECT_FALSE(token.isPaused());
}

// The wait returns true for a cancel and false for a resume, so a caller needs no second check. A
// cancel has to end the wait even though the pause flag is still up.
TEST(CancellationToken, PausedWaiterReturnsOnlyWhenResumedOrCancelled)
{
    struct Case {
        const char* name;
        bool resumeByCancel;
    };
    for (const Case& c : { Case { "resumed", false }, Case { "cancelled", true } }) {
        SCOPED_TRACE(c.name);
        CancellationToken token;
        token.setPaused(true);

        std::promise<void> started;
        auto waiter = std::async(std::launch::async, [&] {
            // Tells the main thread that this one is running. It does not prove that the wait has
            // begun, so the release may come before or during it, and both orders must give the
            // same result.
            started.set_value();
            const bool cancelled = token.waitWhilePaused();
            // Whatever released the waiter must already be visible when it returns.
            return std::pair(cancelled, token.isPaused() && !token.isCancelled());
        });
        started.get_future().wait();
        if (c.resumeByCancel)
            token.cancel();
        else
            token.setPaused(false);

        // Blocks until the waiter returns, with no time limit: a lost wake-up shows as a hanging
        // test, not as a failed expectation.
        const auto [cancelled, returnedWhilePaused] = waiter.get();
        EXPECT_EQ(cancelled, c.resumeByCancel);
        EXPECT_FALSE(returnedWhilePaused);
    }
}

TEST(CancellationToken, CancelFromOneThreadReachesEveryReaderDespitePauseToggling)
{
    CancellationToken token;
    std::atomic<bool> stopToggling = false;
    std::vector<std::thread> threads;

    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&] {
            // Reading and setting are two separate steps, so the three togglers overwrite one
            // another and the pause flag ends up in either state. Nothing below may count on its
            // value until the reset.
            while (!stopToggling)
                token.setPaused(!token.isPaused());
        });
    std::vector<std::future<bool>> readers;
    for (int i = 0; i < 4; ++i)
        readers.push_back(std::async(std::launch::async, [&] {
            while (!token.isCancelled())
                std::this_thread::yield();
            // Reads the flag again after the loop has seen it, to catch a cancel that a pause
            // change on another thread has wiped out.
            return token.isCancelled();
        }));

    std::thread([&] { token.cancel(); }).join();
    for (auto& reader : readers)
        EXPECT_TRUE(reader.get());
    // The togglers must be stopped and joined before the reset below. One still running could
    // raise the pause again afterwards and fail the final checks.
    stopToggling = true;
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(token.isCancelled());

    // A reset from another thread is seen everywhere, with both flags down.
    std::thread([&] { token.reset(); }).join();
    std::vector<std::future<bool>> checks;
    for (int i = 0; i < 4; ++i)
        checks.push_back(std::async(
            std::launch::async, [&] { return !token.isCancelled() && !token.isPaused(); }));
    for (auto& check : checks)
        EXPECT_TRUE(check.get());
}
