/*
 * Hands out permits through tickets, each with its own lock and condition, so a grant wakes just
 * the thread waiting on that ticket. The semaphore's own lock guards the count and the queue, and
 * is let go before a queued ticket is granted.
 */
#include "Services/DiskTree/AsyncSemaphore.h"

bool AsyncSemaphore::Ticket::granted() const
{
    std::lock_guard lock(mutex_);
    return granted_;
}

void AsyncSemaphore::Ticket::wait()
{
    std::unique_lock lock(mutex_);
    woken_.wait(lock, [this] { return granted_; });
}

void AsyncSemaphore::Ticket::grant()
{
    {
        std::lock_guard lock(mutex_);
        granted_ = true;
    }
    woken_.notify_one();
}

std::shared_ptr<AsyncSemaphore::Ticket> AsyncSemaphore::enqueue()
{
    auto ticket = std::make_shared<Ticket>();
    std::lock_guard lock(mutex_);
    if (count_ < limit_) {
        ++count_;
        // Set without the ticket's lock, as no other thread has this ticket yet.
        ticket->granted_ = true;
    } else {
        queue_.push_back(ticket);
    }
    return ticket;
}

void AsyncSemaphore::release()
{
    std::shared_ptr<Ticket> next;
    {
        std::lock_guard lock(mutex_);
        if (queueHead_ < queue_.size()) {
            // count_ stays as it is: the permit changes hands, so a newcomer cannot slip in first.
            next = std::move(queue_[queueHead_]);
            const std::size_t served = queueHead_++;
            // With 257 served of 400 the front is erased; of 600 it stays until 301 are served.
            if (served >= compactionThreshold && queue_.size() < 2 * queueHead_) {
                queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(queueHead_));
                queueHead_ = 0;
            }
        } else if (count_ > 0) {
            --count_;
        }
    }
    if (next)
        next->grant();
}

void AsyncSemaphore::reset()
{
    std::vector<std::shared_ptr<Ticket>> waiting;
    {
        std::lock_guard lock(mutex_);
        waiting.assign(std::make_move_iterator(queue_.begin() + static_cast<long>(queueHead_)),
            std::make_move_iterator(queue_.end()));
        queue_.clear();
        queueHead_ = 0;
        count_ = 0;
    }
    for (const auto& ticket : waiting)
        ticket->grant();
}

int AsyncSemaphore::count() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

std::size_t AsyncSemaphore::queueLength() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

std::size_t AsyncSemaphore::queueHead() const
{
    std::lock_guard lock(mutex_);
    return queueHead_;
}
