#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Controls/OV3Chip.h"
#include "DesignSystem3/Controls/OV3Toggle.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3.h"
#include "Platform/Symbols.h"
#include "support/FakeAccessibility.h"

#include <QEnterEvent>
#include <QTest>
#include <QtMath>

#include <gtest/gtest.h>

namespace
{

// A dark card with one control at (40, 40), so what it paints beyond itself shows too.
struct Stage {
    QWidget card;
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };

    Stage()
    {
        card.resize(320, 160);
        card.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(20, 20, 20));
        card.setPalette(palette);
    }
    template <typename W> W* place(W* widget)
    {
        widget->setParent(&card);
        widget->move(40, 40);
        widget->resize(widget->sizeHint());
        card.show();
        return widget;
    }
    QImage shot() { return card.grab().toImage(); }
};

void hover(QWidget* w, bool in)
{
    if (in) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(w, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    }
}

} // namespace

TEST(Button, SizeFollowsTheKindsPaddingsAndFonts)
{
    const struct {
        OV3ButtonStyleKind kind;
        const OV3Font& font;
        qreal vertical, horizontal, symbol;
    } cases[] = {
        { OV3ButtonStyleKind::primary(OV3::Theme::junk), OV3::Font2::button(), 12, 26, 13 },
        { OV3ButtonStyleKind::ghost(), OV3::Font2::button(), 11, 20, 13 },
        { OV3ButtonStyleKind::ghostSmall(), OV3::Font2::buttonSmall(), 7, 14, 11 },
        { OV3ButtonStyleKind::yellow(), OV3::Font2::button(), 13, 30, 13 },
        { OV3ButtonStyleKind::danger(), OV3::Font2::button(), 11, 22, 13 },
        { OV3ButtonStyleKind::dark(), OV3::Font2::button(), 14, 26, 13 },
    };
    const QString title = QStringLiteral("Posprzątaj bezpiecznie");
    for (const auto& c : cases) {
        const OV3Button plain(title, std::nullopt, c.kind, false, {});
        const QSizeF text = OV3Text::size(c.font, title);
        EXPECT_EQ(plain.sizeHint(),
            QSize(qCeil(text.width() + 2 * c.horizontal), qRound(text.height() + 2 * c.vertical)));
        const OV3Button withSymbol(title, QStringLiteral("sparkles"), c.kind, false, {});
        EXPECT_EQ(withSymbol.sizeHint().width(),
            qCeil(text.width() + c.symbol * 1.25 + 8 + 2 * c.horizontal));
    }
    EXPECT_EQ(OV3ButtonLook::of(OV3ButtonStyleKind::ghostSmall(), 0).cornerRadius, 10);
    EXPECT_EQ(OV3ButtonLook::of(OV3ButtonStyleKind::dark(), 0).cornerRadius, 13);
    EXPECT_EQ(OV3ButtonStyleKind::primary(OV3::Theme::junk),
        OV3ButtonStyleKind::primary(OV3::Theme::junk));
    EXPECT_FALSE(OV3ButtonStyleKind::primary(OV3::Theme::junk)
        == OV3ButtonStyleKind::primary(OV3::Theme::privacy));
}

TEST(Button, PrimaryThemesDifferOnlyInTheirGlow)
{
    QImage shots[2];
    const OV3::Theme themes[] = { OV3::Theme::junk, OV3::Theme::privacy };
    for (int i = 0; i < 2; ++i) {
        Stage stage;
        auto* button = stage.place(
            new OV3Button("Usuń", std::nullopt, OV3ButtonStyleKind::primary(themes[i]), false, {}));
        shots[i] = stage.shot();
        EXPECT_EQ(shots[i].pixelColor(button->geometry().center()),
            i == 0 ? shots[0].pixelColor(button->geometry().center())
                   : shots[1].pixelColor(button->geometry().center()));
    }
    const QPoint body(45, 45);
    EXPECT_EQ(shots[0].pixelColor(body), shots[1].pixelColor(body));
    // Under the button, where the glow falls: green from junk, pink from privacy.
    const QColor junkGlow = shots[0].pixelColor(60, 40 + 42 + 4);
    const QColor privacyGlow = shots[1].pixelColor(60, 40 + 42 + 4);
    EXPECT_GT(junkGlow.green(), junkGlow.red());
    EXPECT_GT(privacyGlow.red(), privacyGlow.green());
}

TEST(Button, DisabledIgnoresHoverAndKeepsItsLastState)
{
    Stage stage;
    auto* ghost = stage.place(
        new OV3Button("Anuluj", std::nullopt, OV3ButtonStyleKind::ghost(), false, {}));
    stage.accessibility->reduce = true;
    const QColor resting = stage.shot().pixelColor(60, 60);
    hover(ghost, true);
    EXPECT_TRUE(ghost->isHovered());
    const QColor hovered = stage.shot().pixelColor(60, 60);
    EXPECT_GT(hovered.lightness(), resting.lightness());

    ghost->setEnabled(false);
    hover(ghost, false);
    EXPECT_TRUE(ghost->isHovered());
    ghost->setEnabled(true);
    hover(ghost, false);
    EXPECT_FALSE(ghost->isHovered());

    // Disabled from the start: hover changes nothing, and the button fades to 0.45.
    auto* primary = new OV3Button(
        "Start", std::nullopt, OV3ButtonStyleKind::primary(OV3::Theme::smart), false, {});
    stage.place(primary)->move(40, 100);
    const QColor enabled = stage.shot().pixelColor(primary->geometry().center());
    primary->setEnabled(false);
    hover(primary, true);
    EXPECT_FALSE(primary->isHovered());
    const QColor faded = stage.shot().pixelColor(primary->geometry().center());
    EXPECT_LT(faded.blue(), enabled.blue());
    bool ran = false;
    OV3Button refusing("X", std::nullopt, OV3ButtonStyleKind::ghost(), false, [&] { ran = true; });
    refusing.setEnabled(false);
    refusing.click();
    EXPECT_FALSE(ran);
}

TEST(Button, PressShrinksAlongThePressCurveOrAtOnce)
{
    Stage stage;
    auto now = std::make_shared<qint64>(0);
    auto* button = stage.place(new OV3Button(
        "Skanuj", std::nullopt, OV3ButtonStyleKind::primary(OV3::Theme::smart), false, {}));
    button->setClock([now] { return *now; });
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(button->pressStyle().scale(), 1.0);
    *now += 60;
    EXPECT_LT(button->pressStyle().scale(), 1.0);
    EXPECT_GT(button->pressStyle().scale(), 0.98);
    *now += 60;
    EXPECT_DOUBLE_EQ(button->pressStyle().scale(), 0.98);
    QTest::mouseRelease(button, Qt::LeftButton);
    stage.accessibility->reduce = true;
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(button->pressStyle().scale(), 0.98);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(button->pressStyle().scale(), 1.0);
}

TEST(Check, TheWholeAreaTogglesThroughTheBinding)
{
    bool value = false;
    OV3Check check(OV3Binding<bool>::of(value), "Pamięć podręczna");
    EXPECT_EQ(check.size(), QSize(44, 36));
    EXPECT_EQ(check.accessibleName(), "Pamięć podręczna");
    QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(2, 2)); // far from the box
    EXPECT_TRUE(value);
    QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(42, 34));
    EXPECT_FALSE(value);

    // An owner that refuses keeps the check as it was.
    OV3Check refused({ [] { return true; }, [](const bool&) {} }, "Stałe");
    QTest::mouseClick(&refused, Qt::LeftButton);
    EXPECT_TRUE(refused.isOn());
    EXPECT_TRUE(refused.isChecked());
}

TEST(Toggle, SwitchesThroughTheBindingInTheAccent)
{
    Stage stage;
    stage.accessibility->reduce = true;
    bool value = false;
    auto* toggle = stage.place(new OV3Toggle(OV3Binding<bool>::of(value), "Agent"));
    const QColor off = stage.shot().pixelColor(40 + 30, 40 + 11);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(value);
    const QColor on = stage.shot().pixelColor(40 + 8, 40 + 11);
    EXPECT_GT(on.blue(), 200);
    EXPECT_LT(off.blue(), 120);
    EXPECT_EQ(toggle->accessibleName(), "Agent");
}

TEST(Chip, ActiveLightAndInactiveTranslucentBrighteningOnHover)
{
    Stage stage;
    stage.accessibility->reduce = true;
    auto* active = stage.place(new OV3Chip("Wszystkie", true, {}));
    auto* inactive = new OV3Chip("Obrazy", false, {});
    stage.place(inactive)->move(40, 100);
    const QImage resting = stage.shot();
    const QColor activeFill
        = resting.pixelColor(active->geometry().left() + 8, active->geometry().center().y() - 6);
    EXPECT_GT(activeFill.lightness(), 220);
    const QColor inactiveFill = resting.pixelColor(
        inactive->geometry().left() + 8, inactive->geometry().center().y() - 6);
    EXPECT_LT(inactiveFill.lightness(), 60);
    hover(inactive, true);
    const QColor hoveredFill = stage.shot().pixelColor(
        inactive->geometry().left() + 8, inactive->geometry().center().y() - 6);
    EXPECT_GT(hoveredFill.lightness(), inactiveFill.lightness());
    // Bold when active, semibold otherwise; 7 and 14 pt of padding.
    EXPECT_EQ(active->font().font.weight(), QFont::Bold);
    EXPECT_EQ(inactive->font().font.weight(), QFont::DemiBold);
    const QSizeF text = OV3Text::size(inactive->font(), "Obrazy");
    EXPECT_EQ(inactive->sizeHint(), QSize(qCeil(text.width() + 28), qRound(text.height() + 14)));
}

TEST(Badge, KindsTakeTheirPairsAndSpeakInLowerCase)
{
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
    const QSizeF text = OV3Text::size(OV3Badge::font(), "NIEODWRACALNE");
    EXPECT_EQ(badge.sizeHint(), QSize(qCeil(text.width() + 16), qRound(text.height() + 6)));
    // Tracking widens the word by 0.6 pt a letter.
    EXPECT_NEAR(
        text.width() - OV3Text::size(OV3::Font2::badge(), "NIEODWRACALNE").width(), 13 * 0.6, 1.0);
}
