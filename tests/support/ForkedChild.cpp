#include "support/ForkedChild.h"

#include "Services/Core/ScanLogger.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ForkedChild
{

std::optional<QByteArray> run(
    const std::function<bool()>& prepare, const std::function<QByteArray()>& body)
{
    // The child gets only this thread: a lock another thread holds at the fork stays locked
    // there for good. The scan log's worker, which the child's scans post to, is idle once
    // it has written everything queued, so its lock is free when the fork copies it.
    ScanLogger::shared().flush();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(pipeFds[0]);
        if (!prepare())
            ::_exit(3);
        const QByteArray output = body();
        qsizetype written = 0;
        while (written < output.size()) {
            const ssize_t n
                = ::write(pipeFds[1], output.constData() + written, output.size() - written);
            if (n <= 0)
                ::_exit(4);
            written += n;
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray output;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

std::optional<QByteArray> runWithDescriptorLimit(
    int descriptors, const std::function<QByteArray()>& body)
{
    return run(
        [descriptors] {
            const rlimit limit { rlim_t(descriptors), rlim_t(descriptors) };
            return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
        },
        body);
}

} // namespace ForkedChild
