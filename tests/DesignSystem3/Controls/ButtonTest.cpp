/*
 * Checks OV3Button for each of its style kinds: size, corner radius, body colours, glow, hover,
 * press, the disabled state and full width. Most tests place a button on a WidgetStage, take a
 * picture and compare single pixels with colours worked out by the helpers at the top. Reduce
 * Motion is switched on where only the end state matters, so hover shows in full in the next
 * picture. The two motion tests replace the button's clock instead and step it by hand before they
 * turn Reduce Motion on.
 */
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3.h"
#include "support/WidgetStage.h"

#include <QHBoxLayout>
#include <QTest>
#include <QtMath>

#include <gtest/gtest.h>

namespace
{

using Kind = OV3ButtonStyleKind;

// Mixes each component on its own, with 0 giving a and 1 giving b. The result is opaque, as alpha
// is not carried over. t is not clamped, so callers must keep it within 0 to 1.
QColor lerp(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * float(t),
        a.greenF() + (b.greenF() - a.greenF()) * float(t),
        a.blueF() + (b.blueF() - a.blueF()) * float(t));
}

// Where a diagonal gradient from the top-left to the bottom-right corner stands at a point.
qreal diagonalAt(const QRectF& r, QPointF p)
{
    // Projects the point onto the diagonal and divides by the diagonal's squared length, so the
    // corners give 0 and 1. In a body of 100 by 40, the point 6, 20 gives (600 + 800) / 11600,
    // about 0.12. The rectangle must not be empty, or this divides by zero.
    const QPointF d = r.bottomRight() - r.topLeft();
    const QPointF v = p - r.topLeft();
    return (v.x() * d.x() + v.y() * d.y()) / (d.x() * d.x() + d.y() * d.y());
}

// A point of the body clear of the label and the border: 6 pt in from the left, half-way
// down.
QPoint fillPoint(const QWidget* button)
{
    // The result is in the parent's coordinates, which match the stage's picture for a button
    // placed directly on the card. The smallest side padding among the kinds is 14, so 6 stays
    // clear of the label.
    return { button->x() + 6, button->geometry().center().y() };
}

std::string name(const Kind& kind)
{
    // Labels a failed check inside a loop. The theme is left out, so all primary kinds read the
    // same.
    return "kind " + std::to_string(int(kind.kind));
}

} // namespace

TEST(Button, SizeFollowsTheKindsPaddingsAndFonts)
{
    const struct {
        Kind kind;
        const OV3Font& font;
        qreal vertical, horizontal, symbol;
    } cases[] = {
        { Kind::primary(OV3::Theme::junk), OV3::Font2::button(), 12, 26, 13 },
        { Kind::ghost(), OV3::Font2::button(), 11, 20, 13 },
        { Kind::ghostSmall(), OV3::Font2::buttonSmall(), 7, 14, 11 },
        { Kind::yellow(), OV3::Font2::button(), 13, 30, 13 },
        { Kind::danger(), OV3::Font2::button(), 11, 22, 13 },
        { Kind::dark(), OV3::Font2::button(), 14, 26, 13 },
    };
    const QString title = QStringLiteral("Posprzątaj bezpiecznie");
    for (const auto& c : cases) {
        const OV3Button plain(title, std::nullopt, c.kind, false, {});
        const QSizeF text = OV3Text::size(c.font, title);
        // For the small ghost, a text of 90.4 by 16 gives 118.4 by 30, so the hint is 119 by 30.
        EXPECT_EQ(plain.sizeHint(),
            QSize(qCeil(text.width() + 2 * c.horizontal), qRound(text.height() + 2 * c.vertical)))
            << name(c.kind);
        // The symbol box is 1.25 times its point size, 8 pt before the title.
        const OV3Button withSymbol(title, QStringLiteral("sparkles"), c.kind, false, {});
        // Only the finished sum is rounded up. With the small ghost's 11 pt symbol and the same
        // text it is 90.4 + 13.75 + 8 + 28 = 140.15, so 141; rounding the parts one by one could
        // give a larger width.
        EXPECT_EQ(withSymbol.sizeHint().width(),
            qCeil(text.width() + c.symbol * 1.25 + 8 + 2 * c.horizontal))
            << name(c.kind);
    }
    EXPECT_EQ(OV3::Font2::buttonSmall().font, OV3Fonts::system(13, QFont::Bold).font);
    const struct {
        Kind kind;
        qreal radius;
    } radii[] = { { Kind::primary(OV3::Theme::smart), 12 }, { Kind::ghost(), 12 },
        { Kind::ghostSmall(), 10 }, { Kind::yellow(), 12 }, { Kind::danger(), 12 },
        { Kind::dark(), 13 } };
    for (const auto& r : radii)
        EXPECT_EQ(OV3ButtonLook::of(r.kind, 0).cornerRadius, r.radius) << name(r.kind);
}

TEST(Button, KindsCompareByCaseAndOnlyPrimaryByTheme)
{
    EXPECT_EQ(Kind::primary(OV3::Theme::junk), Kind::primary(OV3::Theme::junk));
    EXPECT_FALSE(Kind::primary(OV3::Theme::junk) == Kind::primary(OV3::Theme::privacy));
    EXPECT_FALSE(Kind::ghost() == Kind::ghostSmall());
    // The theme field can be set on a kind that has no use for it. Equality must ignore it there,
    // or two ghosts that look the same would count as different.
    Kind ghostWithTheme = Kind::ghost();
    ghostWithTheme.theme = OV3::Theme::privacy;
    EXPECT_EQ(ghostWithTheme, Kind::ghost());
}

TEST(Button, EachKindFillsItsBodyWithItsColours)
{
    using namespace OV3::Palette;
    WidgetStage stage({ 360, 160 });
    stage.accessibility->reduce = true;
    const struct {
        Kind kind;
        // A function and not a fixed colour, because a gradient's colour depends on the body's
        // size and on the sampled point. Flat kinds ignore both arguments.
        std::function<QColor(const QRectF& body, QPointF at)> expected;
    } cases[] = {
        { Kind::primary(OV3::Theme::smart),
            [](const QRectF& b, QPointF p) { return lerp(blue(), blueDeep(), diagonalAt(b, p)); } },
        { Kind::ghost(),
            [](const QRectF&, QPointF) { return overBackground(OV3::rgb(255, 255, 255, 0.088)); } },
        { Kind::ghostSmall(),
            [](const QRectF&, QPointF) { return overBackground(OV3::rgb(255, 255, 255, 0.088)); } },
        { Kind::yellow(),
            [](const QRectF& b, QPointF p) {
                // This gradient runs straight down, so only the height matters: 0 at the top edge,
                // 1 at the bottom.
                return lerp(yellowLight(), yellow(), (p.y() - b.top()) / b.height());
            } },
        { Kind::danger(),
            [](const QRectF& b, QPointF p) { return lerp(redLight(), red(), diagonalAt(b, p)); } },
        { Kind::dark(), [](const QRectF&, QPointF) { return OV3::rgb(233, 233, 239); } },
    };
    for (const auto& c : cases) {
        auto* button = stage.place(new OV3Button("Dalej", std::nullopt, c.kind, false, {}));
        const QPoint at = fillPoint(button);
        // The half point moves from the pixel's corner to its centre, where the gradient is
        // evaluated for that pixel.
        const QColor expected
            = c.expected(QRectF(button->geometry()), QPointF(at) + QPointF(0.5, 0.5));
        const QColor shown = stage.shot().pixelColor(at);
        EXPECT_TRUE(colorsNear(shown, expected))
            << name(c.kind) << ": " << shown.name().toStdString() << " instead of "
            << expected.name().toStdString();
        // The next button goes to the same default place, so this one has to leave the card first.
        delete button;
    }
}

TEST(Button, HoverBrightensAndLiftsOnlyTheKindsThatSaySo)
{
    WidgetStage stage({ 360, 160 });
    stage.accessibility->reduce = true;
    // The last column says whether hovering may alter the picture at all. Danger has false
    // throughout: its hovered picture must match the resting one pixel for pixel.
    const struct {
        Kind kind;
        bool brightens, lifts, changes;
    } cases[] = {
        { Kind::primary(OV3::Theme::smart), true, true, true },
        { Kind::ghost(), false, false, true },
        { Kind::ghostSmall(), false, false, true },
        { Kind::yellow(), false, true, true },
        { Kind::danger(), false, false, false },
        { Kind::dark(), false, false, true },
    };
    for (const auto& c : cases) {
        auto* button = stage.place(new OV3Button("Dalej", std::nullopt, c.kind, false, {}));
        const QRect g = button->geometry();
        const QImage resting = stage.shot();
        WidgetStage::hover(button, true);
        // Stops here if the hover did not register, since the comparisons below would then say
        // nothing about the kind.
        ASSERT_TRUE(button->isHovered());
        const QImage hovered = stage.shot();
        EXPECT_EQ(resting != hovered, c.changes) << name(c.kind);

        // Just above the body: the lifted body covers it.
        const QPoint above(g.center().x(), g.top() - 1);
        // Lightness runs from 0 to 255. The limits of 60 and 30 leave a gap, so a faint glow is
        // not mistaken for a body that has moved up over this pixel.
        const int risen
            = hovered.pixelColor(above).lightness() - resting.pixelColor(above).lightness();
        // (A glow reaching over the edge, as dark's, brightens it far less.)
        if (c.lifts)
            EXPECT_GT(risen, 60) << name(c.kind);
        else
            EXPECT_LT(risen, 30) << name(c.kind);

        // Brightness adds 0.08 to every component of the finished body. The lift moves the
        // body by a point, so the comparison runs on a point under the same part of it.
        if (c.brightens) {
            // 0.08 of 255 is 20.4, hence a rise of 20 with 3 to spare for rounding.
            const QColor before = resting.pixelColor(fillPoint(button));
            const QColor after = hovered.pixelColor(fillPoint(button) - QPoint(0, 1));
            EXPECT_NEAR(after.red() - before.red(), 20, 3);
            EXPECT_NEAR(after.green() - before.green(), 20, 3);
        }
        delete button;
    }
}

TEST(Button, DarkGlowsWhiteOnlyWhileHovered)
{
    WidgetStage stage;
    stage.accessibility->reduce = true;
    auto* button = stage.place(new OV3Button("Zamknij", std::nullopt, Kind::dark(), false, {}));
    // Below the last row of the body, so only a glow can change this pixel.
    const QPoint under(button->geometry().center().x(), button->geometry().bottom() + 4);
    // Compared exactly: at rest not even a faint glow is accepted.
    EXPECT_EQ(stage.shot().pixelColor(under), WidgetStage::background());
    WidgetStage::hover(button, true);
    const QColor glow = stage.shot().pixelColor(under);
    EXPECT_GT(glow.lightness(), WidgetStage::background().lightness() + 15);
    EXPECT_NEAR(glow.red(), glow.blue(), 2) << "a white glow stays grey on a grey card";
}

TEST(Button, PrimaryThemesDifferOnlyInTheirGlow)
{
    const struct {
        OV3::Theme theme;
        bool greenGlow;
    } cases[] = { { OV3::Theme::junk, true }, { OV3::Theme::privacy, false } };
    // Kept outside the loop because each pass has its own stage, and the two bodies are compared
    // only after both have gone.
    QColor bodies[2];
    for (int i = 0; i < 2; ++i) {
        WidgetStage stage;
        auto* button = stage.place(
            new OV3Button("Usuń", std::nullopt, Kind::primary(cases[i].theme), false, {}));
        const QImage shot = stage.shot();
        bodies[i] = shot.pixelColor(fillPoint(button));
        // Under the button, where the glow falls (5 pt down, 13 pt blur): the theme's a2.
        const QColor glow
            = shot.pixelColor(button->geometry().center().x(), button->geometry().bottom() + 4);
        // Makes sure a glow is there at all before its hue is judged.
        EXPECT_NE(glow, WidgetStage::background());
        if (cases[i].greenGlow)
            EXPECT_GT(glow.green(), glow.red());
        else
            EXPECT_GT(glow.red(), glow.green());
    }
    // Exact equality works because label, size and position are the same in both passes, so the
    // sampled point sits at the same place in the gradient.
    EXPECT_EQ(bodies[0], bodies[1]);
}

TEST(Button, DisabledFadesKeepsItsGlowAndIgnoresHover)
{
    WidgetStage stage({ 320, 200 });
    stage.accessibility->reduce = true;
    auto* ghost = stage.place(new OV3Button("Anuluj", std::nullopt, Kind::ghost(), false, {}));
    const QPoint at = fillPoint(ghost);
    EXPECT_TRUE(
        colorsNear(stage.shot().pixelColor(at), overBackground(OV3::rgb(255, 255, 255, 0.088))));

    // Hovered, then disabled: the hovered fill stays, at 0.45 opacity, whatever the pointer does.
    WidgetStage::hover(ghost, true);
    // The order matters: the hover has to be in place before disabling, because a disabled button
    // takes no notice of the pointer coming or going.
    ghost->setEnabled(false);
    WidgetStage::hover(ghost, false);
    EXPECT_TRUE(ghost->isHovered());
    // The hovered fill's opacity and the disabled fade multiply: 0.136 * 0.45 = 0.0612 of white
    // over the card.
    EXPECT_TRUE(colorsNear(
        stage.shot().pixelColor(at), overBackground(OV3::rgb(255, 255, 255, 0.136 * 0.45))));
    ghost->setEnabled(true);
    EXPECT_TRUE(ghost->isHovered()) << "enabling alone does not end the hover";
    // Now that the button is enabled again, the same leave that was ignored above ends the hover.
    WidgetStage::hover(ghost, false);
    EXPECT_FALSE(ghost->isHovered());

    // Disabled from the start: hovering changes nothing; the glow is drawn, faded with the rest.
    auto* primary = stage.place(
        new OV3Button("Start", std::nullopt, Kind::primary(OV3::Theme::smart), false, {}),
        { 40, 110 });
    const QPoint under(primary->geometry().center().x(), primary->geometry().bottom() + 4);
    // Taken before disabling, as the reference for body and glow. The ghost button is in all these
    // pictures too, but it no longer changes.
    const QImage enabled = stage.shot();
    primary->setEnabled(false);
    const QImage disabled = stage.shot();
    WidgetStage::hover(primary, true);
    EXPECT_FALSE(primary->isHovered());
    // Compares the whole picture, so a change in the glow or in the position would show up as well
    // as one in the fill.
    EXPECT_EQ(stage.shot(), disabled);
    const QColor body = enabled.pixelColor(fillPoint(primary));
    const QColor faded = disabled.pixelColor(fillPoint(primary));
    // Faded over its own faded glow, so well below the enabled body.
    EXPECT_LT(faded.blue(), body.blue() - 60);
    // Together with the bound above this asks for a faded body that is still plainly visible,
    // neither at full strength nor gone.
    EXPECT_GT(faded.blue(), WidgetStage::background().blue() + 60);
    // The same 20 is taken off both readings, so their order is unaffected; the check against zero
    // below then asks for a blue above 20.
    const int glowEnabled = enabled.pixelColor(under).blue() - 20;
    const int glowDisabled = disabled.pixelColor(under).blue() - 20;
    EXPECT_GT(glowDisabled, 0);
    EXPECT_LT(glowDisabled, glowEnabled);

    bool ran = false;
    // Needs no stage: click() is called directly, without showing the button or sending mouse
    // events. The callback holds ran by reference, so ran is declared first.
    OV3Button refusing("X", std::nullopt, Kind::ghost(), false, [&] { ran = true; });
    refusing.setEnabled(false);
    refusing.click();
    EXPECT_FALSE(ran);
    refusing.setEnabled(true);
    // Shows that the callback does work, so the refusal above was due to the disabled state.
    refusing.click();
    EXPECT_TRUE(ran);
}

TEST(Button, HoverEasesWithTheHoverMotionUnlessMotionIsReduced)
{
    WidgetStage stage;
    auto now = std::make_shared<qint64>(0);
    auto* button = stage.place(new OV3Button("Dalej", std::nullopt, Kind::ghost(), false, {}));
    // Put in before the first hover, so that the transition starts at time 0 on this clock.
    // Without it the values below would depend on how fast the test runs.
    button->setClock([now] { return *now; });
    WidgetStage::hover(button, true);
    // No time has passed yet, so hovering must start from rest and not jump.
    EXPECT_EQ(button->hoverTransition().value(), 0);
    *now += 75;
    // Half-way, at 75 ms, only a value strictly between the ends is asked for, which leaves the
    // shape of the curve open.
    EXPECT_GT(button->hoverTransition().value(), 0);
    EXPECT_LT(button->hoverTransition().value(), 1);
    *now += 75;
    // After 150 ms in all the value must be exactly 1, not merely close to it.
    EXPECT_EQ(button->hoverTransition().value(), 1);

    // Switched on while the button exists, so the setting has to be taken into account at the next
    // hover change. The clock stays put, so 0 must be reached at once.
    stage.accessibility->reduce = true;
    WidgetStage::hover(button, false);
    EXPECT_EQ(button->hoverTransition().value(), 0);
}

TEST(Button, PressShrinksAlongThePressCurveOrAtOnce)
{
    WidgetStage stage;
    auto now = std::make_shared<qint64>(0);
    auto* button = stage.place(new OV3Button("Skanuj", std::nullopt, Kind::ghost(), false, {}));
    button->setClock([now] { return *now; });
    const QPoint leftEdge(button->x(), button->geometry().center().y());
    // The picture is taken before the press, as the body at full size still covers its leftmost
    // column here.
    const QColor restingEdge = stage.shot().pixelColor(leftEdge);
    QTest::mousePress(button, Qt::LeftButton);
    // The press alone moves nothing; the scale changes only as the clock advances.
    EXPECT_EQ(button->pressStyle().scale(), 1.0);
    *now += 60;
    EXPECT_LT(button->pressStyle().scale(), 1.0);
    EXPECT_GT(button->pressStyle().scale(), 0.98);
    *now += 60;
    // At full press, 120 ms in, a button 100 px wide covers 98 and so draws back by 1 px at each
    // side.
    EXPECT_DOUBLE_EQ(button->pressStyle().scale(), 0.98);
    // Shrunk about the centre, the body leaves its own left edge.
    EXPECT_LT(stage.shot().pixelColor(leftEdge).lightness(), restingEdge.lightness());
    QTest::mouseRelease(button, Qt::LeftButton);
    *now += 120;
    EXPECT_DOUBLE_EQ(button->pressStyle().scale(), 1.0);

    stage.accessibility->reduce = true;
    QTest::mousePress(button, Qt::LeftButton);
    // Reduced motion drops only the easing here: the button still shrinks to 0.98, but without the
    // clock moving.
    EXPECT_DOUBLE_EQ(button->pressStyle().scale(), 0.98);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(button->pressStyle().scale(), 1.0);
}

TEST(Button, FullWidthTakesTheOfferedWidthWithTheLabelCentred)
{
    for (const bool fullWidth : { true, false }) {
        WidgetStage stage({ 400, 100 });
        stage.accessibility->reduce = true;
        // Lives on the stack although the card is its parent. Being declared after the stage it is
        // destroyed first and leaves the card's children, so the card does not try to delete it.
        QWidget row(&stage.card);
        row.setGeometry(50, 20, 300, 60);
        auto* layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* button = new OV3Button("Dalej", std::nullopt, Kind::ghost(), fullWidth, {});
        // Hands the button over to the row, which deletes it; the test must not delete it itself.
        layout->addWidget(button);
        stage.card.show();
        // Lays the row out now, so that the width read next is final and does not wait for an
        // event.
        layout->activate();
        // The row is 300 wide with no margins, so full width takes all of it, while the other
        // button keeps its preferred width.
        EXPECT_EQ(button->width(), fullWidth ? 300 : button->sizeHint().width());

        // The label's ink, light on the dark fill, sits in the middle of the body.
        const QImage shot = stage.shot();
        // The button sits inside the row, so its own x and y are not card coordinates and have to
        // be mapped before they index the picture.
        const QPoint origin = button->mapTo(&stage.card, QPoint(0, 0));
        int first = -1;
        int last = -1;
        for (int x = 0; x < button->width(); ++x) {
            for (int y = 0; y < button->height(); ++y) {
                // Splits light ink from the dark fill at the middle of the lightness range.
                if (shot.pixelColor(origin + QPoint(x, y)).lightness() > 128) {
                    // Columns are visited from left to right, so first is set once, at the
                    // leftmost ink, while last keeps moving to the rightmost.
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
        }
        // Both stay at -1 if no ink was found, and their average would then mean nothing.
        ASSERT_GE(first, 0);
        // Ink from 130 to 168 averages 149, within 2.5 of the centre, 150, of a body 300 wide. The
        // allowance covers the uneven space that letters leave at their sides.
        EXPECT_NEAR((first + last) / 2.0, button->width() / 2.0, 2.5);
    }
}
