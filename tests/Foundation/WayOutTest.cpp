// The way out in a child process each (a fresh one: a fork would copy pools whose threads
// it does not have), since once begun it cannot be undone in a process.
#include "Foundation/WayOut.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/WorkerPool.h"

#include <QByteArray>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace
{

// Tells what the child saw on its standard error, where the death test reads it, and ends.
[[noreturn]] void say(const QByteArray& text)
{
    std::fputs(text.constData(), stderr);
    std::fflush(stderr);
    std::_Exit(0);
}

// Work on a named pool, on the global pool and on a thread of its own, each running until
// its token reads cancelled: begun, the way out stops every one and waits for all of them.
TEST(WayOutTest, BegunItCancelsEveryTokenAndAwaitsThePoolsAndWhatIsHeld)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto child = [] {
        auto token = std::make_shared<CancellationToken>();
        auto ended = std::make_shared<std::atomic<int>>(0);
        const auto untilStopped = [token, ended] {
            while (!token->isCancelled())
                std::this_thread::yield();
            ++*ended;
        };
        WorkerPool::named(QStringLiteral("way-out-test"), { .maxThreads = 1 }).start(untilStopped);
        QThreadPool::globalInstance()->start(untilStopped);
        std::thread([untilStopped, held = WayOut::hold()] { untilStopped(); }).detach();
        int hooks = 0;
        WayOut::whenBegun([&hooks] { ++hooks; });
        QByteArray out = WayOut::awaitWork(QDeadlineTimer(0)) ? "ended early " : "running ";

        WayOut::begin();
        WayOut::begin();
        out += WayOut::awaitWork(QDeadlineTimer(120'000)) ? "awaited " : "not awaited ";
        out += QByteArray::number(ended->load()) + " ended, hooks " + QByteArray::number(hooks);
        // A token reset for a new run still reads cancelled: nothing starts on the way out.
        token->reset();
        out += token->isCancelled() ? ", stays cancelled" : ", runs again";
        say(out);
    };
    EXPECT_EXIT(
        child(), ::testing::ExitedWithCode(0), "running awaited 3 ended, hooks 1, stays cancelled");
}

// Work that never ends is not waited for past the bound.
TEST(WayOutTest, WorkStillHeldAtTheBoundIsLeftAndSaidSo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto child = [] {
        const std::shared_ptr<void> held = WayOut::hold();
        WayOut::begin();
        say(WayOut::awaitWork(QDeadlineTimer(0)) ? "awaited" : "left");
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "left");
}

} // namespace
