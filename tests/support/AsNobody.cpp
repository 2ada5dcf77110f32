#include "support/AsNobody.h"

#include "Services/Core/ScanLogger.h"

#include <QDir>
#include <QFileInfo>

#include <grp.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace AsNobody {

namespace
{

constexpr uid_t nobody = 65534;

} // namespace

std::optional<QByteArray> run(const std::function<QByteArray()>& body)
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
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(3);
        const QByteArray output = body();
        qsizetype written = 0;
        while (written < output.size()) {
            const ssize_t n = ::write(pipeFds[1], output.constData() + written, output.size() - written);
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

FileAccess::FileAccess()
{
    // Both calls answer the previous identity, never an error; asking with an invalid id
    // tells what the identity now is.
    previousGroup_ = gid_t(::setfsgid(nobody));
    previousUser_ = uid_t(::setfsuid(nobody));
    active_ = ::setfsuid(uid_t(-1)) == int(nobody);
}

FileAccess::~FileAccess()
{
    ::setfsuid(previousUser_);
    ::setfsgid(previousGroup_);
}

void openPathForOthers(const QString& path, const QString& stopAt)
{
    QString current = QFileInfo(path).absoluteFilePath();
    while (!current.isEmpty() && current != stopAt && current != QLatin1String("/")) {
        struct stat status {};
        const QByteArray native = QFile::encodeName(current);
        if (::stat(native.constData(), &status) == 0)
            ::chmod(native.constData(), (status.st_mode & 07777) | S_IXOTH | S_IROTH);
        current = QFileInfo(current).path();
    }
}

} // namespace AsNobody
