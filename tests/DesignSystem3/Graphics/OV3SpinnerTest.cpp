#include "DesignSystem3/Graphics/OV3Spinner.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "support/ManualMsClock.h"
#include "support/Pixels.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

// The pixel in the middle of the stroke at a clock position (0 = three o'clock, turning
// clockwise), on a 40 × 40 spinner with a 4-point line.
QColor onArc(const QImage& image, double turns)
{
    const double radius = 18;
    const double angle = turns * 2 * std::numbers::pi;
    return Pixels::at(image, int(std::lround(20 + radius * std::cos(angle))),
        int(std::lround(20 + radius * std::sin(angle))));
}

} // namespace

TEST(OV3SpinnerTest, OneTurnEveryNineTenthsOfASecond)
{
    struct Case {
        qint64 ms;
        double degrees;
    };
    for (const Case& c : { Case { 0, 0 }, Case { 225, 90 }, Case { 450, 180 }, Case { 899, 359.6 },
             Case { 900, 0 }, Case { 1350, 180 }, Case { -225, 270 } })
        EXPECT_NEAR(OV3Spinner::angleAt(c.ms), c.degrees, 0.01) << c.ms;
}

TEST(OV3SpinnerTest, ArcCoversSeventyTwoPercentAndTurnsWithTheClock)
{
    ManualMsClock time;
    *time.now = 0;
    OV3Spinner spinner(Qt::red, 4);
    spinner.resize(40, 40);
    spinner.setClock(time.clock());

    QImage still = Pixels::grab(spinner);
    // From three o'clock clockwise over 72 % of the circle; the rest is a gap.
    for (double t : { 0.05, 0.3, 0.5, 0.68 })
        EXPECT_GT(onArc(still, t).alpha(), 200) << t;
    for (double t : { 0.8, 0.9 })
        EXPECT_EQ(onArc(still, t).alpha(), 0) << t;
    EXPECT_EQ(Pixels::at(still, 20, 20).alpha(), 0);

    // A quarter turn later the gap has moved a quarter on.
    time.advance(225);
    QImage turned = Pixels::grab(spinner);
    EXPECT_EQ(onArc(turned, 0.05).alpha(), 0);
    EXPECT_GT(onArc(turned, 0.8).alpha(), 200);
    EXPECT_GT(onArc(turned, 0.9).alpha(), 200);
}

TEST(OV3SpinnerTest, FillsAWideFrameAsACircleAndTurnsOnlyWhileShown)
{
    OV3Spinner spinner(Qt::blue, 2);
    EXPECT_TRUE(ov3IsDecorative(&spinner));
    EXPECT_FALSE(spinner.isTurning());
    spinner.resize(60, 16);
    spinner.show();
    EXPECT_TRUE(spinner.isTurning());
    // The circle sits centred in the shorter side: nothing is drawn at the frame's far ends.
    const QImage image = Pixels::grab(spinner);
    EXPECT_EQ(Pixels::at(image, 2, 8).alpha(), 0);
    EXPECT_EQ(Pixels::at(image, 57, 8).alpha(), 0);
    spinner.hide();
    EXPECT_FALSE(spinner.isTurning());
}
