/*
 * Gives root up in two ways. run() drops the groups and both ids for good in a forked child, while
 * FileAccess swaps only the file system ids and puts the previous ones back when destroyed.
 */
#include "support/AsNobody.h"

#include "support/ForkedChild.h"

#include <QDir>
#include <QFileInfo>

#include <grp.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace AsNobody
{

namespace
{

constexpr uid_t nobody = 65534;

} // namespace

std::optional<QByteArray> run(const std::function<QByteArray()>& body)
{
    return ForkedChild::run(
        [] {
            // The user id goes last: once root is gone, the process may no longer change its
            // groups.
            return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
        },
        body);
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
        struct stat status {
        };
        const QByteArray native = QFile::encodeName(current);
        // The present mode bits are kept and two added, so a folder at 0700 becomes 0705.
        if (::stat(native.constData(), &status) == 0)
            ::chmod(native.constData(), (status.st_mode & 07777) | S_IXOTH | S_IROTH);
        current = QFileInfo(current).path();
    }
}

} // namespace AsNobody
