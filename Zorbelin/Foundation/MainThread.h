#pragma once

#include <QCoreApplication>
#include <QMetaObject>

// Runs work on the main thread after everything posted there before it. Always posted, also
// when called on the main thread: the caller returns before the work runs.
template <typename Work> void onMainThread(Work work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}
