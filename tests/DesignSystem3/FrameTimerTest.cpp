#include "DesignSystem3/Motion/OV3FrameTimer.h"
#include "support/FakeAccessibility.h"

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
