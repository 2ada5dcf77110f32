/*
 * Runs posted tasks on one worker thread: post appends under the mutex and wakes the worker, which
 * takes tasks from the front and runs them unlocked, so a task may post more.
 */
#include "Foundation/SerialQueue.h"

#include <future>

SerialQueue::SerialQueue()
    : worker_([this] { run(); })
{
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void SerialQueue::post(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void SerialQueue::sync(const std::function<void()>& task)
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    post([&task, &done] {
        if (task)
            task();
        done.set_value();
    });
    finished.wait();
}

void SerialQueue::flush()
{
    // The empty task is a marker: the worker reaches it after everything posted earlier.
    sync({});
}

void SerialQueue::run()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Stopping alone does not end the loop; tasks still queued run before the destructor's
            // join returns.
            if (tasks_.empty())
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}
