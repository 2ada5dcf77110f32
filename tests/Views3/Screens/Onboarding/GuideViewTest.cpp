/*
 * Runs the full disk access guide panel on a hand-moved clock and on fakes for accessibility and
 * file icons, so no result waits for real time. The fixture's make() builds the panel with
 * callbacks that only count; tests then move nowMs and read the demonstration's state back. One
 * test leaves the panel aside and measures the instruction text on its own across falling widths.
 */
#include "Views3/Screens/Onboarding/FullDiskAccessGuideView.h"
#include "Views3/Screens/Onboarding/GuideInstructionText.h"
#include "Views3/Screens/Onboarding/ToggleDemoAnimation.h"
#include "support/FakeAccessibility.h"
#include "support/FakeFileIcons.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

class GuideViewTest : public ::testing::Test
{
protected:
    std::unique_ptr<FullDiskAccessGuideView> make(std::optional<QString> path = std::nullopt)
    {
        // Both callbacks, like the clock below, capture the fixture, so a view must not outlive
        // the test that made it. The close action comes first, the return action second.
        auto view = std::make_unique<FullDiskAccessGuideView>(
            std::move(path), [this] { ++closes; }, [this] { ++returns; });
        view->demo()->setClock([this] { return nowMs; });
        view->resize(760, 76);
        return view;
    }

    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    // Members are destroyed in reverse order, so each seam goes before the pointer to the fake it
    // was built from.
    Platform::ScopedSeam<Platform::Accessibility> accessibilitySeam { accessibility };
    std::shared_ptr<FakeFileIcons> icons = std::make_shared<FakeFileIcons>();
    Platform::ScopedSeam<Platform::FileIcons> iconSeam { icons };
    qint64 nowMs = 10'000;
    int closes = 0;
    int returns = 0;
};

} // namespace

TEST_F(GuideViewTest, TheDemonstrationLoopsOnlyWhileShownAndFollowsItsTimeline)
{
    auto view = make();
    ToggleDemoAnimation* demo = view->demo();
    EXPECT_FALSE(demo->isLooping());
    view->show();
    EXPECT_TRUE(demo->isLooping());
    Screenshots::grab(*view, QStringLiteral("guide-panel-start"));
    EXPECT_EQ(demo->cursorOffset(), -150);
    EXPECT_FALSE(demo->isOn());

    // Times count from show(): 1100 ms in, the press is under way; 900 ms later, at 2000, the
    // switch is on and the cursor offset has gone from -150 to 0.
    nowMs += 1100;
    EXPECT_TRUE(demo->pressed());
    Screenshots::grab(*view, QStringLiteral("guide-panel-click"));
    nowMs += 900;
    EXPECT_TRUE(demo->isOn());
    EXPECT_EQ(demo->cursorOffset(), 0);
    Screenshots::grab(*view, QStringLiteral("guide-panel-on"));

    // Off screen it stops; shown again, the cycle starts from its beginning.
    view->hide();
    EXPECT_FALSE(demo->isLooping());
    // The clock still reads 2000 ms past the first show, where the switch was on, so only a
    // restarted cycle can give off and -150 here.
    view->show();
    EXPECT_TRUE(demo->isLooping());
    EXPECT_FALSE(demo->isOn());
    EXPECT_EQ(demo->cursorOffset(), -150);
    view.reset();
}

TEST_F(GuideViewTest, WithReducedMotionTheSwitchStandsOnAndNothingMoves)
{
    accessibility->reduce = true;
    auto view = make();
    view->show();
    ToggleDemoAnimation* demo = view->demo();
    EXPECT_FALSE(demo->isLooping());
    // Samples fall at 0, 700, 1400 and 2100 ms, on both sides of the moments where the moving
    // version changes.
    for (int step = 0; step < 4; ++step) {
        EXPECT_TRUE(demo->isOn());
        EXPECT_EQ(demo->cursorOffset(), 0);
        EXPECT_FALSE(demo->pressed());
        nowMs += 700;
    }
    Screenshots::grab(*view, QStringLiteral("guide-panel-reduced-motion"));
}

TEST_F(GuideViewTest, TheApplicationIconStandsInTheRowOnlyWithABundle)
{
    const QString bundle = QStringLiteral("/Applications/Zorbelin.app");
    auto withBundle = make(bundle);
    withBundle->show();
    // Grabbing renders the panel, so an icon requested only during painting is recorded too.
    withBundle->grab();
    EXPECT_TRUE(icons->iconsMade.contains(bundle));

    // Both views share one fake; without clearing, the first view's bundle would still be listed.
    icons->iconsMade.clear();
    auto without = make();
    without->show();
    without->grab();
    EXPECT_TRUE(icons->iconsMade.isEmpty());
    EXPECT_FALSE(without->demo()->showsApplicationIcon());
}

TEST_F(GuideViewTest, ButtonsReportThroughTheirActions)
{
    auto view = make();
    view->show();
    EXPECT_EQ(view->closeButton()->accessibleName(), QStringLiteral("Zamknij podpowiedź"));
    EXPECT_EQ(view->returnButton()->text(), QStringLiteral("Wróć do Zorbelin"));
    QTest::mouseClick(view->returnButton(), Qt::LeftButton);
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(view->closeButton()->shortcut(), QKeySequence(Qt::Key_Escape));
}

TEST_F(GuideViewTest, ANarrowPanelWrapsTheInstructionThenShrinksItBeforeCutting)
{
    GuideInstructionText text(
        QStringLiteral("Na liście powyżej włącz przełącznik obok Zorbelin."), 15);
    struct Case {
        int width;
        int lines;
        bool shrunk;
        bool cut;
    };
    // The remedies add up as the width falls: 260 wraps at the full 15 points, 180 also needs
    // smaller type, and 150 ends in an ellipsis as well. The size stays at 12 points or more even
    // then.
    const Case cases[] {
        { 600, 1, false, false },
        { 260, 2, false, false },
        { 180, 2, true, false },
        { 150, 2, true, true },
    };
    for (const Case& c : cases) {
        text.resize(c.width, text.sizeHint().height());
        const QStringList lines = text.lines();
        EXPECT_EQ(lines.size(), c.lines) << c.width;
        EXPECT_EQ(text.fittedPoints() < 15, c.shrunk) << c.width;
        EXPECT_GE(text.fittedPoints(), 12) << c.width;
        EXPECT_EQ(lines.last().endsWith(QChar(0x2026)), c.cut) << c.width;
    }
    auto view = make();
    view->resize(600, 76);
    view->show();
    Screenshots::grab(*view, QStringLiteral("guide-panel-narrow"));
}
