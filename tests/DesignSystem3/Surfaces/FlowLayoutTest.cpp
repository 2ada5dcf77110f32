/*
 * Feeds lists of child sizes to OV3FlowLayout::place, without any widgets, and compares the
 * positions and the total size with literal values.
 */
#include "DesignSystem3/Surfaces/OV3FlowLayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// An infinite width is never exceeded by a row's sum, so nothing breaks.
constexpr double unlimited = std::numeric_limits<double>::infinity();

struct FlowCase {
    const char* name;
    QList<QSizeF> sizes;
    double width;
    QList<QPointF> positions;
    QSizeF size;
};

} // namespace

TEST(OV3FlowLayout, PlacesChildrenInRowsThatBreakOnlyWhenTheNextWouldNotFit)
{
    const QList<FlowCase> cases {
        { "nothing to place", {}, 100, {}, { 0, 0 } },
        { "no width proposed keeps one row", { { 50, 10 }, { 60, 20 }, { 70, 15 } }, unlimited,
            { { 0, 0 }, { 64, 0 }, { 138, 0 } }, { 208, 20 } },
        { "an exact fit stays in the row", { { 50, 10 }, { 36, 10 } }, 100, { { 0, 0 }, { 64, 0 } },
            { 100, 10 } },
        { "one point too wide breaks, spacing between rows", { { 50, 10 }, { 37, 30 } }, 100,
            { { 0, 0 }, { 0, 24 } }, { 50, 54 } },
        { "a child wider than the row stays first and overflows",
            { { 150, 10 }, { 20, 10 }, { 200, 12 } }, 100, { { 0, 0 }, { 0, 24 }, { 0, 48 } },
            { 200, 60 } },
        { "row height is the tallest child of the row", { { 40, 10 }, { 40, 30 }, { 40, 5 } }, 100,
            { { 0, 0 }, { 54, 0 }, { 0, 44 } }, { 94, 49 } },
    };
    for (const FlowCase& c : cases) {
        // The gap of 14 applies both ways. 50 + 14 + 36 is exactly 100 and stays; with 37 the sum
        // is 101, so the second child drops to 10 + 14 = 24 and the total height is 24 + 30 = 54.
        const auto placement = OV3FlowLayout::place(c.sizes, c.width, 14);
        EXPECT_EQ(placement.positions, c.positions) << c.name;
        EXPECT_EQ(placement.size, c.size) << c.name;
    }
}
