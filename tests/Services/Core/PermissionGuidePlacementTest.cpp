/*
 * Checks where the guide panel goes for a given settings window and screen. Each row of the table
 * runs as its own test, which compares the position and size of the frame. The rows keep the panel
 * 16 inside the screen's edges and, where there is room, 10 below the window.
 */
#include "Services/Core/PermissionGuidePlacement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

// Since y grows upwards, y() of each rectangle is its lower edge. Without a settings window the
// panel is centred.
struct Case {
    const char* what;
    std::optional<QRectF> settings;
    QRectF screen;
    QRectF expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// failures then show the row's description.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

class PermissionGuidePlacementTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(PermissionGuidePlacementTest, PlacesThePanel)
{
    const Case& c = GetParam();
    const QRectF frame = PermissionGuidePlacement::frame(c.settings, c.screen);
    EXPECT_DOUBLE_EQ(frame.x(), c.expected.x());
    EXPECT_DOUBLE_EQ(frame.y(), c.expected.y());
    EXPECT_DOUBLE_EQ(frame.width(), c.expected.width());
    EXPECT_DOUBLE_EQ(frame.height(), c.expected.height());
}

// y grows upwards: a smaller y is lower on the screen.
const QRectF laptop(0, 0, 1440, 875);

// A window at 500, 300 that is 400 wide gives x = 700 - 260 = 440 and y = 300 - 10 - 76 = 214. A
// lower edge of 102 leaves y at 16, the limit; 101 would give 15, so the panel moves to 101 + 6 =
// 107.
INSTANTIATE_TEST_SUITE_P(Frames, PermissionGuidePlacementTest,
    ::testing::Values(Case { "no settings window: centred in the inset area", std::nullopt, laptop,
                          { 340, 399.5, 760, 76 } },
        Case { "no settings window on a second screen", std::nullopt, { 1440, -200, 1920, 1055 },
            { 2020, 289.5, 760, 76 } },
        Case { "a narrow window gets the minimum width, 10 below it", QRectF(500, 300, 400, 500),
            laptop, { 440, 214, 520, 76 } },
        Case { "exactly room for the gap below", QRectF(500, 102, 400, 500), laptop,
            { 440, 16, 520, 76 } },
        Case { "no room below: over the window's lower edge", QRectF(500, 101, 400, 500), laptop,
            { 440, 107, 520, 76 } },
        Case { "a wide window gives an equally wide panel", QRectF(100, 300, 1000, 500), laptop,
            { 100, 214, 1000, 76 } },
        Case { "pushed in from the left edge", QRectF(0, 300, 400, 500), laptop,
            { 16, 214, 520, 76 } },
        Case { "pushed in from the right edge", QRectF(1300, 300, 400, 500), laptop,
            { 904, 214, 520, 76 } },
        Case { "a window wider than the area: the right clamp wins", QRectF(-100, 300, 2000, 500),
            laptop, { 16, 214, 1408, 76 } },
        Case { "a screen narrower than 552: as wide as the area", std::nullopt, { 0, 0, 500, 875 },
            { 16, 399.5, 468, 76 } },
        Case { "a narrow screen with a window", QRectF(50, 300, 400, 500), { 0, 0, 500, 875 },
            { 16, 214, 468, 76 } },
        Case { "a screen shorter than 108: as tall as the area", std::nullopt, { 0, 0, 1440, 100 },
            { 340, 16, 760, 68 } },
        Case { "overlap clamped under the area's top", QRectF(500, 60, 400, 80),
            { 0, 0, 1440, 150 }, { 440, 58, 520, 76 } },
        Case { "an empty screen gives an empty panel", std::nullopt, { 0, 0, 0, 0 },
            { 0, 0, 0, 0 } }));

} // namespace
