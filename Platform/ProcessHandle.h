#pragma once

#include "Platform/Descriptor.h"

#include <QtGlobal>

#include <optional>

#include <sys/types.h>

namespace Platform
{

// A descriptor that stays bound to one process whatever happens to its pid; none on
// kernels before 5.3 or when the process is gone.
int openPidFd(pid_t pid);

// One process held by its pid descriptor. Signals go only through the descriptor, so one
// can never reach a process that took over the pid after the one meant had ended.
class ProcessHandle
{
public:
    // None when no descriptor can be had (the process ended, pidfd is missing), or when the
    // pid now belongs to a process with another start time: a pid that was reused.
    static std::optional<ProcessHandle> open(qint32 pid, quint64 startTime);

    // False when the signal was not delivered (the process ended meanwhile, or belongs to
    // another user).
    bool signal(int number) const;
    // True once the process has exited, also while nobody has reaped it yet.
    bool hasEnded() const;

    qint32 pid() const { return pid_; }

private:
    ProcessHandle(qint32 pid, Descriptor fd);

    qint32 pid_;
    Descriptor fd_;
};

} // namespace Platform
