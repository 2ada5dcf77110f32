/*
 * Runs real /bin/sh children through the Linux process runner and checks what comes back in
 * ProcessResult: exit codes, signals, both output streams, start failures, time-outs and stops.
 * Most tests go through sh(), which takes a script and optional ProcessOptions. Tests that end a
 * process let the script write its pid to a file, then look that pid up in /proc. endAll() has a
 * lasting effect on the whole process, so its test works in a forked child and sends the findings
 * back as bytes. decodeOutput() is checked separately on fixed byte strings.
 */
#include "Platform/ProcessRunner.h"
#include "support/ForkedChild.h"
#include "support/Sanitizers.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

using Platform::LinuxProcessRunner;
using Platform::OutputDecoding;
using Platform::ProcessOptions;
using Platform::ProcessResult;

namespace
{

// Names the shell by its absolute path, because the runner does not start a bare "sh", as a test
// below shows.
ProcessResult sh(const QString& script, const ProcessOptions& options = {})
{
    return LinuxProcessRunner().run(
        QStringLiteral("/bin/sh"), { QStringLiteral("-c"), script }, options);
}

// True while the process exists and has not ended (a zombie has ended).
bool isRunning(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The command name stands in parentheses and may contain some itself, so the last ")" is the
    // one that closes it. In "12 (a) b) S 1" the state letter is found two characters after that.
    const qsizetype close = line.lastIndexOf(')');
    // A missing ")" gives -1, so an empty or malformed line counts as not running.
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

} // namespace

TEST(ProcessRunner, ReportsExitCodesAndKeepsTheStreamsApart)
{
    struct Case {
        const char* script;
        int exitCode;
        bool succeeded;
    };
    // Only exit code 0 counts as success, and both streams must be delivered whole even when the
    // script fails. 255 is the largest code a child can exit with.
    const Case cases[] = {
        { "printf 'out'; printf 'err' >&2", 0, true },
        { "printf 'out'; printf 'err' >&2; exit 3", 3, false },
        { "printf 'out'; printf 'err' >&2; exit 255", 255, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ProcessResult result = sh(QString::fromLatin1(c.script));
        EXPECT_TRUE(result.started);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_FALSE(result.crashed);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.succeeded(), c.succeeded);
        EXPECT_EQ(result.standardOutput, "out");
        EXPECT_EQ(result.standardError, "err");
    }
}

TEST(ProcessRunner, MergedStreamsKeepTheOrderOfWritingInStandardOutput)
{
    ProcessOptions merged;
    merged.mergeErrorIntoOutput = true;
    // The writes alternate between the streams, so "abcd" comes out only if both feed the same
    // pipe in order.
    const ProcessResult result = sh(
        QStringLiteral("printf 'a'; printf 'b' >&2; printf 'c'; printf 'd' >&2; exit 4"), merged);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.standardOutput, "abcd");
    EXPECT_TRUE(result.standardError.isEmpty());

    // The error stream is one descriptor with the output, not a copy of it.
    const ProcessResult same = sh(QStringLiteral("[ /proc/self/fd/1 -ef /proc/self/fd/2 ] && "
                                                 "printf same"),
        merged);
    EXPECT_EQ(same.standardOutput, "same");
    // The counterpart: without merging, the two descriptors are different files and the script
    // prints nothing.
    EXPECT_NE(
        sh(QStringLiteral("[ /proc/self/fd/1 -ef /proc/self/fd/2 ] && printf same")).standardOutput,
        "same");
}

TEST(ProcessRunner, ASignalDeathIsAFailureWithTheSignalInTheExitCode)
{
    struct Case {
        const char* signal;
        int exitCode;
    };
    for (const Case& c : { Case { "SEGV", 128 + SIGSEGV }, Case { "TERM", 128 + SIGTERM },
             Case { "KILL", 128 + SIGKILL } }) {
        SCOPED_TRACE(c.signal);
        // The shell signals itself through $$, so "exit 0" is not reached and the code must come
        // from the signal: KILL is 9 and gives 137. What was printed before the signal must not be
        // lost.
        const ProcessResult result
            = sh(QStringLiteral("printf before; kill -%1 $$; exit 0").arg(QLatin1String(c.signal)));
        EXPECT_TRUE(result.started);
        EXPECT_TRUE(result.crashed);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_FALSE(result.succeeded());
        EXPECT_EQ(result.standardOutput, "before");
    }
}

TEST(ProcessRunner, DrainsLargeOutputOnBothStreamsWithoutBlocking)
{
    // Standard error is filled first: a runner reading only standard output until its end
    // would wait for ever on a child blocked writing to a full error pipe.
    const ProcessResult result = sh(QStringLiteral("head -c 3000000 /dev/zero | tr '\\0' e >&2;"
                                                   "head -c 5000000 /dev/zero | tr '\\0' o"));
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.standardOutput.size(), 5000000);
    EXPECT_EQ(result.standardError.size(), 3000000);
    // Size and count together show that each byte is the expected letter and that nothing leaked
    // in from the other stream.
    EXPECT_EQ(result.standardOutput.count('o'), 5000000);
    EXPECT_EQ(result.standardError.count('e'), 3000000);
}

TEST(ProcessRunner, StandardInputIsDevNullUnlessGiven)
{
    // The cat ends at once because /dev/null has nothing to read; with an inherited terminal it
    // would wait for typing.
    const ProcessResult silent = sh(QStringLiteral("readlink /proc/self/fd/0; cat"));
    ASSERT_TRUE(silent.succeeded());
    EXPECT_EQ(silent.standardOutput, "/dev/null\n");

    // More than any pipe holds, so input and output must move at the same time.
    QByteArray input;
    // Numbered lines make a lost, repeated or reordered piece visible, which a run of one letter
    // would not.
    for (int i = 0; input.size() < 2000000; ++i)
        input += QByteArray::number(i) + '\n';
    ProcessOptions options;
    options.standardInput = input;
    const ProcessResult echoed = sh(QStringLiteral("cat"), options);
    ASSERT_TRUE(echoed.succeeded());
    EXPECT_EQ(echoed.standardOutput, input);
}

TEST(ProcessRunner, AChildThatStopsReadingItsInputDoesNotHurtTheCaller)
{
    ProcessOptions options;
    options.standardInput = QByteArray(4000000, 'x');
    // head takes three bytes and the shell then exits, leaving almost 4 MB unread. Writing to a
    // pipe without a reader raises SIGPIPE, which by default would kill the calling process, here
    // the whole test program. The caller must instead get the child's own exit code and output.
    const ProcessResult result = sh(QStringLiteral("head -c 3; exit 4"), options);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.standardOutput, "xxx");
}

TEST(ProcessRunner, AProgramThatCannotStartIsReportedBeforeAnyOutput)
{
    QTemporaryDir dir(TestEnvironment::root() + QStringLiteral("/runner-XXXXXX"));
    QFile plain(dir.filePath(QStringLiteral("not-executable")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\necho hi\n");
    plain.close();

    // Four reasons not to start: no such file, a file without execute permission, a folder, and a
    // bare name, which is not looked up in PATH.
    for (const QString& program : { QStringLiteral("/nonexistent/zorbelin-tool"), plain.fileName(),
             dir.path(), QStringLiteral("sh") }) {
        SCOPED_TRACE(program.toStdString());
        const ProcessResult result = LinuxProcessRunner().run(program, {});
        EXPECT_FALSE(result.started);
        EXPECT_FALSE(result.succeeded());
        EXPECT_FALSE(result.startError.isEmpty());
        EXPECT_TRUE(result.standardOutput.isEmpty());
        EXPECT_TRUE(result.standardError.isEmpty());
    }
    // The reason may reach the user, so it is Polish; the system's words are kept for the log.
    const ProcessResult missing
        = LinuxProcessRunner().run(QStringLiteral("/nonexistent/zorbelin-tool"), {});
    EXPECT_EQ(missing.startError, QStringLiteral("Nie ma takiego pliku ani folderu."));
    EXPECT_EQ(missing.startErrorSystemText, QString::fromLocal8Bit(std::strerror(ENOENT)));
}

TEST(ProcessRunner, ATimeOutKillsTheChildAndWhatItStarted)
{
    QTemporaryDir dir(TestEnvironment::root() + QStringLiteral("/runner-XXXXXX"));
    const QString pidFile = dir.filePath(QStringLiteral("grandchild"));
    ProcessOptions options;
    options.timeout = std::chrono::milliseconds(1000);
    // The shell puts sleep in the background, records its pid from $! and blocks in wait. Killing
    // only the shell would leave that sleep running on its own, so the pid file lets the test
    // check the grandchild too.
    const ProcessResult result = sh(
        QStringLiteral("sleep 60 & echo $! > '%1'; wait; echo finished").arg(pidFile), options);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.succeeded());
    // 128 plus 9, so 137: a time-out shows the code of a SIGKILL and is told apart by timedOut.
    EXPECT_EQ(result.exitCode, 128 + SIGKILL);
    EXPECT_FALSE(result.standardOutput.contains("finished"));

    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the shell never started its child";
    const QString grandchild = QString::fromLatin1(file.readAll()).trimmed();
    // SIGKILL is delivered asynchronously: give the grandchild time to end, not to live.
    for (int i = 0; i < 500 && isRunning(grandchild); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above lasts at most 500 rounds of 10 ms, about five seconds.
    EXPECT_FALSE(isRunning(grandchild));
}

TEST(ProcessRunner, AStopEndsAChildThatNeverEnds)
{
    QTemporaryDir dir(TestEnvironment::root() + QStringLiteral("/runner-XXXXXX"));
    const QString pidFile = dir.filePath(QStringLiteral("child"));
    ProcessOptions options;
    // Asked for the first time only once the child runs; the stop comes when it has said so.
    options.stopRequested = [&pidFile] { return QFile(pidFile).size() > 0; };
    // exec keeps the shell's pid, so the file names the very process that is stopped. The
    // redirection creates the file empty before echo writes to it, which is why the stop condition
    // looks at the size and not at whether the file exists.
    const ProcessResult result
        = sh(QStringLiteral("echo $$ > '%1'; exec sleep 600").arg(pidFile), options);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(result.exitCode, 128 + SIGKILL);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reaped before the run returned: nothing of it is left, not even a zombie.
    EXPECT_FALSE(isRunning(QString::fromLatin1(file.readAll()).trimmed()));
}

// The end of everything is for good, so it is tried in a child of this test.
TEST(ProcessRunner, EndAllEndsEveryLiveChildAndStartsNoneAfter)
{
    if constexpr (!Sanitizers::threadsInAForkedChild)
        GTEST_SKIP()
            << "its forked child starts threads, which ThreadSanitizer cannot follow there";
    const std::optional<QByteArray> seen = ForkedChild::run([] { return true; },
        [] {
            std::promise<void> running;
            std::once_flag once;
            ProcessOptions options;
            // Asked only once the child has been started.
            options.stopRequested = [&] {
                // The runner may ask many times, and a second set_value() on the same promise
                // would throw.
                std::call_once(once, [&] { running.set_value(); });
                return false;
            };
            // Runs on a thread of its own, because run() does not return until the child ends and
            // this thread has to call endAll().
            std::future<ProcessResult> endless = std::async(std::launch::async,
                [&options] { return sh(QStringLiteral("exec sleep 600"), options); });
            // Without this wait endAll() could come before the child is started, and there would
            // be nothing to end.
            running.get_future().wait();
            const bool ended = LinuxProcessRunner::endAll(std::chrono::seconds(60));
            const ProcessResult first = endless.get();
            const ProcessResult later = sh(QStringLiteral("true"));
            // In order: endAll() reported success, the endless run was stopped, it did not
            // succeed, the later run did not start, and why. That reads "1 1 0 0 " followed by the
            // message.
            return QByteArray::number(ended) + ' ' + QByteArray::number(first.stopped) + ' '
                + QByteArray::number(first.succeeded()) + ' ' + QByteArray::number(later.started)
                + ' ' + later.startError.toUtf8();
        });
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen,
        QByteArray("1 1 0 0 ")
            + QStringLiteral("Zorbelin kończy pracę i nie uruchamia już programów.").toUtf8());
}

TEST(ProcessRunner, ConcurrentCallsEachGetTheirOwnOutput)
{
    // A pipe leaked into a sibling child would keep another call waiting for its end.
    std::vector<std::future<ProcessResult>> runs;
    // The short sleep makes the sixteen children overlap, so descriptors of one call are open
    // while others are being started.
    for (int i = 0; i < 16; ++i)
        runs.push_back(std::async(
            std::launch::async, [i] { return sh(QStringLiteral("sleep 0.1; echo %1").arg(i)); }));
    for (int i = 0; i < 16; ++i) {
        const ProcessResult result = runs[i].get();
        EXPECT_TRUE(result.succeeded());
        EXPECT_EQ(result.standardOutput, QByteArray::number(i) + '\n');
    }
}

TEST(DecodeOutput, RepairsEmptiesOrRejectsInvalidUtf8)
{
    const QByteArray valid = "Zażółć\n";
    // The literal is split because "\xffb" would be read as one longer hex escape. The byte 0xFF
    // cannot occur in valid UTF-8.
    const QByteArray invalid = "a\xff"
                               "b";
    struct Case {
        OutputDecoding decoding;
        std::optional<QString> forInvalid;
    };
    // EmptyOnInvalid gives an empty string where Reject gives no value, so only Reject lets a
    // caller tell bad output from none.
    const Case cases[] = {
        { OutputDecoding::Repair, QStringLiteral("a\uFFFDb") },
        { OutputDecoding::EmptyOnInvalid, QString() },
        { OutputDecoding::Reject, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.decoding));
        EXPECT_EQ(Platform::decodeOutput(valid, c.decoding), QStringLiteral("Zażółć\n"));
        // Empty input is valid: even Reject returns an empty string for it, not nullopt.
        EXPECT_EQ(Platform::decodeOutput({}, c.decoding), QString());
        EXPECT_EQ(Platform::decodeOutput(invalid, c.decoding), c.forInvalid);
    }
}
