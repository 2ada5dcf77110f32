/*
 * Checks that a continuation runs on the main thread and only once its event loop gets a turn.
 * Each case supplies a future that is finished already or gets finished later by another thread;
 * the test attaches the continuation, finishes the future if needed, and then processes events.
 */
#include "Foundation/ThenOnMainThread.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

TEST(ThenOnMainThreadTest, TheResultReachesTheMainThreadOnlyAfterTheCallHasReturned)
{
    struct Case {
        const char* what;
        // Gives the future and, when it is still running, finishes it.
        std::function<QFuture<QString>(std::function<void()>& finish)> make;
    };
    const Case cases[] = {
        { "finished before the call",
            [](std::function<void()>&) {
                return QtFuture::makeReadyFuture(QStringLiteral("gotowe"));
            } },
        { "finished on another thread after the call",
            [](std::function<void()>& finish) {
                // Shared, because the promise must outlive this function until finish has run.
                auto promise = std::make_shared<QPromise<QString>>();
                promise->start();
                // Joining at once means the result is in place when finish returns, so a list
                // still empty then shows queued work, not a slow thread.
                finish = [promise] {
                    std::thread([promise] {
                        promise->addResult(QStringLiteral("gotowe"));
                        promise->finish();
                    }).join();
                };
                return promise->future();
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList results;
        QList<bool> onMainThread;
        std::function<void()> finish;
        thenOnMainThread(c.make(finish), [&](QString result) {
            results << result;
            onMainThread << (QThread::currentThread() == qApp->thread());
        });
        // Unset in the first case, whose future needs no finishing.
        if (finish)
            finish();
        EXPECT_TRUE(results.isEmpty()) << "the work waits for the main thread's turn";
        QCoreApplication::processEvents();
        EXPECT_EQ(results, QStringList { QStringLiteral("gotowe") });
        EXPECT_EQ(onMainThread, QList<bool> { true });
    }
}
