/*
 * Drives the whole startup screen through its widgets and checks what a user would see, along with
 * the log and the faked launchd state. A test usually seeds the fake Mac, sets how osascript or
 * the toggle service answers, lets listed() open the screen and wait for the listing, and then
 * clicks. Results arrive through the event loop, so the tests wait on scanning() or busy() and
 * call settle() before they look at widgets. Rows belong to one listing: after a rescan or a new
 * screen they must be fetched again.
 */
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Toggle.h"
#include "DesignSystem3/Graphics/OV3Spinner.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "Services/Startup/StartupManager.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/Startup/AutoScreen3.h"
#include "Views3/Screens/Startup/AutoStartupRow.h"

#include "AutoScreenFixture.h"
#include "support/PendingToggles.h"

#include <QPushButton>
#include <QScrollArea>
#include <QSemaphore>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

// The screen as the user meets it on the fake Mac: the real listing, owner lookup and
// switching, with launchd and the administrator prompt faked at the process boundary.
class AutoScreenFlowTest : public AutoScreenFixture
{
protected:
    // Borrows the fixture's logger, thread pool and owner resolver through the services, so it
    // must not outlive them.
    std::unique_ptr<AutoScreen3> screen;

    void TearDown() override
    {
        // The screen goes first, so the base class waits for the pool and delivers the remaining
        // events with no screen left to receive them.
        screen.reset();
        AutoScreenFixture::TearDown();
    }

    // Showing the screen is what starts the first listing, so seeding has to be done before this
    // call. Without an argument the screen gets the fixture's services; a test passes its own to
    // replace the toggle. An earlier screen is destroyed when the new one takes its place.
    AutoScreen3& open(std::optional<AutoScreenState::Services> with = std::nullopt)
    {
        screen = std::make_unique<AutoScreen3>(with ? *with : services());
        screen->resize(1000, 800);
        screen->show();
        return *screen;
    }
    void settle()
    {
        // One handled event can post another, as layouts and deferred updates do, so a single pass
        // may not be enough. The passes only handle what is already queued; they do not wait for
        // work on other threads.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    bool shows(const QString& name) const
    {
        // A name without a widget counts as not shown. Visibility is taken relative to the screen,
        // so it does not depend on whether the window itself is on display.
        auto* widget = screen->findChild<QWidget*>(name);
        return widget && widget->isVisibleTo(screen.get());
    }
    QString subtitle() const
    {
        return screen->findChild<OV3TextBlock*>(QStringLiteral("auto-subtitle"))->text();
    }
    QString footer() const
    {
        return screen->findChild<OV3TextBlock*>(QStringLiteral("auto-footer-summary"))->text();
    }
    OV3Button* rescan() const
    {
        return screen->findChild<OV3Button*>(QStringLiteral("auto-rescan"));
    }
    AutoStartupRow* rowNamed(const QString& name) const
    {
        // Finds a row by its item's name, which for the seeded jobs is the launchd label. ASSERT
        // macros need a function returning void, so a miss is recorded as a failure and null is
        // returned for the caller to stop on. The pointer is good only until the listing is
        // replaced.
        for (AutoStartupRow* row : screen->rows())
            if (row->state().item().name() == name)
                return row;
        ADD_FAILURE() << "no row " << name.toStdString();
        return nullptr;
    }
    // Runs the first listing to its end.
    void listed(std::optional<AutoScreenState::Services> with = std::nullopt)
    {
        open(with);
        ASSERT_TRUE(listingEnds(screen->state()));
        settle();
    }
    static QString labelOf(const AutoStartupRow& row) { return row.state().item().name(); }
};

TEST_F(AutoScreenFlowTest, TheFirstVisitShowsTheLoadingCardThenTheListWithTheNoticeAndFooter)
{
    // Seeds four jobs, so the counts below come from 4 items, one of which is switched off.
    seedHome();
    // Written before the screen opens, so the fake launchctl already reports this label as
    // disabled when the listing asks. No lock is needed, as no other thread uses the map yet.
    disabled[gui()].insert(QStringLiteral("com.google.keystone.agent"));
    open();
    // Shown with nothing listed, the screen starts listing at once.
    EXPECT_TRUE(screen->state().scanning());
    // Checked before any waiting, while the first listing is still under way: the loading card and
    // the intro stand alone, and a rescan cannot be started on top.
    EXPECT_TRUE(shows(QStringLiteral("auto-loading")));
    EXPECT_TRUE(shows(QStringLiteral("auto-intro")));
    EXPECT_FALSE(shows(QStringLiteral("auto-list")));
    EXPECT_FALSE(shows(QStringLiteral("auto-empty")));
    EXPECT_FALSE(shows(QStringLiteral("auto-footer")));
    EXPECT_FALSE(rescan()->isEnabled());
    EXPECT_EQ(subtitle(),
        QStringLiteral("Sprawdzanie autostartu… Wyłączenie nie usuwa programu, tylko przestaje "
                       "go uruchamiać z Makiem."));

    ASSERT_TRUE(listingEnds(screen->state()));
    settle();
    EXPECT_FALSE(shows(QStringLiteral("auto-loading")));
    EXPECT_TRUE(shows(QStringLiteral("auto-list")));
    EXPECT_TRUE(shows(QStringLiteral("auto-intro")));
    EXPECT_TRUE(shows(QStringLiteral("auto-footer")));
    EXPECT_TRUE(rescan()->isEnabled());
    EXPECT_EQ(subtitle(),
        QStringLiteral("4 pozycje uruchamiają się z Makiem. Wyłączenie nie usuwa programu, tylko "
                       "przestaje go uruchamiać z Makiem."));
    // Four items with one disabled give 3 on and 1 off.
    EXPECT_EQ(footer(), QStringLiteral("3 pozycje włączone · 1 wyłączona"));
    // The footer sits below the scrolling list, not in it.
    EXPECT_EQ(screen->page()->footer(), screen->findChild<QWidget*>(QStringLiteral("auto-footer")));
    EXPECT_FALSE(screen->page()->scrollArea()->widget()->isAncestorOf(screen->page()->footer()));

    // The listing's order, by name, with the last row alone without a divider.
    const QList<AutoStartupRow*> rows = screen->rows();
    // Compared by label as one list, so a missing, extra or misplaced row fails alike.
    QStringList names;
    for (AutoStartupRow* row : rows)
        names << labelOf(*row);
    EXPECT_EQ(names,
        (QStringList { "com.dropbox.DropboxMacUpdate.agent", "com.example.daemon",
            "com.example.helper", "com.google.keystone.agent" }));
    // With four rows, indexes 0 to 2 have a divider and index 3 has none.
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->row()->showsDivider(), i + 1 < rows.size()) << i;

    // The owner was looked up before the list came: the row reads the resolver's cache.
    EXPECT_EQ(owners->appPath(rows[0]->state().item()),
        mac.system(QStringLiteral("/Applications/Dropbox.app")));
    // Index 3 is com.google.keystone.agent, the label put into the disabled set before the screen
    // opened.
    EXPECT_EQ(rows[3]->statusText()->text(), QStringLiteral("Autostart wyłączony"));
    EXPECT_FALSE(rows[3]->toggle()->isOn());
    EXPECT_TRUE(rows[0]->toggle()->isOn());
    EXPECT_EQ(logLines(), QStringList { "[INFO] [startup] Autostart: znaleziono 4 pozycji" });
}

TEST_F(AutoScreenFlowTest, ARescanKeepsTheListThenReplacesItWithNewItemsAndClosesNotices)
{
    seedHome();
    // Makes the administrator's prompt fail, so that switching the daemon leaves a notice for the
    // rescan to clear.
    runner->respond(QStringLiteral("/usr/bin/osascript"),
        FakeProcessRunner::exited(1, {}, "execution error: Operation not permitted (1)\n"));
    listed();
    AutoStartupRow* daemon = rowNamed(QStringLiteral("com.example.daemon"));
    ASSERT_NE(daemon, nullptr);
    daemon->toggle()->click();
    ASSERT_TRUE(waitUntil([daemon] { return !daemon->state().busy(); }));
    settle();
    ASSERT_TRUE(daemon->state().errorMessage());
    EXPECT_TRUE(daemon->notice()->isVisibleTo(screen.get()));
    // Copied now, because the finished rescan replaces the rows and the daemon pointer must not be
    // used after that.
    const QUuid oldId = daemon->state().item().id();

    // Added after the first listing, so only the rescan can find it: 4 items become 5.
    mac.userLaunchAgent(QStringLiteral("com.example.new.plist"),
        { .label = QStringLiteral("com.example.new"), .program = QStringLiteral("/bin/true") });
    rescan()->click();
    // While it runs, the old list, its notice, the intro and the footer stay.
    EXPECT_TRUE(screen->state().scanning());
    EXPECT_FALSE(rescan()->isEnabled());
    EXPECT_FALSE(shows(QStringLiteral("auto-loading")));
    EXPECT_TRUE(shows(QStringLiteral("auto-list")));
    EXPECT_TRUE(shows(QStringLiteral("auto-intro")));
    EXPECT_TRUE(shows(QStringLiteral("auto-footer")));
    EXPECT_EQ(screen->rows().size(), 4);
    EXPECT_TRUE(subtitle().startsWith(QStringLiteral("4 pozycje uruchamiają się z Makiem.")));

    ASSERT_TRUE(listingEnds(screen->state()));
    settle();
    // The Polish wording changes with the number: 4 takes "pozycje uruchamiają", 5 takes "pozycji
    // uruchamia". Going from 4 to 5 therefore checks the verb and noun as well as the count.
    EXPECT_TRUE(subtitle().startsWith(QStringLiteral("5 pozycji uruchamia się z Makiem.")));
    const QList<AutoStartupRow*> rows = screen->rows();
    ASSERT_EQ(rows.size(), 5);
    for (AutoStartupRow* row : rows) {
        // A fresh id on each row shows that the items were replaced and not updated in place,
        // which is also why the daemon's old notice is gone.
        EXPECT_NE(row->state().item().id(), oldId);
        EXPECT_FALSE(row->state().errorMessage()) << labelOf(*row).toStdString();
        EXPECT_FALSE(row->notice()->isVisibleTo(screen.get()));
    }
    // Only the two listings are logged. The refused switch in between showed its notice without
    // adding a line.
    EXPECT_EQ(logLines(),
        (QStringList { "[INFO] [startup] Autostart: znaleziono 4 pozycji",
            "[INFO] [startup] Autostart: znaleziono 5 pozycji" }));
}

TEST_F(AutoScreenFlowTest, SwitchingAUserAgentChangesItsStatusAndTheFooterAtOnce)
{
    seedHome();
    // The real request, held until the test has seen it in flight: answered before the
    // click returned, it would show its outcome at once (the test below).
    auto held = std::make_shared<QSemaphore>();
    // Replaces only the toggle; the listing and the owner lookup remain the fixture's.
    AutoScreenState::Services s = services();
    // A worker thread blocks on the semaphore, and the real toggle follows once the test releases
    // it. The semaphore is captured by shared pointer so it lives as long as the worker needs it.
    // The item is captured by reference and must outlive the request, so the test keeps the screen
    // open until each switch has ended. Waiting for the inner result happens off the interface's
    // thread.
    s.toggle = [held](const StartupItem& item, bool enable) {
        return QtConcurrent::run([held] { held->acquire(); }).then([&item, enable] {
            return StartupManager::toggle(item, enable).result();
        });
    };
    listed(s);
    EXPECT_EQ(footer(), QStringLiteral("4 pozycje włączone · 0 wyłączonych"));
    AutoStartupRow* row = rowNamed(QStringLiteral("com.dropbox.DropboxMacUpdate.agent"));
    ASSERT_NE(row, nullptr);

    row->toggle()->click();
    // The spinner stands in for the switch while the request is in flight.
    EXPECT_TRUE(row->state().busy());
    EXPECT_FALSE(row->toggle()->isVisibleTo(screen.get()));
    EXPECT_TRUE(row->spinner()->isVisibleTo(screen.get()));
    // Lets exactly one request through. The second click below takes a permit of its own and needs
    // another release.
    held->release();
    ASSERT_TRUE(waitUntil([row] { return !row->state().busy(); }));
    settle();

    EXPECT_TRUE(row->toggle()->isVisibleTo(screen.get()));
    EXPECT_FALSE(row->spinner()->isVisibleTo(screen.get()));
    EXPECT_FALSE(row->toggle()->isOn());
    EXPECT_EQ(row->statusText()->text(), QStringLiteral("Autostart wyłączony"));
    EXPECT_EQ(footer(), QStringLiteral("3 pozycje włączone · 1 wyłączona"));
    EXPECT_FALSE(row->state().errorMessage());
    // One completed switch raises the version by one; a cancelled switch, in the next test, leaves
    // it at 0.
    EXPECT_EQ(screen->state().togglesVersion(), 1);
    {
        // The fake launchctl changes this map under the same lock, possibly on another thread. The
        // braces free the lock before the next click; held any longer, it would block launchctl
        // while the test waits for its answer.
        QMutexLocker locker(&launchdLock);
        EXPECT_TRUE(disabled[gui()].contains(QStringLiteral("com.dropbox.DropboxMacUpdate.agent")));
    }
    EXPECT_EQ(logLines().last(),
        QStringLiteral("[INFO] [startup] Autostart: wyłączono com.dropbox.DropboxMacUpdate.agent"));

    // And on again.
    row->toggle()->click();
    // The second permit, for switching back on.
    held->release();
    ASSERT_TRUE(waitUntil([row] { return !row->state().busy(); }));
    settle();
    EXPECT_TRUE(row->toggle()->isOn());
    EXPECT_EQ(row->statusText()->text(), QStringLiteral("Autostart włączony"));
    EXPECT_EQ(footer(), QStringLiteral("4 pozycje włączone · 0 wyłączonych"));
    EXPECT_EQ(logLines().last(),
        QStringLiteral("[INFO] [startup] Autostart: włączono com.dropbox.DropboxMacUpdate.agent"));
}

TEST_F(AutoScreenFlowTest, ACancelledSystemSwitchSpringsBackWithoutNoticeOrLogLine)
{
    seedHome();
    // Exit code 1 alone does not tell the outcomes apart: this text with -128 ends as a
    // cancellation, while other texts with the same code lead to a notice in the neighbouring
    // tests.
    runner->respond(QStringLiteral("/usr/bin/osascript"),
        FakeProcessRunner::exited(1, {}, "execution error: User canceled. (-128)\n"));
    listed();
    AutoStartupRow* row = rowNamed(QStringLiteral("com.example.helper"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->toggle()->isOn());

    row->toggle()->click();
    ASSERT_TRUE(waitUntil([row] { return !row->state().busy(); }));
    settle();
    // Renders the switch once, so the checks below also cover what painting might change in its
    // state.
    row->toggle()->grab();
    EXPECT_TRUE(row->toggle()->isOn());
    EXPECT_TRUE(row->toggle()->isChecked()) << "the switch shows the unchanged item";
    EXPECT_TRUE(row->state().item().enabled());
    EXPECT_EQ(row->statusText()->text(), QStringLiteral("Autostart włączony"));
    EXPECT_FALSE(row->state().errorMessage());
    EXPECT_FALSE(row->notice()->isVisibleTo(screen.get()));
    EXPECT_EQ(footer(), QStringLiteral("4 pozycje włączone · 0 wyłączonych"));
    // The item did not change, so there is nothing for the footer to count again.
    EXPECT_EQ(screen->state().togglesVersion(), 0);
    EXPECT_EQ(logLines(), QStringList { "[INFO] [startup] Autostart: znaleziono 4 pozycji" });
    // The prompt was really asked for, once.
    int prompts = 0;
    // Adds 1 for each call to osascript and 0 for other programs. The count proves that the switch
    // came back because the prompt was cancelled, and not because no request was made.
    for (const FakeProcessRunner::Call& call : runner->calls())
        prompts += call.program == QStringLiteral("/usr/bin/osascript");
    EXPECT_EQ(prompts, 1);
}

TEST_F(AutoScreenFlowTest, AnEmptyListingShowsTheEmptyBoxWithoutFooterAndLogsZero)
{
    // Nothing was seeded, so the listing ends with no items.
    listed();
    EXPECT_FALSE(shows(QStringLiteral("auto-loading")));
    EXPECT_TRUE(shows(QStringLiteral("auto-empty")));
    EXPECT_FALSE(shows(QStringLiteral("auto-intro")));
    EXPECT_FALSE(shows(QStringLiteral("auto-list")));
    EXPECT_FALSE(shows(QStringLiteral("auto-footer")));
    // Zero takes the same Polish form as 5: "pozycji uruchamia".
    EXPECT_EQ(subtitle(),
        QStringLiteral("0 pozycji uruchamia się z Makiem. Wyłączenie nie usuwa programu, tylko "
                       "przestaje go uruchamiać z Makiem."));
    EXPECT_EQ(logLines(), QStringList { "[INFO] [startup] Autostart: znaleziono 0 pozycji" });

    // Shown again with nothing listed and no listing running, it lists again.
    screen->hide();
    // Being shown starts a listing only because the list is empty and none is running; the second
    // log line below confirms that it ran to its end.
    screen->show();
    EXPECT_TRUE(screen->state().scanning());
    ASSERT_TRUE(listingEnds(screen->state()));
    EXPECT_EQ(logLines().size(), 2);
}

TEST_F(AutoScreenFlowTest, TheRowShowsTheVerdictAndTheNoticesZamknijClosesIt)
{
    seedHome();
    // This answer ends as a plain failure, which gives both the "try again" notice and an error
    // line in the log.
    runner->respond(QStringLiteral("/usr/bin/osascript"),
        FakeProcessRunner::exited(1, {}, "Boot-out failed: 5: Input/output error\n"));
    listed();
    AutoStartupRow* daemon = rowNamed(QStringLiteral("com.example.daemon"));
    ASSERT_NE(daemon, nullptr);
    // Searched within this row only, as other rows may carry a badge of the same name.
    const auto badges = daemon->findChildren<OV3Badge*>(QStringLiteral("verdict-badge"));
    ASSERT_EQ(badges.size(), 1);
    // The expected badge is derived from the item's own ocena, so the test checks how the row
    // presents a verdict and does not fix its wording. The first of the ustalenia supplies the
    // badge's text and the start of the detail text.
    const auto& ocena = daemon->state().item().ocena();
    ASSERT_TRUE(ocena);
    EXPECT_EQ(badges[0]->text(), ocena->ustalenia.first().plakietka);
    // A poziom of podejrzane gives the impactHigh badge, and any other level gives warn.
    EXPECT_EQ(badges[0]->kind(),
        ocena->poziom == PoziomUwagi::podejrzane ? OV3BadgeKind::impactHigh : OV3BadgeKind::warn);
    EXPECT_TRUE(daemon->row()->detailText()->text().startsWith(ocena->ustalenia.first().opis));

    daemon->toggle()->click();
    ASSERT_TRUE(waitUntil([daemon] { return !daemon->state().busy(); }));
    settle();
    EXPECT_EQ(daemon->state().errorMessage(),
        QStringLiteral("Nie udało się tego wyłączyć. Spróbuj ponownie."));
    EXPECT_TRUE(daemon->notice()->isVisibleTo(screen.get()));
    // A middle row: the line under the notice takes the place of the row's divider.
    EXPECT_FALSE(daemon->row()->showsDivider());
    EXPECT_TRUE(daemon->noticeDivider()->isVisibleTo(screen.get()));
    // Only the beginning is compared, because the rest of the line carries the message of the
    // failed command.
    EXPECT_TRUE(logLines().last().startsWith(QStringLiteral(
        "[ERROR] [startup] Autostart: wyłączenie com.example.daemon nie powiodło się: ")))
        << logLines().last().toStdString();

    // Looked up under the daemon's row, so the click cannot reach the close button of another row.
    auto* close = daemon->findChild<QPushButton*>(QStringLiteral("startup-error-close"));
    ASSERT_NE(close, nullptr);
    close->click();
    settle();
    EXPECT_FALSE(daemon->state().errorMessage());
    EXPECT_FALSE(daemon->notice()->isVisibleTo(screen.get()));
    // With the notice gone the row's own divider returns and the line under the notice disappears,
    // so there is one line at a time.
    EXPECT_TRUE(daemon->row()->showsDivider());
    EXPECT_FALSE(daemon->noticeDivider()->isVisibleTo(screen.get()));
}

TEST_F(AutoScreenFlowTest, AnItemThatMayReturnCountsAsOffAndASwitchOutlivesTheScreen)
{
    seedHome();
    PendingToggles toggles;
    AutoScreenState::Services s = services();
    // Requests now wait until the test answers them, and launchd is not involved. finish()
    // delivers its result before it returns, so the checks after it need no waiting.
    s.toggle = toggles.run();
    listed(s);
    AutoStartupRow* row = rowNamed(QStringLiteral("com.example.daemon"));
    ASSERT_NE(row, nullptr);
    row->toggle()->click();
    toggles.finish(StartupToggleResult::mayReturnAfterRestart());
    EXPECT_FALSE(row->toggle()->isOn());
    EXPECT_EQ(row->statusText()->text(), QStringLiteral("Autostart wyłączony"));
    EXPECT_EQ(row->state().errorMessage(),
        QStringLiteral("Wyłączone, ale po ponownym uruchomieniu Maca może wrócić."));
    // An item that may come back after a restart is counted as off: 4 listed, 3 on and 1 off.
    EXPECT_EQ(footer(), QStringLiteral("3 pozycje włączone · 1 wyłączona"));

    // Left while a switch is under way: the switch ends in launchd and in the log.
    const std::shared_ptr<StartupItem> helper
        = rowNamed(QStringLiteral("com.example.helper"))->state().sharedItem();
    rowNamed(QStringLiteral("com.example.helper"))->toggle()->click();
    // The shared pointer taken above keeps the item alive once the screen and its rows are gone,
    // so the late result can still be seen on it.
    screen.reset();
    toggles.finish(StartupToggleResult::success());
    EXPECT_FALSE(helper->enabled());
    EXPECT_EQ(logLines().last(),
        QStringLiteral("[INFO] [startup] Autostart: wyłączono com.example.helper"));
}

} // namespace

TEST_F(AutoScreenFlowTest, ASwitchAnsweredBeforeTheClickReturnsShowsItsOutcomeAtOnce)
{
    // One way the immediate answer can end: where the switch must rest, whether a notice opens,
    // and what the footer must say.
    struct Case {
        const char* what;
        StartupToggleResult result;
        bool onAfter;
        bool notice;
        QString footer;
    };
    const Case cases[] = {
        { "switched off", StartupToggleResult::success(), false, false,
            QStringLiteral("3 pozycje włączone · 1 wyłączona") },
        { "refused", StartupToggleResult::systemProtected(), true, true,
            QStringLiteral("4 pozycje włączone · 0 wyłączonych") },
    };
    seedHome();
    // Each case opens a new screen and lists again. The replaced toggle never reaches launchd, so
    // the agent switched off in the first case is found on again in the second, which is why its
    // footer expects 4 on and 0 off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoScreenState::Services s = services();
        // What follows the answer runs inside the click, while the switch is still moving.
        s.toggle = [result = c.result](
                       const StartupItem&, bool) { return QtFuture::makeReadyFuture(result); };
        listed(s);
        AutoStartupRow* row = rowNamed(QStringLiteral("com.dropbox.DropboxMacUpdate.agent"));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->toggle()->isOn());

        row->toggle()->click();
        // Checked with no event processing after the click: the request is already over, so the
        // spinner must not be left standing in for the switch.
        EXPECT_FALSE(row->state().busy());
        EXPECT_EQ(row->state().item().enabled(), c.onAfter);
        EXPECT_EQ(row->toggle()->isChecked(), c.onAfter) << "the switch shows the item";
        EXPECT_TRUE(row->toggle()->isVisibleTo(screen.get()));
        EXPECT_FALSE(row->spinner()->isVisibleTo(screen.get()));
        settle();
        // Checked a second time after events and a repaint, so that a movement of the switch
        // ending late cannot leave it on the wrong side.
        row->toggle()->grab();
        EXPECT_EQ(row->toggle()->isChecked(), c.onAfter);
        EXPECT_EQ(row->state().errorMessage().has_value(), c.notice);
        EXPECT_EQ(row->notice()->isVisibleTo(screen.get()), c.notice);
        EXPECT_EQ(footer(), c.footer);
    }
}

namespace
{

// The head's subtitle grows by a line when the list's count replaces the word of the
// listing under way; the head grows with it at every width down to the smallest window's.
TEST_F(AutoScreenFlowTest, TheHeadMakesRoomForASubtitleThatGrowsWhenTheListComes)
{
    seedHome();
    // With the four seeded jobs this makes 34 items, enough to overfill the window and to give the
    // subtitle a two-digit count.
    for (int i = 0; i < 30; ++i) {
        const QString label = QStringLiteral("com.example.agent%1").arg(i);
        mac.userLaunchAgent(label + QStringLiteral(".plist"),
            { .label = label, .program = QStringLiteral("/bin/true") });
    }
    for (const int width : { 1000, 780, 700, 640 }) {
        SCOPED_TRACE(width);
        // Built here and not with open(), which would set its own size of 1000 by 800. Each width
        // gets a screen that has not listed yet, so the subtitle has to change at that width.
        screen = std::make_unique<AutoScreen3>(services());
        screen->resize(width, 700);
        screen->show();
        // Lays the head out around the text of the running listing first; only then can the longer
        // text force it to grow.
        settle();
        ASSERT_TRUE(listingEnds(screen->state()));
        settle();
        auto* shown = screen->findChild<OV3TextBlock*>(QStringLiteral("auto-subtitle"));
        ASSERT_NE(shown, nullptr);
        // heightForWidth() is the height the wrapped text needs at its present width. A smaller
        // actual height would cut off the last line, and the message then prints the lines as they
        // were broken.
        EXPECT_GE(shown->height(), shown->heightForWidth(shown->width()))
            << shown->lines().join(QLatin1Char('|')).toStdString();
        screen.reset();
    }
}

} // namespace
