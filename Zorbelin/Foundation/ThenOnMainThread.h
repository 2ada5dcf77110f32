#pragma once

#include "Foundation/MainThread.h"

#include <QFuture>

// Hands the future's result to work on the main thread, always posted, also when the future
// has already finished: a continuation bound to a context would then run at once, inside the
// call that attached it, and its caller would see the work end before it had shown the work
// under way. Nothing here keeps an object alive: the work checks what it touches (a QPointer,
// a weak pointer) itself.
template <typename T, typename Work> void thenOnMainThread(QFuture<T> future, Work work)
{
    future.then([work = std::move(work)](T result) mutable {
        onMainThread([work = std::move(work), result = std::move(result)]() mutable {
            work(std::move(result));
        });
    });
}
