#include "Platform/DetachedLaunch.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform
{

namespace
{

void reportAndExit(int pipe, int error)
{
    // Nothing more can be done when the report itself fails: the parent then reads EOF.
    [[maybe_unused]] const ssize_t written = ::write(pipe, &error, sizeof error);
    ::_exit(127);
}

} // namespace

int launchDetached(const QByteArray& path)
{
    // The grandchild tells a failed exec through a pipe that closes on exec: end of file
    // means the program runs.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    char* const arguments[] = { const_cast<char*>(path.constData()), nullptr };
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::close(report[0]);
        if (::setsid() < 0)
            reportAndExit(report[1], errno);
        const pid_t grandchild = ::fork();
        if (grandchild < 0)
            reportAndExit(report[1], errno);
        if (grandchild > 0)
            ::_exit(0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execve(path.constData(), arguments, environ);
        reportAndExit(report[1], errno);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    int error = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == ssize_t(sizeof error))
        return error ? error : EIO;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ECHILD;
    return 0;
}

} // namespace Platform
