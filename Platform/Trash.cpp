#include "Platform/Trash.h"

#include "Platform/FileSystem.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <cctype>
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

// "Report.pdf" → "Report 2.pdf"; a leading dot is part of the name, not an extension.
QByteArray numberedName(const QByteArray& name, int number)
{
    if (number < 2)
        return name;
    const qsizetype dot = name.lastIndexOf('.');
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    return nameWithinLimit(hasExtension ? name.left(dot) : name, ' ' + QByteArray::number(number),
        hasExtension ? name.mid(dot) : QByteArray());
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

struct Refusal {
    TrashFolderProblem problem = TrashFolderProblem::none;
    // For the log.
    QString text;
};

Refusal openingRefusal(const QString& path)
{
    const int error = errno;
    struct stat info {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0) {
        if (S_ISLNK(info.st_mode))
            return { TrashFolderProblem::link,
                QStringLiteral("the Trash folder is a link: ") + path };
        if (!S_ISDIR(info.st_mode))
            return { TrashFolderProblem::notAFolder,
                QStringLiteral("the Trash folder is not a folder: ") + path };
    }
    return { TrashFolderProblem::unavailable,
        QStringLiteral("cannot open the Trash folder: ") + errorText(error) };
}

Refusal statusRefusal(const struct stat& info, const QString& path)
{
    if (info.st_uid != ::getuid())
        return { TrashFolderProblem::otherOwner,
            QStringLiteral("the Trash folder belongs to another user: ") + path };
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return { TrashFolderProblem::writableByOthers,
            QStringLiteral("the Trash folder is writable by other users: ") + path };
    return {};
}

// The volume's shared .Trashes holds every user's own folder: only its owner (this user or
// the system) may rename what others put in it, so it must be theirs and, when others may
// write in it, sticky.
Refusal sharedTrashesRefusal(const QString& path)
{
    const auto info = folderStatus(path);
    if (!info)
        return openingRefusal(path);
    if (info->st_uid != ::getuid() && info->st_uid != 0)
        return { TrashFolderProblem::otherOwner,
            QStringLiteral("the volume's .Trashes folder belongs to another user: ") + path };
    if ((info->st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info->st_mode & S_ISVTX) == 0)
        return { TrashFolderProblem::writableByOthers,
            QStringLiteral("the volume's .Trashes folder lets others replace its folders: ")
                + path };
    return {};
}

struct TrashFolder {
    QString path;
    Refusal refusal;
};

Refusal creationRefusal()
{
    return { TrashFolderProblem::unavailable,
        QStringLiteral("cannot create the Trash folder: ") + errorText(errno) };
}

// The folder of the Trash for an item, created when missing: ~/.Trash on the home volume,
// else the volume's .Trashes/<uid> (the shared folder writable by all, as on macOS, each
// user's own inside it private).
TrashFolder trashFolderFor(const QString& volume, bool onHomeVolume)
{
    if (onHomeVolume) {
        const QString folder = QDir(paths().home()).filePath(QStringLiteral(".Trash"));
        return { folder, makeFolder(folder, 0700) ? Refusal {} : creationRefusal() };
    }
    const QString shared = QDir(volume).filePath(QStringLiteral(".Trashes"));
    if (!makeFolder(shared, 01333))
        return { shared, creationRefusal() };
    if (Refusal refusal = sharedTrashesRefusal(shared); refusal.problem != TrashFolderProblem::none)
        return { shared, refusal };
    const QString own = shared + QStringLiteral("/%1").arg(::getuid());
    return { own, makeFolder(own, 0700) ? Refusal {} : creationRefusal() };
}

// A Trash folder held open, checked through the handle, so a folder swapped after the check
// is never the one used. A link or someone else's folder is never used; one that others may
// only read is made private through the same handle.
struct HeldTrashFolder {
    Descriptor fd;
    Refusal refusal;
    QString notice;
};

HeldTrashFolder holdTrashFolder(const QString& folder)
{
    Descriptor fd(::open(
        QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return { {}, openingRefusal(folder), {} };
    struct stat info {
    };
    if (::fstat(fd.get(), &info) != 0)
        return { {}, openingRefusal(folder), {} };
    if (Refusal refusal = statusRefusal(info, folder); refusal.problem != TrashFolderProblem::none)
        return { {}, refusal, {} };
    QString notice;
    if ((info.st_mode & 077) != 0) {
        // Its owner is refused only when the folder is locked against every change.
        if (::fchmod(fd.get(), 0700) != 0)
            return { {},
                errno == EPERM ? Refusal { TrashFolderProblem::immutable,
                    QStringLiteral("the Trash folder is immutable: ") + folder }
                               : Refusal { TrashFolderProblem::unavailable,
                                   QStringLiteral("cannot make the Trash folder private: ")
                                       + errorText(errno) },
                {} };
        notice = QStringLiteral("the Trash folder was readable by other users (mode %1), made "
                                "private: ")
                     .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'))
            + folder;
    }
    return { std::move(fd), {}, notice };
}

TrashResult failed(int error)
{
    TrashResult result { std::nullopt, errorText(error) };
    result.failure
        = error == EACCES || error == EPERM ? TrashFailure::accessDenied : TrashFailure::other;
    return result;
}

TrashResult failed(QString error)
{
    TrashResult result { std::nullopt, std::move(error) };
    result.failure = TrashFailure::other;
    return result;
}

// A move the system refused names the Trash folder when that is what refused it: the
// item's own folder is then not to blame.
std::optional<Refusal> writeRefusal(int trashFolder, const QString& path)
{
    // As the move is checked: by this process's own file identity, not the real user's.
    if (::faccessat(trashFolder, ".", W_OK | X_OK, AT_EACCESS) == 0)
        return std::nullopt;
    if (errno == EPERM)
        return Refusal { TrashFolderProblem::immutable,
            QStringLiteral("the Trash folder is immutable: ") + path };
    if (errno == EACCES)
        return Refusal { TrashFolderProblem::notWritable,
            QStringLiteral("the Trash folder is not writable: ") + path };
    return std::nullopt;
}

TrashResult refused(const Refusal& refusal, const QString& folder)
{
    TrashResult result { std::nullopt, refusal.text };
    result.failure = TrashFailure::trashFolderRefused;
    result.folderProblem = refusal.problem;
    result.folder = folder;
    return result;
}

} // namespace

QByteArray nameWithinLimit(QByteArray stem, const QByteArray& insertion, const QByteArray& tail)
{
    const qsizetype room = NAME_MAX - insertion.size() - tail.size();
    if (room < 1)
        return {};
    if (stem.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (uchar(stem.at(cut)) & 0xC0) == 0x80)
            --cut;
        stem.truncate(cut);
    }
    return stem + insertion + tail;
}

bool isTrashNameFor(const QByteArray& candidate, const QByteArray& name)
{
    if (candidate == name)
        return true;
    // The number stands after the last space before the extension, if the name has one.
    for (qsizetype space = candidate.lastIndexOf(' '); space > 0;
         space = candidate.lastIndexOf(' ', space - 1)) {
        qsizetype end = space + 1;
        while (end < candidate.size() && std::isdigit(uchar(candidate.at(end))))
            ++end;
        bool read = false;
        const int number = candidate.mid(space + 1, end - space - 1).toInt(&read);
        if (read && number >= 2 && numberedName(name, number) == candidate)
            return true;
    }
    return false;
}

QString trashFolderRefusal(const QString& folder)
{
    const auto info = folderStatus(folder);
    if (!info)
        return openingRefusal(folder).text;
    return statusRefusal(*info, folder).text;
}

TrashFolderProblem trashFolderProblem(const QString& folder)
{
    const auto info = folderStatus(folder);
    if (!info)
        return openingRefusal(folder).problem;
    return statusRefusal(*info, folder).problem;
}

HomeTrashFolder homeTrashFolder()
{
    const TrashFolder folder = trashFolderFor({}, true);
    if (folder.refusal.problem != TrashFolderProblem::none)
        return { std::nullopt, folder.refusal.problem, folder.refusal.text, {} };
    const HeldTrashFolder held = holdTrashFolder(folder.path);
    if (!held.fd)
        return { std::nullopt, held.refusal.problem, held.refusal.text, {} };
    return { folder.path, TrashFolderProblem::none, {}, held.notice };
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
        return failed(QStringLiteral("not an absolute path"));
    const std::optional<QByteArray> item = cleanedPath(nativePath);
    if (!item || item->isEmpty())
        return failed(ENOENT);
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
        return failed(errno);
    const int parent = parentFolder.get();
    struct stat own {
    };
    if (::fstatat(parent, name.constData(), &own, AT_SYMLINK_NOFOLLOW) != 0)
        return failed(errno);

    const bool onHomeVolume = volume == volumeRoot_(home);
    const TrashFolder chosen = trashFolderFor(volume, onHomeVolume);
    if (chosen.refusal.problem != TrashFolderProblem::none)
        return refused(chosen.refusal, chosen.path);
    const HeldTrashFolder held = holdTrashFolder(chosen.path);
    if (!held.fd)
        return refused(held.refusal, chosen.path);
    const QByteArray nativeFolder = QFile::encodeName(chosen.path);
    const int trashFolder = held.fd.get();

    for (int number = 1; number < 100000; ++number) {
        const QByteArray candidate = numberedName(name, number);
        if (candidate.isEmpty())
            break;
        if (FileSystem::moveWithoutReplacingAt(
                parent, name.constData(), trashFolder, candidate.constData())) {
            const QByteArray moved = nativeFolder + '/' + candidate;
            TrashResult result { QFile::decodeName(moved), {}, moved };
            result.notice = held.notice;
            return result;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) {
            const int error = errno;
            const std::optional<Refusal> refusal = error == EACCES || error == EPERM
                ? writeRefusal(trashFolder, chosen.path)
                : std::nullopt;
            TrashResult result = refusal ? refused(*refusal, chosen.path) : failed(error);
            result.notice = held.notice;
            return result;
        }
    }
    TrashResult result = failed(EEXIST);
    result.notice = held.notice;
    return result;
}

} // namespace Platform
