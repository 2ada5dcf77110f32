#include "Views3/WindowGeometry.h"

#include <gtest/gtest.h>

namespace
{

using namespace WindowGeometry;

const QRectF kLarge { 0, 0, 2560, 1415 };

TEST(WindowGeometryTest, FirstLaunchTakesEightyFivePercentCentred)
{
    const QRectF visible { 0, 25, 1440, 875 };
    const Preparation first = prepare({ 100, 100, 1280, 820 }, visible, false, { visible });
    EXPECT_TRUE(first.sizedForFirstLaunch);
    EXPECT_EQ(first.frame.size(), QSizeF(1224, 743.75));
    EXPECT_EQ(first.frame.center(), visible.center());

    const Preparation second = prepare({ 100, 100, 1280, 820 }, visible, true, { visible });
    EXPECT_FALSE(second.sizedForFirstLaunch);
    EXPECT_EQ(second.frame, QRectF(100, 80, 1280, 820));
}

TEST(WindowGeometryTest, TooSmallWindowsAreForcedToTheWholeMinimumSize)
{
    struct Case {
        QRectF frame;
        QRectF visible;
        QSizeF minimum;
        std::optional<QSizeF> forced;
        QRectF result;
    };
    const Case cases[] = {
        { { 40, 60, 800, 500 }, kLarge, { 900, 560 }, QSizeF(900, 560), { 40, 60, 900, 560 } },
        // Either side below the minimum resets both, so the longer side shrinks.
        { { 40, 60, 1400, 500 }, kLarge, { 900, 560 }, QSizeF(900, 560), { 40, 60, 900, 560 } },
        { { 40, 60, 1000, 700 }, kLarge, { 900, 560 }, std::nullopt, { 40, 60, 1000, 700 } },
        { { 0, 0, 800, 500 }, { 0, 0, 800, 500 }, { 800, 500 }, std::nullopt, { 0, 0, 800, 500 } },
    };
    for (const Case& c : cases) {
        const Preparation p = prepare(c.frame, c.visible, true, { c.visible });
        EXPECT_EQ(p.minimumSize, c.minimum);
        EXPECT_EQ(p.forcedTo, c.forced);
        EXPECT_EQ(p.frame, c.result);
    }
    EXPECT_EQ(describe({ 900, 560 }), QStringLiteral("(900.0, 560.0)"));
    EXPECT_EQ(describe({ 1224, 743.75 }), QStringLiteral("(1224.0, 743.75)"));
}

// The screen's bound never takes the window below what its content needs: a window that
// holds a 1024 x 700 content with a 5-point border is forced up to that, not to 900 x 560.
TEST(WindowGeometryTest, TheContentsMinimumRaisesTheScreensBound)
{
    const QSizeF content(1034, 710);
    const Preparation small = prepare({ 40, 60, 900, 560 }, kLarge, true, { kLarge }, content);
    EXPECT_EQ(small.minimumSize, content);
    EXPECT_EQ(small.forcedTo, content);
    EXPECT_EQ(small.frame, QRectF(40, 60, 1034, 710));
    // Above the bound on one side only: that side is the content's, the other the bound's.
    EXPECT_EQ(minimumSize(kLarge, { 1034, 400 }), QSizeF(1034, 560));
}

TEST(WindowGeometryTest, FramesAreKeptInsideTheVisibleArea)
{
    const QRectF visible { 0, 40, 1440, 860 };
    struct Case {
        QRectF frame;
        QRectF expected;
    };
    const Case cases[] = {
        { { 1000, 500, 1000, 700 }, { 440, 200, 1000, 700 } },
        { { -300, 10, 1000, 700 }, { 0, 40, 1000, 700 } },
        { { 10, 10, 3000, 2000 }, { 0, 40, 1440, 860 } },
        { { 200, 100, 1000, 700 }, { 200, 100, 1000, 700 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(clampToVisible(c.frame, visible), c.expected) << c.frame.x();

    // A window on a disconnected display is clamped into the main screen; no centring.
    const Preparation lost = prepare({ 5000, 3000, 1000, 700 }, visible, true, { visible });
    EXPECT_EQ(lost.frame, QRectF(440, 200, 1000, 700));
    EXPECT_FALSE(lost.centredOffScreen);
    // Only when the clamped frame meets no screen at all is it centred.
    const Preparation fallback
        = prepare({ 10, 10, 1000, 700 }, fallbackVisibleFrame, true, { { 4000, 0, 100, 100 } });
    EXPECT_TRUE(fallback.centredOffScreen);
    EXPECT_EQ(fallback.frame.center(), fallbackVisibleFrame.center());
}

TEST(WindowGeometryTest, ButtonsMoveOnlyWhenOffCentreByMoreThanHalfAPoint)
{
    // A 28-point container holding a 14-point button: centred on 52 points the origin is -5.
    EXPECT_EQ(centredButtonY(28, 14, 7), -5.0);
    EXPECT_FALSE(centredButtonY(28, 14, -5.5));
    EXPECT_EQ(centredButtonY(28, 14, -5.6), -5.0);
    EXPECT_EQ(centredButtonY(52, 12, 0), 20.0);
}

TEST(WindowGeometryTest, FlipConvertsBothWays)
{
    const QRectF bottomLeft { 100, 50, 400, 300 };
    const QRectF topLeft = flip(bottomLeft, 1000);
    EXPECT_EQ(topLeft, QRectF(100, 650, 400, 300));
    EXPECT_EQ(flip(topLeft, 1000), bottomLeft);
}

} // namespace
