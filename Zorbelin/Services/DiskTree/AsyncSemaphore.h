#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// Bounds the file-system calls a walk has in flight. Waiters are served strictly first
// come, first served; a permit given back passes straight to the oldest waiter.
class AsyncSemaphore
{
public:
    static constexpr int defaultLimit = 100;

    class Ticket
    {
    public:
        bool granted() const;
        void wait();

    private:
        friend class AsyncSemaphore;
        mutable std::mutex mutex_;
        std::condition_variable woken_;
        bool granted_ = false;
        void grant();
    };

    explicit AsyncSemaphore(int limit = defaultLimit)
        : limit_(limit)
    {
    }

    void acquire() { enqueue()->wait(); }
    // Takes a permit at once when one is free, else joins the queue; wait() on the ticket.
    std::shared_ptr<Ticket> enqueue();
    void release();
    // Wakes every waiter and forgets every permit.
    void reset();

    int count() const;
    int limit() const { return limit_; }
    // The waiting list as stored: served entries stay in front until it is compacted.
    std::size_t queueLength() const;
    std::size_t queueHead() const;

private:
    static constexpr std::size_t compactionThreshold = 256;

    mutable std::mutex mutex_;
    const int limit_;
    int count_ = 0;
    std::vector<std::shared_ptr<Ticket>> queue_;
    std::size_t queueHead_ = 0;
};
