#include "Models/AppState.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/Sidebar3.h"
#include "support/FakeAccessibility.h"
#include "support/ShellHarness.h"

#include <gtest/gtest.h>

namespace
{

// A sidebar on its own, its motions on a clock the test moves by hand.
class SidebarMotionTest : public ::testing::Test
{
protected:
    SidebarMotionTest()
    {
        shell.completeOnboarding();
        sidebar.setMotionClock([this] { return nowMs; });
    }

    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    ShellHarness shell;
    std::unique_ptr<AppState> app = shell.makeState();
    SmartCareOrchestrator orchestrator;
    Sidebar3 sidebar { *app, orchestrator, shell.logger() };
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
