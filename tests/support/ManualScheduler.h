#pragma once

#include "DesignSystem3/Overlays/OV3Scheduler.h"

#include <algorithm>
#include <vector>

// Runs scheduled work only when a test advances its clock, in the order it falls due
// (work scheduled while advancing runs too, if it falls due in the same step).
class ManualScheduler : public OV3Scheduler
{
public:
    double now = 0;

    std::shared_ptr<OV3ScheduledTask> after(double seconds, std::function<void()> action) override
    {
        auto task = std::make_shared<OV3ScheduledTask>();
        pending_.push_back({ now + seconds, sequence_++, task, std::move(action) });
        return task;
    }

    void advance(double seconds)
    {
        const double until = now + seconds;
        for (;;) {
            auto next = std::min_element(
                pending_.begin(), pending_.end(), [](const auto& a, const auto& b) {
                    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
                });
            if (next == pending_.end() || next->due > until)
                break;
            Entry entry = std::move(*next);
            pending_.erase(next);
            now = entry.due;
            if (!entry.task->isCancelled())
                entry.action();
        }
        now = until;
    }

    // Work still waiting that has not been cancelled.
    int pendingCount() const
    {
        return int(std::count_if(pending_.begin(), pending_.end(),
            [](const auto& e) { return !e.task->isCancelled(); }));
    }

private:
    struct Entry {
        double due;
        long sequence;
        std::shared_ptr<OV3ScheduledTask> task;
        std::function<void()> action;
    };
    std::vector<Entry> pending_;
    long sequence_ = 0;
};
