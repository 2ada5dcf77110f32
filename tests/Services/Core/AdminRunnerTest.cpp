/*
 * Runs short shell scripts through AdminRunner::run() while a fake stands in the seam for the
 * privileged executor, then compares the Result that comes back. The fixture installs the fake for
 * the length of one test, and sh() turns a script into a finished Result. Setting the fake's mode
 * plays a prompt that fails, and its list of calls shows what reached it.
 */
#include "Services/Core/AdminRunner.h"
#include "Services/Core/AppLogger.h"
#include "support/FakePrivilegedExecutor.h"
#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using Platform::ScopedSeam;
using Result = AdminRunner::Result;

namespace
{

class AdminRunnerTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    // Declared between mac and seam on purpose: members are destroyed in reverse order, so the
    // seam lets go first and the home goes last.
    std::shared_ptr<FakePrivilegedExecutor> executor
        = std::make_shared<FakePrivilegedExecutor>(mac.root());
    ScopedSeam<Platform::PrivilegedExecutor> seam { executor };

    // The script travels as one argument after -c, so the shell itself handles its quotes and
    // redirections. result() waits for the run to end.
    Result sh(const QString& script)
    {
        return AdminRunner::run(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), script },
            QStringLiteral("Zorbelin chce coś zrobić."))
            .result();
    }
};

} // namespace

TEST_F(AdminRunnerTest, GivesTheToolsOutputAndExitCode)
{
    struct Case {
        const char* script;
        Result expected;
    };
    // printf repeats its format for each of the 10000 arguments, and %.0s prints none of the
    // argument, which leaves 10000 times "x".
    const QString longLine(10000, u'x');
    const Case cases[] = {
        { "exit 3", { QString(), 3, false } },
        { "printf 'gotowe\\n'", { QStringLiteral("gotowe\n"), 0, false } },
        // Invalid bytes are replaced, not dropped.
        { "printf 'a\\377b'; exit 1", { QStringLiteral("a\uFFFDb"), 1, false } },
        { "printf 'x%.0s' $(seq 10000)", { longLine, 0, false } },
        { "echo tylko-na-stderr >&2; exit 2", { QString(), 2, false } },
        // A signal death is a failure, never exit 0.
        { "kill -TERM $$; exit 0", { QString(), 128 + SIGTERM, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(sh(QString::fromLatin1(c.script)), c.expected);
    }
}

TEST_F(AdminRunnerTest, TellsAPromptDismissedFromARefusalAndNoFacility)
{
    using Mode = FakePrivilegedExecutor::Mode;
    struct Case {
        Mode mode;
        Result expected;
    };
    // Cancel and Unavailable share the exit code -1, so the last field alone tells them apart.
    for (const Case& c : { Case { Mode::Cancel, { QString(), -1, true } },
             Case { Mode::Refuse, { QString(), 127, false } },
             Case { Mode::Unavailable, { QString(), -1, false } } }) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        executor->mode = c.mode;
        // A script that did run would show twice: in the output and as this file.
        const QString marker = mac.inHome(QStringLiteral("ran"));
        EXPECT_EQ(sh(QStringLiteral("touch '%1'; echo ran").arg(marker)), c.expected);
        EXPECT_FALSE(QFile::exists(marker));
    }
}

TEST_F(AdminRunnerTest, PassesArgumentsAndPromptUnchangedAndLogsThePrompt)
{
    const QString prompt = QStringLiteral("Zorbelin chce przenieść „Foo.app” do Kosza.");
    // A shell without arguments takes commands from standard input; exit code 0 with no output
    // means it found none there.
    const Result ran = AdminRunner::run(QStringLiteral("/bin/sh"), {}, prompt).result();
    EXPECT_EQ(ran, (Result { QString(), 0, false }));
    ASSERT_EQ(executor->calls().size(), 1);
    EXPECT_TRUE(executor->calls()[0].arguments.isEmpty());
    EXPECT_EQ(executor->calls()[0].prompt, prompt);

    // Flushed first, so that the prompt's line is in the file when it is read.
    AppLogger::shared().flush();
    const QString log = QString::fromUtf8(TestFiles::read(AppLogger::shared().logPath()));
    EXPECT_TRUE(log.contains(QStringLiteral("[Admin] Admin prompt: ") + prompt));
}
