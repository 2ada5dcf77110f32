#pragma once

#include "Foundation/WayOut.h"

#include <QCoreApplication>
#include <QMetaObject>

// Runs work on the main thread after everything posted there before it. Always posted, also
// when called on the main thread: the caller returns before the work runs. Dropped once the
// application object is going: nothing would run it, and it is not there to post to.
template <typename Work> void onMainThread(Work work)
{
    if (WayOut::applicationGoing())
        return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}
