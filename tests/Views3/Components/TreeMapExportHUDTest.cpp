/*
 * Tests the overlay that reports a tree map export, in two parts. The content table checks the
 * pure step from a phase to texts, progress, buttons and symbol, with no widget involved. The
 * fixture tests change a TreeMapExportState and watch the overlay follow it, and click its buttons
 * to see the state change in return. Showing and hiding run through a fade whose clock the test
 * holds, so a test has to settle before it relies on the overlay being fully shown or gone.
 */
#include "Views3/Components/TreeMapExportHUD.h"
#include "DesignSystem/OVComponents/OVButton.h"
#include "Foundation/CancellationToken.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using Phase = TreeMapExportState::Phase;
using Content = TreeMapExportHUDContent;

// The overlay is a child of the window but owned by the unique_ptr. Being declared last, it is
// destroyed first and leaves the window's children, so the window doesn't delete it a second time.
class TreeMapExportHUDTest : public ::testing::Test
{
protected:
    QWidget window;
    TreeMapExportState state;
    qint64 now = 0;
    std::unique_ptr<TreeMapExportHUD> hud;

    void SetUp() override
    {
        window.resize(900, 620);
        window.setStyleSheet(QStringLiteral("background: #1f2a3a;"));
        hud = std::make_unique<TreeMapExportHUD>(state, &window);
        // The fade reads its time from the test's counter, so how far it has come doesn't depend
        // on the machine's speed. It gets this clock before any test starts a fade.
        hud->fade().setClock([this] { return now; });
        window.show();
    }

    // Brings the state to a running export with a fresh token, then lets the fade finish. A later
    // call starts over after a cancelled or closed export.
    void activate(const Phase& phase)
    {
        state.setToken(std::make_shared<CancellationToken>());
        state.setIsActive(true);
        state.setPhase(phase);
        settle();
    }

    // Lets the fade run to its end on the test's clock.
    void settle()
    {
        now += 1000;
        // Moving the clock doesn't draw a frame by itself: the fade's timer still has to fire, so
        // events are run until the fade reports that it has stopped.
        while (hud->fade().isRunning())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        QApplication::processEvents();
    }

    // The card hides on the fade's last frame, which its frame timer delivers after the
    // test clock has already passed the end.
    bool fadedOut() const
    {
        // Returns as soon as the overlay is hidden; the long limit is spent only when it never
        // hides.
        return QTest::qWaitFor([this] { return !hud->isVisible(); }, 60000);
    }

    void screenshot(const QString& name)
    {
        Screenshots::save(window.grab(), QStringLiteral("tree-map-export-") + name);
    }
};

} // namespace

// The two flags stand for the cancel and the close button. Scanning and thumbnails can be
// cancelled, writing offers neither, and only a failure offers close. Thumbnails 3 of 8 carry a
// progress pair, but 0 of 0 has none, as there is no total to measure against. A finished path is
// cut down to its file name, and 1234 files are written with a no-break space between the
// thousands and the rest.
TEST(TreeMapExportHUDContent, EachPhaseHasItsTextsAndButtons)
{
    struct Case {
        Phase phase;
        Content content;
    };
    const Case cases[] = {
        { Phase::idle(), {} },
        { Phase::cancelled(), {} },
        { Phase::scanning(QStringLiteral("/Users/tester/Zdjęcia/2024"), 1234),
            { QStringLiteral("Skanuję katalog…"),
                QStringLiteral("1\u00A0234 plików - /Users/tester/Zdjęcia/2024"), {}, true, false,
                Content::Symbol::spinner } },
        { Phase::thumbnails(3, 8),
            { QStringLiteral("Generuję miniatury…"), QStringLiteral("Miniatury: 3 / 8"),
                std::pair { 3, 8 }, true, false, Content::Symbol::spinner } },
        { Phase::thumbnails(0, 0),
            { QStringLiteral("Generuję miniatury…"), QStringLiteral("Miniatury: 0 / 0"), {}, true,
                false, Content::Symbol::spinner } },
        { Phase::writing(),
            { QStringLiteral("Zapisuję raport HTML…"),
                QStringLiteral("Eksport danych do pliku HTML…"), {}, false, false,
                Content::Symbol::spinner } },
        { Phase::finished(
              QStringLiteral("/Users/tester/Desktop/Zorbelin-TreeMap-Zdjęcia-1767225600.html")),
            { QStringLiteral("Gotowe"),
                QStringLiteral("Raport: Zorbelin-TreeMap-Zdjęcia-1767225600.html"), {}, false,
                false, Content::Symbol::done } },
        { Phase::failed(QStringLiteral("Zapis nieudany: Permission denied")),
            { QStringLiteral("Błąd"), QStringLiteral("Zapis nieudany: Permission denied"), {},
                false, true, Content::Symbol::failed } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Content::of(c.phase), c.content) << c.content.title.toStdString();
}

TEST_F(TreeMapExportHUDTest, ShownOnlyWhileActiveAndAnulujCancels)
{
    EXPECT_FALSE(hud->isVisible());
    activate(Phase::scanning(QStringLiteral("/Users/tester/Zdjęcia/wakacje/2024/lipiec"), 4812));
    ASSERT_TRUE(hud->isVisible());
    // The overlay covers the whole window although its card is smaller, which is how it can catch
    // clicks beside the card.
    EXPECT_EQ(hud->geometry(), window.rect());
    EXPECT_TRUE(window.rect().toRectF().contains(hud->cardRect()));
    EXPECT_TRUE(hud->cancelButton()->isVisible());
    EXPECT_FALSE(hud->closeButton()->isVisible());
    EXPECT_TRUE(hud->cardRect().contains(hud->cancelButton()->geometry().toRectF()));
    screenshot(QStringLiteral("scanning"));

    // The backdrop takes the clicks meant for what lies under it.
    EXPECT_EQ(window.childAt(QPoint(10, 10)), hud.get());

    QTest::mouseClick(hud->cancelButton(), Qt::LeftButton);
    // Cancelling changes the state within the click; the overlay itself goes later, once the fade
    // has run.
    EXPECT_EQ(state.phase(), Phase::cancelled());
    EXPECT_FALSE(state.isActive());
    settle();
    EXPECT_TRUE(fadedOut());
}

TEST_F(TreeMapExportHUDTest, TheSpinnerTurnsOnlyWhileTheExportWorks)
{
    struct Step {
        Phase phase;
        bool spins;
    };
    const Step steps[] = {
        { Phase::scanning(QStringLiteral("/Users/tester/Zdjęcia"), 10), true },
        { Phase::thumbnails(1, 4), true },
        { Phase::writing(), true },
        { Phase::finished(QStringLiteral("/Users/tester/Desktop/raport.html")), false },
    };
    // The overlay is made visible once, with the first phase. The loop then changes phases without
    // settling, so the spinner has to follow each change at once.
    activate(steps[0].phase);
    for (const Step& step : steps) {
        state.setPhase(step.phase);
        EXPECT_EQ(hud->isSpinning(), step.spins) << Content::of(step.phase).title.toStdString();
    }
    screenshot(QStringLiteral("done"));
    state.setPhase(Phase::failed(QStringLiteral("Zapis nieudany: Brak dostępu")));
    EXPECT_FALSE(hud->isSpinning()) << "a failure is not work going on";
}

TEST_F(TreeMapExportHUDTest, ThumbnailProgressWidensTheCard)
{
    activate(Phase::thumbnails(0, 0));
    const qreal narrow = hud->cardRect().width();
    state.setPhase(Phase::thumbnails(12, 40));
    // With a total of 40 there is progress to show, and the card must be at least 360 + 2 * 28 =
    // 416 wide. At 0 of 0 it had none and was narrower.
    EXPECT_GE(hud->cardRect().width(), 360 + 2 * 28);
    EXPECT_GT(hud->cardRect().width(), narrow);
    EXPECT_TRUE(hud->cancelButton()->isVisible());
    screenshot(QStringLiteral("thumbnails"));
}

TEST_F(TreeMapExportHUDTest, AFailedExportClosesByItsButtonOrEscape)
{
    // Both ways of closing must end alike: phase idle, inactive, token released. The second round
    // activates the state again, which also shows that the overlay can come back after being
    // closed.
    for (const bool byKey : { false, true }) {
        activate(Phase::failed(QStringLiteral("Zapis nieudany: Brak dostępu")));
        EXPECT_FALSE(hud->cancelButton()->isVisible());
        ASSERT_TRUE(hud->closeButton()->isVisible());
        if (!byKey)
            screenshot(QStringLiteral("failed"));
        if (byKey) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Sent straight to the overlay, so the result doesn't hang on which widget has the
            // focus.
            QApplication::sendEvent(hud.get(), &escape);
        } else {
            QTest::mouseClick(hud->closeButton(), Qt::LeftButton);
        }
        EXPECT_EQ(state.phase(), Phase::idle());
        EXPECT_FALSE(state.isActive());
        EXPECT_EQ(state.token(), nullptr);
        settle();
        EXPECT_TRUE(fadedOut());
    }

    // Escape means nothing while the export still runs.
    activate(Phase::writing());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(hud.get(), &escape);
    EXPECT_EQ(state.phase(), Phase::writing());
    EXPECT_TRUE(state.isActive());
    // While the report is being written there is no button at all, so the user can only wait for
    // the phase to change.
    EXPECT_FALSE(hud->cancelButton()->isVisible());
    EXPECT_FALSE(hud->closeButton()->isVisible());
}
