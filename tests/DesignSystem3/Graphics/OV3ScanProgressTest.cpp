#include "DesignSystem3/Graphics/OV3ScanProgress.h"
#include "DesignSystem3/Graphics/OV3AnimatedScanBar.h"
#include "DesignSystem3/Graphics/OV3ScanActivityGlyph.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "support/FakeAccessibility.h"
#include "support/ManualMsClock.h"
#include "support/PaintCounter.h"
#include "support/Pixels.h"

#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace
{

const QColor accent = OV3::Palette::green();

class OV3ScanProgressTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    ManualMsClock time;
};

// Whether a pixel of the bar shows the accent rather than the faint track alone.
bool lit(const QImage& image, int x)
{
    return image.pixelColor(x, 4).alpha() > 150;
}

// The right end of the bar's accent-coloured fill in a painted row.
int filledWidth(const QImage& image)
{
    int right = -1;
    for (int x = 0; x < image.width(); ++x)
        if (lit(image, x))
            right = x;
    return right + 1;
}

QImage paintBar(int width, std::optional<double> share, double seconds = 0, bool reduced = false)
{
    return Pixels::paint(QSize(std::max(width, 1), 8), [&](QPainter& p) {
        OV3AnimatedScanBar::paint(p, QRectF(0, 0, width, 8), accent, share, seconds, reduced);
    });
}

} // namespace

TEST_F(OV3ScanProgressTest, BarFillsItsShareButNeverLessThanItsHeight)
{
    const struct {
        double share;
        int width;
    } cases[] = { { 0, 8 }, { 0.5, 150 }, { 0.995, 299 }, { 1, 300 } };
    for (const auto& c : cases)
        EXPECT_NEAR(filledWidth(paintBar(300, c.share)), c.width, 1) << c.share;
    // No width offered: the minimum fill is clipped to the one-point track.
    EXPECT_EQ(paintBar(0, 0.5).width(), 1);
}

TEST_F(OV3ScanProgressTest, SweepCrossesTheBarEveryPeriodAndStandsStillUnderReduceMotion)
{
    // At phase 0 the 54-pt highlight lies wholly before the bar; half-way it is in the middle.
    EXPECT_EQ(filledWidth(paintBar(150, std::nullopt, 0)), 0);
    const QImage middle = paintBar(150, std::nullopt, 1.65 / 2);
    EXPECT_TRUE(lit(middle, 75));
    EXPECT_FALSE(lit(middle, 10));
    EXPECT_EQ(paintBar(150, std::nullopt, 1.65 * 3 + 1.65 / 2), middle);
    // The still segment: 34 % of the width at the leading end.
    EXPECT_NEAR(filledWidth(paintBar(300, std::nullopt, 0.7, true)), 102, 1);
}

TEST_F(OV3ScanProgressTest, BarSpeaksItsProgress)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::optional<double> fraction;
        const char* spoken;
    } cases[] = {
        { std::nullopt, "Skanowanie w toku" },
        { 0, "0 procent" },
        { 0.426, "43 procent" },
        { 1.5, "100 procent" },
        { -0.2, "0 procent" },
        { nan, "100 procent" },
    };
    for (const auto& c : cases) {
        OV3AnimatedScanBar bar(c.fraction, accent);
        EXPECT_EQ(bar.accessibleName(), QStringLiteral("Postęp skanowania"));
        EXPECT_EQ(ov3AccessibleValue(&bar), QString::fromUtf8(c.spoken));
    }
}

TEST_F(OV3ScanProgressTest, BarEasesToNewValuesEvenUnderReduceMotion)
{
    accessibility->reduce = true;
    OV3AnimatedScanBar bar(0.2, accent);
    bar.setClock(time.clock());
    bar.setFraction(0.6);
    EXPECT_NEAR(bar.shownShare(), 0.2, 1e-9);
    time.advance(175);
    EXPECT_GT(bar.shownShare(), 0.2);
    EXPECT_LT(bar.shownShare(), 0.6);
    time.advance(175);
    EXPECT_DOUBLE_EQ(bar.shownShare(), 0.6);
}

TEST_F(OV3ScanProgressTest, SweepAndGlyphRunOnlyWhileShownAndMotionIsAllowed)
{
    OV3AnimatedScanBar bar(std::nullopt, accent);
    OV3ScanActivityGlyph glyph(accent, QStringLiteral("sparkles"), 30);
    EXPECT_FALSE(bar.isSweeping());
    EXPECT_FALSE(glyph.isTicking());
    bar.show();
    glyph.show();
    EXPECT_TRUE(bar.isSweeping());
    EXPECT_TRUE(glyph.isTicking());
    bar.setFraction(0.3);
    EXPECT_FALSE(bar.isSweeping());
    glyph.hide();
    EXPECT_FALSE(glyph.isTicking());

    accessibility->reduce = true;
    bar.setFraction(std::nullopt);
    glyph.show();
    EXPECT_FALSE(bar.isSweeping());
    EXPECT_FALSE(glyph.isTicking());
}

// Ticking, the glyph is drawn again only once an arc has moved by a pixel: never while the
// clock stands or moves less than that, once when it moves further.
TEST_F(OV3ScanProgressTest, TheTickingGlyphIsDrawnOnlyWhenAnArcHasMoved)
{
    OV3ScanActivityGlyph glyph(accent, QStringLiteral("sparkles"), 34);
    glyph.setClock(time.clock());
    glyph.show();
    QTest::qWait(50);
    ASSERT_TRUE(glyph.isTicking());
    EXPECT_EQ(paintsAfterEach(glyph, time, { 0, 5, 100, 0 }), (std::vector { 0, 0, 1, 0 }));
    EXPECT_TRUE(glyph.isTicking());
}

TEST_F(OV3ScanProgressTest, GlyphArcsTurnWithTheClockAndStandUnderReduceMotion)
{
    auto glyphAt = [](double seconds, bool reduced) {
        return Pixels::paint(QSize(30, 30), [&](QPainter& p) {
            OV3ScanActivityGlyph::paint(
                p, QRectF(0, 0, 30, 30), accent, QStringLiteral("sparkles"), seconds, reduced);
        });
    };
    // The outer arc covers 0.08…0.69 clockwise from three o'clock: at rest it passes through
    // six and nine o'clock and leaves the arc's gap up and right.
    const QImage still = glyphAt(12.3, true);
    EXPECT_EQ(still, glyphAt(0, false));
    EXPECT_GT(Pixels::at(still, 15, 29).alpha(), 150);
    EXPECT_LT(Pixels::at(still, 25, 5).alpha(), 80);
    EXPECT_NE(glyphAt(1, false), still);
}

TEST_F(OV3ScanProgressTest, CardLaysOutItsRowsAndHidesWhatIsAbsent)
{
    const QList<OV3ScanMetric> metrics { { QStringLiteral("doc.fill"),
                                             QStringLiteral("1 204 plików"), accent },
        { QStringLiteral("internaldrive"), QStringLiteral("3,4 GB"), OV3::Palette::cyan() } };
    OV3ScanProgress full(metrics, 0.42, QStringLiteral("Szukam"),
        QStringLiteral("/Users/tester/Library"), accent, QStringLiteral("sparkles"));
    OV3ScanProgress bare(
        {}, std::nullopt, QStringLiteral("Szukam"), QString(), accent, QStringLiteral("sparkles"));
    OV3ScanProgress noPath(
        metrics, 0.42, QStringLiteral("Szukam"), std::nullopt, accent, QStringLiteral("sparkles"));
    // Padding, header, bar and the spacing between them; the empty metric row keeps its gap.
    EXPECT_EQ(bare.sizeHint().height(), 18 + 0 + 14 + 30 + 14 + 8 + 18);
    EXPECT_FALSE(bare.showsPath());
    EXPECT_TRUE(bare.percentText().isEmpty());
    EXPECT_GT(full.sizeHint().height(), noPath.sizeHint().height() + 14);
    EXPECT_EQ(full.percentText(), QStringLiteral("42%"));

    full.resize(520, full.sizeHint().height());
    full.show();
    EXPECT_EQ(full.glyph()->geometry().topLeft().x(), 18);
    EXPECT_EQ(full.bar()->geometry().width(), 520 - 36);
    EXPECT_LE(full.bar()->geometry().bottom() + 1 + 14 + 18, full.height());
}

TEST_F(OV3ScanProgressTest, CardStandsOnGlassWithItsTextsInTheirInks)
{
    QWidget stage;
    stage.resize(600, 200);
    auto* card = new OV3ScanProgress({}, 0.42, QStringLiteral("Szukam"), std::nullopt, accent,
        QStringLiteral("sparkles"), &stage);
    card->setGeometry(20, 20, 520, card->sizeHint().height());
    stage.show();
    const QImage image = Pixels::grab(stage);
    // Inside the card, away from every text: the glass fill.
    const QColor fill = Pixels::at(image, 20 + 260, 20 + 9);
    EXPECT_TRUE(Pixels::near(fill, OV3::Palette::glass(), 6)) << fill;
    // The rounded corner leaves the card's very corner to what lies behind it.
    EXPECT_LT(Pixels::at(image, 20, 20).alpha(), 100);
    // The percentage at the trailing edge is drawn in the primary ink.
    const QRect percent(20 + 520 - 18 - 40, 20 + 18 + 14, 40, 30);
    const int inked = Pixels::count(image.copy(percent),
        [](const QColor& c) { return Pixels::near(c, OV3::Palette::ink(), 20); });
    EXPECT_GT(inked, 10);
}

TEST_F(OV3ScanProgressTest, PercentLabelIsUnclampedAndNonFiniteValuesSayWhatTheBarSays)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double fraction;
        const char* label;
    } cases[] = { { 0, "0%" }, { 0.995, "100%" }, { 1.5, "150%" }, { -0.2, "-20%" },
        { nan, "100%" }, { inf, "100%" }, { -inf, "0%" } };
    OV3ScanProgress card(
        {}, 0.1, QStringLiteral("Szukam"), std::nullopt, accent, QStringLiteral("sparkles"));
    for (const auto& c : cases) {
        card.setValues({}, c.fraction, QStringLiteral("Szukam"), std::nullopt);
        EXPECT_EQ(card.percentText(), QString::fromUtf8(c.label)) << c.fraction;
    }
}

TEST_F(OV3ScanProgressTest, LongPathKeepsItsStartAndEnd)
{
    const QString path = QStringLiteral("/Users/tester/Library/Caches/")
        + QString(200, QLatin1Char('x')) + QStringLiteral("/ostatni.plik");
    OV3ScanProgress card(
        {}, 0.5, QStringLiteral("Szukam"), path, accent, QStringLiteral("sparkles"));
    card.resize(400, card.sizeHint().height());
    card.show();
    const QString shown = card.shownPath();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/Users/tester"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("ostatni.plik"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_LT(shown.size(), path.size());
}
