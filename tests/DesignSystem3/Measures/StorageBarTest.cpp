/*
 * Checks the storage bar, meter, legend and size label by rendering them on a stage and comparing
 * pixels and size hints with values worked out from the shares and fonts. The update tests work in
 * a fixed order: let the first paint or layout finish, start recording, change the segments, run
 * the event loop, then look at what was painted or requested. Without the first step the initial
 * paint would count as a reaction to the change. The segment, shoot and memoryLike helpers supply
 * the common input.
 */
#include "DesignSystem3/Measures/OV3Legend.h"
#include "DesignSystem3/Measures/OV3Meter.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Measures/OV3StorageBar.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3.h"
#include "support/LayoutRequests.h"
#include "support/PaintCounter.h"
#include "support/WidgetStage.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QVBoxLayout>
#include <QtMath>

#include <gtest/gtest.h>

namespace
{

// These three are opaque, so the inside of a segment can be compared for equality; blended pixels
// such as separators get a tolerance instead.
const QColor red(220, 40, 40);
const QColor green(40, 200, 60);
const QColor blue(40, 60, 220);

OV3StorageSegment segment(
    double fraction, const QColor& color, const QString& label = QStringLiteral("Aplikacje"))
{
    // The amount is the same for every segment built here, so a test that needs another size has
    // to set it afterwards.
    return { fraction, color, label, QStringLiteral("12,4 GB") };
}

// Colours across a 200-pt bar 16 pt tall at (40, 40), sampled on its middle line.
struct BarShot {
    QImage image;
    // Takes x relative to the bar, so -1 and 201 read the stage just outside its two ends. Row 48
    // is the bar's top at 40 plus half of its height of 16.
    QColor at(int x) const { return image.pixelColor(40 + x, 48); }
};

BarShot shoot(OV3StorageSegments segments)
{
    // The stage lives only for this call; the rendered image is all that is handed back.
    WidgetStage stage;
    stage.place(new OV3StorageBar(std::move(segments), 16), { 40, 40 }, 200);
    return { stage.shot() };
}

// Everything a widget was asked to paint since it was last cleared.
QColor separatorOver(const QColor& color)
{
    // White at 14.4% laid over the segment's colour: green (40, 200, 60) becomes about (71, 208,
    // 88).
    return overBackground(OV3::rgb(255, 255, 255, 0.144), color);
}

} // namespace

TEST(StorageBar, SegmentsFillFromTheLeadingEdgeAndTheRestShowsThrough)
{
    // On 200 pt the shares end at 60 and 120, so 59 is the last pixel of red, 60 and 61 carry the
    // separator, and 150 lies past both segments.
    const BarShot bar = shoot({ segment(0.3, red), segment(0.3, green) });
    EXPECT_EQ(bar.at(30), red);
    EXPECT_EQ(bar.at(90), green);
    // A 2-pt separator on the second segment's leading edge, none on the first.
    EXPECT_TRUE(colorsNear(bar.at(60), separatorOver(green)));
    EXPECT_TRUE(colorsNear(bar.at(61), separatorOver(green)));
    EXPECT_EQ(bar.at(62), green);
    EXPECT_EQ(bar.at(59), red);
    EXPECT_EQ(bar.at(150), WidgetStage::background()) << "no track behind the segments";
    EXPECT_EQ(bar.at(-1), WidgetStage::background());
}

TEST(StorageBar, OddFractionsAreClampedOrTakeNoWidth)
{
    // Shares add up from the leading edge. After 0.5 and 0, two segments start at 100, yet a
    // single layer of separator is expected there. With 0.7 twice, the second would run from 140
    // to 280 and is cut at 200. A negative or not-a-number share in front leaves green at 0 to
    // 100, so 120 is bare.
    const struct {
        const char* what;
        OV3StorageSegments segments;
        std::vector<std::pair<int, QColor>> expected;
    } cases[] = {
        { "a zero segment keeps its separator over the next",
            { segment(0.5, red), segment(0, blue), segment(0.5, green) },
            { { 99, red }, { 100, separatorOver(green) }, { 101, separatorOver(green) },
                { 102, green }, { 150, green } } },
        { "a negative segment takes no width", { segment(-0.4, blue), segment(0.5, green) },
            { { 10, green }, { 120, WidgetStage::background() } } },
        { "not a number takes no width", { segment(qQNaN(), blue), segment(0.5, green) },
            { { 10, green }, { 120, WidgetStage::background() } } },
        { "above 1 is the whole bar and hides what follows",
            { segment(1.5, red), segment(0.3, green) }, { { 100, red }, { 190, red } } },
        { "more than the whole is cut at the trailing edge",
            { segment(0.7, red), segment(0.7, green) },
            { { 160, green }, { 192, green }, { 201, WidgetStage::background() } } },
    };
    for (const auto& c : cases) {
        const BarShot bar = shoot(c.segments);
        for (const auto& [x, colour] : c.expected)
            EXPECT_TRUE(colorsNear(bar.at(x), colour))
                << c.what << " at " << x << ": " << bar.at(x).name().toStdString();
    }
}

TEST(StorageBar, EmptyBarIsARoundedOutlineOfItsHeight)
{
    WidgetStage stage;
    auto* bar = stage.place(new OV3StorageBar({}, 16), { 40, 40 }, 200);
    EXPECT_EQ(bar->sizeHint().height(), 16);
    // A second height shows that the hint follows the constructor's argument rather than a fixed
    // value.
    EXPECT_EQ(OV3StorageBar({}, 10).sizeHint().height(), 10);
    EXPECT_EQ(bar->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    const QImage shot = stage.shot();
    // Rows 40 and 55 are the first and last of the 16; the outline shows on both while row 48
    // between them stays bare.
    EXPECT_TRUE(
        colorsNear(shot.pixelColor(140, 40), overBackground(OV3::rgb(255, 255, 255, 0.13))));
    EXPECT_TRUE(
        colorsNear(shot.pixelColor(140, 55), overBackground(OV3::rgb(255, 255, 255, 0.13))));
    EXPECT_EQ(shot.pixelColor(140, 48), WidgetStage::background());
    // Rounded: the corner pixel stays clear.
    EXPECT_EQ(shot.pixelColor(40, 40), WidgetStage::background());
}

// A live reading moves the bar's edges by a few pixels at most: only the strip an edge moved
// over is drawn again, nothing when no edge moved by a pixel, the whole bar for new colours.
TEST(StorageBar, NewSharesDrawOnlyWhereAnEdgeMoved)
{
    // Edges at 100 and 140 of 200 to begin with; `moved` are the spans the edges crossed.
    const struct {
        const char* name;
        OV3StorageSegments segments;
        QList<QRect> moved;
    } cases[] = {
        { "less than a pixel", { segment(0.501, red), segment(0.2, green) }, {} },
        { "the first edge 10 pt on, the second kept", { segment(0.55, red), segment(0.15, green) },
            { { 100, 0, 10, 16 } } },
        { "both edges 4 pt back", { segment(0.53, red), segment(0.15, green) },
            { { 106, 0, 4, 16 }, { 136, 0, 4, 16 } } },
        { "another colour", { segment(0.53, blue), segment(0.15, green) }, { { 0, 0, 200, 16 } } },
    };
    WidgetStage stage({ 300, 100 });
    auto* bar = stage.place(
        new OV3StorageBar({ segment(0.5, red), segment(0.2, green) }, 16), { 40, 40 }, 200);
    // Lets the bar's first full paint happen before recording starts, since it would otherwise
    // cover every span of the first case.
    QCoreApplication::processEvents();
    PaintedRegions painted(bar);
    // The cases share one bar, and each starts from the shares the one before it left, so their
    // order matters: the edges go from 100 and 140 to 110 and 140, then to 106 and 136. The last
    // case keeps those shares and changes only a colour.
    for (const auto& c : cases) {
        painted.regions.clear();
        bar->setSegments(c.segments);
        QCoreApplication::processEvents();
        // The painted area is held between two bounds: it must cover all of the first region and
        // stay within the second. For a span from 100 to 110 the second reaches from 97 to 113.
        // With no spans both are empty, so any painting at all fails.
        QRegion moved;
        QRegion near;
        for (const QRect& span : c.moved) {
            moved += span;
            // The separator beside an edge and the edge's antialiasing.
            near += span.adjusted(-3, 0, 3, 0);
        }
        const QRegion drawn = painted.united();
        EXPECT_TRUE(moved.subtracted(drawn).isEmpty()) << c.name << ": too little drawn";
        EXPECT_TRUE(drawn.subtracted(near).isEmpty())
            << c.name << ": drawn over " << drawn.boundingRect().x() << "+"
            << drawn.boundingRect().width();
    }
    EXPECT_EQ(bar->segments(), cases[3].segments);
}

TEST(Meter, TrackAndAGradientFillFromA2ToA1)
{
    const OV3::Theme theme = OV3::Theme::large;
    const QColor track = overBackground(OV3::rgb(120, 120, 128, 0.18));
    const struct {
        double fraction;
        // Where the fill ends on the 200-pt meter, which is the clamped fraction times 200: 0.5
        // gives 100, and 3 gives 200 just as 1 does.
        int filledTo;
    } cases[] = { { -1, 0 }, { 0, 0 }, { qQNaN(), 0 }, { 0.5, 100 }, { 1, 200 }, { 3, 200 } };
    for (const auto& c : cases) {
        WidgetStage stage;
        auto* meter = stage.place(new OV3Meter(c.fraction, theme), { 40, 40 }, 200);
        EXPECT_EQ(meter->height(), 6);
        const QImage shot = stage.shot();
        // Row 43 is the middle of the 6-pt meter placed at 40.
        auto at = [&](int x) { return shot.pixelColor(40 + x, 43); };
        // Nothing may be filled here, not even a rounded end at the leading edge, which the sample
        // at 5 would catch.
        if (c.filledTo == 0) {
            EXPECT_TRUE(colorsNear(at(5), track)) << c.fraction;
            EXPECT_TRUE(colorsNear(at(100), track)) << c.fraction;
            continue;
        }
        // The gradient spans the fill's own width, so both ends show.
        EXPECT_TRUE(colorsNear(at(3), OV3::a2(theme), 8))
            << c.fraction << " " << at(3).name().toStdString();
        // For a half fill this reads x = 96. A gradient stretched over the whole 200 pt would be
        // only about half-way to its end colour there.
        EXPECT_TRUE(colorsNear(at(c.filledTo - 4), OV3::a1(theme), 8)) << c.fraction;
        if (c.filledTo < 200) {
            EXPECT_TRUE(colorsNear(at(c.filledTo + 10), track)) << c.fraction;
        }
    }
}

TEST(Legend, AnItemPerSegmentInARowThatDoesNotWrap)
{
    const OV3StorageSegments segments { segment(0.5, red, QStringLiteral("Aplikacje")),
        segment(0, green, QStringLiteral("Pusty")), segment(0.2, blue, QStringLiteral("Inne")) };
    WidgetStage stage({ 600, 120 });
    auto* legend = stage.place(new OV3Legend(segments));
    // Three items have two gaps of 18 between them; each item then adds a 10-pt swatch, a 7-pt gap
    // and its text. The segment with a zero share counts like the others.
    qreal width = 2 * 18;
    for (const auto& s : segments)
        width += 10 + 7
            + OV3Text::size(OV3Legend::font(), s.label + QStringLiteral(" ") + s.amount).width();
    EXPECT_EQ(legend->sizeHint().width(), qCeil(width));
    EXPECT_EQ(OV3Legend::itemText(segments[0]), QStringLiteral("Aplikacje 12,4 GB"));
    EXPECT_EQ(OV3Legend::font().font, OV3Fonts::system(12.5, QFont::DemiBold).font);

    // The swatches, 10 pt square, in the segments' colours, even for the empty one.
    const QImage shot = stage.shot();
    const int middle = legend->y() + legend->height() / 2;
    // Kept fractional, because text widths are: rounding at each item would add up and shift the
    // later samples off their swatches.
    qreal x = legend->x();
    for (const auto& s : segments) {
        EXPECT_EQ(shot.pixelColor(int(x) + 5, middle), s.color) << s.label.toStdString();
        // The swatch reaches 5 pt from the middle line, so 7 pt above it is already clear.
        EXPECT_EQ(shot.pixelColor(int(x) + 5, middle - 7), WidgetStage::background());
        x += 10 + 7 + OV3Text::size(OV3Legend::font(), OV3Legend::itemText(s)).width() + 18;
    }
}

namespace
{

OV3StorageSegments memoryLike(const QString& free)
{
    // Only the last amount varies, so a change in layout or painting between two calls can come
    // from that one figure alone.
    return { { 0.4, red, QStringLiteral("Aplikacje"), QStringLiteral("10,74 GB") },
        { 0.1, green, QStringLiteral("System"), QStringLiteral("2,30 GB") },
        { 0.05, blue, QStringLiteral("Spakowana"), QStringLiteral("980 MB") },
        { 0.45, Qt::magenta, QStringLiteral("Wolna"), free } };
}

} // namespace

TEST(Legend, AWidthItsLayoutIgnoresWrapsWholeItemsOntoANewRowAndAFigureOfTheSameShapeKeepsThem)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* legend = new OV3Legend(memoryLike(QStringLiteral("20,03 GB")));
    // With the horizontal hint ignored, the layout may make the legend narrower than one row.
    // Otherwise the hint would hold the width and nothing would wrap.
    legend->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(legend);
    // The stretch takes up the spare height of the host, leaving the legend with the height its
    // rows need.
    column->addStretch(1);
    // Must be read before the host is narrowed, as it is the measure for telling one row from two.
    const int oneRow = legend->sizeHint().height();
    // 40 pt less than the single row needs is enough to push out the last item.
    host.resize(legend->sizeHint().width() - 40, 200);
    host.show();
    QCoreApplication::processEvents();

    // The last item goes whole to a second row, its swatch at the leading edge.
    ASSERT_EQ(legend->height(), legend->heightForWidth(legend->width()));
    EXPECT_GT(legend->height(), oneRow);
    const QImage shot = legend->grab().toImage();
    // Half a row up from the bottom is the middle of the last row, and x = 5 is the middle of its
    // first swatch.
    EXPECT_EQ(shot.pixelColor(5, legend->height() - oneRow / 2), QColor(Qt::magenta));
    EXPECT_NE(shot.pixelColor(5, oneRow / 2), QColor(Qt::magenta));

    // Other digits of the same shape are only drawn again, and so is a figure that dropped the
    // zeros of its fraction; a figure with a digit more may need another row, so the layout
    // hears of it.
    LayoutRequests requests;
    // Installed after the first layout has settled, so its requests are not counted.
    host.installEventFilter(&requests);
    // The figures follow one another on the same legend and the count is never reset, so it has to
    // stay at zero through all four. Going from "20 GB" back to "20,05 GB" makes the text longer
    // again and still must not ask for a layout.
    for (const char* free : { "19,87 GB", "19,9 GB", "20 GB", "20,05 GB" }) {
        legend->setSegments(memoryLike(QString::fromUtf8(free)));
        // Layout requests are posted events, so they reach the filter only once the event loop has
        // run.
        QCoreApplication::processEvents();
        EXPECT_EQ(requests.count, 0) << free;
    }
    // One more digit before the comma than any figure so far; as the count was still zero, this
    // change alone accounts for a request.
    legend->setSegments(memoryLike(QStringLiteral("119,87 GB")));
    QCoreApplication::processEvents();
    EXPECT_GT(requests.count, 0);
}

// The legend shows no shares: new shares under the same names, sizes and colours draw
// nothing, a new size draws the legend again.
TEST(Legend, DrawsAgainOnlyForWhatItShows)
{
    WidgetStage stage({ 600, 120 });
    auto* legend = stage.place(
        new OV3Legend({ segment(0.5, red), segment(0.2, green, QStringLiteral("Inne")) }));
    QCoreApplication::processEvents();
    PaintedRegions painted(legend);
    legend->setSegments({ segment(0.6, red), segment(0.1, green, QStringLiteral("Inne")) });
    QCoreApplication::processEvents();
    // Since nothing has been recorded up to here, the regions need no clearing before the next
    // change.
    EXPECT_TRUE(painted.united().isEmpty());

    // Only the item whose size changed: the one before it stays as drawn.
    OV3StorageSegments resized { segment(0.6, red), segment(0.1, green, QStringLiteral("Inne")) };
    resized[1].amount = QStringLiteral("1,2 GB");
    legend->setSegments(resized);
    QCoreApplication::processEvents();
    const int middle = legend->height() / 2;
    // The leading edge of the second item: swatch, gap and text of the first, then the 18-pt
    // space. Adding 5 reaches the middle of its swatch.
    const int second = qCeil(
        10 + 7 + OV3Text::size(OV3Legend::font(), OV3Legend::itemText(resized[0])).width() + 18);
    EXPECT_FALSE(painted.united().contains(QPoint(5, middle)));
    EXPECT_TRUE(painted.united().contains(QPoint(second + 5, middle)));
    EXPECT_TRUE(painted.united().contains(QPoint(legend->sizeHint().width() - 2, middle)));
}

TEST(SizeLabel, RightAlignedAtLeast74WideWithAnOptionalSecondLine)
{
    const OV3SizeLabel one(QStringLiteral("4 KB"), std::nullopt);
    const QSizeF main = OV3Text::size(OV3::Font2::rowSize(), QStringLiteral("4 KB"));
    // "4 KB" is narrower than 74 pt, so the minimum decides the width, and without a second line
    // the height is that of the size alone.
    EXPECT_EQ(one.sizeHint(), QSize(74, qCeil(main.height())));

    const QString longSize = QStringLiteral("1 234,5 MB");
    const OV3SizeLabel two(longSize, QStringLiteral("12 plików"));
    const OV3Font sub = OV3Fonts::system(12.5, QFont::DemiBold);
    const qreal width = std::max({ 74.0, OV3Text::size(OV3::Font2::rowSize(), longSize).width(),
        OV3Text::size(sub, QStringLiteral("12 plików")).width() });
    // The two line heights and the 1 pt between them are summed first and rounded up once;
    // rounding each line separately could come out a pixel taller.
    EXPECT_EQ(two.sizeHint(),
        QSize(qCeil(width),
            qCeil(OV3Text::size(OV3::Font2::rowSize(), longSize).height() + 1
                + OV3Text::size(sub, QStringLiteral("12 plików")).height())));

    // A short size stands at the trailing edge of its 74 pt.
    WidgetStage stage;
    auto* label = stage.place(new OV3SizeLabel(QStringLiteral("4 KB"), std::nullopt));
    const QImage shot = stage.shot();
    // -1 marks that no ink has been found yet; the assertion after the scan stops the test in that
    // case, before the edges are compared.
    int first = -1;
    int last = -1;
    for (int x = label->x(); x < label->x() + label->width(); ++x)
        for (int y = label->y(); y < label->y() + label->height(); ++y)
            if (shot.pixelColor(x, y).lightness() > 128) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_GE(first, 0);
    // The label's last column is its width minus 1, so this allows two clear columns after the
    // text. Ink that began at the leading edge would fail the next check, which wants more than 30
    // pt free before it.
    EXPECT_GE(last, label->x() + label->width() - 3);
    EXPECT_GT(first, label->x() + 30);
}
