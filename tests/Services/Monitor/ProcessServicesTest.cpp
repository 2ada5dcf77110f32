/*
 * Checks the lists of busy and memory-hungry programs and the way their processes are ended. The
 * list tests feed a fake process table to ProcessCPUService and ProcessMemoryService, which turn
 * single processes into rows by bundle, program or pid; the processor list also needs a Baseline
 * carried from call to call. The quit tests run real child processes and send them real signals,
 * but the delays run on a fake clock, so seconds pass without waiting. A pid is tied to its start
 * time throughout, because the system may give the same pid to another process.
 */
#include "Services/Monitor/ProcessCPUService.h"
#include "Services/Monitor/ProcessGrouping.h"
#include "Services/Monitor/ProcessMemoryService.h"

#include "support/ChildProcess.h"
#include "support/FakeClock.h"
#include "support/FakeProcessTable.h"
#include "support/FakeWorkspace.h"

#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

using namespace std::chrono_literals;

namespace
{

using Platform::ProcessEntry;

constexpr qint64 MiB = 1ll << 20;
const QByteArray safari = "/Applications/Safari.app/Contents/MacOS/Safari";
const QByteArray webContent = "/System/Library/Frameworks/WebKit.framework/Versions/A/XPCServices/"
                              "com.apple.WebKit.WebContent.xpc/Contents/MacOS/"
                              "com.apple.WebKit.WebContent";

// The start time follows from the pid, so pid 500 starts at 1500; the tests rely on this when they
// compare start times. The footprint given here is a readable one, and a test that needs an
// unreadable one resets the field afterwards.
ProcessEntry process(qint32 pid, std::optional<QByteArray> exe, quint64 cpuNs, qint64 footprint,
    std::optional<qint32> responsible = std::nullopt)
{
    ProcessEntry entry;
    entry.pid = pid;
    entry.startTime = 1000 + quint64(pid);
    entry.executable = std::move(exe);
    entry.cpuTimeNs = cpuNs;
    entry.footprint = footprint;
    entry.responsible = responsible;
    return entry;
}

// A Mac's processes: the kernel, the window server, Safari with a helper inside its bundle
// and a WebKit helper outside it that Safari answers for, the indexer, a database, a
// process whose program cannot be read, and this test.
QList<ProcessEntry> mac(quint64 tick)
{
    return {
        process(0, std::nullopt, 0, 0),
        process(1, QByteArray("/sbin/launchd"), 10 * tick, 20 * MiB),
        process(90, QByteArray("/kernel_task"), 300 * tick, 900 * MiB),
        process(140,
            QByteArray("/System/Library/PrivateFrameworks/SkyLight.framework/Resources/"
                       "WindowServer"),
            200 * tick, 400 * MiB),
        process(500, safari, 100 * tick, 600 * MiB),
        process(501,
            QByteArray("/Applications/Safari.app/Contents/XPCServices/Helper.xpc/Contents/MacOS/H"),
            50 * tick, 100 * MiB),
        process(502, webContent, 150 * tick, 700 * MiB, 500),
        process(610, QByteArray("/System/Library/Frameworks/CoreServices.framework/mds"), 40 * tick,
            80 * MiB),
        process(611, QByteArray("/System/Library/Frameworks/CoreServices.framework/mdworker"),
            20 * tick, 30 * MiB),
        process(700, QByteArray("/usr/local/bin/postgres"), 0, 50 * MiB),
        process(800, std::nullopt, 5 * tick, 10 * MiB),
        process(qint32(::getpid()), QByteArray("/proc/self/exe-of-this-test"), 0, 5 * MiB),
    };
}

TEST(ProcessCPUServiceTest, TheFirstCallOnlySetsTheBaselineAndAQuickOneIsEmpty)
{
    FakeProcessTable table;
    ProcessCPUService::Baseline baseline;
    const auto start = ProcessCPUService::Instant {};
    table.set(mac(0));
    EXPECT_TRUE(ProcessCPUService::topApps(30, baseline, start, table, 4).isEmpty());
    table.set(mac(1'000'000));
    // Too little time has passed for a fair measurement, but the call still moves the baseline on.
    EXPECT_TRUE(ProcessCPUService::topApps(30, baseline, start + 300ms, table, 4).isEmpty());
    // Measured from the quick call: 1.7 s later.
    table.set(mac(2'000'000));
    const auto entries = ProcessCPUService::topApps(30, baseline, start + 2s, table, 4);
    ASSERT_FALSE(entries.isEmpty());
    for (const auto& entry : entries) {
        // Rows below a thousandth of the machine are dropped. Pid 800 used 5e6 ns of the 6.8e9
        // that 1.7 s on 4 processors offer, about 0.0007, while launchd with 1e7 ns, about 0.0015,
        // stays.
        EXPECT_GE(entry.fraction, 0.001);
        EXPECT_LE(entry.fraction, 1.0);
    }
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
        [](const auto& a, const auto& b) { return a.fraction > b.fraction; }));
}

TEST(ProcessCPUServiceTest, GroupsByBundleAndFoldsTheIndexer)
{
    FakeProcessTable table;
    ProcessCPUService::Baseline baseline;
    const auto start = ProcessCPUService::Instant {};
    table.set(mac(0));
    ProcessCPUService::topApps(30, baseline, start, table, 4);
    // 2 s of 4 processors = 8e9 ns of capacity.
    table.set(mac(10'000'000));
    const auto entries = ProcessCPUService::topApps(30, baseline, start + 2s, table, 4);
    QStringList ids;
    for (const auto& entry : entries)
        ids << entry.id;
    // Largest first: kernel_task has 3e9 / 8e9 = 0.375 and pid 800 has 0.00625. Safari and the
    // WebKit helper both reach 0.1875, since this list gives the helper a row of its own. The two
    // indexer programs share one row, and processes that used no time, such as postgres, are
    // absent.
    EXPECT_EQ(ids,
        (QStringList { "bin-kernel_task", "bin-WindowServer", "app-safari",
            "bin-com.apple.WebKit.WebContent", "bin-spotlight", "bin-launchd", "pid-800" }));
    const auto& safariEntry = entries[2];
    // Pids 500 and 501 share the bundle, so their 100 and 50 add up to 150.
    EXPECT_DOUBLE_EQ(safariEntry.fraction, 150 * 10'000'000.0 / 8e9);
    EXPECT_EQ(safariEntry.pids, (QList<qint32> { 500, 501 }));
    EXPECT_EQ(safariEntry.startTimes, (QList<quint64> { 1500, 1501 }));
    EXPECT_EQ(safariEntry.iconPath, QStringLiteral("/Applications/Safari.app"));
    EXPECT_TRUE(safariEntry.canQuit);
    EXPECT_EQ(entries[4].name, QStringLiteral("Spotlight (indeksowanie)"));
    EXPECT_EQ(entries[4].pids, (QList<qint32> { 610, 611 }));
    // Among these rows just Safari, its WebKit helper and the indexer may be quit; the kernel, the
    // window server, launchd and a process known by its pid alone may not.
    for (const auto& entry : entries)
        EXPECT_EQ(entry.canQuit,
            entry.id == "app-safari" || entry.id.startsWith("bin-com")
                || entry.id == "bin-spotlight")
            << entry.id.toStdString();
    // Seven rows would qualify again, so the size of 2 comes from the limit.
    table.set(mac(20'000'000));
    EXPECT_EQ(ProcessCPUService::topApps(2, baseline, start + 4s, table, 4).size(), 2);
}

TEST(ProcessCPUServiceTest, AReusedPidStartsAfresh)
{
    FakeProcessTable table;
    ProcessCPUService::Baseline baseline;
    const auto start = ProcessCPUService::Instant {};
    table.set({ process(42, QByteArray("/usr/bin/old"), 5'000'000'000, 1) });
    ProcessCPUService::topApps(30, baseline, start, table, 1);
    auto reused = process(42, QByteArray("/usr/bin/new"), 6'000'000'000, 1);
    // A different start time marks a new process. Without that check the 1e9 ns between the two
    // totals would show as 0.5 of one processor over 2 s.
    reused.startTime = 99999;
    table.set({ reused });
    EXPECT_TRUE(ProcessCPUService::topApps(30, baseline, start + 2s, table, 1).isEmpty());
}

TEST(ProcessMemoryServiceTest, HelpersCountForTheirApplicationAndNamesAreFriendly)
{
    FakeProcessTable table;
    table.set(mac(0));
    const auto entries = ProcessMemoryService::topApps(30, table);
    QStringList rows;
    for (const auto& entry : entries)
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(entry.id, entry.name)
                    .arg(entry.bytes / MiB)
                    .arg(entry.processCount);
    // Here the WebKit helper is added to Safari, which answers for it: 600 + 100 + 700 = 1400 MiB
    // in 3 processes. The indexer programs keep separate rows in this list and share just their
    // friendly name. Pid 0, with a footprint of 0, has no row.
    EXPECT_EQ(rows,
        (QStringList { "app-safari Safari 1400 3", "bin-kernel_task System (jądro) 900 1",
            "bin-WindowServer System (okna) 400 1", "bin-mds Spotlight (indeksowanie) 80 1",
            "bin-postgres Baza danych (postgres) 50 1",
            "bin-mdworker Spotlight (indeksowanie) 30 1", "bin-launchd launchd 20 1",
            "pid-800 Proces systemowy 10 1", "bin-exe-of-this-test exe-of-this-test 5 1" }));
    EXPECT_EQ(entries[0].pids, (QList<qint32> { 500, 501, 502 }));
}

TEST(ProcessMemoryServiceTest, AProcessWithoutAReadableFootprintIsLeftOut)
{
    FakeProcessTable table;
    auto unreadable = process(900, QByteArray("/usr/bin/other"), 0, 0);
    // An unknown footprint is not the same as 0: there is no size to show, so the process is
    // skipped and the readable one remains.
    unreadable.footprint.reset();
    table.set({ unreadable, process(901, QByteArray("/usr/bin/mine"), 0, 3 * MiB) });
    const auto entries = ProcessMemoryService::topApps(30, table);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].id, QStringLiteral("bin-mine"));
}

TEST(ProcessGroupingTest, TheSystemThisProgramAndTheDesktopSessionCannotBeQuit)
{
    // The refusal goes by the row's key alone, so it covers keys of both kinds of desktop, this
    // program's own bundle and a row known by its pid.
    for (const char* key : { "bin-kernel_task", "bin-WindowServer", "app-finder", "app-orvelune",
             "bin-launchd", "bin-loginwindow", "bin-systemd", "bin-gnome-shell", "bin-Xwayland",
             "bin-dbus-daemon", "bin-pipewire", "pid-12" })
        EXPECT_FALSE(ProcessGrouping::canQuit(QString::fromLatin1(key))) << key;
    // The running test's own program is resolved to its real path and turned into a key as the
    // memory list would do it, so that the refusal is checked against a key made the regular way.
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    EXPECT_FALSE(ProcessGrouping::canQuit(
        ProcessGrouping::describe(self, 1, ProcessGrouping::List::memory).key));
    EXPECT_TRUE(ProcessGrouping::canQuit(QStringLiteral("app-safari")));
    EXPECT_TRUE(ProcessGrouping::canQuit(QStringLiteral("bin-node")));
}

class QuitTest : public testing::Test
{
protected:
    // Gives the memory row of a running child, with its real pid and start time, since quitting
    // compares both with the live process. An icon path makes the row stand for an application,
    // and without one it is a plain tool.
    ProcessMemoryEntry entryFor(const ChildProcess& child, std::optional<QString> icon = {})
    {
        // Until the child runs its program it may not yet ignore SIGTERM.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const auto started = Platform::LinuxProcessTable().process(child.pid());
            return started && started->executable && started->executable->endsWith("/sleep");
        }));
        // Read again after the wait, so the start time belongs to the process that now runs sleep.
        // If the read fails, the start time falls back to 0.
        const auto listed = Platform::LinuxProcessTable().process(child.pid());
        EXPECT_TRUE(listed.has_value());
        return { QStringLiteral("bin-sleep"), QStringLiteral("sleep"), 0, icon, 1, { child.pid() },
            { listed ? listed->startTime : 0 }, true };
    }

    FakeWorkspace workspace;
    FakeClock clock;
    QObject context;
};

TEST_F(QuitTest, AToolGetsSigtermAtOnceAndSigkillThreeSecondsLaterIfItStays)
{
    ChildProcess polite("/bin/sleep", { "30" });
    EXPECT_TRUE(ProcessMemoryService::quit(entryFor(polite), workspace, clock, &context));
    // No time has passed on the clock, so the signal was sent within the call itself.
    EXPECT_EQ(polite.reap(), SIGTERM);

    ChildProcess stubborn("/bin/sleep", { "30" }, { .ignoresTerminate = true });
    EXPECT_TRUE(ProcessMemoryService::quit(entryFor(stubborn), workspace, clock, &context));
    // 2.9 s is just short of the 3 s limit, and the next 0.1 s reaches it. The child ignores
    // SIGTERM, so SIGKILL is what can end it here.
    clock.advance(2900ms);
    EXPECT_FALSE(stubborn.hasExited());
    clock.advance(100ms);
    EXPECT_EQ(stubborn.reap(), SIGKILL);
}

TEST_F(QuitTest, AnApplicationIsAskedFirstAndItsProcessesEndedLater)
{
    ChildProcess child("/bin/sleep", { "30" }, { .ignoresTerminate = true });
    auto entry = entryFor(child, QStringLiteral("/Applications/Sleep.app"));
    // The entry and the running application agree on pid, bundle path and start time, so the
    // request goes to the application itself.
    const Platform::RunningApplication application { std::nullopt, child.pid(),
        "/Applications/Sleep.app", entry.startTimes[0] };
    workspace.running = { application };
    EXPECT_TRUE(ProcessMemoryService::quit(entry, workspace, clock, &context));
    ASSERT_EQ(workspace.quitRequests.size(), 1);
    // The child ignores SIGTERM, so being alive at 2.5 s shows that no SIGKILL has come yet. By
    // 5.5 s it has, which leaves the application time to close by itself.
    clock.advance(2500ms);
    EXPECT_FALSE(child.hasExited());
    clock.advance(3000ms);
    EXPECT_EQ(child.reap(), SIGKILL);
}

TEST_F(QuitTest, APidTakenOverByAnotherProcessIsNeverSignalled)
{
    ChildProcess child("/bin/sleep", { "30" });
    auto entry = entryFor(child);
    // One off is enough to make it another process. The 10 s that follow outlast the delays used
    // above, so a late signal would show too.
    entry.startTimes[0] += 1;
    EXPECT_FALSE(ProcessMemoryService::quit(entry, workspace, clock, &context));
    clock.advance(10s);
    EXPECT_FALSE(child.hasExited());
}

TEST_F(QuitTest, NothingToQuitGivesFalse)
{
    ChildProcess child("/bin/sleep", { "30" });
    auto entry = entryFor(child);
    entry.canQuit = false;
    EXPECT_FALSE(ProcessMemoryService::quit(entry, workspace, clock, &context));
    entry.canQuit = true;
    // The list now holds this test's own pid; a signal sent to it would end the test run.
    entry.pids = { qint32(::getpid()) };
    EXPECT_FALSE(ProcessMemoryService::quit(entry, workspace, clock, &context));
    clock.advance(10s);
    EXPECT_FALSE(child.hasExited());
}

} // namespace
