/*
 * Checks that a ProcessHandle is tied to one process by pid and start time together, so that a
 * reused pid cannot be taken for its earlier owner. Each test starts a sleeping child and reads
 * its start time from the Linux process table before trying to open a handle.
 */
#include "Platform/ProcessHandle.h"
#include "Platform/ProcessTable.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{

quint64 startTimeOf(pid_t pid)
{
    const auto entry = Platform::LinuxProcessTable().process(pid);
    return entry ? entry->startTime : 0;
}

} // namespace

TEST(ProcessHandle, SignalsTheProcessWhoseStartTimeMatches)
{
    ChildProcess child("/bin/sleep", { "30" });
    ASSERT_GT(child.pid(), 0);
    const std::optional<Platform::ProcessHandle> handle
        = Platform::ProcessHandle::open(child.pid(), startTimeOf(child.pid()));
    ASSERT_TRUE(handle.has_value());
    EXPECT_FALSE(handle->hasEnded());

    EXPECT_TRUE(handle->signal(SIGTERM));
    while (!child.hasExited())
        ::usleep(1000);
    // Exited but not yet reaped: it has ended all the same.
    EXPECT_TRUE(handle->hasEnded());
    // The reaped status names SIGTERM, which shows the handle's signal is what ended the child.
    EXPECT_EQ(child.reap(), SIGTERM);
}

TEST(ProcessHandle, APidNowOwnedByALaterProcessIsNeverOpened)
{
    ChildProcess child("/bin/sleep", { "30" });
    ASSERT_GT(child.pid(), 0);
    const quint64 start = startTimeOf(child.pid());
    // The entry of an earlier owner of the same pid: it started before this one.
    EXPECT_FALSE(Platform::ProcessHandle::open(child.pid(), start - 1).has_value());
    // A later start time fails as well: the match is exact, not a lower bound.
    EXPECT_FALSE(Platform::ProcessHandle::open(child.pid(), start + 1).has_value());
    EXPECT_FALSE(child.hasExited());
}

TEST(ProcessHandle, AProcessThatEndedAndWasReapedIsNeverOpened)
{
    ChildProcess child("/bin/sleep", { "30" });
    ASSERT_GT(child.pid(), 0);
    const pid_t pid = child.pid();
    // Read while the child lives; once it is reaped, its entry is gone from the table.
    const quint64 start = startTimeOf(pid);
    ::kill(pid, SIGKILL);
    ASSERT_EQ(child.reap(), SIGKILL);
    EXPECT_FALSE(Platform::ProcessHandle::open(pid, start).has_value());
}
