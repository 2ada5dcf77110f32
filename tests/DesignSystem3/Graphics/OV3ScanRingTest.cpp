#include "DesignSystem3/Graphics/OV3ScanRing.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "support/FakeAccessibility.h"
#include "support/ManualMsClock.h"
#include "support/PaintCounter.h"
#include "support/Pixels.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace
{

const QList<QColor> threeColours { OV3::Palette::cyan(), OV3::Palette::blue(),
    OV3::Palette::indigo() };

class OV3ScanRingTest : public ::testing::Test
{
protected:
    std::unique_ptr<OV3ScanRing> ring(
        double progress, QList<QColor> colours = threeColours, bool pill = false)
    {
        auto made = std::make_unique<OV3ScanRing>(progress, 100, 10, std::move(colours), pill);
        made->setClock(time.clock());
        return made;
    }
    // A ring at a half on a shown window of its own.
    OV3ScanRing* shownInto(QWidget& window)
    {
        auto* made = new OV3ScanRing(0.5, 100, 10, threeColours, false, nullptr, &window);
        made->setClock(time.clock());
        window.resize(140, 140);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        return made;
    }

    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    ManualMsClock time;
};

// The pixel in the middle of the stroke at a clock position (0 = twelve o'clock).
QColor onRing(const QImage& image, double turns)
{
    const double radius = 45;
    const double angle = turns * 2 * std::numbers::pi;
    return Pixels::at(
        image, int(50 + radius * std::sin(angle)), int(50 - radius * std::cos(angle)));
}

// How far apart two pixels are as they cover what lies under them: the largest difference of
// a premultiplied component, 0…255.
int shadeApart(QRgb a, QRgb b)
{
    const QRgb p = qPremultiply(a);
    const QRgb q = qPremultiply(b);
    return std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
}

} // namespace

TEST_F(OV3ScanRingTest, ArcGrowsClockwiseFromTwelveOverTheTrack)
{
    auto half = ring(0.5);
    const QImage image = Pixels::grab(*half);
    EXPECT_EQ(half->size(), QSize(100, 100));
    // Drawn from twelve to six o'clock on the right; the left half shows only the track.
    for (double t : { 0.05, 0.25, 0.45 })
        EXPECT_GT(onRing(image, t).alpha(), 200) << t;
    const QColor track = onRing(image, 0.75);
    EXPECT_LT(track.alpha(), 80);
    EXPECT_GT(track.alpha(), 20);
    EXPECT_EQ(Pixels::at(image, 50, 50).alpha(), 0);
}

TEST_F(OV3ScanRingTest, GradientStartsAtNineOClockAndTurnsOnce)
{
    auto full = ring(1);
    const QImage image = Pixels::grab(*full);
    // The sequence cyan → blue → indigo runs clockwise from nine o'clock: blue at three,
    // cyan just past nine, indigo just before it.
    EXPECT_TRUE(Pixels::near(onRing(image, 0.25), OV3::Palette::blue(), 25)) << onRing(image, 0.25);
    EXPECT_TRUE(Pixels::near(onRing(image, 0.76), OV3::Palette::cyan(), 25)) << onRing(image, 0.76);
    EXPECT_TRUE(Pixels::near(onRing(image, 0.74), OV3::Palette::indigo(), 25))
        << onRing(image, 0.74);

    auto plain = ring(1, { OV3::Palette::amber() });
    const QImage amber = Pixels::grab(*plain);
    for (double t : { 0.1, 0.4, 0.8 })
        EXPECT_TRUE(Pixels::near(onRing(amber, t), OV3::Palette::amber(), 8)) << t;
}

TEST_F(OV3ScanRingTest, DrawsShowsAndSpeaksTheClampedProgress)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double progress, drawn;
        const char* spoken;
    } cases[] = {
        { 0, 0, "0 procent" },
        { 0.456, 0.456, "45 procent" },
        { 0.999, 0.999, "99 procent" },
        { 1, 1, "100 procent" },
        { 1.4, 1, "100 procent" },
        { -0.3, 0, "0 procent" },
        { nan, 0, "0 procent" },
        { std::numeric_limits<double>::infinity(), 1, "100 procent" },
    };
    for (const auto& c : cases) {
        auto made = ring(c.progress);
        EXPECT_DOUBLE_EQ(made->drawnProgress(), c.drawn) << c.progress;
        EXPECT_EQ(ov3AccessibleValue(made.get()), QString::fromUtf8(c.spoken)) << c.progress;
    }
    // Nothing but the track at 0, also for a value that is not a number.
    auto empty = ring(nan);
    const QImage image = Pixels::grab(*empty);
    EXPECT_LT(onRing(image, 0.1).alpha(), 80);
}

TEST_F(OV3ScanRingTest, ProgressChangesMoveLinearlyUnlessMotionIsReduced)
{
    auto made = ring(0);
    made->setProgress(0.8);
    EXPECT_DOUBLE_EQ(made->drawnProgress(), 0);
    time.advance(250);
    EXPECT_NEAR(made->drawnProgress(), 0.4, 1e-9);
    time.advance(250);
    EXPECT_DOUBLE_EQ(made->drawnProgress(), 0.8);
    EXPECT_EQ(ov3AccessibleValue(made.get()), QStringLiteral("80 procent"));

    accessibility->reduce = true;
    made->setProgress(0.2);
    EXPECT_DOUBLE_EQ(made->drawnProgress(), 0.2);
}

TEST_F(OV3ScanRingTest, PillSitsOnTheLowerEdgeOnlyWhenAsked)
{
    QWidget parent;
    parent.resize(220, 220);
    parent.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::black);
    parent.setPalette(palette);
    auto* withPill = new OV3ScanRing(
        0.456, 100, 10, threeColours, true, new QLabel(QStringLiteral("x")), &parent);
    withPill->move(60, 40);
    parent.show();
    const QImage image = Pixels::grab(parent);
    // The pill's capsule covers the lower edge of the ring's square and reaches below it.
    const QColor pill = Pixels::at(image, 60 + 50 - 22, 40 + 100 + 6);
    EXPECT_TRUE(Pixels::near(pill, OV3::Palette::glassStrong(), 12)) << pill;
    EXPECT_EQ(withPill->size(), QSize(100, 100));
    const QPoint middle = withPill->center()->geometry().center();
    EXPECT_NEAR(middle.x(), 50, 1);
    EXPECT_NEAR(middle.y(), 50, 1);

    auto bare = ring(0.456);
    const QImage alone = Pixels::grab(*bare);
    EXPECT_EQ(Pixels::at(alone, 28, 99).alpha(), 0);
}

TEST_F(OV3ScanRingTest, AChangeThatMovesTheArcByLessThanAPixelIsNeitherMovedNorDrawn)
{
    QWidget window;
    auto* made = shownInto(window);
    PaintCounter paints;
    paints.watch(&window);

    // A live reading a hair off the last: a tenth of a pixel along the stroke's circle.
    made->setProgress(0.5003);
    EXPECT_DOUBLE_EQ(made->drawnProgress(), 0.5003) << "taken at once, with no motion";
    EXPECT_EQ(ov3AccessibleValue(made), QStringLiteral("50 procent"));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 0);

    // Small steps add up against what was drawn, so the ring never lags a pixel behind.
    for (int step = 1; step <= 10 && paints.count == 0; ++step) {
        made->setProgress(0.5003 + step * 0.0005);
        time.advance(500);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_GT(paints.count, 0);
    EXPECT_LT(made->drawnProgress(), 0.5003 + 0.0005 * 5) << "drawn within about a pixel";

    paints.count = 0;
    made->setProgress(0.8);
    time.advance(500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }));
    EXPECT_DOUBLE_EQ(made->drawnProgress(), 0.8);
}

// A move of a pixel or two along the stroke is drawn at once, with no motion waking at every
// frame for it; a longer one still eases to its place.
TEST_F(OV3ScanRingTest, AMoveOfAPixelOrTwoIsDrawnAtOnceAndALongerOneEases)
{
    QWidget window;
    auto* made = shownInto(window);
    PaintCounter paints;
    paints.watch(made);

    // The stroke's circle is 90 points across: 2 px are 2 / (90 π) of it.
    const double twoPixels = 2 / (90 * std::numbers::pi * made->devicePixelRatioF());
    made->setProgress(0.5 + twoPixels * 0.99);
    EXPECT_DOUBLE_EQ(made->drawnProgress(), 0.5 + twoPixels * 0.99) << "taken at once";
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GT(paints.count, 0) << "drawn where it now ends";

    made->setProgress(0.6);
    EXPECT_LT(made->drawnProgress(), 0.6) << "eased to";
    time.advance(2000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return made->drawnProgress() == 0.6; }));

    // Six pixels over the motion's half second: it wakes once the end has moved a pixel, at
    // the 16 ms beat after 83 ms, and not at every beat between.
    const double onePixel = twoPixels / 2;
    made->setProgress(0.6 + 6 * onePixel);
    EXPECT_EQ(made->nextFrameIn(), 96);
    time.advance(96);
    EXPECT_NEAR(made->drawnProgress(), 0.6 + 96.0 / 500 * 6 * onePixel, 1e-12);
    time.advance(2000);
    EXPECT_DOUBLE_EQ(made->drawnProgress(), 0.6 + 6 * onePixel);
    EXPECT_EQ(made->nextFrameIn(), 0) << "at rest";
}

// A move of the arc draws the ring again only round the part of the circle between its old end
// and its new one: every pixel that differs between the two rings is drawn, most of the ring is
// not (the curve of a longer or shorter arc may shift an edge pixel by a few shades elsewhere,
// which no eye tells), whether the move grows the arc or shrinks it, is drawn at once or eases, or
// takes the arc to nothing or to the whole circle.
TEST_F(OV3ScanRingTest, AMoveOfTheArcDrawsAgainOnlyRoundWhereItsEndMoved)
{
    const struct {
        double from;
        double to;
    } moves[] = { { 0.5, 0.505 }, { 0.5, 0.495 }, { 0.30, 0.36 }, { 0.86, 0.80 }, { 0.01, 0 },
        { 0.99, 1 } };
    for (const auto& move : moves) {
        SCOPED_TRACE(testing::Message() << move.from << " to " << move.to);
        QWidget window;
        auto* made = new OV3ScanRing(move.from, 100, 10, threeColours, false, nullptr, &window);
        made->setClock(time.clock());
        window.resize(140, 140);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        auto* overflow = made->findChild<OV3Overflow*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(overflow && overflow->layer());
        PaintedRegions painted(overflow->layer());

        made->setProgress(move.to);
        time.advance(2000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !painted.regions.isEmpty(); }));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_EQ(made->drawnProgress(), move.to);

        const QImage before = Pixels::grab(*ring(move.from));
        const QImage after = Pixels::grab(*ring(move.to));
        const QRegion drawn = painted.united();
        int differing = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                const int apart = shadeApart(before.pixel(x, y), after.pixel(x, y));
                if (apart > 32) {
                    ++differing;
                    EXPECT_TRUE(drawn.contains(QPoint(x, y)))
                        << "left as it was at " << x << "," << y;
                }
            }
        EXPECT_GT(differing, 0);
        qint64 area = 0;
        for (const QRect& rect : drawn)
            area += qint64(rect.width()) * rect.height();
        EXPECT_LT(area, 100 * 100 / 3) << "most of the ring drawn again";
    }
}
