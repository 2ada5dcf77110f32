/*
 * Tests the processor and memory app lists of the temperature screen: first the pure rules in
 * AppListRules, then the lists on a live screen, then the ring of the memory card. The screen
 * tests feed rows into a fake process table, run a pass, and move the fixture's clock by hand;
 * processor shares need two passes, because they come from the time used between them. Where a
 * quit has to send a real signal, a sleep child takes the place of the process. Quits go through a
 * confirmation dialog in the screen's sheet host, and a memory quit also reports by toast.
 */
#include "Views3/Screens/Monitor/AppListCard.h"
#include "Views3/Screens/Monitor/AppListPill.h"
#include "Views3/Screens/Monitor/AppListRules.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Services/Monitor/ProcessCPUService.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/Screens/Monitor/LoadTile.h"
#include "Views3/Screens/Monitor/MemoryCard.h"
#include "Views3/Screens/Monitor/MonitorBar.h"
#include "Views3/SheetHost3.h"

#include "TemperatureScreenFixture.h"

#include "support/ChildProcess.h"
#include "support/ShownToolTip.h"

#include <QApplication>

#include <csignal>

using namespace std::chrono_literals;

namespace
{

namespace Lists = AppListRules;

// Gives entries that differ only in name, icon and process count. An entry without an icon path
// stands for a background process, one with it for an application; the size is fixed so that the
// texts below can be compared.
ProcessMemoryEntry listsMemoryEntry(const char* name, std::optional<QString> icon, int count)
{
    return { QStringLiteral("k"), QString::fromUtf8(name), 3'500'000'000, std::move(icon), count,
        {}, {}, true };
}

TEST(TemperatureListRulesTest, BarsAreMeasuredAgainstTheFirstRowWithAFloorUnderTheBase)
{
    struct Case {
        const char* what;
        double ratio;
        qreal width;
    };
    // The track is 160 wide and the processor base is at least 0.01. So 0.005 against itself gives
    // 0.005 / 0.01 = 0.5, half the track, while 0.2 against 0.4 gives the same 80 by plain
    // division. A zero or tiny ratio is raised to the minimum of 6, and 2000 against 900 is held
    // at the full 160.
    const Case cases[] = {
        { "the first row below 1 %", Lists::cpuBarRatio(0.005, 0.005), 80 },
        { "the first row at 0", Lists::cpuBarRatio(0, 0), 6 },
        { "a row of half the first", Lists::cpuBarRatio(0.2, 0.4), 80 },
        { "a first row of 0 bytes", Lists::memoryBarRatio(0, 0), 6 },
        { "a tiny row", Lists::memoryBarRatio(1, 1'000'000), 6 },
        { "the first row", Lists::memoryBarRatio(900, 900), 160 },
        { "a row larger than the first", Lists::memoryBarRatio(2000, 900), 160 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(
            MonitorBar::fillWidth(Lists::kBarWidth, c.ratio, Lists::kMinimumBar), c.width)
            << c.what;
}

TEST(TemperatureListRulesTest, AMemoryRowCountsItsProcessesInPolish)
{
    struct Case {
        int count;
        bool application;
        const char* detail;
    };
    // A count of 0 is shown as 1. The plural goes by the last digits: 2, 3 and 22 take procesy, 5
    // takes procesów, and so does 12 although it ends in 2. An entry without an icon gets the
    // background prefix.
    const Case cases[] = {
        { 0, true, "1 proces" },
        { 1, true, "1 proces" },
        { 2, true, "2 procesy" },
        { 5, true, "5 procesów" },
        { 22, true, "22 procesy" },
        { 12, true, "12 procesów" },
        { 1, false, "proces w tle · 1 proces" },
        { 3, false, "proces w tle · 3 procesy" },
    };
    for (const Case& c : cases) {
        const auto entry = listsMemoryEntry("Safari",
            c.application ? std::optional(QStringLiteral("/Applications/Safari.app"))
                          : std::nullopt,
            c.count);
        EXPECT_EQ(Lists::memoryDetail(entry), QString::fromUtf8(c.detail)) << c.count;
    }
}

TEST(TemperatureListRulesTest, AnApplicationAndABackgroundProcessAreQuitInTheirOwnWords)
{
    const auto app = listsMemoryEntry("Safari", QStringLiteral("/Applications/Safari.app"), 3);
    const auto daemon = listsMemoryEntry("node", std::nullopt, 1);
    // The expected size comes from the formatter itself, so the test fixes the sentences and not
    // the way a size is written.
    const QString size = OV3::Format::fileSize(3'500'000'000);
    EXPECT_EQ(
        Lists::memoryHelp(app), QStringLiteral("Zamyka Safari tak jak ⌘Q i zwalnia jej pamięć"));
    EXPECT_EQ(Lists::memoryHelp(daemon),
        QStringLiteral("Zatrzymuje ten proces w tle i zwalnia jego pamięć"));
    EXPECT_EQ(Lists::memoryAccessibleName(app), QStringLiteral("Safari, ") + size);

    const auto appCopy = Lists::memoryQuitCopy(app);
    EXPECT_EQ(appCopy.title, QStringLiteral("Zakończyć Safari?"));
    EXPECT_EQ(appCopy.message,
        QStringLiteral("To działa jak ⌘Q: aplikacja może zapytać o zapisanie zmian. Zwolni około ")
            + size + QLatin1Char('.'));
    EXPECT_EQ(appCopy.confirmLabel, QStringLiteral("Zakończ Safari"));
    // A memory quit is not marked destructive, while a processor quit, further down, is. The
    // dialog test below relies on the first: Return confirms it from the button.
    EXPECT_FALSE(appCopy.destructive);
    EXPECT_EQ(Lists::memoryQuitCopy(daemon).message,
        QStringLiteral("To proces w tle. Program, który go używa, może przestać działać do "
                       "ponownego uruchomienia. Zwolni około ")
            + size + QLatin1Char('.'));

    const auto cpuCopy = Lists::cpuQuitCopy(
        { QStringLiteral("k"), QStringLiteral("Xcode"), 0.5, std::nullopt, {}, {}, true });
    EXPECT_EQ(cpuCopy.title, QStringLiteral("Zakończyć Xcode?"));
    EXPECT_EQ(cpuCopy.message, QStringLiteral("Niezapisane zmiany w tym programie mogą przepaść."));
    EXPECT_EQ(cpuCopy.confirmLabel, QStringLiteral("Zakończ Xcode"));
    EXPECT_TRUE(cpuCopy.destructive);

    const auto done = Lists::quitToast(QStringLiteral("Safari"), true);
    EXPECT_EQ(done.title, QStringLiteral("Zamykam Safari."));
    EXPECT_EQ(done.message,
        QStringLiteral(
            "Pamięć zwolni się za chwilę. Jeśli aplikacja pyta o zapis, odpowiedz jej."));
    const auto failed = Lists::quitToast(QStringLiteral("Safari"), false);
    EXPECT_EQ(failed.title, QStringLiteral("Nie udało się zamknąć Safari."));
    EXPECT_EQ(failed.message, QStringLiteral("Zamknij ją ręcznie (⌘Q w tej aplikacji)."));
    EXPECT_EQ(failed.outcome, OV3ToastItem::Outcome::failure);
}

Platform::ProcessEntry listsProcess(
    qint32 pid, const QByteArray& exe, quint64 cpuNs, qint64 footprint, quint64 startTime = 0)
{
    return FakeProcessTable::entry(pid, exe, cpuNs, footprint, startTime);
}

// The lists on the screen: what they show of the monitor's lists, their confirmations and
// what a quit does. Real children stand for the processes a quit signals.
class TemperatureListsTest : public TemperatureScreenTest
{
protected:
    // Runs before each test body, so the screen starts with tick counts in place.
    TemperatureListsTest() { host->setTicks(Platform::CpuTicks { 0, 0, 0, 0 }); }

    // Waits until the child runs its program and gives the table's row for it.
    Platform::ProcessEntry childProcess(
        const ChildProcess& child, quint64 cpuNs = 0, qint64 footprint = 4096)
    {
        // A child that has just been started may still show its parent's executable. The test for
        // the ending accepts sleep under /bin as well as /usr/bin.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const auto started = Platform::LinuxProcessTable().process(child.pid());
            return started && started->executable && started->executable->endsWith("/sleep");
        }));
        // The real start time goes into the fake row, which ties the row to this very process and
        // not just to its pid. If the process can no longer be read, 1 is used.
        const auto listed = Platform::LinuxProcessTable().process(child.pid());
        return listsProcess(
            child.pid(), "/bin/sleep", cpuNs, footprint, listed ? listed->startTime : 1);
    }
    // The screen, focused, over two processes that take no processor time.
    TemperatureScreen3& showTwoIdleProcesses()
    {
        processes->set({ listsProcess(402, "/usr/bin/node", 0, 450),
            listsProcess(403, "/usr/bin/ssh", 0, 300) });
        TemperatureScreen3& s = show();
        s.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&s));
        settle();
        return s;
    }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, 8)); }
    JunkConfirmDialog* dialog() const
    {
        // Null both when no sheet is up and when the sheet is of another kind, so a null result
        // shows that no confirmation is open.
        return qobject_cast<JunkConfirmDialog*>(screen->sheets()->currentSheet());
    }
    QString rowText(AppListCard& list, int row, const char* part) const
    {
        // The row has to exist; a missing text block gives an empty string, which is also how a
        // row without a detail line reads.
        auto* block = list.rowWidget(row)->findChild<OV3TextBlock*>(QString::fromUtf8(part));
        return block ? block->text() : QString();
    }
    // Two measured passes, the second finding `busy` over 2 s.
    void measure(
        const QList<Platform::ProcessEntry>& idle, const QList<Platform::ProcessEntry>& busy)
    {
        // The first pass only sets the starting point. The second comes 2 s later, matching the
        // 2e9 ns that share() reckons with.
        processes->set(idle);
        pass();
        clock.advance(2s);
        processes->set(busy);
        pass();
    }
    quint64 share(double fraction) const
    {
        // Processor time in nanoseconds that makes up the given fraction of all online processors
        // over 2 s. With 8 processors, 0.3 becomes 0.3 * 8 * 2e9 = 4.8e9 ns, so the expected
        // percentages do not depend on the machine's processor count.
        return quint64(fraction * ProcessCPUService::onlineProcessorCount() * 2e9);
    }
};

TEST_F(TemperatureListsTest, TheProcessorTileOpensItsListWithAPassAndClosesItWithout)
{
    processes->set(
        { listsProcess(300, "/usr/bin/node", 0, 1), listsProcess(301, "/usr/bin/ssh", 0, 1) });
    TemperatureScreen3& s = show();
    settle();
    EXPECT_EQ(s.cpuListPill()->text(), QStringLiteral("Pokaż aplikacje"));
    EXPECT_TRUE(s.cpuApps()->isHidden());

    click(s.gpuLoad());
    EXPECT_FALSE(s.showsCPUApps());
    EXPECT_FALSE(monitor->isReading()) << "the graphics tile does nothing";

    click(s.cpuLoad());
    EXPECT_TRUE(s.showsCPUApps());
    EXPECT_TRUE(monitor->wantsCPUApps());
    EXPECT_TRUE(monitor->isReading()) << "filled without waiting for the tick";
    EXPECT_EQ(s.cpuListPill()->text(), QStringLiteral("Zwiń listę"));
    EXPECT_FALSE(s.cpuApps()->isHidden());
    EXPECT_EQ(s.cpuApps()->waitingText(), Lists::cpuWaiting);
    EXPECT_TRUE(s.cpuApps()->footerText().isEmpty());
    // Ends the first pass, in which both processes have used 0 ns. That is only the starting
    // point; the shares come from the pass after the 2 s step.
    settle();

    clock.advance(2s);
    processes->set({ listsProcess(300, "/usr/bin/node", share(0.004), 1),
        listsProcess(301, "/usr/bin/ssh", share(0.002), 1) });
    pass();
    AppListCard& list = *s.cpuApps();
    ASSERT_EQ(list.rows().size(), 2);
    EXPECT_TRUE(list.waitingText().isEmpty());
    EXPECT_EQ(list.footerText(), Lists::cpuFooter);
    EXPECT_EQ(rowText(list, 0, "app-name"), QStringLiteral("node"));
    EXPECT_EQ(rowText(list, 0, "app-value"), OV3::Format::percent(0.004));
    EXPECT_TRUE(rowText(list, 0, "app-detail").isEmpty()) << "the processor rows have one line";
    // Below 1 % the first bar does not fill its track.
    EXPECT_NEAR(list.bar(0)->filledWidth(), 64, 0.01);
    // The base is held at 0.01, not the first row's 0.004: 0.004 / 0.01 of 160 is 64, and 0.002 /
    // 0.01 of 160 is 32.
    EXPECT_NEAR(list.bar(1)->filledWidth(), 32, 0.01);

    click(s.cpuLoad());
    EXPECT_FALSE(s.showsCPUApps());
    EXPECT_FALSE(monitor->wantsCPUApps());
    EXPECT_FALSE(monitor->isReading()) << "closing asks for nothing";
    EXPECT_TRUE(s.cpuApps()->isHidden());
    EXPECT_EQ(monitor->topCPUApps().size(), 2) << "the monitor keeps its last list";
}

TEST_F(TemperatureListsTest, AnApplicationNamedInMarkupIsNamedLiterallyInTheQuitTooltip)
{
    // The name holds no slash, so it stays one folder in the path and becomes the application's
    // name whole. As rich text the tag would be swallowed and the image would claim 20000 pixels
    // each way.
    const QString name = QStringLiteral("<h1>DUŻA <img src=x width=20000 height=20000>");
    processes->set({ listsProcess(400,
        QStringLiteral("/Applications/%1.app/Contents/MacOS/app").arg(name).toUtf8(), 0, 600) });
    TemperatureScreen3& s = show();
    settle();
    click(s.memory());
    settle();
    AppListCard& list = *s.memoryApps();
    ASSERT_EQ(list.rows().size(), 1);
    ASSERT_TRUE(list.quitButton(0));
    EXPECT_EQ(shownToolTip(list.quitButton(0)->toolTip()),
        QStringLiteral("Zamyka ") + name + QStringLiteral(" tak jak ⌘Q i zwalnia jej pamięć"));
}

TEST_F(TemperatureListsTest, TheMemoryListTellsApplicationsFromBackgroundProcesses)
{
    // The two Safari processes are one application by their bundle path and add up to 600 + 300 =
    // 900, which puts it first. node with 450 comes second at half the bar, 80 of 160, and
    // dbus-daemon last with 10.
    processes->set({ listsProcess(400, "/Applications/Safari.app/Contents/MacOS/Safari", 0, 600),
        listsProcess(401, "/Applications/Safari.app/Contents/XPCServices/Web", 0, 300),
        listsProcess(402, "/usr/bin/node", 0, 450),
        listsProcess(403, "/usr/bin/dbus-daemon", 0, 10) });
    TemperatureScreen3& s = show();
    settle();
    EXPECT_TRUE(s.memoryApps()->isHidden());
    EXPECT_EQ(s.memory()->listPill()->symbol(), QStringLiteral("list.bullet.rectangle.portrait"));

    EXPECT_FALSE(monitor->wantsMemoryApps()) << "a closed list reads no footprints";
    click(s.memory());
    EXPECT_TRUE(monitor->wantsMemoryApps());
    EXPECT_TRUE(monitor->isReading()) << "filled by a pass of its own";
    settle();
    EXPECT_EQ(s.memory()->listPill()->text(), QStringLiteral("Zwiń listę"));
    EXPECT_EQ(s.memory()->listPill()->symbol(), QStringLiteral("chevron.up"));
    AppListCard& list = *s.memoryApps();
    ASSERT_FALSE(list.isHidden());
    ASSERT_EQ(list.rows().size(), 3);
    EXPECT_EQ(rowText(list, 0, "app-name"), QStringLiteral("Safari"));
    EXPECT_EQ(rowText(list, 0, "app-detail"), QStringLiteral("2 procesy"));
    EXPECT_EQ(rowText(list, 0, "app-value"), OV3::Format::fileSize(900));
    EXPECT_EQ(list.rowWidget(0)->accessibleName(),
        QStringLiteral("Safari, ") + OV3::Format::fileSize(900));
    EXPECT_EQ(list.quitButton(0)->toolTip(),
        QStringLiteral("Zamyka Safari tak jak ⌘Q i zwalnia jej pamięć"));
    EXPECT_EQ(rowText(list, 1, "app-detail"), QStringLiteral("proces w tle · 1 proces"));
    EXPECT_EQ(list.quitButton(1)->toolTip(),
        QStringLiteral("Zatrzymuje ten proces w tle i zwalnia jego pamięć"));
    EXPECT_DOUBLE_EQ(list.bar(0)->filledWidth(), 160);
    EXPECT_DOUBLE_EQ(list.bar(1)->filledWidth(), 80);
    EXPECT_EQ(list.quitButton(2), nullptr) << "the desktop's own processes are not offered";
    EXPECT_EQ(list.footerText(), Lists::memoryFooter);

    // The last reading found nothing: the list waits again.
    processes->set({});
    for (int i = 0; i < 3; ++i)
        pass();
    EXPECT_EQ(list.waitingText(), Lists::memoryWaiting);
    click(s.memory());
    // The fade takes 150 ms, and the list is hidden only once it is over.
    animate(150);
    EXPECT_TRUE(list.isHidden());
}

TEST_F(TemperatureListsTest, AMemoryQuitAsksFirstAndToastsWhatHappened)
{
    ChildProcess child("/bin/sleep", { "30" });
    // pid 1 is never signalled, so its quit is refused.
    processes->set({ childProcess(child, 0, 900), listsProcess(1, "/usr/bin/node", 0, 500) });
    TemperatureScreen3& s = show();
    settle();
    click(s.memory());
    settle();
    AppListCard& list = *s.memoryApps();
    ASSERT_EQ(list.rows().size(), 2);

    // Row 1 is the process with pid 1, as 500 bytes sort below the child's 900.
    list.quitButton(1)->click();
    ASSERT_TRUE(s.pendingQuit());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), QStringLiteral("Zakończyć Node.js (proces w tle)?"));
    EXPECT_TRUE(dialog()->message().startsWith(QStringLiteral("To proces w tle.")));
    dialog()->confirm();
    EXPECT_FALSE(s.pendingQuit());
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(toasts.current());
    EXPECT_EQ(
        toasts.current()->title, QStringLiteral("Nie udało się zamknąć Node.js (proces w tle)."));
    // The list is read again 2 s after the quit, not at once: 1999 ms bring nothing and one more
    // starts the pass.
    clock.advance(1999ms);
    EXPECT_FALSE(monitor->isReading());
    clock.advance(1ms);
    EXPECT_TRUE(monitor->isReading()) << "a refused quit still reads the list again";
    settle();

    list.quitButton(0)->click();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), QStringLiteral("Zakończyć sleep?"));
    // Its confirm button destroys nothing: with the keyboard on it, Return quits.
    dialog()->findChild<QWidget*>(QStringLiteral("confirm"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.sheets(), Qt::Key_Return);
    // reap() gives the signal that ended the child, so this shows it was asked to end with SIGTERM
    // and not killed outright.
    EXPECT_EQ(child.reap(), SIGTERM);
    EXPECT_EQ(toasts.queuedCount(), 1) << "behind the first";
    toasts.dismiss();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return toasts.current() && toasts.current()->title == QStringLiteral("Zamykam sleep.");
    }));
}

TEST_F(TemperatureListsTest, CancellingEitherConfirmationQuitsNothing)
{
    ChildProcess child("/bin/sleep", { "30" });
    processes->set({ childProcess(child, 0, 900) });
    TemperatureScreen3& s = show();
    settle();
    click(s.cpuLoad());
    settle();
    click(s.memory());
    // The processor list is already open, so its first reading was taken with the child at 0 ns;
    // this second one gives it a share of 0.5 and fills the list.
    clock.advance(2s);
    processes->set({ childProcess(child, share(0.5), 900) });
    pass();
    ASSERT_EQ(s.cpuApps()->rows().size(), 1);
    ASSERT_EQ(s.memoryApps()->rows().size(), 1);

    s.cpuApps()->quitButton(0)->click();
    ASSERT_NE(dialog(), nullptr);
    dialog()->cancel();
    EXPECT_FALSE(s.pendingCPUQuit());
    s.memoryApps()->quitButton(0)->click();
    ASSERT_NE(dialog(), nullptr);
    QTest::keyClick(s.sheets(), Qt::Key_Escape);
    EXPECT_FALSE(s.pendingQuit());
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(toasts.current());
    // Longer than the 2 s after which a quit reads the list again, so anything a cancelled quit
    // had left waiting would have run by now.
    clock.advance(5s);
    settle();
    EXPECT_FALSE(child.hasExited());
}

TEST_F(TemperatureListsTest, AProcessorQuitEndsTheMeasuredProcessesAndMeasuresAgain)
{
    ChildProcess child("/bin/sleep", { "30" });
    TemperatureScreen3& s = show();
    settle();
    click(s.cpuLoad());
    settle();
    // Both rows describe the same child. Its time goes from 0 to share(0.3) between the two
    // passes, which is what puts it into the processor list.
    measure({ childProcess(child) }, { childProcess(child, share(0.3)) });
    ASSERT_EQ(s.cpuApps()->rows().size(), 1);
    s.cpuApps()->quitButton(0)->click();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), QStringLiteral("Zakończyć sleep?"));
    dialog()->confirm();
    // No 2 s wait here, unlike after a memory quit.
    EXPECT_TRUE(monitor->isReading()) << "measured anew at once";
    EXPECT_EQ(child.reap(), SIGTERM);
    EXPECT_FALSE(toasts.current()) << "a processor quit is not reported";
    settle();
}

TEST_F(TemperatureListsTest, TabFollowsTheReadingOrderThroughTheListsAndSpaceOpensThem)
{
    TemperatureScreen3& s = showTwoIdleProcesses();
    s.cpuLoad()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.cpuLoad(), Qt::Key_Space);
    EXPECT_TRUE(s.showsCPUApps());
    settle();
    clock.advance(2s);
    // node at 0.2 and ssh at 0.1 fix the order of the rows, which the expected buttons below
    // depend on. The memory figures 450 and 300 give the same order there.
    processes->set({ listsProcess(402, "/usr/bin/node", share(0.2), 450),
        listsProcess(403, "/usr/bin/ssh", share(0.1), 300) });
    pass();
    s.memory()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.memory(), Qt::Key_Return);
    ASSERT_TRUE(s.showsMemoryApps());
    settle();
    // New rows are shown on the next turn of the event loop.
    QCoreApplication::processEvents();

    // Taken only after the event loop has built the new rows; pointers from before could belong to
    // replaced buttons. Each list's buttons come right after the tile or card that opens it.
    const QList<QWidget*> expected { s.cpuLoad(), s.cpuApps()->quitButton(0),
        s.cpuApps()->quitButton(1), s.memory(), s.memoryApps()->quitButton(0),
        s.memoryApps()->quitButton(1) };
    for (QWidget* widget : expected)
        ASSERT_NE(widget, nullptr);
    s.cpuLoad()->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i])
            << i << " " << QApplication::focusWidget()->metaObject()->className();
    }

    // A new measurement rebuilds the rows; the focus stays on the same application's button.
    s.cpuApps()->quitButton(1)->setFocus(Qt::TabFocusReason);
    clock.advance(2s);
    // Processor time is cumulative, so the new shares are the differences: node adds 0.05 and ssh
    // 0.15. ssh moves from row 1 to row 0, and the focus set on its button has to move with it.
    processes->set({ listsProcess(402, "/usr/bin/node", share(0.2) + share(0.05), 450),
        listsProcess(403, "/usr/bin/ssh", share(0.1) + share(0.15), 300) });
    pass();
    ASSERT_EQ(s.cpuApps()->rows().size(), 2);
    ASSERT_EQ(s.cpuApps()->rows()[0].name, QStringLiteral("ssh"));
    EXPECT_EQ(QApplication::focusWidget(), s.cpuApps()->quitButton(0));
}

// The memory list's card fades in and out with the list, over the hover motion on the
// screen's clock: its buttons work while it comes in, take nothing while it goes, and the
// keyboard is never left inside a closing list.
TEST_F(TemperatureListsTest, TheMemoryListFadesInAndOutAndItsButtonsWorkOnlyWhileItComes)
{
    TemperatureScreen3& s = showTwoIdleProcesses();
    AppListCard& list = *s.memoryApps();
    EXPECT_EQ(s.memoryAppsOpacity(), 0);

    s.memory()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.memory(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.memoryAppsOpacity(), 0) << "it starts unseen";
    // Half of the 150 ms fade, hence an opacity near 0.5.
    animate(75);
    EXPECT_NEAR(s.memoryAppsOpacity(), 0.5, 0.01);
    // Half faded in, the keyboard reaches its first quit button, which asks first.
    QTest::keyClick(s.memory(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list.quitButton(0));
    QTest::keyClick(list.quitButton(0), Qt::Key_Space);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), QStringLiteral("Zakończyć %1?").arg(list.rows()[0].name));
    dialog()->cancel();
    EXPECT_FALSE(s.pendingQuit());
    animate(75);
    EXPECT_EQ(s.memoryAppsOpacity(), 1);

    // Closed from its card, the list goes over the same time and takes nothing meanwhile.
    s.memory()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.memory(), Qt::Key_Return);
    animate(75);
    // On the way out the card is still on the screen at half opacity, but its buttons are
    // disabled, so Tab passes over them to something outside the list.
    EXPECT_FALSE(list.isHidden());
    EXPECT_NEAR(s.memoryAppsOpacity(), 0.5, 0.01);
    EXPECT_FALSE(list.quitButton(0)->isEnabled());
    QTest::keyClick(s.memory(), Qt::Key_Tab);
    EXPECT_FALSE(list.isAncestorOf(QApplication::focusWidget()));
    animate(75);
    EXPECT_TRUE(list.isHidden());
    EXPECT_EQ(s.memoryAppsOpacity(), 0);

    // Opened again, it fades in afresh and its buttons work once more.
    QTest::keyClick(s.memory(), Qt::Key_Return);
    EXPECT_EQ(s.memoryAppsOpacity(), 0);
    animate(150);
    EXPECT_EQ(s.memoryAppsOpacity(), 1);
    ASSERT_TRUE(list.quitButton(1)->isEnabled());
    list.quitButton(1)->click();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), QStringLiteral("Zakończyć %1?").arg(list.rows()[1].name));
    dialog()->cancel();

    // Under Reduce Motion the card is there and gone at once.
    accessibility->reduce = true;
    click(s.memory());
    EXPECT_TRUE(list.isHidden());
    click(s.memory());
    EXPECT_EQ(s.memoryAppsOpacity(), 1);
}

} // namespace

namespace
{

// The ring's share grows after the card is laid out ("9 %", then "21 %" and "100 %"): the
// share is shown whole on its one line, never wrapped within the old width with its "%"
// lost below.
TEST(MemoryCardRingTest, AShareThatGrowsIsShownWholeInTheRing)
{
    MemoryCard card;
    card.resize(700, 200);
    constexpr qint64 gigabyte = 1'000'000'000;
    // 100 and 9 billion bytes give a share of 9 %, the narrowest text, so the later ones have to
    // make the block wider.
    card.setMemory(MemoryReading { 100 * gigabyte, 9 * gigabyte, 0, 0 });
    card.show();
    QCoreApplication::processEvents();
    const auto shown = [&card] {
        // Finds the block by its text, since the card's percentage is read back through
        // percentText(). The cast at the end gives both returns the same type; a bare nullptr
        // would not compile in a lambda with a deduced type.
        for (const OV3TextBlock* block : card.findChildren<OV3TextBlock*>())
            if (block->text() == card.percentText())
                return block;
        return static_cast<const OV3TextBlock*>(nullptr);
    };
    ASSERT_NE(shown(), nullptr);
    ASSERT_EQ(shown()->lines(), QStringList { QStringLiteral("9 %") });
    // The product is reckoned in qint64: 100 times a billion would overflow 32 bits.
    for (const qint64 used : { 21, 100 }) {
        card.setMemory(MemoryReading { 100 * gigabyte, used * gigabyte, 0, 0 });
        // Several turns, because a new text can lead to a layout request that is handled only in a
        // later turn.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const OV3TextBlock* percent = shown();
        ASSERT_NE(percent, nullptr);
        EXPECT_EQ(percent->lines(), QStringList { card.percentText() });
        // One line alone is not enough: the block must also be as high as its text needs at this
        // width.
        EXPECT_GE(percent->height(), percent->heightForWidth(percent->width()));
    }
}

} // namespace
