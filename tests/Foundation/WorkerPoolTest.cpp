#include "Foundation/WorkerPool.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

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
    const QThread::Priority seen
        = QtConcurrent::run(&low, [] { return QThread::currentThread()->priority(); }).result();
    EXPECT_EQ(seen, QThread::LowestPriority);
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

    std::atomic<bool> ran = false;
    QThreadPool& own = WorkerPool::named(QStringLiteral("test-beside-global"), { .maxThreads = 1 });
    QtConcurrent::run(&own, [&] { ran = true; }).waitForFinished();
    EXPECT_TRUE(ran);

    release.release(globalThreads);
    global->waitForDone();
}
