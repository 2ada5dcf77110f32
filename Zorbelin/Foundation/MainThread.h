#pragma once

#include "Foundation/WayOut.h"
#include "Platform/HandedOver.h"

#include <QCoreApplication>
#include <QMetaObject>

// Runs work on context's thread, posted after everything posted to it before, once that
// thread's event loop gets to it; dropped with context.
template <typename Work> void postTo(QObject* context, Work work)
{
    QMetaObject::invokeMethod(context, HandedOver(std::move(work)), Qt::QueuedConnection);
}

// Runs work on the main thread after everything posted there before it. Always posted, also
// when called on the main thread: the caller returns before the work runs. Dropped once the
// application object is going: nothing would run it, and it is not there to post to.
template <typename Work> void onMainThread(Work work)
{
    if (WayOut::applicationGoing())
        return;
    postTo(QCoreApplication::instance(), std::move(work));
}
