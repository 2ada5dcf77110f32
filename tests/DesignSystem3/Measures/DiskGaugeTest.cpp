/*
 * Checks the ring gauge by what it draws: a test puts a gauge on a stage of its own, renders it
 * and reads pixels at points worked out from the ring's geometry, next to what the widget reports
 * about its text, size and accessible name. GaugeStage turns clock angles into image points, and
 * inkBounds tells neutral text from red drawing by colour alone. That split depends on the gauge
 * being painted in pure red, so the tint and the thresholds belong together.
 */
#include "DesignSystem3/Measures/OV3DiskGauge.h"
#include "DesignSystem3/Theme/OV3.h"
#include "Foundation/OV3Format.h"
#include "support/WidgetStage.h"

#include <QFontMetricsF>
#include <QtMath>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// With no green or blue in the tint, the red channel measures how strongly the arc covers a pixel,
// and the gap between red and green marks a pixel as arc rather than text.
const QColor gaugeRed(255, 0, 0);

// A gauge 240 pt wide at (40, 40) on a card with room for its glow.
struct GaugeStage {
    // Must stay declared before the gauge: members are initialised in declaration order, and the
    // gauge is created through this stage.
    WidgetStage stage { { 320, 300 } };
    OV3DiskGauge* gauge;

    explicit GaugeStage(double fraction, std::optional<QString> label = std::nullopt,
        const QString& caption = QStringLiteral("kondycja baterii"))
        : gauge(stage.place(new OV3DiskGauge(fraction, gaugeRed, caption, std::move(label),
                                QStringLiteral("internaldrive")),
            { 40, 40 }, 240))
    {
    }
    // The ring block is in the gauge's own coordinates, so the gauge's position is added to reach
    // image coordinates: (40, 40) + (120, 84) gives (160, 124).
    QPointF centre() const { return QPointF(gauge->pos()) + gauge->ringBlock().center(); }
    // The point of the ring's path at a clock angle: degrees clockwise from 12 o'clock.
    QPoint onRing(qreal clockDegrees, qreal radius = 84) const
    {
        // Image y grows downwards, hence the minus on the cosine: 0 degrees gives (0, -84), the
        // top, and 90 gives (84, 0), the right.
        const qreal a = qDegreesToRadians(clockDegrees);
        return (centre() + QPointF(radius * std::sin(a), -radius * std::cos(a))).toPoint();
    }
    QImage shot() { return stage.shot(); }
};

QColor trackColour()
{
    return overBackground(OV3::rgb(120, 120, 128, 0.16));
}

// The bounds of the text's ink inside a rectangle: light pixels without the red of the arc,
// its glow and the symbol.
QRect inkBounds(const QImage& image, const QRect& area, int lightness)
{
    // Uniting a null rectangle with a pixel gives that pixel, so the bounds fit the ink tightly
    // and stay empty when nothing matches.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() > lightness && std::abs(c.red() - c.green()) < 24)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

TEST(DiskGauge, ArcRunsClockwiseFromTwelveWithRoundCaps)
{
    GaugeStage g(0.25);
    const QImage shot = g.shot();
    // A quarter is 90 degrees. A round cap adds half the 14-pt stroke, 7 pt along a radius of 84,
    // or about 4.8 degrees: -3 and 93 fall inside the caps, -8 and 98 beyond them.
    const struct {
        qreal clock;
        bool lit;
        const char* where;
    } points[] = {
        { 10, true, "just after 12 o'clock" },
        { 45, true, "half-way to 3 o'clock" },
        { 80, true, "just before 3 o'clock" },
        { -3, true, "inside the start cap" },
        { 93, true, "inside the end cap" },
        { -8, false, "beyond the start cap" },
        { 98, false, "beyond the end cap" },
        { 180, false, "6 o'clock" },
        { 300, false, "10 o'clock" },
    };
    for (const auto& p : points) {
        const QColor c = shot.pixelColor(g.onRing(p.clock));
        if (p.lit)
            EXPECT_GT(c.red(), 150) << p.where;
        else
            EXPECT_LT(c.red(), 110) << p.where;
    }
    // Far from the arc only the grey track shows.
    EXPECT_TRUE(colorsNear(shot.pixelColor(g.onRing(200)), trackColour()));
    // The track is 14 pt wide, centred on the path.
    EXPECT_TRUE(colorsNear(shot.pixelColor(g.onRing(200, 84 + 5)), trackColour(), 4));
    // The stroke covers radii 77 to 91, so 93 and 75 lie just outside it on either side and must
    // show bare background.
    EXPECT_EQ(shot.pixelColor(g.onRing(200, 84 + 9)), WidgetStage::background());
    EXPECT_EQ(shot.pixelColor(g.onRing(200, 84 - 9)), WidgetStage::background());
}

TEST(DiskGauge, FullRingShowsTheGradientSeamAtNineOClock)
{
    GaugeStage g(1);
    const QImage shot = g.shot();
    // The gradient starts faint at 9 o'clock and grows clockwise back to it.
    const int afterSeam = shot.pixelColor(g.onRing(275)).red();
    // Read clockwise from the seam at 270 degrees, the samples come in the order 275, 0, 180, 265.
    // Neighbours in the middle may be equal; the gap of 20 between the ends is what proves a
    // visible ramp.
    const int atTwelve = shot.pixelColor(g.onRing(0)).red();
    const int atSix = shot.pixelColor(g.onRing(180)).red();
    const int beforeSeam = shot.pixelColor(g.onRing(265)).red();
    EXPECT_LT(afterSeam, atTwelve);
    EXPECT_LE(atTwelve, atSix);
    EXPECT_LE(atSix, beforeSeam);
    EXPECT_GT(beforeSeam - afterSeam, 20);
    for (const qreal clock : { 0.0, 90.0, 180.0, 270.0 })
        EXPECT_GT(shot.pixelColor(g.onRing(clock)).red(), 150) << clock;
}

TEST(DiskGauge, FractionsClampAndNotANumberIsAnEmptyRingAtZero)
{
    // Shown values are compared exactly, so 0.4 has to come through unchanged. Not a number needs
    // a rule of its own, because its comparisons with 0 and 1 are all false.
    const struct {
        double fraction;
        double shown;
    } cases[] = { { -0.5, 0 }, { 0, 0 }, { qQNaN(), 0 }, { 0.4, 0.4 }, { 1, 1 }, { 1.7, 1 },
        { std::numeric_limits<double>::infinity(), 1 } };
    for (const auto& c : cases) {
        GaugeStage g(c.fraction);
        EXPECT_EQ(g.gauge->shownFraction(), c.shown) << c.fraction;
        EXPECT_EQ(g.gauge->centreText(), OV3::Format::percent(c.shown)) << c.fraction;
        EXPECT_EQ(
            g.gauge->accessibleName(), QStringLiteral("Kondycja ") + OV3::Format::percent(c.shown));
        // The samples include clock 0, where a zero-length stroke with round caps could leave a
        // red dot.
        if (c.shown == 0) {
            const QImage shot = g.shot();
            for (int clock = 0; clock < 360; clock += 15)
                EXPECT_TRUE(colorsNear(shot.pixelColor(g.onRing(clock)), trackColour()))
                    << c.fraction << " at " << clock;
        }
    }
    EXPECT_EQ(GaugeStage(0).gauge->centreText(), OV3::Format::percent(0));
    EXPECT_EQ(GaugeStage(qQNaN()).shot(), GaugeStage(0).shot());
    EXPECT_EQ(GaugeStage(1.7).shot(), GaugeStage(1).shot());
}

TEST(DiskGauge, CentreTextIsThePercentAt38OrTheLabelAt22)
{
    const struct {
        std::optional<QString> label;
        QString shown;
        qreal points;
    } cases[] = {
        { std::nullopt, OV3::Format::percent(0.84), 38 },
        { QStringLiteral("Dobra"), QStringLiteral("Dobra"), 22 },
    };
    for (const auto& c : cases) {
        // The caption is empty to keep other text out of the measured ink; the accessible name
        // still begins with the same word, so it does not come from the caption.
        GaugeStage g(0.84, c.label, QString());
        EXPECT_EQ(g.gauge->centreText(), c.shown);
        EXPECT_EQ(g.gauge->accessibleName(), QStringLiteral("Kondycja ") + c.shown);
        // The full-ink value is the only text inside the ring; its ink is as tall as the
        // face draws it at the given size.
        const QImage shot = g.shot();
        const QPoint centre = g.centre().toPoint();
        // The corners of this box are about 86 pt from the centre, past the stroke's inner edge at
        // 77, so parts of the arc fall inside it. The colour test in inkBounds leaves them out.
        const QRect inner(centre - QPoint(70, 50), centre + QPoint(70, 50));
        const QRect ink = inkBounds(shot, inner, 200);
        const QFontMetricsF metrics(OV3Fonts::system(c.points, QFont::ExtraBold, true).font);
        EXPECT_NEAR(ink.height(), metrics.tightBoundingRect(c.shown).height(), 2.5)
            << c.shown.toStdString();
        EXPECT_NEAR(ink.center().x(), centre.x(), 2.5) << c.shown.toStdString();
    }
}

TEST(DiskGauge, LongTextsWrapEightPointsInsideTheSquare)
{
    GaugeStage g(0.5, QStringLiteral("Wymaga serwisu natychmiast"),
        QStringLiteral("pojemność maksymalna względem fabrycznej"));
    const QImage shot = g.shot();
    const QRectF square = g.gauge->ringBlock().translated(g.gauge->pos());
    // The threshold is lower than for the value alone, so that dimmer caption ink counts too. It
    // must still lie above the track's lightness, or the bounds would begin at the ring.
    const QRect ink = inkBounds(shot, square.toRect(), 100);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), square.left() + 8 - 1);
    EXPECT_LE(ink.right(), square.right() - 8 + 1);
    EXPECT_GT(ink.height(), 2 * 22) << "the label and the caption wrap onto more lines";
}

TEST(DiskGauge, AWordInTheCentreStaysInsideTheRingsInnerEdge)
{
    // The health ring's words, at the share it draws for a disk that reports no metrics.
    for (const char* word : { "Nieobsługiwany", "Nieznany", "Sprawny", "Awaria" }) {
        GaugeStage g(0.3, QString::fromUtf8(word), QStringLiteral("stan dysku"));
        const QImage shot = g.shot();
        const QRectF square = g.gauge->ringBlock().translated(g.gauge->pos());
        const QRect ink = inkBounds(shot, square.toRect(), 100);
        ASSERT_FALSE(ink.isEmpty()) << word;
        // Every pixel of the text lies inside the stroke's inner edge.
        const qreal inner = OV3DiskGauge::ringSide / 2 - OV3DiskGauge::lineWidth / 2;
        // A bounding box says too little about a circle, as its corners may lie outside while the
        // glyphs do not. Each ink pixel is therefore measured from its own centre, hence the 0.5.
        qreal farthest = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.lightness() > 100 && std::abs(c.red() - c.green()) < 24)
                    farthest = std::max(
                        farthest, std::hypot(x + 0.5 - g.centre().x(), y + 0.5 - g.centre().y()));
            }
        EXPECT_LT(farthest, inner) << word << " reaches the ring's stroke";
        // These blocks are in the gauge's coordinates, so they are measured from the untranslated
        // ring centre, and even their corners must keep within 77 pt.
        for (const QRectF& block : g.gauge->centreInk())
            for (const QPointF& corner :
                { block.topLeft(), block.topRight(), block.bottomLeft(), block.bottomRight() })
                EXPECT_LE(std::hypot(corner.x() - g.gauge->ringBlock().center().x(),
                              corner.y() - g.gauge->ringBlock().center().y()),
                    inner)
                    << word;
    }
}

TEST(DiskGauge, TakesTheOfferedWidthAndPutsTheSymbolUnderTheRing)
{
    GaugeStage g(0.5);
    EXPECT_EQ(g.gauge->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // Ring, 14 pt, and the symbol of an 18-pt font.
    EXPECT_EQ(g.gauge->sizeHint().height(), qCeil(168 + 14 + 18 * 1.25));
    EXPECT_EQ(g.gauge->ringBlock(), QRectF((240 - 168) / 2.0, 0, 168, 168));
    const QImage shot = g.shot();
    const QRect symbolBox(int(g.centre().x()) - 11, g.gauge->y() + 168 + 14, 22, 22);
    // The glyph need not cover any given pixel of its box, so the strongest red found anywhere in
    // it stands for the symbol.
    QColor reddest = Qt::black;
    for (int y = symbolBox.top(); y <= symbolBox.bottom(); ++y)
        for (int x = symbolBox.left(); x <= symbolBox.right(); ++x)
            if (shot.pixelColor(x, y).red() > reddest.red())
                reddest = shot.pixelColor(x, y);
    EXPECT_GT(reddest.red(), 200);
    EXPECT_LT(reddest.green(), 60);
}
