#pragma once

// The switch demonstration of the access guide as a function of time, so that every frame
// of its loop can be drawn, and checked, at any moment.
struct ToggleDemoFrame {
    // The pointer's horizontal offset from its resting place over the switch.
    double cursorOffset = -150;
    // The switch's and the press's own states, as the loop sets them.
    bool isOn = false;
    bool pressed = false;
    // How far the drawing has moved towards "on" and towards "pressed", 0 to 1.
    double onAmount = 0;
    double pressAmount = 0;

    bool operator==(const ToggleDemoFrame&) const = default;
};

namespace ToggleDemoTimeline
{

constexpr double cycleSeconds = 3.8;

// The frame at a time in seconds since the demonstration came on screen. With reduced
// motion the switch stands on, the pointer over it, at every moment.
ToggleDemoFrame at(double seconds, bool reduceMotion);

} // namespace ToggleDemoTimeline
