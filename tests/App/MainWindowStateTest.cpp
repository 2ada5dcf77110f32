/*
 * Runs MainWindowState against an AppState built by ShellHarness, whose clock moves only when a
 * test advances it. Events go in through the window's own calls or by changing the shared state
 * and the fake privacy gate. Results are read from the active sheet, the disk figures and the
 * toasts gathered by the fixture. Deadlines are checked from both sides, one step short and then
 * exactly on time. The two tests of the Smart Care check differ: their scans are held until
 * answered, and the test turns the real event loop until the effect shows.
 */
#include "App/MainWindowState.h"

#include "App/AppState.h"
#include "App/SpaceScanStore.h"
#include "Models/ScanState.h"
#include "Services/Core/ScreenNavigator.h"
#include "Services/Monitor/TemperatureMonitor.h"
#include "Services/Updates/WhatsNewContent.h"
#include "support/HeldSmartCareScans.h"
#include "support/ShellHarness.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{

// Members are destroyed in reverse order, so window goes before the app it refers to, and app
// before shell. Keep that order when adding members.
class MainWindowStateTest : public ::testing::Test
{
protected:
    MainWindowStateTest()
    {
        shell.completeOnboarding();
        // The release notes were seen, so they stay out of the way unless a test wants them.
        shell.settings->setValue(WhatsNewService::lastSeenKey, QStringLiteral("2.1.9"));
        app = shell.makeState();
        window = std::make_unique<MainWindowState>(*app);
        QObject::connect(window.get(), &MainWindowState::toastRequested,
            [this](const ToastRequest& toast) { toasts.push_back(toast); });
    }

    // Changes only what the gate answers. The flag in app stays as it was until a probe reads the
    // gate, so a test must advance the clock or set the flag itself.
    void grant() { shell.gate->state = FakePrivacyGate::State::granted; }
    void deny() { shell.gate->state = FakePrivacyGate::State::denied; }

    ShellHarness shell;
    std::unique_ptr<AppState> app;
    std::unique_ptr<MainWindowState> window;
    std::vector<ToastRequest> toasts;
};

TEST_F(MainWindowStateTest, StartupHandsOverTheStateRefreshesFiguresThenShowsNotes)
{
    // One version behind the 2.1.9 expected below, which makes the release notes due when the
    // content is shown.
    shell.settings->setValue(WhatsNewService::lastSeenKey, QStringLiteral("2.1.8"));
    QStringList order;
    QObject::connect(&app->monitor(), &TemperatureMonitor::statusItemSynced,
        [&] { order << QStringLiteral("monitor"); });
    // The state may signal several times in one refresh, so repeats in a row are folded into one
    // entry. A refresh after the sheet would still add a second "disk" and fail the comparison.
    QObject::connect(&app->spaceScan().state(), &ScanState::changed, [&] {
        if (order.isEmpty() || order.last() != QStringLiteral("disk"))
            order << QStringLiteral("disk");
    });
    QObject::connect(
        app.get(), &AppState::activeSheetChanged, [&] { order << QStringLiteral("sheet"); });
    shell.setDisk(1000, 300);
    // Starts with no navigator in the seam, so the go() below reaches app only through the one
    // that contentShown puts there.
    Platform::ScopedSeam<ScreenNavigator> navigatorSeam(nullptr);
    window->contentShown();
    EXPECT_EQ(order, (QStringList { "monitor", "disk", "sheet" }));
    // The monitor's panel now leads into this state's screens.
    ScreenNavigator::shared().go(OV3Screen::space);
    EXPECT_EQ(app->screen3(), OV3Screen::space);
    EXPECT_EQ(app->activeSheet(), ActiveSheet::whatsNew);
    EXPECT_EQ(app->whatsNewRelease()->version, QStringLiteral("2.1.9"));

    // The timed demand 3 s later finds the notes open and does nothing.
    shell.clock.advance(3s);
    EXPECT_EQ(app->activeSheet(), ActiveSheet::whatsNew);
}

TEST_F(MainWindowStateTest, TimedDemandAfterThreeSecondsOnlyWhenFree)
{
    // The demand needs three things at once: no access, no onboarding and no open sheet. The first
    // case meets them all, and each later case breaks exactly one.
    struct Case {
        const char* name;
        bool onboarding;
        bool access;
        bool sheetOpen;
        bool demands;
    };
    const Case cases[] = {
        { "missing access", false, false, false, true },
        { "onboarding", true, false, false, false },
        { "access granted", false, true, false, false },
        { "another sheet", false, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A harness of its own for each case, so neither the clock nor an earlier demand carries
        // over to the next one.
        ShellHarness harness;
        harness.completeOnboarding();
        harness.settings->setValue(WhatsNewService::lastSeenKey, QStringLiteral("2.1.9"));
        if (c.access)
            harness.gate->state = FakePrivacyGate::State::granted;
        const auto state = harness.makeState();
        state->setShowOnboarding(c.onboarding);
        if (c.sheetOpen)
            state->setActiveSheet(ActiveSheet::update);
        MainWindowState win(*state);
        win.contentShown();
        harness.clock.advance(2999ms);
        // Compares with fdaDemand instead of expecting no sheet, because one case has the update
        // sheet open at this point.
        EXPECT_NE(state->activeSheet(), ActiveSheet::fdaDemand);
        harness.clock.advance(1ms);
        EXPECT_EQ(state->activeSheet() == ActiveSheet::fdaDemand, c.demands);
        // A skipped demand leaves no time behind, so it does not count as one already made.
        EXPECT_EQ(win.ostatniePytanieFDA().has_value(), c.demands);
        // Not retried by itself.
        if (c.sheetOpen) {
            // The sheet that blocked the demand is gone and access is still lacking, yet ten more
            // seconds bring nothing: the timed demand fires once and is then spent.
            state->setActiveSheet(std::nullopt);
            harness.clock.advance(10s);
            EXPECT_FALSE(state->activeSheet());
        }
    }
}

TEST_F(MainWindowStateTest, ReprobeEveryTwoSecondsUntilAccessThenToastAndCloseDemand)
{
    // From here probes fall at 2 s and 4 s, and the timed demand between them at 3 s.
    window->contentShown();
    int writes = 0;
    QObject::connect(app.get(), &AppState::changed, [&] { ++writes; });
    shell.clock.advance(2s);
    EXPECT_EQ(writes, 1) << "the unchanged flag is still written";
    shell.clock.advance(1s);
    ASSERT_EQ(app->activeSheet(), ActiveSheet::fdaDemand);
    // Granted at 3 s, just after the demand opened. Nothing happens until the probe at 4 s reads
    // the gate, and that one probe sets the flag, closes the demand and sends the toast.
    grant();
    shell.clock.advance(1s);
    EXPECT_TRUE(app->hasFullDiskAccess());
    EXPECT_FALSE(app->activeSheet());
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].title, QStringLiteral("Dostęp przyznany."));
    EXPECT_EQ(toasts[0].message,
        QStringLiteral("Zorbelin widzi już cały dysk. Możesz sprawdzić Maca jeszcze raz."));
    EXPECT_FALSE(toasts[0].actionTitle);
    EXPECT_FALSE(toasts[0].failure) << "a grant is good news";

    // With access there is no more probing.
    deny();
    writes = 0;
    shell.clock.advance(20s);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(app->hasFullDiskAccess());
}

TEST_F(MainWindowStateTest, AccessGrantedOverAnotherSheetKeepsItAndStillToasts)
{
    window->contentShown();
    // Opened before the first probe at 2 s. The grant closes only the demand sheet, so another
    // sheet must survive it while the toast is still sent.
    app->setActiveSheet(ActiveSheet::update);
    grant();
    shell.clock.advance(2s);
    EXPECT_EQ(app->activeSheet(), ActiveSheet::update);
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(MainWindowStateTest, AccessLostResumesProbingAndDemandsRegardlessOfTheRule)
{
    grant();
    app->setHasFullDiskAccess(true);
    window->contentShown();
    app->setActiveSheet(ActiveSheet::fdaDemand); // as if demanded a moment ago
    app->setActiveSheet(std::nullopt);
    window->applicationActivated(); // sets nothing: access is there
    deny();
    // The change from true to false is what starts the probing and the three-second wait again.
    // The recent demand does not hold this one back.
    app->setHasFullDiskAccess(false);
    shell.clock.advance(3s);
    EXPECT_EQ(app->activeSheet(), ActiveSheet::fdaDemand);
    // A flag written with its unchanged value restarts nothing.
    app->setActiveSheet(std::nullopt);
    // The second write comes 1 s after the sheet was closed and the check 3 s after that write.
    // Had the write restarted the wait, the demand would be open by then.
    shell.clock.advance(1s);
    app->setHasFullDiskAccess(false);
    shell.clock.advance(3s);
    EXPECT_FALSE(app->activeSheet());
}

TEST_F(MainWindowStateTest, ActivationDemandsAtMostEveryThreeMinutes)
{
    // The content was never shown here, so no timed demand is running and activation alone opens
    // the sheet.
    window->applicationActivated();
    EXPECT_EQ(app->activeSheet(), ActiveSheet::fdaDemand) << "never demanded before";
    app->setActiveSheet(std::nullopt);
    // The pause is 180 s and its end is included: 179 s is refused and 180 s is allowed. The
    // refused activation does not restart the pause, or the one a second later would be refused
    // too.
    shell.clock.advance(179s);
    window->applicationActivated();
    EXPECT_FALSE(app->activeSheet());
    shell.clock.advance(1s);
    window->applicationActivated();
    EXPECT_EQ(app->activeSheet(), ActiveSheet::fdaDemand);

    app->setActiveSheet(std::nullopt);
    app->setShowOnboarding(true);
    // 200 s is past the pause, so only the onboarding can be what holds the demand back.
    shell.clock.advance(200s);
    window->applicationActivated();
    EXPECT_FALSE(app->activeSheet());
}

TEST_F(MainWindowStateTest, ClosingAnySheetChecksThePostponedUpdateAfterFourTenths)
{
    shell.calls.clear();
    // With a sheet already open, the update found next cannot show its own and is kept as pending
    // until the sheet closes.
    app->setActiveSheet(ActiveSheet::fdaDemand);
    app->checkForUpdates();
    shell.replyUpdate(QStringLiteral("2.2"));
    ASSERT_TRUE(app->pendingUpdateSheet());
    app->setActiveSheet(std::nullopt);
    // The check is bound to the state: the window content may be gone by then.
    window.reset();
    shell.clock.advance(399ms);
    EXPECT_FALSE(app->activeSheet());
    shell.clock.advance(1ms);
    EXPECT_EQ(app->activeSheet(), ActiveSheet::update);
}

TEST_F(MainWindowStateTest, DiskFiguresEveryThreeSecondsAndAfterCleanupsAndActivation)
{
    shell.setDisk(1000, 100);
    window->contentShown();
    // The first reading comes with contentShown itself, without waiting for a tick.
    EXPECT_EQ(app->spaceScan().state().diskFree(), 100);
    shell.setDisk(1000, 200);
    shell.clock.advance(2999ms);
    EXPECT_EQ(app->spaceScan().state().diskFree(), 100);
    shell.clock.advance(1ms);
    EXPECT_EQ(app->spaceScan().state().diskFree(), 200);

    shell.setDisk(1000, 300);
    window->journalCountChanged();
    // Advancing by nothing runs only what is due now. The next tick is still 3 s away, so the 300
    // can come only from the journal's refresh, and the 400 below only from the activation.
    shell.clock.advance(0ms);
    EXPECT_EQ(app->spaceScan().state().diskFree(), 300);
    shell.setDisk(1000, 400);
    window->applicationActivated();
    shell.clock.advance(0ms);
    EXPECT_EQ(app->spaceScan().state().diskFree(), 400);

    window->contentRemoved();
    shell.setDisk(1000, 500);
    // Long enough for ten ticks. The figure stays at 400 because removing the content stops them.
    shell.clock.advance(30s);
    EXPECT_EQ(app->spaceScan().state().diskFree(), 400);
}

TEST_F(MainWindowStateTest, RuntimeHintToastOffersTheReport)
{
    int opened = 0;
    // A hint that is not set makes no toast. The callback matters only with a set hint, where it
    // becomes the action of the toast.
    window->runtimeHintChanged(false, [&] { ++opened; });
    EXPECT_TRUE(toasts.empty());
    window->runtimeHintChanged(true, [&] { ++opened; });
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].title, QStringLiteral("Zorbelin napotkał błąd."));
    EXPECT_TRUE(toasts[0].failure) << "an error is told as a failure";
    EXPECT_EQ(toasts[0].actionTitle, QStringLiteral("Zgłoś błąd"));
    toasts[0].action();
    EXPECT_EQ(opened, 1);
}

TEST_F(MainWindowStateTest, RescanStopsTheRunningCheckAndStartsANewOne)
{
    SmartCareOrchestrator& care = window->orchestrator();
    HeldSmartCareScans& scans = shell.smartCare;
    care.scanAll();
    // A full check asks for five scans, one for each category. Waiting for all five keeps the
    // later count of ten unambiguous.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scans.calls() == 5; }));
    // Only one tile is answered and four scans stay held, so the check is still running but has a
    // result to lose.
    scans.answer(readyTile(SmartCareCategory::smieci, QStringLiteral("pierwszy"), 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return care.hasResults(); }));
    int cancels = 0;
    int starts = 0;
    // Connected after the first check began, so both counters see only what rescan() does.
    QObject::connect(&care, &SmartCareOrchestrator::cancelled, [&] { ++cancels; });
    QObject::connect(&care, &SmartCareOrchestrator::scanStarted, [&] { ++starts; });

    window->rescan();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(care.result().isScanning);
    // The finished tile of the stopped check is gone with it.
    EXPECT_EQ(care.result().tiles, SmartCareResult::initial().tiles);
    EXPECT_EQ(app->screen3(), OV3Screen::scan);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scans.calls() == 10; }));
    // The first token belongs to the stopped check and the last to the new one, so the cancelling
    // must reach the old scans and leave the new ones alone.
    const auto tokens = scans.tokens();
    EXPECT_TRUE(tokens.front()->isCancelled());
    EXPECT_FALSE(tokens.back()->isCancelled());
}

TEST_F(MainWindowStateTest, ACleanupRecordedOrUndoneReadsTheChecksJunkFigureAgain)
{
    using C = SmartCareCategory;
    SmartCareOrchestrator& care = window->orchestrator();
    HeldSmartCareScans& scans = shell.smartCare;
    care.scanAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scans.calls() == 5; }));
    for (const C category :
        { C::smieci, C::prywatnosc, C::autostart, C::kondycjaDysku, C::analizaMiejsca })
        scans.answer(readyTile(category, QStringLiteral("przed"), 15'500'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !care.isScanning(); }));
    // Each of the five tiles carries 15,500,000, yet the total is that figure and not 77,500,000:
    // only the junk tile counts towards it.
    ASSERT_EQ(care.result().totalReclaimable, 15'500'000);

    window->journalChanged();
    // Five calls from the full check and one more for the junk tile. A new check would have raised
    // the count to ten.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scans.calls() == 6; }));
    scans.answer(readyTile(C::smieci, QStringLiteral("po"), 328'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return care.result().totalReclaimable == 328'000; }));
    EXPECT_FALSE(care.isScanning()) << "one tile, not a new check";
    EXPECT_EQ(care.tile(C::prywatnosc)->summary, QStringLiteral("przed"));
}

} // namespace
