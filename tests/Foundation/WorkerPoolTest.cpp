#include "Foundation/WorkerPool.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

TEST(WorkerPool, OneNameIsOnePoolMadeByItsFirstRequest)
{
    QThreadPool& first = WorkerPool::named(QStringLiteral("test-one-name"), { .maxThreads = 3 });
    QThreadPool& again = WorkerPool::named(QStringLiteral("test-one-name"), { .maxThreads = 7 });
    QThreadPool& other = WorkerPool::named(QStringLiteral("test-other-name"), { .maxThreads = 1 });

    EXPECT_EQ(&first, &again);
    EXPECT_NE(&first, &other);
    EXPECT_NE(&first, QThreadPool::globalInstance());
    EXPECT_EQ(first.maxThreadCount(), 3);
    EXPECT_EQ(other.maxThreadCount(), 1);
    EXPECT_EQ(first.objectName(), QStringLiteral("test-one-name"));
    EXPECT_EQ(
        WorkerPool::named(QStringLiteral("test-no-threads"), { .maxThreads = 0 }).maxThreadCount(),
        1);
}

TEST(WorkerPool, OptionsReachThePool)
{
    QThreadPool& waiting = WorkerPool::named(
        QStringLiteral("test-keeps-threads"), { .maxThreads = 2, .keepThreads = true });
    EXPECT_EQ(waiting.expiryTimeout(), -1);
    QThreadPool& ordinary = WorkerPool::named(QStringLiteral("test-ordinary"), {});
    EXPECT_GE(ordinary.expiryTimeout(), 0);

    QThreadPool& low = WorkerPool::named(QStringLiteral("test-low-priority"),
        { .maxThreads = 1, .priority = QThread::LowestPriority });
    const QFuture<QThread::Priority> seen
        = QtConcurrent::run(&low, [] { return QThread::currentThread()->priority(); });
    // Waiting on the future itself would run the task on this thread whenever the pool's idle
    // thread had not yet taken it; the pool's own wait leaves it to the pool.
    low.waitForDone();
    EXPECT_EQ(seen.result(), QThread::LowestPriority);
}

// The reason for a pool of one's own: its work runs while every global thread is held.
TEST(WorkerPool, RunsWhileTheGlobalPoolIsFull)
{
    QThreadPool* global = QThreadPool::globalInstance();
    const int globalThreads = global->maxThreadCount();
    QSemaphore release;
    QSemaphore holding;
    for (int i = 0; i < globalThreads; ++i) {
        global->start([&] {
            holding.release();
            release.acquire();
        });
    }
    holding.acquire(globalThreads);

    QThreadPool& own = WorkerPool::named(QStringLiteral("test-beside-global"), { .maxThreads = 1 });
    // Not a wait on the future, which would run queued work on this thread whatever the pool.
    QSemaphore ran;
    own.start([&] { ran.release(); });
    EXPECT_TRUE(ran.tryAcquire(1, 10000));

    release.release(globalThreads);
    global->waitForDone();
}
