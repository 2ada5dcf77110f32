/*
 * Checks how MenuBarPanelController opens and closes the menu bar panel, with a fake window, a
 * hand-moved clock and a recorder for navigation. Opening reads the disk, shows the window, and
 * starts an event filter, a disk timer and the monitor's sampling. Closing has two stages: the
 * panel counts as closed at once, and the clean-up follows from the event loop. Tests therefore
 * call settle() before expecting everything to be stopped. Reopening is refused until the clean-up
 * has ended and a short guard time has passed.
 */
#include "App/MenuBarPanelController.h"

#include "Services/Core/ApplicationActivation.h"
#include "Services/Core/DiskSpaceService.h"
#include "Services/Core/ScreenNavigator.h"
#include "support/FakeMenuBarPanelWindow.h"
#include "support/ShellHarness.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{

// One object stands in for both services, so their calls land in a single list and their order can
// be compared.
class MenuBarPanelRecordingShell : public ScreenNavigator, public ApplicationActivation
{
public:
    void go(OV3Screen target) override
    {
        calls << QStringLiteral("go ") + OV3Screens::rawValue(target);
    }
    void activate() override { calls << QStringLiteral("activate"); }
    QStringList calls;
};

// Counts what reaches it, so a test sees whether the filter let an event through.
class MenuBarPanelReceiver : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            ++received;
        // The base class does not handle presses and returns false. A true result from sendEvent
        // therefore means that a filter took the event.
        return QObject::event(event);
    }
    int received = 0;
};

// Widened before the shift, since figures such as 500 * gib do not fit in 32 bits.
constexpr qint64 gib = qint64(1) << 30;

class MenuBarPanelControllerTest : public ::testing::Test
{
protected:
    MenuBarPanelControllerTest()
        : recording(std::make_shared<MenuBarPanelRecordingShell>())
        , navigatorSeam(recording)
        , activationSeam(recording)
    {
        shell.setDisk(500 * gib, 120 * gib);
        makeController();
    }

    void makeController()
    {
        // The old controller goes before the new window and controller are made, so two never
        // watch events or feed the monitor together.
        controller.reset();
        window = std::make_shared<FakeMenuBarPanelWindow>();
        controller = std::make_unique<MenuBarPanelController>(MenuBarPanelController::Services {
            &shell.monitor(), &shell.clock, window, &DiskSpaceService::get, shell.power });
    }

    // Lets the posted closes and clean-ups run.
    static void settle()
    {
        // Several passes, because handling one posted event may post another.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    void openPanel()
    {
        // Refused within the guard time after a close, so a test that reopens has to advance the
        // clock first. A failed ASSERT leaves only this helper, and the test goes on.
        controller->toggle(anchor);
        ASSERT_TRUE(controller->isShown());
    }
    void closePanel()
    {
        controller->close();
        settle();
        ASSERT_FALSE(controller->isShown());
    }

    bool press(QObject& target, Qt::MouseButton button = Qt::LeftButton)
    {
        // Sent directly and not posted, so it passes the application's filters and reaches the
        // target before this returns.
        QMouseEvent event(
            QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
        return QCoreApplication::sendEvent(&target, &event);
    }
    bool key(QObject& target, int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        return QCoreApplication::sendEvent(&target, &event);
    }

    // Call it after settle(). Right after a close only the first of these already holds, as the
    // rest waits for the clean-up.
    void expectClosedAndQuiet()
    {
        EXPECT_FALSE(controller->isShown());
        EXPECT_FALSE(controller->watchesEvents());
        EXPECT_FALSE(controller->refreshesDisk());
        EXPECT_FALSE(shell.monitor().panelVisible());
        EXPECT_FALSE(window->hasView);
    }

    ShellHarness shell;
    std::shared_ptr<MenuBarPanelRecordingShell> recording;
    Platform::ScopedSeam<ScreenNavigator> navigatorSeam;
    Platform::ScopedSeam<ApplicationActivation> activationSeam;
    std::shared_ptr<FakeMenuBarPanelWindow> window;
    // Declared after the window, the seams and the shell, so it is destroyed while they still
    // exist.
    std::unique_ptr<MenuBarPanelController> controller;
    const QRect anchor { 1200, 0, 24, 24 };
};

TEST_F(MenuBarPanelControllerTest, OpeningReadsTheDiskBeforeTheViewAndHasTheMonitorSample)
{
    EXPECT_EQ(controller->model().diskTotal(), 0);
    openPanel();
    EXPECT_EQ(window->anchors, QList<QRect> { anchor });
    // The fake notes the total at the moment it is shown. 500 GiB instead of the 0 above proves
    // that the reading came first.
    EXPECT_EQ(window->diskTotalAtShow, QList<qint64> { 500 * gib });
    EXPECT_EQ(controller->model().diskFree(), 120 * gib);
    EXPECT_TRUE(shell.monitor().panelVisible());
    // The cards fill at once instead of at the next tick.
    EXPECT_TRUE(shell.monitor().isReading());
    EXPECT_TRUE(controller->watchesEvents());
    EXPECT_TRUE(controller->refreshesDisk());
}

TEST_F(MenuBarPanelControllerTest, BatteryPresenceIsReadOnceWhenTheControllerIsMade)
{
    for (const bool battery : { false, true }) {
        shell.power->setHasInternalBattery(battery);
        makeController();
        EXPECT_EQ(controller->model().hasBattery(), battery);
        // Flipped after the controller was made. The model must keep the earlier answer, in both
        // directions.
        shell.power->setHasInternalBattery(!battery);
        EXPECT_EQ(controller->model().hasBattery(), battery);
    }
}

TEST_F(MenuBarPanelControllerTest, ASecondToggleClosesAndEverythingStops)
{
    openPanel();
    controller->toggle(anchor);
    EXPECT_FALSE(controller->isShown());
    settle();
    expectClosedAndQuiet();
}

TEST_F(MenuBarPanelControllerTest, AToggleReopensOnlyMoreThanGuardAfterTheCloseEnded)
{
    const struct {
        std::chrono::milliseconds after;
        // The guard is 350 ms and its end still refuses: 350 ms stays closed and 351 ms opens. The
        // time runs from the end of the clean-up, which closePanel() reaches without moving the
        // clock.
        bool opens;
    } cases[] = { { 0ms, false }, { 350ms, false }, { 351ms, true }, { 2000ms, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after.count());
        openPanel();
        closePanel();
        shell.clock.advance(c.after);
        controller->toggle(anchor);
        EXPECT_EQ(controller->isShown(), c.opens);
        if (controller->isShown())
            closePanel();
        // Gets past the guard, so the next case can open its panel.
        shell.clock.advance(1s);
    }
}

TEST_F(MenuBarPanelControllerTest, AToggleWhileTheCloseIsStillEndingNeverLeavesAPanelUnwatched)
{
    openPanel();
    controller->close();
    // The clean-up has not run yet: a panel opened now would lose its filter, its timer
    // and the monitor's sampling to it while staying on screen.
    shell.clock.advance(1s);
    controller->toggle(anchor);
    EXPECT_FALSE(controller->isShown());
    settle();
    expectClosedAndQuiet();

    // The guard began only when the clean-up ended, so it has to pass once more before the panel
    // opens.
    shell.clock.advance(1s);
    openPanel();
    // Gives any late clean-up a chance to run. The new panel must keep its filter, timer and
    // sampling.
    settle();
    EXPECT_TRUE(controller->watchesEvents());
    EXPECT_TRUE(controller->refreshesDisk());
    EXPECT_TRUE(shell.monitor().panelVisible());
    EXPECT_TRUE(window->hasView);
}

TEST_F(MenuBarPanelControllerTest, EscapeClosesAndIsSwallowedOtherKeysPass)
{
    MenuBarPanelReceiver elsewhere;
    openPanel();
    // The receiver is not part of the panel, yet its keys pass the filter. A false result and a
    // count of one show that this key went through.
    EXPECT_FALSE(key(elsewhere, Qt::Key_A));
    settle();
    EXPECT_TRUE(controller->isShown());
    EXPECT_EQ(elsewhere.received, 1);

    EXPECT_TRUE(key(elsewhere, Qt::Key_Escape));
    // Still one: the Escape closed the panel and never arrived here.
    EXPECT_EQ(elsewhere.received, 1);
    settle();
    expectClosedAndQuiet();

    // Closed, the application's keys are its own again.
    key(elsewhere, Qt::Key_Escape);
    EXPECT_EQ(elsewhere.received, 2);
}

TEST_F(MenuBarPanelControllerTest, AClickInsideKeepsThePanelAClickElsewhereClosesItAndArrives)
{
    MenuBarPanelReceiver card;
    MenuBarPanelReceiver mainWindow;
    // Tells the fake window which objects belong to it. Presses on other objects count as outside.
    window->inside << &card;
    openPanel();
    press(card);
    press(card, Qt::RightButton);
    settle();
    EXPECT_TRUE(controller->isShown());
    EXPECT_EQ(card.received, 2);

    press(mainWindow, Qt::RightButton);
    // Unlike Escape, the click that closes the panel is not swallowed, so one click both closes it
    // and acts where it landed.
    EXPECT_EQ(mainWindow.received, 1);
    settle();
    expectClosedAndQuiet();
}

TEST_F(MenuBarPanelControllerTest, WhileOpenTheDiskIsReadEveryFiveSecondsAndNotAfterClosing)
{
    openPanel();
    shell.setDisk(500 * gib, 80 * gib);
    // Together with the 100 ms below this makes the full 5 s, so the old figure has to hold until
    // then.
    shell.clock.advance(4900ms);
    settle();
    EXPECT_EQ(controller->model().diskFree(), 120 * gib);
    shell.clock.advance(100ms);
    settle();
    EXPECT_EQ(controller->model().diskFree(), 80 * gib);

    closePanel();
    shell.setDisk(500 * gib, 10 * gib);
    shell.clock.advance(20s);
    settle();
    // Four more readings would have fallen in those 20 s. The figure stays at 80 GiB because
    // closing stopped the timer.
    EXPECT_EQ(controller->model().diskFree(), 80 * gib);
}

TEST_F(MenuBarPanelControllerTest, OpeningAndClosingAgainKeepsOneTimerAndOneFilterWhileOpen)
{
    // The harness may have timers of its own waiting, so the panel's timer is counted on top of
    // this number.
    const int before = shell.clock.pendingCount();
    MenuBarPanelReceiver elsewhere;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        openPanel();
        EXPECT_EQ(shell.clock.pendingCount(), before + 1);
        closePanel();
        EXPECT_EQ(shell.clock.pendingCount(), before);
        shell.clock.advance(1s);
    }
    // One Escape closes one panel and leaves no filter behind to swallow the next.
    openPanel();
    key(elsewhere, Qt::Key_Escape);
    settle();
    key(elsewhere, Qt::Key_Escape);
    // The first Escape was swallowed in closing the panel and the second arrived. A leftover
    // filter would have kept the count at zero.
    EXPECT_EQ(elsewhere.received, 1);
    expectClosedAndQuiet();
}

TEST_F(MenuBarPanelControllerTest, NavigationClosesThenSwitchesThenBringsTheWindowForward)
{
    const struct {
        std::optional<OV3Screen> screen;
        QStringList calls;
    } cases[] = {
        { OV3Screen::junk, { QStringLiteral("go junk"), QStringLiteral("activate") } },
        { OV3Screen::temps, { QStringLiteral("go temps"), QStringLiteral("activate") } },
        { std::nullopt, { QStringLiteral("activate") } },
    };
    for (const auto& c : cases) {
        openPanel();
        recording->calls.clear();
        window->open(c.screen);
        // Checked before settle(), because the panel has to be closed as soon as the navigation
        // call returns.
        EXPECT_FALSE(controller->isShown());
        EXPECT_EQ(recording->calls, c.calls);
        settle();
        expectClosedAndQuiet();
        shell.clock.advance(1s);
    }
}

TEST_F(MenuBarPanelControllerTest, TheWindowSystemClosingTheWindowCleansUpAsAnyClose)
{
    openPanel();
    // The close comes from the window's side and not from close() or toggle(), but has to end in
    // the same clean-up.
    window->closeRequested();
    settle();
    expectClosedAndQuiet();
}

TEST_F(MenuBarPanelControllerTest, TheStatusItemTogglesThePanelAndItsMenuClosesIt)
{
    // The seam takes a shared pointer while the fixture owns the controller, so the deleter does
    // nothing. Otherwise the controller would be deleted twice.
    Platform::ScopedSeam<MenuBarPanelAccess> panelSeam(
        std::shared_ptr<MenuBarPanelAccess>(controller.get(), [](MenuBarPanelAccess*) {}));
    shell.monitor().setMenuBarTemps(true);
    auto* item = shell.monitor().statusItem();
    ASSERT_NE(item, nullptr);
    item->onClick(Platform::StatusItem::Click::trigger, false);
    EXPECT_TRUE(controller->isShown());
    // The panel hangs from the place of the status item and not from the fixture's anchor.
    EXPECT_EQ(window->anchors.last(), item->geometry());

    item->onClick(Platform::StatusItem::Click::context, false);
    EXPECT_FALSE(controller->isShown());
    settle();
    expectClosedAndQuiet();

    shell.clock.advance(1s);
    item->onClick(Platform::StatusItem::Click::trigger, false);
    ASSERT_TRUE(controller->isShown());
    // Hiding the item has to close the panel too, as it would otherwise stay open with nothing to
    // hang from.
    shell.monitor().hideFromMenuBar();
    EXPECT_FALSE(controller->isShown());
    settle();
    expectClosedAndQuiet();
}

TEST_F(MenuBarPanelControllerTest, GoingAwayWhileOpenLeavesTheMonitorIdle)
{
    openPanel();
    // Destroyed with the panel open and no close before it. The monitor outlives the controller
    // and would go on sampling for a panel that is gone if it were not told.
    controller.reset();
    settle();
    EXPECT_FALSE(shell.monitor().panelVisible());
}

} // namespace
