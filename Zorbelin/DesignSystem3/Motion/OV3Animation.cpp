/*
 * Maps time since a trigger to progress, through a delay and then either an easing curve or a
 * spring. The factories build the values, and a spring, when set, takes precedence over curve and
 * duration.
 */
#include "DesignSystem3/Motion/OV3Animation.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

double OV3Spring::valueAt(double seconds) const
{
    if (seconds <= 0)
        return 0;
    // The lower limits keep a zero response from dividing by zero and a negative damping from
    // making the swings grow.
    const double omega = 2 * std::numbers::pi / std::max(response, 1e-3);
    const double zeta = std::max(dampingFraction, 0.0);
    // Damping of exactly 1 must not enter this branch, as damped would be 0 and is divided by.
    if (zeta < 1) {
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        const double envelope = std::exp(-zeta * omega * seconds);
        return 1
            - envelope
            * (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
    }
    // Critically damped (and overdamped, approximated as critical).
    return 1 - (1 + omega * seconds) * std::exp(-omega * seconds);
}

// Tries times in steps of 16 ms and samples the next 200 ms after each; the limit of about 10 s
// ends the search for an undamped spring.
int OV3Spring::settlingMs() const
{
    for (int ms = 16;; ms += 16) {
        bool settled = true;
        // The motion must stay near its end, not merely pass through it.
        for (int ahead = 0; ahead <= 200 && settled; ahead += 20)
            settled = std::abs(1 - valueAt((ms + ahead) / 1000.0)) < 1e-3;
        if (settled || ms > 10000)
            return ms;
    }
}

int OV3Animation::totalMs() const
{
    return delayMs + (spring ? spring->settlingMs() : durationMs);
}

double OV3Animation::progressAt(int elapsedMs) const
{
    const int moving = elapsedMs - delayMs;
    if (moving <= 0)
        return 0;
    // Snaps to exactly 1 once settled, dropping the small remainder.
    if (spring)
        return moving >= spring->settlingMs() ? 1.0 : spring->valueAt(moving / 1000.0);
    if (durationMs <= 0 || moving >= durationMs)
        return 1;
    // With a delay of 100 and a duration of 400, 200 ms after the trigger reads the curve at 0.25.
    return curve.valueForProgress(double(moving) / durationMs);
}

OV3Animation OV3Animation::bezier(
    double x1, double y1, double x2, double y2, int durationMs, int delayMs)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return { curve, durationMs, delayMs, std::nullopt };
}

OV3Animation OV3Animation::easeInOut(int durationMs, int delayMs)
{
    return bezier(0.42, 0, 0.58, 1, durationMs, delayMs);
}

OV3Animation OV3Animation::easeOut(int durationMs, int delayMs)
{
    return bezier(0, 0, 0.58, 1, durationMs, delayMs);
}

OV3Animation OV3Animation::linear(int durationMs, int delayMs)
{
    return { QEasingCurve(QEasingCurve::Linear), durationMs, delayMs, std::nullopt };
}

OV3Animation OV3Animation::springy(OV3Spring spring)
{
    return { QEasingCurve(QEasingCurve::Linear), 0, 0, spring };
}
