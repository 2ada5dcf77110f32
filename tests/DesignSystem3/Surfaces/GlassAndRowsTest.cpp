/*
 * Checks the glass card, the text block, and the rows and list card that arrange them. Solid red
 * swatches stand in for content, so that one pixel tells whether content, glass or hairline is on
 * top. Text expectations are worked out from font metrics at run time, because wrapping and
 * heights depend on the font in use. Hover is tested either with reduced motion, where the change
 * is immediate, or with a clock the test moves by hand. Where child geometry is read, pending
 * events are processed first, so that the layouts have run.
 */
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3HRow.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3.h"
#include "support/PaintCounter.h"
#include "support/WidgetStage.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

namespace
{

// Paints its whole rectangle in one colour, to show where a card lets its content through.
class Swatch : public QWidget
{
public:
    // The hint is the only size a swatch states. The row tests give 24 for the icon and 60 for the
    // end view and expect positions built from those widths.
    explicit Swatch(QColor color, QSize hint = { 40, 20 })
        : color_(color)
        , hint_(hint)
    {
    }
    QSize sizeHint() const override { return hint_; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }

private:
    QColor color_;
    QSize hint_;
};

const QColor kRed(255, 0, 0);

// Places a widget on the stage at exactly the given rectangle.
template <typename W> W* put(WidgetStage& stage, W* widget, const QRect& geometry)
{
    // The stage is given only a corner and a width, so the height is forced afterwards.
    stage.place(widget, geometry.topLeft(), geometry.width());
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

TEST(GlassCardTest, FillBorderHighlightAndShadowAtTheirPlaces)
{
    WidgetStage stage({ 480, 320 });
    put(stage, new OV3GlassCard(20), QRect(40, 40, 200, 100));
    const QImage shot = stage.shot();

    // The card covers columns 40 to 239 and rows 40 to 139, which makes this its centre.
    EXPECT_EQ(shot.pixelColor(140, 90), OV3::Palette::glass()) << "the fill is opaque";
    // The top hairline carries the white highlight; the bottom one is the bare line colour.
    EXPECT_TRUE(colorsNear(shot.pixelColor(140, 40),
        overBackground(OV3::rgb(255, 255, 255, 0.08), OV3::Palette::line())))
        << shot.pixelColor(140, 40).name().toStdString();
    // Row 139 is the last one, 40 + 100 - 1, where the highlight has run out: its alpha goes from
    // 0.08 at the top through 0.04 half-way to nothing here.
    EXPECT_TRUE(colorsNear(shot.pixelColor(140, 139), OV3::Palette::line(), 4));
    // Half-way down the highlight has faded to half.
    EXPECT_TRUE(colorsNear(shot.pixelColor(40, 90),
        overBackground(OV3::rgb(255, 255, 255, 0.04), OV3::Palette::line())));
    // Outside the rounded corner the stage shows, darkened only by the shadow.
    EXPECT_NE(shot.pixelColor(41, 41), OV3::Palette::glass());
    // The shadow falls below the card, not above it.
    const QColor below = shot.pixelColor(140, 146);
    // This point is 4 rows above the card's first row, while the one below is 7 rows past its
    // last. The farther point must still be the darker, which holds only if the shadow is shifted
    // down.
    const QColor above = shot.pixelColor(140, 36);
    EXPECT_LT(below.lightness(), WidgetStage::background().lightness());
    EXPECT_LT(below.lightness(), above.lightness());
}

TEST(GlassCardTest, ContentIsClippedToTheOutlineAndInsetByThePadding)
{
    WidgetStage stage({ 480, 320 });
    // The first card gets no padding argument and the second gets 18; they are otherwise alike, so
    // differences between them come from the padding.
    put(stage, ov3Glass(new Swatch(kRed), 20), QRect(20, 20, 200, 100));
    put(stage, ov3Glass(new Swatch(kRed), 20, 18), QRect(250, 20, 200, 100));
    const QImage shot = stage.shot();

    // Without padding the content reaches the edge, under the hairline and inside the corners.
    EXPECT_EQ(shot.pixelColor(120, 21), kRed);
    EXPECT_NE(shot.pixelColor(120, 20), kRed) << "the hairline lies above the content";
    EXPECT_NE(shot.pixelColor(21, 21), kRed) << "the corner clips the content";
    // With padding the glass shows around the content.
    EXPECT_EQ(shot.pixelColor(250 + 10, 70), OV3::Palette::glass());
    // The padding takes columns 250 to 267, so 268 is the first column of content.
    EXPECT_EQ(shot.pixelColor(250 + 18, 70), kRed);
    // The content is 200 - 36 = 164 wide and ends at column 431; it is 64 high and ends at row
    // 101. This is its last corner pixel, still red, so the card's rounding does not reach padded
    // content.
    EXPECT_EQ(shot.pixelColor(250 + 200 - 19, 120 - 19), kRed);
    EXPECT_EQ(shot.pixelColor(250 + 200 - 17, 70), OV3::Palette::glass());
}

TEST(GlassCardTest, AnOutlineIsStrokedInsideTheEdgeOverTheHairlineAndAboveTheContent)
{
    WidgetStage stage({ 480, 320 });
    auto* plain = put(stage, ov3Glass(new Swatch(kRed), 20), QRect(20, 20, 200, 100));
    auto* marked = put(stage, ov3Glass(new Swatch(kRed), 20), QRect(250, 20, 200, 100));
    const QColor blue(0, 0, 255);
    marked->setOutline(blue);
    EXPECT_EQ(plain->outline().alpha(), 0) << "none by default";
    // The marked card covers columns 250 to 449 and rows 20 to 119, so the four points below lie
    // in its outermost line of pixels, one on each side.
    const QImage shot = stage.shot();

    // Mid-edge on every side the outline covers the hairline and the content under it.
    for (const QPoint at : { QPoint(350, 20), QPoint(350, 119), QPoint(250, 70), QPoint(449, 70) })
        EXPECT_TRUE(colorsNear(shot.pixelColor(at), blue, 8))
            << at.x() << "," << at.y() << " " << shot.pixelColor(at).name().toStdString();
    EXPECT_EQ(shot.pixelColor(350, 22), kRed) << "one point wide, inside the edge";
    EXPECT_FALSE(colorsNear(shot.pixelColor(120, 20), blue, 40))
        << "the plain card keeps its own hairline";
}

// The hairline's layer is clipped to a band round the edge that widens at the corners: it
// draws there what it draws unclipped, at any corner radius, and a change inside the card,
// away from the edge, does not draw it again.
TEST(GlassCardTest, TheHairlineIsDrawnWholeAndNotAgainForAChangeInside)
{
    // The card is 100 high, so a radius of 50 turns its short sides into half circles, the most
    // rounding it can take.
    for (const qreal radius : { 6.0, 20.0, 50.0 }) {
        WidgetStage stage({ 480, 320 });
        auto* content = new Swatch(kRed);
        auto* card = put(stage, ov3Glass(content, radius, 18), QRect(40, 40, 240, 100));
        // The hairline's widget is looked up by its traits: a direct child other than the content,
        // as large as the card and carrying a mask. A change to any of these in the card makes the
        // lookup fail at the assertion below.
        QWidget* border = nullptr;
        for (QWidget* child : card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != content && child->geometry() == card->rect() && !child->mask().isEmpty())
                border = child;
        ASSERT_NE(border, nullptr) << radius;
        const QImage clipped = stage.shot();
        const QRegion band = border->mask();
        // Without the mask the widget paints all it has. An identical picture proves that the mask
        // cuts off nothing visible.
        border->clearMask();
        EXPECT_EQ(stage.shot(), clipped) << radius;
        // The mask has to be back before paints are counted, since it is what keeps the hairline
        // out of updates inside the card.
        border->setMask(band);
        // What the mask's changes asked to draw again is drawn before counting.
        QTest::qWait(50);

        PaintCounter paints;
        paints.watch(border);
        // A patch of 20 by 10 points at the content's centre, clear of the masked band.
        content->update(QRect(content->rect().center() - QPoint(10, 5), QSize(20, 10)));
        // Painting is deferred to the event loop, so a needless repaint gets time to arrive before
        // the count is read.
        QTest::qWait(50);
        EXPECT_EQ(paints.count, 0) << radius;
        // The counterpart to the zero above: updating the whole card must reach the hairline,
        // which shows that the counter does notice its paints.
        card->update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; })) << radius;
    }
}

TEST(TextBlockTest, WrapsEveryLineOrElidesAtItsLimit)
{
    const QString text = QStringLiteral("Pliki tymczasowe przeglądarek, pamięci podręczne "
                                        "aplikacji i stare dzienniki systemu zajmują miejsce.");
    OV3TextBlock block(text, OV3::Font2::rowDetail(), OV3::Palette::ink2());
    const QStringList all = block.linesForWidth(120);
    // With more than three lines when unlimited, the limit of two set below is sure to cut
    // something.
    ASSERT_GT(all.size(), 3);
    // A wrapped line gives up the space it broke at, so joining with single spaces must restore
    // the text.
    EXPECT_EQ(all.join(QLatin1Char(' ')).simplified(), text) << "wrapping loses no word";

    block.setMaxLines(2);
    const QStringList two = block.linesForWidth(120);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two.first(), all.first());
    EXPECT_TRUE(two.last().endsWith(QChar(0x2026)));
    // The sum of the lines is rounded up once, not each line: two lines of 15.4 take 31, not 32.
    EXPECT_EQ(block.heightForWidth(120),
        int(std::ceil(2 * QFontMetricsF(block.designFont().font).height())));

    block.setMaxLines(1);
    block.setText(QStringLiteral("Krótko"));
    EXPECT_EQ(block.linesForWidth(400), QStringList { QStringLiteral("Krótko") });
    EXPECT_EQ(block.linesForWidth(120), QStringList { QStringLiteral("Krótko") })
        << "a width asked for before the new text is wrapped anew";

    // Measured before the tracking is set, on the same text, so that only the letter spacing
    // differs.
    const int narrow = block.sizeHint().width();
    block.setTracking(3);
    EXPECT_GT(block.sizeHint().width(), narrow) << "spaced letters need more room";
}

TEST(TextBlockTest, UnderALimitEachLaterParagraphKeepsALineOfItsOwn)
{
    struct Case {
        const char* text;
        int maxLines;
        QStringList starts; // how each line drawn begins
    };
    const Case cases[] = {
        { "usuń programy, których nie używasz\nznajdź duplikaty i największe pliki", 2,
            { "usuń", "znajdź" } },
        { "pliki znikają od razu, bez pytania o nic\nz pominięciem Kosza\nna zawsze", 3,
            { "pliki", "z pominięciem", "na zawsze" } },
        // More paragraphs than lines: the last line takes the rest, as before.
        { "jeden\ndwa\ntrzy", 2, { "jeden", "dwa trzy" } },
    };
    for (const Case& c : cases) {
        OV3TextBlock block(
            QString::fromUtf8(c.text), OV3::Font2::rowDetail(), OV3::Palette::ink2());
        block.setMaxLines(c.maxLines);
        const QStringList lines = block.linesForWidth(110);
        // The sizes must agree before the loop reads both lists by one index. In the first case
        // two lines serve two paragraphs, so the first paragraph is held to one line, however
        // long, and line two has to begin with the second paragraph.
        ASSERT_EQ(lines.size(), c.starts.size()) << c.text;
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines.at(i).startsWith(c.starts.at(i)))
                << c.text << ": line " << i << " is " << lines.at(i).toStdString();
    }
}

// A single line, or a line for each of a text's given paragraphs (a tile's two-line value,
// say), in a narrow space: smaller first, cut only below its floor, each line keeping the
// full size's height.
TEST(TextBlockTest, ASingleLineShrinksToItsMinimumBeforeItIsCut)
{
    const struct {
        QString text;
        OV3Font font;
        int lines;
    } blocks[] = {
        { QStringLiteral("SPRAWDZONE DZIŚ O 10:00 · DYSK, MIEJSCE, PRYWATNOŚĆ"),
            OV3::Font2::eyebrow(), 1 },
        { QStringLiteral("usuń programy, których nie używasz\nznajdź duplikaty"),
            OV3Fonts::system(13), 2 },
    };
    const struct {
        // The smallest share of the full font size the block may shrink to. Text at scale s needs
        // about s times its natural width, so with a floor of 0.8 the widths 0.9 and 0.82 can be
        // met by shrinking, while 0.7 cannot and the text is cut. At 1 no shrinking is allowed, so
        // even 0.9 cuts.
        qreal scale;
        // The width offered, as a share of what the first paragraph takes at full size.
        qreal share;
        bool cut;
    } cases[] = {
        { 1, 0.9, true },
        { 0.8, 0.9, false },
        { 0.8, 0.82, false },
        { 0.8, 0.7, true },
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.text.toStdString());
        OV3TextBlock block(b.text, b.font, OV3::Palette::ink2());
        block.setMaxLines(b.lines);
        // Only the first paragraph is measured: in the two-line text it is the longer one and
        // decides whether shrinking is enough. For a text without a line break, section returns
        // the whole string.
        const QString first = b.text.section(QLatin1Char('\n'), 0, 0);
        const qreal natural = QFontMetricsF(block.designFont().font).horizontalAdvance(first);
        // The height at a width where nothing needs shrinking, kept as the reference for the
        // narrow widths below.
        const int lineHeight = block.heightForWidth(2000);
        for (const auto& c : cases) {
            block.setMinimumScale(c.scale);
            const int width = int(natural * c.share);
            // isTruncated takes no width and answers for the block's own size, so the block is
            // resized to the same width that linesForWidth is asked about.
            block.resize(width, lineHeight);
            const QStringList lines = block.linesForWidth(width);
            ASSERT_EQ(lines.size(), b.lines);
            EXPECT_EQ(block.isTruncated(), c.cut) << c.scale << " at " << c.share;
            // This works both ways: an uncut first line must equal the paragraph exactly, and a
            // cut one must differ from it.
            EXPECT_EQ(lines.first() == first, !c.cut) << c.scale << " at " << c.share;
            EXPECT_EQ(block.heightForWidth(width), lineHeight) << "the line keeps its height";
        }
    }
}

TEST(TextBlockTest, CutsInTheMiddleWhenAskedAndTellsACutFromATextEndingInAnEllipsis)
{
    const QString name = QStringLiteral("Zdjęcia z wakacji nad morzem w Łebie 2025 kopia zapasowa");
    const struct {
        QString text;
        Qt::TextElideMode mode;
        qreal width;
        // Whether the block itself has to shorten the text. The last two texts end in an ellipsis
        // of their own and fit, so the mark alone must not count as a cut.
        bool cut;
    } cases[] = {
        { name, Qt::ElideMiddle, 150, true },
        { name, Qt::ElideRight, 150, true },
        { name, Qt::ElideMiddle, 2000, false },
        { QStringLiteral("Dodaj inny folder…"), Qt::ElideMiddle, 2000, false },
        { QStringLiteral("Dodaj inny folder…"), Qt::ElideRight, 2000, false },
    };
    for (const auto& c : cases) {
        const std::string at = c.text.toStdString() + " " + std::to_string(int(c.mode)) + " "
            + std::to_string(int(c.width));
        OV3TextBlock block(c.text, OV3Fonts::system(13), OV3::Palette::ink());
        block.setMaxLines(1);
        block.setElideMode(c.mode);
        block.resize(int(c.width), block.heightForWidth(int(c.width)));
        const QStringList lines = block.lines();
        ASSERT_EQ(lines.size(), 1) << at;
        EXPECT_EQ(block.isTruncated(), c.cut) << at;
        // The ellipsis is part of the line measured here, so it has to fit in the width too.
        EXPECT_LE(QFontMetricsF(block.designFont().font).horizontalAdvance(lines.first()), c.width)
            << at;
        if (!c.cut) {
            EXPECT_EQ(lines.first(), c.text) << at;
            continue;
        }
        const QString shown = lines.first();
        // The long name holds no ellipsis, so the first one found is the block's own mark.
        const qsizetype mark = shown.indexOf(QChar(0x2026));
        ASSERT_GT(mark, 0) << at;
        EXPECT_TRUE(c.text.startsWith(shown.left(mark))) << at;
        if (c.mode == Qt::ElideMiddle) {
            ASSERT_LT(mark, shown.size() - 1) << at << ": the end is kept";
            // What stands before and after the mark must be a true start and end of the name:
            // "Zdjęcia…zapasowa" would pass.
            EXPECT_TRUE(c.text.endsWith(shown.mid(mark + 1))) << at;
        } else {
            // Cutting at the right leaves nothing after the mark.
            EXPECT_EQ(mark, shown.size() - 1) << at;
        }
    }
}

// A long path cut in its middle kept a few letters of each end, its last name cut with the
// rest, until nothing told one leftover from the next. Asked to, the block keeps that name
// whole while it fits, and cuts the folders before it; a name too long is cut as any text.
TEST(TextBlockTest, APathCutInItsMiddleKeepsItsLastNameWhole)
{
    const QString folders = QStringLiteral(
        "~/Library/Application Support/Orvelune/Zorbelin/Kopie zapasowe/Stare dane programu");
    const QString name = QStringLiteral("com.example.Notatnik.plist");
    const QString path = folders + u'/' + name;
    const QFontMetricsF metrics(OV3Fonts::system(13).font);
    // The slash is measured with the name, because the two are expected to stay together.
    const qreal nameWidth = metrics.horizontalAdvance(u'/' + name);
    // The first two widths hold the name and leave 40 or 160 points for the folders. The third is
    // half the name's width, so the name itself has to be cut.
    for (const qreal width : { nameWidth + 40, nameWidth + 160, nameWidth / 2 }) {
        OV3TextBlock block(path, OV3Fonts::system(13), OV3::Palette::ink());
        block.setMaxLines(1);
        block.setElideMode(Qt::ElideMiddle);
        block.setKeepsLastName(true);
        block.resize(int(width), block.heightForWidth(int(width)));
        const QStringList lines = block.lines();
        ASSERT_EQ(lines.size(), 1) << width;
        const QString shown = lines.first();
        EXPECT_TRUE(block.isTruncated()) << width;
        EXPECT_LE(metrics.horizontalAdvance(shown), width) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        // At half the name's width this cannot hold, so only the fit, the mark and the start of
        // the path are checked there.
        if (width > nameWidth) {
            EXPECT_TRUE(shown.endsWith(u'/' + name)) << shown.toStdString();
        }
        EXPECT_TRUE(shown.startsWith(u'~')) << shown.toStdString();
    }
}

class RowTest : public ::testing::Test
{
protected:
    WidgetStage stage { { 480, 200 } };
};

TEST_F(RowTest, HeightsFollowTheDetailAndTheDivider)
{
    // The title's line and the 13-pt insets, never less than 44 pt; the divider adds its 1 pt.
    const int titleLine = int(std::ceil(QFontMetricsF(OV3::Font2::rowTitle().font).height()));
    // The 26 is both 13-point insets. A title line of 16 gives 42 and is raised to 44; one of 20
    // gives 46 and stands.
    const int body = std::max(44, 26 + titleLine);
    // Each pass builds the row one way and then switches it, so the divider's point is both added
    // and taken away.
    for (const bool divider : { false, true }) {
        OV3Row row(QStringLiteral("Pamięć podręczna"), std::nullopt, divider, nullptr, nullptr);
        EXPECT_EQ(row.heightForWidth(400), body + (divider ? 1 : 0)) << divider;
        EXPECT_EQ(row.sizeHint().height(), body + (divider ? 1 : 0)) << divider;
        // Switched afterwards, the row takes the height it would have been built with.
        row.setShowsDivider(!divider);
        EXPECT_EQ(row.showsDivider(), !divider);
        EXPECT_EQ(row.heightForWidth(400), body + (divider ? 0 : 1)) << divider;
        // The row is never resized here, so its height is compared only with its own body: they
        // differ by the divider's point and nothing else.
        EXPECT_EQ(row.bodyRect().height(), row.height() - (divider ? 0 : 1)) << divider;
    }
    // A detail adds its lines, two at most however narrow the row.
    OV3Row detailed(QStringLiteral("Dzienniki"),
        QStringLiteral("Stare dzienniki systemu i aplikacji, które nikt już nie czyta, choć "
                       "zajmują miejsce na dysku od wielu miesięcy, a nawet lat."),
        false, nullptr, nullptr);
    const int detailLines
        = int(std::ceil(2 * QFontMetricsF(OV3::Font2::rowDetail().font).height()));
    // The 2 is the gap between title and detail. With the detail's two lines the sum is used as it
    // stands, without the minimum of 44.
    EXPECT_EQ(detailed.heightForWidth(300), 26 + titleLine + 2 + detailLines);
    // The text would need more lines at 120 than at 300, so equal heights show the limit of two at
    // work.
    EXPECT_EQ(detailed.heightForWidth(120), detailed.heightForWidth(300));
}

TEST_F(RowTest, LongTitleIsElidedAndTheEndViewStaysAtTheTrailingEdge)
{
    auto* end = new Swatch(kRed, { 60, 20 });
    auto* row = put(stage,
        new OV3Row(QStringLiteral("Bardzo długa nazwa folderu z pamięcią "
                                  "podręczną, która nie mieści się w wierszu"),
            std::nullopt, false, new Swatch(kRed, { 24, 24 }), end),
        QRect(0, 0, 320, 44));
    QCoreApplication::processEvents();
    EXPECT_TRUE(row->titleText()->isTruncated());
    // QRect::right() is the last column inside the rectangle, hence the extra 1: the trailing
    // inset is 18 and the end view stops at column 301.
    EXPECT_EQ(end->geometry().right(), 320 - 18 - 1);
    // The end view is 60 wide and starts at column 242. The gap of 36 asked for below therefore
    // lets the title reach column 205 at most: 242 - 205 - 1 = 36.
    const int titleRight = row->titleText()->geometry().right();
    EXPECT_GE(end->geometry().left() - titleRight - 1, 14 + 8 + 14)
        << "the flexible space keeps its 8 pt between the row's spacings";
    EXPECT_EQ(row->titleText()->geometry().left(), 18 + 24 + 14);
}

TEST_F(RowTest, ACutDetailEndsAfterAWholeWordAndShowsItselfWholeOnHover)
{
    const QString detail = QStringLiteral(
        "Pomocnik aplikacji Google Drive, który synchronizuje pliki w tle i sprawdza "
        "aktualizacje; usunięcie aplikacji go odinstalowuje.");
    auto* row
        = put(stage, new OV3Row(QStringLiteral("Google Drive"), detail, false, nullptr, nullptr),
            QRect(0, 0, 300, 80));
    QCoreApplication::processEvents();
    OV3TextBlock* text = row->detailText();
    // Several widths put the cut at different words, so one lucky break cannot pass the test.
    for (const int width : { 160, 200, 240, 300 }) {
        const QStringList lines = text->linesForWidth(width);
        ASSERT_EQ(lines.size(), 2) << width;
        const QString& last = lines.last();
        ASSERT_TRUE(last.endsWith(QChar(0x2026))) << width;
        // What the two lines keep is the start of the text, ending where a word ends.
        const QString kept = lines.first() + QLatin1Char(' ') + last.chopped(1);
        // This has to hold before the next check uses the kept length as an index. Were "Pomocnik
        // aplikacji" kept, 18 characters, the character at 18 would be the space after it.
        ASSERT_TRUE(detail.startsWith(kept)) << width << ": " << kept.toStdString();
        EXPECT_TRUE(detail.at(kept.size()).isSpace())
            << width << ": cut in a word: \"" << last.toStdString() << "\"";
    }
    EXPECT_TRUE(text->isTruncated());
    EXPECT_EQ(text->wholeTextTooltip(), detail);
    // A widget with this attribute gets no mouse events, so the tooltip would not appear over it.
    EXPECT_FALSE(text->testAttribute(Qt::WA_TransparentForMouseEvents)) << "hover reaches it";
    row->resize(2000, 80);
    QCoreApplication::processEvents();
    EXPECT_FALSE(text->isTruncated());
    EXPECT_TRUE(text->wholeTextTooltip().isEmpty()) << "a whole text needs no tooltip";
}

TEST_F(RowTest, HoverFillsTheBodyButNotTheDividerAtOnceUnderReduceMotion)
{
    // With reduced motion the fill jumps to its end value, so this test needs no clock.
    stage.accessibility->reduce = true;
    // A body of 44 and a divider of 1 make 45, so row 44 is the divider itself.
    auto* row = put(stage, new OV3Row(QStringLiteral("Kosz"), std::nullopt, true, nullptr, nullptr),
        QRect(0, 0, 400, 45));
    const QColor rest = stage.shot().pixelColor(200, 10);
    EXPECT_EQ(rest, WidgetStage::background());

    WidgetStage::hover(row, true);
    EXPECT_TRUE(row->isHovered());
    const QImage hovered = stage.shot();
    // Column 380 is far right of the short title, so the sample holds only the fill at full hover
    // over the stage.
    EXPECT_TRUE(colorsNear(hovered.pixelColor(380, 10),
        overBackground(OV3Row::hoverFill(1), WidgetStage::background()), 1));
    EXPECT_TRUE(colorsNear(hovered.pixelColor(380, 44),
        overBackground(OV3::Palette::lineGlass(), WidgetStage::background()), 1))
        << "the divider keeps its own colour";

    WidgetStage::hover(row, false);
    EXPECT_EQ(stage.shot().pixelColor(380, 10), WidgetStage::background());
}

TEST_F(RowTest, HoverFadesAlongTheHoverMotion)
{
    qint64 now = 0;
    auto* row
        = put(stage, new OV3Row(QStringLiteral("Kosz"), std::nullopt, false, nullptr, nullptr),
            QRect(0, 0, 400, 44));
    // The clock is replaced before the hover starts, so the transition begins at time 0 of this
    // counter.
    row->hoverTransition().setClock([&now] { return now; });
    WidgetStage::hover(row, true);
    EXPECT_DOUBLE_EQ(row->hoverTransition().value(), 0);
    now = 75;
    // Half of the 150 has passed. The wide limits prove a value in between without fixing the
    // easing curve.
    EXPECT_GT(row->hoverTransition().value(), 0.2);
    EXPECT_LT(row->hoverTransition().value(), 0.8);
    now = 150;
    EXPECT_DOUBLE_EQ(row->hoverTransition().value(), 1);
}

TEST(ListCardTest, RowsReachTheSidesSixPointsInsideTopAndBottom)
{
    WidgetStage stage({ 480, 320 });
    auto* card = new OV3ListCard;
    OV3Row* rows[3];
    // The first two rows get a divider and the last one none, which is why their heights differ by
    // 1 below.
    for (int i = 0; i < 3; ++i) {
        rows[i] = new OV3Row(
            QStringLiteral("Wiersz %1").arg(i + 1), std::nullopt, i < 2, nullptr, nullptr);
        card->addRow(rows[i]);
    }
    put(stage, card, QRect(20, 20, 400, card->sizeHint().height()));
    QCoreApplication::processEvents();
    const int withDivider = rows[0]->sizeHint().height();
    const int last = rows[2]->sizeHint().height();
    EXPECT_EQ(withDivider, last + 1);
    // With a body of 44 this comes to 6 + 2 * 45 + 44 + 6 = 146, so nothing may lie between the
    // rows.
    EXPECT_EQ(card->height(), 6 + 2 * withDivider + last + 6);
    // Starting at column 0 with the card's full 400, the row has no side inset.
    EXPECT_EQ(rows[0]->geometry(), QRect(0, 6, 400, withDivider));
    EXPECT_EQ(rows[2]->geometry().bottom(), card->height() - 6 - 1);
    EXPECT_FALSE(rows[2]->showsDivider());
}

TEST(HRowTest, OddRowsCarryTheBandAndTheStatusColoursOnlyTheAssessment)
{
    const std::pair<OV3ValueStatus, QColor> statuses[] = {
        { OV3ValueStatus::ok, OV3::Palette::vOK() },
        { OV3ValueStatus::warn, OV3::Palette::vWarn() },
        { OV3ValueStatus::bad, OV3::Palette::vBad() },
    };
    for (const auto& [status, color] : statuses) {
        OV3HRow row(QStringLiteral("Cykle"), QStringLiteral("412"), QStringLiteral("Dobrze"),
            status, false);
        EXPECT_EQ(row.assessmentText()->color(), color);
        EXPECT_EQ(row.labelText()->color(), OV3::Palette::ink2());
        EXPECT_EQ(row.valueText()->color(), OV3::Palette::ink());
    }

    WidgetStage stage({ 480, 320 });
    // The two rows differ only in their last argument, the band. The second starts at row 50, so
    // rows 2 and 52 are the same spot in each.
    put(stage,
        new OV3HRow(QStringLiteral("Cykle"), QStringLiteral("412"), QStringLiteral("Dobrze"),
            OV3ValueStatus::ok, true),
        QRect(0, 0, 400, 40));
    put(stage,
        new OV3HRow(QStringLiteral("Cykle"), QStringLiteral("412"), QStringLiteral("Dobrze"),
            OV3ValueStatus::ok, false),
        QRect(0, 50, 400, 40));
    const QImage shot = stage.shot();
    EXPECT_TRUE(colorsNear(
        shot.pixelColor(300, 2), overBackground(OV3HRow::shading(), WidgetStage::background()), 1))
        << "the band covers the insets too";
    EXPECT_NE(shot.pixelColor(0, 0), shot.pixelColor(300, 2)) << "its corners are rounded";
    EXPECT_EQ(shot.pixelColor(300, 52), WidgetStage::background());
}

TEST(HRowTest, LongLabelWrapsInItsColumnAndTheRowGrows)
{
    OV3HRow shortRow(QStringLiteral("Cykle"), QStringLiteral("412"), QStringLiteral("Dobrze"),
        OV3ValueStatus::ok, false);
    OV3HRow longRow(QStringLiteral("Maksymalna pojemność względem pojemności fabrycznej ogniwa"),
        QStringLiteral("412"), QStringLiteral("Dobrze"), OV3ValueStatus::ok, false);
    // Both are measured at one width, so the extra height can come only from the label's wrapping.
    EXPECT_GT(longRow.heightForWidth(500), shortRow.heightForWidth(500));
    // The label's lines and the children's places are read below, so the row first takes the
    // height it asks for, is shown, and gets its layout events.
    longRow.resize(500, longRow.heightForWidth(500));
    longRow.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(longRow.labelText()->width(), OV3HRow::kLabelWidth);
    EXPECT_EQ(longRow.labelText()->x(), 13);
    EXPECT_GT(longRow.labelText()->lines().size(), 1);
    // The value stays centred against the taller label.
    EXPECT_NEAR(longRow.valueText()->geometry().center().y(),
        longRow.labelText()->geometry().center().y(), 1);
}
