/*
 * Hands out thread pools by name from one map behind a mutex. named finds or makes a pool under
 * the lock, while waitForAll and allIdle go through a list copied under it, so pools can still be
 * requested during a long wait. The map never drops a pool.
 */
#include "Foundation/WorkerPool.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace
{

QMutex& poolsMutex()
{
    static QMutex mutex;
    return mutex;
}

// Never destroyed: see the header.
QHash<QString, QThreadPool*>& allPools()
{
    static auto* pools = new QHash<QString, QThreadPool*>;
    return *pools;
}

QList<QThreadPool*> poolsNow()
{
    const QMutexLocker lock(&poolsMutex());
    return allPools().values();
}

} // namespace

QThreadPool& WorkerPool::named(const QString& name, const Options& options)
{
    QHash<QString, QThreadPool*>* pools = &allPools();
    const QMutexLocker lock(&poolsMutex());
    // Lookup and insertion share one lock, so two threads asking for a new name together get the
    // same pool.
    if (QThreadPool* existing = pools->value(name))
        return *existing;
    auto* made = new QThreadPool;
    made->setObjectName(name);
    made->setMaxThreadCount(qMax(1, options.maxThreads));
    if (options.keepThreads)
        made->setExpiryTimeout(-1);
    if (options.priority != QThread::InheritPriority)
        made->setThreadPriority(options.priority);
    pools->insert(name, made);
    return *made;
}

bool WorkerPool::waitForAll(QDeadlineTimer deadline)
{
    // The pools share one deadline: time spent waiting for one is no longer there for the next.
    for (QThreadPool* pool : poolsNow())
        if (!pool->waitForDone(int(std::max<qint64>(deadline.remainingTime(), 0))))
            return false;
    return true;
}

bool WorkerPool::allIdle()
{
    for (QThreadPool* pool : poolsNow())
        if (pool->activeThreadCount() > 0)
            return false;
    return true;
}
