#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Motion/OV3Reveal.h"
#include "DesignSystem3/Motion/OV3Transition.h"
#include "support/FakeAccessibility.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(Motion, NamedCurvesHaveTheirTimings)
{
    const struct {
        const OV3Animation& animation;
        int duration;
        int delay;
    } cases[] = {
        { OV3Motion::hover(), 150, 0 },
        { OV3Motion::card(), 220, 0 },
        { OV3Motion::press(), 120, 0 },
        { OV3Motion::sidebar(), 280, 0 },
        { OV3Motion::ambient(), 900, 0 },
        { OV3Motion::ring(), 500, 0 },
        { OV3Motion::orbHover(), 180, 0 },
        { OV3Motion::orbRelease(), 250, 0 },
        { OV3Motion::toastIn(), 350, 0 },
        { OV3Motion::checkDraw(), 500, 200 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.animation.durationMs, c.duration);
        EXPECT_EQ(c.animation.delayMs, c.delay);
        EXPECT_EQ(c.animation.progressAt(c.delay + c.duration), 1.0);
    }
}

TEST(Motion, CurveShapes)
{
    // Linear at its middle is half-way; the eased curves are symmetric or front-loaded.
    EXPECT_NEAR(OV3Motion::ring().progressAt(250), 0.5, 1e-9);
    EXPECT_NEAR(OV3Motion::hover().progressAt(75), 0.5, 1e-3);
    EXPECT_LT(OV3Motion::hover().progressAt(30), 0.2);
    EXPECT_GT(OV3Motion::press().progressAt(60), 0.6);
    // The toast curve rises steeply: (0.2, 0.7) pulls most of the motion to the start.
    EXPECT_GT(OV3Motion::toastIn().progressAt(70), 0.55);
    // A delayed curve waits, then runs its full length.
    EXPECT_EQ(OV3Motion::checkDraw().progressAt(199), 0.0);
    EXPECT_GT(OV3Motion::checkDraw().progressAt(450), 0.0);
    EXPECT_LT(OV3Motion::checkDraw().progressAt(690), 1.0);
}

TEST(Motion, SpringOvershootsWhenUnderdampedAndSettles)
{
    const OV3Spring bouncy { 0.5, 0.5 };
    const OV3Spring critical { 0.5, 1.0 };
    double peak = 0;
    for (int ms = 0; ms < 1000; ms += 5)
        peak = std::max(peak, bouncy.valueAt(ms / 1000.0));
    EXPECT_GT(peak, 1.05);
    for (int ms = 0; ms < 2000; ms += 5)
        EXPECT_LE(critical.valueAt(ms / 1000.0), 1.0 + 1e-9);
    const auto animation = OV3Animation::springy(bouncy);
    EXPECT_EQ(animation.progressAt(animation.totalMs()), 1.0);
    EXPECT_NEAR(bouncy.valueAt(bouncy.settlingMs() / 1000.0), 1.0, 1e-3);
}

TEST(Motion, ParallaxNeedsAppleSiliconAndNoMotionLimits)
{
    FakeAccessibility accessibility;
    EXPECT_TRUE(OV3Motion::parallax(accessibility, true));
    EXPECT_FALSE(OV3Motion::parallax(accessibility, false));
    accessibility.lowPower = true;
    EXPECT_FALSE(OV3Motion::parallax(accessibility, true));
    accessibility.lowPower = false;
    accessibility.reduce = true;
    EXPECT_FALSE(OV3Motion::parallax(accessibility, true));
    // A change while running is seen at the next read.
    accessibility.reduce = false;
    EXPECT_TRUE(OV3Motion::parallax(accessibility, true));

    EXPECT_TRUE(OV3Motion::isAppleSiliconMachine("arm64"));
    EXPECT_TRUE(OV3Motion::isAppleSiliconMachine("arm64e"));
    EXPECT_FALSE(OV3Motion::isAppleSiliconMachine("x86_64"));
    EXPECT_FALSE(OV3Motion::isAppleSiliconMachine("aarch64"));
    // This machine is not Apple silicon, so the process-wide answer is always false.
    auto fake = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam(fake);
    EXPECT_FALSE(OV3Motion::parallax());
}

// A clock the test moves by hand.
struct ManualClock {
    std::shared_ptr<qint64> now = std::make_shared<qint64>(1000);
    OV3Transition::Clock clock() const
    {
        return [now = now] { return *now; };
    }
};

TEST(Motion, TransitionFollowsItsClockAndReduceMotion)
{
    auto accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam(accessibility);
    ManualClock time;
    OV3Transition transition(0);
    transition.setClock(time.clock());
    int changes = 0;
    QObject::connect(&transition, &OV3Transition::changed, [&] { ++changes; });

    transition.change(1, OV3Motion::ring());
    EXPECT_EQ(transition.value(), 0.0);
    EXPECT_TRUE(transition.isRunning());
    *time.now += 250;
    EXPECT_NEAR(transition.value(), 0.5, 1e-9);
    // Turning back mid-way starts from where the value is.
    transition.change(0, OV3Motion::ring());
    EXPECT_NEAR(transition.value(), 0.5, 1e-9);
    *time.now += 500;
    EXPECT_EQ(transition.value(), 0.0);
    EXPECT_FALSE(transition.isRunning());

    accessibility->reduce = true;
    transition.change(1, OV3Motion::ring());
    EXPECT_EQ(transition.value(), 1.0);
    EXPECT_FALSE(transition.isRunning());
    EXPECT_GE(changes, 3);
}

// While moving, the next frame comes at the first 16 ms beat where the value has moved by the
// step from where it is, or at the motion's end; without a step at every beat; none at rest.
TEST(Motion, ATransitionWakesOnlyOnceItsValueHasMovedByItsStep)
{
    ManualClock time;
    OV3Transition transition(0);
    transition.setClock(time.clock());
    EXPECT_EQ(transition.nextFrameIn(), 0) << "at rest";

    const struct {
        qreal step;
        qint64 elapsed;
        qint64 next;
    } cases[] = {
        { 0, 0, 16 },
        { 0, 20, 12 },
        // Linear over 500 ms: 0.1 is reached at 50 ms, on the beat of 64.
        { 0.1, 0, 64 },
        { 0.1, 70, 58 },
        { 0.25, 0, 128 },
        // Nothing more to move by the step before the end: the last frame is the end.
        { 0.25, 400, 100 },
        { 2, 0, 500 },
    };
    for (const auto& c : cases) {
        transition.jumpTo(0);
        transition.setStep(c.step);
        transition.animateTo(1, OV3Motion::ring());
        *time.now += c.elapsed;
        EXPECT_EQ(transition.nextFrameIn(), c.next) << c.step << " after " << c.elapsed;
    }
    *time.now += 500;
    EXPECT_EQ(transition.nextFrameIn(), 0) << "ended";
}

namespace
{

// A view 40 points high, whatever its width.
class FixedBox : public QWidget
{
public:
    QSize sizeHint() const override { return { 200, 40 }; }
};

} // namespace

TEST(Motion, ARevealTurnsBackFromWhereItIsAndIsGoneOnlyAtTheEnd)
{
    auto accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam(accessibility);
    ManualClock time;
    OV3Reveal reveal(new FixedBox, OV3Reveal::Entry::fromTop);
    reveal.setClock(time.clock());
    int gone = 0;
    QObject::connect(&reveal, &OV3Reveal::gone, [&] { ++gone; });
    // The clock moves on and the next frame is drawn: each move below changes what shows, and
    // a loaded machine may reach the motion's next tick only after any fixed wait.
    auto frame = [&](qint64 ms) {
        const qreal before = reveal.shown();
        *time.now += ms;
        EXPECT_TRUE(QTest::qWaitFor([&] { return reveal.shown() != before; }))
            << "no frame after " << ms << " ms";
    };
    const OV3Animation ease = OV3Animation::easeOut(180);

    EXPECT_TRUE(reveal.isHidden());
    reveal.present(ease);
    EXPECT_FALSE(reveal.isHidden());
    EXPECT_EQ(reveal.heightForWidth(200), 0);
    frame(90);
    const int half = reveal.heightForWidth(200);
    EXPECT_GT(half, 20);
    EXPECT_LT(half, 40);
    reveal.dismiss(ease);
    EXPECT_EQ(reveal.heightForWidth(200), half) << "it goes back from where it was";
    frame(45);
    const int lower = reveal.heightForWidth(200);
    EXPECT_GT(lower, 0);
    EXPECT_LT(lower, half);
    reveal.present(ease);
    frame(180);
    EXPECT_EQ(reveal.heightForWidth(200), 40);
    EXPECT_EQ(gone, 0) << "called back before its end, it never went";
    reveal.dismiss(ease);
    frame(180);
    EXPECT_TRUE(reveal.isHidden());
    EXPECT_EQ(gone, 1);

    accessibility->reduce = true;
    reveal.present(ease);
    EXPECT_EQ(reveal.shown(), 1);
    reveal.dismiss(ease);
    EXPECT_TRUE(reveal.isHidden());
    EXPECT_EQ(gone, 2);
}
