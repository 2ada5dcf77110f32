/*
 * Drives four small controls with synthetic clicks and hovers, and compares pixels of the rendered
 * stage with colours worked out from the theme. State goes through a binding or a callback: a
 * click asks the owner to change the value, and the control then shows whatever the owner reports.
 * Picture tests place widgets on a WidgetStage, take a shot, change one thing and take another, so
 * the order of shots and changes matters. Where a shot must show a final state straight away,
 * reduced motion is switched on before the widgets are placed.
 */
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Controls/OV3Chip.h"
#include "DesignSystem3/Controls/OV3Toggle.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3.h"
#include "support/WidgetStage.h"

#include <QTest>
#include <QtMath>

#include <gtest/gtest.h>

TEST(Check, TheWholeAreaTogglesThroughTheBinding)
{
    bool value = false;
    OV3Check check(OV3Binding<bool>::of(value), "Pamięć podręczna");
    // The size is read before any layout or show, so the constructor alone has to set it.
    EXPECT_EQ(check.size(), QSize(44, 36));
    EXPECT_EQ(check.accessibleName(), "Pamięć podręczna");
    // This point and the one in the second click lie two pixels inside opposite corners of the 44
    // by 36 area, so between them they show that the whole rectangle reacts.
    QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(2, 2)); // far from the box
    EXPECT_TRUE(value);
    QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(42, 34));
    EXPECT_FALSE(value);

    // An owner that refuses keeps the check as it was.
    OV3Check refused({ [] { return true; }, [](const bool&) {} }, "Stałe");
    // The getter keeps returning true and the setter drops what it is given. Both the drawn state
    // and the button's own checked flag must therefore return to the binding after the click, not
    // stay at the toggled value.
    QTest::mouseClick(&refused, Qt::LeftButton);
    EXPECT_TRUE(refused.isOn());
    EXPECT_TRUE(refused.isChecked());
}

// A dimmed check is its whole picture faded over what lies behind it, the tick included, not
// each part faded on its own; being disabled does not dim it by itself.
TEST(Check, DimmedIsTheWholePictureFaded)
{
    for (const bool on : { false, true }) {
        SCOPED_TRACE(on ? "on" : "off");
        WidgetStage stage;
        auto* check
            = stage.place(new OV3Check({ [on] { return on; }, [](const bool&) {} }, "Mysz"));
        // The crop uses the widget's geometry as image coordinates, so the comparison covers the
        // check and nothing around it.
        const QRect area = check->geometry();
        const QImage full = stage.shot().copy(area);
        check->setEnabled(false);
        // The reference was taken while enabled. Equality here means it also serves for the dimmed
        // shot below, which is taken with the check still disabled.
        EXPECT_EQ(stage.shot().copy(area), full);

        check->setOpacity(0.35);
        const QImage dimmed = stage.shot().copy(area);
        const QColor behind = WidgetStage::background();
        int differing = 0;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                const QColor drawn = full.pixelColor(x, y);
                const QColor faded = dimmed.pixelColor(x, y);
                differing += drawn != behind;
                // Linear blend from the background towards the full picture: a background channel
                // of 20 and a drawn one of 220 give 20 + 200 * 0.35 = 90. The tolerance of 2
                // absorbs rounding to whole channel values.
                const auto expect = [](int from, int to) { return from + (to - from) * 0.35; };
                // Had the tick been faded separately over a faded box, the box would shine through
                // it and these pixels would miss the blend. The assertion ends the test at the
                // first bad pixel instead of reporting hundreds.
                ASSERT_NEAR(faded.red(), expect(behind.red(), drawn.red()), 2) << x << "," << y;
                ASSERT_NEAR(faded.green(), expect(behind.green(), drawn.green()), 2);
                ASSERT_NEAR(faded.blue(), expect(behind.blue(), drawn.blue()), 2);
            }
        }
        // A check that drew nothing would pass the loop, because background faded over background
        // is still background; this count rules that out.
        EXPECT_GT(differing, 100) << "the box is drawn";
    }
}

TEST(Toggle, SwitchesThroughTheBindingInTheAccent)
{
    WidgetStage stage;
    // The colour is read directly after the click, with no waiting, so the switch must not be
    // caught halfway through an animation.
    stage.accessibility->reduce = true;
    bool value = false;
    auto* toggle = stage.place(new OV3Toggle(OV3Binding<bool>::of(value), "Agent"));
    // Taken before the click and kept as a value, so it still describes the off state when
    // compared below. The off colour is sampled 30 px in from the left, the on colour 8 px in.
    const QColor off = stage.shot().pixelColor(40 + 30, 40 + 11);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(value);
    const QColor on = stage.shot().pixelColor(40 + 8, 40 + 11);
    EXPECT_GT(on.blue(), 200);
    EXPECT_LT(off.blue(), 120);
    EXPECT_EQ(toggle->accessibleName(), "Agent");
}

TEST(Chip, ActiveIsLightWithoutBorderInactiveTranslucentAndBrighterWhileHovered)
{
    WidgetStage stage;
    stage.accessibility->reduce = true;
    auto* active = stage.place(new OV3Chip("Wszystkie", true, {}));
    auto* inactive = stage.place(new OV3Chip("Obrazy", false, {}), { 40, 100 });
    // Inside the capsule, clear of the title: a point 8 pt in, 6 pt above the middle.
    auto fillOf = [](const QWidget* chip) {
        return QPoint(chip->x() + 8, chip->geometry().center().y() - 6);
    };
    // On the capsule's top edge, where the inactive border lies.
    auto edgeOf
        = [](const QWidget* chip) { return QPoint(chip->geometry().center().x(), chip->y()); };
    // One shot serves both chips at rest; it has to be taken before the hover below changes the
    // second one.
    const QImage resting = stage.shot();
    EXPECT_TRUE(colorsNear(resting.pixelColor(fillOf(active)), OV3::Palette::ink()));
    EXPECT_TRUE(colorsNear(resting.pixelColor(edgeOf(active)), OV3::Palette::ink(), 6))
        << "no border on the active fill";
    EXPECT_TRUE(colorsNear(
        resting.pixelColor(fillOf(inactive)), overBackground(OV3::rgb(255, 255, 255, 0.08))));
    // Blending order matters: the fill goes over the background first, then the border over that
    // result. For a background channel of 20 the fill gives about 39 and the border about 67.
    const QColor borderOverFill = overBackground(
        OV3::rgb(255, 255, 255, 0.13), overBackground(OV3::rgb(255, 255, 255, 0.08)));
    EXPECT_TRUE(colorsNear(resting.pixelColor(edgeOf(inactive)), borderOverFill, 4));

    // Hover raises the white from 0.08 to 0.136, which is 1.7 times as much. A new shot is needed,
    // since the resting one is a finished image.
    WidgetStage::hover(inactive, true);
    EXPECT_TRUE(colorsNear(
        stage.shot().pixelColor(fillOf(inactive)), overBackground(OV3::rgb(255, 255, 255, 0.136))));

    // Bold when active, semibold otherwise; 7 and 14 pt of padding.
    EXPECT_EQ(active->font().font.weight(), QFont::Bold);
    EXPECT_EQ(inactive->font().font.weight(), QFont::DemiBold);
    EXPECT_EQ(inactive->font().font, OV3Fonts::system(12.5, QFont::DemiBold).font);
    const QSizeF text = OV3Text::size(inactive->font(), "Obrazy");
    // The padding counts on both sides, 2 * 14 = 28 across and 2 * 7 = 14 down. The width is
    // rounded up so the title is never given less room than it measures.
    EXPECT_EQ(inactive->sizeHint(), QSize(qCeil(text.width() + 28), qRound(text.height() + 14)));
}

TEST(Chip, TitleInkFollowsStateAndHover)
{
    WidgetStage stage;
    stage.accessibility->reduce = true;
    // The lightest ink of the title tells its colour on the dark card; the darkest, on the light
    // one.
    auto lightest = [&](const QWidget* chip) {
        // Each call takes its own shot, so calling the helper again after a hover reads the new
        // state.
        const QImage shot = stage.shot();
        QColor best = Qt::black;
        // The scan skips the 14 and 7 of padding, keeping the capsule's edge and border out of the
        // search. Pixels only partly covered by a letter lose to fully covered ones, which leaves
        // the colour nearest the pure ink.
        for (int x = chip->x() + 14; x < chip->geometry().right() - 14; ++x)
            for (int y = chip->y() + 7; y < chip->geometry().bottom() - 7; ++y)
                if (shot.pixelColor(x, y).lightness() > best.lightness())
                    best = shot.pixelColor(x, y);
        return best;
    };
    auto* inactive = stage.place(new OV3Chip("Filmy", false, {}));
    const QColor dim = lightest(inactive);
    WidgetStage::hover(inactive, true);
    const QColor bright = lightest(inactive);
    EXPECT_GT(bright.lightness(), dim.lightness() + 20) << "ink2 at rest, ink while hovered";

    auto* active = stage.place(new OV3Chip("Wszystkie", true, {}), { 40, 100 });
    const QImage shot = stage.shot();
    // The active chip is light with dark letters, so the search runs the other way, starting at
    // white and keeping the darkest pixel.
    QColor darkest = Qt::white;
    for (int x = active->x() + 14; x < active->geometry().right() - 14; ++x)
        for (int y = active->y() + 7; y < active->geometry().bottom() - 7; ++y)
            if (shot.pixelColor(x, y).lightness() < darkest.lightness())
                darkest = shot.pixelColor(x, y);
    // The wide tolerance allows for thin strokes that never fill a whole pixel.
    EXPECT_TRUE(colorsNear(darkest, OV3::rgb(17, 17, 20), 12));
}

TEST(Chip, HoverEasesUnlessMotionIsReducedAndActionIsTheCallers)
{
    WidgetStage stage;
    int clicks = 0;
    auto* chip = stage.place(new OV3Chip("Duże", false, [&] { ++clicks; }));
    // The clock's value is shared with the lambda because this local is destroyed before the
    // stage, and the transition may hold its clock longer than the local lives.
    auto now = std::make_shared<qint64>(0);
    // The clock is replaced before the hover so that the transition's start is read from it, at 0.
    chip->hoverTransition().setClock([now] { return *now; });
    WidgetStage::hover(chip, true);
    EXPECT_TRUE(chip->isHovered());
    // The flag flips at once while the eased value has not moved, as no time has passed on the
    // clock.
    EXPECT_EQ(chip->hoverTransition().value(), 0);
    *now += 150;
    EXPECT_EQ(chip->hoverTransition().value(), 1);
    // The clock stands still from here on, so reaching 0 can only come from skipping the easing.
    // The setting is changed after the chip was built, so it has to be read when the hover
    // changes.
    stage.accessibility->reduce = true;
    WidgetStage::hover(chip, false);
    EXPECT_EQ(chip->hoverTransition().value(), 0);

    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(chip->isActive()) << "the caller decides what is active";
}

TEST(Badge, KindsTakeTheirPairsAndSpeakInLowerCase)
{
    // Five kinds share three colour pairs: low impact looks like ok, medium impact like warn, and
    // high impact has its own.
    const struct {
        OV3BadgeKind kind;
        QColor background, ink;
    } cases[] = {
        { OV3BadgeKind::ok, OV3::Badge::okBg(), OV3::Badge::okInk() },
        { OV3BadgeKind::impactLow, OV3::Badge::okBg(), OV3::Badge::okInk() },
        { OV3BadgeKind::warn, OV3::Badge::warnBg(), OV3::Badge::warnInk() },
        { OV3BadgeKind::impactMedium, OV3::Badge::warnBg(), OV3::Badge::warnInk() },
        { OV3BadgeKind::impactHigh, OV3::Badge::highBg(), OV3::Badge::highInk() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ov3BadgeColors(c.kind), (OV3BadgeColors { c.background, c.ink }));

    const OV3Badge badge("NIEODWRACALNE", OV3BadgeKind::impactHigh);
    EXPECT_EQ(badge.accessibleName(), "nieodwracalne");
    EXPECT_EQ(badge.text(), "NIEODWRACALNE");
    // The word has 13 letters, so the tracking checked below should add 13 * 0.6 = 7.8 pt, give or
    // take 1.
    const QSizeF text = OV3Text::size(OV3Badge::font(), "NIEODWRACALNE");
    // 16 and 6 are twice the padding of 8 at the sides and 3 above and below.
    EXPECT_EQ(badge.sizeHint(), QSize(qCeil(text.width() + 16), qRound(text.height() + 6)));
    // Tracking widens the word by 0.6 pt a letter.
    EXPECT_NEAR(
        text.width() - OV3Text::size(OV3::Font2::badge(), "NIEODWRACALNE").width(), 13 * 0.6, 1.0);
}

TEST(Badge, PaintsItsKindsCapsuleAndInk)
{
    const struct {
        const char* text;
        OV3BadgeKind kind;
        QColor background, ink;
    } cases[] = {
        { "w normie", OV3BadgeKind::ok, OV3::Badge::okBg(), OV3::Badge::okInk() },
        { "krytycznie mało", OV3BadgeKind::warn, OV3::Badge::warnBg(), OV3::Badge::warnInk() },
        { "NIEODWRACALNE", OV3BadgeKind::impactHigh, OV3::Badge::highBg(), OV3::Badge::highInk() },
    };
    for (const auto& c : cases) {
        // A new stage for each case keeps an earlier badge out of the picture.
        WidgetStage stage;
        auto* badge = stage.place(new OV3Badge(QString::fromUtf8(c.text), c.kind));
        const QImage shot = stage.shot();
        // Left of the text, inside the capsule's straight part.
        const QPoint fill(badge->x() + badge->height() / 2 + 1, badge->y() + 2);
        // For a badge 20 high the point is 11 in and 2 down: just past the rounded end, and above
        // the text, which starts 3 down.
        EXPECT_TRUE(colorsNear(shot.pixelColor(fill), overBackground(c.background))) << c.text;
        // The most saturated pixel of the text is the kind's ink.
        QColor strongest = shot.pixelColor(fill);
        // The pixel is chosen by lightness, starting from the fill. This relies on each ink being
        // lighter than its capsule; otherwise the fill itself would be compared and the check
        // would fail.
        for (int x = badge->x() + 8; x < badge->geometry().right() - 8; ++x)
            for (int y = badge->y() + 3; y < badge->geometry().bottom() - 3; ++y)
                if (shot.pixelColor(x, y).lightness() > strongest.lightness())
                    strongest = shot.pixelColor(x, y);
        EXPECT_TRUE(colorsNear(strongest, c.ink, 10))
            << c.text << ": " << strongest.name().toStdString();
    }
}
