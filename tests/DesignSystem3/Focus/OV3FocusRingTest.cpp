#include "DesignSystem3/Focus/OV3FocusRing.h"

#include "DesignSystem/OVComponents/OVButton.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Controls/OV3Chip.h"
#include "DesignSystem3/Controls/OV3Toggle.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TaskCard.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "support/FakeAccessibility.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Pixels within a small distance of a colour.
int near(const QImage& image, const QColor& colour)
{
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            found += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < 60;
        }
    return found;
}

class OV3FocusRingTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
};

TEST_F(OV3FocusRingTest, EveryFocusableControlDrawsTheRingInItsScopesTheme)
{
    accessibility->reduce = true;
    bool on = false;
    const OV3Binding<bool> binding { [&] { return on; }, [&](bool value) { on = value; } };
    const struct {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
    } controls[] = {
        { "button",
            [](QWidget* p) {
                return new OV3Button(QStringLiteral("Dalej"), std::nullopt,
                    OV3ButtonStyleKind::ghost(), false, {}, p);
            } },
        { "primary button",
            [](QWidget* p) {
                return new OV3Button(QStringLiteral("Wyślij"), std::nullopt,
                    OV3ButtonStyleKind::primary(OV3::Theme::smart), false, {}, p);
            } },
        { "older button",
            [](QWidget* p) {
                return new OVButton(QStringLiteral("Zamknij"), OVButtonStyle::secondary,
                    OVButtonSize::regular, {}, p);
            } },
        { "check", [&](QWidget* p) { return new OV3Check(binding, QStringLiteral("Zgoda"), p); } },
        { "switch",
            [&](QWidget* p) { return new OV3Toggle(binding, QStringLiteral("Włącz"), p); } },
        { "chip", [](QWidget* p) { return new OV3Chip(QStringLiteral("Filmy"), false, {}, p); } },
        { "symbol button",
            [](QWidget* p) {
                return new OV3SymbolButton(QStringLiteral("xmark"), 11, QFont::DemiBold,
                    OV3::Palette::ink(), QSize(26, 26), p);
            } },
        { "card",
            [](QWidget* p) {
                return new OV3TaskCard(
                    {}, new QLabel(QStringLiteral("Konserwacja")), 96, 18, 20, p);
            } },
    };
    const QColor ring = OV3FocusRing::color(OV3::Theme::junk);
    for (const auto& c : controls) {
        QWidget scope;
        scope.resize(320, 160);
        scope.setStyleSheet(QStringLiteral("background: #1A261D"));
        OV3FocusRing::setTheme(&scope, OV3::Theme::junk);
        auto* row = new QHBoxLayout(&scope);
        row->setContentsMargins(40, 30, 40, 30);
        QWidget* control = c.make(&scope);
        row->addWidget(control);
        scope.show();
        scope.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&scope));
        const int before = near(scope.grab().toImage(), ring);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus()) << c.name;
        QCoreApplication::processEvents();
        const int after = near(scope.grab().toImage(), ring);
        EXPECT_GT(after - before, 20) << c.name << " shows no ring in the theme's colour";
    }
}

TEST_F(OV3FocusRingTest, TheThemeReachesIntoAScaledSceneAndFallsBackToTheHomes)
{
    QGraphicsView view;
    auto* scene = new QGraphicsScene(&view);
    view.setScene(scene);
    auto* content = new QWidget;
    auto* button = new OV3Button(
        QStringLiteral("Dalej"), std::nullopt, OV3ButtonStyleKind::ghost(), false, {}, content);
    scene->addWidget(content);
    EXPECT_EQ(OV3FocusRing::themeOf(*button), OV3::Theme::smart);
    QWidget window;
    view.setParent(&window);
    OV3FocusRing::setTheme(&window, OV3::Theme::privacy);
    EXPECT_EQ(OV3FocusRing::themeOf(*button), OV3::Theme::privacy);
}

} // namespace
