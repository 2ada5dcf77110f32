/*
 * Keeps scheduled work in a list and runs it inside advance(), on the caller's thread. Work from
 * after() may hang on a context object, work from start() on the returned timer, whose destruction
 * clears a flag shared with the entry; live() looks at both.
 */
#include "support/FakeClock.h"

#include <algorithm>

class FakeClock::FakeTimer : public Clock::Timer
{
public:
    explicit FakeTimer(std::shared_ptr<bool> alive)
        : alive_(std::move(alive))
    {
    }
    ~FakeTimer() override { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

FakeClock::FakeClock(QDateTime start)
    : now_(std::move(start))
{
}

void FakeClock::after(
    std::chrono::milliseconds delay, QObject* context, std::function<void()> action)
{
    Entry entry;
    entry.due = now_.addMSecs(delay.count());
    // The QPointer turns null when its object dies, so this flag tells a dead context from none
    // given.
    entry.hasContext = context != nullptr;
    entry.context = context;
    entry.alive = std::make_shared<bool>(true);
    entry.action = std::move(action);
    entries_.push_back(std::move(entry));
}

std::unique_ptr<Clock::Timer> FakeClock::start(
    std::chrono::milliseconds delay, bool repeating, std::function<void()> action)
{
    Entry entry;
    entry.due = now_.addMSecs(delay.count());
    entry.interval = delay;
    entry.repeating = repeating;
    entry.alive = std::make_shared<bool>(true);
    entry.action = std::move(action);
    auto timer = std::make_unique<FakeTimer>(entry.alive);
    entries_.push_back(std::move(entry));
    return timer;
}

bool FakeClock::live(const Entry& entry) const
{
    return *entry.alive && (!entry.hasContext || entry.context);
}

void FakeClock::advance(std::chrono::milliseconds by)
{
    const QDateTime end = now_.addMSecs(by.count());
    for (;;) {
        // Each round searches afresh, because the action just run may have added work or stopped
        // timers.
        entries_.remove_if([this](const Entry& e) { return !live(e); });
        auto next = std::min_element(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.due < b.due; });
        if (next == entries_.end() || next->due > end)
            break;
        // Work already overdue must not turn the clock back.
        now_ = std::max(now_, next->due);
        // The action is copied and its entry settled before the call, so the action may destroy
        // its own timer. A 10 ms repeat advanced by 25 ms fires at 10 and 20 and is left due at
        // 30.
        std::function<void()> action = next->action;
        if (next->repeating)
            next->due = next->due.addMSecs(next->interval.count());
        else
            entries_.erase(next);
        action();
    }
    now_ = end;
}

int FakeClock::pendingCount() const
{
    return int(std::count_if(
        entries_.begin(), entries_.end(), [this](const Entry& e) { return live(e); }));
}
