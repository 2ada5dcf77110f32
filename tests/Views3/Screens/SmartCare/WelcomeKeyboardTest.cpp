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

    // The tile as the home's content shows it, its surroundings included.
    QImage drawn(OV3StatTile* tile) const
    {
        QWidget* content = home()->scaledContent()->content();
        const QRect body(tile->mapTo(content, QPoint()), tile->size());
        return content->grab(body.adjusted(-8, -8, 8, 8)).toImage();
    }
};

// Every tile's ring lies round its card, whole: also at the grid's outer edges, where the
// grid ends with the tile, and above the first row.
TEST_F(WelcomeKeyboardTest, AFocusedTileDrawsItsRingWhole)
{
    openChecked();
    ASSERT_EQ(home()->columns(), 3);
    for (const int index : { 0, 2, 4 }) {
        OV3StatTile* tile = home()->tiles().at(index);
        const QImage still = drawn(tile);
        tile->setFocus(Qt::TabFocusReason);
        settle();
        const QImage focused = drawn(tile);
        ASSERT_EQ(still.size(), focused.size());
        // The bands just outside the card's body, above it and at either side, change.
        const int ratio = int(still.devicePixelRatio());
        int above = 0;
        for (int x = 0; x < still.width(); ++x)
            for (int y : { 6 * ratio, 7 * ratio })
                above += still.pixel(x, y) != focused.pixel(x, y);
        EXPECT_GT(above, still.width() / 2) << index;
        int sides = 0;
        for (int y = 0; y < still.height(); ++y)
            for (int x : { 6 * ratio, still.width() - 1 - 6 * ratio })
                sides += still.pixel(x, y) != focused.pixel(x, y);
        EXPECT_GT(sides, still.height()) << index;
        tile->clearFocus();
        settle();
    }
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

// The window opens on the home's first button, which a finished check replaces with its own:
// the keyboard was left on a button gone, nowhere to be seen. It stays in the row.
TEST_F(WelcomeKeyboardTest, AFinishedCheckKeepsTheKeyboardOnTheHomesButtons)
{
    open(QSize(1360, 850));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QList<OV3Button*> before = home()->heroButtons();
    ASSERT_FALSE(before.isEmpty());
    before.first()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(before.first()->hasFocus());
    const QPointer<OV3Button> first = before.first();
    answerHealthyRun();
    const QList<OV3Button*> after = home()->heroButtons();
    ASSERT_FALSE(after.isEmpty());
    ASSERT_TRUE(first.isNull()) << "the check gives the home buttons of its own";
    EXPECT_TRUE(after.first()->hasFocus());
}
