#pragma once

#include <QEasingCurve>

#include <optional>

// A damped oscillator that settles at 1: `response` is the period of the undamped motion in
// seconds, `dampingFraction` 1 means critically damped, below 1 it overshoots.
struct OV3Spring {
    double response = 0.5;
    double dampingFraction = 0.825;

    // The position at a time in seconds after the start, 0 at the start.
    double valueAt(double seconds) const;
    // Milliseconds until the motion stays within a thousandth of its end.
    int settlingMs() const;
};

// One named motion: a timing curve (or a spring), its duration and a delay before it starts.
struct OV3Animation {
    QEasingCurve curve = QEasingCurve(QEasingCurve::Linear);
    int durationMs = 0;
    int delayMs = 0;
    std::optional<OV3Spring> spring;

    // Delay and motion together.
    int totalMs() const;
    // Progress from 0 to 1 (a spring may pass 1) at a time after the trigger.
    double progressAt(int elapsedMs) const;

    static OV3Animation bezier(
        double x1, double y1, double x2, double y2, int durationMs, int delayMs = 0);
    static OV3Animation easeInOut(int durationMs, int delayMs = 0);
    static OV3Animation easeOut(int durationMs, int delayMs = 0);
    static OV3Animation linear(int durationMs, int delayMs = 0);
    static OV3Animation springy(OV3Spring spring);
};
