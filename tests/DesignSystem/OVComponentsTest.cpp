/*
 * Checks the older generation of design tokens, risk grades, badges and buttons against fixed
 * numbers and against the OV3 palette and fonts. Sizes are read from size hints of widgets that
 * are never shown, while colours are sampled from a picture of a widget placed on a WidgetStage.
 * Sample points are chosen inside the padding, so they depend on the insets that the size tests
 * pin down. Animation is driven by a hand-moved clock, so no test waits for real time.
 */
#include "DesignSystem/OVComponents/OVBadge.h"
#include "DesignSystem/OVComponents/OVButton.h"
#include "DesignSystem/OVDesignTokens.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3.h"
#include "Models/OVRiskLevel.h"
#include "support/WidgetStage.h"

#include <QSet>
#include <QTest>
#include <QtMath>

#include <gtest/gtest.h>

TEST(DesignTokens, ColoursAndTypeOfTheOlderGeneration)
{
    using namespace OVDesignTokens;
    EXPECT_EQ(Color::accent(), OV3::Palette::blue());
    EXPECT_EQ(Color::dangerLight(), OV3::Palette::redLight());
    EXPECT_EQ(Color::cyan(), OV3::Palette::cyan());
    EXPECT_EQ(Color::success(), OV3::rgb(16, 185, 129));
    EXPECT_EQ(Color::warning(), OV3::rgb(245, 158, 11));
    EXPECT_EQ(Color::danger(), OV3::rgb(239, 68, 68));
    // The dark appearance's primary label colour, at the surfaces' opacities.
    const struct {
        QColor colour;
        qreal opacity;
    } surfaces[] = { { Color::surfaceFill(), 0.04 }, { Color::surfaceFillHover(), 0.08 },
        { Color::surfaceStroke(), 0.08 }, { Color::surfaceFillPressed(), 0.15 } };
    for (const auto& s : surfaces) {
        // The mask leaves red, green and blue; opacity is compared on its own below.
        EXPECT_EQ(s.colour.rgb() & 0xFFFFFF, Color::primary().rgb() & 0xFFFFFF);
        // The opacities multiply: a primary at 0.8 would put the hover fill at 0.064. The
        // tolerance is a little over one step of an 8-bit alpha, 1/255 or about 0.004.
        EXPECT_NEAR(s.colour.alphaF(), Color::primary().alphaF() * s.opacity, 0.005);
    }
    const struct {
        const OV3Font& font;
        qreal points;
        QFont::Weight weight;
    } type[] = { { Typography::buttonSmall(), 12, QFont::DemiBold },
        { Typography::buttonRegular(), 13, QFont::DemiBold },
        { Typography::buttonLarge(), 15, QFont::DemiBold },
        { Typography::badgeLabel(), 12, QFont::DemiBold },
        { Typography::modalTitle(), 20, QFont::DemiBold },
        { Typography::modalIcon(), 18, QFont::Normal } };
    for (const auto& t : type)
        EXPECT_EQ(t.font.font, OV3Fonts::system(t.points, t.weight).font) << t.points;
}

TEST(RiskLevel, FourDistinctGradesUnknownIncluded)
{
    // A set drops duplicates, so two grades sharing a value would leave fewer than four.
    const QSet<OVRiskLevel> grades { OVRiskLevel::safe, OVRiskLevel::warning, OVRiskLevel::danger,
        OVRiskLevel::unknown };
    EXPECT_EQ(grades.size(), 4);
}

TEST(OlderBadge, SolidIsWhiteOnTintSoftIsTintOnAWash)
{
    const QColor tint = OVDesignTokens::Color::accent();
    const struct {
        OVBadge::Tone tone;
        QColor fill, ink;
    } cases[] = { { OVBadge::Tone::solid, tint, Qt::white },
        { OVBadge::Tone::soft, overBackground(OV3::rgb(67, 91, 250, 0.12)), tint } };
    for (const auto& c : cases) {
        // A fresh stage for each tone keeps the previous badge out of the picture.
        WidgetStage stage;
        auto* badge = stage.place(
            new OVBadge(QStringLiteral("tag.fill"), QStringLiteral("Wersja 2.1.9"), tint, c.tone));
        const QImage shot = stage.shot();
        // Half the height in from the left is past the curve of even a fully rounded end, and 2 px
        // down is still within the 5 px of padding above the text, so only the fill shows here.
        EXPECT_TRUE(
            colorsNear(shot.pixelColor(badge->x() + badge->height() / 2, badge->y() + 2), c.fill));
        // The lightest (solid) or most tinted (soft) pixel of the content is the ink.
        QColor strongest = c.fill;
        // Skips the padding, 10 px at the sides and 5 above and below, so that the badge's edge
        // and the card behind it are not taken for ink.
        for (int x = badge->x() + 10; x < badge->geometry().right() - 10; ++x)
            for (int y = badge->y() + 5; y < badge->geometry().bottom() - 5; ++y) {
                const QColor p = shot.pixelColor(x, y);
                // Distance from the fill is the red and blue differences added up; green is left
                // out. Against a fill of 67, 91, 250, white scores 188 + 5 = 193. The comparison
                // is strict, so the first of equally distant pixels is kept.
                if (std::abs(p.blue() - c.fill.blue()) + std::abs(p.red() - c.fill.red())
                    > std::abs(strongest.blue() - c.fill.blue())
                        + std::abs(strongest.red() - c.fill.red()))
                    strongest = p;
            }
        // Thin strokes are blended with the fill at their edges, so the strongest pixel may fall a
        // little short of the pure ink; hence the explicit tolerance.
        EXPECT_TRUE(colorsNear(strongest, c.ink, 12)) << strongest.name().toStdString();
    }
}

TEST(OlderBadge, PaddingAndTheSymbolGap)
{
    const QString label = QStringLiteral("Wersja 2.1.9");
    const QSizeF text = OV3Text::size(OVDesignTokens::Typography::badgeLabel(), label);
    const OVBadge plain(std::nullopt, label, Qt::red, OVBadge::Tone::soft);
    // 20 and 10 are both sides together. The width is rounded up so the text is not cut, the
    // height to the nearest: a text of 80.3 by 15.4 gives 101 by 25.
    EXPECT_EQ(plain.sizeHint(), QSize(qCeil(text.width() + 20), qRound(text.height() + 10)));
    const OVBadge withIcon(QStringLiteral("tag.fill"), label, Qt::red, OVBadge::Tone::soft);
    // The symbol takes a box of 12 * 1.25 = 15 and a gap of 6, so it adds 21 before rounding.
    // Rounding up is done once, on the whole sum.
    EXPECT_EQ(withIcon.sizeHint().width(), qCeil(text.width() + 12 * 1.25 + 6 + 20));
}

TEST(OlderButton, SizesTakeTheirFontsAndInsets)
{
    const struct {
        OVButtonSize size;
        const OV3Font& font;
        qreal horizontal, vertical;
    } cases[] = { { OVButtonSize::small, OVDesignTokens::Typography::buttonSmall(), 12, 6 },
        { OVButtonSize::regular, OVDesignTokens::Typography::buttonRegular(), 16, 8 },
        { OVButtonSize::large, OVDesignTokens::Typography::buttonLarge(), 22, 12 } };
    const QString title = QStringLiteral("Otwórz Ustawienia");
    for (const auto& c : cases) {
        const OVButton button(title, OVButtonStyle::primary, c.size, {});
        const QSizeF text = OV3Text::size(c.font, title);
        // Insets count twice, once for each side. At the regular size a text of 100.2 by 16 gives
        // 132.2 by 32, so the hint is 133 by 32.
        EXPECT_EQ(button.sizeHint(),
            QSize(qCeil(text.width() + 2 * c.horizontal), qRound(text.height() + 2 * c.vertical)));
    }
}

TEST(OlderButton, StylesPaintTheirFills)
{
    using namespace OVDesignTokens::Color;
    // Secondary and soft share one fill and cannot be told apart here; their borders are compared
    // further down.
    const struct {
        OVButtonStyle style;
        QColor fill;
    } cases[] = {
        { OVButtonStyle::secondary, overBackground(surfaceFillHover()) },
        { OVButtonStyle::soft, overBackground(surfaceFillHover()) },
        { OVButtonStyle::destructive, danger() },
    };
    for (const auto& c : cases) {
        WidgetStage stage;
        auto* button = stage.place(
            new OVButton(QStringLiteral("Dalej"), c.style, OVButtonSize::regular, {}));
        const QImage shot = stage.shot();
        // The regular size keeps 16 px beside the label and 8 below it, so this point is clear of
        // the text. It is one row above the last, which keeps it off a hairline border.
        const QPoint nearBottom(button->x() + 8, button->geometry().bottom() - 1);
        EXPECT_TRUE(colorsNear(shot.pixelColor(nearBottom), c.fill, 6))
            << int(c.style) << ": " << shot.pixelColor(nearBottom).name().toStdString();
    }
    // The soft and glass styles have a hairline border; secondary has none.
    WidgetStage stage;
    auto* soft = stage.place(
        new OVButton(QStringLiteral("Dalej"), OVButtonStyle::soft, OVButtonSize::regular, {}));
    // Given a place of its own so that both buttons show in one picture.
    auto* secondary = stage.place(
        new OVButton(QStringLiteral("Dalej"), OVButtonStyle::secondary, OVButtonSize::regular, {}),
        { 40, 100 });
    const QImage shot = stage.shot();
    // The top row of pixels is where a border would be. As both fills are the same, a lighter soft
    // edge can only come from its border.
    const int softEdge = shot.pixelColor(soft->geometry().center().x(), soft->y()).lightness();
    const int secondaryEdge
        = shot.pixelColor(secondary->geometry().center().x(), secondary->y()).lightness();
    EXPECT_GT(softEdge, secondaryEdge);
}

TEST(OlderButton, PressDimsAndShrinksOverAnEaseOutOf120Ms)
{
    WidgetStage stage;
    auto now = std::make_shared<qint64>(0);
    auto* button = stage.place(
        new OVButton(QStringLiteral("Zapisz"), OVButtonStyle::primary, OVButtonSize::regular, {}));
    // The lambda holds a copy of the shared pointer, so adding to *now moves the transition's
    // time. The clock is put in before the press, so that the start of the animation is already
    // measured on it.
    button->pressTransition().setClock([now] { return *now; });
    EXPECT_EQ(button->currentOpacity(), 1);
    EXPECT_EQ(button->currentScale(), 1);
    QTest::mousePress(button, Qt::LeftButton);
    *now += 60;
    // Ease-out: more than half-way at half the time.
    EXPECT_LT(button->currentOpacity(), 1 - 0.15 / 2);
    // Together the two bounds place the value between 0.85, the end, and 0.925, where a linear
    // fade would be after 60 of 120 ms.
    EXPECT_GT(button->currentOpacity(), 0.85);
    *now += 60;
    EXPECT_DOUBLE_EQ(button->currentOpacity(), 0.85);
    EXPECT_DOUBLE_EQ(button->currentScale(), 0.985);
    QTest::mouseRelease(button, Qt::LeftButton);
    *now += 120;
    EXPECT_DOUBLE_EQ(button->currentOpacity(), 1);
    EXPECT_DOUBLE_EQ(button->currentScale(), 1);

    // Reduce Motion: at once, and the size never changes.
    stage.accessibility->reduce = true;
    // The clock is not moved from here on, so the press and release must reach their end values by
    // themselves.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(button->currentOpacity(), 0.85);
    EXPECT_DOUBLE_EQ(button->currentScale(), 1);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(button->currentOpacity(), 1);
}

TEST(OlderButton, DisabledFadesAndDoesNotRun)
{
    WidgetStage stage;
    int runs = 0;
    auto* button = stage.place(new OVButton(QStringLiteral("Usuń"), OVButtonStyle::destructive,
        OVButtonSize::regular, [&] { ++runs; }));
    // Inside the padding, as in the fill test, so the label does not affect the reading.
    const QPoint at(button->x() + 8, button->geometry().bottom() - 1);
    const QColor enabled = stage.shot().pixelColor(at);
    button->setEnabled(false);
    EXPECT_EQ(button->currentOpacity(), 0.45);
    const QColor faded = stage.shot().pixelColor(at);
    // Blends the fill with a backdrop whose red is 20: an enabled red of 239 fades to 20 + 219 *
    // 0.45, about 119.
    EXPECT_NEAR(faded.red(), 20 + (enabled.red() - 20) * 0.45, 3);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 0);
    button->setEnabled(true);
    // The same click now counts, which shows that the zero above came from the disabled state and
    // not from a click that missed.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}
