#pragma once

#include <QString>

#include <optional>

// What the scan progress card shows, draws and speaks for its inputs. A fraction that is not
// finite never reaches an integer conversion.
namespace OV3ScanValues
{

// The header's percentage, unclamped and without a space: 0.42 → "42%", 1.2 → "120%",
// −0.05 → "-5%". Not a number and +∞ say "100%", −∞ says "0%", as the bar speaks them.
QString percentLabel(double fraction);

// The bar's spoken value: "Skanowanie w toku" without a fraction, otherwise the clamped
// per cent (not a number counts as 100) and " procent".
QString spokenValue(std::optional<double> fraction);

// The width the bar works with: the width offered, but at least 1.
double barWidth(double offered);
// The share of the bar a fraction fills: clamped to 0…1, not a number counting as full.
double drawnShare(double fraction);
// The determinate fill: the clamped share of the bar (not a number counts as full), never
// narrower than the bar is high.
double fillWidth(double fraction, double width);

// The indeterminate sweep at time t (seconds on any continuous clock): its width, and its
// left edge from the bar's leading edge; it enters from before the bar and leaves past it
// every 1.65 s.
struct Sweep {
    double width = 0;
    double x = 0;
};
Sweep sweep(double width, double t);
// The still segment shown instead of the sweep while motion is reduced.
double stillSegmentWidth(double width);

// The activity glyph's arc angles in degrees (clockwise) at time t.
struct GlyphAngles {
    double outer = 0;
    double inner = 0;
};
GlyphAngles glyphAngles(double t, bool reduceMotion);

} // namespace OV3ScanValues
