#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Graphics/OV3ParallaxReader.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "support/FakeAccessibility.h"
#include "support/ManualMsClock.h"
#include "support/Pixels.h"

#include <QCoreApplication>
#include <QHoverEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

QImage paintOrb(qreal size, QPointF parallax, bool parallaxOn, QSize canvas = {})
{
    if (canvas.isEmpty())
        canvas = QSize(int(size) + 120, int(size) + 120);
    return Pixels::paint(canvas, [&](QPainter& p) {
        OV3Orb::paint(p, QRectF(60, 60, size, size), OV3::OrbStyle::brand,
            QStringLiteral("stop.fill"), 0.2, parallax, parallaxOn);
    });
}

class OV3OrbTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    ManualMsClock time;
};

} // namespace

TEST_F(OV3OrbTest, SphereIsLitUpperLeftWithAWhiteSymbolAndAGlowBelow)
{
    const qreal s = 120;
    const QImage image = paintOrb(s, {}, false);
    auto sphere = [&](double ux, double uy) {
        return Pixels::at(image, int(60 + ux * s), int(60 + uy * s));
    };
    EXPECT_GT(Pixels::lightness(sphere(0.3, 0.3)), Pixels::lightness(sphere(0.75, 0.75)) + 40);
    EXPECT_TRUE(Pixels::near(sphere(0.5, 0.5), Qt::white, 10)) << sphere(0.5, 0.5);
    // Outside the sphere: the glow hangs below it, not above it.
    const QColor below = Pixels::at(image, int(60 + s / 2), int(60 + s + 12));
    const QColor above = Pixels::at(image, int(60 + s / 2), int(60 - 12));
    EXPECT_GT(below.alpha(), above.alpha() + 10) << below << above;
    EXPECT_LT(below.alpha(), 255 * 0.44 * 0.7 + 2);
}

TEST_F(OV3OrbTest, ParallaxMovesTheLightOnlyWhenAllowed)
{
    const qreal s = 120;
    const QImage still = paintOrb(s, {}, false);
    const QImage ignored = paintOrb(s, QPointF(1, 1), false);
    EXPECT_EQ(still, ignored);
    const QImage followed = paintOrb(s, QPointF(1, 1), true);
    EXPECT_NE(followed, still);
    // The sphere travels 8 pt towards the pointer: its left edge moves right and down.
    const int middle = int(60 + s / 2);
    EXPECT_GT(Pixels::at(still, 60 + 2, middle).alpha(), 200);
    EXPECT_LT(
        Pixels::at(followed, 60 + 2, middle).alpha(), Pixels::at(still, 60 + 2, middle).alpha());
    EXPECT_GT(Pixels::at(followed, int(60 + s + 4), middle + 8).alpha(), 200);
}

TEST_F(OV3OrbTest, FloatsUpAndDownOnceShownWhileMotionIsAllowed)
{
    OV3Orb orb(OV3::OrbStyle::green, 80, QStringLiteral("flame"), 0.44, true);
    orb.setClock(time.clock());
    EXPECT_EQ(orb.size(), QSize(80, 80));
    orb.show();
    EXPECT_FALSE(orb.isFloating());
    QCoreApplication::processEvents();
    ASSERT_TRUE(orb.isFloating());
    const struct {
        qint64 at;
        double offset;
    } frames[]
        = { { 0, 0 }, { 1250, -4.5 }, { 2500, -9 }, { 3750, -4.5 }, { 5000, 0 }, { 7500, -9 } };
    qint64 now = 0;
    for (const auto& f : frames) {
        time.advance(f.at - now);
        now = f.at;
        EXPECT_NEAR(orb.floatOffset(), f.offset, 1e-6) << f.at;
    }
    // Reduce Motion puts the orb at rest at once.
    accessibility->reduce = true;
    EXPECT_EQ(orb.floatOffset(), 0);
}

TEST_F(OV3OrbTest, AWindowOfItsOwnCanBeDestroyedWhileFloating)
{
    // The window's QWidget destructor hides it after the orb's own members are gone; under
    // the sanitizers any call back into the orb from that hiding ends the test.
    auto orb
        = std::make_unique<OV3Orb>(OV3::OrbStyle::green, 80, QStringLiteral("flame"), 0.44, true);
    orb->setClock(time.clock());
    orb->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(orb->isWindow());
    ASSERT_TRUE(orb->isFloating());
    orb.reset();
}

TEST_F(OV3OrbTest, StaysAtRestUnderReduceMotionOrWithoutFloating)
{
    accessibility->reduce = true;
    OV3Orb reduced(OV3::OrbStyle::green, 80, QStringLiteral("flame"), 0.44, true);
    OV3Orb still(OV3::OrbStyle::green, 80, QStringLiteral("flame"), 0.44, false);
    for (OV3Orb* orb : { &reduced, &still }) {
        orb->setClock(time.clock());
        orb->show();
    }
    QCoreApplication::processEvents();
    accessibility->reduce = false;
    time.advance(2500);
    // Neither started its float when shown, and none starts later while shown.
    EXPECT_FALSE(reduced.isFloating());
    EXPECT_FALSE(still.isFloating());
    EXPECT_EQ(reduced.floatOffset(), 0);
}

TEST_F(OV3OrbTest, ParallaxChangesEaseUnlessMotionIsReduced)
{
    OV3Orb orb(OV3::OrbStyle::blue, 190, QStringLiteral("sparkles"));
    orb.setClock(time.clock());
    orb.setParallax(QPointF(1, 0));
    time.advance(90);
    EXPECT_GT(orb.shownParallax().x(), 0.1);
    EXPECT_LT(orb.shownParallax().x(), 1);
    time.advance(90);
    EXPECT_EQ(orb.shownParallax(), QPointF(1, 0));
    accessibility->reduce = true;
    orb.setParallax(QPointF(0, 1));
    EXPECT_EQ(orb.shownParallax(), QPointF(0, 1));
}

TEST_F(OV3OrbTest, OverflowCoversGlowDropFloatAndTravel)
{
    // Size 150: glow blur 18 reaches 27, plus 8 of travel; 9 more above for the float and the
    // 30-pt drop below.
    EXPECT_EQ(OV3Orb::overflow(150), QMargins(35, 44, 35, 65));
    // Size 190 travels 14.
    EXPECT_EQ(OV3Orb::overflow(190), QMargins(41, 50, 41, 71));
}

namespace
{

class OV3ParallaxReaderTest : public OV3OrbTest
{
protected:
    OV3ParallaxReaderTest()
    {
        reader.setClock(time.clock());
        reader.setParallaxSwitch([this] { return allowed; });
        reader.resize(200, 100);
        reader.show();
    }

    void hover(QEvent::Type type, QPointF at)
    {
        QHoverEvent event(type, at, at, QPointF(-1, -1));
        QCoreApplication::sendEvent(&reader, &event);
        time.advance(1000);
    }

    bool allowed = true;
    QList<QPointF> followed;
    OV3ParallaxReader reader { true, new QLabel(QStringLiteral("Zorbelin")),
        [this](QPointF cursor) { followed.append(cursor); } };
};

} // namespace

TEST_F(OV3ParallaxReaderTest, NormalisesAndClampsThePointer)
{
    const struct {
        QPointF at, cursor;
    } cases[] = {
        { { 0, 0 }, { -1, -1 } },
        { { 100, 50 }, { 0, 0 } },
        { { 200, 100 }, { 1, 1 } },
        { { 150, 25 }, { 0.5, -0.5 } },
        // Dragged outside the reader, the cursor still stays within −1…1.
        { { 900, -300 }, { 1, -1 } },
    };
    for (const auto& c : cases) {
        hover(QEvent::HoverMove, c.at);
        EXPECT_EQ(reader.cursor(), c.cursor) << c.at.x() << "," << c.at.y();
    }
    // The content hears of every move; each position it is given lies within −1…1.
    ASSERT_GE(followed.size(), 5);
    for (const QPointF& p : followed)
        EXPECT_TRUE(std::abs(p.x()) <= 1 && std::abs(p.y()) <= 1) << p.x() << "," << p.y();
    hover(QEvent::HoverLeave, {});
    EXPECT_EQ(reader.cursor(), QPointF(0, 0));
}

TEST_F(OV3ParallaxReaderTest, EasesTowardsThePointer)
{
    QHoverEvent event(QEvent::HoverMove, QPointF(200, 50), QPointF(200, 50), QPointF(-1, -1));
    QCoreApplication::sendEvent(&reader, &event);
    EXPECT_EQ(reader.targetCursor(), QPointF(1, 0));
    time.advance(90);
    EXPECT_GT(reader.cursor().x(), 0.1);
    EXPECT_LT(reader.cursor().x(), 1);
    time.advance(90);
    EXPECT_EQ(reader.cursor(), QPointF(1, 0));
}

TEST_F(OV3ParallaxReaderTest, TiltsTheContentTowardsThePointer)
{
    EXPECT_TRUE(reader.contentTransform().isIdentity());
    hover(QEvent::HoverMove, QPointF(200, 50));
    const QTransform turned = reader.contentTransform();
    ASSERT_FALSE(turned.isIdentity());
    // Turned about the vertical axis with the right side towards the viewer (3.5° at the
    // edge): the right edge comes out taller than the left one.
    const QPointF rightTop = turned.map(QPointF(200, 0));
    const QPointF rightBottom = turned.map(QPointF(200, 100));
    const QPointF leftTop = turned.map(QPointF(0, 0));
    const QPointF leftBottom = turned.map(QPointF(0, 100));
    EXPECT_NE(rightBottom.y() - rightTop.y(), leftBottom.y() - leftTop.y());
    EXPECT_EQ(reader.content()->geometry(), QRect(0, 0, 200, 100));
}

TEST_F(OV3ParallaxReaderTest, IgnoresThePointerWithoutParallax)
{
    allowed = false;
    hover(QEvent::HoverMove, QPointF(200, 100));
    EXPECT_EQ(reader.cursor(), QPointF(0, 0));
    EXPECT_TRUE(reader.contentTransform().isIdentity());
}

TEST_F(OV3ParallaxReaderTest, ZeroWidthDividesByOne)
{
    reader.resize(0, 0);
    hover(QEvent::HoverMove, QPointF(0.25, 1));
    EXPECT_EQ(reader.cursor(), QPointF(-0.5, 1));
}

TEST_F(OV3ParallaxReaderTest, FollowsThePointerAlsoOverItsContent)
{
    // The pointer moves over the content, not over the reader's own background.
    QTest::mouseMove(reader.content(), QPoint(150, 75));
    EXPECT_EQ(reader.targetCursor(), QPointF(0.5, 0.5));
}

// In a view that shrinks what it shows, the orb is drawn from one picture made at that scale:
// it must still look as the orb painted there directly, glow and sphere whole and in place.
TEST_F(OV3OrbTest, DrawnShrunkItLooksAsTheOrbPaintedAtThatScale)
{
    const qreal s = 120;
    const qreal scale = 0.71;
    const QSize canvas(int((s + 120) * scale), int((s + 120) * scale));
    QWidget parent;
    parent.resize(int(s) + 120, int(s) + 120);
    OV3Orb orb(OV3::OrbStyle::brand, s, QStringLiteral("stop.fill"), 0.2, false, {}, &parent);
    orb.setParallaxSwitch([] { return false; });
    orb.move(60, 60);
    const QImage direct = Pixels::paint(canvas, [&](QPainter& p) {
        p.scale(scale, scale);
        OV3Orb::paint(
            p, QRectF(60, 60, s, s), OV3::OrbStyle::brand, QStringLiteral("stop.fill"), 0.2);
    });
    const QImage drawn = Pixels::paint(canvas, [&](QPainter& p) {
        p.scale(scale, scale);
        parent.render(&p, {}, {}, QWidget::DrawChildren);
    });
    int apart = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            apart += !Pixels::near(Pixels::at(drawn, x, y), Pixels::at(direct, x, y), 48);
    // Only the edges differ: resampled once, and placed on whole pixels.
    EXPECT_LT(apart, canvas.width() * canvas.height() / 25) << apart;
    EXPECT_GT(Pixels::at(drawn, int((60 + s / 2) * scale), int((60 + s / 2) * scale)).alpha(), 250);
}
