/*
 * Checks the controller that keeps a small guide panel under the System Settings window until full
 * disk access is granted. Calling present builds the panel and takes a first step; a timer on the
 * fake clock takes the following ones. A step asks which application is in front, and only when
 * that is System Settings does it probe access, look up the window and place or hide the panel.
 * The fixture's fakes count these queries, and the log shows what the controller announced. The
 * last two tests start from the default services to cover activation and the way
 * PermissionsService opens the guide.
 */
#include "Views3/Screens/Onboarding/FullDiskAccessGuideController.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/PermissionsService.h"
#include "Views3/Screens/Onboarding/FullDiskAccessGuideView.h"
#include "Views3/Screens/Onboarding/ToggleDemoAnimation.h"
#include "support/FakeBundleInfo.h"
#include "support/FakeClock.h"
#include "support/FakePrivacyGate.h"
#include "support/FakeWorkspace.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{

const QString settingsId = FullDiskAccessGuideController::settingsBundleIdentifier;
// Stands both in the list of running applications and in the window entries; a window counts as
// the settings window only if the two agree.
constexpr qint32 settingsPid = 812;

// One entry of the window server's list, with bounds in its y-down coordinates.
QVariantMap window(
    QVariant pid, QVariant layer, QVariant x, QVariant y, QVariant width, QVariant height)
{
    // The values are variants so that a test can put in a wrong type, such as a pid as text.
    return { { Platform::Workspace::windowOwnerPidKey, pid },
        { Platform::Workspace::windowLayerKey, layer },
        { Platform::Workspace::windowBoundsKey,
            QVariantMap { { "X", x }, { "Y", y }, { "Width", width }, { "Height", height } } } };
}

QVariantMap settingsWindow(double x, double y, double width, double height)
{
    return window(settingsPid, 0, x, y, width, height);
}

// Wires a controller to fakes, with Settings running but nothing in front until a test says so.
// The controller is declared last and so destroyed first, because it holds plain pointers to the
// clock and the logger and callbacks into the fixture.
class GuideTest : public ::testing::Test
{
protected:
    GuideTest()
    {
        // The full frame comes first, then the visible one, which leaves out 25 pt at the top.
        workspace->screenList = { { QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875) } };
        workspace->running
            = { { QStringLiteral("com.apple.finder"), 300 }, { settingsId, settingsPid } };
        FullDiskAccessGuideController::Services services;
        services.workspace = workspace;
        services.bundle = bundle;
        services.clock = &clock;
        services.logger = &logger;
        // access is read at each call, so a test can grant it between two steps.
        services.hasFullDiskAccess = [this] {
            ++probes;
            return access;
        };
        services.activateApplication = [this](const QWidget* panel) {
            activatedBeside = panel;
            ++activations;
        };
        guide = std::make_unique<FullDiskAccessGuideController>(services);
    }

    void settingsInFront()
    {
        workspace->frontmost = Platform::RunningApplication { settingsId, settingsPid, {}, 0 };
    }
    void otherInFront()
    {
        workspace->frontmost
            = Platform::RunningApplication { QStringLiteral("com.apple.finder"), 300, {}, 0 };
    }
    // Moves the fake time and then lets the event loop deliver what became due. The default is one
    // follow step: five of them make the 1.5 s between probes, so a step is 300 ms.
    void tick(std::chrono::milliseconds by = FullDiskAccessGuideController::followInterval)
    {
        clock.advance(by);
        QCoreApplication::processEvents();
    }
    // False both when there is no panel and when it is merely hidden; tests that care check
    // panel() as well.
    bool visible() const { return guide->panel() && guide->panel()->isVisible(); }
    QStringList log()
    {
        // Flushing first makes sure that pending lines are in the file before it is read.
        logger.flush();
        QFile file(logger.logPath());
        file.open(QIODevice::ReadOnly);
        QStringList lines;
        // Each line starts with three fields that end in "] ". Taking everything from the fourth
        // section on drops them and keeps the message whole, even if it contains "] " itself.
        for (const QString& line :
            QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
            lines.append(line.section(QStringLiteral("] "), 3));
        return lines;
    }
    // Needs a panel: call it only after present and before the guide closes.
    FullDiskAccessGuideView* content() const
    {
        return guide->panel()->findChild<FullDiskAccessGuideView*>();
    }

    // Declared before the logger, so the folder is removed only after the logger is gone.
    QTemporaryDir logFolder;
    AppLogger logger { logFolder.path() };
    FakeClock clock;
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FakeBundleInfo> bundle = std::make_shared<FakeBundleInfo>();
    bool access = false;
    int probes = 0;
    int activations = 0;
    // Compared by address only, never used to reach the panel.
    const QWidget* activatedBeside = nullptr;
    std::unique_ptr<FullDiskAccessGuideController> guide;
};

} // namespace

TEST_F(GuideTest, AccessAlreadyGrantedWithSettingsInFrontClosesAtOnceWithoutShowing)
{
    settingsInFront();
    workspace->windows = QVariantList { settingsWindow(300, 100, 800, 600) };
    access = true;
    // The first step runs inside present and probes before it shows anything, so the panel is gone
    // again when the call returns.
    guide->present();
    EXPECT_EQ(guide->panel(), nullptr);
    EXPECT_FALSE(guide->isFollowing());
    // No timer may stay behind, or a closed guide would keep taking steps.
    EXPECT_EQ(clock.pendingCount(), 0);
    EXPECT_EQ(log(),
        (QStringList { "Opening Full Disk Access companion guide",
            "Closing permission guide: access detected" }));
}

TEST_F(GuideTest, HidesWhileAnotherApplicationIsInFrontAndProbesNothingThere)
{
    otherInFront();
    guide->present();
    // The panel exists from present on, even when it may not be shown yet.
    ASSERT_NE(guide->panel(), nullptr);
    EXPECT_TRUE(guide->isFollowing());
    EXPECT_FALSE(visible());

    // Access granted meanwhile is not looked for while System Settings is behind.
    access = true;
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_NE(guide->panel(), nullptr);
    EXPECT_EQ(probes, 0);
    EXPECT_EQ(workspace->runningQueries + workspace->windowQueries + workspace->screenQueries, 0);
    // One query from present and one from each of the 20 ticks. The other lookups stay at zero, so
    // a step costs a single question while Settings is behind.
    EXPECT_EQ(workspace->frontmostQueries, 21);

    // The first step with System Settings in front closes it without ever showing it.
    settingsInFront();
    workspace->windows = QVariantList { settingsWindow(300, 100, 800, 600) };
    // No probe has been made yet, so this step may probe at once instead of waiting out the
    // interval.
    tick();
    EXPECT_EQ(guide->panel(), nullptr);
    EXPECT_FALSE(guide->isFollowing());
    EXPECT_FALSE(log().contains("Permission guide visible"));
}

TEST_F(GuideTest, FollowsTheSettingsWindowAndRewritesTheFrameOnlyWhenItMoves)
{
    settingsInFront();
    // 800 × 500 at 300 pt from the left and 100 pt below the top of a 900-pt screen.
    workspace->windows = QVariantList { settingsWindow(300, 100, 800, 500) };
    guide->present();
    ASSERT_TRUE(visible());
    // Under the window with a 10-pt gap, as wide as the window: in y-down terms its top is
    // 10 pt below the window's bottom edge at 600.
    EXPECT_EQ(guide->panel()->geometry(), QRect(300, 610, 800, 76));
    EXPECT_EQ(log().count("Permission guide visible"), 1);

    int moves = 0;
    // Counts the moves and resizes that reach the panel. Returning false passes every event on, so
    // watching does not change the result.
    struct Counter : QObject {
        int& count;
        explicit Counter(int& c)
            : count(c)
        {
        }
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::Move || e->type() == QEvent::Resize;
            return false;
        }
    } counter(moves);
    // Installed after the first placement, so that one is not counted.
    guide->panel()->installEventFilter(&counter);
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(moves, 0);

    // The window's centre is at 100 + 510 / 2 = 355, so a panel 520 wide starts at 355 - 260 = 95.
    // The bottom edge is at 50 + 400 = 450, and the 10-pt gap gives 460.
    workspace->windows = QVariantList { settingsWindow(100, 50, 510, 400) };
    tick();
    // At least 520 wide, centred under the window.
    EXPECT_EQ(guide->panel()->geometry(), QRect(95, 460, 520, 76));
    EXPECT_GT(moves, 0);

    // Near the bottom of the screen it overlaps the window's lower edge, 6 pt above it.
    workspace->windows = QVariantList { settingsWindow(300, 400, 800, 480) };
    tick();
    // Below the window the panel would reach from 890 to 966, past the screen's end at 900.
    EXPECT_EQ(guide->panel()->geometry(), QRect(300, 880 - 6 - 76, 800, 76));

    // Hidden when the window goes (minimised, another space), shown again when it is back.
    workspace->windows = QVariantList {};
    // An empty window list only hides the panel; the guide goes on following and finds the window
    // again on a later tick.
    tick();
    EXPECT_FALSE(visible());
    workspace->windows = QVariantList { settingsWindow(300, 100, 800, 500) };
    tick();
    EXPECT_TRUE(visible());
    // The line is written each time the panel appears, not once per guide.
    EXPECT_EQ(log().count("Permission guide visible"), 2);
}

TEST_F(GuideTest, TakesTheFirstWellFormedLargeWindowOfSystemSettings)
{
    // windows is a plain variant because the answer may be missing or not be a list at all. An
    // empty panel means that the guide stays hidden.
    struct Case {
        const char* name;
        QVariant windows;
        std::optional<QRect> panel;
    };
    const QVariantMap good = settingsWindow(300, 100, 900, 500);
    const QRect underGood(300, 610, 900, 76);
    // Where the good window comes last, the entries before it must be skipped one by one; their
    // bounds start at the left screen edge, so choosing one would give another position. A list
    // holding something other than maps is refused as a whole, even with the good window first.
    // Width 499 and height 349 are too small, and pid 812.5 is not rounded to 812.
    const Case cases[] {
        { "no list", QVariant(), std::nullopt },
        { "not a list", QVariant(QStringLiteral("windows")), std::nullopt },
        { "a list with something other than maps", QVariantList { good, 7 }, std::nullopt },
        { "another application's window", QVariantList { window(44, 0, 0, 0, 900, 500) },
            std::nullopt },
        { "pid as text, layer above 0, then the real one",
            QVariantList { window(QString::number(settingsPid), 0, 0, 0, 1000, 700),
                window(settingsPid, 25, 0, 0, 1000, 700), good },
            underGood },
        { "bounds missing a key or mistyped",
            QVariantList { QVariantMap { { Platform::Workspace::windowOwnerPidKey, settingsPid },
                               { Platform::Workspace::windowLayerKey, 0 },
                               { Platform::Workspace::windowBoundsKey,
                                   QVariantMap { { "X", 0 }, { "Y", 0 }, { "Width", 900 } } } },
                window(settingsPid, 0, 0, QStringLiteral("0"), 900, 500), good },
            underGood },
        { "too narrow, too low, then large enough",
            QVariantList { settingsWindow(0, 0, 499, 600), settingsWindow(0, 0, 900, 349), good },
            underGood },
        { "a pid that is not a whole number", QVariantList { window(812.5, 0, 0, 0, 900, 500) },
            std::nullopt },
    };
    settingsInFront();
    for (const Case& c : cases) {
        workspace->windows = c.windows;
        // Presenting anew gives each case its own panel, so a visible one cannot be left over from
        // the case before.
        guide->present();
        ASSERT_NE(guide->panel(), nullptr) << c.name;
        EXPECT_EQ(visible(), c.panel.has_value()) << c.name;
        if (c.panel) {
            EXPECT_EQ(guide->panel()->geometry(), *c.panel) << c.name;
        }
    }
}

TEST_F(GuideTest, PlacesThePanelOnTheScreenHoldingMostOfTheWindow)
{
    // A second screen to the right, lower, with its own visible frame.
    workspace->screenList = { { QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875) },
        { QRectF(1440, 0, 1000, 700), QRectF(1440, 0, 1000, 700) } };
    settingsInFront();
    // At x = 1000 the window has 440 pt on the first screen and 160 on the second. The panel would
    // end at 1600, so it is pushed left to end at 1440 - 16 = 1424 and starts at 824; its top is
    // 680 + 10 = 690.
    struct Case {
        const char* name;
        double x;
        QRect panel;
    };
    // A 600 × 580 window 100 pt from the top. On the first screen there is room below it;
    // on the second, shorter one the panel goes over its lower edge, and the second
    // screen's visible frame (inset by 16) bounds it on the left.
    const Case cases[] {
        { "mostly on the first screen", 1000, QRect(1440 - 16 - 600, 690, 600, 76) },
        { "mostly on the second screen", 1300, QRect(1440 + 16, 900 - 226 - 76, 600, 76) },
    };
    // At x = 1300 only 140 pt are on the first screen and 460 on the second. A panel below the
    // window would end at 766, past that screen's 700, so it goes to 680 - 6 - 76 = 598, the same
    // number as 900 - 226 - 76.
    for (const Case& c : cases) {
        workspace->windows = QVariantList { settingsWindow(c.x, 100, 600, 580) };
        guide->present();
        ASSERT_TRUE(visible()) << c.name;
        EXPECT_EQ(guide->panel()->geometry(), c.panel) << c.name;
    }
    // Equal parts: the earlier screen wins, so the panel stays inside the first one.
    workspace->screenList[1] = { QRectF(1440, 0, 1440, 900), QRectF(1440, 25, 1440, 875) };
    // The window spans 1040 to 1840, 400 pt on each screen. The second screen now has the same
    // height and visible top as the first, so neither holds more of it.
    workspace->windows = QVariantList { settingsWindow(1440 - 400, 100, 800, 500) };
    guide->present();
    ASSERT_TRUE(visible());
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the edge.
    EXPECT_EQ(guide->panel()->geometry().right() + 1, 1440 - 16);
}

TEST_F(GuideTest, ProbesAccessAtMostEveryOneAndAHalfSecondsAndClosesWhenGranted)
{
    settingsInFront();
    workspace->windows = QVariantList { settingsWindow(300, 100, 800, 500) };
    guide->present();
    // This probe belongs to the step inside present and starts the interval.
    EXPECT_EQ(probes, 1);
    // These ticks end at 1.2 s, still short of the interval.
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(probes, 1);
    tick(); // 1.5 s since the first probe
    EXPECT_EQ(probes, 2);
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(probes, 3);

    // Granted just after the third probe, so it is noticed only at the next one, five ticks later.
    access = true;
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_NE(guide->panel(), nullptr);
    tick();
    EXPECT_EQ(guide->panel(), nullptr);
    EXPECT_FALSE(guide->isFollowing());
    EXPECT_EQ(log().last(), QStringLiteral("Closing permission guide: access detected"));
}

TEST_F(GuideTest, ClosesAfterTenMinutesAndWhenSystemSettingsQuits)
{
    // With another application in front there is no probing and no window lookup, so only the time
    // limit can close the guide.
    otherInFront();
    guide->present();
    // 599.7 s plus the 300 ms of the next tick is exactly 600 s.
    clock.advance(599'700ms);
    QCoreApplication::processEvents();
    EXPECT_NE(guide->panel(), nullptr);
    tick();
    EXPECT_EQ(guide->panel(), nullptr);
    EXPECT_EQ(clock.pendingCount(), 0);

    // A new present starts a fresh ten minutes.
    guide->present();
    // By the second advance 700 s have passed since the first of these two presents but only 200 s
    // since the second. The guide would be closed if the old limit still ran.
    clock.advance(500s);
    guide->present();
    clock.advance(200s);
    EXPECT_NE(guide->panel(), nullptr);

    // In front but no longer running: the guide has nothing to follow.
    settingsInFront();
    // Settings stays the frontmost answer, so the missing entry in the running list alone must end
    // the guide.
    workspace->running.clear();
    tick();
    EXPECT_EQ(guide->panel(), nullptr);
}

TEST_F(GuideTest, PresentingAgainReplacesThePanelAndProbesAtOnce)
{
    settingsInFront();
    workspace->windows = QVariantList { settingsWindow(300, 100, 800, 500) };
    guide->present();
    // A QPointer becomes null when the panel is deleted, which tells a deleted panel from a hidden
    // one.
    QPointer<QWidget> first = guide->panel();
    tick();
    EXPECT_EQ(probes, 1);
    // Only 300 ms have passed since the last probe; a new present does not wait for the rest of
    // the interval.
    guide->present();
    EXPECT_EQ(probes, 2);
    // The old panel has not been deleted yet, so the new one cannot have taken its address.
    EXPECT_NE(guide->panel(), first.data());
    EXPECT_FALSE(first && first->isVisible());
    // Deferred deletions are asked for by name, so the old panel goes now instead of at some later
    // turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(log().count("Opening Full Disk Access companion guide"), 2);
}

TEST_F(GuideTest, EscapeTheCloseButtonAndTheReturnButtonCloseTheGuide)
{
    settingsInFront();
    workspace->windows = QVariantList { settingsWindow(300, 100, 800, 500) };
    struct Case {
        const char* name;
        std::function<void()> act;
        int activations;
    };
    // The actions look up the panel when they run, because every case works on a new one. Only the
    // return button also brings the application forward.
    const Case cases[] {
        { "Escape on the panel", [this] { QTest::keyClick(guide->panel(), Qt::Key_Escape); }, 0 },
        { "close button", [this] { content()->closeButton()->click(); }, 0 },
        { "return button", [this] { content()->returnButton()->click(); }, 1 },
    };
    for (const Case& c : cases) {
        // Reset for each case, since the counter runs through the whole test.
        activations = 0;
        guide->present();
        ASSERT_TRUE(visible()) << c.name;
        QPointer<QWidget> panel = guide->panel();
        QTest::keyClick(panel, Qt::Key_A);
        EXPECT_EQ(guide->panel(), panel.data()) << c.name << ": other keys leave it open";
        c.act();
        EXPECT_EQ(guide->panel(), nullptr) << c.name;
        EXPECT_FALSE(guide->isFollowing()) << c.name;
        EXPECT_EQ(activations, c.activations) << c.name;
        if (c.activations) {
            // Activation is handed the panel of the guide that is closing. The address can be
            // compared here because deletion is deferred until after this check.
            EXPECT_EQ(activatedBeside, panel.data()) << c.name;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(panel.isNull()) << c.name;
    }
}

TEST_F(GuideTest, TheDemonstrationShowsTheBundleIconOnlyWhenRunningFromABundle)
{
    // The panel's content is built even while hidden, so Settings need not be in front.
    otherInFront();
    // The ending decides, in upper or lower case; a plain executable path gets no application
    // icon.
    for (const auto& [path, icon] :
        { std::pair { QStringLiteral("/Applications/Zorbelin.app"), true },
            std::pair { QStringLiteral("/Applications/Zorbelin.APP"), true },
            std::pair { QStringLiteral("/usr/libexec/zorbelin"), false } }) {
        // Set before present, so that the new panel's demonstration is made with this location.
        bundle->location = path;
        guide->present();
        EXPECT_EQ(content()->demo()->showsApplicationIcon(), icon) << path.toStdString();
    }
}

TEST_F(GuideTest, ReturningBringsAMinimisedMainWindowBack)
{
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    // A plain top-level widget plays the main window, minimised before the guide starts.
    mainWindow.showMinimized();
    QCoreApplication::processEvents();
    // Everything but activateApplication is replaced, so the default activation runs here; the
    // fixture only records the call.
    FullDiskAccessGuideController::Services services
        = FullDiskAccessGuideController::Services::defaults();
    services.workspace = workspace;
    services.bundle = bundle;
    services.clock = &clock;
    services.logger = &logger;
    // Access stays missing, so the guide cannot close by itself before the button is clicked.
    services.hasFullDiskAccess = [] { return false; };
    FullDiskAccessGuideController real(services);
    settingsInFront();
    workspace->windows = QVariantList { settingsWindow(300, 100, 800, 500) };
    real.present();
    ASSERT_TRUE(real.panel() && real.panel()->isVisible());
    real.panel()->findChild<FullDiskAccessGuideView*>()->returnButton()->click();
    EXPECT_EQ(real.panel(), nullptr);
    EXPECT_FALSE(mainWindow.isMinimized());
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST(GuideRegistration, OpensOnlyWhenTheSystemOpenedThePaneOutsideASandbox)
{
    // PermissionsService is called without an object, so the test puts its workspace, privacy gate
    // and guide in place through seams that last until the end of the test.
    auto workspace = std::make_shared<FakeWorkspace>();
    Platform::ScopedSeam<Platform::Workspace> workspaceSeam(workspace);
    Platform::ScopedSeam<Platform::PrivacyGate> gate(std::make_shared<FakePrivacyGate>());
    QTemporaryDir logFolder;
    AppLogger logger(logFolder.path());
    FakeClock clock;
    FullDiskAccessGuideController::Services services
        = FullDiskAccessGuideController::Services::defaults();
    services.clock = &clock;
    services.logger = &logger;
    // Created after the clock and the logger it points to, so it is destroyed before them.
    auto guide = std::make_shared<FullDiskAccessGuideController>(services);
    Platform::ScopedSeam<FullDiskAccessGuide> registered(guide);

    // What Linux answers: the System Settings address is refused, so no guide.
    workspace->opens = false;
    PermissionsService::openPrivacySettings();
    EXPECT_EQ(guide->panel(), nullptr);
    // The attempt is recorded although it was refused; the assertion guards first() below.
    ASSERT_EQ(workspace->opened.size(), 1);
    EXPECT_EQ(workspace->opened.first().toString(),
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"));
    // Asks the Linux workspace itself, so that the refusal set on the fake matches what that class
    // answers.
    EXPECT_FALSE(Platform::LinuxWorkspace().openUrl(workspace->opened.first()));

    workspace->opens = true;
    PermissionsService::openPrivacySettings();
    EXPECT_NE(guide->panel(), nullptr);
    // Closed by hand, so an empty panel in the last check means that none was opened again.
    guide->dismiss();

    // The variable is set only around this one call and removed before the check, so it cannot
    // reach other tests in the same process. The workspace would still open the pane, which leaves
    // the sandbox as the only reason for no guide.
    qputenv("APP_SANDBOX_CONTAINER_ID", "pl.orvelune.zorbelin");
    PermissionsService::openPrivacySettings();
    qunsetenv("APP_SANDBOX_CONTAINER_ID");
    EXPECT_EQ(guide->panel(), nullptr);
}
