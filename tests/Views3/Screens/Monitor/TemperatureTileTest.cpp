/*
 * Checks the temperature tile from its rules outward: the words, colours, scale and sample lookup
 * first, then the curve through the samples, then the live widget. The rule and curve tests call
 * plain functions with fixed inputs. The widget tests share a fixture that puts one tile in a
 * shown window, feeds it readings through setReading and sends pointer events straight to the
 * chart's viewport. Counting digits take their time from motionNow, so a test first moves that
 * value and then lets the event loop draw the next frame.
 */
#include "Views3/Screens/Monitor/TemperatureTile.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/OV3Format.h"
#include "Views3/Screens/Monitor/MonotoneCurve.h"
#include "Views3/Screens/Monitor/TemperatureTileRules.h"

#include "support/FakeAccessibility.h"
#include "support/PaintCounter.h"
#include "support/Screenshots.h"

#include <QChartView>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using Kind = TemperatureService::Kind;

// Sample times and pointer positions are offsets from this instant. UTC keeps those offsets free
// of daylight-saving jumps.
const QDateTime start(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

// One sample every 2 s from nine o'clock, with the given values.
QList<TemperatureSample> temperatureTileHistory(const QList<double>& values)
{
    QList<TemperatureSample> history;
    // Value i lies at 2 * i seconds, so three values stand at 0, 2 and 4 s.
    for (qsizetype i = 0; i < values.size(); ++i)
        history.append({ start.addSecs(2 * i), values[i] });
    return history;
}

TEST(TemperatureTileRulesTest, EachKindHasItsOwnThresholds)
{
    // celsius is empty for a sensor without a reading, which has a word of its own.
    struct Case {
        Kind kind;
        std::optional<double> celsius;
        const char* word;
        QColor color;
    };
    // The pairs sit on either side of a limit, and the limit itself belongs to the hotter word: a
    // cpu at 79.9 is "w normie", at 80 "ciepło". The same number also reads differently by kind:
    // 54.9 is "w normie" for a disk, while a battery is "gorąco" from 45. Colour changes only from
    // "ciepło" upwards; the calmer words and the missing reading share ink2.
    const Case cases[] = {
        { Kind::cpu, std::nullopt, "brak odczytu", OV3::Palette::ink2() },
        { Kind::cpu, 59.9, "chłodno", OV3::Palette::ink2() },
        { Kind::cpu, 79.9, "w normie", OV3::Palette::ink2() },
        { Kind::cpu, 80, "ciepło", OV3::Palette::vWarn() },
        { Kind::gpu, 94.9, "ciepło", OV3::Palette::vWarn() },
        { Kind::cpu, 95, "gorąco", OV3::Palette::vBad() },
        { Kind::disk, 54.9, "w normie", OV3::Palette::ink2() },
        { Kind::disk, 65, "gorąco", OV3::Palette::vBad() },
        { Kind::battery, 34.9, "chłodno", OV3::Palette::ink2() },
        { Kind::battery, 44.9, "ciepło", OV3::Palette::vWarn() },
        { Kind::battery, 45, "gorąco", OV3::Palette::vBad() },
    };
    for (const Case& c : cases) {
        // Title, id and orb style stay the same for every case, so only the value and the kind can
        // change the verdict.
        TemperatureTile tile(QStringLiteral("Czujnik"), QStringLiteral("cpu"), OV3::OrbStyle::blue,
            c.celsius, c.kind, {});
        // The -1 only labels the failure message of the case without a reading.
        EXPECT_EQ(tile.verdict(), QString::fromUtf8(c.word)) << c.celsius.value_or(-1);
        EXPECT_EQ(tile.verdictColor(), c.color) << c.celsius.value_or(-1);
    }
}

TEST(TemperatureTileRulesTest, TheChartReachesThreeDegreesBeyondTheSamples)
{
    // The lowest value is 40 and the highest 50, so the range is 40 - 3 = 37 to 50 + 3 = 53. Both
    // extremes lie inside the list, so taking the first and last samples (44 and 47) would fail
    // here.
    EXPECT_EQ(TemperatureTileRules::scale(temperatureTileHistory({ 44, 40, 50, 47 })),
        std::pair(37.0, 53.0));
}

TEST(TemperatureTileRulesTest, TheNearestSampleWinsAndTheEarlierOneOnATie)
{
    // The samples lie at 0, 2000 and 4000 ms.
    const auto history = temperatureTileHistory({ 40, 50, 60 });
    struct Case {
        qint64 msecs;
        double expected;
    };
    // 1000 ms is exactly between the first two samples and goes to the earlier one, 40; one
    // millisecond later 50 is nearer. 3000 ms is the next tie and gives 50, not 60. Times outside
    // the history take the end samples: 60000 gives 60 and -5000 gives 40.
    for (const Case& c : { Case { 0, 40 }, Case { 999, 40 }, Case { 1000, 40 }, Case { 1001, 50 },
             Case { 3000, 50 }, Case { 60000, 60 }, Case { -5000, 40 } })
        EXPECT_EQ(
            TemperatureTileRules::nearest(history, start.addMSecs(c.msecs))->value, c.expected)
            << c.msecs;
    // With no samples there is nothing to be nearest to, so the result is empty instead of a
    // default value.
    EXPECT_FALSE(TemperatureTileRules::nearest({}, start).has_value());
}

TEST(MonotoneCurveTest, PassesThroughTheSamplesAndNeverOvershootsThem)
{
    // These are shapes on which a plain smooth curve tends to swing past its points: a steep rise
    // between gentle ones, a step between two plateaus, a single peak, and one lone gap.
    const QList<QList<QPointF>> series = {
        { { 0, 40 }, { 1, 41 }, { 2, 60 }, { 3, 61 } },
        { { 0, 50 }, { 1, 50 }, { 2, 70 }, { 3, 70 } },
        { { 0, 40 }, { 1, 80 }, { 2, 40 } },
        { { 0, 40 }, { 5, 45 } },
    };
    for (const auto& points : series) {
        const QList<QPointF> curve = MonotoneCurve::densified(points, 8);
        // Each gap gives 8 points and the last sample closes the list: 4 samples give 3 * 8 + 1 =
        // 25. Sample k therefore sits at index k * 8, which the indexing below relies on.
        EXPECT_EQ(curve.size(), (points.size() - 1) * 8 + 1);
        for (qsizetype k = 0; k < points.size(); ++k)
            EXPECT_EQ(curve[k * 8], points[k]);
        // Between two samples the curve must stay within their two values. On a plateau such as
        // 50, 50 both bounds are equal, so the curve has to be flat there up to the rounding
        // margin.
        for (qsizetype k = 0; k + 1 < points.size(); ++k) {
            const double low = std::min(points[k].y(), points[k + 1].y());
            const double high = std::max(points[k].y(), points[k + 1].y());
            for (int i = 1; i < 8; ++i) {
                const QPointF& point = curve[k * 8 + i];
                EXPECT_GE(point.y(), low - 1e-9) << point.x();
                EXPECT_LE(point.y(), high + 1e-9) << point.x();
                // The bounds on x are strict: no intermediate point may fall on a sample's own
                // position.
                EXPECT_GT(point.x(), points[k].x());
                EXPECT_LT(point.x(), points[k + 1].x());
            }
        }
    }
}

// The path a painter draws is the same curve: each gap one cubic piece whose points at every
// step are the densified points; a gap of no width is a straight line.
TEST(MonotoneCurveTest, ThePathIsTheSameCurveInOneCubicPiecePerGap)
{
    // The last series has two samples at x = 2, a gap of no width, where a slope would mean
    // dividing by zero.
    const QList<QList<QPointF>> series = {
        { { 0, 40 }, { 1, 41 }, { 2, 60 }, { 3, 61 } },
        { { 0, 40 }, { 1, 80 }, { 2, 40 } },
        { { 0, 40 }, { 2, 45 }, { 2, 50 }, { 7, 42 } },
    };
    for (const auto& points : series) {
        const QList<QPointF> curve = MonotoneCurve::densified(points, 8);
        const QPainterPath path = MonotoneCurve::path(points);
        // Two cursors run side by side. element starts at 1 because element 0 is the path's move
        // to the first sample; along is the index of the current gap's first point in the
        // densified list.
        qsizetype element = 1;
        qsizetype along = 0;
        for (qsizetype k = 0; k + 1 < points.size(); ++k) {
            if (points[k + 1].x() == points[k].x()) {
                // An assertion, because the steps of both cursors depend on the kind of element
                // found here. A straight line takes one path element, and the gap adds one
                // densified point instead of eight.
                ASSERT_TRUE(path.elementAt(element).isLineTo());
                EXPECT_EQ(QPointF(path.elementAt(element)), points[k + 1]);
                ++element;
                ++along;
                continue;
            }
            ASSERT_TRUE(path.elementAt(element).isCurveTo());
            const QPointF p0 = curve[along];
            // QPainterPath stores a cubic as three elements in a row: first control point, second
            // control point, end point. The start is not stored with it, so p0 comes from the
            // densified list.
            const QPointF c1 = path.elementAt(element);
            const QPointF c2 = path.elementAt(element + 1);
            const QPointF p1 = path.elementAt(element + 2);
            EXPECT_EQ(p1, points[k + 1]);
            for (int i = 1; i < 8; ++i) {
                // The cubic is evaluated at the same eighths that densified uses, so point i of
                // the gap must match in x as well as in y.
                const double t = i / 8.0;
                const double u = 1 - t;
                const QPointF at
                    = u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p1;
                EXPECT_NEAR(at.x(), curve[along + i].x(), 1e-9);
                EXPECT_NEAR(at.y(), curve[along + i].y(), 1e-9);
            }
            element += 3;
            along += 8;
        }
        // Nothing may follow the last gap. For the series with the double sample that is 1 + 3 + 1
        // + 3 = 8 elements.
        EXPECT_EQ(element, path.elementCount());
    }
}

// Shows one cpu tile at 48.4 with three samples. The window owns the tile and is declared after
// the clock value and the accessibility seam, so the tile is destroyed while both still exist.
class TemperatureTileTest : public testing::Test
{
protected:
    TemperatureTileTest()
    {
        window.resize(360, 300);
        tile = new TemperatureTile(QStringLiteral("Procesor"), QStringLiteral("cpu"),
            OV3::OrbStyle::blue, 48.4, Kind::cpu, temperatureTileHistory({ 40, 50, 45 }), &window);
        tile->resize(360, 300);
        tile->setMotionClock([this] { return motionNow; });
        window.show();
        // Showing and laying out the window gives the chart its geometry, which chartX and
        // plotArea need.
        QCoreApplication::processEvents();
        // The offscreen pointer starts over the window.
        leave(tile);
    }

    // A chart view is a scroll area, so its mouse events go to the viewport and positions are in
    // viewport coordinates.
    QWidget* viewport() const { return tile->chartView()->viewport(); }
    void moveTo(qreal x)
    {
        const QPointF at(x, viewport()->height() / 2.0);
        // No button is held, so this is plain pointing. sendEvent delivers it before returning,
        // and the tests can read the tile straight away.
        QMouseEvent move(QEvent::MouseMove, at, viewport()->mapToGlobal(at), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &move);
    }
    // The widget is a parameter because leaving the chart and leaving the tile have different
    // effects.
    void leave(QWidget* widget)
    {
        QEvent left(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &left);
    }

    // Milliseconds as the tile's animation sees them; they stand still until a test changes them.
    qint64 motionNow = 0;
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> accessibilitySeam { accessibility };
    QWidget window;
    TemperatureTile* tile;
};

TEST_F(TemperatureTileTest, ShowsTheValueItsWordAndAChartOnceThereAreTwoSamples)
{
    // 48.4 is shown in whole degrees.
    EXPECT_EQ(tile->valueText(), QStringLiteral("48 °C"));
    EXPECT_EQ(tile->verdict(), QStringLiteral("chłodno"));
    EXPECT_TRUE(tile->chartShown());
    EXPECT_FALSE(tile->axesShown());
    EXPECT_EQ(tile->accessibleName(), QStringLiteral("Procesor: 48 °C, chłodno"));

    // One sample cannot make a line, so the chart goes; the missing value becomes a dash in the
    // digits and in the accessible name.
    tile->setReading(std::nullopt, temperatureTileHistory({ 40 }));
    EXPECT_EQ(tile->valueText(), QStringLiteral("—"));
    EXPECT_EQ(tile->verdict(), QStringLiteral("brak odczytu"));
    EXPECT_FALSE(tile->chartShown());
    EXPECT_EQ(tile->accessibleName(), QStringLiteral("Procesor: —, brak odczytu"));
}

TEST_F(TemperatureTileTest, ANewValueCountsUpToItself)
{
    // Only the digits count up. The word and the accessible name take the new value at once, so
    // nobody hears the numbers in between.
    tile->setReading(60.4, temperatureTileHistory({ 40, 50, 45, 60 }));
    EXPECT_EQ(tile->verdict(), QStringLiteral("w normie"));
    EXPECT_EQ(tile->accessibleName(), QStringLiteral("Procesor: 60 °C, w normie"));
    // The clock moves on; the digits' next frame shows where that leads.
    auto frame = [&](qint64 now) {
        // The text is read before the clock moves, and the wait ends only when it differs. Each
        // call therefore has to lead to a different whole number, or it times out.
        const QString before = tile->valueText();
        motionNow = now;
        EXPECT_TRUE(QTest::qWaitFor([&] { return tile->valueText() != before; }))
            << "no frame at " << now << " ms";
    };
    frame(250);
    // Halfway from 48.4 to 60.4 is 54.4, shown as 54; at 500 ms the count has arrived.
    EXPECT_EQ(tile->valueText(), QStringLiteral("54 °C"));
    frame(500);
    EXPECT_EQ(tile->valueText(), QStringLiteral("60 °C"));
}

TEST_F(TemperatureTileTest, ThePointerReadsTheNearestSampleAndLeavingClearsItAtOnce)
{
    // The same values the fixture gave the tile, so whole samples can be compared, time included.
    const auto history = temperatureTileHistory({ 40, 50, 45 });
    // Nearer to the second sample than the first.
    moveTo(tile->chartX(start.addMSecs(1400)));
    EXPECT_TRUE(tile->hovered());
    EXPECT_TRUE(tile->axesShown());
    ASSERT_TRUE(tile->hoverSample().has_value());
    EXPECT_EQ(*tile->hoverSample(), history[1]);
    // While a sample is pointed at, its value takes the place of the current reading in the
    // digits.
    EXPECT_EQ(tile->valueText(), QStringLiteral("50 °C"));
    EXPECT_EQ(tile->timeText(), OV3::Format::time(history[1].date));
    QCoreApplication::processEvents();
    Screenshots::renderOn(window, QColor(24, 28, 38), QStringLiteral("temperature-tile-pointed"));
    // The screen's new readings keep what the pointer shows; the words follow the value.
    tile->setReading(52, temperatureTileHistory({ 40, 50, 45, 52 }));
    EXPECT_EQ(tile->valueText(), QStringLiteral("50 °C"));
    EXPECT_EQ(tile->accessibleName(), QStringLiteral("Procesor: 52 °C, chłodno"));

    // Leaving the chart clears the sample but keeps the axes; leaving the tile hides them.
    leave(viewport());
    EXPECT_FALSE(tile->hoverSample().has_value());
    EXPECT_TRUE(tile->axesShown());
    EXPECT_EQ(tile->timeText(), QString());
    moveTo(tile->chartX(start));
    ASSERT_TRUE(tile->hoverSample().has_value());
    EXPECT_EQ(tile->hoverSample()->value, 40);
    // Moves past the 500 ms count towards 52, and the short wait lets a frame see it. The digits
    // then have nothing left to count when the pointer leaves.
    motionNow = 500;
    QTest::qWait(40);
    // Only the tile gets this event, not the viewport, so the tile has to clear the chart's sample
    // itself.
    leave(tile);
    EXPECT_FALSE(tile->hovered());
    EXPECT_FALSE(tile->hoverSample().has_value());
    EXPECT_FALSE(tile->axesShown());
    EXPECT_EQ(tile->valueText(), QStringLiteral("52 °C"));
}

TEST_F(TemperatureTileTest, BesideThePlotThePointedSampleStays)
{
    // 3500 ms is nearest to the sample at 4000 ms, whose value is 45.
    moveTo(tile->chartX(start.addMSecs(3500)));
    ASSERT_TRUE(tile->hoverSample().has_value());
    const QRectF plot = tile->chart()->plotArea();
    // The plot's corner goes from chart to scene to viewport coordinates; 3 more pixels put the
    // pointer just right of the plot but still over the chart view.
    moveTo(tile->chartView()->mapFromScene(tile->chart()->mapToScene(plot.topRight())).x() + 3);
    ASSERT_TRUE(tile->hoverSample().has_value());
    EXPECT_EQ(tile->hoverSample()->value, 45);
}

} // namespace

TEST_F(TemperatureTileTest, AReadingThatChangesNothingDrawsNothing)
{
    const struct {
        const char* what;
        std::optional<double> value;
        QList<TemperatureSample> history;
    } cases[] = {
        { "a sensor that gives nothing, as on a machine without sensors", std::nullopt, {} },
        { "a sensor whose last pass found nothing new", 48.4,
            temperatureTileHistory({ 40, 50, 45 }) },
    };
    for (const auto& c : cases) {
        // The first call may really change the tile. Moving the clock by a second ends any
        // counting, and the event loop then draws what is due, so the counter starts on a settled
        // window.
        tile->setReading(c.value, c.history);
        motionNow += 1000;
        QTest::qWait(0);
        QCoreApplication::processEvents();
        PaintCounter paints;
        paints.watch(&window);
        // Events are handled twice per pass so that a repaint requested during the first round is
        // counted too.
        for (int pass = 0; pass < 3; ++pass) {
            tile->setReading(c.value, c.history);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(paints.count, 0) << c.what;
    }
    // A value that did change is drawn.
    PaintCounter paints;
    // The counterpart to the zeros above: it shows that the counter does notice a repaint of this
    // window.
    paints.watch(&window);
    tile->setReading(std::nullopt, temperatureTileHistory({ 40 }));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GT(paints.count, 0);
}
