/*
 * Checks how a scan is run: one at a time, with a token reused between runs, progress thinned by
 * time, and the result delivered on the main thread. The fixture gives the run its own pool and a
 * clock moved by hand, so throttling does not depend on how fast the machine is. What is posted to
 * the main thread waits until a test processes events, directly or through settle().
 */
#include "App/ScanRun.h"

#include "Foundation/CancellationToken.h"
#include "support/FakeBookmarks.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace
{

// A clock that stands still until the test moves it.
struct SteppedClock {
    // Held through a shared pointer because clock() hands out a function with its own copy of the
    // pointer; advance() then moves the time for that function as well.
    std::shared_ptr<std::chrono::steady_clock::time_point> now
        = std::make_shared<std::chrono::steady_clock::time_point>();

    OV3ProgressThrottle::Clock clock() const
    {
        return [now = now] { return *now; };
    }
    void advance(std::chrono::milliseconds by) { *now += by; }
};

class ScanRunTest : public ::testing::Test
{
protected:
    QThreadPool pool;
    SteppedClock time;
    // Takes the address of the pool and a function from the clock, so both are declared above it.
    // The interval is in seconds: 0.25 is 250 ms.
    ScanRun run { { .pool = &pool,
        .poolName = {},
        .maxThreads = 1,
        .progressInterval = 0.25,
        .clock = time.clock() } };

    void settle()
    {
        // The pool comes first: once it is done, all that the work posted is in the queue for the
        // next line to deliver.
        pool.waitForDone();
        QCoreApplication::processEvents();
    }
};

TEST_F(ScanRunTest, OneScanAtATimeEachStartingOnAClearedToken)
{
    EXPECT_FALSE(run.scanning());
    ASSERT_TRUE(run.begin());
    EXPECT_TRUE(run.scanning());
    run.cancel();
    EXPECT_TRUE(run.token()->isCancelled());
    // Refused while the stopped scan winds down: its token stays stopped.
    EXPECT_FALSE(run.begin());
    EXPECT_TRUE(run.token()->isCancelled());
    run.end();
    EXPECT_FALSE(run.scanning());
    const std::shared_ptr<CancellationToken> before = run.token();
    ASSERT_TRUE(run.begin());
    EXPECT_FALSE(run.token()->isCancelled());
    // The token is cleared, not replaced, so whoever holds it from an earlier run sees the new
    // run's state.
    EXPECT_EQ(run.token(), before);
}

TEST_F(ScanRunTest, ProgressPassesOncePerIntervalAndOnlyWhileItsReceiverLives)
{
    auto receiver = std::make_unique<QObject>();
    QList<int> applied;
    const auto report = run.progressReporter<int>(
        receiver.get(), [&applied](QObject&, const int& value) { applied << value; });
    // At 0 ms, 1 passes and 2 is refused; at 249 ms, 3 is still refused; at 250 ms, 4 passes and 5
    // is refused. Refused values are dropped, not kept for later.
    report(1);
    report(2);
    time.advance(std::chrono::milliseconds(249));
    report(3);
    time.advance(std::chrono::milliseconds(1));
    report(4);
    report(5);
    QCoreApplication::processEvents();
    // The refused reports are gone, the last one too.
    EXPECT_EQ(applied, (QList<int> { 1, 4 }));

    time.advance(std::chrono::seconds(1));
    // The interval has passed, so this one is let through and posted; the receiver dies before the
    // event is delivered, and the value is never applied.
    report(6);
    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(applied, (QList<int> { 1, 4 }));
}

TEST_F(ScanRunTest, TheResultReachesTheMainThreadAfterWhatTheWorkPostedThere)
{
    QStringList order;
    std::optional<QString> result;
    const Qt::HANDLE mainThread = QThread::currentThreadId();
    Qt::HANDLE workOn = nullptr;
    Qt::HANDLE doneOn = nullptr;
    run.run(
        [&order, &workOn] {
            workOn = QThread::currentThreadId();
            onMainThread([&order] { order << QStringLiteral("posted"); });
            return QStringLiteral("found");
        },
        [&](const QString& found) {
            order << QStringLiteral("done");
            result = found;
            doneOn = QThread::currentThreadId();
        });
    // Always handed over later, never inside the call.
    EXPECT_TRUE(order.isEmpty());
    settle();
    EXPECT_EQ(order, (QStringList { QStringLiteral("posted"), QStringLiteral("done") }));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringLiteral("found"));
    EXPECT_NE(workOn, mainThread);
    EXPECT_EQ(doneOn, mainThread);
}

TEST_F(ScanRunTest, FolderAccessLastsUntilTheReturnedCallEndsIt)
{
    auto bookmarks = std::make_shared<FakeBookmarks>();
    Platform::ScopedSeam<Platform::Bookmarks> seam { bookmarks };
    const QStringList folders { QStringLiteral("/a"), QStringLiteral("/b") };
    const std::function<void()> endAccess = ScanRun::accessFolders(folders);
    EXPECT_EQ(bookmarks->started, folders);
    EXPECT_TRUE(bookmarks->stopped.isEmpty());
    endAccess();
    EXPECT_EQ(bookmarks->stopped, folders);
}

} // namespace
