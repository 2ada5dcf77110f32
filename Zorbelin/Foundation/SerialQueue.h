#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One worker thread of our own that runs tasks one after another in the order they were
// posted. The logs use it instead of the global pool, so their lines never queue behind
// long walks and never overtake one another.
class SerialQueue
{
public:
    SerialQueue();
    // Runs what is still queued, then stops the worker.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void post(std::function<void()> task);
    // Runs the task on the worker and waits for it; never call it from a task of this queue.
    void sync(const std::function<void()>& task);
    // Waits until every task posted before this call has run.
    void flush();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread worker_;
};
