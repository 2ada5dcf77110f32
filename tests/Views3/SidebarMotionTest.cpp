#include "SidebarFixture.h"

namespace
{

// A sidebar on its own, its motions on a clock the test moves by hand.
class SidebarMotionTest : public SidebarFixture
{
protected:
    SidebarMotionTest()
    {
        sidebar.setMotionClock([this] { return nowMs; });
    }

    qint64 nowMs = 1000;
};

TEST_F(SidebarMotionTest, CollapsingFollowsTheSidebarMotionUnlessMotionIsReduced)
{
    sidebar.setCollapsed(true);
    EXPECT_EQ(sidebar.currentWidth(), 250);
    nowMs += 140;
    EXPECT_GT(sidebar.currentWidth(), 64);
    EXPECT_LT(sidebar.currentWidth(), 250);
    nowMs += 140;
    EXPECT_EQ(sidebar.currentWidth(), 64);

    // Read at each change: turned on now, the way back jumps.
    accessibility->reduce = true;
    sidebar.setCollapsed(false);
    EXPECT_EQ(sidebar.currentWidth(), 250);
    EXPECT_EQ(sidebar.width(), 250);
}

TEST_F(SidebarMotionTest, HoverEasesInAndAPressClearsItAtOnce)
{
    SidebarButton3* junk = sidebar.button(OV3Screen::junk);
    junk->setHovering(true);
    EXPECT_TRUE(junk->isHovering());
    EXPECT_EQ(junk->hoverProgress(), 0);
    nowMs += 75;
    EXPECT_GT(junk->hoverProgress(), 0);
    EXPECT_LT(junk->hoverProgress(), 1);
    nowMs += 75;
    EXPECT_EQ(junk->hoverProgress(), 1);

    junk->press();
    EXPECT_FALSE(junk->isHovering());
    EXPECT_EQ(junk->hoverProgress(), 0);
    EXPECT_EQ(app->screen3(), OV3Screen::junk);

    accessibility->reduce = true;
    junk->setHovering(true);
    EXPECT_EQ(junk->hoverProgress(), 1);
}

} // namespace
