#include "Platform/ProcessHandle.h"

#include "Platform/ProcessTable.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform
{

int openPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

namespace
{

int sendThrough(int fd, int number)
{
#ifdef SYS_pidfd_send_signal
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, fd, number, nullptr, 0));
#else
    (void)fd;
    (void)number;
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

ProcessHandle::ProcessHandle(qint32 pid, Descriptor fd)
    : pid_(pid)
    , fd_(std::move(fd))
{
}

std::optional<ProcessHandle> ProcessHandle::open(qint32 pid, quint64 startTime)
{
    if (pid <= 0)
        return std::nullopt;
    Descriptor fd(openPidFd(pid));
    if (!fd)
        return std::nullopt;
    // The descriptor is bound first and the start time read after it. The process it holds
    // still exists after the read (signal 0), so the pid read belonged to it: a match is
    // the process that was meant, not a later one.
    const std::optional<ProcessEntry> entry = LinuxProcessTable().process(pid);
    if (!entry || entry->startTime != startTime)
        return std::nullopt;
    ProcessHandle handle(pid, std::move(fd));
    if (sendThrough(handle.fd_.get(), 0) != 0 && errno == ESRCH)
        return std::nullopt;
    return handle;
}

bool ProcessHandle::signal(int number) const
{
    return sendThrough(fd_.get(), number) == 0;
}

bool ProcessHandle::hasEnded() const
{
    pollfd entry { fd_.get(), POLLIN, 0 };
    int ready;
    while ((ready = ::poll(&entry, 1, 0)) < 0 && errno == EINTR) { }
    return ready > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

} // namespace Platform
