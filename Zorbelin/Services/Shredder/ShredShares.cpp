#include "Services/Shredder/ShredShares.h"

#include <system_error>
#include <utility>

namespace FileShredder
{

namespace
{

// Bounds the folders held open by the stacks of shares under way.
constexpr int liveShareLimit = 8;

} // namespace

ShredShares::ShredShares(Work work)
    : work_(std::move(work))
{
}

ShredShares::~ShredShares()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (helper_.joinable())
        helper_.join();
}

void ShredShares::updateWanted()
{
    const bool someoneIdle = idle_ > 0 || !started_;
    wanted_.store(someoneIdle && offered_.empty() && live_ < liveShareLimit && !stopping_,
        std::memory_order_relaxed);
}

void ShredShares::give(std::shared_ptr<ShredShare> share)
{
    {
        const std::lock_guard lock(mutex_);
        offered_.push_back(std::move(share));
        ++live_;
        if (!started_) {
            started_ = true;
            // Without a second thread the share waits for its giver, who runs it itself.
            try {
                helper_ = std::thread([this] { helperLoop(); });
            } catch (const std::system_error&) {
            }
        }
        updateWanted();
    }
    changed_.notify_all();
}

void ShredShares::runOffered(std::unique_lock<std::mutex>& lock)
{
    const std::shared_ptr<ShredShare> taken = std::move(offered_.front());
    offered_.pop_front();
    updateWanted();
    lock.unlock();
    work_(*taken);
    lock.lock();
    taken->done = true;
    --live_;
    updateWanted();
    changed_.notify_all();
}

void ShredShares::await(const std::shared_ptr<ShredShare>& share)
{
    std::unique_lock lock(mutex_);
    while (!share->done) {
        if (!offered_.empty()) {
            runOffered(lock);
            continue;
        }
        ++idle_;
        updateWanted();
        changed_.wait(lock);
        --idle_;
        updateWanted();
    }
}

void ShredShares::helperLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!offered_.empty()) {
            runOffered(lock);
            continue;
        }
        if (stopping_)
            return;
        ++idle_;
        updateWanted();
        changed_.wait(lock);
        --idle_;
        updateWanted();
    }
}

} // namespace FileShredder
