/*
 * Checks that progress reported on a worker thread reaches the main thread thinned to one value
 * per interval. Relay records each applied value and its thread, and supplies a clock that only
 * moves when a test moves it. Applying waits for the event loop, so the tests call settle before
 * reading results.
 */
#include "Foundation/ProgressRelay.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace
{

// Several passes, so that events posted while others are handled get their turn too.
void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

struct Relay {
    std::chrono::steady_clock::time_point now {};
    QObject receiver;
    std::vector<int> applied;
    std::vector<bool> onMainThread;
    ProgressRelay<int> relay { &receiver,
        [this](const int& value) {
            applied.push_back(value);
            onMainThread.push_back(QThread::currentThread() == qApp->thread());
        },
        0.1, [this] { return now; } };
};

} // namespace

TEST(ProgressRelayTest, AppliesTheNewestValueAtMostOncePerIntervalAndTheLastAtTheEnd)
{
    Relay r;
    std::thread worker([&] {
        for (int i = 1; i <= 1000; ++i)
            r.relay.report(i);
    });
    // No events are processed before the join, so all 1000 reports meet a single waiting job.
    worker.join();
    settle();
    EXPECT_EQ(r.applied, std::vector<int>({ 1000 })) << "one job, carrying the newest value";

    r.relay.report(1001);
    settle();
    EXPECT_EQ(r.applied.size(), 1u) << "refused inside the interval";
    // Exactly the 0.1 second interval, which is already enough for the next value.
    r.now += std::chrono::milliseconds(100);
    r.relay.report(1002);
    settle();
    r.relay.report(1003);
    // No time has passed since 1002, yet the end still delivers 1003, and only once.
    r.relay.finish();
    r.relay.finish();
    settle();
    EXPECT_EQ(r.applied, std::vector<int>({ 1000, 1002, 1003 }));
    EXPECT_EQ(r.onMainThread, std::vector<bool>(3, true));
}

TEST(ProgressRelayTest, NothingIsAppliedOnceTheReceiverIsGoneOrAfterTheEnd)
{
    Relay r;
    r.relay.report(1);
    r.relay.finish();
    settle();
    EXPECT_EQ(r.applied, std::vector<int>({ 1 })) << "the job queued before the end adds nothing";

    auto gone = std::make_unique<QObject>();
    int calls = 0;
    ProgressRelay<int> orphan(gone.get(), [&](const int&) { ++calls; });
    orphan.report(7);
    gone.reset();
    settle();
    orphan.report(8);
    orphan.finish();
    EXPECT_EQ(calls, 0);
}
