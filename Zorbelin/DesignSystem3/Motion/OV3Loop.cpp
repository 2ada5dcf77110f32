/*
 * Splits the time after the delay into whole legs and a remainder, which is looked up on the
 * curve.
 */
#include "DesignSystem3/Motion/OV3Loop.h"

double OV3Loop::progressAt(qint64 elapsedMs) const
{
    const qint64 moving = elapsedMs - animation.delayMs;
    const qint64 leg = animation.durationMs;
    if (moving <= 0 || leg <= 0)
        return 0;
    const qint64 round = moving / leg;
    const double t = double(moving % leg) / double(leg);
    const double value = animation.curve.valueForProgress(t);
    // With legs of 400 ms, 500 ms is in leg 1 at t = 0.25, so the curve is read at 0.75.
    if (autoreverse && round % 2 == 1)
        return animation.curve.valueForProgress(1 - t);
    return value;
}
