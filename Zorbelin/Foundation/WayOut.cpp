/*
 * Holds the state of the process's exit: two atomic flags, and a count of holds and a list of
 * hooks behind one mutex. begin sets its flag and calls the hooks; awaitWork waits in turn for the
 * named pools, the global pool and the holds, and repeats until one look finds them idle or the
 * deadline passes. leaveNow ends the process.
 */
#include "Foundation/WayOut.h"

#include "Foundation/WorkerPool.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace
{

std::atomic<bool> wayOutBegun { false };
std::atomic<bool> going { false };

// Never destroyed: work held past the bound still lets go of its hold during the exit.
struct Held {
    std::mutex mutex;
    std::condition_variable released;
    int count = 0;
    std::vector<std::function<void()>> hooks;
};

Held& held()
{
    static auto* state = new Held;
    return *state;
}

bool nothingHeldBy(QDeadlineTimer deadline)
{
    Held& state = held();
    std::unique_lock lock(state.mutex);
    return state.released.wait_until(
        lock, deadline.deadline<std::chrono::steady_clock>(), [&] { return state.count == 0; });
}

bool nothingHeld()
{
    Held& state = held();
    const std::lock_guard lock(state.mutex);
    return state.count == 0;
}

} // namespace

namespace WayOut
{

bool begun()
{
    return wayOutBegun.load(std::memory_order_acquire);
}

void begin()
{
    std::vector<std::function<void()>> hooks;
    {
        Held& state = held();
        const std::lock_guard lock(state.mutex);
        // The flag changes under the mutex that whenBegun checks it under, so a hook is either in
        // this copy or called at once by whenBegun, never both or neither.
        if (wayOutBegun.exchange(true))
            return;
        hooks = state.hooks;
    }
    // Called without the lock: a hook that calls hold() or whenBegun() would otherwise deadlock on
    // the mutex.
    for (const std::function<void()>& hook : hooks)
        hook();
}

void whenBegun(std::function<void()> hook)
{
    {
        Held& state = held();
        const std::lock_guard lock(state.mutex);
        if (!wayOutBegun.load()) {
            state.hooks.push_back(std::move(hook));
            return;
        }
    }
    hook();
}

std::shared_ptr<void> hold()
{
    Held& state = held();
    {
        const std::lock_guard lock(state.mutex);
        ++state.count;
    }
    // A shared pointer to null still runs its deleter when the last copy goes, so the deleter
    // alone gives the hold back.
    return std::shared_ptr<void>(nullptr, [](void*) {
        Held& state = held();
        {
            const std::lock_guard lock(state.mutex);
            --state.count;
        }
        state.released.notify_all();
    });
}

bool awaitWork(QDeadlineTimer deadline)
{
    // Work that ends may have started other work elsewhere: done once one look finds every
    // pool and every hold idle together.
    for (;;) {
        if (!WorkerPool::waitForAll(deadline))
            return false;
        if (!QThreadPool::globalInstance()->waitForDone(
                int(std::max<qint64>(deadline.remainingTime(), 0))))
            return false;
        if (!nothingHeldBy(deadline))
            return false;
        // A held thread may queue a pool task just before it lets go, after the pools were waited
        // for; this second look catches that and sends the loop round again.
        if (WorkerPool::allIdle() && QThreadPool::globalInstance()->activeThreadCount() == 0
            && nothingHeld())
            return true;
        if (deadline.hasExpired())
            return false;
    }
}

void markApplicationGoing()
{
    going.store(true, std::memory_order_release);
}

bool applicationGoing()
{
    return going.load(std::memory_order_acquire);
}

void leaveNow(int code, const std::function<void()>& flush)
{
    if (flush)
        flush();
    // _exit does not write out stdio buffers, so text still in them would be lost without this.
    std::fflush(nullptr);
    ::_exit(code);
}

} // namespace WayOut
