/*
 * Checks when the application looks for an update and what it does with the answer. A check
 * records the attempt, asks the service and writes the outcome of the reply; a newer version then
 * opens the update sheet, leaves it waiting, sends a notification or is passed over. Checks start
 * from a direct call, a four-hour timer or the Mac waking, and the scheduled ones are followed by
 * the Mac-state checks. The harness supplies clock, settings, log and service and holds back
 * replies until a test gives them, while FakeHost plays the window.
 */
#include "Services/Updates/UpdateChecker.h"

#include "Services/Core/HubClient.h"
#include "support/ShellHarness.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{

// The window as the check sees it: the onboarding, another sheet, and the update sheet,
// which stays open once presented.
class FakeHost : public UpdateChecker::Host
{
public:
    explicit FakeHost(ShellHarness& shell)
        : shell_(shell)
    {
    }
    bool onboardingShown() const override { return onboarding; }
    bool sheetOpen() const override { return sheet; }
    // Reads the setting at the moment of presenting, which lets a test prove that the version was
    // recorded before the sheet opened. The sheet then counts as open, so it blocks a later one
    // until the test clears it.
    void presentUpdateSheet() override
    {
        ++presented;
        sheet = true;
        shownWhenPresented = shell_.settings->stringValue(UpdateChecker::autoShownUpdateKey);
    }

    bool onboarding = false;
    bool sheet = false;
    int presented = 0;
    QString shownWhenPresented;

private:
    // Held by reference, so the harness has to outlive the host.
    ShellHarness& shell_;
};

class UpdateCheckerTest : public ::testing::Test
{
protected:
    UpdateCheckerTest()
        : host(shell)
        , checker(shell.updateServices(), host)
    {
    }

    // The order matters: the host takes the harness and the checker takes both. Destruction runs
    // the other way, so the checker goes first, while its services and window still exist.
    ShellHarness shell;
    FakeHost host;
    UpdateChecker checker;
};

TEST_F(UpdateCheckerTest, CheckOutcomesAreWrittenAndAFailureKeepsTheOfferedUpdate)
{
    host.sheet = true; // keeps the sheet from opening
    int changes = 0;
    QObject::connect(&checker, &UpdateChecker::changed, [&] { ++changes; });
    checker.checkForUpdates();
    EXPECT_TRUE(checker.lastUpdateCheckAttempt());
    EXPECT_EQ(shell.calls, QStringList { "check_update 2.1.9" });
    shell.replyUpdate(QStringLiteral("2.2.0"));
    ASSERT_TRUE(checker.availableUpdate());
    EXPECT_EQ(checker.availableUpdate()->latestVersion, QStringLiteral("2.2.0"));
    EXPECT_TRUE(checker.pendingUpdateSheet());
    EXPECT_EQ(changes, 3) << "the attempt, the reply and the wait";

    checker.checkForUpdates();
    // The code missing_api_key raises its own flag beside the general failure and selects the
    // message shown to the user. The update offered earlier stays, because a failed check says
    // nothing about it.
    shell.replyToCheck(false, QJsonDocument::fromJson(R"({"code":"missing_api_key"})").object());
    EXPECT_TRUE(checker.updateCheckFailed());
    EXPECT_TRUE(checker.updateConfigurationMissing());
    EXPECT_EQ(checker.updateCheckErrorMessage(),
        QStringLiteral("Ta wersja Zorbelin nie sprawdza aktualizacji. Napisz do nas, wyślemy "
                       "poprawną wersję."));
    EXPECT_EQ(checker.availableUpdate()->latestVersion, QStringLiteral("2.2.0"));

    checker.checkForUpdates();
    // An answer without an update clears the error, the offered version and the waiting sheet
    // together, so no sheet can open later for an offer that has gone.
    shell.replyNoUpdate();
    EXPECT_FALSE(checker.updateCheckFailed());
    EXPECT_FALSE(checker.updateConfigurationMissing());
    EXPECT_TRUE(checker.updateCheckErrorMessage().isEmpty());
    EXPECT_FALSE(checker.availableUpdate());
    EXPECT_FALSE(checker.pendingUpdateSheet());
    EXPECT_EQ(host.presented, 0);
}

TEST_F(UpdateCheckerTest, OverlappingChecksKeepTheOutcomeOfTheLastReply)
{
    host.sheet = true;
    // The second check goes out while the first is unanswered, and neither reply is discarded. The
    // state simply follows whichever reply was applied last, here 2.3.
    checker.checkForUpdates();
    checker.checkForUpdates();
    shell.replyNoUpdate();
    shell.replyUpdate(QStringLiteral("2.3"));
    EXPECT_EQ(checker.availableUpdate()->latestVersion, QStringLiteral("2.3"));
}

TEST_F(UpdateCheckerTest, AutomaticShowingFollowsChannelHistoryOnboardingAndWindows)
{
    // alreadyShown is the version stored in the settings before the check. The last three fields
    // are the expected outcome: sheet opened, sheet left waiting, notification sent.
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
    // The log lines show the order of decisions. A development build, a version already shown and
    // onboarding each stop before the window is looked at, so they log one line and leave nothing
    // waiting. The last row has 2.1 as already shown, which does not hold back 2.2.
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
        harness.setChannel(c.channel);
        harness.windowOnScreen = c.window;
        if (!c.alreadyShown.isEmpty())
            harness.settings->setValue(UpdateChecker::autoShownUpdateKey, c.alreadyShown);
        FakeHost window(harness);
        window.onboarding = c.onboarding;
        window.sheet = c.sheetOpen;
        UpdateChecker check(harness.updateServices(), window);
        check.checkForUpdates();
        harness.replyUpdate(QStringLiteral("2.2"));

        EXPECT_EQ(harness.logLines(QStringLiteral("update")), c.log);
        // The offer itself is kept in all these cases; the conditions decide only whether it is
        // shown unasked.
        EXPECT_TRUE(check.availableUpdate());
        EXPECT_EQ(window.presented, c.opens ? 1 : 0);
        EXPECT_EQ(check.pendingUpdateSheet(), c.pending);
        EXPECT_EQ(harness.calls.contains(QStringLiteral("notify 2.2")), c.notifies);
        const QString recorded = harness.settings->stringValue(UpdateChecker::autoShownUpdateKey);
        // The version is recorded when the sheet opens, not when it waits or a notification goes
        // out. Otherwise a waiting update would already count as shown.
        EXPECT_EQ(
            recorded == QStringLiteral("2.2"), c.opens || c.alreadyShown == QStringLiteral("2.2"));
        if (c.opens) {
            EXPECT_EQ(window.shownWhenPresented, QStringLiteral("2.2"))
                << "recorded as shown before the sheet opens";
        }
    }
}

TEST_F(UpdateCheckerTest, AWaitingSheetOpensOnlyWhenNothingIsInTheWay)
{
    host.sheet = true;
    checker.checkForUpdates();
    shell.replyUpdate(QStringLiteral("2.2"));
    ASSERT_TRUE(checker.pendingUpdateSheet());

    struct Step {
        const char* name;
        bool sheet;
        bool onboarding;
        bool window;
    };
    // Each step has one obstacle and the other two conditions clear, so any one of them must be
    // enough to block.
    const Step blocked[] = {
        { "another sheet", true, false, true },
        { "onboarding", false, true, true },
        { "window hidden", false, false, false },
    };
    for (const Step& step : blocked) {
        SCOPED_TRACE(step.name);
        host.sheet = step.sheet;
        host.onboarding = step.onboarding;
        shell.windowOnScreen = step.window;
        // A blocked attempt leaves the sheet waiting, so this can be called again whenever a
        // window or sheet changes.
        checker.pokazZaleglaAktualizacjeJesliCzeka();
        EXPECT_EQ(host.presented, 0);
        EXPECT_TRUE(checker.pendingUpdateSheet());
    }
    host.sheet = false;
    host.onboarding = false;
    shell.windowOnScreen = true;
    checker.pokazZaleglaAktualizacjeJesliCzeka();
    EXPECT_EQ(host.presented, 1);
    EXPECT_FALSE(checker.pendingUpdateSheet());
    EXPECT_EQ(host.shownWhenPresented, QStringLiteral("2.2"));

    // Nothing waits any more, so a second call opens nothing.
    host.sheet = false;
    // Presenting had marked the sheet as open, so it is cleared first. The absence of a second
    // sheet then comes from the waiting mark and not from a sheet in the way.
    checker.pokazZaleglaAktualizacjeJesliCzeka();
    EXPECT_EQ(host.presented, 1);
}

TEST_F(UpdateCheckerTest, PeriodicCheckEveryFourHoursThenMacStateChecks)
{
    // Four hours are 14,400 seconds: nothing happens at 14,399 and the check starts one second
    // later.
    shell.clock.advance(14399s);
    EXPECT_EQ(shell.pendingChecks(), 0);
    shell.clock.advance(1s);
    ASSERT_EQ(shell.pendingChecks(), 1);
    shell.replyNoUpdate();
    // The Mac-state checks appear after the reply, not when the timer fires.
    EXPECT_EQ(shell.calls, (QStringList { "check_update 2.1.9", "mac-state checks" }));
    // A further full period starts another check, so the timer repeats.
    shell.clock.advance(14400s);
    EXPECT_EQ(shell.pendingChecks(), 1);
    // A failed check is followed by the Mac-state checks as well.
    shell.replyToCheck(false, std::nullopt);
    EXPECT_EQ(shell.calls.count(QStringLiteral("mac-state checks")), 2);
}

TEST_F(UpdateCheckerTest, OnlyAScheduledCheckIsFollowedByTheMacStateChecks)
{
    checker.checkForUpdates();
    shell.replyNoUpdate();
    EXPECT_EQ(shell.calls, QStringList { "check_update 2.1.9" });
    // runScheduledCheck() is the path that adds the Mac-state checks; the direct call above ended
    // with its reply.
    checker.runScheduledCheck();
    shell.replyNoUpdate();
    EXPECT_EQ(shell.calls,
        (QStringList { "check_update 2.1.9", "check_update 2.1.9", "mac-state checks" }));
}

TEST_F(UpdateCheckerTest, WakeChecksOnlyWhenTheLastAttemptIsOverAnHourOld)
{
    checker.checkForUpdates();
    shell.replyNoUpdate();
    shell.calls.clear();
    // The hour is exclusive: 3600 seconds after the last attempt a wake does nothing, at 3601 it
    // checks. Such a check counts as scheduled, so the Mac-state checks follow it.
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

TEST(UpdateCheckerLifetimeTest, WakeBeforeAnyAttemptChecksAtOnceAndEverythingEndsWithTheCheck)
{
    ShellHarness shell;
    FakeHost host(shell);
    auto checker = std::make_unique<UpdateChecker>(shell.updateServices(), host);
    EXPECT_EQ(shell.workspace->wakeObservers(), 1);
    // With no earlier attempt there is no age to compare, so the wake checks at once.
    shell.workspace->wake();
    EXPECT_EQ(shell.calls, QStringList { "check_update 2.1.9" });
    // Destroying the checker must remove its wake observer and cancel its timer, as either would
    // otherwise call into an object that no longer exists.
    checker.reset();
    EXPECT_EQ(shell.workspace->wakeObservers(), 0);
    EXPECT_EQ(shell.clock.pendingCount(), 0) << "the periodic timer ends with the check";
    // A reply after the check is gone is dropped.
    shell.replyNoUpdate();
    // The Mac-state checks that would follow a scheduled check are absent too, so the late reply
    // set nothing in motion.
    EXPECT_EQ(shell.calls, QStringList { "check_update 2.1.9" });
}

} // namespace

TEST_F(UpdateCheckerTest, AReplyGivenInsideTheCallIsWrittenBeforeTheMacStateChecksFollow)
{
    // A service may reply inside the check that asked for it.
    UpdateChecker::Services services = shell.updateServices();
    // This service calls reply before it returns, so the checker must have recorded the attempt
    // before calling it. Recording it afterwards would put the signals in the wrong order.
    services.checkUpdate = [this](const QString& version, const UpdateChecker::Reply& reply) {
        shell.calls << QStringLiteral("check_update ") + version;
        reply(false, QJsonDocument::fromJson(R"({"code":"missing_api_key"})").object());
    };
    UpdateChecker check(services, host);
    QStringList seen;
    // Notes the state at each signal: the first comes with the attempt, before an outcome exists,
    // the second with the failure already written.
    QObject::connect(&check, &UpdateChecker::changed, [&] {
        seen << (check.updateConfigurationMissing() ? QStringLiteral("missing")
                                                    : QStringLiteral("asked"));
    });
    check.runScheduledCheck();
    EXPECT_TRUE(check.lastUpdateCheckAttempt());
    EXPECT_TRUE(check.updateCheckFailed());
    EXPECT_TRUE(check.updateConfigurationMissing());
    EXPECT_EQ(seen, (QStringList { "asked", "missing" }));
    EXPECT_EQ(shell.calls, (QStringList { "check_update 2.1.9", "mac-state checks" }));
    EXPECT_EQ(host.presented, 0);
}

TEST_F(UpdateCheckerTest, TheClientsAnswerGivenAtOnceIsHandedOverAfterTheCheckHasReturned)
{
    // Without a key the application's client answers before it returns; the check is still
    // under way when it returns, and the reply and the Mac-state checks come after.
    HubClient keyless({}, &shell.logger());
    ASSERT_FALSE(keyless.hasConfiguredAPIKey());
    UpdateChecker::Services services = shell.updateServices();
    // Only the update check comes from the real client; the other services remain the harness's,
    // so the Mac-state checks are still recorded in shell.calls.
    services.checkUpdate = UpdateChecker::Services::defaults(keyless).checkUpdate;
    UpdateChecker check(services, host);
    check.runScheduledCheck();
    EXPECT_TRUE(check.lastUpdateCheckAttempt());
    EXPECT_FALSE(check.updateCheckFailed());
    // The client's check does not pass through the harness, so no check_update entry appears here,
    // and the Mac-state checks are still to come.
    EXPECT_TRUE(shell.calls.isEmpty());

    // Handling the queued events delivers the client's answer. The failure is written now, and the
    // Mac-state checks follow as after any scheduled check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(check.updateCheckFailed());
    EXPECT_TRUE(check.updateConfigurationMissing());
    EXPECT_EQ(shell.calls, QStringList { "mac-state checks" });
    EXPECT_EQ(host.presented, 0);
}
