/*
 * Pure functions that turn a progress fraction, a width or a time into the labels, lengths and
 * angles of the scan display. They keep no state, so equal inputs give equal results, and each
 * fraction function settles values that are not finite itself.
 */
#include "DesignSystem3/Graphics/OV3ScanValues.h"

#include <algorithm>
#include <cmath>

namespace OV3ScanValues
{

namespace
{

constexpr double barHeight = 8;
constexpr double sweepPeriod = 1.65;

// A whole number as plain digits, for values far beyond any integer type too.
QString digits(double whole)
{
    // Negative zero also equals 0 and is replaced, so -0.004 reads "0%" and not "-0%".
    return QString::number(whole == 0 ? 0.0 : whole, 'f', 0);
}

double spokenPercent(double fraction)
{
    // Not a number must be caught before the rounding below, which would pass it on.
    if (std::isnan(fraction) || fraction >= 1)
        return 100;
    return std::round(std::max(fraction, 0.0) * 100);
}

} // namespace

double drawnShare(double fraction)
{
    // std::clamp would hand a NaN back unchanged, so it is tested first.
    return std::isnan(fraction) ? 1 : std::clamp(fraction, 0.0, 1.0);
}

QString percentLabel(double fraction)
{
    double whole = std::round(fraction * 100);
    // Also a finite fraction so large that the product overflows.
    if (!std::isfinite(whole))
        whole = spokenPercent(fraction);
    return digits(whole) + QLatin1Char('%');
}

QString spokenValue(std::optional<double> fraction)
{
    if (!fraction)
        return QStringLiteral("Skanowanie w toku");
    return digits(spokenPercent(*fraction)) + QStringLiteral(" procent");
}

double barWidth(double offered)
{
    return std::isfinite(offered) ? std::max(offered, 1.0) : 1.0;
}

double fillWidth(double fraction, double width)
{
    // For a width of 200, a fraction of 0.01 gives 2 and is raised to 8.
    return std::max(width * drawnShare(fraction), barHeight);
}

Sweep sweep(double width, double t)
{
    // The second fmod brings negative times into the period too: t = -0.33 becomes 1.32, a phase
    // of 0.8.
    const double phase
        = std::fmod(std::fmod(t, sweepPeriod) + sweepPeriod, sweepPeriod) / sweepPeriod;
    const double s = std::max(0.3 * width, 54.0);
    // At width 200 the segment is 60 wide and x runs from -60 towards 200; phase 0.8 gives 260 *
    // 0.8 - 60 = 148.
    return { s, (width + s) * phase - s };
}

double stillSegmentWidth(double width)
{
    return width * 0.34;
}

GlyphAngles glyphAngles(double t, bool reduceMotion)
{
    if (reduceMotion)
        return {};
    // fmod keeps the sign, so the inner angle turns the other way: at t = 10 the angles are 100
    // and -110.
    return { std::fmod(82 * t, 360), std::fmod(-47 * t, 360) };
}

} // namespace OV3ScanValues
