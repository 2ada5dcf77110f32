#pragma once

#include <QtGlobal>

#include <deque>
#include <functional>

// A fixed number of slots handed out first come, first served. A caller that finds every
// slot taken waits in line without holding a thread: its callback runs when a slot passes
// to it. Main thread only; one per run of the check.
class ConcurrencyGate
{
public:
    explicit ConcurrencyGate(int limit);
    ConcurrencyGate(const ConcurrencyGate&) = delete;
    ConcurrencyGate& operator=(const ConcurrencyGate&) = delete;

    // Runs `granted` now when a slot is free, else once an earlier holder releases one.
    void acquire(std::function<void()> granted);
    // A freed slot goes straight to the oldest waiter; with none, it is free again.
    void release();

    int limit() const { return limit_; }
    int inUse() const { return inUse_; }
    qsizetype waiting() const { return qsizetype(waiters_.size()); }

private:
    int limit_;
    int inUse_ = 0;
    std::deque<std::function<void()>> waiters_;
};
