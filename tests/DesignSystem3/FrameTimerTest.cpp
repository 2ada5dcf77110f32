#include "DesignSystem3/Motion/OV3FrameTimer.h"
#include "support/FakeAccessibility.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

// A window that says when its own destructor has run; QWidget's runs after it.
class Window : public QWidget
{
public:
    explicit Window(bool& gone)
        : gone_(gone)
    {
    }
    ~Window() override { gone_ = true; }

private:
    bool& gone_;
};

} // namespace

TEST(FrameTimer, AWindowBeingDestroyedIsAskedNothing)
{
    auto accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    bool gone = false;
    int callsAfterward = 0;
    auto* window = new Window(gone);
    auto* frames = new OV3FrameTimer(
        window,
        [&] {
            callsAfterward += gone ? 1 : 0;
            return true;
        },
        [&] { callsAfterward += gone ? 1 : 0; });
    window->show();
    ASSERT_TRUE(frames->isTicking());

    delete window;
    EXPECT_TRUE(gone);
    EXPECT_EQ(callsAfterward, 0);
}

TEST(FrameTimer, StopsWhenHiddenAndTicksAgainWhenShown)
{
    auto accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    QWidget view;
    int redraws = 0;
    OV3FrameTimer frames(
        &view, [] { return true; }, [&] { ++redraws; });
    view.show();
    EXPECT_TRUE(frames.isTicking());
    EXPECT_EQ(redraws, 1);
    view.hide();
    EXPECT_FALSE(frames.isTicking());
    view.show();
    EXPECT_TRUE(frames.isTicking());
    EXPECT_EQ(redraws, 2);
}

// A key that changes every third time it is read: the view is drawn once per change, never
// at the ticks between.
TEST(FrameTimer, AFrameKeyRedrawsOnlyWhenWhatIsShownChanges)
{
    auto accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    QWidget view;
    int asked = 0;
    int redraws = 0;
    OV3FrameTimer frames(
        &view, [] { return true; }, [&] { ++redraws; });
    frames.setFrameKey([&] { return ++asked / 3; });
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked >= 30; }, 60000));
    EXPECT_EQ(redraws, asked / 3 + 1);
}

// Under Reduce Motion a view is redrawn with the clock only if its motion stays there; either
// way it is still drawn once when shown.
TEST(FrameTimer, UnderReducedMotionOnlyAViewWhoseMotionStaysIsRedrawn)
{
    auto accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    accessibility->reduce = true;
    for (const bool runs : { false, true }) {
        QWidget view;
        int asked = 0;
        int redraws = 0;
        OV3FrameTimer frames(
            &view, [] { return true; }, [&] { ++redraws; });
        frames.setFrameKey([&] { return ++asked; });
        frames.setRunsUnderReducedMotion(runs);
        view.show();
        EXPECT_EQ(frames.isTicking(), runs) << runs;
        const bool ticked = QTest::qWaitFor([&] { return redraws >= 3; }, runs ? 60000 : 300);
        EXPECT_EQ(ticked, runs) << runs;
        if (!runs) {
            EXPECT_EQ(redraws, 1);
        }
    }
}

// A frame that stays the same is asked for less and less often, down to the slowest period;
// one that changes at every tick is asked for at every frame.
TEST(FrameTimer, TicksSlowDownWhileTheFrameKeyStays)
{
    auto accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    const struct {
        bool changing;
        int period;
    } cases[]
        = { { false, OV3FrameTimer::slowestPeriodMs }, { true, OV3FrameTimer::framePeriodMs } };
    for (const auto& c : cases) {
        QWidget view;
        int asked = 0;
        OV3FrameTimer frames(
            &view, [] { return true; }, [] {});
        frames.setFrameKey([&] { return c.changing ? ++asked : (++asked, 0); });
        view.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked >= 8; }, 60000));
        EXPECT_TRUE(frames.isTicking());
        EXPECT_EQ(frames.periodMs(), c.period) << c.changing;
    }
}
