/*
 * Drives tooltip sources through pointer and frame events on a hand-advanced clock, and checks
 * what the center they share shows as a result. A source that stays hovered for 0.7 s publishes
 * its title and frame to the center; leaving, or destroying the source, takes that bubble away
 * again. The remaining tests need no clock: they check the accessibility text and the pure
 * arithmetic for a bubble's width and position.
 */
#include "DesignSystem3/Overlays/OVInstantTooltipSource.h"
#include "support/ManualScheduler.h"

#include <gtest/gtest.h>

namespace
{

class TooltipTest : public ::testing::Test
{
protected:
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    OVInstantTooltipCenter center;

    std::unique_ptr<OVInstantTooltipSource> source(const QString& title, const QRectF& frame)
    {
        // Every source runs on the fixture's clock, so time passes only when a test calls
        // advance().
        auto s = std::make_unique<OVInstantTooltipSource>(title, std::nullopt, 320, clock);
        s->setCenter(&center);
        s->frameChanged(frame);
        return s;
    }
    QString shownTitle() const { return center.current() ? center.current()->title : QString(); }
};

} // namespace

TEST_F(TooltipTest, ShowsAfterTheDelayAndGoesAtOnceOnLeaving)
{
    auto a = source("Skanuj", QRectF(10, 10, 80, 30));
    a->pointerEntered();
    clock->advance(0.69);
    EXPECT_FALSE(center.current());
    clock->advance(0.01);
    EXPECT_EQ(shownTitle(), "Skanuj");
    a->pointerLeft();
    EXPECT_FALSE(center.current());
}

TEST_F(TooltipTest, LeavingBeforeTheDelayShowsNothingLater)
{
    auto a = source("Skanuj", QRectF(10, 10, 80, 30));
    a->pointerEntered();
    clock->advance(0.5);
    a->pointerLeft();
    // Runs well past the 0.7 s mark, so a show still pending from the hover would surface here.
    clock->advance(5);
    EXPECT_FALSE(center.current());
}

TEST_F(TooltipTest, VisibleBubbleFollowsItsSourceAndOtherSourcesClearOnlyTheirOwn)
{
    auto a = source("A", QRectF(10, 10, 80, 30));
    auto b = source("B", QRectF(200, 10, 80, 30));
    a->pointerEntered();
    clock->advance(0.7);
    a->frameChanged(QRectF(10, 50, 80, 30));
    ASSERT_TRUE(center.current());
    EXPECT_EQ(center.current()->sourceFrame, QRectF(10, 50, 80, 30));

    // hide() takes the id of the source asking, so B's request leaves A's bubble up.
    center.hide(b->id());
    EXPECT_EQ(shownTitle(), "A");

    // Moving from A to B: A's bubble goes at once, B's comes 0.7 s later.
    a->pointerLeft();
    b->pointerEntered();
    EXPECT_FALSE(center.current());
    clock->advance(0.7);
    EXPECT_EQ(shownTitle(), "B");
}

TEST_F(TooltipTest, EmptyFrameWaitsForTheFirstRealOneAndNoHostShowsNothing)
{
    auto a = source("A", QRectF());
    a->pointerEntered();
    clock->advance(1);
    // The source counts as visible once the delay has run, but an empty frame gives the center
    // nothing to place; the first real frame then publishes without a new hover.
    EXPECT_TRUE(a->isTooltipVisible());
    EXPECT_FALSE(center.current());
    a->frameChanged(QRectF(5, 5, 20, 20));
    EXPECT_EQ(shownTitle(), "A");

    // Never given a center, so its hover must leave A's bubble in place. Its empty message also
    // adds no ". " to the accessibility text.
    OVInstantTooltipSource orphan("Sam", QStringLiteral(""), 320, clock);
    orphan.frameChanged(QRectF(5, 5, 20, 20));
    orphan.pointerEntered();
    clock->advance(1);
    EXPECT_EQ(shownTitle(), "A");
    EXPECT_EQ(orphan.accessibilityText(), "Sam");
}

TEST_F(TooltipTest, DestroyedSourceTakesItsBubbleAlong)
{
    auto a = source("A", QRectF(10, 10, 80, 30));
    a->pointerEntered();
    clock->advance(0.7);
    ASSERT_TRUE(center.current());
    a.reset();
    EXPECT_FALSE(center.current());
}

TEST(OVInstantTooltipPlacement, AccessibilityTextJoinsTitleAndMessage)
{
    OVInstantTooltipSource s("Włącz", QStringLiteral("Uruchamia się przy logowaniu"), 320);
    EXPECT_EQ(s.accessibilityText(), "Włącz. Uruchamia się przy logowaniu");
}

TEST(OVInstantTooltipPlacement, WidthAndOffsetFollowTheMargins)
{
    EXPECT_EQ(OVInstantTooltipCenter::bubbleWidth(320, 348), 320);
    // The layer less 14 at each side caps the width: 300 − 28 = 272. Below 220 the floor wins, so
    // 200 − 28 = 172 becomes 220.
    EXPECT_EQ(OVInstantTooltipCenter::bubbleWidth(320, 300), 272);
    EXPECT_EQ(OVInstantTooltipCenter::bubbleWidth(320, 200), 220);
    EXPECT_EQ(OVInstantTooltipCenter::bubbleWidth(300, 1000), 300);

    const QSizeF layer(1000, 700);
    // Below means source bottom + 8, as in 120 + 8 = 128; above means source top − 8 − 64, as in
    // 594 − 72 = 522. At the right edge x is 1000 − 14 − 320 = 666.
    const struct {
        const char* what;
        QRectF source;
        double width;
        QPointF expected;
    } cases[] = {
        { "below, left edges aligned", QRectF(100, 100, 50, 20), 320, QPointF(100, 128) },
        // Bottom edge at H − 86: 700 − 14 > 614 + 8 + 64 fails, so it flips above.
        { "flipped above near the bottom", QRectF(100, 594, 50, 20), 320, QPointF(100, 522) },
        { "shifted left at the right edge", QRectF(900, 100, 50, 20), 320, QPointF(666, 128) },
        { "top and left margins win", QRectF(-50, 20, 10, 10), 320, QPointF(14, 38) },
        { "flipped above a tall source", QRectF(100, 650, 50, 40), 320, QPointF(100, 578) },
    };
    for (const auto& c : cases) {
        const OVInstantTooltipPayload payload { QUuid::createUuid(), "t", std::nullopt, c.source,
            320 };
        EXPECT_EQ(OVInstantTooltipCenter::offset(payload, c.width, layer), c.expected) << c.what;
    }
    // A narrow layer: with 220 pt the bubble starts at the left margin whatever the source.
    const OVInstantTooltipPayload far { QUuid::createUuid(), "t", std::nullopt,
        QRectF(150, 10, 10, 10), 320 };
    // Fitting the right margin would need x = 200 − 14 − 220 = −34; the left margin is applied
    // last and gives 14.
    EXPECT_EQ(OVInstantTooltipCenter::offset(far, 220, QSizeF(200, 700)).x(), 14);
}
