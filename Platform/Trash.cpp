#include "Platform/Trash.h"

#include "Platform/FileSystem.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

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
    const auto folder = trashFolderFor(volume, onHomeVolume);
    if (!folder)
        return { std::nullopt,
            QStringLiteral("cannot create the Trash folder: ") + errorText(errno) };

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
