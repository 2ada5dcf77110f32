/*
 * Starts a program by fork and exec and looks after its pid until it is reaped. hasExited() only
 * peeks, so the pid stays reserved for reap() or the destructor; after that reaped_ keeps both
 * from touching a number the system may have given to another process.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(
    const QByteArray& program, const QList<QByteArray>& arguments, Options options)
{
    // Everything is allocated before the fork, as another thread could hold the heap's lock at
    // that moment and the child would wait for it forever.
    std::vector<QByteArray> owned { program };
    for (const QByteArray& argument : arguments)
        owned.push_back(argument);
    std::vector<char*> argv;
    for (QByteArray& argument : owned)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // A blocked signal mask would survive the exec.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGTERM, options.ignoresTerminate ? SIG_IGN : SIG_DFL);
        ::execv(argv.front(), argv.data());
        ::_exit(127);
    }
    pid_ = pid > 0 ? pid : 0;
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        reap();
    }
}

std::optional<int> ChildProcess::reap()
{
    if (pid_ <= 0 || reaped_)
        return std::nullopt;
    int status = 0;
    pid_t done;
    while ((done = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) { }
    reaped_ = true;
    if (done != pid_)
        return std::nullopt;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

bool ChildProcess::hasExited() const
{
    if (pid_ <= 0 || reaped_)
        return true;
    siginfo_t info {};
    // WNOWAIT leaves the child to reap().
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return true;
    // A child still running also makes waitid() succeed, but leaves si_pid at 0.
    return info.si_pid == pid_;
}
