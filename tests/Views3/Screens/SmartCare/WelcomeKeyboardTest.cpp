#include "Views3/Screens/SmartCare/WelcomeScreen3.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Surfaces/OV3StatTile.h"
#include "SmartCareWindowFixture.h"
#include "Views3/Screens/SmartCare/ScaledContent.h"
#include "Views3/Screens/SmartCare/WelcomeGrid.h"
#include "support/PaintCounter.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>

namespace
{

class WelcomeKeyboardTest : public SmartCareWindowFixture
{
protected:
    WelcomeScreen3* home() const { return screen<WelcomeScreen3>(); }

    void openChecked()
    {
        open(QSize(1360, 850));
        answerHealthyRun();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void tab()
    {
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        settle();
    }

    // The tile as the grid draws it, its surroundings included.
    QImage drawn(OV3StatTile* tile) const
    {
        return tile->parentWidget()->grab(tile->geometry().adjusted(-8, -8, 8, 8)).toImage();
    }
};

TEST_F(WelcomeKeyboardTest, AFocusedTileDrawsItsRing)
{
    openChecked();
    OV3StatTile* tile = home()->tiles().at(4);
    const QImage still = drawn(tile);
    tile->setFocus(Qt::TabFocusReason);
    settle();
    const QImage focused = drawn(tile);
    ASSERT_EQ(still.size(), focused.size());
    // The ring lies round the card: the band just outside its body changes.
    int changed = 0;
    const int ratio = int(still.devicePixelRatio());
    for (int x = 0; x < still.width(); ++x)
        for (int y : { 6 * ratio, 7 * ratio })
            changed += still.pixel(x, y) != focused.pixel(x, y);
    EXPECT_GT(changed, still.width() / 2);
}

TEST_F(WelcomeKeyboardTest, AFrameOfTheOrbRepaintsNoTile)
{
    openChecked();
    auto* orb
        = home()->scaledContent()->content()->findChild<OV3Orb*>(QStringLiteral("welcome-orb"));
    ASSERT_NE(orb, nullptr);
    PaintCounter tiles;
    for (auto* tile : home()->tiles())
        tiles.watch(tile->parentWidget());
    PaintCounter hero;
    hero.watch(orb->parentWidget());
    settle();
    tiles.count = hero.count = 0;
    // One step of the orb's motion, as the float or the pointer makes it.
    orb->setParallax(QPointF(0.4, 0.2));
    settle();
    EXPECT_GT(hero.count, 0) << "the orb was drawn again";
    EXPECT_EQ(tiles.count, 0) << "only what moved is drawn again";
}

// After the check the hero's buttons and the first tiles are made anew; Tab still enters the
// content at the first button and reads on as the eye does, tile by tile.
TEST_F(WelcomeKeyboardTest, TabEntersAtTheHerosFirstButtonAndReadsOnRowByRow)
{
    openChecked();
    QList<QWidget*> expected;
    for (OV3Button* button : home()->heroButtons())
        if (button->isEnabled())
            expected << button;
    for (OV3StatTile* tile : home()->tiles())
        expected << tile;
    ASSERT_GT(expected.size(), 9);
    // The view itself, as the control before it in the window leaves it to the next Tab.
    home()->scaledContent()->setFocus(Qt::OtherFocusReason);
    settle();
    tab();
    // Inside the scene the window's focus stays on the view; the control has it there.
    const auto focused = [&] {
        return std::find_if(expected.begin(), expected.end(), [](const QWidget* control) {
            return control->hasFocus();
        }) - expected.begin();
    };
    ASSERT_EQ(focused(), 0);
    for (qsizetype i = 1; i < expected.size(); ++i) {
        tab();
        EXPECT_EQ(focused(), i);
    }
}

} // namespace
