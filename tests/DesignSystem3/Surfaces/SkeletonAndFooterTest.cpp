/*
 * Checks the loading skeleton, its placeholder blocks and the footer bar by geometry and by pixels
 * of a staged picture. The skeleton tests share a stage and a hand-driven clock: a test assigns
 * the time and reads the phase at once, with no waiting. The event loop has to turn before the
 * sweep, the mask or the laid-out positions are read. Pixel positions are written as the widget's
 * place on the stage plus an offset inside it.
 */
#include "DesignSystem3/Surfaces/OV3FooterBar.h"
#include "DesignSystem3/Surfaces/OV3ShimmerSkeleton.h"
#include "DesignSystem3/Surfaces/OV3SkeletonBlock.h"
#include "DesignSystem3/Theme/OV3.h"
#include "support/WidgetStage.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

// Placeholders of a battery card: a title line of fixed width and two full-width lines.
QWidget* placeholders()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new OV3SkeletonBlock(160, 20, 6));
    column->addWidget(new OV3SkeletonBlock(std::nullopt, 14, 4));
    column->addWidget(new OV3SkeletonBlock(std::nullopt, 14, 4));
    return content;
}

class SkeletonTest : public ::testing::Test
{
protected:
    WidgetStage stage { { 480, 200 } };
    qint64 now = 0;

    OV3ShimmerSkeleton* shimmer()
    {
        auto* skeleton = new OV3ShimmerSkeleton(placeholders());
        // The lambda reads the fixture's field on each call, so assigning now moves the skeleton's
        // time. It is set before placing, so the sweep is timed by it from the start.
        skeleton->setClock([this] { return now; });
        stage.place(skeleton, { 20, 20 }, 400);
        return skeleton;
    }
};

} // namespace

TEST_F(SkeletonTest, BlocksTakeTheirWidthOrTheOfferedOne)
{
    auto* content = stage.place(placeholders(), { 20, 20 }, 300);
    QCoreApplication::processEvents();
    // Children are listed in the order they were added: 0 is the title line and 2 is the last
    // full-width line.
    const auto blocks = content->findChildren<OV3SkeletonBlock*>();
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0]->height(), 20);
    EXPECT_EQ(blocks[2]->width(), 300);
    EXPECT_EQ(blocks[2]->height(), 14);
    const QImage shot = stage.shot();
    EXPECT_TRUE(
        colorsNear(shot.pixelColor(20 + 80, 20 + 10), overBackground(OV3SkeletonBlock::fill()), 1));
    // x 200 is past the title block's 160 points but inside the 300 offered to the content.
    EXPECT_EQ(shot.pixelColor(20 + 200, 20 + 10), WidgetStage::background())
        << "a block of fixed width stops there";
    EXPECT_TRUE(colorsNear(
        shot.pixelColor(20 + 290, 20 + 37), overBackground(OV3SkeletonBlock::fill()), 1));
}

TEST_F(SkeletonTest, BandSweepsLeftToRightEveryCycleWhileShown)
{
    auto* skeleton = shimmer();
    EXPECT_DOUBLE_EQ(skeleton->phase(), OV3ShimmerSkeleton::kStartPhase);
    QCoreApplication::processEvents();
    ASSERT_TRUE(skeleton->isSweeping()) << "the sweep starts on the next turn of the loop";
    // Half of the 1600 cycle. A symmetric ease is then half-way along its path, so the phase is
    // the midpoint of its start and end.
    now = 800;
    EXPECT_NEAR(skeleton->phase(), 0.1, 1e-9) << "half-way through the ease-in-out";
    // The band's brightest line lies at phase + 0.4 of the width, here the middle.
    const QImage shot = stage.shot();
    // 0.1 + 0.4 is half of the 400-point width, so x 200. Both probes are at y 40, inside the
    // second placeholder line, so they differ by the band alone.
    const QColor middle = shot.pixelColor(20 + 200, 20 + 40);
    const QColor aside = shot.pixelColor(20 + 20, 20 + 40);
    EXPECT_GT(middle.lightness(), aside.lightness());
    // Five past the end of the first cycle, so the phase is back close to its start.
    now = 1600 + 5;
    EXPECT_LT(skeleton->phase(), -0.99) << "each sweep starts again from the left";

    // Clicks reach the placeholders, not the band.
    EXPECT_TRUE(qobject_cast<OV3SkeletonBlock*>(skeleton->childAt(200, 37)));
}

TEST_F(SkeletonTest, ReduceMotionLeavesTheBandOutOfSight)
{
    // Set before the skeleton is made, so it is in force when the sweep would start.
    stage.accessibility->reduce = true;
    auto* skeleton = shimmer();
    QCoreApplication::processEvents();
    // The time at which a running sweep would have its brightest line over the pixel probed below.
    now = 800;
    EXPECT_FALSE(skeleton->isSweeping());
    EXPECT_DOUBLE_EQ(skeleton->phase(), OV3ShimmerSkeleton::kStartPhase);
    const QImage shot = stage.shot();
    EXPECT_TRUE(colorsNear(
        shot.pixelColor(20 + 200, 20 + 37), overBackground(OV3SkeletonBlock::fill()), 1));
}

TEST_F(SkeletonTest, SquareContentIsShownWithRoundedCorners)
{
    auto* skeleton = shimmer();
    QCoreApplication::processEvents();
    // The mask cuts the corner pixel away, while a point further along the same top edge stays.
    EXPECT_FALSE(skeleton->mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(skeleton->mask().contains(QPoint(20, 1)));
}

TEST(FooterBarTest, ContentIsCentredOnTheStrongGlass)
{
    WidgetStage stage({ 640, 200 });
    auto* bar = new OV3FooterBar;
    auto* first = new QPushButton(QStringLiteral("Zaznacz wszystko"));
    auto* second = new QPushButton(QStringLiteral("Posprzątaj"));
    // Fixed sizes make the sums exact: 140 + 16 + 120 is 276, which leaves 162 on either side of
    // the 600-point bar.
    first->setFixedSize(140, 36);
    second->setFixedSize(120, 36);
    bar->addWidget(first);
    bar->addWidget(second);
    stage.place(bar, { 20, 40 }, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->height(), 14 + 36 + 14);
    EXPECT_EQ(second->x() - first->geometry().right() - 1, 16);
    const int left = first->x();
    // right() is the last column inside the button, hence the extra 1. The two sides may differ by
    // 1 when the spare width is odd.
    const int right = bar->width() - second->geometry().right() - 1;
    EXPECT_NEAR(left, right, 1) << "the row is centred in the full-width bar";
    const QImage shot = stage.shot();
    // x 40 is left of the buttons, so bare bar shows. The colour is compared as it is, with no
    // blending over the stage, so the bar has to hide what is behind it.
    EXPECT_EQ(shot.pixelColor(20 + 40, 40 + 32), OV3::Palette::glassStrong());
    EXPECT_TRUE(colorsNear(shot.pixelColor(20 + 300, 40),
        overBackground(OV3::Palette::lineGlass(), OV3::Palette::glassStrong())))
        << "a plain hairline, with no highlight";
}
