/*
 * Counts the slots in use and queues the rest; a granted callback runs inside acquire() or
 * release(), on the caller's stack.
 */
#include "Services/SmartCare/ConcurrencyGate.h"

#include <utility>

ConcurrencyGate::ConcurrencyGate(int limit)
    : limit_(limit)
{
}

void ConcurrencyGate::acquire(std::function<void()> granted)
{
    if (inUse_ < limit_) {
        ++inUse_;
        granted();
        return;
    }
    waiters_.push_back(std::move(granted));
}

void ConcurrencyGate::release()
{
    if (!waiters_.empty()) {
        // The slot passes on as it is: inUse_ stays.
        std::function<void()> next = std::move(waiters_.front());
        // Removed before the call, as next() may itself re-enter the gate.
        waiters_.pop_front();
        next();
        return;
    }
    if (inUse_ > 0)
        --inUse_;
}
