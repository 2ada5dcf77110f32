/*
 * Tells where the user's folders lie and translates between Mac paths and their places under the
 * system root. The Linux class asks Qt and the environment at each call, and the base class builds
 * on home() and systemRoot() alone. system() puts the root in front of a path; withoutSystemRoot()
 * and macForm() take it off again.
 */
#include "Platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>
#include <utility>

namespace Platform
{

template <> std::shared_ptr<Paths> Seam<Paths>::makeDefault()
{
    return std::make_shared<LinuxPaths>();
}

QString Paths::system(const QString& absoluteMacPath) const
{
    // Plain joining, so the path must begin with a slash; with an empty root it comes back
    // unchanged.
    return systemRoot() + absoluteMacPath;
}

QString Paths::inHome(const QString& relativePath) const
{
    return QDir(home()).filePath(relativePath);
}

QString Paths::macHome() const
{
    // cleanPath drops a trailing slash, which would leave fileName empty: /home/user/ gives
    // /Users/user.
    return system(QStringLiteral("/Users/") + QFileInfo(QDir::cleanPath(home())).fileName());
}

QString Paths::withoutSystemRoot(const QString& path) const
{
    const QString root = systemRoot();
    if (root.isEmpty() || !path.startsWith(root))
        return path;
    const QString rest = path.mid(root.size());
    if (rest.isEmpty())
        return QStringLiteral("/");
    // The prefix must end at a folder boundary. With the root /tmp/m, /tmp/m/Library gives
    // /Library, but /tmp/mac/x leaves "ac/x" and is returned whole.
    return rest.startsWith(u'/') ? rest : path;
}

QString Paths::macForm(const QString& resolvedPath) const
{
    const QString root = systemRoot();
    const QString mac = withoutSystemRoot(resolvedPath);
    // A changed path means the root came off as it is set, and the links need no look.
    if (root.isEmpty() || mac != resolvedPath)
        return mac;
    // Empty when the root does not exist. If /tmp/m is a link to /srv/m, then /srv/m/Library
    // becomes /Library.
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (realRoot.isEmpty() || realRoot == QStringLiteral("/"))
        return resolvedPath;
    if (resolvedPath == realRoot)
        return QStringLiteral("/");
    return resolvedPath.startsWith(realRoot + u'/') ? resolvedPath.mid(realRoot.size())
                                                    : resolvedPath;
}

QString LinuxPaths::home() const
{
    return QDir::homePath();
}

QString LinuxPaths::applicationSupport() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString LinuxPaths::desktop() const
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The desktop folder may be named but missing; home stands in for it.
    return QDir(desktop).exists() ? desktop : home();
}

std::vector<UserFolder> LinuxPaths::userFolders() const
{
    // The result follows the order of this table, which must stay that of UserFolderKind.
    static constexpr std::pair<UserFolderKind, QStandardPaths::StandardLocation> locations[] = {
        { UserFolderKind::desktop, QStandardPaths::DesktopLocation },
        { UserFolderKind::documents, QStandardPaths::DocumentsLocation },
        { UserFolderKind::download, QStandardPaths::DownloadLocation },
        { UserFolderKind::pictures, QStandardPaths::PicturesLocation },
        { UserFolderKind::videos, QStandardPaths::MoviesLocation },
        { UserFolderKind::music, QStandardPaths::MusicLocation },
        { UserFolderKind::publicShare, QStandardPaths::PublicShareLocation },
    };
    std::vector<UserFolder> folders;
    for (const auto& [kind, location] : locations) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty())
            folders.push_back({ kind, path });
    }
    return folders;
}

QString LinuxPaths::temporary() const
{
    return QDir::tempPath();
}

QString LinuxPaths::macTemporaryDirectory() const
{
    return system(QStringLiteral("/private/var/folders/zb/uid%1/T").arg(::getuid()));
}

QString LinuxPaths::macUserCacheDirectory() const
{
    return {};
}

QString LinuxPaths::systemRoot() const
{
    QString root = qEnvironmentVariable("ZORBELIN_SYSTEM_ROOT");
    // Trailing slashes would double the one that begins each Mac path. A root of "/" becomes
    // empty, the same as none.
    while (root.endsWith(u'/'))
        root.chop(1);
    return root;
}

} // namespace Platform
