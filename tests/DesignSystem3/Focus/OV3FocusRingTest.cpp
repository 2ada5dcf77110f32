/*
 * Checks how a widget finds its focus ring's theme when it sits inside a graphics scene. The
 * button is asked once before its view belongs to a window and once after, so both the fallback
 * and the inherited theme are seen.
 */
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

class OV3FocusRingTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    // Must stay declared after the fake it installs, since members are initialised in order of
    // declaration.
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
};

TEST_F(OV3FocusRingTest, TheThemeReachesIntoAScaledSceneAndFallsBackToTheHomes)
{
    QWidget window;
    auto* view = new QGraphicsView;
    auto* scene = new QGraphicsScene(view);
    view->setScene(scene);
    auto* content = new QWidget;
    auto* button = new OV3Button(
        QStringLiteral("Dalej"), std::nullopt, OV3ButtonStyleKind::ghost(), false, {}, content);
    // The content has no parent widget, so the theme can only be found by way of the scene's proxy
    // and the view.
    scene->addWidget(content);
    EXPECT_EQ(OV3FocusRing::themeOf(*button), OV3::Theme::smart);
    view->setParent(&window);
    OV3FocusRing::setTheme(&window, OV3::Theme::privacy);
    EXPECT_EQ(OV3FocusRing::themeOf(*button), OV3::Theme::privacy);
}

} // namespace
