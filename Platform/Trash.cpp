#include "Platform/Trash.h"

#include "Platform/FileSystem.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

template <> std::shared_ptr<Trash> Seam<Trash>::makeDefault()
{
    return std::make_shared<LinuxTrash>();
}

namespace
{

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// "Report.pdf" → "Report 2.pdf"; a leading dot is part of the name, not an extension.
QString numberedName(const QString& name, int number)
{
    if (number < 2)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = QStringLiteral(" %1").arg(number);
    if (dot <= 0 || dot == name.size() - 1)
        return name + suffix;
    return name.left(dot) + suffix + name.mid(dot);
}

// Makes the folder when it is missing, with exactly `mode` (past the umask); true when
// something is there now, for the caller to check.
bool makeFolder(const QString& path, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), mode) != 0)
        return errno == EEXIST;
    // Through a handle on what was made, so a link put in its place meanwhile is not followed.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool set = ::fchmod(fd, mode) == 0;
    ::close(fd);
    return set;
}

// What the folder is, read through a handle opened without following a link; none (errno
// set) when nothing can be opened there.
std::optional<struct stat> folderStatus(const QString& path)
{
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {
    };
    const bool read = ::fstat(fd, &info) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return read ? std::optional(info) : std::nullopt;
}

QString openingRefusal(const QString& path)
{
    const int error = errno;
    struct stat info {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0) {
        if (S_ISLNK(info.st_mode))
            return QStringLiteral("the Trash folder is a link: ") + path;
        if (!S_ISDIR(info.st_mode))
            return QStringLiteral("the Trash folder is not a folder: ") + path;
    }
    return QStringLiteral("cannot open the Trash folder: ") + errorText(error);
}

// The volume's shared .Trashes holds every user's own folder: only its owner (this user or
// the system) may rename what others put in it, so it must be theirs and, when others may
// write in it, sticky.
QString sharedTrashesRefusal(const QString& path)
{
    const auto info = folderStatus(path);
    if (!info)
        return openingRefusal(path);
    if (info->st_uid != ::getuid() && info->st_uid != 0)
        return QStringLiteral("the volume's .Trashes folder belongs to another user: ") + path;
    if ((info->st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info->st_mode & S_ISVTX) == 0)
        return QStringLiteral("the volume's .Trashes folder lets others replace its folders: ")
            + path;
    return {};
}

struct TrashFolder {
    std::optional<QString> path;
    QString error;
};

TrashFolder usable(const QString& folder, bool made)
{
    if (!made)
        return { std::nullopt,
            QStringLiteral("cannot create the Trash folder: ") + errorText(errno) };
    const QString refusal = trashFolderRefusal(folder);
    if (!refusal.isEmpty())
        return { std::nullopt, refusal };
    return { folder, {} };
}

// The folder of the Trash for an item, created when missing: ~/.Trash on the home volume,
// else the volume's .Trashes/<uid> (the shared folder writable by all, as on macOS, each
// user's own inside it private). A folder someone else made, or a link, is never used.
TrashFolder trashFolderFor(const QString& volume, bool onHomeVolume)
{
    if (onHomeVolume) {
        const QString folder = QDir(paths().home()).filePath(QStringLiteral(".Trash"));
        return usable(folder, makeFolder(folder, 0700));
    }
    const QString shared = QDir(volume).filePath(QStringLiteral(".Trashes"));
    if (!makeFolder(shared, 01333))
        return usable(shared, false);
    if (const QString refusal = sharedTrashesRefusal(shared); !refusal.isEmpty())
        return { std::nullopt, refusal };
    const QString own = shared + QStringLiteral("/%1").arg(::getuid());
    return usable(own, makeFolder(own, 0700));
}

} // namespace

QString trashFolderRefusal(const QString& folder)
{
    const auto info = folderStatus(folder);
    if (!info)
        return openingRefusal(folder);
    if (info->st_uid != ::getuid())
        return QStringLiteral("the Trash folder belongs to another user: ") + folder;
    if ((info->st_mode & 077) != 0)
        return QStringLiteral("the Trash folder is open to other users: ") + folder;
    return {};
}

std::optional<QString> homeTrashFolder()
{
    return trashFolderFor({}, true).path;
}

LinuxTrash::LinuxTrash(VolumeRoot volumeRoot)
    : volumeRoot_(std::move(volumeRoot))
{
    if (!volumeRoot_)
        volumeRoot_ = &LinuxTrash::mountPointOf;
}

QString LinuxTrash::mountPointOf(const QString& path)
{
    QFileInfo info(path);
    QString folder
        = info.isDir() && !info.isSymLink() ? info.canonicalFilePath() : info.dir().canonicalPath();
    struct stat own {
    };
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &own) != 0)
        return {};
    while (folder != QStringLiteral("/")) {
        const QString parent = QFileInfo(folder).path();
        struct stat above {
        };
        if (::stat(QFile::encodeName(parent).constData(), &above) != 0
            || above.st_dev != own.st_dev)
            break;
        folder = parent;
    }
    return folder;
}

TrashResult LinuxTrash::moveToTrash(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return { std::nullopt, QStringLiteral("not an absolute path") };
    const QString item = QDir::cleanPath(path);
    const QString name = QFileInfo(item).fileName();
    if (name.isEmpty() || name == QStringLiteral("..") || !FileSystem::exists(item))
        return { std::nullopt, errorText(ENOENT) };

    const QString volume = volumeRoot_(item);
    const bool onHomeVolume = volume == volumeRoot_(paths().home());
    const TrashFolder trashFolder = trashFolderFor(volume, onHomeVolume);
    if (!trashFolder.path)
        return { std::nullopt, trashFolder.error };
    const auto& folder = trashFolder.path;

    for (int number = 1; number < 100000; ++number) {
        const QString target = QDir(*folder).filePath(numberedName(name, number));
        if (FileSystem::moveWithoutReplacing(item, target))
            return { target, {} };
        if (errno != EEXIST && errno != ENOTEMPTY)
            return { std::nullopt, errorText(errno) };
    }
    return { std::nullopt, errorText(EEXIST) };
}

} // namespace Platform
