/*
 * Drives the results screen inside a window: openResults brings it up, answer or answerHealthyRun
 * delivers scan tiles, and simulated clicks are judged by the screen the app shows afterwards. The
 * screen reads the shared orchestrator's result, so it can be opened before any tile exists and
 * must fill in as tiles arrive. A click on a card, a row or the clean button leaves the screen,
 * hence the tests navigate back before the next one.
 */
#include "Views3/Screens/SmartCare/ResultsScreen3.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Surfaces/OV3TaskCard.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "SmartCareWindowFixture.h"
#include "support/Screenshots.h"

namespace
{

using Cat = SmartCareCategory;
using S = TileStatus;

class ResultsScreenViewTest : public SmartCareWindowFixture
{
protected:
    ResultsScreen3* results() const { return screen<ResultsScreen3>(); }

    // Returns void because the ASSERT macros need it. A fatal failure here ends only this helper,
    // not the test that called it.
    void openResults()
    {
        open();
        go(OV3Screen::results);
        ASSERT_NE(results(), nullptr);
    }
};

TEST_F(ResultsScreenViewTest, EmptyStateUntilTheFirstTileAndItsButtonStartsAndShowsTheScan)
{
    openResults();
    EXPECT_TRUE(results()->showsEmptyState());
    Screenshots::grab(*window, QStringLiteral("smartcare-results-empty"));
    // One startup tile is enough to end the empty state while the other scans are still open. With
    // no junk tile the hero falls back to its nothing-to-clean text and has no button.
    answer({ { Cat::autostart, S::ready, {}, 14, 3, {},
        { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") } } });
    EXPECT_FALSE(results()->showsEmptyState()) << "the content follows as tiles arrive";
    EXPECT_EQ(results()->heroTitle(), QStringLiteral("Twój Mac jest czysty"));
    EXPECT_EQ(results()->cleanButton(), nullptr);

    // The run is still open here. It is cancelled and the window destroyed before the held scans
    // are let go, so no screen is left to react to them.
    orchestrator().cancel();
    window.reset();
    shell.smartCare.releaseAll();
}

TEST_F(ResultsScreenViewTest, EmptyButtonStartsACheckAndOpensTheScanScreen)
{
    open();
    // Cancelling before any tile has arrived leaves the result empty, which is what brings up the
    // empty state and its button.
    orchestrator().cancel();
    go(OV3Screen::results);
    ASSERT_TRUE(results()->showsEmptyState());
    QTest::mouseClick(results()->emptyButton(), Qt::LeftButton);
    EXPECT_EQ(app->screen3(), OV3Screen::scan);
    // Five scans of the cancelled run plus five of the new one make 10, so the button really
    // started a second run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.smartCare.calls() == 10; }, 60000));
}

TEST_F(ResultsScreenViewTest, CardsRowsAndTheSafeCleanLeadToTheirScreens)
{
    openResults();
    // The true asks for a disk warning, which gives the third row checked below.
    answerHealthyRun(true, 2);
    ASSERT_FALSE(results()->showsEmptyState());
    Screenshots::grab(*window, QStringLiteral("smartcare-results"));
    ASSERT_EQ(results()->cards().size(), 3);
    ASSERT_EQ(results()->rowButtons().size(), 3) << "the disk warning row is shown";
    EXPECT_TRUE(
        results()->cards()[0]->accessibleName().startsWith(QStringLiteral("Niepotrzebne pliki: ")));

    const std::pair<int, OV3Screen> cards[]
        = { { 0, OV3Screen::junk }, { 1, OV3Screen::dup }, { 2, OV3Screen::privacy } };
    for (const auto& [index, target] : cards) {
        // The previous click has left the results, so the screen is reopened and its cards are
        // fetched afresh for each target.
        go(OV3Screen::results);
        QTest::mouseClick(results()->cards()[index], Qt::LeftButton);
        EXPECT_EQ(app->screen3(), target) << index;
    }
    const std::pair<int, OV3Screen> rows[]
        = { { 0, OV3Screen::large }, { 1, OV3Screen::autoStart }, { 2, OV3Screen::health } };
    for (const auto& [index, target] : rows) {
        go(OV3Screen::results);
        QTest::mouseClick(results()->rowButtons()[index], Qt::LeftButton);
        EXPECT_EQ(app->screen3(), target) << index;
    }
    go(OV3Screen::results);
    ASSERT_NE(results()->cleanButton(), nullptr);
    // The button is expected to lead to the junk screen, the same place as the first card.
    QTest::mouseClick(results()->cleanButton(), Qt::LeftButton);
    EXPECT_EQ(app->screen3(), OV3Screen::junk);
}

// At the smallest window the cards are narrow: every line of their notes is still shown, the
// privacy card's long one included.
TEST_F(ResultsScreenViewTest, TheCardsNotesAreShownWholeInTheSmallestWindow)
{
    openResults();
    answerHealthyRun(false, 2);
    // The layout must have taken up the new width before truncation can be judged, hence settle
    // after the resize.
    window->resize(window->minimumSize());
    settle();
    // Counts the blocks inspected. Without it the loop would pass even if findChildren found
    // nothing.
    int notes = 0;
    for (QWidget* card : results()->cards())
        for (const OV3TextBlock* text : card->findChildren<OV3TextBlock*>()) {
            ++notes;
            EXPECT_FALSE(text->isTruncated()) << text->text().toStdString();
        }
    EXPECT_GE(notes, 6) << "a title and a note on each of the three cards";
    Screenshots::grab(*window, QStringLiteral("smartcare-results-minimum"));
}

} // namespace
