/*
 * Checks how one startup row reacts to the outcome of a switch request. A test builds a row around
 * a startup item, calls toggle(), and then ends the request by hand through PendingToggles, which
 * holds it until finish() is called. Between the two calls the row must be busy and the item
 * unchanged. Afterwards the tests compare the item, the count kept by the row's callback, the
 * notice, the dividers and the log. The fixture shares its logger, its pending requests and its
 * counter among the rows a test creates.
 */
#include "Views3/Screens/Startup/AutoRowState.h"

#include "support/LoggedLines.h"

#include "support/PendingToggles.h"
#include "support/StartupItems.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

using Kind = StartupToggleResult::Kind;

class AutoRowStateTest : public testing::Test
{
protected:
    // Builds a row wired to the fixture: its requests land in toggles and its log lines in logger.
    // The callback captures the fixture and only counts, so a test can tell whether the row
    // reported a change. The item stays shared with the caller, who can still read it once the row
    // is gone.
    std::unique_ptr<AutoRowState> row(std::shared_ptr<StartupItem> item, bool showsDivider = true)
    {
        return std::make_unique<AutoRowState>(
            std::move(item), showsDivider, [this] { ++stateChanges; },
            AutoRowState::Services { toggles.run(), &logger });
    }
    QStringList logLines() { return loggedLines(logger); }

    // Declared before the logger that writes into it, so the folder exists first and is removed
    // last.
    QTemporaryDir folder;
    AppLogger logger { folder.path() };
    PendingToggles toggles;
    int stateChanges = 0;
};

TEST_F(AutoRowStateTest, EveryResultSetsTheItemTheCallbackTheNoticeAndTheLogAsItsRowSays)
{
    // One row of the table: the switch asked for (from, to), the result that ends it, and the four
    // effects expected. A notice of nullopt means that none is shown, and an empty log means that
    // not a single line is written.
    struct Case {
        const char* what;
        bool from;
        bool to;
        StartupToggleResult result;
        bool enabledAfter;
        bool callsBack;
        std::optional<QString> notice;
        QStringList log;
    };
    const QString failedOff = QStringLiteral("Nie udało się tego wyłączyć. Spróbuj ponownie.");
    const QString failedOn = QStringLiteral("Nie udało się tego włączyć. Spróbuj ponownie.");
    const Case cases[] = {
        { "off, success", true, false, StartupToggleResult::success(), false, true, std::nullopt,
            { "[INFO] [startup] Autostart: wyłączono com.example.sync" } },
        { "on, success", false, true, StartupToggleResult::success(), true, true, std::nullopt,
            { "[INFO] [startup] Autostart: włączono com.example.sync" } },
        { "cancelled", true, false, StartupToggleResult::cancelled(), true, false, std::nullopt,
            {} },
        { "system protected", true, false, StartupToggleResult::systemProtected(), true, false,
            QStringLiteral("macOS chroni tę usługę i nie pozwala jej wyłączyć. To zabezpieczenie "
                           "systemu, nie błąd programu."),
            {} },
        { "may return", true, false, StartupToggleResult::mayReturnAfterRestart(), false, true,
            QStringLiteral("Wyłączone, ale po ponownym uruchomieniu Maca może wrócić."), {} },
        { "failed off", true, false, StartupToggleResult::failed("Boot-out failed: 5"), true, false,
            failedOff,
            { "[ERROR] [startup] Autostart: wyłączenie com.example.sync nie powiodło się: "
              "Boot-out "
              "failed: 5" } },
        // A failed switch on says so; the result's message reaches the log only.
        { "failed on", false, true, StartupToggleResult::failed("Bootstrap failed: 5"), false,
            false, failedOn,
            { "[ERROR] [startup] Autostart: włączenie com.example.sync nie powiodło się: "
              "Bootstrap "
              "failed: 5" } },
    };
    // For "may return" the item goes from on to off and the callback runs once, as after a
    // success, yet a notice appears and the log stays empty. For "failed off" the item stays on,
    // the callback is not run, and the message "Boot-out failed: 5" shows up in the log but not in
    // the notice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder and logger per case keep the log comparison exact, since lines from earlier
        // cases would otherwise be counted too. That is why the row is built here by hand and not
        // with row(), which uses the fixture's logger.
        QTemporaryDir logFolder;
        AppLogger caseLogger(logFolder.path());
        // The counter belongs to the fixture and would carry over from the previous case.
        stateChanges = 0;
        const auto item
            = StartupItems::make({ .name = QStringLiteral("com.example.sync"), .enabled = c.from });
        AutoRowState state(
            item, true, [this] { ++stateChanges; },
            AutoRowState::Services { toggles.run(), &caseLogger });
        QSignalSpy announced(item.get(), &StartupItem::changed);

        state.toggle(c.to);
        EXPECT_TRUE(state.busy());
        // Stops the test here if nothing is pending, because front() on an empty list is
        // undefined.
        ASSERT_EQ(toggles.pending().size(), 1u);
        EXPECT_EQ(toggles.pending().front().enable, c.to);
        EXPECT_EQ(item->enabled(), c.from) << "nothing changes before the result";

        toggles.finish(c.result);
        EXPECT_FALSE(state.busy());
        EXPECT_EQ(item->enabled(), c.enabledAfter);
        EXPECT_EQ(stateChanges, c.callsBack ? 1 : 0);
        EXPECT_EQ(state.errorMessage(), c.notice);
        EXPECT_EQ(loggedLines(caseLogger), c.log);
        // Every result reaches the switch, which reads the item again: a refused one springs
        // back to where it was.
        EXPECT_EQ(announced.count(), 1);
    }
}

TEST_F(AutoRowStateTest, ANewSwitchOrZamknijClosesTheNoticeAndTheDividerMovesBelowIt)
{
    // The row is built with showsDivider set to !last, so the first round has a middle row with a
    // divider and the second a last row without one.
    for (const bool last : { false, true }) {
        SCOPED_TRACE(last ? "last row" : "middle row");
        const auto item = StartupItems::make({ .enabled = true });
        auto state = row(item, !last);
        EXPECT_EQ(state->rowDividerShown(), !last);
        EXPECT_FALSE(state->noticeDividerShown());

        state->toggle(false);
        toggles.finish(StartupToggleResult::systemProtected());
        ASSERT_TRUE(state->errorMessage());
        // The row's own divider gives way to the line under the notice, which the last row
        // never draws.
        EXPECT_FALSE(state->rowDividerShown());
        EXPECT_EQ(state->noticeDividerShown(), !last);

        // The refusal left the item on, so switching off can be asked for again. The notice must
        // close as soon as the request starts, before any result arrives.
        state->toggle(false);
        EXPECT_EQ(state->errorMessage(), std::nullopt) << "a new switch closes the notice";
        EXPECT_EQ(state->rowDividerShown(), !last);
        toggles.finish(StartupToggleResult::failed("x"));
        ASSERT_TRUE(state->errorMessage());

        // The spy starts once the notice is open, so it counts only what dismissNotice()
        // announces: one signal for closing, and none for the second call.
        QSignalSpy changed(state.get(), &AutoRowState::changed);
        state->dismissNotice();
        EXPECT_EQ(state->errorMessage(), std::nullopt);
        EXPECT_EQ(state->rowDividerShown(), !last);
        EXPECT_FALSE(state->noticeDividerShown());
        EXPECT_EQ(changed.count(), 1);
        state->dismissNotice();
        EXPECT_EQ(changed.count(), 1) << "nothing to close";
    }
}

TEST_F(AutoRowStateTest, RowsSwitchIndependently)
{
    const auto first = StartupItems::make({ .name = QStringLiteral("a"), .enabled = true });
    const auto second = StartupItems::make({ .name = QStringLiteral("b"), .enabled = false });
    auto a = row(first);
    auto b = row(second);
    // Both requests are pending at once. finish() answers the older one first, so "no" goes to row
    // a and the later success to row b.
    a->toggle(false);
    b->toggle(true);
    EXPECT_TRUE(a->busy());
    EXPECT_TRUE(b->busy());
    toggles.finish(StartupToggleResult::failed("no"));
    EXPECT_FALSE(a->busy());
    EXPECT_TRUE(a->errorMessage());
    EXPECT_TRUE(b->busy()) << "the other request is still in flight";
    EXPECT_FALSE(b->errorMessage());
    toggles.finish(StartupToggleResult::success());
    EXPECT_TRUE(second->enabled());
    EXPECT_FALSE(b->errorMessage());
    EXPECT_TRUE(a->errorMessage()) << "the first row's notice stays";
}

TEST_F(AutoRowStateTest, ASwitchEndingAfterItsRowIsGoneStillSetsTheItemAndLogs)
{
    for (const StartupToggleResult& result :
        { StartupToggleResult::success(), StartupToggleResult::failed("gone") }) {
        const auto item = StartupItems::make({ .name = QStringLiteral("late"), .enabled = true });
        auto state = row(item);
        state->toggle(false);
        // Destroys the row between request and result, so what follows has to work without it.
        state.reset();
        toggles.finish(result);
        // Success switches the item off; the failure leaves it on.
        EXPECT_EQ(item->enabled(), result.kind != Kind::success);
        EXPECT_EQ(stateChanges, 0) << "the row's callback goes with the row";
    }
    // Read after the loop, so the shared logger holds the lines of both rounds in the order they
    // ran.
    EXPECT_EQ(logLines(),
        (QStringList { "[INFO] [startup] Autostart: wyłączono late",
            "[ERROR] [startup] Autostart: wyłączenie late nie powiodło się: gone" }));
}

} // namespace
