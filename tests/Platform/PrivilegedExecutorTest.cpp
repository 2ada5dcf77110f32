/*
 * Checks how an elevated run is reported, first for the executor that goes through pkexec and then
 * for the fake executor itself. The pkexec tests put a fake process runner and fake tool paths in
 * place through ScopedSeam, so canned results decide the outcome and no prompt appears. The fake
 * executor's tests really start /bin/sh on files under a temporary root. There a path outside the
 * root must raise a nonfatal test failure as well as give the status Refused, and the tests catch
 * that failure to keep passing themselves.
 */
#include "Platform/PrivilegedExecutor.h"
#include "support/FakePrivilegedExecutor.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeToolPaths.h"
#include "support/MacHomeBuilder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using Platform::PrivilegedResult;
using Platform::ProcessResult;
using Platform::ScopedSeam;
using Status = PrivilegedResult::Status;

namespace
{

const QString kPkexec = QStringLiteral("/usr/bin/pkexec");

// Builds the result of a child killed by a signal: exit code 128 plus the signal number, with
// crashed set. SIGSEGV is 11 on Linux, so it gives 139, the same form the real runner's tests
// expect.
ProcessResult signalled(int signal)
{
    ProcessResult result = FakeProcessRunner::exited(128 + signal);
    result.crashed = true;
    return result;
}

} // namespace

TEST(LinuxPrivilegedExecutor, TellsADismissedPromptARefusalAndARunApart)
{
    struct Case {
        const char* name;
        ProcessResult pkexec;
        Status status;
        int exitCode;
    };
    // pkexec itself exits with 126 for a dismissed prompt and 127 when authorisation is not
    // obtained, so those two codes are about the prompt. Other codes, such as 3, belong to the
    // command and count as a run, even a failed one. The -1 entries are placeholders, since the
    // loop compares exit codes only for Ran.
    const Case cases[] = {
        { "dismissed", FakeProcessRunner::exited(126), Status::Cancelled, -1 },
        { "refused", FakeProcessRunner::exited(127), Status::Refused, -1 },
        { "ran", FakeProcessRunner::exited(0, "gotowe\n"), Status::Ran, 0 },
        { "ran and failed", FakeProcessRunner::exited(3), Status::Ran, 3 },
        { "crashed", signalled(SIGSEGV), Status::Ran, 128 + SIGSEGV },
        { "could not start", ProcessResult {}, Status::Unavailable, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runner = std::make_shared<FakeProcessRunner>();
        runner->respond(kPkexec, c.pkexec);
        auto tools = std::make_shared<FakeToolPaths>();
        tools->executables.insert(kPkexec);
        // Both seams live for one pass of the loop, so each case has its own runner and the call
        // count below starts from zero.
        ScopedSeam<Platform::ProcessRunner> runnerSeam(runner);
        ScopedSeam<Platform::ToolPaths> toolSeam(tools);

        const PrivilegedResult result = Platform::LinuxPrivilegedExecutor().run(
            "/bin/sh", { "-c", "echo gotowe", "-x y" }, "Zorbelin chce coś zrobić.");
        EXPECT_EQ(result.status, c.status);
        if (c.status == Status::Ran) {
            EXPECT_EQ(result.process.exitCode, c.exitCode);
            EXPECT_EQ(result.process.standardOutput, c.pkexec.standardOutput);
        }
        // Must be an ASSERT, because the next check indexes the first call.
        ASSERT_EQ(runner->calls().size(), 1);
        // Arguments travel as separate list entries: "-x y" keeps its space and stays one
        // argument. The pkexec option has to come before the program, or it would be handed to
        // /bin/sh instead.
        EXPECT_EQ(runner->calls()[0].arguments,
            QStringList({ "--disable-internal-agent", "/bin/sh", "-c", "echo gotowe", "-x y" }));
    }
}

TEST(LinuxPrivilegedExecutor, WithoutPkexecNothingRuns)
{
    auto runner = std::make_shared<FakeProcessRunner>();
    ScopedSeam<Platform::ProcessRunner> runnerSeam(runner);
    // No executable is registered here, so pkexec is not found.
    ScopedSeam<Platform::ToolPaths> toolSeam(std::make_shared<FakeToolPaths>());

    const PrivilegedResult result = Platform::LinuxPrivilegedExecutor().run("/bin/sh", {}, "?");
    EXPECT_EQ(result.status, Status::Unavailable);
    // The command must not be run without privileges as a fallback either.
    EXPECT_TRUE(runner->calls().isEmpty());
}

TEST(FakePrivilegedExecutor, RunsForRealInsideItsFolderAndRefusesToReachOutside)
{
    MacHomeBuilder mac;
    const QString inside = mac.file(QStringLiteral("a.txt"), "a");
    // A link that lies inside the root but leads out of it, so comparing path prefixes alone would
    // let it pass.
    const QString escape = mac.symlink(QStringLiteral("escape"), QStringLiteral("/etc"));
    FakePrivilegedExecutor executor(mac.root());

    // The first argument after a "-c" script becomes $0, which is why the script reads the file
    // from there.
    const auto ran = executor.run("/bin/sh", { "-c", "cat \"$0\"", inside }, "prompt");
    EXPECT_EQ(ran.status, Status::Ran);
    EXPECT_EQ(ran.process.standardOutput, "a");

    // Three ways out: a plain absolute path, a link inside the root, and ".." after the root.
    for (const QString& outside :
        { QStringLiteral("/etc/hostname"), escape + "/hostname", mac.root() + "/../outside" }) {
        SCOPED_TRACE(outside.toStdString());
        PrivilegedResult refused;
        // The macro demands exactly one nonfatal failure containing this text. The result is
        // assigned inside the statement so that it can still be checked afterwards.
        EXPECT_NONFATAL_FAILURE(
            refused = executor.run("/bin/sh", { "-c", "cat \"$0\"", outside }, "prompt"),
            "reaches outside");
        EXPECT_EQ(refused.status, Status::Refused);
        EXPECT_FALSE(refused.process.started);
    }
    // One run and three refusals: refused calls are recorded too.
    EXPECT_EQ(executor.calls().size(), 4);
    EXPECT_EQ(executor.calls()[0].prompt, "prompt");
}

TEST(FakePrivilegedExecutor, ChecksThePathsAScriptNamesAndLetsDataThrough)
{
    MacHomeBuilder mac;
    const QString inside = mac.file(QStringLiteral("b.txt"), "b");
    FakePrivilegedExecutor executor(mac.root());
    ASSERT_FALSE(executor.programs.isEmpty());
    const QString cat = executor.programs.contains(QStringLiteral("/usr/bin/cat"))
        ? QStringLiteral("/usr/bin/cat")
        : QStringLiteral("/bin/cat");

    struct Case {
        QString script;
        QStringList rest;
        bool runs;
    };
    // Covers paths written in the script as well as those passed after it. The /dev entries in
    // redirections are let through, and a listed program may be named. The root followed by
    // "/../../etc/passwd" is refused although it begins with the root. The script testing /x names
    // it twice, in its text and as an argument, yet must raise only one failure.
    const Case cases[] = {
        { QStringLiteral("cat '%1'").arg(inside), {}, true },
        { QStringLiteral("cat %1 2>/dev/null >&2; exec 3</dev/fd/0").arg(inside), {}, true },
        { QStringLiteral("%1 -c true").arg(executor.programs.first()), {}, true },
        { QStringLiteral("cat /etc/hostname"), {}, false },
        { QStringLiteral("x=1; cat \"%1/../../etc/passwd\"").arg(mac.root()), {}, false },
        { QStringLiteral("[ -e /x ] || printf %s \"$1\""),
            { QStringLiteral("sh"), QStringLiteral("/x") }, false },
        // Not one of the system's tools: a program the script names must be confined too.
        { cat + QStringLiteral(" \"$1\""), { QStringLiteral("sh"), inside }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        const QStringList arguments = QStringList { QStringLiteral("-c"), c.script } + c.rest;
        if (c.runs) {
            EXPECT_EQ(executor.run("/bin/sh", arguments, "prompt").status, Status::Ran);
            continue;
        }
        PrivilegedResult refused;
        EXPECT_NONFATAL_FAILURE(
            refused = executor.run("/bin/sh", arguments, "prompt"), "reaches outside");
        EXPECT_EQ(refused.status, Status::Refused);
    }

    // An argument the command takes as data may look like a path.
    executor.isDataArgument = [](qsizetype index) { return index >= 3; };
    // Index 0 is "-c", 1 the script, 2 the "sh" that becomes $0 and 3 the "/x" that becomes $1, so
    // only the last counts as data.
    const PrivilegedResult ran = executor.run("/bin/sh",
        { QStringLiteral("-c"), QStringLiteral("printf %s \"$1\""), QStringLiteral("sh"),
            QStringLiteral("/x") },
        "prompt");
    EXPECT_EQ(ran.status, Status::Ran);
    EXPECT_EQ(ran.process.standardOutput, "/x");
}
