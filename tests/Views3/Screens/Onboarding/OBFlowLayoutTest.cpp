/*
 * Checks row breaking twice: as plain arithmetic through OBFlowLayout::place, which needs no
 * widgets, and then on the real pills of an OBLeftColumn, where rows are read back from the pills'
 * positions.
 */
#include "Views3/Screens/Onboarding/OBFlowLayout.h"
#include "Views3/Screens/Onboarding/OBLeftColumn.h"
#include "Views3/Screens/Onboarding/OBModulePill.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <limits>

namespace
{

// No finite row is wider than infinity, so this width never forces a break.
constexpr double unlimited = std::numeric_limits<double>::infinity();

struct FlowCase {
    const char* name;
    QList<QSizeF> sizes;
    double width;
    QList<QPointF> positions;
    QSizeF size;
};

} // namespace

TEST(OBFlowLayout, PlacesChildrenInRowsThatBreakOnlyWhenTheNextWouldNotFit)
{
    // With a spacing of 14, 50 + 14 + 36 = 100 just fits, while 37 makes 101 and moves down to y =
    // 10 + 14 = 24. In the last case the third child would reach 148, so it starts at 30 + 14 = 44
    // and the total height is 44 + 5 = 49.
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
        const auto placement = OBFlowLayout::place(c.sizes, c.width, 14);
        EXPECT_EQ(placement.positions, c.positions) << c.name;
        EXPECT_EQ(placement.size, c.size) << c.name;
    }
}

TEST(OBFlowLayout, PillCloudWrapsWithTheColumnAndEveryRowStartsAtTheLeadingEdge)
{
    OBLeftColumn column(22);
    QWidget* cloud = column.pillCloud();
    const QList<OBModulePill*> pills = cloud->findChildren<OBModulePill*>();
    ASSERT_EQ(pills.size(), OBLeftColumn::pills().size());

    // Events must run after the resize so that pending layout work is done before positions are
    // read. A pill opens a row when its y differs from the previous pill's, which relies on
    // findChildren returning the pills in layout order.
    auto rowsAt = [&](int width) {
        column.resize(width, 560);
        column.show();
        QCoreApplication::processEvents();
        QList<int> rowStarts;
        // Differs from the y of a pill in the top row, so the first pill is counted as a row
        // start.
        int lastY = -1;
        for (const QWidget* pill : pills) {
            if (pill->y() != lastY) {
                rowStarts.append(pill->x());
                lastY = pill->y();
            }
        }
        return rowStarts;
    };
    const QList<int> wide = rowsAt(498);
    const QList<int> narrow = rowsAt(300);
    EXPECT_GT(narrow.size(), wide.size());
    for (int start : wide + narrow)
        EXPECT_EQ(start, 0);
    // The cloud never grows past its limit, however wide the column.
    rowsAt(900);
    EXPECT_LE(cloud->width(), 430);
    // Narrower than any pill: one pill per row, each overflowing from the leading edge.
    EXPECT_EQ(rowsAt(120).size(), pills.size());
}
