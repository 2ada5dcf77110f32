#pragma once

#include <cmath>

// A share handed to a measuring view, made drawable: 0 or less (and anything not a number)
// counts as 0, above 1 as 1.
inline double ov3ClampFraction(double fraction)
{
    if (std::isnan(fraction) || fraction <= 0)
        return 0;
    if (fraction > 1)
        return 1;
    return fraction;
}
