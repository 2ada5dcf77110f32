#pragma once

#include <QtGlobal>

// The counts a walk reports on its way: the first one and then every `every`, each once and
// in rising order. Walkers side by side reach their counts in one order and come to report
// them in another, so whoever reports gives every milestone reached but not yet reported,
// and a milestone someone else reported already is not given again. Not thread-safe: the
// caller holds the lock its reports are made under.
class CountMilestones
{
public:
    explicit CountMilestones(qint64 every)
        : every_(every > 0 ? every : 1)
    {
    }

    static bool isMilestone(qint64 count, qint64 every) { return count == 1 || count % every == 0; }

    // Reports, through `report(count)`, every milestone up to `reached` not reported before,
    // lowest first.
    template <typename Report> void reportUpTo(qint64 reached, Report&& report)
    {
        while (next_ <= reached) {
            const qint64 milestone = next_;
            next_ = (next_ / every_ + 1) * every_;
            report(milestone);
        }
    }

private:
    qint64 every_;
    qint64 next_ = 1;
};
