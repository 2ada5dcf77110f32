#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

#include <sys/types.h>

struct ChildProcessOptions {
    // SIGTERM is ignored from the start, and stays so across the exec.
    bool ignoresTerminate = false;
};

// A child of this test that it may signal: CI runs as root, so a test must never signal a
// process it did not start. The child is ended and reaped when this goes away.
class ChildProcess
{
public:
    using Options = ChildProcessOptions;

    // Runs program (an absolute path) with the arguments; pid() is 0 when it did not start.
    ChildProcess(
        const QByteArray& program, const QList<QByteArray>& arguments, Options options = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Waits until the child has exited and reaps it; the signal that ended it, 0 for a
    // normal exit, none when it was reaped already.
    std::optional<int> reap();
    // True once the child has exited (not yet reaped: it stays a zombie until reap()).
    bool hasExited() const;

private:
    pid_t pid_ = 0;
    bool reaped_ = false;
};
