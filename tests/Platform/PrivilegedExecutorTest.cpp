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
        ScopedSeam<Platform::ProcessRunner> runnerSeam(runner);
        ScopedSeam<Platform::ToolPaths> toolSeam(tools);

        const PrivilegedResult result = Platform::LinuxPrivilegedExecutor().run(
            "/bin/sh", { "-c", "echo gotowe", "-x y" }, "Zorbelin chce coś zrobić.");
        EXPECT_EQ(result.status, c.status);
        if (c.status == Status::Ran) {
            EXPECT_EQ(result.process.exitCode, c.exitCode);
            EXPECT_EQ(result.process.standardOutput, c.pkexec.standardOutput);
        }
        ASSERT_EQ(runner->calls().size(), 1);
        EXPECT_EQ(runner->calls()[0].arguments,
            QStringList({ "--disable-internal-agent", "/bin/sh", "-c", "echo gotowe", "-x y" }));
    }
}

TEST(LinuxPrivilegedExecutor, WithoutPkexecNothingRuns)
{
    auto runner = std::make_shared<FakeProcessRunner>();
    ScopedSeam<Platform::ProcessRunner> runnerSeam(runner);
    ScopedSeam<Platform::ToolPaths> toolSeam(std::make_shared<FakeToolPaths>());

    const PrivilegedResult result = Platform::LinuxPrivilegedExecutor().run("/bin/sh", {}, "?");
    EXPECT_EQ(result.status, Status::Unavailable);
    EXPECT_TRUE(runner->calls().isEmpty());
}

TEST(FakePrivilegedExecutor, RunsForRealInsideItsFolderAndRefusesToReachOutside)
{
    MacHomeBuilder mac;
    const QString inside = mac.file(QStringLiteral("a.txt"), "a");
    const QString escape = mac.symlink(QStringLiteral("escape"), QStringLiteral("/etc"));
    FakePrivilegedExecutor executor(mac.root());

    const auto ran = executor.run("/bin/sh", { "-c", "cat \"$0\"", inside }, "prompt");
    EXPECT_EQ(ran.status, Status::Ran);
    EXPECT_EQ(ran.process.standardOutput, "a");

    for (const QString& outside :
        { QStringLiteral("/etc/hostname"), escape + "/hostname", mac.root() + "/../outside" }) {
        SCOPED_TRACE(outside.toStdString());
        PrivilegedResult refused;
        EXPECT_NONFATAL_FAILURE(
            refused = executor.run("/bin/sh", { "-c", "cat \"$0\"", outside }, "prompt"),
            "reaches outside");
        EXPECT_EQ(refused.status, Status::Refused);
        EXPECT_FALSE(refused.process.started);
    }
    EXPECT_EQ(executor.calls().size(), 4);
    EXPECT_EQ(executor.calls()[0].prompt, "prompt");
}
