#include "Services/Junk/JunkFileSystem.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace JunkFileSystem
{

namespace
{

bool isHidden(const char* name)
{
    return name[0] == '.';
}

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Returns false when the visitor asked to stop.
bool walkFolder(int fd, const QString& folder, const WalkOptions& options,
    const std::function<WalkStep(const WalkEntry&)>& visit)
{
    DirHandle dir(::fdopendir(fd));
    if (!dir) {
        ::close(fd);
        if (options.onUnreadable)
            options.onUnreadable(folder);
        return true;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        if (isDotOrDotDot(entry->d_name))
            continue;
        WalkEntry item;
        item.name = QFile::decodeName(entry->d_name);
        item.path = folder + u'/' + item.name;
        struct stat st;
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            item.facts = Facts::of(st);
        const WalkStep step = visit(item);
        if (step == WalkStep::stop)
            return false;
        if (step == WalkStep::skipDescendants || !item.facts.isDirectory)
            continue;
        if (options.skipPackageContents && isPackageName(item.name))
            continue;
        const int child = ::openat(
            ::dirfd(dir.get()), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            if (options.onUnreadable)
                options.onUnreadable(item.path);
            continue;
        }
        if (!walkFolder(child, item.path, options, visit))
            return false;
    }
    return true;
}

} // namespace

Facts Facts::of(const struct stat& st)
{
    Facts facts;
    facts.readable = true;
    facts.isDirectory = S_ISDIR(st.st_mode);
    facts.isSymlink = S_ISLNK(st.st_mode);
    facts.isRegular = S_ISREG(st.st_mode);
    facts.allocatedSize = qint64(st.st_blocks) * 512;
    facts.logicalSize = st.st_size;
    facts.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return facts;
}

std::optional<QDateTime> Facts::modified() const
{
    if (!readable)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(modifiedMs);
}

Facts factsOf(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return Facts::of(st);
}

ProbeResult probe(const QString& path)
{
    DirHandle dir(::opendir(QFile::encodeName(path).constData()));
    if (dir)
        return ProbeResult::exists;
    return errno == ENOENT ? ProbeResult::missing : ProbeResult::unreadable;
}

std::optional<QStringList> listNames(const QString& folder, bool includeHidden)
{
    DirHandle dir(::opendir(QFile::encodeName(folder).constData()));
    if (!dir)
        return std::nullopt;
    QStringList names;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (isDotOrDotDot(entry->d_name) || (!includeHidden && isHidden(entry->d_name)))
            continue;
        names.append(QFile::decodeName(entry->d_name));
    }
    return names;
}

bool walk(const QString& root, const WalkOptions& options,
    const std::function<WalkStep(const WalkEntry&)>& visit)
{
    const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QString folder = root;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    walkFolder(fd, folder, options, visit);
    return true;
}

bool isPackageName(const QString& name)
{
    static const std::array<QString, 16> extensions = { QStringLiteral("app"),
        QStringLiteral("bundle"), QStringLiteral("framework"), QStringLiteral("plugin"),
        QStringLiteral("kext"), QStringLiteral("photoslibrary"), QStringLiteral("musiclibrary"),
        QStringLiteral("tvlibrary"), QStringLiteral("xcodeproj"), QStringLiteral("xcworkspace"),
        QStringLiteral("playground"), QStringLiteral("appex"), QStringLiteral("xpc"),
        QStringLiteral("pkg"), QStringLiteral("mpkg"), QStringLiteral("rtfd") };
    const QString extension = pathExtension(name).toLower();
    return !extension.isEmpty()
        && std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

QString pathExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return {};
    return name.mid(dot + 1);
}

QString lastComponent(const QString& path)
{
    QString cleaned = path;
    while (cleaned.size() > 1 && cleaned.endsWith(u'/'))
        cleaned.chop(1);
    return cleaned.mid(cleaned.lastIndexOf(u'/') + 1);
}

QString resolved(const QString& path)
{
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (real == nullptr)
        return QDir::cleanPath(path);
    const QString result = QFile::decodeName(real);
    std::free(real);
    return result;
}

} // namespace JunkFileSystem
