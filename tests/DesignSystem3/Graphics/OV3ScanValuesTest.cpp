/*
 * Checks the pure arithmetic behind the scan bar and the scan glyph, with no widget, painter or
 * clock involved. Fractions, widths and times in seconds go straight into static functions, so
 * each expected number can be worked out by hand. The tables pair ordinary values with the edges:
 * negative, non-finite and overflowing input, and bars with no width.
 */
#include "DesignSystem3/Graphics/OV3ScanValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

TEST(OV3ScanValuesTest, LabelFillAndSpokenValueForEachFraction)
{
    // The label keeps a finite fraction unclamped, while the fill and the spoken value hold it
    // within 0…1: 1.5 reads "150%" but fills 400 and speaks 100. The fill has a floor of 8, so
    // 0.005 × 400 = 2 still gives 8.
    const struct {
        double fraction;
        const char* label;
        double fillOf400;
        const char* spoken;
    } cases[] = {
        { 0, "0%", 8, "0 procent" },
        { 0.42, "42%", 168, "42 procent" },
        { 0.426, "43%", 170.4, "43 procent" },
        { 0.995, "100%", 398, "100 procent" },
        { 1, "100%", 400, "100 procent" },
        { 1.5, "150%", 400, "100 procent" },
        { -0.2, "-20%", 8, "0 procent" },
        { -0.05, "-5%", 8, "0 procent" },
        // Rounds to zero from below: no "-0%".
        { -0.004, "0%", 8, "0 procent" },
        { 0.005, "1%", 8, "1 procent" },
        { kNaN, "100%", 400, "100 procent" },
        { kInf, "100%", 400, "100 procent" },
        { -kInf, "0%", 8, "0 procent" },
        // Past every integer type, still plain digits; overflowing the product says 100%.
        { 1e20, "10000000000000000000000%", 400, "100 procent" },
        { 1e307, "100%", 400, "100 procent" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(OV3ScanValues::percentLabel(c.fraction), QString::fromUtf8(c.label));
        EXPECT_NEAR(OV3ScanValues::fillWidth(c.fraction, 400), c.fillOf400, 1e-9);
        EXPECT_EQ(OV3ScanValues::spokenValue(c.fraction), QString::fromUtf8(c.spoken));
    }
    // No fraction at all means progress is unknown, which is spoken differently from NaN.
    EXPECT_EQ(OV3ScanValues::spokenValue(std::nullopt), QStringLiteral("Skanowanie w toku"));
}

TEST(OV3ScanValuesTest, BarWithoutWidthCountsAsOnePoint)
{
    EXPECT_DOUBLE_EQ(OV3ScanValues::barWidth(0), 1);
    EXPECT_DOUBLE_EQ(OV3ScanValues::barWidth(-20), 1);
    EXPECT_DOUBLE_EQ(OV3ScanValues::barWidth(kNaN), 1);
    EXPECT_DOUBLE_EQ(OV3ScanValues::barWidth(320), 320);
    // The floor of 8 wins even over a narrower bar; the result is not cut to the bar's width.
    EXPECT_DOUBLE_EQ(OV3ScanValues::fillWidth(0.5, 1), 8);
    EXPECT_DOUBLE_EQ(OV3ScanValues::stillSegmentWidth(500), 170);
}

TEST(OV3ScanValuesTest, SweepCrossesTheBarOncePerPeriod)
{
    // The highlight is 30 % of the bar, at least 54, and x runs from -sweepWidth to the bar's
    // width. Half-way through 1.65 s on a 500 bar: -150 + 0.5 × (500 + 150) = 175.
    const struct {
        double width, t, sweepWidth, x;
    } cases[] = {
        { 500, 0, 150, -150 },
        { 500, 0.825, 150, 175 },
        { 500, 1.65, 150, -150 },
        { 500, 1.65 + 0.4125, 150, 12.5 },
        // Narrow and empty bars keep the 54-pt minimum.
        { 100, 0.825, 54, 23 },
        { 1, 0, 54, -54 },
        // A clock before its epoch still lands inside the period.
        { 500, -0.825, 150, 175 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const auto s = OV3ScanValues::sweep(c.width, c.t);
        EXPECT_NEAR(s.width, c.sweepWidth, 1e-9);
        EXPECT_NEAR(s.x, c.x, 1e-6);
    }
}

TEST(OV3ScanValuesTest, GlyphArcsTurnOppositeWaysAndStandStillUnderReduceMotion)
{
    const auto one = OV3ScanValues::glyphAngles(1, false);
    EXPECT_DOUBLE_EQ(one.outer, 82);
    EXPECT_DOUBLE_EQ(one.inner, -47);
    const auto later = OV3ScanValues::glyphAngles(10, false);
    // Whole turns are dropped but the sign stays: 820° becomes 100°, -470° becomes -110°.
    EXPECT_NEAR(later.outer, 820 - 720, 1e-9);
    EXPECT_NEAR(later.inner, -470 + 360, 1e-9);
    const auto still = OV3ScanValues::glyphAngles(10, true);
    EXPECT_DOUBLE_EQ(still.outer, 0);
    EXPECT_DOUBLE_EQ(still.inner, 0);
}
