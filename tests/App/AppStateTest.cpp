/*
 * Builds the application state on a harness whose clock, service replies, settings, disk figures
 * and window the tests control, then checks what the state exposes, announces and asks of the
 * harness. Time moves only when a test advances the clock, and a service request stays open until
 * the test answers it, so each stage can be inspected between two steps. The battery history is
 * the exception: its file is awaited in real time.
 */
#include "App/AppState.h"

#include "App/SpaceScanStore.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/ReferenceDate.h"
#include "Models/ScanState.h"
#include "support/ShellHarness.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{

class AppStateTest : public ::testing::Test
{
protected:
    // An unfinished onboarding keeps sheets from opening, so it is marked as done before any state
    // reads the settings.
    AppStateTest() { shell.completeOnboarding(); }

    // Builds the state and lets the start-up task run to its end.
    std::unique_ptr<AppState> startedState()
    {
        auto state = shell.makeState();
        // The order matters: the zero advance releases the ping, its reply releases the update
        // check, and the reply to that releases the last checks. Clearing the calls afterwards
        // leaves a test with only those it causes itself.
        shell.clock.advance(0ms);
        shell.replyToPing();
        shell.replyNoUpdate();
        shell.calls.clear();
        return state;
    }

    // A test's local state is destroyed before the fixture's members, so the harness outlives the
    // state that uses it.
    ShellHarness shell;
};

TEST_F(AppStateTest, ConstructorSetsDefaultsReadsSettingsAndProbes)
{
    // The settings and disk figures must be in place before the state is made, since its
    // constructor reads them. The theme key is there to show that construction removes it.
    shell.settings->setValue(QStringLiteral("orvelune.theme"), QStringLiteral("light"));
    shell.settings->setValue(
        QStringLiteral("orvelune.lastScanPath"), QStringLiteral("/Users/tester/Filmy"));
    shell.setDisk(1000, 250);
    const auto state = shell.makeState();

    EXPECT_EQ(state->screen3(), OV3Screen::welcome);
    EXPECT_FALSE(state->previousScreen());
    EXPECT_FALSE(state->activeSheet());
    EXPECT_FALSE(state->showOnboarding());
    EXPECT_FALSE(state->hasFullDiskAccess());
    EXPECT_EQ(state->lastScanPath(), QStringLiteral("/Users/tester/Filmy"));
    EXPECT_FALSE(shell.settings->contains(QStringLiteral("orvelune.theme")));
    const ScanState& scan = state->spaceScan().state();
    EXPECT_FALSE(state->spaceScan().token()->isCancelled());
    EXPECT_EQ(scan.diskTotal(), 1000);
    EXPECT_EQ(scan.diskFree(), 250);
    // Used space follows from the other two figures: 1000 - 250 = 750.
    EXPECT_EQ(scan.diskTotal() - scan.diskFree(), scan.diskUsed());

    // The dark appearance now and once more 0.3 s later.
    EXPECT_EQ(shell.appearanceApplied, 1);
    // One millisecond short of the delay nothing may happen; the next one completes the 300.
    shell.clock.advance(299ms);
    EXPECT_EQ(shell.appearanceApplied, 1);
    shell.clock.advance(1ms);
    EXPECT_EQ(shell.appearanceApplied, 2);
}

TEST_F(AppStateTest, OnboardingFlagAndLastScanPathComeFromSettings)
{
    // These settings take the place of the fixture's, so the onboarding finished there is unknown
    // to this state.
    ScopedTestSettings fresh;
    const auto state = shell.makeState();
    EXPECT_TRUE(state->showOnboarding());
    EXPECT_FALSE(state->lastScanPath());
    // An empty path differs from no path: the key is stored, and reading it gives the empty text
    // and not the fallback "x".
    state->setLastScanPath(QString(""));
    ASSERT_TRUE(fresh->contains(QStringLiteral("orvelune.lastScanPath")));
    EXPECT_EQ(fresh->stringValue(QStringLiteral("orvelune.lastScanPath"), QStringLiteral("x")),
        QString());
}

TEST_F(AppStateTest, StartupTaskRunsAfterTheConstructorInOrder)
{
    const auto state = shell.makeState();
    EXPECT_TRUE(shell.calls.isEmpty()) << "nothing before the constructor returns";
    // The task waits on the clock with no delay, so even an advance of zero releases it.
    shell.clock.advance(0ms);
    EXPECT_EQ(shell.calls, QStringList { "ping" });
    shell.replyToPing();
    EXPECT_EQ(shell.calls, (QStringList { "ping", "check_update 2.1.9" }));
    // The attempt is recorded when the check is sent, before any reply has come.
    EXPECT_TRUE(state->lastUpdateCheckAttempt());
    shell.replyNoUpdate();
    EXPECT_EQ(shell.calls, (QStringList { "ping", "check_update 2.1.9", "mac-state checks" }));
}

TEST_F(AppStateTest, GoLogsAndRemembersThePreviousScreen)
{
    const auto state = shell.makeState();
    // Going to the screen already shown is no move: it sets no previous screen and writes no log
    // line.
    state->go(OV3Screen::welcome);
    EXPECT_FALSE(state->previousScreen());
    state->go(OV3Screen::junk);
    EXPECT_EQ(state->screen3(), OV3Screen::junk);
    EXPECT_EQ(state->previousScreen(), OV3Screen::welcome);
    // This repeat must not make junk its own predecessor, and it is why the log below holds two
    // lines for four calls.
    state->go(OV3Screen::junk);
    state->go(OV3Screen::autoStart);
    EXPECT_EQ(state->previousScreen(), OV3Screen::junk);
    // A direct write changes the screen only.
    state->setScreen3(OV3Screen::space);
    EXPECT_EQ(state->previousScreen(), OV3Screen::junk);
    EXPECT_EQ(shell.logLines(QStringLiteral("nav")),
        (QStringList { "go: welcome -> junk", "go: junk -> auto" }));
}

TEST_F(AppStateTest, FullDiskAccessRequestOpensSettingsAndNeverStays)
{
    const auto state = shell.makeState();
    // A sheet is already open, so the request has something to displace; this change comes before
    // the counter is connected.
    state->setActiveSheet(ActiveSheet::update);
    int sheetChanges = 0;
    QObject::connect(state.get(), &AppState::activeSheetChanged, [&] { ++sheetChanges; });
    state->setActiveSheet(ActiveSheet::fdaWarning);
    EXPECT_FALSE(state->activeSheet());
    // The single call announces two changes and ends with no sheet, so the update sheet does not
    // come back.
    EXPECT_EQ(sheetChanges, 2);
    // Asking again with no sheet open must still open the settings pane, hence two equal addresses
    // below.
    state->setActiveSheet(ActiveSheet::fdaWarning);
    const QUrl pane(
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"));
    EXPECT_EQ(shell.workspace->opened, (QList<QUrl> { pane, pane }));
}

TEST_F(AppStateTest, FullDiskAccessChangeIsAnnouncedOnlyWhenItDiffers)
{
    const auto state = shell.makeState();
    int changes = 0;
    QObject::connect(state.get(), &AppState::fullDiskAccessChanged, [&] { ++changes; });
    // False is already the starting value, so writing it stays silent.
    state->setHasFullDiskAccess(false);
    EXPECT_EQ(changes, 0);
    state->setHasFullDiskAccess(true);
    state->setHasFullDiskAccess(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(state->hasFullDiskAccess());
}

TEST_F(AppStateTest, ManualReleaseNotesFallBackToTheFirstRelease)
{
    shell.bundle->values.insert(
        QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.1.8"));
    auto state = shell.makeState();
    state->showWhatsNewManually();
    EXPECT_EQ(state->whatsNewRelease()->version, QStringLiteral("2.1.8"));
    EXPECT_EQ(state->activeSheet(), ActiveSheet::whatsNew);

    // Below every release: no notes of its own nor older ones, so the newest.
    shell.bundle->values.insert(
        QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0"));
    // The version was changed under a living state, so the notes must follow the bundle at each
    // call. The open update sheet shows that the notes replace another sheet.
    state->setActiveSheet(ActiveSheet::update);
    state->showWhatsNewManually();
    EXPECT_EQ(state->whatsNewRelease()->version, QStringLiteral("2.1.9"));
    EXPECT_EQ(state->activeSheet(), ActiveSheet::whatsNew);

    // Onboarding blocks the notes even when they are asked for by hand.
    state->setActiveSheet(std::nullopt);
    state->setShowOnboarding(true);
    state->showWhatsNewManually();
    EXPECT_FALSE(state->activeSheet());

    // With no releases at all there is nothing to fall back to, so neither a release nor a sheet
    // may appear.
    AppState::Services empty = shell.services();
    empty.releases.clear();
    AppState bare(empty);
    bare.showWhatsNewManually();
    EXPECT_FALSE(bare.activeSheet());
    EXPECT_FALSE(bare.whatsNewRelease());
}

TEST_F(AppStateTest, UpdateCheckWritesAreAnnouncedAsTheStatesOwn)
{
    const auto state = startedState();
    // Another sheet occupies the window, so the update found below has to wait instead of opening.
    state->setActiveSheet(ActiveSheet::fdaDemand);
    int updateChanges = 0;
    int changes = 0;
    QObject::connect(state.get(), &AppState::updateStateChanged, [&] { ++updateChanges; });
    QObject::connect(state.get(), &AppState::changed, [&] { ++changes; });
    state->checkForUpdates();
    // Starting the check is one change; the reply adds two, which makes three, and the general
    // signal keeps pace with each.
    EXPECT_EQ(updateChanges, 1);
    EXPECT_EQ(changes, 1);
    shell.replyUpdate(QStringLiteral("2.2"));
    EXPECT_EQ(updateChanges, 3) << "the reply and the waiting sheet";
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(state->availableUpdate(), state->updates().availableUpdate());
    EXPECT_TRUE(state->pendingUpdateSheet());
}

TEST_F(AppStateTest, AHiddenWindowIsNotifiedAgainUntilTheSheetOpens)
{
    // The window is hidden before the state starts, so the update sheet cannot open when the
    // replies arrive.
    shell.windowOnScreen = false;
    const auto state = startedState();
    // A notification does not count as having shown the version, so the second round must notify
    // again.
    for (int i = 0; i < 2; ++i) {
        state->checkForUpdates();
        shell.replyUpdate(QStringLiteral("2.2"));
    }
    EXPECT_EQ(shell.calls.count(QStringLiteral("notify 2.2")), 2);

    // An activation while the window is still hidden leaves the sheet waiting.
    state->pokazZaleglaAktualizacjeJesliCzeka();
    EXPECT_TRUE(state->pendingUpdateSheet());
    shell.windowOnScreen = true;
    // The window is visible now, so the other sheet alone holds the update back.
    state->setActiveSheet(ActiveSheet::fdaDemand);
    state->pokazZaleglaAktualizacjeJesliCzeka();
    EXPECT_EQ(state->activeSheet(), ActiveSheet::fdaDemand);
    // Onboarding goes up before the other sheet closes, so the way is never free in between and
    // onboarding becomes the only obstacle.
    state->setShowOnboarding(true);
    state->setActiveSheet(std::nullopt);
    state->pokazZaleglaAktualizacjeJesliCzeka();
    EXPECT_FALSE(state->activeSheet());
    // With the last obstacle gone, the update opens on the next call, stops waiting and has its
    // version remembered.
    state->setShowOnboarding(false);
    state->pokazZaleglaAktualizacjeJesliCzeka();
    EXPECT_EQ(state->activeSheet(), ActiveSheet::update);
    EXPECT_FALSE(state->pendingUpdateSheet());
    EXPECT_EQ(
        shell.settings->stringValue(UpdateChecker::autoShownUpdateKey), QStringLiteral("2.2"));

    // Once shown, the same version is never offered by itself again.
    state->setActiveSheet(std::nullopt);
    state->checkForUpdates();
    shell.replyUpdate(QStringLiteral("2.2"));
    EXPECT_FALSE(state->activeSheet());
    EXPECT_FALSE(state->pendingUpdateSheet());
}

TEST_F(AppStateTest, WakeBeforeAnyAttemptChecksAtOnceAndObserverEndsWithTheState)
{
    // The monitor and its tick are the harness's: they outlive every state.
    shell.monitor();
    // Counted before the state exists, so the comparison at the end sees only timers that the
    // state left behind.
    const int harnessTimers = shell.clock.pendingCount();
    auto state = shell.makeState();
    EXPECT_EQ(shell.workspace->wakeObservers(), 1);
    shell.workspace->wake();
    // The clock was never advanced, so the start-up task has not run; there is no ping, and the
    // check comes from waking alone.
    EXPECT_EQ(shell.calls, QStringList { "check_update 2.1.9" });
    state.reset();
    EXPECT_EQ(shell.workspace->wakeObservers(), 0);
    EXPECT_EQ(shell.clock.pendingCount(), harnessTimers) << "timers end with the state";
}

TEST_F(AppStateTest, WhileTheApplicationRunsTheBatteryIsWrittenToItsHistory)
{
    // The file the battery screen's history reads.
    const QString file = TestEnvironment::dataFolder() + QStringLiteral("/battery-history.json");
    // A file left by an earlier state would upset the exact sample counts below.
    QFile::remove(file);
    const auto samples = [&] { return QJsonDocument::fromJson(TestFiles::read(file)).array(); };
    // The charge is set first because one sample is already taken at start-up.
    shell.power->setCharge(81, false);
    auto state = startedState();
    const double started = referenceSecondsOf(shell.clock.now());
    // The file appears in real time, whatever the test clock says, so it is polled for up to 20
    // seconds. A missing or half-written file parses as an empty array and the wait goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return samples().size() == 1; }, 20000));
    shell.power->setCharge(80, true);
    // Two minutes on the test clock bring exactly one further sample, stamped 120 seconds after
    // the first and carrying the new charge.
    shell.clock.advance(120s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return samples().size() == 2; }, 20000));

    const QJsonArray written = samples();
    EXPECT_EQ(written[0].toObject(),
        (QJsonObject { { "czas", started }, { "poziom", 81 }, { "naZasilaczu", false } }));
    EXPECT_EQ(written[1].toObject(),
        (QJsonObject { { "czas", started + 120 }, { "poziom", 80 }, { "naZasilaczu", true } }));
    // The state ends before the file is removed, so it cannot write the file again.
    state.reset();
    QFile::remove(file);
}

} // namespace
