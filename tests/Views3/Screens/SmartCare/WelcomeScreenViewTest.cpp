/*
 * Drives the SmartCare home screen in a test window and checks its texts, its navigation and the
 * sizes of its parts. A typical test calls open(), which starts a check, lets the fixture answer
 * it through answerHealthyRun(), and then reads the hero and the tiles. Clicks go through
 * clickDrawn(), so they depend on the same scaling as the drawn content. The layout test repeats
 * its measurements for several window sizes, and the last test works on a WelcomeGrid alone.
 */
#include "Views3/Screens/SmartCare/WelcomeScreen3.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Surfaces/OV3StatTile.h"
#include "Foundation/OV3Format.h"
#include "SmartCareWindowFixture.h"
#include "Views3/Screens/SmartCare/ScaledContent.h"
#include "Views3/Screens/SmartCare/ScanScreen3.h"
#include "Views3/Screens/SmartCare/WelcomeGrid.h"
#include "support/Screenshots.h"

#include <QSignalSpy>

#include <algorithm>
#include <cmath>

namespace
{

class WelcomeScreenViewTest : public SmartCareWindowFixture
{
protected:
    WelcomeScreen3* home() const { return screen<WelcomeScreen3>(); }

    // A missing button is recorded as a failure and returned as null. ADD_FAILURE does not end the
    // test, so a caller that must not go on checks the pointer itself, as expectVerdict does.
    OV3Button* button(const QString& title) const
    {
        for (auto* button : home()->heroButtons())
            if (button->text() == title)
                return button;
        ADD_FAILURE() << "no button " << title.toStdString();
        return nullptr;
    }

    OV3StatTile* tile(const QString& id) const
    {
        for (auto* tile : home()->tiles())
            if (tile->objectName() == QStringLiteral("tile-") + id)
                return tile;
        ADD_FAILURE() << "no tile " << id.toStdString();
        return nullptr;
    }

    // Returns void because ASSERT_NE needs that. A failed assertion leaves only this helper; the
    // calling test still goes on.
    void expectVerdict(
        std::optional<bool> diskWarning, int agents, const QString& title, const QString& shot);

    // A click where the scaled content draws the widget.
    void clickDrawn(QWidget* target)
    {
        // The target's centre is found in content coordinates first, then translated to the
        // viewport. The viewport gets the click, not the target, so a wrong translation shows up
        // as a click that lands elsewhere.
        ScaledContent* scaled = home()->scaledContent();
        const QPoint inContent = target->mapTo(scaled->content(), target->rect().center());
        QTest::mouseClick(
            scaled->viewport(), Qt::LeftButton, {}, scaled->mapFromContent(inContent));
    }
};

TEST_F(WelcomeScreenViewTest, StartsTheCheckByItselfAndStaysWhileItRuns)
{
    open();
    ASSERT_NE(home(), nullptr);
    EXPECT_TRUE(orchestrator().result().isScanning);
    // Five calls are the baseline: the same number after the later visit shows that no source was
    // asked again.
    EXPECT_EQ(shell.smartCare.calls(), 5);
    EXPECT_EQ(home()->eyebrow(), QStringLiteral("JESZCZE NIE SPRAWDZONE"));
    EXPECT_EQ(home()->title(), QStringLiteral("Sprawdźmy Twój Mac."));
    EXPECT_EQ(tile(QStringLiteral("smieci"))->value(), QStringLiteral("sprawdzam…"));
    Screenshots::grab(*window, QStringLiteral("smartcare-home-before-check"));

    answerHealthyRun();
    ASSERT_NE(home(), nullptr) << "the home screen stays in front";
    EXPECT_EQ(home()->title(), QStringLiteral("Twój Mac działa sprawnie."));
    EXPECT_EQ(home()->eyebrow(),
        QStringLiteral("SPRAWDZONE DZIŚ O ") + OV3::Format::time(shell.clock.now())
            + QStringLiteral(" · DYSK, MIEJSCE, PRYWATNOŚĆ"));

    // A later visit starts nothing once there are results.
    app->go(OV3Screen::junk);
    go(OV3Screen::welcome);
    EXPECT_EQ(shell.smartCare.calls(), 5);
}

TEST_F(WelcomeScreenViewTest, ACheckCancelledBeforeAnyTileStartsAgainOnTheNextVisit)
{
    open();
    ASSERT_TRUE(orchestrator().result().isScanning);
    // Cancelled before anything was answered, the run leaves no results, and having none is what
    // lets the next visit start a check.
    orchestrator().cancel();
    // Attached after the first run began, so the count of one belongs to the second visit alone.
    QSignalSpy runs(&orchestrator(), &SmartCareOrchestrator::scanStarted);
    app->go(OV3Screen::junk);
    go(OV3Screen::welcome);
    EXPECT_TRUE(orchestrator().result().isScanning);
    EXPECT_EQ(runs.count(), 1);
}

TEST_F(WelcomeScreenViewTest, CheckButtonWhileRunningOnlyOpensTheScanScreen)
{
    open();
    ASSERT_TRUE(orchestrator().result().isScanning);
    QSignalSpy runs(&orchestrator(), &SmartCareOrchestrator::scanStarted);
    clickDrawn(button(QStringLiteral("Sprawdź mojego Maca")));
    settle();
    EXPECT_EQ(app->screen3(), OV3Screen::scan);
    EXPECT_EQ(runs.count(), 0) << "no second run";
}

TEST_F(WelcomeScreenViewTest, WithoutAccessTheCheckStillRunsAndTheHeroAsksForAccess)
{
    // Has to be set before open(), since opening starts the check and shows a hero text that
    // depends on access.
    shell.gate->state = FakePrivacyGate::State::denied;
    open();
    EXPECT_TRUE(orchestrator().result().isScanning);
    EXPECT_EQ(home()->eyebrow(), QStringLiteral("JEDNA ZGODA, RAZ"));
    // A running check takes precedence over missing access; the tile asks for access when no run
    // is going on.
    EXPECT_EQ(tile(QStringLiteral("prywatnosc"))->value(), QStringLiteral("sprawdzam…"));
    answerHealthyRun();
    EXPECT_EQ(home()->title(), QStringLiteral("Pozwól Zorbelin sprawdzić cały Mac."));
    ASSERT_EQ(home()->heroButtons().size(), 1);
    Screenshots::grab(*window, QStringLiteral("smartcare-home-needs-access"));
    QSignalSpy sheets(app.get(), &AppState::activeSheetChanged);
    clickDrawn(button(QStringLiteral("Odblokuj pełny dostęp")));
    EXPECT_GE(sheets.count(), 1) << "the access request was made";
    EXPECT_EQ(app->activeSheet(), std::nullopt) << "the request opens the settings pane, no sheet";
}

// A run's verdict on the hero, its picture, and the safe clean it leads to.
void WelcomeScreenViewTest::expectVerdict(
    std::optional<bool> diskWarning, int agents, const QString& title, const QString& shot)
{
    // The title and the picture come before the click, because the click leaves the home screen.
    // Callers therefore end up on the junk screen.
    open();
    answerHealthyRun(diskWarning, agents);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(home()->title(), title);
    Screenshots::grab(*window, shot);
    auto* clean = button(QStringLiteral("Pokaż, co usunąć"));
    ASSERT_NE(clean, nullptr);
    EXPECT_TRUE(clean->isEnabled());
    clickDrawn(clean);
    EXPECT_EQ(app->screen3(), OV3Screen::junk);
}

TEST_F(WelcomeScreenViewTest, AllGoodLeadsToCleaning)
{
    expectVerdict(false, 0, QStringLiteral("Twój Mac działa sprawnie."),
        QStringLiteral("smartcare-home-all-good"));
}

TEST_F(WelcomeScreenViewTest, AgentsAtLoginCallForAttention)
{
    expectVerdict(false, 2, QStringLiteral("Twój Mac potrzebuje uwagi."),
        QStringLiteral("smartcare-home-attention"));
    // expectVerdict left the app on the junk screen, so the home screen is opened again before its
    // lead is read.
    go(OV3Screen::welcome);
    // The run was answered with 2 agents, yet the sentence counts 4 programs, so the number shown
    // is not the agents argument. Only the start of the lead is compared, which leaves the rest of
    // its wording free.
    EXPECT_TRUE(
        home()->lead().startsWith(QStringLiteral("Z Makiem startuje 4 programy (Dropbox, Zoom)")))
        << home()->lead().toStdString();
}

TEST_F(WelcomeScreenViewTest, AWarningDiskIsCritical)
{
    expectVerdict(
        true, 0, QStringLiteral("Sprawdź swój Mac."), QStringLiteral("smartcare-home-critical"));
}

TEST_F(WelcomeScreenViewTest, AfterACleanTookEveryJunkFileTheTileSaysWhatTheHeroSays)
{
    open();
    answerHealthyRun();
    EXPECT_EQ(tile(QStringLiteral("smieci"))->value(),
        OV3::Format::fileSize(1'800'000'000) + QStringLiteral(" do posprzątania"));

    // A clean was recorded: the junk is read again and found empty.
    window->state().journalChanged();
    shell.smartCare.answer(makeTile({ SmartCareCategory::smieci, TileStatus::empty }));
    // The answer arrives asynchronously, so this polls the orchestrator for at most five seconds.
    // settle() follows so that the view can catch up before its texts are read.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto junk = orchestrator().tile(SmartCareCategory::smieci);
            return junk && junk->status == TileStatus::empty;
        },
        5000));
    settle();
    // The privacy tile still offers its traces: the hero does not call the Mac clean over it.
    EXPECT_EQ(home()->lead(),
        QStringLiteral(
            "Zbiera się 120 śladów aktywności. Możesz je wyczyścić - hasła i zakładki zostają."));
    EXPECT_EQ(tile(QStringLiteral("smieci"))->value(), QStringLiteral("nic do sprzątania"))
        << "checked, not \"jeszcze nie sprawdzone\"";
}

TEST_F(WelcomeScreenViewTest, TilesOpenTheirScreensWhereTheyAreDrawn)
{
    open(QSize(1280, 700));
    // The click below proves something only while the content is shrunk: at a scale of 1 it could
    // hit the tile without any translation.
    ASSERT_LT(home()->contentScale(), 1.0) << "a low window shrinks the content";
    EXPECT_GE(home()->contentScale(), 0.62);
    clickDrawn(tile(QStringLiteral("foldery")));
    EXPECT_EQ(app->screen3(), OV3Screen::space);
}

// The hero's row is as tall as the card, at least 340 pt; a shorter card stands in its
// middle at its own height, the grid follows the row one spacing below, and the scale comes
// from the measured row. Before and after a check, whose texts wrap differently.
class WelcomeLayoutTest : public WelcomeScreenViewTest, public testing::WithParamInterface<QSize>
{
};

TEST_P(WelcomeLayoutTest, HeroRowFollowsTheCardAndTheGridFollowsTheRow)
{
    const QSize size = GetParam();
    open(size);
    for (const bool checked : { false, true }) {
        SCOPED_TRACE(checked ? "after the check" : "before the check");
        if (checked)
            answerHealthyRun();
        // A changed text reaches the screen through one layout request per level.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QWidget* content = home()->scaledContent()->content();
        auto* row = content->findChild<QWidget*>(QStringLiteral("welcome-hero-row"));
        auto* card = content->findChild<QWidget*>(QStringLiteral("welcome-hero"));
        auto* grid = content->findChild<WelcomeGrid*>();
        ASSERT_TRUE(row && card && grid);
        // The floating orb rises above its body: whatever holds it leaves it room, so the
        // sphere is never cut flat at its top.
        auto* orb = content->findChild<OV3Orb*>(QStringLiteral("welcome-orb"));
        ASSERT_TRUE(orb);
        // Only the top edge moves up. The parent's rectangle starts at 0, so an orb at y = 10 with
        // a lift of 12, for example, would reach -2 and fail.
        const QRect risen = orb->geometry().adjusted(0, -int(OV3Orb::kFloatLift), 0, 0);
        EXPECT_TRUE(orb->parentWidget()->rect().contains(risen))
            << "the orb is cut off; it may rise to " << risen.top();
        // The card's text wraps, so its height follows from the row's width. A card 300 high, for
        // example, gives a row of 340 and stands at y = 20; one 400 high fills its row from y = 0.
        const int cardHeight = card->heightForWidth(row->width());
        const int rowHeight = std::max(cardHeight, 340);
        EXPECT_EQ(row->height(), rowHeight);
        EXPECT_EQ(
            card->geometry(), QRect(0, (rowHeight - cardHeight) / 2, row->width(), cardHeight));
        const qreal scale = home()->contentScale();
        const int rowBottom = row->mapTo(content, QPoint(0, rowHeight)).y();
        // This spacing shrinks with the scale and is rounded to whole pixels: at 0.78 it is 18.72,
        // so 19.
        EXPECT_EQ(grid->mapTo(content, QPoint()).y() - rowBottom, std::lround(24 * scale));
        EXPECT_EQ(grid->height(), grid->heightForWidth(grid->width()));
        const int rows = (int(home()->tiles().size()) + 2) / 3;
        // With a hero row of 340 and four rows of tiles this is 340 + 48 + 384 + 54 + 44 = 870. A
        // screen 700 high would then be scaled by 676 / 870, about 0.78.
        const qreal natural = rowHeight + 48 + rows * 96 + (rows - 1) * 18 + 20 + 24;
        EXPECT_DOUBLE_EQ(scale, std::clamp((home()->height() - 24) / natural, 0.62, 1.0));
        // Three columns down to the smallest window, every title whole in them, and fitted
        // to them the whole content is in view: two would put their last rows below it.
        EXPECT_EQ(grid->columns(), 3);
        // Only the titles have to fit whole, so the value is passed as empty. The one pixel of
        // slack allows for column widths rounded to whole pixels.
        for (const OV3StatTile* tile : grid->tileViews())
            EXPECT_GE(tile->width(),
                OV3StatTile::widthForWholeText(tile->title(), {}, OV3StatTile::Tone::neutral) - 1)
                << tile->title().toStdString() << " is cut short";
        const QWidget* viewport = home()->scaledContent()->viewport();
        const QPoint bottomRight = home()->scaledContent()->mapFromContent(
            grid->mapTo(content, QPoint(grid->width(), grid->height())));
        const QPoint topLeft
            = home()->scaledContent()->mapFromContent(grid->mapTo(content, QPoint()));
        EXPECT_LE(bottomRight.y(), viewport->height());
        EXPECT_GE(topLeft.x(), 0);
        EXPECT_LE(bottomRight.x(), viewport->width());
        Screenshots::grab(*window,
            QStringLiteral("smartcare-home-%1x%2-%3")
                .arg(size.width())
                .arg(size.height())
                .arg(checked ? QStringLiteral("checked") : QStringLiteral("unchecked")));
    }
}

// Names each case after its size, such as 1024x700. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(WindowSizes, WelcomeLayoutTest,
    testing::Values(QSize(1024, 700), QSize(1088, 700), QSize(1280, 820), QSize(1600, 1000)),
    [](const testing::TestParamInfo<QSize>& info) {
        return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
    });

TEST(WelcomeGridTest, ShortLastRowIsCentredAndANarrowGridTakesTwoColumns)
{
    // Without a battery there are the nine fixed tiles plus dysk and zasoby. Eleven leaves an
    // incomplete last row in both layouts: two of three, and one of two.
    WelcomeFacts facts;
    facts.hasBattery = false;
    const auto tiles = WelcomeTiles::tiles(facts);
    ASSERT_EQ(tiles.size(), 11);
    QList<OV3Screen> opened;
    WelcomeGrid grid([&](OV3Screen screen) { opened << screen; });
    grid.setTiles(tiles);
    grid.show();
    const int wide = int(std::ceil(grid.threeColumnWidth()));
    grid.resize(wide, grid.heightForWidth(wide));
    EXPECT_EQ(grid.columns(), 3);
    // Three columns need four rows and three gaps, 384 + 54 = 438; the two columns further down
    // need six rows and five gaps, 576 + 90 = 666.
    EXPECT_EQ(grid.heightForWidth(wide), 4 * 96 + 3 * 18);
    const auto views = grid.tileViews();
    const int column = int(std::lround(WelcomeTiles::columnWidth(wide, 3)));
    EXPECT_EQ(views[0]->geometry(), QRect(0, 0, column, 96));
    EXPECT_EQ(views[4]->geometry().top(), 96 + 18);
    // Two tiles in the last row, centred across the width.
    const int rowWidth = 2 * column + 18;
    EXPECT_NEAR(views[9]->geometry().left(), (wide - rowWidth) / 2.0, 1);
    // QRect::right() is left + width - 1, so 1 is added to get the outer edge. The tolerance
    // covers a centre that falls on half a pixel.
    EXPECT_NEAR(views[10]->geometry().right() + 1, (wide + rowWidth) / 2.0, 1);

    // Rounding up added less than one pixel, so four fewer is surely under the three-column limit.
    grid.resize(wide - 4, 600);
    EXPECT_EQ(grid.columns(), 2);
    EXPECT_EQ(grid.heightForWidth(wide - 4), 6 * 96 + 5 * 18);
    EXPECT_NEAR(views[10]->geometry().center().x(), (wide - 4) / 2.0, 1) << "the odd one out";

    // Index 6 is the foldery tile, whose screen must reach the callback given to the constructor.
    views[6]->click();
    EXPECT_EQ(opened, QList<OV3Screen> { OV3Screen::space });
}

} // namespace
