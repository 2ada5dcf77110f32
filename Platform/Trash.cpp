#include "Platform/Trash.h"

#include "Platform/FileSystem.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <QScopeGuard>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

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

// "Report.pdf" → "Report 2.pdf"; a leading dot is part of the name, not an extension. Where
// the number would make the name too long, the stem gives way, never inside a character.
QByteArray numberedName(const QByteArray& name, int number)
{
    if (number < 2)
        return name;
    const qsizetype dot = name.lastIndexOf('.');
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    QByteArray stem = hasExtension ? name.left(dot) : name;
    const QByteArray extension = hasExtension ? name.mid(dot) : QByteArray();
    const QByteArray suffix = ' ' + QByteArray::number(number);
    const qsizetype room = NAME_MAX - extension.size() - suffix.size();
    if (room < 1)
        return {};
    if (stem.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (uchar(stem.at(cut)) & 0xC0) == 0x80)
            --cut;
        stem.truncate(cut);
    }
    return stem + suffix + extension;
}

// The path without empty and "." components or trailing slashes; none when it goes up.
std::optional<QByteArray> cleanedPath(const QByteArray& path)
{
    QByteArray cleaned;
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..")
            return std::nullopt;
        cleaned += '/' + part;
    }
    return cleaned;
}

bool isInside(const QByteArray& path, const QByteArray& folder)
{
    return folder == "/" || path.startsWith(folder + '/');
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

TrashResult LinuxTrash::moveItemToTrash(const QByteArray& nativePath)
{
    if (!nativePath.startsWith('/'))
        return { std::nullopt, QStringLiteral("not an absolute path") };
    const std::optional<QByteArray> item = cleanedPath(nativePath);
    if (!item || item->isEmpty())
        return { std::nullopt, errorText(ENOENT) };
    const qsizetype slash = item->lastIndexOf('/');
    const QByteArray name = item->mid(slash + 1);
    const QByteArray parentPath = slash == 0 ? QByteArray("/") : item->left(slash);

    const QString volume = volumeRoot_(QFile::decodeName(parentPath));
    const QString home = paths().home();
    const QByteArray nativeHome = QFile::encodeName(QDir::cleanPath(home));
    const QByteArray trusted = isInside(*item, nativeHome) ? nativeHome
        : isInside(*item, QFile::encodeName(volume))       ? QFile::encodeName(volume)
                                                           : QByteArray("/");
    const Descriptor parentFolder = FileSystem::openParentWithoutLinks(*item, trusted);
    if (!parentFolder)
        return { std::nullopt, errorText(errno) };
    const int parent = parentFolder.get();
    struct stat own {
    };
    if (::fstatat(parent, name.constData(), &own, AT_SYMLINK_NOFOLLOW) != 0)
        return { std::nullopt, errorText(errno) };

    const bool onHomeVolume = volume == volumeRoot_(home);
    const TrashFolder chosen = trashFolderFor(volume, onHomeVolume);
    if (!chosen.path)
        return { std::nullopt, chosen.error };
    const QByteArray nativeFolder = QFile::encodeName(*chosen.path);
    const int trashFolder
        = ::open(nativeFolder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (trashFolder < 0)
        return { std::nullopt, errorText(errno) };
    const auto closeTrash = qScopeGuard([trashFolder] { ::close(trashFolder); });
    // The folder checked above may have been swapped since; the one held now is what counts.
    struct stat held {
    };
    if (::fstat(trashFolder, &held) != 0 || held.st_uid != ::getuid() || (held.st_mode & 077))
        return { std::nullopt, QStringLiteral("the Trash folder changed while it was opened") };

    for (int number = 1; number < 100000; ++number) {
        const QByteArray candidate = numberedName(name, number);
        if (candidate.isEmpty())
            break;
        if (FileSystem::moveWithoutReplacingAt(
                parent, name.constData(), trashFolder, candidate.constData())) {
            const QByteArray moved = nativeFolder + '/' + candidate;
            return { QFile::decodeName(moved), {}, moved };
        }
        if (errno != EEXIST && errno != ENOTEMPTY)
            return { std::nullopt, errorText(errno) };
    }
    return { std::nullopt, errorText(EEXIST) };
}

} // namespace Platform
