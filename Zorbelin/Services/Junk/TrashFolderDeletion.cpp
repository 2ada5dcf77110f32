#include "Services/Junk/TrashFolderDeletion.h"

#include "Services/Junk/JunkFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Empties and removes the folder `name` of the open folder `parent`, depth first.
bool removeFolderAt(int parent, const QByteArray& name)
{
    const int fd
        = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray child(entry->d_name);
        if (child == "." || child == "..")
            continue;
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            removeFolderAt(fd, child);
        else
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
    return ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace

std::optional<TrashFolderDeletion> TrashFolderDeletion::open(
    const QString& folder, const QString& root)
{
    struct stat approved;
    if (::stat(QFile::encodeName(root).constData(), &approved) != 0 || !S_ISDIR(approved.st_mode))
        return std::nullopt;
    const int fd = ::open(
        QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || opened.st_dev != approved.st_dev
        || opened.st_ino != approved.st_ino) {
        ::close(fd);
        return std::nullopt;
    }
    return TrashFolderDeletion(fd, root, QDir::cleanPath(folder));
}

TrashFolderDeletion::~TrashFolderDeletion()
{
    if (fd_ >= 0)
        ::close(fd_);
}

TrashFolderDeletion::TrashFolderDeletion(TrashFolderDeletion&& other) noexcept
    : fd_(other.fd_)
    , root_(std::move(other.root_))
    , listed_(std::move(other.listed_))
{
    other.fd_ = -1;
}

bool TrashFolderDeletion::remove(const QString& listedPath) const
{
    // Only the folder's own entries are deleted through the handle.
    if (QFileInfo(listedPath).path() != listed_)
        return false;
    const QByteArray name = QFile::encodeName(JunkFileSystem::lastComponent(listedPath));
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    struct stat st;
    if (::fstatat(fd_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISDIR(st.st_mode))
        return removeFolderAt(fd_, name);
    if (S_ISLNK(st.st_mode)) {
        const QString target = JunkFileSystem::resolved(root_ + u'/' + QFile::decodeName(name));
        if (!target.startsWith(root_ + u'/'))
            return false;
    }
    return ::unlinkat(fd_, name.constData(), 0) == 0;
}
