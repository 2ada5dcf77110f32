#include "Foundation/WorkerPool.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

QThreadPool& WorkerPool::named(const QString& name, const Options& options)
{
    static QMutex mutex;
    // Never destroyed: see the header.
    static auto* pools = new QHash<QString, QThreadPool*>;

    const QMutexLocker lock(&mutex);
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
