#pragma once

#include <functional>
#include <utility>
#include <vector>

// A count of runs under way, and who waits for none to be: the way out waits on it before
// the process lets go. Main thread only; a waiter runs at once when nothing runs.
class RunsUnderWay
{
public:
    void begin() { ++running_; }

    void end()
    {
        if (--running_ > 0)
            return;
        for (std::function<void()>& then : std::exchange(waiting_, {}))
            then();
    }

    void thenWhenNone(std::function<void()> then)
    {
        if (!then)
            return;
        if (running_ == 0)
            then();
        else
            waiting_.push_back(std::move(then));
    }

private:
    int running_ = 0;
    std::vector<std::function<void()>> waiting_;
};
