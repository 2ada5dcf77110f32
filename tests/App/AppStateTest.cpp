#include "App/AppState.h"

#include "Models/ScanState.h"
#include "Foundation/CancellationToken.h"
#include "support/ShellHarness.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{

class AppStateTest : public ::testing::Test
{
protected:
    AppStateTest() { shell.completeOnboarding(); }

    // Builds the state and lets the start-up task run to its end.
    std::unique_ptr<AppState> startedState()
    {
        auto state = shell.makeState();
        shell.clock.advance(0ms);
        shell.replyToPing();
        shell.replyNoUpdate();
        shell.calls.clear();
        return state;
    }

    ShellHarness shell;
};

TEST_F(AppStateTest, ConstructorSetsDefaultsReadsSettingsAndProbes)
{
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
    EXPECT_FALSE(state->scanToken()->isCancelled());
    EXPECT_EQ(state->scanState().diskTotal(), 1000);
    EXPECT_EQ(state->scanState().diskFree(), 250);
    EXPECT_EQ(state->scanState().diskTotal() - state->scanState().diskFree(),
        state->scanState().diskUsed());

    // The dark appearance now and once more 0.3 s later.
    EXPECT_EQ(shell.appearanceApplied, 1);
    shell.clock.advance(299ms);
    EXPECT_EQ(shell.appearanceApplied, 1);
    shell.clock.advance(1ms);
    EXPECT_EQ(shell.appearanceApplied, 2);
}

TEST_F(AppStateTest, OnboardingFlagAndLastScanPathComeFromSettings)
{
    ScopedTestSettings fresh;
    const auto state = shell.makeState();
    EXPECT_TRUE(state->showOnboarding());
    EXPECT_FALSE(state->lastScanPath());
    state->setLastScanPath(QString(""));
    ASSERT_TRUE(fresh->contains(QStringLiteral("orvelune.lastScanPath")));
    EXPECT_EQ(fresh->stringValue(QStringLiteral("orvelune.lastScanPath"), QStringLiteral("x")),
        QString());
}

TEST_F(AppStateTest, StartupTaskRunsAfterTheConstructorInOrder)
{
    const auto state = shell.makeState();
    EXPECT_TRUE(shell.calls.isEmpty()) << "nothing before the constructor returns";
    shell.clock.advance(0ms);
    EXPECT_EQ(shell.calls, QStringList { "ping" });
    shell.replyToPing();
    EXPECT_EQ(shell.calls, (QStringList { "ping", "check_update 2.1.9" }));
    EXPECT_TRUE(state->lastUpdateCheckAttempt());
    shell.replyNoUpdate();
    EXPECT_EQ(shell.calls, (QStringList { "ping", "check_update 2.1.9", "mac-state checks" }));
}

TEST_F(AppStateTest, GoLogsAndRemembersThePreviousScreen)
{
    const auto state = shell.makeState();
    state->go(OV3Screen::welcome);
    EXPECT_FALSE(state->previousScreen());
    state->go(OV3Screen::junk);
    EXPECT_EQ(state->screen3(), OV3Screen::junk);
    EXPECT_EQ(state->previousScreen(), OV3Screen::welcome);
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
    state->setActiveSheet(ActiveSheet::update);
    int sheetChanges = 0;
    QObject::connect(state.get(), &AppState::activeSheetChanged, [&] { ++sheetChanges; });
    state->setActiveSheet(ActiveSheet::fdaWarning);
    EXPECT_FALSE(state->activeSheet());
    EXPECT_EQ(sheetChanges, 2);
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

    shell.bundle->values.insert(
        QStringLiteral("CFBundleShortVersionString"), QStringLiteral("3.0"));
    state->setActiveSheet(ActiveSheet::update);
    state->showWhatsNewManually();
    EXPECT_EQ(state->whatsNewRelease()->version, QStringLiteral("2.1.9"));
    EXPECT_EQ(state->activeSheet(), ActiveSheet::whatsNew);

    state->setActiveSheet(std::nullopt);
    state->setShowOnboarding(true);
    state->showWhatsNewManually();
    EXPECT_FALSE(state->activeSheet());

    AppState::Services empty = shell.services();
    empty.releases.clear();
    AppState bare(empty);
    bare.showWhatsNewManually();
    EXPECT_FALSE(bare.activeSheet());
    EXPECT_FALSE(bare.whatsNewRelease());
}

TEST_F(AppStateTest, CheckOutcomesAreWrittenAndAFailureKeepsTheOfferedUpdate)
{
    const auto state = startedState();
    state->setActiveSheet(ActiveSheet::fdaDemand); // keeps the sheet from opening
    state->checkForUpdates();
    shell.replyUpdate(QStringLiteral("2.2.0"));
    ASSERT_TRUE(state->availableUpdate());
    EXPECT_EQ(state->availableUpdate()->latestVersion, QStringLiteral("2.2.0"));
    EXPECT_TRUE(state->pendingUpdateSheet());

    state->checkForUpdates();
    shell.replyToCheck(false, QJsonDocument::fromJson(R"({"code":"missing_api_key"})").object());
    EXPECT_TRUE(state->updateCheckFailed());
    EXPECT_TRUE(state->updateConfigurationMissing());
    EXPECT_EQ(state->updateCheckErrorMessage(),
        QStringLiteral("Ta wersja Zorbelin nie sprawdza aktualizacji. Napisz do nas, wyślemy "
                       "poprawną wersję."));
    EXPECT_EQ(state->availableUpdate()->latestVersion, QStringLiteral("2.2.0"));

    state->checkForUpdates();
    shell.replyNoUpdate();
    EXPECT_FALSE(state->updateCheckFailed());
    EXPECT_FALSE(state->updateConfigurationMissing());
    EXPECT_TRUE(state->updateCheckErrorMessage().isEmpty());
    EXPECT_FALSE(state->availableUpdate());
    EXPECT_FALSE(state->pendingUpdateSheet());
}

TEST_F(AppStateTest, OverlappingChecksKeepTheOutcomeOfTheLastReply)
{
    const auto state = startedState();
    state->setActiveSheet(ActiveSheet::fdaDemand);
    state->checkForUpdates();
    state->checkForUpdates();
    shell.replyNoUpdate();
    shell.replyUpdate(QStringLiteral("2.3"));
    EXPECT_EQ(state->availableUpdate()->latestVersion, QStringLiteral("2.3"));
}

TEST_F(AppStateTest, AutomaticShowingFollowsChannelHistoryOnboardingAndWindows)
{
    struct Case {
        const char* name;
        QString channel;
        QString alreadyShown;
        bool onboarding;
        bool window;
        bool sheetOpen;
        QStringList log;
        bool opens;
        bool pending;
        bool notifies;
    };
    const QString v = QStringLiteral("aktualizacja 2.2");
    const Case cases[] = {
        { "development build", "dev", {}, false, true, false,
            { v + ": build deweloperski, nie zapraszam sam" }, false, false, false },
        { "no channel counts as public", QString(), {}, false, true, false,
            { v + ": okno widoczne, inne okno nakładkowe: brak", v + ": otwieram popup od razu" },
            true, false, false },
        { "already shown", "direct", "2.2", false, true, false, { v + ": już pokazana, pomijam" },
            false, false, false },
        { "during onboarding", "direct", {}, true, true, false,
            { v + ": trwa onboarding, odkładam" }, false, false, false },
        { "window hidden", "direct", {}, false, false, false,
            { v + ": okno schowane, inne okno nakładkowe: brak",
                v + ": okno schowane, wysyłam powiadomienie systemowe" },
            false, true, true },
        { "another sheet open", "direct", "2.1", false, true, true,
            { v + ": okno widoczne, inne okno nakładkowe: tak",
                v + ": czeka, aż zamknie się inne okno" },
            false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellHarness harness;
        harness.completeOnboarding();
        harness.setChannel(c.channel);
        harness.windowOnScreen = c.window;
        if (!c.alreadyShown.isEmpty())
            harness.settings->setValue(AppState::autoShownUpdateKey, c.alreadyShown);
        const auto state = harness.makeState();
        state->setShowOnboarding(c.onboarding);
        if (c.sheetOpen)
            state->setActiveSheet(ActiveSheet::whatsNew);
        state->checkForUpdates();
        harness.replyUpdate(QStringLiteral("2.2"));

        EXPECT_EQ(harness.logLines(QStringLiteral("update")), c.log);
        EXPECT_TRUE(state->availableUpdate());
        EXPECT_EQ(state->activeSheet() == ActiveSheet::update, c.opens);
        EXPECT_EQ(state->pendingUpdateSheet(), c.pending);
        EXPECT_EQ(harness.calls.contains(QStringLiteral("notify 2.2")), c.notifies);
        const QString recorded = harness.settings->stringValue(AppState::autoShownUpdateKey);
        EXPECT_EQ(
            recorded == QStringLiteral("2.2"), c.opens || c.alreadyShown == QStringLiteral("2.2"));
    }
}

TEST_F(AppStateTest, AHiddenWindowIsNotifiedAgainUntilTheSheetOpens)
{
    shell.windowOnScreen = false;
    const auto state = startedState();
    for (int i = 0; i < 2; ++i) {
        state->checkForUpdates();
        shell.replyUpdate(QStringLiteral("2.2"));
    }
    EXPECT_EQ(shell.calls.count(QStringLiteral("notify 2.2")), 2);

    // An activation while the window is still hidden leaves the sheet waiting.
    state->pokazZaleglaAktualizacjeJesliCzeka();
    EXPECT_TRUE(state->pendingUpdateSheet());
    shell.windowOnScreen = true;
    state->setActiveSheet(ActiveSheet::fdaDemand);
    state->pokazZaleglaAktualizacjeJesliCzeka();
    EXPECT_EQ(state->activeSheet(), ActiveSheet::fdaDemand);
    state->setShowOnboarding(true);
    state->setActiveSheet(std::nullopt);
    state->pokazZaleglaAktualizacjeJesliCzeka();
    EXPECT_FALSE(state->activeSheet());
    state->setShowOnboarding(false);
    state->pokazZaleglaAktualizacjeJesliCzeka();
    EXPECT_EQ(state->activeSheet(), ActiveSheet::update);
    EXPECT_FALSE(state->pendingUpdateSheet());
    EXPECT_EQ(shell.settings->stringValue(AppState::autoShownUpdateKey), QStringLiteral("2.2"));

    // Once shown, the same version is never offered by itself again.
    state->setActiveSheet(std::nullopt);
    state->checkForUpdates();
    shell.replyUpdate(QStringLiteral("2.2"));
    EXPECT_FALSE(state->activeSheet());
    EXPECT_FALSE(state->pendingUpdateSheet());
}

TEST_F(AppStateTest, PeriodicCheckEveryFourHoursThenMacStateChecks)
{
    const auto state = startedState();
    shell.clock.advance(14399s);
    EXPECT_EQ(shell.pendingChecks(), 0);
    shell.clock.advance(1s);
    ASSERT_EQ(shell.pendingChecks(), 1);
    shell.replyNoUpdate();
    EXPECT_EQ(shell.calls, (QStringList { "check_update 2.1.9", "mac-state checks" }));
    shell.clock.advance(14400s);
    EXPECT_EQ(shell.pendingChecks(), 1);
    // A failed check is followed by the Mac-state checks as well.
    shell.replyToCheck(false, std::nullopt);
    EXPECT_EQ(shell.calls.count(QStringLiteral("mac-state checks")), 2);
}

TEST_F(AppStateTest, WakeChecksOnlyWhenTheLastAttemptIsOverAnHourOld)
{
    const auto state = startedState();
    shell.clock.advance(3600s);
    shell.workspace->wake();
    EXPECT_EQ(shell.pendingChecks(), 0);
    EXPECT_TRUE(shell.calls.isEmpty());
    shell.clock.advance(1s);
    shell.workspace->wake();
    ASSERT_EQ(shell.pendingChecks(), 1);
    shell.replyNoUpdate();
    EXPECT_EQ(shell.calls, (QStringList { "check_update 2.1.9", "mac-state checks" }));
}

TEST_F(AppStateTest, WakeBeforeAnyAttemptChecksAtOnceAndObserverEndsWithTheState)
{
    auto state = shell.makeState();
    EXPECT_EQ(shell.workspace->wakeObservers(), 1);
    shell.workspace->wake();
    EXPECT_EQ(shell.calls, QStringList { "check_update 2.1.9" });
    state.reset();
    EXPECT_EQ(shell.workspace->wakeObservers(), 0);
    EXPECT_EQ(shell.clock.pendingCount(), 0) << "timers end with the state";
}

} // namespace
