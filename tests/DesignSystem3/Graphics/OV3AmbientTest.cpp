/*
 * Tests the themed background in four parts: the colours of each theme, the painted base and
 * glows, the fade between themes, and how it behaves as a child widget. Time comes from a manual
 * clock and the reduced-motion setting from a fake, so a fade can be stopped at an exact moment
 * without waiting. Painting is checked by reading pixels from an image, with small tolerances for
 * rounding and blending.
 */
#include "DesignSystem3/Graphics/OV3Ambient.h"
#include "support/FakeAccessibility.h"
#include "support/ManualMsClock.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

namespace
{

// Member order matters. The seam is built from the fake, so the fake comes first, and ambient
// comes last so that it is created with the fake in place and destroyed before the seam and the
// clock.
class OV3AmbientTest : public ::testing::Test
{
protected:
    // Runs after all members are built, so the clock exists and no fade has started on real time.
    OV3AmbientTest() { ambient.setClock(time.clock()); }

    // Kept by the fixture as well as given to the seam, so a test can switch reduced motion on
    // half-way through.
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    ManualMsClock time;
    OV3Ambient ambient { OV3::Theme::junk };
};

QColor rgb(const OV3AmbientColors::Rgb& c)
{
    return OV3AmbientColors::color(c);
}

} // namespace

TEST_F(OV3AmbientTest, ThemeColoursComeFromTheTable)
{
    // Expected colours are written out here instead of being read from the code under test, so a
    // changed theme colour has to be changed here too.
    const struct {
        OV3::Theme theme;
        QColor base, a1, a3;
    } cases[] = {
        { OV3::Theme::smart, QColor(0x1C2231), QColor(0x435BFA), QColor(0x12B886) },
        { OV3::Theme::privacy, QColor(0x2A1A22), QColor(0xF72585), QColor(0xB5179E) },
        { OV3::Theme::autoTheme, QColor(0x1A2030), QColor(0x435BFA), QColor(0x3A0CA3) },
        { OV3::Theme::shredder, QColor(0x2A1B1B), QColor(0xE03131), QColor(0xF08C00) },
    };
    for (const auto& c : cases) {
        const OV3AmbientColors colors(c.theme);
        EXPECT_EQ(rgb(colors.base), c.base) << OV3::rawValue(c.theme).toStdString();
        EXPECT_EQ(rgb(colors.a1), c.a1);
        EXPECT_EQ(rgb(colors.a3), c.a3);
    }
    // Every theme is its own.
    for (OV3::Theme a : OV3::allThemes)
        for (OV3::Theme b : OV3::allThemes)
            EXPECT_EQ(OV3AmbientColors(a) == OV3AmbientColors(b), a == b);
}

TEST_F(OV3AmbientTest, BaseFillsTheAreaAndGlowsSitInTheirCorners)
{
    const OV3AmbientColors colors(OV3::Theme::privacy);
    // The size is part of the expectation: the glow centres are fractions of it while the radii
    // are fixed, so a smaller area could let a glow reach the corner sampled first.
    const QSize size(1440, 900);
    const QImage image = Pixels::paint(
        size, [&](QPainter& p) { OV3Ambient::paintLayer(p, QSizeF(size), colors); });
    // Where no glow reaches (radii are fixed points), the base alone shows.
    EXPECT_TRUE(Pixels::near(Pixels::at(image, 20, 880), rgb(colors.base), 1))
        << Pixels::at(image, 20, 880);
    // At the first glow's centre: a1 at 0.34 over the base.
    const QColor top = Pixels::at(image, int(1440 * 0.16), int(900 * 0.06));
    const QColor a1 = rgb(colors.a1);
    const QColor base = rgb(colors.base);
    // Blends one channel. For red, with a1 at 247 and the base at 42, it gives 247 * 0.34 + 42 *
    // 0.66 = 111.7, rounded to 112.
    auto over = [](int glow, int under, double alpha) {
        return int(std::lround(glow * alpha + under * (1 - alpha)));
    };
    EXPECT_NEAR(top.red(), over(a1.red(), base.red(), 0.34), 3);
    EXPECT_NEAR(top.green(), over(a1.green(), base.green(), 0.34), 3);
    // The glows are ellipses: 475 wide by 320 high (faded out at 62 % of that).
    const QColor sideways = Pixels::at(image, int(1440 * 0.16) + 250, int(900 * 0.06));
    const QColor downwards = Pixels::at(image, int(1440 * 0.16), int(900 * 0.06) + 250);
    EXPECT_GT(sideways.red(), downwards.red());
    EXPECT_TRUE(Pixels::near(downwards, base, 2)) << downwards;
}

TEST_F(OV3AmbientTest, ThemeChangeCrossFadesUnlessMotionIsReduced)
{
    const OV3AmbientColors junk(OV3::Theme::junk);
    const OV3AmbientColors privacy(OV3::Theme::privacy);
    // The fixture already starts with this theme, and setting the same one again must not begin a
    // fade.
    ambient.setTheme(OV3::Theme::junk);
    EXPECT_FALSE(ambient.isFading());

    ambient.setTheme(OV3::Theme::privacy);
    EXPECT_TRUE(ambient.isFading());
    // The clock has not moved since the change, so the old colours still show in full.
    EXPECT_EQ(ambient.colors(), junk);
    // Half of the 900 ms fade. An ease-in-out curve is symmetric, so half the time also means half
    // the way.
    time.advance(450);
    const OV3AmbientColors mid = ambient.colors();
    // Half-way on the ease-in-out curve, every component half-way.
    EXPECT_NEAR(mid.a1[0], (junk.a1[0] + privacy.a1[0]) / 2, 1e-3);
    EXPECT_NEAR(mid.base[2], (junk.base[2] + privacy.base[2]) / 2, 1e-3);
    // Changing again mid-way starts from the colours shown.
    ambient.setTheme(OV3::Theme::smart);
    // Compared without advancing the clock: a jump to either end of the interrupted fade would
    // show here.
    EXPECT_EQ(ambient.colors(), mid);
    // The second fade runs its full 900 ms from the moment of the change, not from the start of
    // the first one.
    time.advance(900);
    EXPECT_EQ(ambient.colors(), OV3AmbientColors(OV3::Theme::smart));

    // Switched on after ambient was created, so the setting has to be looked up at the time of the
    // change. The new colours then apply at once.
    accessibility->reduce = true;
    ambient.setTheme(OV3::Theme::junk);
    EXPECT_FALSE(ambient.isFading());
    EXPECT_EQ(ambient.colors(), junk);
}

TEST_F(OV3AmbientTest, ClicksPassThroughToTheViewsAbove)
{
    QWidget window;
    window.resize(300, 200);
    // The window owns the background and deletes it when it goes out of scope.
    auto* background = new OV3Ambient(OV3::Theme::smart, &window);
    background->setGeometry(window.rect());
    window.show();
    EXPECT_TRUE(background->testAttribute(Qt::WA_TransparentForMouseEvents));
    // childAt() skips widgets that are transparent for mouse events, so null means the point
    // belongs to the window itself although the background covers it.
    EXPECT_EQ(window.childAt(10, 10), nullptr);
    // What the window shows under empty parts is the background's own layer, flattened.
    const QImage image = Pixels::grab(window);
    // Paints the same theme at the same size without a widget, then compares three spread-out
    // points, allowing a difference of 1 for rounding.
    const QImage layer = Pixels::paint(QSize(300, 200), [](QPainter& p) {
        OV3Ambient::paintLayer(p, QSizeF(300, 200), OV3AmbientColors(OV3::Theme::smart));
    });
    for (const QPoint at : { QPoint(5, 195), QPoint(150, 100), QPoint(290, 10) })
        EXPECT_TRUE(
            Pixels::near(Pixels::at(image, at.x(), at.y()), Pixels::at(layer, at.x(), at.y()), 1));
}
