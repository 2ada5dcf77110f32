/*
 * Checks how running instances of an application are made to quit: which are asked, how long the
 * wait lasts, when force follows and what is logged. The fixture's tests use a fake workspace that
 * records the requests and a fake clock that they move by hand, so the times are exact. Control
 * goes from quit(), which sends the requests at once, through advance(), which moves the time and
 * runs posted work, to the done flag. The last test goes the same way with real processes, signals
 * and time.
 */
#include "Services/Uninstaller/QuitIfRunning.h"

#include "support/ChildProcess.h"
#include "support/FakeClock.h"
#include "support/FakeWorkspace.h"
#include "support/LoggedLines.h"
#include "support/MacHomeBuilder.h"

#include "Foundation/Clock.h"
#include "Services/Core/AppLogger.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace
{

using Platform::RunningApplication;
using Request = FakeWorkspace::Request;
using namespace std::chrono_literals;

InstalledApp notes()
{
    InstalledApp app;
    app.path = "/Applications/Notes.app";
    app.name = QStringLiteral("Notes");
    app.bundleID = QStringLiteral("com.example.notes");
    return app;
}

// The last field derives from the process id, so instances with different ids differ there too: 41
// gives 287. The cast comes first, so the product is computed in 64 bits.
RunningApplication running(qint32 pid, std::optional<QString> identifier, QByteArray bundle)
{
    return { std::move(identifier), pid, std::move(bundle), quint64(pid) * 7 };
}

class QuitIfRunningTest : public ::testing::Test
{
protected:
    QTemporaryDir logs;
    // Takes its path from logs at construction, so the two members must stay in this order.
    AppLogger logger { logs.filePath(QStringLiteral("Orvelune")) };
    FakeWorkspace workspace;
    FakeClock clock;
    QObject context;
    bool done = false;

    // The callback sets done and nothing clears it, so a test that quits twice cannot use the flag
    // to judge the second round.
    void quit(const InstalledApp& app)
    {
        AppLeftoverFinder::quitIfRunning(
            app, &context, [this] { done = true; }, { workspace, clock, logger });
    }
    // Moves the clock and lets posted work run.
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        QCoreApplication::processEvents();
    }
    QStringList lines() { return loggedLines(logger); }
};

} // namespace

TEST_F(QuitIfRunningTest, AnApplicationThatIsNotRunningEndsAtOnceWithoutALine)
{
    workspace.running
        = { running(40, QStringLiteral("com.example.other"), "/Applications/Other.app") };
    quit(notes());
    // Even with nothing to wait for, the callback is not run from inside the call; it arrives with
    // the event loop.
    EXPECT_FALSE(done);
    QCoreApplication::processEvents();
    EXPECT_TRUE(done);
    EXPECT_TRUE(workspace.quitRequests.isEmpty());
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(QuitIfRunningTest, MatchesByBundleOrIdentifierButNeverThisProcess)
{
    // Lies outside /Applications but shares the identifier, which is enough.
    const RunningApplication copy
        = running(41, QStringLiteral("com.example.notes"), "/Users/t/Notes.app");
    // Has another identifier; it matches because its path denotes the same bundle once the "/./"
    // is cleaned away.
    const RunningApplication renamed
        = running(42, QStringLiteral("pl.renamed"), "/Applications/./Notes.app");
    const RunningApplication noBundle = running(43, QStringLiteral("com.example.notes"), {});
    // Matches on both counts and is still left out, so that the program does not ask itself to
    // quit.
    const RunningApplication self
        = running(::getpid(), QStringLiteral("com.example.notes"), "/Applications/Notes.app");
    workspace.running
        = { copy, running(44, QStringLiteral("com.example.notesX"), "/Applications/NotesX.app"),
              renamed, self, noBundle };
    quit(notes());
    const QList<FakeWorkspace::QuitRequest> expected { { Request::terminate, copy },
        { Request::terminate, renamed }, { Request::terminate, noBundle } };
    EXPECT_EQ(workspace.quitRequests, expected);
    EXPECT_EQ(lines(), QStringList { "[INFO] [uninstall] uninstall: zamykam Notes (3 proc.)" });

    // Without an identifier only the bundle matches.
    workspace.quitRequests.clear();
    workspace.running = { copy, renamed };
    InstalledApp unnamed = notes();
    unnamed.bundleID.reset();
    quit(unnamed);
    EXPECT_EQ(workspace.quitRequests,
        (QList<FakeWorkspace::QuitRequest> { { Request::terminate, renamed } }));
}

TEST_F(QuitIfRunningTest, TheLogLineKeepsANameThatHoldsAPlaceholder)
{
    InstalledApp odd = notes();
    // Filling a text by chained arg() calls would damage this name: once it is inserted, the next
    // call takes the "%1" inside it for its own and puts the count there.
    odd.name = QStringLiteral("Notes %2 %1");
    workspace.running
        = { running(41, QStringLiteral("com.example.notes"), "/Applications/Notes.app") };
    quit(odd);
    EXPECT_EQ(
        lines(), QStringList { "[INFO] [uninstall] uninstall: zamykam Notes %2 %1 (1 proc.)" });
}

TEST_F(QuitIfRunningTest, AnInstanceThatQuitsLateEndsTheWaitAtTheNextPoll)
{
    const RunningApplication slow = running(50, QStringLiteral("com.example.notes"), {});
    workspace.running = { slow };
    workspace.ignoresTerminate = { 50 };
    quit(notes());
    advance(1000ms);
    // Gone just after 1,000 ms. At 1,100 ms no poll is due, so nothing is noticed; the one at
    // 1,200 ms finds the list empty and ends the wait.
    workspace.running.clear();
    advance(100ms);
    EXPECT_FALSE(done);
    advance(100ms);
    EXPECT_TRUE(done);
    // Polling only looks: it neither repeats the request nor writes a line.
    EXPECT_EQ(workspace.quitRequests.size(), 1);
    EXPECT_EQ(lines().size(), 1);
}

TEST_F(QuitIfRunningTest, InstancesThatIgnoreTheRequestAreForcedAtThreeSeconds)
{
    const RunningApplication stubborn = running(60, QStringLiteral("com.example.notes"), {});
    const RunningApplication obedient = running(61, QStringLiteral("com.example.notes"), {});
    const RunningApplication alsoStubborn = running(62, QStringLiteral("com.example.notes"), {});
    workspace.running = { stubborn, obedient, alsoStubborn };
    workspace.ignoresTerminate = { 60, 62 };
    quit(notes());
    // At 2.8 s there are still just the three polite requests. The next 200 ms reach the limit,
    // where 60 and 62 are forced and 61, which obeyed, is not.
    advance(2800ms);
    EXPECT_EQ(workspace.quitRequests.size(), 3);
    advance(200ms);
    const QList<FakeWorkspace::QuitRequest> expected { { Request::terminate, stubborn },
        { Request::terminate, obedient }, { Request::terminate, alsoStubborn },
        { Request::forceTerminate, stubborn }, { Request::forceTerminate, alsoStubborn } };
    EXPECT_EQ(workspace.quitRequests, expected);
    // One line with the count covers all the polite requests, then each forced instance gets a
    // line of its own.
    EXPECT_EQ(lines(),
        (QStringList { "[INFO] [uninstall] uninstall: zamykam Notes (3 proc.)",
            "[INFO] [uninstall] uninstall: wymuszam zamknięcie Notes",
            "[INFO] [uninstall] uninstall: wymuszam zamknięcie Notes" }));
    // After the force a further half second passes before the end: 3,499 ms is too early, 3,500 ms
    // is the moment.
    advance(499ms);
    EXPECT_FALSE(done);
    advance(1ms);
    EXPECT_TRUE(done);
    // The end leaves no timer waiting on the clock.
    EXPECT_EQ(clock.pendingCount(), 0);
}

// Real processes of this test, started from a copy of a system program in a fake bundle:
// one ends on the request, the other ignores it and is ended by force.
TEST(QuitIfRunning, EndsRealInstancesOnTheRequestOrByForce)
{
    MacHomeBuilder mac;
    const QString bundle = mac.appBundle(QStringLiteral("/Applications/Sleeper.app"), {});
    const QString program = bundle + QStringLiteral("/Contents/MacOS/Sleeper");
    // The copy puts the program's path inside the bundle, which is the only way to match here, as
    // the app below carries no identifier. QFile::copy keeps the permissions, so the copy can be
    // run.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    // Sixty seconds outlast the two waits below, 10 and 20 s at most, so neither process should
    // end by itself and pass for one that was quit.
    ChildProcess obedient(QFile::encodeName(program), { "60" });
    ChildProcess stubborn(QFile::encodeName(program), { "60" }, { .ignoresTerminate = true });
    ASSERT_GT(obedient.pid(), 0);
    ASSERT_GT(stubborn.pid(), 0);

    Platform::LinuxWorkspace workspace;
    // Until both have reached their exec, they are not in the bundle yet.
    const auto listed = [&] {
        int found = 0;
        // Each comparison adds 0 or 1, so only both processes together give 2.
        for (const RunningApplication& app : workspace.runningApplications())
            found += app.pid == obedient.pid() || app.pid == stubborn.pid();
        return found == 2;
    };
    ASSERT_TRUE(QTest::qWaitFor(listed, 10000));

    QTemporaryDir logs;
    AppLogger logger(logs.filePath(QStringLiteral("Orvelune")));
    InstalledApp app;
    app.path = QFile::encodeName(bundle);
    app.name = QStringLiteral("Sleeper");
    bool done = false;
    QObject context;
    AppLeftoverFinder::quitIfRunning(
        app, &context, [&done] { done = true; }, { workspace, Clock::system(), logger });
    // Time is real here, and qWaitFor keeps the event loop running meanwhile. The 20 s are a
    // generous limit for a course that takes about 3.5 s when force is needed.
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 20000));
    // The signal that ended each process tells a polite end from a forced one, which the mere
    // absence of both could not.
    EXPECT_EQ(obedient.reap(), SIGTERM);
    EXPECT_EQ(stubborn.reap(), SIGKILL);
    EXPECT_EQ(loggedLines(logger),
        (QStringList { "[INFO] [uninstall] uninstall: zamykam Sleeper (2 proc.)",
            "[INFO] [uninstall] uninstall: wymuszam zamknięcie Sleeper" }));
}
