#include "Services/LargeFiles/CountMilestones.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Two walkers side by side: one took the count 2,000 and the other, before the first came
// to report it, walked on to 2,500 and reported first.
TEST(CountMilestones, AMilestoneReachedButReportedLateComesInOrderAndOnce)
{
    struct Case {
        const char* name;
        std::vector<qint64> reachedInReportOrder;
        std::vector<qint64> reported;
    };
    const Case cases[] = {
        { "in turn", { 1, 500, 1000, 1500 }, { 1, 500, 1000, 1500 } },
        { "the higher reported first", { 1, 500, 1500, 2500, 2000 },
            { 1, 500, 1000, 1500, 2000, 2500 } },
        { "a count between milestones", { 1, 1203, 999, 1500 }, { 1, 500, 1000, 1500 } },
        { "none reached", { 0 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountMilestones milestones(500);
        std::vector<qint64> reported;
        for (const qint64 reached : c.reachedInReportOrder)
            milestones.reportUpTo(reached, [&](qint64 count) { reported.push_back(count); });
        EXPECT_EQ(reported, c.reported);
    }
}

TEST(CountMilestones, TheFirstCountAndEveryStepAreMilestones)
{
    EXPECT_TRUE(CountMilestones::isMilestone(1, 500));
    EXPECT_TRUE(CountMilestones::isMilestone(2500, 500));
    EXPECT_FALSE(CountMilestones::isMilestone(2, 500));
    EXPECT_FALSE(CountMilestones::isMilestone(2499, 500));
}

} // namespace
