/*
 * Samples a looping toggle animation at chosen times and checks the frame it returns. The table
 * test fixes the cursor position and the two flags over a 3.8 second cycle, the second test covers
 * the gradual press and switch amounts, and the last one the reduced-motion frame. A frame depends
 * on just the time and the motion flag passed in, so no test prepares state for another.
 */
#include "Views3/Screens/Onboarding/ToggleDemoTimeline.h"

#include <gtest/gtest.h>

namespace
{

struct Moment {
    double seconds;
    double cursorOffset;
    bool isOn;
    bool pressed;
};

} // namespace

TEST(ToggleDemoTimeline, OneCycleGlidesClicksSwitchesOnAndReturns)
{
    // Rows sit on both sides of a change: at 1.2 the button is still pressed and the switch off,
    // at 1.25 both have flipped. The last row is 2.0 seconds into the third cycle, since 2 × 3.8 =
    // 7.6.
    const Moment moments[] {
        { 0.0, -150, false, false },
        { 0.45, -75, false, false }, // half way along a symmetric ease
        { 0.9, 0, false, false },
        { 1.0, 0, false, true },
        { 1.2, 0, false, true },
        { 1.25, 0, true, false },
        { 3.19, 0, true, false },
        { 3.35, -75, true, false },
        { 3.5, -150, true, false },
        { 3.79, -150, true, false },
        { 3.8, -150, false, false }, // the next cycle jumps back to the start
        { 3.8 + 1.1, 0, false, true },
        { 7.6 + 2.0, 0, true, false },
    };
    for (const Moment& m : moments) {
        const ToggleDemoFrame frame = ToggleDemoTimeline::at(m.seconds, false);
        EXPECT_NEAR(frame.cursorOffset, m.cursorOffset, 0.5) << m.seconds;
        EXPECT_EQ(frame.isOn, m.isOn) << m.seconds;
        EXPECT_EQ(frame.pressed, m.pressed) << m.seconds;
    }
}

TEST(ToggleDemoTimeline, PressAndSwitchMoveSmoothlyRatherThanJump)
{
    EXPECT_EQ(ToggleDemoTimeline::at(0.99, false).pressAmount, 0);
    const double pressing = ToggleDemoTimeline::at(1.06, false).pressAmount;
    EXPECT_GT(pressing, 0.3);
    EXPECT_LT(pressing, 1);
    EXPECT_EQ(ToggleDemoTimeline::at(1.2, false).pressAmount, 1);

    // The release and the switch-over share one critically damped spring: never past the
    // end, and the press lets go exactly as the switch arrives.
    double previous = 0;
    // Starts just after the switch at 1.25, because before it the press amount is still 1 or
    // rising and the two amounts share no spring.
    for (double t = 1.26; t < 3.2; t += 0.05) {
        const ToggleDemoFrame frame = ToggleDemoTimeline::at(t, false);
        EXPECT_GE(frame.onAmount, previous) << t;
        EXPECT_LE(frame.onAmount, 1.0) << t;
        EXPECT_NEAR(frame.onAmount + frame.pressAmount, 1.0, 1e-9) << t;
        previous = frame.onAmount;
    }
    EXPECT_GT(ToggleDemoTimeline::at(1.3, false).onAmount, 0.05);
    EXPECT_LT(ToggleDemoTimeline::at(1.3, false).onAmount, 0.9);
    EXPECT_NEAR(ToggleDemoTimeline::at(2.0, false).onAmount, 1.0, 1e-3);
    // 3.9 is 0.1 seconds into the second cycle, so the amount must be back at exactly 0.
    EXPECT_EQ(ToggleDemoTimeline::at(3.9, false).onAmount, 0);
}

TEST(ToggleDemoTimeline, ReducedMotionStandsOnWithThePointerOverTheSwitch)
{
    for (double t : { 0.0, 0.5, 1.1, 2.0, 3.4, 100.0 }) {
        const ToggleDemoFrame frame = ToggleDemoTimeline::at(t, true);
        EXPECT_EQ(frame, (ToggleDemoFrame { 0, true, false, 1, 0 })) << t;
    }
}
