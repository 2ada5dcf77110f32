/*
 * Maps a moment to one frame of a repeating 3.8-second cycle, keeping no state between calls. The
 * pointer glides in, presses at 1.0, releases at 1.25, which turns the switch on, and leaves from
 * 3.2.
 */
#include "Views3/Screens/Onboarding/ToggleDemoTimeline.h"

#include "DesignSystem3/Motion/OV3Animation.h"

#include <cmath>

namespace ToggleDemoTimeline
{
namespace
{

constexpr double startOffset = -150;
constexpr double pressAt = 1.0;
constexpr double releaseAt = 1.25;
constexpr double returnAt = 3.2;

// The 900 ms glide ends before the press at 1.0, and the 300 ms return ends at 3.5, before the
// cycle restarts.
const OV3Animation glide = OV3Animation::easeInOut(900);
const OV3Animation press = OV3Animation::easeOut(120);
const OV3Animation back = OV3Animation::easeInOut(300);
const OV3Spring release { 0.3, 1.0 };

double progress(const OV3Animation& animation, double secondsIn)
{
    return animation.progressAt(int(std::lround(secondsIn * 1000)));
}

} // namespace

ToggleDemoFrame at(double seconds, bool reduceMotion)
{
    if (reduceMotion)
        return { 0, true, false, 1, 0 };
    // Negative times count as 0, and 4.0 wraps to 0.2. At the wrap the switch goes back to off at
    // once.
    const double t = std::fmod(std::max(seconds, 0.0), cycleSeconds);
    ToggleDemoFrame frame;
    if (t < returnAt)
        frame.cursorOffset = startOffset * (1 - progress(glide, t));
    else
        frame.cursorOffset = startOffset * progress(back, t - returnAt);
    frame.pressed = t >= pressAt && t < releaseAt;
    frame.isOn = t >= releaseAt;
    if (frame.pressed) {
        frame.pressAmount = progress(press, t - pressAt);
    } else if (frame.isOn) {
        // The release and the switch-over share one spring.
        const double settled = release.valueAt(t - releaseAt);
        frame.onAmount = settled;
        frame.pressAmount = 1 - settled;
    }
    return frame;
}

} // namespace ToggleDemoTimeline
