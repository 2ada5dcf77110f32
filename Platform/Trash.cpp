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

bool makeFolder(const QString& path, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), mode) == 0)
        return ::chmod(native.constData(), mode) == 0; // past the umask
    struct stat info {
    };
    return errno == EEXIST && ::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder of the Trash for an item, created when missing: ~/.Trash on the home volume,
// else the volume's .Trashes/<uid> (the shared folder writable by all, as on macOS, each
// user's own inside it private).
std::optional<QString> trashFolderFor(const QString& volume, bool onHomeVolume)
{
    if (onHomeVolume)
        return homeTrashFolder();
    const QString shared = QDir(volume).filePath(QStringLiteral(".Trashes"));
    const QString own = shared + QStringLiteral("/%1").arg(::getuid());
    if (!makeFolder(shared, 01333) || !makeFolder(own, 0700))
        return std::nullopt;
    return own;
}

} // namespace

std::optional<QString> homeTrashFolder()
{
    const QString folder = QDir(paths().home()).filePath(QStringLiteral(".Trash"));
    return makeFolder(folder, 0700) ? std::optional(folder) : std::nullopt;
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
    const int parent = FileSystem::openParentWithoutLinks(*item, trusted);
    if (parent < 0)
        return { std::nullopt, errorText(errno) };
    const auto closeParent = qScopeGuard([parent] { ::close(parent); });
    struct stat own {
    };
    if (::fstatat(parent, name.constData(), &own, AT_SYMLINK_NOFOLLOW) != 0)
        return { std::nullopt, errorText(errno) };

    const bool onHomeVolume = volume == volumeRoot_(home);
    const auto folder = trashFolderFor(volume, onHomeVolume);
    if (!folder)
        return { std::nullopt,
            QStringLiteral("cannot create the Trash folder: ") + errorText(errno) };
    const QByteArray nativeFolder = QFile::encodeName(*folder);
    const int trashFolder
        = ::open(nativeFolder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (trashFolder < 0)
        return { std::nullopt, errorText(errno) };
    const auto closeTrash = qScopeGuard([trashFolder] { ::close(trashFolder); });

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
