#include "DesignSystem3/Graphics/OV3Tarcza.h"
#include "support/FakeAccessibility.h"
#include "support/ManualMsClock.h"
#include "support/PaintCounter.h"
#include "support/Pixels.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

class OV3TarczaTest : public ::testing::Test
{
protected:
    std::unique_ptr<OV3Tarcza> shown(StanTarczy stan)
    {
        auto shield = std::make_unique<OV3Tarcza>(stan, 104);
        shield->setClock(time.clock());
        shield->show();
        QCoreApplication::processEvents();
        return shield;
    }

    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    ManualMsClock time;
};

} // namespace

TEST_F(OV3TarczaTest, TakesASquareOfOnePointSevenTimesItsSize)
{
    EXPECT_EQ(OV3Tarcza(StanTarczy::spoczynek, 138).sizeHint(), QSize(235, 235));
    EXPECT_EQ(OV3Tarcza(StanTarczy::spoczynek, 104).sizeHint(), QSize(177, 177));
}

TEST_F(OV3TarczaTest, LoopsStartOnTheTurnAfterFirstShowing)
{
    OV3Tarcza shield(StanTarczy::spoczynek, 104);
    shield.setClock(time.clock());
    shield.show();
    EXPECT_FALSE(shield.loopsStarted());
    EXPECT_DOUBLE_EQ(shield.frame().glowScale, 0.94);
    QCoreApplication::processEvents();
    ASSERT_TRUE(shield.loopsStarted());
    // Glow breathes 0.94 → 1.06 in 2.6 s, the shield rises 6 pt in 2.5 s, back and forth.
    time.advance(2500);
    EXPECT_NEAR(shield.frame().lift, -6, 1e-6);
    time.advance(100);
    EXPECT_NEAR(shield.frame().glowScale, 1.06, 1e-6);
    time.advance(2400);
    EXPECT_NEAR(shield.frame().lift, 0, 1e-6);
}

TEST_F(OV3TarczaTest, ColoursSymbolAndLabelFollowTheState)
{
    const struct {
        StanTarczy stan;
        const char* symbol;
        const char* label;
    } cases[] = {
        { StanTarczy::spoczynek, "lock.fill", "Ochrona czeka na sprawdzenie" },
        { StanTarczy::sprawdzanie, "magnifyingglass", "Trwa sprawdzanie" },
        { StanTarczy::czysto, "checkmark", "Nic groźnego nie znaleziono" },
        { StanTarczy::znaleziono, "exclamationmark", "Znaleziono rzeczy do przejrzenia" },
    };
    for (const auto& c : cases) {
        auto shield = shown(c.stan);
        EXPECT_EQ(shield->frame().symbol, QString::fromUtf8(c.symbol));
        EXPECT_EQ(shield->accessibleName(), QString::fromUtf8(c.label));
        EXPECT_EQ(shield->frame().kolory, OV3TarczaStyle::kolory(c.stan));
        // The shield's body, a little below its centre, is painted in the state's colours.
        const QImage image = Pixels::grab(*shield);
        const QColor body = Pixels::at(image, 88 - 30, 88 + 10);
        const QColor middle = OV3TarczaStyle::kolory(c.stan)[1];
        EXPECT_TRUE(Pixels::near(body, middle, 60)) << int(c.stan) << " " << body;
    }
}

TEST_F(OV3TarczaTest, ScanLayersShowOnlyWhileChecking)
{
    auto shield = shown(StanTarczy::spoczynek);
    EXPECT_EQ(shield->frame().scanLayers, 0);
    shield->setStan(StanTarczy::sprawdzanie);
    time.advance(2000);
    const OV3Tarcza::Frame checking = shield->frame();
    EXPECT_EQ(checking.scanLayers, 1);
    // No float while checking.
    EXPECT_EQ(checking.lift, 0);
    // The layers appeared after the flags were set and still run their loops from now on:
    // the ripples grow and fade, a third of a period apart, and the arc turns.
    time.advance(1200);
    const OV3Tarcza::Frame later = shield->frame();
    EXPECT_GT(later.rippleScale[0], 0.9);
    EXPECT_LT(later.rippleOpacity[0], 0.8);
    EXPECT_NE(later.rippleScale[0], later.rippleScale[1]);
    EXPECT_NE(later.arcTurn, checking.arcTurn);

    // After the check: the layers fade out and the float comes back with a fresh loop.
    shield->setStan(StanTarczy::czysto);
    time.advance(2500);
    const OV3Tarcza::Frame after = shield->frame();
    EXPECT_EQ(after.scanLayers, 0);
    EXPECT_NEAR(after.lift, -6, 1e-6);
    EXPECT_EQ(after.kolory, OV3TarczaStyle::kolory(StanTarczy::czysto));
}

TEST_F(OV3TarczaTest, StateChangeSwapsTheSymbolThroughAScaledFade)
{
    auto shield = shown(StanTarczy::sprawdzanie);
    shield->setStan(StanTarczy::czysto);
    time.advance(120);
    const OV3Tarcza::Frame mid = shield->frame();
    ASSERT_TRUE(mid.leavingSymbol);
    EXPECT_EQ(*mid.leavingSymbol, QStringLiteral("magnifyingglass"));
    EXPECT_EQ(mid.symbol, QStringLiteral("checkmark"));
    EXPECT_GT(mid.symbolOpacity, 0);
    EXPECT_LT(mid.leavingOpacity, 1);
    // Colours part-way between blue and green.
    EXPECT_NE(mid.kolory, OV3TarczaStyle::kolory(StanTarczy::czysto));
    EXPECT_NE(mid.kolory, OV3TarczaStyle::kolory(StanTarczy::sprawdzanie));
    time.advance(3000);
    EXPECT_FALSE(shield->frame().leavingSymbol);
}

TEST_F(OV3TarczaTest, ReduceMotionLeavesOnlyTheSlowerArc)
{
    accessibility->reduce = true;
    auto shield = shown(StanTarczy::sprawdzanie);
    time.advance(800);
    const OV3Tarcza::Frame f = shield->frame();
    EXPECT_EQ(f.glowScale, 0.94);
    EXPECT_EQ(f.lift, 0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.rippleScale[i], 0.9);
        EXPECT_EQ(f.rippleOpacity[i], 0.8);
    }
    // One turn every 3.2 s: 800 ms is a quarter.
    EXPECT_NEAR(f.arcTurn, 90, 1e-9);
    EXPECT_EQ(f.symbolOpacity, 1);
    // State changes still use the spring.
    shield->setStan(StanTarczy::znaleziono);
    time.advance(100);
    EXPECT_NE(shield->frame().kolory, OV3TarczaStyle::kolory(StanTarczy::znaleziono));
}

TEST_F(OV3TarczaTest, SymbolPulsesWhileCheckingAndBouncesWhenAResultComesOrGoes)
{
    auto shield = shown(StanTarczy::sprawdzanie);
    time.advance(500);
    EXPECT_LT(shield->frame().symbolOpacity, 0.75);
    time.advance(500);
    EXPECT_NEAR(shield->frame().symbolOpacity, 1, 1e-6);
    EXPECT_EQ(shield->frame().bounce, 1);

    // One swell, at its height a quarter second after the change, whenever a result arrives
    // or goes away; none between two results or on starting a check.
    const struct {
        StanTarczy to;
        bool bounces;
    } steps[] = {
        { StanTarczy::czysto, true },
        { StanTarczy::znaleziono, false },
        { StanTarczy::spoczynek, true },
        { StanTarczy::sprawdzanie, false },
    };
    for (const auto& step : steps) {
        shield->setStan(step.to);
        time.advance(250);
        EXPECT_EQ(shield->frame().bounce > 1.1, step.bounces) << int(step.to);
        EXPECT_GE(shield->frame().bounce, 1);
        time.advance(3000);
        EXPECT_EQ(shield->frame().bounce, 1);
    }
    // Under Reduce Motion the symbol has no effects.
    accessibility->reduce = true;
    shield->setStan(StanTarczy::czysto);
    time.advance(250);
    EXPECT_EQ(shield->frame().bounce, 1);
}

// At rest the shield breathes and floats for as long as it is shown; it is drawn again only
// when it has moved by a visible step, not at every tick of its 30 Hz timer.
TEST_F(OV3TarczaTest, AtRestItIsDrawnOnlyWhenItHasVisiblyMoved)
{
    auto shield = shown(StanTarczy::czysto);
    ASSERT_TRUE(shield->loopsStarted());
    PaintCounter paints;
    paints.watch(shield.get());
    // One leg of each loop, a tick's worth of time at a time.
    for (int elapsed = 0; elapsed < 2600; elapsed += 33) {
        time.advance(33);
        QTest::qWait(40);
    }
    EXPECT_GT(paints.count, 0) << "the shield stood still";
    EXPECT_LT(paints.count, 50) << "drawn at every tick";
}

// What a shield at rest paints is its frame at the precision the frames are keyed at: over a
// whole leg of the breath and the float it shows a handful of pictures, one per visible step,
// so the frame timer's ticks between two steps have nothing new to draw.
TEST_F(OV3TarczaTest, AtRestItShowsOnePicturePerVisibleStep)
{
    auto shield = shown(StanTarczy::czysto);
    ASSERT_TRUE(shield->loopsStarted());
    QImage last = Pixels::grab(*shield);
    int changes = 0;
    for (int elapsed = 0; elapsed < 2600; elapsed += 20) {
        time.advance(20);
        const QImage picture = Pixels::grab(*shield);
        changes += picture != last;
        last = picture;
    }
    // The float's 6 pixels, and the glow's 11 pixels of radius in steps of two.
    EXPECT_GE(changes, 6) << "the shield stood still";
    EXPECT_LE(changes, 14);
}

// Under Reduce Motion the breath and the float rest, so a shield at rest is not drawn again;
// while the check runs its arc still turns and is drawn.
TEST_F(OV3TarczaTest, UnderReduceMotionItIsDrawnOnlyWhileSomethingMoves)
{
    accessibility->reduce = true;
    const struct {
        StanTarczy stan;
        bool drawn;
    } cases[] = { { StanTarczy::czysto, false }, { StanTarczy::sprawdzanie, true } };
    for (const auto& c : cases) {
        auto shield = shown(c.stan);
        ASSERT_TRUE(shield->loopsStarted());
        PaintCounter paints;
        paints.watch(shield.get());
        for (int elapsed = 0; elapsed < 1000; elapsed += 100) {
            time.advance(100);
            QTest::qWait(40);
        }
        EXPECT_EQ(paints.count > 0, c.drawn) << int(c.stan) << " " << paints.count;
    }
}

// The shield is drawn once per look and reused while it only floats: a later state or size
// must still show in what is painted.
TEST_F(OV3TarczaTest, ADrawnShieldShowsLaterStatesAndSizes)
{
    auto shield = shown(StanTarczy::czysto);
    Pixels::grab(*shield);
    const struct {
        StanTarczy stan;
        qreal rozmiar;
    } steps[] = {
        { StanTarczy::znaleziono, 104 },
        { StanTarczy::spoczynek, 104 },
        { StanTarczy::spoczynek, 138 },
        { StanTarczy::czysto, 138 },
    };
    for (const auto& step : steps) {
        shield->setStan(step.stan);
        shield->setRozmiar(step.rozmiar);
        time.advance(3000);
        const QImage image = Pixels::grab(*shield);
        const int c = shield->width() / 2;
        const int r = int(step.rozmiar);
        // A point of the body left of the symbol, and one just inside the shield's side,
        // which a smaller shield leaves to the translucent glow.
        const QColor body = Pixels::at(image, c - r * 30 / 104, c + r * 10 / 104);
        const QColor middle = OV3TarczaStyle::kolory(step.stan)[1];
        EXPECT_TRUE(Pixels::near(body, middle, 60)) << int(step.stan) << " " << body;
        const QColor side = Pixels::at(image, c - r * 38 / 100, c - r / 10);
        EXPECT_EQ(side.alpha(), 255) << step.rozmiar << " " << side;
    }
}
