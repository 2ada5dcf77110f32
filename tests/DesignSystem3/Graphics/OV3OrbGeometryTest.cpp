/*
 * Checks the numbers behind the orb, the 3D tile and the pointer parallax without painting
 * anything. A pointer position is normalised to −1…1 on each axis; from such a cursor come the
 * orb's light and offsets, and the tilt angles that transform turns into a perspective matrix.
 * Many expected values are a fraction of the size held between limits, so the cases sit on both
 * sides of each threshold.
 */
#include "DesignSystem3/Graphics/OV3OrbGeometry.h"
#include "DesignSystem3/Graphics/OV3ParallaxGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

void expectNear(QPointF actual, QPointF expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

} // namespace

TEST(OV3OrbGeometryTest, GlowAndTravelFollowTheSizeThresholds)
{
    // Blur is 0.12 of the size, held between 6 and 18: 149 gives 17.88, while 40 would give 4.8
    // and is raised to 6. Below 150 the drop is 0.16 of the size, so 149 gives 23.84; from 150 on
    // it is a fixed 30 and the opacity rises from 0.7 to 0.9. Travel changes from 8 to 14 at 190.
    const struct {
        double size, blur, drop, opacity, travel;
    } cases[] = {
        { 240, 18, 30, 0.9, 14 },
        { 190, 18, 30, 0.9, 14 },
        { 189, 18, 30, 0.9, 8 },
        { 150, 18, 30, 0.9, 8 },
        { 149, 17.88, 23.84, 0.7, 8 },
        { 40, 6, 6.4, 0.7, 8 },
        { 28, 6, 4.48, 0.7, 8 },
    };
    for (const auto& c : cases) {
        const auto g = OV3OrbGeometry::make(c.size, {}, false);
        EXPECT_NEAR(g.glowBlur, c.blur, 1e-9) << c.size;
        EXPECT_NEAR(g.glowDrop, c.drop, 1e-9) << c.size;
        EXPECT_DOUBLE_EQ(g.glowOpacity, c.opacity) << c.size;
        EXPECT_DOUBLE_EQ(g.travel, c.travel) << c.size;
    }
}

TEST(OV3OrbGeometryTest, ParallaxOffIgnoresThePointerEntirely)
{
    // The pointer is deliberately off centre, so any use of it would move one of the values below.
    const auto g = OV3OrbGeometry::make(190, QPointF(1, -0.5), false);
    expectNear(g.lightCentre, QPointF(0.34, 0.28));
    EXPECT_FALSE(g.counterShadeCentre);
    EXPECT_EQ(g.sphereOffset, QPointF());
    EXPECT_EQ(g.symbolOffset, QPointF());
}

TEST(OV3OrbGeometryTest, ParallaxMovesLightShadeSphereAndSymbol)
{
    const auto centred = OV3OrbGeometry::make(190, QPointF(0, 0), true);
    expectNear(centred.lightCentre, QPointF(0.34, 0.28));
    EXPECT_FALSE(centred.counterShadeCentre);

    const auto corner = OV3OrbGeometry::make(190, QPointF(1, 1), true);
    // The light moves by 0.38 of the cursor from its resting point: 0.34 + 0.38 = 0.72 and 0.28 +
    // 0.38 = 0.66. The counter shade appears near the opposite corner.
    expectNear(corner.lightCentre, QPointF(0.72, 0.66));
    ASSERT_TRUE(corner.counterShadeCentre);
    expectNear(*corner.counterShadeCentre, QPointF(0.15, 0.15));
    expectNear(corner.sphereOffset, QPointF(14, 14));
    // The symbol travels 0.55 of the sphere's distance.
    expectNear(corner.sphereOffset + corner.symbolOffset, QPointF(7.7, 7.7));

    const auto opposite = OV3OrbGeometry::make(100, QPointF(-1, -1), true);
    // Here the light stops at its lower limits: 0.34 − 0.38 and 0.28 − 0.38 would both be
    // negative, but 0.08 and 0.06 come out. Size 100 is under 190, so the travel is 8.
    expectNear(opposite.lightCentre, QPointF(0.08, 0.06));
    expectNear(opposite.sphereOffset, QPointF(-8, -8));
}

TEST(OV3OrbGeometryTest, Icon3DCornerAndShadowKeepTheirMinimums)
{
    // The shadow radius is 0.22 of the size but at least 6, and its offset 0.11 but at least 3.
    // Size 20 would give 4.4 and 2.2, so both minimums apply; size 40 gives 8.8 and 4.4. The
    // corner is 0.315 of the size in both cases.
    const auto small = OV3Icon3DGeometry::make(20);
    EXPECT_NEAR(small.cornerRadius, 6.3, 1e-9);
    EXPECT_DOUBLE_EQ(small.shadowRadius, 6);
    EXPECT_DOUBLE_EQ(small.shadowOffset, 3);
    const auto tile = OV3Icon3DGeometry::make(40);
    EXPECT_NEAR(tile.cornerRadius, 12.6, 1e-9);
    EXPECT_NEAR(tile.shadowRadius, 8.8, 1e-9);
    EXPECT_NEAR(tile.shadowOffset, 4.4, 1e-9);
}

TEST(OV3ParallaxGeometryTest, CursorIsNormalisedAndClamped)
{
    const struct {
        QPointF pointer;
        QSizeF area;
        QPointF cursor;
    } cases[] = {
        { { 0, 0 }, { 400, 200 }, { -1, -1 } },
        { { 200, 100 }, { 400, 200 }, { 0, 0 } },
        { { 400, 200 }, { 400, 200 }, { 1, 1 } },
        { { 300, 50 }, { 400, 200 }, { 0.5, -0.5 } },
        { { -80, 900 }, { 400, 200 }, { -1, 1 } },
        // A reader with no extent divides by 1.
        { { 0.25, 0.75 }, { 0, 0 }, { -0.5, 0.5 } },
    };
    // Each axis is 2 × position / extent − 1, then clamped: 300 of 400 gives 0.5, and 900 of 200
    // gives 8, which becomes 1.
    for (const auto& c : cases)
        expectNear(OV3ParallaxGeometry::cursor(c.pointer, c.area), c.cursor);
}

TEST(OV3ParallaxGeometryTest, TiltTurnsAtMostThreeAndAHalfDegrees)
{
    // The first angle is −3.5 times the cursor's y, the second 3.5 times its x. A y of 0 may
    // produce −0, which still compares equal to 0.
    EXPECT_EQ(OV3ParallaxGeometry::tilt(QPointF(1, 1)), (OV3ParallaxGeometry::Tilt { -3.5, 3.5 }));
    EXPECT_EQ(OV3ParallaxGeometry::tilt(QPointF(-1, 0)), (OV3ParallaxGeometry::Tilt { 0, -3.5 }));
}

TEST(OV3ParallaxGeometryTest, TransformKeepsTheCentreAndForeshortensTheTurnedSide)
{
    const QSizeF area(600, 300);
    EXPECT_TRUE(OV3ParallaxGeometry::transform({}, area).isIdentity());

    const QTransform turned = OV3ParallaxGeometry::transform({ 0, 3.5 }, area);
    // An affine matrix keeps parallel edges equally long, so the perspective checked below needs a
    // projective one.
    EXPECT_FALSE(turned.isAffine());
    // The matrix is single precision.
    expectNear(turned.map(QPointF(300, 150)), QPointF(300, 150), 1e-3);
    // Turning about the vertical axis brings one side nearer and sends the other away, so
    // the two vertical edges come out of unequal height around the untouched middle.
    const double left = turned.map(QPointF(0, 300)).y() - turned.map(QPointF(0, 0)).y();
    const double right = turned.map(QPointF(600, 300)).y() - turned.map(QPointF(600, 0)).y();
    EXPECT_GT(std::abs(left - right), 1.0);
    // One edge grows about as much as the other shrinks, so their mean stays close to the original
    // height of 300.
    EXPECT_NEAR((left + right) / 2, 300, 3.0);

    const QTransform tipped = OV3ParallaxGeometry::transform({ -3.5, 0 }, area);
    // The first angle tips about the horizontal axis, so this time the widths of the top and
    // bottom edges differ.
    const double top = tipped.map(QPointF(600, 0)).x() - tipped.map(QPointF(0, 0)).x();
    const double bottom = tipped.map(QPointF(600, 300)).x() - tipped.map(QPointF(0, 300)).x();
    EXPECT_GT(std::abs(top - bottom), 1.0);
}
